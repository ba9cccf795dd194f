// Run-time library loading: the name mapping, where libraries are looked for, and the
// files refused before the loader sees them.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/LibrarySearch.h"
#include "platform/testing/Faults.h"
#include "platform/testing/TestHooks.h"
#include "support/HeadlessPlatform.h"
#include "support/ReadBack.h"

namespace orvex::platform::testing {
namespace {

// A real shared library to load under another name: the one that holds libpng.
std::string someSharedLibrary() {
    Dl_info info{};
    // dladdr finds the loaded object whose mapping holds this address, and dli_fname is the path
    // it was loaded from. A failed lookup comes back as an empty string, which SetUp turns into a
    // failed assertion.
    if (!dladdr(reinterpret_cast<void*>(&png_access_version_number), &info) || !info.dli_fname)
        return {};
    return info.dli_fname;
}

// Gives each test a scratch folder in which plugin.so is a link to the real libpng. The folder
// override and the fault switches outlive a single test, so TearDown puts both back.
class Libraries : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string real = someSharedLibrary();
        ASSERT_FALSE(real.empty());
        std::filesystem::create_symlink(real, folder.file("plugin.so"));
        resetFaults();
    }
    void TearDown() override {
        setLibraryDirectoryForTesting(nullptr);
        resetFaults();
    }
    TempFolder folder;
};

TEST_F(Libraries, WindowsNamesMapToSharedObjectsInTheGivenFolder) {
    setLibraryDirectoryForTesting(folder.path().c_str());
    // The .dll ending becomes .so in either case, so all three names reach the one link made in
    // SetUp.
    for (const char* name : {"plugin.dll", "plugin.DLL", "plugin.so"}) {
        Library* library = loadLibrary(name);
        ASSERT_NE(library, nullptr) << name << ": " << lastErrorDetail();
        // A symbol that libpng exports shows that the link's target was really loaded, while an
        // unknown symbol must give null.
        EXPECT_NE(getProcAddress(library, "png_access_version_number"), nullptr);
        EXPECT_EQ(getProcAddress(library, "ModPlug_NoSuchThing"), nullptr);
        EXPECT_TRUE(freeLibrary(library));
    }
}

TEST_F(Libraries, RefusedNamesAndFaults) {
    setLibraryDirectoryForTesting(folder.path().c_str());
    EXPECT_EQ(loadLibrary("missing-plugin.dll"), nullptr);
    EXPECT_EQ(loadLibrary((folder.path() + "/plugin.so").c_str()), nullptr)
        << "a path is never followed";
    // A leading ./ makes this a path as well, so it is refused although plugin.so does lie in the
    // search folder.
    EXPECT_EQ(loadLibrary("./plugin.so"), nullptr);
    EXPECT_EQ(loadLibrary(""), nullptr);
    // The name below loads in the test above, so only the injected fault can make it fail here.
    faults().loadLibrary = true;
    EXPECT_EQ(loadLibrary("plugin.dll"), nullptr);
}

TEST_F(Libraries, TheWorkingFolderIsNeverSearched) {
    const auto previous = std::filesystem::current_path();
    // No folder override is set in this test, so the link can be reached only through the working
    // folder. The previous folder is put back before the result is checked.
    std::filesystem::current_path(folder.path());
    Library* library = loadLibrary("plugin.dll");
    std::filesystem::current_path(previous);
    EXPECT_EQ(library, nullptr);
    if (library) freeLibrary(library);
}

// Each header field the loader relies on, made wrong in a copy of a real library: refused
// with the reason, never handed to the loader.
TEST_F(Libraries, DamagedHeadersAreRefusedBeforeLoading) {
    using Header = ElfW(Ehdr);
    using Segment = ElfW(Phdr);
    const std::vector<std::uint8_t> whole = orvex::testing::readBytes(someSharedLibrary());
    ASSERT_GT(whole.size(), sizeof(Header));
    Header header;
    // The header is copied out because the byte vector is not a Header object and cannot simply be
    // read as one.
    std::memcpy(&header, whole.data(), sizeof header);
    const std::size_t firstSegment = std::size_t(header.e_phoff);
    struct Case {
        const char* what;
        // Offset in the file at which the bytes are written over the copy; the rest of the library
        // stays intact.
        std::size_t at;
        std::vector<std::uint8_t> bytes;
        const char* reason;  // how the line goes on after the file's name
    };
    // An AArch64 library is relabelled x86-64 and any other is relabelled AArch64, so the field is
    // wrong on either machine. The row below stores the value low byte first.
    const std::uint16_t otherMachine = header.e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
    // This is 2^64 - 2, so adding a segment size of 2 or more wraps past zero and would look like
    // a small, valid end.
    const std::uint64_t farOffset = ~std::uint64_t(0) - 1;
    // Each row damages one field. The row for headers past the end changes only the fourth byte of
    // e_phoff: an offset of 64 becomes 0x7F000040, about 2 GB into the file.
    const Case cases[] = {
        {"no ELF magic", 0, {'M', 'Z'}, "not a library (no ELF header)"},
        {"32-bit class", EI_CLASS, {ELFCLASS32}, "a library of 32 bits, not of this program's"},
        {"other byte order",
         EI_DATA,
         {ELFDATA2MSB},
         "a library of the other byte order than this program's"},
        {"unknown version", EI_VERSION, {7}, "an ELF file of unknown version 7"},
        {"other machine",
         offsetof(Header, e_machine),
         {std::uint8_t(otherMachine), std::uint8_t(otherMachine >> 8)},
         "a library for another machine (ELF machine "},
        {"a program, not a library",
         offsetof(Header, e_type),
         {ET_EXEC, 0},
         "an ELF file that is no shared library (ELF type 2)"},
        {"program headers of another size",
         offsetof(Header, e_phentsize),
         {32, 0},
         "a library without program headers the loader can read"},
        {"program headers past the end", offsetof(Header, e_phoff) + 3, {0x7f}, "truncated: "},
        {"a segment that wraps around", firstSegment + offsetof(Segment, p_offset),
         std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&farOffset),
                                   reinterpret_cast<const std::uint8_t*>(&farOffset) + 8),
         "a damaged library (a segment past any file's end)"},
    };
    setLibraryDirectoryForTesting(folder.path().c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts again from the intact bytes, so damage from one case never carries into the next.
        std::vector<std::uint8_t> damaged = whole;
        std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + long(c.at));
        std::filesystem::remove(folder.file("damaged.so"));
        folder.write("damaged.so", damaged);
        EXPECT_EQ(loadLibrary("damaged.dll"), nullptr);
        // With position 0, rfind can match only at the start, so this is a prefix test. Reasons
        // such as "truncated: " can therefore leave out the numbers that vary with the library.
        EXPECT_EQ(lastErrorDetail().rfind(folder.file("damaged.so") + ": " + c.reason, 0), 0u)
            << lastErrorDetail();
    }
}

