// Leaving the options screen saves the profile: the change to the title passes the result on
// in g_profileSaveFailed for the options screen to report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/app.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/profile.h"
#include "frontend/title_menu.h"
#include "platform/files.h"
#include "tests/core_test_device.h"

namespace fs = std::filesystem;

namespace {

class OptionsToTitle : public ::testing::Test {
protected:
    void TearDown() override {
        UnloadTitleMenu();
        fs::remove_all(saves_);
    }
    static void LeaveOptions() {
        g_token = kOptions;
        g_nextToken = kTitleMenu;
        g_fading = 1;
        g_transitionState = 2;
        ASSERT_TRUE(RunScenePairs());
        EXPECT_EQ(g_token, kTitleMenu);
    }
    ScopedWorkDir dataSet_{VN_DATA_DIR};  // the title's loader reads its art
    fs::path saves_ = fs::temp_directory_path() / ("vn_options_save_" + std::to_string(::getpid()));
};

TEST_F(OptionsToTitle, AFailedProfileSaveIsPassedOnAndASavedOneClearsIt) {
    SetSaveFolder(saves_.string());  // no "save/ini" in it yet: the profile cannot be written
    g_profileSaveFailed = 0;
    LeaveOptions();
    EXPECT_EQ(g_profileSaveFailed, 1);

    fs::create_directories(saves_ / "save" / "ini");
    LeaveOptions();
    EXPECT_EQ(g_profileSaveFailed, 0);
    EXPECT_TRUE(fs::exists(saves_ / "save" / "ini" / "par.sav"));
}

}  // namespace
