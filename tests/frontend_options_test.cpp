// The options screen as a player meets it: the difficulty chosen there is the one the next
// exhibition plays at and the one the next start of the game reads back from the profile;
// clicks that change nothing stay silent; the choice lives for the run only; a visit to the
// help does not save, leaving for the title does, and a save that fails keeps the game and
// the old profile and says so on the title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runner_util.h"
#include "tests/sound_lines.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

const std::string kOpenTitle =
    "until g_token == 1 max 1200\n"
    "until g_titleIntro == 0 max 300\n"
    "until g_fading == 0 max 100\n";
const std::string kToOptions = kOpenTitle +
                               "click 400 420\n"
                               "until g_token == 200 max 100\n"
                               "until g_fading == 0 max 100\n"
                               "frames 1\n";
const std::string kOptionsToTitle =
    "rclick 400 300\n"
    "until g_token == 1 max 100\n"
    "until g_titleIntro == 0 max 300\n"
    "until g_fading == 0 max 100\n";
// From the title through team select (team 3 against team 9) and team setup to kick-off.
const std::string kTitleToKickOff =
    "click 400 150\nuntil g_token == 2 max 100\nuntil g_fading == 0 max 100\nframes 1\n"
    "mouse 480 420\nframes 1\nclick 480 420\nclick 580 520\n"
    "until g_token == 3 max 100\nuntil g_fading == 0 max 100\nframes 1\n"
    "click 300 35\nuntil g_token == 10 max 100\nuntil g_fading == 0 max 100\n";

// The badges' centres: easy, normal, hard.
constexpr int kBadgeX[3] = {374, 499, 624};

class SaveFolder {
public:
    SaveFolder() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("vn_options_" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    ~SaveFolder() { fs::remove_all(dir_); }
    std::string Arg() const { return "--saves " + dir_.string(); }
    fs::path Ini() const { return dir_ / "save" / "ini"; }

private:
    fs::path dir_;
};

int ValueOf(const HeadlessRun& r, const std::string& name) { return std::stoi(r.Value(name)); }

std::string ClickBadge(int d) { return "click " + std::to_string(kBadgeX[d]) + " 120\n"; }

TEST(OptionsRun, TheDifficultyChosenPlaysInTheNextExhibitionAndComesBackAfterARestart) {
    // The line-ups' magic points at kick-off are drawn by difficulty: easy gives team A a
    // nearly full gauge and team B nearly none, hard the other way round.
    struct Case {
        int difficulty;
        int aLow, aHigh, bLow, bHigh;
    };
    for (const Case c : {Case{0, 8000, 10000, 0, 1000}, Case{1, 3000, 6000, 3000, 6000}, Case{2, 0, 1000, 8000, 10000}}) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        SaveFolder saves;
        HeadlessRun first = RunHeadless(kToOptions + ClickBadge(c.difficulty) + kOptionsToTitle +
                                            "print g_optionDifficulty g_profileSaveFailed\n" + kTitleToKickOff +
                                            "print g_footballers[0].mp g_footballers[4].mp g_footballers[6].mp "
                                            "g_footballers[10].mp\nquit\n",
                                        saves.Arg());
        ASSERT_EQ(first.exitCode, 0) << first.output;
        EXPECT_EQ(ValueOf(first, "g_optionDifficulty"), c.difficulty);
        EXPECT_EQ(ValueOf(first, "g_profileSaveFailed"), 0);
        for (const char* a : {"g_footballers[0].mp", "g_footballers[4].mp"}) {
            EXPECT_GE(ValueOf(first, a), c.aLow) << a;
            EXPECT_LE(ValueOf(first, a), c.aHigh) << a;
        }
        for (const char* b : {"g_footballers[6].mp", "g_footballers[10].mp"}) {
            EXPECT_GE(ValueOf(first, b), c.bLow) << b;
            EXPECT_LE(ValueOf(first, b), c.bHigh) << b;
        }

        HeadlessRun again = RunHeadless(kOpenTitle + "print g_optionDifficulty\n" + kTitleToKickOff +
                                            "print g_footballers[0].mp g_footballers[6].mp\nquit\n",
                                        saves.Arg());
        ASSERT_EQ(again.exitCode, 0) << again.output;
        EXPECT_EQ(ValueOf(again, "g_optionDifficulty"), c.difficulty) << "read back from the profile";
        EXPECT_GE(ValueOf(again, "g_footballers[0].mp"), c.aLow);
        EXPECT_LE(ValueOf(again, "g_footballers[0].mp"), c.aHigh);
        EXPECT_GE(ValueOf(again, "g_footballers[6].mp"), c.bLow);
        EXPECT_LE(ValueOf(again, "g_footballers[6].mp"), c.bHigh);
    }
}

