/// @file
/// Text from outside (a file name, a setting, a word of a script) made fit for a line on
/// the console: a terminal must never receive raw control bytes from an error message,
/// and a value of megabytes must not become a line of megabytes.
#pragma once

#include <cstddef>
#include <string>

namespace orvex::platform {

// The text with every byte outside printable ASCII written as \xNN (and the backslash as
// \\), cut after `limit` bytes of the original with "..." and its full length in bytes.
std::string printable(const std::string& text, std::size_t limit = 100);

}  // namespace orvex::platform
