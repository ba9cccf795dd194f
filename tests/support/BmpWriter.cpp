/*
 * Assembles BMP files in memory, as byte vectors: file header, 40-byte info header, masks, colour
 * table, then pixel data. encodeBmp takes the pixel data ready-made when there is some, for
 * instance from packRows, and otherwise has encodePixels build it from one value per pixel.
 * encodePixels places rows according to the sign of the height, while packRows keeps the order it
 * is given. The functions share no state, and header fields are not checked against the pixel
 * data.
 */
#include "support/BmpWriter.h"

namespace orvex::testing {

namespace {

// `pixels` in file order: bottom row first unless the height is negative.
std::vector<std::uint8_t> encodePixels(const BmpImage& image) {
    const std::int32_t rows = image.height < 0 ? -image.height : image.height;
    const std::size_t width = std::size_t(image.width);
    // Rows are rounded up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, so (72 + 31) /
    // 32 = 3 words, or 12 bytes, the last 3 staying zero as padding.
    const std::size_t rowBytes = (width * image.bits + 31) / 32 * 4;
    std::vector<std::uint8_t> out(rowBytes * std::size_t(rows), 0);
    for (std::int32_t y = 0; y < rows; ++y) {
        // With a height of 3, the top row goes to stored row 2; with -3 it goes to row 0.
        const std::int32_t stored = image.height < 0 ? y : rows - 1 - y;
        std::uint8_t* row = out.data() + std::size_t(stored) * rowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            // pixels must hold at least width times rows values, since the index is not checked.
            const std::uint32_t p = image.pixels[std::size_t(y) * width + x];
            switch (image.bits) {
                case 1:
                case 2:
                case 4: {
                    const std::size_t perByte = 8 / image.bits;
                    // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and
                    // x = 1 by 0. The value is masked to its depth so that it cannot spill into a
                    // neighbour.
                    const int shift = int(8 - image.bits * (x % perByte + 1));
                    row[x / perByte] |= std::uint8_t((p & ((1u << image.bits) - 1)) << shift);
                    break;
                }
                case 8:
                    row[x] = std::uint8_t(p);
                    break;
                case 16:
                    platform::writeLe16(row + 2 * x, std::uint16_t(p));
                    break;
                case 24:
                case 32: {
                    // At 32 bits the fourth byte keeps the zero it was filled with.
                    const std::size_t at = x * (image.bits / 8);
                    row[at] = platform::blueOf(p);
                    row[at + 1] = platform::greenOf(p);
                    row[at + 2] = platform::redOf(p);
                    break;
                }
                default:
                    break;
            }
        }
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(const BmpImage& image,
                                    const std::vector<std::uint32_t>& masks) {
    const std::vector<std::uint8_t> pixels = image.data.empty() ? encodePixels(image) : image.data;
    // The offset counts the entries really written, whatever clrUsed claims: 256 colours without
    // masks give 14 + 40 + 1024 = 1078.
    const std::uint32_t offset =
        14 + 40 + std::uint32_t(masks.size() * 4) + std::uint32_t(image.table.size() * 4);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    platform::appendLe32(out, offset + std::uint32_t(pixels.size()));
    platform::appendLe32(out, 0);
    platform::appendLe32(out, offset);
    platform::appendLe32(out, 40);
    platform::appendLe32(out, std::uint32_t(image.width));
    platform::appendLe32(out, std::uint32_t(image.height));
    platform::appendLe16(out, 1);
    platform::appendLe16(out, image.bits);
    platform::appendLe32(out, image.compression);
    platform::appendLe32(out, std::uint32_t(pixels.size()));
    platform::appendLe32(out, 2835);  // 72 dots per inch
    platform::appendLe32(out, 2835);
    platform::appendLe32(out, image.clrUsed.value_or(std::uint32_t(image.table.size())));
    platform::appendLe32(out, 0);
    for (std::uint32_t m : masks) platform::appendLe32(out, m);
    for (platform::ColorRef c : image.table) {
        out.push_back(platform::blueOf(c));
        out.push_back(platform::greenOf(c));
        out.push_back(platform::redOf(c));
        out.push_back(std::uint8_t(c >> 24));
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

std::vector<std::uint8_t> packRows(const std::vector<std::vector<std::uint32_t>>& rows, int bits) {
    std::vector<std::uint8_t> out;
    for (const auto& row : rows) {
        std::vector<std::uint8_t> bytes;
        if (bits < 8) {
            const std::size_t perByte = std::size_t(8 / bits);
            // Rounds up to whole bytes: 5 pixels at 4 bits need 3 bytes, which the padding below
            // extends to 4.
            bytes.assign((row.size() + perByte - 1) / perByte, 0);
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int shift = 8 - bits * int(i % perByte + 1);
                // Values are not masked here, so each must fit in its bits; at 4 bits, a 0x1F in
                // the low half would also set a bit of the pixel to its left.
                bytes[i / perByte] |= std::uint8_t(row[i] << shift);
            }
        } else {
            // Low byte first: 0x1234 at 16 bits becomes 0x34, 0x12.
            for (std::uint32_t v : row)
                for (int b = 0; b < bits / 8; ++b) bytes.push_back(std::uint8_t(v >> (8 * b)));
        }
        while (bytes.size() % 4) bytes.push_back(0);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Channels are cut to a byte, so entries repeat after 256.
std::vector<platform::ColorRef> rampTable(int count, std::uint8_t reserved) {
    std::vector<platform::ColorRef> table;
    for (int i = 0; i < count; ++i)
        table.push_back(
            platform::rgb(std::uint8_t(i ^ 0x55), std::uint8_t(255 - i), std::uint8_t(i)) |
            platform::ColorRef(reserved) << 24);
    return table;
}

}  // namespace orvex::testing
