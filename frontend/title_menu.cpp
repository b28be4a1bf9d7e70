// The title menu (Token 1): its loader and unloader, and the frame with its steps in the
// order a frame runs them: input, the match-state reset, background, emblems, strips, logo,
// items, frame, help button and the help lines of the selected item.
#include "frontend/title_menu.h"

#include <string>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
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
#include "data/profile.h"
#include "data/rosters.h"
#include "frontend/logos.h"
#include "frontend/side_strips.h"
#include "frontend/team_select.h"
#include "lan/lan_net.h"
#include "lan/lan_state.h"
#include "match/match_state.h"
#include "platform/gfx.h"
#include "platform/window.h"

uint8_t g_titleIntro = 0;
Sprite* g_menuSprites[kMenuSheetCount] = {};
float g_stripOffset = 0.0f;

namespace {
int32_t g_titleMenuItem = kTitleExhibition;  // the selected item, kept between visits
}  // namespace

VN_GLOBALS(VN_VAR(g_titleMenuItem), VN_VAR(g_titleIntro), VN_VAR(g_menuSprites), VN_VAR(g_stripOffset));

namespace {

constexpr int kTitleTrack = 8;
// How long the line about a failed profile save stays (six seconds).
constexpr int kSaveFailureFrames = 240;

// The items' hover bands: 223 < x < 574 and, per item, top < y < bottom (all strict).
constexpr int kItemsLeft = 223, kItemsRight = 574;
struct Band {
    int top, bottom;
};
constexpr Band kItemBands[kTitleItemCount] = {
    {127, 172}, {196, 239}, {265, 307}, {332, 376}, {402, 444}, {470, 513},
};

// Where the logo starts every visit and where its slide ends.
constexpr float kLogoStartX = -13.0f, kLogoEndX = -5.0f, kLogoStep = 0.2f;
constexpr float kLogoY = 5.5f, kLogoZ = 33.0f;

// The page's "%c" placeholders, all blanks.
const PageFixUp kHelpFixUps[] = {
    {0, " "}, {1, "  "}, {2, " "}, {4, " "}, {6, " "}, {10, " "}, {11, "     "},
};

// Each item sheet's five extra pictures: slot k is item k; item 5 is the sheet's own texture.
const char* const kSelectedPictures[kSpriteExtraSlots] = {"mm1.bmp", "mm2.bmp", "mm3.bmp", "mm8.bmp", "mm5.bmp"};
const char* const kOtherPictures[kSpriteExtraSlots] = {"mm11.bmp", "mm22.bmp", "mm33.bmp", "mm88.bmp", "mm55.bmp"};

// The folder of the art that carries text, by the language set.
const char* TextArtFolder() { return g_big5FileSet ? "ui\\" : "gbui\\"; }

void QuitFromTitle() {
    // Harmless when no session is open.
    LanClose();
    PostQuitMsg(0);
}

void MakeItemSheetIfEmpty(int slot, const char* sheet, const char* const pictures[kSpriteExtraSlots]) {
    if (g_menuSprites[slot]) return;
    const std::string folder = TextArtFolder();
    MakeSheet(g_menuSprites[slot], (folder + sheet).c_str(), kArtKey);
    for (int k = 0; k < kSpriteExtraSlots; ++k)
        g_menuSprites[slot]->LoadExtraTexture(g_device, (folder + pictures[k]).c_str(), k, kArtKey);
}

// The item whose band holds the cursor, or -1.
int ItemUnderCursor() {
    for (int i = 0; i < kTitleItemCount; ++i)
        if (IsMouseInRect(kItemsLeft, kItemsRight, kItemBands[i].top, kItemBands[i].bottom)) return i;
    return -1;
}

void StartExhibition() {
    g_pickingFirstTeam = 1;
    g_exhibitionMatch = 1;
    RequestToken(kTeamSelect);
}

// What confirming an item does after its sound (the quit item's click has none).
void ConfirmItem(int item) {
    switch (item) {
    case kTitleExhibition: StartExhibition(); break;
    case kTitleNewStory: RequestToken(kPlayerCreation); break;
    case kTitleLoadGame: RequestToken(kLoadScreen); break;
    case kTitleLanGame: RequestToken(kLanMenu); break;
    case kTitleOptions: RequestToken(kOptions); break;
    case kTitleQuit: QuitFromTitle(); break;
    default: break;
    }
}

// Only while no transition runs, so the flags an item sets in this frame reach the next screen.
void ClearMatchKinds() {
    g_exhibitionMatch = g_chapterMatch = g_friendlyMatch = 0;
    g_lanHost = g_lanClient = false;
    g_hostLineupReady = g_clientLineupReady = false;
    // A LAN road left for the title is over: the next LAN menu has nothing to report.
    g_lanPeerLost = false;
}

// Two turning emblems behind the menu, lit by their own glow alone.
void DrawEmblems() {
    SetLookAtCamera(-50.0f, -30.0f, 50.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i <= 5; ++i) g_device->LightEnable(i, false);
    DrawTurningEmblems();
    g_device->LightEnable(0, true);
}

void DrawItem(int sheet, int item) {
    Sprite* s = g_menuSprites[sheet];
    if (!s) return;
    s->SetPosition(0.0f, 3.3f - 1.5f * (float)item, 34.1f);
    s->DrawBlendedFrame(g_device, false, item);  // slot 5 is the sheet's own picture
}

void DrawItems() {
    DrawItem(kMenuSheetSelected, g_titleMenuItem);
    for (int i = 0; i < kTitleItemCount; ++i)
        if (i != g_titleMenuItem) DrawItem(kMenuSheetOthers, i);
}

void DrawHelpButtonAndTooltip() {
    if (Sprite* frame = g_menuSprites[kMenuSheetFrame]) {
        frame->SetPosition(-7.0f, -14.0f, 13.0f);
        frame->DrawBlended(g_device, false);
    }
    DrawHelpButton(28.0f, 21.0f, -12.0f);
    DrawHelpTooltip();
}

}  // namespace

