// Team setup (Token 3): line-ups built on entry (kept at half time), the roster with its
// mark-and-swap, formation cycling, the selected member's portrait, gauges, stats and
// skills, the stat help panel, the formation diagram, and the exits into the match.
#include "frontend/team_setup.h"

#include <cstdio>
#include <cstring>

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
#include "data/rosters.h"
#include "lan/lan_state.h"
#include "match/lan_match.h"
#include "match/match_load.h"
#include "match/match_state.h"
#include "platform/gfx.h"

// Null entries mean not loaded, and the drawing code tests for that before using a sheet. This
// screen loads and frees four of the entries; ReleaseTeamSetupArt also frees kStatPanel2 and
// kStatPanelBack, which are never loaded here.
Sprite* g_statPanelSprites[kStatPanelSheetCount] = {};
Sprite* g_cancelButtonSprite = nullptr;

namespace {
int32_t g_rosterCursor = 0;  // 0 to 9: the roster row under the cursor
uint8_t g_swapPending = 0;   // a row is marked for a swap
int32_t g_swapRow = 0;
// Needed because the swap overwrites the marked row before the chosen row receives its character.
int32_t g_swapCharacter = 0;  // what the marked row held when it was marked
int32_t g_formationLabelX[6] = {570, 570, 570, 570, 570, 570};  // where the diagram's name labels are now (pixels)
int32_t g_formationLabelY[6] = {496, 496, 496, 496, 496, 496};
int32_t g_labelBlink = 0;       // 0 to 250: alpha of the selected member's label
int32_t g_swapMarkerFrame = 0;  // 0 to 8
uint8_t g_setupHelpShown = 0;
int32_t g_setupHelpX = 0, g_setupHelpY = 0;  // tenths of a world unit
float g_setupHelpAlpha = 0.0f;
int32_t g_setupHelpRow = 0;           // 0, 3, ..., 24: the first help line of the stat
uint8_t g_setupButtonHover[2] = {};  // start, formation

Texture* g_teamAMarkTexture = nullptr;
// Filled in the line-up order at load time and not reordered by swaps, so entry i need not belong
// to row i later. DrawSelectedPortrait therefore searches by facePath instead of indexing by row.
TeamPortrait g_teamAPortraits[10] = {};

Sprite* g_rosterBarSprite = nullptr;       // "ui/tk3name.zef"
Sprite* g_slotPlateSprite = nullptr;       // "ui/tk3defp.zef"
Sprite* g_portraitFrameSprite = nullptr;   // "UI/tk3face.zef"
Sprite* g_setupStateSprite = nullptr;      // "UI/tk3state.zef"
Sprite* g_formationSprite = nullptr;       // "UI/tk3fo.zef"
Sprite* g_swapMarkerSprite = nullptr;      // "UI/tk3first.zef"
Sprite* g_setupBackdropSprite = nullptr;   // "UI/tk3bg2.zef"
Sprite* g_setupButtonsSprite = nullptr;    // "UI/tk3io.zef"
Sprite* g_teamMarkQuadSprite = nullptr;    // "UI/tk3tm.zef"
Sprite* g_setupHelpPanelSprite = nullptr;  // "UI/unit_P.zef"

// Where the diagram's labels glide to, by formation 1 to 6 and line-up slot 0 to 5.
struct LabelTarget {
    // Pixel positions, in the same space as g_formationLabelX and g_formationLabelY.
    int32_t x, y;
};
// Indexed by formation minus one, then slot: formation 1 reads row 0 and formation 6 reads row 5.
const LabelTarget g_formationLabelTargets[6][6] = {
#include "frontend/formation_labels.inc"
};
}  // namespace

VN_GLOBALS(VN_VAR(g_rosterCursor), VN_VAR(g_swapPending), VN_VAR(g_swapRow), VN_VAR(g_swapCharacter),
           VN_VAR(g_formationLabelX), VN_VAR(g_formationLabelY), VN_VAR(g_labelBlink),
           VN_VAR(g_swapMarkerFrame), VN_VAR(g_setupHelpShown), VN_VAR(g_setupHelpX), VN_VAR(g_setupHelpY),
           VN_VAR(g_setupHelpAlpha), VN_VAR(g_setupHelpRow), VN_VAR(g_setupButtonHover),
           VN_VAR(g_teamAMarkTexture),
           VN_RECORD(g_teamAPortraits, VN_FIELD(TeamPortrait, texture), VN_FIELD(TeamPortrait, facePath)),
           VN_VAR(g_statPanelSprites), VN_VAR(g_rosterBarSprite), VN_VAR(g_slotPlateSprite),
           VN_VAR(g_portraitFrameSprite), VN_VAR(g_setupStateSprite), VN_VAR(g_formationSprite),
           VN_VAR(g_swapMarkerSprite), VN_VAR(g_setupBackdropSprite), VN_VAR(g_setupButtonsSprite),
           VN_VAR(g_teamMarkQuadSprite), VN_VAR(g_setupHelpPanelSprite), VN_VAR(g_cancelButtonSprite));

