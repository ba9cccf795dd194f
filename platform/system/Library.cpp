// Run-time libraries (dlopen) and the process priority.
#include "platform/system/Library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/DiagnosticsImpl.h"
#include "platform/PrintableText.h"
#include "platform/system/LibrarySearch.h"
#include "platform/system/SharedObjectCheck.h"
#include "platform/testing/FaultPoints.h"
#include "platform/testing/TestHooks.h"

namespace orvex::platform {

// Owns its handle until freeLibrary closes it: one object per loaded library.
class Library {
public:
    explicit Library(void* h) : handle(h) {}
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    void* handle;
};

namespace {

#ifdef ORVEX_TESTING
std::string& testingDirectory() {
    static auto* folder = new std::string;
    return *folder;
}
#endif

// "npmod32.dll" (any case of the suffix) becomes "npmod32.so".
std::string systemName(const std::string& name) {
    if (name.size() > 4) {
        std::string suffix = name.substr(name.size() - 4);
        for (char& c : suffix) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (suffix == ".dll") return name.substr(0, name.size() - 4) + ".so";
    }
    return name;
}

// Loads the library at path when it is there and passes the checks of SharedObjectCheck.h.
// The file is opened once and checked; the one the loader then maps must be that file still
// (same device and inode), or it is let go again. Null with *why set for a file refused or
// failing to load; null alone when nothing has that name.
void* openAt(const std::string& folder, const std::string& file, std::string* why) {
    if (folder.empty()) return nullptr;
    const std::string path = folder + "/" + file;
    // O_NONBLOCK: a FIFO in a library's place must not hold the program up waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            *why = path + ": cannot be opened: " + std::strerror(errno);
        return nullptr;
    }
    struct stat checked {};
    std::string problem = sharedObjectProblem(fd);
    if (problem.empty() && ::fstat(fd, &checked) != 0) problem = std::strerror(errno);
    void* handle = nullptr;
    if (problem.empty()) {
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        struct stat loaded {};
        if (!handle) {
            const char* error = dlerror();
            *why = error ? error : path + " could not be loaded";
        } else if (::stat(path.c_str(), &loaded) != 0 || loaded.st_dev != checked.st_dev ||
                   loaded.st_ino != checked.st_ino) {
            dlclose(handle);
            handle = nullptr;
            problem = "replaced by another file while it was loaded";
        }
    }
    ::close(fd);
    if (!problem.empty()) *why = path + ": " + problem;
    return handle;
}

// The working folder's absolute path, or "" when it cannot be told.
std::string workingFolder() {
    char path[4096];
    return ::getcwd(path, sizeof path) ? std::string(path) : std::string();
}

// Whether the loader's own search could find `file` through an element of LD_LIBRARY_PATH
// that is skipped: it reads the variable itself, so then it must not be asked at all.
bool loaderWouldReachSkipped(const std::vector<std::string>& skipped, const std::string& file) {
    bool reached = false;
    for (const std::string& element : skipped) {
        const std::string path = (element.empty() ? std::string(".") : element) + "/" + file;
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) continue;
        std::cerr << "LD_LIBRARY_PATH: " << printable(path)
                  << " is not loaded: empty and relative folders and the working "
                     "folder are never searched for libraries"
                  << std::endl;
        reached = true;
    }
    return reached;
}

}  // namespace

Library* loadLibrary(const char* name) {
    if (ORVEX_FAULT(loadLibrary)) {
        setErrorDetail("library loading refused (fault injected)");
        return nullptr;
    }
    if (!name || !*name) {
        setErrorDetail("no library name given");
        return nullptr;
    }
    const std::string file = systemName(name);
    // Only bare names: a path could reach into the working folder or anywhere else.
    if (file.find('/') != std::string::npos) {
        setErrorDetail("library names may not hold a path: " + printable(name));
        return nullptr;
    }
    std::string why;
    void* handle = nullptr;
#ifdef ORVEX_TESTING
    handle = openAt(testingDirectory(), file, &why);
#endif
    const std::vector<std::string> folders = librarySearchFolders(programFolder());
    for (const std::string& folder : folders) {
        if (handle) break;
        handle = openAt(folder, file, &why);
    }
    // The system's library path: LD_LIBRARY_PATH's absolute folders here, then the loader.
    std::vector<std::string> skipped;
    for (const std::string& folder :
         libraryPathFolders(std::getenv("LD_LIBRARY_PATH"), workingFolder(), folders, &skipped)) {
        if (handle) break;
        handle = openAt(folder, file, &why);
    }
    std::string loaderSays;
    if (!handle && !loaderWouldReachSkipped(skipped, file)) {
        // A name without a slash makes dlopen search only the system's library path.
        handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        const char* error = handle ? nullptr : dlerror();
        if (error) loaderSays = error;
    }
    if (!handle && why.empty()) {
        // A library found but refused says why; one found nowhere says where we looked.
        if (!loaderSays.empty() && loaderSays.find("No such file") == std::string::npos) {
            why = loaderSays;
        } else {
            why = file + ": not found in ";
            for (const std::string& folder : folders) why += folder + " or ";
            why += "the system library path";
        }
    }
    if (!handle) {
        setErrorDetail(why);
        return nullptr;
    }
    return new Library(handle);
}

void* getProcAddress(Library* library, const char* symbol) {
    if (!library || !symbol) return nullptr;
    return dlsym(library->handle, symbol);
}

bool freeLibrary(Library* library) {
    if (!library) return false;
    const bool ok = dlclose(library->handle) == 0;
    delete library;
    return ok;
}

bool raiseProcessPriority() {
    constexpr int kRaisedNice = -5;
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && current <= kRaisedNice) return true;  // already at least that high
    return setpriority(PRIO_PROCESS, 0, kRaisedNice) == 0;
}

#ifdef ORVEX_TESTING
void setLibraryDirectoryForTesting(const char* directory) {
    testingDirectory() = directory ? directory : "";
}
#endif

}  // namespace orvex::platform
