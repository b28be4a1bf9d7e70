// Building the match on the change into Token 10 (or the LAN client's -10), once per half,
// and taking it down on every change that leaves it.
#include "match/match_load.h"

#include <cstdio>

#include "audio/sound_bank.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/kit/colour_keys.h"
#include "core/kit/model.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/page_file.h"
#include "core/text.h"
#include "data/characters.h"
#include "data/rosters.h"
#include "lan/lan_net.h"
#include "lan/lan_state.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/formation.h"
#include "match/lan_match.h"
#include "match/match_controls.h"
#include "match/match_hud.h"
#include "match/match_state.h"
#include "match/team_kits.h"
#include "platform/gfx.h"

StadiumArt g_stadiumArt = {};
Sprite* g_matchUiSprites[kMatchUiSpriteCount] = {};
Sprite* g_matchEffectSprites[kMatchEffectSpriteCount] = {};
Texture* g_cutInPictures[12] = {};
Sprite* g_loadingBg = nullptr;
void (*g_loadingFrameShown)(int percent) = nullptr;

VN_GLOBALS(VN_RECORD(g_stadiumArt, VN_FIELD(StadiumArt, viewer), VN_FIELD(StadiumArt, outside2),
                     VN_FIELD(StadiumArt, outside1), VN_FIELD(StadiumArt, pitch), VN_FIELD(StadiumArt, sdout),
                     VN_FIELD(StadiumArt, logo), VN_FIELD(StadiumArt, goalMarks),
                     VN_FIELD(StadiumArt, topNet), VN_FIELD(StadiumArt, sideNet)),
           VN_VAR(g_matchUiSprites), VN_VAR(g_matchEffectSprites), VN_VAR(g_cutInPictures),
           VN_VAR(g_loadingBg));

