// Test support: names in the file system that are not plain files (a FIFO, a folder, a
// device) and sparse giants, for the checks that refuse them, and a guard that turns a
// hang into a failure.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::testing {

// While it lives, a test that blocks for more than the time given is ended by SIGALRM
// (the test program fails) instead of hanging the run.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds = 30) { alarm(seconds); }
    ~HangGuard() { alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// A name that no reader may open as a file, and the reason the engine gives for it.
struct UnusualFile {
    std::string label;
    std::string path;
    std::string reason;
};

// A temporary folder holding a FIFO and a folder; with the zero device, the three kinds.
class UnusualFiles {
public:
    UnusualFiles() {
        char pattern[] = "/tmp/orvex-unusual-XXXXXX";
        if (!mkdtemp(pattern)) return;
        folder_ = pattern;
        const std::string fifo = folder_ + "/fifo.dat", sub = folder_ + "/folder.dat";
        mkfifo(fifo.c_str(), 0644);
        mkdir(sub.c_str(), 0755);
        all_ = {{"FIFO", fifo, "a FIFO, not a regular file"},
                {"folder", sub, "a folder, not a file"},
                {"device", "/dev/zero", "a device, not a regular file"}};
    }
    ~UnusualFiles() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    UnusualFiles(const UnusualFiles&) = delete;
    UnusualFiles& operator=(const UnusualFiles&) = delete;

    const std::vector<UnusualFile>& all() const { return all_; }

    // A file of that many bytes in the folder that takes no room on disk (one hole);
    // "" if it could not be made.
    std::string sparse(const std::string& name, std::uint64_t bytes) const {
        const std::string path = folder_ + "/" + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return "";
        const bool sized = ftruncate(fd, off_t(bytes)) == 0;
        close(fd);
        return sized ? path : "";
    }

private:
    std::string folder_;
    std::vector<UnusualFile> all_;
};

}  // namespace orvex::testing
