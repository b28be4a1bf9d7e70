// The game's start-up: the settings, the random seed, the device and fonts, then every
// subsystem's start-up loader in the order the game needs them.
#include "audio/startup.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "data/characters.h"
#include "data/items.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "frontend/logos.h"
#include "match/formation.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/random.h"
#include "story/player_creation.h"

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

    LoadStartupPages();

    if (!g_helpButtonSprite) {
        g_helpButtonSprite = new Sprite();
        g_helpButtonSprite->LoadFromText("UI\\onhelp.zef", g_device, 0xff090909);
    }
    return 0;
}

void ShutdownGame() {
    ReleaseGraphics();
    ReleaseSoundBank();
    ShutdownText();  // the fonts went with the graphics
}
