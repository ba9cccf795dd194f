/// @file
/// Run-time loading of libraries by name, and the process's scheduling priority.
#pragma once
#pragma GCC visibility push(default)

namespace orvex::platform {

/// @addtogroup platform_system
/// @{

class Library;

/// Loads a library by name (null when it cannot; the reason goes to the error detail).
/// A Windows name ("npmod32.dll") is mapped to this system's
/// ("npmod32.so"). Searched in the program's own folder, ../lib/orvex/ beside it, the
/// engine's installed plug-in folder, then the system's library path (LibrarySearch.h); never
/// in the current working directory. A file found is checked before the loader maps it
/// (SharedObjectCheck.h) and refused with a reason naming it. Give the library back with
/// freeLibrary.
Library* loadLibrary(const char* name);
/// The address of an exported symbol, or null when the library lacks it.
void* getProcAddress(Library* library, const char* symbol);
/// Unloads a library from loadLibrary and deletes the handle; false when null or refused.
bool freeLibrary(Library* library);
/// Asks for a higher scheduling priority for this process; refusal is not an error.
bool raiseProcessPriority();

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
