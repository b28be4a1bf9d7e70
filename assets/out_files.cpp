// Output paths below the data folder, with the one-folder-per-name rule, and source reading.
#include "assets/out_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

// Turns game file names into disk paths, creates the folders on the way, writes the files and
// reads the source lists. A name is cut into parts, each folder part is matched against the disk
// without regard to case, and the last part becomes the file. WriteFileText goes through
// WriteFileBytes, which asks OutputPath for the path and adds the name to this list once the file
// is in place. A failed step is printed by Fail and comes back as false.
std::vector<std::string> g_writtenFiles;

namespace {

// Folds A to Z only, whatever the locale, so UTF-8 letters beyond ASCII pass unchanged and have to
// match exactly.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

// Preferred folder spellings by lower-case path ("ui/option" -> "UI/option"), read once
// per source folder; a source folder without the list keeps every spelling as given.
const std::map<std::string, std::string>& PreferredFolders(const AssetContext& ctx) {
    // Kept for the whole run, so a later change to folders.txt is not seen. The returned reference
    // stays good because a std::map does not move its entries when others are added.
    static std::map<std::string, std::map<std::string, std::string>> tables;
    auto it = tables.find(ctx.srcDir);
    if (it == tables.end()) {
        std::map<std::string, std::string> table;
        std::vector<std::string> lines;
        std::error_code ec;
        // The list is optional, and ReadSourceLines prints an error for a file it cannot open,
        // hence the existence test first.
        if (fs::exists(fs::path(ctx.srcDir) / "folders.txt", ec) && ReadSourceLines(ctx, "folders.txt", &lines))
            for (const std::string& l : lines)
                if (!l.empty() && l[0] != '#') table[Lower(l)] = l;
        it = tables.emplace(ctx.srcDir, std::move(table)).first;
    }
    return it->second;
}

// The entry of `dir` whose name matches `name` without regard to case; empty when none.
std::string FindEntry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "";
    std::string want = Lower(name);
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string();
        if (Lower(n) == want) return n;
    }
    return "";
}

// Takes both slashes and drops empty parts: "\UI\\onhelp.zef" gives "UI" and "onhelp.zef", and
// slashes alone give no parts.
std::vector<std::string> SplitGameName(const std::string& gameName) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : gameName) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Goes one folder at a time, because the next search has to run in the parent as it is really
// spelled on disk.
bool ResolveFolders(const AssetContext& ctx, const std::vector<std::string>& parts, size_t folderCount,
                    fs::path* dir) {
    *dir = fs::path(ctx.outDir);
    std::string logical;  // lower-case path so far, for the preferred spellings
    const auto& preferred = PreferredFolders(ctx);
    for (size_t i = 0; i < folderCount; ++i) {
        if (!logical.empty()) logical += '/';
        logical += Lower(parts[i]);
        std::string existing = FindEntry(*dir, parts[i]);
        std::string name = parts[i];
        if (!existing.empty()) {
            name = existing;
        } else {
            auto it = preferred.find(logical);
            // The list holds whole paths but the parents are already in *dir, so just the last
            // part is taken: "UI/option" gives "option".
            if (it != preferred.end()) name = SplitGameName(it->second).back();
        }
        *dir /= name;
        std::error_code ec;
        fs::create_directories(*dir, ec);
        // Tests the result rather than ec, which also catches a plain file that already has the
        // folder's name.
        if (!fs::is_directory(*dir)) return Fail("cannot create folder " + dir->string());
    }
    return true;
}

}  // namespace

bool Fail(const std::string& message) {
    fprintf(stderr, "varnelia-assets: %s\n", message.c_str());
    return false;
}

bool OutputPath(const AssetContext& ctx, const std::string& gameName, std::string* path) {
    std::vector<std::string> parts = SplitGameName(gameName);
    if (parts.empty()) return Fail("empty file name");
    fs::path dir;
    if (!ResolveFolders(ctx, parts, parts.size() - 1, &dir)) return false;
    std::string existing = FindEntry(dir, parts.back());
    if (!existing.empty() && existing != parts.back()) {
        std::error_code ec;
        fs::rename(dir / existing, dir / parts.back(), ec);
        if (ec) return Fail("cannot rename " + (dir / existing).string());
    }
    *path = (dir / parts.back()).string();
    return true;
}

bool WriteFileBytes(const AssetContext& ctx, const std::string& gameName, const std::vector<uint8_t>& bytes) {
    std::string path;
    if (!OutputPath(ctx, gameName, &path)) return false;
    // Written beside and moved into place, so a reader never sees half a file.
    std::string temp = path + ".part";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return Fail("cannot write " + path);
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so that it runs even after a short write; buffered data
    // may fail only here.
    ok = (fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok) fs::rename(temp, path, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return Fail("cannot write " + path);
    }
    g_writtenFiles.push_back(gameName);
    return true;
}

bool WriteFileText(const AssetContext& ctx, const std::string& gameName, const std::string& text) {
    return WriteFileBytes(ctx, gameName, std::vector<uint8_t>(text.begin(), text.end()));
}

// The last part counts as a folder too, unlike in OutputPath. An empty name creates nothing and
// succeeds.
bool MakeFolder(const AssetContext& ctx, const std::string& gameName) {
    std::vector<std::string> parts = SplitGameName(gameName);
    fs::path dir;
    return ResolveFolders(ctx, parts, parts.size(), &dir);
}

bool ReadSourceLines(const AssetContext& ctx, const std::string& relative, std::vector<std::string>* lines) {
    std::ifstream in(fs::path(ctx.srcDir) / relative, std::ios::binary);
    if (!in) return Fail("cannot read source " + (fs::path(ctx.srcDir) / relative).string());
    lines->clear();
    std::string line;
    while (std::getline(in, line)) {
        // The stream is binary, so the '\r' of a CRLF line end is still there and is cut by hand.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(line);
    }
    return true;
}
