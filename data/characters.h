// The character table: every footballer the game knows, rebuilt from fixed data, the
// hero's profile and the story score; plus the five score ranks that pick the upgrades.
#pragma once
#include <cstdint>

struct CharacterRecord {
    int32_t nameIndex;          // entry of g_names
    int32_t stats[9];           // speed, dribble, pass, agility, strength, shooting, impact, catching, stamina
    const char* modelPath;      // "Story\leo.zef"
    const char* facePath;       // "dlg/leo/leo1.bmp"
    const char* smallFacePath;  // "dlg/leo/leo10.bmp"
    int32_t position;           // 1 forward, 2 midfielder, 3 defender, 4 goalkeeper
    int16_t specialShot;        // 0 to 9, 10 none
    int16_t normalSkill;        // 0 to 9, 10 none
    int16_t keeperSkill;        // 0 to 3, 4 none
    int32_t teamAHp;            // full = stamina * 400
    int32_t teamAMp;            // 0 to 10000
    int32_t teamBHp;
    int32_t teamBMp;
    int32_t cutInPicture;       // 0 to 20, -1 none
};

// Indices of the stats inside CharacterRecord::stats (and g_heroBaseStats, g_itemBonus).
enum StatIndex {
    kStatSpeed, kStatDribble, kStatPass, kStatAgility, kStatStrength, kStatShooting,
    kStatImpact, kStatCatching, kStatStamina, kStatCount
};

constexpr int kCharacterCount = 121;  // 0 the hero, 1 to 89 fixed, 90 to 120 upgraded copies
extern CharacterRecord g_characters[kCharacterCount];

// Score ranks of g_storyScore, compared as signed integers (a negative score is rank D).
enum ScoreRank : int32_t { kRankD, kRankC, kRankB, kRankA, kRankS };
constexpr int32_t kRankCMinScore = 100;
constexpr int32_t kRankBMinScore = 1500;
constexpr int32_t kRankAMinScore = 4000;
constexpr int32_t kRankSMinScore = 9999;
ScoreRank RankOfScore(int32_t score);

// One row of the fixed roster data, records 1 to 120.
struct FixedCharacter {
    int32_t record;       // the record it fills (kept in the row so the table can be checked)
    int32_t nameIndex;
    int32_t stats[9];
    const char* asset;    // forms the three picture and model paths
    int32_t face;         // face number of facePath
    int32_t position;
    int16_t specialShot, normalSkill, keeperSkill;
    int32_t cutInPicture;
};
constexpr int kFixedCharacterCount = 120;
extern const FixedCharacter g_fixedCharacters[kFixedCharacterCount];

// Rebuilds all 121 records; every hit and magic point becomes 0.
void BuildCharacterTable();
