// The dialogue scenes: their tables against each other, paging as a player pages (Enter or
// the left button, held or pressed), the cues of every scene, the story effects, the text
// patches in the running set's code page, the script files' limits, the page box's typed
// lines, speaker names and captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "core/app.h"
#include "core/background.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "core/text.h"
#include "core/tokens.h"
#include "data/characters.h"
#include "platform/files.h"
#include "platform/trace.h"
#include "platform/window.h"
#include "story/dialogue_flow.h"
#include "story/dialogue_frame.h"
#include "story/dialogue_page.h"
#include "story/dialogue_scene.h"
#include "assets/story_dialogue.h"
#include "assets/text_encoding.h"
#include "data/rosters.h"
#include "platform/code_page.h"
#include "platform/font.h"
#include "tests/core_test_device.h"
#include "tests/sound_lines.h"

namespace {

using Lines = std::vector<std::string>;

std::vector<int32_t> AllScenes() {
    std::vector<int32_t> t;
    for (int32_t token = kFirstDialogue; token <= kLastDialogue; ++token)
        if (token != kNoDialogueScene) t.push_back(token);
    return t;
}

// ---- The tables --------------------------------------------------------------------------

TEST(DialogueTables, EveryTokenButTheSkippedHalfTimeHasAScene) {
    for (int32_t t = kFirstDialogue; t <= kLastDialogue; ++t)
        EXPECT_EQ(FindDialogueScene(t) != nullptr, t != kNoDialogueScene) << t;
    EXPECT_EQ(FindDialogueScene(kFirstDialogue - 1), nullptr);
    EXPECT_EQ(FindDialogueScene(kLastDialogue + 1), nullptr);
}

// The next Token by the scene's role: intros to the hub, half times to team setup, after the
// match to the next card, but the third chapter and the last end the story.
TEST(DialogueTables, NextTokenFollowsTheScenesRole) {
    for (int place = 1; place <= 9; ++place) {
        const DialogueScene* intro = FindDialogueScene(ChapterScene(place, Scene::Intro));
        const DialogueScene* half = FindDialogueScene(ChapterScene(place, Scene::HalfTime));
        const DialogueScene* after = FindDialogueScene(ChapterScene(place, Scene::AfterMatch));
        ASSERT_TRUE(intro && after);
        EXPECT_EQ(intro->nextToken, kStoryHub) << place;
        if (half) {
            EXPECT_EQ(half->nextToken, kTeamSetup) << place;
        }
        EXPECT_EQ(after->nextToken, place == 3 || place == 9 ? kEnding : kChapterCard) << place;
    }
}

// Each built-in page is defined once, shows only portraits of its list, and every portrait
// the list holds has a speaker's name.
TEST(DialogueTables, BuiltInPagesStayInsideTheirPortraitListsAndEveryPortraitHasAName) {
    for (int32_t t : AllScenes()) {
        const DialogueScene* s = FindDialogueScene(t);
        EXPECT_EQ(s->fromFiles, t >= kFirstFileScene) << t;
        if (s->fromFiles) {
            EXPECT_TRUE(s->pages.empty() && s->portraitFiles.empty()) << t;
            continue;
        }
        ASSERT_EQ((int)s->pages.size(), s->pageCount) << t;
        const int n = (int)s->portraitFiles.size();
        EXPECT_LE(n, kPortraitSlots) << t;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(s->portraitFiles[(size_t)i].rfind("dlg/", 0), 0u) << t << " " << i;
            EXPECT_GE(DialogueSpeakerName(t, i), 0) << t << " portrait " << i;
        }
        EXPECT_EQ(DialogueSpeakerName(t, n), -1) << t;
        for (int p = 0; p < s->pageCount; ++p) {
            const DialoguePageRow& r = s->pages[(size_t)p];
            EXPECT_TRUE(r.left >= -1 && r.left < n) << t << " page " << p;
            EXPECT_TRUE(r.right >= -1 && r.right < n) << t << " page " << p;
            EXPECT_TRUE(r.side >= 0 && r.side <= 3) << t << " page " << p;
            if (t != kFirstDialogue) {
                const int lines = s->linesShown[(size_t)p];
                EXPECT_TRUE(lines >= 1 && lines <= 3 && lines <= p + 1) << t << " page " << p;
            }
        }
    }
}

TEST(DialogueTables, SpeakerRangesNeverOverlap) {
    for (int32_t t : AllScenes()) {
        std::set<int> seen;
        for (const SpeakerNameRange& r : FindDialogueScene(t)->speakers)
            for (int i = r.firstPortrait; i <= r.lastPortrait; ++i) EXPECT_TRUE(seen.insert(i).second) << t << " " << i;
    }
}

// At most one cue a page, none on page 0 (never turned to) or past the last page.
TEST(DialogueTables, CuesLieOnTurnablePagesOneAPage) {
    for (int32_t t : AllScenes()) {
        const DialogueScene* s = FindDialogueScene(t);
        std::set<int> pages;
        for (const SoundCue& c : s->cues) {
            EXPECT_TRUE(c.page >= 1 && c.page < s->pageCount) << t << " " << c.page;
            EXPECT_TRUE(pages.insert(c.page).second) << t << " " << c.page;
        }
        if (t >= kFirstPictureScene) {
            EXPECT_TRUE(s->cues.empty()) << t;
        }
    }
}

// Tokens 51 to 65 have a caption on every page, one span a page; the later ones none.
TEST(DialogueTables, CaptionSpansCoverEveryPageOnce) {
    for (int32_t t : AllScenes()) {
        const DialogueScene* s = FindDialogueScene(t);
        if (t >= kFirstPictureScene) {
            EXPECT_TRUE(s->captions.empty()) << t;
            continue;
        }
        for (int p = 0; p < s->pageCount; ++p) {
            int spans = 0;
            for (const CaptionSpan& c : s->captions) spans += c.firstPage <= p && p <= c.lastPage;
            EXPECT_EQ(spans, 1) << t << " page " << p;
        }
        for (const CaptionSpan& c : s->captions) EXPECT_TRUE(c.picture >= 0 && c.picture <= 3) << t;
    }
}

