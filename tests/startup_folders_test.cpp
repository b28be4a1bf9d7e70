// Starting the built game as a newcomer would: it finds its data set or says where it
// looked, a stop on a missing file names the file, and saves go to the save folder, never
// into the data set.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/profile.h"
#include "platform/files.h"
#include "tests/runner_util.h"

namespace fs = std::filesystem;

namespace {

// The real game on the offscreen driver, started in `cwd` with the given environment
// prefix and arguments; it ends itself after 20 seconds should it not stop.
CommandRun RunGame(const std::string& bin, const std::string& cwd, const std::string& env, const std::string& args) {
    return RunCommand("cd '" + cwd + "' && env -u VARNELIA_DATA -u VARNELIA_SAVES SDL_VIDEODRIVER=offscreen "
                      "SDL_AUDIODRIVER=dummy " + env + " timeout 20 '" + bin + "' " + args + " 2>&1");
}

std::string ScratchFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : "";
}

// Every file the game cannot start without: a sprite loaded at start-up, the fade mask,
// the names file. Each stop prints one line naming the file and ends with code 1.
TEST(StartUp, AMissingRequiredFileIsNamedOnStandardErrorAndEndsWithCode1) {
    const struct {
        const char* remove;   // in the data set
        const char* named;    // as the message gives it
    } cases[] = {
        {"UI/onhelp.zef", "UI\\onhelp.zef"},
        {"skyline/mask.zef", "skyline\\mask.zef"},
        {"pl_data/namedataGB.par", "pl_data/namedataGB.par"},
    };
    const std::string saves = ScratchFolder("vn-start-saves-");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remove);
        const std::string data = CopyDataSet();
        ASSERT_FALSE(data.empty());
        ASSERT_TRUE(fs::remove(data + "/" + c.remove));
        const CommandRun r = RunGame(VN_GAME_BIN, "/", "", "--data '" + data + "' --saves '" + saves + "'");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        const std::string line = std::string("varnelia: cannot open required file ") + c.named + " (" + data + "/" +
                                 c.remove + ": No such file or directory)\n";
        EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
        fs::remove_all(data);
    }
    fs::remove_all(saves);
}

// Without a data set the game says where it looked and stops before opening a window.
TEST(StartUp, WithoutADataSetItSaysWhereItLookedAndStops) {
    // A copy of the program away from the build tree has no data folder beside it.
    const std::string lone = ScratchFolder("vn-start-lone-");
    ASSERT_TRUE(fs::copy_file(VN_GAME_BIN, lone + "/varnelia"));
    const struct {
        const char* env;
        const char* args;
        std::vector<std::string> places;
    } cases[] = {
        {"", "", {lone + "/data", fs::path(lone).parent_path().string() + "/share/varnelia", "/"}},
        {"VARNELIA_DATA=/nonexistent/data", "", {"/nonexistent/data"}},
        {"VARNELIA_DATA=/nonexistent/data", "--data /tmp/no/such/folder", {"/tmp/no/such/folder"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " " + c.args);
        const CommandRun r = RunGame(lone + "/varnelia", "/", c.env, c.args);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        std::string expect = "varnelia: no data set found; looked in:\n";
        for (const std::string& p : c.places) expect += "  " + p + "\n";
        EXPECT_EQ(r.output.rfind(expect, 0), 0u) << r.output;
    }
    fs::remove_all(lone);
}

// A slot and a profile saved into a save folder are where a restarted game finds them: the
// profile at start-up, the slot on the load screen's scan. The data set stays as built.
TEST(StartUp, SavesLiveInTheSaveFolderAndAreThereAfterARestart) {
    const std::string saves = ScratchFolder("vn-start-saves-");
    SetSaveFolder(saves);
    std::string why;
    ASSERT_TRUE(CreateSaveFolders(&why)) << why;
    std::memcpy(g_heroName, "Keeper", 6);
    g_storyScore = 4321;
    g_chapterId = 5;
    g_optionDifficulty = 2;
    g_equippedItemRow = g_equippedItemColumn = 4;
    ASSERT_TRUE(SaveGameSlot(0));
    ASSERT_TRUE(SaveCurrentProfile());
    SetSaveFolder("");
    for (const char* f : {"save/name.sav", "save/par.sav", "save/ini/name.sav", "save/ini/par.sav"})
        EXPECT_TRUE(fs::is_regular_file(saves + "/" + f)) << f;

    HeadlessRun r = RunHeadless(std::string("print g_storyScore g_optionDifficulty g_chapterId\n") +
                                    "until g_token == 1 max 1200\nuntil g_titleIntro == 0 max 300\n"
                                    "until g_fading == 0 max 100\nclick 400 286\n"
                                    "until g_token == 301 max 100\nprint g_slotUsed g_slotScore[0] g_slotChapter[0]\n",
                                "--saves " + saves);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Value("g_storyScore"), "4321");
    EXPECT_EQ(r.Value("g_optionDifficulty"), "2");
    EXPECT_EQ(r.Value("g_chapterId"), "5");
    EXPECT_EQ(r.Value("g_slotUsed"), "1 0 0 0");
    EXPECT_EQ(r.Value("g_slotScore[0]"), "4321");
    EXPECT_EQ(r.Value("g_slotChapter[0]"), "5");
    // Nothing of the run's saves went into the data set.
    for (const char* f : {"save/par.sav", "save/ini/par.sav"})
        EXPECT_FALSE(fs::exists(std::string(VN_DATA_DIR) + "/" + f)) << f;
    fs::remove_all(saves);
}

// A new player's save folder starts from the data set's profile, whose LAN side is a whole
// team with its keeper sixth; a profile of the player's own is kept byte for byte.
TEST(StartUp, ANewSaveFolderStartsFromTheDataSetsProfileAndAnOwnProfileIsKept) {
    const std::string fresh = ScratchFolder("vn-start-fresh-");
    HeadlessRun r = RunHeadless("print g_lanOwnLineup g_storyScore g_optionDifficulty\n", "--saves " + fresh);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Value("g_lanOwnLineup"), "72 79 71 76 74 70 73 75 77 78");
    EXPECT_EQ(r.Value("g_storyScore"), "9999") << "the rest as a game without a profile starts";
    EXPECT_EQ(r.Value("g_optionDifficulty"), "1");
    EXPECT_TRUE(fs::is_regular_file(fresh + "/save/ini/par.sav"));
    EXPECT_FALSE(fs::exists(fresh + "/save/ini/par.sav.seed"));

    const std::string own = ScratchFolder("vn-start-own-");
    fs::create_directories(own + "/save/ini");
    const std::string mine = "1 2 3 4 5 6 7 8 9 0 0 0 0 1200 4 4 3 2 20 21 22 23 24 25 26 27 28 29 ";
    std::ofstream(own + "/save/ini/par.sav") << mine;
    r = RunHeadless("print g_lanOwnLineup g_optionDifficulty\n", "--saves " + own);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Value("g_lanOwnLineup"), "20 21 22 23 24 25 26 27 28 29");
    EXPECT_EQ(r.Value("g_optionDifficulty"), "2");
    std::ifstream kept(own + "/save/ini/par.sav");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), mine);
    fs::remove_all(fresh);
    fs::remove_all(own);
}

}  // namespace
