/*
 * Turns the platform layer's false-with-a-reason results into the engine's errors: the reason is
 * reported first, because the Exception thrown next carries only a fixed text.
 */
#include "core/UserFiles.h"

#include "core/Exception.h"
#include "core/FailureReason.h"
#include "platform/system/Files.h"

namespace orvex {

std::string userDataFolder(const std::string& gameName) {
    std::string folder, reason;
    if (!platform::userDataFolder(gameName, &folder, &reason)) {
        reportReason(reason);
        throw Exception("Unable to find or make the user data folder");
    }
    return folder;
}

void writeUserFile(const std::string& path, const std::string& bytes) {
    std::string reason;
    if (!platform::replaceFile(path, bytes, &reason)) {
        reportReason(reason);
        throw Exception("Unable to write the file");
    }
}

bool readUserFile(const std::string& path, std::string* bytes) {
    // Tested before the read, so that a missing save is an answer and not an exception.
    if (!platform::nameExists(path)) return false;
    // Read into a local first: a failure throws before the caller's string is touched.
    std::string read, reason;
    if (!platform::readRegularFile(path, kMaxUserFileBytes, "a saved file", &read, &reason)) {
        reportReason(path + ": " + reason);
        throw Exception("Unable to read the file");
    }
    *bytes = std::move(read);
    return true;
}

}  // namespace orvex
