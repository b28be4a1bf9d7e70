// New-player creation (Token 49): its loader and unloader, the frame with its steps in the
// order a frame runs them (input, background, the title's moving backdrop, the rows, the
// name, the type, the stats and the help lines), and the start-up loader of the skill names.
#include "story/player_creation.h"

#include <cstdio>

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
#include "data/characters.h"
#include "data/items.h"
#include "data/profile.h"
#include "frontend/logos.h"
#include "frontend/side_strips.h"
#include "frontend/team_setup.h"
#include "frontend/title_menu.h"
#include "platform/gfx.h"

Sprite* g_creationSprites[kCreationSheetCount] = {};

namespace {
// Kept between visits (0 at start).
int32_t g_creationRow = kRowName;
int16_t g_nameCursor = 0;
int32_t g_nameEntry[kNameLength] = {};  // 'A' to 'z'; '_' shows a blank in the name
int16_t g_shirtNumberChoice = 0;
int16_t g_playerType = kForward;
int32_t g_rolledStats[kRolledStatCount] = {};  // in the character record's stat order
int32_t g_nameBlink = 255;                     // 255 down to 0 by 25 a frame
}  // namespace

VN_GLOBALS(VN_VAR(g_creationRow), VN_VAR(g_nameCursor), VN_VAR(g_nameEntry), VN_VAR(g_shirtNumberChoice),
           VN_VAR(g_playerType), VN_VAR(g_rolledStats), VN_VAR(g_nameBlink), VN_VAR(g_creationSprites));

namespace {

// Inclusive stat ranges and the fixed skills of each type.
struct StatRange {
    int32_t low, high;
};
struct PlayerTypeInfo {
    int32_t position;  // 1 forward to 4 keeper
    int16_t specialShot, normalSkill, keeperSkill;  // 10, -, 4: none
    StatRange stats[kRolledStatCount];
};

// Stats in record order: speed, dribble, pass, agility, strength, shooting, impact,
// catching, stamina.
const PlayerTypeInfo g_playerTypes[kPlayerTypeCount] = {
    {1, 3, 4, 4, {{30, 35}, {10, 20}, {30, 40}, {10, 20}, {30, 45}, {40, 50}, {35, 45}, {0, 5}, {40, 50}}},
    {2, 2, 9, 4, {{25, 30}, {25, 35}, {40, 50}, {20, 30}, {25, 35}, {35, 45}, {30, 35}, {10, 15}, {40, 45}}},
    {3, 10, 3, 4, {{20, 25}, {20, 25}, {40, 50}, {25, 30}, {25, 35}, {30, 35}, {1, 15}, {15, 25}, {35, 45}}},
    {4, 10, 7, 2, {{25, 30}, {10, 15}, {40, 45}, {20, 35}, {25, 35}, {30, 35}, {5, 10}, {30, 40}, {35, 45}}},
};

constexpr int kCreationTrack = 4;
constexpr uint32_t kYellow = 0xFFFFFF00;
// From low to high takes about 22 frames, as 0.66 / 0.03 is 22. The limits are tested before the
// step, so the alpha can end up to one step beyond them.
constexpr float kFadeStep = 0.03f, kFadeHigh = 0.96f, kFadeLow = 0.3f;

// The three "%c" of the type's second help line are blanks.
const PageFixUp kHelpFixUps[] = {{5, "   "}};

const char* const kShirtPictures[kSpriteExtraSlots] = {"UI/no1.bmp", "UI/no5.bmp", "UI/no7.bmp", "UI/no10.bmp",
                                                       "UI/no18.bmp"};
// The keeper is the sheet's own picture.
const char* const kTypePictures[3] = {"UI/dffw.bmp", "UI/dfmf.bmp", "UI/dfdf.bmp"};

// value + step inside 0 .. count - 1, wrapping round at both ends.
template <class T>
T Wrap(T value, int step, int count) {
    // Adding count first keeps the dividend from going negative, where % would give a negative
    // result: 0 with step -1 and count 4 becomes 3 % 4 = 3.
    return (T)(((int)value + step + count) % count);
}

// Makes the type usable as a table index: a value outside the table counts as the forward.
int TypeIndex() { return g_playerType >= 0 && g_playerType < kPlayerTypeCount ? (int)g_playerType : (int)kForward; }

// A left-right step of the selected row's value (0 for neither or both).
int LeftRightStep() {
    const bool right = PressEdge(g_keyArmed[kArmRight], g_keyDown[kKeyRight]);
    const bool left = PressEdge(g_keyArmed[kArmLeft], g_keyDown[kKeyLeft]);
    return (right ? 1 : 0) - (left ? 1 : 0);
}

// A panel that shows its row is selected: it brightens while the row is chosen and sinks
// back to a shadow of itself otherwise.
void FadePanel(Sprite* panel, bool selected) {
    if (!panel) return;
    // The sprite's alpha is itself the state of the fade, so nothing else has to be remembered
    // between frames.
    const float a = panel->GetAlpha();
    if (selected && a < kFadeHigh) panel->SetAlpha(a + kFadeStep);
    else if (!selected && a > kFadeLow) panel->SetAlpha(a - kFadeStep);
}

void DrawSheet(Sprite* s, bool additive) {
    if (s) s->DrawBlended(g_device, additive);
}

// The title's turning emblems and scrolling strips, so creation feels part of the menu.
void DrawMovingBackdrop() {
    DrawSideStrips();
    SetLookAtCamera(-50.0f, -30.0f, 50.0f, 0.0f, 0.0f, 0.0f);
    g_spinAngle += 0.01f;
    // The emblems are drawn with light 0 off; it has to come on again for whatever is drawn later.
    g_device->LightEnable(0, false);
    DrawTurningEmblems();
    g_device->LightEnable(0, true);
}

const char* SkillName(const char (*table)[20], int id) {
    // The tables have 11 rows, so an id outside 0 to 10 gives an empty text instead of a read past
    // the end.
    return id >= 0 && id < 11 ? table[id] : "";
}

void DrawShadowedNumber(int value, int x, int y) {
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    DrawTextArial16(text, x + 1, y + 1, 0xFF000000);
    DrawTextArial16(text, x, y, 0xFFFFFFFF);
}

void DrawTypedSkill(const char* name, int x, int y) {
    DrawTextTyped(name, x + 1, y + 1, 0xFF000000);
    DrawTextTyped(name, x, y, kYellow);
}

}  // namespace

