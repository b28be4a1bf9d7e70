// The LAN menu: its sheets (the title menu's background, strips, emblem and frame, with its
// own item pictures), the session opened on entry, the items' hover and clicks and their
// descriptions.
#include "lan_screens/lan_menu.h"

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
#include "core/screen_kit.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "frontend/side_strips.h"
#include "frontend/title_menu.h"
#include "lan/lan_net.h"
#include "lan/lan_state.h"
#include "match/match_state.h"
#include "platform/gfx.h"

namespace {
int32_t g_lanMenuHover = kLanMenuHost;  // the item under the mouse (kept between frames)
}  // namespace

VN_GLOBALS(VN_VAR(g_lanMenuHover));

namespace {

constexpr int kLanTrack = 12;

constexpr int kItemsLeft = 224, kItemsRight = 575;
struct Band {
    int top, bottom;
};
constexpr Band kItemBands[kLanMenuItemCount] = {{241, 284}, {319, 362}, {396, 440}};

// Item pictures: slot 0 Host, slot 1 Client; Team Edit is each sheet's own picture.
const char* const kHoveredPictures[2] = {"ntmm1.bmp", "ntmm2.bmp"};
const char* const kOtherPictures[2] = {"ntmm11.bmp", "ntmm22.bmp"};

struct Description {
    const char* simplified[2];
    const char* traditional[2];
};
const Description kDescriptions[kLanMenuItemCount] = {
    {{"Host(网络对战开局)", "开一个新的局域网对战局"}, {"Host(網路對戰開局)", "開一個新的區域網路對戰局"}},
    {{"Client(网络对战入局)", "寻找并加入已开启的网络对战局"}, {"Client(網路對戰入局)", "尋找並加入已開啟的網路對戰局"}},
    {{"Team Edit(对战球队编辑)", "决定与购买您的网络对战球队的球员"},
     {"Team Edit(對戰球隊編輯)", "決定與購買您的網路對戰球隊的球員"}},
};
std::string g_descriptionTexts[kLanMenuItemCount][2];
// Why the last LAN match ended, by g_lanEndReason.
std::string g_matchEndTexts[3];

int ItemUnderCursor() {
    if (!(kItemsLeft < g_mouseX && g_mouseX < kItemsRight)) return -1;
    for (int i = 0; i < kLanMenuItemCount; ++i)
        if (kItemBands[i].top < g_mouseY && g_mouseY < kItemBands[i].bottom) return i;
    return -1;
}

void MakeItemSheet(int slot, const char* sheet, const char* const pictures[2]) {
    if (g_menuSprites[slot]) return;
    const std::string sheetFolder = g_big5FileSet ? "UI\\" : "GBUI\\";
    const std::string pictureFolder = g_big5FileSet ? "ui\\" : "gbui\\";
    MakeSheet(g_menuSprites[slot], (sheetFolder + sheet).c_str(), kArtKey);
    for (int k = 0; k < 2; ++k)
        g_menuSprites[slot]->LoadExtraTexture(g_device, (pictureFolder + pictures[k]).c_str(), k, kArtKey);
}

void MakeTexts() {
    for (int i = 0; i < kLanMenuItemCount; ++i)
        for (int l = 0; l < 2; ++l)
            g_descriptionTexts[i][l] = LanguageText(kDescriptions[i].simplified[l], kDescriptions[i].traditional[l]);
    g_matchEndTexts[kLanEndPeerLost] =
        LanguageText("与对战玩家的连线中断了,网络对战已结束", "與對戰玩家的連線中斷了,網路對戰已結束");
    g_matchEndTexts[kLanEndGaveUp] =
        LanguageText("你放弃了等待对战玩家,网络对战已结束", "你放棄了等待對戰玩家,網路對戰已結束");
    g_matchEndTexts[kLanEndPeerGaveUp] =
        LanguageText("对战玩家放弃了等待,网络对战已结束", "對戰玩家放棄了等待,網路對戰已結束");
}

void DrawItems() {
    for (int i = 0; i < kLanMenuItemCount; ++i) {
        Sprite* s = g_menuSprites[i == g_lanMenuHover ? kMenuSheetSelected : kMenuSheetOthers];
        if (!s) continue;
        s->SetPosition(0.0f, 0.8f - 1.7f * (float)i, 34.1f);
        s->DrawBlendedFrame(g_device, false, i);  // slot 2 is empty: the sheet's own picture
    }
}

void DrawPeerLost() {
    if (!g_lanPeerLost) return;
    const char* line = LanMatchEndLine(g_lanEndReason);
    DrawTextCentered(line, 151, 91, 0xFF000000, g_fonts[kFontText16]);
    DrawTextCentered(line, 150, 90, 0xFFFF4040, g_fonts[kFontText16]);
}

}  // namespace

