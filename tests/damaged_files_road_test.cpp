// Damaged data files met on the game's roads, through the headless runner: each file of each
// kind (pictures, sprites, pages, the names file, the settings file, sounds, music, dialogue
// scripts, the profile and the slots), emptied, cut in half or replaced by random bytes, is
// named by one line on standard error saying what is wrong with it, and the game goes on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/runner_util.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

enum class Damage { Empty, CutInHalf, RandomBytes };
const Damage kDamages[] = {Damage::Empty, Damage::CutInHalf, Damage::RandomBytes};
const char* DamageName(Damage d) {
    return d == Damage::Empty ? "emptied" : d == Damage::CutInHalf ? "cut in half" : "random bytes";
}

std::string Damaged(const std::string& good, Damage d) {
    if (d == Damage::Empty) return "";
    if (d == Damage::CutInHalf) return good.substr(0, good.size() / 2);
    std::mt19937 rng(29);
    std::string out(std::max<size_t>(good.size(), 64), '\0');
    for (char& c : out) c = (char)(rng() & 0xff);
    return out;
}

// The data set as the game reads it, but for some files put in place of its own: every other
// entry is a link to the generated data set, so nothing is copied.
class DataSetWith {
public:
    DataSetWith() {
        char dir[] = "/tmp/vn-damaged-XXXXXX";
        root_ = mkdtemp(dir) ? dir : "";
        Link(root_, VN_DATA_DIR);
    }
    ~DataSetWith() {
        std::error_code ec;
        fs::remove_all(root_, ec);  // links only: the data set stays
    }
    void Put(const std::string& relative, const std::string& bytes) {
        fs::path here = root_, there = VN_DATA_DIR;
        const fs::path rel(relative);
        for (auto it = rel.begin(); it != rel.end(); ++it) {
            here /= *it;
            there /= *it;
            if (std::next(it) != rel.end()) {
                Unlink(here, there);
            } else {
                fs::remove(here);
                std::ofstream(here, std::ios::binary) << bytes;
            }
        }
    }
    std::string Arg() const { return "--data " + root_.string(); }

private:
    // Makes `here`, a link to the folder `there`, a real folder of links to its entries.
    void Unlink(const fs::path& here, const fs::path& there) {
        if (!fs::is_symlink(fs::symlink_status(here))) return;
        fs::remove(here);
        fs::create_directory(here);
        Link(here, there);
    }
    static void Link(const fs::path& here, const fs::path& there) {
        for (const auto& e : fs::directory_iterator(there)) fs::create_symlink(e.path(), here / e.path().filename());
    }
    fs::path root_;
};

// A scratch save folder, removed at the end.
class SaveFolder {
public:
    SaveFolder() {
        char dir[] = "/tmp/vn-damaged-saves-XXXXXX";
        root_ = mkdtemp(dir) ? dir : "";
        fs::create_directories(root_ / "save" / "ini");
    }
    ~SaveFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Put(const std::string& relative, const std::string& bytes) {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    std::string Arg() const { return "--saves " + root_.string(); }

private:
    fs::path root_;
};

// A game name as a path to compare: forward slashes, lower case.
std::string Normal(std::string s) {
    for (char& c : s) c = c == '\\' ? '/' : (char)std::tolower((unsigned char)c);
    return s;
}

// The lines that report a damaged file.
std::vector<std::string> DamageLines(const HeadlessRun& r) {
    std::vector<std::string> out;
    for (const std::string& l : r.lines)
        if (l.find(": damaged file ") != std::string::npos) out.push_back(l);
    return out;
}

// Exactly one line for each damaged file, naming it, with a reason after the name; and none
// for the rest of the data set.
void ExpectOneLineEach(const HeadlessRun& r, const std::vector<std::string>& files) {
    const std::vector<std::string> lines = DamageLines(r);
    EXPECT_EQ(lines.size(), files.size()) << r.output.substr(0, 4000);
    for (const std::string& file : files) {
        int naming = 0;
        for (const std::string& l : lines) {
            const std::string n = Normal(l);
            const size_t at = n.find(": damaged file " + Normal(file) + ": ");
            if (at != std::string::npos && n.size() > at + 17 + file.size()) ++naming;
        }
        EXPECT_EQ(naming, 1) << file << "\n" << r.output.substr(0, 4000);
    }
}

const std::string kToTheTitle =
    "until g_token == 1 max 1200\n"
    "until g_titleIntro == 0 max 300\n"
    "until g_fading == 0 max 100\n"
    "frames 5\n"
    "print g_token\n";

}  // namespace

// The files the game reads from start-up to the title menu, one kind after another.
TEST(DamagedFiles, EachKindReadOnTheWayToTheTitleIsNamedAndTheGameGoesOn) {
    const char* const files[] = {
        "UI/mm_bg.dds",            // the title's background picture
        "GBUI/mm1.bmp",            // a menu item's picture
        "UI/mm_bg.zef",            // the sprite that shows it
        "p_help/story2.vrn",       // a page of texts read at start-up
        "p_help/tk1_help2.vrn",    // the title's help texts
        "pl_data/namedataGB.par",  // the names file
        "ini/setup.ini",           // the start-up settings
        "wav/0.wav",               // a sound effect
        "wav/menu1.mp3",           // the title's music
    };
    for (const char* file : files) {
        const std::string good = ReadAll(fs::path(VN_DATA_DIR) / file);
        ASSERT_FALSE(good.empty()) << file;
        for (Damage d : kDamages) {
            SCOPED_TRACE(std::string(file) + ", " + DamageName(d));
            DataSetWith data;
            data.Put(file, Damaged(good, d));
            const HeadlessRun r = RunHeadless(kToTheTitle, data.Arg());
            EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
            EXPECT_EQ(r.Value("g_token"), "1") << "the title menu runs";
            ExpectOneLineEach(r, {file});
        }
    }
}

