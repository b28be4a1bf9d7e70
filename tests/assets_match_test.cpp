// The match's data set as the game takes it: every file the match opens is there and reads
// back through the game's own loaders with what the match relies on (ten-part figures with a
// keyframe for every pose, a ball that rolls through twenty frames, shadows that follow it,
// sprites with the extra frames the match selects, pages with their rows and formats); a
// figure drawn in its poses shows different shapes; the stadium, the HUD and the markers land
// where the match draws them; and the generator writes the same bytes on every run.
// VN_MATCH_SHOTS=DIR saves the pictures these tests draw there, for looking at the art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/camera.h"
#include "core/kit/mesh_part.h"
#include "core/kit/model.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "tests/core_test_device.h"
#include "tests/runner_util.h"

namespace {

namespace fs = std::filesystem;

// The data directory of the build. Tests that read game files first make it the working directory
// through ScopedWorkDir, because names such as "Story\\leo.zef" are relative. The generator test
// also takes the parent of this path to find the program, so the value must not end in a slash:
// the parent of "a/b/" is "a/b", not "a".
const std::string kData = VN_DATA_DIR;

// Wraps GameFileExists for names put together at run time as std::string; the fixed names in the
// tables go to it directly.
bool Exists(const std::string& gameName) { return GameFileExists(gameName.c_str()); }

// The figure files the character table names, with the records' other match pictures.
const char* const kFigures[] = {
    "adam", "amazon", "aoi", "art", "arthur", "bellun", "boss", "et", "febby", "girl", "godzilla", "gorv",
    "hero", "hollimb", "host", "jack", "jiun", "joker", "kamera", "ken", "killer", "kk", "leo", "mirelo",
    "pestaro", "rock", "s", "sakura", "satan", "snake", "soccer", "sports", "tarzan", "venus", "victor", "wing"};

// ---- Models ---------------------------------------------------------------------------------

TEST(AssetsMatch, EveryFigureHasTenTexturedPartsWithAKeyframeForEveryPose) {
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    // A guard on the list itself: a name added or dropped by accident fails here, and a deliberate
    // change has to change this number too.
    ASSERT_EQ(std::size(kFigures), 36u);
    for (const char* f : kFigures) {
        SCOPED_TRACE(f);
        Model m;
        ASSERT_TRUE(m.LoadFromText((std::string("Story\\") + f + ".zef").c_str(), nullptr));
        // This has to stop the test on a mismatch, since the loops below index parts 0 to 9 by
        // fixed numbers.
        ASSERT_EQ(m.partCount, 10u);
        for (uint32_t i = 0; i < 10; ++i) {
            const MeshPart& p = *m.parts[i];
            EXPECT_GT(p.triangleCount, 0u) << "part " << i;
            // The keeper's stance is 96: with 97 keyframes the reader's wrap would take a
            // keeper standing on 96 back to 0 every other frame, so the figure holds more.
            EXPECT_GE(p.keyframeCount, 98u) << "part " << i;
            // Parts 1 to 8 are drawn with part 0's picture, so they must carry coordinates too.
            EXPECT_EQ(p.hasTexture, 1) << "part " << i;
            EXPECT_TRUE(GameFileExists(p.textureFile)) << p.textureFile;
            for (uint32_t k = 0; k < p.keyframeCount; ++k)
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c) ASSERT_TRUE(std::isfinite(p.keyframes[k].m[r][c]));
        }
        // Parts 1 to 8 share part 0's picture in the figure draw.
        for (uint32_t i = 1; i < 9; ++i) EXPECT_STREQ(m.parts[i]->textureFile, m.parts[0]->textureFile);
        EXPECT_STRNE(m.parts[9]->textureFile, m.parts[0]->textureFile);
    }
}

// The lowest and highest world y of a figure in one keyframe (rotation 0, at the origin).
void FigureHeights(const Model& m, uint32_t k, float* low, float* high) {
    *low = 1e9f, *high = -1e9f;
    // The bounds start crossed over, 1e9 and -1e9, so the first vertex sets both. A model without
    // vertices would leave them crossed, and its height would come out hugely negative.
    for (uint32_t i = 0; i < m.partCount; ++i) {
        const MeshPart& p = *m.parts[i];
        // The keyframe is applied first and the quarter turn about x second; swapping the factors
        // would give another pose. The turn carries model z into world y, so a vertex that ends
        // its keyframe at z = 60 stands at height 60. The index k must be below the part's
        // keyframe count: the callers go up to 96, and the test above demands at least 98
        // keyframes.
        Matrix w = MatrixMultiply(p.keyframes[k], MatrixRotationX(-1.5707963705062866f));
        for (const Vertex& v : p.vertices) {
            float y = Vec3TransformCoord({v.x, v.y, v.z}, w).y;
            *low = std::min(*low, y), *high = std::max(*high, y);
        }
    }
}

// Measures vertices without drawing anything, which is why the models load with no device. Heights
// are compared with the figure's own standing height, so tall and short characters share the same
// limits.
TEST(AssetsMatch, FiguresStandOnTheMatchGrassAndLieDownWhenTheyFall) {
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    for (const char* f : {"leo", "godzilla", "sakura", "et"}) {
        SCOPED_TRACE(f);
        Model m;
        ASSERT_TRUE(m.LoadFromText((std::string("Story\\") + f + ".zef").c_str(), nullptr));
        float low, high;
        FigureHeights(m, 0, &low, &high);
        EXPECT_NEAR(low, -5.0f, 0.01f) << "the feet on the grass, which the match lays at -5";
        EXPECT_GT(high - low, 60.0f);
        EXPECT_LT(high - low, 85.0f);
        // Kept in its own variable because the calls below overwrite low and high. A figure
        // standing 70 high must lie under 31.5, slide under 56 and crouch under 66.5.
        float standing = high - low;
        // The fallen pose must touch the grass as well as be low: a body lying flat but floating
        // would pass the height limit and fail at -5. The slide and the stance below are held to
        // their height alone.
        FigureHeights(m, 81, &low, &high);
        EXPECT_NEAR(low, -5.0f, 0.01f);
        EXPECT_LT(high - low, standing * 0.45f) << "lying after the fall";
        FigureHeights(m, 70, &low, &high);
        EXPECT_LT(high - low, standing * 0.8f) << "down in the slide";
        FigureHeights(m, 96, &low, &high);
        EXPECT_LT(high - low, standing * 0.95f) << "crouched in the keeper's stance";
    }
}

