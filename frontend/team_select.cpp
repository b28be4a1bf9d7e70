// Team select (Token 2): the grid of ten teams, the two picks with their cursors, the
// captain panels and grade lines, and the rotating box behind the grid.
#include "frontend/team_select.h"

#include <cstdio>
#include <cstring>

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
#include "frontend/side_strips.h"
#include "frontend/title_menu.h"
#include "platform/clock.h"
#include "platform/gfx.h"

uint8_t g_pickingFirstTeam = 1;
int16_t g_teamCursor[2] = {0, 0};

Sprite* g_teamSelectBg = nullptr;
Sprite* g_teamBoxSprite = nullptr;

namespace {
uint8_t g_teamAvailable[kSelectableTeams] = {};
int16_t g_teamCursorBRow = 1;  // the second pick's cursor; row 1, column 0 at start
int16_t g_teamCursorBColumn = 0;
int32_t g_teamCursorFrame = 0;  // 0 to 9: animation of the running pick's cursor
float g_boxPulse = 0.0f;        // 0 to 1: the box's colour between blue and yellow
uint8_t g_boxPulseRising = 1;

Sprite* g_teamTileSprite = nullptr;      // "ui\teambg.zef", behind each mark
Sprite* g_teamMarkSprites[2] = {};       // "ui\teammark.zef": teams 0 to 4, teams 5 to 9
Sprite* g_captainSprites[2] = {};        // "ui\tface.zef": the captains of the same teams
Sprite* g_firstCursorSprite = nullptr;   // "ui\teamse.zef"
Sprite* g_secondCursorSprite = nullptr;  // "ui\teamse2.zef"

// The grade letters of the three grade rows by team id.
const char g_teamGrades[3][kSelectableTeams] = {
#include "frontend/team_grades.inc"
};
}  // namespace

VN_GLOBALS(VN_VAR(g_teamAvailable), VN_VAR(g_pickingFirstTeam), VN_VAR(g_teamCursor),
           VN_VAR(g_teamCursorBRow), VN_VAR(g_teamCursorBColumn), VN_VAR(g_teamCursorFrame),
           VN_VAR(g_boxPulse), VN_VAR(g_boxPulseRising), VN_VAR(g_teamSelectBg), VN_VAR(g_teamBoxSprite),
           VN_VAR(g_teamTileSprite), VN_VAR(g_teamMarkSprites), VN_VAR(g_captainSprites),
           VN_VAR(g_firstCursorSprite), VN_VAR(g_secondCursorSprite));

