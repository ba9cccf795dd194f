/*
 * Encodes interleaved float samples as an Ogg Vorbis file in memory, makes sine waves to feed it,
 * and renews the checksum of a page edited afterwards. Samples go into libvorbis's analysis buffer
 * and come out as blocks, blocks become packets, the Ogg stream gathers packets into pages, and
 * finished pages are copied to the output. The header packets must go through first, and a closing
 * write of zero frames makes the encoder give up what it still holds.
 */
#include "support/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvex::testing {

namespace {

void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> oggBytes(int channels, int rate, const std::vector<float>& samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.6f) != 0) std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4f727678);  // any serial number: one stream only

    std::vector<std::uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis audio has to begin on a fresh page, so the headers are flushed out here; pageout
    // could hold them back until more data filled the page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    const long frames = long(samples.size()) / channels;
    constexpr long kPiece = 1024;
    for (long at = 0;; at += kPiece) {
        // 2500 frames go in as 1024, 1024, 452 and then 0; empty input gives 0 at once. The loop
        // is left only after the blocks released by that 0 are drained.
        const long n = std::max(0L, std::min(kPiece, frames - at));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[std::size_t((at + i) * channels + c)];
        }
        vorbis_analysis_wrote(&dsp, int(n));  // 0: the end
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append(out, page);
            }
        }
        if (n <= 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    // The block and the analysis state refer to info, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<float> sineSamples(int channels, int rate, double hertz, float amplitude, int frames) {
    std::vector<float> out(std::size_t(frames) * std::size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[std::size_t(i * channels + c)] =
                amplitude * float(std::sin(2.0 * M_PI * hertz * double(i) / double(rate)));
    return out;
}

}  // namespace orvex::testing

namespace orvex::testing {

void resealOggPage(std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint8_t* page = bytes.data() + offset;
    const std::size_t segments = page[26];
    // The segment table after the 27 fixed bytes gives the body's size: entries 255 and 10 make 27
    // + 2 + 265 = 294 bytes.
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments && 27 + i < bytes.size() - offset; ++i)
        length += page[27 + i];
    // An edited segment table may claim more than the file holds.
    length = std::min(length, bytes.size() - offset);
    // The checksum covers its own four bytes as zeros, so the old value must go first.
    for (int i = 22; i < 26; ++i) page[i] = 0;
    // Ogg's checksum: CRC-32, polynomial 0x04c11db7, not reflected, starting from 0.
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= std::uint32_t(page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) page[22 + i] = std::uint8_t(crc >> (8 * i));
}

}  // namespace orvex::testing
