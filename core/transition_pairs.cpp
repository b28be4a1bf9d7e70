// The pair table of the scene change: for each (Token, next Token) the steps that unload
// the old screen, load the new one and carry the game effects of that change. Entries are
// tested in order, each against the Tokens the entries before it left.
#include <algorithm>

#include "audio/sound_bank.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/transition.h"
#include "data/characters.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "frontend/team_select.h"
#include "frontend/team_setup.h"
#include "frontend/title_menu.h"
#include "lan/lan_state.h"
#include "match/match_state.h"

namespace {

// Supplies the work done while the screen is black between two screens, as a table of captureless
// lambdas that RunScenePairs walks. The helpers hold the steps that several rows share and act
// only through globals such as the team ids, the restart flags and the story score. A row's first
// step runs while g_token still names the old screen, its second after the switch. The walk does
// not stop at a match, so row order matters: once row 61 or 63 has switched g_token to -10, row 64
// (-10 to -10) is tested in the same pass. Row 57 stands above the rows that switch to 10.
void PlaySound(int slot) {
    if (g_soundBank) g_soundBank->Play(slot, false);
}

// Silences the whole bank, not one slot, so it has to come before the PlaySound of the new screen.
// Without a sound bank it does nothing, which lets the rows call it unconditionally.
void StopSounds() {
    if (g_soundBank) g_soundBank->StopAll();
}

// Into the title menu; its logo slides in. (The LAN session of a LAN road is closed here
// once LAN play exists.)
void Title() {
    // The old screen's own unload is left to the row: row 17 calls UnloadTeamSelect first, while
    // rows such as 15 and 16 have nothing to unload and call this alone.
    LoadTitleMenu();
    // Set after the load, so the 1 stands whatever LoadTitleMenu leaves in the flag. Row 0 does
    // the same in its second step, and row 4 (999 to 1) loads the menu without touching the flag.
    g_titleIntro = 1;
}

// Into a chapter card.
void Card([[maybe_unused]] int chapter) {
    // Has to precede the PlaySound below; in the other order the new sound would be cut off at
    // once.
    StopSounds();
    // The same slot as in GoalPicks, but there the other sounds are left running.
    PlaySound(15);
    // The rebuild reads g_storyScore, so this is where a prize added by Post can change the rank.
    // With a score of 1400 and a prize of 200, row 48 (13 to 53) makes the score 1600, and row 6
    // (53 to 30) then rebuilds the table at rank B instead of C. It also sets every hit and magic
    // point to 0, so gauges that must last have to be filled after the card.
    BuildCharacterTable();
}

// From the result screen into a chapter's post-match scene: the prize counts for the story.
void Post([[maybe_unused]] int token) { g_storyScore += g_lastPrize; }

// Into team setup from a LAN lobby: the own line-up is side 18.
void LanRosters() {
    // Copies the whole line-up into the roster row of the own side, so that row must hold at least
    // kRosterSize entries. Rows 28 and 29 call this before LoadTeamSetup, so the load already
    // finds the new roster and team ids. The peer's roster is not written here.
    std::copy(g_lanOwnLineup, g_lanOwnLineup + kRosterSize, g_teamRosters[kLanOwnTeam]);
    // Host and client both enter setup with their own side as team A. Row 62 keeps that for the
    // host's match, while row 63 turns the ids round for the client, so during the match team A is
    // the host's side on both machines.
    g_teamAId = kLanOwnTeam;
    g_teamBId = kLanPeerTeam;
}

// A ball out of play: the set piece is placed while the screen is black.
void ClearRestart() {
    // Used by rows 57 and 64, where a screen fades to itself (10 to 10, -10 to -10) and nothing is
    // loaded or unloaded. RunScenePairs has already tested the row's condition when this step
    // runs, so clearing the flag here cannot undo the match.
    g_restart.pending = false;
    // Cleared together with pending, so the next restart does not inherit the end-line mark of
    // this one.
    g_restart.endLine = false;
}

// Second step of row 57, so it runs after ClearRestart and with the fade-in already started. Row
// 64, the LAN client's counterpart, has no such step and leaves the cut-in state as it is.
void IdleCutIns() {
    // Both entries are reset, so neither side keeps a trigger from before the restart.
    g_cutIn.trigger[0] = g_cutIn.trigger[1] = 0;
    // The counters go to kCutInIdle and not to 0: idle is a value of its own, and trigger and
    // counter have to be reset as a pair.
    g_cutIn.frameCounter[0] = g_cutIn.frameCounter[1] = kCutInIdle;
}

// Into the goal screen: its headline, its four remarks and the cheer.
void GoalPicks() {
    // Drawn once, on the way into the goal screen, so the choice holds for as long as that screen
    // is up. Rows 58 and 59 both come here, which means that the host and the LAN client each make
    // their own draws.
    g_goalLine = RandomRange(0, 5);
    // The reference is needed: with a plain copy the rolls would be lost and the array would keep
    // its old values. Each draw is independent of the others, so two remarks can get the same
    // number.
    for (int32_t& roll : g_goalSceneRolls) roll = RandomRange(0, 19);
    // Played over whatever is still sounding, since no StopSounds comes before it.
    PlaySound(15);
}

// The chapter of id 4 starts its match with the four team-mates' gauges full.
void FullGaugesForChapter4() {
    // Runs in row 43, from the match (10) to scene 64, which is the half-time scene of place 5: 51
    // + 3 * 4 + 1 = 64. The way on, 64 to 3 and 3 to 10, has no BuildCharacterTable among its row
    // steps, so the gauges are not zeroed there; adding one would undo this. 10000 is the top of
    // the teamAMp range. Rank upgrades are copied into the slot of the base record, so these
    // indices hold at every rank.
    for (int record : {3, 4, 5, 22}) g_characters[record].teamAMp = 10000;
}

// A friendly match from the hub: team A is the hero's team 0 and only team B is picked.
void FriendlyTeamA() {
    // Row 33 calls this last, after LoadTeamSelect, so these values stand over any that the load
    // sets. Row 18, from the title menu, loads the same screen without this step and so leaves
    // both teams to be picked.
    g_teamAId = 0;
    // Both cursors start on entry 0, so nothing is carried over from an earlier visit to the
    // screen.
    g_teamCursor[0] = g_teamCursor[1] = 0;
    // With the first pick marked as done, the screen goes on to team B; left at 1, it would ask
    // for team A again and could replace the id set above.
    g_pickingFirstTeam = 0;
}

// Back in team setup from a match: the two line-ups are traded again before the next start.
void ClearLineupReady() {
    // Called by rows 38 (10 to 3) and 65 (-10 to 3), each time after LoadTeamSetup and after the
    // Token switch. Both flags have to fall together: if one stayed set, that side would count as
    // ready with the line-up of the match just left.
    g_hostLineupReady = false;
    g_clientLineupReady = false;
}

// The LAN client back to team setup: its own side is 18 again.
void LanClientBackToSetup() {
    // Undoes the exchange of ids made by row 63 on the way into the match. Row 65 calls this
    // before LoadTeamSetup, so the load sees the ids and line-ups already turned back.
    g_teamAId = kLanOwnTeam;
    g_teamBId = kLanPeerTeam;
    // The line-ups have to move with the ids, or each team would show the other's players. The ids
    // above are set to fixed values, but this is an exchange: a second call would leave the ids
    // right and put the line-ups back on the wrong sides. It must therefore run exactly once for
    // each return to setup.
    std::swap_ranges(g_lineupA, g_lineupA + kRosterSize, g_lineupB);
}

// Both callers ask for the opponent's prize. Row 78 passes g_teamBId, since the local side is team
// A there; row 79 passes g_teamAId, because on the client team A is the host's side. The goals are
// passed in swapped order for the same reason.
int32_t PrizeOfTeam(int32_t teamId) {
    // The range test comes first, so the array is never read with a bad id: -1 and 20 give 0,
    // while 0 to 19 give the entry. The limit of 20 must not exceed the length of g_prizeByTeam.
    return teamId >= 0 && teamId < 20 ? g_prizeByTeam[teamId] : 0;
}

// The local side is team A, whose goals are g_goals[1].
void MatchJingleAndPrize() { PlayJingleAndSetPrize(g_goals[1], g_goals[0], PrizeOfTeam(g_teamBId)); }

// The LAN client's team A is the host's side.
void ClientJingleAndPrize() { PlayJingleAndSetPrize(g_goals[0], g_goals[1], PrizeOfTeam(g_teamAId)); }

// Short names that keep the table's columns narrow. A row with this one depends on its two Tokens
// alone.
constexpr PairCondition kNone = PairCondition::None;
// Rows 3 (13 to 50) and 33 (50 to 2). Each is the only row for its pair, so if the condition
// fails, nothing matches and the transition stays black in state 2, testing again every frame.
constexpr PairCondition kFriendly = PairCondition::FriendlyMatch;
// Rows 57 and 64, whose two Tokens are equal. The condition is what sets them apart from a pass in
// which an earlier row has just switched to the same screen.
constexpr PairCondition kRestart = PairCondition::RestartPending;
// Rows 58 and 59, the ways into the goal screen from the local match and from the LAN client's
// view.
constexpr PairCondition kGoal = PairCondition::GoalScored;
// Rows 60 and 61, the ways back from the goal screen. They have no unconditional twin, so the
// screen stays black until the condition holds.
constexpr PairCondition kNoGoal = PairCondition::GoalClear;
// Used as the target of row 0 only, so leaving screen 0 loads the title menu whatever g_nextToken
// says. It is INT32_MIN, which no Token uses, whereas a small negative number could clash with
// -10.
constexpr int32_t kAny = kAnyToken;

}  // namespace

