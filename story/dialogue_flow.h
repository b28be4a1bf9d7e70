// Paging through a dialogue scene: one page a press of Enter (or of the left button), the
// sounds of the page turned to, and the next screen after the last page; the story effects
// that entering some half-time scenes has on the gauges, and the lines the scene change
// writes over some scenes' text.
#pragma once
#include <cstdint>

struct SoundCue;

// The scene's input step, once a frame while no scene change runs.
void HandleDialogueKeys(int32_t token);
void PlayDialogueSoundCues(const SoundCue* cues, int count);

// Tokens 52, 55, 58 (from their text loaders) and 64 (from the change 10 -> 64): the
// team-mates' gauges refilled for the second half.
void ApplyDialogueStoryEffect(int32_t token);

// The lines that hold blanks, which a script token cannot: written over the loaded text by
// the changes 30 -> 66, 13 -> 68 and 10 -> 76, in the running set's code page.
void ApplyDialogueTextPatches(int32_t token);
