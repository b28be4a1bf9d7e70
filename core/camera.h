// Cameras, lights and the two texture-stage presets every screen draws with.
#pragma once

#include "platform/gfx.h"

// Right-handed, field of view pi / 4, aspect 4 / 3, near plane 1.
void SetOverlayCamera();  // eye (0, 0, 50) on the origin, far plane 10000: the 2D screens
void SetLookAtCamera(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ);
// Target first; far plane 1000.
void SetLookAtCameraNear(float atX, float atY, float atZ, float eyeX, float eyeY, float eyeZ);

void SetupDefaultLight();   // light 0, at start-up
void SetupStadiumLights();  // lights 1 to 5, entering a match

// Colour from the texture, alpha texture x material: SetAlpha fades the picture.
void SetSpriteStatesAlphaModulate();
// Colour texture x lit material, alpha from the texture (the start-up state).
void SetSpriteStatesColorModulate();
