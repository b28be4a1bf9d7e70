// The story's road as a player plays it through the headless runner: a new story played in
// one run through its three chapters, their matches with their whole clocks, talks and cards,
// a friendly before the third chapter's match, to the ending and the title; from saved games
// the third chapter ending in the ending, the eighth chapter's half time without a talk and a
// friendly match from the hub and back; saving in the hub through the save screen and loading
// that slot from the title in a second run, and a save into a folder the player may not write.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/page_file.h"
#include "data/profile.h"
#include "frontend/save_load.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "story/dialogue_scene.h"
#include "story/story_hub.h"
#include "tests/core_test_device.h"
#include "tests/runner_util.h"
#include "tests/save_test_util.h"
#include "tests/sound_lines.h"

namespace fs = std::filesystem;

namespace {

// ---- Script pieces -------------------------------------------------------------------------

// The hub's rows by the middle of their rectangles (x 400).
constexpr int kHubRowY[5] = {107, 180, 252, 324, 396};
// The slot panels' middles on the save and load screens.
constexpr int kSlotY[4] = {155, 265, 373, 482};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A row of the hub taken with the held left button.
std::string TakeHubRow(int row) {
    return "mouse 400 " + std::to_string(kHubRowY[row]) + "\nldown\nframes 1\nlup\n";
}

// A new story: creation with the offered hero, card 1 by a click, the intro's 78 pages.
const std::string kNewStoryToTheHub = std::string(kRoadToChapterOneIntro) +
                                      Repeat("press 13\n", 84) +
                                      "until g_token == 50 max 100\n"
                                      "until g_fading == 0 max 100\n";


// A used slot loaded by double click, into the hub.
std::string LoadSlotIntoTheHub(int slot) {
    return std::string(kRoadToLoadScreen) + "mouse 400 " + std::to_string(kSlotY[slot - 1]) +
           "\nframes 1\ndblclick\nframes 1\n"
           "until g_token == 50 max 200\n"
           "until g_fading == 0 max 100\n";
}

// Team setup's start button, into the running match.
const std::string kStartTheMatch =
    "until g_fading == 0 max 100\n"
    "frames 1\n"
    "click 300 35\n"
    "until g_token == 10 max 100\n"
    "until g_fading == 0 max 100\n";

// One half as the scripted human plays it: he holds C (his player shoots whenever he has the
// ball) and clicks the right button now and then, which leaves each goal screen and, at full
// time, the result screen. The right button turns no dialogue page and does not leave team
// setup at half time, so the half may end early in the script: the rest of it waits there.
// A half is 8,100 frames; the chunks cover it with its goal screens and to spare. With
// `winning`, the story's match is won whatever the computer did in the first half: the
// developer switches on, F1 at the kick-off stops the computer's players, and O scores for
// the hero's side in each of the first thirty chunks. `everyChunk` runs at the kick-off and
// after every chunk (a print of what the half shows).
std::string PlayHalf(bool winning, const std::string& everyChunk = "") {
    std::string s = everyChunk + "keydown 67\n";
    if (winning) s += "developer on\npress 112\n" + Repeat("frames 30\nrclick 790 590\n" + everyChunk + "press 79\n", 30);
    s += Repeat("frames 30\nrclick 790 590\n" + everyChunk, winning ? 345 : 375);
    return s + "keyup 67\n";
}

// Pages of a dialogue scene, one Enter each, with a few to spare (those fall in its fade).
std::string TurnPages(int pages) { return Repeat("press 13\n", pages + 5); }

// ---- Output ----------------------------------------------------------------------------------

// A name's value in a block; empty when it was not printed there.
std::string In(const std::vector<std::string>& block, const std::string& name) {
    for (const std::string& l : block)
        if (l.rfind(name + "=", 0) == 0) return l.substr(name.size() + 1);
    return "";
}

std::vector<int> Ints(const std::string& s) {
    std::vector<int> out;
    std::istringstream in(s);
    for (int v; in >> v;) out.push_back(v);
    return out;
}

// The score as the runner prints g_goals.
struct Score {
    int teamA = -1, teamB = -1;
};
Score ScoreOf(const std::string& printed) {
    Score g;
    std::sscanf(printed.c_str(), "teamA:%d teamB:%d", &g.teamA, &g.teamB);
    return g;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// ---- Saved stories as fixtures ---------------------------------------------------------------

struct Story {
    const char* name;
    int32_t score, chapter, difficulty, itemRow, itemColumn;
    int32_t firstStat;  // the nine base stats count up from it
};

// The name as the runner prints it: its six bytes.
std::string NameBytes(const char* name) {
    std::string out;
    for (int i = 0; i < 6; ++i) out += (i ? " " : "") + std::to_string((unsigned char)name[i]);
    return out;
}

std::string StatsOf(const Story& s) {
    std::string out;
    for (int i = 0; i < 9; ++i) out += (i ? " " : "") + std::to_string(s.firstStat + i);
    return out;
}

// A folder of the player's saves, written by the game's own save, removed at the end.
class StoryFolder {
public:
    StoryFolder() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("vn_story_road_" + std::to_string(rd()));
        fs::create_directories(dir_ / "save" / "ini");
    }
    ~StoryFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& path() const { return dir_; }
    std::string Arg() const { return "--saves " + dir_.string(); }

    // Slot 1 to 4 holding the story; the story in play is put back afterwards.
    bool Write(int slot, const Story& s) const {
        char name[6];
        int32_t stats[9];
        std::memcpy(name, g_heroName, 6);
        std::memcpy(stats, g_heroBaseStats, sizeof stats);
        const int32_t kept[6] = {g_storyScore, g_chapterId, g_storyDifficulty, g_equippedItemRow,
                                 g_equippedItemColumn, g_heroPosition};
        std::memcpy(g_heroName, s.name, 6);
        for (int i = 0; i < 9; ++i) g_heroBaseStats[i] = s.firstStat + i;
        g_storyScore = s.score;
        g_chapterId = s.chapter;
        g_storyDifficulty = s.difficulty;
        g_equippedItemRow = s.itemRow;
        g_equippedItemColumn = s.itemColumn;
        g_heroPosition = 1;
        const LocalTime t = KnownSaveTime();
        SetFakeLocalTime(&t);
        SetSaveFolder(dir_.string());
        const bool ok = SaveGameSlot(slot - 1);
        SetSaveFolder("");
        SetFakeLocalTime(nullptr);
        std::memcpy(g_heroName, name, 6);
        std::memcpy(g_heroBaseStats, stats, sizeof stats);
        g_storyScore = kept[0];
        g_chapterId = kept[1];
        g_storyDifficulty = kept[2];
        g_equippedItemRow = kept[3];
        g_equippedItemColumn = kept[4];
        g_heroPosition = kept[5];
        return ok;
    }

private:
    fs::path dir_;
};

const Story kThirdChapter = {"Runner", 3000, 4, 2, 2, 1, 31};
const Story kOldStory = {"Oldone", 100, 5, 0, 4, 4, 11};

constexpr int kChapterOnePrize = 100, kChapterThreePrize = 500, kChapterEightPrize = 1800, kTeamThreePrize = 200;

}  // namespace

