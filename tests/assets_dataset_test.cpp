// The generated data set as the game takes it: sprites read back by the game's own reader
// cover the rectangles they were laid out for, on screen too; colour keys hide no opaque
// texel; pages and names read back as their sources show them; the generator refuses broken
// sources; and the headless game starts without a file open failing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/camera.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "data/rosters.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/math3d.h"
#include "story/player_creation.h"
#include "tests/core_test_device.h"
#include "tests/runner_util.h"

namespace {

namespace fs = std::filesystem;

// Both folders come from build-time macros: the generated data that the game reads, and the
// sources it was made from. Most tests compare the one with the other.
const std::string kData = VN_DATA_DIR;
const std::string kSources = std::string(VN_SOURCE_DIR) + "/assets/src";

// A file that cannot be opened gives no lines rather than an error, so callers check the count of
// rows they get.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) {
        // Binary mode keeps the carriage return of a CRLF file. It is cut here, so both line
        // endings give the same rows.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// Rows of a source file: lines that are neither empty nor comments.
std::vector<std::string> SourceRows(const std::string& rel) {
    std::vector<std::string> rows;
    // Only a '#' in the first column makes a comment. Leading and trailing blanks stay in the row,
    // since the page test counts blanks.
    for (const std::string& l : ReadLines(kSources + "/" + rel))
        if (!l.empty() && l[0] != '#') rows.push_back(l);
    return rows;
}

// The start-up sprites, drawn one texel a pixel over their whole texture.
const char* const kStartupSprites[] = {"UI\\onhelp.zef", "skyline\\mask.zef", "skyline\\uj.zef",
                                       "skyline\\skyline.zef", "ui\\loadbg.zef"};

// The match is exact, with case and backslashes as layout.txt spells them: "ui\\onhelp.zef" would
// not match "UI\\onhelp.zef".
bool IsStartupSprite(const std::string& file) {
    for (const char* f : kStartupSprites)
        if (file == f) return true;
    return false;
}

// One row of layout.txt: the sprite's file, the name of its camera, the position and scale to draw
// it at, the rectangle it must then cover in pixels of an 800 by 600 screen, and its loader's
// colour key.
struct LayoutRow {
    std::string file, camera;
    Vec3 position, scale;
    float left, top, right, bottom;
    uint32_t key;
};

// Fields are split at white space, so a file name in layout.txt cannot hold a blank.
std::vector<LayoutRow> LayoutRows() {
    std::vector<LayoutRow> rows;
    for (const std::string& l : SourceRows("layout.txt")) {
        std::istringstream in(l);
        LayoutRow r;
        std::string key;
        in >> r.file >> r.camera >> r.position.x >> r.position.y >> r.position.z >> r.scale.x >> r.scale.y >>
            r.scale.z >> r.left >> r.top >> r.right >> r.bottom >> key;
        // The key is hexadecimal with or without "0x". A row cut short leaves the text empty, and
        // stoul then throws, so the test fails instead of running with a made-up key.
        r.key = (uint32_t)std::stoul(key, nullptr, 16);
        rows.push_back(r);
    }
    return rows;
}

// The game's cameras, built here from the matrix code as the screens set them.
Matrix ViewProjection(const std::string& camera) {
    // These values stand for any camera name not listed below, just as SetCamera falls back to the
    // overlay camera. The two functions must agree name by name, or the computed rectangles and
    // the drawn ones part.
    Vec3 eye{0, 0, 50}, at{0, 0, 0};
    float farPlane = 10000.0f;
    // The comma joins both assignments into the one statement under the if, so the nearer far
    // plane applies to "loading" alone.
    if (camera == "loading") eye = {0, 0, 30}, farPlane = 1000.0f;
    else if (camera == "hud") eye = {0, 100, 10}, at = {0, 100, 0};
    else if (camera == "cutin") eye = {0, 0, 10};
    // View comes first, then projection, with a 45 degree field of view and a 4:3 aspect. From z
    // 50 the plane z 0 shows 50 * tan(22.5) = 20.7 units above the centre, so one unit there is
    // about 300 / 20.7 = 14.5 pixels.
    return MatrixMultiply(MatrixLookAtRH(eye, at, {0, 1, 0}),
                          MatrixPerspectiveFovRH(0.7853982f, 1.3333334f, 1.0f, farPlane));
}

void SetCamera(const std::string& camera) {
    if (camera == "loading") SetLookAtCameraNear(0, 0, 0, 0, 0, 30);
    else if (camera == "hud") SetLookAtCamera(0, 100, 10, 0, 100, 0);
    else if (camera == "cutin") SetLookAtCamera(0, 0, 10, 0, 0, 0);
    else SetOverlayCamera();
}

// The world transform the reader's part applies with rotation 0.
Matrix WorldOf(const MeshPart& p) {
    // The order matters: the scale acts along the mesh's own axes before the base matrix and the
    // quarter turn about X, and the translation comes last so that the position is neither scaled
    // nor turned.
    Matrix w = MatrixMultiply(MatrixScaling(p.scale.x, p.scale.y, p.scale.z), p.baseMatrix);
    w = MatrixMultiply(w, MatrixRotationX(-1.5707963705062866f));
    return MatrixMultiply(w, MatrixTranslation(p.position.x, p.position.y, p.position.z));
}

// A size of 0 by 0 means that the file could not be opened or is of neither known format.
struct Size {
    int w = 0, h = 0;
};

// Width and height from a texture file's header (".dds" or ".bmp").
Size TextureSize(const std::string& gameName) {
    FILE* f = fopen(ResolveGamePath(gameName.c_str()).c_str(), "rb");
    if (!f) return {};
    unsigned char h[32] = {};
    size_t n = fread(h, 1, sizeof h, f);
    fclose(f);
    // Joins four bytes, lowest first, whatever the byte order of the machine. The buffer holds 32
    // bytes, so the offset may be 28 at most.
    auto le = [&](int at) { return (int)(h[at] | h[at + 1] << 8 | h[at + 2] << 16 | h[at + 3] << 24); };
    // A DDS header stores the height (byte 12) before the width (byte 16), hence the swapped
    // order; a BMP stores the width first. The checks on n make sure that the fields were really
    // read.
    if (n >= 20 && !memcmp(h, "DDS ", 4)) return {le(16), le(12)};
    if (n >= 26 && h[0] == 'B' && h[1] == 'M') return {le(18), le(22)};
    return {};
}

// An uncompressed 24-bit ".dds" picture, rows top first, as RGB.
bool ReadRgbDds(const std::string& gameName, Size* size, std::vector<uint8_t>* rgb) {
    // Reads the picture without the game's texture loader, so the screen test compares against the
    // file itself. On false, rgb is left as it was, but size may already be set.
    std::ifstream f(ResolveGamePath(gameName.c_str()), std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The magic and the header take 4 + 124 = 128 bytes. This check must come before the header
    // fields are read.
    if (b.size() < 128 || b.compare(0, 4, "DDS ") != 0) return false;
    // Each char goes through uint8_t first: where char is signed, a byte of 0x80 or more would
    // otherwise spread its sign over the higher bits.
    auto le = [&](size_t at) { return (uint32_t)(uint8_t)b[at] | (uint32_t)(uint8_t)b[at + 1] << 8 |
                                      (uint32_t)(uint8_t)b[at + 2] << 16 | (uint32_t)(uint8_t)b[at + 3] << 24; };
    if (le(80) & 0x4 || le(88) != 24) return false;  // not compressed, 24 bits
    size->h = (int)le(12);
    size->w = (int)le(16);
    // The size_t cast makes the whole product wide. An 800 by 600 picture needs 128 + 1440000
    // bytes, and a shorter file is refused before the loop indexes it.
    if (b.size() < 128 + (size_t)size->w * size->h * 3) return false;
    rgb->resize((size_t)size->w * size->h * 3);
    // The file stores blue, green, red, so the first and third bytes of each texel change places.
    for (size_t i = 0; i < rgb->size(); i += 3) {
        (*rgb)[i] = (uint8_t)b[128 + i + 2];
        (*rgb)[i + 1] = (uint8_t)b[128 + i + 1];
        (*rgb)[i + 2] = (uint8_t)b[128 + i];
    }
    return true;
}

std::string Gbk(const std::string& utf8) {
    char buf[512];
    // EXPECT and not ASSERT, because ASSERT returns without a value and so fits only void
    // functions.
    EXPECT_TRUE(Utf8ToCodePage(CodePage::Gbk, utf8.c_str(), buf, sizeof buf)) << utf8;
    return buf;
}

// Doubles as a check: a row whose bytes are not valid text in its code page fails the calling test
// here.
std::string FromCodePage(CodePage cp, const char* bytes) {
    char buf[512];
    EXPECT_TRUE(CodePageToUtf8(cp, bytes, -1, buf, sizeof buf)) << "not clean " << (cp == CodePage::Big5 ? "Big5" : "GBK");
    return buf;
}

// ---- Sprites as read back -------------------------------------------------------------------

TEST(AssetsDataSet, SpritesReadBackAsQuadsCoveringTheirLayoutRectangles) {
    // The sprite files are named relative to the data folder, so this object must live as long as
    // the test loads anything.
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    std::vector<LayoutRow> rows = LayoutRows();
    int startup = 0;
    for (const LayoutRow& r : rows) startup += IsStartupSprite(r.file);
    // Guards the checks below that run for start-up sprites alone: with a misspelt name in
    // layout.txt they would be skipped without a failure.
    ASSERT_EQ(startup, 5);
    for (const LayoutRow& r : rows) {
        SCOPED_TRACE(r.file);
        Sprite s;
        // With no device the reader still fills in the mesh, the material and the texture's name,
        // so this test needs no OpenGL.
        s.LoadFromText(r.file.c_str(), nullptr, r.key);
        ASSERT_EQ(s.triangleCount, 2u);
        ASSERT_EQ(s.hasTexture, 1);
        EXPECT_TRUE(GameFileExists(s.textureFile)) << s.textureFile;
        EXPECT_FLOAT_EQ(s.material.diffuse.r, 1.0f);
        EXPECT_FLOAT_EQ(s.material.ambient.g, 1.0f);
        // Position and scale must be set before WorldOf, which reads them from the sprite.
        s.SetPosition(r.position.x, r.position.y, r.position.z);
        s.SetScale(r.scale.x, r.scale.y, r.scale.z);
        Matrix world = WorldOf(s), vp = ViewProjection(r.camera);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const Vertex& v : s.vertices) {
            Vec3 ndc = Vec3TransformCoord(Vec3TransformCoord({v.x, v.y, v.z}, world), vp);
            // Maps -1..1 to pixels with y pointing down: (0, 0) becomes (400, 300) and (1, 1)
            // becomes (800, 0).
            float px = (ndc.x + 1) * 400, py = (1 - ndc.y) * 300;
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
            // Normalised again because the world matrix holds the scale. The cameras look from the
            // greater z, so a normal of z 1 faces them.
            Vec3 n = Vec3Normalize(Vec3TransformNormal({v.nx, v.ny, v.nz}, world));
            EXPECT_NEAR(n.z, 1.0f, 1e-4) << "faces the camera";
            if (!IsStartupSprite(r.file)) continue;
            // Upright: the drawn v (the file's negated) is 0 along the top edge, 1 along the bottom.
            EXPECT_NEAR(-v.v, std::fabs(py - r.top) < 0.1f ? 0.0f : 1.0f, 1e-6);
            // A vertex within 0.1 pixel of the left edge must have u 0, and any other must lie on
            // the right edge with u 1. A mirrored picture fails here.
            EXPECT_NEAR(v.u, std::fabs(px - r.left) < 0.1f ? 0.0f : 1.0f, 1e-6);
        }
        EXPECT_NEAR(minX, r.left, 0.05);
        EXPECT_NEAR(maxX, r.right, 0.05);
        EXPECT_NEAR(minY, r.top, 0.05);
        EXPECT_NEAR(maxY, r.bottom, 0.05);
        // One texel a pixel, except the flat fade mask.
        Size t = TextureSize(s.textureFile);
        if (IsStartupSprite(r.file) && r.file != "skyline\\mask.zef") {
            EXPECT_EQ(t.w, (int)(r.right - r.left));
            EXPECT_EQ(t.h, (int)(r.bottom - r.top));
        }
    }
}

TEST(AssetsDataSet, EverySpriteHasATextureOfItsOwnAndEveryFrameIsThere) {
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    std::vector<std::string> textures;
    for (const LayoutRow& r : LayoutRows()) {
        Sprite s;
        s.LoadFromText(r.file.c_str(), nullptr, r.key);
        // The resolved path is compared, not the name in the sprite file, so two spellings that
        // lead to one file count as shared.
        textures.push_back(ResolveGamePath(s.textureFile));
    }
    // The logos' second and fourth pictures, loaded into slot 0 of the two sheets.
    for (const char* frame : {"skyline/JH.bmp", "skyline/skyline.bmp"}) {
        EXPECT_TRUE(GameFileExists(frame)) << frame;
        textures.push_back(ResolveGamePath(frame));
    }
    // Sorting puts equal paths side by side, the only place where adjacent_find looks.
    std::sort(textures.begin(), textures.end());
    EXPECT_EQ(std::adjacent_find(textures.begin(), textures.end()), textures.end()) << "two sprites share a texture";
}

// ---- On screen ------------------------------------------------------------------------------

class AssetsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        d = CoreTestDevice();
        // The skip returns from SetUp at once and the test body does not run, so no test below
        // needs to check d for null.
        if (!d) GTEST_SKIP() << "no OpenGL device in this environment";
        work = std::make_unique<ScopedWorkDir>(kData);
        ASSERT_TRUE(work->ok());
        // The start-up states of the game and its default light.
        d->SetCullMode(CullMode::Clockwise);
        // The states are set anew before each test, so a test may change them, as the colour-key
        // test does with its point filters.
        d->SetColorOp(TexOp::Modulate);
        // Alpha comes from the texture alone, and the material's alpha has no effect. The fade
        // mask test switches to Modulate for that reason.
        d->SetAlphaOp(TexOp::SelectTexture);
        d->SetMinFilter(TexFilter::Linear);
        d->SetMagFilter(TexFilter::Linear);
        d->SetMipFilter(TexFilter::None);
        d->SetLighting(true);
        d->SetSpecular(false);
        d->SetAmbient(0);
        d->SetDepthTest(true);
        d->SetAlphaBlend(false);
        d->SetFillMode(FillMode::Solid);
        // Turns off lights 1 to 7, so that none adds to the default light set up next.
        for (int i = 1; i < 8; ++i) d->LightEnable(i, false);
        SetupDefaultLight();
    }

    LayoutRow Row(const std::string& file) {
        for (const LayoutRow& r : LayoutRows())
            if (r.file == file) return r;
        // The failure is recorded and an empty row returned; the test goes on and fails again at
        // its own checks.
        ADD_FAILURE() << "no layout row for " << file;
        return {};
    }

    Device* d = nullptr;
    // A pointer because the folder is entered in SetUp, once a device is known to exist, and not
    // when the fixture is built.
    std::unique_ptr<ScopedWorkDir> work;
};

