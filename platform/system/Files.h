/// @file
/// Opening the files that a game or a setting names, never blocking; the per-user folder for
/// saves and settings, and replacing a small file there whole or not at all. A folder, a FIFO or a
/// device named where a file belongs is refused with a reason instead of being opened:
/// opening a FIFO waits for a writer that may never come, and a device such as /dev/zero
/// never ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvex::platform {

// What a file of this mode (st_mode) is, when it is no regular file: "a folder, not a file",
// "a FIFO, not a regular file", "a device, not a regular file", ...; "" for a regular file.
std::string fileKindReason(unsigned mode);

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

// Creates or empties a regular file for writing, never blocking: a FIFO, a device or a folder
// in its place is refused (*reason as above). When it cannot be opened, *reason is the
// system's reason alone, to follow the name in a line of the writer's.
std::FILE* createRegularFile(const std::string& name, std::string* reason);

// Reads a whole regular file of at most maxBytes into *bytes; false with *reason as above.
bool readRegularFile(const std::string& name, std::uint64_t maxBytes, const char* what,
                     std::string* bytes, std::string* reason);

// The per-user folder for a game's saves and settings: $XDG_DATA_HOME/<name> when
// XDG_DATA_HOME is set and absolute, else $HOME/.local/share/<name>. Made with its parents
// (mode 0700) when missing. false with *reason for a name that would change which folder is
// used (empty, ".", "..", with a '/' or a NUL), with no absolute HOME to fall back on, or
// when the folder cannot be made ("<path>: cannot be created: <system's reason>").
bool userDataFolder(const std::string& name, std::string* folder, std::string* reason);

// False only when nothing at all has that name (stat says "no such file"): a name that
// cannot be looked at for another reason counts as there, for its reader to explain.
bool nameExists(const std::string& name);

// Replaces the file at path with bytes, whole or not at all: writes a temporary file in the
// same folder, flushes it to the disk, then renames it over path. On failure the old file is
// left as it was, the temporary is removed, and *reason says what failed.
bool replaceFile(const std::string& path, const std::string& bytes, std::string* reason);

}  // namespace orvex::platform
