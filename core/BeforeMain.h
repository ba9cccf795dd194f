// Engine objects made outside any function: a game that defines its pictures, images,
// sprites or sounds beside its game object gets them made before main, before the display
// exists and perhaps before the registries they enter, and the engine's clean-up would
// delete objects it never allocated. Each such constructor ends the program at once with
// one line naming the object, as the game object's own start-up failures do.
#pragma once

#include <string>

namespace orvex {

// Ends the program (exit code 1) with "Unable to start the engine: <what> was made before
// main (...)" when called in a game before the engine's main has begun; nothing otherwise
// (nor in a program whose main is not the engine's, such as a test).
void refuseBeforeMain(const std::string& what);

}  // namespace orvex
