// Inside the platform layer: whether the game window's X display has a window manager.
#pragma once

struct SDL_Window;

// True when a window manager that follows the desktop conventions runs on the window's
// display, or when the window is not on X at all (its system then acts on full-screen
// requests itself); false on a bare X server, which never acts on them.
bool WindowManagerRuns(SDL_Window* window);
