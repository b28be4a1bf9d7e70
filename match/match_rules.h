// The rules of the match: the ball out of play and the set pieces, the goal and its
// scorer, the kick-off after a goal, the clock with half time and full time, and the
// signs the match shows for them.
#pragma once
#include <cstdint>

// The pitch: x from -500 to 500, z from -1000 to 1000; team A defends z -1000.
constexpr float kSideLine = 500.0f, kEndLine = 1000.0f;
constexpr int32_t kFramesPerGameSecond = 3;  // a game minute is 180 match frames
constexpr int32_t kHalfTimeMinute = 45, kFullTimeMinute = 90;

// A ball over a side or end line asks for the 10 to 10 change with the restart pending.
void CheckBallOutOfPlay();
// While the screen is black: the ball and the players to the restart.
void PlaceSetPiece();
void DrawOutSign();
void CheckGoal();
void GoalSceneInput();
// While the screen is black after the goal screen: the ball to the centre, the teams home.
void ResetKickOff();
// Runs the clock (standing still in a duel), draws its panel, decides half and full time.
void UpdateMatchClock();
// The clock's bar and its texts: minutes and seconds, the half, the score.
void DrawClockBar();
void DrawClockTexts();
// The half-time store of the twelve footballers' hit and magic points into their records.
void StoreHpMpToRecords();
void DrawMatchBillboard();
// The HUD pictures' fixed camera.
void SetMatchHudCamera();

// The chapter's dialogue at half time and after a won match, by team B's id (the chapter
// id); 0 for an id that has none.
int32_t HalfTimeDialogue(int32_t teamBId);
int32_t PostMatchDialogue(int32_t teamBId);
