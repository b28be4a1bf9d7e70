// The game effects of the scene changes that other code and the tests reach directly.
#pragma once
#include <cstdint>

// The prize of a match against a team worth `reward`: all of it for a win, a fifth
// otherwise, plus a tenth of it per own goal.
int32_t MatchPrize(int32_t ownGoals, int32_t oppGoals, int32_t reward);
// The win or lose jingle (a draw plays the lose one) and g_lastPrize.
void PlayJingleAndSetPrize(int32_t ownGoals, int32_t oppGoals, int32_t reward);