TEST(AssetsMatch, ThePitchesStandsAndNetsAreThere) {
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    for (const char* f : {"stadium\\gd.zef", "stadium\\gd1.zef", "stadium\\gd2.zef", "stadium\\gd3.zef",
                          "stadium\\gd4.zef", "stadium\\gd6.zef", "stadium\\gd7.zef", "stadium\\sdout1.zef"}) {
        SCOPED_TRACE(f);
        Model m;
        ASSERT_TRUE(m.LoadFromText(f, nullptr));
        ASSERT_GE(m.partCount, 1u);
        for (uint32_t i = 0; i < m.partCount; ++i) {
            EXPECT_GT(m.parts[i]->triangleCount, 0u);
            // A part without a picture is allowed here, unlike in the figures; the file is looked
            // for just when the part names one.
            if (m.parts[i]->hasTexture) {
                EXPECT_TRUE(GameFileExists(m.parts[i]->textureFile)) << m.parts[i]->textureFile;
            }
        }
    }
}

// ---- Sprites --------------------------------------------------------------------------------

struct SpriteUse {
    const char* file;
    // The colour handed to the sprite's loader together with the file. It belongs to the entry
    // because the sprites do not share one value, so a new entry needs the value the match passes
    // for that file.
    uint32_t key;
    // Checked for existence only: the sprite test does not load these into slots, so their order
    // has no effect on it.
    std::vector<const char*> frames;
    uint32_t keyframes = 0;  // at least this many (0: none needed)
};

// Every sprite the match loads, with the frames its loader puts into the extra slots.
const std::vector<SpriteUse>& MatchSprites() {
    // Built on the first call and kept for the rest of the run, so the reference handed out, and
    // the references to entries taken in the loop, stay valid.
    static const std::vector<SpriteUse> uses = {
        {"stadium\\logo.zef", 0xFF0FFF00, {"stadium/2.bmp", "stadium/3.bmp"}},
        {"stadium\\snet.zef", 0xFF000000, {}},
        {"stadium\\tnet.zef", 0xFF000000, {}},
        {"stadium\\gdmark.zef", 0xFF191919, {"ui/team1.dds", "ui/team10.dds"}},
        {"stadium\\outside1.zef", 0xFF00FF00, {}},
        {"stadium\\outside2.zef", 0xFF00FF00, {}},
        {"stadium\\viewer.zef", 0xFF00FF00, {}},
        {"UI\\arr.zef", 0xFF000000, {}},
        {"UI\\arr2.zef", 0xFF000000, {}},
        {"shadow\\sd1.zef", 0xFF000000, {}},
        {"ball\\bsd.zef", 0xFF000000, {}, 20},
        {"ball\\ball0.zef", 0xFFFF0000, {}, 20},
        {"dlg\\face.zef", 0xFF090909, {"dlg/leo/leo1.bmp", "dlg/KK/KK1.bmp"}},
        {"ui\\sface.zef", 0xFF090909, {"dlg/leo/leo10.bmp", "dlg/KK/KK10.bmp"}},
        {"ui\\mapind.zef", 0xFF090909, {"ui/mapind.bmp", "ui/mapind10.bmp", "ui/mapind3.bmp"}},
        {"emotion\\emo.zef", 0xFF090909, {"emotion/1.bmp", "emotion/2.bmp", "emotion/3.bmp", "emotion/4.bmp", "emotion/5.bmp"}},
        {"ui\\pg.zef", 0xFF090909, {}},
        {"ui\\pgb.zef", 0xFF090909, {}},
        {"ui\\ftg.zef", 0xFF090909, {}},
        {"stadium\\map.zef", 0xFF090909, {}},
        {"ui\\pt.zef", 0xFF090909, {"ui/pt2.bmp", "ui/pt3.bmp", "ui/pt4.bmp", "ui/pt5.bmp"}},
        {"ui\\gfp.zef", 0xFF000000, {"ui/gfp2.bmp", "ui/gfp3.bmp"}},
        {"ui\\pd.zef", 0xFF000000, {"ui/pd2.bmp"}},
        {"ui\\smoke.zef", 0xFF090909, {"ui/smoke3.bmp", "ui/smoke5.bmp", "ui/smoke6.bmp", "ui/smoke7.bmp", "ui/smoke8.bmp"}},
        {"ui\\exp.zef", 0xFF000000, {}},
        {"ui\\foul.zef", 0xFF090909, {"ui/conner.bmp"}},
        {"ui\\tk10dlg.zef", 0xFF090909, {}},
        {"ui\\nskill.zef", 0xFF090909, {}},
        {"ui\\tbar.zef", 0xFF090909, {}},
        {"ui\\ssdlg.zef", 0xFF090909, {}},
        {"ui\\sson.zef", 0xFF090909, {"ui/sson2.bmp"}},
        {"ui\\ss1.zef", 0xFF640069, {}},
        {"ui\\ss2.zef", 0xFF640069, {}},
        {"ui\\ssbb.zef", 0xFF090909, {}},
        {"ui\\gksmoke.zef", 0xFF000000, {}},
        {"ui\\bill.zef", 0xFF090909, {"ui/bill2.bmp", "ui/bill3.bmp", "ui/draw.bmp", "ui/lose.bmp", "ui/win.bmp"}},
        {"UI/cursor.zef", 0xFF090909, {}},
        {"ui\\pick.zef", 0xFF090909, {}},
    };
    return uses;
}

