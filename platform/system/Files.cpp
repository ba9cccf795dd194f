/*
 * Opens, reads, creates and replaces files, and reports failures as text. The opening functions
 * share one pattern: open without blocking, ask the descriptor what it is, refuse what is not a
 * regular file, then clear the nonblocking flag. Inside them an empty reason means success, so the
 * checks chain by testing the string. replaceFile instead writes a temporary file beside the
 * target and renames it over the old one. userDataFolder gives a place for such files and makes
 * its folders.
 */
#include "platform/system/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/testing/FaultPoints.h"

namespace orvex::platform {

// Takes the st_mode of a stat call. An empty result means a regular file, and callers use it as
// the sign to go on.
std::string fileKindReason(unsigned mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

namespace {

std::string kindReason(const struct stat& info) { return fileKindReason(info.st_mode); }

// The limit itself is allowed: with maxBytes 100, a file of 100 bytes passes and one of 101 is
// refused.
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
        // The size is looked at only for a regular file, since st_size says nothing useful about a
        // device or a FIFO.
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
    // A name that stat cannot reach gives no reason here, so an empty result does not prove that
    // the file exists. The error is left for the open that follows to report.
    if (::stat(name.c_str(), &info) != 0) return "";
    const std::string kind = kindReason(info);
    return kind.empty() ? sizeReason(info, maxBytes, what) : kind;
}

std::FILE* openRegularFile(const std::string& name, std::string* reason) {
    std::string why;
    // The largest possible limit switches the size check off, so the "a file" text never reaches a
    // message.
    const int fd = openChecked(name, UINT64_MAX, "a file", &why);
    // Once fdopen succeeds the stream owns the descriptor and fclose closes it; if it fails, the
    // descriptor is still ours to close.
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (fd >= 0 && !file) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        ::close(fd);
    }
    if (reason) *reason = why;
    return file;
}

std::FILE* createRegularFile(const std::string& name, std::string* reason) {
    std::string why;
    // O_TRUNC is left out because the open would then empty the file before its kind has been
    // checked.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    struct stat info {};
    if (fd < 0 && errno == ENXIO && ::stat(name.c_str(), &info) == 0) {
        why = kindReason(info);  // a FIFO without a reader: opened, it would wait for one
        // The name may have come to mean a regular file since the open failed. why must not stay
        // empty, or the code below would go on with fd at -1.
        if (why.empty()) why = std::strerror(ENXIO);
    } else if (fd < 0 || ::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else {
        why = kindReason(info);
        // Emptied only once it is known to be a file: a FIFO's reader never sees this open.
        if (why.empty() && ::ftruncate(fd, 0) != 0) why = std::strerror(errno);
    }
    std::FILE* file = nullptr;
    if (why.empty()) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file = ::fdopen(fd, "wb");
        if (!file) why = std::strerror(errno);
    }
    // Covers a refused kind, a failed ftruncate and a failed fdopen alike: no stream has taken the
    // descriptor over.
    if (!file && fd >= 0) ::close(fd);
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
    // Cleared only after the open succeeded: a refused file leaves the caller's text untouched,
    // while a read that fails later leaves the part read so far.
    bytes->clear();
    // Room for the whole file at once: grown a piece at a time, the text would be copied
    // each time it outgrew its room, the old copy held beside the new.
    struct stat info {};
    // The size is only a hint for the reserve. If this fstat fails, the loop below still reads the
    // file to its end.
    if (::fstat(fd, &info) == 0)
        bytes->reserve(std::size_t(std::min<std::uint64_t>(std::uint64_t(info.st_size), maxBytes)));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any byte was read, so the same read is simply tried again.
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

namespace {

// Reads errno, so it must run before another system call can change it.
std::string systemReason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Makes folder and any missing parent, each 0700 (the folders hold one person's saves).
bool makeFolders(const std::string& folder, std::string* reason) {
    // Starts at 1 to pass over the leading slash. For "/home/u/game" the parts are "/home",
    // "/home/u" and, when no slash is left, the whole path.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            *reason = part + ": " + systemReason("cannot be created");
            return false;
        }
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    // EEXIST is also what mkdir says when a plain file has the name, so the end result is checked
    // here.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *reason = folder + ": cannot be created: a file is in its place";
        return false;
    }
    return true;
}

// An unset, empty or relative value comes back as an empty string, so callers need one test for
// all three.
std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

bool writeAll(int fd, const std::string& bytes) {
    // The fault point acts as a full disk: errno is set because the caller builds its message from
    // it.
    if (ORVEX_FAULT(fileWrite)) {
        errno = ENOSPC;
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // write may take fewer bytes than asked, so the next round starts after those already
        // written.
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

bool userDataFolder(const std::string& name, std::string* folder, std::string* reason) {
    // The length 2 keeps the zero byte in the set of refused characters. With such a byte in the
    // name, the system calls would see only the part before it.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\0", 2)) != std::string::npos) {
        *reason = "user data folder \"" + name +
                  "\": a game's name must be one plain folder name (not empty, \".\" or "
                  "\"..\", no '/')";
        return false;
    }
    std::string base = absoluteVariable("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = absoluteVariable("HOME");
        if (home.empty()) {
            *reason = "user data folder \"" + name +
                      "\": HOME is not an absolute path and XDG_DATA_HOME is not one either";
            return false;
        }
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // A base of "/" is dropped here so that the path does not begin with two slashes.
    const std::string path = (base == "/" ? "" : base) + "/" + name;
    if (!makeFolders(path, reason)) return false;
    *folder = path;
    return true;
}

bool nameExists(const std::string& name) {
    struct stat info {};
    // Only ENOENT counts as absent. Any other error, such as a folder that may not be searched, is
    // answered with true, as the name may be in use.
    return ::stat(name.c_str(), &info) == 0 || errno != ENOENT;
}

bool replaceFile(const std::string& path, const std::string& bytes, std::string* reason) {
    const std::size_t slash = path.rfind('/');
    // The folder keeps its slash: "saves/a.sav" gives "saves/" and the pattern
    // "saves/.a.sav.XXXXXX", while a bare "a.sav" gives "./.a.sav.XXXXXX".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    // A hidden name beside the file: the rename is atomic only within one file system.
    std::string temporary =
        folder + (slash == std::string::npos ? "/" : "") + "." + leaf + ".XXXXXX";
    // mkstemp writes the chosen letters over the X's, so it needs a writable, zero-terminated
    // copy.
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        *reason = path + ": " + systemReason("cannot be written");
        return false;
    }
    temporary = pattern.data();
    std::string why;
    // The data is flushed before the rename; otherwise a crash could leave the new name on a file
    // whose bytes never reached the disk.
    if (!writeAll(fd, bytes)) {
        why = systemReason("cannot be written");
    } else if (ORVEX_FAULT(fileSync) || ::fsync(fd) != 0) {
        if (ORVEX_FAULT(fileSync)) errno = EIO;
        why = systemReason("cannot be flushed to the disk");
    }
    // close comes first in the condition so that it runs even after a failure; the earlier reason
    // is then kept.
    if (::close(fd) != 0 && why.empty()) why = systemReason("cannot be written");
    if (why.empty() &&
        (ORVEX_FAULT(fileRename) || ::rename(temporary.c_str(), path.c_str()) != 0)) {
        if (ORVEX_FAULT(fileRename)) errno = EACCES;
        why = systemReason("cannot replace the old file");
    }
    // The rename has not happened on this path, so the old file still stands and only the
    // temporary one is removed.
    if (!why.empty()) {
        ::unlink(temporary.c_str());
        *reason = path + ": " + why;
        return false;
    }
    // The new name itself lasts a crash only once the folder is flushed too.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

}  // namespace orvex::platform
