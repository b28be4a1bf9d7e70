// The tiled background of the story-style screens, drifting left and up as they run.
#pragma once

class Sprite;

// "ui/storybg.zef", shared by the story-style screens (team setup, the help screens, the hub,
// the dialogue scenes): a screen that draws it loads it first, and an unloader that lets it
// go frees it for the next screen to make again. Only these two touch the pointer.
extern Sprite* g_storyBackground;
void LoadStoryBackground();     // made when the pointer is empty
void ReleaseStoryBackground();  // deleted and emptied

void DrawScrollingBackground();
