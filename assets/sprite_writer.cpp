// Writing laid-out sprites and their frames.
#include "assets/sprite_writer.h"

#include <cmath>
#include <set>

#include "assets/out_files.h"
#include "assets/zef_writer.h"

namespace {

// Writes sprite textures and the quads that show them, taking size, position and colour key from
// the sprite's layout. A caller can get a canvas of the right size from BlankPictureFor, draw on
// it and pass it to WriteSprite; WriteFrame writes a texture alone. Both writers first claim the
// texture name in one set shared for the whole run, compared without regard to case or slash
// direction.
std::string Normal(const std::string& name) {
    std::string s = name;
    for (char& c : s) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    }
    return s;
}

// Texture names given out in this run: two sprites never share one.
std::set<std::string> g_textureNames;

bool ClaimTextureName(const std::string& file) {
    // "UI\onhelp.dds" and "ui/OnHelp.dds" count as the same name. A claim is not given back if the
    // write then fails.
    if (!g_textureNames.insert(Normal(file)).second) return Fail("texture " + file + " is written twice");
    return true;
}

}  // namespace

bool BlankPictureFor(const AssetContext& ctx, const std::string& zefName, Image* picture, Argb fill) {
    SpriteLayout l;
    if (!FindSpriteLayout(ctx, zefName, &l)) return false;
    *picture = Image((int)std::lround(l.rect.Width()), (int)std::lround(l.rect.Height()), fill);
    return true;
}

bool WriteSprite(const AssetContext& ctx, const std::string& zefName, const std::string& textureFile,
                 const Image& picture, TextureOptions opts) {
    SpriteLayout l;
    if (!FindSpriteLayout(ctx, zefName, &l)) return false;
    if (!ClaimTextureName(textureFile)) return false;
    opts.colourKey = l.colourKey;
    if (!WriteTexture(ctx, textureFile, picture, opts)) return false;
    // The layout's pixel rectangle is turned into quad edges for its camera, position and scale;
    // the picture's own size plays no part.
    QuadExtents q = QuadForPixelRect(l.camera, l.rect, l.position, l.scale);
    ZefFile zef;
    zef.parts.push_back(PictureQuad(q.left, q.right, q.bottom, q.top, textureFile));
    return WriteZef(ctx, zefName, zef);
}

bool WriteFrame(const AssetContext& ctx, const std::string& textureFile, const Image& picture, Argb colourKey,
                TextureOptions opts) {
    if (!ClaimTextureName(textureFile)) return false;
    opts.colourKey = colourKey;
    return WriteTexture(ctx, textureFile, picture, opts);
}
