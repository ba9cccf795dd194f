/// @file
/// Internal to platform/: the file a setting names for what a run writes (ORVEX_RECORD,
/// ORVEX_FRAME_HASHES, ORVEX_AUDIO_CAPTURE). It is created, or emptied, when its driver opens,
/// and one that cannot be is refused in the same words whichever setting named it. It is opened
/// without blocking and must be a regular file or a pipe (a FIFO some program reads,
/// /dev/stdout piped on): a folder, a device or a FIFO nobody reads is refused. Every write is
/// whole or fails with the system's reason; a failure while the run goes on ends the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace orvex::platform {

class SettingFile {
public:
    SettingFile() = default;
    ~SettingFile() { close(); }
    SettingFile(const SettingFile&) = delete;
    SettingFile& operator=(const SettingFile&) = delete;
    // Moved, the file goes with its new owner: one owner closes it.
    SettingFile(SettingFile&& other) noexcept { *this = std::move(other); }
    SettingFile& operator=(SettingFile&& other) noexcept;

    // Creates or empties the file at path for writing. false when it cannot, with
    // setErrorDetail given "<setting> <path>: the file cannot be written (<reason>)", the path
    // made printable; the reason is the system's, or what the name is instead of a file.
    bool create(const char* setting, const char* path);
    bool isOpen() const { return fd_ >= 0; }
    // A regular file: what was written can be written over. A pipe only takes more.
    bool canRewrite() const { return regular_; }
    // Writes all the bytes after those written so far (short writes go on, a signal's EINTR
    // is waited out unless a stop signal came); false with the reason in *reason, a regular
    // file then cut back to what it held before.
    bool append(const void* data, std::size_t size, std::string* reason);
    // Writes all the bytes at offset, over what is there (canRewrite only).
    bool writeAt(std::uint64_t offset, const void* data, std::size_t size, std::string* reason);
    // Cuts a regular file to its first size bytes (what a failed write over them left is
    // dropped); false for a pipe or when the system refuses.
    bool cutTo(std::uint64_t size);
    // The bytes in a regular file, up to the end of its last whole write.
    std::uint64_t size() const { return end_; }
    void close();

private:
    bool writeWhole(const char* data, std::size_t size, std::uint64_t offset, std::string* reason);

    int fd_ = -1;
    bool regular_ = false;
    std::uint64_t end_ = 0;  // bytes written to a regular file, where append goes on
};

// Writes the line that names an output that failed while the run went on (the file and the
// reason) and marks the run failed: the next flip fails, and so the run, with exit code 255.
void reportOutputFailure(const std::string& line);
// True once after reportOutputFailure: the caller ends the run as failed.
bool takeOutputFailure();
// Called when the last output closes: a failure no flip has taken (it came with the last
// frames, or at the end) ends the process with exit code 255 now, its line already written.
void endIfOutputFailed();

}  // namespace orvex::platform
