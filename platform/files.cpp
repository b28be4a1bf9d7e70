// Game file names: "\" is "/", and every component of the path matches without regard
// to case, as the game's mixed spellings ("ui", "UI", "GBui") expect. The saves resolve
// into the player's own folder, so a rebuilt or replaced data set never takes them along.
#include "platform/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/trace.h"

// ---- Game files held in memory (tests and fuzzers) ----------------------------------------
// A registered name is read from its bytes instead of the disk, so a harness can hand each
// input to a reader without writing a file. Only reads and the exists and access tests see
// these; writing, renaming and removing act on the disk as before.
namespace {

std::mutex g_memoryFilesLock;
std::map<std::string, std::shared_ptr<const std::string>> g_memoryFiles;
bool g_memoryFilesOnly = false;

// Names match as game names do: either slash, any case, "." and doubled slashes ignored.
void MakeMemoryFileKey(const char* name, std::string* key) {
    key->resize(std::strlen(name) + 1);
    char* out = key->data();
    char* part = out;  // the current component's "/"
    *out++ = '/';
    for (const char* p = name;; ++p) {
        const char c = *p == '\\' ? '/' : *p;
        if (c == '/' || c == 0) {
            if (out == part + 1 || (out == part + 2 && part[1] == '.')) out = part;  // "" or "."
            if (c == 0) break;
            part = out;
            *out++ = '/';
        } else {
            *out++ = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
        }
    }
    key->resize((size_t)(out - key->data()));
}

// Whether memory answers for the name: false to go to the disk; true with the bytes, or
// with none for a name that is missing because only memory is looked at.
bool FindMemoryFile(const char* name, std::shared_ptr<const std::string>* bytes) {
    bytes->reset();
    if (!name) return false;
    std::lock_guard<std::mutex> lock(g_memoryFilesLock);
    if (g_memoryFiles.empty() && !g_memoryFilesOnly) return false;
    static std::string key;  // kept: a harness looks names up many times per input
    MakeMemoryFileKey(name, &key);
    auto it = g_memoryFiles.find(key);
    if (it != g_memoryFiles.end()) *bytes = it->second;
    return it != g_memoryFiles.end() || g_memoryFilesOnly;
}

// -1: ask the disk; 0: missing; 1: there.
int MemoryFileState(const char* name) {
    std::shared_ptr<const std::string> bytes;
    if (!FindMemoryFile(name, &bytes)) return -1;
    return bytes ? 1 : 0;
}

// An open stream holds its own reference, so re-registering the name cannot pull the bytes
// from under a reader. Its small buffer spares the C library a fresh 8 KB one per open,
// which under the sanitizers cost a harness more than the read itself.
struct MemoryStream {
    std::shared_ptr<const std::string> bytes;
    size_t pos = 0;
    char buffer[512];
};

ssize_t MemoryRead(void* cookie, char* buf, size_t size) {
    MemoryStream* s = static_cast<MemoryStream*>(cookie);
    const size_t n = std::min(size, s->bytes->size() - s->pos);
    std::memcpy(buf, s->bytes->data() + s->pos, n);
    s->pos += n;
    return (ssize_t)n;
}

int MemorySeek(void* cookie, off64_t* offset, int whence) {
    MemoryStream* s = static_cast<MemoryStream*>(cookie);
    const off64_t size = (off64_t)s->bytes->size();
    const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (off64_t)s->pos : size;
    if (*offset < -base || *offset > size - base) return -1;
    s->pos = (size_t)(base + *offset);
    *offset = (off64_t)s->pos;
    return 0;
}

int MemoryClose(void* cookie) {
    delete static_cast<MemoryStream*>(cookie);  // the C library is done with the buffer by now
    return 0;
}

// True when memory answers the open (a reading mode and a registered name, or any name when
// only memory is looked at); *file is then the stream, or nullptr for a missing name.
bool OpenMemoryFile(const char* name, const char* mode, FILE** file) {
    *file = nullptr;
    if (!mode || mode[0] != 'r' || std::strchr(mode, '+')) return false;
    std::shared_ptr<const std::string> bytes;
    if (!FindMemoryFile(name, &bytes)) return false;
    if (bytes) {
        MemoryStream* s = new MemoryStream{std::move(bytes), 0, {}};
        *file = fopencookie(s, "r", {MemoryRead, nullptr, MemorySeek, MemoryClose});
        if (*file) setvbuf(*file, s->buffer, _IOFBF, sizeof s->buffer);
        else delete s;
    }
    if (!*file) TraceMissingFile(name);
    return true;
}

}  // namespace