void LoadSkillNames() {
    // The normal and keeper skill names hold two "%c" blanks each; the special shots none.
    ReadPageFile(PagePath("sskill").c_str(), 11, &g_specialShotNames[0][0], 20);
    // The first ten rows get two blanks for each of their marks; the last row has no fix-up.
    ReadPageFile(PagePath("nskill").c_str(), 11, &g_normalSkillNames[0][0], 20,
                 {{0, "  "}, {1, "  "}, {2, "  "}, {3, "  "}, {4, "  "}, {5, "  "}, {6, "  "},
                  {7, "  "}, {8, "  "}, {9, "  "}});
    ReadPageFile(PagePath("gkskill").c_str(), 11, &g_keeperSkillNames[0][0], 20,
                 {{0, "  "}, {1, "  "}, {3, "  "}});
}

void LoadPlayerCreation() {
    // Every visit starts from the name "A" and five blanks; the other choices are kept.
    g_nameEntry[0] = kNameFirstChar;
    for (int i = 1; i < kNameLength; ++i) g_nameEntry[i] = kNameBlank;

    Sprite** s = g_creationSprites;
    if (!s[kCreationBackground]) MakeSheet(s[kCreationBackground], "UI/tk49bg.zef", kMagentaKey)->SetPosition(0.0f, 0.0f, -22.0f);
    if (!s[kCreationForm]) {
        MakeSheet(s[kCreationForm], "UI/form.zef", kBlackKey)->SetPosition(12.0f, 12.0f, 15.0f);
        s[kCreationForm]->SetAlpha(0.1f);
    }
    if (!s[kCreationFace]) MakeSheet(s[kCreationFace], "dlg/face.zef", kArtKey)->SetPosition(-3.0f, 0.0f, 39.0f);
    if (!s[kCreationNamePlate]) MakeSheet(s[kCreationNamePlate], "UI/nameio.zef", kWhiteKey)->SetPosition(2.0f, 2.5f, 39.0f);
    if (!s[kCreationPanel1]) MakeSheet(s[kCreationPanel1], "UI/dfbg.zef", kWhiteKey)->SetPosition(0.25f, 1.0f, 35.9f);
    Sprite** stat = g_statPanelSprites;
    if (!stat[kStatPanelBack]) MakeSheet(stat[kStatPanelBack], "UI/dfbg.zef", kWhiteKey)->SetPosition(4.28f, 1.0f, 35.9f);
    if (!s[kCreationShirtNumber]) {
        MakeSheet(s[kCreationShirtNumber], "UI/no.zef", kBlackKey)->SetPosition(0.25f, 1.0f, 36.0f);
        for (int k = 0; k < kSpriteExtraSlots; ++k)
            s[kCreationShirtNumber]->LoadExtraTexture(g_device, kShirtPictures[k], k, kBlackKey);
    }
    if (!s[kCreationTypePicture]) {
        MakeSheet(s[kCreationTypePicture], "UI/defpos.zef", kBlackKey)->SetPosition(4.25f, 1.0f, 36.0f);
        for (int k = 0; k < 3; ++k) s[kCreationTypePicture]->LoadExtraTexture(g_device, kTypePictures[k], k, kBlackKey);
    }
    if (!stat[kStatPanel]) MakeSheet(stat[kStatPanel], "UI/pdata.zef", kBlackKey)->SetPosition(2.5f, -2.5f, 37.0f);
    if (!stat[kStatPanel2]) MakeSheet(stat[kStatPanel2], "UI/pdata2.zef", kBlackKey)->SetPosition(2.5f, -2.5f, 36.9f);
    MakeSheet(stat[kStatLabels], g_big5FileSet ? "UI/pdata3.zef" : "GBUI/pdata3.zef", kRedKey);
    MakeSheet(stat[kStatBarBack], "UI/pbar2.zef", kBlackKey);
    MakeSheet(stat[kStatBar], "UI/pbar.zef", kBlackKey);
    MakeSheet(s[kCreationHelpBox], g_big5FileSet ? "UI/tk49io.zef" : "GBUI/tk49io.zef", kArtKey);
    LoadSideStrips();
    MakeSheet(g_menuSprites[kMenuSheetEmblem], "UI\\cr.zef", kBlackKey);

    RollPlayerStats();
    // A missing or short page leaves its rows empty; the screen works without its help lines.
    ReadPageFile(PagePath("tk49_help").c_str(), 8, &g_pageWords[0][0], 50, kHelpFixUps, 1);
}

