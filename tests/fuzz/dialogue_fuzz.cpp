// Fuzzes the dialogue scenes' script readers. The first byte picks the scene (a built-in one,
// which reads its ".dlg" and, for the first scene, its lines-shown table; or a file-driven
// one, which reads all six files); the rest, split at its 0xff bytes, gives the scene's
// files in the order portraits, left, right, sides, text, lines shown (a part not there is
// a missing file). The shared art is made beforehand, so only the scripts come from input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app.h"
#include "core/background.h"
#include "core/kit/sprite.h"
#include "core/tokens.h"
#include "story/dialogue_scene.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

void MakeArtOnce() {
    for (Sprite** s : {&g_textBox, &g_portraitFrame, &g_locationPictures, &g_sceneBackdrop, &g_nextPageMark,
                       &g_speakerMark, &g_namePlate, &g_portraitBack, &g_storyBackground})
        if (!*s) *s = new Sprite();
}

bool Terminated(const char* field, size_t bytes) { return memchr(field, 0, bytes) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BeginFuzzInput("vn_dialogue_fuzz_");
    MakeArtOnce();
    g_big5FileSet = 0;
    if (size == 0) return 0;
    // Tokens 51 to 77 but the one without a scene.
    int32_t token = kFirstDialogue + data[0] % (kLastDialogue - kFirstDialogue + 1);
    if (!FindDialogueScene(token)) token = kFirstFileScene;
    const ScriptFile kinds[] = {ScriptFile::Portraits, ScriptFile::Left, ScriptFile::Right,
                                ScriptFile::Sides,     ScriptFile::Text, ScriptFile::LinesShown};
    const uint8_t* p = data + 1;
    const uint8_t* end = data + size;
    int given = 0;
    for (ScriptFile kind : kinds) {
        if (p > end) break;
        ++given;
        const uint8_t* cut = static_cast<const uint8_t*>(memchr(p, 0xff, (size_t)(end - p)));
        const uint8_t* stop = cut ? cut : end;
        PutFuzzFile(DialogueScriptFile(kind, token, false).c_str(), p, (size_t)(stop - p));
        p = stop + 1;
    }
    // The first scene cannot run without its lines-shown table (the game ends naming it).
    if (token == kFirstDialogue && given < 6)
        PutFuzzFile(DialogueScriptFile(ScriptFile::LinesShown, token, false).c_str(), data, 0);

    LoadDialogueScene(token);

    for (int i = 0; i < kDialogueRows; ++i)
        if (!Terminated(g_dialogueText[i], kDialogueLineBytes)) std::abort();
    if (g_filePortraitCount < 0 || g_filePortraitCount > kPortraitSlots) std::abort();
    for (int i = 0; i < g_filePortraitCount; ++i)
        if (!Terminated(g_filePortraitList[i].fileName, kPortraitNameBytes)) std::abort();
    if (g_dialoguePage != 0) std::abort();
    return 0;
}
