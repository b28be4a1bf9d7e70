// The title menu (Token 1): the six roads of the game (exhibition, new story, load, LAN,
// options, quit) over a small 3D scene, with the help button and two help lines per item.
#pragma once
#include <cstdint>

class Sprite;

// The title menu's items; the selected one is kept between visits.
enum TitleMenuItem {
    kTitleExhibition, kTitleNewStory, kTitleLoadGame, kTitleLanGame, kTitleOptions, kTitleQuit,
    kTitleItemCount
};

// Slots of g_menuSprites. Strips and emblem are shared with the other menu screens and stay
// loaded when the title is left (the strips are made and freed by frontend/side_strips.h,
// whichever menu comes first); the LAN menu also draws the frame, logo, background and items.
enum MenuSheet {
    kMenuSheetFrame = 0,       // "tk1io", drawn over the items
    kMenuSheetStrips = 1,      // "UI\ht.zef"
    kMenuSheetEmblem = 2,      // "UI\cr.zef"
    kMenuSheetLogo = 4,        // "UI\mm_t.zef"
    kMenuSheetBackground = 5,  // "UI\mm_bg.zef"
    kMenuSheetSelected = 6,    // "mms1": the selected item's picture in slot = item
    kMenuSheetOthers = 7,      // "mms2": the other items' pictures
    kMenuSheetCount = 8
};

extern uint8_t g_titleIntro;  // the logo slides in; no input until it has arrived
extern Sprite* g_menuSprites[kMenuSheetCount];
extern float g_stripOffset;   // scroll of the side strips, shared by the menu screens

void LoadTitleMenu();
void UnloadTitleMenu();
// At shutdown: the title's sheets and the emblem it keeps for the LAN menu (the strips are
// frontend/side_strips.h's).
void ReleaseMenuArt();
// The menu sheet's two emblems turning by g_spinAngle (new-player creation shows them too);
// the caller sets the camera and lights.
void DrawTurningEmblems();
void FrameTitleMenu();
void UpdateTitleMenuMouse();
void HandleTitleMenuEnter();
void SlideTitleLogo();
void DrawTitleMenuHelp();
// One line on the title's frames after the options could not be saved (g_profileSaveFailed).
void DrawProfileSaveFailure();