TEST_F(AssetsOnScreen, TheHelpButtonCoversExactlyItsClickablePixels) {
    LayoutRow r = Row("UI\\onhelp.zef");
    Sprite s;
    s.LoadFromText(r.file.c_str(), d, r.key);
    ASSERT_TRUE(s.hasTexture);
    s.SetPosition(28, 21, -12);  // where the title, team select and pause screens put it
    // The clear colour serves as the marker: a pixel still green was not covered by the button.
    const Rgb green{0, 255, 0};
    auto rgb = DrawFrame(d, 0xff00ff00, [&] {
        SetOverlayCamera();
        s.DrawBlended(d, false);
    });
    // IsMouseInRect(704, 753, 33, 80) is strict: pixels 705 to 752 and 34 to 79.
    int midX = 729, midY = 57;
    EXPECT_FALSE(Near(PixelAt(rgb, 705, midY), green)) << "left edge";
    EXPECT_FALSE(Near(PixelAt(rgb, 751, midY), green)) << "right edge";
    EXPECT_FALSE(Near(PixelAt(rgb, midX, 34), green)) << "top edge";
    EXPECT_FALSE(Near(PixelAt(rgb, midX, 79), green)) << "bottom edge";
    // The outside probes lie two pixels beyond the clickable area (705 - 2 = 703, 752 + 2 = 754),
    // so a border pixel blended by filtering decides nothing.
    EXPECT_TRUE(Near(PixelAt(rgb, 703, midY), green));
    EXPECT_TRUE(Near(PixelAt(rgb, 754, midY), green));
    EXPECT_TRUE(Near(PixelAt(rgb, midX, 32), green));
    EXPECT_TRUE(Near(PixelAt(rgb, midX, 81), green));
}

