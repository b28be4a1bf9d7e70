// The shot against the keeper: whenever the ball comes within reach of a keeper the match
// freezes into a duel of the shot's value against the keeper's save, ending in a goal-bound
// ball, a parry or a catch; after a catch the keeper phase runs everyone back to a restart
// point until the keeper kicks the ball out.
#pragma once
#include <cstdint>

#include "match/match_state.h"  // g_duel, g_keeperPause, g_specialSave, g_duelShooter

// Save value, shot value and bonus of the running duel.
extern int32_t g_duelGauge[3];
// No keeper skill is armed for this duel.
extern bool g_noKeeperSkill;

constexpr int32_t kDuelFrames = 120;
constexpr float kDuelReach = 30.0f;
constexpr int32_t kCaughtWithoutCost = 65535;  // the save of a ball no shot drove

// The duel's three numbers as the host shows them: the keeper's factor (the bonus + 80),
// the shot, the save, and the warning when the shot is the stronger.
void DrawDuelGauges(int32_t save, int32_t shot, int32_t bonus);
void StartShotDuel();
void RunShotDuel();
// One frame of the keeper's button mashing: 1 for a Down press while the left button is up,
// 2 for a left click while Down is up, 0 otherwise (the presses latched until released).
int32_t DuelHammerStep();
void DuelInput();
void RunKeeperRestart();
void KeeperCatch();
void KeeperParry();
void KeeperBeaten();
// Everyone runs to his restart point; true when all of team B stands at his.
bool ReturnToFormation();
void KeeperDistributeByKey();
void CpuKeeperDistribute();

// A row of the duel's texts, a number format: value in place of its first "%d", "%%" shown
// as one percent sign, any other "%" as it stands; a row without "%d" is shown without the
// number. The row is read up to rowBytes.
void FormatDuelText(const char* row, int rowBytes, int32_t value, char* out, int outBytes);
