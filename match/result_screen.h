// The result screen (Token 13): the final banner, the score and the prize; Enter decides
// where the player goes after the match.
#pragma once
#include <cstdint>

// The billboard's frame for the final score: 2 a draw, 4 a win, 3 a defeat, seen from
// this machine's side (team B on the LAN client).
int32_t ResultBillboardFrame();

void FrameMatchResult();
void HandleResultScreenKeys();