TEST_F(AssetsOnScreen, FullScreenPicturesShowTexelForPixelUnderTheirCameras) {
    struct Case {
        const char* file;
        // Additive pictures can be checked against their plain texels because the frame is cleared
        // to black, and adding to black changes nothing.
        bool additive;
    } cases[] = {{"skyline\\uj.zef", true}, {"skyline\\skyline.zef", true}, {"ui\\loadbg.zef", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LayoutRow r = Row(c.file);
        Sprite s;
        s.LoadFromText(r.file.c_str(), d, r.key);
        ASSERT_TRUE(s.hasTexture);
        s.SetPosition(r.position.x, r.position.y, r.position.z);
        s.SetScale(r.scale.x, r.scale.y, r.scale.z);
        auto screen = DrawFrame(d, 0xff000000, [&] {
            SetCamera(r.camera);
            s.DrawBlended(d, c.additive);
        });
        Size size;
        std::vector<uint8_t> texels;
        ASSERT_TRUE(ReadRgbDds(s.textureFile, &size, &texels)) << s.textureFile;
        ASSERT_EQ(size.w, 800);
        ASSERT_EQ(size.h, 600);
        int off = 0;
        // Samples 27 rows by 26 columns, 702 pixels. Misses are counted and reported once instead
        // of flooding the log.
        for (int y = 0; y < 600; y += 23)
            for (int x = 0; x < 800; x += 31) {
                // Three bytes a texel, rows top first: pixel (31, 23) starts at (23 * 800 + 31) *
                // 3 = 55293.
                const uint8_t* t = &texels[((size_t)y * 800 + x) * 3];
                Rgb want{t[0], t[1], t[2]};
                if (!Near(PixelAt(screen, x, y), want, 6)) ++off;
            }
        // The grid ends at x 775 and y 598, so the far corners need probes of their own, where a
        // quad slightly too small would show. Their tolerance is wider than the grid's.
        for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}}) {
            const uint8_t* t = &texels[((size_t)y * 800 + x) * 3];
            EXPECT_TRUE(Near(PixelAt(screen, x, y), {t[0], t[1], t[2]}, 12)) << "corner " << x << "," << y;
        }
        EXPECT_EQ(off, 0) << "pixels that do not show their texel";
    }
}

