// The keyboard: one 256-byte snapshot of the held keys per read.
#pragma once

#include <cstdint>

#include "platform/Result.h"

namespace orvex::platform {

class KeyboardDevice {
public:
    Result setDataFormatKeyboard();  // 256 bytes, one per key code
    Result acquire();
    Result unacquire();
    // Bit 7 of byte k is set while the key with code k is held.
    Result getDeviceState(std::uint32_t size, void* data);
    void release();
};

class Input {
public:
    Result createKeyboardDevice(KeyboardDevice** out);
    void release();
};
Result createInput(Input** out);

}  // namespace orvex::platform
