// varnelia-headless: the same game with the offscreen video driver, silent audio, a fake
// clock that advances 25 ms whenever the loop finds no message, and input from a script.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/app.h"
#include "core/game_folders.h"
#include "core/named_globals.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/random.h"
#include "platform/trace.h"
#include "platform/window.h"

namespace {

struct Command {
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
};

std::istream* g_in = nullptr;
std::deque<Command> g_pending;  // primitive steps of the command being run
std::string g_startDir;
int g_lineNo = 0;
bool g_finished = false;

// The command waiting for frames, if any.
enum class Wait { None, Frames, Until };
Wait g_wait = Wait::None;
uint64_t g_waitTarget = 0;  // Frames: g_framesRun to reach; Until: the frame limit
Command g_untilCmd;

// Frame pacing statistics for "stats".
uint64_t g_statFrames = 0;
uint64_t g_statIdlePasses = 0;  // times the loop found no message (one RunFrame each)
bool g_statFrameSeen = false;
uint32_t g_statLastMs = 0;
double g_statMinGap = 1e9, g_statMaxGap = 0.0;
uint32_t g_statStartMs = 0;

// Pixels are made only for the frames a screenshot reads, unless every frame is asked for.
bool g_rasterAll = false;

// --pace N: the fake clock runs at most N times as fast as real time (0: as fast as frames
// go), so two copies talking over the network stay within reach of each other.
int g_pace = 0;
uint32_t g_paceFakeStart = 0, g_paceRealStart = 0;

void KeepPace() {
    if (g_pace <= 0 || !FakeClockOn()) return;
    const uint32_t fakeMs = TimeGetTime() - g_paceFakeStart;
    const uint32_t realMs = LanClockMs() - g_paceRealStart;
    const uint32_t dueMs = fakeMs / (uint32_t)g_pace;
    if (dueMs > realMs) std::this_thread::sleep_for(std::chrono::milliseconds(dueMs - realMs));
}

void Fail(int code, const Command& c, const std::string& why) {
    std::fprintf(stdout, "script line %d: %s\n", c.line, why.c_str());
    std::fflush(stdout);
    std::exit(code);
}

void Out(const std::string& s) {
    std::fputs(s.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int ArgInt(const Command& c, size_t i) {
    if (i >= c.args.size()) Fail(2, c, "missing argument for " + c.verb);
    char* end = nullptr;
    long v = std::strtol(c.args[i].c_str(), &end, 10);
    if (*end) Fail(2, c, "not a number: " + c.args[i]);
    return (int)v;
}

void Post(uint32_t message, uintptr_t w = 0, intptr_t l = 0) { PostInputMsg(Msg{message, w, l}); }

void PostMouse(int x, int y) {
    Post(kMsgMouseMove, 0, (intptr_t)(((uint32_t)y & 0xffff) << 16 | ((uint32_t)x & 0xffff)));
}

std::string AbsPath(const std::string& p) {
    if (!p.empty() && p[0] == '/') return p;
    return g_startDir + "/" + p;
}

// Compound commands become primitive steps: "press 13" is down, a frame, up, a frame.
void Expand(const Command& c) {
    auto step = [&](const std::string& verb, std::vector<std::string> args) {
        g_pending.push_back(Command{verb, std::move(args), c.line});
    };
    if (c.verb == "press") {
        step("keydown", c.args);
        step("frames", {"1"});
        step("keyup", c.args);
        step("frames", {"1"});
    } else if (c.verb == "click" || c.verb == "rclick") {
        bool left = c.verb == "click";
        step("mouse", c.args);
        step(left ? "ldown" : "rdown", {});
        step("frames", {"1"});
        step(left ? "lup" : "rup", {});
        step("frames", {"1"});
    } else {
        g_pending.push_back(c);
    }
}

bool ReadCommand(Command* c) {
    std::string line;
    while (std::getline(*g_in, line)) {
        ++g_lineNo;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream ss(line);
        std::string word;
        std::vector<std::string> words;
        while (ss >> word) words.push_back(word);
        if (words.empty()) continue;
        c->verb = words[0];
        c->args.assign(words.begin() + 1, words.end());
        c->line = g_lineNo;
        return true;
    }
    return false;
}

// Runs one primitive step; returns false when it has to wait for frames.
bool Execute(const Command& c) {
    const std::string& v = c.verb;
    if (v == "frames") {
        g_wait = Wait::Frames;
        g_waitTarget = g_framesRun + (uint64_t)ArgInt(c, 0);
        return false;
    }
    if (v == "until") {
        // until NAME == VALUE max N
        if (c.args.size() != 5 || c.args[1] != "==" || c.args[3] != "max")
            Fail(2, c, "usage: until NAME == VALUE max N");
        bool eq = false;
        if (!VarEquals(c.args[0], c.args[2], &eq)) Fail(2, c, "unknown name " + c.args[0]);
        if (eq) return true;
        g_wait = Wait::Until;
        g_untilCmd = c;
        g_waitTarget = g_framesRun + (uint64_t)ArgInt(c, 4);
        return false;
    }
    if (v == "keydown") Post(kMsgKeyDown, (uintptr_t)ArgInt(c, 0));
    else if (v == "keyup") Post(kMsgKeyUp, (uintptr_t)ArgInt(c, 0));
    else if (v == "mouse") PostMouse(ArgInt(c, 0), ArgInt(c, 1));
    else if (v == "ldown") Post(kMsgLButtonDown);
    else if (v == "lup") Post(kMsgLButtonUp);
    else if (v == "rdown") Post(kMsgRButtonDown);
    else if (v == "rup") Post(kMsgRButtonUp);
    else if (v == "dblclick") Post(kMsgLButtonDblClk);
    else if (v == "print") {
        if (c.args.empty()) Fail(2, c, "print needs a name");
        for (const std::string& name : c.args) {
            std::string line;
            if (!FormatVar(name, &line)) Fail(2, c, line);
            Out(line);
        }
    } else if (v == "files") {
        for (const std::string& s : TraceTakeMissingFiles()) Out(s);
    } else if (v == "sounds") {
        for (const std::string& s : TraceTakeSounds()) Out(s);
    } else if (v == "draws") {
        for (const std::string& s : TraceLastFrameDraws()) Out(s);
    } else if (v == "layout") {
        // The last frame's texts and pictures with their places on the screen, for the
        // layout check; a name given heads them.
        if (!c.args.empty()) Out("layout " + c.args[0]);
        for (const std::string& s : TraceLastFrameBoxes()) Out(s);
        Out("layout end");
    } else if (v == "screenshot") {
        if (c.args.size() != 1) Fail(2, c, "usage: screenshot FILE.png");
        std::vector<uint8_t> rgb;
        if (!g_device || !g_device->ReadFramePixels(&rgb) ||
            !WritePng(AbsPath(c.args[0]).c_str(), Device::kWidth, Device::kHeight, rgb.data()))
            Fail(4, c, "could not write " + c.args[0]);
    } else if (v == "stats") {
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        double cpuMs = ru.ru_utime.tv_sec * 1000.0 + ru.ru_utime.tv_usec / 1000.0 +
                       ru.ru_stime.tv_sec * 1000.0 + ru.ru_stime.tv_usec / 1000.0;
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "stats frames=%llu idle_passes=%llu elapsed_ms=%u cpu_ms=%.0f min_gap_ms=%.0f "
                      "max_gap_ms=%.0f",
                      (unsigned long long)g_statFrames, (unsigned long long)g_statIdlePasses,
                      TimeGetTime() - g_statStartMs, cpuMs,
                      g_statFrames > 1 ? g_statMinGap : 0.0, g_statMaxGap);
        Out(buf);
    } else if (v == "raster") {
        if (c.args.size() != 1 || (c.args[0] != "on" && c.args[0] != "off"))
            Fail(2, c, "usage: raster on|off");
        if (g_device) g_device->SetPixelsOn(c.args[0] == "on");
    } else if (v == "developer") {
        // The developer switches (the developer keys of the match, F6's overlay) for a test;
        // the game itself always starts without them.
        if (c.args.size() != 1 || (c.args[0] != "on" && c.args[0] != "off"))
            Fail(2, c, "usage: developer on|off");
        g_developerMode = c.args[0] == "on" ? 1 : 0;
    } else if (v == "quit") {
        // The game's quit message with the exit code it carries (0 unless given).
        PostQuitMsg(c.args.empty() ? 0 : ArgInt(c, 0));
        g_finished = true;
    } else {
        Fail(2, c, "unknown command " + v);
    }
    return true;
}

void NoteFrameTiming() {
    if (g_statFrameSeen && g_lastFrameMs == g_statLastMs) return;
    if (g_statFrameSeen) {
        const double gap = (double)(g_lastFrameMs - g_statLastMs);
        if (gap < g_statMinGap) g_statMinGap = gap;
        if (gap > g_statMaxGap) g_statMaxGap = gap;
    }
    g_statLastMs = g_lastFrameMs;
    g_statFrameSeen = true;
    ++g_statFrames;
}

// Called by the platform each time the message queue is found empty.
void ScriptStep() {
    ++g_statIdlePasses;
    KeepPace();
    if (g_statIdlePasses == 1 && g_device && !g_rasterAll) g_device->SetPixelsOn(false);
    if (g_framesRun) NoteFrameTiming();
    while (!g_finished) {
        if (g_wait == Wait::Frames) {
            if (g_framesRun < g_waitTarget) return;
            g_wait = Wait::None;
        } else if (g_wait == Wait::Until) {
            bool eq = false;
            VarEquals(g_untilCmd.args[0], g_untilCmd.args[2], &eq);
            if (eq) {
                g_wait = Wait::None;
            } else if (g_framesRun >= g_waitTarget) {
                std::string line;
                FormatVar(g_untilCmd.args[0], &line);
                Fail(3, g_untilCmd, "until timed out after " + g_untilCmd.args[4] + " frames: " + line);
            } else {
                return;
            }
        }
        if (g_pending.empty()) {
            Command c;
            if (!ReadCommand(&c)) {
                PostQuitMsg(0);
                g_finished = true;
                return;
            }
            Expand(c);
        }
        Command c = g_pending.front();
        g_pending.pop_front();
        if (!Execute(c)) return;
    }
}

void Usage() {
    std::fprintf(stderr,
                 "usage: varnelia-headless [--data DIR] [--saves DIR] [--seed N] [--script FILE] "
                 "[--real-clock] [--raster-all] [--pace N]\n");
    std::exit(2);
}

// Without --saves a run keeps its saves in a scratch folder of its own, removed at the end,
// so a script never touches a player's real saves.
std::string g_scratchSaves;

void RemoveScratchSaves() {
    if (g_scratchSaves.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(g_scratchSaves, ec);
}

std::string MakeScratchSaves() {
    std::string pattern = (std::filesystem::temp_directory_path() / "varnelia-saves-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return "";
    g_scratchSaves = pattern;
    std::atexit(RemoveScratchSaves);
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    GameFolders folders;
    std::string scriptFile;
    bool realClock = false, seedGiven = false;
    uint32_t seed = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (TakeFolderOption(argc, argv, &i, &folders)) continue;
        else if (a == "--script" && i + 1 < argc) scriptFile = argv[++i];
        else if (a == "--seed" && i + 1 < argc) {
            seed = (uint32_t)std::strtoul(argv[++i], nullptr, 10);
            seedGiven = true;
        } else if (a == "--real-clock") realClock = true;
        else if (a == "--raster-all") g_rasterAll = true;
        else if (a == "--pace" && i + 1 < argc) g_pace = std::max(0, std::atoi(argv[++i]));
        else Usage();
    }
    char cwd[4096];
    g_startDir = getcwd(cwd, sizeof cwd) ? cwd : ".";

    std::ifstream file;
    if (!scriptFile.empty()) {
        file.open(scriptFile);
        if (!file) {
            std::fprintf(stderr, "cannot read script %s\n", scriptFile.c_str());
            return 2;
        }
        g_in = &file;
    } else {
        g_in = &std::cin;
    }
    if (!EnterGameFolders(folders, MakeScratchSaves, "varnelia-headless"))
        return 2;

    // Every frame's pixels: a raster thread for each core the runner may run on, up to the
    // driver's 16 (the device's default of two suits runs that make pixels only for their
    // screenshots).
    if (g_rasterAll) setenv("LP_NUM_THREADS", std::to_string(std::min(UsableCoreCount(), 16)).c_str(), 0);
    SetHeadless(true);
    g_traceOn = true;
    if (!realClock) {
        UseFakeClock(0);
        // The LAN session keeps real time: the other copy and the network do.
        UseRealLanClock(true);
    }
    if (seedGiven) LockRandomSeed(seed);
    g_statStartMs = TimeGetTime();
    g_paceFakeStart = TimeGetTime();
    g_paceRealStart = LanClockMs();
    SetIdleHook(ScriptStep);
    int code = WinMain();
    // Everything that held the device's textures and buffers let them go before it did.
    const DeviceLeftovers left = LeftoversAtLastDeviceRelease();
    if (code == 0 && (left.textures != 0 || left.vertexBuffers != 0)) {
        std::fprintf(stderr, "varnelia-headless: %d textures and %d vertex buffers outlived the graphics device\n",
                     left.textures, left.vertexBuffers);
        code = 5;
    }
    return code;
}
