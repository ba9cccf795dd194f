// The memory a keyboard script takes to read, counted by the allocations it makes (never by
// a clock): a small multiple of the script's own size, whatever the shape of its lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "platform/session/KeyScript.h"
#include "platform/system/Files.h"
#include "support/TempFolder.h"

namespace {

// Every allocation of this program is counted: the bytes live now and the most there were.
std::atomic<std::size_t> live{0}, peak{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

// nullptr when memory runs out.
void* counted(std::size_t bytes) {
    auto* block = static_cast<unsigned char*>(std::malloc(bytes + kHeader));
    if (!block) return nullptr;
    *reinterpret_cast<std::size_t*>(block) = bytes;
    const std::size_t now = live += bytes;
    for (std::size_t seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {}
    return block + kHeader;
}

void uncounted(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    live -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

// Every form that a delete of these may reach (a sanitizer's runtime has its own of each).
void* operator new(std::size_t bytes) {
    if (void* p = counted(bytes)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return counted(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return counted(bytes); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { uncounted(p); }

namespace orvex::platform::headless {
namespace {

// The most memory that reading a script from its file takes: the text, and the script
// made of it.
std::size_t bytesToRead(const std::string& path) {
    const std::size_t before = live;
    peak = before;
    {
        std::string text, why;
        EXPECT_TRUE(readRegularFile(path, kMaxScriptBytes, "a keyboard script", &text, &why))
            << why;
        KeyScript script;
        EXPECT_TRUE(parseKeyScript(text, "script", &script, &why)) << why;
    }
    return peak - before;
}

std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
}

TEST(ScriptMemoryTest, ReadingTakesASmallMultipleOfTheScriptsSize) {
    constexpr std::size_t kBytes = std::size_t(4) << 20;
    std::string recording;  // as a recording writes it: a few keys over a range of frames
    for (std::uint32_t n = 1; recording.size() < kBytes; n += 3)
        recording += std::to_string(n) + "-" + std::to_string(n + 1) + " LEFT UP\n";
    const struct {
        const char* name;
        std::string text;
    } scripts[] = {
        {"Recording", recording},
        {"ShortestLines", repeated("9 A\n", kBytes)},
        {"EveryKeyOnEachLine",
         repeated("1-9 A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9\n",
                  kBytes)},
        {"OneLineOfOneKey", "1" + repeated(" A", kBytes) + "\n"},
        {"PointerLines", repeated("7 pointer 1,2\n", kBytes)},
        {"WheelLines", repeated("7 wheel 1\n", kBytes)},
    };
    testing::TempFolder temp;
    for (const auto& script : scripts) {
        const std::string path = temp.file(std::string(script.name) + ".keys");
        std::ofstream(path, std::ios::binary) << script.text;
        const std::size_t bytes = bytesToRead(path);
        EXPECT_LE(bytes, 8 * script.text.size())
            << script.name << ": " << bytes << " bytes to read " << script.text.size();
    }
}

}  // namespace
}  // namespace orvex::platform::headless
