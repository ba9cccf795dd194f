// Run-time library loading: the name mapping and where libraries are looked for.
#include <dlfcn.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>

#include "HeadlessPlatform.h"

namespace orvex::platform::testing {
namespace {

// A real shared library to load under another name: the one that holds libpng.
std::string someSharedLibrary() {
    // dladdr tells which loaded object holds the address of a libpng function; if it cannot, the
    // empty result stops SetUp.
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
        // Clears the override, so that a later test does not look in this fixture's folder.
        setLibraryDirectoryForTesting(nullptr);
        resetFaults();
    }
    TempFolder folder;
};

TEST_F(Libraries, WindowsNamesMapToSharedObjectsInTheGivenFolder) {
    setLibraryDirectoryForTesting(folder.path().c_str());
    // The folder holds only the link plugin.so, so both .dll spellings must be mapped to load.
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
    // This file exists and loads by its bare name, so the refusal comes from the path in the name.
    EXPECT_EQ(loadLibrary((folder.path() + "/plugin.so").c_str()), nullptr)
        << "a path is never followed";
    EXPECT_EQ(loadLibrary("./plugin.so"), nullptr);
    EXPECT_EQ(loadLibrary(""), nullptr);
    // The same name loads in the test above, so the null result here comes from the fault flag.
    faults().loadLibrary = true;
    EXPECT_EQ(loadLibrary("plugin.dll"), nullptr);
}

TEST_F(Libraries, TheWorkingFolderIsNeverSearched) {
    // No library directory is set here, though the working folder does hold plugin.so. The old
    // folder is restored before the check, so a failure cannot affect later tests.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    Library* library = loadLibrary("plugin.dll");
    std::filesystem::current_path(previous);
    EXPECT_EQ(library, nullptr);
    if (library) freeLibrary(library);
}

}  // namespace
}  // namespace orvex::platform::testing
