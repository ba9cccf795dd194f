// The sound output: the backend that goes with the driver in force.
#include "platform/audio/Audio.h"

#include "platform/DiagnosticsImpl.h"
#include "platform/Driver.h"
#include "platform/audio/AudioDriver.h"

namespace orvex::platform {

namespace {

// Both the open flag and the route: later calls reach the backend that opened, even if the active
// driver has changed since.
const AudioDriver* opened = nullptr;  // constant-initialised

}  // namespace

bool openAudio(AudioCallback callback, void* user) {
    if (opened) {
        setErrorDetail("the sound output is already open");
        return false;
    }
    const AudioDriver& driver = activeDriver().audio();
    if (!driver.open(callback, user)) return false;
    // Recorded only after success, so a failed open can be tried again.
    opened = &driver;
    return true;
}

void closeAudio() {
    if (!opened) return;
    const AudioDriver* driver = opened;
    // Cleared first, so audioIsOpen() is already false while the backend closes.
    opened = nullptr;
    driver->close();
}

bool audioIsOpen() { return opened != nullptr; }

void syncAudio() {
    if (opened) opened->sync();
}

// With no output open this does nothing.
void lockAudio() {
    if (opened) opened->lock();
}

void unlockAudio() {
    if (opened) opened->unlock();
}

}  // namespace orvex::platform
