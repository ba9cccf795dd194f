// PNG captures of the shown picture after chosen flips, decoded back with libpng.
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/testing/HeadlessControls.h"
#include "support/HeadlessGame.h"
#include "support/HeadlessPlatform.h"

namespace orvex::platform::testing {
namespace {

// Draws known pixels into the back surface of a headless display, flips it, and reads the PNG
// files that the chosen flips leave behind. Captures are asked for through the headless controls
// or through environment variables, in both cases before the display opens. The remaining tests
// cover refusals: a file name already taken fails the flip, while an unusable folder or a bad list
// of flips keeps the display from opening. Tests that set environment variables unset them again,
// since later tests share the process.
struct Decoded {
    bool ok = false;
    std::uint32_t width = 0, height = 0;
    std::vector<ColorRef> pixels;
};

// Returns with ok still false if the file is missing or cannot be decoded, so callers assert on ok
// before looking at pixels.
Decoded readPng(const std::string& path) {
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
    // Asking for RGB makes libpng convert whatever the file holds to three bytes a pixel. It must
    // be set before PNG_IMAGE_SIZE, which works out the buffer size from the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, so pixel (x, y) ends up at index y * width + x.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return d;
    d.ok = true;
    d.width = image.width;
    d.height = image.height;
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        d.pixels.push_back(rgb(bytes[i], bytes[i + 1], bytes[i + 2]));
    return d;
}

class Capture : public HeadlessPlatform {
protected:
    TempFolder folder;
};

TEST_F(Capture, ListedFlipsAreWrittenFromTheShownPicture) {
    headless::setCapture("1, 3", folder.path());
    OpenDisplay open(3, 2, 16);
    ASSERT_TRUE(open.ready());
    const ColorRef colours[2][3] = {{rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)},
                                    {rgb(255, 255, 255), rgb(0, 0, 0), rgb(200, 100, 50)}};
    // Flips 1 and 2 show a plain dark grey and only flip 3 the test colours, so a capture of the
    // wrong flip fails the comparison. Every pixel is written again before each flip, so nothing
    // depends on what the back surface holds after one.
    for (int flip = 1; flip <= 3; ++flip) {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                setRawPixel(
                    *open.back, x, y,
                    colourToPixel(PixelFormat::Rgb565, flip == 3 ? colours[y][x] : rgb(9, 9, 9)));
        ASSERT_EQ(open.primary->flip(nullptr, kFlipWait), kOk);
    }

