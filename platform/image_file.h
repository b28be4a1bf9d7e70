// Picture files decoded into RGBA texels: ".bmp" (every kind Windows writes) and ".dds"
// (uncompressed with channel masks, or DXT1, DXT3, DXT5). Each header is checked against the
// bytes there are and against the largest picture the game takes before anything is made.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// RGBA bytes, top row first.
struct TexelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The largest picture taken: 16384 texels a side (the device's limit) and 4096 x 4096 in
// all, far more than any 800 x 600 screen of the game shows; and the largest file read for
// one (such a picture at 32 bits a texel, with its mip levels, and room to spare).
constexpr int kMaxImageSide = 16384;
constexpr uint64_t kMaxImageTexels = 4096ull * 4096ull;
constexpr uint64_t kMaxImageFileBytes = 128ull << 20;

// Reads the game file whole and decodes it. False for a missing file (which says nothing)
// and for a damaged one, which is reported (ReportDamagedGameFile) with what is wrong.
bool LoadImageFile(const char* gameName, TexelImage* image);

// The file's kind is told by its first bytes, not by its name. False, with *why saying
// what is wrong with the file (and *image left empty), when it holds no picture we read.
bool DecodeImageFile(const uint8_t* bytes, size_t size, TexelImage* image, std::string* why);
bool DecodeBmp(const uint8_t* bytes, size_t size, TexelImage* image, std::string* why);
bool DecodeDds(const uint8_t* bytes, size_t size, TexelImage* image, std::string* why);
