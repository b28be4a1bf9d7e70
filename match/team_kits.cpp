// The kits of the match: the table of the teams' shirts, the colour distance and who wears what.
#include "match/team_kits.h"

#include <cmath>

#include "core/app.h"
#include "core/kit/colour_keys.h"
#include "data/rosters.h"
#include "match/footballer.h"
#include "match/match_state.h"
#include "platform/gfx.h"

// Decides which kit a footballer wears and puts the picture on his figure. DressFootballer drives
// the rest: it picks the kind of kit, names the team's kit picture and the figure's own skin
// picture, and has the device make one texture of the two. For team B's outfield the kind rests on
// the distance between both home shirts in the table. No result is kept, so the same ids give the
// same kits.
const TeamKit kTeamKits[kKitTeamCount] = {
#include "match/team_kits.inc"
};

namespace {

constexpr int32_t kLanHostKitTeam = 2, kLanClientKitTeam = 9;
constexpr int kFigureMipLevels = 3;       // as the figure files' own pictures

struct Lab {
    double l, a, b;
};

// Undoes the sRGB gamma of one channel, 0 to 255, because the matrix in ToLab holds for linear
// light only.
double Linear(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double LabF(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }

// sRGB with the D65 white.
Lab ToLab(uint32_t argb) {
    const double r = Linear((int)(argb >> 16 & 0xFF)), g = Linear((int)(argb >> 8 & 0xFF)), b = Linear((int)(argb & 0xFF));
    // Each divisor is the white's own value on that axis, so white comes out at l = 100 and greys
    // keep a and b near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    return {116.0 * LabF(y) - 16.0, 500.0 * (LabF(x) - LabF(y)), 200.0 * (LabF(y) - LabF(z))};
}

bool KitTeam(int32_t t) { return t >= 0 && t < kKitTeamCount; }

}  // namespace

float ColourDistance(uint32_t a, uint32_t b) {
    const Lab p = ToLab(a), q = ToLab(b);
    return (float)std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

int32_t KitTeamOfSide(int32_t teamId, bool teamB) {
    if (teamId == kLanOwnTeam || teamId == kLanPeerTeam) return teamB ? kLanClientKitTeam : kLanHostKitTeam;
    return teamId;
}

bool TeamBWearsAway(int32_t teamAId, int32_t teamBId) {
    const int32_t a = KitTeamOfSide(teamAId, false), b = KitTeamOfSide(teamBId, true);
    // An id outside the table keeps team B at home colours instead of reading past the rows.
    if (!KitTeam(a) || !KitTeam(b)) return false;
    return ColourDistance(kTeamKits[a].homeShirt, kTeamKits[b].homeShirt) < kShirtsAlike;
}

KitKind KitOfFootballer(int32_t i, int32_t teamAId, int32_t teamBId) {
    if (i == kKeeperA || i == kKeeperB) return kKeeperKit;
    // Keepers have returned above, so an index past kKeeperA is team B's outfield; team A's men
    // never reach the colour test.
    return i > kKeeperA && TeamBWearsAway(teamAId, teamBId) ? kAwayKit : kHomeKit;
}

std::string KitPictureFile(int32_t kitTeam, KitKind kind) {
    if (!KitTeam(kitTeam)) return "";
    // Indexed by KitKind, so the order must follow that enum.
    static const char* const kKinds[] = {"home", "away", "keeper"};
    return "Story/team" + std::to_string(kitTeam + 1) + "_" + kKinds[kind] + ".bmp";
}

std::string FigureSkinFile(const char* modelPath, bool keeper) {
    if (!modelPath) return "";
    std::string stem = modelPath;
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.resize(dot);
    for (char& c : stem)
        if (c == '\\') c = '/';
    return stem + (keeper ? "_skin_keeper.dds" : "_skin.dds");
}

void DressFootballer(Footballer* f, int32_t i, const char* modelPath) {
    if (!f || !g_device || !modelPath) return;
    const bool teamB = i > kKeeperA;
    const KitKind kind = KitOfFootballer(i, g_teamAId, g_teamBId);
    const std::string kit = KitPictureFile(KitTeamOfSide(teamB ? g_teamBId : g_teamAId, teamB), kind);
    const std::string skin = FigureSkinFile(modelPath, kind == kKeeperKit);
    if (kit.empty()) return;
    // Bottom layer first: the skin must come after the kit to lie over it.
    const char* layers[] = {kit.c_str(), skin.c_str()};
    if (Texture* t = g_device->CreateTextureFromLayers(layers, 2, kFigureMipLevels, kBlackKey)) f->WearKit(t);
}