TEST_F(AssetsOnScreen, TheFadeMaskCoversTheScreenAndTurnsBlack) {
    LayoutRow r = Row("skyline\\mask.zef");
    Sprite s;
    s.LoadFromText(r.file.c_str(), d, r.key);
    s.SetPosition(0, 0, 40);
    // Modulate lets the material's alpha fade the mask. The fixture's mode is put back after each
    // draw.
    auto draw = [&] {
        SetOverlayCamera();
        d->SetAlphaOp(TexOp::Modulate);
        s.DrawBlended(d, false);
        d->SetAlphaOp(TexOp::SelectTexture);
    };
    auto rgb = DrawFrame(d, 0xff00ff00, draw);
    // The mask still has its own colour here, so the test only asks that no probe is left near the
    // green background.
    for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}})
        EXPECT_FALSE(Near(PixelAt(rgb, x, y), {0, 255, 0}, 40)) << x << "," << y;
    s.SetColor(0, 0, 0);  // as the logos do before the first scene change
    rgb = DrawFrame(d, 0xff00ff00, draw);
    for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {400, 300}}) EXPECT_TRUE(Near(PixelAt(rgb, x, y), {0, 0, 0}));
    // Half of black over half of green leaves 255 * 0.5, about 128, in the green channel.
    s.SetAlpha(0.5f);
    rgb = DrawFrame(d, 0xff00ff00, draw);
    EXPECT_TRUE(Near(PixelAt(rgb, 400, 300), {0, 128, 0}, 4)) << "fades by its material alpha";
}

