// The pair table of the scene change: for each (Token, next Token) the steps that unload
// the old screen, load the new one and carry the game effects of that change. Entries are
// tested in order, each against the Tokens the entries before it left.
#include <algorithm>

#include "wiring/scene_pairs.h"

#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/characters.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "frontend/controls_help.h"
#include "frontend/help_book.h"
#include "frontend/options.h"
#include "frontend/save_load.h"
#include "frontend/team_select.h"
#include "frontend/team_setup.h"
#include "frontend/title_menu.h"
#include "lan/lan_net.h"
#include "lan/lan_state.h"
#include "lan_screens/lan_lobby.h"
#include "lan_screens/lan_menu.h"
#include "match/footballer.h"
#include "match/match_load.h"
#include "match/match_rules.h"
#include "match/match_state.h"
#include "story/chapter_card.h"
#include "story/dialogue_flow.h"
#include "story/dialogue_scene.h"
#include "story/ending.h"
#include "story/item_screen.h"
#include "story/player_creation.h"
#include "story/story_hub.h"

namespace {

// Into the title menu; its logo slides in. Whatever LAN road led here is over (the title
// forgets this machine's part in it), so its session is closed here, on every way in
// (harmless when none is open).
void Title() {
    // The rows that use Title release the screen they leave before calling it; nothing of the old
    // screen is freed here. A new way into the title has to do the same, with its own unload call
    // first.
    LanClose();
    LoadTitleMenu();
    // The rows that load the title menu or the ending picture without Title set this flag in their
    // after-step instead, so the logo slides in on those roads too. The row from the ending to the
    // title relies on the flag set when the ending was entered.
    g_titleIntro = 1;
}

// Into a chapter card.
void Card(int chapter) {
    // The silence has to come before the sting: the other way round, StopSounds would cut off the
    // sound just started.
    StopSounds();
    PlaySound(kSoundHeroSting);
    // The character table is built anew for the chapter about to start. The argument is that
    // chapter and not the one just finished: leaving Dlg(1, kAfter) calls Card(2). The row from
    // player creation spells out the same steps, since it also loads the name table, which must
    // come before this build.
    BuildCharacterTable();
    LoadChapterCard(chapter);
}

// Into a dialogue scene: its loader, then the lines with blanks written over its text.
void EnterScene(int32_t scene) {
    LoadDialogueScene(scene);
    // The patches write into text the loader has just brought in, so they cannot go first. The
    // half-time scene of chapter 5 has one more step in its own row, a story effect applied once
    // the scene is loaded and patched.
    ApplyDialogueTextPatches(scene);
}

// From the result screen into a chapter's post-match scene: the prize counts for the story.
void Post(int32_t scene) {
    // g_lastPrize was worked out on the way into the result screen. With a story score of 500 and
    // a prize of 130 the score becomes 630. The rows from the result screen to the hub after a
    // friendly match, and to the title, do not come through here, so they add nothing to the
    // score.
    g_storyScore += g_lastPrize;
    // The match stays loaded behind the result screen: the row from the match to that screen frees
    // nothing. This is where it goes, before the scene's own pictures and texts are loaded.
    UnloadMatchAssets();
    EnterScene(scene);
}

// Into team setup from a LAN lobby: the own line-up is side 18, the peer's side 19.
void LanRosters() {
    // The two line-ups are copied into the ordinary roster table, so that team setup can treat the
    // LAN sides like any other teams. Both lobby rows therefore call this before LoadTeamSetup.
    // Each copy moves exactly kRosterSize entries, so the lobby's arrays and the table's rows must
    // be at least that long.
    std::copy(g_lanOwnLineup, g_lanOwnLineup + kRosterSize, g_teamRosters[kLanOwnTeam]);
    std::copy(g_lanPeerLineup, g_lanPeerLineup + kRosterSize, g_teamRosters[kLanPeerTeam]);
    // Host and client both run this, so each machine sees itself as team A while in team setup.
    // The host keeps that order for the match. The client turns it round as its match view loads,
    // with team A as 19 and team B as 18, because there team A is the host's side.
    g_teamAId = kLanOwnTeam;
    g_teamBId = kLanPeerTeam;
}

// The options are kept in the profile; the options screen reports a save that failed.
void SaveProfileOnLeavingOptions() { g_profileSaveFailed = SaveCurrentProfile() ? 0 : 1; }

// Into the help book's first page: it grows in again.
void ResetBookFades() { g_bookFade[0] = g_bookFade[1] = 0.0f; }

// Into the save screen from the hub, which flags each such request.
void OpenSaveScreen() {
    // With no request flagged, nothing is loaded and no slot is scanned. The row that calls this
    // has already unloaded the hub by then.
    if (!g_openSaveScreen) return;
    // Cleared as it is taken, so one request opens the screen once.
    g_openSaveScreen = 0;
    LoadSaveScreen();
    // Load first and scan second, the same order as on the way from the title to the load screen.
    ScanSaveSlots();
}

// A ball out of play: the set piece is placed while the screen is black.
void ClearRestart() {
    // This flag is the very condition of the rows that call this function. Left true, the same
    // pair would match again at the next change that keeps the Token, and a set piece would be
    // placed that nobody asked for. In the match row both flags are already false when
    // PlaceSetPiece runs. The LAN client's row only clears them and places nothing itself.
    g_restart.pending = false;
    g_restart.endLine = false;
}

void IdleCutIns() {
    // Trigger and counter are reset together for both entries, so neither is left with a cleared
    // trigger and a counter still part of the way through. It runs after the Token switch, once
    // the set piece has been placed.
    g_cutIn.trigger[0] = g_cutIn.trigger[1] = 0;
    g_cutIn.frameCounter[0] = g_cutIn.frameCounter[1] = kCutInIdle;
}

// Into the goal screen: its headline, its four remarks and the cheer.
void GoalPicks() {
    // The draws have a fixed order, the headline first and then the remarks by index. In a seeded
    // run, adding a draw or moving one shifts the numbers that all later picks receive.
    g_goalLine = RandomRange(0, 5);
    // The rolls are independent of one another, so two remarks of one goal can get the same
    // number.
    for (int32_t& roll : g_goalSceneRolls) roll = RandomRange(0, 19);
    // Unlike the way into a chapter card, nothing is silenced first, so the sting joins whatever
    // is still sounding.
    PlaySound(kSoundHeroSting);
}

// A friendly match from the hub: team A is the hero's team 0 and only team B is picked.
void FriendlyTeamA() {
    // Called last in its row, after the selection screen has loaded, so these values are the ones
    // the screen starts from whatever the loader set.
    g_teamAId = 0;
    g_teamCursor[0] = g_teamCursor[1] = 0;
    // Zero puts the screen at the second pick straight away, which leaves team A as set above.
    g_pickingFirstTeam = 0;
}

// Back in team setup from a match: the two line-ups are traded again before the next start.
void ClearLineupReady() {
    // Both flags go down together, whichever side this machine plays. One left over from the half
    // before would let the next start count a line-up as received before the peer had sent the new
    // one. The callers do this after the Token switch, once team setup is loaded.
    g_hostLineupReady = false;
    g_clientLineupReady = false;
}

// The LAN client back to team setup: its own side is 18 again, and its players keep the
// gauges they ended the half with (its own side played as footballers 6 to 11).
void LanClientBackToSetup() {
    // Undoes the exchange made when the client's match view was loaded: during the match team A
    // was 19, the host's side, and team B was 18.
    g_teamAId = kLanOwnTeam;
    g_teamBId = kLanPeerTeam;
    // The line-ups must change places together with the team ids, and before the loop, which reads
    // g_lineupA as the client's own players. A second call would swap them back, so this may run
    // just once for each return from a match.
    std::swap_ranges(g_lineupA, g_lineupA + kRosterSize, g_lineupB);
    // Only the first six of the line-up were on the pitch as this side. Entry 0 belongs to
    // footballer 6 and entry 5 to footballer 11. This has to happen while the footballers still
    // exist, which is why the row calls it before UnloadMatchAssets.
    for (int i = 0; i < 6; ++i) {
        const int32_t record = g_lineupA[i];
        const Footballer* f = g_footballers[6 + i];
        // An empty footballer slot, or a line-up entry that names no character, is passed over:
        // writing through it would land outside the table. That player's stored gauges stay as
        // they were, and the loop goes on with the next one.
        if (!f || record < 0 || record >= kCharacterCount) continue;
        // Written to the team A gauges because the client's side is team A again from here on. If
        // g_lineupA[2] is 7, the hp of footballer 8 goes into g_characters[7].teamAHp, and the mp
        // beside it in the same way.
        g_characters[record].teamAHp = f->hp;
        g_characters[record].teamAMp = f->mp;
    }
}

int32_t PrizeOfTeam(int32_t teamId) {
    // Ids 0 to 19 index the table, which takes in the two LAN sides 18 and 19. Anything else, such
    // as -1 or 20, yields a reward of 0 instead of a read outside the table, and the prize for
    // that match then comes to 0 as well.
    return teamId >= 0 && teamId < 20 ? g_prizeByTeam[teamId] : 0;
}

// The local side is team A, whose goals are g_goals.teamA.
void MatchJingleAndPrize() { PlayJingleAndSetPrize(g_goals.teamA, g_goals.teamB, PrizeOfTeam(g_teamBId)); }

// A LAN match whose peer went away: the session is closed and the match freed.
void MatchToLanMenu() {
    // Shared by every screen that can lie over a loaded match: the match itself, the client's
    // view, the goal and result screens and the pause. The session is closed first, as in the rows
    // that go back to the LAN menu from the lobbies and from team setup.
    LanClose();
    UnloadMatchAssets();
    // Comes after the unload, so the match's assets and the menu's are not held at the same time.
    LoadLanMenu();
}

// The LAN client's team A is the host's side.
void ClientJingleAndPrize() { PlayJingleAndSetPrize(g_goals.teamB, g_goals.teamA, PrizeOfTeam(g_teamAId)); }

// A dialogue scene by its chapter's place in the story.
constexpr Scene kIntro = Scene::Intro, kHalf = Scene::HalfTime, kAfter = Scene::AfterMatch;
// The steps below are lambdas that capture nothing, so a row that enters a scene writes it out
// twice, once as the Token it matches and once inside the step. The two must be the same: a row
// keyed Dlg(4, kHalf) that entered Dlg(5, kHalf) would compile, and then show one scene's pictures
// under another scene's Token.
constexpr int32_t Dlg(int place, Scene s) { return ChapterScene(place, s); }

// The pair of Tokens alone decides; nothing else about the game is asked.
constexpr PairCondition kNone = PairCondition::None;
// Holds for two rows: from the result screen to the hub, and from the hub to team select, where
// FriendlyTeamA then fixes the first team.
constexpr PairCondition kFriendly = PairCondition::FriendlyMatch;
// Needed where a change keeps its Token, from match to match or from the client's view to itself.
// The Tokens cannot show there that a set piece is due, so the flag has to.
constexpr PairCondition kRestart = PairCondition::RestartPending;
// Guards the way into the goal screen, and its opposite below guards the way out. The goal flag
// must therefore have been cleared by the time the goal screen is left, or neither row back to
// play applies and the kick-off is not reset.
constexpr PairCondition kGoal = PairCondition::GoalScored;
constexpr PairCondition kNoGoal = PairCondition::GoalClear;
// Used for the first row alone: whatever comes after the logos, the title menu is loaded.
constexpr int32_t kAny = kAnyToken;

}  // namespace

