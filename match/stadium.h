// The match's stadium and figures: the pitch with its surroundings, the sixteen advertising
// boards, the goal nets, the two teams' pictures painted on the pitch, and the twelve player
// figures with the free-ball marker.
#pragma once

// The twelve figures (team id 2 plays in wireframe) and the free-ball marker where the AI
// last put it.
void DrawPlayerModels();
// Pitch, the ground around it, the outer stands and the spectators.
void DrawStadiumSurroundings();
// The boards, the nets and the team marks. In the match (Tokens 10 and -10) the nets stand
// on the lowered pitch; the goal and result screens draw them at ground level.
void DrawStadiumBoardsAndNets();
