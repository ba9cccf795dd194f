// A map drawn twice, by orvex-mapview and by Tiled's own tmxrasterizer (--no-smoothing,
// object layers hidden), and the two pictures compared pixel by pixel. Tiled's RGBA
// picture is laid over the map's background colour (black without one), as the engine
// fills its screen with it. The engine draws tiles with a colour key or an alpha cut at
// 128, not blended: where a tile with partly transparent pixels, or a layer with an
// opacity below 1, lies, the pictures are expected to differ, and those pixels are only
// counted; every other pixel must be the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::testing {

struct Comparison {
    bool drawn = false;   // both programs drew a picture of the same size
    std::string failure;  // why not, when not drawn: the failing command and its output
    std::int64_t pixels = 0;
    std::int64_t blended = 0;        // pixels where blending is needed, not compared
    std::int64_t blendedDiffer = 0;  // of those, the ones more than two steps apart
    std::int64_t differ = 0;         // compared pixels that are not the same
    std::string firstDiffer;         // "(x, y): orvex #rrggbb, tiled #rrggbb"
    std::string pictures;            // where the three pictures were written, when differ > 0

    // One line for the test's output: what matched and what was left to blending.
    std::string summary() const;
};

// The tmxrasterizer found when the build was configured, or "" when none was.
std::string tmxrasterizer();

// Draws map with both programs (animations advanced by timeMs, or by tiledMs in Tiled
// when given) and compares. When some
// compared pixels differ, the engine's picture, Tiled's (over the background) and a
// picture of the differences (red: differ, yellow: blended and apart, grey: the engine's
// picture, dimmed) are written into keepIn/label/ and named in the result.
Comparison compareWithTiled(const std::string& map, const std::string& label, std::uint32_t timeMs,
                            const std::string& keepIn, std::int64_t tiledMs = -1);

struct ViewerRun {
    int exitCode = -1;
    std::string err;
};
// orvex-mapview MAP OUT.png with any arguments first.
ViewerRun runViewer(const std::vector<std::string>& arguments, const std::string& map,
                    const std::string& out);

}  // namespace orvex::testing