// ---- The story played whole -----------------------------------------------------------------

namespace {

// What a script prints between chunks of play: where the player is, the clock and the score.
const std::string kSample =
    "print g_token g_chapterId g_chapterMatch g_friendlyMatch g_firstHalf g_clock.minutes g_clock.seconds "
    "g_goals.teamA g_goals.teamB\n";

struct Sample {
    int token = 0, chapter = 0;
    bool chapterMatch = false, friendly = false, firstHalf = false;
    int minutes = 0, seconds = 0, goalsA = 0, goalsB = 0;
};

// The samples of a run in order; each ends with its last name.
std::vector<Sample> Samples(const HeadlessRun& r) {
    std::vector<Sample> out;
    Sample s;
    for (const std::string& l : r.lines) {
        const size_t eq = l.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = l.substr(0, eq);
        const int v = std::atoi(l.c_str() + eq + 1);
        if (name == "g_token") s.token = v;
        else if (name == "g_chapterId") s.chapter = v;
        else if (name == "g_chapterMatch") s.chapterMatch = v != 0;
        else if (name == "g_friendlyMatch") s.friendly = v != 0;
        else if (name == "g_firstHalf") s.firstHalf = v != 0;
        else if (name == "g_clock.minutes") s.minutes = v;
        else if (name == "g_clock.seconds") s.seconds = v;
        else if (name == "g_goals.teamA") s.goalsA = v;
        else if (name == "g_goals.teamB") {
            s.goalsB = v;
            out.push_back(s);
        }
    }
    return out;
}

// The samples of one match: a chapter's own match or a friendly played in that chapter.
std::vector<Sample> MatchSamples(const std::vector<Sample>& all, int chapter, bool friendly) {
    std::vector<Sample> out;
    for (const Sample& s : all)
        if (s.chapter == chapter && (friendly ? s.friendly : s.chapterMatch)) out.push_back(s);
    return out;
}

// The clock of one match as a player watches it: the first half starts at 0:00 and runs
// through every minute to 45:00, where the match stops for the half-time screen; the second
// half starts at 45 and runs through every minute to 90:00, where it stops for the result.
void ExpectTheWholeClock(const std::vector<Sample>& match, int halfTimeScreen, const std::string& which) {
    SCOPED_TRACE(which);
    const auto kickOff = std::find_if(match.begin(), match.end(), [](const Sample& s) { return s.token == 10; });
    ASSERT_TRUE(kickOff != match.end()) << "never on the pitch";
    EXPECT_TRUE(kickOff->firstHalf && kickOff->minutes == 0)
        << "kicked off at " << kickOff->minutes << ":" << kickOff->seconds << " in the "
        << (kickOff->firstHalf ? "first" : "second") << " half";
    std::vector<Sample> halves[2];
    size_t halfTimeAt = 0, fullTimeAt = 0;
    for (size_t k = 0; k < match.size(); ++k) {
        const Sample& s = match[k];
        // The pause and the goal screen stop the clock within a half.
        const bool inTheMatch = s.token == 10 || s.token == 11 || s.token == 12;
        if (s.token == 10) halves[s.firstHalf ? 0 : 1].push_back(s);
        if (!halfTimeAt && halves[1].empty() && s.token == halfTimeScreen) halfTimeAt = k;
        if (!halves[1].empty() && !inTheMatch && !fullTimeAt) fullTimeAt = k;
    }
    ASSERT_FALSE(halves[0].empty()) << "no first half";
    ASSERT_FALSE(halves[1].empty()) << "no second half";
    const int from[2] = {0, 45}, to[2] = {45, 90};
    for (int h = 0; h < 2; ++h) {
        const std::vector<Sample>& half = halves[h];
        EXPECT_EQ(half.front().minutes, from[h]) << "half " << h + 1 << " starts at " << half.front().minutes << ":"
                                                 << half.front().seconds;
        std::vector<bool> seen(91, false);
        for (size_t k = 0; k < half.size(); ++k) {
            ASSERT_GE(half[k].minutes, from[h]);
            ASSERT_LE(half[k].minutes, to[h]);
            seen[(size_t)half[k].minutes] = true;
            if (k) {
                EXPECT_GE(half[k].minutes * 60 + half[k].seconds, half[k - 1].minutes * 60 + half[k - 1].seconds);
            }
        }
        for (int m = from[h]; m < to[h]; ++m) EXPECT_TRUE(seen[(size_t)m]) << "half " << h + 1 << " skipped minute " << m;
    }
    ASSERT_NE(halfTimeAt, 0u) << "no half-time screen " << halfTimeScreen;
    EXPECT_EQ(match[halfTimeAt].minutes, 45);
    EXPECT_EQ(match[halfTimeAt].seconds, 0);
    ASSERT_NE(fullTimeAt, 0u) << "no full time";
    EXPECT_EQ(match[fullTimeAt].minutes, 90);
    EXPECT_EQ(match[fullTimeAt].seconds, 0);
}

int Pages(int scene) { return FindDialogueScene(scene)->pageCount; }

// A dialogue scene read page by page from its fade-in, into the screen that follows it.
std::string ReadTheScene(int scene, int next) {
    return "until g_fading == 0 max 100\n" + TurnPages(Pages(scene)) + "until g_token == " + std::to_string(next) +
           " max 100\n";
}

// A chapter card taken by a click, and its intro read, into the hub.
std::string CardAndIntroIntoTheHub(int intro) {
    return "until g_fading == 0 max 100\nframes 1\nclick 400 300\nuntil g_token == " + std::to_string(intro) +
           " max 100\n" + ReadTheScene(intro, 50) + "until g_fading == 0 max 100\n";
}

// F1 switches the computer's players on and off (a developer key); the winning halves switch
// them off, so the next first half switches them on again.
const std::string kComputerOn = "press 112\n";

}  // namespace

