// The memory behind surfaces: large blocks are mappings of their own on huge-page
// boundaries, small ones heap blocks; either way zeroed, writable to the last byte, and
// handed over whole by a swap or a move; what mapping costs in rounding stays bounded.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/display/PixelMemory.h"

using orvex::platform::PixelMemory;

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Every byte zero, then each one written and read back.
void expectZeroedAndWritable(const PixelMemory& m) {
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < m.size(); ++i) nonZero += m.data()[i] != 0;
    EXPECT_EQ(nonZero, 0u) << m.size();
    for (std::size_t i = 0; i < m.size(); ++i) m.data()[i] = std::uint8_t(i * 7 + 1);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < m.size(); ++i) wrong += m.data()[i] != std::uint8_t(i * 7 + 1);
    EXPECT_EQ(wrong, 0u) << m.size();
}

}  // namespace

TEST(PixelMemory, BlocksOfEverySizeStartZeroedAndLargeOnesLieOnHugePageBoundaries) {
    const std::size_t sizes[] = {
        1,         4096,          PixelMemory::kMappedFrom - 1, PixelMemory::kMappedFrom,
        kHugePage, kHugePage + 1, 800 * 600 * 2 + 127,          3 * kHugePage - 64};
    for (const std::size_t bytes : sizes) {
        PixelMemory m;
        ASSERT_TRUE(m.allocate(bytes)) << bytes;
        ASSERT_EQ(m.size(), bytes);
        EXPECT_EQ(m.mapped(), PixelMemory::kMapsLargeBlocks && bytes >= PixelMemory::kMappedFrom)
            << bytes;
        if (m.mapped()) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(m.data()) % kHugePage, 0u);
        }
        expectZeroedAndWritable(m);
        // A second allocation replaces the first, written over, with fresh zeros.
        ASSERT_TRUE(m.allocate(bytes)) << bytes;
        expectZeroedAndWritable(m);
    }
    PixelMemory empty;
    EXPECT_TRUE(empty.allocate(0));
    EXPECT_EQ(empty.data(), nullptr);
    EXPECT_EQ(empty.size(), 0u);
}

TEST(PixelMemory, SwapsAndMovesHandOverTheWholeBlock) {
    PixelMemory large, small;
    ASSERT_TRUE(large.allocate(PixelMemory::kMappedFrom * 2));
    ASSERT_TRUE(small.allocate(100));
    large.data()[large.size() - 1] = 9;
    small.data()[99] = 4;
    const std::uint8_t* largeData = large.data();

    std::swap(large, small);  // how the display flips its two buffers
    EXPECT_EQ(small.data(), largeData);
    EXPECT_EQ(small.mapped(), PixelMemory::kMapsLargeBlocks);
    EXPECT_FALSE(large.mapped());
    EXPECT_EQ(small.data()[small.size() - 1], 9);
    EXPECT_EQ(large.data()[99], 4);

    PixelMemory taken(std::move(small));
    EXPECT_EQ(taken.data(), largeData);
    EXPECT_EQ(small.data(), nullptr);
    EXPECT_EQ(small.size(), 0u);
    large = std::move(taken);  // the small block it held is freed
    EXPECT_EQ(large.data(), largeData);
    EXPECT_EQ(large.mapped(), PixelMemory::kMapsLargeBlocks);
    EXPECT_EQ(large.data()[large.size() - 1], 9);
}

TEST(PixelMemory, MappedBlocksAreRoundedUpWithinABudgetAndTheRestGoToTheHeap) {
    if (!PixelMemory::kMapsLargeBlocks) GTEST_SKIP() << "every block is on the heap here";
    // The smallest mapped block costs the most rounding: a huge page less itself.
    const std::size_t bytes = PixelMemory::kMappedFrom, rounding = kHugePage - bytes;
    std::vector<PixelMemory> blocks(PixelMemory::kRoundingBudget / rounding + 2);
    std::size_t mapped = 0;
    for (PixelMemory& b : blocks) {
        ASSERT_TRUE(b.allocate(bytes));
        mapped += b.mapped();
        b.data()[bytes - 1] = 1;
    }
    ASSERT_GT(mapped, 0u);
    EXPECT_LT(mapped, blocks.size());  // the budget ran out, the allocations did not
    EXPECT_LE(mapped * rounding, PixelMemory::kRoundingBudget);
    EXPECT_FALSE(blocks.back().mapped());

    // A mapped block given back makes room for the next one.
    for (PixelMemory& b : blocks)
        if (b.mapped()) {
            b = PixelMemory();
            break;
        }
    ASSERT_TRUE(blocks.back().allocate(bytes));
    EXPECT_TRUE(blocks.back().mapped());
}
