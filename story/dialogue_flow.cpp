// The dialogue scenes' keys, sound cues, story effects and text patches.
#include "story/dialogue_flow.h"

#include <cstdio>

#include "audio/sound_bank.h"
#include "core/app.h"
#include "core/helpers.h"
#include "core/text.h"
#include "core/transition.h"
#include "data/characters.h"
#include "story/dialogue_scene.h"

namespace {

// Turns the pages of the running dialogue scene and carries what goes with them: sounds for the
// page reached, gauge changes on entry and fixed lines of text. A press moves the shared page
// number on first, and the cues and the end-of-scene test then both read the new number. The story
// effects and text patches are separate steps for loaders and scene changes, and the patches must
// follow the text load, which clears and refills the same rows.
constexpr uint32_t kWholeLine = 100;   // more than any line holds
constexpr int32_t kFullMp = 10000;

// The row counts from 0, as g_dialogueText does, so 17 is the eighteenth line. Lines in plain
// ASCII are the same in both sets.
struct TextPatch {
    int32_t token;
    int row;
    const char* gbk;   // the Simplified set's bytes
    const char* big5;  // the Traditional set's
};

// The Chinese words in GBK and in Big5: "大家一字排开!" / "大家一字排開!", "(吃下)".
const TextPatch kTextPatches[] = {
    {ChapterScene(6, Scene::Intro), 17, "Yes Sir!\xb4\xf3\xbc\xd2\xd2\xbb\xd7\xd6\xc5\xc5\xbf\xaa!", "Yes Sir!\xa4\x6a\xae\x61\xa4\x40\xa6\x72\xb1\xc6\xb6\x7d!"},
    {ChapterScene(6, Scene::Intro), 18, "Tarzan,wanna go home....", "Tarzan,wanna go home...."},
    {ChapterScene(6, Scene::Intro), 36, "Hi! Monkey boy!I have a banana,", "Hi! Monkey boy!I have a banana,"},
    {ChapterScene(6, Scene::Intro), 37, "Do you want it?", "Do you want it?"},
    {ChapterScene(6, Scene::Intro), 38, "Banana!? Yes!My favorite!", "Banana!? Yes!My favorite!"},
    {ChapterScene(6, Scene::Intro), 61, "Kill Them All!!!!!", "Kill Them All!!!!!"},
    {ChapterScene(6, Scene::AfterMatch), 27, "OH!! Banana!?", "OH!! Banana!?"},
    {ChapterScene(6, Scene::AfterMatch), 28, "Give it to me!! Thanks!!(\xb3\xd4\xcf\xc2)", "Give it to me!! Thanks!!(\xa6\x59\xa4\x55)"},
    {ChapterScene(9, Scene::HalfTime), 21, "Let's Go!", "Let's Go!"},
};

}  // namespace

// Compares against the page already turned to, so the caller advances g_dialoguePage first.
// Several cues on one page all sound.
void PlayDialogueSoundCues(const SoundCue* cues, int count) {
    for (int i = 0; i < count; ++i)
        if (cues[i].page == g_dialoguePage) PlaySound(cues[i].sound);
}

void HandleDialogueKeys(int32_t token) {
    const DialogueScene* s = FindDialogueScene(token);
    if (!s) return;
    if (token == kFirstDialogue) NudgeDebugCamera(1.0f);
    if (PressEdge(g_keyArmed[kArmEnter], g_keyDown[kKeyEnter])) {
        g_typewriterCount = 0;
        g_dialoguePage += 1;
        if (token < kFirstPictureScene) PlayDialogueSoundCues(s->cues.data(), (int)s->cues.size());
        // With 10 pages, a press on page 9 makes 10, which asks for the next screen and goes back
        // to 9. The last page then stays drawn through the fade, whole instead of typed again.
        if (g_dialoguePage >= s->pageCount) {
            RequestToken(s->nextToken);
            g_dialoguePage = s->pageCount - 1;
            g_typewriterCount = kWholeLine;
        }
    }
}

// Sets gauges to fixed values and adds nothing, so running it twice does no more than once.
// LoadDialogueText reaches it for built-in scenes only.
void ApplyDialogueStoryEffect(int32_t token) {
    switch (token) {
    case ChapterScene(1, Scene::HalfTime):
        for (int r : {1, 2}) g_characters[r].teamBMp = kFullMp;
        break;
    case ChapterScene(2, Scene::HalfTime):
        for (int r : {0, 1, 2}) g_characters[r].teamAMp = kFullMp;
        break;
    case ChapterScene(3, Scene::HalfTime):
        // Health follows the character's own stamina: a stamina of 50 gives 20000.
        g_characters[5].teamAHp = g_characters[5].stats[kStatStamina] * 400;
        g_characters[5].teamAMp = kFullMp;
        g_characters[30].teamBMp = 0;
        g_characters[31].teamBMp = kFullMp;
        break;
    case ChapterScene(5, Scene::HalfTime):
        for (int r : {3, 4, 5, 22}) g_characters[r].teamAMp = kFullMp;
        break;
    default: break;
    }
}

void ApplyDialogueTextPatches(int32_t token) {
    const bool big5 = LanguageCodePage() == CodePage::Big5;
    for (const TextPatch& p : kTextPatches)
        if (p.token == token) snprintf(g_dialogueText[p.row], kDialogueLineBytes, "%s", big5 ? p.big5 : p.gbk);
}
