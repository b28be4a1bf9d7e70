// The dialogue scenes (Tokens 51 to 77, three a chapter): the running scene that the frames
// draw and the keys page through, each scene's constant data, the loaders the scene change
// calls on entering a scene, and the art all scenes share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/tokens.h"

class Sprite;
class Texture;

constexpr int kDialogueRows = 150;       // text lines and per-page values of one scene
constexpr int kDialogueLineBytes = 100;  // 99 bytes and the terminator
constexpr int kPortraitSlots = 50;
constexpr int kPortraitNameBytes = 52;   // 51 bytes and the terminator
constexpr int32_t kNoDialogueScene = ChapterScene(8, Scene::HalfTime);  // chapter 8 has no half-time talk
constexpr int32_t kFirstFileScene = ChapterScene(5, Scene::Intro);     // from here on the scenes read six files
constexpr int32_t kFirstPictureScene = ChapterScene(6, Scene::Intro);  // from here on no cues and no captions

struct PortraitEntry {
    Texture* texture;      // owned by the entry
    const char* fileName;  // one of the program's own names
};
struct FilePortraitEntry {
    Texture* texture;
    char fileName[kPortraitNameBytes];
};

// The running scene. The next scene's loader overwrites it.
extern int32_t g_dialoguePage;
extern char g_dialogueText[kDialogueRows][kDialogueLineBytes];
extern uint16_t g_dialogueLineCount[kDialogueRows];
extern int32_t g_leftPortrait[kDialogueRows];
extern int32_t g_rightPortrait[kDialogueRows];
extern int32_t g_speakerSide[kDialogueRows];  // 0 none, 1 left, 2 right, 3 both
extern PortraitEntry g_portraitList[kPortraitSlots];         // Tokens 51 to 62
extern FilePortraitEntry g_filePortraitList[kPortraitSlots];  // Tokens 63 to 77
// Entries of each list that the last loader filled: a portrait index at or past it shows
// nothing, so a script file cannot name an entry it did not load.
extern int32_t g_portraitCount, g_filePortraitCount;

// The art every scene shares, made when its pointer is empty and freed by no scene (the
// story hub frees the text box and the speaker mark, the item screen shares the backing).
extern Sprite* g_textBox;
extern Sprite* g_portraitFrame;
extern Sprite* g_locationPictures;
extern Sprite* g_sceneBackdrop;
extern Sprite* g_nextPageMark;
extern Sprite* g_speakerMark;
extern Sprite* g_namePlate;
extern Sprite* g_portraitBack;

struct SoundCue {
    int32_t page;
    int32_t sound;
};
struct SpeakerNameRange {
    int32_t firstPortrait, lastPortrait;  // both included
    int32_t nameEntry;                    // of g_names
};
struct CaptionSpan {
    int32_t firstPage, lastPage;  // both included
    int32_t picture;              // 0 to 3: location picture and caption word
};
struct DialoguePageRow {
    int32_t left, right;  // portrait index or -1
    int32_t side;
};

// One scene's constant data, built once from the tables in story/*.inc.
struct DialogueScene {
    int32_t token = 0;
    int32_t pageCount = 0;
    bool fromFiles = false;  // Tokens 63 to 77
    int32_t nextToken = 0;
    std::vector<std::string> portraitFiles;  // built-in scenes only
    std::vector<DialoguePageRow> pages;      // built-in scenes only, one per page
    std::vector<uint16_t> linesShown;        // built-in scenes but 51, one per page
    std::vector<SoundCue> cues;              // by page
    std::vector<SpeakerNameRange> speakers;
    std::vector<CaptionSpan> captions;       // Tokens 51 to 65
};

// The scene of a Token, or null for 73 and the Tokens outside 51 to 77.
const DialogueScene* FindDialogueScene(int32_t token);

// The six script files of a file-driven scene, and the ".dlg" of any scene, by Token; the
// text file is the set's own ("dlg_63.dlg" Traditional, "dlg_63GB.dlg" Simplified).
enum class ScriptFile { Portraits, Left, Right, Sides, Text, LinesShown };
std::string DialogueScriptFile(ScriptFile kind, int32_t token, bool big5);

// The scene change's loader for entering Token T (51 to 77; 73 and others do nothing).
void LoadDialogueScene(int32_t token);
// Built-in scenes, Tokens 51 to 62: page 0, portraits, pages, the art, then the text.
void SetupDialogueScene(int32_t token);
// The text and lines shown of a built-in scene, and the story effects of 52, 55 and 58.
// Token 51 cannot run without "S_Dlg/dc_51.dc": the program ends naming it.
void LoadDialogueText(int32_t token);
// A file-driven scene from its six files. A missing file counts as empty; counts and tokens
// beyond their tables stop at the limit, a text at a whole character. A file that is there
// but damaged (holding fewer values than its count or than the scene's `pages`, values out
// of range, bytes that are no text) is reported, and what it holds is kept.
void LoadDialogueSceneFiles(const char* tex, const char* tcl, const char* tcr, const char* sc,
                            const char* dlg, const char* dc, int32_t pages = 0);
void LoadDialogueArt();
// The portrait textures of both lists and the shared art (at shutdown).
void ReleaseDialogueArt();
