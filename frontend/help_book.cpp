// The help book's four pages: one design, with the differences of each page in a table.
#include "frontend/help_book.h"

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
#include "frontend/controls_help.h"
#include "platform/gfx.h"

// Runs the four pages through one set of functions, with a row of kPages supplying what differs
// between them. Each frame goes through FramePage, which lets UpdatePage act on the mouse and then
// draws the page g_token names: background, images, texts. The pages share the one text buffer
// g_pageWords, so a page's load function must run before that page is shown; LoadHelpBook does
// this for the parameters page and a tab click for the page it opens. g_bookFade drives the
// opening motion and also holds back input until that motion is nearly done.
float g_bookFade[2] = {};

namespace {
// One selection per page, so switching tabs does not lose it; neither a tab click nor
// UnloadHelpBook resets them.
int32_t g_parameterHelpItem = 0, g_specialSkillHelpItem = 0, g_normalSkillHelpItem = 0, g_keeperSkillHelpItem = 0;
// Null means not loaded: Make fills only null slots and DrawAt skips them.
Sprite* g_helpBookSprites[kHelpBookSheetCount] = {};
}  // namespace

VN_GLOBALS(VN_VAR(g_bookFade), VN_VAR(g_parameterHelpItem), VN_VAR(g_specialSkillHelpItem),
           VN_VAR(g_normalSkillHelpItem), VN_VAR(g_keeperSkillHelpItem), VN_VAR(g_helpBookSprites));

