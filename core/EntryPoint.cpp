// The engine owns the program's entry point: a game only defines its one static instance.
#include "core/Game.h"

int main() { return orvex::runMain(); }
