// Magic points and the skills: the gauge, the normal skills as a table of stat changes, the
// special shots with their bonuses and the keeper's special save, and their signs.
#include "match/skills.h"

#include <cstring>

#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/helpers.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/page_file.h"
#include "core/text.h"
#include "core/tokens.h"
#include "data/characters.h"
#include "data/rosters.h"
#include "lan/lan_state.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/match_camera.h"
#include "match/match_controls.h"
#include "match/match_load.h"
#include "match/match_state.h"
#include "match/shot_duel.h"
#include "platform/clock.h"
#include "platform/gfx.h"

// Turns each footballer's magic points into stat changes, special shots and special saves, most of
// it gated on a gauge at kFullMp. A footballer's index leads through his team's line-up to a
// character record, and the skill ids in that record pick rows of the constant tables below. A
// special shot takes effect at once: its bonuses go onto the shooter and its damage onto the
// opposing keeper. A special save has two steps, because ArmSpecialSave only announces it and
// ApplyKeeperSkill later writes its numbers into g_specialSave. The drawing functions read the
// state left behind, and two of them also advance their own animation counters.
int32_t g_specialShotId = 0;
int32_t g_specialShooter = 0;
int32_t g_actionEffect = 0;
uint8_t g_cutInShowsKeeper[2] = {0, 0};
// Starts at the first footballer of each side, so both entries are valid indices before any shot
// is fired.
int32_t g_cutInShooter[2] = {0, 6};
bool g_skillReady[12] = {};

namespace {
uint16_t g_specialSignFrame = 0;  // blink of the ready sign
float g_saveEffectScale = 1.0f;   // the special save's smoke, 1 at its start
}  // namespace

VN_GLOBALS(VN_VAR(g_specialShotId), VN_VAR(g_specialShooter), VN_VAR(g_actionEffect),
           VN_VAR(g_cutInShowsKeeper), VN_VAR(g_cutInShooter), VN_VAR(g_skillReady),
           VN_VAR(g_specialSignFrame), VN_VAR(g_saveEffectScale));

namespace {

constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

// What a full gauge does to the record's stats; skills 3, 5 and 6 move gauges instead.
struct NormalSkill {
    // Factors handed to ScaleStat; 1.0 leaves a stat as the record has it.
    float speed, dribble, agility, strength, shooting, impact, catching;
    bool fullPass;  // pass := 100
};
// Indexed by the record's normalSkill. The value 10 means no skill and must not reach this table.
constexpr NormalSkill kNormalSkills[10] = {
    {1.0f, 1.0f, 1.6f, 1.0f, 1.0f, 1.0f, 1.0f, true},   // 0
    {1.3f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},  // 1
    {1.5f, 1.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},  // 2
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},  // 3: the team's gauges fill
    {1.3f, 1.3f, 1.3f, 1.0f, 1.0f, 1.0f, 1.0f, false},  // 4
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},  // 5: the team's gauges fill while he has the ball
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},  // 6: the opponents' drain while he has the ball
    {1.3f, 1.0f, 1.3f, 1.0f, 1.0f, 1.0f, 1.3f, false},  // 7
    {1.6f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, false},  // 8
    {1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f, true},   // 9
};

// A special shot: kick-speed and impact factors, the smoke's picture, and the hit points it
// takes from the opposing keeper the moment it is fired.
struct SpecialShot {
    // Both factors yield additions to the shooter's own values, not replacements: k1 scales a
    // kick-speed bonus taken from shooting, k2 a bonus taken from impact. A 0.0 therefore means no
    // bonus, not a powerless shot.
    float k1, k2;
    int32_t picture;
    int32_t keeperHp;
};
constexpr SpecialShot kSpecialShots[10] = {
    {0.3f, 1.0f, 4, 0},     {0.5f, 0.2f, 1, 0}, {0.3f, 0.5f, 0, 0}, {0.0f, 1.0f, 3, 0},
    {0.0f, 0.5f, 5, 3000},  {0.2f, 0.8f, 3, 0}, {0.0f, 0.0f, 5, 10000}, {0.0f, 0.0f, 2, 7500},
    {0.4f, 0.3f, 4, 0},     {0.0f, 0.8f, 2, 0},
};

// A keeper skill: what it takes off the shot and what the keeper pays when the duel ends.
struct KeeperSkill {
    int32_t reduction, hpCost, mpCost;
};
// Indexed by keeperSkill, where 4 means none. The costs are only recorded when the skill is
// applied; nothing here subtracts them from the keeper.
constexpr KeeperSkill kKeeperSkills[4] = {{20, 0, 3000}, {50, 5000, 3000}, {200, 0, 3000}, {200, 40000, 3000}};

