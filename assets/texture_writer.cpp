// ".bmp" and ".dds" writers with the colour-key rules of the game's texture loader.
#include "assets/texture_writer.h"

#include <squish.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "assets/out_files.h"

namespace {

// Weighting by alpha lets the visible texels of a block decide its colours, more than the hidden
// ones that hold the key.
constexpr int kSquishQuality = squish::kColourClusterFit | squish::kWeightColourByAlpha;

// Low byte first, as both file formats store their numbers: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}
// Has no bounds check of its own: the decoders test for a full header (128 or 54 bytes) before
// they call it.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

bool SameRgb(Argb a, Argb b) { return (a & 0x00ffffffu) == (b & 0x00ffffffu); }

// One step away from the key in every channel, towards the middle of the range.
Argb Nudge(Argb c, int step) {
    // Moving towards the middle means that a positive step changes every channel, even at 0 or
    // 255. A key of 09 09 09 becomes 0a 0a 0a with step 1.
    auto ch = [step](int v) { return v < 128 ? std::min(255, v + step) : std::max(0, v - step); };
    return MakeArgb(AlphaOf(c), ch(RedOf(c)), ch(GreenOf(c)), ch(BlueOf(c)));
}

// The picture as it goes into the file: transparent texels exactly the key colour (alpha 0),
// opaque texels never the key.
Image PrepareKeyed(const Image& picture, Argb key) {
    Image out = picture;
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            Argb c = out.At(x, y);
            // Alpha stays 0 here, so the format choice and the later key test still see a
            // transparent texel.
            if (AlphaOf(c) == 0) out.Set(x, y, WithAlpha(key, 0));
            else if (AlphaOf(c) == 255 && SameRgb(c, key)) out.Set(x, y, Nudge(c, 1));
        }
    return out;
}

// One soft texel is enough for Dxt5, even among fully transparent ones, because Dxt1 can only
// store alpha as on or off.
DdsFormat ChooseFormat(const Image& picture) {
    bool soft = false, transparent = false;
    for (Argb c : picture.Pixels()) {
        int a = AlphaOf(c);
        if (a == 0) transparent = true;
        else if (a != 255) soft = true;
    }
    return soft ? DdsFormat::Dxt5 : transparent ? DdsFormat::Dxt1 : DdsFormat::Rgb24;
}

// squish takes its texels as bytes in the order R, G, B, A.
std::vector<uint8_t> ToRgba(const Image& picture) {
    std::vector<uint8_t> rgba;
    rgba.reserve(picture.Pixels().size() * 4);
    for (Argb c : picture.Pixels()) {
        rgba.push_back((uint8_t)RedOf(c));
        rgba.push_back((uint8_t)GreenOf(c));
        rgba.push_back((uint8_t)BlueOf(c));
        rgba.push_back((uint8_t)AlphaOf(c));
    }
    return rgba;
}

// Appends exactly 128 bytes: the 4-byte magic and a 124-byte header. Fields are known by position
// alone, and DecodeDds reads height at 12, width at 16, the format flags at 80 and the bit count
// at 88, so a field added or dropped shifts the rest. payload matters only for the DXT formats.
void DdsHeader(std::vector<uint8_t>& b, int w, int h, DdsFormat f, uint32_t payload) {
    constexpr uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000,
                       kLinearSize = 0x80000;
    bool dxt = f == DdsFormat::Dxt1 || f == DdsFormat::Dxt5;
    b.insert(b.end(), {'D', 'D', 'S', ' '});
    Put32(b, 124);
    Put32(b, kCaps | kHeight | kWidth | kPixelFormat | (dxt ? kLinearSize : kPitch));
    Put32(b, (uint32_t)h);
    Put32(b, (uint32_t)w);
    // Compressed data gives its total size, plain data the bytes of one row: 300 for 100 texels of
    // Rgb24. Rows are not padded, and DecodeDds counts on that.
    Put32(b, dxt ? payload : (uint32_t)w * (f == DdsFormat::Argb32 ? 4 : 3));
    Put32(b, 0);  // depth
    Put32(b, 0);  // mip levels: the loader builds its own chain
    for (int i = 0; i < 11; ++i) Put32(b, 0);
    // Pixel format.
    Put32(b, 32);
    if (dxt) {
        Put32(b, 0x4);  // four-character code
        b.insert(b.end(), {'D', 'X', 'T', f == DdsFormat::Dxt1 ? (uint8_t)'1' : (uint8_t)'5'});
        for (int i = 0; i < 5; ++i) Put32(b, 0);
    } else {
        bool alpha = f == DdsFormat::Argb32;
        Put32(b, 0x40 | (alpha ? 0x1 : 0));  // RGB, with alpha pixels
        Put32(b, 0);
        Put32(b, alpha ? 32 : 24);
        // With the low byte first, these masks mean that a texel lies in the file as B, G, R and
        // then alpha, the order in which EncodeDds pushes it.
        Put32(b, 0x00ff0000);
        Put32(b, 0x0000ff00);
        Put32(b, 0x000000ff);
        Put32(b, alpha ? 0xff000000 : 0);
    }
    Put32(b, 0x1000);  // caps: texture
    for (int i = 0; i < 4; ++i) Put32(b, 0);
}

