// Who plays: the name table, the team rosters, the two line-ups of the coming match with
// their gauges, team B's fixed order, the match kinds and the difficulty in force.
#pragma once
#include <cstdint>

constexpr int kNameCount = 94;   // 0 the hero, 1 to 89 the characters, 90 to 93 more speakers
constexpr int kNameBytes = 20;   // at most 19 bytes and a terminating zero
constexpr int kTeamCount = 20;   // 0 to 9 the ten teams, 18 and 19 the two LAN sides
constexpr int kRosterSize = 10;  // 0 to 4 outfield, 5 keeper, 6 to 9 bench
constexpr int kLanOwnTeam = 18, kLanPeerTeam = 19;

extern char g_names[kNameCount][kNameBytes];
extern const char* g_rosterSlotLabels[kRosterSize];
extern int32_t g_teamRosters[kTeamCount][kRosterSize];
extern int32_t g_lineupA[kRosterSize];  // the local human's side
extern int32_t g_lineupB[kRosterSize];
extern int32_t g_teamAId, g_teamBId;        // 0 and 5 at start
extern int32_t g_formationA, g_formationB;  // formation types 1 to 6, 1 at start
extern uint8_t g_exhibitionMatch, g_friendlyMatch, g_chapterMatch;

// Labels of the roster rows, entry 0 from g_heroName and entries 1 to 93 from the names
// file of the language set. With no names file at start-up the program ends (exit code 1).
void LoadNameTable();
// Rosters 0 to 9; team 0 follows g_chapterId (left as it was for an id outside 1 to 9).
void BuildTeamRosters();
// Copy the team's roster into the side's line-up and give each player full hit points
// (stamina x 400) and random magic points by difficulty, in entry order.
void SetupTeamALineup(int32_t teamId);
void SetupTeamBLineup(int32_t teamId);
// Team B's fixed order and formation by g_teamBId (0 to 9; other ids change nothing).
void SetupOpponentLineup();
// The half-time store: the twelve playing footballers' hit and magic points back into the
// records of line-up entries 0 to 5 of each side. Its body reads g_footballers and so
// lives with the match; it hands the gauges to StoreGaugesToRecords.
void StoreHpMpToRecords();
// hp and mp by footballer index 0 to 11 (0 to 5 side A, 6 to 11 side B).
void StoreGaugesToRecords(const int32_t hp[12], const int32_t mp[12]);
// The difficulty in force, 0 easy, 1 normal, 2 hard: the options' in an exhibition
// match, the story's otherwise.
int32_t GetDifficulty();
