// Platform services under the game: file names, the random generator, the fake clock, the
// trace, the cores the process may use.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/trace.h"
#include "platform/window.h"

namespace {

// Gives the file tests a fresh temporary folder as working directory, holding one mixed-case file,
// so that relative game names resolve against a known disk. Those tests then play three sources
// against each other: the disk alone, bytes registered in memory in front of it, and memory with
// the disk hidden. The random, clock, trace and core tests need no folder. Registered files, the
// trace switch and its lists, the seed, the clock and the core mask outlive a single call, so
// tests set or drain them before they measure.
class GameFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vn-files-XXXXXX";
        dir_ = mkdtemp(tmpl);
        // getcwd returns the buffer it was given on success and null on failure, so comparing with
        // old_ is the check.
        ASSERT_EQ(getcwd(old_, sizeof old_), old_);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        mkdir("GBUI", 0755);
        mkdir("GBUI/Team", 0755);
        FILE* f = fopen("GBUI/Team/Tk2Bg.zef", "w");
        fputs("x", f);
        fclose(f);
    }
    void TearDown() override {
        // Done here and not only in the tests, because a failed ASSERT leaves a test early and
        // would carry its memory files into the next one.
        UseOnlyMemoryGameFiles(false);
        ClearMemoryGameFiles();
        // Step out before deleting the folder; dir_ is an absolute path, so the removal still
        // finds it from here.
        ASSERT_EQ(chdir(old_), 0);
        std::system(("rm -rf " + dir_).c_str());
    }
    std::string dir_;
    char old_[4096];
};

TEST_F(GameFiles, BackslashesAndCaseResolveToTheFileOnDisk) {
    const char* names[] = {"GBUI/Team/Tk2Bg.zef", "gbui\\team\\tk2bg.zef", "GBui/TEAM\\TK2BG.ZEF",
                           "./gbui/team/tk2bg.zef"};
    for (const char* n : names) {
        FILE* f = OpenGameFile(n, "r");
        EXPECT_NE(f, nullptr) << n;
        if (f) fclose(f);
    }
}

TEST_F(GameFiles, AFailedOpenIsTracedByTheNameTheGameGave) {
    g_traceOn = true;
    // Taking the list also empties it, so this drops earlier names and the count of one below
    // belongs to this open alone.
    TraceTakeMissingFiles();
    EXPECT_EQ(OpenGameFile("UI\\nothere.zef", "r"), nullptr);
    auto missing = TraceTakeMissingFiles();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], "missing UI\\nothere.zef");
    EXPECT_TRUE(TraceTakeMissingFiles().empty());
}