// On false, *out may already have been replaced by a new picture, as the payload is checked after
// that.
bool DecodeDds(const std::vector<uint8_t>& bytes, Image* out) {
    if (bytes.size() < 128 || memcmp(bytes.data(), "DDS ", 4) != 0) return false;
    int h = (int)Get32(bytes, 12), w = (int)Get32(bytes, 16);
    uint32_t pfFlags = Get32(bytes, 80), bits = Get32(bytes, 88);
    if (w <= 0 || h <= 0) return false;
    const uint8_t* data = bytes.data() + 128;
    size_t avail = bytes.size() - 128;
    *out = Image(w, h);
    if (pfFlags & 0x4) {
        // Byte 87 is the last of the four-character code, the '1' or '5' of DXT1 and DXT5.
        int flags = bytes[87] == '1' ? squish::kDxt1 : bytes[87] == '5' ? squish::kDxt5 : 0;
        if (!flags) return false;
        // DXT stores whole 4 by 4 blocks, so a 5 by 5 picture in DXT1 takes 4 blocks of 8 bytes.
        // DecompressImage is given no length, so the size must be checked first.
        size_t need = (size_t)squish::GetStorageRequirements(w, h, flags);
        if (avail < need) return false;
        std::vector<uint8_t> rgba((size_t)w * h * 4);
        squish::DecompressImage(rgba.data(), w, h, data, flags);
        for (int i = 0; i < w * h; ++i)
            out->Set(i % w, i / w, MakeArgb(rgba[i * 4 + 3], rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]));
        return true;
    }
    size_t texel = bits / 8;
    if (texel != 3 && texel != 4) return false;
    if (avail < texel * (size_t)w * h) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = data + texel * ((size_t)y * w + x);
            out->Set(x, y, MakeArgb(texel == 4 ? p[3] : 255, p[2], p[1], p[0]));
        }
    return true;
}

bool DecodeBmp(const std::vector<uint8_t>& bytes, Image* out) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    uint32_t offset = Get32(bytes, 10);
    int w = (int)Get32(bytes, 18), h = (int)Get32(bytes, 22);
    if (w <= 0 || h <= 0 || (bytes[28] | bytes[29] << 8) != 24) return false;
    // Rows are padded to a multiple of four bytes: 5 texels make 15 bytes and a stride of 16.
    size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    if (bytes.size() < offset + stride * h) return false;
    *out = Image(w, h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = bytes.data() + offset + stride * (size_t)(h - 1 - y);  // bottom-up
        for (int x = 0; x < w; ++x) out->Set(x, y, MakeArgb(255, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]));
    }
    return true;
}

}  // namespace

bool EncodeBmp(const Image& picture, const TextureOptions& opts, std::vector<uint8_t>* bytes) {
    int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0) return Fail("empty picture");
    size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    uint32_t size = (uint32_t)(54 + stride * h);
    std::vector<uint8_t>& b = *bytes;
    b.clear();
    b.push_back('B');
    b.push_back('M');
    Put32(b, size);
    Put32(b, 0);
    // The pixels follow a 14-byte file header and a 40-byte info header.
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, (uint32_t)w);
    Put32(b, (uint32_t)h);
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);  // no compression
    Put32(b, (uint32_t)(stride * h));
    Put32(b, 2835);  // 72 dpi
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    Argb key = opts.colourKey;
    // A positive height in the header means that the bottom row comes first.
    for (int y = h - 1; y >= 0; --y) {
        // Padding is measured from the start of the row, since the 54 header bytes are not a
        // multiple of four.
        size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            Argb c = picture.At(x, y);
            int a = AlphaOf(c);
            Argb out;
            if (a < 128) {
                out = key;
            } else {
                out = MixArgb(WithAlpha(opts.matte, 255), WithAlpha(c, 255), a / 255.0f);
                // Tested after blending, because the mix with the matte can itself give the key
                // colour.
                if (SameRgb(out, key)) out = Nudge(out, 1);
            }
            b.push_back((uint8_t)BlueOf(out));
            b.push_back((uint8_t)GreenOf(out));
            b.push_back((uint8_t)RedOf(out));
        }
        while (b.size() - start < stride) b.push_back(0);
    }
    return true;
}

