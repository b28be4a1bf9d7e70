// Magic points and the skills they pay for: the gauge that fills while a team holds the
// ball, the normal skills a full gauge lights every frame, the special shot with its
// bonuses and its cost to the opposing keeper, the keeper's special save, and the signs
// drawn for them (ready sign, auras, the two name banners, the save's smoke).
#pragma once
#include <cstdint>

struct CharacterRecord;

constexpr int32_t kFullMp = 10000;
constexpr int16_t kNoSpecialShot = 10, kNoNormalSkill = 10, kNoKeeperSkill = 4;
constexpr int32_t kSpecialSaveMp = 3000;

extern int32_t g_specialShotId;   // the special shot in use
extern int32_t g_specialShooter;  // and who fired it
extern int32_t g_actionEffect;    // the picture of the running special shot
// Per side (0 team A, 1 team B): the banner shows the keeper (a special save) rather than a
// shooter, and the shooter a side's banner was started for.
extern uint8_t g_cutInShowsKeeper[2];
extern int32_t g_cutInShooter[2];
extern bool g_skillReady[12];  // the normal skill is lit this frame

// The character record of footballer i (team A's line-up for 0 to 5, team B's for 6 to 11);
// nullptr for a line-up entry outside the table.
const CharacterRecord* CharacterOf(int32_t player);

// The carrier gains 2 a frame, his team-mates 1, nobody beyond 10000.
void FillMpGauges();
// Every footballer's stats from his record, changed by his normal skill while his gauge is
// full; nothing accumulates from frame to frame.
void ApplyPassiveSkills();
void ApplyNormalSkillEffect(int32_t player, int32_t character);
void ApplyBaseStats(int32_t player, int32_t character);
// A stat times a skill's factor, truncated as the game has it: the single-precision factor
// widened, so 50 x 1.3 gives 64.
int32_t ScaleStat(int32_t stat, float factor);

// The start of a shot's effect when none runs: the ring for every shot, and with `special`,
// a full gauge and a special shot in the record, the special shot itself.
void StartShotEffect(int32_t shooter, bool special);
void ActivateSpecialShot(int32_t shooter);

// The special save: keeper 5 by the local human's Enter during the duel, keeper 11 of the
// computer by the shot's power against his save; the duel applies the armed skill.
bool CanArmSpecialSave(int32_t keeper);
void ArmSpecialSave(int32_t keeper);
void DuelEnterArmsSave();
// Keeper 11 on a LAN host: the peer's Enter arms the save once per press.
void PeerEnterArmsSave();
void DecideCpuSpecialSave();
void ApplyKeeperSkill();

void DrawSpecialReadySign();
void DrawSkillAuras();
// The three rings around every footballer whose g_skillReady is set.
void DrawReadySkillAuras();
void DrawSpecialShotBanner();
void DrawSpecialSaveBanner();
void DrawSpecialSaveEffect(int32_t keeper);
