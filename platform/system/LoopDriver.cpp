#include "platform/system/LoopDriver.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace orvex::platform {

namespace {

#ifdef __EMSCRIPTEN__
// Under node (the headless driver's runs) the loop may block like a native one.
// clang-format off
EM_JS(int, inBrowserPage, (), { return typeof window === "object" ? 1 : 0; });
// clang-format on

struct BrowserLoop {
    LoopTurn (*turn)() = nullptr;
    int (*finish)() = nullptr;
};

BrowserLoop& browserLoop() {
    static BrowserLoop loop;
    return loop;
}

// One animation frame: every turn that finds something to do, as the native loop would
// make them in the same time.
void animationFrame() {
    BrowserLoop& loop = browserLoop();
    LoopTurn turn = LoopTurn::Busy;
    while (turn == LoopTurn::Busy) turn = loop.turn();
    if (turn != LoopTurn::Done) return;
    emscripten_cancel_main_loop();
    emscripten_force_exit(loop.finish());
}
#endif

}  // namespace

int runLoop(LoopTurn (*turn)(), int (*finish)()) {
#ifdef __EMSCRIPTEN__
    if (inBrowserPage()) {
        browserLoop() = BrowserLoop{turn, finish};
        // 0 frames per second: the browser's animation frames. Never returns.
        emscripten_set_main_loop(animationFrame, 0, 1);
    }
#endif
    while (turn() != LoopTurn::Done) {}
    return finish();
}

}  // namespace orvex::platform