namespace {

// open[k] belongs to team kFriendlyTeamIds[k], not to team k: open[1] is the flag of team 4.
struct FriendlyTeams {
    int32_t chapterId;
    uint8_t open[7];  // teams 2, 4, 5, 6, 7, 8, 9
};
const FriendlyTeams kFriendlyTeams[] = {
#include "frontend/friendly_teams.inc"
};
// Must stay in the order of FriendlyTeams::open, because SetAvailableTeams walks both with the
// same index.
const int kFriendlyTeamIds[7] = {2, 4, 5, 6, 7, 8, 9};

// The first index is the sheet (grid row), the second the texture slot (grid column). File numbers
// run one ahead of team ids: row 1, column 2 is team 7 and loads team8.dds.
const char* const kMarkFiles[2][kGridColumns] = {
    {"ui/team1.dds", "ui/team2.dds", "ui/team3.dds", "ui/team4.dds", "ui/team5.dds"},
    {"ui/team6.dds", "ui/team7.dds", "ui/team8.dds", "ui/team9.dds", "ui/team10.dds"},
};
const char* const kCaptainFiles[2][kGridColumns] = {
    {"dlg/host/host1.bmp", "dlg/leo/leo1.bmp", "dlg/k/k4.bmp", "dlg/venus/venus4.bmp",
     "dlg/boss/boss2.bmp"},
    {"dlg/jack/jack1.bmp", "dlg/satan/satan1.bmp", "dlg/snake/snake1.bmp", "dlg/adam/adam1.bmp",
     "dlg/hollimb/hollimb1.bmp"},
};

// The grid's hit bands, strict on both sides.
struct Band {
    // Both ends are outside the band: {371, 467} accepts 372 to 466. The pixels between two bands
    // belong to no team.
    int low, high;
};
const Band kRowBands[2] = {{371, 467}, {474, 569}};
const Band kColumnBands[kGridColumns] = {{130, 227}, {230, 327}, {331, 426}, {431, 527}, {533, 628}};

constexpr float kBoxPulseStep = 0.0125f;  // 80 frames each way

bool InBand(int v, const Band& b) { return b.low < v && v < b.high; }

// The range test comes first, so an id of -1, which DrawCaptainPortraits passes for its
// placeholders, counts as not available and never indexes the table.
bool TeamAvailable(int id) { return id >= 0 && id < kSelectableTeams && g_teamAvailable[id]; }

// Hover over the grid on the given cursor; true when the mouse is on a team this frame.
bool HoverGrid(int16_t* row, int16_t* column) {
    bool onTeam = false;
    for (int r = 0; r < 2; ++r) {
        if (!InBand(g_mouseY, kRowBands[r])) continue;
        if (*row != r) {
            *row = (int16_t)r;
            PlaySound(kSoundTick);
        }
        for (int c = 0; c < kGridColumns; ++c) {
            if (!InBand(g_mouseX, kColumnBands[c])) continue;
            if (*column != c) {
                *column = (int16_t)c;
                PlaySound(kSoundTick);
            }
            onTeam = true;
        }
    }
    return onTeam;
}

// The grid place of a team id at the given depth.
void PlaceOnGrid(Sprite* s, int id, float z) {
    // Columns lie 5 units apart from x = -11, the same places DrawTeamMarks uses. Team 7 is column
    // 2 of the lower row: x = 5 * 2 - 11 = -1, y = -11.
    if (id < kGridColumns)
        s->SetPosition(5.0f * (float)id - 11.0f, -6.0f, z);
    else
        s->SetPosition(5.0f * (float)(id - kGridColumns) - 11.0f, -11.0f, z);
}

// A sheet showing slot `slot` when the team is available, else its own texture.
void DrawTeamSheet(Sprite* s, float x, float y, float z, int teamId, int slot) {
    // One sheet object is drawn several times a frame for different teams, so the position is set
    // again before each draw.
    if (!s) return;
    s->SetPosition(x, y, z);
    if (TeamAvailable(teamId))
        s->DrawBlendedFrame(g_device, false, slot);
    else
        s->DrawBlended(g_device, false);
}

// The running pick's cursor: two animation steps from its slots, then four frames of its own
// texture.
void AnimateCursor(Sprite* s) {
    // Counter values 0 to 2 give slot 0, 3 to 5 slot 1, and 6 to 9 slots 2 and 3, which
    // LoadTeamSelect leaves unfilled. A full cycle takes ten frames.
    if (++g_teamCursorFrame > 9) g_teamCursorFrame = 0;
    s->DrawBlendedFrame(g_device, false, g_teamCursorFrame / 3);
}

void DrawGradeLines(int teamId, int shadowX, int x) {
    // Keeps an id outside the grid from reading past the columns of g_teamGrades.
    if (teamId < 0 || teamId >= kSelectableTeams) return;
    static const uint32_t kColours[3] = {0xFFFFFFFF, 0xFF78FFF8, 0xFFF0F000};
    char lines[3][20];
    // With 20 bytes a line, a label gets at most 14: one byte goes to the terminator and five to
    // the blanks and the grade.
    for (int r = 0; r < 3; ++r)
        FormatGradeLine(lines[r], sizeof lines[r], g_pageWords[r], g_teamGrades[r][teamId]);
    // The black copies go first, one pixel right and down, so that the coloured lines land on top
    // of them.
    for (int r = 0; r < 3; ++r) DrawTextTyped(lines[r], shadowX, 269 + 30 * r, 0xFF000000);
    for (int r = 0; r < 3; ++r) DrawTextTyped(lines[r], x, 268 + 30 * r, kColours[r]);
}

}  // namespace

