// What a test made the engine write, read back: a file whole (as text, bytes or raw floats)
// or as lines, and the lines of captured output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::testing {

// The file's contents; empty when it cannot be read.
std::string readFile(const std::string& path);
std::vector<std::uint8_t> readBytes(const std::string& path);
// The file as floats of this machine's own format (SDL's disk audio driver writes the
// device's float samples so); a float cut short at the end is left out.
std::vector<float> readFloats(const std::string& path);

// The lines of a text, each without its line end.
std::vector<std::string> lines(const std::string& text);
std::vector<std::string> readLines(const std::string& path);
// How many of the lines are exactly `line`; whether the text holds it as a line of its own.
int countOf(const std::vector<std::string>& all, const std::string& line);
bool hasLine(const std::string& text, const std::string& line);

}  // namespace orvex::testing
