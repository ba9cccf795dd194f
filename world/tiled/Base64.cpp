/*
 * Turns base64 text into bytes in one pass, gathering four six-bit values into 24 bits and writing
 * them as three bytes. A shorter group at the end is handled after the loop. The size limit is
 * tested before each write, so the output never grows past maxBytes, but a refusal can leave the
 * bytes decoded so far in it.
 */
#include "world/tiled/Base64.h"

namespace orvex::tiled {

namespace {

int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool decodeBase64(const std::string& text, std::size_t maxBytes, std::string* bytes,
                  std::string* reason) {
    bytes->clear();
    std::uint32_t bits = 0;
    int held = 0;  // sextets in bits
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = sextet(c);
        if (value < 0 || padding > 0) {
            *reason = value < 0 ? "'" + std::string(1, char(c)) + "' is no base64 character (at " +
                                      std::to_string(i) + ")"
                                : "base64 goes on after its padding (at " + std::to_string(i) + ")";
            return false;
        }
        // Earlier characters end up in higher bits: "TWFu" gives 19, 22, 5 and 46, which join to
        // 0x4D616E, the bytes of "Man".
        bits = (bits << 6) | std::uint32_t(value);
        if (++held == 4) {
            if (bytes->size() + 3 > maxBytes) {
                *reason =
                    "base64 holds more than the " + std::to_string(maxBytes) + " bytes expected";
                return false;
            }
            bytes->push_back(char(bits >> 16));
            bytes->push_back(char(bits >> 8));
            bytes->push_back(char(bits));
            bits = 0;
            held = 0;
        }
    }
    // One leftover character holds only six bits, too few for a byte. Padding, if present, must
    // complete the group of four: "TQ" and "TQ==" pass, "TQ=" does not.
    if (held == 1 || padding > 2 || (padding > 0 && held + padding != 4)) {
        *reason = "base64 ends in the middle of a byte";
        return false;
    }
    if (held > 1) {
        const std::size_t extra = std::size_t(held - 1);
        if (bytes->size() + extra > maxBytes) {
            *reason = "base64 holds more than the " + std::to_string(maxBytes) + " bytes expected";
            return false;
        }
        // Moves a short group to where a full one would sit: the 12 bits of "TQ" go up by 12,
        // which puts 'M' in bits 16 to 23.
        bits <<= 6 * (4 - held);
        bytes->push_back(char(bits >> 16));
        if (held == 3) bytes->push_back(char(bits >> 8));
    }
    return true;
}

}  // namespace orvex::tiled