namespace {

constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr int kRosterRows = 10;

// The hit rectangles (strict): left, right, top, bottom.
struct Rect {
    // The constants below are initialised by position, so changing the order of these fields would
    // silently change every rectangle.
    int left, right, top, bottom;
};
constexpr Rect kStartButton = {224, 385, 13, 56};
constexpr Rect kFormationButton = {415, 577, 13, 56};
constexpr Rect kLanButton = {70, 212, 541, 579};

bool MouseIn(const Rect& r) { return IsMouseInRect(r.left, r.right, r.top, r.bottom); }

// Rows are 30 pixels high at a spacing of 40: row 0 covers 129 to 159 and row 1 covers 169 to 199.
// The gap between them means that at most one row is hit at a time. The names and bars are drawn
// at the same spacing and must move with it.
bool RosterRowHit(int i) { return IsMouseInRect(40, 190, 129 + 40 * i, 159 + 40 * i); }

bool InLanGame() { return g_lanHost || g_lanClient; }

bool ValidCharacter(int32_t c) { return c >= 0 && c < kCharacterCount; }

// The record of line-up entry i; an entry that names no character (a damaged LAN roster)
// shows the hero's record rather than reading outside the table.
const CharacterRecord& EntryRecord(int i) {
    // Two guards: a row outside 0 to 9 reads as character 0, and a character id outside the table
    // is replaced by 0 on the next line.
    const int32_t c = (i >= 0 && i < kRosterRows) ? g_lineupA[i] : 0;
    return g_characters[ValidCharacter(c) ? c : 0];
}

const char* NameOf(const CharacterRecord& r) {
    return (r.nameIndex >= 0 && r.nameIndex < kNameCount) ? g_names[r.nameIndex] : "";
}

// Callers compute the row from data such as a position or a formation, so the range is checked
// here and a bad row draws no text.
const char* PageLine(int row) { return (row >= 0 && row < 30) ? g_pageLines[row] : ""; }

// Ids 0 to 10 index the table directly; anything else shows the row the caller names as its "none"
// entry. That row differs by table: 10 for shots and normal skills, 4 for keeper skills.
const char* SkillName(char (*table)[20], int id, int none) {
    return table[(id >= 0 && id <= 10) ? id : none];
}

// Keeps a cursor value outside the roster from indexing g_lineupA or the records; it reads as row
// 0.
int CursorRow() { return (g_rosterCursor >= 0 && g_rosterCursor < kRosterRows) ? g_rosterCursor : 0; }

// Formations count from 1, so 6 steps to 7 and wraps to 1, never to 0.
void NextFormation() {
    if (++g_formationA > 6) g_formationA = 1;
}

// Starting ends a half-time stop: the match resumes with the second half.
void StartMatch() {
    PlaySound(kSoundConfirm);
    if (g_halfFlags.halfTime) {
        g_halfFlags.halfTime = false;
        g_firstHalf = false;
    }
    // Only a LAN client goes to the view token; the host and a local game both run kMatch.
    RequestToken(g_lanClient ? kLanMatchView : kMatch);
}

// The first choice marks a row; the second exchanges the marked row with the chosen one.
void MarkOrSwap() {
    // If row 2 holds 14 and row 7 holds 31, the first call stores row 2 and 14; the second, with
    // the cursor on row 7, writes 31 to row 2 and 14 to row 7. Choosing the marked row again
    // writes its own character back, which simply cancels the mark.
    const int row = CursorRow();
    if (!g_swapPending) {
        g_swapRow = row;
        g_swapCharacter = g_lineupA[row];
        g_swapPending = 1;
    } else {
        // The stored row is checked before it is used as a write index, falling back to the chosen
        // row.
        const int marked = (g_swapRow >= 0 && g_swapRow < kRosterRows) ? g_swapRow : row;
        g_lineupA[marked] = g_lineupA[row];
        g_lineupA[row] = g_swapCharacter;
        g_swapPending = 0;
    }
}

void GoBack() {
    PlaySound(kSoundBack);
    RequestToken(g_chapterMatch ? kStoryHub : kTeamSelect);
}

// Takes the pointer by reference so that the caller's variable is cleared too; a second call on
// the same variable then does nothing.
void ReleaseTexture(Texture*& t) {
    if (t && g_device) g_device->ReleaseTexture(t);
    t = nullptr;
}

// A label gliding 4 pixels a frame; both tests run, so an odd distance rests 2 below.
void Glide(int32_t& v, int32_t target) {
    // From 0 towards 6, one call reaches 4; the next goes up to 8 and back to 4 within the same
    // call, so the label stands still instead of jittering around its target.
    if (v < target) v += 4;
    if (v > target) v -= 4;
}

// Only draws and sounds; the clicks are handled in UpdateTeamSetupInput with the same rectangles.
// A negative slot draws the sheet's own picture, otherwise the extra texture in that slot is used.
void DrawButton(int slot, float x, const Rect& hit, uint8_t& hover) {
    const bool on = MouseIn(hit);
    // hover still holds the previous frame's state here, so the tick sounds once on entering the
    // button and not on every frame spent over it. It must be tested before the next line updates
    // it.
    if (on && !hover) PlaySound(kSoundTick);
    hover = on ? 1 : 0;
    g_setupButtonsSprite->SetPosition(x, 14.0f, -8.0f);
    g_setupButtonsSprite->SetAlpha(on ? 1.0f : 0.5f);
    if (slot < 0)
        g_setupButtonsSprite->DrawBlended(g_device, false);
    else
        g_setupButtonsSprite->DrawBlendedFrame(g_device, false, slot);
}

// The black copy, one pixel right and down, goes first so that the coloured text covers it and
// only its edge shows.
void DrawShadowed(const char* text, int x, int y, uint32_t colour) {
    DrawTextArial16(text, x + 1, y + 1, 0xFF000000);
    DrawTextArial16(text, x, y, colour);
}

void DrawTypedShadowed(const char* text, int x, int y, uint32_t colour) {
    DrawTextTyped(text, x + 1, y + 1, 0xFF000000);
    DrawTextTyped(text, x, y, colour);
}

// The nine stat help areas over the labels: stats 0 to 4 on the left, 5 to 8 on the right.
struct HelpArea {
    int left, right, top, bottom;
    // Tenths of a world unit, divided by ten when drawn: 55 and 70 place the panel at 5.5 and 7.0.
    int panelX, panelY;
};
// The index is the stat number, and three times the index is the stat's first help line, so the
// order here must match both c.stats and the help page.
const HelpArea kHelpAreas[9] = {
    {370, 405, 125, 140, 55, 70},  {370, 405, 155, 170, 55, 56},  {370, 405, 185, 200, 55, 42},
    {370, 405, 215, 230, 55, 27},  {370, 405, 245, 260, 55, 13},  {520, 555, 125, 140, 125, 70},
    {520, 555, 155, 170, 125, 56}, {520, 555, 185, 200, 125, 42}, {520, 555, 215, 230, 125, 27},
};

}  // namespace

