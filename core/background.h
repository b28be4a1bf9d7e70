// The tiled background of the story-style screens, drifting left and up as they run.
#pragma once

class Sprite;

extern float g_scrollX, g_scrollY;  // shared: each screen continues where the last left it
extern Sprite* g_storyBackground;   // "ui/storybg.zef", loaded and freed by the screens

void DrawScrollingBackground();
