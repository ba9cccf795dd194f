// Windows, the one process-wide message queue and the default window procedure.
#include "platform/system/Window.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/Driver.h"
#include "platform/session/KeyRecorder.h"
#include "platform/system/StopSignals.h"

namespace orvex::platform {

// Keeps a registry of windows and one queue shared by them all. Posted messages wait in the queue
// until peekMessage removes them in order, and dispatchMessage then runs the window's own
// procedure, or the default one when none is set. Functions that act on a window first check it
// with isWindow, so a destroyed window is refused rather than used.
class Window {
public:
    std::string className;
    std::string title;
    WindowProcedure procedure = nullptr;
    bool alive = true;
    // Set for good when destroyWindow starts; alive stays true until the procedure has returned.
    bool destroying = false;
};

namespace {

struct WindowState {
    // Destroyed windows stay allocated (marked dead) so that a stale pointer held by a
    // game is never mistaken for a live window at the same address.
    std::vector<Window*> windows;
    Window* display = nullptr;
    std::deque<Message> queue;
};

// Never destroyed: the game object destroys its window during static destruction.
WindowState& state() {
    static auto* s = new WindowState;
    return *s;
}

}  // namespace

bool isWindow(const Window* window) {
    if (!window) return false;
    const auto& all = state().windows;
    // The search comes first, so an unknown pointer is compared but never dereferenced.
    return std::find(all.begin(), all.end(), window) != all.end() && window->alive;
}

Window* displayWindow() { return state().display; }

const char* windowTitle(const Window* window) {
    return isWindow(window) ? window->title.c_str() : "";
}

void clearWindowsAndQueue() {
    auto& s = state();
    // This ends the protection of stale pointers: a later window may get an old address, so no
    // window pointer may be kept across this call.
    for (Window* w : s.windows) delete w;
    s.windows.clear();
    s.display = nullptr;
    s.queue.clear();
}

void queueMessage(const Message& message) { state().queue.push_back(message); }

Window* createWindow(const char* className, const char* title, std::uint32_t, std::int32_t,
                     std::int32_t, std::int32_t, std::int32_t) {
    auto* window = new Window;
    window->className = className ? className : "";
    window->title = title ? title : "";
    auto& s = state();
    s.windows.push_back(window);
    if (!s.display) s.display = window;
    return window;
}

bool showWindow(Window* window) { return isWindow(window); }

bool setWindowText(Window* window, const char* text) {
    if (!isWindow(window)) return false;
    window->title = text ? text : "";
    if (window == displayWindow()) activeDriver().setTitle(window->title.c_str());
    return true;
}
bool updateWindow(Window* window) { return isWindow(window); }

bool destroyWindow(Window* window) {
    if (!isWindow(window) || window->destroying) return false;
    // Set before the procedure runs, so a nested destroyWindow from kMsgDestroy returns false
    // instead of recursing.
    window->destroying = true;
    const WindowProcedure procedure =
        window->procedure ? window->procedure : defaultWindowProcedure;
    procedure(window, kMsgDestroy, 0, 0);

    auto& s = state();
    window->alive = false;
    auto& q = s.queue;
    // Runs after the procedure, so messages it posted to this window go too. A quit message has a
    // null window and survives.
    q.erase(std::remove_if(q.begin(), q.end(),
                           [window](const Message& m) { return m.window == window; }),
            q.end());
    // Other existing windows are not promoted; the next one created becomes the display window.
    if (s.display == window) s.display = nullptr;
    return true;
}

WindowProcedure setWindowProcedure(Window* window, WindowProcedure procedure) {
    if (!isWindow(window)) return nullptr;
    // A null answer can also mean that the default procedure was in use.
    const WindowProcedure previous = window->procedure;
    window->procedure = procedure;
    return previous;
}

std::intptr_t defaultWindowProcedure(Window* window, std::uint32_t message, std::uintptr_t,
                                     std::intptr_t) {
    // kMsgDestroy does nothing here, so closing a window does not by itself queue kMsgQuit.
    if (message == kMsgClose) destroyWindow(window);
    return 0;
}

bool peekMessage(Message* out) {
    // Comes before the empty check, so a close queued here can be returned by this same call.
    deliverStopSignal();
    auto& q = state().queue;
    if (q.empty()) {
        const Driver& driver = activeDriver();
        driver.pumpEvents();
        if (q.empty()) {
            driver.idle();
            return false;
        }
    }
    // Copied before the pop, which destroys the queue's element. The message is consumed even when
    // out is null.
    const Message message = q.front();
    q.pop_front();
    // The frame a close reaches the game is what a recording replays it at.
    if (message.id == kMsgClose && message.window && message.window == state().display)
        recordClose();
    if (out) *out = message;
    return true;
}

void translateMessage(const Message&) {}

std::intptr_t dispatchMessage(const Message& message) {
    // Messages without a window (quit) and those to a destroyed window go nowhere.
    if (!isWindow(message.window)) return 0;
    Window* window = message.window;
    const WindowProcedure procedure =
        window->procedure ? window->procedure : defaultWindowProcedure;
    return procedure(window, message.id, message.wParam, message.lParam);
}

void postQuitMessage(int exitCode) {
    // A negative code survives the casts: -1 is stored as the largest uintptr_t and reads back as
    // -1 through intptr_t.
    queueMessage(Message{nullptr, kMsgQuit, std::uintptr_t(std::intptr_t(exitCode)), 0});
}

void postMessage(Window* window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam) {
    queueMessage(Message{window, message, wParam, lParam});
}

void hideCursor() { activeDriver().showCursor(false); }

}  // namespace orvex::platform
