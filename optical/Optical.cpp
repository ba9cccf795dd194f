/*
 * Default behaviour for the interfaces: each answers to its own name, compared without regard to
 * ASCII case, and the angle calls pass through to whatever getAngleObject() returns.
 */
#include "optical/Optical.h"

namespace orvex {

namespace {
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
}  // namespace

bool interfaceNameIs(const char* name, const char* interfaceName) {
    if (name == nullptr || interfaceName == nullptr) return false;
    for (; *name != '\0' && *interfaceName != '\0'; ++name, ++interfaceName) {
        if (lowerAscii(*name) != lowerAscii(*interfaceName)) return false;
    }
    // Both must end together, so a mere prefix such as "IOpt" does not match "IOptical".
    return *name == '\0' && *interfaceName == '\0';
}

bool IQueryInterface::queryInterface(const char*) { return false; }

bool IOptical::queryInterface(const char* name) { return interfaceNameIs(name, "IOptical"); }

void IOptical::advance() {}

IOptical::~IOptical() noexcept(false) {}

bool IAngular::queryInterface(const char* name) { return interfaceNameIs(name, "IAngular"); }

// A class that returns itself from getAngleObject() must override this and the three forwarders
// below, or the call recurses without end.
void IAngular::setAngle(float degrees) { getAngleObject()->setAngle(degrees); }

float IAngular::getAngle() { return getAngleObject()->getAngle(); }

void IAngular::rotate(float degrees) { getAngleObject()->rotate(degrees); }

std::uint32_t IAngular::directionIndex(std::uint32_t count) {
    return getAngleObject()->directionIndex(count);
}

}  // namespace orvex
