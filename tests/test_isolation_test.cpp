// What the test program puts back after each test, and what it leaves to the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "audio/sound_bank.h"
#include "core/app.h"
#include "data/characters.h"
#include "data/rosters.h"
#include "frontend/team_setup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/trace.h"
#include "tests/test_globals.h"
#include "tests/test_isolation.h"

namespace {

// Changes one plain global, one array element and one record field beside three pointers, then
// expects the first group back and the pointers still changed. The checks are EXPECT and not
// ASSERT, so the lines at the end that put pointers back are reached even when a check fails.
TEST(GlobalsSnapshot, PutsBackValuesAndRecordFieldsButNoPointer) {
    const int32_t token = g_token, lineup = g_lineupA[3], hp = g_characters[7].teamAHp;
    const char* modelPath = g_characters[7].modelPath;
    SoundBank* bank = g_soundBank;
    Texture*& portrait = Global<TeamPortrait[10]>("g_teamAPortraits")[2].texture;
    // Restore leaves this pointer alone, so keepPortrait puts it back when the test's scope ends.
    PutBack keepPortrait{portrait};
    const GlobalsSnapshot snapshot;

    g_token = token + 1;
    g_lineupA[3] = lineup + 1;
    g_characters[7].teamAHp = hp + 1;
    static const char otherPath[] = "Story\\other.zef";
    SoundBank otherBank;
    g_characters[7].modelPath = otherPath;
    g_soundBank = &otherBank;
    // The address serves only as a recognisable value to compare; nothing here reads a Texture
    // through it.
    portrait = reinterpret_cast<Texture*>(&otherBank);
    snapshot.Restore();

    EXPECT_EQ(g_token, token);
    EXPECT_EQ(g_lineupA[3], lineup);
    EXPECT_EQ(g_characters[7].teamAHp, hp);
    // What a pointer owns is the test's to put back.
    EXPECT_EQ(g_characters[7].modelPath, otherPath);
    EXPECT_EQ(g_soundBank, &otherBank);
    EXPECT_EQ(portrait, reinterpret_cast<Texture*>(&otherBank));
    g_characters[7].modelPath = modelPath;
    // otherBank dies with this scope, so the global must stop pointing at it first.
    g_soundBank = bank;
}

TEST(ProcessSnapshot, PutsBackTheClockTheGeneratorTheEnvironmentAndTheWorkingFolder) {
    const bool fake = FakeClockOn();
    const uint32_t ms = TimeGetTime();
    SeedRandom(41);
    const int next = Random15();
    // Seeded again after the draw, so the snapshot holds a generator whose next number is the
    // known one.
    SeedRandom(41);
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    // Absent when the snapshot is taken, so Restore has to remove the variable and not merely
    // reset its value. HOME below covers a variable whose value changed.
    unsetenv("VN_ISOLATION_PROBE");
    const ProcessSnapshot snapshot;

    UseFakeClock(ms + 5000);
    LockRandomSeed(3);
    setenv("VN_ISOLATION_PROBE", "1", 1);
    setenv("HOME", "/nowhere", 1);
    ASSERT_EQ(chdir("/"), 0);
    g_traceOn = !g_traceOn;
    TraceSound("play 1 0");
    ReportDamagedGameFile("ui/probe.zef", "empty");
    SetMemoryGameFile("ui/probe.zef", "x", 1);
    snapshot.Restore();

    EXPECT_EQ(FakeClockOn(), fake);
    // A real clock moves on between the two readings, so the time can be compared only under a
    // fake one.
    if (fake) {
        EXPECT_EQ(TimeGetTime(), ms);
    }
    EXPECT_EQ(Random15(), next) << "seeded as before and no longer locked";
    // Seeding again with 41 must give the same number, which would fail if the lock on seed 3 were
    // still in force.
    SeedRandom(41);
    EXPECT_EQ(Random15(), next);
    EXPECT_EQ(std::getenv("VN_ISOLATION_PROBE"), nullptr);
    EXPECT_EQ(std::getenv("HOME") ? std::getenv("HOME") : "", home);
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_EQ(std::string(after), std::string(before));
    // The trace and the reports start empty, and the same fault is said again.
    EXPECT_TRUE(TraceTakeSounds().empty());
    EXPECT_TRUE(TakeDamagedFileReports().empty());
    EXPECT_FALSE(GameFileExists("ui/probe.zef"));
    // The same file and reason as before the restore: it must count as a new report, so the memory
    // of what was already reported has to be gone too.
    ReportDamagedGameFile("ui/probe.zef", "empty");
    EXPECT_EQ(TakeDamagedFileReports().size(), 1u);
}

}  // namespace
