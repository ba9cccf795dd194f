// Test support: OGG Vorbis files made by the tests, encoded with libvorbisenc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::testing {

// An OGG Vorbis file of the given interleaved samples (-1 to 1) at quality 0.6 (of -0.1
// to 1): transparent enough that a decoded sine stays within a few percent of its source.
std::vector<std::uint8_t> oggBytes(int channels, int rate, const std::vector<float>& samples);

// frames of a sine of the given frequency and amplitude, the same on every channel.
std::vector<float> sineSamples(int channels, int rate, double hertz, float amplitude, int frames);

}  // namespace orvex::testing

namespace orvex::testing {

// Recomputes the checksum of the Ogg page at offset, after a test has edited its bytes: a
// page whose checksum fails is skipped by the reader, never read as edited.
void resealOggPage(std::vector<std::uint8_t>& bytes, std::size_t offset);

// Where the identification header of a file from oggBytes keeps its fields: the first page
// holds it alone, in one segment.
constexpr std::size_t kOggChannelsAt = 27 + 1 + 7 + 4;
constexpr std::size_t kOggRateAt = kOggChannelsAt + 1;

}  // namespace orvex::testing
