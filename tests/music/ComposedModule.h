// A tiny four-channel ProTracker module written byte by byte for the tests: one looped
// square-wave sample and a pattern of a few notes that ends early with a pattern break.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::testing {

// Bytes of an "M.K." module whose song lasts songRows rows at speed 6, tempo 125
// (0.12 s a row). songRows is 1 to 64.
std::vector<std::uint8_t> composeModule(int songRows);

// Writes bytes to a file; false when it cannot.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace orvex::testing
