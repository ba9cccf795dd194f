// The engine owns the program's entry point: a game only defines its one static instance.
//
// A game that defines a main of its own must not replace this one without a word. Every
// game's link asks for orvex_engine_provides_main (the link option of orvex_main and of
// orvex.pc), which brings this file in even then, so the two mains collide; the linker's
// message names where this one lives, and both names say what happened: GNU ld names the
// section below, lld the file name set below (this file is built without debug lines,
// which would name the source line instead).
#include "core/Game.h"

asm(".file \"the Orvex engine provides main() (orvex_main): a game defines no main of its own\"");

extern "C" void orvex_engine_provides_main() {}

namespace orvex::entry {
// Constant-initialised: the engine objects a game makes before main find it false.
bool mainHasBegun = false;
}  // namespace orvex::entry

__attribute__((section(".text.orvex_engine_provides_main__a_game_defines_no_main_of_its_own"))) int
main() {
    orvex::entry::mainHasBegun = true;
    return orvex::runMain();
}
