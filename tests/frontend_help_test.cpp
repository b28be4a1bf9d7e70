// The controls help and the help book as a player meets them: every help road in and back
// out (the pause screen's back into the paused match with its texts), the topic clicks, the
// demo's keys, the book's tabs and back button, what each screen shows, and a topic page
// whose row count is negative.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/page_file.h"
#include "tests/runner_util.h"
#include "tests/scratch_dir.h"
#include "tests/sound_lines.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Plays the help screens through headless scripts: shared prefixes lead from the title to a
// screen, each test adds its clicks and keys, and print commands report globals. Block picks a
// report by its position in print order and includes the sound lines that follow it, so adding a
// print to a script shifts the indexes after it. The last two tests differ: one counts pixels in
// screenshots and the other calls ReadTopicPage directly.
const std::string kOpenTitle =
    "until g_token == 1 max 1200\n"
    "until g_titleIntro == 0 max 300\n"
    "until g_fading == 0 max 100\n";
// The extra frame lets the new screen run once with the fade finished before the next command
// arrives.
const std::string kSettle = "until g_fading == 0 max 100\nframes 1\n";
// Built from the two strings above, so it has to stay below them: namespace-scope objects in one
// source file are initialised in order.
const std::string kTitleToHelp = kOpenTitle + "click 728 57\nuntil g_token == 201 max 100\n" + kSettle;
// Goes through tokens 1, 2, 3 and 10. The pointer is moved and a frame run before the click at 480
// 420, so the screen has seen the mouse there first.
const std::string kTitleToKickOff =
    kOpenTitle + "click 400 150\nuntil g_token == 2 max 100\n" + kSettle +
    "mouse 480 420\nframes 1\nclick 480 420\nclick 580 520\nuntil g_token == 3 max 100\n" + kSettle +
    "click 300 35\nuntil g_token == 10 max 100\nuntil g_fading == 0 max 100\n";

// Named by process, so suites run side by side (two clones at once) never share a picture.
std::string Shot(const std::string& name) {
    // The path depends only on the name and the process, so the script, the load and the removal
    // can each call this and mean the same picture.
    return (fs::temp_directory_path() / ("vn_help_" + name + "_" + std::to_string(getpid()) + ".png")).string();
}