namespace {

constexpr int kHelpTrack = 9;
constexpr uint32_t kBlue = 0xFF0000FF, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kYellow = 0xFFFFFF00,
                   kPink = 0xFFFF50A7;

// The order is left, right, top, bottom, not corner by corner. The edges themselves do not count:
// kBackButton takes x 606 to 723 and y 521 to 543.
struct Rect {
    int left, right, top, bottom;  // strict
    bool HasMouse() const { return IsMouseInRect(left, right, top, bottom); }
};

// Top and bottom of each item's click band, edges excluded. They lie about 36 pixels apart to
// follow the names drawn at 85 + 36 * i, so the two must be moved together. A page with fewer
// items uses only the first ones.
constexpr int kItemBands[10][2] = {{81, 108},  {116, 145}, {153, 181}, {189, 217}, {225, 253},
                                   {261, 289}, {297, 325}, {333, 361}, {369, 397}, {405, 434}};
constexpr Rect kBackButton = {605, 724, 520, 544};

// A tab place: where it is drawn, the sheet's picture on it, its page and click rectangle.
struct Tab {
    int frame;  // -1: the sheet's own texture
    int32_t page;
    Rect rect;
};

// The tab places A, B and C; the one back to the parameters page has a narrower rectangle.
constexpr Rect kPlaceA = {55, 232, 458, 498}, kPlaceB = {55, 232, 503, 544}, kPlaceC = {37, 252, 548, 588};

// The table is const, but selected points at the page's own global, so a click can still change
// the selection. items may not exceed ten, the number of click bands. titleFrame and the tabs'
// frames are pictures of the same sheet, kBookTitleTabs.
struct Page {
    int32_t token;
    int items;
    int32_t* selected;
    int titleFrame;
    Tab tabs[3];
    void (*loadText)();
};

// A page has no tab to itself: on the three skill pages that place leads back to the parameters,
// as place B does on the normal skills page. The order of the rows matters, because the Update
// functions at the end use fixed indices and PageOf falls back to row 0.
const Page kPages[4] = {
    {kHelpParameters, 9, &g_parameterHelpItem, -1,
     {{0, kHelpSpecialSkills, kPlaceA}, {1, kHelpNormalSkills, kPlaceB}, {2, kHelpKeeperSkills, kPlaceC}},
     LoadParameterHelpText},
    {kHelpSpecialSkills, 10, &g_specialSkillHelpItem, 0,
     {{-1, kHelpParameters, {71, 216, 459, 499}}, {1, kHelpNormalSkills, kPlaceB}, {2, kHelpKeeperSkills, kPlaceC}},
     LoadSpecialSkillHelpText},
    {kHelpNormalSkills, 10, &g_normalSkillHelpItem, 1,
     {{0, kHelpSpecialSkills, kPlaceA}, {-1, kHelpParameters, {71, 216, 503, 543}}, {2, kHelpKeeperSkills, kPlaceC}},
     LoadNormalSkillHelpText},
    {kHelpKeeperSkills, 4, &g_keeperSkillHelpItem, 2,
     {{0, kHelpSpecialSkills, kPlaceA}, {1, kHelpNormalSkills, kPlaceB}, {-1, kHelpParameters, {71, 216, 547, 588}}},
     LoadKeeperSkillHelpText},
};

// Always yields a page: a token that is not in the table gets the parameters page.
const Page& PageOf(int32_t token) {
    for (const Page& p : kPages)
        if (p.token == token) return p;
    return kPages[0];
}

// The parameter names are the first nine rows of that page's own text, so they are right only
// while tk202_help is in g_pageWords. The other names come from tables that changing the text does
// not touch.
const char* ItemName(const Page& p, int i) {
    switch (p.token) {
    case kHelpSpecialSkills: return g_specialShotNames[i];
    case kHelpNormalSkills: return g_normalSkillNames[i];
    case kHelpKeeperSkills: return g_keeperSkillNames[i];
    default: return g_pageWords[i];
    }
}

// Guards the reads that follow: a stored 10 on a page of ten items, or a negative value, counts as
// item 0. The stored value itself is not changed.
int32_t Selected(const Page& p) {
    const int32_t i = *p.selected;
    return i >= 0 && i < p.items ? i : 0;
}

// Each call reads into the start of g_pageWords, so the buffer serves one page at a time.
void ReadPage(const char* name, int rows, std::initializer_list<PageFixUp> fixUps) {
    // A missing or short page leaves its rows empty; the book shows the names alone.
    ReadPageFile(PagePath(name).c_str(), rows, &g_pageWords[0][0], 50, fixUps);
}

// Sets only the position; scale and alpha stay as the caller last set them on the sheet. Frame -1
// draws the sheet's own texture, 0 and up an extra one.
void DrawAt(int slot, float x, float y, float z, int frame = -1) {
    Sprite* s = g_helpBookSprites[slot];
    if (!s) return;
    s->SetPosition(x, y, z);
    s->DrawBlendedFrame(g_device, false, frame);
}

void UpdatePage(const Page& p) {
    if (PressEdge(g_rightClickArmed, g_rightButton)) RequestToken(g_helpReturnToken);
    if (!PressEdge(g_leftClickArmed, g_leftButton)) return;
    // Clicking the item already selected neither plays the tick nor changes anything.
    if (80 < g_mouseX && g_mouseX < 203)
        for (int i = 0; i < p.items; ++i)
            if (kItemBands[i][0] < g_mouseY && g_mouseY < kItemBands[i][1] && i != *p.selected) {
                PlaySound(kSoundTick);
                *p.selected = i;
            }
    for (const Tab& t : p.tabs) {
        if (!t.rect.HasMouse()) continue;
        PlaySound(kSoundPageChime);
        g_token = t.page;  // a page of its own at once: no scene change
        // The text has to change together with g_token, since FramePage draws the new page in this
        // same frame and would otherwise show the old rows under it.
        PageOf(t.page).loadText();
        // Replays the opening, which also blocks clicks until the fades have passed their bounds
        // again.
        g_bookFade[0] = g_bookFade[1] = 0.0f;
        return;  // the new page takes the next press
    }
    if (kBackButton.HasMouse()) {
        PlaySound(kSoundWhistle);
        RequestToken(kControlsHelp);
    }
}

void DrawImages(const Page& p) {
    float* fade = g_bookFade;
    // The fades advance by drawing, so they also run while input is held back. The bound is tested
    // before the step: 0.05 takes about 20 frames to reach full size, 0.025 about 40.
    if (fade[0] < 1.0f) fade[0] += 0.05f;
    if (fade[1] < 1.0f) fade[1] += 0.025f;
    if (Sprite* panel = g_helpBookSprites[kBookListPanel]) {
        panel->SetScale(1.0f, fade[0], 1.0f);
        panel->SetAlpha(1.0f);
        DrawAt(kBookListPanel, -5.0f, 1.0f, 16.0f);
    }
    if (Sprite* tabs = g_helpBookSprites[kBookTitleTabs]) {
        tabs->SetScale(fade[0], fade[0], 1.0f);
        tabs->SetAlpha(1.0f);
        DrawAt(kBookTitleTabs, -4.6f, 4.7f, 17.0f, p.titleFrame);
        // Heights of places A, B and C from top to bottom, in the order of Page::tabs; the click
        // rectangles must match them.
        const float y[3] = {-3.2f, -4.0f, -4.8f};
        for (int k = 0; k < 3; ++k) {
            tabs->SetAlpha(p.tabs[k].rect.HasMouse() ? 1.0f : 0.5f);
            DrawAt(kBookTitleTabs, -4.6f, y[k], 17.0f, p.tabs[k].frame);
        }
        tabs->SetAlpha(1.0f);
    }
    if (Sprite* bars = g_controlsHelpSprites[kHelpBars]) {
        // The bars belong to the controls help's sheets as well, so the alpha is put back to 1
        // after the loop.
        bars->SetAlpha(fade[1]);
        const int32_t sel = Selected(p);
        for (int i = 0; i < p.items; ++i) {
            bars->SetPosition(-15.0f, 12.0f - 2.09f * (float)i, -12.0f);
            bars->DrawBlendedFrame(g_device, false, i == sel ? -1 : 0);
        }
        bars->SetAlpha(1.0f);
    }
    DrawAt(kBookDescription, 3.0f, 0.0f, 11.0f);
}

void DrawTexts(const Page& p) {
    Font* f = g_fonts[kFontText16];
    const int32_t sel = Selected(p);
    for (int i = 0; i < p.items; ++i) {
        // The selected name is plain blue. The others get a black copy one pixel right and down,
        // drawn first so that the white one lies over it.
        if (i == sel) {
            DrawTextCentered(ItemName(p, i), -110, 85 + 36 * i, kBlue, f);
        } else {
            DrawTextCentered(ItemName(p, i), -109, 86 + 36 * i, kBlack, f);
            DrawTextCentered(ItemName(p, i), -110, 85 + 36 * i, kWhite, f);
        }
    }
    DrawTextCentered(ItemName(p, sel), 253, 228, kBlack, f);
    DrawTextCentered(ItemName(p, sel), 252, 227, kWhite, f);
    // The parameters page has nine name rows before its descriptions: item 8 starts at 9 + 32 = 41
    // and ends at row 44, the last of 45. The other pages start at row 0, so item 9 takes rows 36
    // to 39.
    const int first = p.token == kHelpParameters ? 9 + 4 * sel : 4 * sel;
    for (int r = 0; r < 4; ++r) {
        const char* row = g_pageWords[first + r];
        // On the skill pages the second of the four lines stands out in pink.
        const uint32_t colour = p.token != kHelpParameters && r == 1 ? kPink : kYellow;
        DrawTextLeft(row, 347, 274 + 20 * r, kBlack, f);
        DrawTextLeft(row, 346, 273 + 20 * r, colour, f);
    }
}

void FramePage(int32_t token) {
    const Page& p = PageOf(token);
    // A page takes input once it has opened (the second fade passes 0.95 after 39 steps).
    if (!g_fading && g_bookFade[0] > 0.9f && g_bookFade[1] > 0.95f) UpdatePage(p);
    PlayMusicTrack(kHelpTrack, true);
    Device* d = g_device;
    d->Clear(0xFF000000, 1.0f, 0);
    d->BeginScene();
    d->SetAmbient(0xFF000000);
    SetSpriteStatesAlphaModulate();
    // With no depth test, what is drawn later covers what came before, so the order of the calls
    // below decides the layers.
    d->SetDepthTest(false);
    SetLookAtCameraNear(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 30.0f);
    DrawScrollingBackground();
    // A tab may have changed the page in this frame's input: draw the page now in force.
    const Page& shown = PageOf(g_token);
    DrawImages(shown);
    DrawAt(kBookBackButton, 8.0f, -7.0f, 8.0f, kBackButton.HasMouse() ? 0 : -1);
    DrawTexts(shown);
    d->SetDepthTest(true);
    FinishFrame(0xFF000000);
    g_doubleClick = 0;
}

// Does nothing for a slot already filled, so loading twice is harmless. The extra textures take
// slots 0, 1, 2 in list order, the numbers used as frames when drawing, and use kArtKey whatever
// the sheet's own key is.
void Make(int slot, const char* file, uint32_t key, std::initializer_list<const char*> frames = {}) {
    Sprite*& s = g_helpBookSprites[slot];
    if (s) return;
    MakeSheet(s, file, key);
    int k = 0;
    for (const char* f : frames) s->LoadExtraTexture(g_device, f, k++, kArtKey);
}

}  // namespace

