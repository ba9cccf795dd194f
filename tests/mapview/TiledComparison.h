// A map drawn twice, by orvex-mapview and by Tiled's own tmxrasterizer (--no-smoothing,
// object layers hidden), and the two pictures compared pixel by pixel. Tiled's RGBA
// picture is laid over the map's background colour (black without one), as the engine
// fills its screen with it. Where a partly transparent tile or image pixel, or any pixel of
// a layer of opacity below 1, lies, the pictures are blended: each channel is compared
// within two steps of 255, as both programs round the blend in 8 bits; every other pixel
// must be the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::testing {

struct Comparison {
    bool drawn = false;   // both programs drew a picture of the same size
    std::string failure;  // why not, when not drawn: the failing command and its output
    std::int64_t pixels = 0;
    std::int64_t blended = 0;   // pixels drawn by blending, compared within two steps
    std::int64_t apart = 0;     // of those, the ones more than two steps apart
    int largest = 0;            // the largest channel difference of a blended pixel
    int fewestLayersApart = 0;  // the fewest layers blended over one of the pixels apart
    std::int64_t differ = 0;    // other pixels that are not the same
    std::string firstDiffer;    // "(x, y): orvex #rrggbb, tiled #rrggbb", differ or apart
    std::string pictures;       // where the three pictures were written, when any differ

    // One line for the test's output: what matched, and how closely the blends did.
    std::string summary() const;
};

// The tmxrasterizer found when the build was configured, or "" when none was.
std::string tmxrasterizer();

// Draws map with both programs (animations advanced by timeMs, or by tiledMs in Tiled
// when given) and compares. When some unblended pixels differ, or another number of
// blended ones than expectedApart are apart, the engine's picture, Tiled's (over the background)
// and a picture of the differences (red: differ, yellow: blended and apart, grey: the engine's
// picture, dimmed) are written into keepIn/label/ and
// named in the result.
Comparison compareWithTiled(const std::string& map, const std::string& label, std::uint32_t timeMs,
                            const std::string& keepIn, std::int64_t tiledMs = -1,
                            std::int64_t expectedApart = 0);

struct ViewerRun {
    int exitCode = -1;
    std::string err;
};
// orvex-mapview MAP OUT.png with any arguments first.
ViewerRun runViewer(const std::vector<std::string>& arguments, const std::string& map,
                    const std::string& out);

}  // namespace orvex::testing