void SetMemoryGameFile(const char* name, const void* bytes, size_t size) {
    if (!name) return;
    auto copy = std::make_shared<const std::string>(
        bytes ? std::string(static_cast<const char*>(bytes), size) : std::string());
    std::string key;
    MakeMemoryFileKey(name, &key);
    std::lock_guard<std::mutex> lock(g_memoryFilesLock);
    g_memoryFiles[std::move(key)] = std::move(copy);
}

void ClearMemoryGameFiles() {
    std::lock_guard<std::mutex> lock(g_memoryFilesLock);
    g_memoryFiles.clear();
}

void UseOnlyMemoryGameFiles(bool only) {
    std::lock_guard<std::mutex> lock(g_memoryFilesLock);
    g_memoryFilesOnly = only;
}
// ---- End of the game files held in memory -------------------------------------------------

namespace {

std::string saveFolder;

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
    if (!absolute && !saveFolder.empty() && !parts.empty() && strcasecmp(parts[0].c_str(), "save") == 0)
        out = saveFolder;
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
    if (FILE* m; OpenMemoryFile(name, mode, &m)) return m;
    std::string path = ResolveGamePath(name);
    FILE* f = fopen(path.c_str(), mode);
    if (!f) TraceMissingFile(name ? name : "");
    return f;
}

FILE* OpenRequiredGameFile(const char* name, const char* mode) {
    FILE* f = OpenGameFile(name, mode);
    if (!f) ExitForMissingFile(name);
    return f;
}

