/// @file
/// Internal to platform/system: what a library file must be before the dynamic loader maps it.
/// The loader trusts the file: one cut short is mapped past its end and the process dies of
/// SIGBUS at the first page read there, without a word. So a file is checked first: a regular
/// file, an ELF header of this program's own kind (class, byte order, machine) for a shared
/// object, and program headers and segments that all lie within the file.
#pragma once

#include <string>

namespace orvex::platform {

// Why the open file fd cannot be loaded as a library into this process, or "" when it can
// (as far as its headers go). Read with pread: the file's offset is left alone.
std::string sharedObjectProblem(int fd);

}  // namespace orvex::platform
