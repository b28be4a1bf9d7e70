// Who wears which kit: each side its team's home kit, team B its away kit when the two home
// shirts are too alike, and whoever keeps goal (footballers 5 and 11) his team's keeper kit;
// the colour distance that decides it, and the pictures a footballer is dressed from.
#pragma once
#include <cstdint>
#include <string>

class Footballer;

enum KitKind { kHomeKit, kAwayKit, kKeeperKit };

struct TeamKit {
    uint32_t homeShirt, awayShirt, keeperShirt;
    uint32_t homeDot, awayDot;  // the minimap's dots of the outfield kits
};
constexpr int kKitTeamCount = 10;
extern const TeamKit kTeamKits[kKitTeamCount];

// How far apart two colours look (CIE 1976 distance in L*a*b*): about 2 is the least an eye
// tells apart, 100 black from white.
float ColourDistance(uint32_t a, uint32_t b);
// Two shirts closer than this are one colour to a player watching the match.
constexpr float kShirtsAlike = 45.0f;

// The team whose kit a side wears: ids 0 to 9 their own; in a LAN match the host's side
// (team A on both machines) team 2's and the client's team 9's, whose marks the lobbies, the
// team setup and the pitch show for them.
int32_t KitTeamOfSide(int32_t teamId, bool teamB);
// Team B changes into its away kit when its home shirt is too like team A's.
bool TeamBWearsAway(int32_t teamAId, int32_t teamBId);
// The kit footballer i wears in a match of these two teams.
KitKind KitOfFootballer(int32_t i, int32_t teamAId, int32_t teamBId);

// The kit's picture of a team ("Story/team3_away.bmp"), and the picture of one figure's own
// skin and shirt number laid over it, which differs for a keeper's long sleeves and gloves
// ("Story\kk.zef" gives "Story/kk_skin.dds" and "Story/kk_skin_keeper.dds").
std::string KitPictureFile(int32_t kitTeam, KitKind kind);
std::string FigureSkinFile(const char* modelPath, bool keeper);
// Dresses footballer i of the match being built (its figure loaded) in his kit; a picture
// that cannot be read leaves the figure's own.
void DressFootballer(Footballer* f, int32_t i, const char* modelPath);
