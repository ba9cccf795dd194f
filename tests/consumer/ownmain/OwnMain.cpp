// A game that defines a main of its own beside its game object: its link must fail,
// saying that the engine provides main.
#include "orvex.h"

class OwnMain : public orvex::OrvexGame {
    void frame() override { requestExit(); }
};

static OwnMain game;

int main() { return 0; }