namespace {

constexpr int kPlayers = kFootballerCount;
constexpr uint32_t kCutInKey = 0xFF121212;
constexpr uint32_t kLoadingBlack = 0xFF000000;
constexpr uint32_t kLoadingYellow = 0xFFFFFF00;

// What a load takes from the character records of the two line-ups.
struct Entrant {
    const char* modelPath;
    int32_t cutInPicture;
    int32_t stats[kStatCount];
    int32_t nameIndex;
    int32_t hp, mp;
    const char* facePath;
    const char* smallFacePath;
};
Entrant g_entrants[kPlayers];

// Where a picture's extra frames come from.
enum FrameSource {
    kNoFrames,
    kFixedFrames,   // the row's own files
    kFacesA,        // team A's players 0 to 4
    kFacesB,        // team B's players 6 to 10
    kKeeperFaces,   // keeper A, keeper B
    kSmallFacesA,   // team A's players 0 to 4, small
    kTeamPictures,  // team A's picture, team B's (exchanged on the LAN client)
    kMapMarkers,    // team A's marker, team B's, then the row's own files
};

struct PictureRow {
    Model** model;  // a model row (nullptr file: the pitch by team B's id)
    Sprite** sprite;
    const char* file;
    uint32_t key;
    FrameSource frames;
    const char* frameFiles[kSpriteExtraSlots];
    uint32_t frameKey;  // 0: the picture's own
};

const PictureRow kPictures[] = {
#include "match/match_pictures.inc"
};
constexpr int kPicturesBeforeFootballers = 13;
constexpr int kPictureCount = sizeof kPictures / sizeof kPictures[0];

// A line-up entry that names no character (a damaged LAN roster) builds the hero rather
// than reading outside the table.
const CharacterRecord& RecordOf(int32_t c) { return g_characters[(c >= 0 && c < kCharacterCount) ? c : 0]; }

void GatherEntrants() {
    for (int i = 0; i < kPlayers; ++i) {
        const bool teamA = i < 6;
        const CharacterRecord& r = RecordOf(teamA ? g_lineupA[i] : g_lineupB[i - 6]);
        Entrant& e = g_entrants[i];
        e.modelPath = r.modelPath;
        e.cutInPicture = r.cutInPicture;
        for (int s = 0; s < kStatCount; ++s) e.stats[s] = r.stats[s];
        e.nameIndex = r.nameIndex;
        e.hp = teamA ? r.teamAHp : r.teamBHp;
        e.mp = teamA ? r.teamAMp : r.teamBMp;
        e.facePath = r.facePath;
        e.smallFacePath = r.smallFacePath;
    }
}

void Frame(Sprite* s, const char* file, int slot, uint32_t key) {
    if (file) s->LoadExtraTexture(g_device, file, slot, key);
}

void LoadFrames(const PictureRow& row, Sprite* s) {
    const uint32_t key = row.frameKey ? row.frameKey : row.key;
    switch (row.frames) {
    case kNoFrames: break;
    case kFixedFrames:
        for (int slot = 0; slot < kSpriteExtraSlots; ++slot) Frame(s, row.frameFiles[slot], slot, key);
        break;
    case kFacesA:
        for (int i = 0; i < 5; ++i) Frame(s, g_entrants[i].facePath, i, key);
        break;
    case kFacesB:
        for (int i = 0; i < 5; ++i) Frame(s, g_entrants[6 + i].facePath, i, key);
        break;
    case kKeeperFaces:
        Frame(s, g_entrants[kKeeperA].facePath, 0, key);
        Frame(s, g_entrants[kKeeperB].facePath, 1, key);
        break;
    case kSmallFacesA:
        for (int i = 0; i < 5; ++i) Frame(s, g_entrants[i].smallFacePath, i, key);
        break;
    case kTeamPictures: {
        // The LAN client shows the host's side as team A, so its marks trade places.
        const int32_t first = g_lanClient ? g_teamBId : g_teamAId;
        const int32_t second = g_lanClient ? g_teamAId : g_teamBId;
        Frame(s, TeamPictureFile(first), 0, key);
        Frame(s, TeamPictureFile(second), 1, key);
        break;
    }
    case kMapMarkers: {
        // Team B in its away kit has the away kit's dots; the LAN client draws its own side,
        // team B, with the first marker.
        const bool away = TeamBWearsAway(g_teamAId, g_teamBId);
        const char* awayB = away ? AwayMapMarkerFile(KitTeamOfSide(g_teamBId, true)) : nullptr;
        Frame(s, awayB && g_lanClient ? awayB : MapMarkerFile(g_teamAId), 0, key);
        Frame(s, awayB && !g_lanClient ? awayB : MapMarkerFile(g_teamBId), 1, key);
        for (int slot = 2; slot < kSpriteExtraSlots; ++slot) Frame(s, row.frameFiles[slot], slot, key);
        break;
    }
    }
}

void LoadPicture(const PictureRow& row) {
    if (row.model) {
        if (*row.model) return;
        Model* m = new Model();
        const char* file = row.file ? row.file : PitchModelFile(g_teamBId);
        if (file) m->LoadFromText(file, g_device);  // a missing model stays empty
        m->SetPosition(0.0f, -5.0f, 0.0f);
        *row.model = m;
        return;
    }
    if (*row.sprite) return;
    Sprite* s = new Sprite();
    s->LoadFromText(row.file, g_device, row.key);
    LoadFrames(row, s);
    if (row.sprite == &g_matchUiSprites[kUiPickMarker]) s->SetScale(20.0f, 20.0f, 0.0f);
    *row.sprite = s;
}

// A slow load must not look like a machine gone silent to the LAN peer (three seconds): the
// session is read between the load's steps.
void KeepLanSessionAlive() {
    if (g_lanHost || g_lanClient) PumpLanSession();
}

void LoadPictures(int first, int end) {
    for (int i = first; i < end; ++i) {
        LoadPicture(kPictures[i]);
        KeepLanSessionAlive();
    }
}

void IdleCutIns() {
    for (int side = 0; side < 2; ++side) {
        g_cutIn.trigger[side] = 0;
        g_cutIn.frameCounter[side] = kCutInIdle;
        g_cutInNotify[side] = 0;
    }
}

void BuildFootballer(int i) {
    g_fallFlag[i] = false;
    g_dodgePending[i] = false;
    if (g_footballers[i]) return;
    const Entrant& e = g_entrants[i];
    Footballer* f = new Footballer();
    if (e.modelPath) f->LoadModel(e.modelPath, g_device);  // a record never built has none
    DressFootballer(f, i, e.modelPath);
    f->SetStats(e.stats);
    f->DeriveStats();
    f->SetId(i);
    f->nameIndex = e.nameIndex;
    f->hp = e.hp;
    f->mp = e.mp;
    g_footballers[i] = f;
}

void LoadCutInPictures() {
    for (int i = 0; i < kPlayers; ++i) {
        const int32_t c = g_entrants[i].cutInPicture;
        if (c == -1) continue;
        // The picture of the previous match in this slot goes first, so nothing is left unowned.
        if (g_cutInPictures[i] && g_device) g_device->ReleaseTexture(g_cutInPictures[i]);
        g_cutInPictures[i] = nullptr;
        char file[32];
        snprintf(file, sizeof file, "ui\\ss%d.dds", (int)c + 1);
        if (g_device) g_cutInPictures[i] = g_device->CreateTextureFromFile(file, 0, kCutInKey);
        KeepLanSessionAlive();
    }
}

template <class T>
void Delete(T*& p) {
    delete p;
    p = nullptr;
}

// Everything but the ball, boards and nets, in the teardown's order; the ball is reset.
void FreeMatchAssets() {
    Delete(g_stadiumArt.pitch);
    Delete(g_stadiumArt.goalMarks);
    Delete(g_stadiumArt.sdout);
    Delete(g_stadiumArt.outside1);
    Delete(g_stadiumArt.outside2);
    Delete(g_stadiumArt.viewer);
    for (int i : {kUiArrow, kUiArrowGlow, kUiShadow, kUiBallShadow}) Delete(g_matchUiSprites[i]);

    for (Footballer*& f : g_footballers) Delete(f);

    // The ball stays for the run, free at the centre.
    if (g_ball) {
        g_ball->pickupLock = 0;
        g_ball->SetOwner(-1);
        g_ball->impact = 0;
        g_ball->speed = 0.0f;
        g_ball->verticalSpeed = 0.0f;
        g_ball->airborne = false;
        g_ball->SetPosition(0.0f, 0.0f, 0.0f);
    }

    for (int i : {17, 16, 15, 14, 8, 11, 13, 12, 10, 9}) Delete(g_matchUiSprites[i]);
    for (int i : {9, 8, 7, 6, 5}) Delete(g_matchEffectSprites[i]);
    for (int i : {7, 6}) Delete(g_matchUiSprites[i]);
    for (int i : {4, 3, 2, 1, 0}) Delete(g_matchEffectSprites[i]);
    for (int i : {5, 4, 3, 2, 1, 0}) Delete(g_matchUiSprites[i]);
}

}  // namespace