// Reads the globals as they are at the moment of the call and keeps nothing. A step of an earlier
// row can therefore change the answer for a later one: once ClearRestart has run, RestartPending
// no longer holds for the rows below.
bool PairConditionHolds(PairCondition c) {
    switch (c) {
    case PairCondition::None: return true;
    case PairCondition::FriendlyMatch: return g_friendlyMatch != 0;
    case PairCondition::RestartPending: return g_restart.pending;
    case PairCondition::GoalScored: return g_goalScored;
    // The exact opposite of GoalScored, so for any state of the flag one of the two holds and
    // never both.
    case PairCondition::GoalClear: return !g_goalScored;
    }
    // Reached only by a value that is none of the enumerators; its row is then left out. With no
    // default label in the switch, a compiler that warns about unhandled enumerators can point out
    // a new condition missing here.
    return false;
}

// A win earns the whole reward and anything else a fifth of it; a tenth of the reward is added for
// each own goal. With a reward of 100, winning 3 to 1 gives 100 + 30 = 130 and losing 1 to 2 gives
// 20 + 10 = 30. A draw counts with the defeats: 2 to 2 gives 20 + 20 = 40. The order of the
// product matters when the reward is no multiple of ten: two goals at 55 add 110 / 10 = 11, where
// dividing first would add 10.
int32_t MatchPrize(int32_t own, int32_t opp, int32_t reward) {
    // Integer arithmetic; the product is taken before the division.
    return (own > opp ? reward : reward / 5) + own * reward / 10;
}

