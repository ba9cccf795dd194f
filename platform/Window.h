// Windows, the one process-wide message queue, window procedures and the cursor.
#pragma once

#include <cstdint>

namespace orvex::platform {

class Window;

enum MessageId : std::uint32_t {
    kMsgNull = 0x0000,
    kMsgDestroy = 0x0002,
    kMsgActivate = 0x0006,
    kMsgClose = 0x0010,
    kMsgQuit = 0x0012,
    kMsgSetCursor = 0x0020,
    kMsgKeyDown = 0x0100,
    kMsgKeyUp = 0x0101,
};

struct Message {
    Window* window = nullptr;
    std::uint32_t id = kMsgNull;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

using WindowProcedure = std::intptr_t (*)(Window* window, std::uint32_t message,
                                          std::uintptr_t wParam, std::intptr_t lParam);

constexpr std::uint32_t kWsPopup = 0x80000000u;
constexpr std::uint32_t kWsVisible = 0x10000000u;
constexpr std::int32_t kCwUseDefault = std::int32_t(0x80000000u);

// Creates a window. The first window created becomes the display's window (the one that
// goes full screen); any other window is never shown.
Window* createWindow(const char* className, const char* title, std::uint32_t style, std::int32_t x,
                     std::int32_t y, std::int32_t width, std::int32_t height);
bool showWindow(Window* window);
// Gives the window a new title (shown at once for the display's window). false: no such window.
bool setWindowText(Window* window, const char* text);
bool updateWindow(Window* window);
// Destroys the window; its procedure receives kMsgDestroy first.
bool destroyWindow(Window* window);
// The procedure that messages to this window are dispatched to (nullptr: default only).
WindowProcedure setWindowProcedure(Window* window, WindowProcedure procedure);
// Default processing: kMsgClose destroys the window; everything else answers 0.
std::intptr_t defaultWindowProcedure(Window* window, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// Removes one message (any window) if any. When the queue is empty the backend may wait
// briefly (at most until the next millisecond) before answering false.
bool peekMessage(Message* out);
void translateMessage(const Message& message);
std::intptr_t dispatchMessage(const Message& message);
void postQuitMessage(int exitCode);
void postMessage(Window* window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam);
// Hides the mouse pointer over the window (no cursor).
void hideCursor();

}  // namespace orvex::platform