TEST(OptionsRun, OnlyClicksThatChangeSomethingSoundAndTheChoiceLivesForTheRunOnly) {
    SaveFolder saves;
    HeadlessRun r = RunHeadless(kToOptions + "sounds\n" +
                                    // Row 0 hovered already; between two badges, then the current one (normal).
                                    "mouse 420 120\nframes 1\nclick 420 120\nclick 499 120\nprint g_framesRun g_optionDifficulty\nsounds\n"
                                    "click 624 120\nprint g_framesRun g_optionDifficulty\nsounds\n"
                                    "mouse 420 530\nframes 1\nsounds\nclick 420 530\nclick 420 530\n"
                                    "print g_framesRun g_optionChoice\nsounds\n"
                                    // To the controls help and back: nothing is saved on the way.
                                    "mouse 581 431\nframes 1\nclick 581 431\nuntil g_token == 201 max 100\n"
                                    "until g_fading == 0 max 100\nprint g_framesRun g_helpReturnToken\n"
                                    "rclick 400 300\nuntil g_token == 200 max 100\nuntil g_fading == 0 max 100\n"
                                    "print g_framesRun g_optionChoice g_optionDifficulty\nquit\n",
                                saves.Arg());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Lines still = Block(r, 0);
    EXPECT_TRUE(Has(still, "g_optionDifficulty=1")) << r.output;
    EXPECT_FALSE(Has(still, Played(kSoundPick))) << "no difficulty sound";
    const Lines hard = Block(r, 1);
    EXPECT_TRUE(Has(hard, "g_optionDifficulty=2"));
    EXPECT_TRUE(Has(hard, Played(kSoundPick)));
    const Lines choice = Block(r, 2);
    EXPECT_TRUE(Has(choice, "g_optionChoice=1"));
    int ones = 0;
    for (const std::string& l : choice) ones += l == Played(kSoundPop);
    EXPECT_EQ(ones, 1) << "the second click on B changes nothing";
    EXPECT_TRUE(Has(Block(r, 3), "g_helpReturnToken=200"));
    const Lines back = Block(r, 4);
    EXPECT_TRUE(Has(back, "g_optionChoice=1"));
    EXPECT_TRUE(Has(back, "g_optionDifficulty=2"));
    // A new save folder starts from the data set's profile; the help road never writes it.
    std::ifstream seeded(saves.Ini() / "par.sav"), shipped(std::string(VN_DATA_DIR) + "/ini/profile.sav");
    std::stringstream seededText, shippedText;
    seededText << seeded.rdbuf();
    shippedText << shipped.rdbuf();
    EXPECT_EQ(seededText.str(), shippedText.str()) << "the help road does not save the profile";

    // A new start: the choice is A again; the difficulty was never saved.
    HeadlessRun next = RunHeadless(kToOptions + "print g_optionChoice g_optionDifficulty\nquit\n", saves.Arg());
    EXPECT_EQ(ValueOf(next, "g_optionChoice"), 0);
    EXPECT_EQ(ValueOf(next, "g_optionDifficulty"), 1);
}

TEST(OptionsRun, ARightButtonHeldIntoTheScreenDoesNotLeaveIt) {
    HeadlessRun r = RunHeadless(kOpenTitle + "mouse 400 420\nframes 1\nrdown\nclick 400 420\n"
                                             "until g_token == 200 max 100\nuntil g_fading == 0 max 100\nframes 5\n"
                                             "print g_token g_fading\nrup\nframes 1\nrdown\nframes 1\nprint g_nextToken g_fading\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("g_token=200\ng_fading=0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("g_nextToken=1\ng_fading=1"), std::string::npos) << r.output;
}

