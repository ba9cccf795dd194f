/*
 * Finds the name under which a file can be opened, testing candidates with stat and opening none.
 * An absolute name has one candidate; a relative one is tried from the working folder, then beside
 * the program. The folders tried are collected on the way, so that the failure message can list
 * them.
 */
#include "platform/system/AssetFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/PrintableText.h"
#include "platform/system/LibrarySearch.h"

namespace orvex::platform {

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;  // stat never blocks, even on a FIFO
}

std::string workingFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string joined(const std::vector<std::string>& folders) {
    std::string text;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) text += " and ";
        text += folders[i];
    }
    return text;
}

}  // namespace

bool findAssetFile(const std::string& name, std::string* path, std::string* reason) {
    if (name.empty()) {
        *reason = "no file name given";
        return false;
    }
    if (name.front() == '/') {
        if (exists(name)) {
            *path = name;
            return true;
        }
        *reason = printable(name) + ": not found";
        return false;
    }

    std::vector<std::string> looked{workingFolder()};
    // The relative name is handed back unchanged, so it holds only while the working folder stays
    // the same.
    if (exists(name)) {
        *path = name;
        return true;
    }
    const std::string program = programFolder();
    // When both folders are the same, a second look would only repeat the first and list the
    // folder twice.
    if (!program.empty() && program != looked.front()) {
        looked.push_back(program);
        const std::string beside = program + "/" + name;
        if (exists(beside)) {
            *path = beside;
            return true;
        }
    }
    *reason = printable(name) + ": not found (looked in " + joined(looked) + ")";
    return false;
}

}  // namespace orvex::platform