const char* PitchModelFile(int32_t teamId) {
    switch (teamId) {
    case 0: case 1: return "stadium\\gd1.zef";
    case 2: return "stadium\\gd.zef";
    case 3: case 4: return "stadium\\gd3.zef";
    case 5: case 6: return "stadium\\gd2.zef";
    case 7: return "stadium\\gd7.zef";
    case 8: return "stadium\\gd4.zef";
    case 9: case 18: case 19: return "stadium\\gd6.zef";
    default: return nullptr;
    }
}

const char* TeamPictureFile(int32_t teamId) {
    static const char* const kTeams[10] = {"ui/team1.dds", "ui/team2.dds", "ui/team3.dds", "ui/team4.dds",
                                           "ui/team5.dds", "ui/team6.dds", "ui/team7.dds", "ui/team8.dds",
                                           "ui/team9.dds", "ui/team10.dds"};
    if (teamId >= 0 && teamId < 10) return kTeams[teamId];
    if (teamId == 18) return "ui/team3.dds";
    if (teamId == 19) return "ui/team10.dds";
    return nullptr;
}

const char* MapMarkerFile(int32_t teamId) {
    static const char* const kMarkers[10] = {"ui/mapind.bmp",  "ui/mapind10.bmp", "ui/mapind11.bmp",
                                             "ui/mapind4.bmp", "ui/mapind5.bmp",  "ui/mapind6.bmp",
                                             "ui/mapind7.bmp", "ui/mapind8.bmp",  "ui/mapind2.bmp",
                                             "ui/mapind9.bmp"};
    if (teamId >= 0 && teamId < 10) return kMarkers[teamId];
    if (teamId == 18) return "ui/mapind18.bmp";
    if (teamId == 19) return "ui/mapind19.bmp";
    return nullptr;
}

