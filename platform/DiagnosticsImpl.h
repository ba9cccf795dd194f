/// @file
/// Internal to platform/: how the layer records why a call failed, for lastErrorDetail().
#pragma once

#include <string>

#include "platform/Result.h"

namespace orvex::platform {

// Sets lastErrorDetail().
void setErrorDetail(const std::string& text);

// Sets lastErrorDetail() to detail and gives back result: `return failWith(kErr..., "why");`.
inline Result failWith(Result result, const char* detail) {
    setErrorDetail(detail);
    return result;
}

}  // namespace orvex::platform
