// The screen numbers (Tokens) and the five font slots, by name.
#pragma once
#include <cstdint>

enum Token : int32_t {
    kLogos = 0,
    kTitleMenu = 1,
    kTeamSelect = 2,
    kTeamSetup = 3,
    kMatch = 10,
    kPause = 11,
    kGoalScreen = 12,
    kResultScreen = 13,
    kLanMatchView = -10,  // the LAN client's own view of the host's match
    kChapterCard = 30,
    kPlayerCreation = 49,
    kStoryHub = 50,
    kFirstDialogue = 51,  // 51 to 77: three scenes per chapter, see ChapterScene
    kLastDialogue = 77,
    kItemScreen = 100,
    kOptions = 200,
    kControlsHelp = 201,
    kHelpParameters = 202,  // 202 to 205: the four help-book pages
    kHelpSpecialSkills = 203,
    kHelpNormalSkills = 204,
    kHelpKeeperSkills = 205,
    kSaveScreen = 300,
    kLoadScreen = 301,
    kLanMenu = 400,
    kHostLobby = 401,
    kJoinLobby = 402,
    kEnding = 999,
};

// The three dialogue scenes of each chapter, by the chapter's place in the story (1 to 9,
// not its id): its intro, its half time and the scene after a won match.
enum class Scene : int32_t { Intro = 0, HalfTime = 1, AfterMatch = 2 };
constexpr int32_t ChapterScene(int place, Scene s) {
    return kFirstDialogue + 3 * (place - 1) + static_cast<int32_t>(s);
}
constexpr bool IsDialogueToken(int32_t t) { return kFirstDialogue <= t && t <= kLastDialogue; }
constexpr bool IsHelpBookToken(int32_t t) { return kHelpParameters <= t && t <= kHelpKeeperSkills; }

// g_fonts: the language face (Arial, or the Traditional set's face) at three sizes and
// Arial itself at two.
enum FontSlot : int {
    kFontText16 = 0,
    kFontText40 = 1,
    kFontArial16 = 2,
    kFontText28 = 3,
    kFontArial40 = 4,
};