TEST_F(AssetsOnScreen, ColourKeysHideNoTexelOfTheStartUpPictures) {
    // Each texture drawn with its loader's key and without: any difference is an opaque
    // texel that the key would punch out.
    struct Case {
        std::string file;
        uint32_t key;
    };
    std::vector<Case> cases;
    for (const LayoutRow& r : LayoutRows()) {
        if (!IsStartupSprite(r.file)) continue;
        Sprite s;
        s.LoadFromText(r.file.c_str(), nullptr, r.key);
        cases.push_back({s.textureFile, r.key});
    }
    cases.push_back({"skyline/JH.bmp", 0xff000000});
    cases.push_back({"skyline/skyline.bmp", 0xff000000});
    // Point filtering keeps neighbouring texels from mixing, so a single hidden texel shows up as
    // a difference.
    d->SetMinFilter(TexFilter::Point);
    d->SetMagFilter(TexFilter::Point);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Texture* keyed = d->CreateTextureFromFile(c.file.c_str(), 1, c.key);
        Texture* plain = d->CreateTextureFromFile(c.file.c_str(), 1, 0);
        ASSERT_TRUE(keyed && plain);
        int w = std::min(800, d->TextureWidth(plain)), h = std::min(600, d->TextureHeight(plain));
        // Where the key makes a texel transparent, the magenta background shows in the first frame
        // but not in the second. The frames must then be equal pixel for pixel, without tolerance.
        auto a = DrawFrame(d, 0xffff00ff, [&] { d->DrawScreenQuad(keyed, 0, 0, w, h, 0, 0, 800, 600, 0xffffffff); });
        auto b = DrawFrame(d, 0xffff00ff, [&] { d->DrawScreenQuad(plain, 0, 0, w, h, 0, 0, 800, 600, 0xffffffff); });
        EXPECT_TRUE(a == b);
        // The test created both textures itself and releases them in each round.
        d->ReleaseTexture(keyed);
        d->ReleaseTexture(plain);
    }
}