void LoadTeamSetup() {
    // At half time this block is skipped, so the player's swaps and the loaded portraits survive
    // the second visit. On a fresh entry the portraits come after team A's line-up because they
    // are looked up through g_lineupA.
    if (!g_halfFlags.halfTime) {
        LoadNameTable();
        BuildTeamRosters();
        SetupTeamALineup(g_teamAId);
        LoadTeamAPortraits();
        SetupTeamBLineup(g_teamBId);
        // A mark left pending by a visit that ended through the LAN button would otherwise
        // complete against the new line-up.
        g_swapPending = 0;
    }

    // The extra texture in slot 0 is the bar for the row under the cursor; the other rows use the
    // sheet's own picture.
    MakeSheet(g_rosterBarSprite, "ui/tk3name.zef", kArtKey)
        ->LoadExtraTexture(g_device, "ui/tk3name2.bmp", 0, kArtKey);
    MakeSheet(g_slotPlateSprite, "ui/tk3defp.zef", kArtKey);
    MakeSheet(g_statPanelSprites[kStatPanel], "UI/pdata.zef", kRedKey)
        ->LoadExtraTexture(g_device, "ui/pdata4.dds", 0, kRedKey);
    MakeSheet(g_statPanelSprites[kStatLabels], g_big5FileSet ? "UI/pdata3.zef" : "GBUI/pdata3.zef", kRedKey);
    MakeSheet(g_portraitFrameSprite, "UI/tk3face.zef", kArtKey);
    MakeSheet(g_statPanelSprites[kStatBarBack], "UI/pbar2.zef", kBlackKey);
    MakeSheet(g_statPanelSprites[kStatBar], "UI/pbar.zef", kBlackKey);
    // The position is set once here because the drawing code never moves this sheet.
    MakeSheet(g_setupStateSprite, "UI/tk3state.zef", kArtKey)->SetPosition(8.0f, -2.0f, -7.0f);
    MakeSheet(g_formationSprite, "UI/tk3fo.zef", kArtKey);
    // Slots 0 and 1 are filled and slot 2 is deliberately left without a texture: DrawSwapMarkers
    // cycles through all three.
    Sprite* marker = MakeSheet(g_swapMarkerSprite, "UI/tk3first.zef", kArtKey);
    marker->LoadExtraTexture(g_device, "ui/tk3first1.bmp", 0, kArtKey);
    marker->LoadExtraTexture(g_device, "ui/tk3first2.bmp", 1, kArtKey);
    MakeSheet(g_setupBackdropSprite, "UI/tk3bg2.zef", kArtKey)->SetPosition(0.0f, 0.0f, -113.9f);
    MakeSheet(g_setupButtonsSprite, "UI/tk3io.zef", kArtKey)
        ->LoadExtraTexture(g_device, "ui/tk3io2.dds", 0, kArtKey);
    MakeSheet(g_teamMarkQuadSprite, "UI/tk3tm.zef", kArtKey)->SetPosition(-12.0f, 10.0f, 0.0f);
    // DrawTeamSetupHelpPanel sets scale and colour again on each draw, since it uses the one sheet
    // for both the border and the face.
    if (!g_setupHelpPanelSprite) {
        MakeSheet(g_setupHelpPanelSprite, "UI/unit_P.zef", kArtKey);
        g_setupHelpPanelSprite->SetScale(10.0f, 2.5f, 1.0f);
        g_setupHelpPanelSprite->SetColor(1.0f, 0.75f, 0.0f);
    }
    MakeSheet(g_cancelButtonSprite, "UI/cancel.zef", kRedKey);

    // Team A's mark, by team id as the match shows it.
    ReleaseTexture(g_teamAMarkTexture);
    const char* markFile = TeamPictureFile(TeamSetupMarkTeam());
    if (markFile && g_device) g_teamAMarkTexture = g_device->CreateTextureFromFile(markFile, 0, kMarkKey);

    // Every entry, half time included, starts all six labels at one point, from which they glide
    // out to the formation.
    for (int i = 0; i < 6; ++i) {
        g_formationLabelX[i] = 570;
        g_formationLabelY[i] = 496;
    }
    LoadTeamSetupTexts();
}