void LoadHelpBook() {
    const bool t = g_big5FileSet != 0;
    Make(kBookListPanel, "p_help/tk201_selbg.zef", kMagentaKey);
    LoadStoryBackground();
    // The controls help may have loaded the shared bars already; they are then used as they are.
    if (!g_controlsHelpSprites[kHelpBars]) {
        MakeSheet(g_controlsHelpSprites[kHelpBars], "p_help/tk201_sel.zef", kMagentaKey);
        g_controlsHelpSprites[kHelpBars]->LoadExtraTexture(g_device, "p_help/tk201_sel2.dds", 0, kArtKey);
    }
    if (t) Make(kBookTitleTabs, "ui/norpar.zef", kMagentaKey, {"ui/opss.dds", "ui/opns.dds", "ui/opgks.dds"});
    else Make(kBookTitleTabs, "GBui/norpar.zef", kMagentaKey, {"GBui/opss.dds", "GBui/opns.dds", "GBui/opgks.dds"});
    Make(kBookDescription, "ui/tk202_rbg.zef", kMagentaKey);
    Make(kBookBackButton, t ? "UI\\option\\ophelp.zef" : "GBUI\\option\\prhelp.zef", kArtKey,
         {t ? "UI/option/ophelp2.dds" : "GBUI/option/prhelp2.dds"});
    // Only the parameters text is read here; the other pages' texts are read when their tabs are
    // clicked.
    LoadParameterHelpText();
}

