// The ending (Token 999): one picture after the story's last scene; Enter returns to the
// title menu.
#pragma once

class Sprite;

extern Sprite* g_endingBg;  // "UI\tk999bg.zef", from the change into 999 to the change out of it

// Made when empty and placed.
void LoadEndingPicture();
// Deleted and emptied (the change from 999 to the title, and the shutdown).
void ReleaseEndingPicture();
void FrameEnding();
void HandleEndingKeys();
