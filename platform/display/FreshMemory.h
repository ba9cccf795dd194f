/// @file
/// Internal to platform/display: large buffers about to be written whole (decoded pictures, new
/// surfaces).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::platform {

// Brings in the pages of a large buffer that nothing has touched yet in one call: taking
// one page fault after another as the first loop writes them cost about twice as long,
// and these faults were the largest part of loading the demo's pictures. An older kernel
// refuses the call, and the pages come in as before.
inline void prefaultForWriting(void* start, std::size_t bytes) {
    constexpr std::size_t kWorthACall = 256 * 1024;
#ifdef MADV_POPULATE_WRITE
    if (bytes < kWorthACall) return;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return;
    const std::uintptr_t page = std::uintptr_t(pageSize);
    const std::uintptr_t first = (std::uintptr_t(start) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(start) + bytes) & ~(page - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)bytes;
    (void)kWorthACall;
#endif
}

// v.resize(n) for an empty vector, its memory brought in before the elements are made.
template <typename T>
void resizeFresh(std::vector<T>& v, std::size_t n) {
    v.reserve(n);
    prefaultForWriting(v.data(), n * sizeof(T));
    v.resize(n);
}

}  // namespace orvex::platform
