// Which frame function runs each Token: RunFrame's dispatch table, in the order it tests them.
#include "core/app.h"
#include "core/tokens.h"
#include "frontend/logos.h"
#include "frontend/team_select.h"
#include "frontend/team_setup.h"
#include "frontend/title_menu.h"
#include "match/goal_screen.h"
#include "match/match_frame.h"
#include "match/pause_screen.h"
#include "match/result_screen.h"
#include "story/chapter_card.h"
#include "story/ending.h"
#include "story/player_creation.h"

// A Token whose screen is not built yet has no function.
FrameEntry g_frameFunctions[kFrameFunctionCount] = {
    {kLogos, FrameIntro},
    {kTitleMenu, FrameTitleMenu},
    {kTeamSelect, FrameTeamSelect},
    {kTeamSetup, FrameTeamSetup},
    {kPause, FramePause},
    {kGoalScreen, FrameGoal},
    {kResultScreen, FrameMatchResult},
    {kMatch, FrameMatch},
    {kLanMatchView, nullptr},
    {kChapterCard, FrameChapterCard},
    {kStoryHub, nullptr},
    {kPlayerCreation, FramePlayerCreation},
    {51, nullptr}, {52, nullptr}, {53, nullptr}, {54, nullptr}, {55, nullptr}, {56, nullptr},
    {57, nullptr}, {58, nullptr}, {59, nullptr}, {60, nullptr}, {61, nullptr}, {62, nullptr},
    {63, nullptr}, {64, nullptr}, {65, nullptr}, {66, nullptr}, {67, nullptr}, {68, nullptr},
    {69, nullptr}, {70, nullptr}, {71, nullptr}, {72, nullptr}, {73, nullptr}, {74, nullptr},
    {75, nullptr}, {76, nullptr}, {77, nullptr},  // the dialogue scenes
    {kItemScreen, nullptr},
    {kOptions, nullptr},
    {kControlsHelp, nullptr},
    {kHelpParameters, nullptr},
    {kHelpSpecialSkills, nullptr},
    {kHelpNormalSkills, nullptr},
    {kHelpKeeperSkills, nullptr},
    {kSaveScreen, nullptr},
    {kLoadScreen, nullptr},
    {kLanMenu, nullptr},
    {kHostLobby, nullptr},
    {kJoinLobby, nullptr},
    {kEnding, FrameEnding},
};