// False on a frame whose rendering is skipped. Callers test it as late as the draw itself, so
// blink and fade counters keep their pace on skipped frames.
bool Drawn() { return !g_frameSkip.skipRender; }
// Gives nullptr for an index outside the match as well as for an empty place, so one null test at
// the caller covers both.
Footballer* P(int32_t i) { return i >= 0 && i < kFootballerCount ? g_footballers[i] : nullptr; }
int32_t TeamFirst(int32_t player) { return player < kKeeperA + 1 ? 0 : kKeeperA + 1; }

// Switches all six lights together and does not remember their earlier state. Whoever turns them
// off has to turn them on again on every way out.
void Lights(bool on) {
    if (!g_device) return;
    for (int i = 0; i <= 5; ++i) g_device->LightEnable(i, on);
}

// Gains 1 for every player of the team from `first` whose gauge is not full.
void FillTeam(int32_t first) {
    for (int32_t i = first; i < first + 6; ++i)
        if (Footballer* f = P(i); f && f->mp < kFullMp) f->mp += 1;
}

bool Holds(int32_t player) { return g_ball && g_ball->GetOwner() == player; }

const CharacterRecord* Record(int32_t character) {
    return character >= 0 && character < kCharacterCount ? &g_characters[character] : nullptr;
}

// The -1 for an index outside the match is turned into nullptr by Record, so CharacterOf needs no
// range check of its own.
int32_t CharacterIndex(int32_t player) {
    if (player >= 0 && player <= kKeeperA) return g_lineupA[player];
    if (player > kKeeperA && player < kFootballerCount) return g_lineupB[player - kKeeperA - 1];
    return -1;
}

void StoreStats(int32_t player, const int32_t stats[kStatCount]) {
    Footballer* f = P(player);
    if (!f) return;
    // The derived values are computed from the stats, so DeriveStats has to follow SetStats.
    f->SetStats(stats);
    f->DeriveStats();
}

// A name row of a page, which fills its 20 bytes without a terminator when it is full.
void DrawRowCentred(const char (&row)[20], int x, int y) {
    char text[21];
    const size_t n = strnlen(row, sizeof row);
    std::memcpy(text, row, n);
    text[n] = 0;
    // The black copy, one pixel right and down, goes first; the white text then covers it and
    // leaves only a shadow.
    DrawTextCentered(text, x + 1, y + 1, kBlack, g_fonts[kFontText40]);
    DrawTextCentered(text, x, y, kWhite, g_fonts[kFontText40]);
}

}  // namespace

const CharacterRecord* CharacterOf(int32_t player) { return Record(CharacterIndex(player)); }

int32_t ScaleStat(int32_t stat, float factor) {
    // The product in double precision of the single-precision factor: 1.3f lies below 1.3, so
    // 50 x 1.3 truncates to 64 (a float product would round to 65 first).
    return (int32_t)((double)stat * (double)factor);
}

// The carrier gets his double gain by being counted twice, once here and once as a member of his
// team in FillTeam. Both steps test the limit separately: at 9999 the first brings him to 10000
// and the second passes him over. With a loose ball nobody gains.
void FillMpGauges() {
    if (!g_ball) return;
    const int32_t o = g_ball->GetOwner();
    Footballer* carrier = P(o);
    if (!carrier) return;
    if (carrier->mp < kFullMp) carrier->mp += 1;
    FillTeam(TeamFirst(o));
}

void ApplyBaseStats(int32_t player, int32_t character) {
    const CharacterRecord* r = Record(character);
    if (r) StoreStats(player, r->stats);
}

