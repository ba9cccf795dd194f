#include "core/BeforeMain.h"

#include <cstdlib>
#include <iostream>

namespace orvex::entry {
// Set by the engine's main (core/EntryPoint.cpp) as it begins. Weak: a program without
// that main (a test) has none, and its address is null.
extern bool mainHasBegun __attribute__((weak));
}  // namespace orvex::entry

namespace orvex {

void refuseBeforeMain(const std::string& what) {
    if (&entry::mainHasBegun == nullptr || entry::mainHasBegun) return;
    std::cerr << "Unable to start the engine: " << what
              << " was made before main (a game makes its pictures, images, sprites and "
                 "sounds from its init; only the game object is defined outside a function)"
              << std::endl;
    std::_Exit(1);
}

}  // namespace orvex
