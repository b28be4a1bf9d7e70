// The game installed as a packager installs it (cmake --install into a scratch prefix): laid
// out as Linux desktops expect, its desktop entry and AppStream metadata valid and naming what
// was installed, its manual page covering the options, and the installed program started from
// another folder playing on the data set installed beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/runner_util.h"

namespace fs = std::filesystem;

namespace {

const char kAppId[] = "org.varnelia.Varnelia";
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool HaveTool(const char* name) { return RunCommand(std::string("command -v ") + name + " >/dev/null 2>&1").exitCode == 0; }

// Every regular file under dir, as paths relative to it.
std::set<std::string> FilesUnder(const std::string& dir) {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files.insert(fs::relative(e.path(), dir).string());
    return files;
}

// One installation a test, into a prefix of its own, removed afterwards. Installs from the
// one build folder take turns (cmake writes its list of installed files there).
class Install : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vn-install-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        prefix_ = tmpl;
        const CommandRun r = RunCommand("flock " + Quote(std::string(VN_BUILD_DIR) + "/.install-lock") + " " +
                                        Quote(VN_CMAKE) + " --install " + Quote(VN_BUILD_DIR) + " --prefix " +
                                        Quote(prefix_) + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    void TearDown() override {
        std::error_code ec;
        if (!prefix_.empty()) fs::remove_all(prefix_, ec);
    }
    std::string At(const std::string& rel) const { return prefix_ + "/" + rel; }
    std::string prefix_;
};

TEST_F(Install, TheGameIsLaidOutAsLinuxGamesAre) {
    std::vector<std::string> expected = {
        "bin/varnelia",
        "share/varnelia/pl_data/namedataGB.par",
        "share/varnelia/skyline/mask.zef",
        "share/varnelia/ini/profile.sav",
        std::string("share/applications/") + kAppId + ".desktop",
        std::string("share/metainfo/") + kAppId + ".metainfo.xml",
        "share/man/man6/varnelia.6.gz",
    };
    for (int size : kIconSizes) {
        const std::string n = std::to_string(size);
        expected.push_back("share/icons/hicolor/" + n + "x" + n + "/apps/varnelia.png");
    }
    for (const std::string& rel : expected) EXPECT_TRUE(fs::is_regular_file(At(rel))) << rel;
    EXPECT_TRUE((fs::status(At("bin/varnelia")).permissions() & fs::perms::others_exec) != fs::perms::none);

    // The data set is the build's, file for file; the build's own marker stays behind.
    std::set<std::string> built = FilesUnder(VN_DATA_DIR);
    built.erase(".complete");
    EXPECT_EQ(FilesUnder(At("share/varnelia")), built);

    // Only the game: bin and share at the top, the one program in bin, and nothing of the
    // runner, the tests or the benchmarks anywhere.
    std::set<std::string> top;
    for (const auto& e : fs::directory_iterator(prefix_)) top.insert(e.path().filename().string());
    EXPECT_EQ(top, (std::set<std::string>{"bin", "share"}));
    std::set<std::string> programs;
    for (const auto& e : fs::directory_iterator(At("bin"))) programs.insert(e.path().filename().string());
    EXPECT_EQ(programs, std::set<std::string>{"varnelia"});
    for (const std::string& f : FilesUnder(prefix_))
        for (const char* left : {"headless", "varnelia_tests", "varnelia_bench", "_replay", "varnelia-assets"})
            EXPECT_EQ(f.find(left), std::string::npos) << f;
}

// Each icon is a PNG of its size with an alpha channel (a desktop draws it over any
// background).
TEST_F(Install, EveryIconIsAPngOfItsSizeWithAlpha) {
    for (int size : kIconSizes) {
        const std::string n = std::to_string(size);
        const std::string png = ReadFile(At("share/icons/hicolor/" + n + "x" + n + "/apps/varnelia.png"));
        ASSERT_GE(png.size(), 33u) << n;
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << n;
        EXPECT_EQ(png.substr(12, 4), "IHDR") << n;
        auto be32 = [&](size_t at) {
            return (uint32_t)(uint8_t)png[at] << 24 | (uint32_t)(uint8_t)png[at + 1] << 16 |
                   (uint32_t)(uint8_t)png[at + 2] << 8 | (uint32_t)(uint8_t)png[at + 3];
        };
        EXPECT_EQ(be32(16), (uint32_t)size) << n;
        EXPECT_EQ(be32(20), (uint32_t)size) << n;
        EXPECT_EQ((int)(uint8_t)png[25], 6) << n << ": colour type RGBA";
    }
}

// The desktop entry and the AppStream metadata pass their validators, and point at what was
// installed: the program by name, the icon, the desktop entry.
TEST_F(Install, TheDesktopEntryAndTheAppStreamMetadataAreValidAndNameWhatIsInstalled) {
    if (!HaveTool("desktop-file-validate") || !HaveTool("appstreamcli"))
        GTEST_SKIP() << "desktop-file-validate or appstreamcli missing (desktop-file-utils, appstream)";
    const std::string desktop = At(std::string("share/applications/") + kAppId + ".desktop");
    const std::string metainfo = At(std::string("share/metainfo/") + kAppId + ".metainfo.xml");
    CommandRun r = RunCommand("desktop-file-validate " + Quote(desktop) + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
    r = RunCommand("appstreamcli validate --no-net " + Quote(metainfo) + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;

    const std::string entry = ReadFile(desktop);
    EXPECT_NE(entry.find("\nExec=varnelia\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=varnelia\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nCategories=Game;SportsGame;\n"), std::string::npos) << entry;
    const std::string meta = ReadFile(metainfo);
    EXPECT_NE(meta.find(std::string("<id>") + kAppId + "</id>"), std::string::npos);
    EXPECT_NE(meta.find(std::string("<launchable type=\"desktop-id\">") + kAppId + ".desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(meta.find("<binary>varnelia</binary>"), std::string::npos);
}

// The manual page tells every option the program's own help lists, the environment it reads,
// where the saves live and the keys.
TEST_F(Install, TheManualPageCoversTheOptionsTheEnvironmentTheSavesAndTheKeys) {
    const CommandRun page = RunCommand("gzip -dc " + Quote(At("share/man/man6/varnelia.6.gz")));
    ASSERT_EQ(page.exitCode, 0);
    const CommandRun help = RunCommand(Quote(At("bin/varnelia")) + " --help");
    ASSERT_EQ(help.exitCode, 0) << help.output;
    for (const char* option : {"--data", "--saves"}) {
        ASSERT_NE(help.output.find(option), std::string::npos) << option;
        // roff writes a minus as \-
        std::string roff;
        for (const char* c = option; *c; ++c) roff += *c == '-' ? std::string("\\-") : std::string(1, *c);
        EXPECT_NE(page.output.find(roff), std::string::npos) << option;
    }
    for (const char* text : {"VARNELIA_DATA", "VARNELIA_SAVES", "VARNELIA_WINDOWED", "~/.local/share/varnelia/",
                             "/usr/share/varnelia/", ".SH KEYS", ".SH EXIT STATUS"})
        EXPECT_NE(page.output.find(text), std::string::npos) << text;
}

// Started from another folder, with nothing naming its data set, the installed program plays
// on the set installed beside it: it gets through start-up (every file the logos and the
// start-up need), makes the new player's saves from the installed profile and ends cleanly
// when told to.
TEST_F(Install, TheInstalledGameStartsFromAnyFolderOnTheDataSetInstalledBesideIt) {
    const std::string saves = At("player-saves");
    const CommandRun r = RunCommand("cd / && env -u VARNELIA_DATA SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                                    "VARNELIA_SAVES=" + Quote(saves) + " timeout --preserve-status -s TERM 4 " +
                                    Quote(At("bin/varnelia")) + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("no data set found"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("cannot open required file"), std::string::npos) << r.output;
    EXPECT_EQ(ReadFile(saves + "/save/ini/par.sav"), ReadFile(At("share/varnelia/ini/profile.sav")));
}

}  // namespace
