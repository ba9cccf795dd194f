/// @file
/// Internal to platform/session: the recorder. ORVEX_RECORD=FILE: the session's keyboard and mouse
/// snapshots written as a keyboard script that ORVEX_INPUT replays. One line per run of frames
/// with the same held keys and buttons (frames counted from 1 as the script counts them, runs
/// with nothing held left out), a run of its own from each frame where the pointer moved or the
/// wheel turned (its words on that line), and "<frame> close" when the display window was
/// closed. A session without the mouse records as the keys alone always did. Every snapshot is on
/// disk before the next one is taken (the last line grows with its run), so a session that dies
/// leaves a script of all it played.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/session/KeyScript.h"

namespace orvex::platform {

struct MouseState;

// The size a recording may reach: that of the longest keyboard script the reader takes.
constexpr std::size_t kMaxRecordingBytes = std::size_t(headless::kMaxScriptBytes);

// Opens the file named by ORVEX_RECORD, if set, and writes its header (called when the
// display opens). false, with the reason in setErrorDetail, when it cannot be written.
bool openRecording(const char* driverName);
// Called with every keyboard snapshot the game takes, gamepad keys merged in.
void recordKeys(const std::uint8_t state[256]);
// Called with every mouse snapshot, after the keys of its frame.
void recordMouse(const MouseState& mouse);
// Called when a close request reaches the display window.
void recordClose();
// Closes the file.
void closeRecording();

}  // namespace orvex::platform