// Works on a copy of the record's stats, so calling it every frame gives the same result instead
// of multiplying the factors again. An id outside the table still stores the plain stats. The
// gauge changes of skills 3, 5 and 6 do add up, one point per call.
void ApplyNormalSkillEffect(int32_t player, int32_t character) {
    const CharacterRecord* r = Record(character);
    if (!r) return;
    int32_t s[kStatCount];
    std::memcpy(s, r->stats, sizeof s);
    const int16_t id = r->normalSkill;
    if (id >= 0 && id < 10) {
        const NormalSkill& k = kNormalSkills[id];
        s[kStatSpeed] = ScaleStat(s[kStatSpeed], k.speed);
        s[kStatDribble] = ScaleStat(s[kStatDribble], k.dribble);
        s[kStatAgility] = ScaleStat(s[kStatAgility], k.agility);
        s[kStatStrength] = ScaleStat(s[kStatStrength], k.strength);
        s[kStatShooting] = ScaleStat(s[kStatShooting], k.shooting);
        s[kStatImpact] = ScaleStat(s[kStatImpact], k.impact);
        s[kStatCatching] = ScaleStat(s[kStatCatching], k.catching);
        if (k.fullPass) s[kStatPass] = 100;
        const int32_t own = TeamFirst(player), other = own == 0 ? kKeeperA + 1 : 0;
        if (id == 3 || (id == 5 && Holds(player))) FillTeam(own);
        // The drain stops at 1: a gauge at 2 drops to 1 and stays there, and one already at 0 is
        // not touched.
        if (id == 6 && Holds(player))
            for (int32_t i = other; i < other + 6; ++i)
                if (Footballer* f = P(i); f && f->mp > 1) f->mp -= 1;
    }
    StoreStats(player, s);
}

// The order of the loop matters, because a skill may move gauges that are read later in the same
// pass. If a team A carrier with skill 6 drains an opponent from 10000 to 9999, that opponent gets
// his base stats when his turn comes.
void ApplyPassiveSkills() {
    for (int32_t i = 0; i < kFootballerCount; ++i) {
        Footballer* f = P(i);
        if (!f) continue;
        const int32_t c = CharacterIndex(i);
        if (f->mp > kFullMp - 1) ApplyNormalSkillEffect(i, c);
        else ApplyBaseStats(i, c);
    }
}

void StartShotEffect(int32_t shooter, bool special) {
    // While an effect is running, a further shot changes nothing, not even g_actionActor.
    if (g_actionRunning) return;
    g_actionRunning = true;
    const Footballer* f = P(shooter);
    const CharacterRecord* r = CharacterOf(shooter);
    // When one of these conditions fails, the shot still counts as a running action with its
    // actor, only without the special part.
    if (special && f && r && f->mp == kFullMp && r->specialShot != kNoSpecialShot) {
        g_specialActive = true;
        PlaySound(kSoundPowerUp);
        ActivateSpecialShot(shooter);
    }
    g_actionActor = shooter;
}

// Expects the caller to have checked the gauge; it tests only that the footballer and a valid shot
// id exist. The gauge itself is not reduced here.
void ActivateSpecialShot(int32_t s) {
    Footballer* f = P(s);
    const CharacterRecord* r = CharacterOf(s);
    if (!f || !r) return;
    const int16_t id = r->specialShot;
    if (id < 0 || id >= 10) return;  // 10: none
    g_specialShotId = id;
    g_specialShooter = s;
    const int side = s <= kKeeperA ? 0 : 1;
    g_cutIn.trigger[side] = 1;
    g_cutInShowsKeeper[side] = 0;
    g_cutInShooter[side] = s;
    const SpecialShot& k = kSpecialShots[id];
    f->specialShotArmed = true;
    // With shooting 80 and shot 0 the bonus is 80 x 0.015 x 0.3 = 0.36. With impact 80 and shot 1,
    // the line below gives 80 x 0.2 = 16.
    f->kickSpeedBonus = (float)f->shooting * 0.015f * k.k1;
    f->impactBonus = ScaleStat(f->impact, k.k2);
    g_actionEffect = k.picture;
    if (k.keeperHp != 0)
        if (Footballer* keeper = P(s <= kKeeperA ? kKeeperB : kKeeperA)) keeper->LoseHp(k.keeperHp);
}

bool CanArmSpecialSave(int32_t keeper) {
    const Footballer* f = P(keeper);
    const CharacterRecord* r = CharacterOf(keeper);
    // ApplyKeeperSkill sets mpCost to a non-zero value, so a skill already applied blocks another
    // arming until that cost is cleared.
    return f && r && g_specialSave.mpCost == 0 && f->mp == kFullMp && r->keeperSkill != kNoKeeperSkill;
}

// Does not test the gauge; its callers here do so through CanArmSpecialSave first. The reduction
// and the costs stay unset until ApplyKeeperSkill, while skillId is stored now for the banner.
void ArmSpecialSave(int32_t keeper) {
    const CharacterRecord* r = CharacterOf(keeper);
    if (!r) return;
    const int side = keeper == kKeeperA ? 0 : 1;
    g_specialSave.armed = true;
    g_cutIn.trigger[side] = 1;
    g_cutInShowsKeeper[side] = 1;
    PlaySound(kSoundPowerUp);
    g_noKeeperSkill = false;
    g_specialSave.costPending = true;
    g_specialSave.skillId = r->keeperSkill;
}

