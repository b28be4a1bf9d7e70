// Includes point down: each folder of the game sits on a layer, and a file includes only its
// own folder's headers and those of the layers below its own. From the bottom up: the
// platform; the ".zef" kit; the engine core; sound and music; the game data; the LAN
// session with its messages; the match; the front-end screens, with the pieces the other
// screens build on; the story's and the LAN's screens, side by side; the wiring on top,
// where it alone sees them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders on one row are side by side: neither includes the other.
const std::vector<std::vector<std::string>> kLayers = {
    {"platform"},
    {"core/kit"},
    {"core"},
    {"audio"},
    {"data"},
    {"lan"},
    {"match"},
    {"frontend"},
    {"story", "lan_screens"},
    {"wiring"},
};
// Above the game: the data-set generator, the tests and the benchmarks may include anything.
const std::set<std::string> kOnTop = {"assets", "tests", "bench"};

std::map<std::string, int> LayerOfFolder() {
    std::map<std::string, int> layer;
    for (int i = 0; i < (int)kLayers.size(); ++i)
        for (const std::string& folder : kLayers[i]) layer[folder] = i;
    return layer;
}

// The folder a path in the tree belongs to: "core/kit" for the kit, else its first part.
std::string FolderOf(const std::string& path) {
    if (path.rfind("core/kit/", 0) == 0) return "core/kit";
    return path.substr(0, path.find('/'));
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".inc";
}

struct Include {
    std::string file;  // relative to the tree
    int line;
    std::string header;
};

// Every "folder/..." include of the sources under `folder` (the kit's own files count for
// the kit, not for the core).
std::vector<Include> IncludesIn(const fs::path& root, const std::string& folder) {
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+/[^"]+)")re");
    std::vector<Include> found;
    if (!fs::exists(root / folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        if (!IsSource(entry.path())) continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        if (FolderOf(file) != folder) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, include)) found.push_back({file, n, m[1].str()});
        }
    }
    return found;
}

TEST(Layering, EveryFileIncludesOnlyItsOwnFolderAndTheLayersBelowIt) {
    const fs::path root = VN_SOURCE_DIR;
    const std::map<std::string, int> layer = LayerOfFolder();
    int checked = 0;
    for (const auto& [folder, own] : layer) {
        for (const Include& inc : IncludesIn(root, folder)) {
            ++checked;
            const std::string to = FolderOf(inc.header);
            if (to == folder) continue;
            const auto it = layer.find(to);
            if (it == layer.end()) {
                ADD_FAILURE() << inc.file << ":" << inc.line << " includes " << inc.header << ", outside the game's layers";
                continue;
            }
            if (it->second < own) continue;
            ADD_FAILURE() << inc.file << ":" << inc.line << " includes " << inc.header << ": " << to << "/ is "
                          << (it->second == own ? "beside " : "above ") << folder << "/";
        }
    }
    EXPECT_GT(checked, 0) << "no includes found under " << root;
}

// A folder of sources that no layer names would be checked against nothing.
TEST(Layering, EveryFolderOfSourcesHasItsPlaceInTheLayers) {
    const fs::path root = VN_SOURCE_DIR;
    const std::map<std::string, int> layer = LayerOfFolder();
    for (const auto& entry : fs::directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        const std::string folder = entry.path().filename().string();
        if (folder.empty() || folder[0] == '.' || folder.rfind("build", 0) == 0 || kOnTop.count(folder)) continue;
        bool sources = false;
        for (const auto& inner : fs::recursive_directory_iterator(entry.path()))
            sources = sources || IsSource(inner.path());
        if (sources) {
            EXPECT_TRUE(layer.count(folder)) << folder << "/ holds sources but has no layer";
        }
    }
}

// The network belongs to the platform like the window does: the game sees only
// platform/lan_session.h, never a socket.
TEST(Layering, OnlyThePlatformIncludesSocketHeaders) {
    const fs::path root = VN_SOURCE_DIR;
    const std::regex socketHeader(
        R"re(^\s*#\s*include\s*<(sys/socket|netinet/[a-z_]+|arpa/inet|ifaddrs|netdb|net/if|poll)\.h>)re");
    for (const auto& [folder, own] : LayerOfFolder()) {
        if (folder == "platform" || !fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!IsSource(entry.path())) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                EXPECT_FALSE(std::regex_search(line, socketHeader))
                    << fs::relative(entry.path(), root).string() << ":" << n << " includes a socket header";
        }
    }
}

// One way to ask for a screen: a screen calls RequestToken (or ForceToken), and only the
// scene change itself writes the next Token and the fading flag.
TEST(Layering, OnlyTheSceneChangeWritesTheNextTokenAndTheFadingFlag) {
    const fs::path root = VN_SOURCE_DIR;
    const std::regex write(R"re(\b(g_nextToken|g_fading)\s*(=[^=]|\+\+|--|\+=|-=))re");
    const std::regex definition(R"re(^\s*(int32_t|uint8_t)\s+(g_nextToken|g_fading)\s*=)re");
    int writers = 0;
    for (const auto& [folder, own] : LayerOfFolder()) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!IsSource(entry.path())) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                if (!std::regex_search(line, write) || std::regex_search(line, definition)) continue;
                if (file == "core/transition.cpp") {
                    ++writers;
                    continue;
                }
                ADD_FAILURE() << file << ":" << n << " writes the scene change's request itself: " << line;
            }
        }
    }
    EXPECT_GT(writers, 0) << "the scene change's own writes were not found";
}

}  // namespace