TEST_F(GameFiles, NewFilesGoIntoTheExistingFolderWhateverItsCase) {
    // Only GBUI exists on disk. The plain stat below uses that exact spelling, so it passes only
    // if the file landed there and not in a second folder named gbui.
    FILE* f = OpenGameFile("gbui\\new.sav", "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    struct stat st;
    EXPECT_EQ(stat("GBUI/new.sav", &st), 0);
    EXPECT_TRUE(GameFileRename("gbui/new.sav", "GBUI/renamed.sav"));
    EXPECT_TRUE(GameFileExists("gbui/RENAMED.sav"));
}

TEST_F(GameFiles, PermissionStepMakesAReadOnlyFileWritable) {
    chmod("GBUI/Team/Tk2Bg.zef", 0444);
    // Root may write whatever the mode bits say, so the refusal can be expected only from an
    // ordinary user. Mode 2 asks for write access, as in access().
    if (getuid() != 0) {
        EXPECT_FALSE(GameFileAccess("gbui/team/tk2bg.zef", 2));
    }
    EXPECT_TRUE(GameFileMakeReadWrite("gbui/team/tk2bg.zef"));
    struct stat st;
    ASSERT_EQ(stat("GBUI/Team/Tk2Bg.zef", &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_FALSE(GameFileMakeReadWrite("gbui/none.sav"));
}

std::string ReadAll(FILE* f) {
    std::string s;
    // c is an int so that a 0xFF byte stays distinct from EOF. Zero bytes are appended too, so
    // callers compare with a string of explicit length.
    for (int c; (c = fgetc(f)) != EOF;) s += (char)c;
    return s;
}

TEST_F(GameFiles, AMemoryFileShadowsTheDiskForReadingUnderAnySpelling) {
    const char bytes[] = {'a', 'b', 0, 'c', '\n'};  // a zero byte is data like any other
    SetMemoryGameFile("GBUI/Team/Tk2Bg.zef", bytes, sizeof bytes);
    for (const char* n : {"GBUI/Team/Tk2Bg.zef", "gbui\\team\\tk2bg.zef", "./GBui//TEAM/TK2BG.ZEF"}) {
        FILE* f = OpenGameFile(n, "r");
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(ReadAll(f), std::string(bytes, sizeof bytes)) << n;
        // Two back from the end of five bytes is offset 3, the 'c' just after the zero byte; a
        // length taken with strlen would have ended at 2.
        ASSERT_EQ(fseek(f, -2, SEEK_END), 0);
        EXPECT_EQ(ftell(f), 3);
        EXPECT_EQ(fgetc(f), 'c');
        EXPECT_NE(fseek(f, 1, SEEK_END), 0);  // no seeking past the end
        fclose(f);
    }
    // Names nobody registered still come from the disk, or are missing.
    EXPECT_EQ(OpenGameFile("gbui/team/other.zef", "r"), nullptr);
    ClearMemoryGameFiles();
    FILE* f = OpenGameFile("GBUI/Team/Tk2Bg.zef", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), "x");
    fclose(f);
}

TEST_F(GameFiles, AnEmptyMemoryFileExistsAndReadsAsEmpty) {
    // A null pointer with length 0 registers an empty file, which differs from a name never
    // registered, such as par2.sav below.
    SetMemoryGameFile("save\\par.sav", nullptr, 0);
    SetMemoryGameFile("save/name.sav", "", 0);
    for (const char* n : {"save/par.sav", "SAVE/NAME.SAV"}) {
        EXPECT_TRUE(GameFileExists(n)) << n;
        for (int mode : {0, 2, 4, 6}) EXPECT_TRUE(GameFileAccess(n, mode)) << n << " " << mode;
        EXPECT_TRUE(GameFileMakeReadWrite(n)) << n;
        FILE* f = OpenGameFile(n, "r");
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(fgetc(f), EOF);
        // The end-of-file flag is set only by a read that hits the end, so the fgetc has to come
        // first.
        EXPECT_TRUE(feof(f));
        fclose(f);
    }
    EXPECT_FALSE(GameFileExists("save/par2.sav"));
}

TEST_F(GameFiles, AnOpenMemoryFileKeepsItsBytesAndWritesGoToTheDisk) {
    SetMemoryGameFile("ini/setup.ini", "old", 3);
    FILE* reader = OpenGameFile("ini/setup.ini", "r");
    ASSERT_NE(reader, nullptr);
    // Replaces the bytes while a reader is open: that stream must go on giving the old three, and
    // only later opens see the new four.
    SetMemoryGameFile("ini/setup.ini", "new!", 4);
    EXPECT_EQ(ReadAll(reader), "old");
    fclose(reader);

    // Writing is not served from memory: it reaches the disk, while reads still see memory.
    SetMemoryGameFile("gbui/team/tk2bg.zef", "m", 1);
    FILE* writer = OpenGameFile("GBUI/Team/Tk2Bg.zef", "w");
    ASSERT_NE(writer, nullptr);
    fputs("disk", writer);
    fclose(writer);
    FILE* f = OpenGameFile("GBUI/Team/Tk2Bg.zef", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), "m");
    fclose(f);
    // The write becomes readable only once the memory file in front of it is gone.
    ClearMemoryGameFiles();
    f = OpenGameFile("GBUI/Team/Tk2Bg.zef", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), "disk");
    fclose(f);
}

TEST_F(GameFiles, OnlyMemoryHidesTheDiskUntilTurnedOff) {
    SetMemoryGameFile("save/name.sav", "1 2", 3);
    UseOnlyMemoryGameFiles(true);
    g_traceOn = true;
    TraceTakeMissingFiles();
    EXPECT_EQ(OpenGameFile("GBUI\\Team\\Tk2Bg.zef", "r"), nullptr);  // on disk, but not looked at
    EXPECT_EQ(TraceTakeMissingFiles(), std::vector<std::string>{"missing GBUI\\Team\\Tk2Bg.zef"});
    g_traceOn = false;
    EXPECT_FALSE(GameFileExists("GBUI/Team/Tk2Bg.zef"));
    // Mode 0 asks for existence only, so the refusal comes from the hidden disk and not from
    // permissions.
    EXPECT_FALSE(GameFileAccess("GBUI/Team/Tk2Bg.zef", 0));
    EXPECT_TRUE(GameFileExists("save/name.sav"));
    FILE* f = OpenGameFile("save/name.sav", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), "1 2");
    fclose(f);

    UseOnlyMemoryGameFiles(false);
    EXPECT_TRUE(GameFileExists("GBUI/Team/Tk2Bg.zef"));
}

