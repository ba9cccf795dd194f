/// @file
/// Result codes of the platform services: 32-bit values, 0 meaning success, with the
/// numbering of the Windows services the engine is written against.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

namespace orvex::platform {

/// @addtogroup platform_system
/// @{

using Result = std::int32_t;  ///< 0 on success, one of the codes below otherwise

/// A result code from its 32-bit pattern.
constexpr Result code(std::uint32_t bits) { return static_cast<Result>(bits); }

constexpr Result kOk = 0;                               ///< success
constexpr Result kErrGeneric = code(0x80004005);        ///< unspecified failure
constexpr Result kErrUnsupported = code(0x80004001);    ///< not supported by this driver
constexpr Result kErrOutOfMemory = code(0x8007000E);    ///< out of memory
constexpr Result kErrInvalidParams = code(0x80070057);  ///< an argument is wrong
constexpr Result kErrInvalidObject = code(0x88760082);  ///< the object is not (or no longer) usable
/// A rectangle lies outside the surface or is empty.
constexpr Result kErrInvalidRect = code(0x88760096);
/// The display's cooperative level was not set first.
constexpr Result kErrNoCooperativeLevelSet = code(0x887600D4);
constexpr Result kErrNoColorKey = code(0x887600D7);       ///< the surface has no colour key
constexpr Result kErrSurfaceLost = code(0x887601C2);      ///< the surface's memory was lost
constexpr Result kErrWasStillDrawing = code(0x8876021C);  ///< the surface is busy
constexpr Result kErrNotLocked = code(0x887602E6);  ///< unlock of a surface that is not locked
constexpr Result kErrNoDisplay = code(0x88760236);  ///< no display could be opened
constexpr Result kErrNotFound = code(0x887600FF);   ///< nothing of that name

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