// The story played as a new player plays it, in one run: creation, chapter 1's card, intro and
// hub; its match (the first half, the half-time talk, team setup, the second half won) and
// its after-match scene; the card of chapter 2 (id 3), its intro, its hub and its match played
// whole and won; chapter 3 (id 4), where the player first plays a friendly from the hub and
// then the chapter's match; its after-match scene, the ending and the title. Every match
// runs its whole clock from 0:00, and each prize joins the story score once.
TEST(StoryRoad, TheWholeStoryInOneRunEveryMatchWithItsWholeClockToTheEndingAndTheTitle) {
    const std::string chapterOne =
        "print g_framesRun\nprint g_chapterId g_storyScore\n" + TakeHubRow(0) +
        "until g_token == 3 max 100\n"
        "print g_framesRun\nprint g_teamAId g_teamBId g_chapterMatch\n" +
        kStartTheMatch + PlayHalf(false, kSample) +
        "print g_framesRun\nprint g_token g_halfFlags g_goals\n" + ReadTheScene(52, 3) +
        "print g_framesRun\nprint g_halfFlags g_firstHalf g_goals\n" + kStartTheMatch + "sounds\n" +
        "print g_framesRun\n" + PlayHalf(true, kSample) +
        "print g_framesRun\nsounds\n"
        "print g_framesRun\nprint g_token g_goals g_lastPrize g_storyScore\n" +
        ReadTheScene(53, 30) + "print g_framesRun\nprint g_chapterId g_storyScore\n" + CardAndIntroIntoTheHub(54);
    const std::string chapterTwo =
        "print g_framesRun\nprint g_token g_chapterId g_storyScore\n" + TakeHubRow(0) +
        "until g_token == 3 max 100\n"
        "print g_framesRun\nprint g_teamBId\n" +
        kStartTheMatch + kComputerOn + PlayHalf(false, kSample) +
        "print g_framesRun\nprint g_token g_halfFlags\n" + ReadTheScene(55, 3) + kStartTheMatch + "sounds\n" +
        "print g_framesRun\n" + PlayHalf(true, kSample) +
        "print g_framesRun\nsounds\n"
        "print g_framesRun\nprint g_token g_goals g_lastPrize g_storyScore\n" +
        ReadTheScene(56, 30) + "print g_framesRun\nprint g_chapterId g_storyScore\n" + CardAndIntroIntoTheHub(57);
    // The friendly against team 3, one of the three the story has opened by now.
    const std::string friendly =
        "print g_framesRun\nprint g_token g_chapterId g_storyScore\n" + TakeHubRow(2) +
        "until g_token == 2 max 100\n"
        "until g_fading == 0 max 100\n"
        "frames 1\n"
        "mouse 480 420\nframes 1\nclick 480 420\n"
        "until g_token == 3 max 100\n"
        "print g_framesRun\nprint g_teamBId g_friendlyMatch g_chapterMatch\n" +
        kStartTheMatch + kComputerOn + PlayHalf(false, kSample) + "print g_framesRun\nprint g_token g_halfFlags\n" +
        kStartTheMatch + PlayHalf(false, kSample) +
        "until g_token == 50 max 100\n"
        "until g_fading == 0 max 100\n"
        "print g_framesRun\nprint g_token g_chapterId g_friendlyMatch g_lastPrize g_storyScore\n";
    const std::string chapterThree =
        TakeHubRow(0) + "until g_token == 3 max 100\n" + "print g_framesRun\nprint g_teamBId g_chapterMatch\n" +
        kStartTheMatch + PlayHalf(false, kSample) + "print g_framesRun\nprint g_token\n" + ReadTheScene(58, 3) +
        kStartTheMatch + "sounds\n" + "print g_framesRun\n" + PlayHalf(true, kSample) +
        "print g_framesRun\nsounds\n"
        "print g_framesRun\nprint g_token g_goals g_lastPrize g_storyScore\n" +
        ReadTheScene(59, 999) +
        "until g_fading == 0 max 100\n"
        "print g_framesRun\nprint g_token g_endingBg\n"
        "frames 30\n"
        "press 13\n"
        "until g_token == 1 max 100\n"
        "print g_framesRun\nprint g_token g_endingBg g_chapterId g_storyScore\n";
    const HeadlessRun r =
        RunHeadless(kNewStoryToTheHub + chapterOne + chapterTwo + friendly + chapterThree, "--seed 1");
    // Where the road broke off, the clocks tell why.
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    const std::vector<Sample> samples = Samples(r);
    const struct {
        int chapter;
        bool friendly;
        int halfTimeScreen;
        const char* which;
    } kMatches[] = {
        {1, false, 52, "chapter 1's match"},
        {3, false, 55, "chapter 2's match"},
        {4, true, 3, "the friendly of chapter 3"},
        {4, false, 58, "chapter 3's match"},
    };
    std::vector<Sample> last;  // each match's last sample: its final score
    for (const auto& m : kMatches) {
        const std::vector<Sample> match = MatchSamples(samples, m.chapter, m.friendly);
        ExpectTheWholeClock(match, m.halfTimeScreen, m.which);
        ASSERT_FALSE(match.empty()) << m.which;
        last.push_back(match.back());
        if (!m.friendly) {
            EXPECT_GT(match.back().goalsA, match.back().goalsB) << "the hero's side won " << m.which;
        }
    }
    ASSERT_EQ(r.exitCode, 0);
    std::vector<std::vector<std::string>> b;
    for (int k = 0; k < 26; ++k) b.push_back(Block(r, k));
    auto prize = [](const Sample& final, int reward) {
        return (final.goalsA > final.goalsB ? reward : reward / 5) + final.goalsA * reward / 10;
    };

    // Chapter 1: its hub with a new hero's score, its match of the hero's team 0 against the
    // chapter's own team 1, to its half-time talk and on through team setup at half time,
    // the score kept.
    EXPECT_EQ(In(b[0], "g_chapterId"), "1");
    EXPECT_EQ(In(b[0], "g_storyScore"), "0");
    EXPECT_EQ(In(b[1], "g_teamAId"), "0");
    EXPECT_EQ(In(b[1], "g_teamBId"), "1");
    EXPECT_EQ(In(b[1], "g_chapterMatch"), "1");
    EXPECT_EQ(In(b[2], "g_token"), "52");
    EXPECT_EQ(In(b[2], "g_halfFlags"), "halfTime:1 fullTime:0");
    EXPECT_EQ(In(b[3], "g_halfFlags"), "halfTime:1 fullTime:0");
    EXPECT_EQ(In(b[3], "g_goals"), In(b[2], "g_goals"));
    // Won, with the win's jingle; the prize joins the score on the way into the after-match
    // scene, which leads to the card of chapter 2, id 3.
    EXPECT_TRUE(Has(b[5], Played(kSoundWinJingle)));
    EXPECT_FALSE(Has(b[5], Played(kSoundLoseJingle)));
    EXPECT_EQ(In(b[6], "g_token"), "53");
    int score = prize(last[0], kChapterOnePrize);
    EXPECT_EQ(In(b[6], "g_lastPrize"), std::to_string(score));
    EXPECT_EQ(In(b[6], "g_storyScore"), std::to_string(score)) << "added once, on the way into the scene";
    EXPECT_EQ(In(b[7], "g_chapterId"), "3");
    EXPECT_EQ(In(b[7], "g_storyScore"), std::to_string(score));

    // Chapter 2: its intro leads to its hub, whose match against team 3 goes through its own
    // half-time talk; won, on to the card of chapter 3.
    EXPECT_EQ(In(b[8], "g_token"), "50");
    EXPECT_EQ(In(b[8], "g_chapterId"), "3");
    EXPECT_EQ(In(b[9], "g_teamBId"), "3");
    EXPECT_EQ(In(b[10], "g_token"), "55");
    EXPECT_EQ(In(b[10], "g_halfFlags"), "halfTime:1 fullTime:0");
    EXPECT_TRUE(Has(b[12], Played(kSoundWinJingle)));
    EXPECT_EQ(In(b[13], "g_token"), "56");
    score += prize(last[1], kTeamThreePrize);
    EXPECT_EQ(In(b[13], "g_storyScore"), std::to_string(score));
    EXPECT_EQ(In(b[14], "g_chapterId"), "4");

    // Chapter 3: a friendly from its hub, half time in team setup without a talk, back to the
    // hub with its prize, won or lost; then the chapter's own match against team 4.
    EXPECT_EQ(In(b[15], "g_token"), "50");
    EXPECT_EQ(In(b[15], "g_chapterId"), "4");
    EXPECT_EQ(In(b[16], "g_teamBId"), "3");
    EXPECT_EQ(In(b[16], "g_friendlyMatch"), "1");
    EXPECT_EQ(In(b[16], "g_chapterMatch"), "0");
    EXPECT_EQ(In(b[17], "g_token"), "3");
    EXPECT_EQ(In(b[18], "g_token"), "50");
    EXPECT_EQ(In(b[18], "g_chapterId"), "4");
    EXPECT_EQ(In(b[18], "g_friendlyMatch"), "0");
    score += prize(last[2], kTeamThreePrize);
    EXPECT_EQ(In(b[18], "g_storyScore"), std::to_string(score));
    EXPECT_EQ(In(b[19], "g_teamBId"), "4");
    EXPECT_EQ(In(b[19], "g_chapterMatch"), "1");
    EXPECT_EQ(In(b[20], "g_token"), "58");
    EXPECT_TRUE(Has(b[22], Played(kSoundWinJingle)));
    EXPECT_EQ(In(b[23], "g_token"), "59");
    score += prize(last[3], kChapterThreePrize);
    EXPECT_EQ(In(b[23], "g_storyScore"), std::to_string(score));

    // Its after-match scene leads to the ending, and Enter there to the title, which frees the
    // ending's picture; the story's chapter and score stay as they were.
    EXPECT_EQ(In(b[24], "g_token"), "999");
    EXPECT_NE(In(b[24], "g_endingBg"), "0");
    EXPECT_EQ(In(b[25], "g_token"), "1");
    EXPECT_EQ(In(b[25], "g_endingBg"), "0");
    EXPECT_EQ(In(b[25], "g_chapterId"), "4");
    EXPECT_EQ(In(b[25], "g_storyScore"), std::to_string(score));
}

