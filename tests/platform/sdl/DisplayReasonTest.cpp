// The line an X display that will not open gets: "no X server answers there" only when none
// does; otherwise what SDL said, and the system's reason with it.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/sdl/SdlVideo.h"

namespace orvex::platform::sdl {
namespace {

TEST(DisplayReasonTest, SaysNoServerAnswersOnlyWhenNoneDoes) {
    struct Case {
        int systemError;
        const char* sdlError;
        const char* reason;
    };
    const Case cases[] = {
        {ECONNREFUSED, "x11 not available",
         "display :55 cannot be opened: no X server answers there"},
        {ENOENT, "x11 not available", "display :55 cannot be opened: no X server answers there"},
        // Out of file handles: the server answered, the process could not take the line.
        {EMFILE, "x11 not available",
         "display :55 cannot be opened: SDL says 'x11 not available' (Too many open files)"},
        {0, "Couldn't find matching GLX visual",
         "display :55 cannot be opened: SDL says 'Couldn't find matching GLX visual'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(x11FailureReason(":55", c.sdlError, c.systemError),
                  std::string(c.reason) + " (ORVEX_DRIVER=headless runs without a display)");
}

}  // namespace
}  // namespace orvex::platform::sdl
