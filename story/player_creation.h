// New-player creation (Token 49) and the start-up loader of the three skill-name tables,
// which this screen, the match HUD, team setup and the help book read.
#pragma once

// Reads g_specialShotNames, g_normalSkillNames and g_keeperSkillNames from their pages.
void LoadSkillNames();
