// The game's start-up: the settings, the random seed, the device and fonts, then every
// subsystem's start-up loader in the order the game needs them; and the shutdown, which
// frees every owner's art while the device that holds its textures still exists.
#include <algorithm>

#include "audio/startup.h"
#include "core/app.h"
#include "core/background.h"
#include "core/camera.h"
#include "core/page_file.h"
#include "core/screen_kit.h"
#include "data/characters.h"
#include "data/items.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "frontend/controls_help.h"
#include "frontend/help_book.h"
#include "frontend/logos.h"
#include "frontend/options.h"
#include "frontend/save_load.h"
#include "frontend/side_strips.h"
#include "frontend/team_select.h"
#include "frontend/team_setup.h"
#include "frontend/title_menu.h"
#include "lan/lan_net.h"
#include "lan_screens/lan_lobby.h"
#include "match/formation.h"
#include "match/match_camera.h"
#include "match/match_load.h"
#include "match/match_state.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/random.h"
#include "story/chapter_card.h"
#include "story/dialogue_scene.h"
#include "story/ending.h"
#include "story/item_screen.h"
#include "story/player_creation.h"
#include "story/story_hub.h"

namespace {
constexpr int32_t kStartupPeerCharacter = 3;

// The developer overlay's view of the match.
OverlayMatchFacts MatchFactsForOverlay() {
    return {g_controlled, g_frameSkip.skipMode != 0, g_frameSkip.reload, g_frameSkip.frameTime};
}
}  // namespace

int32_t InitGame() {
    ReadSetupIni();
    SeedRandom(TimeGetTime());
    if (CreateGraphics() < 0) return -1;

    SetupDefaultLight();
    LoadIntroArt();
    LoadCurrentProfile();
    LoadSkillNames();
    InitFormationSlots();
    InitItemBonusTable();
    LoadNameTable();
    BuildTeamRosters();
    BuildCharacterTable();

    InitSoundBank(g_hwnd);

    static const int32_t kPrizes[10] = {0, 100, 1800, 200, 500, 800, 1000, 1200, 1500, 2000};
    for (int i = 0; i < 20; ++i) g_prizeByTeam[i] = i < 10 ? kPrizes[i] : 0;

    OpenMusicTracks();

    // Until the other machine's line-up arrives, the lobbies show ten of character 3.
    std::fill(g_lanPeerLineup, g_lanPeerLineup + 10, kStartupPeerCharacter);

    LoadStartupPages();

    LoadHelpButton();

    // The LAN session is read at the start of every frame, on this thread, and closed on
    // every way out of the game.
    g_frameStartHook = PumpLanSession;
    g_quitHook = LanClose;
    g_overlayMatchFacts = MatchFactsForOverlay;
    return 0;
}

// Each owner's release of the art it loaded, whatever screen the run ended on.
void (*const kArtReleases[])() = {
    ReleaseMatchArt,
    UnloadOptions,
    UnloadSaveLoadScreen,
    ReleaseSaveLoadArt,
    ReleaseControlsHelpArt,
    UnloadHelpBook,
    UnloadStoryHub,
    ReleaseItemScreenArt,
    UnloadPlayerCreation,
    UnloadChapterCard,
    ReleaseEndingPicture,
    ReleaseTeamSetupArt,
    UnloadTeamSelect,
    ReleaseLobbyArt,
    ReleaseMenuArt,
    ReleaseSideStrips,
    ReleaseIntroArt,
    ReleaseDialogueArt,
    ReleaseStoryBackground,
    ReleaseHelpButton,
};

void ShutdownGame() {
    // The art, then the fonts, then the device: a sprite or a cached text releases its
    // textures through the device.
    // The peer is told at once rather than finding out three seconds later.
    LanClose();
    for (void (*release)() : kArtReleases) release();
    ReleaseGraphics();
    ReleaseSoundBank();
    ShutdownText();  // the fonts went with the graphics
}
