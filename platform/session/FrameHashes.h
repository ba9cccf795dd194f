/// @file
/// Internal to platform/session: the frame hashes of a run. ORVEX_FRAME_HASHES=FILE: one line per
/// flip, "<flip> <hash>", the hash being XXH64 (seed 0) of the picture shown as 8-bit RGB bytes,
/// rows from the top, written as 16 hex digits. Works on every driver, so a real session's hashes
/// can be set against a headless replay.
#pragma once

#include <cstdint>

#include "platform/display/SurfaceImpl.h"

namespace orvex::platform {

// Opens the file named by ORVEX_FRAME_HASHES, if set (called when the display opens).
// false, with the reason in setErrorDetail, when it cannot be written.
bool openFrameHashes();
// Called by every flip with the picture now shown.
void hashFlip(const Surface::Impl& front, const Palette* palette);
void closeFrameHashes();

// The hash of a picture, as it is written to the file.
std::uint64_t frameHash(const Surface::Impl& picture, const Palette* palette);

}  // namespace orvex::platform