TEST(DialogueTables, ScriptFileNamesCarryTheToken) {
    const std::vector<std::pair<ScriptFile, std::string>> cases = {
        {ScriptFile::Portraits, "S_Dlg/tk75_1.tex"}, {ScriptFile::Left, "S_Dlg/tcl_75.tcl"},
        {ScriptFile::Right, "S_Dlg/tcr_75.tcr"},     {ScriptFile::Sides, "S_Dlg/sc_75.sc"},
        {ScriptFile::LinesShown, "S_Dlg/dc_75.dc"},
    };
    for (const auto& c : cases) EXPECT_EQ(DialogueScriptFile(c.first, 75, false), c.second);
    EXPECT_EQ(DialogueScriptFile(ScriptFile::Text, 75, true), "S_Dlg/dlg_75.dlg");
    EXPECT_EQ(DialogueScriptFile(ScriptFile::Text, 75, false), "S_Dlg/dlg_75GB.dlg");
}

// ---- Paging ------------------------------------------------------------------------------

// The scene's keys with a traced silent sound bank.
class DialogueKeys : public ::testing::Test {
protected:
    void SetUp() override {
        bank_ = g_soundBank;
        g_soundBank = new SoundBank();
        g_traceOn = true;
        TraceTakeSounds();
        g_fading = 0;
        g_nextToken = 0;
        g_keyDown[kKeyEnter] = 0;
        g_keyArmed[kArmEnter] = 1;
    }
    void TearDown() override {
        delete g_soundBank;
        g_soundBank = bank_;
    }
    // One frame of the scene's input step, as the frame runs it.
    void Frame(int32_t token) {
        if (!g_fading) HandleDialogueKeys(token);
    }
    void Press(int32_t token) {
        g_keyDown[kKeyEnter] = 1;
        Frame(token);
        g_keyDown[kKeyEnter] = 0;
        Frame(token);
    }

    SoundBank* bank_ = nullptr;
};

TEST_F(DialogueKeys, HoldingEnterTurnsOnePageAndTheNextNeedsANewPress) {
    const int32_t t = ChapterScene(1, Scene::HalfTime);
    g_dialoguePage = 0;
    g_keyDown[kKeyEnter] = 1;
    for (int i = 0; i < 30; ++i) Frame(t);
    EXPECT_EQ(g_dialoguePage, 1);
    EXPECT_EQ(g_typewriterCount, 0u);
    g_keyDown[kKeyEnter] = 0;
    Frame(t);
    EXPECT_EQ(g_dialoguePage, 1);
    g_keyDown[kKeyEnter] = 1;
    Frame(t);
    EXPECT_EQ(g_dialoguePage, 2);
}

// The left button holds the same flag in the dialogue scenes: one page per click, however long.
TEST_F(DialogueKeys, TheLeftButtonPagesLikeEnter) {
    const int32_t t = ChapterScene(1, Scene::Intro);
    g_token = t;
    g_dialoguePage = 0;
    WndProc(kMsgLButtonDown, 0, 0);
    for (int i = 0; i < 12; ++i) Frame(t);
    EXPECT_EQ(g_dialoguePage, 1);
    WndProc(kMsgLButtonUp, 0, 0);
    Frame(t);
    WndProc(kMsgLButtonDown, 0, 0);
    Frame(t);
    WndProc(kMsgLButtonUp, 0, 0);
    EXPECT_EQ(g_dialoguePage, 2);
}

// The chapter card leaves Enter held with its latch cleared: the intro waits for a release.
TEST_F(DialogueKeys, AnEnterHeldOverFromTheCardTurnsNoPage) {
    const int32_t t = ChapterScene(1, Scene::Intro);
    g_dialoguePage = 0;
    g_keyDown[kKeyEnter] = 1;
    g_keyArmed[kArmEnter] = 0;
    for (int i = 0; i < 10; ++i) Frame(t);
    EXPECT_EQ(g_dialoguePage, 0);
    g_keyDown[kKeyEnter] = 0;
    Frame(t);
    EXPECT_EQ(g_dialoguePage, 0);
    Press(t);
    EXPECT_EQ(g_dialoguePage, 1);
}

TEST_F(DialogueKeys, TheLastPageStaysWholeAndRequestsTheNextToken) {
    for (int32_t t : AllScenes()) {
        const DialogueScene* s = FindDialogueScene(t);
        g_fading = 0;
        g_nextToken = 0;
        g_keyArmed[kArmEnter] = 1;  // the fade of the scene before left it cleared
        g_dialoguePage = s->pageCount - 2;
        Press(t);
        EXPECT_EQ(g_dialoguePage, s->pageCount - 1) << t;
        EXPECT_EQ(g_fading, 0) << t;
        Press(t);
        EXPECT_EQ(g_fading, 1) << t;
        EXPECT_EQ(g_nextToken, s->nextToken) << t;
        EXPECT_EQ(g_dialoguePage, s->pageCount - 1) << t;
        EXPECT_EQ(g_typewriterCount, 100u) << t;
        Press(t);  // during the fade the keys are not read
        EXPECT_EQ(g_dialoguePage, s->pageCount - 1) << t;
    }
}

// Paging through every scene plays each cue once, on the press that turns to its page.
TEST_F(DialogueKeys, EveryScenePlaysItsCuesOnceOnTheirPages) {
    for (int32_t t : AllScenes()) {
        const DialogueScene* s = FindDialogueScene(t);
        std::map<int, std::string> want;
        for (const SoundCue& c : s->cues) want[c.page] = Played((SoundSlot)c.sound);
        g_fading = 0;
        g_keyArmed[kArmEnter] = 1;
        g_dialoguePage = 0;
        TraceTakeSounds();
        for (int p = 1; p < s->pageCount; ++p) {
            g_keyDown[kKeyEnter] = 1;
            for (int held = 0; held < 3; ++held) Frame(t);
            const Lines got = TraceTakeSounds();
            g_keyDown[kKeyEnter] = 0;
            Frame(t);
            const Lines expected = want.count(p) ? Lines{want[p]} : Lines{};
            EXPECT_EQ(got, expected) << t << " page " << p;
        }
    }
}

