// The per-user folder for saves (which folder, from which variables, which names are
// refused) and replacing a file whole or not at all, failures injected.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "core/Exception.h"
#include "core/UserFiles.h"
#include "platform/system/Files.h"
#include "platform/testing/Faults.h"
#include "support/HeadlessGame.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

// A scratch folder, with HOME and XDG_DATA_HOME as each test sets them; both put back after.
class UserData : public ::testing::Test {
protected:
    // Saves both variables before a test changes them, in the order in which TearDown reads them
    // back. An empty optional marks a variable that was unset, which differs from one set to an
    // empty string.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        // The process id keeps test programs that run side by side apart. Anything left under the
        // same name by an earlier run is removed before the folder is made.
        root = fs::temp_directory_path() / ("orvex-userdata-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        platform::resetFaults();
    }
    void TearDown() override {
        const char* names[] = {"HOME", "XDG_DATA_HOME"};
        // The index pairs each name with its saved value, so this list must keep the order used in
        // SetUp: 0 is HOME and 1 is XDG_DATA_HOME.
        for (int i = 0; i < 2; ++i) set(names[i], saved[std::size_t(i)]);
        platform::resetFaults();
        fs::remove_all(root);
    }
    // No value removes the variable, while an empty string leaves it set but empty; the cases
    // below need both states. The 1 passed to setenv overwrites a value that is already there.
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::string at(const std::string& relative) const { return (root / relative).string(); }

    fs::path root;
    std::vector<std::optional<std::string>> saved;
};

