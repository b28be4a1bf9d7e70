// Texture files for the graphics device: ".bmp" through SDL, ".dds" (uncompressed with
// channel masks, or DXT1/3/5) read here, then colour key, upload and, on demand, the mip chain.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dxt.h"
#include "platform/files.h"
#include "platform/gfx_internal.h"

namespace {

constexpr int kMaxImageSide = 16384;

uint32_t ReadLe32(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

bool ReadWholeFile(const char* gameName, std::vector<uint8_t>* bytes) {
    FILE* f = OpenGameFile(gameName, "rb");
    if (!f) return false;
    bytes->clear();
    // One read into a buffer of the file's size where the size can be told (a full-screen
    // picture otherwise grows through a dozen copies); then whatever follows, if anything.
    if (fseek(f, 0, SEEK_END) == 0) {
        const long size = ftell(f);
        if (size > 0 && fseek(f, 0, SEEK_SET) == 0) {
            bytes->resize((size_t)size);
            bytes->resize(fread(bytes->data(), 1, (size_t)size, f));
        } else {
            fseek(f, 0, SEEK_SET);
        }
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes->insert(bytes->end(), buf, buf + n);
    fclose(f);
    return true;
}

uint16_t ReadLe16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

// The plain kind every picture of ours is (24 bits, uncompressed, rows bottom up or top
// down) read directly; false leaves every other kind to SDL's reader.
bool LoadPlainBmp(const std::vector<uint8_t>& bytes, Image* image) {
    if (bytes.size() < 54) return false;
    const uint8_t* b = bytes.data();
    const uint32_t offset = ReadLe32(b + 10), headerSize = ReadLe32(b + 14);
    const int32_t width = (int32_t)ReadLe32(b + 18), height = (int32_t)ReadLe32(b + 22);
    if (headerSize < 40 || ReadLe16(b + 26) != 1 || ReadLe16(b + 28) != 24 || ReadLe32(b + 30) != 0) return false;
    if (width <= 0 || height == 0 || height == INT32_MIN || width > kMaxImageSide) return false;
    const bool bottomUp = height > 0;
    const int32_t rows = bottomUp ? height : -height;
    if (rows > kMaxImageSide) return false;
    const size_t rowBytes = ((size_t)width * 3 + 3) & ~(size_t)3;
    if (offset > bytes.size() || (bytes.size() - offset) / rowBytes < (size_t)rows) return false;
    image->width = width;
    image->height = rows;
    image->rgba.resize((size_t)width * (size_t)rows * 4);
    uint8_t* out = image->rgba.data();
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* p = b + offset + rowBytes * (size_t)(bottomUp ? rows - 1 - y : y);
        for (int32_t x = 0; x < width; ++x, p += 3, out += 4) {
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
            out[3] = 0xff;
        }
    }
    return true;
}

bool LoadBmp(const std::vector<uint8_t>& bytes, Image* image) {
    if (LoadPlainBmp(bytes, image)) return true;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), (int)bytes.size());
    if (!rw) return false;
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    bool ok = rgba->w > 0 && rgba->h > 0 && rgba->w <= kMaxImageSide && rgba->h <= kMaxImageSide;
    if (ok) {
        image->width = rgba->w;
        image->height = rgba->h;
        image->rgba.resize((size_t)rgba->w * (size_t)rgba->h * 4);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            memcpy(image->rgba.data() + (size_t)y * (size_t)rgba->w * 4,
                   (const uint8_t*)rgba->pixels + (size_t)y * (size_t)rgba->pitch, (size_t)rgba->w * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return ok;
}

// One channel of an uncompressed texel by its bit mask, widened to 8 bits.
struct MaskChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maxValue = 0;

    explicit MaskChannel(uint32_t m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        maxValue = m >> shift;
    }
    uint8_t Get(uint32_t texel, uint8_t absent) const {
        if (!mask) return absent;
        uint32_t v = (texel & mask) >> shift;
        return maxValue == 255 ? (uint8_t)v : (uint8_t)((v * 255 + maxValue / 2) / maxValue);
    }
};

bool LoadDds(const std::vector<uint8_t>& bytes, Image* image) {
    constexpr size_t kHeaderEnd = 4 + 124;
    if (bytes.size() < kHeaderEnd) return false;
    const uint8_t* h = bytes.data() + 4;
    uint32_t height = ReadLe32(h + 8);
    uint32_t width = ReadLe32(h + 12);
    const uint8_t* pf = h + 72;
    uint32_t pfFlags = ReadLe32(pf + 4);
    uint32_t fourCc = ReadLe32(pf + 8);
    uint32_t bitCount = ReadLe32(pf + 12);
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
    const uint8_t* data = bytes.data() + kHeaderEnd;
    size_t available = bytes.size() - kHeaderEnd;
    size_t texels = (size_t)width * height;

    constexpr uint32_t kFourCcFlag = 0x4, kAlphaPixels = 0x1, kAlphaOnly = 0x2, kRgb = 0x40,
                       kLuminance = 0x20000;
    if (pfFlags & kFourCcFlag) {
        Dxt kind;
        if (fourCc == ReadLe32((const uint8_t*)"DXT1")) kind = Dxt::One;
        else if (fourCc == ReadLe32((const uint8_t*)"DXT3")) kind = Dxt::Three;
        else if (fourCc == ReadLe32((const uint8_t*)"DXT5")) kind = Dxt::Five;
        else return false;
        size_t blocks = (size_t)((width + 3) / 4) * ((height + 3) / 4);
        size_t need = blocks * (kind == Dxt::One ? 8 : 16);
        if (available < need) return false;
        image->width = (int)width;
        image->height = (int)height;
        image->rgba.resize(texels * 4);
        DecodeDxt(data, (int)width, (int)height, kind, image->rgba.data());
        return true;
    }
    if (!(pfFlags & (kRgb | kLuminance | kAlphaOnly))) return false;
    if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return false;
    size_t texelBytes = bitCount / 8;
    size_t pitch = texelBytes * width;
    if (available / pitch < height) return false;
    MaskChannel r(ReadLe32(pf + 16)), g(ReadLe32(pf + 20)), b(ReadLe32(pf + 24));
    MaskChannel a((pfFlags & (kAlphaPixels | kAlphaOnly)) ? ReadLe32(pf + 28) : 0);
    bool luminance = (pfFlags & kLuminance) != 0;
    image->width = (int)width;
    image->height = (int)height;
    image->rgba.resize(texels * 4);
    uint8_t* out = image->rgba.data();
    // The usual byte order (blue, green, red and maybe alpha) without the per-channel work:
    // the start-up pictures are full-screen ones of this kind.
    const bool alpha = a.mask == 0xff000000u;
    if (!luminance && (bitCount == 24 || bitCount == 32) && r.mask == 0xff0000u && g.mask == 0xff00u &&
        b.mask == 0xffu && (alpha || a.mask == 0)) {
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* p = data + pitch * y;
            for (uint32_t x = 0; x < width; ++x, p += texelBytes, out += 4) {
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                out[3] = alpha ? p[3] : 0xff;
            }
        }
        return true;
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = data + pitch * y;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t texel = 0;
            for (size_t k = 0; k < texelBytes; ++k) texel |= (uint32_t)row[x * texelBytes + k] << (8 * k);
            uint8_t red = r.Get(texel, 0);
            out[0] = red;
            out[1] = luminance ? red : g.Get(texel, 0);
            out[2] = luminance ? red : b.Get(texel, 0);
            out[3] = a.Get(texel, 0xff);
            out += 4;
        }
    }
    return true;
}

