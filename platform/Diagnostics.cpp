// The last error's words, debugger output and the driver's name.
#include "platform/Diagnostics.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/Driver.h"

namespace orvex::platform {

namespace {
// Never destroyed: the game object's destructor runs during static destruction and may
// still fail a call.
std::string& errorDetail() {
    static auto* text = new std::string;
    return *text;
}
}  // namespace

void setErrorDetail(const std::string& text) { errorDetail() = text; }

const std::string& lastErrorDetail() { return errorDetail(); }
void clearErrorDetail() { errorDetail().clear(); }

void debugOutput(const char* text) {
    if (!text || !std::getenv("ORVEX_DEBUG_OUTPUT")) return;
    std::cerr << text << std::endl;
}

const char* driverName() { return activeDriver().name; }

}  // namespace orvex::platform