void UnloadPlayerCreation() {
    // Freed pointers are emptied too, so the null tests in LoadPlayerCreation make the sheets
    // again on the next visit.
    for (Sprite*& s : g_creationSprites) FreeSheet(s);
    for (Sprite*& s : g_statPanelSprites) FreeSheet(s);
    // The title's backdrop goes too; the title makes it again when it is next loaded.
    FreeSheet(g_menuSprites[kMenuSheetStrips]);
    FreeSheet(g_menuSprites[kMenuSheetEmblem]);
    ReleaseIntroPictures();
}

void FramePlayerCreation() {
    PlayMusicTrack(kCreationTrack, true);
    // Skipped during a fade, so a second Enter or Backspace cannot ask for another scene while one
    // is on its way.
    if (!g_fading) HandlePlayerCreationKeys();

    Device* d = g_device;
    d->Clear(0xFFFFFFFF, 1.0f, 0);
    d->BeginScene();
    SetOverlayCamera();
    DrawSheet(g_creationSprites[kCreationBackground], false);
    DrawMovingBackdrop();

    // DrawMovingBackdrop has put its own camera in place, so the flat view must be set again
    // before the rows are drawn.
    SetOverlayCamera();
    DrawSheet(g_creationSprites[kCreationFace], false);
    DrawCreationRows();
    if (Sprite* number = g_creationSprites[kCreationShirtNumber])
        number->DrawBlendedFrame(d, false, g_shirtNumberChoice);  // choice 5: the sheet's own
    DrawPlayerName();
    if (Sprite* type = g_creationSprites[kCreationTypePicture])
        type->DrawBlendedFrame(d, false, g_playerType);  // the keeper: the sheet's own
    // The position counts from 1 and the type from 0: the keeper, type 3, becomes position 4.
    g_heroPosition = g_playerType + 1;
    DrawPlayerStats();
    DrawCreationHelp();
    FinishFrame(0xFF00FFFF);
}

void HandlePlayerCreationKeys() {
    NudgeDebugCamera(1.0f);
    const bool up = PressEdge(g_keyArmed[kArmUp], g_keyDown[kKeyUp]);
    const bool down = PressEdge(g_keyArmed[kArmDown], g_keyDown[kKeyDown]);
    if (up) g_creationRow = Wrap(g_creationRow, -1, kCreationRowCount);
    if (down) g_creationRow = Wrap(g_creationRow, 1, kCreationRowCount);
    if (up || down) {
        PlaySound(kSoundTick);
        g_typewriterCount = 0;
    }
    if (g_keyDown[kKeyBackspace]) {
        PlaySound(kSoundBack);
        RequestToken(kTitleMenu);
    }
    if (PressEdge(g_keyArmed[kArmEnter], g_keyDown[kKeyEnter])) {
        PlaySound(kSoundPowerUp);
        g_equippedItemRow = 4;  // no item
        g_equippedItemColumn = 4;
        g_chapterId = 1;
        g_storyScore = 0;
        ApplyEquippedItem();
        g_storyDifficulty = g_optionDifficulty;
        RequestToken(kChapterCard);
    }
    switch (g_creationRow) {
    case kRowName: EditPlayerName(); break;
    case kRowShirtNumber: SelectShirtNumber(); break;
    case kRowType: SelectPlayerType(); break;
    case kRowReroll: RerollPlayerStats(); break;
    default: break;
    }
}