// The next smaller mip level: each texel the average of the (up to) four above it.
void HalveImage(const Image& src, Image* dst) {
    int w = std::max(1, src.width / 2), h = std::max(1, src.height / 2);
    dst->width = w;
    dst->height = h;
    dst->rgba.resize((size_t)w * (size_t)h * 4);
    for (int y = 0; y < h; ++y) {
        int y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
        for (int x = 0; x < w; ++x) {
            int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
            const uint8_t* p00 = &src.rgba[((size_t)y0 * (size_t)src.width + (size_t)x0) * 4];
            const uint8_t* p01 = &src.rgba[((size_t)y0 * (size_t)src.width + (size_t)x1) * 4];
            const uint8_t* p10 = &src.rgba[((size_t)y1 * (size_t)src.width + (size_t)x0) * 4];
            const uint8_t* p11 = &src.rgba[((size_t)y1 * (size_t)src.width + (size_t)x1) * 4];
            uint8_t* o = &dst->rgba[((size_t)y * (size_t)w + (size_t)x) * 4];
            for (int c = 0; c < 4; ++c) o[c] = (uint8_t)((p00[c] + p01[c] + p10[c] + p11[c] + 2) / 4);
        }
    }
}

}  // namespace

bool LoadImageFile(const char* gameName, Image* image) {
    std::vector<uint8_t> bytes;
    if (!gameName || !ReadWholeFile(gameName, &bytes)) return false;
    // The content decides, not the extension.
    if (bytes.size() >= 4 && memcmp(bytes.data(), "DDS ", 4) == 0) return LoadDds(bytes, image);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return LoadBmp(bytes, image);
    return false;
}

