/*
 * Decodes uncompressed 8- and 24-bit BMP files into RGB pixels, and gives the asset tests their
 * generator runs and folders. readBmp checks the signature, then the depth, then the extent of the
 * pixel data, and each failed check sets error and returns an empty Bitmap; on success error is
 * left as it was. The other functions share no state with it: a test names a folder, runs the
 * generator on it and reads the results back.
 */
#include "BmpReader.h"

#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/LittleEndian.h"
#include "support/ReadBack.h"

namespace assettest {

using orvex::platform::readLe16;
using orvex::platform::readLe32;

Bitmap readBmp(const std::string& path, std::string& error) {
    const std::vector<std::uint8_t> b = orvex::testing::readBytes(path);
    Bitmap bmp;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        error = "not a BMP file";
        return {};
    }
    bmp.infoSize = readLe32(&b[14]);
    std::int32_t height = static_cast<std::int32_t>(readLe32(&b[22]));
    bmp.width = static_cast<int>(readLe32(&b[18]));
    bmp.height = height < 0 ? -height : height;
    bmp.bits = static_cast<int>(readLe16(&b[28]));
    bmp.coloursUsed = readLe32(&b[46]);
    const std::uint32_t offset = readLe32(&b[10]), compression = readLe32(&b[30]);
    if (compression != 0 || (bmp.bits != 8 && bmp.bits != 24)) {
        error = "unsupported depth or compression";
        return {};
    }
    if (bmp.bits == 8) {
        // A colour count of 0 stands for the full 256 entries. With infoSize 40, entry 2 starts at
        // 14 + 40 + 8 = 62; its bytes are blue, green, red and one that is skipped.
        std::size_t count = bmp.coloursUsed ? bmp.coloursUsed : 256;
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t at = 14 + bmp.infoSize + 4 * i;
            bmp.palette.push_back({b[at + 2], b[at + 1], b[at]});
        }
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, and (15 + 3) &
    // ~3 gives 16.
    const std::size_t stride =
        (static_cast<std::size_t>(bmp.width) * bmp.bits / 8 + 3) & ~std::size_t{3};
    if (offset + stride * bmp.height > b.size()) {
        error = "pixel data runs past the end of the file";
        return {};
    }
    bmp.pixels.resize(static_cast<std::size_t>(bmp.width) * bmp.height);
    for (int y = 0; y < bmp.height; ++y) {
        // A positive header height means rows stored bottom up: with height 4, y = 0 reads stored
        // row 3.
        std::size_t row =
            offset + stride * static_cast<std::size_t>(height > 0 ? bmp.height - 1 - y : y);
        for (int x = 0; x < bmp.width; ++x) {
            Pixel p;
            if (bmp.bits == 8) {
                std::uint8_t i = b[row + x];
                p = i < bmp.palette.size() ? bmp.palette[i] : Pixel{};
            } else {
                p = {b[row + 3 * x + 2], b[row + 3 * x + 1], b[row + 3 * x]};
            }
            bmp.pixels[static_cast<std::size_t>(y) * bmp.width + x] = p;
        }
    }
    return bmp;
}

std::string runGenerator(const std::string& arguments) {
    std::string command = std::string("\"") + ORVEX_ASSETGEN + "\" " + arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    // A command that did not exit normally, such as one ended by a signal, gives "exit=-1".
    return "exit=" + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

std::string scratchFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("orvex-assets-" + std::to_string(static_cast<long>(::getpid())) + "-" + name);
    std::filesystem::remove_all(dir);
    return dir.string();
}

const std::string& generatedFolder() {
    static const std::string folder = ORVEX_ASSET_DIR;
    return folder;
}

}  // namespace assettest