TEST(AssetsMatch, EverySpriteTheMatchLoadsReadsBackWithItsPictureAndFrames) {
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    for (const SpriteUse& u : MatchSprites()) {
        SCOPED_TRACE(u.file);
        // Stops before the load, because no result is taken from the sprite's loader below, unlike
        // the model's. It also ends the whole test, so sprites listed after a missing one are not
        // looked at in that run.
        ASSERT_TRUE(GameFileExists(u.file)) << "a missing sprite ends the game";
        Sprite s;
        s.LoadFromText(u.file, nullptr, u.key);
        EXPECT_GT(s.triangleCount, 0u);
        EXPECT_EQ(s.hasTexture, 1);
        EXPECT_TRUE(GameFileExists(s.textureFile)) << s.textureFile;
        // With the default of 0 this holds for any count, so it has force just for the ball and
        // its shadow, which ask for 20.
        EXPECT_GE(s.keyframeCount, u.keyframes);
        for (const char* f : u.frames) EXPECT_TRUE(GameFileExists(f)) << f;
    }
}

TEST(AssetsMatch, EveryRecordHasItsFacesAndEveryCutInItsPicture) {
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    for (const char* f : kFigures) {
        // The asset folders keep the table's spelling ("KK"); the game matches without case.
        std::string a = f;
        // Respells the one name that differs in case, so the path built is "dlg/KK/KK10.bmp", the
        // same spelling the sprite table uses for its frames.
        if (a == "kk") a = "KK";
        // One of the pictures 1, 2 or 5 is enough, since the flag gathers the three answers and is
        // checked after the loop. Picture 10 is required of every record: for "leo" that is
        // dlg/leo/leo10.bmp plus at least one of leo1, leo2 and leo5.
        bool found = false;
        for (int n : {1, 2, 5}) found |= Exists("dlg/" + a + "/" + a + std::to_string(n) + ".bmp");
        EXPECT_TRUE(found) << a;
        EXPECT_TRUE(Exists("dlg/" + a + "/" + a + "10.bmp")) << a;
    }
    for (int c = 1; c <= 21; ++c) EXPECT_TRUE(Exists("ui\\ss" + std::to_string(c) + ".dds")) << c;
    // The names are written out because the numbers have gaps. The picture numbered 3 is left out
    // here and is looked for with the frames of ui\\mapind.zef in the sprite table.
    for (const char* m : {"ui/mapind.bmp", "ui/mapind2.bmp", "ui/mapind4.bmp", "ui/mapind5.bmp", "ui/mapind6.bmp",
                          "ui/mapind7.bmp", "ui/mapind8.bmp", "ui/mapind9.bmp", "ui/mapind10.bmp", "ui/mapind11.bmp",
                          "ui/mapind18.bmp", "ui/mapind19.bmp"})
        EXPECT_TRUE(GameFileExists(m)) << m;
}

TEST(AssetsMatch, TheBallRollsThroughTwentyDifferentFramesAndItsShadowFollows) {
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    Sprite ball, shadow;
    ball.LoadFromText("ball\\ball0.zef", nullptr, 0xFFFF0000);
    shadow.LoadFromText("ball\\bsd.zef", nullptr, 0xFF000000);
    // The ball needs exactly 20 because the loop below wraps with % 20; the shadow may hold more,
    // as long as there is one for each ball frame.
    ASSERT_EQ(ball.keyframeCount, 20u);
    ASSERT_GE(shadow.keyframeCount, 20u);
    // Round the ball, centred on its position, resting on the grass at -5.
    float low = 1e9f, high = -1e9f;
    // The base matrix is used here instead of a keyframe, followed by the same quarter turn as for
    // the figures, so the heights are in world y. Only vertices are measured, so a faceted ball
    // whose top falls between vertices reads a little short of 5, within the 0.3 allowed.
    Matrix w0 = MatrixMultiply(ball.baseMatrix, MatrixRotationX(-1.5707963705062866f));
    for (const Vertex& v : ball.vertices) {
        float y = Vec3TransformCoord({v.x, v.y, v.z}, w0).y;
        low = std::min(low, y), high = std::max(high, y);
    }
    EXPECT_NEAR(low, -5.0f, 0.3f);
    EXPECT_NEAR(high, 5.0f, 0.3f);
    // Each frame turns the ball on from the one before.
    const Vertex& probe = ball.vertices[0];
    // The modulo makes frame 19 compare with frame 0, so the step that closes the loop must turn
    // the ball too. The probe vertex must lie off the rolling axis: a point on the axis would stay
    // put and fail although the ball turns.
    for (uint32_t k = 0; k < 20; ++k) {
        Vec3 a = Vec3TransformCoord({probe.x, probe.y, probe.z}, ball.keyframes[k]);
        Vec3 b = Vec3TransformCoord({probe.x, probe.y, probe.z}, ball.keyframes[(k + 1) % 20]);
        // Distance in space from two nested two-dimensional ones: offsets of 3, 4 and 12 give
        // about 12.65 for the last two and then 13.
        float d = std::hypot(a.x - b.x, std::hypot(a.y - b.y, a.z - b.z));
        EXPECT_GT(d, 0.5f) << "frame " << k;
    }
}

// ---- Pages ----------------------------------------------------------------------------------

int CountDirective(const std::string& s, const std::string& d) {
    // Steps on by one character after a match, so overlapping matches count: "%%%" holds "%%"
    // twice. The percent check in the page test subtracts counts made this way.
    int n = 0;
    for (size_t at = s.find(d); at != std::string::npos; at = s.find(d, at + 1)) ++n;
    return n;
}