void ApplyColorKey(Image* image, uint32_t key) {
    if (key == 0) return;
    uint8_t a = (uint8_t)(key >> 24), r = (uint8_t)(key >> 16), g = (uint8_t)(key >> 8), b = (uint8_t)key;
    uint8_t* p = image->rgba.data();
    for (size_t i = 0, n = image->rgba.size() / 4; i < n; ++i, p += 4) {
        if (p[0] == r && p[1] == g && p[2] == b && p[3] == a) p[0] = p[1] = p[2] = p[3] = 0;
    }
}

namespace {

void MapContent(const Image& image, Texture* t) {
    constexpr int c = Texture::kContentCell;
    const int w = image.width, h = image.height, cx = (w + c - 1) / c, cy = (h + c - 1) / c;
    std::vector<uint8_t> cells((size_t)cx * (size_t)cy, 0);
    int sx0 = w, sy0 = h, sx1 = 0, sy1 = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.rgba.data() + (size_t)y * (size_t)w * 4;
        for (int x = 0; x < w; ++x) {
            if (row[(size_t)x * 4 + 3] >= 128) {
                sx0 = std::min(sx0, x);
                sy0 = std::min(sy0, y);
                sx1 = std::max(sx1, x + 1);
                sy1 = std::max(sy1, y + 1);
            }
            if (row[(size_t)x * 4 + 3] == 0) continue;
            // A texel near a cell's edge reaches into the cell beside it (and, at the
            // picture's edge, round to the other side).
            const bool nearX = x % c == 0 || x % c == c - 1 || x == w - 1, nearY = y % c == 0 || y % c == c - 1 || y == h - 1;
            for (int dy = nearY ? -1 : 0; dy <= (nearY ? 1 : 0); ++dy)
                for (int dx = nearX ? -1 : 0; dx <= (nearX ? 1 : 0); ++dx) {
                    const int tx = (x + dx + w) % w, ty = (y + dy + h) % h;
                    cells[(size_t)(ty / c) * (size_t)cx + (size_t)(tx / c)] = 1;
                }
        }
    }
    int x0 = cx, y0 = cy, x1 = 0, y1 = 0;
    for (int j = 0; j < cy; ++j)
        for (int i = 0; i < cx; ++i)
            if (cells[(size_t)j * (size_t)cx + (size_t)i]) {
                x0 = std::min(x0, i);
                y0 = std::min(y0, j);
                x1 = std::max(x1, i + 1);
                y1 = std::max(y1, j + 1);
            }
    if (x0 >= x1) x0 = y0 = x1 = y1 = 0;  // nothing shows anywhere
    if (sx0 >= sx1) sx0 = sy0 = sx1 = sy1 = 0;
    t->solidBox[0] = sx0;
    t->solidBox[1] = sy0;
    t->solidBox[2] = sx1;
    t->solidBox[3] = sy1;
    // The hull of the outer corners of each row's first and last set cell (monotone chain).
    using P = std::pair<float, float>;
    std::vector<P> points, hull;
    for (int j = y0; j < y1; ++j) {
        int first = -1, last = -1;
        for (int i = x0; i < x1; ++i)
            if (cells[(size_t)j * (size_t)cx + (size_t)i]) {
                if (first < 0) first = i;
                last = i;
            }
        if (first < 0) continue;
        const float top = (float)(j * c), bottom = (float)std::min((j + 1) * c, h);
        const float left = (float)(first * c), right = (float)std::min((last + 1) * c, w);
        for (float x : {left, right})
            for (float y : {top, bottom}) points.emplace_back(x, y);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    auto cross = [](const P& o, const P& a, const P& b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    if (points.size() >= 3) {
        hull.resize(points.size() * 2);
        size_t k = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
            hull[k++] = points[i];
        }
        for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
            while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
            hull[k++] = points[i];
        }
        hull.resize(k - 1);
    } else {
        hull = points;
    }
    t->contentHull = std::move(hull);
    t->cellsX = cx;
    t->cellsY = cy;
    t->cells = std::move(cells);
    t->contentCells[0] = x0;
    t->contentCells[1] = y0;
    t->contentCells[2] = x1;
    t->contentCells[3] = y1;
}

}  // namespace

