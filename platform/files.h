// Game file names: "\" is read as "/" and each path component matches regardless of case.
// Names below "save/" live in the player's save folder; everything else in the data folder
// (the working directory).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The path on disk for a game file name. Existing components are matched without
// regard to case; components that do not exist yet keep the case given.
std::string ResolveGamePath(const char* name);

// fopen on the resolved path. A failed open is recorded in the trace.
FILE* OpenGameFile(const char* name, const char* mode);
// The same for a file the game cannot do without: when it cannot be opened, one line on
// standard error names it and the program ends with exit code 1.
FILE* OpenRequiredGameFile(const char* name, const char* mode);
[[noreturn]] void ExitForMissingFile(const char* name);

// ---- Damaged files ------------------------------------------------------------------
// A game file that is there but does not hold what it should (empty, cut short, bytes of
// something else): one line on standard error naming it and what is wrong with it
// ("varnelia: damaged file UI/mm_bg.dds: empty"), once for each file and fault in a run.
// The reader then goes on as the game does without the file, or with what it could read.
void ReportDamagedGameFile(const char* name, const std::string& why);
// The reports made since the last call, as printed (for tests).
std::vector<std::string> TakeDamagedFileReports();
// Harnesses that feed readers damaged files by the million keep the lines to themselves.
void QuietDamagedFileReports(bool quiet);
// Forgets the faults said so far, as if the run began again (the test program, between tests).
void ForgetDamagedFileReports();

// The size of the game file in bytes (memory files included); false when it cannot be
// opened or told (a missing file, a folder).
bool GameFileSize(const char* name, uint64_t* size);

bool GameFileExists(const char* name);
// Access test as the C runtime's: mode 0 exists, 2 writable, 4 readable, 6 both.
bool GameFileAccess(const char* name, int mode);
// Makes the file readable and writable by its owner; false when it does not exist.
bool GameFileMakeReadWrite(const char* name);
// Whether a file can be renamed onto the name: nothing is there, or a file (not a folder or
// anything else that a rename cannot replace).
bool GameFileReplaceable(const char* name);
// Replaces `to` by `from` in one step (both game names); false on failure.
bool GameFileRename(const char* from, const char* to);
bool GameFileRemove(const char* name);

// Writes the whole file and flushes it to the disk before closing; every step is checked.
bool WriteGameFileDurably(const char* name, const std::string& bytes);
// Flushes the folder that holds the game file, so renames and removals in it are on disk.
bool SyncGameFolder(const char* name);

// ---- Folders ----------------------------------------------------------------------

// The folder whose "save/" and "save/ini/" hold the profile and the slots. Empty (the
// default) keeps them below the working directory.
void SetSaveFolder(const std::string& dir);
const std::string& SaveFolder();
// $XDG_DATA_HOME/varnelia, or ~/.local/share/varnelia when that is not set.
std::string DefaultSaveFolder();
// Makes the save folder's "save/ini" (and the folders above it); false with *why on failure.
bool CreateSaveFolders(std::string* why);
// Copies the file at `from` to the game file `to` when `to` does not exist yet, in one step
// (written aside, flushed, then linked into place, so a half-written copy is never seen and
// a file that appeared meanwhile is kept). True when `to` exists afterwards.
bool CopyGameFileIfMissing(const std::string& from, const char* to);
// The folder of the running executable (empty when it cannot be told).
std::string ExecutableFolder();
// A data set: a folder holding the game's start-up folders.
bool LooksLikeDataSet(const std::string& dir);

// For tests and fuzzers: from now on, opening the game name for reading yields a copy of
// these bytes instead of the file on disk (zero bytes is an empty file), and the exists,
// access and make-writable calls find it. Writing, renaming and removing still act on the
// disk. Names match as game names do; other names go to the disk as before.
void SetMemoryGameFile(const char* name, const void* bytes, size_t size);
// Forgets every name set above.
void ClearMemoryGameFiles();
// true: those calls find only the names set above, and every other name is missing without
// a look at the disk (a harness's inputs then never meet a real file).
void UseOnlyMemoryGameFiles(bool only);
