// Saves killed at random moments: the slot and the profile always read back as one of the
// two states being saved, never a name of one with the par file of the other.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "data/profile.h"
#include "platform/clock.h"
#include "tests/save_test_util.h"
#include "tests/scratch_dir.h"

namespace {

std::string ReadFile(const char* p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SavedBytes {
    std::string slotName, slotPar, profileName, profilePar;
};

SavedBytes ReadSaved() {
    return {ReadFile("save/name.sav"), ReadFile("save/par.sav"), ReadFile("save/ini/name.sav"),
            ReadFile("save/ini/par.sav")};
}

// Two stories that differ in every file of both pairs.
void SetStory(int which) {
    const char* names[2] = {"Alpha ", "Bravo "};
    std::memcpy(g_heroName, names[which], 6);
    for (int i = 0; i < 9; ++i) g_heroBaseStats[i] = which ? 90 - i : 10 + i;
    g_heroSpecialShot = (int16_t)(which ? 7 : 2);
    g_heroNormalSkill = (int16_t)(which ? 1 : 9);
    g_heroKeeperSkill = (int16_t)(which ? 3 : 0);
    g_heroPosition = which ? 4 : 1;
    g_storyScore = which ? 5000 : 120;
    g_equippedItemRow = which ? 4 : 1;
    g_equippedItemColumn = which ? 4 : 2;
    g_chapterId = which ? 5 : 3;
    g_optionDifficulty = which ? 2 : 0;
    g_storyDifficulty = which ? 0 : 2;
    for (int i = 0; i < 10; ++i) g_lanOwnLineup[i] = which ? 60 + i : 20 + i;
}

TEST(SaveKill, AKillAtAnyMomentOfASaveLeavesOneWholeStateInBothPairs) {
    ScratchDir dir("vn_save_kill_", "save/ini");
    const LocalTime t = KnownSaveTime();
    SetFakeLocalTime(&t);  // the time of saving is in the par file: keep the bytes fixed

    SavedBytes state[2];
    for (int which : {1, 0}) {
        SetStory(which);
        ASSERT_TRUE(SaveGameSlot(0));
        ASSERT_TRUE(SaveCurrentProfile());
        state[which] = ReadSaved();
    }
    ASSERT_NE(state[0].slotPar, state[1].slotPar);

    // Kills spread over the first few saves of each run, however fast this disk is.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        SetStory(i % 2);
        SaveGameSlot(0);
        SaveCurrentProfile();
    }
    const auto perSaveUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 10;
    std::mt19937 rng(20261219);
    std::uniform_int_distribution<long> delayUs(0, 3 * perSaveUs + 200);
    int seen[2] = {0, 0};
    int onDisk = 1;  // the last of the ten
    for (int trial = 0; trial < 100; ++trial) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int which = 1 - onDisk;; which = 1 - which) {
                SetStory(which);
                SaveGameSlot(0);
                SaveCurrentProfile();
            }
        }
        usleep((useconds_t)delayUs(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        // What the next start-up finds.
        RecoverInterruptedSaves();
        const SavedBytes now = ReadSaved();
        const bool slotA = now.slotName == state[0].slotName && now.slotPar == state[0].slotPar;
        const bool slotB = now.slotName == state[1].slotName && now.slotPar == state[1].slotPar;
        const bool profileA = now.profileName == state[0].profileName && now.profilePar == state[0].profilePar;
        const bool profileB = now.profileName == state[1].profileName && now.profilePar == state[1].profilePar;
        ASSERT_TRUE(slotA || slotB) << "trial " << trial << ": slot 0 is a mix: " << now.slotName << "| "
                                    << now.slotPar;
        ASSERT_TRUE(profileA || profileB) << "trial " << trial << ": the profile is a mix: " << now.profileName
                                          << "| " << now.profilePar;
        ++seen[slotB ? 1 : 0];
        onDisk = slotB ? 1 : 0;
        ScanSaveSlots();
        ASSERT_EQ(g_slotUsed[0], 1) << "trial " << trial;
        ASSERT_EQ(g_slotScore[0], slotB ? 5000 : 120);
    }
    // The kills fell on both sides of the saves.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    SetFakeLocalTime(nullptr);
}

}  // namespace