// ---- Loading -----------------------------------------------------------------------------

// Script files in memory only, and the shared art already made (so no picture is needed).
class DialogueLoading : public ::testing::Test {
protected:
    void SetUp() override {
        g_big5FileSet = 0;
        UseOnlyMemoryGameFiles(true);
        for (Sprite** s : Art())
            if (!*s) {
                *s = new Sprite();
                made_.push_back(s);
            }
    }
    void TearDown() override {
        for (Sprite** s : made_) {
            delete *s;
            *s = nullptr;
        }
    }
    static std::vector<Sprite**> Art() {
        return {&g_textBox,     &g_portraitFrame, &g_locationPictures, &g_storyBackground, &g_sceneBackdrop,
                &g_nextPageMark, &g_speakerMark,  &g_namePlate,        &g_portraitBack};
    }
    static void File(const std::string& name, const std::string& bytes) {
        SetMemoryGameFile(name.c_str(), bytes.data(), bytes.size());
    }
    static std::string Count(int n, const std::string& each) {
        std::string s = std::to_string(n);
        for (int i = 0; i < n; ++i) s += " " + each;
        return s + "\n";
    }

    std::vector<Sprite**> made_;
};

TEST_F(DialogueLoading, ABuiltInSceneTakesItsPagesFromTheProgramAndItsLinesFromItsFile) {
    const int32_t t = ChapterScene(1, Scene::HalfTime);
    File("S_Dlg/dlg_52GB.dlg", "3 first second third\n");
    g_dialoguePage = 5;
    LoadDialogueScene(t);
    const DialogueScene* s = FindDialogueScene(t);
    EXPECT_EQ(g_dialoguePage, 0);
    EXPECT_STREQ(g_dialogueText[0], "first");
    EXPECT_STREQ(g_dialogueText[2], "third");
    EXPECT_STREQ(g_dialogueText[3], "");  // a short file leaves the rest blank
    EXPECT_EQ(g_portraitCount, 12);
    EXPECT_STREQ(g_portraitList[7].fileName, "dlg/febby/febby2.bmp");
    for (int p = 0; p < s->pageCount; ++p) {
        EXPECT_EQ(g_leftPortrait[p], s->pages[(size_t)p].left);
        EXPECT_EQ(g_speakerSide[p], s->pages[(size_t)p].side);
        EXPECT_EQ(g_dialogueLineCount[p], s->linesShown[(size_t)p]);
    }
    EXPECT_EQ(g_dialogueLineCount[6], 2);
    // Page 2 of Token 52: left 7 (febby2), right 0 (leo1), the right one speaks.
    EXPECT_EQ(g_leftPortrait[2], 7);
    EXPECT_EQ(g_rightPortrait[2], 0);
    EXPECT_EQ(g_speakerSide[2], 2);
}

TEST_F(DialogueLoading, TheFirstSceneReadsItsLinesShownWithoutACount) {
    std::string dc;
    for (int i = 0; i < 78; ++i) dc += (i % 3 == 2 ? "2 " : "1 ");
    File("S_Dlg/dc_51.dc", dc);
    LoadDialogueScene(kFirstDialogue);
    EXPECT_EQ(g_dialogueLineCount[0], 1);
    EXPECT_EQ(g_dialogueLineCount[2], 2);
    EXPECT_EQ(g_dialogueLineCount[77], 2);
    EXPECT_EQ(g_portraitCount, 44);
}

TEST_F(DialogueLoading, AMissingFirstLinesShownFileEndsTheProgramNamingIt) {
    EXPECT_EXIT(LoadDialogueScene(kFirstDialogue), ::testing::ExitedWithCode(1), "S_Dlg/dc_51\\.dc");
}

TEST_F(DialogueLoading, TheHalfTimeTalksRefillTheGauges) {
    for (CharacterRecord& c : g_characters) c.teamAHp = c.teamAMp = c.teamBMp = 7;
    g_characters[5].stats[kStatStamina] = 12;
    LoadDialogueScene(ChapterScene(1, Scene::HalfTime));
    EXPECT_EQ(g_characters[1].teamBMp, 10000);
    EXPECT_EQ(g_characters[2].teamBMp, 10000);
    EXPECT_EQ(g_characters[1].teamAMp, 7);
    LoadDialogueScene(ChapterScene(2, Scene::HalfTime));
    for (int r : {0, 1, 2}) EXPECT_EQ(g_characters[r].teamAMp, 10000) << r;
    EXPECT_EQ(g_characters[3].teamAMp, 7);
    LoadDialogueScene(ChapterScene(3, Scene::HalfTime));
    EXPECT_EQ(g_characters[5].teamAHp, 12 * 400);
    EXPECT_EQ(g_characters[5].teamAMp, 10000);
    EXPECT_EQ(g_characters[30].teamBMp, 0);
    EXPECT_EQ(g_characters[31].teamBMp, 10000);
    // Token 64's effect is the scene change's, after the files are read.
    LoadDialogueScene(ChapterScene(5, Scene::HalfTime));
    EXPECT_EQ(g_characters[22].teamAMp, 7);
    ApplyDialogueStoryEffect(ChapterScene(5, Scene::HalfTime));
    for (int r : {3, 4, 5, 22}) EXPECT_EQ(g_characters[r].teamAMp, 10000) << r;
}