void DuelEnterArmsSave() {
    // Arming clears g_noKeeperSkill, so further presses are refused until that flag is set again.
    const bool canArm = g_duel.keeper == kKeeperA && g_noKeeperSkill && CanArmSpecialSave(kKeeperA);
    if (PressEdge(g_keyArmed[kArmEnter], g_keyDown[kKeyEnter], canArm)) ArmSpecialSave(kKeeperA);
}

void PeerEnterArmsSave() {
    if (PressEdge(g_peerSaveKeyArmed, g_peerEnterPressed, CanArmSpecialSave(kKeeperB))) ArmSpecialSave(kKeeperB);
}

void DecideCpuSpecialSave() {
    // On a LAN host keeper 11 is the peer's, armed by his Enter.
    if (g_lanHost) {
        PeerEnterArmsSave();
        return;
    }
    if (!g_ball || !CanArmSpecialSave(kKeeperB)) return;
    const Footballer* k = P(kKeeperB);
    // The save is weighed by the keeper's remaining hit points and then cut to 90 percent. A
    // catching value of 200 at half hit points gives 100, then 90: a shot of 91 arms the skill,
    // one of 90 does not. The 64-bit type keeps the product with hp from overflowing before the
    // division.
    int64_t save = (int64_t)k->catchingValue;
    // A keeper of stamina 0 (a damaged record) has no full hit points to divide by: he
    // counts as fresh.
    const int64_t full = (int64_t)k->stamina * kHpPerStamina;
    if (full != 0) save = save * k->hp / full;
    save = save * 90 / 100;
    if ((int64_t)g_ball->GetImp() > save) ArmSpecialSave(kKeeperB);
}

void ApplyKeeperSkill() {
    const int32_t k = g_duel.keeper;
    const Footballer* f = k == kKeeperA || k == kKeeperB ? P(k) : nullptr;
    const CharacterRecord* r = f ? CharacterOf(k) : nullptr;
    // The gauge is tested again here, so a keeper whose gauge is no longer full gets neither
    // reduction nor cost. The pending flag is cleared in either case.
    if (f && r && f->mp == kFullMp && r->keeperSkill >= 0 && r->keeperSkill < kNoKeeperSkill) {
        const KeeperSkill& s = kKeeperSkills[r->keeperSkill];
        g_specialSave.reduction = s.reduction;
        // Skills without a hit point cost leave hpCost as it was instead of writing 0.
        if (s.hpCost != 0) g_specialSave.hpCost = s.hpCost;
        g_specialSave.mpCost = s.mpCost;
    }
    g_specialSave.costPending = false;
}

void DrawSpecialReadySign() {
    const Footballer* me = P(g_controlled);
    const CharacterRecord* r = g_controlled >= 0 && g_controlled <= kKeeperA ? CharacterOf(g_controlled) : nullptr;
    if (!me || !r || me->mp != kFullMp || r->specialShot == kNoSpecialShot) return;
    g_specialSignFrame += 1;
    if (g_specialSignFrame > 15) g_specialSignFrame = 0;
    Sprite* sign = g_matchEffectSprites[kFxSkillOn];
    if (!sign) return;
    sign->SetPosition(11.0f, 91.0f, -23.0f);
    DepthTestOff overScene(g_device);
    // The counter runs from 0 to 15, so the division picks picture 0 for counts 0 to 6, picture 1
    // for 7 to 13 and picture 2 for 14 and 15.
    if (Drawn()) sign->DrawBlendedFrame(g_device, false, g_specialSignFrame / 7);
}

// Rebuilds every flag from the gauges before drawing; without the reset a ring would stay on after
// its gauge dropped.
void DrawSkillAuras() {
    for (int32_t i = 0; i < kFootballerCount; ++i) {
        g_skillReady[i] = false;
        const Footballer* f = P(i);
        const CharacterRecord* r = CharacterOf(i);
        if (!f || !r || f->mp != kFullMp || r->normalSkill == kNoNormalSkill) continue;
        g_skillReady[i] = true;
    }
    DrawReadySkillAuras();
}

