/// @file
/// Internal to platform/: the libraries linked into the program itself, for a target that
/// cannot load one at run time (the web: wasm has no dlopen). loadLibrary looks a name up
/// here before it searches any folder; getProcAddress then finds the entry points by name.
#pragma once

namespace orvex::platform {

struct BuiltInSymbol {
    const char* name;  // nullptr ends a library's list
    void* address;
};

struct BuiltInLibrary {
    const char* file;  // the system's name of the library ("npmod32.so"); nullptr ends the table
    const BuiltInSymbol* symbols;
};

#ifdef __EMSCRIPTEN__
// Defined by the build beside each program (cmake/OrvexWeb.cmake).
extern const BuiltInLibrary builtInLibraries[];
#endif

}  // namespace orvex::platform
