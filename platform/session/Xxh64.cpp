/*
 * Computes a 64-bit hash of bytes that may arrive in pieces. update mixes each full 32-byte stripe
 * into four accumulators and keeps the remainder in buffer_. digest joins the accumulators, adds
 * the total length, mixes in the remainder and scrambles the result. It changes no state, so more
 * bytes may follow it. The sums and products rely on unsigned wraparound.
 */
#include "platform/session/Xxh64.h"

#include <cstring>

namespace orvex::platform {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ull;

// r must be 1 to 63: at 0 the right shift would be by 64, which is undefined.
constexpr std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

// Lanes are read little-endian whatever the machine, as the algorithm defines them.
std::uint64_t read64(const unsigned char* p) {
    // Copied because p may have any alignment, which a 64-bit load through a cast pointer does not
    // allow.
    std::uint64_t v;
    std::memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}
std::uint32_t read32(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    return v;
}

std::uint64_t round(std::uint64_t acc, std::uint64_t lane) {
    acc += lane * kPrime2;
    acc = rotl(acc, 31);
    return acc * kPrime1;
}

std::uint64_t merge(std::uint64_t acc, std::uint64_t lane) {
    acc ^= round(0, lane);
    return acc * kPrime1 + kPrime4;
}

void stripe(std::uint64_t acc[4], const unsigned char* p) {
    for (int i = 0; i < 4; ++i) acc[i] = round(acc[i], read64(p + 8 * i));
}

}  // namespace

Xxh64::Xxh64(std::uint64_t seed)
    : acc_{seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1}, seed_(seed) {}

void Xxh64::update(const void* data, std::size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    total_ += size;
    if (buffered_ + size < 32) {
        if (size) std::memcpy(buffer_ + buffered_, p, size);
        buffered_ += size;
        return;
    }
    // buffered_ stays below 32 between calls. With 20 bytes held and 20 more arriving, fill is 12,
    // one stripe is mixed and the last 8 bytes start the buffer again.
    if (buffered_) {
        const std::size_t fill = 32 - buffered_;
        std::memcpy(buffer_ + buffered_, p, fill);
        stripe(acc_, buffer_);
        p += fill;
        size -= fill;
        buffered_ = 0;
    }
    for (; size >= 32; p += 32, size -= 32) stripe(acc_, p);
    if (size) std::memcpy(buffer_, p, size);
    buffered_ = size;
}

std::uint64_t Xxh64::digest() const {
    std::uint64_t h;
    if (total_ >= 32) {
        h = rotl(acc_[0], 1) + rotl(acc_[1], 7) + rotl(acc_[2], 12) + rotl(acc_[3], 18);
        for (std::uint64_t a : acc_) h = merge(h, a);
    } else {
        // No stripe has been mixed yet, so the seed is used in place of the accumulators.
        h = seed_ + kPrime5;
    }
    h += total_;
    const unsigned char* p = buffer_;
    std::size_t left = buffered_;
    // At most 31 bytes remain: 15 make one step of 8, one of 4 and three of 1.
    for (; left >= 8; p += 8, left -= 8) {
        h ^= round(0, read64(p));
        h = rotl(h, 27) * kPrime1 + kPrime4;
    }
    if (left >= 4) {
        h ^= std::uint64_t(read32(p)) * kPrime1;
        h = rotl(h, 23) * kPrime2 + kPrime3;
        p += 4;
        left -= 4;
    }
    for (; left > 0; ++p, --left) {
        h ^= std::uint64_t(*p) * kPrime5;
        h = rotl(h, 11) * kPrime1;
    }
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

std::uint64_t xxh64(const void* data, std::size_t size, std::uint64_t seed) {
    Xxh64 state(seed);
    state.update(data, size);
    return state.digest();
}

}  // namespace orvex::platform
