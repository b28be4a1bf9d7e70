// New-player creation as a player works it through the headless game: the four rows with
// their wrap-arounds, the name's blank, the type's position, skills and stat ranges, the
// re-roll, Backspace back to the title and Enter into chapter 1's card.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runner_util.h"
#include "tests/sound_lines.h"

namespace {

using Lines = std::vector<std::string>;

std::vector<int> Numbers(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    int v;
    while (in >> v) out.push_back(v);
    return out;
}

// The files the game could not open, but the profile a fresh save folder has not got yet.
Lines MissingGameFiles(const HeadlessRun& r) {
    Lines out;
    for (const std::string& l : r.lines)
        if (l.rfind("missing ", 0) == 0 && l.rfind("missing save/", 0) != 0) out.push_back(l);
    return out;
}

// True when a line of the output starts with the text.
bool Has(const HeadlessRun& r, const std::string& start) {
    for (const std::string& l : r.lines)
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

// The alpha of each draw of a sprite file in a "draws" listing, in drawing order.
std::vector<float> Alphas(const HeadlessRun& r, const std::string& file) {
    std::vector<float> out;
    for (const std::string& l : r.lines) {
        if (l.rfind("sprite " + file + " ", 0) != 0) continue;
        const size_t at = l.rfind(" alpha ");
        if (at != std::string::npos) out.push_back(std::stof(l.substr(at + 7)));
    }
    return out;
}

// Lines of the "sounds" listings that play a sound.
Lines Plays(const HeadlessRun& r) {
    Lines out;
    for (const std::string& l : r.lines)
        if (l.rfind("play ", 0) == 0) out.push_back(l);
    return out;
}

// From start-up through the title's new-story item to creation with its input open, a frame
// after its fade.
const std::string kToCreation =
    std::string(kRoadToCreation) +
    "frames 1\n"  // the keys' latches are armed by a frame that sees them up
    "sounds\n";

constexpr int kEnter = 13, kBackspace = 8, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kC = 67, kV = 86;

std::string Press(int vk) { return "press " + std::to_string(vk) + "\n"; }

// The types as the game's design gives them: position, the three skill ids and the nine
// stat ranges (speed, dribble, pass, agility, strength, shooting, impact, catching, stamina).
struct TypeCase {
    int position, specialShot, normalSkill, keeperSkill;
    int low[9], high[9];
};
const TypeCase kTypes[4] = {
    {1, 3, 4, 4, {30, 10, 30, 10, 30, 40, 35, 0, 40}, {35, 20, 40, 20, 45, 50, 45, 5, 50}},
    {2, 2, 9, 4, {25, 25, 40, 20, 25, 35, 30, 10, 40}, {30, 35, 50, 30, 35, 45, 35, 15, 45}},
    {3, 10, 3, 4, {20, 20, 40, 25, 25, 30, 1, 15, 35}, {25, 25, 50, 30, 35, 35, 15, 25, 45}},
    {4, 10, 7, 2, {25, 10, 40, 20, 25, 30, 5, 30, 35}, {30, 15, 45, 35, 35, 35, 10, 40, 45}},
};

void ExpectInRanges(const std::string& stats, int type, const std::string& what) {
    const std::vector<int> s = Numbers(stats);
    ASSERT_EQ(s.size(), 9u) << what;
    for (int i = 0; i < 9; ++i) {
        EXPECT_GE(s[i], kTypes[type].low[i]) << what << ", stat " << i;
        EXPECT_LE(s[i], kTypes[type].high[i]) << what << ", stat " << i;
    }
}

}  // namespace

// The name starts as "A" and five blanks shown as '_'; the cursor and the letters wrap round
// at both ends, and the six characters between 'Z' and 'a' are reachable.
TEST(StoryCreation, TheNameRowWrapsTheCursorAndTheLettersAndShowsTheBlankAsUnderscore) {
    const std::string print = "frames 1\nprint g_nameCursor g_nameEntry g_heroName\nsounds\n";
    HeadlessRun r = RunHeadless(kToCreation + "frames 1\nprint g_creationRow g_nameCursor g_nameEntry g_heroName\n" +
                                Press(kC) + print +    // 'A' down to 'z'
                                Press(kV) + print +    // and up to 'A' again
                                Press(kLeft) + print + // the cursor from 0 to 5
                                Press(kV) + print +    // '_' up to '`', a character of its own
                                Press(kC) + Press(kC) + Press(kC) + Press(kC) + Press(kC) + Press(kC) + print +
                                Press(kRight) + print);  // from 5 back to 0
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Value("g_creationRow"), "0");
    const Lines cursor = Values(r, "g_nameCursor"), entry = Values(r, "g_nameEntry"), hero = Values(r, "g_heroName");
    ASSERT_EQ(entry.size(), 7u) << r.output;
    ASSERT_EQ(hero.size(), 7u) << r.output;
    EXPECT_EQ(entry[0], "65 95 95 95 95 95");
    EXPECT_EQ(hero[0], "65 32 32 32 32 32") << "the hero's name holds blanks where the entry shows '_'";
    EXPECT_EQ(entry[1], "122 95 95 95 95 95") << "below 'A' is 'z'";
    EXPECT_EQ(entry[2], "65 95 95 95 95 95") << "above 'z' is 'A'";
    EXPECT_EQ(cursor[3], "5") << "left of the first character is the last";
    EXPECT_EQ(entry[4], "65 95 95 95 95 96");
    EXPECT_EQ(hero[4], "65 32 32 32 32 96") << "'`' is a character, not the blank";
    EXPECT_EQ(entry[5], "65 95 95 95 95 90") << "'`' down six times passes '_' to 'Z'";
    EXPECT_EQ(hero[5], "65 32 32 32 32 90");
    EXPECT_EQ(cursor[6], "0") << "right of the last character is the first";
    // A letter plays the pick, a cursor step the tick (the title's click, its confirm, came before).
    const Lines plays = Plays(r);
    ASSERT_GE(plays.size(), 11u) << r.output;
    EXPECT_EQ(Lines(plays.end() - 11, plays.end()),
              (Lines{Played(kSoundPick), Played(kSoundPick), Played(kSoundTick), Played(kSoundPick), Played(kSoundPick), Played(kSoundPick), Played(kSoundPick), Played(kSoundPick),
                     Played(kSoundPick), Played(kSoundPick), Played(kSoundTick)}));
}

