// varnelia-layout: plays every screen of the game in the headless runner as a player reaches
// it (one copy for the match, the menus and the story, two copies on one machine for the LAN
// lobbies and the client's match view), catches each screen's draw boxes and picture, and
// prints every finding of the layout check, one a line. Findings listed in the known list
// are printed as known; a known row that no longer turns up is printed too, so the list is
// emptied as faults are mended.
//
//   varnelia-layout [--headless BIN] [--data DIR] [--rules FILE] [--known FILE] [--keep DIR]
//
// Exit code 0 when every finding is known and every known row still turns up, 1 otherwise,
// 2 when a screen could not be reached.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/lan_session.h"
#include "tests/layout/layout_check.h"

namespace fs = std::filesystem;

namespace {

// The title after its logos and slide-in.
const char kToTitle[] =
    "until g_token == 1 max 1200\n"
    "until g_titleIntro == 0 max 300\n"
    "until g_fading == 0 max 100\n"
    "frames 2\n";

// An exhibition through every screen of a match, then the options and both help screens.
// "shot NAME" catches the screen shown (its boxes and its picture).
const char kMatchRoad[] =
    "mouse 400 150\nframes 40\nshot title\n"
    "click 400 150\nuntil g_token == 2 max 100\nuntil g_fading == 0 max 100\nframes 1\n"
    "mouse 480 420\nframes 1\nclick 480 420\nmouse 580 520\nframes 30\nshot teamselect\n"
    "click 580 520\nuntil g_token == 3 max 100\nuntil g_fading == 0 max 100\nframes 30\nshot teamsetup\n"
    "click 300 35\nuntil g_token == 10 max 100\nuntil g_fading == 0 max 100\nframes 40\nshot match\n"
    "press 116\nuntil g_token == 11 max 100\nframes 5\nshot pause\n"
    "press 13\nuntil g_token == 10 max 100\n"
    // Playing on until the computer scores.
    "mouse 470 300\nldown\nkeydown 67\nuntil g_goalScored == 1 max 30000\nlup\nkeyup 67\n"
    "until g_token == 12 max 100\nuntil g_fading == 0 max 100\nframes 30\nshot goal\n"
    "press 13\nuntil g_token == 10 max 100\nuntil g_fading == 0 max 100\n"
    // The developer's switch stops the computer's players: the clock runs on to half time.
    "developer on\npress 112\n"
    "until g_token == 3 max 12000\nuntil g_fading == 0 max 100\nframes 5\nshot teamsetup.halftime\n"
    "click 300 35\nuntil g_token == 10 max 100\nuntil g_fading == 0 max 100\n"
    "until g_token == 13 max 12000\nuntil g_fading == 0 max 100\nframes 60\nshot result\n"
    "press 13\nuntil g_token == 1 max 200\nuntil g_fading == 0 max 100\nuntil g_titleIntro == 0 max 300\nframes 2\n"
    "click 400 422\nuntil g_token == 200 max 100\nuntil g_fading == 0 max 100\n"
    "mouse 400 320\nframes 5\nshot options\n"
    "mouse 700 540\nframes 5\nshot options.choice\n"
    "click 581 432\nuntil g_token == 201 max 100\nuntil g_fading == 0 max 100\nframes 60\nshot controls\n"
    "click 684 553\nuntil g_token == 202 max 100\nuntil g_fading == 0 max 100\nframes 80\nshot helpbook\n";

// A new story: creation, chapter 1's card and the first page of its first scene.
const char kStoryRoad[] =
    "click 400 218\nuntil g_token == 49 max 100\nuntil g_fading == 0 max 100\nframes 80\nshot creation\n"
    "press 13\nuntil g_token == 30 max 100\nuntil g_fading == 0 max 100\nframes 5\nshot card\n"
    "click 400 300\nuntil g_token == 51 max 100\nuntil g_fading == 0 max 100\nframes 120\nshot dialogue\n"
    // On to a page where two speakers face each other under their names.
    "click 400 300\nframes 10\nclick 400 300\nframes 10\nclick 400 300\nframes 10\nclick 400 300\nframes 10\n"
    "click 400 300\nframes 120\nshot dialogue.speakers\n";

// A saved chapter-4 story loaded: the load screen, the hub, the item screen and the save
// screen with its overwrite question.
const char kSavedStoryRoad[] =
    "click 400 286\nuntil g_token == 301 max 100\nuntil g_fading == 0 max 100\nuntil g_slotIntroRunning == 0 max 100\n"
    "mouse 400 155\nframes 2\nshot load\n"
    "dblclick\nframes 1\nuntil g_token == 50 max 200\nuntil g_fading == 0 max 100\n"
    "mouse 400 107\nframes 120\nshot hub\n"
    "click 400 180\nuntil g_token == 100 max 100\nuntil g_fading == 0 max 100\n"
    "mouse 554 177\nframes 120\nshot items\n"
    "press 8\nuntil g_token == 50 max 100\nuntil g_fading == 0 max 100\n"
    "click 400 324\nuntil g_token == 300 max 100\nuntil g_fading == 0 max 100\nuntil g_slotIntroRunning == 0 max 100\n"
    "mouse 400 265\nframes 2\nshot save\n"
    "mouse 400 155\nframes 1\ndblclick\nframes 1\nmouse 400 320\nframes 2\nshot save.question\n";

// The LAN road: the host waits for the client, opens both line-up panels, starts, and plays;
// the client lists the host, joins, follows into team setup and its own match view.
const char kToLanMenu[] =
    "click 400 354\nuntil g_token == 400 max 100\nuntil g_fading == 0 max 100\n";
const char kHostRoad[] =
    "mouse 400 262\nframes 60\nshot lanmenu\n"
    "click 400 262\nuntil g_token == 401 max 100\nuntil g_fading == 0 max 100\nframes 20\nshot hostlobby.alone\n"
    "until g_lanPlayerCount == 2 max 4000\nframes 10\n"
    "click 128 481\nclick 672 481\nmouse 400 120\nframes 30\nshot hostlobby.joined\n"
    "frames 600\n"
    "click 400 481\nuntil g_token == 3 max 200\nuntil g_fading == 0 max 100\nframes 5\n"
    "click 300 35\nuntil g_token == 10 max 8000\nuntil g_fading == 0 max 100\nframes 400\n";
const char kClientRoad[] =
    "click 400 340\nuntil g_token == 402 max 100\nuntil g_fading == 0 max 100\n"
    "until g_hostCount == 1 max 4000\nmouse 400 120\nframes 5\nshot joinlobby.listed\n"
    "click 630 351\nuntil g_lanConnected == 1 max 1000\nmouse 400 120\nframes 30\nshot joinlobby.joined\n"
    "until g_token == 3 max 8000\nuntil g_fading == 0 max 100\nframes 20\n"
    "click 300 35\nuntil g_token == -10 max 8000\nuntil g_fading == 0 max 100\nframes 60\nshot clientview\n";

// The saved story the saved-story road loads: chapter id 4, a score of 5000 (three item
// columns open), its hero "Hero".
const char kSlotName[] = "72 101 114 111 32 32 \n";
const char kSlotPar[] = "60 20 30 40 50 60 70 80 90 3 10 4 1 5000 0 3 4 1 2004 3 3 9 5 7 \n";

struct Options {
    std::string headless = VN_HEADLESS_BIN, data = VN_DATA_DIR;
    std::string rules = std::string(VN_SOURCE_DIR) + "/tests/layout/panels.txt";
    std::string known = std::string(VN_SOURCE_DIR) + "/tests/layout/known_findings.txt";
    std::string keep;
};

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// "shot NAME" becomes the boxes under that name and a picture beside the output.
std::string Expand(const std::string& road, const std::string& dir, std::vector<std::string>* names) {
    std::istringstream in(road);
    std::string out, line;
    while (std::getline(in, line)) {
        if (line.rfind("shot ", 0) == 0) {
            const std::string name = line.substr(5);
            names->push_back(name);
            out += "layout " + name + "\nscreenshot " + dir + "/" + name + ".png\n";
        } else {
            out += line + "\n";
        }
    }
    return out;
}

struct Run {
    std::string label, script, env, saves;
    std::string output;
    int exitCode = -1;
};

void Play(const Options& o, const std::string& dir, Run* r) {
    const std::string scriptPath = dir + "/" + r->label + ".txt", outPath = dir + "/" + r->label + ".out";
    std::ofstream(scriptPath) << r->script;
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1 " + r->env + "'" +
                      o.headless + "' --data '" + o.data + "' --seed 1 --script '" + scriptPath + "'";
    if (!r->saves.empty()) cmd += " --saves '" + r->saves + "'";
    if (!r->env.empty()) cmd += " --pace 10";
    cmd += " > '" + outPath + "' 2>&1";
    const int status = std::system(cmd.c_str());
    r->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r->output = ReadFile(outPath);
}

// The left half of a PNG of stored deflate blocks with unfiltered RGB rows, as the runner
// writes them.
bool ReadPicture(const std::string& path, std::vector<uint8_t>* rgb) {
    const std::string b = ReadFile(path);
    if (b.size() < 8) return false;
    auto be32 = [&](size_t p) {
        return (uint32_t)(uint8_t)b[p] << 24 | (uint32_t)(uint8_t)b[p + 1] << 16 | (uint32_t)(uint8_t)b[p + 2] << 8 |
               (uint8_t)b[p + 3];
    };
    std::string z;
    uint32_t width = 0, height = 0;
    for (size_t p = 8; p + 12 <= b.size();) {
        const size_t len = be32(p);
        const std::string type = b.substr(p + 4, 4);
        if (p + 12 + len > b.size()) return false;
        if (type == "IHDR") {
            width = be32(p + 8);
            height = be32(p + 12);
        } else if (type == "IDAT") {
            z += b.substr(p + 8, len);
        }
        p += 12 + len;
    }
    std::string raw;
    for (size_t p = 2; p + 5 <= z.size();) {
        const bool last = z[p] & 1;
        const size_t len = (uint8_t)z[p + 1] | (size_t)(uint8_t)z[p + 2] << 8;
        if (p + 5 + len > z.size()) return false;
        raw += z.substr(p + 5, len);
        p += 5 + len;
        if (last) break;
    }
    const size_t row = (size_t)width * 3 + 1;
    if (width != 800 || height != 600 || raw.size() < row * height) return false;
    rgb->clear();
    for (size_t y = 0; y < height; ++y) rgb->insert(rgb->end(), raw.begin() + (ptrdiff_t)(row * y + 1), raw.begin() + (ptrdiff_t)(row * (y + 1)));
    return true;
}

std::string Tail(const std::string& s) { return s.size() > 2000 ? s.substr(s.size() - 2000) : s; }

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--headless") o.headless = v;
        else if (a == "--data") o.data = v;
        else if (a == "--rules") o.rules = v;
        else if (a == "--known") o.known = v;
        else if (a == "--keep") o.keep = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: varnelia-layout [--headless BIN] [--data DIR] [--rules FILE] [--known FILE] [--keep DIR]\n");
        return 2;
    }
    layout::Rules rules;
    std::string error;
    if (!layout::ReadRules(ReadFile(o.rules), &rules, &error)) {
        std::fprintf(stderr, "%s: %s\n", o.rules.c_str(), error.c_str());
        return 2;
    }
    const std::vector<layout::KnownFinding> known = layout::ReadKnownFindings(ReadFile(o.known));

    char tmp[] = "/tmp/vn-layout-XXXXXX";
    if (!mkdtemp(tmp)) return 2;
    const std::string dir = o.keep.empty() ? std::string(tmp) : o.keep;
    fs::create_directories(dir);
    const std::string saves = std::string(tmp) + "/saves";
    fs::create_directories(saves + "/save/ini");
    std::ofstream(saves + "/save/name.sav") << kSlotName;
    std::ofstream(saves + "/save/par.sav") << kSlotPar;

    std::vector<std::string> names;
    const uint16_t port = [] {
        UdpSocket s;
        return s.Open(0) ? s.BoundPort() : kLanDefaultPort;
    }();
    // The two LAN copies on a port of this run's own, kept at about the same pace.
    const std::string lan = "VARNELIA_LAN_PORT=" + std::to_string(port) + " VARNELIA_LAN_LOOPBACK_ONLY=1 ";
    std::vector<Run> runs = {
        {"match", kToTitle + Expand(kMatchRoad, dir, &names), "", "", "", -1},
        {"story", kToTitle + Expand(kStoryRoad, dir, &names), "", "", "", -1},
        {"saved", kToTitle + Expand(kSavedStoryRoad, dir, &names), "", saves, "", -1},
        {"host", kToTitle + std::string(kToLanMenu) + Expand(kHostRoad, dir, &names), lan, "", "", -1},
        {"client", kToTitle + std::string(kToLanMenu) + Expand(kClientRoad, dir, &names), lan, "", "", -1},
    };
    {
        std::vector<std::thread> threads;
        for (Run& r : runs) threads.emplace_back(Play, std::cref(o), std::cref(dir), &r);
        for (std::thread& t : threads) t.join();
    }
    int status = 0;
    std::map<std::string, layout::Capture> captures;
    for (const Run& r : runs) {
        if (r.exitCode != 0) {
            std::printf("run %s ended with code %d:\n%s\n", r.label.c_str(), r.exitCode, Tail(r.output).c_str());
            status = 2;
        }
        for (layout::Capture& c : layout::ReadCaptures(r.output)) captures[c.name] = std::move(c);
    }
    std::vector<std::string> findings;
    for (const std::string& name : names) {
        auto it = captures.find(name);
        if (it == captures.end()) {
            std::printf("screen %s was not reached\n", name.c_str());
            status = 2;
            continue;
        }
        if (!ReadPicture(dir + "/" + name + ".png", &it->second.rgb))
            std::printf("screen %s: no picture, contrast not measured\n", name.c_str());
        for (const std::string& f : layout::CheckCapture(it->second, rules)) findings.push_back(f);
    }
    std::set<std::string> seen;
    int unknown = 0;
    for (const std::string& f : findings) {
        const std::string key = layout::FindingKey(f);
        const layout::KnownFinding* k = nullptr;
        for (const layout::KnownFinding& row : known)
            if (row.key == key) k = &row;
        if (k) {
            seen.insert(key);
            std::printf("known (%s): %s\n", k->note.c_str(), f.c_str());
        } else {
            ++unknown;
            std::printf("finding: %s\n", f.c_str());
        }
    }
    int stale = 0;
    for (const layout::KnownFinding& row : known)
        if (!seen.count(row.key)) {
            ++stale;
            std::printf("known finding no longer found (line %d, remove it): %s\n", row.line, row.key.c_str());
        }
    std::printf("%zu screens, %zu findings, %d not known, %d known rows no longer found\n", names.size(),
                findings.size(), unknown, stale);
    if (o.keep.empty()) fs::remove_all(tmp);
    else fs::remove_all(saves);
    if (status) return status;
    return unknown || stale ? 1 : 0;
}
