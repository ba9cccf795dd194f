// The program: the one static instance of the game; the engine's main runs it.
#include "AsteroidAnim.h"

static asteroids::AsteroidAnim game;