// Up and Down wrap round the four rows; each change ticks and restarts the typed
// help lines. Left and Right step the shirt number through its six pictures.
TEST(StoryCreation, TheRowsAndTheShirtNumbersWrapRound) {
    std::string script = kToCreation + "frames 30\nprint g_typewriterCount\n" + Press(kUp) +
                         "print g_creationRow g_typewriterCount\n" + Press(kDown) + "print g_creationRow\n" + Press(kDown) +
                         "print g_creationRow\n";
    for (int k = 0; k < 6; ++k) script += Press(kRight) + "print g_shirtNumberChoice\n";
    script += Press(kLeft) + "print g_shirtNumberChoice\nframes 40\ndraws\n";
    HeadlessRun r = RunHeadless(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Lines typed = Values(r, "g_typewriterCount");
    ASSERT_EQ(typed.size(), 2u) << r.output;
    EXPECT_LT(std::stoi(typed[1]), std::stoi(typed[0])) << "a new row types its help from the start";
    EXPECT_EQ(Values(r, "g_creationRow"), (Lines{"3", "0", "1"})) << "up from the name is the re-roll, and back";
    EXPECT_EQ(Values(r, "g_shirtNumberChoice"), (Lines{"1", "2", "3", "4", "5", "0", "5"}));
    // The selected row's panel has come up bright, the others have sunk to a shadow.
    const std::vector<float> panels = Alphas(r, "UI/dfbg.zef"), reroll = Alphas(r, "UI/pdata2.zef");
    ASSERT_EQ(panels.size(), 2u) << r.output;
    ASSERT_EQ(reroll.size(), 1u) << r.output;
    EXPECT_GE(panels[0], 0.96f) << "the shirt number's panel";
    EXPECT_LE(panels[0], 0.99f);
    EXPECT_LE(panels[1], 0.3f) << "the type's panel";
    EXPECT_GE(panels[1], 0.27f);
    EXPECT_LE(reroll[0], 0.3f) << "the re-roll's panel";
    EXPECT_TRUE(Has(r, "sprite UI/no.zef slot -1 ")) << "the last choice is the sheet's own picture";
}

// Each type, stepped to with Right and Left round the four, gives its position and skills and
// re-rolls the stats at once inside its ranges; the keeper shows the picture sheet's own
// texture and no special shot.
TEST(StoryCreation, EachTypeSetsItsPositionAndSkillsAndRollsItsStatsInItsRanges) {
    const std::string print =
        "frames 1\nprint g_playerType g_rolledStats g_heroBaseStats g_heroPosition g_heroSpecialShot g_heroNormalSkill "
        "g_heroKeeperSkill\n";
    std::string script = kToCreation + "frames 1\n" + "print g_playerType g_rolledStats g_heroPosition\n" + Press(kDown) +
                         Press(kDown);
    const int steps[] = {kRight, kRight, kRight, kRight, kLeft, kLeft, kLeft};  // 1 2 3 0 3 2 1 ... then 0 3
    for (int vk : steps) script += Press(vk) + print;
    script += Press(kLeft) + Press(kLeft) + "frames 1\n";
    script += "draws\n";
    HeadlessRun r = RunHeadless(script, "--seed 11");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Lines type = Values(r, "g_playerType"), rolled = Values(r, "g_rolledStats"), base = Values(r, "g_heroBaseStats"),
                position = Values(r, "g_heroPosition"), shot = Values(r, "g_heroSpecialShot"),
                normal = Values(r, "g_heroNormalSkill"), keeper = Values(r, "g_heroKeeperSkill");
    ASSERT_EQ(type.size(), 8u) << r.output;
    ASSERT_EQ(shot.size(), 7u) << r.output;
    EXPECT_EQ(type[0], "0");
    ExpectInRanges(rolled[0], 0, "on entry: a roll for the type last chosen");
    EXPECT_EQ(position[0], "1");
    const int expected[] = {1, 2, 3, 0, 3, 2, 1};
    for (int k = 0; k < 7; ++k) {
        const int t = expected[k];
        const std::string what = "step " + std::to_string(k) + " to type " + std::to_string(t);
        EXPECT_EQ(type[k + 1], std::to_string(t)) << what;
        ExpectInRanges(rolled[k + 1], t, what);
        EXPECT_EQ(base[k], rolled[k + 1]) << what << ": the hero takes the rolled stats";
        EXPECT_EQ(position[k + 1], std::to_string(kTypes[t].position)) << what;
        EXPECT_EQ(shot[k], std::to_string(kTypes[t].specialShot)) << what;
        EXPECT_EQ(normal[k], std::to_string(kTypes[t].normalSkill)) << what;
        EXPECT_EQ(keeper[k], std::to_string(kTypes[t].keeperSkill)) << what;
    }
    // The last frame shows the keeper: the type sheet's own texture (slot -1 in the listing).
    EXPECT_TRUE(Has(r, "sprite UI/defpos.zef slot -1 ")) << r.output;
}

// Left or Right on the re-roll row rolls again inside the ranges of the type; many rolls give
// more than one result, and the other choices stay.
TEST(StoryCreation, TheRerollRowRollsAgainInsideTheRanges) {
    std::string script = kToCreation + Press(kUp);
    for (int k = 0; k < 12; ++k) script += Press(k % 2 ? kLeft : kRight) + "print g_rolledStats g_playerType\n";
    script += "sounds\n";
    HeadlessRun r = RunHeadless(script, "--seed 5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Lines rolled = Values(r, "g_rolledStats");
    ASSERT_EQ(rolled.size(), 12u) << r.output;
    std::set<std::string> distinct;
    for (size_t k = 0; k < rolled.size(); ++k) {
        ExpectInRanges(rolled[k], 0, "roll " + std::to_string(k));
        distinct.insert(rolled[k]);
    }
    EXPECT_GT(distinct.size(), 6u) << "each press rolls afresh";
    for (const std::string& t : Values(r, "g_playerType")) EXPECT_EQ(t, "0");
    const Lines plays = Plays(r);
    ASSERT_GE(plays.size(), 12u);
    for (auto it = plays.end() - 12; it != plays.end(); ++it) EXPECT_EQ(*it, Played(kSoundPick));
}

// Backspace returns to the title with the back sound; the hero's globals keep what the screen wrote.
TEST(StoryCreation, BackspaceReturnsToTheTitleAndTheHeroKeepsWhatTheScreenWrote) {
    HeadlessRun r = RunHeadless(kToCreation + Press(kC) + Press(kDown) + Press(kDown) + Press(kRight) +
                                "keydown " + std::to_string(kBackspace) + "\nframes 1\nsounds\nprint g_fading g_nextToken\n" +
                                "keyup " + std::to_string(kBackspace) + "\nuntil g_token == 1 max 100\n" +
                                "until g_fading == 0 max 100\nprint g_heroName g_heroPosition g_titleIntro\nfiles\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.HasLine(Played(kSoundBack))) << r.output;
    EXPECT_EQ(r.Value("g_fading"), "1");
    EXPECT_EQ(r.Value("g_nextToken"), "1");
    EXPECT_EQ(r.Value("g_heroName"), "122 32 32 32 32 32");
    EXPECT_EQ(r.Value("g_heroPosition"), "2") << "the midfielder chosen before leaving";
    EXPECT_EQ(r.Value("g_titleIntro"), "1") << "the title's logo slides in again";
    EXPECT_EQ(MissingGameFiles(r), Lines{}) << r.output;
}

// Enter starts the story: the power-up, no item, chapter id 1, score 0, the difficulty of the
// options; the change into the card stops every sound, plays the hero sting and shows chapter 1's card,
// which after its 240 frames leads to the chapter's intro scene with Enter still down and
// latched for it.
TEST(StoryCreation, EnterStartsChapterOnesCardWhichLeadsToItsIntroAfter240Frames) {
    HeadlessRun r = RunHeadless(kToCreation + Press(kDown) + Press(kDown) + Press(kRight) + "sounds\n" + Press(kEnter) +
                                "sounds\nprint g_nextToken g_equippedItemRow g_equippedItemColumn g_chapterId g_storyScore "
                                "g_storyDifficulty g_optionDifficulty\n"
                                "until g_token == 30 max 100\nsounds\nprint g_framesRun g_characters[0].position "
                                "g_chapterCardFrames\n"
                                "until g_fading == 0 max 100\nprint g_framesRun\n"
                                "until g_nextToken == 51 max 300\nprint g_framesRun g_chapterCardFrames\n"
                                "until g_token == 51 max 100\nprint g_framesRun g_keyDown[11] g_keyArmed[2]\nfiles\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Lines plays = Plays(r);
    ASSERT_GE(plays.size(), 2u) << r.output;
    EXPECT_TRUE(r.HasLine(Played(kSoundPowerUp))) << r.output;
    EXPECT_TRUE(r.HasLine("stopall")) << r.output;
    EXPECT_EQ(plays.back(), Played(kSoundHeroSting));
    EXPECT_EQ(r.Value("g_equippedItemRow"), "4");
    EXPECT_EQ(r.Value("g_equippedItemColumn"), "4");
    EXPECT_EQ(r.Value("g_chapterId"), "1");
    EXPECT_EQ(r.Value("g_storyScore"), "0");
    EXPECT_EQ(r.Value("g_storyDifficulty"), r.Value("g_optionDifficulty"));
    EXPECT_EQ(r.Value("g_characters[0].position"), "2") << "the character table was rebuilt with the new hero";
    const Lines frames = Values(r, "g_framesRun");
    ASSERT_EQ(frames.size(), 4u) << r.output;
    const int atCard = std::stoi(frames[0]), shown = std::stoi(frames[1]), asked = std::stoi(frames[2]),
              atIntro = std::stoi(frames[3]);
    EXPECT_EQ(shown - atCard, 33) << "the fade back in";
    EXPECT_EQ(asked - atCard, 240) << "the card's 240th frame presses Enter";
    EXPECT_EQ(atIntro - asked, 33) << "the change in the transition's 34th frame";
    EXPECT_EQ(r.Value("g_keyDown[11]"), "1") << "Enter is still down for the intro";
    EXPECT_EQ(r.Value("g_keyArmed[2]"), "1") << "and latched";
    EXPECT_EQ(MissingGameFiles(r), Lines{}) << r.output;
}

// The name shows "A" and five underscores, 35 pixels apart; the character under the cursor
// blinks: its alpha climbs by 25 a frame from 25 to 250 and is 0 for one frame.
TEST(StoryCreation, TheNameShowsItsUnderscoresAndTheCursorBlinks) {
    std::string script = kToCreation;
    for (int k = 0; k < 12; ++k) script += "frames 1\ndraws\n";
    HeadlessRun r = RunHeadless(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const char shown[6] = {'A', '_', '_', '_', '_', '_'};
    for (int i = 1; i < 6; ++i) {
        const std::string line = std::string("text ") + shown[i] + " at " + std::to_string(498 + 35 * i) + " 114 colour ff000000";
        EXPECT_TRUE(Has(r, line)) << line;
    }
    std::vector<int> alphas;
    const std::string cursor = "text A at 498 114 colour ";
    for (const std::string& l : r.lines)
        if (l.rfind(cursor, 0) == 0) alphas.push_back(std::stoi(l.substr(cursor.size(), 2), nullptr, 16));
    ASSERT_EQ(alphas.size(), 12u) << r.output;
    for (size_t k = 1; k < alphas.size(); ++k) {
        const int want = alphas[k - 1] == 250 ? 0 : alphas[k - 1] + 25;
        EXPECT_EQ(alphas[k], want) << "frame " << k;
    }
}