// clang-format off
const ScenePair g_scenePairs[kScenePairCount] = {
    //         from   to    condition  before the Token switch                                         after it
    /*   0 */ {   0, kAny,  kNone,     [] { LoadTitleMenu(); },                                        [] { g_titleIntro = 1; }},
    /*   1 */ {   1,  301,  kNone,     [] { UnloadTitleMenu(); ScanSaveSlots(); },                     nullptr},
    /*   2 */ {   1,  400,  kNone,     [] { UnloadTitleMenu(); },                                      nullptr},
    /*   3 */ {  13,   50,  kFriendly, nullptr,                                                        nullptr},
    /*   4 */ { 999,    1,  kNone,     [] { LoadTitleMenu(); },                                        nullptr},
    /*   5 */ {  49,   30,  kNone,     [] { StopSounds(); PlaySound(15); LoadNameTable(); BuildCharacterTable(); }, nullptr},
    /*   6 */ {  53,   30,  kNone,     [] { Card(2); },                                                nullptr},
    /*   7 */ {  56,   30,  kNone,     [] { Card(3); },                                                nullptr},
    /*   8 */ {  59,  999,  kNone,     nullptr,                                                        nullptr},
    /*   9 */ {  62,   30,  kNone,     [] { Card(5); },                                                nullptr},
    /*  10 */ {  65,   30,  kNone,     [] { Card(6); },                                                nullptr},
    /*  11 */ {  68,   30,  kNone,     [] { Card(7); },                                                nullptr},
    /*  12 */ {  71,   30,  kNone,     [] { Card(8); },                                                nullptr},
    /*  13 */ {  74,   30,  kNone,     [] { Card(9); },                                                nullptr},
    /*  14 */ {   1,   49,  kNone,     [] { UnloadTitleMenu(); },                                      nullptr},
    /*  15 */ {  49,    1,  kNone,     [] { Title(); },                                                nullptr},
    /*  16 */ { 400,    1,  kNone,     [] { Title(); },                                                nullptr},
    /*  17 */ {   2,    1,  kNone,     [] { UnloadTeamSelect(); Title(); },                            nullptr},
    /*  18 */ {   1,    2,  kNone,     [] { UnloadTitleMenu(); LoadTeamSelect(); SetAvailableTeams(); }, nullptr},
    /*  19 */ {  52,    3,  kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  20 */ {  55,    3,  kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  21 */ {  58,    3,  kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  22 */ {  61,    3,  kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  23 */ {  64,    3,  kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  24 */ {  67,    3,  kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  25 */ {  70,    3,  kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  26 */ {  73,    3,  kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  27 */ {  76,    3,  kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  28 */ { 401,    3,  kNone,     [] { LanRosters(); LoadTeamSetup(); },                          nullptr},
    /*  29 */ { 402,    3,  kNone,     [] { LanRosters(); LoadTeamSetup(); },                          nullptr},
    /*  30 */ {   2,    3,  kNone,     [] { BuildTeamRosters(); BuildCharacterTable(); UnloadTeamSelect(); LoadTeamSetup(); }, nullptr},
    /*  31 */ {  50,    3,  kNone,     [] { BuildCharacterTable(); LoadTeamSetup(); },                 nullptr},
    /*  32 */ {   3,    2,  kNone,     [] { UnloadTeamSetup(); SetAvailableTeams(); LoadTeamSelect(); }, nullptr},
    /*  33 */ {  50,    2,  kFriendly, [] { SetAvailableTeams(); LoadTeamSelect(); FriendlyTeamA(); }, nullptr},
    /*  34 */ {   3,   50,  kNone,     [] { UnloadTeamSetup(); },                                      nullptr},
    /*  35 */ {   2,   50,  kNone,     [] { UnloadTeamSelect(); },                                     nullptr},
    /*  36 */ {  10,    1,  kNone,     [] { Title(); },                                                nullptr},
    /*  37 */ {  13,    1,  kNone,     [] { Title(); },                                                nullptr},
    /*  38 */ {  10,    3,  kNone,     nullptr,                                                        [] { LoadTeamSetup(); ClearLineupReady(); }},
    /*  39 */ {  10,   52,  kNone,     nullptr,                                                        nullptr},
    /*  40 */ {  10,   55,  kNone,     nullptr,                                                        nullptr},
    /*  41 */ {  10,   58,  kNone,     nullptr,                                                        nullptr},
    /*  42 */ {  10,   61,  kNone,     nullptr,                                                        nullptr},
    /*  43 */ {  10,   64,  kNone,     [] { FullGaugesForChapter4(); },                                nullptr},
    /*  44 */ {  10,   67,  kNone,     nullptr,                                                        nullptr},
    /*  45 */ {  10,   70,  kNone,     nullptr,                                                        nullptr},
    /*  46 */ {  10,   73,  kNone,     nullptr,                                                        nullptr},
    /*  47 */ {  10,   76,  kNone,     nullptr,                                                        nullptr},
    /*  48 */ {  13,   53,  kNone,     [] { Post(53); },                                               nullptr},
    /*  49 */ {  13,   56,  kNone,     [] { Post(56); },                                               nullptr},
    /*  50 */ {  13,   59,  kNone,     [] { Post(59); },                                               nullptr},
    /*  51 */ {  13,   62,  kNone,     [] { Post(62); },                                               nullptr},
    /*  52 */ {  13,   65,  kNone,     [] { Post(65); },                                               nullptr},
    /*  53 */ {  13,   68,  kNone,     [] { Post(68); },                                               nullptr},
    /*  54 */ {  13,   71,  kNone,     [] { Post(71); },                                               nullptr},
    /*  55 */ {  13,   74,  kNone,     [] { Post(74); },                                               nullptr},
    /*  56 */ {  13,   77,  kNone,     [] { Post(77); },                                               nullptr},
    /*  57 */ {  10,   10,  kRestart,  [] { ClearRestart(); },                                         [] { IdleCutIns(); }},
    /*  58 */ {  10,   12,  kGoal,     [] { GoalPicks(); },                                            nullptr},
    /*  59 */ { -10,   12,  kGoal,     [] { GoalPicks(); },                                            nullptr},
    /*  60 */ {  12,   10,  kNoGoal,   nullptr,                                                        nullptr},
    /*  61 */ {  12,  -10,  kNoGoal,   nullptr,                                                        nullptr},
    /*  62 */ {   3,   10,  kNone,     [] { UnloadTeamSetup(); SetupStadiumLights(); },                nullptr},
    /*  63 */ {   3,  -10,  kNone,     [] { g_teamAId = kLanPeerTeam; g_teamBId = kLanOwnTeam; UnloadTeamSetup(); SetupStadiumLights(); }, nullptr},
    /*  64 */ { -10,  -10,  kRestart,  [] { ClearRestart(); },                                         nullptr},
    /*  65 */ { -10,    3,  kNone,     nullptr,                                                        [] { LanClientBackToSetup(); LoadTeamSetup(); ClearLineupReady(); }},
    /*  66 */ { 301,   50,  kNone,     [] { BuildCharacterTable(); },                                  nullptr},
    /*  67 */ { 300,   50,  kNone,     [] { BuildCharacterTable(); },                                  nullptr},
    /*  68 */ {  50,    1,  kNone,     [] { Title(); },                                                nullptr},
    /*  69 */ { 301,    1,  kNone,     [] { Title(); },                                                nullptr},
    /*  70 */ { 200,    1,  kNone,     [] { SaveCurrentProfile(); Title(); },                          nullptr},
    /*  71 */ { 201,    1,  kNone,     [] { Title(); },                                                nullptr},
    /*  72 */ { 201,    2,  kNone,     [] { LoadTeamSelect(); },                                       nullptr},
    /*  73 */ { 201,    3,  kNone,     [] { LoadTeamSetupTexts(); },                                   nullptr},
    /*  74 */ { 201,   11,  kNone,     nullptr,                                                        nullptr},
    /*  75 */ {  50,  100,  kNone,     nullptr,                                                        nullptr},
    /*  76 */ {  50,  300,  kNone,     nullptr,                                                        nullptr},
    /*  77 */ { 100,   50,  kNone,     nullptr,                                                        nullptr},
    /*  78 */ {  10,   13,  kNone,     [] { MatchJingleAndPrize(); },                                  nullptr},
    /*  79 */ { -10,   13,  kNone,     [] { ClientJingleAndPrize(); },                                 nullptr},
    /*  80 */ {  51,   50,  kNone,     nullptr,                                                        nullptr},
    /*  81 */ {  54,   50,  kNone,     [] { BuildCharacterTable(); },                                  nullptr},
    /*  82 */ {  57,   50,  kNone,     [] { BuildCharacterTable(); },                                  nullptr},
    /*  83 */ {  60,   50,  kNone,     [] { BuildCharacterTable(); },                                  nullptr},
    /*  84 */ {  63,   50,  kNone,     [] { BuildCharacterTable(); },                                  nullptr},
    /*  85 */ {  66,   50,  kNone,     [] { BuildCharacterTable(); },                                  nullptr},
    /*  86 */ {  69,   50,  kNone,     [] { BuildCharacterTable(); },                                  nullptr},
    /*  87 */ {  72,   50,  kNone,     [] { BuildCharacterTable(); },                                  nullptr},
    /*  88 */ {  75,   50,  kNone,     [] { BuildCharacterTable(); },                                  nullptr},
    /*  89 */ {  30,   51,  kNone,     nullptr,                                                        nullptr},
    /*  90 */ {  30,   54,  kNone,     nullptr,                                                        nullptr},
    /*  91 */ {  30,   57,  kNone,     nullptr,                                                        nullptr},
    /*  92 */ {  30,   60,  kNone,     nullptr,                                                        nullptr},
    /*  93 */ {  30,   63,  kNone,     nullptr,                                                        nullptr},
    /*  94 */ {  30,   66,  kNone,     nullptr,                                                        nullptr},
    /*  95 */ {  30,   69,  kNone,     nullptr,                                                        nullptr},
    /*  96 */ {  30,   72,  kNone,     nullptr,                                                        nullptr},
    /*  97 */ {  30,   75,  kNone,     nullptr,                                                        nullptr},
    /*  98 */ {  77,  999,  kNone,     nullptr,                                                        nullptr},
    /*  99 */ {   1,  200,  kNone,     [] { UnloadTitleMenu(); },                                      nullptr},
    /* 100 */ { 201,  200,  kNone,     nullptr,                                                        nullptr},
    /* 101 */ { 201,  202,  kNone,     nullptr,                                                        nullptr},
    /* 102 */ { 202,  200,  kNone,     nullptr,                                                        nullptr},
    /* 103 */ { 202,    1,  kNone,     [] { Title(); },                                                nullptr},
    /* 104 */ { 202,    2,  kNone,     [] { LoadTeamSelect(); },                                       nullptr},
    /* 105 */ { 202,    3,  kNone,     [] { LoadTeamSetupTexts(); },                                   nullptr},
    /* 106 */ { 202,   11,  kNone,     nullptr,                                                        nullptr},
    /* 107 */ { 202,  201,  kNone,     nullptr,                                                        nullptr},
    /* 108 */ { 203,  201,  kNone,     nullptr,                                                        nullptr},
    /* 109 */ { 204,  201,  kNone,     nullptr,                                                        nullptr},
    /* 110 */ { 205,  201,  kNone,     nullptr,                                                        nullptr},
    /* 111 */ { 203,  200,  kNone,     nullptr,                                                        nullptr},
    /* 112 */ { 203,    1,  kNone,     [] { Title(); },                                                nullptr},
    /* 113 */ { 203,    2,  kNone,     [] { LoadTeamSelect(); },                                       nullptr},
    /* 114 */ { 203,   11,  kNone,     nullptr,                                                        nullptr},
    /* 115 */ { 203,    3,  kNone,     [] { LoadTeamSetupTexts(); },                                   nullptr},
    /* 116 */ { 204,  200,  kNone,     nullptr,                                                        nullptr},
    /* 117 */ { 204,    1,  kNone,     [] { Title(); },                                                nullptr},
    /* 118 */ { 204,    2,  kNone,     [] { LoadTeamSelect(); },                                       nullptr},
    /* 119 */ { 204,    3,  kNone,     [] { LoadTeamSetupTexts(); },                                   nullptr},
    /* 120 */ { 204,   11,  kNone,     nullptr,                                                        nullptr},
    /* 121 */ { 205,  200,  kNone,     nullptr,                                                        nullptr},
    /* 122 */ { 205,    1,  kNone,     [] { Title(); },                                                nullptr},
    /* 123 */ { 205,    2,  kNone,     [] { LoadTeamSelect(); },                                       nullptr},
    /* 124 */ { 205,    3,  kNone,     [] { LoadTeamSetupTexts(); },                                   nullptr},
    /* 125 */ { 205,   11,  kNone,     nullptr,                                                        nullptr},
    /* 126 */ {   1,  201,  kNone,     [] { UnloadTitleMenu(); },                                      nullptr},
    /* 127 */ {   2,  201,  kNone,     nullptr,                                                        nullptr},
    /* 128 */ { 200,  201,  kNone,     nullptr,                                                        nullptr},
    /* 129 */ { 200,  202,  kNone,     nullptr,                                                        nullptr},
    /* 130 */ { 400,  401,  kNone,     nullptr,                                                        nullptr},
    /* 131 */ { 400,  402,  kNone,     nullptr,                                                        nullptr},
    /* 132 */ { 401,  400,  kNone,     nullptr,                                                        nullptr},
    /* 133 */ { 402,  400,  kNone,     nullptr,                                                        nullptr},
    /* 134 */ {   3,  400,  kNone,     [] { UnloadTeamSetup(); },                                      nullptr},
    /* 135 */ {   3,  201,  kNone,     nullptr,                                                        nullptr},
    /* 136 */ {  11,  201,  kNone,     nullptr,                                                        nullptr},
};
// clang-format on
