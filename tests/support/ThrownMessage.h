// The message of the engine exception a piece of code throws.
#pragma once

#include <string>

#include "core/Exception.h"

namespace orvex::testing {

// The message of the Exception that f throws; "" if it throws none.
template <typename F>
std::string thrownMessage(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.getMessage();
    }
    return "";
}

}  // namespace orvex::testing
