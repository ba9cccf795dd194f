#include "platform/display/PixelMemory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstring>
#include <new>

#include "platform/display/FreshMemory.h"

namespace orvex::platform {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// The bytes the mapped blocks alive have been rounded up by.
std::atomic<std::size_t> roundingHeld{0};

// Takes `extra` bytes from the rounding budget; false when it would pass the budget.
bool takeRounding(std::size_t extra) {
    std::size_t held = roundingHeld.load(std::memory_order_relaxed);
    do {
        if (held + extra > PixelMemory::kRoundingBudget) return false;
    } while (!roundingHeld.compare_exchange_weak(held, held + extra, std::memory_order_relaxed));
    return true;
}

// `length` bytes (whole huge pages) on a huge-page boundary; nullptr when the mapping
// fails. Mapped one huge page longer, then trimmed to the boundary.
std::uint8_t* mapAligned(std::size_t length) {
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* base = static_cast<std::uint8_t*>(mapped);
    const std::size_t head =
        (kHugePage - reinterpret_cast<std::uintptr_t>(base) % kHugePage) % kHugePage;
    if (head) munmap(base, head);
    if (kHugePage - head) munmap(base + head + length, kHugePage - head);
    std::uint8_t* start = base + head;
#ifdef MADV_HUGEPAGE
    madvise(start, length, MADV_HUGEPAGE);  // a kernel without them keeps small pages
#endif
    return start;
}

}  // namespace

bool PixelMemory::allocate(std::size_t bytes) {
    release();
    if (bytes == 0) return true;
    const std::size_t length = roundUp(bytes, kHugePage);
    if (kMapsLargeBlocks && bytes >= kMappedFrom && takeRounding(length - bytes)) {
        if (std::uint8_t* start = mapAligned(length)) {
            data_ = start;
            mapped_ = length;
            size_ = bytes;
            prefaultForWriting(start, bytes);  // a fresh mapping reads as zeros
            return true;
        }
        roundingHeld.fetch_sub(length - bytes, std::memory_order_relaxed);  // the heap, then
    }
    auto* block = new (std::nothrow) std::uint8_t[bytes];
    if (!block) return false;
    std::memset(block, 0, bytes);
    data_ = block;
    size_ = bytes;
    return true;
}

void PixelMemory::release() {
    if (mapped_) {
        munmap(data_, mapped_);
        roundingHeld.fetch_sub(mapped_ - size_, std::memory_order_relaxed);
    } else
        delete[] data_;
    data_ = nullptr;
    size_ = mapped_ = 0;
}

}  // namespace orvex::platform
