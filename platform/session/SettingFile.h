/// @file
/// Internal to platform/: the file a setting names for what a run writes (ORVEX_RECORD,
/// ORVEX_FRAME_HASHES, ORVEX_AUDIO_CAPTURE). It is created, or emptied, when its driver opens,
/// and one that cannot be is refused in the same words whichever setting named it.
#pragma once

#include <cstdio>

namespace orvex::platform {

// Creates or empties the file at path for writing (and seeking back over what was written).
// nullptr when it cannot, with setErrorDetail given
// "<setting> <path>: the file cannot be written (<system's reason>)", the path made printable.
std::FILE* createSettingFile(const char* setting, const char* path);

}  // namespace orvex::platform
