// Run-time libraries (dlopen) and the process priority.
#include "platform/system/Library.h"

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/PrintableText.h"
#include "platform/system/BuiltInLibraries.h"
#include "platform/system/LibrarySearch.h"
#include "platform/testing/FaultPoints.h"
#include "platform/testing/TestHooks.h"

namespace orvex::platform {

// Owns its handle until freeLibrary closes it: one object per loaded library. A library
// linked into the program has no handle, only its table of entry points.
class Library {
public:
    explicit Library(void* h) : handle(h) {}
    explicit Library(const BuiltInLibrary* b) : handle(nullptr), builtIn(b) {}
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    void* handle;
    const BuiltInLibrary* builtIn = nullptr;
};

namespace {

const BuiltInLibrary* findBuiltIn(const std::string& file) {
#ifdef __EMSCRIPTEN__
    for (const BuiltInLibrary* library = builtInLibraries; library->file; ++library)
        if (file == library->file) return library;
#endif
    (void)file;
    return nullptr;
}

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

void* openAt(const std::string& folder, const std::string& file, std::string* why) {
    if (folder.empty()) return nullptr;
    const std::string path = folder + "/" + file;
    if (access(path.c_str(), F_OK) != 0) return nullptr;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        *why = error ? error : path + " could not be loaded";
    }
    return handle;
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
    if (const BuiltInLibrary* builtIn = findBuiltIn(file)) return new Library(builtIn);
    std::string why;
    void* handle = nullptr;
#ifdef ORVEX_TESTING
    handle = openAt(testingDirectory(), file, &why);
#endif
    for (const std::string& folder : librarySearchFolders(programFolder())) {
        if (handle) break;
        handle = openAt(folder, file, &why);
    }
    if (!handle) {
        // A name without a slash makes dlopen search only the system's library path.
        handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle && why.empty()) {
            // A library found but refused says why; one found nowhere says where we looked.
            const char* error = dlerror();
            const std::string text = error ? error : "";
            if (!text.empty() && text.find("No such file") == std::string::npos) {
                why = text;
            } else {
                why = file + ": not found in ";
                for (const std::string& folder : librarySearchFolders(programFolder()))
                    why += folder + " or ";
                why += "the system library path";
            }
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
    if (library->builtIn) {
        for (const BuiltInSymbol* s = library->builtIn->symbols; s->name; ++s)
            if (std::string(symbol) == s->name) return s->address;
        return nullptr;
    }
    return dlsym(library->handle, symbol);
}

bool freeLibrary(Library* library) {
    if (!library) return false;
    const bool ok = library->builtIn || dlclose(library->handle) == 0;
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
