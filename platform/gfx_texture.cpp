// Texture files for the graphics device once read (platform/image_file.h): colour key,
// upload and, on demand, the mip chain.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gfx_internal.h"

namespace {

// The next smaller mip level: each texel the average of the (up to) four above it.
void HalveImage(const Image& src, Image* dst) {
    // Each side is halved rounding down but never below 1, so 5 by 1 becomes 2 by 1. Beyond a side
    // of 1, an odd last row or column has no part in the average: of 5 columns, 0 to 3 are used.
    int w = std::max(1, src.width / 2), h = std::max(1, src.height / 2);
    dst->width = w;
    dst->height = h;
    dst->rgba.resize((size_t)w * (size_t)h * 4);
    for (int y = 0; y < h; ++y) {
        // The clamp only bites when the source side is 1: both samples then fall on the same row,
        // which counts twice, and the divisor of 4 still holds.
        int y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
        for (int x = 0; x < w; ++x) {
            int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
            const uint8_t* p00 = &src.rgba[((size_t)y0 * (size_t)src.width + (size_t)x0) * 4];
            const uint8_t* p01 = &src.rgba[((size_t)y0 * (size_t)src.width + (size_t)x1) * 4];
            const uint8_t* p10 = &src.rgba[((size_t)y1 * (size_t)src.width + (size_t)x0) * 4];
            const uint8_t* p11 = &src.rgba[((size_t)y1 * (size_t)src.width + (size_t)x1) * 4];
            uint8_t* o = &dst->rgba[((size_t)y * (size_t)w + (size_t)x) * 4];
            // The 2 rounds to nearest: 1, 2, 2, 2 add up to 7, and (7 + 2) / 4 gives 2 where plain
            // division would give 1.
            for (int c = 0; c < 4; ++c) o[c] = (uint8_t)((p00[c] + p01[c] + p10[c] + p11[c] + 2) / 4);
        }
    }
}

}  // namespace

// The key is packed as alpha, red, green, blue from the top byte down, and a texel must match all
// four: 0xff00ff00 hits opaque green only. Matches become transparent black. This has to run
// before UploadTexture, whose opacity test and content map read the alpha it writes; a key of 0
// means no keying.
void ApplyColorKey(Image* image, uint32_t key) {
    if (key == 0) return;
    uint8_t a = (uint8_t)(key >> 24), r = (uint8_t)(key >> 16), g = (uint8_t)(key >> 8), b = (uint8_t)key;
    uint8_t* p = image->rgba.data();
    for (size_t i = 0, n = image->rgba.size() / 4; i < n; ++i, p += 4) {
        if (p[0] == r && p[1] == g && p[2] == b && p[3] == a) p[0] = p[1] = p[2] = p[3] = 0;
    }
}

namespace {

// Records where a picture that is not opaque shows something, by two measures: solidBox bounds the
// texels of alpha 128 or more, while the cell grid, its bounds and the hull count any alpha above
// 0.
void MapContent(const Image& image, Texture* t) {
    constexpr int c = Texture::kContentCell;
    // Rounded up, so a picture one texel wider than a cell has two columns, the last only partly
    // covered by the picture.
    const int w = image.width, h = image.height, cx = (w + c - 1) / c, cy = (h + c - 1) / c;
    std::vector<uint8_t> cells((size_t)cx * (size_t)cy, 0);
    // The box starts inside out, so the first texel found sets all four sides. If none is found,
    // sx0 >= sx1 still holds and is turned into an empty box below. Right and bottom are
    // exclusive, hence the + 1.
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
                    // Adding the side first keeps the remainder from going negative: in a picture
                    // 64 wide, x = 0 with dx = -1 gives 63, the far column.
                    const int tx = (x + dx + w) % w, ty = (y + dy + h) % h;
                    cells[(size_t)(ty / c) * (size_t)cx + (size_t)(tx / c)] = 1;
                }
        }
    }
    // Bounds of the set cells, in cells rather than texels, begun inside out like the texel box.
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
    // Gaps between a row's first and last set cell cannot change a convex outline, so four corners
    // a row are enough. The far edges are cut to the picture where the last cell sticks out of it.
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
    // The chain needs its points ordered by x, then y, which is how pairs compare. Duplicates are
    // common, as the bottom corners of one row can be the top corners of the next.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // Positive when o, a, b turn from the x axis towards the y axis, 0 when they lie on one line:
    // (0,0), (1,0), (1,1) gives 1.
    auto cross = [](const P& o, const P& a, const P& b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    // A single set cell already gives four distinct corners, so the other branch is reached only
    // with no points, and the hull is then empty.
    if (points.size() >= 3) {
        hull.resize(points.size() * 2);
        size_t k = 0;
        // One side of the outline, left to right. A middle point that makes no positive turn is
        // dropped, which also removes points along a straight edge.
        for (size_t i = 0; i < points.size(); ++i) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
            hull[k++] = points[i];
        }
        // The other side, walking back from the last point but one. The limit `lower` keeps this
        // pass from popping points the first one settled.
        for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
            while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
            hull[k++] = points[i];
        }
        // The walk back ends on the starting point again, so the last entry is cut off.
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