// Reserves the fixed tail and the terminator first and gives the label what is left, so a long
// label is shortened rather than the grade pushed off the end.
void FormatGradeLine(char* line, int size, const char* label, char grade) {
    if (size <= 0) return;
    static const char kTail[] = "   ? ";  // three blanks, the grade, one blank
    const int tail = (int)sizeof kTail - 1;
    int room = size - 1 - tail;
    // Below six bytes the tail alone does not fit: a size of 4 gives -2, raised to 0 here. The
    // label is then dropped and snprintf cuts the tail to the line.
    if (room < 0) room = 0;
    // Whole characters of the label that fit: a double-byte character goes in whole or not at all.
    const int used = (int)WholeCharactersThatFit(LanguageCodePage(), label, strlen(label), (size_t)room);
    // The precision counts bytes, which is what WholeCharactersThatFit returned, so the cut falls
    // between two characters.
    snprintf(line, (size_t)size, "%.*s   %c ", used, label, grade);
}

// With neither match flag set the table is left as it was. An exhibition match takes precedence
// when both are set.
void SetAvailableTeams() {
    if (g_exhibitionMatch) {
        for (uint8_t& a : g_teamAvailable) a = 1;
    } else if (g_friendlyMatch) {
        // In a friendly match teams 0, 1 and 3 are open in every chapter; the others depend on the
        // chapter's row in kFriendlyTeams.
        g_teamAvailable[0] = g_teamAvailable[1] = g_teamAvailable[3] = 1;
        // Chapters 1 and 3 offer no friendly match: their entries stay as they were.
        for (const FriendlyTeams& f : kFriendlyTeams) {
            if (f.chapterId != g_chapterId) continue;
            for (int k = 0; k < 7; ++k) g_teamAvailable[kFriendlyTeamIds[k]] = f.open[k];
        }
        // Runs after the table has been applied, so team 9 stays closed in a friendly match
        // whatever its entry says.
        g_teamAvailable[9] = 0;
    }
}

void LoadTeamSelect() {
    MakeSheet(g_teamSelectBg, "ui\\tk2bg.zef", kGreenKey)->SetPosition(0.0f, 0.0f, -94.0f);
    MakeSheet(g_teamBoxSprite, "ui\\tk2box1.zef", kGreenKey);
    MakeSheet(g_teamTileSprite, "ui\\teambg.zef", kArtKey);
    for (int sheet = 0; sheet < 2; ++sheet) {
        if (!g_teamMarkSprites[sheet]) {
            MakeSheet(g_teamMarkSprites[sheet], "ui\\teammark.zef", kArtKey);
            for (int slot = 0; slot < kGridColumns; ++slot)
                g_teamMarkSprites[sheet]->LoadExtraTexture(g_device, kMarkFiles[sheet][slot], slot, kMarkKey);
        }
        if (!g_captainSprites[sheet]) {
            MakeSheet(g_captainSprites[sheet], "ui\\tface.zef", kArtKey);
            for (int slot = 0; slot < kGridColumns; ++slot)
                g_captainSprites[sheet]->LoadExtraTexture(g_device, kCaptainFiles[sheet][slot], slot, kArtKey);
        }
    }
    if (!g_firstCursorSprite) {
        MakeSheet(g_firstCursorSprite, "ui\\teamse.zef", kArtKey);
        g_firstCursorSprite->LoadExtraTexture(g_device, "ui/teamse2.bmp", 0, kArtKey);
        g_firstCursorSprite->LoadExtraTexture(g_device, "ui/teamse3.bmp", 1, kArtKey);
    }
    if (!g_secondCursorSprite) {
        MakeSheet(g_secondCursorSprite, "ui\\teamse2.zef", kArtKey);
        g_secondCursorSprite->LoadExtraTexture(g_device, "ui/teamse5.bmp", 0, kArtKey);
        g_secondCursorSprite->LoadExtraTexture(g_device, "ui/teamse6.bmp", 1, kArtKey);
    }
    LoadSideStrips();
    // The three grade labels; a missing page leaves them empty and the letters still show.
    ReadPageFile(PagePath("tk2_help").c_str(), 3, &g_pageWords[0][0], 50);
}

// The side strips loaded by LoadTeamSelect are left out, because other menu screens share them.
// The freed pointers are emptied, which makes the next LoadTeamSelect build the sheets and their
// slots again.
void UnloadTeamSelect() {
    FreeSheets({&g_teamSelectBg, &g_teamBoxSprite, &g_teamTileSprite, &g_teamMarkSprites[0],
                &g_teamMarkSprites[1], &g_captainSprites[0], &g_captainSprites[1], &g_firstCursorSprite,
                &g_secondCursorSprite});
}

