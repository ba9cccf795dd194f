/// @file
/// How the map reader stops on bad input: one line naming the file, the place in it and
/// the reason, thrown inside the reader and handed to the caller by readMap.
#pragma once

#include <string>

namespace orvex::tiled {

/// A place in a file: an XML line and element ("line 12, <layer>"), a JSON path
/// ("layers[2].data") or nothing more than the file.
struct Where {
    std::string file;   ///< the path of the file
    std::string place;  ///< "" when the whole file is meant
};

/// The one line of a refusal.
struct ReadFailure {
    std::string line;  ///< "<file>: <place>: <reason>" (no place part when there is none)
};

/// Throws the ReadFailure for reason at where.
[[noreturn]] void fail(const Where& where, const std::string& reason);

/// A name in quotes for a message, shortened to 60 characters and with control
/// characters shown as '?', so that the line stays one line.
std::string quoted(const std::string& text);

}  // namespace orvex::tiled
