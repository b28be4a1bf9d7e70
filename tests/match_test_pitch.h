// A pitch for the match's logic tests: twelve footballers with plain abilities on their
// formation spots, a free ball at the centre, the sounds heard through the trace, and the
// match state as a fresh kick-off finds it, on the fake clock as a scripted run plays it (a
// match frame times itself and leaves the next one undrawn when it took long, so on the real
// clock a slow build would see other frames). The footballers, the ball and the sound bank
// found in the globals are put back afterwards (the test program puts back the rest).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "core/app.h"
#include "data/characters.h"
#include "data/rosters.h"
#include "lan/lan_state.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/formation.h"
#include "match/match_controls.h"
#include "match/match_state.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/trace.h"
#include "tests/test_globals.h"

class MatchPitchTest : public ::testing::Test {
protected:
    PutBack<SoundBank*> foundBank_{g_soundBank};
    PutBack<Ball*> foundBall_{g_ball};
    PutBack<decltype(g_footballers)> foundFootballers_{g_footballers};

    void SetUp() override {
        g_soundBank = &bank_;
        g_traceOn = true;
        UseFakeClock(TimeGetTime());
        g_ball = new Ball();
        for (int i = 0; i < kFootballerCount; ++i) g_footballers[i] = MakeFootballer(i, 50);
        InitFormationSlots();
        AssignFormation(1, true);
        AssignFormation(1, false);
        PlaceFormation();
        SeedRandom(7);
        Reset();
    }
    void TearDown() override {
        for (Footballer* f : g_footballers) delete f;
        delete g_ball;
    }

    // Every ability the same value; id and facing set as the match load leaves them.
    static Footballer* MakeFootballer(int id, int32_t ability) {
        Footballer* f = new Footballer();
        int32_t stats[kStatCount];
        for (int32_t& s : stats) s = ability;
        f->SetStats(stats);
        f->DeriveStats();
        f->SetId(id);
        // Hit points start full for his stamina, which must therefore be set first.
        f->hp = f->stamina * kHpPerStamina;
        return f;
    }
    void SetPass(int i, int32_t pass) {
        g_footballers[i]->pass = pass;
        // Values computed from the stats would otherwise still rest on the old pass.
        g_footballers[i]->DeriveStats();
    }

    void Reset() {
        TraceTakeSounds();
        std::memset(g_keyDown, 0, sizeof g_keyDown);
        std::memset(g_keyArmed, 1, sizeof g_keyArmed);
        g_leftClickArmed = g_rightClickArmed = g_f1Armed = g_oArmed = 1;
        g_leftButton = g_rightButton = g_doubleClick = 0;
        g_mouseX = g_mouseY = 0;
        g_fading = 0;
        g_nextToken = 0;
        g_token = 10;
        g_developerMode = 0;
        g_exhibitionMatch = g_friendlyMatch = g_chapterMatch = 0;
        g_lanHost = g_lanClient = false;
        g_goals.teamB = g_goals.teamA = 0;
        g_goalScored = false;
        g_restart = {};
        g_pendingToken = 0;
        g_scorer = 0;
        g_duelShooter = 0;
        g_duel = {};
        g_keeperPause = 0;
        g_clock.frame = g_clock.seconds = g_clock.minutes = 0;
        g_firstHalf = true;
        g_halfFlags.halfTime = g_halfFlags.fullTime = false;
        g_controlled = 0;
        g_peerPlayer = -1;
        controlledAction_ = 1;
        inputMoving_ = false;
        g_inputAngle = 0.0f;
        g_pickTarget = {};
        g_kickAngle = 0.0f;
        g_kickPower = 1.0f;
        g_kickCharge = 0.0f;
        charging_ = chargeRelease_ = g_passRequest = g_shotRequest = false;
        g_passTarget = -1;
        g_actionRunning = false;
        g_specialActive = false;
        for (int i = 0; i < kFootballerCount; ++i) {
            g_dodgePending[i] = g_fallFlag[i] = false;
            g_emotion[i] = g_emotionTimer[i] = 0;
        }
        keeperTimer_[0] = keeperTimer_[1] = 0;
        if (g_ball) {
            g_ball->pickupLock = 0;
            g_ball->SetOwner(-1);
            g_ball->lastKicker = -1;
        }
    }

    void PlaceBall(float x, float y, float z) { g_ball->SetPosition(x, y, z); }
    // An owner of -1 frees the ball.
    void Give(int owner) {
        g_ball->pickupLock = 0;
        g_ball->SetOwner(owner);
    }
    void Put(int i, float x, float z) { g_footballers[i]->SetPosition(x, 0.0f, z); }
    Vec3 At(int i) const { return g_footballers[i]->GetPosition(); }
    // Taking the sounds empties the trace, so a call with its result ignored discards what was
    // heard earlier.
    std::vector<std::string> Heard() { return TraceTakeSounds(); }

    // The controls' own state.
    int32_t& controlledAction_ = Global<int32_t>("g_controlledAction");
    bool& inputMoving_ = Global<bool>("g_inputMoving");
    bool& charging_ = Global<bool>("g_charging");
    bool& chargeRelease_ = Global<bool>("g_chargeRelease");
    int32_t (&keeperTimer_)[2] = Global<int32_t[2]>("g_keeperTimer");
    SoundBank bank_;
};