TEST(LibrarySearch, LdLibraryPathGivesOnlyAbsoluteFoldersAwayFromTheWorkingFolder) {
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        const char* value;  // null: unset
        std::vector<std::string> already;
        std::vector<std::string> folders;
        std::vector<std::string> skipped;
    };
    // An empty entry, from a double or trailing colon, stands for the working folder, so it is
    // skipped like "." and "lib". A repeat is dropped without being listed as skipped: /opt/./a is
    // /opt/a again, and /opt/game was already searched.
    const Case cases[] = {
        {nullptr, {}, {}, {}},
        {"", {}, {}, {}},  // as the loader reads it: unset
        {"/opt/a:/opt/b/", {}, {"/opt/a", "/opt/b"}, {}},
        {"/opt/a::.:lib:/opt/b", {}, {"/opt/a", "/opt/b"}, {"", ".", "lib"}},
        {"/opt/a:", {}, {"/opt/a"}, {""}},
        // Repeats, and folders the engine's own search has been through, come once.
        {"/opt/a:/opt/./a:/opt/game", {"/opt/game"}, {"/opt/a"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        std::vector<std::string> skipped;
        EXPECT_EQ(libraryPathFolders(c.value, here, c.already, &skipped), c.folders);
        EXPECT_EQ(skipped, c.skipped);
    }
    // The working folder, spelled in any way that names it, is skipped too.
    for (const std::string& spelling :
         {here, here + "/", here + "/.",
          here + "/../" + std::filesystem::path(here).filename().string()}) {
        std::vector<std::string> skipped;
        EXPECT_TRUE(libraryPathFolders(spelling.c_str(), here, {}, &skipped).empty()) << spelling;
        // The skipped entry is reported as it was written, not in its cleaned form.
        EXPECT_EQ(skipped, std::vector<std::string>{spelling});
    }
}

TEST(LibrarySearch, ProgramFolderThenInstalledLayoutThenEngineInstallFolder) {
    const std::string installed = installedPluginFolder();
    ASSERT_EQ(installed.front(), '/') << "configured as an absolute folder";
    struct Case {
        std::string program;
        std::vector<std::string> folders;
    };
    // The second folder is lib/orvex beside the program's folder, so /opt/game/bin gives
    // /opt/game/lib/orvex. The root has no parent but itself, which gives /lib/orvex.
    const Case cases[] = {
        {"/opt/game/bin", {"/opt/game/bin", "/opt/game/lib/orvex", installed}},
        // Odd spellings of the program's folder are cleaned, not searched twice.
        {"/opt/game/./bin/", {"/opt/game/bin", "/opt/game/lib/orvex", installed}},
        {"/", {"/", "/lib/orvex", installed}},
        // No program folder (no /proc): only the installed engine's folder.
        {"", {installed}},
        // A relative folder would be read against the working folder.
        {"bin", {installed}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(librarySearchFolders(c.program), c.folders) << "program in '" << c.program << "'";

    // An installed game beside the engine finds the same folder once.
    const std::string prefix = std::filesystem::path(installed).parent_path().parent_path();
    // The prefix lies two levels above the installed folder. If that were /usr/lib/orvex, the
    // program folder would be /usr/bin, whose neighbour is /usr/lib/orvex again, and the list must
    // hold it once.
    const auto folders = librarySearchFolders(prefix + "/bin");
    EXPECT_EQ(std::count(folders.begin(), folders.end(), installed), 1);
}

TEST(LibrarySearch, TheProgramFolderIsThisTestsOwn) {
    // /proc/self/exe links to the running program, and canonical resolves it to the real path.
    EXPECT_EQ(programFolder(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace
}  // namespace orvex::platform::testing
