/// @file
/// Internal to platform/display: the memory behind a surface's pixels. A large block is mapped on
/// its own, on 2 MiB boundaries, and offered to the kernel for transparent huge pages: a
/// frame reaches every row of the back buffer and of the sheets it draws from, rows a
/// pitch apart, and with 4 KiB pages those reaches missed the TLB often enough to cost a
/// fifth of the demo's frame (the screen is 235 such pages at 800 x 600 x 16, one huge
/// page). Smaller blocks, and large ones once the rounding budget below is spent, come
/// from the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvex::platform {

class PixelMemory {
public:
    // Blocks from this size on are mapped; below it, the rounding to whole huge pages
    // would cost more memory than their pages cost time. Under the address sanitizer
    // every block stays on the heap, where it watches the bytes beside them.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kMapsLargeBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kMapsLargeBlocks = false;
#else
    static constexpr bool kMapsLargeBlocks = true;
#endif
#else
    static constexpr bool kMapsLargeBlocks = true;
#endif
    static constexpr std::size_t kMappedFrom = std::size_t(256) << 10;
    // The most memory the rounding may cost, over every mapped block alive: the screen's
    // buffers and a game's first large sheets are mapped, and a game of many mid-sized
    // pictures does not pay up to seven times their memory for the rest.
    static constexpr std::size_t kRoundingBudget = std::size_t(16) << 20;

    // Bytes from one row of a surface to the next for rows of `rowBytes`: whole cache lines,
    // and one more when that is a multiple of 512 bytes. Rows a power of two of lines apart
    // fall into a few sets of the level-one data cache, so a picture drawn down such a
    // surface evicted its own lines before it left them: a 1024 x 768 x 16 screen (2048
    // bytes a row) cost 1.6 times 800 x 600's per pixel before the padding (bench/pitch_bench.cpp).
    static constexpr std::size_t pitchFor(std::size_t rowBytes) {
        const std::size_t lines = (rowBytes + 63) & ~std::size_t(63);
        return lines % 512 == 0 ? lines + 64 : lines;
    }

    PixelMemory() = default;
    ~PixelMemory() { release(); }
    PixelMemory(PixelMemory&& other) noexcept { swap(other); }
    PixelMemory& operator=(PixelMemory&& other) noexcept {
        PixelMemory gone(static_cast<PixelMemory&&>(other));
        swap(gone);
        return *this;
    }
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;

    // Replaces the block with `bytes` zeroed bytes, brought in for writing: mapped when it
    // is large and the rounding budget allows, else on the heap; false when memory runs
    // out (the block is then empty).
    bool allocate(std::size_t bytes);

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Whether the block is a mapping of its own (what the kernel does with the advice is
    // its own affair).
    bool mapped() const { return mapped_ != 0; }

    void swap(PixelMemory& other) noexcept {
        std::uint8_t* data = data_;
        const std::size_t size = size_, mapped = mapped_;
        data_ = other.data_;
        size_ = other.size_;
        mapped_ = other.mapped_;
        other.data_ = data;
        other.size_ = size;
        other.mapped_ = mapped;
    }

private:
    void release();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;  // bytes of the mapping, 0 for a heap block
};

}  // namespace orvex::platform
