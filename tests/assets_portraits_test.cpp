// The portraits' sources against the story: who changes sides wears no team's kit, the people
// outside the teams wear no football kit at all, and a bad row of portraits.txt stops the
// generator naming its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/portraits.h"
#include "assets/story_dialogue.h"
#include "data/characters.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "story/dialogue_scene.h"

namespace {

AssetContext Sources() {
    AssetContext ctx;
    ctx.srcDir = std::string(VN_SOURCE_DIR) + "/assets/src";
    return ctx;
}

// A face's row: the row of its own file, else the first row of its folder (the row every
// numbered picture of that character is drawn from).
const PortraitRow* RowOfFace(const std::vector<PortraitRow>& rows, const std::string& face) {
    const std::string folder = face.substr(0, face.rfind('/') + 1);
    const PortraitRow* first = nullptr;
    for (const PortraitRow& r : rows) {
        if (r.file == face) return &r;
        if (!first && r.file.compare(0, folder.size(), folder) == 0) first = &r;
    }
    return first;
}

std::string FaceOf(int32_t character) {
    BuildCharacterTable();
    return g_characters[character].facePath;
}

// A portrait shown on both sides wears clothes of no team: the face of whoever the hero's
// team fields in some chapter and an opponent fields too (the all-stars, the team's own
// stronger copies, aside), and a face the character table gives to players of both sides
// (the club members of either team share one).
TEST(PortraitSources, AFaceShownOnBothSidesWearsNoTeamsKit) {
    std::vector<PortraitRow> rows;
    ASSERT_TRUE(LoadPortraitRows(Sources(), &rows));
    const int32_t keptId = g_chapterId;
    std::set<std::string> heroSide, opponents;
    for (int32_t id = 1; id <= 9; ++id) {
        g_chapterId = id;
        BuildTeamRosters();
        for (int32_t c : g_teamRosters[0]) heroSide.insert(FaceOf(c));
    }
    for (int32_t team = 1; team <= 9; ++team)
        if (team != 2)
            for (int32_t c : g_teamRosters[team]) opponents.insert(FaceOf(c));
    g_chapterId = keptId;
    BuildTeamRosters();
    int shared = 0;
    for (const std::string& face : heroSide) {
        if (!opponents.count(face)) continue;
        ++shared;
        const PortraitRow* row = RowOfFace(rows, face);
        ASSERT_NE(row, nullptr) << face;
        EXPECT_NE(row->clothes, "kit") << face << " is shown on both sides";
    }
    EXPECT_GT(shared, 0);
}

// The coach, the board member, the assistant and K (the people outside the teams) wear no
// football kit in any picture a scene shows of them.
TEST(PortraitSources, ThePeopleOutsideTheTeamsWearNoKit) {
    std::vector<PortraitRow> rows;
    ASSERT_TRUE(LoadPortraitRows(Sources(), &rows));
    ScriptCheck check;
    ASSERT_TRUE(LoadScriptCheck(Sources(), &check));
    const std::set<int32_t> outsiders(check.outsiders.begin(), check.outsiders.end());
    std::set<std::string> seen;
    for (int32_t t = kFirstDialogue; t <= kLastDialogue; ++t) {
        const DialogueScene* scene = FindDialogueScene(t);
        if (!scene) continue;
        for (const SpeakerNameRange& r : scene->speakers)
            for (int32_t i = r.firstPortrait; i <= r.lastPortrait && i < (int32_t)scene->portraitFiles.size(); ++i) {
                if (!outsiders.count(r.nameEntry)) continue;
                const std::string& face = scene->portraitFiles[(size_t)i];
                const PortraitRow* row = RowOfFace(rows, face);
                ASSERT_NE(row, nullptr) << face;
                EXPECT_NE(row->clothes, "kit") << face << " is name entry " << r.nameEntry;
                seen.insert(face.substr(0, face.rfind('/')));
            }
    }
    EXPECT_EQ(seen.size(), outsiders.size()) << "one picture folder each";
}

// A row the generator cannot draw stops it, naming the line.
TEST(PortraitSources, ABadRowStopsTheGeneratorNamingItsLine) {
    const struct {
        const char* row;
        const char* why;
    } cases[] = {
        {"dlg/a/a1.bmp - human short -", "is malformed"},
        {"dlg/a/a1.bmp - lizard short - kit - -", "unknown kind lizard"},
        {"dlg/a/a1.bmp - human short - uniform - -", "unknown clothes uniform"},
        {"dlg/a/a1.bmp - human short - kit red -", "hair colour"},
        {"dlg/a/a1.bmp - human short - kit - grumpy", "unknown mood grumpy"},
        {"dlg/a/a.bmp - human short - kit - -", "needs its number"},
    };
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vn_portrait_rows";
    std::filesystem::create_directories(dir);
    AssetContext ctx;
    ctx.srcDir = dir.string();
    for (const auto& c : cases) {
        std::ofstream(dir / "portraits.txt") << "# a comment\n"
                                             << "dlg/b/b1.bmp  0  human  bob  -  kit  #202020  calm\n"
                                             << c.row << "\n";
        testing::internal::CaptureStderr();
        std::vector<PortraitRow> rows;
        EXPECT_FALSE(LoadPortraitRows(ctx, &rows)) << c.row;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("portraits.txt line 3"), std::string::npos) << said;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
