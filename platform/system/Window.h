/// @file
/// Windows, the one process-wide message queue, window procedures and the cursor.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

namespace orvex::platform {

/// @addtogroup platform_system
/// @{

/// A window of the platform layer (opaque).
class Window;

/// The messages the engine sends and handles.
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

/// One message of the queue.
struct Message {
    Window* window = nullptr;     ///< the window it is for (null: the thread)
    std::uint32_t id = kMsgNull;  ///< a MessageId
    std::uintptr_t wParam = 0;    ///< first parameter
    std::intptr_t lParam = 0;     ///< second parameter
};

/// What a window's messages are dispatched to; answers the message.
using WindowProcedure = std::intptr_t (*)(Window* window, std::uint32_t message,
                                          std::uintptr_t wParam, std::intptr_t lParam);

constexpr std::uint32_t kWsPopup = 0x80000000u;    ///< window style: pop-up
constexpr std::uint32_t kWsVisible = 0x10000000u;  ///< window style: visible
/// Position or size: the system's default.
constexpr std::int32_t kCwUseDefault = std::int32_t(0x80000000u);

/// Creates a window. The first window created becomes the display's window (the one that
/// goes full screen); any other window is never shown. The caller destroys it with
/// destroyWindow (the engine does so for its own window).
Window* createWindow(const char* className, const char* title, std::uint32_t style, std::int32_t x,
                     std::int32_t y, std::int32_t width, std::int32_t height);
/// Shows the window; false when there is no such window.
bool showWindow(Window* window);
/// Gives the window a new title (shown at once for the display's window). false: no such window.
bool setWindowText(Window* window, const char* text);
/// Repaints the window now; false when there is no such window.
bool updateWindow(Window* window);
/// Destroys the window; its procedure receives kMsgDestroy first.
bool destroyWindow(Window* window);
/// The procedure that messages to this window are dispatched to (nullptr: default only).
WindowProcedure setWindowProcedure(Window* window, WindowProcedure procedure);
/// Default processing: kMsgClose destroys the window; everything else answers 0.
std::intptr_t defaultWindowProcedure(Window* window, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

/// Removes one message (any window) if any. When the queue is empty the backend may wait
/// briefly (at most until the next millisecond) before answering false.
bool peekMessage(Message* out);
/// Turns key messages into character messages (nothing here).
void translateMessage(const Message& message);
/// Hands the message to its window's procedure and returns its answer.
std::intptr_t dispatchMessage(const Message& message);
/// Queues kMsgQuit, which ends the main loop.
void postQuitMessage(int exitCode);
/// Queues a message for window.
void postMessage(Window* window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam);
/// Hides the mouse pointer over the window (no cursor).
void hideCursor();

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