void LoadTitleMenu() {
    ReleaseIntroPictures();
    if (!g_menuSprites[kMenuSheetBackground])
        MakeSheet(g_menuSprites[kMenuSheetBackground], "UI\\mm_bg.zef", kMagentaKey)->SetPosition(0.0f, 0.0f, -22.0f);
    MakeSheet(g_menuSprites[kMenuSheetLogo], "UI\\mm_t.zef", kWhiteKey);
    LoadSideStrips();
    MakeSheet(g_menuSprites[kMenuSheetEmblem], "UI\\cr.zef", kBlackKey);
    MakeItemSheetIfEmpty(kMenuSheetSelected, "mms1.zef", kSelectedPictures);
    MakeItemSheetIfEmpty(kMenuSheetOthers, "mms2.zef", kOtherPictures);
    MakeSheet(g_menuSprites[kMenuSheetFrame], (std::string(TextArtFolder()) + "tk1io.zef").c_str(), kArtKey);
    // Every visit slides the logo in from the left.
    g_menuSprites[kMenuSheetLogo]->SetPosition(kLogoStartX, kLogoY, kLogoZ);
    // A missing or short page leaves its rows empty; the menu works without its help lines.
    ReadPageFile(PagePath("tk1_help").c_str(), 14, &g_pageWords[0][0], 50, kHelpFixUps,
                 (int)(sizeof kHelpFixUps / sizeof kHelpFixUps[0]));
}

void UnloadTitleMenu() {
    ReleaseIntroPictures();
    for (int slot : {kMenuSheetBackground, kMenuSheetLogo, kMenuSheetSelected, kMenuSheetOthers, kMenuSheetFrame})
        FreeSheet(g_menuSprites[slot]);
}

void ReleaseMenuArt() {
    UnloadTitleMenu();
    FreeSheet(g_menuSprites[kMenuSheetEmblem]);
}

void FrameTitleMenu() {
    PlayMusicTrack(kTitleTrack, true);
    if (!g_fading && !g_titleIntro) {
        UpdateTitleMenuMouse();
        HandleTitleMenuEnter();
    }
    Device* d = g_device;
    d->Clear(0xFF000000, 1.0f, 0);
    d->BeginScene();
    d->SetAmbient(0xFF000000);
    d->SetMipFilter(TexFilter::None);
    SetSpriteStatesColorModulate();

    ResetMatchState();
    if (!g_fading) ClearMatchKinds();

    SetOverlayCamera();
    if (Sprite* bg = g_menuSprites[kMenuSheetBackground]) bg->DrawBlended(d, false);
    DrawEmblems();
    SetOverlayCamera();
    DrawSideStrips();

    if (Sprite* logo = g_menuSprites[kMenuSheetLogo]) logo->DrawBlended(d, false);
    g_spinAngle += 0.01f;
    if (g_titleIntro) SlideTitleLogo();

    DrawItems();
    DrawHelpButtonAndTooltip();
    DrawTitleMenuHelp();
    DrawProfileSaveFailure();
    FinishFrame(0xFF00FFFF);
}

