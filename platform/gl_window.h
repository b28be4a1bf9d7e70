// What the graphics device needs from the window inside the platform layer: the SDL
// window with its OpenGL context and the letterbox that fits 800 by 600 into it.
#pragma once

struct SDL_Window;

// The game window, or nullptr before CreateGameWindow and after DestroyGameWindow.
SDL_Window* GameSdlWindow();
// Counts the times X asked for the window's picture again (it was uncovered or mapped).
unsigned GameWindowExposures();
// Counts the OpenGL contexts made so far: a device remembers the one it was made on
// and touches no GL object once that context is gone.
unsigned GameGlContextSerial();
bool GameGlContextAlive(unsigned serial);

// The largest 4:3 rectangle centred in outerW by outerH (window or drawable units).
void LetterboxRect(int outerW, int outerH, int* x, int* y, int* w, int* h);
