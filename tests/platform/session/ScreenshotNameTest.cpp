// Screenshot names: three shots in one second are three files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "platform/session/ScreenshotName.h"
#include "support/TempFolder.h"

namespace orvex::platform {
namespace {

// Reserves three screenshot names for one fixed time in a scratch folder, then checks the names
// and that a file stands behind each. The names are relative, so the process moves into the
// scratch folder first and must move back before the test ends.
TEST(ScreenshotName, ShotsInTheSameSecondGetACounterAndNeverShareAFile) {
    const orvex::testing::TempFolder folder;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);

    std::tm when{};
    when.tm_year = 2026 - 1900;
    // std::tm counts months from zero, so 11 is December, the 12 in 20261218.
    when.tm_mon = 11;
    when.tm_mday = 18;
    when.tm_hour = 19;
    when.tm_min = 4;
    when.tm_sec = 5;
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(reserveScreenshotName(when));

    EXPECT_EQ(names,
              (std::vector<std::string>{"orvex-20261218-190405.png", "orvex-20261218-190405-2.png",
                                        "orvex-20261218-190405-3.png"}));
    for (const std::string& name : names) EXPECT_EQ(access(name.c_str(), F_OK), 0) << name;

    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
}  // namespace orvex::platform
