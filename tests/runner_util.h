// Runs scripts through the headless game, as a player would play it, and collects its output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/core_test_device.h"

struct HeadlessRun {
    int exitCode = -1;
    std::string output;                // everything the runner printed
    std::vector<std::string> lines;    // the same, line by line
    // The value of "NAME=VALUE" lines printed for name (the last one); empty when absent.
    std::string Value(const std::string& name) const;
    bool HasLine(const std::string& line) const;
};

// A run's printed lines.
using Lines = std::vector<std::string>;
// The lines printed after the k-th "g_framesRun=" line (a script's print of g_framesRun marks
// each step), up to the next one.
Lines Block(const HeadlessRun& r, int k);
bool Has(const Lines& lines, const std::string& line);
// Every value printed for a name, in order.
Lines Values(const HeadlessRun& r, const std::string& name);

// A shell command's exit code and what it printed on standard output (add 2>&1 for errors).
struct CommandRun {
    int exitCode = -1;
    std::string output;
};
CommandRun RunCommand(const std::string& cmd);

// The road a player takes from start-up through the logos and the title's exhibition item
// to team select's first pick, as a script fragment.
extern const char kRoadToTeamSelect[];
// From start-up through the title's new-story item into new-player creation, its fade over;
// and on through creation's Enter and chapter 1's card (by a click) to the intro's first
// page, its fade over.
extern const char kRoadToCreation[];
extern const char kRoadToChapterOneIntro[];
// From start-up through the title's load item into the load screen, its slot panels scaled in.
extern const char kRoadToLoadScreen[];

// extraArgs are passed on (e.g. "--seed 7" or "--data DIR").
HeadlessRun RunHeadless(const std::string& script, const std::string& extraArgs = "");

// Two copies of the game on one machine, as two players on two machines of one network: each
// runs its own script with a scratch save folder of its own, both on a UDP port of this run's
// own (VARNELIA_LAN_PORT, so tests run side by side) with discovery kept on the loopback
// broadcast, and with the fake clock paced (--pace kTwoCopyPace) so a frame count in one
// script means about the same real time in the other. extraArgs go to both copies;
// RunTwoHeadlessEach gives each copy its own (a --saves folder of its own, for instance).
constexpr int kTwoCopyPace = 10;
struct TwoCopyRun {
    HeadlessRun host, client;
};
TwoCopyRun RunTwoHeadless(const std::string& hostScript, const std::string& clientScript,
                          const std::string& extraArgs = "");
TwoCopyRun RunTwoHeadlessEach(const std::string& hostScript, const std::string& hostArgs,
                              const std::string& clientScript, const std::string& clientArgs);
// The same with each copy on a port of its own (a relay between them listens on the client's).
TwoCopyRun RunTwoHeadlessOnPorts(const std::string& hostScript, const std::string& hostArgs,
                                 const std::string& clientScript, const std::string& clientArgs,
                                 uint16_t hostPort, uint16_t clientPort);
// One copy started in the background on a port, its output read line by line as it comes,
// and killed without warning on request (a machine that dies mid-match).
class BackgroundHeadless {
public:
    BackgroundHeadless(const std::string& script, uint16_t port, const std::string& extraArgs = "");
    ~BackgroundHeadless();
    // Reads output until a line equal to `line` has come (true) or the copy has ended.
    bool WaitForLine(const std::string& line);
    void Kill();

private:
    int pid_ = -1;
    int out_ = -1;
    std::string script_;
    std::string pending_;
};
// A UDP port no socket holds right now.
uint16_t FreeLanPort();

// Script fragments of the LAN road as a player goes: from start-up through the title's LAN
// item into the LAN menu (open input); and from there, for each copy, into team setup with
// open input (the host waits for the client's join and starts, the client joins the first
// host listed and follows the host's start).
extern const char kRoadToLanMenu[];
extern const char kLanHostRoadToTeamSetup[];
extern const char kLanClientRoadToTeamSetup[];

// A screenshot the runner wrote: a PNG of stored deflate blocks with unfiltered RGB rows.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top first
    // False for a missing or cut-short file, or one not the screen's width.
    bool Load(const std::string& path);
    Rgb At(int x, int y) const { return PixelAt(rgb, x, y); }
    // How many pixels of a rectangle satisfy a test.
    template <class Test>
    int Count(int left, int top, int right, int bottom, Test test) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += test(At(x, y));
        return n;
    }
};

// A fresh copy of the generated data set in a temporary folder (for runs that write saves).
std::string CopyDataSet();