// The LAN sides keep their marks on both machines, as the lobbies, the kits and the goal
// marks show them: the host's side the first LAN mark, the client's the second. Here team A
// is this machine's own side, so on the client it shows the second.
int32_t TeamSetupMarkTeam() {
    if (g_lanClient && g_teamAId == kLanOwnTeam) return kLanPeerTeam;
    return g_teamAId;
}

void LoadTeamSetupTexts() {
    LoadStoryBackground();
    // Missing or short pages leave their rows empty; the screen draws on without them.
    ReadPageFile(PagePath("p_help").c_str(), 27, &g_pageWords[0][0], 50);
    // Rows 0 and 1 label the two gauges, a position's name is read from row position + 1, and rows
    // 6 to 11 name formations 1 to 6.
    ReadPageFile(PagePath("tk3_help").c_str(), 12, &g_pageLines[0][0], 50,
                 {{2, " "}, {3, " "}, {4, " "}, {5, " "}, {6, "    "}, {7, "  "}, {8, "  "}, {9, "  "},
                  {10, " "}, {11, " "}});
}

void LoadTeamAPortraits() {
    // The old set is released first, so the function can run on each fresh entry without losing
    // textures that are still held.
    for (TeamPortrait& p : g_teamAPortraits) {
        ReleaseTexture(p.texture);
        p.facePath = nullptr;
    }
    if (!g_device) return;
    for (int i = 0; i < kRosterRows; ++i) {
        // A skipped entry stays empty and the later ones keep their index; the search by path
        // tolerates such gaps.
        if (!ValidCharacter(g_lineupA[i])) continue;
        const char* face = g_characters[g_lineupA[i]].facePath;
        if (!face) continue;
        g_teamAPortraits[i].texture = g_device->CreateTextureFromFile(face, 0, kArtKey);
        // Borrowed from the character table, not owned: it serves as the search key and is only
        // cleared, never freed.
        g_teamAPortraits[i].facePath = face;
    }
}

