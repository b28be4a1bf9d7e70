// The data generator's writers: texture formats and colour keys, ".zef" text read back by the
// game's reader, quads laid out under the game's cameras, page rows and their placeholders,
// the Traditional conversion and the one-folder-per-name output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/image.h"
#include "platform/font.h"
#include "assets/layout.h"
#include "assets/out_files.h"
#include "assets/page_writer.h"
#include "assets/text_encoding.h"
#include "assets/texture_writer.h"
#include "assets/zef_writer.h"
#include "core/kit/model.h"
#include "core/kit/sprite.h"
#include "core/kit/token_reader.h"

namespace {

namespace fs = std::filesystem;

// A scratch source and output folder, removed afterwards.
struct Scratch {
    // Builds the tree that WritePage and the other writers work in. Files are addressed relative
    // to ctx.srcDir and ctx.outDir, both under root, so removing root takes them along.
    Scratch() {
        // A writable array, because mkdtemp replaces the six X's in place.
        char tmpl[] = "/tmp/vn-assets-XXXXXX";
        root = mkdtemp(tmpl);
        ctx.srcDir = root + "/src";
        ctx.outDir = root + "/out";
        // std::ofstream does not create missing folders, so pages must exist before Source can
        // write "pages/p.txt".
        fs::create_directories(ctx.srcDir + "/pages");
        fs::create_directories(ctx.outDir);
    }
    ~Scratch() { fs::remove_all(root); }
    // Writes over an existing file, which lets a test feed a changed page to the same context. The
    // temporary stream closes at the end of the statement, so the text is on disk before the next
    // call.
    void Source(const std::string& rel, const std::string& text) const {
        std::ofstream(ctx.srcDir + "/" + rel, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, so comparing with non-empty text also proves that
    // the file was written.
    std::string Out(const std::string& rel) const {
        std::ifstream f(ctx.outDir + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::string root;
    AssetContext ctx;
};

Image Filled(int w, int h, Argb c) { return Image(w, h, c); }

// ---- Textures ----------------------------------------------------------------------------

TEST(AssetsTexture, FormatFollowsTheKindOfTransparency) {
    Image opaque = Filled(8, 8, 0xff336699);
    Image hard = opaque;
    // Alpha 0 beside 255 needs one bit, which Dxt1 can hold.
    hard.Set(1, 1, 0);
    Image soft = opaque;
    // Alpha 0x80 is neither 0 nor 255, so this picture needs the graded alpha of Dxt5.
    soft.Set(2, 2, 0x80336699);
    struct Case {
        const Image* picture;
        DdsFormat expected;
    } cases[] = {{&opaque, DdsFormat::Rgb24}, {&hard, DdsFormat::Dxt1}, {&soft, DdsFormat::Dxt5}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        // Auto is expected by no case, so a format that EncodeDds failed to report would show up.
        DdsFormat chosen = DdsFormat::Auto;
        ASSERT_TRUE(EncodeDds(*c.picture, {}, &bytes, &chosen));
        EXPECT_EQ(chosen, c.expected);
        Image back;
        ASSERT_TRUE(DecodeTexture(bytes, &back));
        EXPECT_EQ(back.Width(), 8);
        // Texel (0, 0) shares its 4x4 block with the altered texel at (1, 1) or (2, 2), so this
        // also checks that transparency does not spread within a compressed block.
        EXPECT_EQ(AlphaOf(back.At(0, 0)), 255);
    }
}

TEST(AssetsTexture, NoOpaqueTexelDecodesToTheKeyEvenAfterCompression) {
    // Near-black texels that 5-6-5 colour rounds to pure black, the usual model key.
    struct Case {
        Argb key;
        DdsFormat format;
    } cases[] = {{0xff000000, DdsFormat::Dxt1}, {0xff000000, DdsFormat::Dxt5}, {0xff090909, DdsFormat::Dxt1},
                 {0xff000000, DdsFormat::Rgb24}, {0xffff00ff, DdsFormat::Dxt5}};
    for (const Case& c : cases) {
        Image img(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                int v = (x + y) % 11;  // 0 .. 10 around both dark keys
                // Along a row the key returns at every fifth texel, and the pattern shifts from
                // row to row, so each 4x4 block mixes key texels with greys. The key texels are
                // opaque here and must be moved off the key like the others.
                img.Set(x, y, (x * 7 + y) % 5 == 0 ? c.key : MakeArgb(255, v, v, v));
            }
        TextureOptions opts;
        opts.colourKey = c.key;
        opts.format = c.format;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodeDds(img, opts, &bytes));
        Image back;
        ASSERT_TRUE(DecodeTexture(bytes, &back));
        // The comparison covers all 32 bits and the keys have alpha 255, so a texel that decoded
        // to the key's colour with alpha 0 would not count.
        for (Argb t : back.Pixels()) ASSERT_NE(t, c.key) << std::hex << "key " << c.key;
    }
}

TEST(AssetsTexture, TransparentTexelsAreExactlyTheKeyWhereTheFileHasNoAlpha) {
    Image img = Filled(4, 2, 0xff204060);
    img.Set(0, 0, 0);           // transparent
    img.Set(1, 0, 0x40ffffff);  // faint: below half, the key too
    img.Set(2, 0, 0xc0ffffff);  // mostly opaque: blended over the matte
    img.Set(3, 0, 0xff090909);  // opaque and equal to the key: nudged
    TextureOptions opts;
    opts.colourKey = 0xff090909;
    // Over a black matte, blending reduces to colour times alpha, which keeps the expected value
    // below simple.
    opts.matte = 0xff000000;
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(EncodeBmp(img, opts, &bmp));
    Image back;
    ASSERT_TRUE(DecodeTexture(bmp, &back));
    EXPECT_EQ(back.At(0, 0), 0xff090909u);
    EXPECT_EQ(back.At(1, 0), 0xff090909u);
    // White at alpha 0xc0 over black: 255 * 192 / 255 = 192 in each channel.
    EXPECT_EQ(back.At(2, 0), MakeArgb(255, 192, 192, 192));
    // The nudge is one step in each channel, 9 to 10, so the picture hardly changes while the
    // texel stops matching the key.
    EXPECT_EQ(back.At(3, 0), 0xff0a0a0au);
    // The first row holds the four special texels, so a picture returned upside down would put one
    // of them here.
    EXPECT_EQ(back.At(0, 1), 0xff204060u) << "rows come back top first";
}

// ---- ".zef" --------------------------------------------------------------------------------

TEST(AssetsZef, PictureQuadReadsBackUprightAndFacingTheCamera) {
    ZefFile zef;
    // Both axes run from a negative to a positive edge, so the sign of a coordinate tells the
    // checks below which edge a vertex lies on.
    zef.parts.push_back(PictureQuad(-2, 3, -1, 4, "pics/a.dds"));
    TokenReader file(FormatZef(zef));
    char word[51];
    // The reads must follow the file's order, since each consumes its token: a word, the part
    // count, another word, then the integer handed to LoadPartFromText.
    file.ReadWord(word, sizeof word);
    EXPECT_EQ(file.ReadInt(), 1);
    file.ReadWord(word, sizeof word);
    Sprite s;
    s.LoadPartFromText(file, file.ReadInt(), nullptr, 0);
    ASSERT_EQ(s.triangleCount, 2u);
    ASSERT_EQ(s.hasTexture, 1);
    EXPECT_STREQ(s.textureFile, "pics/a.dds");
    // Checked after the last read, so it covers the hand-read header and the part together.
    EXPECT_FALSE(file.Failed());

    // The game's transform with rotation 0: base, then a quarter turn back about x.
    Matrix world = MatrixMultiply(s.baseMatrix, MatrixRotationX(-1.5707963705062866f));
    for (const Vertex& v : s.vertices) {
        // x and y come back unchanged only if the stored base matrix undoes the quarter turn that
        // the game applies.
        Vec3 p = Vec3TransformCoord({v.x, v.y, v.z}, world);
        Vec3 n = Vec3TransformNormal({v.nx, v.ny, v.nz}, world);
        EXPECT_NEAR(p.x, v.x, 1e-5);
        EXPECT_NEAR(p.y, v.y, 1e-5);
        EXPECT_NEAR(p.z, 0.0f, 1e-5);
        EXPECT_NEAR(n.z, 1.0f, 1e-5) << "faces the overlay camera on +z";
        // The buffer takes -v: the top edge samples the texture's first row.
        float drawnV = -v.v;
        // The file therefore stores v as 0 on the top edge and -1 on the bottom edge.
        EXPECT_FLOAT_EQ(drawnV, v.y > 0 ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(v.u, v.x > 0 ? 1.0f : 0.0f);
    }
    // Counter-clockwise as seen from the camera, so either culling state shows one side.
    const Vertex* t = s.vertices.data();
    // The z component of the cross product of the first triangle's edges, positive for
    // counter-clockwise with x right and y up. The stored x and y can be used directly because the
    // loop showed that the transform keeps them.
    float cross = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
    EXPECT_GT(cross, 0.0f);
}

TEST(AssetsZef, ModelPartsAndKeyframesReadBackThroughTheModelReader) {
    Scratch s;
    ZefFile zef;
    for (int i = 0; i < 3; ++i) {
        // The middle part has no texture, which checks that an empty name survives between two
        // textured parts without shifting the tokens after it.
        ZefPart p = PictureQuad(0, 1, 0, 1, i == 1 ? "" : "tex/p.bmp");
        p.name = "limb" + std::to_string(i);
        p.base = MatrixTranslation((float)i, 0.5f, -0.25f);
        // The angle depends on both part and frame, so a swapped part or keyframe would be
        // noticed. Part 2, frame 3 turns by 2.3 radians.
        for (int k = 0; k < 4; ++k) p.keyframes.push_back(MatrixRotationY(0.1f * k + i));
        zef.parts.push_back(p);
    }
    ASSERT_TRUE(WriteZef(s.ctx, "figure.zef", zef));
    Model m;
    ASSERT_TRUE(m.LoadFromText((s.ctx.outDir + "/figure.zef").c_str(), nullptr));
    ASSERT_EQ(m.partCount, 3u);
    for (int i = 0; i < 3; ++i) {
        const MeshPart& p = *m.parts[i];
        EXPECT_EQ(p.hasTexture, i == 1 ? 0 : 1);
        // Translation sits in the fourth row of the matrix, as the row-vector convention has it.
        EXPECT_NEAR(p.baseMatrix.m[3][0], (float)i, 1e-6);
        EXPECT_NEAR(p.baseMatrix.m[3][1], 0.5f, 1e-6);
        ASSERT_EQ(p.keyframeCount, 4u);
        // The last of the four keyframes, k = 3: 0.1 * 3 + i.
        Matrix want = MatrixRotationY(0.3f + i);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(p.keyframes[3].m[r][c], want.m[r][c], 1e-6);
    }
}

TEST(AssetsZef, FilesTheReaderCannotTakeAreRefused) {
    ZefFile tooMany;
    for (int i = 0; i < 101; ++i) tooMany.parts.push_back(PictureQuad(0, 1, 0, 1, "a.dds"));
    ZefFile longName;
    // 51 characters and a terminator need 52 bytes, one more than the word buffer used in the
    // read-back test above.
    longName.parts.push_back(PictureQuad(0, 1, 0, 1, std::string(51, 'x')));
    ZefFile broken;
    broken.parts.push_back(PictureQuad(0, 1, 0, 1, "a.dds"));
    // One vertex short, the quad's two triangles are no longer complete.
    broken.parts[0].vertices.pop_back();
    EXPECT_FALSE(CheckZef(tooMany, "many"));
    EXPECT_FALSE(CheckZef(longName, "long"));
    EXPECT_FALSE(CheckZef(broken, "broken"));
    // Dropping a single part makes the same file acceptable, so the count alone was the reason for
    // refusal and 100 is still allowed.
    tooMany.parts.resize(100);
    EXPECT_TRUE(CheckZef(tooMany, "hundred"));
}

// ---- Layout -------------------------------------------------------------------------------

TEST(AssetsLayout, AQuadLaidOutForARectangleProjectsOntoItsEdges) {
    struct Case {
        CameraSpec camera;
        PixelRect rect;
        Vec3 position, scale;
    } cases[] = {
        {OverlayCamera(), {705, 34, 753, 80}, {28, 21, -12}, {1, 1, 1}},
        {OverlayCamera(), {0, 0, 800, 600}, {0, 0, 0}, {1, 0.667f, 1}},
        {LookAtCameraNear({0, 0, 0}, {0, 0, 30}), {0, 0, 800, 600}, {0, 0, -114}, {1, 1, 1}},
        {LookAtCamera({0, 100, 10}, {0, 100, 0}), {10, 500, 130, 590}, {-4, 96, 0}, {2, 2, 1}},
    };
    for (const Case& c : cases) {
        // The extents are in the quad's own units, before scale and position. The check applies
        // both again and projects the result, so QuadForPixelRect must be the inverse of that
        // chain.
        QuadExtents q = QuadForPixelRect(c.camera, c.rect, c.position, c.scale);
        auto world = [&](float x, float y) {
            return Vec3{c.position.x + c.scale.x * x, c.position.y + c.scale.y * y, c.position.z};
        };
        // Two opposite corners fix all four edges, because the quad stays parallel to the screen
        // axes. Pixel y grows downwards, so the top edge has the smaller value.
        PointF tl = ProjectToPixels(c.camera, world(q.left, q.top));
        PointF br = ProjectToPixels(c.camera, world(q.right, q.bottom));
        EXPECT_NEAR(tl.x, c.rect.left, 1e-2);
        EXPECT_NEAR(tl.y, c.rect.top, 1e-2);
        EXPECT_NEAR(br.x, c.rect.right, 1e-2);
        EXPECT_NEAR(br.y, c.rect.bottom, 1e-2);
    }
    // The overlay camera's scale at depth 0: 300 pixels for 50 tan(pi/8) units.
    QuadExtents full = QuadForPixelRect(OverlayCamera(), {0, 0, 800, 600}, {0, 0, 0});
    // Half the screen height is about 20.71 units here, and the 4:3 width makes the right edge
    // about 27.61.
    EXPECT_NEAR(full.top, 50.0f * std::tan(0.7853982f / 2), 1e-3);
    EXPECT_NEAR(full.right, full.top * 4 / 3, 1e-3);
}

// ---- Pages and texts -------------------------------------------------------------------------

TEST(AssetsPages, RowsBecomeTokensWithTheirPlaceholders) {
    struct Case {
        const char* shown;
        // The characters the screen puts back, in order. Each must be met in the shown text in
        // that order and leaves a %c behind: with " %", "100 %" gives up its blank, then its
        // percent sign, and becomes "100%c%c".
        const char* fixup;
        bool ok;
        const char* token;
    } cases[] = {
        {"神 传 手", "  ", true, "神%c传%c手"},
        {"100 %", " %", true, "100%c%c"},
        {"射门值%d", "", true, "射门值%d"},     // not fixed up: stands as written
        {"神传手", "  ", false, ""},             // fewer blanks than the list
        {"a b c d", "  ", false, ""},            // more
        {"a%b c", " %", false, ""},             // wrong order
        {"a b", "", false, ""},                  // a blank the screen never restores
        {"", "", false, ""},
        {"tab\there", "", false, ""},
    };
    for (const Case& c : cases) {
        std::string token;
        // Refused rows are checked by the return value alone; what they leave in token is not
        // relied on.
        EXPECT_EQ(RowToToken(c.shown, c.fixup, "test", &token), c.ok) << c.shown;
        if (c.ok) {
            EXPECT_EQ(token, c.token);
        }
    }
}

TEST(AssetsPages, EveryTokenMustFitItsRowInBothCodePages) {
    Scratch s;
    // 发 turns into 髮 inside the phrase but into 發 on its own, so the output reveals which entry
    // was used.
    s.Source("hant.txt", "发 發  头 頭\n头发 頭髮\n");
    // Page p has its Big5 path first, then the GBK one, two rows and a limit of 20 bytes. Rows
    // count from 0, so 1:B permits a blank in the second row. Page t declares three rows for two
    // lines of text, because its count line is one of them.
    s.Source("pages.txt", "p  p_help/p.vrn  p_help/p2.vrn  2  20  no  1:B\n"
                          "t  p_help/t.vrn  p_help/tGB.vrn 3  100 yes -\n");
    s.Source("pages/p.txt", "# comment lines do not count\n一二三四五六七八九\n头 发\n");
    s.Source("pages/t.txt", "one\ntwo\n");
    ASSERT_TRUE(WritePage(s.ctx, "p"));
    std::string gb = s.Out("p_help/p2.vrn"), big5 = s.Out("p_help/p.vrn");
    char utf8[128];
    ASSERT_TRUE(CodePageToUtf8(CodePage::Gbk, gb.c_str(), (int)gb.size(), utf8, sizeof utf8));
    EXPECT_STREQ(utf8, "一二三四五六七八九\n头%c发\n");
    ASSERT_TRUE(CodePageToUtf8(CodePage::Big5, big5.c_str(), (int)big5.size(), utf8, sizeof utf8));
    EXPECT_STREQ(utf8, "一二三四五六七八九\n頭%c發\n") << "phrases across a blank go character by character";

    ASSERT_TRUE(WritePage(s.ctx, "t"));
    EXPECT_EQ(s.Out("p_help/tGB.vrn"), "2\none\ntwo\n") << "a counted page starts with its count";

    // Nine characters take 18 bytes and passed above; ten take 20, which leaves no room for a
    // terminator within the limit of 20.
    s.Source("pages/p.txt", "一二三四五六七八九十\n头 发\n");  // 20 bytes: one too many
    EXPECT_FALSE(WritePage(s.ctx, "p"));
    s.Source("pages/p.txt", "一\n");  // a row short
    EXPECT_FALSE(WritePage(s.ctx, "p"));
    s.Source("pages/p.txt", "丽\n头 发\n");  // no Big5 form and none in the table
    EXPECT_FALSE(WritePage(s.ctx, "p"));
}

TEST(AssetsPages, TraditionalFormsPreferTheLongestPhrase) {
    Scratch s;
    s.Source("hant.txt", "# pairs\n发 發  头 頭\n头发 頭髮\n");
    struct Case {
        const char* simplified;
        const char* traditional;
    } cases[] = {{"头发", "頭髮"}, {"发头", "發頭"}, {"头头发", "頭頭髮"}, {"abc", "abc"}};
    for (const Case& c : cases) {
        std::string out;
        // The phrase is looked for at each position: in 头头发 the first 头 converts alone and the
        // phrase matches from the second. Text without an entry passes through unchanged.
        ASSERT_TRUE(ToTraditional(s.ctx, c.simplified, &out));
        EXPECT_EQ(out, c.traditional);
    }
}

// ---- Output folders ---------------------------------------------------------------------

TEST(AssetsOutput, NamesInAnyCaseShareOneFolderSpelledAsListed) {
    Scratch s;
    // Parent and child folders are listed separately, and the second write below needs both
    // spellings.
    s.Source("folders.txt", "# spellings\nUI\nUI/option\n");
    ASSERT_TRUE(WriteFileText(s.ctx, "ui\\a.zef", "a"));
    ASSERT_TRUE(WriteFileText(s.ctx, "Ui/option/b.dds", "b"));
    // This folder is not in the list, yet the differently cased name in the next write must still
    // land in it.
    ASSERT_TRUE(WriteFileText(s.ctx, "skyline\\JH.bmp", "c"));
    ASSERT_TRUE(WriteFileText(s.ctx, "SKYLINE/jh.bmp", "d"));
    std::vector<std::string> top;
    for (const auto& e : fs::directory_iterator(s.ctx.outDir)) top.push_back(e.path().filename().string());
    // Directory iteration has no fixed order. Sorting by byte value puts "UI" before "skyline", as
    // capitals come first.
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"UI", "skyline"}));
    EXPECT_EQ(s.Out("UI/a.zef"), "a");
    EXPECT_EQ(s.Out("UI/option/b.dds"), "b");
    EXPECT_EQ(s.Out("skyline/jh.bmp"), "d") << "one file, spelled as last written";
    // Where the file system tells case apart, a leftover JH.bmp would be a second file for one
    // name.
    EXPECT_FALSE(fs::exists(s.ctx.outDir + "/skyline/JH.bmp"));
}

}  // namespace
