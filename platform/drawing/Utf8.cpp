#include "platform/drawing/Utf8.h"

namespace orvex::platform {

namespace {

// The range the second byte of a sequence may take after its lead byte: narrower than
// 80..BF where the lead alone would allow an overlong form (E0, F0), a surrogate (ED) or a
// code point past U+10FFFF (F4).
struct Lead {
    int length;  // 0: no lead byte
    unsigned char secondLow, secondHigh;
};

Lead leadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
    if (byte == 0xE0) return {3, 0xA0, 0xBF};
    if (byte == 0xED) return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
    if (byte == 0xF0) return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
    if (byte == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
            continue;
        }
        const Lead lead = leadOf(byte);
        if (lead.length == 0) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        char32_t value = byte & (0xFFu >> (lead.length + 1));
        std::size_t taken = 1;
        for (; taken < std::size_t(lead.length) && i + taken < text.size(); ++taken) {
            const auto next = static_cast<unsigned char>(text[i + taken]);
            const unsigned char low = taken == 1 ? lead.secondLow : 0x80;
            const unsigned char high = taken == 1 ? lead.secondHigh : 0xBF;
            if (next < low || next > high) break;
            value = (value << 6) | (next & 0x3Fu);
        }
        // A sequence cut short is one replacement; the byte that cut it starts afresh.
        out.push_back(taken == std::size_t(lead.length) ? value : kReplacementCharacter);
        i += taken;
    }
    return out;
}

std::string encodeUtf8(const std::u32string& codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t c : codePoints) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace orvex::platform