void ExitForMissingFile(const char* name) {
    const int err = errno;
    std::string path = ResolveGamePath(name);
    char cwd[4096];
    if (!path.empty() && path[0] != '/' && getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
    std::fprintf(stderr, "%s: cannot open required file %s (%s: %s)\n", program_invocation_short_name,
                 name ? name : "", path.c_str(), err ? std::strerror(err) : "missing");
    std::fflush(stderr);
    std::exit(1);
}

namespace {

std::mutex g_damageLock;
std::set<std::string> g_damageSeen;
std::vector<std::string> g_damageReports;
bool g_damageQuiet = false;
// Bounds for a run that meets damaged files without end: later ones are still printed.
constexpr size_t kMaxRememberedDamage = 4096;

}  // namespace

void ReportDamagedGameFile(const char* name, const std::string& why) {
    std::string line = std::string("damaged file ") + (name ? name : "") + ": " + why;
    std::lock_guard<std::mutex> lock(g_damageLock);
    if (g_damageQuiet) return;
    if (g_damageSeen.count(line)) return;
    if (g_damageSeen.size() < kMaxRememberedDamage) g_damageSeen.insert(line);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
    std::fflush(stderr);
    if (g_damageReports.size() < kMaxRememberedDamage) g_damageReports.push_back(std::move(line));
}

std::vector<std::string> TakeDamagedFileReports() {
    std::lock_guard<std::mutex> lock(g_damageLock);
    std::vector<std::string> out;
    out.swap(g_damageReports);
    return out;
}

void QuietDamagedFileReports(bool quiet) {
    std::lock_guard<std::mutex> lock(g_damageLock);
    g_damageQuiet = quiet;
}

void ForgetDamagedFileReports() {
    std::lock_guard<std::mutex> lock(g_damageLock);
    g_damageSeen.clear();
    g_damageReports.clear();
}

bool GameFileSize(const char* name, uint64_t* size) {
    if (std::shared_ptr<const std::string> bytes; FindMemoryFile(name, &bytes)) {
        if (!bytes) return false;
        *size = bytes->size();
        return true;
    }
    struct stat st;
    if (stat(ResolveGamePath(name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    *size = (uint64_t)st.st_size;
    return true;
}

bool GameFileExists(const char* name) {
    if (int m = MemoryFileState(name); m >= 0) return m == 1;
    struct stat st;
    return stat(ResolveGamePath(name).c_str(), &st) == 0;
}

bool GameFileAccess(const char* name, int mode) {
    if (int mem = MemoryFileState(name); mem >= 0) return mem == 1;  // read and write, as its owner's
    int m = F_OK;
    if (mode & 2) m |= W_OK;
    if (mode & 4) m |= R_OK;
    return access(ResolveGamePath(name).c_str(), m) == 0;
}

bool GameFileMakeReadWrite(const char* name) {
    if (int m = MemoryFileState(name); m >= 0) return m == 1;
    std::string path = ResolveGamePath(name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    return chmod(path.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
}

bool GameFileReplaceable(const char* name) {
    struct stat st;
    if (lstat(ResolveGamePath(name).c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
}

bool GameFileRename(const char* from, const char* to) {
    return rename(ResolveGamePath(from).c_str(), ResolveGamePath(to).c_str()) == 0;
}

bool GameFileRemove(const char* name) { return remove(ResolveGamePath(name).c_str()) == 0; }

namespace {

// fsync that takes "not supported here" as done: some file systems keep nothing to flush.
bool Sync(int fd) { return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP; }

}  // namespace

bool WriteGameFileDurably(const char* name, const std::string& bytes) {
    const std::string path = ResolveGamePath(name);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        TraceMissingFile(name ? name : "");
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += (size_t)n;
        else if (n < 0 && errno == EINTR) continue;
        else ok = false;
    }
    ok = ok && Sync(fd);
    ok = close(fd) == 0 && ok;
    return ok;
}

bool SyncGameFolder(const char* name) {
    std::string path = ResolveGamePath(name);
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = Sync(fd);
    close(fd);
    return ok;
}

void SetSaveFolder(const std::string& dir) {
    saveFolder = dir;
    while (saveFolder.size() > 1 && saveFolder.back() == '/') saveFolder.pop_back();
}

const std::string& SaveFolder() { return saveFolder; }

std::string DefaultSaveFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base directory rules ask for an absolute path; a relative one is ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/varnelia";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/varnelia";
    return "";
}

bool CreateSaveFolders(std::string* why) {
    if (saveFolder.empty()) {
        if (why) *why = "no save folder";
        return false;
    }
    const std::string target = saveFolder + "/save/ini";
    for (size_t i = 1; i <= target.size(); ++i) {
        if (i != target.size() && target[i] != '/') continue;
        const std::string part = target.substr(0, i);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            if (why) *why = part + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st;
    if (stat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (why) *why = target + ": not a folder";
        return false;
    }
    return true;
}

bool CopyGameFileIfMissing(const std::string& from, const char* to) {
    if (GameFileExists(to)) return true;
    std::string bytes;
    FILE* f = std::fopen(from.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    const bool readOk = !std::ferror(f);
    std::fclose(f);
    if (!readOk) return false;
    const std::string target = ResolveGamePath(to);
    const std::string asideName = std::string(to) + ".seed";
    const std::string aside = ResolveGamePath(asideName.c_str());
    if (!WriteGameFileDurably(asideName.c_str(), bytes)) {
        unlink(aside.c_str());
        return false;
    }
    // link() never replaces: a file written meanwhile by another copy of the game stays.
    const bool linked = link(aside.c_str(), target.c_str()) == 0 || errno == EEXIST;
    unlink(aside.c_str());
    if (linked) SyncGameFolder(to);
    return linked && GameFileExists(to);
}

std::string ExecutableFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string path(buf, (size_t)n);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

bool LooksLikeDataSet(const std::string& dir) {
    struct stat st;
    if (dir.empty() || stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::string found;
    return FindEntry(dir, "pl_data", &found) && FindEntry(dir, "skyline", &found);
}
