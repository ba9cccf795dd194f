// Sound files by their content (loadSoundFile, platform/audio/Audio.h): the name of a file
// says nothing certain about what it holds.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/system/Files.h"

namespace orvex::platform {

namespace {

// Every Ogg file begins with a page, and every page with these four bytes.
bool beginsWithAnOggPage(const char* fileName) {
    std::string reason;
    std::FILE* file = openRegularFile(fileName, &reason);
    if (!file) return false;
    char head[4] = {};
    const bool ogg = std::fread(head, 1, sizeof head, file) == sizeof head &&
                     std::memcmp(head, "OggS", sizeof head) == 0;
    std::fclose(file);
    return ogg;
}

}  // namespace

bool loadSoundFile(const char* fileName, std::vector<float>* out, std::string* why) {
    // A file that cannot be opened goes to the WAV loader, whose reasons say why.
    if (fileName && *fileName && beginsWithAnOggPage(fileName)) return loadOgg(fileName, out, why);
    return loadWav(fileName, out, why);
}

}  // namespace orvex::platform
