// The ".zef" reader, mesh parts, models and sprites: the file rules on small fixtures,
// the damaged files, the keyframe wrap, and the pictures they draw on an offscreen device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/camera.h"
#include "core/kit/mesh_part.h"
#include "core/kit/model.h"
#include "core/kit/sprite.h"
#include "core/kit/token_reader.h"
#include "core_test_device.h"
#include "platform/files.h"

namespace {

// The reader and file-rule tests pass this full path through Fixture, so they work from any
// directory. The device tests make it the working directory instead and load by bare file name.
const std::string kZef = std::string(VN_FIXTURE_DIR) + "/zef/";

std::string Fixture(const char* name) { return kZef + name; }

// ---- the reader, no device needed ----

TEST(CoreZefTokens, LongWordKeepsItsStartAndSkipsTheRest) {
    // The 5-byte buffer holds four letters and the terminator. The rest of the long word has to be
    // consumed as well, or ReadInt would start at "TextureAndMore" and fail instead of returning
    // 12.
    TokenReader r("HaveTextureAndMore 12");
    char word[5];
    r.ReadWord(word, sizeof word);
    EXPECT_STREQ(word, "Have");
    EXPECT_EQ(r.ReadInt(), 12);
    EXPECT_FALSE(r.Failed());
}

// Failure is sticky: "oops" stops the reader for good, so 2.5 and 7 come back as 0 although they
// are valid numbers. A loader can therefore read on without testing each value and still end up
// with defined contents.
TEST(CoreZefTokens, AFailedReadGivesZerosForEverythingAfter) {
    TokenReader r("1.5 oops 2.5 7 word");
    EXPECT_FLOAT_EQ(r.ReadFloat(), 1.5f);
    EXPECT_FLOAT_EQ(r.ReadFloat(), 0.0f);  // not a number
    EXPECT_TRUE(r.Failed());
    EXPECT_FLOAT_EQ(r.ReadFloat(), 0.0f);
    EXPECT_EQ(r.ReadInt(), 0);
    // Starts non-empty so that the check below proves a failed ReadWord still writes an empty
    // string.
    char word[8] = "x";
    r.ReadWord(word, sizeof word);
    EXPECT_STREQ(word, "");
}

// ReadInt has to return something wider than 32 bits. Cut to 32 bits, 99999999999 would become
// 1215752191, a positive number that a range check on a count could take for a real one.
TEST(CoreZefTokens, CountsBeyondInt32StayOutOfRange) {
    TokenReader r("99999999999 -99999999999");
    EXPECT_GT(r.ReadInt(), INT32_MAX);
    EXPECT_LT(r.ReadInt(), INT32_MIN);
}

// Loads with a null device, which still fills in the geometry and material. The texture name is
// kept from the file even though hasTexture is 0, so a name alone does not mean there is a
// texture. Two triangles give 2 x 3 = 6 vertices.
TEST(CoreZefSprite, UntexturedTagKeepsTheFileWordAndReadsNoTextureCoordinates) {
    Sprite s;
    ASSERT_TRUE(s.LoadFromText(Fixture("untextured.zef").c_str(), nullptr, 0xff090909));
    EXPECT_EQ(s.hasTexture, 0);
    EXPECT_STREQ(s.textureFile, "unused.bmp");
    ASSERT_EQ(s.triangleCount, 2u);
    ASSERT_EQ(s.vertices.size(), 6u);
    for (const Vertex& v : s.vertices) {
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v, 0.0f);
    }
    // The base matrix follows the colours and tag directly (no coordinates between).
    EXPECT_EQ(s.baseMatrix.m[0][0], 1.0f);
    // The first and last diagonal elements together show that the matrix was read from the right
    // place; numbers wrongly taken as texture coordinates would have shifted it.
    EXPECT_EQ(s.baseMatrix.m[3][3], 1.0f);
    EXPECT_EQ(s.keyframeCount, 0u);
    EXPECT_FLOAT_EQ(s.material.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(s.material.diffuse.a, 1.0f);
    EXPECT_FLOAT_EQ(s.material.ambient.a, 1.0f);
    EXPECT_FLOAT_EQ(s.material.specular.a, 1.0f);
    EXPECT_FLOAT_EQ(s.material.emissive.r + s.material.emissive.g + s.material.emissive.b, 0.0f);
}

// The vertices hold v exactly as the file gives it; the sign change belongs to the device buffer,
// so code reading the vertices must not expect it. The power of 7.5 is the file's own value, which
// a Model loading the same file replaces with 1.
TEST(CoreZefSprite, TextureCoordinatesAreKeptAsReadAndSpritesKeepTheirSpecularPower) {
    Sprite s;
    s.LoadFromText(Fixture("keyframes.zef").c_str(), nullptr, 0xff090909);
    EXPECT_EQ(s.hasTexture, 1);
    ASSERT_EQ(s.vertices.size(), 3u);
    EXPECT_FLOAT_EQ(s.vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(s.vertices[0].v, 0.25f);  // the buffer gets -0.25 (see the picture test)
    EXPECT_FLOAT_EQ(s.vertices[2].v, 0.75f);
    EXPECT_FLOAT_EQ(s.material.power, 7.5f);
    ASSERT_EQ(s.keyframeCount, 3u);
    EXPECT_FLOAT_EQ(s.keyframes[1].m[1][1], 3.0f);
    EXPECT_FLOAT_EQ(s.keyframes[2].m[0][0], 4.0f);
}

// The same three files go through Model here. Two of them, keyframes.zef and two_parts.zef, hold
// powers of 7.5 and 5 when read as sprites, so a 1 here comes from the model's loading and not
// from the data.
TEST(CoreZefModel, ModelPartsUseSpecularPowerOneWhateverTheFileSays) {
    for (const char* file : {"keyframes.zef", "untextured.zef", "two_parts.zef"}) {
        Model m;
        ASSERT_TRUE(m.LoadFromText(Fixture(file).c_str(), nullptr)) << file;
        for (uint32_t i = 0; i < m.partCount; ++i) EXPECT_FLOAT_EQ(m.parts[i]->material.power, 1.0f) << file;
    }
}

TEST(CoreZefSprite, ASpriteFileWithTwoPartsShowsOnlyItsFirst) {
    Sprite s;
    s.LoadFromText(Fixture("two_parts.zef").c_str(), nullptr, 0xff090909);
    EXPECT_EQ(s.triangleCount, 1u);
    EXPECT_FLOAT_EQ(s.material.power, 5.0f);

    // Loading the same file as a model proves that a second part, with two triangles, really is
    // there for the sprite to leave out.
    Model m;
    ASSERT_TRUE(m.LoadFromText(Fixture("two_parts.zef").c_str(), nullptr));
    ASSERT_EQ(m.partCount, 2u);
    EXPECT_EQ(m.parts[0]->triangleCount, 1u);
    EXPECT_EQ(m.parts[1]->triangleCount, 2u);
    EXPECT_FLOAT_EQ(m.parts[1]->material.diffuse.g, 1.0f);
}

// Both failures return false and leave partCount at 0, so loops over the parts simply do nothing
// when a caller goes on with the empty model.
TEST(CoreZefModel, MoreThanAHundredPartsOrNoFileGiveAnEmptyModel) {
    Model many;
    EXPECT_FALSE(many.LoadFromText(Fixture("too_many_parts.zef").c_str(), nullptr));
    EXPECT_EQ(many.partCount, 0u);
    Model missing;
    EXPECT_FALSE(missing.LoadFromText(Fixture("no_such_model.zef").c_str(), nullptr));
    EXPECT_EQ(missing.partCount, 0u);
    // A sprite ignores the part count and reads the first part.
    Sprite s;
    s.LoadFromText(Fixture("too_many_parts.zef").c_str(), nullptr, 0);
    EXPECT_EQ(s.triangleCount, 1u);
}

// A missing sprite file is fatal, unlike a missing model, which returns false. EXPECT_EXIT runs
// the load in a child process, so the exit does not take the test program down with it.
TEST(CoreZefSpriteDeathTest, AMissingSpriteFileEndsTheProgramWithCode1) {
    EXPECT_EXIT(
        {
            Sprite s;
            s.LoadFromText(Fixture("no_such_sprite.zef").c_str(), nullptr, 0);
        },
        ::testing::ExitedWithCode(1), "");
}

// Running out of text is not a load error: the load returns true and the part count read at the
// start stands. Whatever was read before the cut is kept, and the sticky failure of the reader
// turns the rest into zeros, down to a second part with no triangles.
TEST(CoreZefDamaged, ATruncatedFileLoadsAsFarAsItGoesWithZerosForTheRest) {
    Model m;
    ASSERT_TRUE(m.LoadFromText(Fixture("truncated.zef").c_str(), nullptr));
    ASSERT_EQ(m.partCount, 2u);
    const MeshPart& p = *m.parts[0];
    ASSERT_EQ(p.triangleCount, 1u);
    EXPECT_FLOAT_EQ(p.vertices[1].x, 1.0f);   // positions were all there
    EXPECT_FLOAT_EQ(p.vertices[0].ny, -1.0f);  // the first normal too
    EXPECT_FLOAT_EQ(p.vertices[1].ny, -1.0f);  // the second normal was cut after its y
    EXPECT_FLOAT_EQ(p.vertices[1].nz, 0.0f);
    EXPECT_FLOAT_EQ(p.vertices[2].ny, 0.0f);
    EXPECT_FLOAT_EQ(p.material.diffuse.r, 0.0f);
    EXPECT_EQ(p.hasTexture, 0);
    EXPECT_EQ(p.keyframeCount, 0u);
    // The missing matrix is zeros, not an identity put in its place.
    EXPECT_EQ(p.baseMatrix.m[0][0], 0.0f);
    EXPECT_EQ(m.parts[1]->triangleCount, 0u);
    EXPECT_TRUE(m.parts[1]->vertices.empty());
}

// A count that cannot be right empties the part but does not fail the load: the model still
// returns true and keeps its one part. Callers have to cope with a part that has no vertices.
TEST(CoreZefDamaged, ImpossibleTriangleCountsGiveAnEmptyPart) {
    for (const char* file : {"huge_count.zef", "negative_count.zef"}) {
        Sprite s;
        s.LoadFromText(Fixture(file).c_str(), nullptr, 0);
        EXPECT_EQ(s.triangleCount, 0u) << file;
        EXPECT_TRUE(s.vertices.empty()) << file;
        EXPECT_EQ(s.keyframeCount, 0u) << file;
        Model m;
        EXPECT_TRUE(m.LoadFromText(Fixture(file).c_str(), nullptr)) << file;
        ASSERT_EQ(m.partCount, 1u) << file;
        EXPECT_EQ(m.parts[0]->triangleCount, 0u) << file;
    }
}

// A model or sprite file that is damaged is named once with what is wrong, and loads as far
// as it goes; a whole one says nothing. The texture it names is not looked for here.
TEST(CoreZefDamaged, ADamagedFileIsNamedWithWhatIsWrong) {
    const struct {
        const char* file;
        bool sprite;
        const char* why;  // empty: nothing is wrong
    } cases[] = {
        {"quad.zef", false, ""},
        {"quad.zef", true, ""},
        {"figure.zef", false, ""},
        {"two_parts.zef", true, ""},  // a sprite reads its first part only
        {"truncated.zef", false, "cut short"},
        {"huge_count.zef", true, "triangles, more than the file holds"},
        {"negative_count.zef", false, "a count of -"},
        {"too_many_parts.zef", false, "parts, where a model has at most 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.sprite ? " as a sprite" : " as a model"));
        TakeDamagedFileReports();
        const std::string name = Fixture(c.file);
        if (c.sprite) {
            Sprite s;
            s.LoadFromText(name.c_str(), nullptr, 0);
        } else {
            Model m;
            m.LoadFromText(name.c_str(), nullptr);
        }
        const std::vector<std::string> reports = TakeDamagedFileReports();
        if (!*c.why) {
            EXPECT_TRUE(reports.empty()) << reports[0];
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind("damaged file " + name + ": ", 0), 0u) << reports[0];
        EXPECT_NE(reports[0].find(c.why), std::string::npos) << reports[0];
    }
    // An empty file, and one with words where numbers belong: read as a model and as a
    // sprite, the same fault of the same file is said once.
    for (const auto& [bytes, why] : {std::pair<std::string, std::string>{"", "empty"},
                                     {"ZEF 1 plate two 0 0", "'two' where a number belongs"}}) {
        SCOPED_TRACE(why);
        SetMemoryGameFile("ui/case.zef", bytes.data(), bytes.size());
        TakeDamagedFileReports();
        Model m;
        m.LoadFromText("ui/case.zef", nullptr);
        Sprite s;
        s.LoadFromText("ui/case.zef", nullptr, 0);
        ClearMemoryGameFiles();
        EXPECT_EQ(TakeDamagedFileReports(), std::vector<std::string>{"damaged file ui/case.zef: " + why});
    }
}

// With three keyframes the last index is 2. Starting from 0, the first call takes 2; the next is
// given 1 but finds 2 current, so it goes to 0; the same 1 is then accepted. The final step shows
// the wrap wins even when the given index is 2 again.
TEST(CoreZefKeyframes, SetKeyframeWrapsToTheFirstOnceTheLastIsCurrent) {
    Sprite s;
    s.LoadFromText(Fixture("keyframes.zef").c_str(), nullptr, 0);
    ASSERT_EQ(s.keyframeCount, 3u);
    // Each call tests the current keyframe before taking the given one.
    struct Step {
        uint32_t given, current;
    } steps[] = {{2, 2}, {1, 0}, {1, 1}, {2, 2}, {0, 0}, {0, 0}, {2, 2}, {2, 0}};
    for (const Step& st : steps) {
        // Cleared before each call so that the check below proves this call set it, including the
        // calls that wrap.
        s.useKeyframe = 0;
        s.SetKeyframe(st.given);
        EXPECT_EQ(s.currentKeyframe, st.current) << "given " << st.given;
        EXPECT_EQ(s.useKeyframe, 1);
    }
}

// The index 3 is ignored and the flag stays 0, so a later draw is not sent to a keyframe matrix
// that does not exist.
TEST(CoreZefKeyframes, APartWithoutKeyframesStaysOnItsBaseMatrix) {
    Sprite s;
    s.LoadFromText(Fixture("untextured.zef").c_str(), nullptr, 0);
    s.SetKeyframe(3);
    EXPECT_EQ(s.useKeyframe, 0);
    EXPECT_EQ(s.currentKeyframe, 0u);
}

// ---- on the device ----

// Pixels per unit at the depth of the origin under the overlay camera.
const float kPixelsPerUnit = 300.0f / (50.0f * std::tan(0.7853982f / 2.0f));
// The scale is about 14.49 pixels per unit around the screen centre (400, 300), so x = 7.5 lands
// on column 509.
int ScreenX(float x) { return (int)std::lround(400.0f + x * kPixelsPerUnit); }
// Screen rows count downward while world y runs up, hence the subtraction: y = 2.5 is row 264.
int ScreenY(float y) { return (int)std::lround(300.0f - y * kPixelsPerUnit); }

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

// Sets up one known drawing state for the picture tests, so that exact colours can be expected at
// computed pixels. The device is shared with other suites and keeps whatever state they left.
class CoreZefDevice : public ::testing::Test {
protected:
    void SetUp() override {
        d = CoreTestDevice();
        if (!d) GTEST_SKIP() << "no OpenGL device in this environment";
        work = std::make_unique<ScopedWorkDir>(kZef);  // texture names are relative to it
        ASSERT_TRUE(work->ok());
        // With ambient light and specular highlights off, lit colours come from the material and
        // light 0 alone, which lets the tests work out their values by hand.
        d->SetLighting(true);
        d->SetSpecular(false);
        d->SetAmbient(0);
        d->SetDepthTest(true);
        d->SetFillMode(FillMode::Solid);
        d->SetAlphaBlend(false);
        for (int i = 1; i < 8; ++i) d->LightEnable(i, false);  // the match lights may be on
        SetupDefaultLight();
        SetOverlayCamera();
        SetSpriteStatesAlphaModulate();
    }
    // After a skipped set-up there is no device to reset.
    void TearDown() override {
        if (d) SetSpriteStatesColorModulate();
    }

    Device* d = nullptr;
    // Held by pointer because the folder is changed in SetUp, after the skip test; the old
    // directory returns when the fixture is destroyed.
    std::unique_ptr<ScopedWorkDir> work;
};

TEST_F(CoreZefDevice, SpriteShowsAtItsPlaceWithTheKeyColourTransparentAndFadesByAlpha) {
    Sprite s;
    s.LoadFromText("quad.zef", d, 0xff090909);
    ASSERT_EQ(s.hasTexture, 1);
    s.SetPosition(10.0f, 0.0f, 0.0f);  // the quad spans x 5..15, y -5..5

    // The background is green, a colour the quad itself does not show at the sampled points, so
    // green there means nothing was drawn over it.
    auto rgb = DrawFrame(d, 0xff00ff00, [&] { s.DrawBlended(d, false); });
    // The picture stands upright: its top rows at the top (v runs upward in the file).
    EXPECT_TRUE(Near(PixelAt(rgb, ScreenX(7.5f), ScreenY(2.5f)), kRed));
    EXPECT_TRUE(Near(PixelAt(rgb, ScreenX(12.5f), ScreenY(2.5f)), kGreen)) << "key colour shows through";
    EXPECT_TRUE(Near(PixelAt(rgb, ScreenX(10.0f), ScreenY(-2.5f)), kBlue));
    EXPECT_TRUE(Near(PixelAt(rgb, ScreenX(0.0f), ScreenY(0.0f)), kGreen)) << "nothing outside";
    EXPECT_FALSE(d->GetAlphaBlend()) << "blending is off after a blended draw";

    s.SetAlpha(0.5f);
    rgb = DrawFrame(d, 0xff00ff00, [&] { s.DrawBlended(d, false); });
    // Half of red over half of green gives (128, 128, 0). The key-coloured corner below stays pure
    // green, since its zero alpha is still zero after scaling by 0.5.
    EXPECT_TRUE(Near(PixelAt(rgb, ScreenX(7.5f), ScreenY(2.5f)), {128, 128, 0}, 4));
    EXPECT_TRUE(Near(PixelAt(rgb, ScreenX(12.5f), ScreenY(2.5f)), kGreen));
}

// The sample point lies in the corner where the main texture is transparent. Slot 0 shows red
// there, while falling back to the main texture lets the green background through, so the two
// outcomes cannot be confused.
TEST_F(CoreZefDevice, ExtraSlotsShowTheirFrameAndAnEmptyOrOutOfRangeSlotShowsTheMainTexture) {
    Sprite s;
    s.LoadFromText("quad.zef", d, 0xff090909);
    s.LoadExtraTexture(d, "red.bmp", 0, 0xff090909);
    s.LoadExtraTexture(d, "blue.bmp", 0, 0xff090909);  // slot 0 keeps its first texture
    s.LoadExtraTexture(d, "blue.bmp", 5, 0xff090909);  // no slot 5: ignored
    s.LoadExtraTexture(d, "blue.bmp", -1, 0xff090909);
    // The ignored loads must not have landed in another slot either.
    for (int i = 1; i < kSpriteExtraSlots; ++i) EXPECT_EQ(s.extraTextures[i], nullptr);

    const int x = ScreenX(2.5f), y = ScreenY(2.5f);  // the main texture's key-coloured corner
    struct Case {
        int slot;
        Rgb expected;
    } cases[] = {{0, kRed}, {1, kGreen}, {4, kGreen}, {5, kGreen}, {-1, kGreen}};
    for (const Case& c : cases) {
        auto rgb = DrawFrame(d, 0xff00ff00, [&] { s.DrawBlendedFrame(d, false, c.slot); });
        EXPECT_TRUE(Near(PixelAt(rgb, x, y), c.expected)) << "slot " << c.slot;
    }
}

// The two additive draws treat alpha differently. Over a background blue of 128, DrawBlended adds
// the full red and gives (255, 0, 128) despite the alpha of 0.5; DrawBlendedFrame scales red to
// 128 first. Slot 0 is empty here, so both draw the main texture.
TEST_F(CoreZefDevice, AdditiveBlendedDrawAddsUnscaledAndAdditiveFrameScalesByAlpha) {
    Sprite s;
    s.LoadFromText("quad.zef", d, 0xff090909);
    s.SetAlpha(0.5f);
    const int x = ScreenX(-2.5f), y = ScreenY(2.5f);  // red corner
    auto rgb = DrawFrame(d, 0xff000080, [&] { s.DrawBlended(d, true); });
    EXPECT_TRUE(Near(PixelAt(rgb, x, y), {255, 0, 128})) << "source factor one";
    rgb = DrawFrame(d, 0xff000080, [&] { s.DrawBlendedFrame(d, true, 0); });
    EXPECT_TRUE(Near(PixelAt(rgb, x, y), {128, 0, 128}, 4)) << "source factor source alpha";
}

// The colour-modulate preset takes its alpha from the texture, which this sprite lacks, so the
// draw has to bring in the material's alpha itself. Black at 0.5 over white then gives 128 under
// both presets.
TEST_F(CoreZefDevice, UntexturedSpriteDrawsInItsMaterialAlphaUnderEitherPreset) {
    Sprite mask;
    mask.LoadFromText("untextured.zef", d, 0xffff0000);
    mask.SetColor(0.0f, 0.0f, 0.0f);
    mask.SetAlpha(0.5f);
    for (bool colourModulate : {false, true}) {
        if (colourModulate)
            SetSpriteStatesColorModulate();
        else
            SetSpriteStatesAlphaModulate();
        auto rgb = DrawFrame(d, 0xffffffff, [&] { mask.DrawBlended(d, false); });
        EXPECT_TRUE(Near(PixelAt(rgb, 400, 300), {128, 128, 128}, 4)) << "colour modulate " << colourModulate;
    }
}

TEST_F(CoreZefDevice, ModelPartIsLitByTheDefaultLight) {
    Model m;
    ASSERT_TRUE(m.LoadFromText("untextured.zef", d));
    // Without culling, the winding of the triangles cannot hide the model.
    d->SetCullMode(CullMode::None);
    SetSpriteStatesColorModulate();
    // Diffuse (1, 0, 0) facing light 0 (diffuse 0.5) head-on; no ambient in the material.
    auto rgb = DrawFrame(d, 0xff000000, [&] { m.Draw(d); });
    // Red is 1.0 x 0.5 x 255 = 127.5, hence 128 with a small tolerance.
    Rgb lit = PixelAt(rgb, 400, 300);
    EXPECT_TRUE(Near(lit, {128, 0, 0}, 4)) << lit.r << " " << lit.g << " " << lit.b;
}

TEST_F(CoreZefDevice, FigureDrawsPartsOneToEightWithPartZerosTextureAndPartNineWithItsOwn) {
    Model m;
    ASSERT_TRUE(m.LoadFromText("figure.zef", d));
    ASSERT_EQ(m.partCount, 10u);
    d->SetCullMode(CullMode::None);
    SetSpriteStatesColorModulate();  // lit white material: the texture's own colours
    auto rgb = DrawFrame(d, 0xff000000, [&] { m.DrawFigure(d); });
    // The parts stand 5 units apart, centred from x = -22.5 to 22.5, which is columns 74 to 726
    // and so inside the 800-pixel frame.
    for (int i = 0; i < 10; ++i) {
        Rgb expected = i == 9 ? kGreen : kRed;
        EXPECT_TRUE(Near(PixelAt(rgb, ScreenX(-22.5f + 5.0f * i), ScreenY(0.0f)), expected)) << "part " << i;
    }
    // Wireframe: the inside of parts 0 to 8 stays clear (off the diagonal), part 9 is filled.
    rgb = DrawFrame(d, 0xff000000, [&] { m.DrawFigureWireframe(d); });
    // The 0.7 unit offset is about 10 pixels, enough to miss the lines and sample the inside of a
    // part.
    for (int i = 0; i < 10; ++i) {
        Rgb expected = i == 9 ? kGreen : Rgb{0, 0, 0};
        EXPECT_TRUE(Near(PixelAt(rgb, ScreenX(-22.5f + 5.0f * i + 0.7f), ScreenY(-0.7f)), expected)) << "part " << i;
    }
    // The fill mode is solid again afterwards.
    rgb = DrawFrame(d, 0xff000000, [&] { m.Draw(d); });
    EXPECT_TRUE(Near(PixelAt(rgb, ScreenX(-22.5f + 0.7f), ScreenY(-0.7f)), kRed));
}

// Both figure draws have to check partCount before reaching for part 9, and for part 0 in the
// empty model. There is no picture to compare; getting through the frame is the test.
TEST_F(CoreZefDevice, FigureOfAModelWithFewerThanTenPartsDrawsWhatItHas) {
    Model shortModel, missing;
    ASSERT_TRUE(shortModel.LoadFromText("two_parts.zef", d));
    missing.LoadFromText("no_such_figure.zef", d);
    DrawFrame(d, 0xff000000, [&] {
        shortModel.DrawFigure(d);
        shortModel.DrawFigureWireframe(d);
        missing.DrawFigure(d);
    });
    EXPECT_EQ(shortModel.partCount, 2u);
    EXPECT_EQ(missing.partCount, 0u);
}

// The point (0, 0, 1) turns into (0, 1, 0), and the position (1, 2, 3) moves it to (1, 3, 3).
// Keyframe 1 scales by 3, so y becomes 3 + 2 = 5. Applying the transform uses up the request, so a
// caller has to set the keyframe again before each draw that needs it.
TEST_F(CoreZefDevice, WorldTransformTurnsAQuarterAboutXAndAKeyframeShowsForOneDraw) {
    Sprite s;
    s.LoadFromText("keyframes.zef", d, 0);
    s.SetPosition(1.0f, 2.0f, 3.0f);
    s.ApplyWorldTransform(d);
    // Rotation 0: the file's +z is world +y.
    Vec3 p = Vec3TransformCoord({0.0f, 0.0f, 1.0f}, d->GetTransform(TransformKind::World));
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 3.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);

    s.SetKeyframe(1);  // scale 3
    s.ApplyWorldTransform(d);
    p = Vec3TransformCoord({0.0f, 0.0f, 1.0f}, d->GetTransform(TransformKind::World));
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    EXPECT_EQ(s.useKeyframe, 0);
    s.ApplyWorldTransform(d);  // back on the base matrix
    p = Vec3TransformCoord({0.0f, 0.0f, 1.0f}, d->GetTransform(TransformKind::World));
    EXPECT_NEAR(p.y, 3.0f, 1e-5f);

    // A keyframe asked of a part without any draws its base matrix.
    Sprite plain;
    plain.LoadFromText("untextured.zef", d, 0);
    // Asks directly, because SetKeyframe would leave the flag at 0 on such a part;
    // ApplyWorldTransform must therefore check for missing keyframes itself. The sprite was not
    // moved, so y is 1.
    plain.UseKeyframe();
    plain.ApplyWorldTransform(d);
    p = Vec3TransformCoord({0.0f, 0.0f, 1.0f}, d->GetTransform(TransformKind::World));
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
}

}  // namespace
