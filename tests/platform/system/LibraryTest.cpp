// Run-time library loading: the name mapping and where libraries are looked for.
#include <dlfcn.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/LibrarySearch.h"
#include "platform/testing/Faults.h"
#include "platform/testing/TestHooks.h"
#include "support/HeadlessPlatform.h"

namespace orvex::platform::testing {
namespace {

// A real shared library to load under another name: the one that holds libpng.
std::string someSharedLibrary() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&png_access_version_number), &info) || !info.dli_fname)
        return {};
    return info.dli_fname;
}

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
    for (const char* name : {"plugin.dll", "plugin.DLL", "plugin.so"}) {
        Library* library = loadLibrary(name);
        ASSERT_NE(library, nullptr) << name << ": " << lastErrorDetail();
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
    EXPECT_EQ(loadLibrary("./plugin.so"), nullptr);
    EXPECT_EQ(loadLibrary(""), nullptr);
    faults().loadLibrary = true;
    EXPECT_EQ(loadLibrary("plugin.dll"), nullptr);
}

TEST_F(Libraries, TheWorkingFolderIsNeverSearched) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    Library* library = loadLibrary("plugin.dll");
    std::filesystem::current_path(previous);
    EXPECT_EQ(library, nullptr);
    if (library) freeLibrary(library);
}

TEST(LibrarySearch, ProgramFolderThenInstalledLayoutThenEngineInstallFolder) {
    const std::string installed = installedPluginFolder();
    ASSERT_EQ(installed.front(), '/') << "configured as an absolute folder";
    struct Case {
        std::string program;
        std::vector<std::string> folders;
    };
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
    const auto folders = librarySearchFolders(prefix + "/bin");
    EXPECT_EQ(std::count(folders.begin(), folders.end(), installed), 1);
}

TEST(LibrarySearch, TheProgramFolderIsThisTestsOwn) {
    EXPECT_EQ(programFolder(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace
}  // namespace orvex::platform::testing
