// The character table: the fixed roster data, the hero's record and the rank upgrades.
#include "data/characters.h"

#include <cctype>
#include <string>

#include "core/named_globals.h"
#include "data/items.h"
#include "data/profile.h"

// Rebuilds the roster in place, in an order that matters: defaults, the hero from the profile
// globals, fixed rows into records 1 to 120, then the rank's copies over base records. The copies
// read records the fixed rows have just filled, and rewriting those rows first undoes the upgrades
// of an earlier rank.
CharacterRecord g_characters[kCharacterCount];

const FixedCharacter g_fixedCharacters[kFixedCharacterCount] = {
#include "data/character_table.inc"
};

VN_GLOBALS(VN_RECORD(g_characters, VN_FIELD(CharacterRecord, nameIndex), VN_FIELD(CharacterRecord, stats),
                     VN_FIELD(CharacterRecord, modelPath), VN_FIELD(CharacterRecord, facePath),
                     VN_FIELD(CharacterRecord, smallFacePath), VN_FIELD(CharacterRecord, position),
                     VN_FIELD(CharacterRecord, specialShot), VN_FIELD(CharacterRecord, normalSkill),
                     VN_FIELD(CharacterRecord, keeperSkill), VN_FIELD(CharacterRecord, teamAHp),
                     VN_FIELD(CharacterRecord, teamAMp), VN_FIELD(CharacterRecord, teamBHp),
                     VN_FIELD(CharacterRecord, teamBMp), VN_FIELD(CharacterRecord, cutInPicture)));

namespace {

// Both are record indices. A rank with fewer than nine pairs ends at a source of 0, which is free
// to mark the end because record 0 is the hero.
struct RankUpgrade {
    int32_t source, base;
};
constexpr int kMaxUpgrades = 9;
const RankUpgrade kRankUpgrades[5][kMaxUpgrades] = {
#include "data/rank_upgrades.inc"
};

// The three paths of each fixed record, made once from its asset name. The model file
// takes the asset in lower case ("KK" has "Story\kk.zef" but "dlg/KK/KK1.bmp").
struct CharacterPaths {
    std::string model, face, smallFace;
};

// Records keep c_str() pointers into this static array, so its strings must not change once made.
const CharacterPaths* FixedPaths() {
    static CharacterPaths paths[kFixedCharacterCount];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < kFixedCharacterCount; ++i) {
            const FixedCharacter& f = g_fixedCharacters[i];
            std::string asset = f.asset, lower = f.asset;
            // tolower is undefined for negative values, hence the cast to unsigned char.
            for (char& c : lower) c = (char)std::tolower((unsigned char)c);
            paths[i].model = "Story\\" + lower + ".zef";
            paths[i].face = "dlg/" + asset + "/" + asset + std::to_string(f.face) + ".bmp";
            paths[i].smallFace = "dlg/" + asset + "/" + asset + "10.bmp";
        }
        made = true;
    }
    return paths;
}

}  // namespace

// Tests from the highest threshold down, so the first that fits wins: 1500 gives rank B, 1499 rank
// C.
ScoreRank RankOfScore(int32_t score) {
    if (score >= kRankSMinScore) return kRankS;
    if (score >= kRankAMinScore) return kRankA;
    if (score >= kRankBMinScore) return kRankB;
    if (score >= kRankCMinScore) return kRankC;
    return kRankD;
}

// Needs the profile globals, g_storyScore and the item bonus table filled beforehand.
void BuildCharacterTable() {
    // 1. Defaults; facePath is set for every record below.
    for (CharacterRecord& r : g_characters) {
        r.modelPath = "Story\\host.zef";
        r.smallFacePath = "dlg/host/host10.bmp";
        r.teamAHp = r.teamAMp = r.teamBHp = r.teamBMp = 0;
        r.cutInPicture = -1;
    }

    // 2. The hero.
    CharacterRecord& hero = g_characters[0];
    hero.nameIndex = 0;
    hero.facePath = "dlg/host/host1.bmp";
    hero.smallFacePath = "dlg/host/host10.bmp";
    for (int s = 0; s < kStatCount; ++s) hero.stats[s] = g_heroBaseStats[s];
    hero.position = g_heroPosition;
    hero.specialShot = g_heroSpecialShot;
    hero.normalSkill = g_heroNormalSkill;
    hero.keeperSkill = g_heroKeeperSkill;
    hero.modelPath = "Story\\host.zef";
    hero.cutInPicture = 0;
    // Sets the stats afresh as base plus bonus, so repeated calls do not add the bonus twice.
    ApplyEquippedItem();

    // 3. The fixed records.
    const CharacterPaths* paths = FixedPaths();
    for (int i = 0; i < kFixedCharacterCount; ++i) {
        const FixedCharacter& f = g_fixedCharacters[i];
        // Row i fills record i + 1, as record 0 is the hero.
        CharacterRecord& r = g_characters[i + 1];
        r.nameIndex = f.nameIndex;
        for (int s = 0; s < kStatCount; ++s) r.stats[s] = f.stats[s];
        r.modelPath = paths[i].model.c_str();
        r.facePath = paths[i].face.c_str();
        r.smallFacePath = paths[i].smallFace.c_str();
        r.position = f.position;
        r.specialShot = f.specialShot;
        r.normalSkill = f.normalSkill;
        r.keeperSkill = f.keeperSkill;
        if (f.cutInPicture != -1) r.cutInPicture = f.cutInPicture;
    }

    // 4. The stronger team-mates of the current rank replace their base records whole.
    for (const RankUpgrade& u : kRankUpgrades[RankOfScore(g_storyScore)]) {
        if (u.source == 0) break;
        // Copies name, paths and skills along with the stats; the source record stays as it was.
        g_characters[u.base] = g_characters[u.source];
    }
}