TEST_F(DialogueLoading, AFileDrivenSceneReadsItsSixFiles) {
    const int32_t t = ChapterScene(5, Scene::Intro);
    File("S_Dlg/tk63_1.tex", "2 dlg/leo/leo1.bmp dlg/febby/febby1.bmp\n");
    File("S_Dlg/tcl_63.tcl", "3 0 -1 1\n");
    File("S_Dlg/tcr_63.tcr", "3 -1 1 0\n");
    File("S_Dlg/sc_63.sc", "3 1 2 3\n");
    File("S_Dlg/dlg_63GB.dlg", "3 a b c\n");
    File("S_Dlg/dlg_63.dlg", "3 x y z\n");
    File("S_Dlg/dc_63.dc", "3 1 2 3\n");
    LoadDialogueScene(t);
    EXPECT_EQ(g_filePortraitCount, 2);
    EXPECT_STREQ(g_filePortraitList[1].fileName, "dlg/febby/febby1.bmp");
    EXPECT_EQ(g_leftPortrait[2], 1);
    EXPECT_EQ(g_rightPortrait[0], -1);
    EXPECT_EQ(g_speakerSide[2], 3);
    EXPECT_STREQ(g_dialogueText[1], "b");
    EXPECT_EQ(g_dialogueLineCount[2], 3);
    g_big5FileSet = 1;
    LoadDialogueScene(t);
    EXPECT_STREQ(g_dialogueText[1], "y");
}

// Counts beyond their tables stop at the limit; a token beyond its field is cut at a whole
// character; missing files count as empty.
TEST_F(DialogueLoading, ScriptFilesBeyondTheirLimitsStopThereAndMissingOnesAreEmpty) {
    const int32_t t = ChapterScene(6, Scene::HalfTime);
    std::string many;
    for (int i = 0; i < 60; ++i) many += " dlg/p" + std::to_string(i) + ".bmp";
    File("S_Dlg/tk67_1.tex", "60" + many + "\n");
    File("S_Dlg/tcl_67.tcl", Count(200, "4"));
    // 98 ASCII bytes then a two-byte GBK character: it does not fit in 99 and goes whole.
    const std::string gb = "\xb4\xf3";
    File("S_Dlg/dlg_67GB.dlg", "2 " + std::string(98, 'a') + gb + " " + std::string(97, 'b') + gb + gb + "\n");
    LoadDialogueScene(t);
    EXPECT_EQ(g_filePortraitCount, kPortraitSlots);
    EXPECT_EQ(g_leftPortrait[149], 4);
    EXPECT_EQ(std::string(g_dialogueText[0]), std::string(98, 'a'));
    EXPECT_EQ(std::string(g_dialogueText[1]), std::string(97, 'b') + gb);
    // The missing files: no side, no right portrait, one line a page.
    EXPECT_EQ(g_rightPortrait[0], -1);
    EXPECT_EQ(g_speakerSide[0], 0);
    EXPECT_EQ(g_dialogueLineCount[0], 1);
    // A long file name keeps 51 bytes.
    File("S_Dlg/tk67_1.tex", "1 " + std::string(80, 'n') + "\n");
    LoadDialogueScene(t);
    EXPECT_EQ(std::string(g_filePortraitList[0].fileName), std::string(51, 'n'));
    EXPECT_EQ(g_filePortraitCount, 1);
}

// A damaged script file is named once with what is wrong, and the scene keeps what it holds:
// an empty file, no count or one it cannot keep, fewer values than its count or than the
// scene's pages, values out of their range, bytes that are no text. Whole files say nothing.
TEST_F(DialogueLoading, ADamagedScriptFileIsNamedWithWhatIsWrong) {
    const int32_t t = ChapterScene(5, Scene::Intro);
    const int pages = FindDialogueScene(t)->pageCount;
    const struct {
        const char* name;
        std::string whole;
    } files[] = {
        {"S_Dlg/tk63_1.tex", "2 dlg/leo/leo1.bmp dlg/febby/febby1.bmp\n"},
        {"S_Dlg/tcl_63.tcl", Count(pages, "-1")},
        {"S_Dlg/tcr_63.tcr", Count(pages, "-1")},
        {"S_Dlg/sc_63.sc", Count(pages, "1")},
        {"S_Dlg/dlg_63GB.dlg", Count(pages, "line")},
        {"S_Dlg/dc_63.dc", Count(pages, "2")},
    };
    std::string leftSeven = std::to_string(pages);  // page 2: a portrait the list lacks
    for (int p = 0; p < pages; ++p) leftSeven += p == 2 ? " 7" : " -1";
    std::string sideFive = Count(pages, "1");
    sideFive.replace(sideFive.size() - 2, 1, "5");
    std::string linesNone = Count(pages, "2");
    linesNone.replace(linesNone.find(" 2") + 1, 1, "0");
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
        std::string why;
    } cases[] = {
        {"an empty portrait list", "S_Dlg/tk63_1.tex", "", "empty"},
        {"a list cut short", "S_Dlg/tk63_1.tex", "3 dlg/leo/leo1.bmp\n", "cut short: 1 of its 3 values"},
        {"a list without its count", "S_Dlg/tk63_1.tex", "dlg/leo/leo1.bmp\n", "'dlg/leo/leo1.bmp' where a number belongs"},
        {"a list of 60", "S_Dlg/tk63_1.tex", Count(60, "p.bmp"), "a count of 60 values, where it holds at most 50"},
        {"a negative count", "S_Dlg/tcl_63.tcl", "-2 0 0\n", "a count of -2 values"},
        {"a left portrait the list lacks", "S_Dlg/tcl_63.tcl", leftSeven, "page 2's portrait is 7, outside -1 to 1"},
        {"too few pages", "S_Dlg/tcr_63.tcr", "2 -1 -1\n", "2 values for the scene's " + std::to_string(pages) + " pages"},
        {"a side beyond both", "S_Dlg/sc_63.sc", sideFive,
         "page " + std::to_string(pages - 1) + "'s speaker side is 5, outside 0 to 3"},
        {"a page showing no line", "S_Dlg/dc_63.dc", linesNone, "page 0's lines shown is 0, outside 1 to 3"},
        {"the text cut short", "S_Dlg/dlg_63GB.dlg", Count(pages, "line").substr(0, 40), "cut short: "},
        {"a byte that is no text", "S_Dlg/dlg_63GB.dlg", "3 a \x01 c\n", "byte 0x01 at offset 4 is no GBK text"},
    };
    auto loadAll = [&](const char* replaced, const std::string& bytes) {
        for (const auto& f : files) File(f.name, f.name == std::string(replaced) ? bytes : f.whole);
        TakeDamagedFileReports();
        LoadDialogueScene(t);
        return TakeDamagedFileReports();
    };
    EXPECT_EQ(loadAll("", ""), std::vector<std::string>{}) << "whole files";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> reports = loadAll(c.name, c.bytes);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind(std::string("damaged file ") + c.name + ": " + c.why, 0), 0u) << reports[0];
    }
    // What a damaged file holds is kept: the two portraits of the list cut short at one.
    loadAll("S_Dlg/tk63_1.tex", "3 dlg/leo/leo1.bmp\n");
    EXPECT_EQ(g_filePortraitCount, 1);
    EXPECT_STREQ(g_filePortraitList[0].fileName, "dlg/leo/leo1.bmp");

    // The first scene's table of its own form: exactly 78 values.
    File("S_Dlg/dc_51.dc", Count(77, "1").substr(3));  // 77 values, no count
    TakeDamagedFileReports();
    LoadDialogueScene(kFirstDialogue);
    EXPECT_EQ(TakeDamagedFileReports(),
              std::vector<std::string>{"damaged file S_Dlg/dc_51.dc: cut short: 77 of its 78 values"});
}