void UnloadTeamSetup() {
    // The story background is shared by the story-style screens: each that leaves frees it,
    // and the next one's loader makes it again.
    ReleaseStoryBackground();
    // The team mark, the portraits and the two sheets of new-player creation are left out on
    // purpose; ReleaseTeamSetupArt handles those.
    FreeSheets({&g_rosterBarSprite, &g_slotPlateSprite, &g_statPanelSprites[kStatPanel],
                &g_statPanelSprites[kStatLabels], &g_portraitFrameSprite,
                &g_statPanelSprites[kStatBarBack], &g_statPanelSprites[kStatBar], &g_setupStateSprite,
                &g_formationSprite, &g_swapMarkerSprite, &g_setupBackdropSprite, &g_setupButtonsSprite,
                &g_teamMarkQuadSprite, &g_setupHelpPanelSprite, &g_cancelButtonSprite});
}

void ReleaseTeamSetupArt() {
    UnloadTeamSetup();
    // New-player creation's two stat sheets live in the same table.
    FreeSheets({&g_statPanelSprites[kStatPanel2], &g_statPanelSprites[kStatPanelBack]});
    // The mark and the portraits are kept between visits (built on entry, kept at half time).
    ReleaseTexture(g_teamAMarkTexture);
    for (TeamPortrait& p : g_teamAPortraits) {
        ReleaseTexture(p.texture);
        p.facePath = nullptr;
    }
}

void UpdateTeamSetupInput() {
    // Hovering moves the cursor, and leaving the rows keeps the last one selected, so the
    // portrait, the stats and Enter go on referring to it. This loop must run before the click
    // below, because MarkOrSwap works on the cursor and not on the mouse position.
    for (int i = 0; i < kRosterRows; ++i) {
        if (!RosterRowHit(i)) continue;
        if (g_rosterCursor != i) PlaySound(kSoundTick);
        g_rosterCursor = i;
    }

    if (PressEdge(g_leftClickArmed, g_leftButton)) {
        bool onRow = false;
        for (int i = 0; i < kRosterRows; ++i) onRow = onRow || RosterRowHit(i);
        if (onRow) {
            PlaySound(kSoundPick);
            MarkOrSwap();
        }
        if (MouseIn(kFormationButton)) {
            PlaySound(kSoundPick);
            NextFormation();
        }
        // Starting is refused while a mark is pending. The click on a row cannot also land here:
        // the rows end at x 190 and this button begins at 224.
        if (!g_swapPending && MouseIn(kStartButton)) StartMatch();
        if (InLanGame() && MouseIn(kLanButton)) RequestToken(kLanMenu);
        if (MouseOnHelpButton()) {
            PlaySound(kSoundWhistle);
            RequestToken(kControlsHelp);
        }
    }

    NudgeDebugCamera(1.0f);

    if (PressEdge(g_f1Armed, g_keyDown[kKeyF1])) {
        PlaySound(kSoundPick);
        NextFormation();
    }

    // Acts on the cursor's row even when the mouse is elsewhere, unlike the click, which needs the
    // mouse on a row.
    if (PressEdge(g_keyArmed[kArmEnter], g_keyDown[kKeyEnter])) {
        PlaySound(kSoundPick);
        MarkOrSwap();
    }

    // Going back: not in a LAN game, not at half time, not with a mark pending. A blocked
    // press counts as released, so it acts once the block lifts while the key is still held.
    if (!InLanGame()) {
        const bool blocked = g_halfFlags.halfTime || g_swapPending;
        if (PressEdge(g_keyArmed[kArmBackspace], g_keyDown[kKeyBackspace] && !blocked)) GoBack();
        if (PressEdge(g_rightClickArmed, g_rightButton && !blocked)) GoBack();
    }

    // The pending mark is part of the key condition, as with going back above: O held during a
    // pending swap takes effect once the swap is completed.
    if (PressEdge(g_oArmed, g_keyDown[kKeyO] && !g_swapPending)) StartMatch();
}

void UpdateTeamSetupHelpHover() {
    for (int s = 0; s < 9; ++s) {
        const HelpArea& a = kHelpAreas[s];
        if (!IsMouseInRect(a.left, a.right, a.top, a.bottom)) continue;
        // The fade restarts only if the panel was hidden, so moving from one area to another
        // between two frames changes the text without a new fade.
        if (!g_setupHelpShown) g_setupHelpAlpha = 0.0f;
        g_setupHelpShown = 1;
        g_setupHelpRow = 3 * s;
        g_setupHelpX = a.panelX;
        g_setupHelpY = a.panelY;
        return;
    }
    // Reached only when the mouse is over none of the nine areas.
    g_setupHelpShown = 0;
}

