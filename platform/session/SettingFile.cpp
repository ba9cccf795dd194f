#include "platform/session/SettingFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/DiagnosticsImpl.h"
#include "platform/PrintableText.h"
#include "platform/system/Files.h"
#include "platform/system/StopSignals.h"

namespace orvex::platform {

namespace {

bool outputFailed = false;

const char* signalName(int number) {
    switch (number) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

// Why the file at path cannot be an output: the system's reason, said plainly where it means
// a FIFO with no reader (an open that waited for one would never end).
std::string openReason(const char* path, int error) {
    struct stat info {};
    if (error == ENXIO && ::stat(path, &info) == 0 && S_ISFIFO(info.st_mode))
        return "a FIFO that no program has open for reading";
    return std::strerror(error);
}

}  // namespace

SettingFile& SettingFile::operator=(SettingFile&& other) noexcept {
    if (this != &other) {
        close();
        std::swap(fd_, other.fd_);
        std::swap(regular_, other.regular_);
        std::swap(end_, other.end_);
    }
    return *this;
}

bool SettingFile::create(const char* setting, const char* path) {
    close();
    std::string reason;
    // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of waiting for one.
    // Not O_NOFOLLOW: /dev/stdout and other links to an output are meant to be followed.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat info {};
    if (fd < 0) {
        reason = openReason(path, errno);
    } else if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISREG(info.st_mode)) {
        if (::ftruncate(fd, 0) != 0) reason = std::strerror(errno);
    } else if (!S_ISFIFO(info.st_mode)) {
        reason = fileKindReason(info.st_mode);
    }
    if (!reason.empty()) {
        if (fd >= 0) ::close(fd);
        setErrorDetail(std::string(setting) + " " + printable(path) +
                       ": the file cannot be written (" + reason + ")");
        return false;
    }
    // A pipe that is full waits for its reader from here on, as a pipe should.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    regular_ = S_ISREG(info.st_mode);
    end_ = 0;
    return true;
}

bool SettingFile::writeWhole(const char* data, std::size_t size, std::uint64_t offset,
                             std::string* reason) {
    if (fd_ < 0) {
        *reason = "the file is closed";
        return false;
    }
    while (size > 0) {
        const ssize_t n =
            regular_ ? ::pwrite(fd_, data, size, off_t(offset)) : ::write(fd_, data, size);
        if (n < 0 && errno != EINTR) {
            *reason = std::strerror(errno);
            return false;
        }
        if (n == 0) {
            *reason = "no byte could be written";
            return false;
        }
        if (n > 0) {
            data += n;
            size -= std::size_t(n);
            offset += std::uint64_t(n);
        }
        // A write that a signal cut short (EINTR, or a part written to a pipe that waits for
        // its reader) goes on, unless it was a stop signal: then it is given up, since the
        // reader may never read again and the game is to end.
        const int caught = size > 0 ? stopSignalCaught() : 0;
        if (caught) {
            *reason = std::string("interrupted by ") + signalName(caught);
            return false;
        }
    }
    return true;
}

bool SettingFile::append(const void* data, std::size_t size, std::string* reason) {
    if (!writeWhole(static_cast<const char*>(data), size, end_, reason)) {
        // A file keeps only whole writes: no line, no sample cut short at its end.
        if (regular_ && !cutTo(end_)) *reason += "; a part of the last write is left at the end";
        return false;
    }
    end_ += size;
    return true;
}

bool SettingFile::writeAt(std::uint64_t offset, const void* data, std::size_t size,
                          std::string* reason) {
    if (!regular_) {
        *reason = "a pipe cannot be written over";
        return false;
    }
    if (!writeWhole(static_cast<const char*>(data), size, offset, reason)) return false;
    if (offset + size > end_) end_ = offset + size;
    return true;
}

bool SettingFile::cutTo(std::uint64_t size) {
    if (!regular_ || ::ftruncate(fd_, off_t(size)) != 0) return false;
    end_ = size;
    return true;
}

void SettingFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    regular_ = false;
    end_ = 0;
}

void reportOutputFailure(const std::string& line) {
    std::cerr << line << std::endl;
    outputFailed = true;
}

bool takeOutputFailure() {
    const bool failed = outputFailed;
    outputFailed = false;
    return failed;
}

void endIfOutputFailed() {
    if (!takeOutputFailure()) return;
    std::fflush(nullptr);
    std::_Exit(255);
}

}  // namespace orvex::platform
