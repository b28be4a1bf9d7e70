// Finding the data set and the save folder at start-up, before any window opens.
#include "core/game_folders.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/files.h"

namespace {

std::string StartDir() {
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? cwd : ".";
}

// Relative folders are taken from where the program was started.
std::string Absolute(const std::string& dir, const std::string& start) {
    if (dir.empty() || dir[0] == '/') return dir;
    return start + "/" + dir;
}

// Where an installation puts the data set, from the folder of the program (the build says
// how its install places them; bin/varnelia and share/varnelia/ by default).
#ifndef VN_INSTALLED_DATA_FROM_BIN
#define VN_INSTALLED_DATA_FROM_BIN "../share/varnelia"
#endif

std::string InstalledDataFor(const std::string& exeFolder) {
    return (std::filesystem::path(exeFolder) / VN_INSTALLED_DATA_FROM_BIN).lexically_normal().string();
}

}  // namespace

bool TakeFolderOption(int argc, char** argv, int* i, GameFolders* folders) {
    const char* a = argv[*i];
    std::string* target = nullptr;
    if (std::strcmp(a, "--data") == 0) target = &folders->data;
    else if (std::strcmp(a, "--saves") == 0) target = &folders->saves;
    if (!target || *i + 1 >= argc) return false;
    *target = argv[++*i];
    return true;
}

bool EnterGameFolders(const GameFolders& asked, std::string (*defaultSaves)(), const char* program) {
    const std::string start = StartDir();
    std::vector<std::string> places;
    const char* envData = std::getenv("VARNELIA_DATA");
    if (!asked.data.empty()) {
        places.push_back(Absolute(asked.data, start));
    } else if (envData && envData[0]) {
        places.push_back(Absolute(envData, start));
    } else {
        // A build tree's data set beside the program, then an installation's, then here.
        const std::string exe = ExecutableFolder();
        if (!exe.empty()) {
            places.push_back(exe + "/data");
            places.push_back(InstalledDataFor(exe));
        }
        places.push_back(start);
    }
    std::string data;
    for (const std::string& p : places)
        if (LooksLikeDataSet(p)) {
            data = p;
            break;
        }
    if (data.empty()) {
        std::fprintf(stderr, "%s: no data set found; looked in:\n", program);
        for (const std::string& p : places) std::fprintf(stderr, "  %s\n", p.c_str());
        std::fprintf(stderr, "Build it with ./play or ./test, or name it with --data DIR or VARNELIA_DATA.\n");
        return false;
    }

    const char* envSaves = std::getenv("VARNELIA_SAVES");
    std::string saves = asked.saves;
    if (saves.empty() && envSaves && envSaves[0]) saves = envSaves;
    if (saves.empty()) saves = defaultSaves();
    SetSaveFolder(Absolute(saves, start));
    std::string why;
    if (!CreateSaveFolders(&why))
        std::fprintf(stderr, "%s: cannot make the save folder (%s); games will not be saved\n", program,
                     why.c_str());
    else
        // A new player starts from the data set's profile, whose LAN side is a whole team (no
        // screen edits that line-up); a profile of the player's own is never touched.
        CopyGameFileIfMissing(data + "/ini/profile.sav", "save/ini/par.sav");

    if (chdir(data.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot enter the data set %s\n", program, data.c_str());
        return false;
    }
    return true;
}