// The shared bars are freed too, whichever of the two screens made them.
void UnloadHelpBook() {
    for (Sprite*& s : g_helpBookSprites) FreeSheet(s);
    FreeSheet(g_controlsHelpSprites[kHelpBars]);
    ReleaseStoryBackground();
}

// 45 rows: nine names, then four lines for each of the nine parameters.
void LoadParameterHelpText() { ReadPage("tk202_help", 45, {}); }

void LoadSpecialSkillHelpText() {
    ReadPage("tk203_help", 40,
             {{1, " % %"}, {5, " % %"}, {9, " % %"}, {21, " % %"}, {33, " % %"}, {3, "  "}, {13, " %"}, {37, " %"},
              {17, " % "}, {7, " "}, {11, " "}, {15, " "}, {19, " "}, {23, " "}, {25, " "}, {27, " "}, {29, " "},
              {31, " "}, {35, " "}, {39, " "}});
}

void LoadNormalSkillHelpText() {
    ReadPage("tk204_help", 40,
             {{2, " "}, {3, " "}, {7, " "}, {10, " "}, {11, " "}, {13, " "}, {15, " "}, {19, " "}, {21, " "},
              {23, " "}, {25, " "}, {27, " "}, {31, " "}, {35, " "}, {39, " "}, {1, " %"}, {33, " %"}, {5, " % %"},
              {9, " % %"}, {37, " % %"}, {17, " % % %"}, {29, " % % %"}});
}

void LoadKeeperSkillHelpText() {
    // Four skills of four lines make 16 rows.
    ReadPage("tk205_help", 16, {{1, " "}, {3, " "}, {7, " "}, {9, " "}, {11, " "}, {15, " "}, {5, "  "}, {13, "  "}});
}

void FrameParameterHelp() { FramePage(kHelpParameters); }
void FrameSpecialSkillHelp() { FramePage(kHelpSpecialSkills); }
void FrameNormalSkillHelp() { FramePage(kHelpNormalSkills); }
void FrameKeeperSkillHelp() { FramePage(kHelpKeeperSkills); }
// The index must match the page's place in kPages.
void UpdateParameterHelp() { UpdatePage(kPages[0]); }
void UpdateSpecialSkillHelp() { UpdatePage(kPages[1]); }
void UpdateNormalSkillHelp() { UpdatePage(kPages[2]); }
void UpdateKeeperSkillHelp() { UpdatePage(kPages[3]); }
