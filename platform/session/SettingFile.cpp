#include "platform/session/SettingFile.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/PrintableText.h"

namespace orvex::platform {

std::FILE* createSettingFile(const char* setting, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        setErrorDetail(std::string(setting) + " " + printable(path) +
                       ": the file cannot be written (" + std::strerror(errno) + ")");
    return file;
}

}  // namespace orvex::platform
