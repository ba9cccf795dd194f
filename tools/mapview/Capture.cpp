/*
 * Makes a uniquely named folder, points the driver at it through environment variables and renames
 * the captured picture to its final name. prepareDriver has to run before the driver opens, and
 * deliver after the frame is captured; the destructor clears the folder whether or not delivery
 * worked.
 */
#include "Capture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace mapview {

namespace fs = std::filesystem;

Capture::Capture(const std::string& outPath) : out(outPath) {
    const fs::path parent = fs::path(outPath).parent_path();
    std::string pattern =
        ((parent.empty() ? fs::path(".") : parent) / ".orvex-mapview-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        reason = out + ": cannot be written: " + std::strerror(errno);
        return;
    }
    folder = name.data();
}

Capture::~Capture() {
    if (folder.empty()) return;
    // Takes file system errors that remove_all would otherwise throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void Capture::prepareDriver() const {
    ::setenv("ORVEX_DRIVER", "headless", 1);
    ::setenv("ORVEX_CAPTURE_FRAMES", "1", 1);
    ::setenv("ORVEX_CAPTURE", folder.c_str(), 1);
    ::unsetenv("ORVEX_INPUT");  // the viewer takes no keys
}

bool Capture::deliver(std::string* error) const {
    const std::string captured = (fs::path(folder) / "frame-000001.png").string();
    // rename replaces a file that already has this name.
    if (std::rename(captured.c_str(), out.c_str()) == 0) return true;
    *error = out + ": cannot be written: " + std::strerror(errno);
    return false;
}

}  // namespace mapview