TEST(AssetsMatch, TheMatchPagesFillTheirRowsInBothSets) {
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    struct Page {
        const char* traditional;
        const char* simplified;
        // The width is the size of a row in bytes, terminator included, so a row of width 50 has
        // room for 49 bytes of text. Chinese characters take two bytes in both code pages.
        int rows, width;
        bool format;  // each row is a format with one %d
    } pages[] = {{"p_help/tk12_ghelp.vrn", "p_help/tk12_ghelp2.vrn", 6, 50, false},
                 {"p_help/tk12_phelp.vrn", "p_help/tk12_phelp2.vrn", 20, 50, false},
                 {"p_help/tk10_help.vrn", "p_help/tk10_help2.vrn", 3, 20, true}};
    for (const Page& p : pages)
        for (int set : {0, 1}) {
            // Set 1 is the traditional text in Big5 and set 0 the simplified text in GBK, whose
            // file names end in 2. The conversion below picks its code page by the same flag, so
            // the two choices must stay in step.
            const char* file = set ? p.traditional : p.simplified;
            SCOPED_TRACE(file);
            // Exactly the rows the loader reads: one token more would never be shown.
            std::ifstream in(ResolveGamePath(file), std::ios::binary);
            // Splits the raw bytes at white space, independently of the game's reader, to have
            // something to compare its rows with. A space inside a row would make two tokens and
            // upset the count.
            std::vector<std::string> tokens;
            for (std::string t; in >> t;) tokens.push_back(t);
            // Must stop the test on a mismatch, because the row loop indexes the tokens by row
            // number.
            ASSERT_EQ((int)tokens.size(), p.rows);
            // One block of rows laid end to end, with row r starting at r * width. It is filled
            // with zeros so that a row the reader leaves untouched reads as an empty string and
            // fails the comparison instead of giving leftover bytes.
            std::vector<char> table((size_t)p.rows * p.width, 0);
            ReadPageFile(file, p.rows, table.data(), p.width, {});
            for (int r = 0; r < p.rows; ++r) {
                std::string row = &table[(size_t)r * p.width];
                EXPECT_EQ(row, tokens[(size_t)r]) << "row " << r << " fits";
                char utf8[256];
                // Proves the bytes are valid text in the set's code page. The buffer is ample: 49
                // bytes, even at three UTF-8 bytes for each, come to 147 of the 256.
                EXPECT_TRUE(CodePageToUtf8(set ? CodePage::Big5 : CodePage::Gbk, row.c_str(), -1, utf8, sizeof utf8))
                    << "row " << r;
                // Searching bytes for a percent sign works in both code pages, since the second
                // byte of a double-byte character is 0x40 or above and the sign is 0x25.
                if (p.format) {
                    // A printf format: one %d, and any other percent sign doubled.
                    EXPECT_EQ(CountDirective(row, "%d"), 1) << row;
                    // Takes the signs that belong to %d and to doubled pairs away from the total,
                    // and nothing may remain. For "%d%%" that is 3 - 1 - 2 = 0; a lone sign, as in
                    // "%d%", leaves 2 - 1 - 0 = 1 and fails.
                    EXPECT_EQ(CountDirective(row, "%") - CountDirective(row, "%d") - 2 * CountDirective(row, "%%"), 0) << row;
                } else {
                    EXPECT_EQ(row.find('%'), std::string::npos) << row;
                }
            }
        }
}

// ---- On screen ------------------------------------------------------------------------------

// A figure drawn as the match draws it, under the stadium lights, from the camera's side.
std::vector<uint8_t> DrawFigure(Device* d, Model& m, uint32_t keyframe) {
    // Returns the picture as 800 by 600 pixels of three bytes each. The black clear colour
    // matters: Silhouette tells figure from background by brightness alone.
    return DrawFrame(d, 0xff000000, [&] {
        SetLookAtCamera(-170, 40, 0, 0, 28, 0);
        m.SetPosition(0, 0, 0);
        m.SetRotation(0, 0, 0);
        m.SetKeyframe(keyframe);
        m.SetKeyframe(keyframe);  // twice: the reader's wrap never meets keyframe 0 here
        m.DrawFigure(d);
    });
}

std::vector<bool> Silhouette(const std::vector<uint8_t>& rgb) {
    std::vector<bool> s(rgb.size() / 3);
    // The bytes are added as int, so bright pixels do not wrap round at 255. A sum of 12 or less,
    // such as (4,4,4), still counts as background, so nearly black parts of a figure drop out of
    // its shape.
    for (size_t i = 0; i < s.size(); ++i) s[i] = rgb[i * 3] + rgb[i * 3 + 1] + rgb[i * 3 + 2] > 12;
    return s;
}

TEST(AssetsMatchOnScreen, AFigureShowsADifferentShapeInEachPose) {
    Device* d = CoreTestDevice();
    ASSERT_NE(d, nullptr);
    ScopedWorkDir work(kData);
    ASSERT_TRUE(work.ok());
    // The draw states are set outright instead of being taken as found, because the device comes
    // from outside the test and may carry the states of an earlier one. The lights are set up
    // after lighting is switched on and before the model is loaded.
    d->SetCullMode(CullMode::Clockwise);
    d->SetColorOp(TexOp::Modulate);
    d->SetAlphaOp(TexOp::SelectTexture);
    d->SetLighting(true);
    d->SetAmbient(0xffffffff);
    d->SetDepthTest(true);
    d->SetAlphaBlend(false);
    d->SetFillMode(FillMode::Solid);
    SetupDefaultLight();
    SetupStadiumLights();
    Model m;
    ASSERT_TRUE(m.LoadFromText("Story\\leo.zef", d));
    const uint32_t poses[] = {0, 21, 50, 57, 70, 81, 88, 96};
    std::vector<std::vector<bool>> shapes;
    for (uint32_t k : poses) {
        std::vector<uint8_t> rgb = DrawFigure(d, m, k);
        if (const char* dir = getenv("VN_MATCH_SHOTS"))
            WritePng((std::string(dir) + "/pose" + std::to_string(k) + ".png").c_str(), 800, 600, rgb.data());
        shapes.push_back(Silhouette(rgb));
        size_t lit = (size_t)std::count(shapes.back().begin(), shapes.back().end(), true);
        // Catches a pose that draws nothing. The pair comparison alone would miss it, as an empty
        // picture differs from a well-filled one by more than 800 pixels.
        EXPECT_GT(lit, 2000u) << "keyframe " << k << " shows the figure";
    }
    // Compares each of the 28 pairs among the eight poses once. Pixels are compared in place, so a
    // figure that merely moved counts as different too; 800 is a small share of the 480000 pixels.
    for (size_t a = 0; a < shapes.size(); ++a)
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            size_t differ = 0;
            for (size_t i = 0; i < shapes[a].size(); ++i) differ += shapes[a][i] != shapes[b][i];
            EXPECT_GT(differ, 800u) << "keyframes " << poses[a] << " and " << poses[b] << " look alike";
        }
}

}  // namespace