// On success *bytes holds the whole file. If compression fails it is left empty, though *chosen is
// already set.
bool EncodeDds(const Image& picture, const TextureOptions& opts, std::vector<uint8_t>* bytes, DdsFormat* chosen) {
    int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0) return Fail("empty picture");
    DdsFormat f = opts.format == DdsFormat::Auto ? ChooseFormat(picture) : opts.format;
    if (chosen) *chosen = f;
    Image src = PrepareKeyed(picture, opts.colourKey);
    bytes->clear();
    if (f == DdsFormat::Rgb24 || f == DdsFormat::Argb32) {
        DdsHeader(*bytes, w, h, f, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Argb c = src.At(x, y);
                // Auto picks Rgb24 only for opaque pictures, so this applies when the caller asks
                // for that format.
                if (f == DdsFormat::Rgb24 && AlphaOf(c) < 255) {
                    // No alpha in the file: soft texels over the matte, faint ones the key.
                    c = AlphaOf(c) < 128 ? opts.colourKey
                                         : MixArgb(WithAlpha(opts.matte, 255), WithAlpha(c, 255), AlphaOf(c) / 255.0f);
                    // Coverage is taken from the original picture, because c has lost its alpha by
                    // now. Without that test the faint texels just set to the key would be nudged
                    // off it.
                    if (AlphaOf(picture.At(x, y)) >= 128 && SameRgb(c, opts.colourKey)) c = Nudge(c, 1);
                }
                bytes->push_back((uint8_t)BlueOf(c));
                bytes->push_back((uint8_t)GreenOf(c));
                bytes->push_back((uint8_t)RedOf(c));
                if (f == DdsFormat::Argb32) bytes->push_back((uint8_t)AlphaOf(c));
            }
        return true;
    }
    int flags = (f == DdsFormat::Dxt1 ? squish::kDxt1 : squish::kDxt5) | kSquishQuality;
    std::vector<uint8_t> blocks((size_t)squish::GetStorageRequirements(w, h, flags));
    // Compression may land an opaque texel on the key: push those texels further from it
    // and compress again, a few times at most.
    for (int attempt = 0; attempt < 6; ++attempt) {
        // Nudges build up in src, so each attempt compresses colours that earlier ones have
        // already moved.
        std::vector<uint8_t> rgba = ToRgba(src);
        squish::CompressImage(rgba.data(), w, h, blocks.data(), flags);
        std::vector<uint8_t> back((size_t)w * h * 4);
        squish::DecompressImage(back.data(), w, h, blocks.data(), flags);
        int hits = 0;
        for (int i = 0; i < w * h; ++i) {
            Argb c = MakeArgb(back[i * 4 + 3], back[i * 4], back[i * 4 + 1], back[i * 4 + 2]);
            // Alpha is compared too, as in the loader. With an opaque key, transparent texels that
            // decode to the key colour with alpha 0 are no hits.
            if (c == opts.colourKey) {
                ++hits;
                // The step doubles from 4 to 128. A channel at 9 goes to 13 and, if the texel hits
                // again, to 21.
                src.Set(i % w, i / w, Nudge(src.At(i % w, i / w), 4 << attempt));
            }
        }
        if (hits == 0) {
            // The header is written only once a compression has passed the check.
            DdsHeader(*bytes, w, h, f, (uint32_t)blocks.size());
            bytes->insert(bytes->end(), blocks.begin(), blocks.end());
            return true;
        }
    }
    return Fail("compressed texels keep landing on the colour key");
}

// The signature decides, not a file name; "DDS " and "BM" exclude each other, so the order of the
// two does not matter.
bool DecodeTexture(const std::vector<uint8_t>& bytes, Image* picture) {
    return DecodeDds(bytes, picture) || DecodeBmp(bytes, picture);
}

bool WriteTexture(const AssetContext& ctx, const std::string& gameName, const Image& picture,
                  const TextureOptions& opts) {
    // A name shorter than four characters gives an empty extension and ends as an unknown kind.
    std::string ext = gameName.size() >= 4 ? gameName.substr(gameName.size() - 4) : "";
    // Upper-case extensions work too. The cast is needed because tolower is undefined for negative
    // char values.
    for (char& c : ext) c = (char)std::tolower((unsigned char)c);
    std::vector<uint8_t> bytes;
    bool ok = ext == ".bmp" ? EncodeBmp(picture, opts, &bytes)
              : ext == ".dds" ? EncodeDds(picture, opts, &bytes)
                              : Fail("unknown texture kind: " + gameName);
    // Nothing reaches WriteFileBytes until the whole file has been encoded in memory.
    if (!ok) return Fail("cannot encode " + gameName);
    return WriteFileBytes(ctx, gameName, bytes);
}