TEST(OptionsRun, AFailedSaveKeepsTheGameAndTheOldProfileAndTheTitleSaysSoForAWhile) {
    SaveFolder saves;
    HeadlessRun first = RunHeadless(kToOptions + ClickBadge(2) + kOptionsToTitle + "quit\n", saves.Arg());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::ifstream par(saves.Ini() / "par.sav");
    std::stringstream old;
    old << par.rdbuf();
    ASSERT_FALSE(old.str().empty());
    // The new profile cannot be written: its temporary file's place is taken by a folder.
    fs::create_directories(saves.Ini() / "par.sav.tmp" / "keep");

    HeadlessRun r = RunHeadless(kToOptions + ClickBadge(0) +
                                    "rclick 400 300\nuntil g_token == 1 max 100\nuntil g_fading == 0 max 100\n"
                                    "frames 1\nprint g_framesRun g_profileSaveFailed g_optionDifficulty\ndraws\n"
                                    "frames 240\nprint g_framesRun g_profileSaveFailed g_token\ndraws\nquit\n",
                                saves.Arg());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Lines told = Block(r, 0);
    EXPECT_TRUE(Has(told, "g_profileSaveFailed=1"));
    EXPECT_TRUE(Has(told, "g_optionDifficulty=0")) << "the choice stays in force for this run";
    auto line = [](const Lines& lines) {
        for (const std::string& l : lines)
            if (l.rfind("text ", 0) == 0 && l.find(" at 150 90 colour ffff4040") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(line(told)) << "the title tells the player";
    const Lines later = Block(r, 1);
    EXPECT_TRUE(Has(later, "g_profileSaveFailed=0"));
    EXPECT_TRUE(Has(later, "g_token=1"));
    EXPECT_FALSE(line(later)) << "the line goes after a while";

    std::ifstream kept(saves.Ini() / "par.sav");
    std::stringstream now;
    now << kept.rdbuf();
    EXPECT_EQ(now.str(), old.str()) << "the old profile is intact";
    HeadlessRun next = RunHeadless(kOpenTitle + "print g_optionDifficulty\nquit\n", saves.Arg());
    EXPECT_EQ(ValueOf(next, "g_optionDifficulty"), 2);
}

TEST(OptionsRun, TheScreenShowsTheChosenBadgeAndChoiceBrightAndTheOthersDimmed) {
    // Named by process, so suites run side by side never share the picture.
    const std::string shot =
        (fs::temp_directory_path() / ("vn_options_shot_" + std::to_string(getpid()) + ".png")).string();
    HeadlessRun r = RunHeadless(kToOptions + ClickBadge(2) + "mouse 420 530\nframes 1\nclick 420 530\nframes 1\n"
                                                              "screenshot " + shot + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Screenshot s;
    ASSERT_TRUE(s.Load(shot));
    fs::remove(shot);
    // A vivid colour: a chosen badge at full alpha; the dimmed ones keep none.
    auto vivid = [&](int cx) {
        return s.Count(cx - 35, 88, cx + 35, 160, [](Rgb p) {
            const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
            return hi > 170 && hi - lo > 90;
        });
    };
    EXPECT_GT(vivid(kBadgeX[2]), 1000) << "hard is chosen";
    EXPECT_LT(vivid(kBadgeX[0]), 200);
    EXPECT_LT(vivid(kBadgeX[1]), 200);
    // The chosen box B is dark, under its white letter; A and C are light, under black ones.
    auto dark = [&](int left) {
        return s.Count(left, 556, left + 50, 564, [](Rgb p) { return std::max({p.r, p.g, p.b}) < 60; });
    };
    auto light = [&](int left) {
        return s.Count(left, 556, left + 50, 564, [](Rgb p) { return std::min({p.r, p.g, p.b}) > 200; });
    };
    EXPECT_GT(dark(395), 250) << "B";
    EXPECT_GT(light(305), 250) << "A is not chosen";
    EXPECT_GT(light(485), 250) << "C is not chosen";
    EXPECT_LT(dark(305) + dark(485), 20);
}

}  // namespace

// The ball the options screen turns in front of its last two rows shows whole: no row's
// highlight and no button covers it. Its disc (about (675, 499), 75 pixels round) shows the
// ball's white and dark patches, not the panels' blue.
TEST(OptionsScreen, TheTurningBallShowsWholeInFrontOfTheRows) {
    for (const char* mouse : {"mouse 400 320\n", "mouse 580 432\n", "mouse 700 540\n"}) {
        const std::string shot = "/tmp/vn-options-ball-" + std::to_string(getpid()) + ".png";
        const HeadlessRun r = RunHeadless(kToOptions + mouse + "frames 5\nscreenshot " + shot + "\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        Screenshot s;
        ASSERT_TRUE(s.Load(shot));
        std::filesystem::remove(shot);
        int inDisc = 0, ball = 0;
        for (int y = 499 - 70; y <= 499 + 70; ++y)
            for (int x = 675 - 70; x <= 675 + 70; ++x) {
                if ((x - 675) * (x - 675) + (y - 499) * (y - 499) > 70 * 70) continue;
                ++inDisc;
                const Rgb c = s.At(x, y);
                // The ball's white and dark patches are grey; the panels and buttons are blue.
                ball += std::abs(c.r - c.b) < 40 && std::abs(c.g - c.b) < 40;
            }
        EXPECT_GT(ball, inDisc * 95 / 100) << mouse;
    }
}

