// Which frame function runs each Token: RunFrame's dispatch table, in the order it tests them.
#include "core/app.h"
#include "core/tokens.h"
#include "frontend/controls_help.h"
#include "frontend/help_book.h"
#include "frontend/save_load.h"
#include "frontend/logos.h"
#include "frontend/options.h"
#include "frontend/team_select.h"
#include "frontend/team_setup.h"
#include "frontend/title_menu.h"
#include "lan_screens/lan_client_view.h"
#include "lan_screens/lan_lobby.h"
#include "lan_screens/lan_menu.h"
#include "match/goal_screen.h"
#include "match/match_frame.h"
#include "match/pause_screen.h"
#include "match/result_screen.h"
#include "story/chapter_card.h"
#include "story/dialogue_frame.h"
#include "story/ending.h"
#include "story/item_screen.h"
#include "story/player_creation.h"
#include "story/story_hub.h"

namespace {

// The dialogue scenes by their chapter's place in the story.
constexpr Scene kIntro = Scene::Intro, kHalf = Scene::HalfTime, kAfter = Scene::AfterMatch;
// Has to be constexpr, because the table uses its result both as a row's Token and as the template
// argument of FrameDialogue, which must be known at compile time. Each dialogue row therefore
// names its place and scene twice, and the two must agree: a row keyed Dlg(2, kHalf) that held
// FrameDialogue<Dlg(2, kAfter)> would compile and run another scene's frame. Places 1 to 9 with
// three scenes each make 27 rows. A table with fewer rows than kFrameFunctionCount still compiles,
// its tail filled with empty entries, while one with more does not, so the count changes together
// with the rows.
constexpr int32_t Dlg(int place, Scene s) { return ChapterScene(place, s); }

}  // namespace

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
    {kLanMatchView, FrameLanClientMatch},
    {kChapterCard, FrameChapterCard},
    {kStoryHub, FrameStoryHub},
    {kPlayerCreation, FramePlayerCreation},
    {Dlg(1, kIntro), FrameDialogue<Dlg(1, kIntro)>},
    {Dlg(1, kHalf), FrameDialogue<Dlg(1, kHalf)>},
    {Dlg(1, kAfter), FrameDialogue<Dlg(1, kAfter)>},
    {Dlg(2, kIntro), FrameDialogue<Dlg(2, kIntro)>},
    {Dlg(2, kHalf), FrameDialogue<Dlg(2, kHalf)>},
    {Dlg(2, kAfter), FrameDialogue<Dlg(2, kAfter)>},
    {Dlg(3, kIntro), FrameDialogue<Dlg(3, kIntro)>},
    {Dlg(3, kHalf), FrameDialogue<Dlg(3, kHalf)>},
    {Dlg(3, kAfter), FrameDialogue<Dlg(3, kAfter)>},
    {Dlg(4, kIntro), FrameDialogue<Dlg(4, kIntro)>},
    {Dlg(4, kHalf), FrameDialogue<Dlg(4, kHalf)>},
    {Dlg(4, kAfter), FrameDialogue<Dlg(4, kAfter)>},
    {Dlg(5, kIntro), FrameDialogue<Dlg(5, kIntro)>},
    {Dlg(5, kHalf), FrameDialogue<Dlg(5, kHalf)>},
    {Dlg(5, kAfter), FrameDialogue<Dlg(5, kAfter)>},
    {Dlg(6, kIntro), FrameDialogue<Dlg(6, kIntro)>},
    {Dlg(6, kHalf), FrameDialogue<Dlg(6, kHalf)>},
    {Dlg(6, kAfter), FrameDialogue<Dlg(6, kAfter)>},
    {Dlg(7, kIntro), FrameDialogue<Dlg(7, kIntro)>},
    {Dlg(7, kHalf), FrameDialogue<Dlg(7, kHalf)>},
    {Dlg(7, kAfter), FrameDialogue<Dlg(7, kAfter)>},
    {Dlg(8, kIntro), FrameDialogue<Dlg(8, kIntro)>},
    {Dlg(8, kHalf), FrameSkipDialogue},  // chapter 8 has no half-time talk
    {Dlg(8, kAfter), FrameDialogue<Dlg(8, kAfter)>},
    {Dlg(9, kIntro), FrameDialogue<Dlg(9, kIntro)>},
    {Dlg(9, kHalf), FrameDialogue<Dlg(9, kHalf)>},
    {Dlg(9, kAfter), FrameDialogue<Dlg(9, kAfter)>},
    {kItemScreen, FrameItemScreen},
    {kOptions, FrameOptions},
    {kControlsHelp, FrameControlsHelp},
    {kHelpParameters, FrameParameterHelp},
    {kHelpSpecialSkills, FrameSpecialSkillHelp},
    {kHelpNormalSkills, FrameNormalSkillHelp},
    {kHelpKeeperSkills, FrameKeeperSkillHelp},
    {kSaveScreen, FrameSaveScreen},
    {kLoadScreen, FrameLoadScreen},
    {kLanMenu, FrameLanMenu},
    {kHostLobby, FrameHostLobby},
    {kJoinLobby, FrameJoinLobby},
    {kEnding, FrameEnding},
};