void EditPlayerName() {
    if (const int step = LeftRightStep()) {
        g_nameCursor = Wrap(g_nameCursor, step, kNameLength);
        PlaySound(kSoundTick);
    }
    const int cursor = g_nameCursor >= 0 && g_nameCursor < kNameLength ? g_nameCursor : 0;
    int32_t& c = g_nameEntry[cursor];
    const int span = kNameLastChar - kNameFirstChar + 1;
    // A character from outside the range (a value left by other code) comes back into it.
    const int from = c >= kNameFirstChar && c <= kNameLastChar ? c : kNameFirstChar;
    const bool raise = PressEdge(g_keyArmed[kArmV], g_keyDown[kKeyV]);
    const bool lower = PressEdge(g_keyArmed[kArmC], g_keyDown[kKeyC]);
    if (raise) c = kNameFirstChar + (from - kNameFirstChar + 1) % span;
    if (lower) c = kNameFirstChar + (from - kNameFirstChar - 1 + span) % span;
    if (raise || lower) PlaySound(kSoundPick);
}

void SelectShirtNumber() {
    if (const int step = LeftRightStep()) {
        g_shirtNumberChoice = Wrap(g_shirtNumberChoice, step, kShirtNumberChoices);
        PlaySound(kSoundPick);
    }
}

void SelectPlayerType() {
    if (const int step = LeftRightStep()) {
        g_playerType = Wrap((int16_t)TypeIndex(), step, kPlayerTypeCount);
        PlaySound(kSoundPick);
        g_typewriterCount = 0;
        RollPlayerStats();
    }
}

void RerollPlayerStats() {
    const bool right = PressEdge(g_keyArmed[kArmRight], g_keyDown[kKeyRight]);
    const bool left = PressEdge(g_keyArmed[kArmLeft], g_keyDown[kKeyLeft]);
    if (right || left) {
        RollPlayerStats();
        PlaySound(kSoundPick);
    }
}

void RollPlayerStats() {
    const PlayerTypeInfo& t = g_playerTypes[TypeIndex()];
    // Each stat is rolled by itself between its own two bounds: a forward's speed uses 30 and 35,
    // his catching 0 and 5.
    for (int i = 0; i < kRolledStatCount; ++i) g_rolledStats[i] = RandomRange(t.stats[i].low, t.stats[i].high);
}

void DrawCreationRows() {
    Sprite** stat = g_statPanelSprites;
    DrawSheet(g_creationSprites[kCreationForm], true);
    DrawSheet(g_creationSprites[kCreationNamePlate], false);
    // In the order of the rows after the name, so that row - 1 finds the panel: shirt number,
    // type, reroll.
    const Sprite* panels[3] = {g_creationSprites[kCreationPanel1], stat[kStatPanelBack], stat[kStatPanel2]};
    // The panels' own alpha is their fade, so it modulates the texture's.
    SetSpriteStatesAlphaModulate();
    for (int row = kRowShirtNumber; row <= kRowReroll; ++row) {
        Sprite* panel = const_cast<Sprite*>(panels[row - 1]);
        // Called for all three panels in each frame, so the one just left sinks back while the new
        // one brightens.
        FadePanel(panel, g_creationRow == row);
        if (panel && row == kRowReroll) panel->SetPosition(2.5f, -2.5f, 36.9f);
        DrawSheet(panel, false);
    }
    // Ends the alpha setting before the stat sheet and the later sprites are drawn.
    SetSpriteStatesColorModulate();
    if (Sprite* data = stat[kStatPanel]) {
        // The stat sheet lies 0.1 in front of the reroll panel, so the fade shows from behind it.
        data->SetPosition(2.5f, -2.5f, 37.0f);
        data->DrawBlended(g_device, false);
    }
}

