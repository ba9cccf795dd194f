/*
 * Loads files into memory and splits text into lines for tests to compare. The byte, float and
 * line readers all go through readFile, so a file that cannot be opened gives an empty result from
 * each of them.
 */
#include "support/ReadBack.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace orvex::testing {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    const std::string text = readFile(path);
    return {text.begin(), text.end()};
}

std::vector<float> readFloats(const std::string& path) {
    const std::string bytes = readFile(path);
    // The division drops a partial float: 10 bytes give 2 samples, and only 8 bytes are copied.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // A final line end adds no empty line, but blank lines in between are kept.
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

std::vector<std::string> readLines(const std::string& path) { return lines(readFile(path)); }

int countOf(const std::vector<std::string>& all, const std::string& line) {
    return int(std::count(all.begin(), all.end(), line));
}

bool hasLine(const std::string& text, const std::string& line) {
    return countOf(lines(text), line) > 0;
}

}  // namespace orvex::testing