void UpdateTeamSelectFirst() {
    const bool onTeam = HoverGrid(&g_teamCursor[0], &g_teamCursor[1]);
    if (PressEdge(g_rightClickArmed, g_rightButton)) RequestToken(kTitleMenu);
    if (PressEdge(g_leftClickArmed, g_leftButton)) {
        if (onTeam && TeamAvailable(g_teamCursor[0] * kGridColumns + g_teamCursor[1])) {
            g_pickingFirstTeam = 0;
            PlaySound(kSoundPick);
        }
        if (MouseOnHelpButton()) RequestToken(kControlsHelp);
    }
}

void UpdateTeamSelectSecond() {
    const bool onTeam = HoverGrid(&g_teamCursorBRow, &g_teamCursorBColumn);
    // The right button: back to the first pick in an exhibition; in a friendly, back to the
    // hub with the latch left set.
    if (PressEdge(g_rightClickArmed, g_rightButton, g_exhibitionMatch)) g_pickingFirstTeam = 1;
    else if (g_friendlyMatch && g_rightButton && g_rightClickArmed) RequestToken(kStoryHub);
    // Only a press on an available team is taken: a held button moved onto one picks it.
    const bool onAvailable = onTeam && TeamAvailable(g_teamCursorBRow * kGridColumns + g_teamCursorBColumn);
    if (PressEdge(g_leftClickArmed, g_leftButton, onAvailable)) {
        RequestToken(kTeamSetup);
        PlaySound(kSoundPick);
    }
}

void DrawWireframeBox() {
    if (g_boxPulseRising) {
        g_boxPulse += kBoxPulseStep;
        // Clamping at each end drops the overshoot of the last step, so the pulse stays within 0
        // to 1 and turns round there.
        if (g_boxPulse > 1.0f) {
            g_boxPulse = 1.0f;
            g_boxPulseRising = 0;
        }
    } else {
        g_boxPulse -= kBoxPulseStep;
        if (g_boxPulse < 0.0f) {
            g_boxPulse = 0.0f;
            g_boxPulseRising = 1;
        }
    }
    if (!g_teamBoxSprite) return;
    g_device->SetFillMode(FillMode::Wireframe);
    // The angle comes from the clock, not from a frame count, so the turning speed does not depend
    // on the frame rate.
    g_teamBoxSprite->SetRotation(0.0f, (float)TimeGetTime() / 1500.0f, 0.0f);
    // A pulse of 0 gives (0, 0, 1), blue; 1 gives (1, 1, 0), yellow; 0.5 is the grey halfway.
    g_teamBoxSprite->SetEmissive(g_boxPulse, g_boxPulse, 1.0f - g_boxPulse);
    g_teamBoxSprite->SetPosition(0.0f, -19.0f, -58.0f);
    g_teamBoxSprite->DrawBlended(g_device, false);
    // The fill mode belongs to the device, so without this the marks and the sheets after them
    // would be drawn as wireframes too.
    g_device->SetFillMode(FillMode::Solid);
}

void DrawTeamMarks() {
    for (int i = 0; i < kGridColumns; ++i) {
        const float x = 5.0f * (float)i - 11.0f;
        DrawTeamSheet(g_teamMarkSprites[0], x, -6.0f, 14.0f, i, i);
        DrawTeamSheet(g_teamMarkSprites[1], x, -11.0f, 14.0f, kGridColumns + i, i);
        // Depths on the grid rise in steps of 0.1: tile 13.9, mark 14.0, first cursor 14.1, second
        // cursor 14.2.
        if (g_teamTileSprite) {
            g_teamTileSprite->SetPosition(x, -6.0f, 13.9f);
            g_teamTileSprite->DrawBlended(g_device, false);
            g_teamTileSprite->SetPosition(x, -11.0f, 13.9f);
            g_teamTileSprite->DrawBlended(g_device, false);
        }
    }
}

