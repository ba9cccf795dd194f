// Broken OGG Vorbis files generated from a valid one: every cut, and bytes changed across
// the headers and the audio, each page resealed so that the reader takes the change
// instead of skipping the page. Shared by the malformed-sound test and the seed writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/OggWriter.h"

namespace orvex::testing {

struct NamedOgg {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Offsets of the pages of an Ogg file.
inline std::vector<std::size_t> oggPages(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::size_t> pages;
    for (std::size_t at = 0; at + 27 <= bytes.size();) {
        if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' ||
            bytes[at + 3] != 'S')
            break;
        pages.push_back(at);
        std::size_t length = 27 + bytes[at + 26];
        if (at + length > bytes.size()) break;
        for (std::size_t i = 0; i < bytes[at + 26]; ++i) length += bytes[at + 27 + i];
        at += length;
    }
    return pages;
}

inline std::vector<NamedOgg> malformedOggs() {
    const std::vector<std::uint8_t> valid =
        oggBytes(1, 22050, sineSamples(1, 22050, 440.0, 0.5f, 4410));
    std::vector<NamedOgg> out;
    for (std::size_t size = 0; size < valid.size(); size += size < 200 ? 7 : 97)
        out.push_back({"cut-" + std::to_string(size),
                       std::vector<std::uint8_t>(valid.begin(), valid.begin() + long(size))});
    const std::vector<std::size_t> pages = oggPages(valid);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::size_t from = pages[p] + 27;
        const std::size_t to = p + 1 < pages.size() ? pages[p + 1] : valid.size();
        for (std::size_t at = from; at < to; at += (to - from) / 24 + 1) {
            for (std::uint8_t value :
                 {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(0x55)}) {
                std::vector<std::uint8_t> bytes = valid;
                bytes[at] = value;
                resealOggPage(bytes, pages[p]);
                out.push_back({"page" + std::to_string(p) + "-byte" + std::to_string(at) + "-" +
                                   std::to_string(value),
                               bytes});
            }
        }
    }
    return out;
}

}  // namespace orvex::testing
