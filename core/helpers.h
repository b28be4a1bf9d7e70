// Small helpers every screen shares: the mouse hit test and the random range.
#pragma once

// True only strictly inside: left < g_mouseX < right and top < g_mouseY < bottom.
bool IsMouseInRect(int left, int right, int top, int bottom);
// A random integer from a to b inclusive, from the game's 15-bit generator.
int RandomRange(int a, int b);
