// A scratch working folder for tests of code that opens its files relative to the working
// directory, as the game does in its data folder.
#pragma once
#include <filesystem>
#include <random>
#include <string>

// Made under the temporary folder with `inside` already created in it, entered for the
// object's life, then left and removed.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix, const std::filesystem::path& inside = {})
        : old_(std::filesystem::current_path()) {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()));
        std::filesystem::create_directories(dir_ / inside);
        std::filesystem::current_path(dir_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // Copies a fixture of tests/fixtures/data to a game file name below the scratch folder.
    void Put(const char* fixture, const char* name) const {
        std::filesystem::create_directories(std::filesystem::path(name).parent_path());
        std::filesystem::copy_file(std::filesystem::path(VN_FIXTURE_DIR) / "data" / fixture, name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path old_, dir_;
};
