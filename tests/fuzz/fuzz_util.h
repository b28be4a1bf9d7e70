// Shared by the fuzz harnesses: the fuzzer's bytes go to the readers as game files held in
// memory, and every other game file is missing, so no input touches the disk. A scratch
// working folder keeps anything a reader still does on disk (a write) away from real files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/files.h"

// Called first for every input: forgets the last input's files. The first call also makes
// the scratch folder under the temporary folder and enters it for the rest of the process
// (the readers resolve names against the working directory), also as the home folder so
// nothing falls through to a real user's files; it is removed at exit. The readers' lines
// about damaged files are kept quiet.
inline void BeginFuzzInput(const char* prefix) {
    ClearMemoryGameFiles();
    static std::filesystem::path dir;
    if (!dir.empty()) return;
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    UseOnlyMemoryGameFiles(true);
    QuietDamagedFileReports(true);  // damaged files are what a harness feeds by the million
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
    std::atexit([] {
        ClearMemoryGameFiles();
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(dir, ec);
    });
}

// The bytes as the game file of that name, for this input.
inline void PutFuzzFile(const char* name, const uint8_t* data, size_t size) {
    SetMemoryGameFile(name, data, size);
}