// The story's third chapter (id 4, reached here through a saved slot): its match against
// team 4 with the half-time scene 58, the won result, the post-match scene 59, which leads to
// the ending instead of a card; Enter there returns to the title.
TEST(StoryRoad, TheThirdChapterEndsInTheEndingAndEnterThereReturnsToTheTitle) {
    StoryFolder saves;
    ASSERT_TRUE(saves.Write(1, kThirdChapter));
    const std::string script = LoadSlotIntoTheHub(1) + "print g_framesRun\nprint g_chapterId g_storyScore\n" +
                               TakeHubRow(0) + "until g_token == 3 max 100\n" +
                               "print g_framesRun\nprint g_teamAId g_teamBId\n" + kStartTheMatch +
                               PlayHalf(false) + "print g_framesRun\nprint g_token\n" +
                               "until g_fading == 0 max 100\n" + TurnPages(37) + "until g_token == 3 max 100\n" +
                               kStartTheMatch + PlayHalf(true) +
                               "print g_framesRun\nprint g_token g_goals g_lastPrize g_storyScore\n" +
                               "until g_fading == 0 max 100\n" + TurnPages(44) +
                               "until g_token == 999 max 100\n"
                               "until g_fading == 0 max 100\n"
                               "print g_framesRun\nprint g_token g_endingBg\n"
                               "frames 30\n"
                               "print g_framesRun\nprint g_token\n"
                               "press 13\n"
                               "until g_token == 1 max 100\n"
                               "print g_framesRun\nprint g_endingBg g_chapterId g_storyScore\n";
    const HeadlessRun r = RunHeadless(script, "--seed 3 " + saves.Arg());
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    std::vector<std::vector<std::string>> b;
    for (int k = 0; k < 7; ++k) b.push_back(Block(r, k));
    EXPECT_EQ(In(b[0], "g_chapterId"), "4");
    EXPECT_EQ(In(b[0], "g_storyScore"), std::to_string(kThirdChapter.score));
    EXPECT_EQ(In(b[1], "g_teamAId"), "0");
    EXPECT_EQ(In(b[1], "g_teamBId"), "4");
    EXPECT_EQ(In(b[2], "g_token"), "58");
    EXPECT_EQ(In(b[3], "g_token"), "59");
    const Score goals = ScoreOf(In(b[3], "g_goals"));
    EXPECT_GT(goals.teamA, goals.teamB);
    const int prize = kChapterThreePrize + goals.teamA * kChapterThreePrize / 10;
    EXPECT_EQ(In(b[3], "g_lastPrize"), std::to_string(prize));
    EXPECT_EQ(In(b[3], "g_storyScore"), std::to_string(kThirdChapter.score + prize));
    // The ending waits for Enter with its picture; the title frees it.
    EXPECT_EQ(In(b[4], "g_token"), "999");
    EXPECT_NE(In(b[4], "g_endingBg"), "0");
    EXPECT_EQ(In(b[5], "g_token"), "999") << "the ending stays until Enter";
    EXPECT_EQ(In(b[6], "g_endingBg"), "0");
    EXPECT_EQ(In(b[6], "g_chapterId"), "4");
}

