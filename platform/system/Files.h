/// @file
/// Opening the files that a game or a setting names, never blocking. A folder, a FIFO or a
/// device named where a file belongs is refused with a reason instead of being opened:
/// opening a FIFO waits for a writer that may never come, and a device such as /dev/zero
/// never ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvex::platform {

// Why a name must not be handed to a reader that opens it itself: "a folder, not a file",
// "a FIFO, not a regular file", "a device, not a regular file", or "<n> bytes, more than
// <what> may have (<maxBytes>)". "" for a regular file within the limit, and for a name
// that does not exist (the reader's own open fails and says so). Found with stat, which
// never blocks.
std::string refusedFileReason(const std::string& name, std::uint64_t maxBytes,
                              const char* what = "a file");

// Opens a regular file for reading. nullptr when it cannot be opened or is no regular
// file, with *reason set as above or to "cannot be opened: <system's reason>".
std::FILE* openRegularFile(const std::string& name, std::string* reason);

// Reads a whole regular file of at most maxBytes into *bytes; false with *reason as above.
bool readRegularFile(const std::string& name, std::uint64_t maxBytes, const char* what,
                     std::string* bytes, std::string* reason);

}  // namespace orvex::platform
