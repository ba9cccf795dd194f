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
}  // namespace

void endOnLostDisplay() { XSetIOErrorHandler(onLostConnection); }
#else
void endOnLostDisplay() {}
#endif

}  // namespace orvex::platform
