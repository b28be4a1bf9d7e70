// The frames of the dialogue scenes: one common frame that each Token's row of the scene
// table tunes (music, location, whose portrait list, where the right name stands), and
// the empty frame of Token 73, which passes on to team setup.
#pragma once
#include <cstdint>

// The music track that Token's frame plays on a page (-1 for none).
int DialogueMusicTrack(int32_t token, int32_t page);
// The name-table entry under a portrait index in that Token's scene, or -1.
int DialogueSpeakerName(int32_t token, int32_t portrait);

void FrameDialogueScene(int32_t token);
void FrameSkipDialogue();

// RunFrame's dispatch takes functions without arguments: one per Token.
template <int32_t T>
void FrameDialogue() {
    FrameDialogueScene(T);
}
