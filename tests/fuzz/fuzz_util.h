// Shared by the fuzz harnesses: a scratch working folder for readers that open game files
// by name, and a way to put the fuzzer's bytes into such a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

// Made under the temporary folder on the first call and entered for the rest of the
// process (the readers resolve names against the working directory); removed at exit.
inline void EnterFuzzScratchFolder(const char* prefix) {
    static std::filesystem::path dir;
    if (!dir.empty()) return;
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(dir, ec);
    });
}

// Writes the bytes to a file below the working folder, making its folders.
inline void PutFuzzFile(const char* name, const uint8_t* data, size_t size) {
    std::filesystem::path path(name);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();  // the scratch folder is ours: failing here is the harness's fault
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

inline void RemoveFuzzFile(const char* name) {
    std::error_code ec;
    std::filesystem::remove(name, ec);
}
