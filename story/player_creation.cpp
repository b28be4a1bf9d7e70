// New-player creation (Token 49); for now the start-up loader of the skill-name tables.
#include "story/player_creation.h"

#include "core/page_file.h"

void LoadSkillNames() {
    // The normal and keeper skill names hold two "%c" blanks each; the special shots none.
    ReadPageFile(PagePath("sskill").c_str(), 11, &g_specialShotNames[0][0], 20);
    ReadPageFile(PagePath("nskill").c_str(), 11, &g_normalSkillNames[0][0], 20,
                 {{0, "  "}, {1, "  "}, {2, "  "}, {3, "  "}, {4, "  "}, {5, "  "}, {6, "  "},
                  {7, "  "}, {8, "  "}, {9, "  "}});
    ReadPageFile(PagePath("gkskill").c_str(), 11, &g_keeperSkillNames[0][0], 20,
                 {{0, "  "}, {1, "  "}, {3, "  "}});
}