void DrawPlayerName() {
    // Falls from 255 in steps of 25 to 5; the next step gives -20 and starts again at 255, a cycle
    // of 11 frames.
    g_nameBlink -= 25;
    if (g_nameBlink < 1) g_nameBlink = 255;
    for (int i = 0; i < kNameLength; ++i) {
        const int c = g_nameEntry[i] & 0xFF;
        // The hero's name is rewritten in each frame with real spaces for blanks, while the text
        // drawn below keeps the entry's own character.
        g_heroName[i] = (char)(c == kNameBlank ? ' ' : c);
        char text[2] = {(char)c, 0};
        uint32_t colour = 0xFF000000;
        // The counter is turned round for the alpha: 255 makes the letter invisible and 5 gives
        // 250, so the letter under the cursor fades in and then vanishes. Letters elsewhere stay
        // solid black.
        if (g_creationRow == kRowName && i == g_nameCursor) colour = (uint32_t)((255 - g_nameBlink) & 0xFF) << 24;
        DrawTextLeft(text, 498 + 35 * i, 114, colour, g_fonts[kFontArial40]);
    }
}

void DrawPlayerStats() {
    Sprite** stat = g_statPanelSprites;
    // The fill keeps its left end where a full bar starts: it is scaled about its middle.
    auto bar = [&](float x, float y, int value) {
        if (Sprite* back = stat[kStatBarBack]) {
            back->SetPosition(x, y - 0.05f, 44.0f);
            back->DrawBlended(g_device, false);
        }
        if (Sprite* fill = stat[kStatBar]) {
            // Stats count as percentages of a full bar that is one unit wide. A value of 40 gives
            // a scale of 0.4 and moves the middle left by 0.3.
            const float f = (float)value / 100.0f;
            fill->SetScale(f, 1.0f, 1.0f);
            fill->SetPosition(x - (1.0f - f) / 2.0f, y, 44.1f);
            fill->DrawBlended(g_device, false);
        }
    };
    for (int i = 0; i < 4; ++i) {
        bar(0.18f, -0.65f - 0.25f * (float)i, g_rolledStats[i]);
        // The right column starts at stat 5, because stat 4 belongs at the foot of the left one.
        bar(1.4f, -0.65f - 0.25f * (float)i, g_rolledStats[5 + i]);
    }
    // The fifth bar of the left column, one step of 0.25 below the loop's last at -1.4; the right
    // column has only four.
    bar(0.18f, -1.65f, g_rolledStats[kStatStrength]);
    for (int j = 0; j < 5; ++j) DrawShadowedNumber(g_rolledStats[j], 436, 370 + 30 * j);
    for (int j = 0; j < 4; ++j) DrawShadowedNumber(g_rolledStats[5 + j], 575, 370 + 30 * j);
    if (Sprite* labels = stat[kStatLabels]) {
        // Without the depth test the panels already drawn cannot hide the labels; it is switched
        // on again for the sprites that follow.
        g_device->SetDepthTest(false);
        labels->SetPosition(1.1f, -3.2f, 32.9f);
        labels->DrawBlended(g_device, false);
        g_device->SetDepthTest(true);
    }
    const PlayerTypeInfo& t = g_playerTypes[TypeIndex()];
    DrawTypedSkill(SkillName(g_specialShotNames, t.specialShot), 650, 367);
    DrawTypedSkill(SkillName(g_normalSkillNames, t.normalSkill), 650, 430);
    DrawTypedSkill(SkillName(g_keeperSkillNames, t.keeperSkill), 650, 491);
    // The skills depend on the type alone, so they are stored straight from the table and are not
    // rolled.
    g_heroSpecialShot = t.specialShot;
    g_heroNormalSkill = t.normalSkill;
    g_heroKeeperSkill = t.keeperSkill;
    // These base values are what the item screen shows and adds an item's bonus to.
    for (int i = 0; i < kRolledStatCount; ++i) g_heroBaseStats[i] = g_rolledStats[i];
}

void DrawCreationHelp() {
    if (Sprite* box = g_creationSprites[kCreationHelpBox]) {
        box->SetPosition(-7.0f, -9.0f, 26.0f);
        box->DrawBlended(g_device, false);
    }
    // A row outside the four falls back to the first, which keeps the page index within the eight
    // rows read.
    const int row = g_creationRow >= 0 && g_creationRow < kCreationRowCount ? g_creationRow : 0;
    // Two page rows for each screen row: the type, row 2, uses 4 and 5, and row 5 is the one
    // kHelpFixUps fills.
    const char* first = g_pageWords[2 * row];
    const char* second = g_pageWords[2 * row + 1];
    DrawTextTyped(first, 434, 557, 0xFF000000);
    DrawTextTyped(first, 433, 556, kYellow);
    DrawTextTyped(second, 434, 577, 0xFF000000);
    DrawTextTyped(second, 433, 576, 0xFFFFFFFF);
}