TEST(Random15, FollowsTheClassicSequenceAndStaysIn15Bits) {
    SeedRandom(1);
    // The first five values of the Microsoft C runtime's rand() after srand(1).
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected) EXPECT_EQ(Random15(), e);
    SeedRandom(12345);
    // Each bound starts at the opposite extreme. 200000 draws over 32768 values is about six per
    // value, enough to meet both ends, and the fixed seed makes the outcome repeatable.
    int lo = kRandomMax, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        int v = Random15();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 32767);
}

TEST(Random15, ALockedSeedSurvivesTheStartUpSeeding) {
    LockRandomSeed(7);
    int first = Random15();
    // Locking again restarts the sequence, so the next draw equals first only if the seeding in
    // between is ignored.
    LockRandomSeed(7);
    SeedRandom(999);  // start-up seeds from the clock; a scripted run keeps its own seed
    EXPECT_EQ(Random15(), first);
}

TEST(FakeClock, MovesOnlyWhenAdvanced) {
    UseFakeClock(500);
    EXPECT_TRUE(FakeClockOn());
    EXPECT_EQ(TimeGetTime(), 500u);
    AdvanceFakeClock(25);
    EXPECT_EQ(TimeGetTime(), 525u);
    LocalTime t{2004, 3, 3, 3, 9, 5, 7, 0};
    SetFakeLocalTime(&t);
    EXPECT_EQ(GetLocalTimeNow().year, 2004);
    // Null drops the set date and the real calendar shows again, although the millisecond clock is
    // still the fake one.
    SetFakeLocalTime(nullptr);
    EXPECT_GT(GetLocalTimeNow().year, 2020);
    UseRealClock();
    EXPECT_FALSE(FakeClockOn());
}

TEST(Trace, DrawsBecomeTheLastFrameOnlyWhenPresented) {
    g_traceOn = true;
    // Closes whatever frame was open, so the draw below falls into a new one.
    TraceFramePresented();
    TraceDraw("UI\\a.zef", -1, 1, 2, 3, 0.5f);
    EXPECT_TRUE(TraceLastFrameDraws().empty());
    TraceFramePresented();
    ASSERT_EQ(TraceLastFrameDraws().size(), 1u);
    EXPECT_EQ(TraceLastFrameDraws()[0], "sprite UI\\a.zef slot -1 pos 1 2 3 alpha 0.5");
    // A frame without draws replaces the last one with an empty list; the old sprite does not
    // linger.
    TraceFramePresented();
    EXPECT_TRUE(TraceLastFrameDraws().empty());
    g_traceOn = false;
}

// A process held to some of the machine's cores (taskset, a container, a CI runner) counts
// only those: the raster threads are not more than the cores they can run on.
TEST(UsableCores, AreTheCoresTheProcessIsAllowedNotTheMachines) {
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    std::vector<int> allowed;
    // Allowed core numbers may have gaps, so they are collected and not assumed to run from 0.
    // With cores 2 and 5 allowed, keeping one pins to 2 and keeping two pins to both.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &original)) allowed.push_back(cpu);
    for (size_t keep : {size_t(1), size_t(2)}) {
        // A machine that allows a single core cannot show the two-core case, so that round is
        // passed over.
        if (allowed.size() < keep) continue;
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        for (size_t i = 0; i < keep; ++i) CPU_SET(allowed[i], &narrowed);
        ASSERT_EQ(sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
        EXPECT_EQ(UsableCoreCount(), (int)keep) << "held to " << keep << " of " << allowed.size();
    }
    // Restores the saved mask, or the tests that follow would stay on the narrowed cores.
    ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
    EXPECT_EQ(UsableCoreCount(), (int)allowed.size());
}

}  // namespace
