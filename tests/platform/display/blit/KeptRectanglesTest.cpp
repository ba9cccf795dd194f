// The table of kept rectangles against a plain map: rectangles made, completed and dropped
// by area in random order must be found, with their own rows, exactly while the map holds
// them, across the table's growth and its removals.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include "platform/display/blit/KeptRectangles.h"

namespace {

using orvex::platform::KeptRectangles;
using orvex::platform::Rect;
using orvex::platform::kernels::Extent;

using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

Key keyOf(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

struct Kept {
    bool exact = false;
    std::int32_t rows = -1;  // once complete: how many, the first one's begin naming it
    std::int32_t name = 0;
};

bool meets(const Key& k, const Rect& area) {
    const auto [left, top, right, bottom] = k;
    return top < area.bottom && area.top < bottom && left < area.right && area.left < right;
}

}  // namespace

TEST(KeptRectangles, FindsExactlyWhatWasKeptThroughGrowthAndDrops) {
    std::mt19937 random(11);
    KeptRectangles table;
    std::map<Key, Kept> model;
    std::int32_t names = 0;
    // Small rectangles in a small picture, so that keys meet in the same slots often.
    auto anyRect = [&] {
        const std::int32_t x = std::int32_t(random() % 120), y = std::int32_t(random() % 120);
        return Rect{x, y, x + 1 + std::int32_t(random() % 12), y + 1 + std::int32_t(random() % 12)};
    };
    for (int step = 0; step < 30000; ++step) {
        const unsigned op = random() % 20;
        if (op < 14) {
            const Rect r = anyRect();
            KeptRectangles::Entry& e = table.find(r);
            ASSERT_EQ(keyOf(e.rect), keyOf(r));
            Kept& k = model[keyOf(r)];
            if (op < 4 && !k.exact) {  // seen again: rows worked out and kept, complete
                k.exact = true;
                k.rows = 1 + std::int32_t(random() % 5);
                k.name = ++names;
                e.rows.assign(std::size_t(k.rows),
                              Extent{0, std::uint16_t(k.name), std::uint16_t(k.name + 1), true});
                table.rowsHeld += e.rows.size();
                e.packed = true;
                table.markComplete(e);
            }
        } else if (op < 19) {
            // Half the time the area meets a complete rectangle that was just asked for.
            Rect area = anyRect();
            std::optional<Rect> asked;
            for (const auto& [key, k] : model)
                if (k.exact && random() % 8 == 0) {
                    const auto [left, top, right, bottom] = key;
                    asked = Rect{left, top, right, bottom};
                    ASSERT_EQ(table.complete(*asked).count, k.rows) << "step " << step;
                    if (random() % 2 == 0) area = *asked;
                    break;
                }
            table.dropArea(area);
            for (auto it = model.begin(); it != model.end();)
                it = meets(it->first, area) ? model.erase(it) : std::next(it);
            if (asked) {
                const auto it = model.find(keyOf(*asked));
                ASSERT_EQ(table.complete(*asked).count, it != model.end() ? it->second.rows : -1)
                    << "step " << step;
            }
        } else {
            // A rectangle noted is known from then on (until the notes fill up).
            const Rect r = anyRect();
            table.seenBefore(r);
            ASSERT_TRUE(table.seenBefore(r)) << "step " << step;
        }
        // Any rectangle, asked for at every step: what is dropped must not be answered.
        {
            const Rect r = anyRect();
            const auto it = model.find(keyOf(r));
            const std::int32_t expected =
                it != model.end() && it->second.exact ? it->second.rows : -1;
            ASSERT_EQ(table.complete(r).count, expected) << "step " << step;
        }
        if (step % 97 != 0) continue;
        ASSERT_EQ(table.size(), model.size()) << "step " << step;
        std::size_t rows = 0;
        for (const auto& [key, k] : model) {
            const auto [left, top, right, bottom] = key;
            const orvex::platform::kernels::RowList got =
                table.complete(Rect{left, top, right, bottom});
            ASSERT_EQ(got.count, k.rows) << "step " << step;
            if (k.rows > 0) {
                EXPECT_EQ(got.rows[0].begin, k.name) << "step " << step;
                rows += std::size_t(k.rows);
            }
        }
        ASSERT_EQ(table.rowsHeld, rows) << "step " << step;
    }
}

TEST(KeptRectangles, EveryRectangleNotedIsKnownUntilTheNotesFillUp) {
    // A frame's worth of tiles and frames, each seen once: on the next sight each must be
    // known, whichever others were noted in between, or some would never be kept.
    KeptRectangles table;
    std::vector<Rect> seen;
    for (std::int32_t y = 0; y < 40; ++y)
        for (std::int32_t x = 0; x < 50; ++x) seen.push_back(Rect{x, y, x + 64, y + 64});
    for (const Rect& r : seen) ASSERT_FALSE(table.seenBefore(r));
    for (const Rect& r : seen) EXPECT_TRUE(table.seenBefore(r)) << r.left << "," << r.top;
}
