// The start-up logos (Token 0): four pictures faded in and out under the fade mask, then the
// sound effects are loaded and the title menu is asked for. No input, no skipping.
#pragma once

// The intro's mask alpha is g_spinAngle (core/app.h): 1 at start, 0 at the end.
// The fade mask g_fadeMask (core/transition.h) and the loading background g_loadingBg
// (match/match_load.h) are loaded here too; both live for the whole run.

// At start-up: the four pictures, the fade mask (missing: exit 1) and the loading background.
void LoadIntroArt();
// The four pictures go when the title menu is first loaded (and whenever it is left).
void ReleaseIntroPictures();
// At shutdown: the pictures, the fade mask and the loading background.
void ReleaseIntroArt();
void FrameIntro();
// One call is one frame of the sequence; a step that ends lets the next one test in the same call.
void UpdateIntroLogos();       // the Simplified set's thirteen steps, about 20 seconds
void UpdateIntroLogosQuick();  // the Traditional set's seven steps, four frames
