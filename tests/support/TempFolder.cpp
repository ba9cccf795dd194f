/*
 * Makes a uniquely named folder, hands out paths checked to stay inside it, and removes it with
 * its contents on destruction. Writing goes through the same name check.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace orvex::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvex-test-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so afterwards the pattern holds the real
    // path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder could be made from " + pattern + ": " +
                                 std::strerror(errno));
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // remove_all removes symbolic links themselves, never what they point to.
    std::error_code ignored;
    // The error_code overload reports failure without throwing, as a destructor must not throw.
    fs::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& name) const {
    const fs::path relative(name);
    bool inside = !name.empty() && relative.is_relative();
    // Whole path parts are compared: "a..b" passes, while "a/../b" is refused although it would
    // end inside.
    for (const fs::path& part : relative)
        if (part == "..") inside = false;
    if (!inside) throw std::invalid_argument("'" + name + "' is no name inside " + path_);
    return (fs::path(path_) / relative).string();
}

std::string TempFolder::write(const std::string& name,
                              const std::vector<std::uint8_t>& bytes) const {
    const std::string full = file(name);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("could not write " + full);
    return full;
}

}  // namespace orvex::testing