TEST(HelpRoads, EveryHelpButtonLeadsToTheControlsHelpAndItsRightButtonBackWhereItCameFrom) {
    struct Road {
        const char* name;
        std::string there;  // up to the screen with the help button, input open
        std::string open;   // what opens the help
        // Token of the screen the road starts on, expected both in g_helpReturnToken and in
        // g_token after the right click.
        int from;
    };
    const std::string toTeamSelect = kOpenTitle + "click 400 150\nuntil g_token == 2 max 100\n" + kSettle;
    // Extends the road to team select, so the setup screen is reached by way of token 2 as a
    // player would.
    const std::string toTeamSetup = toTeamSelect + "mouse 480 420\nframes 1\nclick 480 420\nclick 580 520\n"
                                                   "until g_token == 3 max 100\n" + kSettle;
    const std::string toOptions = kOpenTitle + "click 400 420\nuntil g_token == 200 max 100\n" + kSettle;
    const Road roads[] = {
        {"title", kOpenTitle, "click 728 57\n", 1},
        {"team select", toTeamSelect, "click 728 57\n", 2},
        {"team setup", toTeamSetup, "click 728 57\n", 3},
        {"options", toOptions, "click 581 431\n", 200},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Report 0 is taken in the help, 1 after the right click and 2 three frames later, to show
        // that the return is not undone by a following frame.
        HeadlessRun r = RunHeadless(road.there + road.open + "until g_token == 201 max 100\n" + kSettle +
                                    "print g_framesRun g_helpReturnToken g_fading\n"
                                    "rclick 400 300\nuntil g_fading == 0 max 100\nprint g_framesRun g_token\n"
                                    "frames 3\nprint g_framesRun g_token\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(Has(Block(r, 0), "g_helpReturnToken=" + std::to_string(road.from)));
        EXPECT_TRUE(Has(Block(r, 1), "g_token=" + std::to_string(road.from)));
        EXPECT_TRUE(Has(Block(r, 2), "g_token=" + std::to_string(road.from))) << "it stays there";
    }
}

TEST(HelpRoads, FromThePauseScreenTheHelpGoesBackIntoThePausedMatchWithItsTexts) {
    // Holding key 116 for one frame takes the match from token 10 to 11. The texts and clock are
    // printed there and again after the visit to the help and the book, so the two reports can be
    // compared.
    HeadlessRun r = RunHeadless(kTitleToKickOff +
                                "frames 20\nkeydown 116\nframes 1\nkeyup 116\nframes 1\n"
                                "print g_framesRun g_token g_pageWords[0] g_pageLines[0] g_clock\n"
                                "click 400 300\nuntil g_token == 201 max 100\n" + kSettle +
                                "print g_framesRun g_helpReturnToken g_pageWords[0]\n"
                                // On to the book and back out of it: still to the pause.
                                "click 680 553\nuntil g_token == 202 max 100\n" + kSettle + "frames 40\n"
                                "rclick 400 300\nuntil g_token == 11 max 100\nuntil g_fading == 0 max 100\n"
                                "print g_framesRun g_token g_pageWords[0] g_pageLines[0] g_clock g_matchEffectSprites\n"
                                "press 13\nframes 1\nprint g_framesRun g_token\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Lines paused = Block(r, 0), help = Block(r, 1), back = Block(r, 2);
    ASSERT_TRUE(Has(paused, "g_token=11")) << r.output;
    EXPECT_TRUE(Has(help, "g_helpReturnToken=11"));
    auto value = [](const Lines& lines, const std::string& name) {
        for (const std::string& l : lines)
            if (l.rfind(name + "=", 0) == 0) return l;
        return std::string();
    };
    // The help loads its page into the same g_pageWords the match uses, so the way back has to
    // restore the match's texts and not just the token.
    EXPECT_NE(value(help, "g_pageWords[0]"), value(paused, "g_pageWords[0]")) << "the help reads its own page";
    EXPECT_TRUE(Has(back, "g_token=11"));
    for (const char* texts : {"g_pageWords[0]", "g_pageLines[0]", "g_clock"})
        EXPECT_EQ(value(back, texts), value(paused, texts)) << texts << ": the match's texts and clock are back";
    // Array values are printed with spaces between them, so " 0" would reveal an element after the
    // first that is 0.
    EXPECT_EQ(value(back, "g_matchEffectSprites").find(" 0"), std::string::npos) << "the match keeps its effects";
    EXPECT_TRUE(Has(Block(r, 3), "g_token=10")) << "Enter plays on";
}

TEST(ControlsHelp, AClickOnAnotherTopicReadsItsPageWithASoundAndOnTheSelectedOneDoesNothing) {
    HeadlessRun r = RunHeadless(kTitleToHelp + "sounds\n"
                                "click 110 113\nprint g_framesRun g_controlsHelpTopic\nsounds\n"  // topic 0 again
                                "click 110 476\nprint g_framesRun g_controlsHelpTopic g_topicRowCount\nsounds\n"
                                "click 110 130\nprint g_framesRun g_controlsHelpTopic\nsounds\n"  // between bands
                                "click 110 548\nprint g_framesRun g_controlsHelpTopic g_topicRowCount\nsounds\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Lines same = Block(r, 0), hp = Block(r, 1), gap = Block(r, 2), style = Block(r, 3);
    EXPECT_TRUE(Has(same, "g_controlsHelpTopic=0"));
    EXPECT_FALSE(Has(same, Played(kSoundTick)));
    EXPECT_TRUE(Has(hp, "g_controlsHelpTopic=7"));
    EXPECT_TRUE(Has(hp, "g_topicRowCount=12"));
    EXPECT_TRUE(Has(hp, Played(kSoundTick)));
    EXPECT_TRUE(Has(gap, "g_controlsHelpTopic=7"));
    EXPECT_FALSE(Has(gap, Played(kSoundTick)));
    EXPECT_TRUE(Has(style, "g_controlsHelpTopic=9"));
    EXPECT_TRUE(Has(style, "g_topicRowCount=8"));
}

TEST(ControlsHelp, TheDemoKeys) {
    // The triggers outlive a topic change: X pressed on topic 0 only sets g_demoTriggers[1], and
    // the click on topic 1 then finds it set and starts the kick.
    HeadlessRun r = RunHeadless(kTitleToHelp +
                                // X on topic 0 sets the pass; topic 1 starts it at once.
                                "press 88\nprint g_framesRun g_demoTriggers[1] g_demoFrame\n"
                                "click 110 149\nprint g_framesRun g_demoFrame\n"
                                "frames 20\nprint g_framesRun g_demoTriggers[1]\n"
                                // Back on topic 0: a held arrow runs, a release stands at once.
                                "click 110 113\nkeydown 39\nframes 6\nprint g_framesRun g_demoFrame g_demoTriggers[0]\n"
                                "keyup 39\nframes 1\nprint g_framesRun g_demoFrame\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(Block(r, 0), "g_demoTriggers[1]=1"));
    EXPECT_TRUE(Has(Block(r, 0), "g_demoFrame=0")) << "topic 0 stands";
    const Lines pass = Block(r, 1);
    // The report must hold a single value line, because the next step takes the number after its
    // first equals sign.
    ASSERT_EQ(pass.size(), 1u);
    const int frame = std::stoi(pass[0].substr(pass[0].find('=') + 1));
    EXPECT_GE(frame, 43);
    EXPECT_LE(frame, 45) << "the kick starts in the frame of the click";
    EXPECT_TRUE(Has(Block(r, 2), "g_demoTriggers[1]=0")) << "the kick ends and clears its trigger";
    const Lines run = Block(r, 3);
    EXPECT_TRUE(Has(run, "g_demoTriggers[0]=1"));
    // With the arrow held for six frames the figure must have left frame 0; one frame after the
    // release it is back there.
    EXPECT_FALSE(Has(run, "g_demoFrame=0"));
    EXPECT_TRUE(Has(Block(r, 4), "g_demoFrame=0"));
}

TEST(HelpBook, TabsSwitchAtOnceTheNarrowTabAndTheFirstFramesIgnoreClicksAndBackGoesToTheControlsHelp) {
    HeadlessRun r = RunHeadless(kTitleToHelp + "click 680 553\nuntil g_token == 202 max 100\n" + kSettle +
                                "click 140 130\nprint g_framesRun g_parameterHelpItem\n"  // too early
                                "frames 40\nclick 140 130\nprint g_framesRun g_parameterHelpItem\nsounds\n"
                                "click 140 478\nprint g_framesRun g_token g_fading g_bookFade\nsounds\n"
                                "frames 40\nclick 60 478\nprint g_framesRun g_token\n"  // outside the narrow tab
                                "click 140 478\nprint g_framesRun g_token\n"
                                "frames 40\nclick 660 532\nuntil g_token == 201 max 100\n" + kSettle +
                                "print g_framesRun g_helpReturnToken\n"
                                "rclick 400 300\nuntil g_token == 1 max 100\nprint g_framesRun g_token\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(Block(r, 0), "g_parameterHelpItem=0"));
    EXPECT_TRUE(Has(Block(r, 1), "g_parameterHelpItem=1"));
    EXPECT_TRUE(Has(Block(r, 1), Played(kSoundTick)));
    const Lines tab = Block(r, 2);
    EXPECT_TRUE(Has(tab, "g_token=203"));
    EXPECT_TRUE(Has(tab, "g_fading=0")) << "no scene change";
    EXPECT_TRUE(Has(tab, "g_bookFade=0.1 0.05")) << "the fades start again (two frames drawn since)";
    EXPECT_TRUE(Has(tab, Played(kSoundPageChime)));
    EXPECT_TRUE(Has(Block(r, 3), "g_token=203"));
    EXPECT_TRUE(Has(Block(r, 4), "g_token=202"));
    EXPECT_TRUE(Has(Block(r, 5), "g_helpReturnToken=1")) << "still the title, not the book";
    EXPECT_TRUE(Has(Block(r, 6), "g_token=1"));
}

TEST(HelpScreens, ScreenshotsShowTheTopicListTextsFigureAndTheBookPanels) {
    // The book gets 45 frames before its picture so that its panels have had time to fade in.
    HeadlessRun r = RunHeadless(kTitleToHelp + "frames 5\nscreenshot " + Shot("controls") +
                                "\nclick 680 553\nuntil g_token == 202 max 100\n" + kSettle + "frames 45\nscreenshot " +
                                Shot("book") + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Screenshot c, b;
    ASSERT_TRUE(c.Load(Shot("controls")));
    ASSERT_TRUE(b.Load(Shot("book")));
    // The pictures are already in memory, so the files can go before the pixels are counted.
    fs::remove(Shot("controls"));
    fs::remove(Shot("book"));
    auto isBlue = [](Rgb p) { return p.b > 180 && p.r < 60 && p.g < 60; };
    // No pixel counts as both: blue needs more than 180 in one channel, while dark needs all three
    // to add up to less than 150.
    auto isDark = [](Rgb p) { return p.r + p.g + p.b < 150; };
    // Topic 0's row 1 in blue, the other rows in black on the text area.
    EXPECT_GT(c.Count(248, 138, 500, 156, isBlue), 100);
    // Rows are 18 pixels high here: row 0 lies at y 120 to 138 and the blue row 1 at 138 to 156.
    EXPECT_GT(c.Count(248, 120, 500, 138, isDark), 100);
    // The selected topic's name in blue on its bar.
    EXPECT_GT(c.Count(60, 103, 162, 124, isBlue), 30);
    // The red footer.
    EXPECT_GT(c.Count(380, 556, 590, 574, [](Rgb p) { return p.r > 180 && p.g < 80 && p.b < 80; }), 50);
    // The figure stands left of the topic picture, where the text area is otherwise cream.
    EXPECT_GT(c.Count(270, 420, 340, 550, [](Rgb p) { return p.b > p.r + 40; }), 200) << "his blue kit";
    // The book: the selected item's four yellow lines and the items' names.
    EXPECT_GT(b.Count(346, 273, 600, 353, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b < 80; }), 150);
    EXPECT_GT(b.Count(82, 82, 200, 107, isBlue), 30) << "item 0 selected";
}

TEST(ControlsHelpPage, ANegativeRowCountReadsNoRowsAndMoreThanFiftyStopAtFifty) {
    ScratchDir dir("vn_topic_", "p_help");
    struct Case {
        const char* text;
        int rows;
    };
    for (const Case c : {Case{"-3\nA\nB\n", 0}, Case{"2\nA\nB\nC\n", 2}, Case{"x\n", 0}}) {
        FILE* f = fopen("p_help/tk201GB-1.vrn", "w");
        ASSERT_NE(f, nullptr);
        fputs(c.text, f);
        fclose(f);
        g_topicRowCount = 77;
        ReadTopicPage("p_help/tk201GB-1.vrn");
        EXPECT_EQ(g_topicRowCount, c.rows) << c.text;
    }
    std::string many = "80\n";
    for (int i = 0; i < 80; ++i) many += 'r' + std::to_string(i) + '\n';
    FILE* f = fopen("p_help/tk201GB-1.vrn", "w");
    fputs(many.c_str(), f);
    fclose(f);
    ReadTopicPage("p_help/tk201GB-1.vrn");
    EXPECT_EQ(g_topicRowCount, 50);
    EXPECT_STREQ(g_topicRows[49], "r49");
}

}  // namespace
