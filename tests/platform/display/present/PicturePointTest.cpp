// The window point under the pointer mapped onto the game's picture, as the presenter
// scales it to fit with its aspect kept: the pixel named is the pixel drawn there, and a
// point on the bars or beyond the window names the nearest pixel, off the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/SurfaceImpl.h"
#include "platform/display/present/FramePresenter.h"
#include "platform/display/present/PicturePoint.h"
#include "platform/platform.h"

namespace orvex::platform {
namespace {

TEST(PicturePoint, NamesThePixelUnderTheWindowPointOrTheNearestOffIt) {
    struct Case {
        const char* what;
        int windowWidth, windowHeight, pictureWidth, pictureHeight;
        int windowX, windowY;
        PicturePoint expected;
    };
    // 4 x 2 in 10 x 10: a 10 x 5 area from row 2 (bars above and below). 2 x 4 in 10 x 10:
    // 5 x 10 from column 2 (bars beside). Each window column samples its centre: window
    // column c of a 10-wide area shows picture column (2c + 1) * 4 / 20.
    const Case cases[] = {
        {"the top-left window pixel of the area", 10, 10, 4, 2, 0, 2, {0, 0, true}},
        {"the bottom-right one", 10, 10, 4, 2, 9, 6, {3, 1, true}},
        {"inside, where columns round down", 10, 10, 4, 2, 7, 4, {3, 1, true}},
        {"on the bar above", 10, 10, 4, 2, 5, 0, {2, 0, false}},
        {"on the bar below", 10, 10, 4, 2, 5, 9, {2, 1, false}},
        {"beyond the window's corner", 10, 10, 4, 2, -30, -30, {0, 0, false}},
        {"far beyond its right edge", 10, 10, 4, 2, 5000, 3, {3, 0, false}},
        {"on a bar beside", 10, 10, 2, 4, 0, 5, {0, 2, false}},
        {"just past the area's right edge", 10, 10, 2, 4, 7, 9, {1, 3, false}},
        {"the area's last column", 10, 10, 2, 4, 6, 0, {1, 0, true}},
        {"no scaling at all", 8, 6, 8, 6, 5, 4, {5, 4, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePresenter presenter;
        presenter.setTarget(c.windowWidth, c.windowHeight, WindowPixelLayout{});
        presenter.setSource(c.pictureWidth, c.pictureHeight, PixelFormat::Xrgb8888);
        const PicturePoint p = windowToPicture(c.windowX, c.windowY, presenter.picture(),
                                               c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.over, c.expected.over);
    }
}

// Every window pixel, and a margin around the window, against what the presenter drew:
// over the picture, the pixel named has the colour drawn at that window pixel; off it,
// the pixel named is the drawn one nearest to it (the area's edge, clamped per axis).
TEST(PicturePoint, AgreesWithThePresentersDrawingEverywhere) {
    struct Size {
        int windowWidth, windowHeight, pictureWidth, pictureHeight;
    };
    const Size sizes[] = {{37, 23, 8, 6}, {23, 37, 8, 6}, {640, 480, 320, 200}, {5, 5, 13, 7}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.pictureWidth) + "x" + std::to_string(s.pictureHeight) +
                     " in " + std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight));
        Surface::Impl front;
        ASSERT_TRUE(front.allocate(s.pictureWidth, s.pictureHeight, PixelFormat::Xrgb8888));
        auto valueAt = [&](int x, int y) { return std::uint32_t(y * s.pictureWidth + x + 1); };
        {
            const PixelWrite write = front.writeAll();
            for (int y = 0; y < s.pictureHeight; ++y)
                for (int x = 0; x < s.pictureWidth; ++x) {
                    const std::uint32_t v = valueAt(x, y);
                    std::memcpy(write.row(y) + 4 * x, &v, 4);
                }
        }
        FramePresenter presenter;
        presenter.setTarget(s.windowWidth, s.windowHeight, WindowPixelLayout{});
        presenter.setSource(s.pictureWidth, s.pictureHeight, PixelFormat::Xrgb8888);
        std::vector<std::uint32_t> window(std::size_t(s.windowWidth) * std::size_t(s.windowHeight));
        presenter.clear(reinterpret_cast<std::uint8_t*>(window.data()), s.windowWidth * 4);
        presenter.draw(front, Palette{}, reinterpret_cast<std::uint8_t*>(window.data()),
                       s.windowWidth * 4);
        const PictureArea& area = presenter.picture();
        auto drawnAt = [&](int x, int y) {
            return window[std::size_t(y) * std::size_t(s.windowWidth) + std::size_t(x)];
        };
        for (int wy = -3; wy < s.windowHeight + 3; ++wy)
            for (int wx = -3; wx < s.windowWidth + 3; ++wx) {
                const PicturePoint p =
                    windowToPicture(wx, wy, area, s.pictureWidth, s.pictureHeight);
                const int nearX = std::clamp(wx, area.x, area.x + area.width - 1);
                const int nearY = std::clamp(wy, area.y, area.y + area.height - 1);
                const bool over = nearX == wx && nearY == wy;
                ASSERT_EQ(p.over, over) << wx << "," << wy;
                ASSERT_EQ(valueAt(p.x, p.y), drawnAt(nearX, nearY)) << wx << "," << wy;
            }
    }
}

TEST(PicturePoint, APointInThePicturesOwnPixelsIsBroughtOntoIt) {
    struct Case {
        std::int64_t x, y;
        int width, height;
        PicturePoint expected;
    };
    const Case cases[] = {
        {3, 4, 8, 6, {3, 4, true}},       {7, 5, 8, 6, {7, 5, true}},
        {8, 2, 8, 6, {7, 2, false}},      {-1, -1, 8, 6, {0, 0, false}},
        {2, 100000, 8, 6, {2, 5, false}}, {3, 3, 0, 0, {0, 0, false}},
    };
    for (const Case& c : cases) {
        const PicturePoint p = onPicture(c.x, c.y, c.width, c.height);
        EXPECT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
        EXPECT_EQ(p.over, c.expected.over) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace orvex::platform