// Needs a current GL context and returns a new Texture, or nullptr for a picture without texels.
// It binds the new texture directly and leaves it bound, so callers must bring the device's record
// of the bound texture up to date.
Texture* UploadTexture(const Image& image, int levels) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A picture larger than the hardware takes is scaled down by halves, as the original
    // loader fits textures to the device.
    Image shrunk;
    const Image* base = &image;
    // With a limit of 2048, 5000 by 100 goes to 2500 by 50 and then 1250 by 25. The Texture keeps
    // the reduced size. A limit of 0, left when the query gives nothing, skips the scaling.
    while (maxSize > 0 && (base->width > maxSize || base->height > maxSize)) {
        // HalveImage resizes its target before it reads the source, so the result needs an image
        // of its own: from the second round on, base points at shrunk.
        Image next;
        HalveImage(*base, &next);
        shrunk = std::move(next);
        base = &shrunk;
    }
    // Counts the levels down to 1 by 1: a longer side of 256 gives 9. A request of 0 or less, or
    // of more than that, means the whole chain.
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
    // With the top level as the last one the texture is complete for GL even under a mipmapped
    // filter. BuildMipLevels raises this limit once the other levels exist.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    t->wrapT = GL_REPEAT;
    t->width = base->width;
    t->height = base->height;
    // The wanted count next to the count that exists; BuildMipLevels works only while they differ.
    t->levels = levels;
    t->builtLevels = 1;
    t->opaque = true;
    for (size_t i = 3; i < base->rgba.size(); i += 4) {
        if (base->rgba[i] != 255) {
            t->opaque = false;
            break;
        }
    }
    // Only a picture with some alpha below 255 is worth mapping. For an opaque one the solid box
    // is simply the whole picture, and the cells and hull are not filled in.
    if (!t->opaque) MapContent(*base, t);
    else {
        t->solidBox[2] = t->width;
        t->solidBox[3] = t->height;
    }
    return t;
}

// The GL calls here act on whatever texture is bound, so t must be bound before the call. Calling
// it again costs nothing, as the counts are then equal.
void BuildMipLevels(Texture* t) {
    if (t->builtLevels >= t->levels) return;
    // The top level as uploaded, each next level filtered from the one above.
    Image level[2];
    level[0].width = t->width;
    level[0].height = t->height;
    level[0].rgba.resize((size_t)t->width * (size_t)t->height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The texels are read back from GL because the image given to UploadTexture may be gone by
    // now.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level[0].rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Image* src = &level[0];
    for (int i = 1; i < t->levels; ++i) {
        // Two buffers take turns: level 1 is made in level[1] from level[0], level 2 in level[0]
        // from level[1], so the source is still whole while it is filtered.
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

// A negative level count is passed on as 0, which UploadTexture takes as the full chain. Loading
// and keying come first, so a failed load creates no GL object.
Texture* Device::CreateTextureFromFile(const char* gameName, int mipLevels, uint32_t colorKey) {
    if (!Use(this)) return nullptr;
    Image image;
    if (!LoadImageFile(gameName, &image)) return nullptr;
    ApplyColorKey(&image, colorKey);
    Texture* t = UploadTexture(image, mipLevels < 0 ? 0 : mipLevels);
    // UploadTexture bound its texture without going through the device, so the record is corrected
    // here; without a texture ~0u is stored in place of a name.
    state->gl.boundTexture = t ? t->id : ~0u;
    return t;
}

// Lays pictures of equal size over each other, the first at the bottom. One layer that fails to
// load or differs in size gives up the whole texture, before anything is uploaded.
Texture* Device::CreateTextureFromLayers(const char* const* gameNames, int count, int mipLevels, uint32_t colorKey) {
    if (!gameNames || count <= 0 || !Use(this)) return nullptr;
    Image image;
    for (int i = 0; i < count; ++i) {
        Image layer;
        if (!LoadImageFile(gameNames[i], &layer)) return nullptr;
        // Each layer is keyed before it is blended, so its keyed texels have alpha 0 and let the
        // layers below show.
        ApplyColorKey(&layer, colorKey);
        if (i == 0) {
            image = std::move(layer);
            continue;
        }
        if (layer.width != image.width || layer.height != image.height) return nullptr;
        uint8_t* to = image.rgba.data();
        const uint8_t* from = layer.rgba.data();
        for (size_t k = 0, n = image.rgba.size(); k < n; k += 4) {
            const int a = from[k + 3];
            if (a == 0) continue;
            // Blends by the upper layer's alpha, rounded: 200 at alpha 128 over 100 gives (25600 +
            // 12700 + 127) / 255 = 150.
            for (int c = 0; c < 3; ++c) to[k + c] = (uint8_t)((from[k + c] * a + to[k + c] * (255 - a) + 127) / 255);
            // The alphas add up without passing 255: 128 over 255 stays 255, and 128 over 128
            // gives 128 + 63 = 191.
            to[k + 3] = (uint8_t)(a + to[k + 3] * (255 - a) / 255);
        }
    }
    Texture* t = UploadTexture(image, mipLevels < 0 ? 0 : mipLevels);
    state->gl.boundTexture = t ? t->id : ~0u;
    return t;
}

// Copies width * height * 4 bytes, so the caller's buffer must hold that many, rows top to bottom
// without padding. With one level only, BuildMipLevels has nothing to do for it.
Texture* Device::CreateTextureFromPixels(int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0 || !Use(this)) return nullptr;
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(rgba, rgba + (size_t)width * (size_t)height * 4);
    Texture* t = UploadTexture(image, 1);
    state->gl.boundTexture = t ? t->id : ~0u;
    return t;
}

int Device::TextureWidth(const Texture* texture) const { return texture ? texture->width : 0; }
int Device::TextureHeight(const Texture* texture) const { return texture ? texture->height : 0; }
