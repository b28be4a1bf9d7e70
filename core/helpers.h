// Small helpers every screen shares: the mouse hit test, the press edge and the random range.
#pragma once
#include <cstdint>

// True only strictly inside: left < g_mouseX < right and top < g_mouseY < bottom.
bool IsMouseInRect(int left, int right, int top, int bottom);
// A press seen once through its edge latch (g_keyArmed[...], g_f1Armed, g_leftClickArmed...):
// while the input is up the latch is set again and nothing is pressed; the first frame it is
// down with the latch set clears the latch and is the press. The latches are shared, so a
// press that changes the screen is not seen by the next screen until it is released.
// A press that comes while it cannot be `taken` keeps its latch: it is the press on the first
// frame it can be taken while the input is still down.
bool PressEdge(uint8_t& latch, bool down, bool taken = true);
// A random integer from a to b inclusive, from the game's 15-bit generator.
int RandomRange(int a, int b);