// Takes the score from the local player's side, so the callers do the turning round. The host
// passes team A's goals first, the LAN client team B's, and each passes the reward of the team it
// played against. At 2 to 1 for team A the host therefore hears the winning jingle and the client
// the losing one.
void PlayJingleAndSetPrize(int32_t own, int32_t opp, int32_t reward) {
    // The same strict comparison as in MatchPrize, so the sound and the prize agree: a draw gets
    // the losing jingle and the smaller share.
    PlaySound(own > opp ? kSoundWinJingle : kSoundLoseJingle);
    // Replaces the prize of the match before and adds nothing to the story score yet. That happens
    // in Post, when the result screen is left for a post-match scene, so this value has to stay
    // untouched until then.
    g_lastPrize = MatchPrize(own, opp, reward);
}

// clang-format off
const ScenePair g_scenePairs[kScenePairCount] = {
    //         from               to                   condition  before the Token switch                                         after it
    /*   0 */ {kLogos,             kAny,                  kNone,     [] { LoadTitleMenu(); },                                        [] { g_titleIntro = 1; }},
    /*   1 */ {kTitleMenu,         kLoadScreen,           kNone,     [] { UnloadTitleMenu(); LoadLoadScreen(); ScanSaveSlots(); }, nullptr},
    /*   2 */ {kTitleMenu,         kLanMenu,              kNone,     [] { UnloadTitleMenu(); LoadLanMenu(); },                       nullptr},
    /*   3 */ {kResultScreen,      kStoryHub,             kFriendly, [] { UnloadMatchAssets(); LoadStoryHub(); },                                    nullptr},
    /*   4 */ {kEnding,            kTitleMenu,            kNone,     [] { ReleaseEndingPicture(); LoadTitleMenu(); },                                        nullptr},
    /*   5 */ {kPlayerCreation,    kChapterCard,          kNone,     [] { UnloadPlayerCreation(); StopSounds(); PlaySound(kSoundHeroSting); LoadNameTable(); BuildCharacterTable(); LoadChapterCard(1); }, nullptr},
    /*   6 */ {Dlg(1, kAfter),     kChapterCard,          kNone,     [] { Card(2); },                                                nullptr},
    /*   7 */ {Dlg(2, kAfter),     kChapterCard,          kNone,     [] { Card(3); },                                                nullptr},
    /*   8 */ {Dlg(3, kAfter),     kEnding,               kNone,     [] { LoadEndingPicture(); },                                    [] { g_titleIntro = 1; }},
    /*   9 */ {Dlg(4, kAfter),     kChapterCard,          kNone,     [] { Card(5); },                                                nullptr},
    /*  10 */ {Dlg(5, kAfter),     kChapterCard,          kNone,     [] { Card(6); },                                                nullptr},
    /*  11 */ {Dlg(6, kAfter),     kChapterCard,          kNone,     [] { Card(7); },                                                nullptr},
    /*  12 */ {Dlg(7, kAfter),     kChapterCard,          kNone,     [] { Card(8); },                                                nullptr},
    /*  13 */ {Dlg(8, kAfter),     kChapterCard,          kNone,     [] { Card(9); },                                                nullptr},
    /*  14 */ {kTitleMenu,         kPlayerCreation,       kNone,     [] { UnloadTitleMenu(); LoadPlayerCreation(); },                                      nullptr},
    /*  15 */ {kPlayerCreation,    kTitleMenu,            kNone,     [] { UnloadPlayerCreation(); Title(); },                                                nullptr},
    /*  16 */ {kLanMenu,           kTitleMenu,            kNone,     [] { UnloadLanMenu(); Title(); },                               nullptr},
    /*  17 */ {kTeamSelect,        kTitleMenu,            kNone,     [] { UnloadTeamSelect(); Title(); },                            nullptr},
    /*  18 */ {kTitleMenu,         kTeamSelect,           kNone,     [] { UnloadTitleMenu(); LoadTeamSelect(); SetAvailableTeams(); }, nullptr},
    /*  19 */ {Dlg(1, kHalf),      kTeamSetup,            kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  20 */ {Dlg(2, kHalf),      kTeamSetup,            kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  21 */ {Dlg(3, kHalf),      kTeamSetup,            kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  22 */ {Dlg(4, kHalf),      kTeamSetup,            kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  23 */ {Dlg(5, kHalf),      kTeamSetup,            kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  24 */ {Dlg(6, kHalf),      kTeamSetup,            kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  25 */ {Dlg(7, kHalf),      kTeamSetup,            kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  26 */ {Dlg(8, kHalf),      kTeamSetup,            kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  27 */ {Dlg(9, kHalf),      kTeamSetup,            kNone,     [] { LoadTeamSetup(); },                                        nullptr},
    /*  28 */ {kHostLobby,         kTeamSetup,            kNone,     [] { UnloadHostLobby(); LanRosters(); LoadTeamSetup(); },       nullptr},
    /*  29 */ {kJoinLobby,         kTeamSetup,            kNone,     [] { UnloadJoinLobby(); LanRosters(); LoadTeamSetup(); },       nullptr},
    /*  30 */ {kTeamSelect,        kTeamSetup,            kNone,     [] { BuildTeamRosters(); BuildCharacterTable(); UnloadTeamSelect(); LoadTeamSetup(); }, nullptr},
    /*  31 */ {kStoryHub,          kTeamSetup,            kNone,     [] { UnloadStoryHub(); BuildCharacterTable(); LoadTeamSetup(); },                 nullptr},
    /*  32 */ {kTeamSetup,         kTeamSelect,           kNone,     [] { UnloadTeamSetup(); SetAvailableTeams(); LoadTeamSelect(); }, nullptr},
    /*  33 */ {kStoryHub,          kTeamSelect,           kFriendly, [] { UnloadStoryHub(); SetAvailableTeams(); LoadTeamSelect(); FriendlyTeamA(); }, nullptr},
    /*  34 */ {kTeamSetup,         kStoryHub,             kNone,     [] { UnloadTeamSetup(); LoadStoryHub(); },                                      nullptr},
    /*  35 */ {kTeamSelect,        kStoryHub,             kNone,     [] { UnloadTeamSelect(); LoadStoryHub(); },                                     nullptr},
    /*  36 */ {kMatch,             kTitleMenu,            kNone,     [] { UnloadMatchAssets(); Title(); },                           nullptr},
    /*  37 */ {kResultScreen,      kTitleMenu,            kNone,     [] { UnloadMatchAssets(); Title(); },                           nullptr},
    /*  38 */ {kMatch,             kTeamSetup,            kNone,     nullptr,                                                        [] { UnloadMatchAssets(); LoadTeamSetup(); ClearLineupReady(); }},
    /*  39 */ {kMatch,             Dlg(1, kHalf),         kNone,     [] { UnloadMatchAssets(); EnterScene(Dlg(1, kHalf)); },          nullptr},
    /*  40 */ {kMatch,             Dlg(2, kHalf),         kNone,     [] { UnloadMatchAssets(); EnterScene(Dlg(2, kHalf)); },          nullptr},
    /*  41 */ {kMatch,             Dlg(3, kHalf),         kNone,     [] { UnloadMatchAssets(); EnterScene(Dlg(3, kHalf)); },          nullptr},
    /*  42 */ {kMatch,             Dlg(4, kHalf),         kNone,     [] { UnloadMatchAssets(); EnterScene(Dlg(4, kHalf)); },          nullptr},
    /*  43 */ {kMatch,             Dlg(5, kHalf),         kNone,     [] { UnloadMatchAssets(); EnterScene(Dlg(5, kHalf)); ApplyDialogueStoryEffect(Dlg(5, kHalf)); }, nullptr},
    /*  44 */ {kMatch,             Dlg(6, kHalf),         kNone,     [] { UnloadMatchAssets(); EnterScene(Dlg(6, kHalf)); },          nullptr},
    /*  45 */ {kMatch,             Dlg(7, kHalf),         kNone,     [] { UnloadMatchAssets(); EnterScene(Dlg(7, kHalf)); },          nullptr},
    /*  46 */ {kMatch,             Dlg(8, kHalf),         kNone,     [] { UnloadMatchAssets(); },                                    nullptr},
    /*  47 */ {kMatch,             Dlg(9, kHalf),         kNone,     [] { UnloadMatchAssets(); EnterScene(Dlg(9, kHalf)); },          nullptr},
    /*  48 */ {kResultScreen,      Dlg(1, kAfter),        kNone,     [] { Post(Dlg(1, kAfter)); },                                   nullptr},
    /*  49 */ {kResultScreen,      Dlg(2, kAfter),        kNone,     [] { Post(Dlg(2, kAfter)); },                                   nullptr},
    /*  50 */ {kResultScreen,      Dlg(3, kAfter),        kNone,     [] { Post(Dlg(3, kAfter)); },                                   nullptr},
    /*  51 */ {kResultScreen,      Dlg(4, kAfter),        kNone,     [] { Post(Dlg(4, kAfter)); },                                   nullptr},
    /*  52 */ {kResultScreen,      Dlg(5, kAfter),        kNone,     [] { Post(Dlg(5, kAfter)); },                                   nullptr},
    /*  53 */ {kResultScreen,      Dlg(6, kAfter),        kNone,     [] { Post(Dlg(6, kAfter)); },                                   nullptr},
    /*  54 */ {kResultScreen,      Dlg(7, kAfter),        kNone,     [] { Post(Dlg(7, kAfter)); },                                   nullptr},
    /*  55 */ {kResultScreen,      Dlg(8, kAfter),        kNone,     [] { Post(Dlg(8, kAfter)); },                                   nullptr},
    /*  56 */ {kResultScreen,      Dlg(9, kAfter),        kNone,     [] { Post(Dlg(9, kAfter)); },                                   nullptr},
    /*  57 */ {kMatch,             kMatch,                kRestart,  [] { ClearRestart(); PlaceSetPiece(); },                        [] { IdleCutIns(); }},
    /*  58 */ {kMatch,             kGoalScreen,           kGoal,     [] { GoalPicks(); },                                            nullptr},
    /*  59 */ {kLanMatchView,      kGoalScreen,           kGoal,     [] { GoalPicks(); },                                            nullptr},
    /*  60 */ {kGoalScreen,        kMatch,                kNoGoal,   [] { ResetKickOff(); },                                         nullptr},
    /*  61 */ {kGoalScreen,        kLanMatchView,         kNoGoal,   nullptr,                                                        nullptr},
    /*  62 */ {kTeamSetup,         kMatch,                kNone,     [] { UnloadTeamSetup(); LoadMatch(); SetupStadiumLights(); },   nullptr},
    /*  63 */ {kTeamSetup,         kLanMatchView,         kNone,     [] { g_teamAId = kLanPeerTeam; g_teamBId = kLanOwnTeam; UnloadTeamSetup(); LoadMatch(); SetupStadiumLights(); }, nullptr},
    /*  64 */ {kLanMatchView,      kLanMatchView,         kRestart,  [] { ClearRestart(); },                                         nullptr},
    /*  65 */ {kLanMatchView,      kTeamSetup,            kNone,     nullptr,                                                        [] { LanClientBackToSetup(); UnloadMatchAssets(); LoadTeamSetup(); ClearLineupReady(); }},
    /*  66 */ {kLoadScreen,        kStoryHub,             kNone,     [] { BuildCharacterTable(); UnloadSaveLoadScreen(); LoadStoryHub(); }, nullptr},
    /*  67 */ {kSaveScreen,        kStoryHub,             kNone,     [] { UnloadSaveLoadScreen(); BuildCharacterTable(); LoadStoryHub(); }, nullptr},
    /*  68 */ {kStoryHub,          kTitleMenu,            kNone,     [] { UnloadStoryHub(); Title(); },                              nullptr},
    /*  69 */ {kLoadScreen,        kTitleMenu,            kNone,     [] { UnloadSaveLoadScreen(); Title(); },                        nullptr},
    /*  70 */ {kOptions,           kTitleMenu,            kNone,     [] { UnloadOptions(); SaveProfileOnLeavingOptions(); Title(); }, nullptr},
    /*  71 */ {kControlsHelp,      kTitleMenu,            kNone,     [] { UnloadControlsHelp(); Title(); },                          nullptr},
    /*  72 */ {kControlsHelp,      kTeamSelect,           kNone,     [] { LoadTeamSelect(); UnloadControlsHelp(); },                 nullptr},
    /*  73 */ {kControlsHelp,      kTeamSetup,            kNone,     [] { UnloadControlsHelp(); LoadTeamSetupTexts(); },             nullptr},
    /*  74 */ {kControlsHelp,      kPause,                kNone,     [] { UnloadControlsHelp(); LoadMatchTexts(); },                 nullptr},
    /*  75 */ {kStoryHub,          kItemScreen,           kNone,     [] { UnloadStoryHub(); LoadItemScreen(); },                     nullptr},
    /*  76 */ {kStoryHub,          kSaveScreen,           kNone,     [] { UnloadStoryHub(); OpenSaveScreen(); },                     nullptr},
    /*  77 */ {kItemScreen,        kStoryHub,             kNone,     [] { LoadStoryHub(); },                                         nullptr},
    /*  78 */ {kMatch,             kResultScreen,         kNone,     [] { MatchJingleAndPrize(); },                                  nullptr},
    /*  79 */ {kLanMatchView,      kResultScreen,         kNone,     [] { ClientJingleAndPrize(); },                                 nullptr},
    /*  80 */ {Dlg(1, kIntro),     kStoryHub,             kNone,     [] { LoadStoryHub(); },                                                    nullptr},
    /*  81 */ {Dlg(2, kIntro),     kStoryHub,             kNone,     [] { BuildCharacterTable(); LoadStoryHub(); },                                  nullptr},
    /*  82 */ {Dlg(3, kIntro),     kStoryHub,             kNone,     [] { BuildCharacterTable(); LoadStoryHub(); },                                  nullptr},
    /*  83 */ {Dlg(4, kIntro),     kStoryHub,             kNone,     [] { BuildCharacterTable(); LoadStoryHub(); },                                  nullptr},
    /*  84 */ {Dlg(5, kIntro),     kStoryHub,             kNone,     [] { BuildCharacterTable(); LoadStoryHub(); },                                  nullptr},
    /*  85 */ {Dlg(6, kIntro),     kStoryHub,             kNone,     [] { BuildCharacterTable(); LoadStoryHub(); },                                  nullptr},
    /*  86 */ {Dlg(7, kIntro),     kStoryHub,             kNone,     [] { BuildCharacterTable(); LoadStoryHub(); },                                  nullptr},
    /*  87 */ {Dlg(8, kIntro),     kStoryHub,             kNone,     [] { BuildCharacterTable(); LoadStoryHub(); },                                  nullptr},
    /*  88 */ {Dlg(9, kIntro),     kStoryHub,             kNone,     [] { BuildCharacterTable(); LoadStoryHub(); },                                  nullptr},
    /*  89 */ {kChapterCard,       Dlg(1, kIntro),        kNone,     [] { UnloadChapterCard(); EnterScene(Dlg(1, kIntro)); }, nullptr},
    /*  90 */ {kChapterCard,       Dlg(2, kIntro),        kNone,     [] { UnloadChapterCard(); EnterScene(Dlg(2, kIntro)); }, nullptr},
    /*  91 */ {kChapterCard,       Dlg(3, kIntro),        kNone,     [] { UnloadChapterCard(); EnterScene(Dlg(3, kIntro)); }, nullptr},
    /*  92 */ {kChapterCard,       Dlg(4, kIntro),        kNone,     [] { UnloadChapterCard(); EnterScene(Dlg(4, kIntro)); }, nullptr},
    /*  93 */ {kChapterCard,       Dlg(5, kIntro),        kNone,     [] { UnloadChapterCard(); EnterScene(Dlg(5, kIntro)); }, nullptr},
    /*  94 */ {kChapterCard,       Dlg(6, kIntro),        kNone,     [] { UnloadChapterCard(); EnterScene(Dlg(6, kIntro)); }, nullptr},
    /*  95 */ {kChapterCard,       Dlg(7, kIntro),        kNone,     [] { UnloadChapterCard(); EnterScene(Dlg(7, kIntro)); }, nullptr},
    /*  96 */ {kChapterCard,       Dlg(8, kIntro),        kNone,     [] { UnloadChapterCard(); EnterScene(Dlg(8, kIntro)); }, nullptr},
    /*  97 */ {kChapterCard,       Dlg(9, kIntro),        kNone,     [] { UnloadChapterCard(); EnterScene(Dlg(9, kIntro)); }, nullptr},
    /*  98 */ {Dlg(9, kAfter),     kEnding,               kNone,     [] { LoadEndingPicture(); },                                    [] { g_titleIntro = 1; }},
    /*  99 */ {kTitleMenu,         kOptions,              kNone,     [] { UnloadTitleMenu(); LoadOptions(); },                       nullptr},
    /* 100 */ {kControlsHelp,      kOptions,              kNone,     [] { UnloadControlsHelp(); LoadOptions(); },                    nullptr},
    /* 101 */ {kControlsHelp,      kHelpParameters,       kNone,     [] { ResetBookFades(); UnloadControlsHelp(); LoadHelpBook(); }, nullptr},
    /* 102 */ {kHelpParameters,    kOptions,              kNone,     [] { UnloadHelpBook(); LoadOptions(); },                        nullptr},
    /* 103 */ {kHelpParameters,    kTitleMenu,            kNone,     [] { UnloadHelpBook(); Title(); },                              nullptr},
    /* 104 */ {kHelpParameters,    kTeamSelect,           kNone,     [] { UnloadHelpBook(); LoadTeamSelect(); },                     nullptr},
    /* 105 */ {kHelpParameters,    kTeamSetup,            kNone,     [] { UnloadHelpBook(); LoadTeamSetupTexts(); },                 nullptr},
    /* 106 */ {kHelpParameters,    kPause,                kNone,     [] { UnloadHelpBook(); LoadMatchTexts(); },                     nullptr},
    /* 107 */ {kHelpParameters,    kControlsHelp,         kNone,     [] { UnloadHelpBook(); LoadControlsHelp(); },                   nullptr},
    /* 108 */ {kHelpSpecialSkills, kControlsHelp,         kNone,     [] { UnloadHelpBook(); LoadControlsHelp(); },                   nullptr},
    /* 109 */ {kHelpNormalSkills,  kControlsHelp,         kNone,     [] { UnloadHelpBook(); LoadControlsHelp(); },                   nullptr},
    /* 110 */ {kHelpKeeperSkills,  kControlsHelp,         kNone,     [] { UnloadHelpBook(); LoadControlsHelp(); },                   nullptr},
    /* 111 */ {kHelpSpecialSkills, kOptions,              kNone,     [] { UnloadHelpBook(); LoadOptions(); },                        nullptr},
    /* 112 */ {kHelpSpecialSkills, kTitleMenu,            kNone,     [] { UnloadHelpBook(); Title(); },                              nullptr},
    /* 113 */ {kHelpSpecialSkills, kTeamSelect,           kNone,     [] { UnloadHelpBook(); LoadTeamSelect(); },                     nullptr},
    /* 114 */ {kHelpSpecialSkills, kPause,                kNone,     [] { UnloadHelpBook(); LoadMatchTexts(); },                     nullptr},
    /* 115 */ {kHelpSpecialSkills, kTeamSetup,            kNone,     [] { UnloadHelpBook(); LoadTeamSetupTexts(); },                 nullptr},
    /* 116 */ {kHelpNormalSkills,  kOptions,              kNone,     [] { UnloadHelpBook(); LoadOptions(); },                        nullptr},
    /* 117 */ {kHelpNormalSkills,  kTitleMenu,            kNone,     [] { UnloadHelpBook(); Title(); },                              nullptr},
    /* 118 */ {kHelpNormalSkills,  kTeamSelect,           kNone,     [] { UnloadHelpBook(); LoadTeamSelect(); },                     nullptr},
    /* 119 */ {kHelpNormalSkills,  kTeamSetup,            kNone,     [] { UnloadHelpBook(); LoadTeamSetupTexts(); },                 nullptr},
    /* 120 */ {kHelpNormalSkills,  kPause,                kNone,     [] { UnloadHelpBook(); LoadMatchTexts(); },                     nullptr},
    /* 121 */ {kHelpKeeperSkills,  kOptions,              kNone,     [] { UnloadHelpBook(); LoadOptions(); },                        nullptr},
    /* 122 */ {kHelpKeeperSkills,  kTitleMenu,            kNone,     [] { UnloadHelpBook(); Title(); },                              nullptr},
    /* 123 */ {kHelpKeeperSkills,  kTeamSelect,           kNone,     [] { UnloadHelpBook(); LoadTeamSelect(); },                     nullptr},
    /* 124 */ {kHelpKeeperSkills,  kTeamSetup,            kNone,     [] { UnloadHelpBook(); LoadTeamSetupTexts(); },                 nullptr},
    /* 125 */ {kHelpKeeperSkills,  kPause,                kNone,     [] { UnloadHelpBook(); LoadMatchTexts(); },                     nullptr},
    /* 126 */ {kTitleMenu,         kControlsHelp,         kNone,     [] { g_helpReturnToken = kTitleMenu; UnloadTitleMenu(); LoadControlsHelp(); }, nullptr},
    /* 127 */ {kTeamSelect,        kControlsHelp,         kNone,     [] { g_helpReturnToken = kTeamSelect; LoadControlsHelp(); },    nullptr},
    /* 128 */ {kOptions,           kControlsHelp,         kNone,     [] { g_helpReturnToken = kOptions; UnloadOptions(); LoadControlsHelp(); }, nullptr},
    /* 129 */ {kOptions,           kHelpParameters,       kNone,     [] { ResetBookFades(); UnloadOptions(); LoadHelpBook(); },      [] { g_helpReturnToken = kOptions; }},
    /* 130 */ {kLanMenu,           kHostLobby,            kNone,     [] { UnloadLanMenu(); LoadHostLobby(); },                       nullptr},
    /* 131 */ {kLanMenu,           kJoinLobby,            kNone,     [] { UnloadLanMenu(); LoadJoinLobby(); },                       nullptr},
    /* 132 */ {kHostLobby,         kLanMenu,              kNone,     [] { LanClose(); UnloadHostLobby(); LoadLanMenu(); },           nullptr},
    /* 133 */ {kJoinLobby,         kLanMenu,              kNone,     [] { LanClose(); UnloadJoinLobby(); LoadLanMenu(); },           nullptr},
    /* 134 */ {kTeamSetup,         kLanMenu,              kNone,     [] { LanClose(); UnloadTeamSetup(); LoadLanMenu(); },           nullptr},
    /* 135 */ {kTeamSetup,         kControlsHelp,         kNone,     [] { g_helpReturnToken = kTeamSetup; LoadControlsHelp(); },     nullptr},
    /* 136 */ {kPause,             kControlsHelp,         kNone,     [] { g_helpReturnToken = kPause; LoadControlsHelp(); },         nullptr},
    /* 137 */ {kMatch,             kLanMenu,              kNone,     [] { MatchToLanMenu(); },                                       nullptr},
    /* 138 */ {kLanMatchView,      kLanMenu,              kNone,     [] { MatchToLanMenu(); },                                       nullptr},
    /* 139 */ {kGoalScreen,        kLanMenu,              kNone,     [] { MatchToLanMenu(); },                                       nullptr},
    /* 140 */ {kResultScreen,      kLanMenu,              kNone,     [] { MatchToLanMenu(); },                                       nullptr},
    /* 141 */ {kPause,             kLanMenu,              kNone,     [] { MatchToLanMenu(); },                                       nullptr},
};
// clang-format on
