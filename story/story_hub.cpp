// The story hub (Token 50): its art and page, the mouse over the five rows, the match state
// cleared every frame, and the drawing of buttons, host, help, score, rank and title.
#include "story/story_hub.h"

#include <cstdio>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/background.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/kit/colour_keys.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/page_file.h"
#include "core/screen_kit.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/characters.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "match/match_rules.h"
#include "match/match_state.h"
#include "platform/gfx.h"
#include "story/dialogue_scene.h"
#include "story/player_creation.h"

uint8_t g_openSaveScreen = 0;

namespace {
int16_t g_hubSelection = kHubMatch;   // the hovered row, 0 to 4
Sprite* g_hubButtons = nullptr;       // "ui/sm.zef": the highlighted buttons
Sprite* g_hubPlainButtons = nullptr;  // "ui/sm2.zef"
}  // namespace

VN_GLOBALS(VN_VAR(g_hubSelection), VN_VAR(g_openSaveScreen), VN_VAR(g_hubButtons), VN_VAR(g_hubPlainButtons));

namespace {

constexpr int kHubTrack = 0;
constexpr int kLockedSlot = 4;
// Chapter 1 has its title in row 20 and chapter 9 in row 28, the last of the 29 rows that
// LoadStoryHub reads.
constexpr int kChapterTitleRow = 19;  // the rank's caption; the titles follow, by chapter id

// The page rows of each row's help: first row and count; rows 1 and 2 by their lock. The
// match row's third line speaks of the talk at half time, which one chapter has not.
struct HelpRows {
    int first, count;
};
HelpRows HelpOf(int row) {
    switch (row) {
    case kHubMatch: return {0, FindDialogueScene(HalfTimeDialogue(g_chapterId)) ? 3 : 2};
    case kHubItems: return {HubRowLocked(row) ? 3 : 6, 3};
    case kHubFriendly: return {HubRowLocked(row) ? 9 : 12, 3};
    case kHubSave: return {15, 2};
    default: return {17, 2};
    }
}

// The rectangles leave gaps (the first ends at 131, the second starts at 156), so the mouse is in
// one row at most and may be in none.
bool InRow(int row) {
    return IsMouseInRect(kHubRowLeft, kHubRowRight, kHubRowTop[row], kHubRowBottom[row]);
}

// Returns the pointer itself by reference, so loading and freeing here act on the slot shared with
// the creation screen.
Sprite*& FaceSheet() { return g_creationSprites[kCreationFace]; }

// Row 4 shows the sheet's own texture; a locked row the locked button.
void DrawButton(Sprite* sheet, int row) {
    if (!sheet) return;
    // Row 0 sits at height 4.0 and each further row 1.5 lower, which puts the title row at -2.0.
    sheet->SetPosition(0.0f, 4.0f - 1.5f * (float)row, 15.0f);
    if (row == kHubTitle)
        sheet->DrawBlended(g_device, false);
    else
        sheet->DrawBlendedFrame(g_device, false, HubRowLocked(row) ? kLockedSlot : row);
}

}  // namespace

bool HubRowLocked(int row) {
    return (row == kHubItems || row == kHubFriendly) && (g_chapterId == 1 || g_chapterId == 3);
}

char RankLetter(int32_t score) {
    static const char kLetters[] = {'D', 'C', 'B', 'A', 'S'};  // by ScoreRank
    return kLetters[RankOfScore(score)];
}

uint32_t RankColour(int32_t score) {
    static const uint32_t kColours[] = {
        0xFF0000FF,  // D
        0xFF00FF22,  // C
        0xFFFFFF00,  // B
        0xFFFF6600,  // A
        0xFFFF78C7,  // S
    };
    return kColours[RankOfScore(score)];
}