const char* AwayMapMarkerFile(int32_t kitTeam) {
    static const char* const kMarkers[kKitTeamCount] = {"ui/mapaway1.bmp", "ui/mapaway2.bmp", "ui/mapaway3.bmp",
                                                        "ui/mapaway4.bmp", "ui/mapaway5.bmp", "ui/mapaway6.bmp",
                                                        "ui/mapaway7.bmp", "ui/mapaway8.bmp", "ui/mapaway9.bmp",
                                                        "ui/mapaway10.bmp"};
    return kitTeam >= 0 && kitTeam < kKitTeamCount ? kMarkers[kitTeam] : nullptr;
}

void DrawLoadingFrame(int percent) {
    g_device->Clear(kLoadingBlack, 1.0f, 0);
    g_device->BeginScene();
    SetLookAtCameraNear(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 30.0f);
    if (g_loadingBg) {
        g_loadingBg->SetPosition(0.0f, 0.0f, -114.0f);
        g_loadingBg->DrawBlended(g_device, false);
    }
    char text[40];
    snprintf(text, sizeof text, "Loading..... %d %c", percent, '%');
    DrawTextArial16(text, 300, 300, kLoadingYellow);
    g_device->EndScene();
    g_device->Present();
    if (g_loadingFrameShown) g_loadingFrameShown(percent);
    KeepLanSessionAlive();
}

void LoadMatch() {
    const bool lan = g_lanHost || g_lanClient;
    if (lan) {
        // Whatever an earlier match left there, the client steers a team-B field player.
        ResetPeerInput();
        // A peer that never arranged its side: nothing is built, and the match screen that
        // follows leaves for the LAN menu.
        if (!WaitForPeerLineup()) return;
    }
    // The LAN client shows the host's side as team A.
    if (g_lanClient) {
        for (int i = 0; i < kRosterSize; ++i) {
            const int32_t a = g_lineupA[i];
            g_lineupA[i] = g_lineupB[i];
            g_lineupB[i] = a;
        }
    }
    IdleCutIns();
    SetupOpponentLineup();
    GatherEntrants();
    LoadPictures(0, kPicturesBeforeFootballers);
    for (int i = 0; i < kPlayers; ++i) {
        BuildFootballer(i);
        DrawLoadingFrame(8 * (i + 1));
    }
    if (!g_ball) {
        g_ball = new Ball();
        g_ball->Load(g_device);
        g_ball->SetPosition(0.0f, 0.0f, 0.0f);
    }
    LoadPictures(kPicturesBeforeFootballers, kPictureCount);
    LoadCutInPictures();
    AssignFormation(g_formationA, true);
    AssignFormation(g_formationB, false);
    PlaceFormation();
    DrawLoadingFrame(100);
    // A peer lost here leaves the built match to the LAN menu's change to free.
    if (lan) WaitForPeerLoaded();
    LoadMatchTexts();
}

void UnloadMatchAssets() {
    if (g_soundBank) g_soundBank->StopAll();
    FreeMatchAssets();
}

void ReleaseMatchArt() {
    FreeMatchAssets();
    Delete(g_ball);
    Delete(g_stadiumArt.logo);
    Delete(g_stadiumArt.topNet);
    Delete(g_stadiumArt.sideNet);
    for (Texture*& t : g_cutInPictures) {
        if (t && g_device) g_device->ReleaseTexture(t);
        t = nullptr;
    }
}

void LoadMatchTexts() {
    ReadPageFile(PagePath("tk12_ghelp").c_str(), 6, &g_pageWords[0][0], 50);
    ReadPageFile(PagePath("tk12_phelp").c_str(), 20, &g_pageLines[0][0], 50);
    ReadPageFile(PagePath("tk10_help").c_str(), 3, &g_setPieceLabels[0][0], 20);
}