TEST_F(UserData, TheFolderComesFromXdgDataHomeWhenAbsoluteElseFromHome) {
    struct Case {
        const char* what;
        std::optional<std::string> home, xdg;
        std::string expected;  // relative to root; "" when refused
    };
    // An absolute XDG_DATA_HOME wins, and HOME may then even be unset. When it is unset, empty or
    // relative, the folder goes under .local/share in HOME, and if HOME is no absolute path
    // either, the call is refused.
    const Case cases[] = {
        {"XDG unset", at("h"), std::nullopt, "h/.local/share/Rockfall"},
        {"XDG empty", at("h"), std::string(), "h/.local/share/Rockfall"},
        {"XDG relative", at("h"), std::string("data"), "h/.local/share/Rockfall"},
        {"XDG absolute", at("h"), at("x"), "x/Rockfall"},
        {"XDG absolute with a trailing slash", at("h"), at("x") + "/", "x/Rockfall"},
        {"XDG absolute, HOME unset", std::nullopt, at("x"), "x/Rockfall"},
        {"HOME unset, XDG unset", std::nullopt, std::nullopt, ""},
        {"HOME relative, XDG relative", std::string("home"), std::string("data"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set("HOME", c.home);
        set("XDG_DATA_HOME", c.xdg);
        std::string folder, reason;
        // The test has not made the h or x folders itself, so a successful call must also create
        // the missing parents.
        const bool found = platform::userDataFolder("Rockfall", &folder, &reason);
        if (c.expected.empty()) {
            EXPECT_FALSE(found);
            EXPECT_EQ(reason,
                      "user data folder \"Rockfall\": HOME is not an absolute path and "
                      "XDG_DATA_HOME is not one either");
            continue;
        }
        ASSERT_TRUE(found) << reason;
        EXPECT_EQ(folder, at(c.expected));
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask drops the file type bits and keeps the permissions, which must give access to
        // the owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // Asked again, the same folder, already there.
        std::string again;
        EXPECT_TRUE(platform::userDataFolder("Rockfall", &again, &reason));
        EXPECT_EQ(again, folder);
    }
}

TEST_F(UserData, NamesThatWouldChangeTheFolderAreRefused) {
    setenv("XDG_DATA_HOME", at("x").c_str(), 1);
    // The explicit length of 5 keeps the null byte and the x after it in the last name. Built from
    // a plain C string, it would end at "nul" and be an acceptable name.
    for (const std::string& name :
         {std::string(), std::string("."), std::string(".."), std::string("a/b"),
          std::string("/abs"), std::string("../up"), std::string("nul\0x", 5)}) {
        SCOPED_TRACE(name);
        // The starting value shows that a refused call leaves the output string alone.
        std::string folder = "untouched", reason;
        EXPECT_FALSE(platform::userDataFolder(name, &folder, &reason));
        EXPECT_EQ(folder, "untouched");
        EXPECT_NE(reason.find("must be one plain folder name"), std::string::npos) << reason;
    }
    EXPECT_FALSE(fs::exists(at("x")));  // nothing made for a refused name
    std::string folder, reason;
    EXPECT_TRUE(platform::userDataFolder("My Game 2", &folder, &reason)) << reason;
    // Only the exact names "." and ".." are special; a longer name that merely begins with two
    // dots is an ordinary folder.
    EXPECT_TRUE(platform::userDataFolder("..hidden", &folder, &reason)) << reason;
}

TEST_F(UserData, AFileInThePlaceOfTheFolderIsAReason) {
    setenv("XDG_DATA_HOME", at("x").c_str(), 1);
    // The parent is made by hand so that a regular file can take the place where the Game folder
    // belongs.
    fs::create_directories(at("x"));
    std::ofstream(at("x/Game")) << "not a folder";
    std::string folder, reason;
    EXPECT_FALSE(platform::userDataFolder("Game", &folder, &reason));
    EXPECT_EQ(reason, at("x/Game") + ": cannot be created: a file is in its place");
}

// Reads the whole file. A file that cannot be opened gives an empty string, so a match with known
// text also shows that the file exists.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the file itself in its folder: no temporary left beside it.
std::size_t filesIn(const fs::path& folder) {
    std::size_t n = 0;
    // The bool adds 1 for a regular file and 0 for anything else, such as a folder.
    for (const auto& entry : fs::directory_iterator(folder)) n += entry.is_regular_file();
    return n;
}

TEST_F(UserData, AReplacementIsWholeOrTheOldFileStays) {
    const std::string path = at("save.txt");
    std::string reason;
    // The first call has no old file to replace and the second does, so both ways through are
    // covered before any fault is set.
    ASSERT_TRUE(platform::replaceFile(path, "level 1\n", &reason)) << reason;
    EXPECT_EQ(contents(path), "level 1\n");
    ASSERT_TRUE(platform::replaceFile(path, "level 2\n", &reason)) << reason;
    EXPECT_EQ(contents(path), "level 2\n");

    struct Case {
        const char* what;
        // A pointer to a member lets each row name the one switch in Faults that it turns on.
        bool platform::Faults::*fault;
        std::string reason;
    };
    const Case cases[] = {
        {"the write fails", &platform::Faults::fileWrite,
         path + ": cannot be written: No space left on device"},
        {"the flush fails", &platform::Faults::fileSync,
         path + ": cannot be flushed to the disk: Input/output error"},
        {"the rename fails", &platform::Faults::fileRename,
         path + ": cannot replace the old file: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous row's switch, so that exactly one step fails in each round.
        platform::resetFaults();
        platform::faults().*c.fault = true;
        EXPECT_FALSE(platform::replaceFile(path, "level 3, half written", &reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(contents(path), "level 2\n");
        // The one file is save.txt itself; a temporary left behind by the failed attempt would
        // make the count 2.
        EXPECT_EQ(filesIn(root), 1u);
    }
    platform::resetFaults();
    // The faults are off by now, so this failure comes from the missing parent folder, which
    // replaceFile does not create.
    EXPECT_FALSE(platform::replaceFile(at("missing/save.txt"), "x", &reason));
    EXPECT_EQ(reason, at("missing/save.txt") + ": cannot be written: No such file or directory");
}

TEST_F(UserData, TheEngineReportsTheReasonThenThrows) {
    setenv("XDG_DATA_HOME", at("x").c_str(), 1);
    testing::CapturedOutput captured;
    const std::string folder = userDataFolder("Rockfall");
    EXPECT_EQ(folder, at("x/Rockfall"));

    std::string bytes = "kept";
    // A file that does not exist is an ordinary answer here: false, with the output untouched, no
    // exception and nothing written to stderr. The last case below shows that an unreadable path
    // throws instead.
    EXPECT_FALSE(readUserFile(folder + "/settings.txt", &bytes));  // no save yet
    EXPECT_EQ(bytes, "kept");
    writeUserFile(folder + "/settings.txt", "volume 7\n");
    ASSERT_TRUE(readUserFile(folder + "/settings.txt", &bytes));
    EXPECT_EQ(bytes, "volume 7\n");
    EXPECT_EQ(captured.stderrText(), "");

    struct Case {
        const char* what;
        std::function<void()> call;
        // The line is the detailed reason expected on stderr, and the message is the general text
        // carried by the exception.
        std::string line, message;
    };
    const Case cases[] = {
        {"a bad name", [] { userDataFolder(".."); },
         "user data folder \"..\": a game's name must be one plain folder name (not empty, "
         "\".\" or \"..\", no '/')\n",
         "Unable to find or make the user data folder"},
        {"a failed write",
         [&] {
             // The fault is set inside the call because the loop resets all faults just before
             // running it.
             platform::faults().fileSync = true;
             writeUserFile(folder + "/settings.txt", "volume 9\n");
         },
         folder + "/settings.txt: cannot be flushed to the disk: Input/output error\n",
         "Unable to write the file"},
        {"a folder where the file belongs",
         [&] {
             std::string ignored;
             readUserFile(folder, &ignored);
         },
         folder + ": a folder, not a file\n", "Unable to read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the output of the previous case, so the comparison below sees only the line from
        // this one.
        captured.clear();
        platform::resetFaults();
        try {
            c.call();
            // Reached only when the call returns normally, which none of these cases may do.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.getMessage(), c.message.c_str());
        }
        EXPECT_EQ(captured.stderrText(), c.line);
    }
    // The failed write of "volume 9" must have left the earlier file whole.
    ASSERT_TRUE(readUserFile(folder + "/settings.txt", &bytes));
    EXPECT_EQ(bytes, "volume 7\n");
}

}  // namespace
}  // namespace orvex
