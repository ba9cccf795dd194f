/// @file
/// The keyboard: one 256-byte snapshot of the held keys per read.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/Result.h"

namespace orvex::platform {

/// @addtogroup keys
/// @{

/// The system keyboard, made by Input::createKeyboardDevice. Given back with release().
class KeyboardDevice {
public:
    Result setDataFormatKeyboard();  ///< 256 bytes, one per key code
    /// Starts reading the keyboard (the base init does).
    Result acquire();
    /// Stops reading it.
    Result unacquire();
    /// Bit 7 of byte k is set while the key with code k is held.
    Result getDeviceState(std::uint32_t size, void* data);
    /// Gives the device back (deletes it).
    void release();
};

/// The input system, made by createInput; the engine owns the one it makes.
class Input {
public:
    /// Makes the keyboard device into *out; the caller releases it.
    Result createKeyboardDevice(KeyboardDevice** out);
    /// Gives the input system back (deletes it).
    void release();
};
/// Makes the input system into *out; the caller releases it.
Result createInput(Input** out);

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
