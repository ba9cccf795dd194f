/*
 * Decides from a file's headers alone whether the loader may map it, and words the refusal that
 * openAt puts after the path. The checks run from the outside in: kind of file, ELF header,
 * program header table, then the extent of the segments. Each step relies on the ones before it,
 * so their order matters. The first problem found is returned.
 */
#include "platform/system/SharedObjectCheck.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/system/Files.h"

// The ELF header of the object this code is linked into, placed there by the linker: its
// class, byte order and machine are those of this process. The name is the linker's.
extern "C" const ElfW(Ehdr) __ehdr_start;  // NOLINT(bugprone-reserved-identifier)

namespace orvex::platform {

namespace {

// pread may deliver less than asked, so this loops until size bytes are in. An end of file before
// that counts as failure, which covers a file that shrinks after its size was taken.
bool readAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = ::pread(fd, at, size, off_t(offset));
        if (n <= 0) return false;
        at += n;
        size -= std::size_t(n);
        offset += std::uint64_t(n);
    }
    return true;
}

std::string truncated(std::uint64_t size, std::uint64_t reach) {
    return "truncated: " + std::to_string(size) + " of at least " + std::to_string(reach) +
           " bytes";
}

// The identification bytes come first because they lie at the same place in every ELF file. Class
// and byte order decide how the later fields are read, so those are only looked at once both match
// this process.
std::string headerProblem(const ElfW(Ehdr) & header) {
    const ElfW(Ehdr)& own = __ehdr_start;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not a library (no ELF header)";
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS])
        return std::string("a library of ") +
               (header.e_ident[EI_CLASS] == ELFCLASS32 ? "32" : "another number of") +
               " bits, not of this program's " +
               (own.e_ident[EI_CLASS] == ELFCLASS32 ? "32" : "64");
    if (header.e_ident[EI_DATA] != own.e_ident[EI_DATA])
        return "a library of the other byte order than this program's";
    if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT)
        return "an ELF file of unknown version " + std::to_string(header.e_ident[EI_VERSION]);
    if (header.e_machine != own.e_machine)
        return "a library for another machine (ELF machine " + std::to_string(header.e_machine) +
               ", this program's " + std::to_string(own.e_machine) + ")";
    if (header.e_type != ET_DYN)
        return "an ELF file that is no shared library (ELF type " + std::to_string(header.e_type) +
               ")";
    // The table is read as an array of this program's own header type, so the entry size must
    // match exactly.
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0)
        return "a library without program headers the loader can read";
    return "";
}

}  // namespace

std::string sharedObjectProblem(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::string("cannot be read: ") + std::strerror(errno);
    std::string kind = fileKindReason(info.st_mode);
    if (!kind.empty()) return kind;
    const auto size = std::uint64_t(info.st_size);

    ElfW(Ehdr) header{};
    if (size < sizeof header) return truncated(size, sizeof header);
    if (!readAt(fd, &header, sizeof header, 0)) return "cannot be read";
    std::string problem = headerProblem(header);
    if (!problem.empty()) return problem;

    // With a table at 64 and 9 entries of 56 bytes, tableEnd is 568, and a file of 300 bytes is
    // refused. Testing e_phoff by itself as well catches an offset so large that the sum wraps
    // round to a small number.
    const std::uint64_t tableEnd =
        std::uint64_t(header.e_phoff) + std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr));
    if (header.e_phoff > size || tableEnd > size) return truncated(size, tableEnd);
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!readAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff))
        return "cannot be read";

    // Every byte a segment takes from the file must be in it: the loader maps PT_LOAD
    // segments and reads the others (PT_DYNAMIC, PT_NOTE) through those mappings.
    std::uint64_t reach = 0;
    bool loadable = false;
    for (const ElfW(Phdr) & segment : segments) {
        if (segment.p_type == PT_LOAD) {
            loadable = true;
            if (segment.p_filesz > segment.p_memsz)
                return "a damaged library (a segment larger in the file than in memory)";
        }
        // A segment that takes nothing from the file cannot be cut short, so its offset does not
        // matter.
        if (segment.p_filesz == 0) continue;
        const std::uint64_t end = std::uint64_t(segment.p_offset) + segment.p_filesz;
        // An unsigned sum smaller than one of its parts has wrapped; without this test it would
        // pass as a small end.
        if (end < segment.p_offset) return "a damaged library (a segment past any file's end)";
        if (end > reach) reach = end;
    }
    if (!loadable) return "a library without a loadable segment";
    // Segments ending at 4096 and 10000 make reach 10000, so a file of 9000 bytes is reported as
    // "truncated: 9000 of at least 10000 bytes".
    if (reach > size) return truncated(size, reach);
    return "";
}

}  // namespace orvex::platform