void LoadStoryHub() {
    LoadStoryBackground();
    const bool big5 = g_big5FileSet != 0;
    if (!g_hubButtons) {
        MakeSheet(g_hubButtons, big5 ? "ui/sm.zef" : "gbui/sm.zef", kArtKey);
        const char* const traditional[4] = {"ui/sm1.bmp", "ui/sm2.bmp", "ui/sm3.bmp", "ui/sm4.bmp"};
        const char* const simplified[4] = {"gbui/sm1.bmp", "gbui/sm2.bmp", "gbui/sm3.bmp", "gbui/sm4.bmp"};
        for (int i = 0; i < 4; ++i) g_hubButtons->LoadExtraTexture(g_device, big5 ? traditional[i] : simplified[i], i, kArtKey);
        g_hubButtons->LoadExtraTexture(g_device, "ui/sm6.bmp", kLockedSlot, kArtKey);
    }
    if (!g_hubPlainButtons) {
        MakeSheet(g_hubPlainButtons, big5 ? "ui/sm2.zef" : "gbui/sm2.zef", kArtKey);
        const char* const traditional[4] = {"ui/sm12.bmp", "ui/sm22.bmp", "ui/sm32.bmp", "ui/sm42.bmp"};
        const char* const simplified[4] = {"gbui/sm12.bmp", "gbui/sm22.bmp", "gbui/sm32.bmp", "gbui/sm42.bmp"};
        for (int i = 0; i < 4; ++i)
            g_hubPlainButtons->LoadExtraTexture(g_device, big5 ? traditional[i] : simplified[i], i, kArtKey);
        g_hubPlainButtons->LoadExtraTexture(g_device, "ui/sm66.bmp", kLockedSlot, kArtKey);
    }
    if (!FaceSheet()) {
        MakeSheet(FaceSheet(), "dlg/face.zef", kArtKey);
        const char* const faces[3] = {"dlg/host/host4.bmp", "dlg/host/host5.bmp", "dlg/host/host6.bmp"};
        for (int i = 0; i < 3; ++i) FaceSheet()->LoadExtraTexture(g_device, faces[i], i, kArtKey);
    }
    if (!g_textBox) MakeSheet(g_textBox, "dlg/dlg.zef", kArtKey);
    if (!g_speakerMark) MakeSheet(g_speakerMark, "dlg/speak.zef", kArtKey);
    ReadPageFile(PagePath("tk50_help").c_str(), 29, &g_pageWords[0][0], 50,
                 {{0, " "}, {2, " "}, {6, " "}, {15, " "}, {16, " "}, {20, "  "}, {21, "        "},
                  {22, "  "}, {23, "      "}, {24, "    "}, {25, "  "}, {26, "  "}, {27, "  "}, {28, "  "}});
}

void UnloadStoryHub() {
    ReleaseStoryBackground();
    FreeSheets({&g_hubButtons, &g_hubPlainButtons, &FaceSheet(), &g_textBox, &g_speakerMark});
}

void HandleStoryHubMouse() {
    for (int row = 0; row < kHubRowCount; ++row) {
        if (!InRow(row)) continue;
        if (g_hubSelection != row) {
            g_hubSelection = (int16_t)row;
            PlaySound(kSoundTick);
            g_typewriterCount = 0;
        }
        break;
    }
    // The button is read as held: moving onto a row with it down starts that row at once.
    const int row = g_hubSelection;
    if (g_leftButton && row >= 0 && row < kHubRowCount && InRow(row) && !HubRowLocked(row)) {
        PlaySound(kSoundPick);
        switch (row) {
        case kHubMatch:
            g_chapterMatch = 1;
            g_teamAId = 0;
            g_teamBId = g_chapterId;
            RequestToken(kTeamSetup);
            break;
        case kHubItems: RequestToken(kItemScreen); break;
        case kHubFriendly:
            g_friendlyMatch = 1;
            RequestToken(kTeamSelect);
            break;
        case kHubSave:
            g_openSaveScreen = 1;
            RequestToken(kSaveScreen);
            break;
        default: RequestToken(kTitleMenu); break;
        }
    }
    NudgeDebugCamera(1.0f);
}

