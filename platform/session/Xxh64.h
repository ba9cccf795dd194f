/// @file
/// Internal to platform/session: XXH64, the 64-bit xxHash of Yann Collet, written from its
/// published description. Frame hashes use it with seed 0: golden files of replay tests depend on
/// every bit of it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvex::platform {

// Streaming form: the same bytes fed in any pieces give the same digest.
class Xxh64 {
public:
    explicit Xxh64(std::uint64_t seed = 0);
    void update(const void* data, std::size_t size);
    std::uint64_t digest() const;

private:
    std::uint64_t acc_[4];
    std::uint64_t seed_;
    std::uint64_t total_ = 0;
    unsigned char buffer_[32];  // a partial 32-byte stripe
    std::size_t buffered_ = 0;
};

std::uint64_t xxh64(const void* data, std::size_t size, std::uint64_t seed = 0);

}  // namespace orvex::platform
