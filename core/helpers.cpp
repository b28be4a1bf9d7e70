// The mouse hit test, the press edge and the random range shared by every screen.
#include "core/helpers.h"

#include "core/app.h"
#include "platform/random.h"

bool IsMouseInRect(int left, int right, int top, int bottom) {
    return left < g_mouseX && g_mouseX < right && top < g_mouseY && g_mouseY < bottom;
}

bool PressEdge(uint8_t& latch, bool down, bool taken) {
    if (!down) {
        latch = 1;
        return false;
    }
    if (!latch || !taken) return false;
    latch = 0;
    return true;
}

int RandomRange(int a, int b) {
    // Float division by 32767, then truncation toward zero; only a draw of exactly
    // 32767 would reach b + 1, and that one gives b.
    float r = (float)Random15() / 32767.0f;
    int v = (int)((float)(b - a + 1) * r + (float)a);
    return v > b ? b : v;
}