// A friendly match from the hub of the third chapter: team select offers only teams 0, 1 and 3
// for the opponent with the hero's team fixed as team A, then team setup, both halves (half
// time in team setup, no scene), the result, and back to the hub, lost or won: the prize
// joins the story score once and the chapter stays.
TEST(StoryRoad, AFriendlyMatchFromTheHubReturnsToTheHubWithItsPrizeAdded) {
    StoryFolder saves;
    ASSERT_TRUE(saves.Write(1, kThirdChapter));
    const std::string script = LoadSlotIntoTheHub(1) + TakeHubRow(2) +
                               "until g_token == 2 max 100\n"
                               "until g_fading == 0 max 100\n"
                               "frames 1\n"
                               "print g_framesRun\nprint g_teamAId g_pickingFirstTeam g_teamAvailable g_friendlyMatch\n"
                               "mouse 580 420\nframes 1\nclick 580 420\nframes 2\n"  // team 4: closed
                               "print g_framesRun\nprint g_token g_fading\n"
                               "mouse 480 420\nframes 1\nclick 480 420\n"  // team 3
                               "until g_token == 3 max 100\n"
                               "print g_framesRun\nprint g_teamAId g_teamBId g_friendlyMatch g_chapterMatch\n" +
                               kStartTheMatch + PlayHalf(false) + "print g_framesRun\nprint g_token g_halfFlags\n" +
                               kStartTheMatch + "sounds\n" + PlayHalf(false) +
                               "print g_framesRun\nsounds\n"
                               "print g_framesRun\nprint g_token g_lastPrize g_storyScore g_chapterId g_friendlyMatch "
                               "g_goals g_footballers[0]\n";
    const HeadlessRun r = RunHeadless(script, "--seed 2 " + saves.Arg());
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    std::vector<std::vector<std::string>> b;
    for (int k = 0; k < 7; ++k) b.push_back(Block(r, k));
    EXPECT_EQ(In(b[0], "g_teamAId"), "0");
    EXPECT_EQ(In(b[0], "g_pickingFirstTeam"), "0") << "the first pick is skipped";
    EXPECT_EQ(In(b[0], "g_teamAvailable"), "1 1 0 1 0 0 0 0 0 0");
    EXPECT_EQ(In(b[1], "g_token"), "2") << "a closed team is not taken";
    EXPECT_EQ(In(b[1], "g_fading"), "0");
    EXPECT_EQ(In(b[2], "g_teamAId"), "0");
    EXPECT_EQ(In(b[2], "g_teamBId"), "3");
    EXPECT_EQ(In(b[2], "g_friendlyMatch"), "1");
    EXPECT_EQ(In(b[2], "g_chapterMatch"), "0");
    EXPECT_EQ(In(b[3], "g_token"), "3") << "half time in team setup";
    EXPECT_EQ(In(b[3], "g_halfFlags"), "halfTime:1 fullTime:0");
    EXPECT_TRUE(Has(b[4], Played(kSoundWinJingle)) || Has(b[4], Played(kSoundLoseJingle))) << "the result's jingle";
    // Back in the hub, which cleared the match kinds and the goals.
    EXPECT_EQ(In(b[5], "g_token"), "50");
    EXPECT_EQ(In(b[5], "g_chapterId"), "4");
    EXPECT_EQ(In(b[5], "g_friendlyMatch"), "0");
    EXPECT_EQ(In(b[5], "g_goals"), "teamA:0 teamB:0");
    EXPECT_EQ(In(b[5], "g_footballers[0]"), "none");
    const int prize = std::atoi(In(b[5], "g_lastPrize").c_str());
    EXPECT_GE(prize, kTeamThreePrize / 5) << "a friendly's prize, lost or won";
    EXPECT_EQ(prize % (kTeamThreePrize / 10), 0) << prize;
    EXPECT_EQ(In(b[5], "g_storyScore"), std::to_string(kThirdChapter.score + prize));
}