void DrawTeamSetupHelpPanel() {
    // The fade takes about ten drawn frames from zero to full.
    if (g_setupHelpAlpha < 1.0f) g_setupHelpAlpha += 0.1f;
    if (g_setupHelpPanelSprite) {
        Sprite* p = g_setupHelpPanelSprite;
        // Both quads share one depth, so with the depth test off the draw order decides: the black
        // one, 0.1 larger each way, goes first and remains visible as a border around the coloured
        // one. The test is switched back on afterwards for the rest of the frame.
        g_device->SetDepthTest(false);
        p->SetAlpha(g_setupHelpAlpha);
        p->SetPosition((float)g_setupHelpX / 10.0f, (float)g_setupHelpY / 10.0f, -4.0f);
        p->SetScale(10.1f, 2.6f, 1.0f);
        p->SetColor(0.0f, 0.0f, 0.0f);
        p->DrawBlended(g_device, false);
        p->SetScale(10.0f, 2.5f, 1.0f);
        p->SetColor(1.0f, 0.75f, 0.0f);
        p->DrawBlended(g_device, false);
        g_device->SetDepthTest(true);
    }
    const int row = (g_setupHelpRow >= 0 && g_setupHelpRow <= 24) ? g_setupHelpRow : 0;
    const bool right = row >= 15;
    const int x = right ? 564 : 416;
    const int y = 126 + 10 * (right ? row - 15 : row);
    DrawTextLeft(g_pageWords[row], x, y, 0xFF000000, g_fonts[kFontText16]);
    DrawTextLeft(g_pageWords[row + 1], x, y + 16, 0xFF000000, g_fonts[kFontText16]);
    DrawTextLeft(g_pageWords[row + 2], x, y + 34, 0xFF000000, g_fonts[kFontText16]);
}

void DrawRosterBars() {
    Sprite* bar = g_rosterBarSprite;
    if (bar) {
        for (int i = 0; i < kRosterRows; ++i) {
            // The cursor's row is left out here and drawn after the loop with its own texture, so
            // it is not drawn twice.
            if (i == g_rosterCursor) continue;
            bar->SetPosition(-9.0f, 5.0f - 1.27f * (float)i, 7.0f);
            bar->DrawBlended(g_device, false);
        }
        bar->SetPosition(-9.0f, 5.0f - 1.27f * (float)g_rosterCursor, 7.0f);
        bar->DrawBlendedFrame(g_device, false, 0);
    }
    if (g_slotPlateSprite) {
        for (int i = 0; i < kRosterRows; ++i) {
            g_slotPlateSprite->SetPosition(-5.5f, 5.0f - 1.27f * (float)i, 7.0f);
            g_slotPlateSprite->DrawBlended(g_device, false);
        }
    }
}

void DrawSwapMarkers() {
    if (!g_swapPending || !g_swapMarkerSprite) return;
    if (++g_swapMarkerFrame > 8) g_swapMarkerFrame = 0;
    // Counter values 0 to 2, 3 to 5 and 6 to 8 give slots 0, 1 and 2, so each picture lasts three
    // frames and the cycle nine.
    const int slot = g_swapMarkerFrame / 3;  // slot 2 is empty: the sheet's own picture
    // One marker sits on the marked row and one follows the cursor. Their depths of 7.1 and 7.2
    // differ from each other and from the bars' 7.0, which keeps them on separate planes when both
    // markers are on the same row.
    g_swapMarkerSprite->SetPosition(-9.0f, 5.0f - 1.27f * (float)g_swapRow, 7.1f);
    g_swapMarkerSprite->DrawBlendedFrame(g_device, false, slot);
    g_swapMarkerSprite->SetPosition(-9.0f, 5.0f - 1.27f * (float)g_rosterCursor, 7.2f);
    g_swapMarkerSprite->DrawBlendedFrame(g_device, false, slot);
}

void DrawRosterNames() {
    for (int i = 0; i < kRosterRows; ++i) {
        const char* name = NameOf(EntryRecord(i));
        const int y = 133 + 40 * i;
        // The cursor's name is plain black on its own bar picture; the others are white over a
        // black shadow.
        if (i == g_rosterCursor) {
            DrawCentredLine(name, -283, y, 0xFF000000);
        } else {
            DrawCentredLine(name, -282, y + 1, 0xFF000000);
            DrawCentredLine(name, -283, y, 0xFFFFFFFF);
        }
        const char* label = g_rosterSlotLabels[i] ? g_rosterSlotLabels[i] : "";
        // Rows 0 to 5 are the slots that the formation diagram shows; their labels are shadowed
        // white and those of the remaining four rows plain black.
        if (i < 6) {
            DrawCentredLine(label, -171, y + 1, 0xFF000000);
            DrawCentredLine(label, -172, y, 0xFFFFFFFF);
        } else {
            DrawCentredLine(label, -172, y, 0xFF000000);
        }
    }
}