void DrawFirstTeamCursor() {
    if (!g_firstCursorSprite) return;
    if (g_pickingFirstTeam) {
        // This assignment is how the first pick reaches the rest of the program. Row 1, column 3
        // gives 1 * 5 + 3 = 8.
        g_teamAId = g_teamCursor[0] * kGridColumns + g_teamCursor[1];
        PlaceOnGrid(g_firstCursorSprite, g_teamAId, 14.1f);
        AnimateCursor(g_firstCursorSprite);
    } else {
        PlaceOnGrid(g_firstCursorSprite, g_teamAId, 14.1f);
        g_firstCursorSprite->DrawBlended(g_device, false);
    }
}

void DrawSecondTeamCursor() {
    // During the first pick g_teamBId keeps its old value, which is why DrawTeamGrades leaves team
    // B out until then.
    if (g_pickingFirstTeam || !g_secondCursorSprite) return;
    g_teamBId = g_teamCursorBRow * kGridColumns + g_teamCursorBColumn;
    PlaceOnGrid(g_secondCursorSprite, g_teamBId, 14.2f);
    // Once the scene change has started the cursor holds still on its own texture, as the first
    // cursor does after its pick.
    if (!g_fading)
        AnimateCursor(g_secondCursorSprite);
    else
        g_secondCursorSprite->DrawBlended(g_device, false);
}

void DrawCaptainPortraits() {
    // The row selects the sheet and the column the slot, matching how LoadTeamSelect filled them:
    // team 8 is sheet 1, slot 3.
    const int rowA = g_teamCursor[0] == 1 ? 1 : 0;
    const int idA = g_teamCursor[0] * kGridColumns + g_teamCursor[1];
    DrawTeamSheet(g_teamMarkSprites[rowA], -4.0f, 3.0f, 36.0f, idA, g_teamCursor[1]);
    DrawTeamSheet(g_captainSprites[rowA], -1.5f, 0.5f, 40.0f, idA, g_teamCursor[1]);
    // Team id -1 is never available, so DrawTeamSheet falls back to the sheets' own textures.
    if (g_pickingFirstTeam) {
        // Placeholders until team B is being picked.
        DrawTeamSheet(g_teamMarkSprites[0], 3.0f, 3.0f, 36.0f, -1, 0);
        DrawTeamSheet(g_captainSprites[0], 0.5f, 0.5f, 40.0f, -1, 0);
    } else {
        const int rowB = g_teamCursorBRow == 1 ? 1 : 0;
        const int idB = g_teamCursorBRow * kGridColumns + g_teamCursorBColumn;
        DrawTeamSheet(g_teamMarkSprites[rowB], 3.0f, 3.0f, 36.0f, idB, g_teamCursorBColumn);
        DrawTeamSheet(g_captainSprites[rowB], 0.5f, 0.5f, 40.0f, idB, g_teamCursorBColumn);
    }
}

void DrawTeamGrades() {
    DrawGradeLines(g_teamAId, 84, 83);
    if (!g_pickingFirstTeam) DrawGradeLines(g_teamBId, 518, 517);
}

void FrameTeamSelect() {
    PlayMusicTrack(1, true);
    // The update comes before the drawing, so a pick made in this frame already shows in it.
    if (!g_fading) {
        if (g_pickingFirstTeam)
            UpdateTeamSelectFirst();
        else
            UpdateTeamSelectSecond();
    }

    Device* d = g_device;
    d->Clear(0xFF000000, 1.0f, 0);
    d->BeginScene();
    d->SetMipFilter(TexFilter::None);
    SetOverlayCamera();
    if (g_teamSelectBg) {
        // The backdrop goes first and without a depth test; the test is on again for the sheets
        // after it, which are layered by depth.
        d->SetDepthTest(false);
        g_teamSelectBg->DrawBlended(d, false);
        d->SetDepthTest(true);
    }

    DrawWireframeBox();
    DrawTeamMarks();
    DrawSideStrips();

    // Both cursors must be drawn before the grades, since they bring g_teamAId and g_teamBId up to
    // date.
    DrawFirstTeamCursor();
    DrawSecondTeamCursor();
    DrawCaptainPortraits();
    DrawTeamGrades();

    // The help button belongs to the first pick only.
    if (g_pickingFirstTeam) {
        // This matches the input side, where UpdateTeamSelectFirst alone tests for a click on the
        // button.
        DrawHelpButton(28.0f, 21.0f, -12.0f);
        DrawHelpTooltip();
    }
    FinishFrame(0xFF00FFFF);
}
