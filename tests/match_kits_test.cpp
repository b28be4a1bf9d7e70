// Telling the sides and the keepers apart: over every pairing of the teams (a team against
// itself and the LAN match included) the two outfield kits on the pitch, each keeper's kit and
// the minimap's dots differ clearly; whoever keeps goal wears his team's keeper kit and nobody
// else does, whatever character he is; and the data set's pictures are the colours the match
// decides by.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/image.h"
#include "assets/texture_writer.h"
#include "core/kit/mesh_part.h"
#include "core/kit/model.h"
#include "data/characters.h"
#include "data/rosters.h"
#include "lan/lan_state.h"
#include "match/footballer.h"
#include "match/match_load.h"
#include "match/team_kits.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "tests/core_test_device.h"

namespace {

const std::string kData = VN_DATA_DIR;

// A keeper must stand out from both outfield kits at least this clearly, and a minimap dot
// from the map, the ball, the human's own dot and the other side's dots.
constexpr float kClearlyApart = 35.0f;

struct Pairing {
    int32_t teamA, teamB;
    std::string what;
};

// Every match the game can start: the ten teams against each other and themselves, and the
// LAN match as the host (its side 18) and the client (its side 18 too, the host's 19) see it.
std::vector<Pairing> AllPairings() {
    std::vector<Pairing> out;
    for (int32_t a = 0; a < 10; ++a)
        for (int32_t b = 0; b < 10; ++b) out.push_back({a, b, std::to_string(a) + " against " + std::to_string(b)});
    out.push_back({kLanOwnTeam, kLanPeerTeam, "LAN, the host's view"});
    out.push_back({kLanPeerTeam, kLanOwnTeam, "LAN, the client's view"});
    return out;
}

uint32_t OutfieldShirt(int32_t kitTeam, bool away) {
    return away ? kTeamKits[kitTeam].awayShirt : kTeamKits[kitTeam].homeShirt;
}

TEST(MatchKits, TheTwoSidesAndBothKeepersAreToldApartInEveryPairing) {
    for (const Pairing& p : AllPairings()) {
        SCOPED_TRACE(p.what);
        const int32_t a = KitTeamOfSide(p.teamA, false), b = KitTeamOfSide(p.teamB, true);
        ASSERT_GE(a, 0);
        ASSERT_LT(a, kKitTeamCount);
        ASSERT_GE(b, 0);
        ASSERT_LT(b, kKitTeamCount);
        const uint32_t shirtA = OutfieldShirt(a, false), shirtB = OutfieldShirt(b, TeamBWearsAway(p.teamA, p.teamB));
        EXPECT_GE(ColourDistance(shirtA, shirtB), kShirtsAlike) << "the two sides' shirts";
        for (uint32_t keeper : {kTeamKits[a].keeperShirt, kTeamKits[b].keeperShirt}) {
            EXPECT_GE(ColourDistance(keeper, shirtA), kClearlyApart) << std::hex << "keeper " << keeper;
            EXPECT_GE(ColourDistance(keeper, shirtB), kClearlyApart) << std::hex << "keeper " << keeper;
        }
    }
}

TEST(MatchKits, TeamBChangesOnlyWhenTheHomeShirtsAreAlike) {
    // A team against itself always changes; two teams of far apart colours never do.
    for (int32_t t = 0; t < 10; ++t) EXPECT_TRUE(TeamBWearsAway(t, t)) << t;
    EXPECT_FALSE(TeamBWearsAway(1, 8)) << "gold against navy";
    EXPECT_TRUE(TeamBWearsAway(0, 8)) << "blue against navy";
    // Both machines of a LAN match see the host's side in team 2's kit and the client's in
    // team 9's, the teams whose marks the lobbies show for them.
    EXPECT_EQ(KitTeamOfSide(kLanOwnTeam, false), 2);
    EXPECT_EQ(KitTeamOfSide(kLanPeerTeam, true), 9);
    EXPECT_EQ(KitTeamOfSide(kLanPeerTeam, false), 2);
    EXPECT_EQ(KitTeamOfSide(kLanOwnTeam, true), 9);
    EXPECT_EQ(TeamBWearsAway(kLanOwnTeam, kLanPeerTeam), TeamBWearsAway(kLanPeerTeam, kLanOwnTeam));
}

TEST(MatchKits, OnlyThePlayersInGoalWearTheKeeperKit) {
    for (int32_t i = 0; i < kFootballerCount; ++i) {
        const bool inGoal = i == kKeeperA || i == kKeeperB;
        EXPECT_EQ(KitOfFootballer(i, 5, 5) == kKeeperKit, inGoal) << i;
        EXPECT_EQ(KitOfFootballer(i, 5, 6) == kKeeperKit, inGoal) << i;
    }
    EXPECT_EQ(KitOfFootballer(7, 5, 5), kAwayKit);
    EXPECT_EQ(KitOfFootballer(2, 5, 5), kHomeKit) << "team A never changes";
    EXPECT_EQ(KitOfFootballer(7, 1, 8), kHomeKit);
}

// ---- The pictures ---------------------------------------------------------------------------

// A picture of the data set by the name the game opens it by.
bool ReadPicture(const std::string& gameName, Image* out) {
    ScopedWorkDir work(kData);
    FILE* f = OpenGameFile(gameName.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back((uint8_t)c);
    std::fclose(f);
    return !bytes.empty() && DecodeTexture(bytes, out);
}

uint32_t Centre(const Image& img) { return img.At(img.Width() / 2, img.Height() / 2) | 0xFF000000u; }

// The dots the minimap draws for each side, read from the files the match loads for them.
TEST(MatchKits, EveryMinimapDotStandsOffTheMapTheBallTheHumansDotAndTheOtherSide) {
    Image map, ball, human;
    ASSERT_TRUE(ReadPicture("stadium/map.dds", &map));
    ASSERT_TRUE(ReadPicture("ui/mapind.dds", &ball));
    ASSERT_TRUE(ReadPicture("ui/mapind3.bmp", &human));
    const uint32_t grass = map.At(map.Width() / 2, map.Height() / 2 + 3) | 0xFF000000u;
    const uint32_t fixed[] = {grass, Centre(ball), Centre(human)};
    for (const Pairing& p : AllPairings()) {
        SCOPED_TRACE(p.what);
        const bool away = TeamBWearsAway(p.teamA, p.teamB);
        // On the LAN client the ids of the two sides are the other way round; the file of a
        // side's home dot goes by its id as the loader has it.
        const std::string fileA = MapMarkerFile(p.teamA);
        const std::string fileB = away ? AwayMapMarkerFile(KitTeamOfSide(p.teamB, true)) : MapMarkerFile(p.teamB);
        Image dotA, dotB;
        ASSERT_TRUE(ReadPicture(fileA, &dotA)) << fileA;
        ASSERT_TRUE(ReadPicture(fileB, &dotB)) << fileB;
        const uint32_t a = Centre(dotA), b = Centre(dotB);
        EXPECT_GE(ColourDistance(a, b), kClearlyApart) << fileA << " against " << fileB;
        for (uint32_t f : fixed) {
            EXPECT_GE(ColourDistance(a, f), kClearlyApart) << fileA << std::hex << " near " << f;
            EXPECT_GE(ColourDistance(b, f), kClearlyApart) << fileB << std::hex << " near " << f;
        }
    }
}

// Each kit's picture wears the shirt colour the match decides by.
TEST(MatchKits, TheKitPicturesWearTheShirtsTheMatchTellsApart) {
    for (int32_t t = 0; t < kKitTeamCount; ++t) {
        const uint32_t shirts[] = {kTeamKits[t].homeShirt, kTeamKits[t].awayShirt, kTeamKits[t].keeperShirt};
        for (KitKind kind : {kHomeKit, kAwayKit, kKeeperKit}) {
            Image kit;
            ASSERT_TRUE(ReadPicture(KitPictureFile(t, kind), &kit)) << KitPictureFile(t, kind);
            // Mid-chest of the shirt's front.
            EXPECT_LT(ColourDistance(kit.At(16, 18) | 0xFF000000u, shirts[kind]), 3.0f) << KitPictureFile(t, kind);
        }
    }
}

// A footballer dressed for his place: his body's picture, drawn flat, shows the shirt of the
// kit his place gives him over his own skin.
class DressedFootballer : public ::testing::Test {
protected:
    void SetUp() override {
        d = CoreTestDevice();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(work.ok());
    }

    // The body picture of footballer i built from a figure, drawn at its own size.
    std::vector<uint8_t> BodyOf(int32_t i, const char* figure) {
        Footballer f;
        f.LoadModel(figure, d);
        DressFootballer(&f, i, figure);
        Texture* body = f.model->parts[0]->texture;
        EXPECT_NE(body, nullptr);
        return DrawFrame(d, 0xFF000000, [&] {
            if (body) d->DrawScreenQuad(body, 0, 0, 64, 64, 0, 0, 800, 600, 0xFFFFFFFF);
        });
    }

    Device* d = nullptr;
    ScopedWorkDir work{kData};
};

Rgb RgbOf(uint32_t argb) { return {(int)(argb >> 16 & 0xFF), (int)(argb >> 8 & 0xFF), (int)(argb & 0xFF)}; }

TEST_F(DressedFootballer, WhoeverStandsInGoalWearsTheKeeperKitAndTheOthersTheirSidesKit) {
    // "KK" is the figure of keepers and field players alike; "leo" is a field player's.
    const struct {
        int32_t teamA, teamB, footballer;
        const char* figure;
        uint32_t shirt;
        bool longSleeves;
    } cases[] = {
        {5, 6, 5, "Story\\leo.zef", kTeamKits[5].keeperShirt, true},
        {5, 6, 11, "Story\\kk.zef", kTeamKits[6].keeperShirt, true},
        {5, 6, 0, "Story\\kk.zef", kTeamKits[5].homeShirt, false},
        {5, 6, 8, "Story\\leo.zef", kTeamKits[6].homeShirt, false},
        {3, 3, 9, "Story\\kk.zef", kTeamKits[3].awayShirt, false},
        {3, 3, 1, "Story\\kk.zef", kTeamKits[3].homeShirt, false},
        {kLanOwnTeam, kLanPeerTeam, 2, "Story\\kk.zef", kTeamKits[2].homeShirt, false},
        {kLanPeerTeam, kLanOwnTeam, 7, "Story\\kk.zef", kTeamKits[9].homeShirt, false},
        {kLanPeerTeam, kLanOwnTeam, 11, "Story\\kk.zef", kTeamKits[9].keeperShirt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.teamA) + " against " + std::to_string(c.teamB) + ", footballer " +
                     std::to_string(c.footballer));
        g_teamAId = c.teamA;
        g_teamBId = c.teamB;
        const std::vector<uint8_t> rgb = BodyOf(c.footballer, c.figure);
        EXPECT_TRUE(Near(PixelAt(rgb, 16, 18), RgbOf(c.shirt), 4)) << "the shirt's front";
        // The forearm: a keeper's sleeve, a field player's bare arm.
        EXPECT_EQ(Near(PixelAt(rgb, 24, 37), RgbOf(c.shirt), 4), c.longSleeves) << "the forearm";
    }
}

}  // namespace
