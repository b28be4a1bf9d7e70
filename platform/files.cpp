// Game file names: "\" is "/", and every component of the path matches without regard
// to case, as the game's mixed spellings ("ui", "UI", "GBui") expect.
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/trace.h"

namespace {

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// The entry of dir whose name equals want regardless of case; exact matches win.
bool FindEntry(const std::string& dir, const std::string& want, std::string* found) {
    std::string probe = dir.empty() ? want : dir + "/" + want;
    struct stat st;
    if (stat(probe.c_str(), &st) == 0) {
        *found = want;
        return true;
    }
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, want.c_str()) == 0) {
            *found = e->d_name;
            ok = true;
            break;
        }
    }
    closedir(d);
    return ok;
}

}  // namespace

std::string ResolveGamePath(const char* name) {
    std::string path = name ? name : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts = SplitPath(path);
    std::string out = absolute ? "/" : "";
    bool lost = false;  // once a component is missing, the rest keep the case given
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string comp = parts[i];
        if (!lost && comp != "." && comp != "..") {
            std::string found;
            std::string dir = out;
            if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
            if (FindEntry(dir, comp, &found))
                comp = found;
            else
                lost = true;
        }
        if (!out.empty() && out.back() != '/') out += '/';
        out += comp;
    }
    return out;
}

FILE* OpenGameFile(const char* name, const char* mode) {
    std::string path = ResolveGamePath(name);
    FILE* f = fopen(path.c_str(), mode);
    if (!f) TraceMissingFile(name ? name : "");
    return f;
}

bool GameFileExists(const char* name) {
    struct stat st;
    return stat(ResolveGamePath(name).c_str(), &st) == 0;
}

bool GameFileAccess(const char* name, int mode) {
    int m = F_OK;
    if (mode & 2) m |= W_OK;
    if (mode & 4) m |= R_OK;
    return access(ResolveGamePath(name).c_str(), m) == 0;
}

bool GameFileMakeReadWrite(const char* name) {
    std::string path = ResolveGamePath(name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    return chmod(path.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
}

bool GameFileRename(const char* from, const char* to) {
    return rename(ResolveGamePath(from).c_str(), ResolveGamePath(to).c_str()) == 0;
}

bool GameFileRemove(const char* name) { return remove(ResolveGamePath(name).c_str()) == 0; }
