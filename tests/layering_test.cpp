// Includes point down: the platform at the bottom, the engine core above it, the
// subsystems above the core, and the game's wiring on top where it alone sees them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folders a file in `folder` may include from.
std::set<std::string> AllowedBelow(const std::string& folder) {
    const std::set<std::string> subsystems = {"audio", "data", "match", "frontend", "story", "lan"};
    if (folder == "platform") return {"platform"};
    if (folder == "core") return {"platform", "core"};
    if (subsystems.count(folder)) {
        std::set<std::string> s = subsystems;
        s.insert({"platform", "core"});
        return s;
    }
    return {};  // the wiring and the programs on top may include anything
}

TEST(Layering, NoSourceIncludesALayerAboveItsOwn) {
    const fs::path root = VN_SOURCE_DIR;
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+)/)re");
    int checked = 0;
    for (const char* folder : {"platform", "core", "audio", "data", "match", "frontend", "story", "lan"}) {
        const std::set<std::string> allowed = AllowedBelow(folder);
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                ++checked;
                EXPECT_TRUE(allowed.count(m[1].str()))
                    << fs::relative(entry.path(), root).string() << ":" << n << " includes "
                    << m[1].str() << "/, above " << folder << "/";
            }
        }
    }
    EXPECT_GT(checked, 0) << "no includes found under " << root;
}

// The network belongs to the platform like the window does: the game sees only
// platform/lan_session.h, never a socket.
TEST(Layering, OnlyThePlatformIncludesSocketHeaders) {
    const fs::path root = VN_SOURCE_DIR;
    const std::regex socketHeader(
        R"re(^\s*#\s*include\s*<(sys/socket|netinet/[a-z_]+|arpa/inet|ifaddrs|netdb|net/if|poll)\.h>)re");
    for (const char* folder : {"core", "audio", "data", "match", "frontend", "story", "lan", "wiring"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                EXPECT_FALSE(std::regex_search(line, socketHeader))
                    << fs::relative(entry.path(), root).string() << ":" << n << " includes a socket header";
        }
    }
}

}  // namespace
