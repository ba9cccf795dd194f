// The last error's words, debugger output, the log setting and the driver's name.
#include "platform/Diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/Driver.h"
#include "platform/PrintableText.h"

namespace orvex::platform {

namespace {
// Never destroyed: the game object's destructor runs during static destruction and may
// still fail a call.
std::string& errorDetail() {
    static auto* text = new std::string;
    return *text;
}
// ORVEX_LOG, read once: the answer holds for the whole run.
bool quietLog() {
    static const bool quiet = [] {
        const char* setting = std::getenv("ORVEX_LOG");
        const std::string value = setting ? setting : "";
        if (value.empty() || value == "normal") return false;
        if (value == "quiet") return true;
        std::fprintf(stderr, "ORVEX_LOG=%s: no log level of that name (there are normal, quiet)\n",
                     printable(value).c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }();
    return quiet;
}

}  // namespace

void setErrorDetail(const std::string& text) { errorDetail() = text; }

const std::string& lastErrorDetail() { return errorDetail(); }
void clearErrorDetail() { errorDetail().clear(); }

void debugOutput(const char* text) {
    if (!text || !std::getenv("ORVEX_DEBUG_OUTPUT")) return;
    std::cerr << text << std::endl;
}

std::ostream& informational(std::ostream& stream) {
    // Never destroyed, like the error detail: the game object's destructor writes lines
    // during static destruction. With no buffer, every write to it is dropped.
    static auto* nowhere = new std::ostream(nullptr);
    return quietLog() ? *nowhere : stream;
}

void checkLogSetting() { quietLog(); }

const char* driverName() { return activeDriver().name; }

}  // namespace orvex::platform
