// ModPlayer against stand-in plug-ins that log their calls (built by this folder's
// CMakeLists.txt into one folder per variant under TESTPLUG_ROOT).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <ostream>
#include <string>

#include "core/Exception.h"
#include "music/ModPlayer.h"
#include "platform/platform.h"
#include "platform/testing/Faults.h"
#include "platform/testing/TestHooks.h"
#include "support/HeadlessGame.h"
#include "support/UnusualFiles.h"

namespace orvex {
namespace {

// Checks which plug-in calls ModPlayer makes, in what order, and what it throws when a step fails.
// A test points the platform at one variant's folder, builds a ModPlayer and compares the
// variant's call log with an exact string; clearing the log first limits it to the step under
// test. The parameterised tests cover libraries that cannot be loaded and ones that are turned
// down after loading. The library folder, the injected faults and ModPlayer::modPlayerExists
// outlive a single object, so tests restore the first two and check the third.
std::string variantFolder(const std::string& variant) {
    return std::string(TESTPLUG_ROOT) + "/" + variant;
}
std::string variantLibrary(const std::string& variant) {
    return variantFolder(variant) + "/npmod32.so";
}

bool isLoaded(const std::string& variant) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
    // load it. A successful call still adds a reference, which must be closed again or the library
    // would stay mapped.
    void* handle = dlopen(variantLibrary(variant).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Points the platform at one variant and keeps that library mapped, so that its call log
// outlives the ModPlayer that unloads it.
class StubPlugin {
public:
    explicit StubPlugin(const std::string& variant) {
        platform::setLibraryDirectoryForTesting(variantFolder(variant).c_str());
        // Opening a file that is already open yields the same mapping, so the log functions found
        // here read the log that the ModPlayer's calls write to.
        handle = dlopen(variantLibrary(variant).c_str(), RTLD_NOW);
        if (!handle) return;
        readLog = reinterpret_cast<const char* (*)()>(dlsym(handle, "TestPlug_Log"));
        clearLog = reinterpret_cast<void (*)()>(dlsym(handle, "TestPlug_ClearLog"));
        // Each stub begins with an empty log, even if the library stayed mapped from earlier use.
        clearLog();
    }
    // Declare the stub before the player in a test: locals are destroyed in reverse order, so the
    // player goes first and the library folder is still set while it lives.
    ~StubPlugin() {
        if (handle) dlclose(handle);
        platform::setLibraryDirectoryForTesting(nullptr);
    }
    // Tests that need the log can assert this first; log() and clear() call through the pointers
    // without checking them.
    bool ready() const { return readLog && clearLog; }
    std::string log() const { return readLog(); }
    void clear() const { clearLog(); }

private:
    void* handle = nullptr;
    const char* (*readLog)() = nullptr;
    void (*clearLog)() = nullptr;
};

// Runs f, which must throw an Exception, and gives its message.
template <typename F>
std::string messageOf(F f) {
    // Only Exception is caught; another type passes through to the test framework. The marker text
    // returned when nothing is thrown matches no expected message, so a missing throw shows up as
    // a failed comparison.
    try {
        f();
    } catch (const Exception& e) {
        return e.getMessage();
    }
    return "(nothing thrown)";
}

// The engine hands the plug-in only files that exist, so the names these tests load are
// real (empty) files in the test's working folder; the stand-in decides by name whether it
// accepts one ("missing..." and "refused..." it turns down). Written once and never
// removed, so that test processes running side by side never see one half-made.
void makeModuleFiles() {
    for (const char* name : {"song.mod", "refused.mod", "missing-first.mod", "missing-later.mod"}) {
        if (access(name, F_OK) == 0) continue;
        // The process id keeps the temporary names of parallel test processes apart.
        const std::string part = std::string(name) + "." + std::to_string(getpid());
        if (std::FILE* f = std::fopen(part.c_str(), "wb")) std::fclose(f);
        // A rename within one folder puts the file in place in a single step. If two processes
        // both get here, the later one replaces one empty file with another.
        std::rename(part.c_str(), name);
    }
}

// The game is a member, so it is constructed before SetUp and the test body and destroyed after
// the body's own locals, including any ModPlayer.
class ModPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { makeModuleFiles(); }
    testing::HeadlessGame game;
};

TEST_F(ModPlayerTest, ConstructionCreatesOnePlayerAndHandsItTheWindow) {
    StubPlugin stub("full");
    ASSERT_TRUE(stub.ready());
    ModPlayer player;
    EXPECT_EQ(stub.log(),
              "CreateEx(hidden|true|controls|none|loop|true);SetWindow(player,window);");
    EXPECT_TRUE(ModPlayer::modPlayerExists);
    EXPECT_FALSE(player.isLoaded());
}

TEST_F(ModPlayerTest, OnlyOnePlayerAtOnceAndAnotherAfterDeletion) {
    StubPlugin stub("full");
    // Allocated on the heap so that the test can end its life in the middle and then build
    // another.
    auto* first = new ModPlayer;
    stub.clear();
    EXPECT_EQ(messageOf([] { ModPlayer second; }),
              "No more than 1 ModPlayer object is allowed at once");
    EXPECT_EQ(stub.log(), "") << "a refused second player must not touch the plug-in";
    // The refused constructor must leave the flag set, because it still belongs to the first
    // player.
    EXPECT_TRUE(ModPlayer::modPlayerExists);

    delete first;
    EXPECT_FALSE(ModPlayer::modPlayerExists);
    ModPlayer again;
    EXPECT_TRUE(ModPlayer::modPlayerExists);
}

TEST_F(ModPlayerTest, LoadRewindsThenPlayAndStopReachThePlugin) {
    StubPlugin stub("full");
    ModPlayer player;
    stub.clear();
    player.load("song.mod");
    EXPECT_TRUE(player.isLoaded());
    player.play();
    player.stop();
    // Position 0 is set by load() and not by play(), so stopping and playing again does not by
    // itself rewind through the plug-in.
    EXPECT_EQ(stub.log(), "Load(song.mod);SetCurrentPosition(player,0);Play(player);Stop(player);");
    EXPECT_TRUE(player.isLoaded()) << "stopping keeps the file";
}

TEST_F(ModPlayerTest, PlayBeforeAnyLoadThrowsAndCallsNothing) {
    StubPlugin stub("full");
    ModPlayer player;
    stub.clear();
    EXPECT_EQ(messageOf([&] { player.play(); }),
              "Unable to start MOD playback - No MOD file is loaded!");
    EXPECT_EQ(stub.log(), "");
}

TEST_F(ModPlayerTest, FailedLoadThrowsAndKeepsWhatWasLoaded) {
    StubPlugin stub("full");
    ModPlayer player;
    stub.clear();
    EXPECT_EQ(messageOf([&] { player.load("missing-first.mod"); }), "Unable to load MOD file");
    EXPECT_FALSE(player.isLoaded());
    EXPECT_EQ(messageOf([&] { player.play(); }),
              "Unable to start MOD playback - No MOD file is loaded!");
    // Neither the failed load nor the refused play() adds a call after Load, so play() checks for
    // a loaded file before it turns to the plug-in.
    EXPECT_EQ(stub.log(), "Load(missing-first.mod);") << "a failed load must not rewind";

    player.load("song.mod");
    // A load that fails after a good one must not reset the loaded state, or the play() below
    // would throw instead of reaching the plug-in.
    EXPECT_EQ(messageOf([&] { player.load("missing-later.mod"); }), "Unable to load MOD file");
    EXPECT_TRUE(player.isLoaded());
    stub.clear();
    player.play();
    EXPECT_EQ(stub.log(), "Play(player);");
}

TEST_F(ModPlayerTest, AFileThatIsNowhereIsNotHandedToThePluginAndTheLineSaysWhere) {
    StubPlugin stub("full");
    ModPlayer player;
    stub.clear();
    testing::CapturedOutput out;
    EXPECT_EQ(messageOf([&] { player.load("no-such-tune.mod"); }), "Unable to load MOD file");
    EXPECT_EQ(stub.log(), "");
    // rfind with position 0 can match only at the beginning, so this is a prefix test; the folders
    // listed after the prefix depend on where the test runs.
    EXPECT_EQ(out.stderrText().rfind("no-such-tune.mod: not found (looked in ", 0), 0u)
        << out.stderrText();
}

// The plug-in opens and reads the file itself: it is handed only regular files within
// the module limit; anything else is refused with a line naming it, before any call.
TEST_F(ModPlayerTest, OnlyRegularFilesWithinTheLimitReachThePlugin) {
    testing::HangGuard guard;
    testing::UnusualFiles unusual;
    std::vector<testing::UnusualFile> cases = unusual.all();
    // 256u << 20 is 268435456, so this file is one byte over the limit.
    cases.push_back({"too large", unusual.sparse("huge.mod", (256u << 20) + 1),
                     "268435457 bytes, more than a module may have (268435456)"});
    StubPlugin stub("full");
    ModPlayer player;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        stub.clear();
        testing::CapturedOutput out;
        EXPECT_EQ(messageOf([&] { player.load(c.path.c_str()); }), "Unable to load MOD file");
        // The whole captured text is compared, so there must be exactly one line for each refused
        // file.
        EXPECT_EQ(out.stderrText(), c.path + ": " + c.reason + "\n");
        EXPECT_EQ(stub.log(), "");
        EXPECT_FALSE(player.isLoaded());
    }
    // A file of exactly 268435456 bytes must still be accepted, which shows that the limit itself
    // is allowed.
    const std::string atLimit = unusual.sparse("large.mod", 256u << 20);
    stub.clear();
    player.load(atLimit.c_str());
    EXPECT_EQ(stub.log(), "Load(" + atLimit + ");SetCurrentPosition(player,0);");
}

TEST_F(ModPlayerTest, PlayRefusedByThePluginThrows) {
    StubPlugin stub("full");
    ModPlayer player;
    // This file loads without trouble and is turned down only at play(), which separates the
    // shorter message here from the one for no file loaded.
    player.load("refused.mod");
    EXPECT_EQ(messageOf([&] { player.play(); }), "Unable to start MOD playback");
    EXPECT_TRUE(player.isLoaded());
}

TEST_F(ModPlayerTest, DestructorStopsBeforeDestroyingEvenWhenNothingWasLoaded) {
    StubPlugin stub("full");
    auto* player = new ModPlayer;
    stub.clear();
    delete player;
    // Stop is sent even though nothing was loaded or played, and it must come before Destroy,
    // after which the player handle is no longer valid.
    EXPECT_EQ(stub.log(), "Stop(player);Destroy(player);");
    EXPECT_FALSE(ModPlayer::modPlayerExists);
}

TEST_F(ModPlayerTest, DestructorUnloadsTheLibrary) {
    // No StubPlugin is used here, because its own handle would keep the library mapped and
    // isLoaded() would report true whatever the destructor did.
    platform::setLibraryDirectoryForTesting(variantFolder("full").c_str());
    delete new ModPlayer;
    EXPECT_FALSE(isLoaded("full"));
    platform::setLibraryDirectoryForTesting(nullptr);
}

// A library that cannot be loaded, by absence or by a failing platform call.
struct UnloadableCase {
    const char* name;
    const char* folder;
    // When true, the platform's library loading is made to fail although the folder holds a usable
    // library.
    bool injectFault;
};

void PrintTo(const UnloadableCase& c, std::ostream* os) { *os << c.name; }

class UnloadableLibraryTest : public ModPlayerTest,
                              public ::testing::WithParamInterface<UnloadableCase> {};

TEST_P(UnloadableLibraryTest, RefusesWithTheLibraryMessage) {
    const UnloadableCase& c = GetParam();
    platform::setLibraryDirectoryForTesting(variantFolder(c.folder).c_str());
    platform::faults().loadLibrary = c.injectFault;
    EXPECT_EQ(messageOf([] { ModPlayer player; }), "Unable to load MOD player DLL (npmod32.dll)");
    EXPECT_FALSE(ModPlayer::modPlayerExists);
    // Faults are process-wide, so one left set would make later tests in the same process fail to
    // load their library.
    platform::resetFaults();
    platform::setLibraryDirectoryForTesting(nullptr);
}

// The two cases reach the same message by different routes: a folder without a library, and the
// complete variant with loading made to fail.
INSTANTIATE_TEST_SUITE_P(Cases, UnloadableLibraryTest,
                         ::testing::Values(UnloadableCase{"NotThere", "none", false},
                                           UnloadableCase{"LoadFails", "full", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A library that loads but cannot give a working player.
struct RefusedCase {
    const char* variant;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.variant; }

class RefusedLibraryTest : public ModPlayerTest,
                           public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLibraryTest, UnloadsAgainAndLetsALaterPlayerIn) {
    const RefusedCase& c = GetParam();
    platform::setLibraryDirectoryForTesting(variantFolder(c.variant).c_str());
    EXPECT_EQ(messageOf([] { ModPlayer player; }), c.message);
    EXPECT_FALSE(ModPlayer::modPlayerExists);
    EXPECT_FALSE(isLoaded(c.variant)) << "the refused library must be unloaded again";

    {
        // This scope must close before the next stub is made, because the destructor clears the
        // library folder and would otherwise undo the setting for the complete variant.
        StubPlugin stub(c.variant);
        EXPECT_THROW(ModPlayer player, Exception);
        // Copied into a string, so the comparison does not depend on the library's own buffer.
        const std::string log = stub.log();
        // Only a library with every entry point may be asked for a player.
        if (std::string(c.variant) == "null_player")
            EXPECT_EQ(log, "CreateEx(hidden|true|controls|none|loop|true);");
        else
            EXPECT_EQ(log, "");
    }

    // A complete library must work after two refusals in the same process, so a failed constructor
    // may leave neither the flag nor a library behind to block it.
    StubPlugin good("full");
    ModPlayer player;
    EXPECT_TRUE(ModPlayer::modPlayerExists);
}

// Seven variants each lack one entry point, and the message must name the one that is missing. The
// last has them all but returns no player, so its log ends after CreateEx, with no SetWindow or
// Destroy.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedLibraryTest,
    ::testing::Values(
        RefusedCase{"no_ModPlug_CreateEx",
                    "MOD player error - missing code in npmod32.dll - can't find ModPlug_CreateEx"},
        RefusedCase{"no_ModPlug_Destroy",
                    "MOD player error - missing code in npmod32.dll - can't find ModPlug_Destroy"},
        RefusedCase{
            "no_ModPlug_SetWindow",
            "MOD player error - missing code in npmod32.dll - can't find ModPlug_SetWindow"},
        RefusedCase{"no_ModPlug_Load",
                    "MOD player error - missing code in npmod32.dll - can't find ModPlug_Load"},
        RefusedCase{"no_ModPlug_Play",
                    "MOD player error - missing code in npmod32.dll - can't find ModPlug_Play"},
        RefusedCase{"no_ModPlug_Stop",
                    "MOD player error - missing code in npmod32.dll - can't find ModPlug_Stop"},
        RefusedCase{"no_ModPlug_SetCurrentPosition",
                    "MOD player error - missing code in npmod32.dll - can't find "
                    "ModPlug_SetCurrentPosition"},
        RefusedCase{"null_player", "MOD player error - npmod32.dll could not create a player"}),
    [](const auto& param) { return std::string(param.param.variant); });

}  // namespace
}  // namespace orvex
