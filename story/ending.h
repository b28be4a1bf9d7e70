// The ending (Token 999): one picture after the story's last scene; Enter returns to the
// title menu.
#pragma once

// Made when empty and placed.
void LoadEndingPicture();
// Deleted and emptied (the change from 999 to the title, and the shutdown).
void ReleaseEndingPicture();
void FrameEnding();
void HandleEndingKeys();
