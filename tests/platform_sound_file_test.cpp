// What the headers of sound and music files tell of damage: a WAV whose sound runs past its
// end, an MP3 shorter than its first frame's tag says (after an ID3 tag too), and whole files
// of the data set, which say nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sound_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadData(const char* name) {
    std::ifstream f(std::filesystem::path(VN_DATA_DIR) / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

void Le32(Bytes* b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b->push_back((uint8_t)(v >> (8 * i)));
}

// A WAV of the given chunks: "RIFF", its size, "WAVE", then each chunk's id, size and bytes.
Bytes Wave(const std::vector<std::pair<std::string, Bytes>>& chunks) {
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const auto& [id, bytes] : chunks) {
        body.insert(body.end(), id.begin(), id.end());
        Le32(&body, (uint32_t)bytes.size());
        body.insert(body.end(), bytes.begin(), bytes.end());
        if (bytes.size() % 2) body.push_back(0);
    }
    Bytes b = {'R', 'I', 'F', 'F'};
    Le32(&b, (uint32_t)body.size());
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

}  // namespace

TEST(SoundFiles, AWaveIsDamagedWhenItsSoundRunsPastItsEndOrIsNotThere) {
    const Bytes format(16, 1), sound(100, 7);
    Bytes cut = Wave({{"fmt ", format}, {"data", sound}});
    cut.resize(cut.size() - 40);
    const struct {
        const char* what;
        Bytes file;
        std::string fault;
    } cases[] = {
        {"whole", Wave({{"fmt ", format}, {"data", sound}}), ""},
        {"with a list chunk of odd size before its sound", Wave({{"fmt ", format}, {"LIST", Bytes(5, 2)}, {"data", sound}}), ""},
        {"a sound effect of the data set", ReadData("wav/0.wav"), ""},
        {"empty", {}, "empty"},
        {"cut short", cut, "cut short: 60 of its 100 bytes of sound"},
        {"no sound chunk", Wave({{"fmt ", format}}), "no sound data"},
        {"its sound before its format", Wave({{"data", sound}, {"fmt ", format}}), "its sound data comes before its format"},
        {"another kind of file", Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, "not a WAV file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WaveFileFault(c.file.data(), c.file.size()), c.fault);
    }
}

TEST(SoundFiles, AnMp3IsCutShortWhenItHoldsFewerBytesThanItsFirstFrameSays) {
    const Bytes whole = ReadData("wav/menu1.mp3");
    ASSERT_GT(whole.size(), 4096u);
    const Bytes start(whole.begin(), whole.begin() + 4096);
    // The same stream after an ID3 tag of 300 bytes: its ten-byte header and 290 more (2 * 128
    // + 34, in 7-bit bytes).
    Bytes tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 2, 34};
    tagged.resize(300, 0);
    tagged.insert(tagged.end(), start.begin(), start.end());
    EXPECT_EQ(Mp3FileFault(start.data(), start.size(), whole.size()), "") << "the whole file";
    EXPECT_EQ(Mp3FileFault(start.data(), start.size(), whole.size() / 2).rfind("cut short: ", 0), 0u);
    EXPECT_EQ(Mp3FileFault(tagged.data(), tagged.size(), whole.size() + 300), "") << "the whole file, tagged";
    EXPECT_EQ(Mp3FileFault(tagged.data(), tagged.size(), whole.size() / 2 + 300).rfind("cut short: ", 0), 0u);
    EXPECT_EQ(Mp3FileFault(start.data(), 0, 0), "empty");
    EXPECT_TRUE(Mp3StartsWithAFrame(start.data(), start.size()));
    EXPECT_TRUE(Mp3StartsWithAFrame(tagged.data(), tagged.size()));
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    EXPECT_FALSE(Mp3StartsWithAFrame(text.data(), text.size()));
    EXPECT_EQ(Mp3FileFault(text.data(), text.size(), text.size()), "") << "nothing its header could tell";
}
