/// @file
/// Internal to platform/audio: the audio backend function table. Each backend fills one; the
/// functions of Audio.h call through the one chosen when the output is opened.
#pragma once

#include "platform/audio/Audio.h"

namespace orvex::platform {

struct AudioDriver {
    const char* name;

    // Starts pulling frames from the callback. false: no output; the reason goes to
    // setErrorDetail.
    bool (*open)(AudioCallback callback, void* user);
    // Stops the callback, waiting for a running one, and releases the output.
    void (*close)();
    // Brings the output up to the present before a change (see syncAudio).
    void (*sync)();
    // Keeps the callback from running while held.
    void (*lock)();
    void (*unlock)();
};

namespace headless {
// Reads ORVEX_AUDIO_CAPTURE and, when set, creates its file (called when the headless
// driver opens). false: the file cannot be written; the reason goes to setErrorDetail.
bool prepareAudioCapture();
}  // namespace headless

}  // namespace orvex::platform
