// orvex_capture_probe: checks one property of captured frames (PNG files written by the
// headless driver) and says what it found when the check fails. Exit code 0: it holds.
//
//   lit    FILE X0 Y0 X1 Y1 MIN MAX       pixels brighter than black in the rectangle
//   colour FILE X0 Y0 X1 Y1 RRGGBB MIN MAX  pixels within 24 per channel of that colour
//   same   FILE1 FILE2 X0 Y0 X1 Y1        the rectangle is identical in both
//   differ FILE1 FILE2 X0 Y0 X1 Y1        the rectangle differs in at least one pixel
//
// Rectangles are screen pixels, right and bottom exclusive.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Frame {
    int width = 0, height = 0;
    std::vector<png_byte> rgb;
    const png_byte* at(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

bool load(const std::string& path, Frame& frame) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::cerr << path << ": cannot be read as PNG" << std::endl;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    frame.width = int(image.width);
    frame.height = int(image.height);
    frame.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, frame.rgb.data(), 0, nullptr)) {
        std::cerr << path << ": " << image.message << std::endl;
        return false;
    }
    return true;
}

struct Rect {
    int x0, y0, x1, y1;
};

bool inside(const Frame& f, const Rect& r) {
    if (r.x0 < 0 || r.y0 < 0 || r.x1 > f.width || r.y1 > f.height || r.x0 >= r.x1 || r.y0 >= r.y1) {
        std::cerr << "rectangle " << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1
                  << " is not inside the " << f.width << "x" << f.height << " frame" << std::endl;
        return false;
    }
    return true;
}

template <class Test>
long countPixels(const Frame& f, const Rect& r, Test test) {
    long n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += test(f.at(x, y)) ? 1 : 0;
    return n;
}

int usage() {
    std::cerr << "usage: orvex_capture_probe lit|colour|same|differ ... (see the source)"
              << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.empty()) return usage();
    const std::string& what = a[0];
    auto number = [&](std::size_t i) { return std::atoi(a[i].c_str()); };

    if ((what == "lit" && a.size() == 8) || (what == "colour" && a.size() == 9)) {
        Frame f;
        if (!load(a[1], f)) return 1;
        const Rect r{number(2), number(3), number(4), number(5)};
        if (!inside(f, r)) return 1;
        long found = 0;
        std::size_t next = 6;
        if (what == "lit") {
            found = countPixels(
                f, r, [](const png_byte* p) { return p[0] > 24 || p[1] > 24 || p[2] > 24; });
        } else {
            const long want = std::strtol(a[6].c_str(), nullptr, 16);
            const int c[3] = {int(want >> 16) & 255, int(want >> 8) & 255, int(want) & 255};
            found = countPixels(f, r, [&c](const png_byte* p) {
                for (int i = 0; i < 3; ++i)
                    if (std::abs(int(p[i]) - c[i]) > 24) return false;
                return true;
            });
            next = 7;
        }
        const long low = number(next), high = number(next + 1);
        if (found < low || found > high) {
            std::cerr << a[1] << ": " << found << " matching pixels in " << r.x0 << "," << r.y0
                      << " - " << r.x1 << "," << r.y1 << ", expected " << low << " to " << high
                      << std::endl;
            return 1;
        }
        return 0;
    }
    if ((what == "same" || what == "differ") && a.size() == 7) {
        Frame f, g;
        if (!load(a[1], f) || !load(a[2], g)) return 1;
        const Rect r{number(3), number(4), number(5), number(6)};
        if (!inside(f, r) || !inside(g, r)) return 1;
        long differing = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                for (int i = 0; i < 3; ++i)
                    if (f.at(x, y)[i] != g.at(x, y)[i]) {
                        ++differing;
                        break;
                    }
        if ((what == "same") != (differing == 0)) {
            std::cerr << a[1] << " and " << a[2] << ": " << differing << " pixels differ in "
                      << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1 << ", expected "
                      << (what == "same" ? "none" : "some") << std::endl;
            return 1;
        }
        return 0;
    }
    return usage();
}
