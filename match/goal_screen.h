// The goal screen (Token 12): the scorer in the stadium under a circling camera, the
// goal's headline and remarks, the time and the score. Also the circling camera and the
// stadium that the result screen shares.
#pragma once
#include <cstdint>

// One frame of the circling camera around footballer i (nothing when he is not there).
void UpdateOrbitCamera(int32_t footballer);
// The stadium as the goal and result screens show it: the pitch at ground level.
void DrawScreenStadium();
// The footballer's figure, in wireframe for team id 2.
void DrawScreenFigure(int32_t footballer);

void FrameGoal();
