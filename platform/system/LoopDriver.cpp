#include "platform/system/LoopDriver.h"

#include "platform/system/Clock.h"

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
    void (*begin)() = nullptr;
    LoopTurn (*turn)() = nullptr;
    int (*finish)() = nullptr;
    double pauseMs = 0;    // asked for before the loop began
    double pauseEnd = -1;  // on the page's clock; below 0 until the first animation frame
    bool begun = false;
};

BrowserLoop& browserLoop() {
    static BrowserLoop loop;
    return loop;
}

// One animation frame: while the pause lasts, nothing; then every turn that finds
// something to do, as the native loop would make them in the same time.
void animationFrame() {
    BrowserLoop& loop = browserLoop();
    if (!loop.begun) {
        const double now = emscripten_get_now();
        if (loop.pauseEnd < 0) loop.pauseEnd = now + loop.pauseMs;
        if (now < loop.pauseEnd) return;
        loop.begun = true;
        loop.begin();
    }
    LoopTurn turn = LoopTurn::Busy;
    while (turn == LoopTurn::Busy) turn = loop.turn();
    if (turn != LoopTurn::Done) return;
    emscripten_cancel_main_loop();
    emscripten_force_exit(loop.finish());
}
#endif

}  // namespace

void pauseBeforeLoop(std::uint32_t ms) {
#ifdef __EMSCRIPTEN__
    if (inBrowserPage()) {
        BrowserLoop& loop = browserLoop();
        if (ms > loop.pauseMs) loop.pauseMs = ms;
        return;
    }
#endif
    sleepMs(ms);
}

int runLoop(void (*begin)(), LoopTurn (*turn)(), int (*finish)()) {
#ifdef __EMSCRIPTEN__
    if (inBrowserPage()) {
        BrowserLoop& loop = browserLoop();
        loop.begin = begin;
        loop.turn = turn;
        loop.finish = finish;
        // 0 frames per second: the browser's animation frames. Never returns.
        emscripten_set_main_loop(animationFrame, 0, 1);
    }
#endif
    begin();
    while (turn() != LoopTurn::Done) {}
    return finish();
}

}  // namespace orvex::platform
