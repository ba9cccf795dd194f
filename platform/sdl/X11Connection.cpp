// Kept apart from the rest of the driver: Xlib's header defines names that clash with the
// engine's own.
#include "platform/sdl/X11Connection.h"

#include <cstdio>
#include <cstdlib>

#if defined(ORVEX_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace orvex::platform {

#if defined(ORVEX_HAVE_X11)
namespace {
int onLostConnection(::Display*) {
    std::fputs("The connection to the display was lost; the game ends.\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// Xlib's own handler ends the program too, after a dump of seven lines; the usual cause
// here is the game's window destroyed by another program (a window manager's kill, xkill).
int onRequestRefused(::Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(
        stderr, "The display refused a request for the game's window (%s); the game ends.\n", text);
    std::fflush(stderr);
    std::_Exit(1);
}
}  // namespace

void endOnLostDisplay() {
    XSetIOErrorHandler(onLostConnection);
    XSetErrorHandler(onRequestRefused);
}
#else
void endOnLostDisplay() {}
#endif

}  // namespace orvex::platform