// The lines with blanks, in the code page of the running set.
TEST_F(DialogueLoading, TheTextPatchesAreInTheRunningSetsCodePage) {
    const int32_t t = ChapterScene(6, Scene::Intro);
    LoadDialogueScene(t);
    ApplyDialogueTextPatches(t);
    EXPECT_STREQ(g_dialogueText[17], "Yes Sir!\xb4\xf3\xbc\xd2\xd2\xbb\xd7\xd6\xc5\xc5\xbf\xaa!");  // GBK
    EXPECT_STREQ(g_dialogueText[18], "Tarzan,wanna go home....");
    EXPECT_STREQ(g_dialogueText[61], "Kill Them All!!!!!");
    g_big5FileSet = 1;
    ApplyDialogueTextPatches(t);
    EXPECT_STREQ(g_dialogueText[17], "Yes Sir!\xa4\x6a\xae\x61\xa4\x40\xa6\x72\xb1\xc6\xb6\x7d!");  // Big5
    ApplyDialogueTextPatches(ChapterScene(6, Scene::AfterMatch));
    EXPECT_STREQ(g_dialogueText[28], "Give it to me!! Thanks!!(\xa6\x59\xa4\x55)");
    g_big5FileSet = 0;
    ApplyDialogueTextPatches(ChapterScene(6, Scene::AfterMatch));
    EXPECT_STREQ(g_dialogueText[27], "OH!! Banana!?");
    EXPECT_STREQ(g_dialogueText[28], "Give it to me!! Thanks!!(\xb3\xd4\xcf\xc2)");
    ApplyDialogueTextPatches(ChapterScene(9, Scene::HalfTime));
    EXPECT_STREQ(g_dialogueText[21], "Let's Go!");
}

// ---- The page box, names and captions ----------------------------------------------------

Lines TextDraws(void (*draw)()) {
    g_traceOn = true;
    TraceFramePresented();
    draw();
    TraceFramePresented();
    Lines texts;
    for (const std::string& l : TraceLastFrameDraws())
        if (l.rfind("text ", 0) == 0) texts.push_back(l);
    return texts;
}

class DialoguePage : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(text_, g_dialogueText, sizeof text_);
        std::memcpy(lines_, g_dialogueLineCount, sizeof lines_);
        page_ = g_dialoguePage;
        typed_ = g_typewriterCount;
        std::strcpy(g_dialogueText[0], "zero");
        std::strcpy(g_dialogueText[1], "one");
        std::strcpy(g_dialogueText[2], "two");
    }
    void TearDown() override {
        std::memcpy(g_dialogueText, text_, sizeof text_);
        std::memcpy(g_dialogueLineCount, lines_, sizeof lines_);
        g_dialoguePage = page_;
        g_typewriterCount = typed_;
    }
    char text_[kDialogueRows][kDialogueLineBytes];
    uint16_t lines_[kDialogueRows];
    int32_t page_ = 0;
    uint32_t typed_ = 0;
};

// Lines shown 1, 2 and 3: the page's own line typed in the lowest row used, the earlier ones
// whole above it; a count before the first line shows only the lines that exist, and a count
// outside 1 to 3 nothing.
TEST_F(DialoguePage, TheOwnLineIsTypedUnderTheWholeLinesBeforeIt) {
    struct Case {
        int page, lines;
        uint32_t typed;
        Lines want;
    };
    const std::vector<Case> cases = {
        {0, 1, 2, {"text ze at 67 441 colour ff000000"}},
        {1, 2, 0, {"text zero at 67 441 colour ff000000", "text  at 67 481 colour ff000000"}},
        {2, 3, 100, {"text zero at 67 441 colour ff000000", "text one at 67 481 colour ff000000",
                     "text two at 67 521 colour ff000000"}},
        {1, 3, 100, {"text zero at 67 481 colour ff000000", "text one at 67 521 colour ff000000"}},
        {2, 0, 100, {}},
        {2, 4, 100, {}},
    };
    for (const Case& c : cases) {
        g_dialoguePage = c.page;
        g_dialogueLineCount[c.page] = (uint16_t)c.lines;
        g_typewriterCount = c.typed;
        EXPECT_EQ(TextDraws(DrawDialoguePage), c.want) << c.page << " " << c.lines;
    }
}

// The line grows a byte a frame; a two-byte character shows over two frames.
TEST_F(DialoguePage, TheTypedLineGrowsAByteAFrame) {
    std::strcpy(g_dialogueText[0], "a\xb4\xf3");
    g_dialoguePage = 0;
    g_dialogueLineCount[0] = 1;
    g_typewriterCount = 0;
    const Lines want[] = {{"text  at 67 441 colour ff000000"}, {"text a at 67 441 colour ff000000"},
                          {"text a\xb4 at 67 441 colour ff000000"}, {"text a\xb4\xf3 at 67 441 colour ff000000"},
                          {"text a\xb4\xf3 at 67 441 colour ff000000"}};
    for (const Lines& w : want) EXPECT_EQ(TextDraws(DrawDialoguePage), w);
    EXPECT_EQ(g_typewriterCount, 4u);
}

