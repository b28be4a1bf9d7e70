// The help book (Tokens 202 to 205): the nine player parameters, the ten special shots, the
// ten normal skills and the four keeper skills, one page each. Each lists its items on the
// left and the selected one's name and four lines on the right; three tabs switch pages at
// once (no scene change), a back button leads to the controls help and the right button
// back to the screen the help was opened from.
#pragma once

enum HelpBookSheet {
    kBookListPanel,    // "p_help/tk201_selbg.zef", its own copy
    kBookTitleTabs,    // "ui/norpar.zef": own texture parameters, slots 0 to 2 the skill pages
    kBookDescription,  // "ui/tk202_rbg.zef"
    kBookBackButton,   // the options screen's controls-help button
    kHelpBookSheetCount
};

extern float g_bookFade[2];  // [0] scales the title and the list, [1] the bars' alpha

void LoadHelpBook();
void UnloadHelpBook();
void LoadParameterHelpText();
void LoadSpecialSkillHelpText();
void LoadNormalSkillHelpText();
void LoadKeeperSkillHelpText();

void FrameParameterHelp();
void FrameSpecialSkillHelp();
void FrameNormalSkillHelp();
void FrameKeeperSkillHelp();
// The input of each page: right button back, item clicks, tabs and the back button.
void UpdateParameterHelp();
void UpdateSpecialSkillHelp();
void UpdateNormalSkillHelp();
void UpdateKeeperSkillHelp();
