// The people of the match as its art shows them: each footballer figure file with the team
// whose kit it wears, whether it keeps goal, and the looks its portrait was drawn with (skin,
// hair, kind, hair style, extra feature), so figure, face and cut-in agree.
#pragma once
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/image.h"

struct TeamColours {
    int id = 0;
    std::string name;
    Argb primary = 0, secondary = 0, trim = 0;
    std::string emblem;
};
// The ten teams of assets/src/teams.txt, by id: the one reader of that file.
bool LoadTeamColours(const AssetContext& ctx, std::vector<TeamColours>* teams);

struct CastMember {
    std::string asset;      // as the character table spells it ("KK")
    std::string modelFile;  // "Story\kk.zef"
    std::string faceFile;   // the portrait of its first record
    int team = 0;
    bool keeper = false;    // most of its records keep goal
    std::string kind, hairStyle, extra;
    Argb skin = 0, hair = 0;
    unsigned seed = 0;      // for the finer details of the figure
    int shirtNumber = 1;
};
// Every figure file the character table names, in the order of its first record.
bool LoadCast(const AssetContext& ctx, std::vector<CastMember>* cast);

// A picture already written by an earlier step, read back with its key texels transparent
// (portraits for the small faces and the cut-ins).
bool ReadWrittenPicture(const AssetContext& ctx, const std::string& gameName, Argb key, Image* picture);
// A box-filtered copy of the picture at a smaller size.
Image Downscale(const Image& picture, int width, int height);