void DrawSelectedPortrait() {
    if (!g_portraitFrameSprite) return;
    const char* face = EntryRecord(CursorRow()).facePath;
    Texture* shown = nullptr;
    // Compares path text, because a swap changes which row a character occupies but not the
    // portrait order. Without a match the texture stays null.
    for (const TeamPortrait& p : g_teamAPortraits)
        if (face && p.facePath && strcmp(p.facePath, face) == 0) shown = p.texture;
    // Has to come before the draw below, which keeps the currently bound texture instead of
    // setting the sheet's own.
    g_device->SetTexture(shown);
    g_portraitFrameSprite->SetPosition(-4.0f, 4.9f, 0.0f);
    g_portraitFrameSprite->DrawBlendedKeepTexture(g_device, false);
}

void DrawHpMpPosition() {
    const CharacterRecord& c = EntryRecord(CursorRow());
    if (g_setupStateSprite) g_setupStateSprite->DrawBlended(g_device, false);
    if (Sprite* panel = g_statPanelSprites[kStatPanel]) {
        panel->SetPosition(3.0f, 2.0f, 16.0f);
        panel->DrawBlended(g_device, false);
    }
    char line[96];
    // The maximum follows from stamina: 80 gives 32000. The second gauge has a fixed maximum of
    // 10000.
    snprintf(line, sizeof line, "%s %d/%d", PageLine(0), (int)c.teamAHp, (int)c.stats[kStatStamina] * 400);
    DrawTextArial16(line, 392, 323, 0xFF000000);
    DrawTextArial16(line, 391, 322, 0xFFFFFFFF);
    snprintf(line, sizeof line, "%s %d/%d", PageLine(1), (int)c.teamAMp, 10000);
    DrawTextArial16(line, 392, 338, 0xFF000000);
    DrawTextArial16(line, 391, 337, 0xFFFFFFFF);
    DrawShadowed(PageLine(c.position + 1), 583, 331, kYellow);
}

void DrawStatPanel() {
    const CharacterRecord& c = EntryRecord(CursorRow());
    // Heights for the five left rows; the right column reuses the first four for stats 5 to 8.
    static const float kBackY[5] = {1.35f, 1.1f, 0.85f, 0.6f, 0.35f};
    if (Sprite* back = g_statPanelSprites[kStatBarBack]) {
        for (int i = 0; i < 9; ++i) {
            back->SetPosition(i < 5 ? 0.2f : 1.42f, kBackY[i < 5 ? i : i - 5], 24.0f);
            back->DrawBlended(g_device, false);
        }
    }
    if (Sprite* bar = g_statPanelSprites[kStatBar]) {
        for (int i = 0; i < 9; ++i) {
            const float f = (float)c.stats[i] / 100.0f;
            const float left = i < 5 ? 0.25f : 1.47f;
            const int k = i < 5 ? i : i - 5;
            bar->SetScale(f, 1.0f, 1.0f);
            // Shifting by half of the missing width keeps the left edge fixed for a bar one unit
            // wide that scales about its centre. A stat of 60 gives f = 0.6 and a shift of 0.2, so
            // the left column's bar is centred at 0.05 instead of 0.25.
            bar->SetPosition(left - (1.0f - f) / 2.0f, 1.375f - 0.25f * (float)k, 24.1f);
            bar->DrawBlended(g_device, false);
        }
    }
    if (Sprite* labels = g_statPanelSprites[kStatLabels]) {
        g_device->SetDepthTest(false);
        labels->SetPosition(1.5f, 2.7f, 12.2f);
        labels->DrawBlended(g_device, false);
        g_device->SetDepthTest(true);
    }
    char number[16];
    for (int i = 0; i < 9; ++i) {
        snprintf(number, sizeof number, "%d", (int)c.stats[i]);
        if (i < 5)
            DrawShadowed(number, 460, 125 + 30 * i, kYellow);
        else
            DrawShadowed(number, 599, 125 + 30 * (i - 5), kYellow);
    }
    DrawTypedShadowed(SkillName(g_specialShotNames, c.specialShot, 10), 658, 127, kYellow);
    DrawTypedShadowed(SkillName(g_normalSkillNames, c.normalSkill, 10), 658, 187, kYellow);
    DrawTypedShadowed(SkillName(g_keeperSkillNames, c.keeperSkill, 4), 658, 247, kYellow);
}

