/// @file
/// Internal to platform/testing: where a test may make a platform call fail. The orvex_testing
/// library (built with ORVEX_TESTING) reads the faults in force; in the shipped orvex each
/// check is the constant default of its field, so it compiles away and no fault symbol is
/// left in the library.
#pragma once

#include "platform/testing/Faults.h"

#ifdef ORVEX_TESTING
#define ORVEX_FAULT(field) (::orvex::platform::faults().field)
#else
#define ORVEX_FAULT(field) (::orvex::platform::Faults{}.field)
#endif

namespace orvex::platform {

// Lock answers "still drawing" while lockStillDrawing lasts, one call at a time.
inline bool lockStillDrawingFault() {
#ifdef ORVEX_TESTING
    int& left = faults().lockStillDrawing;
    if (left > 0) {
        --left;
        return true;
    }
#endif
    return false;
}

// Off-screen surface creation fails once createSurfaceAfter more have been made.
inline bool offscreenSurfaceFault() { return ORVEX_FAULT(createSurfaceAfter) == 0; }
inline void offscreenSurfaceMade() {
#ifdef ORVEX_TESTING
    int& after = faults().createSurfaceAfter;
    if (after > 0) --after;
#endif
}

}  // namespace orvex::platform
