// A window of one colour over the whole X screen for a while, then gone: X then asks the
// windows it covered for their pictures again. Kept apart from the game's headers, whose
// names X's macros would clash with.
#pragma once

#include <cstdint>

bool CoverTheScreenForAWhile(uint32_t rgb, int ms);