namespace {

// A view of the match as its frame draws it: the camera of a loose ball at the centre spot,
// the stadium, two players and the ball.
class MatchScene : public ::testing::Test {
protected:
    // A failed ASSERT here returns from SetUp, and GoogleTest then skips the test body, so the
    // tests below can use d and the working directory without checking them again.
    void SetUp() override {
        d = CoreTestDevice();
        ASSERT_NE(d, nullptr);
        work = std::make_unique<ScopedWorkDir>(kData);
        ASSERT_TRUE(work->ok());
        d->SetCullMode(CullMode::Clockwise);
        d->SetColorOp(TexOp::Modulate);
        d->SetAlphaOp(TexOp::SelectTexture);
        d->SetLighting(true);
        d->SetAmbient(0xffffffff);
        d->SetDepthTest(true);
        d->SetAlphaBlend(false);
        d->SetFillMode(FillMode::Solid);
        d->SetMinFilter(TexFilter::Linear);
        d->SetMagFilter(TexFilter::Linear);
        d->SetMipFilter(TexFilter::Linear);
        SetupDefaultLight();
        SetupStadiumLights();
    }

    Device* d = nullptr;
    // Held by the fixture so the working directory outlasts SetUp; as a local it would end there,
    // and the relative file names in the test bodies would no longer be found.
    std::unique_ptr<ScopedWorkDir> work;
};

TEST_F(MatchScene, ShowsThePitchTheStandsTheFiguresAndTheBallWhereTheyStand) {
    Model pitch, stands, striker, keeper;
    ASSERT_TRUE(pitch.LoadFromText("stadium\\gd1.zef", d));
    ASSERT_TRUE(stands.LoadFromText("stadium\\sdout1.zef", d));
    ASSERT_TRUE(striker.LoadFromText("Story\\leo.zef", d));
    ASSERT_TRUE(keeper.LoadFromText("Story\\sakura.zef", d));
    Sprite ball, outside1, outside2, viewer, logo, snet, tnet, mark;
    ball.LoadFromText("ball\\ball0.zef", d, 0xFFFF0000);
    outside1.LoadFromText("stadium\\outside1.zef", d, 0xFF00FF00);
    outside2.LoadFromText("stadium\\outside2.zef", d, 0xFF00FF00);
    viewer.LoadFromText("stadium\\viewer.zef", d, 0xFF00FF00);
    logo.LoadFromText("stadium\\logo.zef", d, 0xFF0FFF00);
    logo.LoadExtraTexture(d, "stadium/2.bmp", 0, 0xFF090909);
    logo.LoadExtraTexture(d, "stadium/3.bmp", 1, 0xFF090909);
    snet.LoadFromText("stadium\\snet.zef", d, 0xFF000000);
    tnet.LoadFromText("stadium\\tnet.zef", d, 0xFF000000);
    mark.LoadFromText("stadium\\gdmark.zef", d, 0xFF191919);
    mark.LoadExtraTexture(d, "ui/team2.dds", 0, 0xFF191919);
    const float focusZ = 700;  // near team B's goal, so the goal and its nets are in view
    std::vector<uint8_t> rgb = DrawFrame(d, 0xFF14DDFF, [&] {
        // The eye, the target and the up direction must agree with those in project below. If one
        // is changed alone, the probes read pixels that belong to other places.
        SetLookAtCamera(-300, 150, focusZ, 0, 0, focusZ);
        pitch.SetPosition(0, -5, 0);
        pitch.Draw(d);
        stands.SetPosition(0, -5, 0);
        stands.Draw(d);
        SetSpriteStatesColorModulate();
        outside1.SetPosition(0, -5, 0);
        outside1.DrawBlended(d, false);
        outside1.SetPosition(2000, -5, 0);
        outside1.DrawBlendedKeepTexture(d, false);
        outside2.SetPosition(0, -5, 0);
        outside2.DrawBlendedKeepTexture(d, false);
        outside2.SetPosition(0, -5, -2800);
        outside2.DrawBlendedKeepTexture(d, false);
        viewer.DrawBlended(d, false);
        // Slots 0 and 1 are the extra pictures loaded into the logo above, and -1 names neither of
        // them. One sprite serves all six boards, moved and turned before each draw.
        const struct {
            float ry, x, z;
            int slot;
        } boards[] = {{-1.5707964f, 600, 700, -1}, {-1.5707964f, 600, 350, 0}, {-3.1415927f, 0, 1100, 1},
                      {-3.1415927f, 350, 1100, -1}, {-3.1415927f, -350, 1100, -1}, {-1.5707964f, -600, 700, -1}};
        for (const auto& b : boards) {
            logo.SetPosition(b.x, 0, b.z);
            logo.SetRotation(0, b.ry, 0);
            logo.DrawBlendedFrame(d, false, b.slot);
        }
        for (float x : {0.0f, -200.0f}) {
            snet.SetPosition(x, -5, 0);
            snet.DrawBlended(d, false);
        }
        tnet.SetPosition(0, -5, 0);
        tnet.DrawBlendedKeepTexture(d, false);
        // Lies 0.1 above the grass at -5. At exactly the same height the two surfaces would have
        // equal depth and could flicker through each other.
        mark.SetPosition(0, -4.9f, 500);
        mark.DrawBlendedFrame(d, false, 0);
        striker.SetPosition(0, 0, focusZ - 40);
        striker.SetRotation(0, 0, 0);
        striker.SetKeyframe(11);
        striker.DrawFigure(d);
        keeper.SetPosition(0, 0, 980);
        keeper.SetRotation(0, 3.1415927f, 0);
        keeper.SetKeyframe(96);
        keeper.DrawFigure(d);
        ball.SetPosition(0, 0, focusZ);
        ball.DrawBlended(d, false);
    });
    if (const char* dir = getenv("VN_MATCH_SHOTS")) WritePng((std::string(dir) + "/scene.png").c_str(), 800, 600, rgb.data());
    // Finds the pixel of a world point: camera and 45 degree projection first, then -1..1
    // stretched over 800 by 600, with y turned over because rows count downwards. The look-at
    // point (0, 0, 700) lands at (400, 300). EXPECT does not stop the test, so the clamp keeps the
    // pixel read inside the picture when a point falls outside it.
    auto project = [&](Vec3 p) {
        Matrix vp = MatrixMultiply(MatrixLookAtRH({-300, 150, focusZ}, {0, 0, focusZ}, {0, 1, 0}),
                                   MatrixPerspectiveFovRH(0.7853982f, 1.3333334f, 1.0f, 10000.0f));
        Vec3 n = Vec3TransformCoord(p, vp);
        int x = (int)((n.x + 1) * 400), y = (int)((1 - n.y) * 300);
        EXPECT_TRUE(x >= 0 && x < 800 && y >= 0 && y < 600) << "in view: " << x << "," << y;
        return std::pair<int, int>{std::clamp(x, 0, 799), std::clamp(y, 0, 599)};
    };
    // Green must lead both other channels by more than 25, so (60,120,50) is grass while white,
    // with equal channels, is not.
    auto isGrass = [](Rgb c) { return c.g > c.r + 25 && c.g > c.b + 25; };
    // Grass between the players, away from every line.
    auto [gx, gy] = project({100, -5, 560});
    EXPECT_TRUE(isGrass(PixelAt(rgb, gx, gy))) << gx << "," << gy;
    // The ball where it lies: chalk white or its dark patches, not grass.
    auto [bx, by] = project({0, 0, focusZ});
    EXPECT_FALSE(isGrass(PixelAt(rgb, bx, by))) << bx << "," << by;
    // The striker's shirt (team 1's gold) at his chest.
    auto [sx, sy] = project({0, 40, focusZ - 40});
    Rgb shirt = PixelAt(rgb, sx, sy);
    EXPECT_GT(shirt.r, shirt.b + 60) << sx << "," << sy;
    // The far touchline's chalk.
    auto [lx, ly] = project({500, -4.5f, 560});
    Rgb line = PixelAt(rgb, lx, ly);
    // An average above 200 in each channel, which bright chalk reaches and green turf does not.
    EXPECT_GT(line.r + line.g + line.b, 600) << lx << "," << ly;
    // Above the far boards, the crowd: neither grass nor the clear colour.
    auto [cx, cy] = project({720, 55, focusZ});
    Rgb crowd = PixelAt(rgb, cx, cy);
    EXPECT_FALSE(isGrass(crowd)) << cx << "," << cy;
    // Needed beside the grass test, because the clear colour would pass that one: its blue, 255,
    // is above its green, 221. Without this line an empty sky in place of the stands would go
    // unnoticed.
    EXPECT_FALSE(Near(crowd, {0x14, 0xdd, 0xff}, 30)) << cx << "," << cy;
}

}  // namespace

