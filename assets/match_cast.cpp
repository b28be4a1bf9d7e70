// Who plays in which figure: the character table and rosters joined with the portraits'
// source rows, so the figures wear the colours and looks their portraits show.
#include "assets/match_cast.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "assets/look.h"
#include "assets/out_files.h"
#include "assets/portraits.h"
#include "assets/texture_writer.h"
#include "data/characters.h"
#include "data/rosters.h"

namespace {

// Accepts only seven characters, a '#' and six digits, and forces the alpha to opaque: "#102030"
// gives 0xff102030. On failure *out keeps its old value.
bool ParseHex(const std::string& text, Argb* out) {
    if (text.size() != 7 || text[0] != '#') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
    // strtoul stops at the first character that is not a hex digit, so anything left over refuses
    // the text.
    if (*end) return false;
    *out = (Argb)(0xff000000u | v);
    return true;
}

}  // namespace

// Each id must equal the number of teams already in the list, so a gap, a duplicate or a swapped
// row fails, and callers can index the list by team id. The list has to be empty on entry.
bool LoadTeamColours(const AssetContext& ctx, std::vector<TeamColours>* teams) {
    std::vector<std::string> lines;
    if (!ReadSourceLines(ctx, "teams.txt", &lines)) return Fail("the team art and the match's kits need assets/src/teams.txt");
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        TeamColours t;
        std::string a, b, c;
        if (!(in >> t.id)) continue;  // comments and blank lines
        if (!(in >> t.name >> a >> b >> c >> t.emblem) || !ParseHex(a, &t.primary) || !ParseHex(b, &t.secondary) ||
            !ParseHex(c, &t.trim) || t.id != (int)teams->size())
            return Fail("teams.txt line " + std::to_string(i + 1) + " is malformed");
        teams->push_back(t);
    }
    if (teams->size() != 10) return Fail("teams.txt must list the ten teams 0 to 9");
    return true;
}

// Works in two passes: the first groups the character records by figure file, the second settles
// each figure's team, role and looks from its group. The cast must come in empty, because its
// indices also address the local records list.
bool LoadCast(const AssetContext& ctx, std::vector<CastMember>* cast) {
    std::vector<PortraitRow> rows;
    if (!LoadPortraitRows(ctx, &rows)) return false;
    std::map<std::string, const PortraitRow*> looks;
    // The map points into rows, which must not change from here on. If two rows name the same
    // file, the later one wins.
    for (const PortraitRow& r : rows) looks[r.file] = &r;
    BuildTeamRosters();
    BuildCharacterTable();
    std::map<std::string, size_t> byModel;
    std::vector<std::vector<int>> records;
    for (int c = 0; c < kCharacterCount; ++c) {
        const CharacterRecord& r = g_characters[c];
        if (!r.modelPath) continue;
        auto it = byModel.find(r.modelPath);
        if (it == byModel.end()) {
            CastMember m;
            m.modelFile = r.modelPath;
            m.faceFile = r.facePath ? r.facePath : "";
            std::string face = m.faceFile;  // "dlg/<asset>/<asset>N.bmp"
            size_t a = face.find('/'), b = face.find('/', a + 1);
            // For "dlg/kk/kk1.bmp" the slashes are at 3 and 6, which gives "kk". A path without
            // two slashes, the empty one included, gives "host".
            m.asset = a != std::string::npos && b != std::string::npos ? face.substr(a + 1, b - a - 1) : "host";
            it = byModel.emplace(r.modelPath, cast->size()).first;
            cast->push_back(m);
            // Grows in step with the cast, so records[i] holds the character indices of
            // (*cast)[i].
            records.emplace_back();
        }
        records[it->second].push_back(c);
    }
    // The first team in this order that fields one of the figure's records wins, so a figure on
    // the rosters of both 0 and 5 wears the kit of 5.
    static const int kTeamOrder[] = {1, 3, 4, 5, 6, 7, 8, 9, 0, 2};
    for (size_t i = 0; i < cast->size(); ++i) {
        CastMember& m = (*cast)[i];
        int keepers = 0;
        for (int c : records[i]) keepers += g_characters[c].position == 4;
        // A strict majority: 3 of 5 records make a keeper, 2 of 4 do not.
        m.keeper = keepers * 2 > (int)records[i].size();
        m.team = -1;
        for (int t : kTeamOrder) {
            for (int e = 0; e < kRosterSize && m.team < 0; ++e)
                for (int c : records[i])
                    if (g_teamRosters[t][e] == c) m.team = t;
            if (m.team >= 0) break;
        }
        // A figure on no roster still needs a valid team index for its kit.
        if (m.team < 0) m.team = 0;
        auto look = looks.find(m.faceFile);
        if (look == looks.end()) return Fail("portraits.txt has no row for " + m.faceFile + ", the face of " + m.modelFile);
        m.kind = look->second->kind;
        m.hairStyle = look->second->hair;
        m.extra = look->second->extra;
        m.seed = look->second->seed;
        PortraitColours(*look->second, &m.skin, &m.hair);
        // Outfield numbers run from 2 to 19 and stay the same for a given seed: 100 / 7 is 14,
        // which gives 16.
        m.shirtNumber = m.keeper ? 1 : 2 + (int)((m.seed / 7u) % 18u);
    }
    return true;
}

bool ReadWrittenPicture(const AssetContext& ctx, const std::string& gameName, Argb key, Image* picture) {
    std::string path;
    if (!OutputPath(ctx, gameName, &path)) return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || !DecodeTexture(bytes, picture)) return Fail("cannot read back " + gameName);
    // The comparison covers alpha too, so the key must match the decoded texel in all four
    // channels.
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            if (picture->At(x, y) == key) picture->Set(x, y, 0);
    return true;
}

Image Downscale(const Image& src, int w, int h) {
    Image out(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // From 10 columns to 4, x = 1 covers source columns 2 to 4. The max keeps at least one
            // column in the box when the target is wider than the source.
            int x0 = x * src.Width() / w, x1 = std::max(x0 + 1, (x + 1) * src.Width() / w);
            int y0 = y * src.Height() / h, y1 = std::max(y0 + 1, (y + 1) * src.Height() / h);
            double a = 0, r = 0, g = 0, b = 0;
            int n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    Argb c = src.At(xx, yy);
                    double al = AlphaOf(c);
                    // Colours are weighted by alpha, so cleared key texels do not darken the edges
                    // of a portrait.
                    a += al, r += RedOf(c) * al, g += GreenOf(c) * al, b += BlueOf(c) * al, ++n;
                }
            // A fully transparent box stays 0, which also avoids dividing by a zero alpha sum
            // below.
            if (a <= 0) continue;
            // Alpha is averaged over all the texels, colour over the alpha sum: one opaque texel
            // among four gives alpha 64 with its colour unchanged.
            out.Set(x, y, MakeArgb((int)(a / n + 0.5), (int)(r / a + 0.5), (int)(g / a + 0.5), (int)(b / a + 0.5)));
        }
    return out;
}
