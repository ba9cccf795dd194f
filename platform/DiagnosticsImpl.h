/// @file
/// Internal to platform/: how the layer records why a call failed, for lastErrorDetail().
#pragma once

#include <string>

namespace orvex::platform {

// Sets lastErrorDetail().
void setErrorDetail(const std::string& text);

}  // namespace orvex::platform