namespace {

// The HUD as the match frame draws it over a plain background: each panel lies under the
// texts the match writes on it.
TEST_F(MatchScene, TheHudPanelsLieUnderTheTextsTheMatchWritesOnThem) {
    Sprite face, pg, pgb, map, tbar, bill, box;
    face.LoadFromText("dlg\\face.zef", d, 0xFF090909);
    pg.LoadFromText("ui\\pg.zef", d, 0xFF090909);
    pgb.LoadFromText("ui\\pgb.zef", d, 0xFF090909);
    map.LoadFromText("stadium\\map.zef", d, 0xFF090909);
    tbar.LoadFromText("ui\\tbar.zef", d, 0xFF090909);
    bill.LoadFromText("ui\\bill.zef", d, 0xFF090909);
    bill.LoadExtraTexture(d, "ui/bill3.bmp", 1, 0xFF090909);
    box.LoadFromText("ui\\tk10dlg.zef", d, 0xFF090909);
    const uint32_t background = 0xff20a040;
    std::vector<uint8_t> rgb = DrawFrame(d, background, [&] {
        SetLookAtCamera(0, 100, 10, 0, 100, 0);
        // The panels are drawn unlit. Lighting is switched on again at the end of the frame, since
        // the state belongs to the device and not to this drawing.
        d->SetLighting(false);
        SetSpriteStatesColorModulate();
        face.SetPosition(-13, 95, -19);
        face.DrawBlended(d, false);
        pg.SetPosition(-14, 85, -39);
        pg.DrawBlended(d, false);
        const float charge = 0.5f;
        pgb.SetScale(charge, 1, 1);
        // Scaling shrinks the bar about its middle, so the middle moves by half the scaled width
        // to hold the left end at -14.6. At half charge the bar is 3.85 wide and its middle sits
        // at -12.675; at full charge it would be at -10.75.
        pgb.SetPosition(-14.6f + charge * 7.7f / 2, 89.8f, -27);
        pgb.DrawBlended(d, false);
        // The map's alpha of 0.5 is set under these states, and the colour states return before
        // the clock panel, so the panels that follow are drawn as the earlier ones were.
        SetSpriteStatesAlphaModulate();
        map.SetAlpha(0.5f);
        map.SetPosition(-2.5f, 90, -23);
        map.SetRotation(0, 0, 0);
        map.DrawBlended(d, false);
        map.SetPosition(2.5f, 90, -23);
        // Half turns about x and y together equal a half turn about z, so the same picture serves
        // as the right half, turned upside down but still facing the camera.
        map.SetRotation(3.1415927f, 3.1415927f, 0);
        map.DrawBlendedKeepTexture(d, false);
        SetSpriteStatesColorModulate();
        tbar.SetPosition(0, 111, -20);
        tbar.DrawBlended(d, false);
        bill.SetPosition(0, 100, -4);
        bill.DrawBlendedFrame(d, false, 1);
        box.SetPosition(-5, 106, -11);
        box.DrawBlended(d, false);
        d->SetLighting(true);
    });
    if (const char* dir = getenv("VN_MATCH_SHOTS")) WritePng((std::string(dir) + "/hud.png").c_str(), 800, 600, rgb.data());
    // The same colour as the frame's background, written channel by channel; the two must change
    // together, or bare background would count as covered.
    const Rgb back{0x20, 0xa0, 0x40};
    const struct {
        int x, y;
        const char* what;
    } covered[] = {{400, 30, "the score on the clock panel"},  {572, 30, "the clock"}, {210, 30, "1st"},
                   {120, 528, "the hit points on the gauge panel"}, {120, 548, "the magic points"},
                   {75, 425, "the face"},                       {150, 500, "the power bar, half charged"},
                   {330, 524, "the minimap's left half"},        {470, 524, "its right half"},
                   {400, 300, "the goal billboard"},              {190, 92, "the goal screen's text box"}};
    // Shows that something was drawn at the pixel, not which panel it was. The positions are fixed
    // pixels of the 800 by 600 picture, so moving a panel or the camera means revising them.
    for (const auto& c : covered) EXPECT_FALSE(Near(PixelAt(rgb, c.x, c.y), back, 6)) << c.what;
    // The bar grows from its left end: at half charge its right half is still empty.
    Rgb filled = PixelAt(rgb, 130, 500), empty = PixelAt(rgb, 250, 500);
    EXPECT_GT(std::abs(filled.r - empty.r) + std::abs(filled.g - empty.g) + std::abs(filled.b - empty.b), 60);
}

}  // namespace