// Looks only at g_skillReady and not at gauges or records, so it can also draw flags that were set
// some other way.
void DrawReadySkillAuras() {
    Lights(false);
    Sprite* aura = g_matchEffectSprites[kFxNormalSkill];
    if (aura) aura->SetEmissive(1.0f, 1.0f, 1.0f);
    bool bound = false;
    for (int32_t i = 0; i < kFootballerCount; ++i) {
        const Footballer* f = P(i);
        if (!f || !g_skillReady[i] || !aura || !Drawn()) continue;
        const Vec3 at = f->GetPosition();
        aura->SetPosition(at.x, at.y, at.z);
        // The steps of 2.1 radians are close to a third of a full turn, which spreads the three
        // rings evenly.
        for (float turn : {0.0f, 2.1f, 4.2f}) {
            aura->SetRotation(0.0f, (float)TimeGetTime() / 750.0f + turn, 0.0f);
            // The first ring drawn binds the texture and all later ones reuse it, across
            // footballers too. Starting with the keep-texture call would draw with whatever was
            // bound before.
            if (bound) {
                aura->DrawBlendedKeepTexture(g_device, true);
            } else {
                aura->DrawBlended(g_device, true);
                bound = true;
            }
        }
    }
    Lights(true);
}

void DrawSpecialShotBanner() {
    const int32_t s = g_specialShooter;
    const bool teamA = s <= kKeeperA;
    // The name's box, then the shooter's face on its end.
    DepthTestOff overScene(g_device);
    if (Sprite* box = g_matchEffectSprites[kFxSkillBox]) {
        box->SetPosition(0.0f, 106.0f, -14.0f);
        box->DrawBlended(g_device, false);
    }
    if (Sprite* face = g_matchUiSprites[teamA ? kUiFacesA : kUiFacesB]) {
        face->SetPosition(teamA ? -6.0f : 6.0f, 106.0f, -13.0f);
        // The face pictures are counted per team, so team B's footballer 6 uses picture 0.
        face->DrawBlendedFrame(g_device, false, teamA ? s : s - kKeeperA - 1);
    }
    // Index 10, the id for no shot, is let through as well, so the name table needs eleven rows.
    if (g_specialShotId >= 0 && g_specialShotId <= kNoSpecialShot)
        DrawRowCentred(g_specialShotNames[g_specialShotId], 149, 95);
}

void DrawSpecialSaveBanner() {
    // Any keeper value other than kKeeperB shows team A's face and position.
    const bool keeperA = g_duel.keeper != kKeeperB;
    DepthTestOff overScene(g_device);
    if (Sprite* box = g_matchEffectSprites[kFxSkillBox]) {
        box->SetPosition(0.0f, 95.0f, -14.0f);
        box->DrawBlended(g_device, false);
    }
    if (Sprite* face = g_matchUiSprites[kUiKeeperFaces]) {
        face->SetPosition(keeperA ? -5.0f : 5.0f, 98.0f, -13.0f);
        face->DrawBlendedFrame(g_device, false, keeperA ? 0 : 1);
    }
    const int16_t id = g_specialSave.skillId;
    if (id >= 0 && id <= 10) DrawRowCentred(g_keeperSkillNames[id], 154, 433);
}

// Each call shrinks the scale by 0.025, so the effect lasts about 40 calls whatever time they
// take. The last call draws nothing: it clears the armed flag and puts the scale back to 1 for the
// next save.
void DrawSpecialSaveEffect(int32_t keeper) {
    Lights(false);
    float& s = g_saveEffectScale;
    if (s > 0.025f) {
        s -= 0.025f;
    } else {
        g_specialSave.armed = false;
        s = 1.0f;
        Lights(true);
        return;
    }
    Sprite* smoke = g_matchEffectSprites[kFxKeeperSmoke];
    const Footballer* k = P(keeper);
    if (smoke && k && Drawn()) {
        const Vec3 at = k->GetPosition();
        smoke->SetPosition(at.x, at.y, at.z);
        smoke->SetEmissive(1.0f, 1.0f, 1.0f);
        smoke->SetRotation(0.0f, -(float)TimeGetTime() / 200.0f, 0.0f);
        // The first layer narrows as it grows taller or deeper along z: at s = 0.5 it is scaled
        // 0.5, 0.5, 1.5. The second keeps its size, fades through its emissive colour and turns
        // the other way at twice the speed.
        smoke->SetScale(s, s, 2.0f - s);
        smoke->DrawBlended(g_device, true);
        smoke->SetEmissive(s, s, s);
        smoke->SetRotation(0.0f, (float)TimeGetTime() / 100.0f, 0.0f);
        smoke->SetScale(1.5f, 1.5f, 0.7f);
        smoke->DrawBlendedKeepTexture(g_device, true);
    }
    Lights(true);
}
