// The choice is apart from the kernels because the test program of the AVX-512 model builds
// BlitKernels.cpp once more around a scalar model of the instructions: it links that build
// ahead of the engine's library, and this one choice then picks among the model's kernels.
#include "platform/display/blit/KernelChoice.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/PrintableText.h"

namespace orvex::platform::kernels {

namespace {

// The variant in use once chosen, read on every blit without going through the choice's
// one-time set-up.
std::atomic<const InstructionSet*> inUse{nullptr};

struct Choice {
    std::once_flag made;
    std::vector<const InstructionSet*> supported;
    const InstructionSet* preferred = nullptr;  // the setting's, or the widest
    const InstructionSet* active = nullptr;
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// ORVEX_BLIT_ISA names the variant every blit uses; an unknown name, or one this
// processor cannot run, ends the program before anything else happens.
const InstructionSet* fromSetting(const std::vector<const InstructionSet*>& supported) {
    const char* setting = std::getenv("ORVEX_BLIT_ISA");
    if (!setting || !*setting) return nullptr;
    for (const InstructionSet* set : supported)
        if (std::string(setting) == set->name) return set;
    const std::vector<std::string> known = knownInstructionSets();
    std::vector<std::string> runnable;
    runnable.reserve(supported.size());
    for (const InstructionSet* set : supported) runnable.push_back(set->name);
    const bool isKnown = std::find(known.begin(), known.end(), setting) != known.end();
    std::fprintf(
        stderr, "ORVEX_BLIT_ISA=%s: %s\n", printable(setting).c_str(),
        (isKnown ? "this processor cannot run these blit kernels (it runs " + joined(runnable) + ")"
                 : "no blit kernels of that name (there are " + joined(known) + ")")
            .c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

Choice& choice() {
    static Choice c;
    std::call_once(c.made, [] {
        c.supported = supportedInstructionSets();
        const InstructionSet* set = fromSetting(c.supported);
        c.preferred = set ? set : c.supported.front();
        c.active = c.preferred;
        inUse.store(c.active, std::memory_order_release);
    });
    return c;
}

// The setting is checked as the program starts, not at its first blit.
[[maybe_unused]] const bool kSettingChecked = (choice(), true);

}  // namespace

const InstructionSet& activeInstructionSet() {
    if (const InstructionSet* set = inUse.load(std::memory_order_acquire)) return *set;
    return *choice().active;
}

bool useInstructionSet(const std::string& name) {
    Choice& c = choice();
    if (name.empty()) {
        c.active = c.preferred;
        inUse.store(c.active, std::memory_order_release);
        return true;
    }
    for (const InstructionSet* set : c.supported) {
        if (name == set->name) {
            c.active = set;
            inUse.store(c.active, std::memory_order_release);
            return true;
        }
    }
    return false;
}

}  // namespace orvex::platform::kernels
