#include "platform/session/ScreenshotName.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace orvex::platform {

std::string reserveScreenshotName(const std::tm& when) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "orvex-%Y%m%d-%H%M%S", &when);
    // Far more shots than anyone takes in one second; the bound keeps a full disk or a
    // folder we may not write from turning this into an endless search.
    for (int n = 1; n <= 1000; ++n) {
        std::string name = std::string(stamp) + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST) return "";
    }
    return "";
}

}  // namespace orvex::platform
