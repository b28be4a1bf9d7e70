// Each test finds the game as a program of its own would: whatever the tests before it did
// to the game's globals and the platform's state is put back once they end. The test program
// installs the listener (tests/test_main.cpp), so the suite runs alike one test per process
// (CTest) and all tests in one.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/random.h"

// The values of every global registered for the runner, wherever it is defined, to be put
// back later. Pointers are never put back: a global pointer owns what it points to (the
// device made once for the whole run, a screen's sprites), so an old address put back would
// leak what is there now or bring back one already freed. A test that points a global at
// an object of its own puts the old pointer back itself. Left out with them: pointer fields
// of records and the records reached through pointers.
class GlobalsSnapshot {
public:
    GlobalsSnapshot();
    void Restore() const;

private:
    struct Run {  // bytes put back as they were
        uint8_t* at;
        size_t offset;  // in bytes_
        size_t size;
    };
    std::vector<Run> runs_;
    std::vector<uint8_t> bytes_;
};

// The globals and the platform's own state: the clock and the LAN clock, the random
// generator, the trace switch, the text code page, the save folder, the environment and the
// working folder are put back as found; the trace's records, the damaged-file reports, the
// game files held in memory and a fixed local time are forgotten (no test begins with any).
class ProcessSnapshot {
public:
    ProcessSnapshot();
    void Restore() const;

private:
    GlobalsSnapshot globals_;
    bool fakeClock_, realLanClock_;
    uint32_t clockMs_;
    RandomGenerator random_;
    bool traceOn_;
    CodePage codePage_;
    std::string saveFolder_, workDir_;
    std::map<std::string, std::string> environment_;
};

// Takes a snapshot as each test suite and each test starts, and restores it as it ends
// (after the fixture's TearDown and TearDownTestSuite).
class EachTestAlone : public ::testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const ::testing::TestSuite&) override;
    void OnTestSuiteEnd(const ::testing::TestSuite&) override;
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    std::vector<ProcessSnapshot> taken_;
};