namespace {

// Reads in binary mode so that no line ending is altered. A file that cannot be opened gives an
// empty string, which is how the generator test notices a name the build's set does not have.
std::string FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A second run of the generator writes the build's data set again byte for byte: no clock,
// no unseeded randomness, no order that depends on the file system.
TEST(AssetsGenerator, ASecondRunWritesTheSameBytes) {
    // An array and not a pointer to a literal, because mkdtemp writes the directory's final name
    // over the X characters; the path below is therefore taken after the call.
    char tmpl[] = "/tmp/vn-gen-again-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path out = tmpl;
    const std::string bin = fs::path(kData).parent_path().string() + "/varnelia-assets";
    // Error output is joined to normal output so that the failure message below shows whatever the
    // generator complained about.
    CommandRun r = RunCommand(bin + " --src " + VN_SOURCE_DIR + "/assets/src --out " + out.string() + " 2>&1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    size_t files = 0, match = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        ++files;
        const fs::path rel = fs::relative(e.path(), out);
        std::string built = FileBytes(fs::path(kData) / rel);
        EXPECT_FALSE(built.empty()) << rel << " is not in the build's data set";
        if (built == FileBytes(e.path())) ++match;
        else ADD_FAILURE() << rel << " differs between two runs";
    }
    // Without a lower bound, a run that wrote nothing would pass, as zero matches equal zero
    // files.
    EXPECT_GT(files, 400u);
    EXPECT_EQ(match, files);
    fs::remove_all(out);
}

}  // namespace

namespace {

// The markers and effects drawn as the match draws them, round a player at the centre spot
// on an empty pitch: each shows where the match puts it.
TEST_F(MatchScene, MarkersAndEffectsShowWhereTheMatchPutsThem) {
    Model pitch, player;
    ASSERT_TRUE(pitch.LoadFromText("stadium\\gd3.zef", d));
    ASSERT_TRUE(player.LoadFromText("Story\\victor.zef", d));
    Sprite arr, arr2, sd1, bsd, emo, pt, ftg, pick, ball;
    arr.LoadFromText("UI\\arr.zef", d, 0xFF000000);
    arr2.LoadFromText("UI\\arr2.zef", d, 0xFF000000);
    sd1.LoadFromText("shadow\\sd1.zef", d, 0xFF000000);
    bsd.LoadFromText("ball\\bsd.zef", d, 0xFF000000);
    emo.LoadFromText("emotion\\emo.zef", d, 0xFF090909);
    emo.LoadExtraTexture(d, "emotion/1.bmp", 0, 0xFF090909);
    pt.LoadFromText("ui\\pt.zef", d, 0xFF090909);
    pt.LoadExtraTexture(d, "ui/pt2.bmp", 0, 0xFF090909);
    ftg.LoadFromText("ui\\ftg.zef", d, 0xFF090909);
    pick.LoadFromText("ui\\pick.zef", d, 0xFF090909);
    pick.SetScale(20, 20, 0);
    ball.LoadFromText("ball\\ball0.zef", d, 0xFFFF0000);
    const Vec3 eye{-300, 150, 0}, at{0, 0, 0};  // the camera of a loose ball
    std::vector<uint8_t> rgb = DrawFrame(d, 0xFF14DDFF, [&] {
        SetLookAtCamera(eye.x, eye.y, eye.z, at.x, at.y, at.z);
        pitch.SetPosition(0, -5, 0);
        pitch.Draw(d);
        player.SetPosition(0, 0, 0);
        player.SetRotation(0, 0, 0);
        player.SetKeyframe(0);
        player.DrawFigure(d);
        ftg.SetPosition(0, 0, 120);
        ftg.DrawBlended(d, false);
        pick.SetPosition(0, 4, -120);
        pick.DrawBlended(d, false);
        ball.SetPosition(0, 0, 15);
        ball.DrawBlended(d, false);
        // The two shadows are drawn under the alpha states and the markers after them under the
        // colour states again. The ball's shadow has the ball's z, 15, and lies 0.2 above the
        // grass so that the two surfaces do not share a depth.
        SetSpriteStatesAlphaModulate();
        sd1.SetScale(2, 2, 2);
        sd1.SetPosition(0, -1.5f, 0);
        sd1.DrawBlended(d, false);
        bsd.SetScale(2, 2, 2);
        bsd.SetPosition(0, -4.8f, 15);
        bsd.SetKeyframe(3);
        bsd.DrawBlended(d, false);
        SetSpriteStatesColorModulate();
        arr.SetPosition(0, 0, 0);
        arr.DrawBlended(d, false);
        arr2.SetPosition(0, -3, 0);
        arr2.SetEmissive(1, 1, 1);
        arr2.DrawBlended(d, true);
        emo.SetPosition(0, 50, 0);
        emo.DrawBlendedFrame(d, false, 0);
        pt.SetPosition(0, 0, 0);
        pt.SetRotation(0, 0, 0);  // toward +z, to the right of the picture
        pt.DrawBlended(d, false);  // its own picture, two calls of the six
    });
    if (const char* dir = getenv("VN_MATCH_SHOTS")) WritePng((std::string(dir) + "/markers.png").c_str(), 800, 600, rgb.data());
    Matrix vp = MatrixMultiply(MatrixLookAtRH(eye, at, {0, 1, 0}), MatrixPerspectiveFovRH(0.7853982f, 1.3333334f, 1.0f, 10000.0f));
    // The same mapping as the scene test's, but it returns the colour and clamps without
    // complaint. The matrix must repeat the camera of the frame, which is why both take eye and
    // at.
    auto at3 = [&](Vec3 p) {
        Vec3 n = Vec3TransformCoord(p, vp);
        int x = std::clamp((int)((n.x + 1) * 400), 0, 799), y = std::clamp((int)((1 - n.y) * 300), 0, 599);
        return PixelAt(rgb, x, y);
    };
    // Strong red, fair green and clearly less blue: (255,200,40) passes, while white fails on blue
    // and grass on its weak red.
    auto yellowish = [](Rgb c) { return c.r > 170 && c.g > 120 && c.b < c.r - 40; };
    EXPECT_TRUE(yellowish(at3({0, 76, 0}))) << "the control arrow over his head";
    EXPECT_TRUE(yellowish(at3({0, 94, -6}))) << "the emotion icon above it";
    // Probes 11.5 away from the marker's centre at z = 120, because a ring is open in the middle
    // and the centre would show grass. The cursor marker below is probed 17.4 from its centre for
    // the same reason.
    EXPECT_TRUE(yellowish(at3({0, -4.6f, 120 + 11.5f}))) << "the landing marker's ring";
    Rgb cursor = at3({0, 4, -120 + 17.4f});
    EXPECT_TRUE(cursor.b > 200 && cursor.r < 160) << "the cursor marker's ring";
    Rgb arrowOnGrass = at3({0, -4.6f, 40});
    EXPECT_GT(arrowOnGrass.r, 110) << "the pass arrow on the grass ahead of him";
    // Compares the shaded spot with open grass in the same picture, so the check rests on the
    // difference and not on a fixed brightness. Green of 80 in the shade needs at least 101 beside
    // it.
    Rgb shade = at3({5, -5, -6}), grass = at3({40, -5, -40});
    EXPECT_LT(shade.g + 20, grass.g) << "his shadow on the grass";
}

}  // namespace