void DrawProfileSaveFailure() {
    // The options could not be written: the old profile stays on disk and the game goes on;
    // the player is told for a few seconds after coming back (page row 13).
    static int shownFrames = 0;
    if (!g_profileSaveFailed) {
        shownFrames = 0;
        return;
    }
    if (++shownFrames > kSaveFailureFrames) {
        g_profileSaveFailed = 0;
        shownFrames = 0;
        return;
    }
    DrawTextCentered(g_pageWords[13], 151, 91, 0xFF000000, g_fonts[kFontText16]);
    DrawTextCentered(g_pageWords[13], 150, 90, 0xFFFF4040, g_fonts[kFontText16]);
}

void UpdateTitleMenuMouse() {
    // Hover: a band selects its item; between and outside the bands the selection stays.
    const int hovered = ItemUnderCursor();
    if (hovered >= 0) {
        if (hovered != g_titleMenuItem) PlaySound(kSoundTick);
        g_titleMenuItem = hovered;
    }

    if (PressEdge(g_leftClickArmed, g_leftButton)) {
        // The hover step has just selected the item under the cursor.
        if (hovered >= 0 && hovered == g_titleMenuItem) {
            // A click on quit ends the game without a sound; every other item confirms
            // with one. The LAN item opens the LAN menu as Enter does.
            if (hovered != kTitleQuit) PlaySound(kSoundConfirm);
            ConfirmItem(hovered);
        }
        if (MouseOnHelpButton()) {
            PlaySound(kSoundWhistle);
            RequestToken(kControlsHelp);
        }
    }

    // The right button does nothing here, but its press is used up.
    PressEdge(g_rightClickArmed, g_rightButton);
}

void HandleTitleMenuEnter() {
    NudgeDebugCamera(1.0f);
    // Read as held: holding Enter into the title confirms on the first frame with open input.
    if (!g_keyDown[kKeyEnter]) return;
    PlaySound(kSoundConfirm);
    ConfirmItem(g_titleMenuItem);
}

void SlideTitleLogo() {
    Sprite* logo = g_menuSprites[kMenuSheetLogo];
    if (!logo) {
        g_titleIntro = 0;
        return;
    }
    const Vec3 p = logo->GetPosition();
    if (p.x < kLogoEndX) {
        logo->SetPosition(p.x + kLogoStep, p.y, p.z);
    } else {
        logo->SetPosition(kLogoEndX, p.y, p.z);
        g_titleIntro = 0;
    }
}

void DrawTitleMenuHelp() {
    // The shared typewriter is never reset here: the lines type in only as far as the
    // counter has not already passed them.
    const int item = g_titleMenuItem >= 0 && g_titleMenuItem < kTitleItemCount ? g_titleMenuItem : 0;
    const char* first = g_pageWords[2 * item];
    const char* second = g_pageWords[2 * item + 1];
    DrawTextTyped(first, 434, 557, 0xFF000000);
    DrawTextTyped(second, 434, 577, 0xFF000000);
    DrawTextTyped(first, 433, 556, 0xFFFFFF00);
    DrawTextTyped(second, 433, 576, 0xFFFFFFFF);
}

void DrawTurningEmblems() {
    if (Sprite* cr = g_menuSprites[kMenuSheetEmblem]) {
        cr->SetPosition(-29.0f, -17.0f, 33.0f);
        cr->SetRotation(0.0f, 0.0f, 2.0f * g_spinAngle);
        cr->SetEmissive(0.2f, 0.2f, 0.2f);
        cr->DrawBlended(g_device, true);
        cr->SetPosition(-21.0f, -13.0f, 16.0f);
        cr->SetRotation(1.0f, 0.0f, -2.0f * g_spinAngle);
        cr->SetEmissive(0.1f, 0.1f, 0.0f);
        cr->DrawBlended(g_device, true);
    }
}