void DrawFormationDiagram() {
    // An unexpected formation number is shown as 1, which keeps the table index below within 0 to
    // 5.
    const int formation = (g_formationA >= 1 && g_formationA <= 6) ? g_formationA : 1;
    if (g_formationSprite) {
        g_formationSprite->SetPosition(8.0f, -9.0f, -5.0f);
        g_formationSprite->DrawBlended(g_device, false);
    }
    DrawTypedShadowed(PageLine(5 + formation), 598, 392, 0xFFFFFFFF);

    for (int slot = 0; slot < 6; ++slot) {
        // x and y glide separately, up to 4 pixels a frame, so a label moves diagonally until one
        // axis arrives. After a formation change the labels travel from wherever they are; 100
        // pixels take 25 frames.
        const LabelTarget& t = g_formationLabelTargets[formation - 1][slot];
        Glide(g_formationLabelX[slot], t.x);
        Glide(g_formationLabelY[slot], t.y);
    }
    // Runs 0, 25, up to 250, then back to 0: eleven frames a cycle. The limit of 250 also keeps
    // the value within the single alpha byte it is shifted into below.
    g_labelBlink += 25;
    if (g_labelBlink > 250) g_labelBlink = 0;

    const uint32_t blinkAlpha = (uint32_t)g_labelBlink << 24;
    for (int slot = 0; slot < 6; ++slot) {
        const char* name = NameOf(EntryRecord(slot));
        const int x = g_formationLabelX[slot], y = g_formationLabelY[slot];
        // With the cursor on rows 6 to 9 no label blinks, since only the first six entries appear
        // in the diagram.
        if (slot == g_rosterCursor) {
            DrawTextArial16(name, x + 1, y + 1, blinkAlpha);
            // Adds red below the alpha byte: a blink value of 250 gives 0xFAFF0000. The shadow
            // above uses the same alpha, so both fade together.
            DrawTextArial16(name, x, y, blinkAlpha + 0xFF0000);
        } else {
            DrawTextArial16(name, x + 1, y + 1, 0xFF000000);
            DrawTextArial16(name, x, y, 0xFFFF0000);
        }
    }
}

void FrameTeamSetup() {
    LeaveIfPeerGone();
    PlayMusicTrack(13, true);
    // No input is taken during a fade, so a click cannot request another screen while one change
    // is already under way.
    if (!g_fading) {
        UpdateTeamSetupInput();
        UpdateTeamSetupHelpHover();
        // Both flags are cleared on every frame outside a fade, so a value left from an earlier
        // match does not carry over into the next load.
        g_hostLoadReady = false;
        g_clientLoadReady = false;
    }
    // Keeps both sides' cut-ins untriggered and idle for as long as this screen runs.
    g_cutIn.trigger[0] = g_cutIn.trigger[1] = 0;
    g_cutIn.frameCounter[0] = g_cutIn.frameCounter[1] = kCutInIdle;

    Device* d = g_device;
    d->Clear(0xFF000000, 1.0f, 0);
    d->BeginScene();
    d->SetMipFilter(TexFilter::None);
    d->SetAmbient(0xFFFFFFFF);
    SetLookAtCameraNear(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 30.0f);
    if (g_storyBackground) DrawScrollingBackground();
    if (g_setupBackdropSprite) g_setupBackdropSprite->DrawBlended(d, false);

    DrawRosterBars();
    DrawSwapMarkers();
    if (g_teamMarkQuadSprite) {
        d->SetTexture(g_teamAMarkTexture);
        g_teamMarkQuadSprite->DrawBlendedKeepTexture(d, false);
    }

    SetSpriteStatesAlphaModulate();
    if (g_setupButtonsSprite) {
        DrawButton(-1, -5.0f, kStartButton, g_setupButtonHover[0]);
        DrawButton(0, 5.0f, kFormationButton, g_setupButtonHover[1]);
    }
    // Uses the same condition and rectangle as the click in UpdateTeamSetupInput, so the button is
    // visible exactly when it can be used.
    if (InLanGame() && g_cancelButtonSprite) {
        g_cancelButtonSprite->SetPosition(-5.0f, -5.0f, 16.0f);
        g_cancelButtonSprite->SetAlpha(MouseIn(kLanButton) ? 1.0f : 0.5f);
        g_cancelButtonSprite->DrawBlended(d, false);
    }
    d->SetDepthTest(false);
    DrawHelpButton(29.0f, 21.5f, -34.0f);
    DrawHelpTooltip();
    d->SetDepthTest(true);

    SetSpriteStatesColorModulate();
    DrawRosterNames();
    DrawSelectedPortrait();
    DrawHpMpPosition();
    DrawStatPanel();
    DrawFormationDiagram();
    // Drawn after the stats and the diagram so that the help lies on top of them.
    if (g_setupHelpShown) DrawTeamSetupHelpPanel();

    FinishFrame(0xFF000000);
}
