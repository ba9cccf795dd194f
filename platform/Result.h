// Result codes of the platform services: 32-bit values, 0 meaning success, with the
// numbering of the Windows services the engine is written against.
#pragma once

#include <cstdint>

namespace orvex::platform {

using Result = std::int32_t;

constexpr Result code(std::uint32_t bits) { return static_cast<Result>(bits); }

constexpr Result kOk = 0;
constexpr Result kErrGeneric = code(0x80004005);  // unspecified failure
constexpr Result kErrUnsupported = code(0x80004001);
constexpr Result kErrOutOfMemory = code(0x8007000E);
constexpr Result kErrInvalidParams = code(0x80070057);
constexpr Result kErrInvalidObject = code(0x88760082);
constexpr Result kErrInvalidRect = code(0x88760096);
constexpr Result kErrNoCooperativeLevelSet = code(0x887600D4);
constexpr Result kErrNoColorKey = code(0x887600D7);
constexpr Result kErrSurfaceLost = code(0x887601C2);
constexpr Result kErrWasStillDrawing = code(0x8876021C);
constexpr Result kErrNotLocked = code(0x887602E6);
constexpr Result kErrNoDisplay = code(0x88760236);
constexpr Result kErrNotFound = code(0x887600FF);

}  // namespace orvex::platform
