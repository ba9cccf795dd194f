/*
 * Writes failure reasons to standard error, skipping empty ones.
 */
#include "core/FailureReason.h"

#include <iostream>

#include "platform/platform.h"

namespace orvex {

void reportReason(const std::string& reason) {
    if (!reason.empty()) std::cerr << reason << std::endl;
}

void reportPlatformReason() {
    reportReason(platform::lastErrorDetail());
    // Cleared after printing so a later report does not repeat this reason.
    platform::clearErrorDetail();
}

}  // namespace orvex