namespace {

// On the save screen with the panels scaled in, from a hub reached by loading slot `from`
// and after what the player does there first.
std::string HubToTheSaveScreen(int from, const std::string& inTheHub = "") {
    return LoadSlotIntoTheHub(from) + inTheHub + TakeHubRow(3) +
           "until g_token == 300 max 100\n"
           "until g_fading == 0 max 100\n"
           "until g_slotIntroRunning == 0 max 100\n";
}

// Into the item screen and back: a click on the open item of row 1, column 1 puts it on,
// Backspace returns to the hub.
const std::string kWearAnItem = TakeHubRow(1) +
                                "until g_token == 100 max 100\n"
                                "until g_fading == 0 max 100\n"
                                "frames 1\n"
                                "mouse 554 177\nframes 1\nclick 554 177\nframes 1\n"
                                "press 8\n"
                                "until g_token == 50 max 100\n"
                                "until g_fading == 0 max 100\n";

std::string OverSlot(int slot) { return "mouse 400 " + std::to_string(kSlotY[slot - 1]) + "\nframes 1\n"; }

// The overwrite question's answers, by their middles.
const std::string kYes = "click 400 320\n", kNo = "click 400 377\n";

}  // namespace

// Saving in the hub, after putting on another item in the item screen: a double click into an
// empty slot writes it at once, silently; a double click on a used slot asks first, and "no"
// (the back sound) keeps it while "yes" (the page chime) overwrites it; the right button goes back to the
// hub. A second run loads the overwritten slot from the title: hero, score, chapter,
// difficulty and the new item as they were saved.
TEST(StoryRoad, SavingInTheHubThroughTheSaveScreenAndLoadingItInASecondRun) {
    StoryFolder saves;
    ASSERT_TRUE(saves.Write(1, kOldStory));
    ASSERT_TRUE(saves.Write(4, kThirdChapter));
    const std::string oldSlot = ReadAll(saves.path() / "save" / "par.sav");
    const std::string save = HubToTheSaveScreen(4, kWearAnItem) +
                             "print g_framesRun\nprint g_slotUsed g_equippedItemRow g_equippedItemColumn\n" + OverSlot(2) +
                             "sounds\n"
                             "dblclick\nframes 1\n"
                             "print g_framesRun\nsounds\nprint g_overwriteConfirmOpen g_slotUsed g_slotScore g_slotChapter\n" +
                             OverSlot(1) + "dblclick\nframes 1\n" +
                             "print g_framesRun\nprint g_overwriteConfirmOpen\n" + kNo +
                             "print g_framesRun\nsounds\nprint g_overwriteConfirmOpen g_slotScore\n" + OverSlot(1) +
                             "dblclick\nframes 1\n" + kYes +
                             "print g_framesRun\nsounds\nprint g_overwriteConfirmOpen g_slotScore g_slotChapter "
                             "g_slotDifficulty g_saveFailedUntil\n"
                             "rclick 400 40\n"
                             "until g_token == 50 max 100\n"
                             "print g_framesRun\nprint g_token\n";
    const HeadlessRun first = RunHeadless(save, saves.Arg());
    ASSERT_EQ(first.exitCode, 0) << first.output.substr(0, 4000);
    std::vector<std::vector<std::string>> b;
    for (int k = 0; k < 6; ++k) b.push_back(Block(first, k));
    EXPECT_EQ(In(b[0], "g_slotUsed"), "1 0 0 1");
    EXPECT_EQ(In(b[0], "g_equippedItemRow"), "1") << "the item put on in the hub's item screen";
    EXPECT_EQ(In(b[0], "g_equippedItemColumn"), "1");
    // The empty slot 2: written at once, no question, no sound but the hover's.
    EXPECT_EQ(In(b[1], "g_overwriteConfirmOpen"), "0");
    EXPECT_EQ(In(b[1], "g_slotUsed"), "1 1 0 1");
    EXPECT_EQ(Ints(In(b[1], "g_slotScore"))[1], kThirdChapter.score);
    EXPECT_EQ(Ints(In(b[1], "g_slotChapter"))[1], kThirdChapter.chapter);
    EXPECT_FALSE(Has(b[1], Played(kSoundPageChime)));
    EXPECT_FALSE(Has(b[1], Played(kSoundBack)));
    // The used slot 1 asks; "no" closes the question with the back sound and keeps the old story.
    EXPECT_EQ(In(b[2], "g_overwriteConfirmOpen"), "1");
    EXPECT_EQ(In(b[3], "g_overwriteConfirmOpen"), "0");
    EXPECT_TRUE(Has(b[3], Played(kSoundBack)));
    EXPECT_EQ(Ints(In(b[3], "g_slotScore"))[0], kOldStory.score);
    // "yes" overwrites it with the page chime.
    EXPECT_EQ(In(b[4], "g_overwriteConfirmOpen"), "0");
    EXPECT_TRUE(Has(b[4], Played(kSoundPageChime)));
    EXPECT_FALSE(Has(b[4], Played(kSoundBack)));
    EXPECT_EQ(Ints(In(b[4], "g_slotScore"))[0], kThirdChapter.score);
    EXPECT_EQ(Ints(In(b[4], "g_slotChapter"))[0], kThirdChapter.chapter);
    EXPECT_EQ(Ints(In(b[4], "g_slotDifficulty"))[0], kThirdChapter.difficulty);
    EXPECT_EQ(In(b[4], "g_saveFailedUntil"), "0");
    EXPECT_EQ(In(b[5], "g_token"), "50");
    EXPECT_NE(ReadAll(saves.path() / "save" / "par.sav"), oldSlot);

    // The second run: the title's load item, slot 1 by double click, into the hub.
    const HeadlessRun second = RunHeadless(
        LoadSlotIntoTheHub(1) +
            "print g_token g_heroName g_heroBaseStats g_storyScore g_chapterId g_storyDifficulty "
            "g_equippedItemRow g_equippedItemColumn\n",
        saves.Arg());
    ASSERT_EQ(second.exitCode, 0) << second.output.substr(0, 4000);
    EXPECT_EQ(second.Value("g_token"), "50");
    EXPECT_EQ(second.Value("g_heroName"), NameBytes(kThirdChapter.name));
    EXPECT_EQ(second.Value("g_heroBaseStats"), StatsOf(kThirdChapter));
    EXPECT_EQ(second.Value("g_storyScore"), std::to_string(kThirdChapter.score));
    EXPECT_EQ(second.Value("g_chapterId"), std::to_string(kThirdChapter.chapter));
    EXPECT_EQ(second.Value("g_storyDifficulty"), std::to_string(kThirdChapter.difficulty));
    EXPECT_EQ(second.Value("g_equippedItemRow"), "1");
    EXPECT_EQ(second.Value("g_equippedItemColumn"), "1");
}

