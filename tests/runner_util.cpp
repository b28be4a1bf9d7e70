// Helpers for the scripted end-to-end tests.
#include "tests/runner_util.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/lan_session.h"

// Plays scripts through the headless game binary and turns its printed output into something tests
// can search. RunHeadlessIn writes the script to a temporary file, runs the binary through
// RunCommand and splits the output into the lines that Block, Values, Value and HasLine read. The
// two-copy runs all end in RunTwoHeadlessOnPorts, which plays the host on a second thread and the
// client on the caller's. BackgroundHeadless forks a copy instead and reads its pipe while it
// runs. The script constants are fragments that lead from one screen to another, and Screenshot
// decodes the pictures.
#define VN_ROAD_TO_CREATION          \
    "until g_token == 1 max 1200\n"   \
    "until g_titleIntro == 0 max 300\n" \
    "until g_fading == 0 max 100\n"   \
    "click 400 218\n"                 \
    "until g_token == 49 max 100\n"   \
    "until g_fading == 0 max 100\n"
const char kRoadToCreation[] = VN_ROAD_TO_CREATION;
// Adjacent string literals join at compile time, so this road is the creation road followed by the
// steps below, and a change to the macro reaches both.
const char kRoadToChapterOneIntro[] = VN_ROAD_TO_CREATION
    "frames 1\n"
    "press 13\n"
    "until g_token == 30 max 100\n"
    "until g_fading == 0 max 100\n"
    "frames 1\n"
    "click 400 300\n"
    "until g_token == 51 max 100\n"
    "until g_fading == 0 max 100\n";
#undef VN_ROAD_TO_CREATION

Lines Block(const HeadlessRun& r, int k) {
    Lines out;
    // Starts at -1 so that lines before the first marker belong to no block; k = 0 gives the lines
    // after the first marker, and a k past the last one gives an empty result.
    int seen = -1;
    for (const std::string& l : r.lines) {
        if (l.rfind("g_framesRun=", 0) == 0) {
            ++seen;
            continue;
        }
        if (seen == k) out.push_back(l);
    }
    return out;
}

