// Failure injection, the last error's words, debugger output and the driver's name.
#include "platform/Faults.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/Driver.h"
#include "platform/SurfaceImpl.h"

namespace orvex::platform {

namespace {
// Never destroyed: the game object's destructor runs during static destruction and may
// still fail a call or read a fault.
std::string& errorDetail() {
    static auto* text = new std::string;
    return *text;
}
}  // namespace

Faults& faults() {
    static auto* current = new Faults;
    return *current;
}

void resetFaults() { faults() = Faults{}; }

void setErrorDetail(const std::string& text) { errorDetail() = text; }

const std::string& lastErrorDetail() { return errorDetail(); }

void debugOutput(const char* text) {
    if (!text || !std::getenv("ORVEX_DEBUG_OUTPUT")) return;
    std::cerr << text << std::endl;
}

const char* driverName() { return activeDriver().name; }

}  // namespace orvex::platform