// ---- Texts ----------------------------------------------------------------------------------

// The rows as the screens show them after their fix-ups, for both sets.
TEST(AssetsDataSet, StartUpPagesReadBackAsTheirSourcesShowThem) {
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    for (int set : {0, 1}) {
        // Must be set before the loaders run, since it chooses the file set they read. Each round
        // overwrites the tables of the one before.
        g_big5FileSet = set;
        CodePage cp = set ? CodePage::Big5 : CodePage::Gbk;
        LoadStartupPages();
        LoadSkillNames();
        // Describes tables of different lengths alike: a pointer to the first byte, the count of
        // rows and the bytes per row.
        struct Table {
            const char* page;
            const char* rows;
            int count, width;
        } tables[] = {{"story", &g_storyCaptions[0][0], 4, 20},
                      {"onlinehelp", &g_helpButtonTexts[0][0], 2, 20},
                      {"sskill", &g_specialShotNames[0][0], 11, 20},
                      {"nskill", &g_normalSkillNames[0][0], 11, 20},
                      {"gkskill", &g_keeperSkillNames[0][0], 11, 20}};
        for (const Table& t : tables) {
            std::vector<std::string> want = SourceRows(std::string("pages/") + t.page + ".txt");
            // ASSERT, because the loop below indexes want up to t.count.
            ASSERT_EQ((int)want.size(), t.count) << t.page;
            for (int i = 0; i < t.count; ++i) {
                // Rows have a fixed width, so row 3 of a 20-byte table starts at byte 60, however
                // short the texts before it are.
                const char* row = t.rows + i * t.width;
                std::string shown = FromCodePage(cp, row);
                if (set == 0) {
                    // The sources hold Simplified text, so only set 0 can be compared word for
                    // word; set 1 is checked by its blanks and by converting cleanly.
                    EXPECT_EQ(shown, want[(size_t)i]) << t.page << " row " << i;
                }
                // The Traditional twin shows the same row with the same blanks.
                EXPECT_EQ(std::count(shown.begin(), shown.end(), ' '),
                          std::count(want[(size_t)i].begin(), want[(size_t)i].end(), ' '))
                    << t.page << " row " << i << " set " << set;
                // Searching raw bytes is sound here: the second byte of a GBK or Big5 character is
                // 0x40 or higher, so 0x25 can only be a real percent sign.
                EXPECT_EQ(std::string(row).find('%'), std::string::npos) << t.page << " row " << i;
            }
        }
    }
}

TEST(AssetsDataSet, NamesFilesFillEntries1To93InBothSets) {
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    std::vector<std::string> names = SourceRows("names.txt");
    ASSERT_EQ(names.size(), 93u);
    for (int set : {0, 1}) {
        g_big5FileSet = set;
        // Empties the entries first, so a name left by the previous set cannot pass for one just
        // loaded.
        for (int k = 1; k < kNameCount; ++k) g_names[k][0] = 0;
        LoadNameTable();
        for (int k = 1; k <= 93; ++k) {
            std::string shown = FromCodePage(set ? CodePage::Big5 : CodePage::Gbk, g_names[k]);
            EXPECT_FALSE(shown.empty()) << "entry " << k;
            if (set == 0) {
                // Entries count from 1 and the rows from 0, so the first name in names.txt is
                // entry 1.
                EXPECT_EQ(g_names[k], Gbk(names[(size_t)k - 1])) << "entry " << k;
            }
        }
    }
}