void LoadLanMenu() {
    if (!g_menuSprites[kMenuSheetBackground])
        MakeSheet(g_menuSprites[kMenuSheetBackground], "UI\\mm_bg.zef", kMagentaKey)->SetPosition(0.0f, 0.0f, -22.0f);
    LoadSideStrips();
    MakeSheet(g_menuSprites[kMenuSheetEmblem], "UI\\cr.zef", kBlackKey);
    MakeItemSheet(kMenuSheetSelected, "ntmms1.zef", kHoveredPictures);
    MakeItemSheet(kMenuSheetOthers, "ntmms2.zef", kOtherPictures);
    MakeSheet(g_menuSprites[kMenuSheetFrame], g_big5FileSet ? "ui\\tk1io.zef" : "gbui\\tk1io.zef", kArtKey);
    MakeTexts();
    LanInit();
}

void UnloadLanMenu() {
    // The strips and the emblem stay for the other menu screens, as the title leaves them.
    for (int slot : {kMenuSheetBackground, kMenuSheetSelected, kMenuSheetOthers, kMenuSheetFrame})
        FreeSheet(g_menuSprites[slot]);
    // The lost-peer line is shown until the player leaves the menu.
    g_lanPeerLost = false;
}

void UpdateLanMenuInput() {
    NudgeDebugCamera(1.0f);
    if (PressEdge(g_rightClickArmed, g_rightButton)) RequestToken(kTitleMenu);
    const int hovered = ItemUnderCursor();
    if (hovered >= 0) {
        if (hovered != g_lanMenuHover) PlaySound(kSoundTick);
        g_lanMenuHover = hovered;
    }
    // Read as held, without a latch: the frame that starts a change stops the input.
    if (g_leftButton && hovered == kLanMenuHost) {
        RequestToken(kHostLobby);
        g_lanHost = true;
    } else if (g_leftButton && hovered == kLanMenuClient) {
        RequestToken(kJoinLobby);
        g_lanClient = true;
    }
}

void DrawLanMenuDescription() {
    const int item = g_lanMenuHover >= 0 && g_lanMenuHover < kLanMenuItemCount ? g_lanMenuHover : 0;
    const char* first = g_descriptionTexts[item][0].c_str();
    const char* second = g_descriptionTexts[item][1].c_str();
    DrawTextTyped(first, 434, 557, 0xFF000000);
    DrawTextTyped(first, 433, 556, 0xFFFFFF00);
    DrawTextTyped(second, 434, 577, 0xFF000000);
    DrawTextTyped(second, 433, 576, 0xFFFFFFFF);
}

void FrameLanMenu() {
    PlayMusicTrack(kLanTrack, true);
    // The role flags are cleared before the mouse is read, so a click on the first frame
    // after the menu has faded in takes its own role alone; a change that has started keeps
    // the flag its click set.
    if (!g_fading) {
        g_lanHost = g_lanClient = false;
        UpdateLanMenuInput();
    }
    // Every LAN match starts from here, whatever the last one left (its peer gone, or left
    // at half time by team setup's LAN button).
    ResetMatchState();
    Device* d = g_device;
    d->Clear(0xFF000000, 1.0f, 0);
    d->BeginScene();
    d->SetAmbient(0xFF000000);
    d->SetMipFilter(TexFilter::None);
    SetSpriteStatesColorModulate();

    SetOverlayCamera();
    if (Sprite* bg = g_menuSprites[kMenuSheetBackground]) bg->DrawBlended(d, false);
    SetLookAtCamera(-50.0f, -30.0f, 50.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i <= 5; ++i) d->LightEnable(i, false);
    DrawTurningEmblems();
    d->LightEnable(0, true);
    SetOverlayCamera();
    DrawSideStrips();
    g_spinAngle += 0.01f;
    DrawItems();
    if (Sprite* frame = g_menuSprites[kMenuSheetFrame]) {
        frame->SetPosition(-7.0f, -14.0f, 13.0f);
        frame->DrawBlended(d, false);
    }
    DrawLanMenuDescription();
    DrawPeerLost();
    FinishFrame(0xFF8080FF);
}

const char* LanMatchEndLine(int32_t reason) {
    if (reason < kLanEndPeerLost || reason > kLanEndPeerGaveUp) reason = kLanEndPeerLost;
    return g_matchEndTexts[reason].c_str();
}

const char* LanMenuDescription(int item, int line) {
    if (item < 0 || item >= kLanMenuItemCount || line < 0 || line > 1) return "";
    return g_descriptionTexts[item][line].c_str();
}