TEST(DialogueNames, SpeakerNamesFollowTheTokensRanges) {
    struct Case {
        int32_t token, portrait;
        int name;
    };
    const Case cases[] = {
        {51, 0, 0},   {51, 5, 0},   {51, 6, 1},   {51, 35, 5},  {51, 36, 90}, {51, 37, 90},
        {51, 38, 92}, {51, 43, 92}, {51, 44, -1}, {51, -1, -1}, {55, 6, 3},   {55, 7, -1},
        {57, 33, 32}, {64, 34, 3},  {75, 25, 81}, {77, 27, 82}, {73, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(DialogueSpeakerName(c.token, c.portrait), c.name) << c.token << " " << c.portrait;
}

TEST(DialogueMusic, TracksByTokenAndPage) {
    struct Case {
        int32_t token, page;
        int track;
    };
    const Case cases[] = {
        {51, 0, 8},  {54, 3, 2},  {57, 0, 7},  {60, 9, 0},  {62, 25, 5}, {62, 26, 3},
        {63, 31, 8}, {63, 32, 6}, {65, 31, 2}, {65, 32, 8}, {66, 0, 5},  {77, 61, 5}, {73, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(DialogueMusicTrack(c.token, c.page), c.track) << c.token << " " << c.page;
}

// The caption word of the span that holds the page, shadowed: black one pixel under yellow.
TEST_F(DialoguePage, CaptionsChangeAtTheirPages) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    for (int k = 0; k < 4; ++k) std::snprintf(g_storyCaptions[k], 20, "place%d", k);
    Sprite* pictures = g_locationPictures;
    bool made = false;
    if (!pictures) {
        g_locationPictures = new Sprite();
        made = true;
    }
    struct Case {
        int32_t token, page;
        int place;
    };
    const Case cases[] = {{51, 53, 1}, {51, 54, 0}, {59, 26, 2}, {59, 27, 3}, {60, 51, 1},
                          {60, 52, 2}, {63, 51, 0}, {63, 52, 2}, {55, 12, 0}};
    for (const Case& c : cases) {
        g_dialoguePage = c.page;
        static const DialogueScene* scene;
        scene = FindDialogueScene(c.token);
        const std::string word = "place" + std::to_string(c.place);
        const Lines want = {"text " + word + " at -10 38 colour ff000000", "text " + word + " at -10 37 colour ffffff00"};
        EXPECT_EQ(TextDraws([] { DrawLocationCaption(scene->captions.data(), (int)scene->captions.size()); }), want)
            << c.token << " " << c.page;
    }
    if (made) {
        delete g_locationPictures;
        g_locationPictures = nullptr;
    }
}

}  // namespace

// ---- The frame on the device, in the generated data set ------------------------------------

namespace {

class DialogueFrame : public ::testing::Test {
protected:
    void SetUp() override {
        g_fading = 0;
        g_keyDown[kKeyEnter] = 0;
    }
};

TEST_F(DialogueFrame, NamesStandUnderBothPortraitsWhateverTheSideAndTheLeftPortraitIsMirrored) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ScopedWorkDir work(VN_DATA_DIR);
    ASSERT_TRUE(work.ok());
    const int32_t t = kFirstDialogue;
    LoadDialogueScene(t);
    std::strcpy(g_names[0], "Hero");
    g_token = t;
    g_traceOn = true;
    // Page 22: the hero on the left, Leo on the right, the right one speaking.
    g_dialoguePage = 22;
    FrameDialogueScene(t);
    Lines names;
    for (const std::string& l : TraceLastFrameDraws())
        if (l.find(" 353 colour") != std::string::npos) names.push_back(l);
    const Lines want = {"text Hero at -283 353 colour ff000000", std::string("text ") + g_names[1] + " at 281 353 colour ff000000"};
    EXPECT_EQ(names, want);
    int marks = 0;
    for (const std::string& l : TraceLastFrameDraws()) marks += l.rfind("sprite dlg/speak.zef slot -1 pos 7 -3 10.1", 0) == 0;
    EXPECT_EQ(marks, 1);

    // One picture with a scar on one cheek on both sides: the left one is its mirror image.
    Texture* scarred = g_device->CreateTextureFromFile("dlg/hero/hero1.bmp", 0, 0xFF090909);
    ASSERT_NE(scarred, nullptr);
    Texture* kept = g_portraitList[0].texture;
    g_portraitList[0].texture = scarred;
    g_leftPortrait[22] = g_rightPortrait[22] = 0;
    FrameDialogueScene(t);
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(g_device->ReadFramePixels(&rgb));
    // On the pixels where the picture differs from its own mirror image (the scar), the left
    // portrait matches the right one mirrored, and not as it stands (each at its best pixel
    // offset, as the two quads need not land on the same fraction of a pixel).
    std::vector<std::pair<int, int>> asymmetric;
    for (int y = 150; y < 330; ++y)
        for (int dx = -80; dx <= 80; ++dx)
            if (!Near(PixelAt(rgb, 686 + dx, y), PixelAt(rgb, 686 - dx, y), 40)) asymmetric.push_back({dx, y});
    auto best = [&](int sign) {
        int most = 0;
        for (int cx = 110; cx <= 118; ++cx) {
            int n = 0;
            for (const auto& [dx, y] : asymmetric) n += Near(PixelAt(rgb, cx + sign * dx, y), PixelAt(rgb, 686 + dx, y), 24);
            most = std::max(most, n);
        }
        return most;
    };
    const int n = (int)asymmetric.size();
    EXPECT_GT(n, 50);
    EXPECT_GT(best(-1), n * 8 / 10);
    EXPECT_LT(best(1), best(-1) * 3 / 4) << n;
    g_portraitList[0].texture = kept;
    g_device->ReleaseTexture(scarred);
    g_leftPortrait[22] = FindDialogueScene(t)->pages[22].left;
    g_rightPortrait[22] = FindDialogueScene(t)->pages[22].right;
}

// Token 73 has no scene: black, and the change to team setup at once.
TEST_F(DialogueFrame, TheSkippedHalfTimePassesToTeamSetup) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    g_token = kNoDialogueScene;
    g_nextToken = 0;
    FrameSkipDialogue();
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, kTeamSetup);
    g_fading = 0;
}

