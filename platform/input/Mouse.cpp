// The mouse: one snapshot per read, from the driver, recorded with the keys.
#include "platform/input/Mouse.h"

#include "platform/DiagnosticsImpl.h"
#include "platform/Driver.h"
#include "platform/session/KeyRecorder.h"

namespace orvex::platform {

namespace {
bool shown = false;  // constant-initialised: the pointer starts hidden
}  // namespace

Result readMouse(MouseState* out) {
    if (!out) return kErrInvalidParams;
    MouseState state;
    if (!activeDriver().readMouse(&state)) {
        setErrorDetail("the mouse state could not be read");
        return kErrGeneric;
    }
    recordMouse(state);
    *out = state;
    return kOk;
}

void showPointer(bool show) {
    shown = show;
    activeDriver().showCursor(show);
}

bool pointerShown() { return shown; }

}  // namespace orvex::platform