namespace {

// A run of the headless game as an ordinary player, for whom a folder he does not own and
// may not write is truly unwritable (root writes anywhere). Under root the game, its data set
// and the script are copied where any user may read them and the run becomes "nobody";
// otherwise the run is the player's own and the save folder is made read-only for it.
class PlayerRun {
public:
    explicit PlayerRun(const fs::path& saveFolder) : saves_(saveFolder / "save") {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("vn_player_run_" + std::to_string(rd()));
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        root_ = geteuid() == 0;
        if (root_) {
            const std::string data = CopyDataSet();
            std::error_code ec;
            fs::rename(data, dir_ / "data", ec);
            fs::copy_file(VN_HEADLESS_BIN, dir_ / "varnelia-headless", ec);
            // Readable by anyone whatever the umask; the save folder stays root's, unwritable.
            RunCommand("chmod -R a+rX " + dir_.string() + " " + saveFolder.string());
        } else {
            fs::permissions(saves_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
    }
    ~PlayerRun() {
        std::error_code ec;
        if (!root_) fs::permissions(saves_, fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    HeadlessRun Run(const std::string& script, const std::string& args) const {
        const fs::path file = dir_ / "script.txt";
        std::ofstream(file) << script;
        fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
        std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
        if (root_) {
            cmd += LeakSuppressions() + "setpriv --reuid=65534 --regid=65534 --clear-groups -- " +
                   (dir_ / "varnelia-headless").string() + " --data " + (dir_ / "data").string();
        } else {
            cmd += VN_HEADLESS_BIN;
        }
        cmd += " --script " + file.string() + " " + args + " 2>&1";
        const CommandRun c = RunCommand(cmd);
        HeadlessRun run;
        run.exitCode = c.exitCode;
        run.output = c.output;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);) run.lines.push_back(line);
        return run;
    }

private:
    // A sanitized build reads its leak suppressions at start: the copy lies where the
    // ordinary user may read it.
    std::string LeakSuppressions() const {
        const char* options = std::getenv("LSAN_OPTIONS");
        if (!options) return "";
        std::string o = options;
        const std::string key = "suppressions=";
        const size_t at = o.find(key);
        if (at == std::string::npos) return "";
        const size_t end = o.find(':', at);
        const std::string file = o.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
        std::error_code ec;
        fs::copy_file(file, dir_ / "lsan.supp", fs::copy_options::overwrite_existing, ec);
        fs::permissions(dir_ / "lsan.supp", fs::perms::others_read, fs::perm_options::add, ec);
        o.replace(at + key.size(), file.size(), (dir_ / "lsan.supp").string());
        return "LSAN_OPTIONS='" + o + "' ";
    }

    fs::path saves_, dir_;
    bool root_ = false;
};

}  // namespace

// A save into a folder the player may not write: overwriting a used slot through the question
// and writing an empty one both fail with the back sound and a notice on the screen for four seconds,
// and leave the slots as they were, the old story's files untouched.
TEST(StoryRoad, ASaveIntoAnUnwritableFolderShowsTheNoticeWithTheBackSoundAndKeepsTheOldSlot) {
    StoryFolder saves;
    ASSERT_TRUE(saves.Write(1, kOldStory));
    ASSERT_TRUE(saves.Write(4, kThirdChapter));
    const fs::path slot = saves.path() / "save";
    const std::string oldName = ReadAll(slot / "name.sav"), oldPar = ReadAll(slot / "par.sav");
    PlayerRun player(saves.path());
    const std::string script = HubToTheSaveScreen(4) + OverSlot(1) + "dblclick\nframes 1\n" + "sounds\n" + kYes +
                               "print g_framesRun\nsounds\nprint g_overwriteConfirmOpen g_slotUsed g_slotScore "
                               "g_saveFailedUntil\ndraws\n" +
                               OverSlot(2) + "sounds\ndblclick\nframes 1\n" +
                               "print g_framesRun\nsounds\nprint g_overwriteConfirmOpen g_slotUsed g_saveFailedUntil\n"
                               "frames 170\n"
                               "print g_framesRun\nprint g_saveFailedUntil\ndraws\n"
                               "rclick 400 40\n"
                               "until g_token == 50 max 100\n"
                               "print g_framesRun\nprint g_token g_storyScore\n";
    const HeadlessRun r = player.Run(script, saves.Arg());
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    std::vector<std::vector<std::string>> b;
    for (int k = 0; k < 4; ++k) b.push_back(Block(r, k));
    auto notice = [](const std::vector<std::string>& block) {
        for (const std::string& l : block)
            if (l.rfind("text ", 0) == 0 && l.find(" at 0 570") != std::string::npos &&
                l.find("colour ffff4040") != std::string::npos)
                return true;
        return false;
    };
    // Overwriting slot 1: the question closed, the back sound instead of the page chime, the notice, the old summary.
    EXPECT_EQ(In(b[0], "g_overwriteConfirmOpen"), "0");
    EXPECT_TRUE(Has(b[0], Played(kSoundBack)));
    EXPECT_FALSE(Has(b[0], Played(kSoundPageChime)));
    EXPECT_NE(In(b[0], "g_saveFailedUntil"), "0");
    EXPECT_TRUE(notice(b[0]));
    EXPECT_EQ(In(b[0], "g_slotUsed"), "1 0 0 1");
    EXPECT_EQ(Ints(In(b[0], "g_slotScore"))[0], kOldStory.score);
    // The empty slot 2: the same, and it stays empty.
    EXPECT_EQ(In(b[1], "g_overwriteConfirmOpen"), "0");
    EXPECT_TRUE(Has(b[1], Played(kSoundBack)));
    EXPECT_EQ(In(b[1], "g_slotUsed"), "1 0 0 1");
    EXPECT_NE(In(b[1], "g_saveFailedUntil"), "0");
    // Four seconds on, the notice is gone; the right button still leads back to the hub.
    EXPECT_EQ(In(b[2], "g_saveFailedUntil"), "0");
    EXPECT_FALSE(notice(b[2]));
    EXPECT_EQ(In(b[3], "g_token"), "50");
    EXPECT_EQ(In(b[3], "g_storyScore"), std::to_string(kThirdChapter.score));
    // The old story's files as they were, and nothing else left in the folder.
    EXPECT_EQ(ReadAll(slot / "name.sav"), oldName);
    EXPECT_EQ(ReadAll(slot / "par.sav"), oldPar);
    for (const auto& e : fs::directory_iterator(slot)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(n == "ini" || n == "name.sav" || n == "par.sav" || n == "name4.sav" || n == "par4.sav") << n;
    }
}


// The eighth chapter (id 2) from a saved game: its half time has no talk (Token 73 asks for
// team setup at once), and its won match's scene leads to the card of the last chapter, id 9.
TEST(StoryRoad, TheEighthChapterGoesToTeamSetupAtHalfTimeWithoutATalkAndOnToTheLastCard) {
    StoryFolder saves;
    const Story eighth = {"Eighth", 6000, 2, 1, 4, 4, 21};
    ASSERT_TRUE(saves.Write(2, eighth));
    const std::string script = LoadSlotIntoTheHub(2) + TakeHubRow(0) + "until g_token == 3 max 100\n" +
                               "print g_framesRun\nprint g_teamBId\n" + kStartTheMatch + PlayHalf(false) +
                               "print g_framesRun\nprint g_token g_halfFlags g_goals\n" + kStartTheMatch +
                               PlayHalf(true) + "print g_framesRun\nprint g_token g_goals g_lastPrize g_storyScore\n" +
                               "until g_fading == 0 max 100\n" + TurnPages(16) +
                               "until g_token == 30 max 100\n"
                               "print g_framesRun\nprint g_chapterId g_storyScore\n";
    const HeadlessRun r = RunHeadless(script, "--seed 4 " + saves.Arg());
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    std::vector<std::vector<std::string>> b;
    for (int k = 0; k < 4; ++k) b.push_back(Block(r, k));
    EXPECT_EQ(In(b[0], "g_teamBId"), "2");
    EXPECT_EQ(In(b[1], "g_token"), "3") << "half time in team setup";
    EXPECT_EQ(In(b[1], "g_halfFlags"), "halfTime:1 fullTime:0");
    EXPECT_EQ(In(b[2], "g_token"), "74");
    const Score goals = ScoreOf(In(b[2], "g_goals"));
    EXPECT_GT(goals.teamA, goals.teamB);
    const int prize = kChapterEightPrize + goals.teamA * kChapterEightPrize / 10;
    EXPECT_EQ(In(b[2], "g_storyScore"), std::to_string(eighth.score + prize));
    EXPECT_EQ(In(b[3], "g_chapterId"), "9");
    EXPECT_EQ(In(b[3], "g_storyScore"), std::to_string(eighth.score + prize));
}

// A slot saved in a chapter is titled as the hub titles that chapter: both pages hold the
// titles by chapter id (the ids run 1, 3, 4, 5, 6, 7, 8, 2, 9 along the story), in both sets.
TEST(StoryRoadTitles, TheSaveAndLoadScreensTitleEachChapterIdAsTheHubDoes) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ScopedWorkDir dataSet(VN_DATA_DIR);
    ASSERT_TRUE(dataSet.ok());
    const int32_t set = g_big5FileSet;
    for (int big5 : {0, 1}) {
        g_big5FileSet = big5;
        LoadStoryHub();
        std::vector<std::string> hub;
        for (int id = 1; id <= 9; ++id) hub.push_back(g_pageWords[19 + id]);
        UnloadStoryHub();
        for (void (*load)() : {LoadSaveScreen, LoadLoadScreen}) {
            load();
            for (int id = 1; id <= 9; ++id) EXPECT_EQ(std::string(g_pageWords[id - 1]), hub[id - 1]) << "set " << big5 << " id " << id;
            UnloadSaveLoadScreen();
        }
    }
    g_big5FileSet = set;
}
