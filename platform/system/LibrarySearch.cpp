/*
 * Builds the two folder lists that loadLibrary walks in order. What programFolder finds goes into
 * librarySearchFolders, whose result is passed to libraryPathFolders as already, so no path is
 * listed twice. Paths are compared as text, so both functions must clean them in the same way.
 */
#include "platform/system/LibrarySearch.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#ifndef ORVEX_INSTALLED_PLUGIN_DIR
#define ORVEX_INSTALLED_PLUGIN_DIR "/usr/local/lib/orvex"
#endif

namespace orvex::platform {

const char* installedPluginFolder() { return ORVEX_INSTALLED_PLUGIN_DIR; }

std::string programFolder() {
    char path[4096];
    // readlink adds no terminating zero, so the string is built from the length n.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    return std::filesystem::path(std::string(path, std::size_t(n))).parent_path().string();
}

std::vector<std::string> librarySearchFolders(const std::string& program) {
    std::vector<std::string> folders;
    auto add = [&folders](const std::filesystem::path& folder) {
        // A relative folder would be read against the working folder: never.
        if (!folder.is_absolute()) return;
        // "/opt/game/bin/../lib/orvex" becomes "/opt/game/lib/orvex". A trailing slash goes too,
        // except from "/" itself, or the same folder could be listed twice.
        std::string clean = folder.lexically_normal().string();
        if (clean.size() > 1 && clean.back() == '/') clean.pop_back();
        if (std::find(folders.begin(), folders.end(), clean) == folders.end())
            folders.push_back(clean);
    };
    if (!program.empty()) {
        add(program);
        add(std::filesystem::path(program) / ".." / "lib" / "orvex");
    }
    add(installedPluginFolder());
    return folders;
}

std::vector<std::string> libraryPathFolders(const char* value, const std::string& workingFolder,
                                            const std::vector<std::string>& already,
                                            std::vector<std::string>* skipped) {
    std::vector<std::string> folders;
    if (!value || !*value) return folders;  // the loader too takes an empty value as unset
    const std::string text = value;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        // Without a further colon the count is huge and substr stops at the end. "/a::lib" yields
        // "/a", "" and "lib"; the last two are skipped.
        const std::string element = text.substr(start, colon - start);
        const std::filesystem::path folder(element);
        std::error_code ec;
        // equivalent also catches a symbolic link to the working folder. With ec a missing folder
        // gives false instead of throwing.
        if (!folder.is_absolute() ||
            folder.lexically_normal() == std::filesystem::path(workingFolder).lexically_normal() ||
            std::filesystem::equivalent(folder, workingFolder, ec)) {
            skipped->push_back(element);
        } else {
            std::string clean = folder.lexically_normal().string();
            if (clean.size() > 1 && clean.back() == '/') clean.pop_back();
            if (std::find(already.begin(), already.end(), clean) == already.end() &&
                std::find(folders.begin(), folders.end(), clean) == folders.end())
                folders.push_back(clean);
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return folders;
}

}  // namespace orvex::platform
