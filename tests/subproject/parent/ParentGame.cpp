// A game that ends on its first frame: enough to see how it and the engine are compiled.
#include "orvex.h"

class ParentGame : public orvex::OrvexGame {
    void frame() override { requestExit(); }
};

static ParentGame game;
