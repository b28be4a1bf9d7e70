// The controls help (Token 201): ten topics, each with a picture, a page of rows and a
// turning figure that acts the topic out on its key. Reached from the help buttons, the
// options screen and the pause screen; the right button goes back where it came from, the
// "next" button on to the help book.
#pragma once
#include <cstdint>

class Sprite;

enum ControlsHelpTopic {
    kTopicMove, kTopicPass, kTopicSlide, kTopicShot, kTopicSpecialShot, kTopicCatch,
    kTopicKeeperSkill, kTopicHpMp, kTopicFormation, kTopicStyle, kTopicCount
};

// The demo's requests, set by the keys and cleared by the demo when its animation ends.
enum DemoTrigger {
    kDemoMove = 0, kDemoPass = 1, kDemoSlide = 2, kDemoShot = 3, kDemoSpecialShot = 4,
    kDemoKeeperSkill = 6, kDemoTriggerCount = 7
};

// The controls help's own sheets (the match's effect sheets are g_matchEffectSprites).
enum ControlsHelpSheet {
    kHelpMoveSheet,     // "p_help/move.zef": topics 0 to 5
    kHelpKeeperSheet,   // "p_help/gkskill.zef": topics 6 to 9
    kHelpTextArea,      // "ui/tk201_rbg.zef"
    kHelpBars,          // "p_help/tk201_sel.zef", shared with the help book
    kHelpListPanel,     // "p_help/tk201_selbg.zef"
    kHelpCorner,        // "ui/common.zef" / "gbui/common.zef"
    kHelpNextButton,    // the options screen's help-book button
    kControlsHelpSheetCount
};

extern int32_t g_helpReturnToken;  // where the help's right button goes back to
extern Sprite* g_controlsHelpSprites[kControlsHelpSheetCount];

void LoadControlsHelp();
void LoadControlsHelpTopic(int32_t topic);
void UnloadControlsHelp();
// At shutdown: the help's own sheets and figure (the match's effect sheets are the match's).
void ReleaseControlsHelpArt();
void FrameControlsHelp();
void UpdateControlsHelpKeys();
void UpdateControlsHelpMouse();
void DrawControlsHelpImages();
void DrawControlsHelpTexts(int32_t topic);
void AnimateControlsHelpDemo(int32_t topic);
// The topic whose band in the list holds the point, or -1.
int32_t ControlsHelpTopicAt(int x, int y);
