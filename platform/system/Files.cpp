#include "platform/system/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvex::platform {

namespace {

std::string kindReason(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return "";
    if (S_ISDIR(info.st_mode)) return "a folder, not a file";
    if (S_ISFIFO(info.st_mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device, not a regular file";
    if (S_ISSOCK(info.st_mode)) return "a socket, not a regular file";
    return "not a regular file";
}

std::string sizeReason(const struct stat& info, std::uint64_t maxBytes, const char* what) {
    const auto size = std::uint64_t(info.st_size);
    if (size <= maxBytes) return "";
    return std::to_string(size) + " bytes, more than " + what + " may have (" +
           std::to_string(maxBytes) + ")";
}

// Opens without blocking (O_NONBLOCK: a FIFO opens at once instead of waiting for a
// writer), then asks the open file what it is: no other file can be swapped in between.
int openChecked(const std::string& name, std::uint64_t maxBytes, const char* what,
                std::string* reason) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *reason = std::string("cannot be opened: ") + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *reason = std::string("cannot be opened: ") + std::strerror(errno);
    } else {
        *reason = kindReason(info);
        if (reason->empty()) *reason = sizeReason(info, maxBytes, what);
    }
    if (!reason->empty()) {
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never block; the flag goes so that the stream reads plainly.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

std::string refusedFileReason(const std::string& name, std::uint64_t maxBytes, const char* what) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return "";
    const std::string kind = kindReason(info);
    return kind.empty() ? sizeReason(info, maxBytes, what) : kind;
}

std::FILE* openRegularFile(const std::string& name, std::string* reason) {
    std::string why;
    const int fd = openChecked(name, UINT64_MAX, "a file", &why);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (fd >= 0 && !file) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        ::close(fd);
    }
    if (reason) *reason = why;
    return file;
}

bool readRegularFile(const std::string& name, std::uint64_t maxBytes, const char* what,
                     std::string* bytes, std::string* reason) {
    std::string why;
    const int fd = openChecked(name, maxBytes, what, &why);
    if (fd < 0) {
        if (reason) *reason = why;
        return false;
    }
    bytes->clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("cannot be read: ") + std::strerror(errno);
            break;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (bytes->size() + std::size_t(n) > maxBytes) {
            why = "more than " + std::string(what) + " may have (" + std::to_string(maxBytes) +
                  " bytes)";
            break;
        }
        bytes->append(buffer, std::size_t(n));
    }
    ::close(fd);
    if (reason) *reason = why;
    return why.empty();
}

}  // namespace orvex::platform