void FrameStoryHub() {
    PlayMusicTrack(kHubTrack, true);
    // The match kinds are cleared before the mouse is read, so a click on the first frame
    // after the hub has faded in starts its own kind of match, not the last one's; a change
    // that has started keeps the flag its click set.
    if (!g_fading) {
        g_chapterMatch = g_exhibitionMatch = g_friendlyMatch = 0;
        HandleStoryHubMouse();
    }
    // Every frame, the one whose click starts a match too: that match starts at 0:00 in the
    // first half, whatever the last one left.
    ResetMatchState();
    Device* d = g_device;
    d->Clear(0xFF78DDFF, 1.0f, 0);
    d->BeginScene();
    d->SetAmbient(0xFFFFFFFF);
    SetLookAtCameraNear(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 30.0f);
    if (g_storyBackground) DrawScrollingBackground();
    DrawStoryHub();
    DrawStoryHubTexts();
    FinishFrame(0xFF0000FF);
}

void DrawStoryHub() {
    const int selected = g_hubSelection;
    // The selected row is skipped here and drawn from the highlighted sheet below, so no row is
    // drawn twice.
    for (int row = 0; row < kHubRowCount; ++row)
        if (row != selected) DrawButton(g_hubPlainButtons, row);
    if (selected >= 0 && selected < kHubRowCount) DrawButton(g_hubButtons, selected);
    if (Sprite* face = FaceSheet()) {
        face->SetPosition(-7.0f, 1.0f, 11.0f);
        // Items show the sheet's own face; the extra faces are slot 1 for both kinds of match, 2
        // for saving and 0 for the title.
        switch (selected) {
        case kHubItems: face->DrawBlended(g_device, false); break;
        case kHubMatch:
        case kHubFriendly: face->DrawBlendedFrame(g_device, false, 1); break;
        case kHubSave: face->DrawBlendedFrame(g_device, false, 2); break;
        default: face->DrawBlendedFrame(g_device, false, 0); break;
        }
    }
    // Applies to the text box and the speaker mark only; the colour-modulate states are set again
    // at the end for what follows.
    SetSpriteStatesAlphaModulate();
    if (g_textBox) {
        g_textBox->SetPosition(0.0f, -5.8f, 10.0f);
        g_textBox->DrawBlended(g_device, false);
    }
    if (g_speakerMark) {
        g_speakerMark->SetPosition(-6.0f, -3.0f, 12.0f);
        g_speakerMark->DrawBlended(g_device, false);
    }
    SetSpriteStatesColorModulate();
}

void DrawStoryHubTexts() {
    const int selected = g_hubSelection;
    if (selected >= 0 && selected < kHubRowCount) {
        const HelpRows h = HelpOf(selected);
        // Lines are 37 pixels apart, so three lines stand at 465, 502 and 539.
        for (int i = 0; i < h.count; ++i) DrawDialogueText(g_pageWords[h.first + i], 95, 465 + 37 * i, 0xFF000000, true);
    }
    Font* big = g_fonts[kFontArial40];
    DrawTextCentered("Score :", 425, 338, 0xFF000000, big);
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 bytes
    // hold every score.
    char text[16];
    std::snprintf(text, sizeof text, "%d", (int)g_storyScore);
    // Black goes first, one pixel right of and below the red copy, and shows as its shadow; the
    // rank letter is drawn the same way.
    DrawTextCentered(text, 458, 386, 0xFF000000, big);
    DrawTextCentered(text, 457, 385, 0xFFFF0000, big);
    // An id outside the titles' rows shows no title.
    if (g_chapterId >= 1 && g_chapterId <= 9)
        DrawTextCentered(g_pageWords[kChapterTitleRow + g_chapterId], 164, 22, 0xFF000000,
                         g_fonts[g_chapterId == 3 ? kFontText28 : kFontText40]);
    DrawTextCentered(g_pageWords[kChapterTitleRow], 417, 244, 0xFF000000, g_fonts[kFontText28]);
    const char letter[2] = {RankLetter(g_storyScore), 0};
    DrawTextCentered(letter, 458, 286, 0xFF000000, big);
    DrawTextCentered(letter, 457, 285, RankColour(g_storyScore), big);
}
