// A surface's device context held for the length of one drawing call. release() gives it
// back and reports whether that worked; a context still held when an error leaves the
// call is given back quietly, so the surface stays usable.
#pragma once

#include "platform/platform.h"

namespace orvex {

class HeldDeviceContext {
public:
    explicit HeldDeviceContext(platform::Surface* surface) : surface_(surface) {}
    ~HeldDeviceContext() {
        if (dc_) surface_->releaseDC(dc_);
    }
    HeldDeviceContext(const HeldDeviceContext&) = delete;
    HeldDeviceContext& operator=(const HeldDeviceContext&) = delete;

    bool acquire() { return surface_ && surface_->getDC(&dc_) == platform::kOk && dc_; }
    platform::DeviceContext* get() const { return dc_; }
    bool release() {
        platform::DeviceContext* dc = dc_;
        dc_ = nullptr;
        return surface_->releaseDC(dc) == platform::kOk;
    }

private:
    platform::Surface* surface_;
    platform::DeviceContext* dc_ = nullptr;
};

}  // namespace orvex