namespace {

// Characters told apart on the pitch: a line-up side by side, each shirt in its team's
// colour, the keeper's unlike his team-mates', builds and heads of their own.
TEST_F(MatchScene, CharactersAreToldApartByKitBuildAndHead) {
    // The order carries meaning: the first two are the team-mates whose shirts must differ, one of
    // them the keeper, and from there on neighbours are compared. Inserting a name changes which
    // pairs are checked.
    const char* const line[] = {"venus", "sakura", "godzilla", "et", "satan", "leo"};
    std::vector<std::unique_ptr<Model>> models;
    for (const char* f : line) {
        models.push_back(std::make_unique<Model>());
        ASSERT_TRUE(models.back()->LoadFromText((std::string("Story\\") + f + ".zef").c_str(), d)) << f;
    }
    const Vec3 eye{-230, 45, 0}, at{0, 30, 0};
    std::vector<uint8_t> rgb = DrawFrame(d, 0xff000000, [&] {
        SetLookAtCamera(eye.x, eye.y, eye.z, at.x, at.y, at.z);
        for (size_t i = 0; i < models.size(); ++i) {
            // Six figures 40 apart, from z = -100 to z = 100. The probe loop below repeats this
            // formula, and the two must agree for a probe to meet its figure.
            models[i]->SetPosition(0, 0, -100.0f + 40.0f * (float)i);
            models[i]->SetRotation(0, -1.5707964f, 0);  // facing the camera
            models[i]->SetKeyframe(0);
            models[i]->DrawFigure(d);
        }
    });
    if (const char* dir = getenv("VN_MATCH_SHOTS")) WritePng((std::string(dir) + "/lineup.png").c_str(), 800, 600, rgb.data());
    Matrix vp = MatrixMultiply(MatrixLookAtRH(eye, at, {0, 1, 0}), MatrixPerspectiveFovRH(0.7853982f, 1.3333334f, 1.0f, 10000.0f));
    std::vector<Rgb> chest;
    std::vector<int> top;
    for (size_t i = 0; i < models.size(); ++i) {
        const float z = -100.0f + 40.0f * (float)i;
        Vec3 n = Vec3TransformCoord({0, 35, z}, vp);
        // No clamp is needed while the line-up stays in view: the outer figures land near columns
        // 85 and 715 of 800. A wider spacing or a closer camera could take a probe off the
        // picture.
        chest.push_back(PixelAt(rgb, (int)((n.x + 1) * 400), (int)((1 - n.y) * 300)));
        // The highest lit row above the figure's place: its height on the picture.
        int x = (int)((n.x + 1) * 400), y = 0;
        while (y < 600 && PixelAt(rgb, x, y).r + PixelAt(rgb, x, y).g + PixelAt(rgb, x, y).b < 12) ++y;
        // The row where the scan down the figure's column first met a lit pixel, so a smaller
        // number means a taller figure. The scan relies on the black background and ends at 600 if
        // the column is empty.
        top.push_back(y);
    }
    auto far = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90; };
    EXPECT_TRUE(far(chest[0], chest[1])) << "the keeper's shirt is not his team-mate's";
    // Starts at 2 because the first pair was compared above. Only neighbours are compared, so two
    // shirts further apart in the row may be alike.
    for (size_t i = 2; i < chest.size(); ++i) EXPECT_TRUE(far(chest[i], chest[i - 1])) << line[i] << " and " << line[i - 1];
    // The set drops equal rows, leaving the number of different heights: four or more among the
    // six, so up to two figures may repeat another's height. Tops a single row apart count as
    // different.
    std::set<int> heights(top.begin(), top.end());
    EXPECT_GE(heights.size(), 4u) << "builds differ";
}

}  // namespace