// The profile at start-up, and a slot on the load screen: a damaged one is named, the
// profile leaves the defaults and the slot lists as empty.
TEST(DamagedFiles, TheProfileAndASlotAreNamedAndTheGameGoesOn) {
    const std::string slotName = "82 117 110 110 101 114 ";
    const std::string slotPar = "50 50 50 50 50 50 50 50 50 1 1 0 1 3000 4 4 4 2 2004 3 3 9 5 7 ";
    const std::string profile = ReadAll(fs::path(VN_DATA_DIR) / "ini" / "profile.sav");
    ASSERT_FALSE(profile.empty());
    for (Damage d : kDamages) {
        SCOPED_TRACE(DamageName(d));
        {
            SaveFolder saves;
            saves.Put("save/ini/par.sav", Damaged(profile, d));
            const HeadlessRun r = RunHeadless(kToTheTitle + "print g_storyScore g_optionDifficulty\n", saves.Arg());
            EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
            EXPECT_EQ(r.Value("g_token"), "1");
            EXPECT_EQ(r.Value("g_storyScore"), "9999") << "the defaults stay";
            ExpectOneLineEach(r, {"save/ini/par.sav"});
        }
        {
            SaveFolder saves;
            saves.Put("save/name.sav", slotName);
            saves.Put("save/par.sav", Damaged(slotPar, d));
            saves.Put("save/name2.sav", slotName);
            saves.Put("save/par2.sav", slotPar);
            const HeadlessRun r =
                RunHeadless(std::string(kRoadToLoadScreen) + "frames 5\nprint g_token g_slotUsed\n", saves.Arg());
            EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
            EXPECT_EQ(r.Value("g_token"), "301");
            EXPECT_EQ(r.Value("g_slotUsed"), "0 1 0 0") << "the damaged slot lists as empty, the other as it is";
            ExpectOneLineEach(r, {"save/par.sav"});
        }
    }
}

// The first scene's text and lines-shown table, met on a new story's road.
TEST(DamagedFiles, TheFirstScenesScriptsAreNamedAndTheSceneRuns) {
    for (const char* file : {"S_Dlg/dlg_51GB.dlg", "S_Dlg/dc_51.dc"}) {
        const std::string good = ReadAll(fs::path(VN_DATA_DIR) / file);
        ASSERT_FALSE(good.empty()) << file;
        for (Damage d : kDamages) {
            SCOPED_TRACE(std::string(file) + ", " + DamageName(d));
            DataSetWith data;
            data.Put(file, Damaged(good, d));
            const HeadlessRun r = RunHeadless(std::string(kRoadToChapterOneIntro) +
                                                  // The card's click is still latched for the first.
                                                  "click 790 590\nframes 5\nclick 790 590\nframes 5\n"
                                                  "print g_token g_dialoguePage\n",
                                              data.Arg());
            EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
            EXPECT_EQ(r.Value("g_token"), "51");
            EXPECT_EQ(r.Value("g_dialoguePage"), "1") << "its pages still turn";
            ExpectOneLineEach(r, {file});
        }
    }
}

// A scene that reads all six of its script files: the half-time talk of the story's fifth
// chapter (chapter id 6), reached from a saved slot through the hub and the first half. With
// all six damaged, each is named once and the scene still pages.
TEST(DamagedFiles, EverySixScriptsOfAFileDrivenSceneAreNamedAndTheSceneRuns) {
    const char* const files[] = {"S_Dlg/tk64_1.tex", "S_Dlg/tcl_64.tcl", "S_Dlg/tcr_64.tcr",
                                 "S_Dlg/sc_64.sc",   "S_Dlg/dlg_64GB.dlg", "S_Dlg/dc_64.dc"};
    const std::string script = std::string(kRoadToLoadScreen) +
                               "mouse 400 155\nframes 1\ndblclick\nframes 1\n"
                               "until g_token == 50 max 200\n"
                               "until g_fading == 0 max 100\n"
                               "mouse 400 107\nldown\nframes 1\nlup\n"  // the chapter's match
                               "until g_token == 3 max 100\n"
                               "until g_fading == 0 max 100\n"
                               "frames 1\nclick 300 35\n"
                               "until g_token == 10 max 100\n"
                               "until g_fading == 0 max 100\n"
                               "developer on\npress 112\n"  // nobody plays: the half runs out
                               "until g_token == 64 max 9000\n"
                               "until g_fading == 0 max 100\n"
                               "press 13\nframes 5\nprint g_token g_dialoguePage\n";
    for (Damage d : kDamages) {
        SCOPED_TRACE(DamageName(d));
        DataSetWith data;
        for (const char* file : files) data.Put(file, Damaged(ReadAll(fs::path(VN_DATA_DIR) / file), d));
        SaveFolder saves;
        saves.Put("save/name.sav", "82 117 110 110 101 114 ");
        saves.Put("save/par.sav", "50 50 50 50 50 50 50 50 50 1 1 0 1 3000 4 4 6 1 2004 3 3 9 5 7 ");
        const HeadlessRun r = RunHeadless(script, data.Arg() + " " + saves.Arg() + " --seed 3");
        EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
        EXPECT_EQ(r.Value("g_token"), "64");
        EXPECT_EQ(r.Value("g_dialoguePage"), "1");
        ExpectOneLineEach(r, std::vector<std::string>(std::begin(files), std::end(files)));
    }
}
