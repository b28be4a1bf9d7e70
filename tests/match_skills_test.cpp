// Magic points and the skills as a player meets them: the gauge filling while his team has
// the ball, the normal skills of a full gauge, the special shot and what it costs the keeper,
// the keeper's special save by Enter or by the computer's judgement, and what a spent shot
// or save leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/page_file.h"
#include "match/shot_duel.h"
#include "match/skills.h"
#include "tests/match_test_pitch.h"
#include "tests/sound_lines.h"
#include "tests/test_globals.h"

namespace {

class MatchSkills : public MatchPitchTest {
protected:
    void SetUp() override {
        MatchPitchTest::SetUp();
        // Footballer i plays record 1 + i: every stat 50, no skill of any kind.
        for (int i = 0; i < kFootballerCount; ++i) {
            CharacterRecord& r = g_characters[1 + i];
            std::fill(r.stats, r.stats + kStatCount, 50);
            r.specialShot = kNoSpecialShot;
            r.normalSkill = kNoNormalSkill;
            r.keeperSkill = kNoKeeperSkill;
            r.cutInPicture = -1;
        }
        for (int i = 0; i < kRosterSize; ++i) {
            g_lineupA[i] = 1 + i;
            g_lineupB[i] = 7 + i;
        }
        g_specialSave = {};
        g_noKeeperSkill = true;
        g_cutIn = {};
        g_cutInShowsKeeper[0] = g_cutInShowsKeeper[1] = 0;
        Global<float>("g_saveEffectScale") = 1.0f;
        Heard();
    }
    CharacterRecord& Rec(int player) { return g_characters[1 + player]; }
    Footballer* F(int i) { return g_footballers[i]; }
    void SetMp(int32_t mp) {
        for (Footballer* f : g_footballers) f->mp = mp;
    }
    std::vector<int32_t> Mp() {
        std::vector<int32_t> out;
        for (Footballer* f : g_footballers) out.push_back(f->mp);
        return out;
    }
    // A kick of an earlier case runs out: a shot is fired only by a player who is not kicking.
    void Settle(int player) {
        for (int i = 0; i < 5 && F(player)->IsKicking(); ++i) F(player)->Act(kActMove, false, 0.0f, 1.0f, 0.0f, g_ball);
        ASSERT_FALSE(F(player)->IsKicking());
    }
    // The shooter's kick from its first frame to the frame the ball leaves his foot.
    void KickThrough(int shooter) {
        for (int i = 0; i < 40 && g_ball->GetOwner() == shooter; ++i)
            F(shooter)->Act(kActKick, false, 0.0f, 1.0f, 0.0f, g_ball);
    }
};

TEST_F(MatchSkills, TheCarrierGainsTwoHisMatesOneAndNobodyPassesTenThousand) {
    const struct {
        int carrier;
        int32_t before;
        int32_t carrierAfter, mateAfter;
    } cases[] = {
        {2, 0, 2, 1}, {2, 9999, 10000, 10000}, {2, 9998, 10000, 9999}, {2, 10000, 10000, 10000},
        {8, 500, 502, 501}, {kKeeperB, 9999, 10000, 10000},
    };
    for (const auto& c : cases) {
        SetMp(c.before);
        Give(c.carrier);
        FillMpGauges();
        const int first = c.carrier < 6 ? 0 : 6, other = 6 - first;
        EXPECT_EQ(F(c.carrier)->mp, c.carrierAfter) << "carrier " << c.carrier << " from " << c.before;
        for (int i = first; i < first + 6; ++i)
            if (i != c.carrier) {
                EXPECT_EQ(F(i)->mp, c.mateAfter) << "mate " << i << " from " << c.before;
            }
        for (int i = other; i < other + 6; ++i) EXPECT_EQ(F(i)->mp, c.before) << "opponent " << i;
    }
    SetMp(100);
    Give(-1);
    FillMpGauges();
    EXPECT_EQ(Mp(), std::vector<int32_t>(12, 100)) << "a free ball fills nobody";
}

// The stats of a full gauge by normal skill, from a record of 50s; 1.3 in single precision
// lies below 1.3, so 50 x 1.3 is 64.
TEST_F(MatchSkills, AFullGaugeChangesTheRecordsStatsByTheNormalSkillAndAnEmptierOneRestoresThem) {
    EXPECT_EQ(ScaleStat(50, 1.3f), 64);
    EXPECT_EQ(ScaleStat(50, 1.6f), 80);
    EXPECT_EQ(ScaleStat(50, 1.2f), 60);
    EXPECT_EQ(ScaleStat(0, 2.0f), 0);
    // speed, dribble, pass, agility, strength, shooting, impact, catching, stamina
    const struct {
        int16_t skill;
        int32_t stats[kStatCount];
    } cases[] = {
        {0, {50, 50, 100, 80, 50, 50, 50, 50, 50}}, {1, {64, 50, 50, 100, 50, 50, 50, 50, 50}},
        {2, {75, 75, 50, 50, 50, 50, 50, 50, 50}},  {3, {50, 50, 50, 50, 50, 50, 50, 50, 50}},
        {4, {64, 64, 50, 64, 50, 50, 50, 50, 50}},  {7, {64, 50, 50, 64, 50, 50, 50, 64, 50}},
        {8, {80, 50, 50, 50, 50, 50, 50, 50, 50}},  {9, {60, 60, 100, 60, 60, 60, 60, 60, 50}},
        {10, {50, 50, 50, 50, 50, 50, 50, 50, 50}},
    };
    for (const auto& c : cases) {
        Rec(1).normalSkill = c.skill;
        F(1)->mp = 10000;
        for (int frame = 0; frame < 3; ++frame) ApplyPassiveSkills();  // nothing accumulates
        int32_t s[kStatCount];
        F(1)->GetStats(s);
        EXPECT_EQ(std::vector<int32_t>(s, s + kStatCount), std::vector<int32_t>(c.stats, c.stats + kStatCount))
            << "normal skill " << c.skill;
        F(1)->mp = 9999;
        ApplyPassiveSkills();
        F(1)->GetStats(s);
        EXPECT_EQ(std::vector<int32_t>(s, s + kStatCount), std::vector<int32_t>(kStatCount, 50))
            << "normal skill " << c.skill << " below a full gauge";
    }
    // The derived values follow: skill 1's speed 64 runs at 64 x 0.015 + 3.5.
    Rec(1).normalSkill = 1;
    F(1)->mp = 10000;
    ApplyPassiveSkills();
    EXPECT_FLOAT_EQ(F(1)->runSpeed, 64 * 0.015f + 3.5f);
}

TEST_F(MatchSkills, GaugeSkillsFillTheTeamOrDrainTheOpponentsToOneButNeverToZero) {
    // Skill 3 fills his team every frame, with or without the ball.
    Rec(2).normalSkill = 3;
    SetMp(9000);
    F(2)->mp = 10000;
    F(0)->mp = 10000;
    Give(9);
    ApplyPassiveSkills();
    EXPECT_EQ(Mp(), (std::vector<int32_t>{10000, 9001, 10000, 9001, 9001, 9001, 9000, 9000, 9000, 9000, 9000, 9000}));

    // Skill 5 only while he holds the ball.
    Rec(2).normalSkill = 5;
    SetMp(9000);
    F(2)->mp = 10000;
    ApplyPassiveSkills();
    EXPECT_EQ(F(3)->mp, 9000) << "without the ball";
    Give(2);
    ApplyPassiveSkills();
    EXPECT_EQ(F(3)->mp, 9001) << "with the ball";

    // Skill 6 drains the opponents while he holds the ball: 2 becomes 1, 1 and 0 stay.
    Rec(2).normalSkill = 6;
    SetMp(0);
    F(2)->mp = 10000;
    F(6)->mp = 2, F(7)->mp = 1, F(8)->mp = 0, F(11)->mp = 10000;
    for (int frame = 0; frame < 5; ++frame) ApplyPassiveSkills();
    EXPECT_EQ(F(6)->mp, 1);
    EXPECT_EQ(F(7)->mp, 1);
    EXPECT_EQ(F(8)->mp, 0);
    EXPECT_EQ(F(11)->mp, 9995);
    EXPECT_EQ(F(3)->mp, 0) << "his own team keeps its gauge";
    Give(-1);
    ApplyPassiveSkills();
    EXPECT_EQ(F(11)->mp, 9995) << "without the ball nobody loses";
}

// A full gauge, a special shot in the record and the ball: the shot's bonuses, its picture,
// the banner of his side and the opposing keeper's hit points, taken at once.
TEST_F(MatchSkills, ASpecialShotArmsTheKickAndHurtsTheKeeperAtOnce) {
    const struct {
        int shooter;
        int16_t shot;
        float speedBonus;
        int32_t impactBonus, picture, keeperLoses;
    } cases[] = {
        {2, 0, 50 * 0.015f * 0.3f, 50, 4, 0},    {2, 1, 50 * 0.015f * 0.5f, 10, 1, 0},
        {2, 3, 0.0f, 50, 3, 0},                  {2, 4, 0.0f, 25, 5, 3000},
        {2, 6, 0.0f, 0, 5, 10000},               {2, 7, 0.0f, 0, 2, 7500},
        {9, 9, 0.0f, 40, 2, 0},                  {9, 6, 0.0f, 0, 5, 10000},
    };
    for (const auto& c : cases) {
        Reset();
        Settle(c.shooter);
        g_cutIn = {};
        Rec(c.shooter).specialShot = c.shot;
        F(c.shooter)->mp = 10000;
        const int keeper = c.shooter < 6 ? kKeeperB : kKeeperA, side = c.shooter < 6 ? 0 : 1;
        F(keeper)->hp = 20000;
        Give(c.shooter);
        Heard();
        StartShotEffect(c.shooter, true);
        EXPECT_TRUE(g_actionRunning && g_specialActive) << "shot " << c.shot;
        EXPECT_EQ(g_actionActor, c.shooter);
        EXPECT_EQ(Heard(), std::vector<std::string>{Played(kSoundPowerUp)});
        EXPECT_TRUE(F(c.shooter)->specialShotArmed);
        EXPECT_FLOAT_EQ(F(c.shooter)->kickSpeedBonus, c.speedBonus) << "shot " << c.shot;
        EXPECT_EQ(F(c.shooter)->impactBonus, c.impactBonus) << "shot " << c.shot;
        EXPECT_EQ(g_actionEffect, c.picture);
        EXPECT_EQ(g_specialShotId, c.shot);
        EXPECT_EQ(g_specialShooter, c.shooter);
        EXPECT_EQ(g_cutIn.trigger[side], 1);
        EXPECT_EQ(g_cutIn.trigger[1 - side], 0);
        EXPECT_EQ(g_cutInShowsKeeper[side], 0);
        EXPECT_EQ(F(keeper)->hp, std::max(0, 20000 - c.keeperLoses)) << "before the ball arrives";
        // The kick spends the gauge and carries the bonuses.
        KickThrough(c.shooter);
        EXPECT_FALSE(F(c.shooter)->specialShotArmed);
        EXPECT_EQ(F(c.shooter)->mp, 7000);
        EXPECT_EQ(g_ball->impact, 50 + c.impactBonus);
        EXPECT_FLOAT_EQ(g_ball->GetSpeed(), F(c.shooter)->kickSpeed + c.speedBonus);
    }
}

TEST_F(MatchSkills, ShotsWithoutAFullGaugeASpecialShotOrAFreeEffectAreOrdinary) {
    Rec(2).specialShot = 6;
    const struct {
        int32_t mp;
        int16_t shot;
        bool running, special;
        const char* what;
    } cases[] = {
        {9999, 6, false, false, "at 9999"},
        {10000, kNoSpecialShot, false, false, "without a special shot"},
        {10000, 6, true, false, "while the effect of a shot still runs"},
        {10000, 6, false, true, "the special shot"},
    };
    for (const auto& c : cases) {
        Reset();
        F(2)->specialShotArmed = false;
        Rec(2).specialShot = c.shot;
        F(2)->mp = c.mp;
        F(kKeeperB)->hp = 20000;
        g_actionRunning = c.running;
        g_actionActor = 4;
        Give(2);
        StartShotEffect(2, true);
        EXPECT_EQ(g_specialActive, c.special) << c.what;
        EXPECT_EQ(F(2)->specialShotArmed, c.special) << c.what;
        EXPECT_EQ(F(kKeeperB)->hp, c.special ? 10000 : 20000) << c.what;
        EXPECT_TRUE(g_actionRunning);
        EXPECT_EQ(g_actionActor, c.running ? 4 : 2) << c.what;
    }
    // A plain shot path never fires one.
    Reset();
    F(2)->specialShotArmed = false;
    Rec(2).specialShot = 6;
    F(2)->mp = 10000;
    StartShotEffect(2, false);
    EXPECT_FALSE(g_specialActive);
    EXPECT_FALSE(F(2)->specialShotArmed);
}

// The shooter loses the ball before his kick reaches it and his next kick is a plain one:
// the spent shot neither strengthens it nor costs him 3000 more.
TEST_F(MatchSkills, ASpecialShotThatNeverReachesTheBallLeavesTheNextKickOrdinary) {
    Rec(2).specialShot = 0;
    F(2)->mp = 10000;
    Give(2);
    StartShotEffect(2, true);
    for (int i = 0; i < 5; ++i) F(2)->Act(kActKick, false, 0.0f, 1.0f, 0.0f, g_ball);
    ASSERT_TRUE(F(2)->IsKicking());
    Give(8);                                                  // taken from his feet mid-kick
    F(2)->Act(kActKick, false, 0.0f, 1.0f, 0.0f, g_ball);  // the kick stops: no ball to kick
    EXPECT_FALSE(F(2)->IsKicking());
    EXPECT_FALSE(F(2)->specialShotArmed);
    EXPECT_EQ(F(2)->kickSpeedBonus, 0.0f);
    EXPECT_EQ(F(2)->impactBonus, 0);
    F(2)->mp = 4000;
    Give(2);
    KickThrough(2);
    EXPECT_EQ(F(2)->mp, 4000) << "an ordinary kick costs nothing";
    EXPECT_EQ(g_ball->impact, 50);
    EXPECT_FLOAT_EQ(g_ball->GetSpeed(), F(2)->kickSpeed);

    // A request that never starts the kick (a dodge came first) spends it too.
    Reset();
    Settle(2);
    F(2)->mp = 10000;
    Give(2);
    StartShotEffect(2, true);
    F(2)->Act(kActDodge, false, 0.0f, 1.0f, 0.0f, g_ball);
    EXPECT_FALSE(F(2)->specialShotArmed);
}

TEST_F(MatchSkills, TheSpecialShotsCostNeverTakesTheGaugeBelowZero) {
    Rec(2).specialShot = 0;
    F(2)->mp = 10000;
    Give(2);
    StartShotEffect(2, true);
    F(2)->Act(kActKick, false, 0.0f, 1.0f, 0.0f, g_ball);
    F(2)->mp = 1200;  // emptied while he kicks
    KickThrough(2);
    EXPECT_EQ(F(2)->mp, 0);
}

class MatchSpecialSave : public MatchSkills {
protected:
    void SetUp() override {
        MatchSkills::SetUp();
        g_duel = {true, true, kKeeperA, kDuelFrames, 0, 0};
    }
    void Enter(bool down) { g_keyDown[kKeyEnter] = down ? 1 : 0; }
};

// Enter in the duel arms keeper 5's save only with exactly 10000 and a keeper skill, once.
TEST_F(MatchSpecialSave, EnterArmsKeeperFivesSaveAtAFullGaugeWithAKeeperSkill) {
    const struct {
        int32_t mp;
        int16_t skill;
        int keeper;
        bool noSkill;
        int32_t mpCost;
        bool armed;
        const char* what;
    } cases[] = {
        {10000, 2, kKeeperA, true, 0, true, "armed"},
        {9999, 2, kKeeperA, true, 0, false, "at 9999"},
        {10000, kNoKeeperSkill, kKeeperA, true, 0, false, "with keeper skill 4"},
        {10000, 2, kKeeperB, true, 0, false, "the other keeper's duel"},
        {10000, 2, kKeeperA, false, 0, false, "a skill already counts"},
        {10000, 2, kKeeperA, true, 3000, false, "a save already taken"},
    };
    for (const auto& c : cases) {
        Reset();
        g_duel = {true, true, c.keeper, kDuelFrames, 0, 0};
        g_specialSave = {};
        g_specialSave.mpCost = c.mpCost;
        g_noKeeperSkill = c.noSkill;
        g_cutIn = {};
        Rec(kKeeperA).keeperSkill = c.skill;
        F(kKeeperA)->mp = c.mp;
        Heard();
        Enter(true);
        DuelInput();
        EXPECT_EQ(g_specialSave.armed, c.armed) << c.what;
        EXPECT_EQ(g_cutIn.trigger[0], c.armed ? 1 : 0) << c.what;
        EXPECT_EQ(g_keyArmed[kArmEnter], c.armed ? 0 : 1) << c.what << ": the latch";
        if (!c.armed) continue;
        EXPECT_EQ(g_cutInShowsKeeper[0], 1);
        EXPECT_FALSE(g_noKeeperSkill);
        EXPECT_TRUE(g_specialSave.costPending);
        EXPECT_EQ(g_specialSave.skillId, 2);
        EXPECT_EQ(Heard(), std::vector<std::string>{Played(kSoundPowerUp)});
    }
    // One press arms once: held on, Enter arms nothing more; let go and pressed again it does.
    Reset();
    g_duel = {true, true, kKeeperA, kDuelFrames, 0, 0};
    g_specialSave = {};
    g_noKeeperSkill = true;
    Rec(kKeeperA).keeperSkill = 0;
    F(kKeeperA)->mp = 10000;
    Enter(true);
    DuelInput();
    ASSERT_TRUE(g_specialSave.armed);
    g_specialSave = {};
    g_noKeeperSkill = true;
    DuelInput();
    EXPECT_FALSE(g_specialSave.armed) << "Enter held on";
    Enter(false);
    DuelInput();
    Enter(true);
    DuelInput();
    EXPECT_TRUE(g_specialSave.armed) << "pressed again";
}

// Catching 80, 10000 hit points, stamina 25: save (80 x 10000 / 10000) x 90 / 100 = 72.
TEST_F(MatchSpecialSave, TheComputersKeeperSavesSpeciallyAgainstAShotAboveNineTenthsOfHisSave) {
    g_duel.keeper = kKeeperB;
    Rec(kKeeperB).keeperSkill = 1;
    const struct {
        int32_t catching, stamina, hp, mp, shot;
        bool armed;
    } cases[] = {
        {80, 25, 10000, 10000, 72, false}, {80, 25, 10000, 10000, 73, true},
        {80, 25, 5000, 10000, 37, true},   {80, 25, 5000, 10000, 36, false},
        {80, 25, 10000, 9999, 100, false}, {80, 0, 123, 10000, 73, true},  // stamina 0: as if fresh
        {80, 0, 123, 10000, 72, false},
    };
    for (const auto& c : cases) {
        g_specialSave = {};
        g_noKeeperSkill = true;
        Footballer* k = F(kKeeperB);
        k->catching = c.catching;
        k->stamina = c.stamina;
        k->DeriveStats();
        k->hp = c.hp;
        k->mp = c.mp;
        g_ball->impact = c.shot;
        DecideCpuSpecialSave();
        EXPECT_EQ(g_specialSave.armed, c.armed) << "shot " << c.shot << " hp " << c.hp << " stamina " << c.stamina;
        if (c.armed) {
            EXPECT_EQ(g_cutInShowsKeeper[1], 1);
        }
    }
    // Keeper skill 4 never arms.
    Rec(kKeeperB).keeperSkill = kNoKeeperSkill;
    g_specialSave = {};
    g_ball->impact = 1000;
    DecideCpuSpecialSave();
    EXPECT_FALSE(g_specialSave.armed);
}

// On a LAN host keeper 11 is the peer's: its Enter arms his save, once per press, and the
// computer's rule never does.
TEST_F(MatchSpecialSave, OnALanHostThePeersEnterArmsKeeperElevensSaveOncePerPress) {
    g_lanHost = true;
    g_duel.keeper = kKeeperB;
    Rec(kKeeperB).keeperSkill = 1;
    F(kKeeperB)->mp = 10000;
    g_ball->impact = 1000;  // would arm the computer's keeper
    g_specialSave = {};
    g_peerSaveKeyArmed = true;
    g_peerEnterPressed = false;
    DecideCpuSpecialSave();
    EXPECT_FALSE(g_specialSave.armed) << "no Enter";
    g_peerEnterPressed = true;
    DecideCpuSpecialSave();
    EXPECT_TRUE(g_specialSave.armed);
    EXPECT_EQ(g_cutInShowsKeeper[1], 1);
    g_specialSave = {};
    DecideCpuSpecialSave();
    EXPECT_FALSE(g_specialSave.armed) << "Enter held on";
    g_peerEnterPressed = false;
    DecideCpuSpecialSave();
    g_peerEnterPressed = true;
    DecideCpuSpecialSave();
    EXPECT_TRUE(g_specialSave.armed) << "pressed again";
    g_lanHost = false;
    g_peerEnterPressed = false;
}

TEST_F(MatchSpecialSave, TheArmedSkillTakesItsReductionAndCostsOnlyAtAFullGauge) {
    const struct {
        int16_t skill;
        int32_t mp, reduction, hpCost, mpCost;
    } cases[] = {
        {0, 10000, 20, 0, 3000}, {1, 10000, 50, 5000, 3000}, {2, 10000, 200, 0, 3000},
        {3, 10000, 200, 40000, 3000}, {3, 9999, 0, 0, 0}, {kNoKeeperSkill, 10000, 0, 0, 0},
    };
    for (const auto& c : cases) {
        g_specialSave = {};
        g_specialSave.costPending = true;
        Rec(kKeeperA).keeperSkill = c.skill;
        F(kKeeperA)->mp = c.mp;
        ApplyKeeperSkill();
        EXPECT_EQ(g_specialSave.reduction, c.reduction) << "skill " << c.skill;
        EXPECT_EQ(g_specialSave.hpCost, c.hpCost) << "skill " << c.skill;
        EXPECT_EQ(g_specialSave.mpCost, c.mpCost) << "skill " << c.skill;
        EXPECT_FALSE(g_specialSave.costPending);
    }
}

// A whole duel with the save armed: the shot is weakened, the keeper pays when it ends, and
// his gauge stops at 0.
TEST_F(MatchSpecialSave, TheDuelWeakensTheShotAndTheKeeperPaysButNotBelowZero) {
    Rec(kKeeperA).keeperSkill = 1;
    Footballer* k = F(kKeeperA);
    k->mp = 10000;
    k->hp = k->stamina * kHpPerStamina;
    const Vec3 at = At(kKeeperA);
    g_ball->SetOwner(-1);
    g_ball->SetPosition(at.x, 20, at.z + 10);
    g_ball->impact = 70;
    g_ball->SetSpeed(10.0f);
    g_ball->lastKicker = 8;
    g_duel = {true, true, kKeeperA, 3, 0, 0};
    Enter(true);
    DuelInput();
    ASSERT_TRUE(g_specialSave.armed);
    RunShotDuel();
    EXPECT_EQ(g_duelGauge[1], 20) << "the shot of 70 less the reduction of 50";
    EXPECT_EQ(g_specialSave.mpCost, 3000);
    k->mp = 1000;  // spent meanwhile
    while (g_duel.active) RunShotDuel();
    EXPECT_EQ(k->mp, 0);
    EXPECT_LE(k->hp, k->stamina * kHpPerStamina - 5000);
    EXPECT_TRUE(g_noKeeperSkill);
}

}  // namespace