    EXPECT_TRUE(std::filesystem::exists(folder.file("frame-000001.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("frame-000002.png")));
    const Decoded third = readPng(folder.file("frame-000003.png"));
    ASSERT_TRUE(third.ok);
    ASSERT_EQ(third.width, 3u);
    ASSERT_EQ(third.height, 2u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // A 16-bit pixel keeps only 5, 6 and 5 bits of red, green and blue, so rgb(200, 100,
            // 50) need not come back unchanged. The expected colour takes the same round trip.
            const ColorRef expected = pixelToColour(
                PixelFormat::Rgb565, colourToPixel(PixelFormat::Rgb565, colours[y][x]));
            EXPECT_EQ(third.pixels[std::size_t(y * 3 + x)], expected) << x << "," << y;
        }
    // Fixed values, so that an error shared by both conversion functions above cannot hide. Index
    // 3 is the first pixel of the second row: 1 * 3 + 0.
    EXPECT_EQ(third.pixels[0], rgb(255, 0, 0));
    EXPECT_EQ(third.pixels[3], rgb(255, 255, 255));
}

// A capture's name taken by something that is no file: the flip fails with the reason at once,
// never waiting for a FIFO's reader or writing into a device.
TEST_F(Capture, ANameTakenByAFifoOrADeviceFailsTheFlip) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "a FIFO, not a regular file"},
        {"a link to /dev/full",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/full", path); },
         "a device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset();  // flip 1 again
        // Declared before the display, so the folder is still there when the display is destroyed
        // at the end of the round.
        TempFolder shots;
        c.make(shots.file("frame-000001.png"));
        headless::setCapture("1", shots.path());
        OpenDisplay open(3, 2, 16);
        ASSERT_TRUE(open.ready());
        // Starts after the display has opened, so the text compared below is only what the flip
        // wrote.
        orvex::testing::CapturedOutput err;
        EXPECT_NE(open.primary->flip(nullptr, kFlipWait), kOk);
        EXPECT_EQ(err.stderrText(), "Capture of flip 1 to " + shots.file("frame-000001.png") +
                                        " failed: " + c.reason + "\n");
    }
}

TEST_F(Capture, EnvironmentAsksForAllFlipsOfAnIndexedDisplayIntoANewFolder) {
    const std::string target = folder.file("shots");
    setenv("ORVEX_CAPTURE_FRAMES", "all", 1);
    setenv("ORVEX_CAPTURE", target.c_str(), 1);
    {
        OpenDisplay open(2, 1, 8);
        // Unset before the ASSERT, which could return early and leave the variables set for other
        // tests. The captures still happen, so the settings were taken when the display opened.
        unsetenv("ORVEX_CAPTURE_FRAMES");
        unsetenv("ORVEX_CAPTURE");
        ASSERT_TRUE(open.ready());
        // 0xE0 is 11100000 in binary, all three red bits set; 0x03 sets the two lowest bits, which
        // are blue.
        setRawPixel(*open.back, 0, 0, 0xE0);  // pure red in the colour cube
        setRawPixel(*open.back, 1, 0, 0x03);  // pure blue
        ASSERT_EQ(open.primary->flip(nullptr, kFlipWait), kOk);
        ASSERT_EQ(open.primary->flip(nullptr, kFlipWait), kOk);
    }
    const Decoded first = readPng(target + "/frame-000001.png");
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.pixels, (std::vector<ColorRef>{rgb(255, 0, 0), rgb(0, 0, 255)}));
    EXPECT_TRUE(std::filesystem::exists(target + "/frame-000002.png"));
}

// Captures asked for need a folder that takes files: one that cannot be made, or cannot be
// written, stops the display when it opens, before the first frame.
TEST_F(Capture, AFolderThatCannotTakeCapturesStopsTheDisplay) {
    const std::string plain = folder.file("plain");
    std::ofstream(plain) << "x";
    struct Case {
        std::string value;
        std::string detail;  // the start of it
    };
    // The first two fail because a plain file stands where a folder is needed, as the target or as
    // its parent. /proc does exist as a folder but takes no new files, so it gets the other
    // message, whose ending is left out of the comparison.
    const Case cases[] = {
        {plain, "ORVEX_CAPTURE " + plain + ": cannot be made a folder for captures"},
        {plain + "/shots",
         "ORVEX_CAPTURE " + plain + "/shots: cannot be made a folder for captures"},
        {"/proc/orvex", "ORVEX_CAPTURE /proc/orvex: cannot be made a folder for captures"},
        {"/proc", "ORVEX_CAPTURE /proc: captures cannot be written there: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("ORVEX_CAPTURE_FRAMES", "1", 1);
        setenv("ORVEX_CAPTURE", c.value.c_str(), 1);
        Display* display = nullptr;
        EXPECT_NE(createDisplay(&display), kOk);
        if (display) display->release();
        // rfind with position 0 can match only at the start, so this checks that the detail begins
        // with the expected text.
        EXPECT_EQ(lastErrorDetail().rfind(c.detail, 0), 0u) << lastErrorDetail();
    }
    // No capture asked for: the folder is not looked at.
    unsetenv("ORVEX_CAPTURE_FRAMES");
    // ORVEX_CAPTURE still names /proc from the last case, which was refused a moment ago, and now
    // the display opens.
    Display* display = nullptr;
    EXPECT_EQ(createDisplay(&display), kOk);
    if (display) display->release();
    unsetenv("ORVEX_CAPTURE");
}

// A list that names no flip stops the display, and says which entry, escaped.
TEST_F(Capture, ABadListOfFlipsStopsTheDisplayNamingTheEntry) {
    // Each pair is the list and the entry the message must show. "1,x,3" is blamed on x alone, 0
    // is refused because flips count from 1, and the escape byte must appear as the four
    // characters \x1B.
    const std::pair<std::string, std::string> cases[] = {
        {"1,x,3", "x"},
        {"0", "0"},
        {"5,\x1B[2J", "\\x1B[2J"},
    };
    for (const auto& [list, shown] : cases) {
        SCOPED_TRACE(list);
        setenv("ORVEX_CAPTURE_FRAMES", list.c_str(), 1);
        Display* display = nullptr;
        EXPECT_NE(createDisplay(&display), kOk);
        if (display) display->release();
        EXPECT_EQ(lastErrorDetail(), "ORVEX_CAPTURE_FRAMES: '" + shown +
                                         "' is not a flip number (1, 2, ...) or 'all'");
    }
    unsetenv("ORVEX_CAPTURE_FRAMES");
}

}  // namespace
}  // namespace orvex::platform::testing