// ---- The script in the data set ------------------------------------------------------------

ScriptCheck SourcesCheck() {
    ScriptCheck check;
    AssetContext sources;
    sources.srcDir = std::string(VN_SOURCE_DIR) + "/assets/src";
    EXPECT_TRUE(LoadScriptCheck(sources, &check));
    return check;
}

TEST(DialogueScript, EveryWrittenSceneFitsItsSceneAndTheGame) {
    const ScriptCheck check = SourcesCheck();
    int scenes = 0;
    for (int32_t t : AllScenes()) {
        std::vector<std::string> problems;
        CheckDialogueScript(check, VN_DATA_DIR, t, &problems);
        EXPECT_TRUE(problems.empty()) << t << ": " << problems.front();
        scenes += HasDialogueScript(VN_DATA_DIR, t);
    }
    EXPECT_EQ(scenes, 26);  // every scene of the nine chapters
}

// A broken copy of a scene's files: each fault is named with its file and line.
TEST(DialogueScript, TheCheckNamesTheFileAndLineOfEachFault) {
    char dir[] = "/tmp/vn-dlg-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    ASSERT_EQ(system(("mkdir -p " + d + "/S_Dlg " + d + "/dlg/leo && touch " + d + "/dlg/leo/leo1.bmp").c_str()), 0);
    auto write = [&](const std::string& name, const std::string& text) {
        FILE* f = fopen((d + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
    };
    const int32_t t = ChapterScene(8, Scene::AfterMatch);  // 16 pages
    auto counted = [](int n, const std::string& first, const std::string& rest) {
        std::string s = std::to_string(n) + "\n" + first + "\n";
        for (int i = 1; i < n; ++i) s += rest + "\n";
        return s;
    };
    write("S_Dlg/tk74_1.tex", "2\ndlg/leo/leo1.bmp\ndlg/nobody/nobody1.bmp\n");
    write("S_Dlg/tcl_74.tcl", counted(16, "0", "2"));           // 2 is past the list
    write("S_Dlg/tcr_74.tcr", counted(16, "-1", "1"));
    write("S_Dlg/sc_74.sc", counted(16, "4", "1"));             // side 4
    write("S_Dlg/dc_74.dc", counted(16, "2", "1"));             // 2 lines on page 0
    write("S_Dlg/dlg_74GB.dlg", counted(15, std::string(49, 'w'), "b"));  // a page short, too wide
    write("S_Dlg/dlg_74.dlg", counted(16, std::string(100, 'x'), "b"));
    std::vector<std::string> problems;
    CheckDialogueScript(SourcesCheck(), d, t, &problems);
    const Lines want = {
        "S_Dlg/dlg_74GB.dlg line 1: count 15 below the scene's 16 pages",
        "S_Dlg/dlg_74GB.dlg line 2: 49 bytes, wider than the text box",
        "S_Dlg/dlg_74.dlg line 2: 100 bytes, above 99",
        "S_Dlg/tk74_1.tex line 3: dlg/nobody/nobody1.bmp is not in the data set",
        "S_Dlg/tcl_74.tcl line 3: page 1: 2 outside -1 to 1",
    };
    for (const std::string& w : want)
        EXPECT_NE(std::find(problems.begin(), problems.end(), w), problems.end()) << w;
    bool side = false, lines = false;
    for (const std::string& p : problems) {
        side |= p == "S_Dlg/sc_74.sc line 2: page 0: 4 outside 0 to 3";
        lines |= p == "S_Dlg/dc_74.dc line 2: page 0 shows 2 lines, more than exist";
    }
    EXPECT_TRUE(side);
    EXPECT_TRUE(lines);
    EXPECT_EQ(system(("rm -rf " + d).c_str()), 0);
}

// A copy of one scene of the data set in a scratch folder (its script files, with the data
// set's pictures and names beside them), and one line of one of its files replaced.
class SceneCopy {
public:
    explicit SceneCopy(int32_t token) : token_(token) {
        char dir[] = "/tmp/vn-dlg-copy-XXXXXX";
        if (!mkdtemp(dir)) return;
        dir_ = dir;
        std::filesystem::create_directories(dir_ + "/S_Dlg");
        for (const char* shared : {"dlg", "pl_data"})
            std::filesystem::create_directory_symlink(std::string(VN_DATA_DIR) + "/" + shared, dir_ + "/" + shared);
        for (ScriptFile f : {ScriptFile::Portraits, ScriptFile::Left, ScriptFile::Right, ScriptFile::Sides,
                             ScriptFile::LinesShown, ScriptFile::Text})
            for (bool big5 : {false, true}) {
                const std::string name = DialogueScriptFile(f, token, big5);
                if (std::filesystem::exists(std::string(VN_DATA_DIR) + "/" + name))
                    std::filesystem::copy_file(std::string(VN_DATA_DIR) + "/" + name, dir_ + "/" + name,
                                               std::filesystem::copy_options::overwrite_existing);
            }
    }
    ~SceneCopy() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // Line `line` (from 1) of the file becomes `utf8`, in the code page of the file's set.
    bool Replace(ScriptFile file, bool big5, int line, const std::string& utf8) {
        const std::string path = dir_ + "/" + DialogueScriptFile(file, token_, big5);
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        char bytes[200];
        if (line < 1 || line > (int)lines.size() ||
            !Utf8ToCodePage(big5 ? CodePage::Big5 : CodePage::Gbk, utf8.c_str(), bytes, sizeof bytes))
            return false;
        lines[(size_t)line - 1] = bytes;
        std::ofstream out(path, std::ios::binary);
        for (const std::string& l : lines) out << l << "\n";
        return (bool)out;
    }
    // The Simplified or Traditional text of a line (from 1) of the scene's text file.
    std::string TextLine(bool big5, int line) const {
        std::ifstream in(dir_ + "/" + DialogueScriptFile(ScriptFile::Text, token_, big5), std::ios::binary);
        std::string l;
        for (int n = 0; n < line && std::getline(in, l); ++n) {}
        char utf8[400];
        return CodePageToUtf8(big5 ? CodePage::Big5 : CodePage::Gbk, l.data(), (int)l.size(), utf8, sizeof utf8) ? utf8 : "";
    }
    std::vector<std::string> Problems(const ScriptCheck& check) const {
        std::vector<std::string> problems;
        CheckDialogueScript(check, dir_, token_, &problems);
        return problems;
    }

private:
    int32_t token_;
    std::string dir_;
};

bool HasProblemStartingWith(const std::vector<std::string>& problems, const std::string& start) {
    for (const std::string& p : problems)
        if (p.compare(0, start.size(), start) == 0) return true;
    return false;
}

// One broken copy per rule of the story against the game; each names the file and line.
TEST(DialogueScript, TheStoryIsCheckedAgainstTheRostersTheMatchAndBothSets) {
    const ScriptCheck check = SourcesCheck();
    struct Fault {
        const char* rule;
        int32_t token;
        ScriptFile file;
        bool bothSets, big5;
        int line;
        std::string text;
        std::string want;  // how the problem starts
    };
    const int32_t ch5HalfTime = ChapterScene(5, Scene::HalfTime);  // chapter id 6: the hero's team and Inferno
    const Fault faults[] = {
        {"a speaker of neither roster (portrait 29 is Venus' captain's)", ch5HalfTime, ScriptFile::Left, false, false, 4,
         "29", "S_Dlg/tcl_64.tcl line 4: page 2: 金星 (name entry 20) speaks, but plays for neither team of chapter id 6"},
        {"a silent face of neither roster (portrait 27 is Venus' forward's)", ch5HalfTime, ScriptFile::Right, false, false, 9,
         "27", "S_Dlg/tcr_64.tcr line 9: page 7: 卡美拉 (name entry 21) is shown, but plays for neither team"},
        {"a half-time talk that knows the score", ChapterScene(1, Scene::HalfTime), ScriptFile::Text, true, false, 5,
         "二比零，你是不是在手下留情？", "S_Dlg/dlg_52GB.dlg line 5: page 3: a half-time talk states a result: \"二比零\""},
        {"a half-time talk that knows who leads", ChapterScene(2, Scene::HalfTime), ScriptFile::Text, true, false, 3,
         "星光学园暂时落后。", "S_Dlg/dlg_55GB.dlg line 3: page 1: a half-time talk states a result: \"落后\""},
        {"a talk after a won match that calls it a draw", ChapterScene(8, Scene::AfterMatch), ScriptFile::Text, true,
         false, 3, "平局……可是，好开心！",
         "S_Dlg/dlg_74GB.dlg line 3: page 1: the talk after a won match states a result: \"平局\""},
        {"a Traditional page that is another page", ChapterScene(1, Scene::AfterMatch), ScriptFile::Text, false, true, 6,
         "", "S_Dlg/dlg_53.dlg line 6: page 4 \""},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.rule);
        SceneCopy copy(f.token);
        ASSERT_TRUE(copy.Problems(check).empty()) << "the unbroken copy: " << copy.Problems(check).front();
        // The last case puts the next page's Traditional line in the page's place.
        const std::string text = f.text.empty() ? copy.TextLine(true, f.line + 1) : f.text;
        std::string traditional;
        ASSERT_TRUE(ToTraditional(check.sources, text, &traditional));
        if (f.bothSets || !f.big5) {
            ASSERT_TRUE(copy.Replace(f.file, false, f.line, text));
        }
        if (f.bothSets || f.big5) {
            ASSERT_TRUE(copy.Replace(f.file, true, f.line, f.big5 ? text : traditional));
        }
        const std::vector<std::string> problems = copy.Problems(check);
        EXPECT_TRUE(HasProblemStartingWith(problems, f.want)) << f.want << "\nfound: " << (problems.empty() ? "nothing" : problems.front());
        if (f.bothSets) {
            EXPECT_FALSE(HasProblemStartingWith(problems, DialogueScriptFile(ScriptFile::Text, f.token, true)));
        }
    }
}

// What a half-time talk or the talk after a match may not say, and what it may.
TEST(DialogueScript, TheWordsThatStateAResult) {
    const struct {
        const char* line;
        const char* stated;
    } cases[] = {
        {"【中场休息】二比零领先，可霸王队越来越凶。", "二比零"},
        {"结果，零比七。", "零比七"},
        {"最后三分钟，3比2！", "3比2"},
        {"一比一，平手。", "一比一"},
        {"平局……可是，好开心！", "平局"},
        {"我们打平了。", "打平"},
        {"星光学园暂时落后。", "落后"},
        {"下半场还领先吗？", "领先"},
        {"好多人……比我想象的还要多。", ""},
        {"我们一起比一比！", ""},
        {"比赛要开始了，十个人都到齐了。", ""},
        {"百分之三十……比狮子队那时候还少。", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StatedResult(c.line), c.stated) << c.line;
}

}  // namespace

namespace {

// A script naming a portrait its list does not hold shows no portrait there (and the frame
// reads nothing outside the list).
TEST_F(DialogueFrame, APortraitIndexOutsideTheLoadedListShowsNoPortrait) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ScopedWorkDir work(VN_DATA_DIR);
    ASSERT_TRUE(work.ok());
    const int32_t t = ChapterScene(5, Scene::Intro);
    LoadDialogueScene(t);
    g_token = t;
    g_traceOn = true;
    g_dialoguePage = 1;
    auto frames = [] {
        int n = 0;
        for (const std::string& l : TraceLastFrameDraws()) n += l.rfind("sprite dlg/face0.zef", 0) == 0;
        return n;
    };
    g_leftPortrait[1] = 0;
    g_rightPortrait[1] = 1;
    FrameDialogueScene(t);
    EXPECT_EQ(frames(), 2);
    g_leftPortrait[1] = g_filePortraitCount;
    g_rightPortrait[1] = 49;
    FrameDialogueScene(t);
    EXPECT_EQ(frames(), 0);
    LoadDialogueScene(t);
}

}  // namespace