Texture* UploadTexture(const Image& image, int levels) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A picture larger than the hardware takes is scaled down by halves, as the original
    // loader fits textures to the device.
    Image shrunk;
    const Image* base = &image;
    while (maxSize > 0 && (base->width > maxSize || base->height > maxSize)) {
        Image next;
        HalveImage(*base, &next);
        shrunk = std::move(next);
        base = &shrunk;
    }
    int fullChain = 1;
    for (int s = std::max(base->width, base->height); s > 1; s /= 2) ++fullChain;
    if (levels <= 0 || levels > fullChain) levels = fullChain;

    Texture* t = new Texture;
    t->serial = NextResourceSerial();
    glGenTextures(1, &t->id);
    glBindTexture(GL_TEXTURE_2D, t->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, base->width, base->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 base->rgba.data());
    // The smaller levels wait for a draw that samples them: most art is never minified.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    t->wrapT = GL_REPEAT;
    t->width = base->width;
    t->height = base->height;
    t->levels = levels;
    t->builtLevels = 1;
    t->opaque = true;
    for (size_t i = 3; i < base->rgba.size(); i += 4) {
        if (base->rgba[i] != 255) {
            t->opaque = false;
            break;
        }
    }
    if (!t->opaque) MapContent(*base, t);
    else {
        t->solidBox[2] = t->width;
        t->solidBox[3] = t->height;
    }
    return t;
}

void BuildMipLevels(Texture* t) {
    if (t->builtLevels >= t->levels) return;
    // The top level as uploaded, each next level filtered from the one above.
    Image level[2];
    level[0].width = t->width;
    level[0].height = t->height;
    level[0].rgba.resize((size_t)t->width * (size_t)t->height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level[0].rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Image* src = &level[0];
    for (int i = 1; i < t->levels; ++i) {
        Image& dst = level[i % 2];
        Image next;
        HalveImage(*src, &next);
        dst = std::move(next);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, dst.width, dst.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     dst.rgba.data());
        src = &dst;
    }
    // A short chain (the meshes ask for 3 levels) stays complete for mipmapped filters.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t->levels - 1);
    t->builtLevels = t->levels;
}
