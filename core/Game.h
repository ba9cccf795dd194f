/// @file
/// The game object and the engine's module-level state.
///
/// A game derives one class from OrvexGame and defines exactly one static instance of it;
/// the engine's main (orvex_main) runs it.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/platform.h"

namespace orvex {

/// @addtogroup loop
/// @{

/// The game: derive one class from this and define exactly one static instance of it (a
/// second one ends start-up with a line saying so, exit code 1).
/// The engine owns main(), calls init() once, then frame() once per framePeriod until
/// requestExit(), and destroys what is left of the engine's objects at the end.
class OrvexGame {
public:
    OrvexGame();
    /// The one instance is a static object destroyed as its own class; virtual all the
    /// same, so that deleting a game through this base (tests do) is sound.
    virtual ~OrvexGame();
    OrvexGame(const OrvexGame&) = delete;
    OrvexGame& operator=(const OrvexGame&) = delete;

    /// Sets up the display and the keyboard. A game's init may call setScreenMode first,
    /// must call this before drawing, then creates its pictures, worlds and sprites.
    virtual void init();
    /// The game's logic for one frame.
    virtual void frame() = 0;
    /// Ends the game after the current frame. Overrides call the base version. The engine
    /// calls it when the window is closed (or SIGINT or SIGTERM arrives), unless the game has
    /// already asked to exit: an override that frees what the frames use runs once.
    virtual void requestExit();

    /// Sets how long the base init waits before it sets the display mode: 2000 ms unless
    /// set, 0 for no wait, at most 60000. Call it before OrvexGame::init() (from the
    /// game's constructor or its init); called later it fails, and a value out of range
    /// makes the base init fail. In a browser page the wait comes after the game's init,
    /// before its first frame, and the page keeps drawing and answering while it lasts.
    void setStartupPause(std::int32_t milliseconds);

private:
    // The base init's wait, in milliseconds: validates the value set, then takes it.
    void takeStartupPause();

    std::int32_t startupPauseMs;  // as set: the base init refuses a value out of range
    bool startupPauseTaken;       // the base init has begun: the pause is past changing
};

/// Names the game's window (shown in its title bar; "ORVEX Startup" until a game names it).
/// May be called at any time after the game object exists.
void setWindowTitle(const char* title);

/// Stores the display mode that the base init sets. Call it before OrvexGame::init(): called
/// after it, it writes a line naming the mode asked for and the display's, then throws
/// Exception "Unable to set the screen mode".
void setScreenMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);

/// Runs the game: init, the fixed-period main loop, automatic destruction, the frame-rate
/// report. Returns the process exit code. The engine's main() is just this.
int runMain();

/// The window procedure installed on the main window once init has succeeded.
std::intptr_t windowProcedure(platform::Window* window, std::uint32_t message,
                              std::uintptr_t wParam, std::intptr_t lParam);

// ---- Module-level state (constant-initialised; set by the OrvexGame constructor) ----
extern OrvexGame* currentGame;  ///< The one game object, set by its constructor.
extern bool exitRequested;  ///< Set by requestExit(): the main loop ends after the current frame.
extern platform::Window* mainWindow;  ///< The engine's window ("ORVEX Startup" until named).
extern std::uint32_t framePeriod;     ///< milliseconds
extern std::int32_t screenWidth;  ///< Display width in pixels, from setScreenMode (640 unless set).
extern std::int32_t screenHeight;        ///< Display height in pixels (480 unless set).
extern std::int32_t screenBitsPerPixel;  ///< Colour depth: 8, 16, 24 or 32 (8 unless set).
extern std::uint32_t frameCount;         ///< Frames run so far; increased after each frame.
/// Raw blocks from std::malloc; released with std::free (a larger need frees both and
/// allocates anew).
extern void* collisionTestArea1;
extern void* collisionTestArea2;            ///< The second area, like collisionTestArea1.
extern std::int32_t collisionTestAreaSize;  ///< bytes, each area

/// @}

}  // namespace orvex
#pragma GCC visibility pop