// ---- The generator ------------------------------------------------------------------------

CommandRun RunGenerator(const std::string& src, const std::string& out) {
    // The generator is expected beside the data folder: for "/b/data" this gives
    // "/b/varnelia-assets". A trailing slash in kData would make parent_path return the data
    // folder itself.
    std::string bin = fs::path(kData).parent_path().string() + "/varnelia-assets";
    // Error output is merged into the normal output, so the test finds the message whichever
    // stream it went to.
    return RunCommand(bin + " --src " + src + " --out " + out + " 2>&1");
}

TEST(AssetsGenerator, BrokenSourcesStopTheBuildAndSayWhere) {
    // Each case replaces one source file and names a part of the message expected. Ten characters
    // of two bytes take 20 bytes, for example, which leaves a 20-byte row no room for its closing
    // zero.
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    } cases[] = {
        {"pages/nskill.txt", "神传手\n轻 功 步\n疾 风 带\n鼓 舞 令\n闪 电 步\n号 令 球\n吸 魔 阵\n猎 豹 眼\n神 行 腿\n霸 者 气\n无\n",
         "nskill2.vrn row 0"},
        {"pages/story.txt", "一二三四五六七八九十\n星光学园\n港口街道\n秘密基地\n", "takes 20 bytes"},
        {"pages/story.txt", "中央 球场\n星光学园\n港口街道\n秘密基地\n", "a blank in a row"},
        {"pages/onlinehelp.txt", "操作说明\n", "has 1 rows"},
        {"names.txt", "李昂\n", "names.txt holds 1 names"},
        {"pages/story.txt", "侠客球场\n星光学园\n港口街道\n秘密基地\n", "has no Big5 form"},
    };
    // mkdtemp writes the final name over the X's, so it needs a writable array and not a string
    // literal.
    char tmpl[] = "/tmp/vn-gen-XXXXXX";
    std::string root = mkdtemp(tmpl);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Each case starts from a fresh copy, so the broken file of the last one cannot cause this
        // one's message.
        fs::remove_all(root + "/src");
        fs::copy(kSources, root + "/src", fs::copy_options::recursive);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the generator starts.
        std::ofstream(root + "/src/" + c.file, std::ios::binary) << c.text;
        CommandRun r = RunGenerator(root + "/src", root + "/out");
        // The exact code 1 tells a refusal from a crash, which would end with another code.
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    fs::remove_all(root);
}

// ---- The game with its data --------------------------------------------------------------

// Every screen built so far, entered by the headless game: no file it opens may be missing,
// except the profile and save slots, which the player's own play creates.
TEST(AssetsGame, EveryFileTheGameOpensIsThere) {
    // Logos, title menu, team select (both picks), team setup, and back to team select.
    HeadlessRun r = RunHeadless(
        std::string(kRoadToTeamSelect) +
        "mouse 480 420\nframes 1\nclick 480 420\n"
        "mouse 580 520\nframes 1\nclick 580 520\n"
        "until g_token == 3 max 100\n"
        "until g_fading == 0 max 100\n"
        "frames 5\npress 8\n"
        "until g_token == 2 max 100\n"
        "until g_fading == 0 max 100\n"
        "print g_token\nfiles\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Ending on token 2 shows that the run got through team setup and back. A run stuck earlier
    // would have opened fewer files and proved less.
    EXPECT_EQ(r.Value("g_token"), "2") << r.output;
    for (const std::string& l : r.lines) {
        // rfind with position 0 tests the start of the line only. The prefix is 8 characters long,
        // which is where the name is cut below.
        if (l.rfind("missing ", 0) != 0) continue;
        std::string name = l.substr(8);
        // Game paths may use backslashes, so they are made uniform before the "save/" prefix is
        // tested.
        std::replace(name.begin(), name.end(), '\\', '/');
        bool saveFile = name.rfind("save/", 0) == 0;
        EXPECT_TRUE(saveFile) << l;
    }
}

}  // namespace
