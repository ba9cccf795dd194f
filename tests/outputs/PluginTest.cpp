// The music plug-in as the demo loads it, from a copy of the demo in a folder of its own: one
// cut short or in a FIFO's place is refused with a line naming it (never a crash in the
// loader, never a hang), and LD_LIBRARY_PATH never leads to the working folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/ReadBack.h"
#include "support/TempFolder.h"

namespace {

using orvex::testing::GameRun;
using orvex::testing::hasLine;
using orvex::testing::readBytes;
using orvex::testing::TempFolder;

const char* const kRefused =
    "Unhandled fatal exception during startup: Unable to load MOD player DLL (npmod32.dll)";

// The demo's program copied into a folder of its own, where it looks for its plug-in first;
// it runs in the demo's folder, beside its assets (and the real plug-in, never taken from
// there).
class DemoCopy : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(game);
        std::filesystem::copy_file(DEMO_PROGRAM, program);
        const std::string text = "1 ESCAPE\n";
        script = folder.write("keys", std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    int run(const std::vector<std::string>& more, std::string* err) {
        std::vector<std::string> environment = {"ORVEX_DRIVER=headless", "ORVEX_LOG=quiet",
                                                "ORVEX_INPUT=" + script};
        environment.insert(environment.end(), more.begin(), more.end());
        GameRun demo(program, environment, DEMO_DIR);
        const int status = demo.waitForEnd();
        *err = demo.err();
        return status;
    }
    TempFolder folder;
    const std::string game = folder.file("game");
    const std::string program = game + "/AsteroidAnim";
    const std::string plugin = game + "/npmod32.so";
    std::string script;
};

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// Cut anywhere before the end of its last segment, the loader would map pages past the end of
// the file and die of SIGBUS reading them.
TEST_F(DemoCopy, APluginCutShortIsRefusedWithItsLengths) {
    const std::vector<std::uint8_t> whole = readBytes(NPMOD32_PATH);
    ASSERT_GT(whole.size(), 16384u);
    for (const std::size_t length : {std::size_t(0), std::size_t(63), std::size_t(64),
                                     std::size_t(1000), std::size_t(4096), std::size_t(16384)}) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        std::filesystem::remove(plugin);
        folder.write("game/npmod32.so",
                     std::vector<std::uint8_t>(whole.begin(), whole.begin() + long(length)));
        std::string err;
        const int status = run({}, &err);
        ASSERT_TRUE(exitedWith(status, 255)) << orvex::testing::describeStatus(status) << "\n"
                                             << err;
        const std::string reason =
            plugin + ": truncated: " + std::to_string(length) + " of at least ";
        EXPECT_NE(err.find(reason), std::string::npos) << err;
        EXPECT_LT(err.find(reason), err.find(kRefused)) << err;
        EXPECT_TRUE(hasLine(err, kRefused)) << err;
    }
}

TEST_F(DemoCopy, AFifoInThePluginsPlaceIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(plugin.c_str(), 0600), 0);
    std::string err;
    const int status = run({}, &err);
    ASSERT_TRUE(exitedWith(status, 255)) << orvex::testing::describeStatus(status) << "\n" << err;
    EXPECT_TRUE(hasLine(err, plugin + ": a FIFO, not a regular file")) << err;
    EXPECT_TRUE(hasLine(err, kRefused)) << err;
}

// The demo's folder is the working folder and holds a plug-in: no element of LD_LIBRARY_PATH
// that names it (relative, empty, or absolute) makes it load.
TEST_F(DemoCopy, LdLibraryPathNeverLeadsToTheWorkingFolder) {
    const std::string demo = DEMO_DIR;
    struct Case {
        std::string value;
        std::string found;  // the file the line names
    };
    const Case cases[] = {
        {".", "./npmod32.so"},
        {":/usr/lib", "./npmod32.so"},
        {"/usr/lib:", "./npmod32.so"},
        {"../" + std::filesystem::path(demo).filename().string(),
         "../" + std::filesystem::path(demo).filename().string() + "/npmod32.so"},
        {demo, demo + "/npmod32.so"},
        {demo + "/./", demo + "/.//npmod32.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("LD_LIBRARY_PATH=" + c.value);
        std::string err;
        const int status = run({"LD_LIBRARY_PATH=" + c.value}, &err);
        ASSERT_TRUE(exitedWith(status, 255)) << orvex::testing::describeStatus(status) << "\n"
                                             << err;
        EXPECT_TRUE(hasLine(err, "LD_LIBRARY_PATH: " + c.found +
                                     " is not loaded: empty and relative folders and the "
                                     "working folder are never searched for libraries"))
            << err;
        EXPECT_NE(err.find("npmod32.so: not found in " + game + " or "), std::string::npos) << err;
        EXPECT_TRUE(hasLine(err, kRefused)) << err;
    }
}

TEST_F(DemoCopy, AnAbsoluteLdLibraryPathFolderIsSearched) {
    const std::string plugins = folder.file("plugins");
    std::filesystem::create_directory(plugins);
    std::filesystem::copy_file(NPMOD32_PATH, plugins + "/npmod32.so");
    // The empty element before it is skipped; the folder after it still serves.
    for (const std::string& value : {plugins, ":" + plugins}) {
        SCOPED_TRACE("LD_LIBRARY_PATH=" + value);
        std::string err;
        const int status = run({"LD_LIBRARY_PATH=" + value}, &err);
        ASSERT_TRUE(exitedWith(status, 0)) << orvex::testing::describeStatus(status) << "\n" << err;
        EXPECT_TRUE(hasLine(err, "Initialization finished")) << err;
    }
}

}  // namespace
