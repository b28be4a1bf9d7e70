// The side strips of the title menu, team select and LAN menu: "UI\ht.zef" in
// g_menuSprites[kMenuSheetStrips], made by whichever screen comes first and kept for the
// run. Drawn under the overlay camera, five a side, scrolled by g_stripOffset.
#pragma once

void LoadSideStrips();
void ReleaseSideStrips();  // at shutdown
void DrawSideStrips();
