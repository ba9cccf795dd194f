#include "sound/Sound.h"

#include <iostream>
#include <string>

#include "core/BeforeMain.h"
#include "core/Exception.h"
#include "core/FailureReason.h"
#include "core/Registries.h"
#include "platform/PrintableText.h"
#include "platform/audio/Audio.h"
#include "platform/system/AssetFiles.h"
#include "sound/Output.h"

namespace orvex {

void SoundHandle::stop() {
    if (serial_ == 0) return;
    mixing::beforeChange();
    mixing::mixer().stop(mixing::VoiceId{slot_, serial_});
}

bool SoundHandle::isPlaying() const {
    if (serial_ == 0) return false;
    platform::syncAudio();
    return mixing::mixer().isPlaying(mixing::VoiceId{slot_, serial_});
}

Sound::Sound(const char* fileName) {
    refuseBeforeMain(std::string("Sound(\"") + (fileName ? fileName : "") + "\")");
    // Found like the game's pictures: from the working folder, then beside the program.
    std::string path, why;
    if (!fileName || !platform::findAssetFile(fileName, &path, &why)) {
        reportReason(fileName ? why : "no sound file named");
        throw Exception("Unable to load sound file");
    }
    if (!platform::loadSoundFile(path.c_str(), &frames, &why)) {
        reportReason(platform::printable(path) + ": " + why);
        throw Exception("Unable to load sound file");
    }
    soundRegistry.add(this);
}

Sound::~Sound() noexcept(false) {
    stopAll();
    // The output's thread may still be mixing from a copy of the voices: wait it out
    // before the frames go.
    mixing::waitForRenders();
    soundRegistry.remove(this);
}

SoundHandle Sound::play(int volume, int pan, bool loop) {
    mixing::useOutput();
    mixing::beforeChange();
    const mixing::VoiceId id =
        mixing::mixer().start(frames.data(), frameCount(), volume, pan, loop);
    return SoundHandle(id.slot, id.serial);
}

void Sound::stopAll() {
    mixing::beforeChange();
    mixing::mixer().stopAll(frames.data());
}

}  // namespace orvex
