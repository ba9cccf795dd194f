// The keyboard: one 256-byte snapshot of held keys per read, from the driver.
#include "platform/input/Keyboard.h"

#include <cstring>

#include "platform/DiagnosticsImpl.h"
#include "platform/Driver.h"
#include "platform/session/KeyRecorder.h"
#include "platform/testing/FaultPoints.h"

namespace orvex::platform {

// Clears *out before the fault check, so a failed creation leaves the caller with null and not a
// stale pointer.
Result createInput(Input** out) {
    if (!out) return kErrInvalidParams;
    *out = nullptr;
    if (ORVEX_FAULT(createInput)) {
        setErrorDetail("input could not be created (fault injected)");
        return kErrGeneric;
    }
    *out = new Input;
    return kOk;
}

Result Input::createKeyboardDevice(KeyboardDevice** out) {
    if (!out) return kErrInvalidParams;
    *out = nullptr;
    if (ORVEX_FAULT(createKeyboard)) {
        setErrorDetail("keyboard device could not be created (fault injected)");
        return kErrGeneric;
    }
    *out = new KeyboardDevice;
    return kOk;
}

// Keyboard devices made from this object are not tracked here; each needs its own release().
void Input::release() { delete this; }

Result KeyboardDevice::setDataFormatKeyboard() { return kOk; }
Result KeyboardDevice::acquire() { return kOk; }
Result KeyboardDevice::unacquire() { return kOk; }

Result KeyboardDevice::getDeviceState(std::uint32_t size, void* data) {
    // The size must be exactly 256, because the copy below always writes that many bytes.
    if (size != 256 || !data) return kErrInvalidParams;
    std::uint8_t state[256] = {};
    // An injected fault skips the driver's read, so the headless driver's read count, which picks
    // the script frame, does not advance.
    if (ORVEX_FAULT(keyboardState) || !activeDriver().readKeyboard(state)) {
        setErrorDetail("the keyboard state could not be read");
        return kErrGeneric;
    }
    // Reached only after a successful read: a failed one records nothing and leaves the caller's
    // buffer untouched.
    recordKeys(state);
    std::memcpy(data, state, sizeof state);
    return kOk;
}

void KeyboardDevice::release() { delete this; }

}  // namespace orvex::platform
