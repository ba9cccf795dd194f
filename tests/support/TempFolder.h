// A folder of its own for a test's files, under the system's temporary folder (TMPDIR),
// removed with everything in it at the end. It never names a file outside itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::testing {

class TempFolder {
public:
    // Throws std::runtime_error when no folder can be made: there is no fallback.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // The path of a file in the folder. The name is relative and stays inside: an absolute
    // name or one with ".." throws std::invalid_argument.
    std::string file(const std::string& name) const;
    // Writes the bytes to that file (throws std::runtime_error when it cannot); its path.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::string path_;
};

}  // namespace orvex::testing
