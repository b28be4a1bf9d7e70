// The game's entry point: the window, the loop and everything else start in WinMain.
#include "core/app.h"

int main() { return WinMain(); }