bool Has(const Lines& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

// The "=" is part of the prefix, so a name does not match a longer one that begins with it. For
// g_token, the line "g_token=49" gives "49".
Lines Values(const HeadlessRun& r, const std::string& name) {
    Lines out;
    for (const std::string& l : r.lines)
        if (l.rfind(name + "=", 0) == 0) out.push_back(l.substr(name.size() + 1));
    return out;
}

const char kRoadToTeamSelect[] =
    "until g_token == 1 max 1200\n"
    "until g_titleIntro == 0 max 300\n"
    "until g_fading == 0 max 100\n"
    "click 400 150\n"
    "until g_token == 2 max 100\n"
    "until g_fading == 0 max 100\n"
    "frames 1\n";  // the title's press is released to this screen's latch

const char kRoadToLoadScreen[] =
    "until g_token == 1 max 1200\n"
    "until g_titleIntro == 0 max 300\n"
    "until g_fading == 0 max 100\n"
    "click 400 286\n"  // the load item
    "until g_token == 301 max 100\n"
    "until g_fading == 0 max 100\n"
    "until g_slotIntroRunning == 0 max 100\n";

const char kRoadToLanMenu[] =
    "until g_token == 1 max 1200\n"
    "until g_titleIntro == 0 max 300\n"
    "until g_fading == 0 max 100\n"
    "click 400 354\n"  // the LAN item
    "until g_token == 400 max 100\n"
    "until g_fading == 0 max 100\n";

// Begins at token 400, where kRoadToLanMenu ends. Start is clicked only once g_lanPlayerCount is
// 2, so a second copy has to join while this one waits.
const char kLanHostRoadToTeamSetup[] =
    "click 400 262\n"  // Host
    "until g_token == 401 max 100\n"
    "until g_fading == 0 max 100\n"
    "until g_lanPlayerCount == 2 max 4000\n"
    "frames 2\n"
    "click 400 481\n"  // start
    "until g_token == 3 max 200\n"
    "until g_fading == 0 max 100\n";

const char kLanClientRoadToTeamSetup[] =
    "click 400 340\n"  // Client
    "until g_token == 402 max 100\n"
    "until g_fading == 0 max 100\n"
    "until g_hostCount == 1 max 4000\n"
    "click 630 351\n"  // join on row 0
    "until g_lanConnected == 1 max 1000\n"
    "until g_token == 3 max 4000\n"
    "until g_fading == 0 max 100\n";

// Later matches overwrite earlier ones. An absent name and a line with nothing after the "=" both
// give an empty string.
std::string HeadlessRun::Value(const std::string& name) const {
    std::string found;
    for (const std::string& l : lines)
        if (l.rfind(name + "=", 0) == 0) found = l.substr(name.size() + 1);
    return found;
}

bool HeadlessRun::HasLine(const std::string& line) const {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

CommandRun RunCommand(const std::string& cmd) {
    CommandRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
    const int status = pclose(p);
    // A shell that did not exit normally is reported as -1, the same as a failed popen.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

namespace {

// env is pasted straight in front of the binary's path, so a non-empty one must end with a space.
HeadlessRun RunHeadlessIn(const std::string& env, const std::string& script, const std::string& extraArgs) {
    char path[] = "/tmp/vn-script-XXXXXX";
    int fd = mkstemp(path);
    HeadlessRun run;
    if (fd < 0) return run;
    {
        // The inner scope closes the stream, which flushes the script to disk before the game
        // opens it.
        std::ofstream f(path);
        f << script;
    }
    close(fd);
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + env + VN_HEADLESS_BIN +
                      " --script " + path + " " + extraArgs + " 2>&1";
    const CommandRun c = RunCommand(cmd);
    run.exitCode = c.exitCode;
    run.output = c.output;
    unlink(path);
    std::istringstream ss(run.output);
    std::string line;
    while (std::getline(ss, line)) run.lines.push_back(line);
    // Every road played on the generated data set holds it to be whole: no file of it may be
    // reported damaged. (Saves are the player's, and tests plant damaged ones on purpose.)
    if (extraArgs.find("--data") == std::string::npos) {
        for (const std::string& l : run.lines) {
            const size_t at = l.find(": damaged file ");
            if (at == std::string::npos) continue;
            // 15 is the length of ": damaged file ", so what remains begins with the file's path;
            // backslashes are then turned so that one "save/" prefix test covers both spellings.
            std::string file = l.substr(at + 15);
            for (char& c : file) c = c == '\\' ? '/' : c;
            if (file.rfind("save/", 0) != 0) ADD_FAILURE() << "a file of the generated data set read as damaged: " << l;
        }
    }
    return run;
}

}  // namespace

HeadlessRun RunHeadless(const std::string& script, const std::string& extraArgs) {
    return RunHeadlessIn("", script, extraArgs);
}

uint16_t FreeLanPort() {
    UdpSocket s;
    // Port 0 lets the system choose, and BoundPort tells which port it chose.
    return s.Open(0) ? s.BoundPort() : kLanDefaultPort;
}

TwoCopyRun RunTwoHeadless(const std::string& hostScript, const std::string& clientScript,
                          const std::string& extraArgs) {
    return RunTwoHeadlessEach(hostScript, extraArgs, clientScript, extraArgs);
}

TwoCopyRun RunTwoHeadlessEach(const std::string& hostScript, const std::string& hostArgs,
                              const std::string& clientScript, const std::string& clientArgs) {
    const uint16_t port = FreeLanPort();
    return RunTwoHeadlessOnPorts(hostScript, hostArgs, clientScript, clientArgs, port, port);
}

TwoCopyRun RunTwoHeadlessOnPorts(const std::string& hostScript, const std::string& hostArgs,
                                 const std::string& clientScript, const std::string& clientArgs,
                                 uint16_t hostPort, uint16_t clientPort) {
    auto env = [](uint16_t port) {
        return "VARNELIA_LAN_PORT=" + std::to_string(port) + " VARNELIA_LAN_LOOPBACK_ONLY=1 ";
    };
    const std::string pace = "--pace " + std::to_string(kTwoCopyPace) + " ";
    TwoCopyRun run;
    // The lambda captures by reference, so the join must come before the return. The two threads
    // write separate members, run.host and run.client.
    std::thread host([&] { run.host = RunHeadlessIn(env(hostPort), hostScript, pace + hostArgs); });
    run.client = RunHeadlessIn(env(clientPort), clientScript, pace + clientArgs);
    host.join();
    return run;
}

BackgroundHeadless::BackgroundHeadless(const std::string& script, uint16_t port, const std::string& extraArgs) {
    char path[] = "/tmp/vn-script-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return;
    close(fd);
    // Stored before the steps that can still fail, so the destructor removes the file in those
    // cases too.
    script_ = path;
    {
        std::ofstream f(path);
        f << script;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    const std::string portText = std::to_string(port);
    const std::string pace = std::to_string(kTwoCopyPace);
    std::vector<std::string> words = {VN_HEADLESS_BIN, "--script", script_, "--pace", pace};
    std::istringstream extra(extraArgs);
    // Splits on whitespace with no shell involved, so quotes have no effect and an argument cannot
    // contain a space.
    for (std::string w; extra >> w;) words.push_back(w);
    // The game is executed directly rather than through a shell, which makes pid_ the game's own
    // process and the one Kill ends.
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VARNELIA_LAN_PORT", portText.c_str(), 1);
        setenv("VARNELIA_LAN_LOOPBACK_ONLY", "1", 1);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the output, and
    // WaitForLine would hang after the copy had ended.
    close(pipeFds[1]);
    out_ = pipeFds[0];
}

BackgroundHeadless::~BackgroundHeadless() {
    Kill();
    if (out_ >= 0) close(out_);
    if (!script_.empty()) unlink(script_.c_str());
}

// Consumes what it reads: lines before the match are dropped, and the next call goes on after it.
// pending_ keeps a partial line between reads, so "ab" followed by "c\n" is compared as "abc".
bool BackgroundHeadless::WaitForLine(const std::string& line) {
    if (out_ < 0) return false;
    char buf[4096];
    for (;;) {
        size_t at;
        while ((at = pending_.find('\n')) != std::string::npos) {
            const std::string got = pending_.substr(0, at);
            pending_.erase(0, at + 1);
            if (got == line) return true;
        }
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return false;
        pending_.append(buf, (size_t)n);
    }
}

void BackgroundHeadless::Kill() {
    // Covers a failed fork and a repeated call. Passing 0 or -1 to kill would signal a whole group
    // of processes instead of one.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Reaps the child so that no zombie is left, and returns only once it is gone.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string CopyDataSet() {
    char dir[] = "/tmp/vn-data-XXXXXX";
    if (!mkdtemp(dir)) return "";
    // The "/." copies the folder's contents, hidden files included, rather than the folder itself.
    std::string cmd = std::string("cp -a ") + VN_DATA_DIR + "/. " + dir;
    if (std::system(cmd.c_str()) != 0) return "";
    return dir;
}

bool Screenshot::Load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 8) return false;
    std::vector<uint8_t> z;
    // Skips the 8-byte signature. Each chunk is a 4-byte big-endian length, a 4-byte type, the
    // data and a 4-byte CRC, hence 12 + len per step.
    for (size_t p = 8; p + 12 <= b.size();) {
        const size_t len = (size_t)b[p] << 24 | b[p + 1] << 16 | b[p + 2] << 8 | b[p + 3];
        const std::string type((const char*)&b[p + 4], 4);
        if (p + 12 + len > b.size()) return false;
        if (type == "IHDR") {
            width = (int)((uint32_t)b[p + 8] << 24 | b[p + 9] << 16 | b[p + 10] << 8 | b[p + 11]);
            height = (int)((uint32_t)b[p + 12] << 24 | b[p + 13] << 16 | b[p + 14] << 8 | b[p + 15]);
        } else if (type == "IDAT") {
            // The compressed stream may be split over several IDAT chunks, so they are joined
            // before decoding.
            z.insert(z.end(), b.begin() + (ptrdiff_t)p + 8, b.begin() + (ptrdiff_t)(p + 8 + len));
        }
        p += 12 + len;
    }
    std::vector<uint8_t> raw;
    for (size_t p = 2; p + 5 <= z.size();) {  // stored blocks after the zlib header
        const bool last = z[p] & 1;
        // A stored block opens with a flag byte, a little-endian length and that length's
        // complement, 5 bytes in all. For 01 0A 00 F5 FF this is the last block and 10 bytes
        // follow.
        const size_t len = z[p + 1] | z[p + 2] << 8;
        if (p + 5 + len > z.size()) return false;
        raw.insert(raw.end(), z.begin() + (ptrdiff_t)p + 5, z.begin() + (ptrdiff_t)(p + 5 + len));
        p += 5 + len;
        if (last) break;
    }
    // Pixels are read at the screen's own stride.
    const size_t row = (size_t)width * 3 + 1;
    if (width != Device::kWidth || raw.size() < row * (size_t)height) return false;
    // Copies each row without its filter byte. rgb is filled only after the checks above have
    // passed.
    for (int y = 0; y < height; ++y)
        rgb.insert(rgb.end(), raw.begin() + (ptrdiff_t)(row * y + 1), raw.begin() + (ptrdiff_t)(row * (y + 1)));
    return true;
}
