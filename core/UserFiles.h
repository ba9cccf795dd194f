/// @file
/// Saves and settings: the per-user folder a game keeps them in, and small files there
/// written whole or not at all.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>

namespace orvex {

/// @addtogroup files
/// @{

/// The largest file readUserFile reads: saves and settings are small, and a bigger file in
/// their place is a mistake, not a save.
constexpr std::uint64_t kMaxUserFileBytes = 16u << 20;

/// The folder for this game's saves and settings, made (with its parents, mode 0700) when
/// missing: the folder named gameName in $XDG_DATA_HOME when XDG_DATA_HOME is set and
/// absolute, else in ~/.local/share from $HOME. The name must be one plain folder name:
/// empty, "." and "..", or a name with a '/', are refused. On failure writes a line with the
/// reason and throws Exception.
std::string userDataFolder(const std::string& gameName);

/// Replaces the file at path with bytes, whole or not at all (a temporary file beside it is
/// written, flushed to the disk and renamed over it): after a crash or a failure the file
/// holds either its old bytes or the new ones. On failure the old file is left, writes a line
/// with the file and the reason and throws Exception.
void writeUserFile(const std::string& path, const std::string& bytes);

/// Reads the whole file at path into *bytes. False, changing nothing, when there is no such
/// file (no save yet); on any other failure (not a regular file, beyond kMaxUserFileBytes,
/// unreadable) writes a line with the file and the reason and throws Exception.
bool readUserFile(const std::string& path, std::string* bytes);

/// @}

}  // namespace orvex
#pragma GCC visibility pop
