// The dialogue scenes' data: the art every scene shares, the script files of each scene from
// assets/src/story/tkNN.txt in both sets, the moods of the portraits they show, and the check
// of every script file against its scene and the game (who plays for whom in each chapter,
// what a talk can know of the match, the same pages in both sets), which stops the build
// naming file and line.
//
// A script source holds one page a line, in order, after "#" comments:
//   Token 51:          N TEXT            (N the lines shown; the scene's own file has no count)
//   Tokens 52 to 62:   TEXT              (the program holds the portraits and pages)
//   Tokens 63 to 77:   L R S N TEXT      (left and right portrait, speaker side, lines shown)
// and the file-driven scenes first name their portraits: "portraits FILE FILE ...".
// TEXT is one token (no blanks) in Simplified Chinese; the Traditional twin is made from it.
#include "assets/story_dialogue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/out_files.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"
#include "core/kit/colour_keys.h"
#include "core/tokens.h"
#include "data/characters.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "platform/code_page.h"
#include "platform/font.h"
#include "story/chapter_card.h"
#include "story/dialogue_scene.h"

namespace {

// The file this applies to has no count of its own, so its length can only be tested against this
// constant. The message in Integers spells the number out and has to change with it.
constexpr int kDc51Values = 78;
// The text box shows 700 pixels of the 28-pixel font: 25 two-byte characters, or twice as
// many one-byte ones. A line keeps to 24 of them (48 bytes in either code page).
constexpr size_t kTextBoxBytes = 48;

// ---- The shared art ----------------------------------------------------------------------

bool WriteTextBox(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "dlg/dlg.zef", &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    img.FillRoundedRect(2, 2, w - 2, h - 2, 14, Pal("goldDeep", 235));
    // Inset four pixels further than the plate below it, which leaves a four-pixel gold rim all
    // round.
    img.FillRoundedRect(6, 6, w - 6, h - 6, 11, Pal("cream", 245));
    img.VerticalGradient(10, 10, (int)w - 10, 24, WithAlpha(0xffffffff, 90), WithAlpha(0xffffffff, 0));
    img.StrokeRoundedRect(9, 9, w - 9, h - 9, 9, 1.5f, Pal("gold", 200));
    return WriteSprite(ctx, "dlg/dlg.zef", "dlg/dlg.dds", img);
}

bool WritePortraitQuads(const AssetContext& ctx) {
    Image img;
    // The quad's own picture is never shown: every portrait binds its own texture.
    if (!BlankPictureFor(ctx, "dlg/face0.zef", &img)) return false;
    img.FillRoundedRect(1, 1, (float)img.Width() - 1, (float)img.Height() - 1, 14, Pal("panel", 200));
    if (!WriteSprite(ctx, "dlg/face0.zef", "dlg/face0.dds", img)) return false;
    if (!BlankPictureFor(ctx, "UI\\facebg.zef", &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    img.FillRoundedRect(1, 1, w - 1, h - 1, 18, Pal("goldDeep", 200));
    img.FillRoundedRect(5, 5, w - 5, h - 5, 15, Pal("night", 220));
    img.RadialGlow(w / 2, h * 0.4f, w * 0.55f, WithAlpha(Pal("panelLine"), 120));
    return WriteSprite(ctx, "UI\\facebg.zef", "ui/facebg.dds", img);
}

bool WriteMarks(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "dlg/nbg.zef", &img)) return false;
    float w = (float)img.Width(), h = (float)img.Height();
    // The plates carry the speakers' names in black and, the third one, the place's name in
    // yellow over a black shadow: a middle blue keeps both well apart from it.
    img.FillRoundedRect(1, 1, w - 1, h - 1, h / 2 - 1, Pal("goldDeep", 240));
    FillRoundedGradient(img, 3, 3, w - 3, h - 3, h / 2 - 3, 0xff6a94cc, 0xff4670aa);
    if (!WriteSprite(ctx, "dlg/nbg.zef", "dlg/nbg.dds", img)) return false;

    // The speaker mark: a gold pointer up at the plate of the side that speaks.
    if (!BlankPictureFor(ctx, "dlg/speak.zef", &img)) return false;
    w = (float)img.Width(), h = (float)img.Height();
    img.FillPolygon({{w / 2, 1}, {w - 2, h - 2}, {2, h - 2}}, Pal("goldDeep"));
    img.FillPolygon({{w / 2, 5}, {w - 7, h - 4}, {7, h - 4}}, Pal("gold"));
    if (!WriteSprite(ctx, "dlg/speak.zef", "dlg/speak.dds", img)) return false;

    // The next-page mark and its second picture: a downward arrow, dim and lit.
    if (!BlankPictureFor(ctx, "dlg/pe.zef", &img, 0)) return false;
    Image lit = img;
    w = (float)img.Width(), h = (float)img.Height();
    const std::vector<PointF> arrow = {{3, h * 0.3f}, {w - 3, h * 0.3f}, {w / 2, h - 3}};
    img.FillPolygon(arrow, Pal("goldDeep"));
    lit.FillPolygon(arrow, Pal("gold"));
    lit.FillPolygon({{8, h * 0.36f}, {w - 8, h * 0.36f}, {w / 2, h - 9}}, Pal("floodlight"));
    TextureOptions black;
    black.matte = 0xff000000;
    return WriteSprite(ctx, "dlg/pe.zef", "dlg/pe.dds", img, black) && WriteFrame(ctx, "dlg/pe1.bmp", lit, kBlackKey, black);
}

// The backdrop frames the scene top and bottom and lets the scrolling background show between.
bool WriteBackdrop(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "dlg/fixbg.zef", &img)) return false;
    const int w = img.Width(), h = img.Height();
    // The far end of the fade is the same colour at zero alpha, not plain transparent, so only the
    // opacity changes along the 40 rows. The lower fade works the same way over the last 190.
    img.VerticalGradient(0, 0, w, 40, Pal("night", 230), WithAlpha(Pal("night"), 0));
    img.VerticalGradient(0, h - 190, w, h, WithAlpha(Pal("night"), 0), Pal("night", 235));
    return WriteSprite(ctx, "dlg/fixbg.zef", "dlg/fixbg.dds", img);
}

// The four places, by the captions' rows: 0 the locker room, 1 the academy, 2 the harbour
// ground by day, 3 a ground at night (the sprite's own picture, which the later chapters show
// on every page).
void DrawLockerRoom(Image& in) {
    const int iw = in.Width(), ih = in.Height();
    in.VerticalGradient(0, 0, iw, ih * 3 / 4, 0xff4a5a70, 0xff36445a);
    in.FillRect(0, ih * 3 / 4, iw, ih, 0xff6a5442);
    for (int x = 0; x < iw; x += 40) in.Line((float)x, ih * 0.75f, (float)x - 30, (float)ih, 1.5f, 0xff5a4636);
    // A row of lockers, each with its vents and number plate.
    const int top = ih / 6, bottom = ih * 3 / 4, w = 70;
    for (int i = 0; i * (w + 6) + 30 < iw - 30; ++i) {
        const float x = 30.0f + i * (w + 6);
        const Argb body = i % 2 ? 0xff5f7a9a : 0xff56708e;
        in.FillRoundedRect(x, (float)top, x + w, (float)bottom, 4, body);
        in.StrokeRoundedRect(x, (float)top, x + w, (float)bottom, 4, 1.5f, Darker(body, 0.35f));
        for (int v = 0; v < 4; ++v) in.FillRect((int)x + 14, top + 16 + v * 8, (int)x + w - 14, top + 19 + v * 8, Darker(body, 0.3f));
        in.FillRoundedRect(x + w / 2 - 12, (float)top + 56, x + w / 2 + 12, (float)top + 70, 3, 0xffe8e2d0);
        in.FillRect((int)x + w - 16, (bottom + top) / 2, (int)x + w - 10, (bottom + top) / 2 + 18, 0xffc8ccd4);
    }
    // A long bench with a towel and a ball, and the ceiling lamp's light.
    in.FillRoundedRect(60, ih * 0.78f, (float)iw - 60, ih * 0.84f, 6, 0xffb0844e);
    in.FillRect(90, (int)(ih * 0.84f), 104, ih, 0xff6a4a2a);
    in.FillRect(iw - 104, (int)(ih * 0.84f), iw - 90, ih, 0xff6a4a2a);
    in.FillRoundedRect(iw * 0.3f, ih * 0.74f, iw * 0.3f + 70, ih * 0.79f, 5, 0xfff0eee6);
    DrawBall(in, iw * 0.66f, ih * 0.72f, 20);
    in.RadialGlow(iw / 2.0f, 0, iw * 0.55f, WithAlpha(0xfffff0c8, 90));
}

void DrawHarbourGround(Image& in) {
    const int iw = in.Width(), ih = in.Height();
    // An evening sky over the sea, the sun low on the water, cranes along the quay.
    const int sea = ih * 2 / 5;
    in.VerticalGradient(0, 0, iw, sea, 0xff4a6ab0, 0xfff5a860);
    in.FillCircle(iw * 0.72f, (float)sea - 6, 26, 0xfffff0b0);
    in.RadialGlow(iw * 0.72f, (float)sea, 120, WithAlpha(0xffffd080, 140));
    in.VerticalGradient(0, sea, iw, sea + 40, 0xff3a5a8a, 0xff2a4a78);
    for (int y = sea + 6; y < sea + 40; y += 7) in.Line(iw * 0.62f, (float)y, iw * 0.82f, (float)y, 2, WithAlpha(0xffffe0a0, 110));
    for (int i = 0; i < 3; ++i) {
        const float x = 80.0f + i * 90;
        in.Line(x, (float)sea + 2, x, (float)sea - 70, 4, 0xff2a2430);
        in.Line(x - 10, (float)sea - 70, x + 50, (float)sea - 70, 4, 0xff2a2430);
        in.Line(x + 40, (float)sea - 70, x + 40, (float)sea - 40, 1.5f, 0xff2a2430);
        in.Line(x, (float)sea - 40, x + 24, (float)sea - 70, 2, 0xff2a2430);
    }
    // The old ground: a low stand under a long roof, floodlight poles, and the pitch.
    const int standTop = sea + 24, standBase = sea + 96;
    in.FillPolygon({{0, (float)standBase}, {0, (float)standTop + 10}, {(float)iw, (float)standTop + 10}, {(float)iw, (float)standBase}},
                   0xff7a6e66);
    for (int r = 0; r < 4; ++r)
        in.FillRect(0, standTop + 18 + r * 18, iw, standTop + 22 + r * 18, 0xff8e8278);
    for (int i = 0; i < 60; ++i) {
        const float x = 8.0f + i * (iw - 16) / 60.0f;
        in.FillCircle(x, (float)standTop + 30 + (i % 3) * 18, 4, i % 3 ? 0xffd86a4a : 0xff4a6ab0);
    }
    in.FillRect(0, standTop, iw, standTop + 10, 0xff4a4444);
    for (int i = 0; i < 2; ++i) {
        const float x = i ? iw - 60.0f : 60.0f;
        in.Line(x, (float)standBase, x, (float)standTop - 80, 4, 0xff3a3a40);
        in.FillRoundedRect(x - 18, (float)standTop - 96, x + 18, (float)standTop - 76, 3, 0xff3a3a40);
    }
    in.FillRect(0, standBase, iw, ih, Pal("pitchDark"));
    DrawPitchPerspective(in, standBase);
}

void DrawNightGround(Image& in) {
    const int ih = in.Height(), iw = in.Width();
    DrawNightSky(in, ih / 2, 11);
    DrawSkyline(in, ih / 2 + 30, iw * 0.5f, 12);
    DrawPitchPerspective(in, ih / 2 + 40);
}

Image Place(int place, int w, int h) {
    Image img(w, h, 0);
    img.FillRoundedRect(0, 0, (float)w, (float)h, 18, Pal("shade"));
    Image in(w - 8, h - 8, 0);
    const int iw = in.Width(), ih = in.Height();
    if (place == 0) {
        DrawLockerRoom(in);
    } else if (place == 1) {
        in.VerticalGradient(0, 0, iw, ih * 2 / 3, 0xff6cb8f0, 0xffcfe8fa);
        in.FillRect(0, ih * 2 / 3, iw, ih, 0xff8fbf6a);
        const int left = iw / 5, right = iw * 4 / 5, top = ih / 4, base = ih * 2 / 3 + 6;
        in.FillRect(left, top, right, base, 0xfff0e6d2);
        in.FillRect(iw / 2 - 50, top - 40, iw / 2 + 50, top, 0xffe6d8bc);
        in.FillCircle(iw / 2.0f, (float)top - 20, 14, 0xfff6f0dd);
        in.StrokeCircle(iw / 2.0f, (float)top - 20, 14, 2, Pal("goldDeep"));
        for (int r = 0; r < 3; ++r)
            for (int c = left + 20; c + 30 < right; c += 48)
                in.FillRect(c, top + 18 + r * 44, c + 30, top + 44 + r * 44, 0xff6c9ccc);
        in.FillRect(iw / 2 - 22, base - 46, iw / 2 + 22, base, 0xff7a4a20);
    } else if (place == 2) {
        DrawHarbourGround(in);
    } else {
        DrawNightGround(in);
    }
    img.Draw(in, 4, 4);
    img.StrokeRoundedRect(2, 2, (float)w - 2, (float)h - 2, 16, 3, Pal("goldDeep"));
    return img;
}

bool WriteLocations(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "dlg/dlgbg.zef", &img)) return false;
    const int w = img.Width(), h = img.Height();
    if (!WriteSprite(ctx, "dlg/dlgbg.zef", "dlg/dlgbg.dds", Place(3, w, h))) return false;
    const char* const slots[] = {"dlg/02.bmp", "dlg/03.bmp", "dlg/04.bmp"};
    for (int k = 0; k < 3; ++k)
        if (!WriteFrame(ctx, slots[k], Place(k, w, h), kArtKey)) return false;
    return true;
}

// ---- Script sources ----------------------------------------------------------------------

struct ScriptPage {
    // Numbers a source does not give keep these defaults. Left and right index the scene's
    // portrait list from 0, and -1 points at no entry. Reading does not test the ranges; that is
    // left to the check of the written files.
    int left = -1, right = -1, side = 0, lines = 1;
    std::string text;  // UTF-8
    // Counted from 1 and kept with the page because encoding happens after the source has been
    // read, and its errors still have to name the line.
    int sourceLine = 0;
};
struct ScriptSource {
    std::string file;
    std::vector<std::string> portraits;
    std::vector<ScriptPage> pages;
};

std::string SourceName(int32_t token) { return "story/tk" + std::to_string(token) + ".txt"; }

// Tests only the form of a source: how many words a line has and whether the numbers are numbers.
// Ranges, page count and text width are judged later on the written files by CheckDialogueScript.
bool ReadScriptSource(const AssetContext& ctx, const DialogueScene& scene, ScriptSource* src) {
    src->file = "assets/src/" + SourceName(scene.token);
    std::vector<std::string> lines;
    if (!ReadSourceLines(ctx, SourceName(scene.token), &lines)) return false;
    // How many numbers stand before the text. A file-driven page such as "0 2 1 3 TEXT" has four,
    // a page of the first scene such as "2 TEXT" has one, and the others have the text alone.
    const int fields = scene.fromFiles ? 4 : scene.token == kFirstDialogue ? 1 : 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        // The empty test must come first, as words[0] does not exist on a blank line. A "#" counts
        // only at the start of the first word, so in a scene without numbers no text can begin
        // with it.
        if (words.empty() || words[0][0] == '#') continue;
        const std::string where = src->file + " line " + std::to_string(i + 1);
        if (words[0] == "portraits") {
            if (!scene.fromFiles) return Fail(where + ": this scene's portraits are the program's");
            // Replaces the list, so a second such line does not add to the first one but takes its
            // place.
            src->portraits.assign(words.begin() + 1, words.end());
            continue;
        }
        // A blank inside the text splits it into two words and is caught here, because the count
        // then comes out one too high.
        if ((int)words.size() != fields + 1)
            return Fail(where + ": a page is " + std::to_string(fields) + " numbers and one text without blanks");
        ScriptPage p;
        p.sourceLine = (int)i + 1;
        // In the order of the columns, so the column number selects the field. A lone number is
        // the lines shown and goes to entry 3, leaving the other three at their defaults.
        int* const values[] = {&p.left, &p.right, &p.side, &p.lines};
        for (int f = 0; f < fields; ++f) {
            char* end = nullptr;
            const long v = strtol(words[(size_t)f].c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so anything left over, as in
            // "3x", refuses the word. A sign is accepted, which -1 needs.
            if (*end) return Fail(where + ": \"" + words[(size_t)f] + "\" is not a number");
            *values[fields == 1 ? 3 : f] = (int)v;
        }
        p.text = words.back();
        src->pages.push_back(p);
    }
    return true;
}

bool EncodeLine(const AssetContext& ctx, TextSet set, const std::string& utf8, const std::string& where, std::string* out) {
    return EncodeForSet(ctx, set, utf8, where, out);
}

// The text is written once for each set, while the number files and the portrait list exist once
// and serve both. Which of them are written depends on the scene: the first one gets only its
// lines shown, the file-driven ones get all, the rest get the text alone.
bool WriteScene(const AssetContext& ctx, const DialogueScene& scene, const ScriptSource& src) {
    const int32_t t = scene.token;
    for (TextSet set : {TextSet::Simplified, TextSet::Traditional}) {
        // The count goes first and each page follows on its own line, the layout Values reads
        // back: three pages give "3" and then three lines.
        std::string text = std::to_string(src.pages.size()) + "\n";
        for (const ScriptPage& p : src.pages) {
            std::string bytes;
            if (!EncodeLine(ctx, set, p.text, src.file + " line " + std::to_string(p.sourceLine), &bytes)) return false;
            text += bytes + "\n";
        }
        if (!WriteFileText(ctx, DialogueScriptFile(ScriptFile::Text, t, set == TextSet::Traditional), text)) return false;
    }
    // Writes one column of the pages as a file; the member pointer picks the column. Without
    // `counted` the values start on the first line.
    auto numbers = [&](ScriptFile kind, int ScriptPage::*field, bool counted) {
        std::string s = counted ? std::to_string(src.pages.size()) + "\n" : std::string();
        for (const ScriptPage& p : src.pages) s += std::to_string(p.*field) + "\n";
        return WriteFileText(ctx, DialogueScriptFile(kind, t, false), s);
    };
    if (t == kFirstDialogue) return numbers(ScriptFile::LinesShown, &ScriptPage::lines, false);
    if (!scene.fromFiles) return true;
    std::string tex = std::to_string(src.portraits.size()) + "\n";
    for (const std::string& f : src.portraits) tex += f + "\n";
    return WriteFileText(ctx, DialogueScriptFile(ScriptFile::Portraits, t, false), tex) &&
           numbers(ScriptFile::Left, &ScriptPage::left, true) && numbers(ScriptFile::Right, &ScriptPage::right, true) &&
           numbers(ScriptFile::Sides, &ScriptPage::side, true) && numbers(ScriptFile::LinesShown, &ScriptPage::lines, true);
}

// The moods of a character that a scene shows and the portrait rows do not already draw.
bool WritePortraitMoods(const AssetContext& ctx, const std::vector<std::string>& files) {
    const std::set<std::string> written(g_writtenFiles.begin(), g_writtenFiles.end());
    for (const std::string& f : files) {
        if (written.count(f)) continue;
        const size_t dot = f.rfind('.');
        size_t digits = dot;
        while (digits > 0 && isdigit((unsigned char)f[digits - 1])) --digits;
        if (dot == std::string::npos || digits == dot) return Fail("a portrait file needs its number: " + f);
        Image img;
        if (!DrawMoodPortrait(ctx, f, atoi(f.substr(digits, dot - digits).c_str()), &img)) return false;
        if (!WriteFrame(ctx, f, img, kArtKey)) return false;
    }
    return true;
}

// ---- The check -----------------------------------------------------------------------------

struct FileToken {
    std::string text;
    int line;
};

// Line breaks matter only for the line numbers; several values may share a line. False means the
// file could not be opened, while an empty file succeeds with no tokens.
bool ReadTokens(const std::string& path, std::vector<FileToken>* tokens) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::istringstream words(line);
        for (std::string w; words >> w;) tokens->push_back({w, n});
    }
    return true;
}

bool IsInteger(const std::string& s, int* v) {
    char* end = nullptr;
    const long n = strtol(s.c_str(), &end, 10);
    // The empty test is needed besides *end: for an empty string strtol stops on the terminator at
    // once, which looks like success. On failure *v is left as it was.
    if (s.empty() || *end) return false;
    *v = (int)n;
    return true;
}

std::string ToUtf8(CodePage cp, const std::string& bytes) {
    std::vector<char> out(bytes.size() * 3 + 1);
    if (!CodePageToUtf8(cp, bytes.data(), (int)bytes.size(), out.data(), (int)out.size())) return std::string();
    return out.data();
}

// A value of a per-page file, with the line it stands on.
struct PageValue {
    int value;
    int line;
};

// The name-table entry a scene shows under a portrait, or -1 when no range names it.
int32_t NameOfPortrait(const DialogueScene& scene, int32_t portrait) {
    for (const SpeakerNameRange& r : scene.speakers)
        if (r.firstPortrait <= portrait && portrait <= r.lastPortrait) return r.nameEntry;
    return -1;
}

// The name entries of the people who play for the two teams of a chapter: the hero's team as
// it stands with that chapter id, and the opponent whose team id the chapter id is.
std::set<int32_t> NamesOfChapterTeams(int32_t chapterId) {
    const int32_t keptId = g_chapterId;
    int32_t kept[kTeamCount][kRosterSize];
    memcpy(kept, g_teamRosters, sizeof kept);
    g_chapterId = chapterId;
    BuildTeamRosters();
    std::set<int32_t> names;
    for (int32_t team : {0, chapterId})
        for (int32_t c : g_teamRosters[team])
            if (c >= 0 && c < kCharacterCount) names.insert(c == 0 ? 0 : g_fixedCharacters[c - 1].nameIndex);
    memcpy(g_teamRosters, kept, sizeof kept);
    g_chapterId = keptId;
    return names;
}

class Checker {
public:
    Checker(const std::string& dataDir, const DialogueScene& scene, std::vector<std::string>* problems)
        : dir_(dataDir), scene_(scene), problems_(problems) {}

    // The values of a file: its count (unless it has none), then that many values, each
    // tested by `check` with its page. Returns the values.
    std::vector<FileToken> Values(const std::string& file, bool counted, int limit) {
        std::vector<FileToken> tokens;
        if (!ReadTokens(dir_ + "/" + file, &tokens)) {
            Problem(file, 0, "missing (the scene has a script)");
            return {};
        }
        // Such a file has no count to compare with; Integers tests its length instead.
        if (!counted) return tokens;
        int count = 0;
        if (tokens.empty() || !IsInteger(tokens[0].text, &count)) {
            Problem(file, tokens.empty() ? 1 : tokens[0].line, "the file must start with its count");
            return {};
        }
        // This and the two tests below only report. The values are still returned, so the caller
        // goes on to examine each one.
        if (count > limit) Problem(file, tokens[0].line, "count " + std::to_string(count) + " above " + std::to_string(limit));
        // The limit tells the page files from the portrait list, which is held to kPortraitSlots
        // and has nothing to do with the page count. This relies on the two limits being different
        // numbers.
        if (count < scene_.pageCount && limit == kDialogueRows)
            Problem(file, tokens[0].line, "count " + std::to_string(count) + " below the scene's " + std::to_string(scene_.pageCount) + " pages");
        // The first token is the count itself and is left out: a file holding "5" and four values
        // has five tokens, and 4 differs from 5. The problem names the line of the last token.
        if ((int)tokens.size() - 1 != count)
            Problem(file, tokens.back().line, "count " + std::to_string(count) + " but " + std::to_string(tokens.size() - 1) + " values");
        // With the count gone, the index of a value is its page, counted from 0.
        tokens.erase(tokens.begin());
        return tokens;
    }

    std::vector<PageValue> Integers(const std::string& file, bool counted, int lowest, int highest, bool linesShown) {
        const std::vector<FileToken> values = Values(file, counted, kDialogueRows);
        if (!counted && (int)values.size() != kDc51Values)
            Problem(file, values.empty() ? 1 : values.back().line, "holds " + std::to_string(values.size()) + " values, not 78");
        std::vector<PageValue> out;
        for (size_t p = 0; p < values.size(); ++p) {
            int v = 0;
            if (!IsInteger(values[p].text, &v)) {
                Problem(file, values[p].line, "\"" + values[p].text + "\" is not a number");
                v = lowest - 1;
            } else if (v < lowest || v > highest) {
                Problem(file, values[p].line, "page " + std::to_string(p) + ": " + std::to_string(v) + " outside " +
                                                  std::to_string(lowest) + " to " + std::to_string(highest));
            }
            if (linesShown && v > (int)p + 1)
                Problem(file, values[p].line, "page " + std::to_string(p) + " shows " + std::to_string(v) + " lines, more than exist");
            out.push_back({v, values[p].line});
        }
        return out;
    }

    std::vector<FileToken> Text(bool big5) {
        const std::string file = DialogueScriptFile(ScriptFile::Text, scene_.token, big5);
        const std::vector<FileToken> lines = Values(file, true, kDialogueRows);
        for (const FileToken& t : lines) {
            if (t.text.size() >= (size_t)kDialogueLineBytes)
                Problem(file, t.line, std::to_string(t.text.size()) + " bytes, above 99");
            else if (t.text.size() > kTextBoxBytes)
                Problem(file, t.line, std::to_string(t.text.size()) + " bytes, wider than the text box");
        }
        return lines;
    }

    // Returns how many names were read, not the count the file claims, because the caller takes it
    // as the bound for the portrait indices. A missing file gives 0, and then only -1 passes as an
    // index.
    int Portraits() {
        const std::string file = DialogueScriptFile(ScriptFile::Portraits, scene_.token, false);
        const std::vector<FileToken> names = Values(file, true, kPortraitSlots);
        for (const FileToken& n : names) {
            if (n.text.size() >= (size_t)kPortraitNameBytes)
                Problem(file, n.line, "file name of " + std::to_string(n.text.size()) + " bytes, above 51");
            if (!std::filesystem::exists(dir_ + "/" + n.text)) Problem(file, n.line, n.text + " is not in the data set");
        }
        return (int)names.size();
    }

    // Both sets show the same pages: each Traditional line is its Simplified line in the
    // Traditional forms.
    void SameInBothSets(const AssetContext& sources, const std::vector<FileToken>& gb, const std::vector<FileToken>& big5) {
        const std::string file = DialogueScriptFile(ScriptFile::Text, scene_.token, true);
        if (gb.size() != big5.size())
            Problem(file, big5.empty() ? 1 : big5.back().line, std::to_string(big5.size()) + " pages, but the Simplified set has " +
                                                                  std::to_string(gb.size()));
        for (size_t p = 0; p < gb.size() && p < big5.size(); ++p) {
            std::string want;
            const std::string shown = ToUtf8(CodePage::Big5, big5[p].text);
            if (!ToTraditional(sources, ToUtf8(CodePage::Gbk, gb[p].text), &want) || shown == want) continue;
            Problem(file, big5[p].line, "page " + std::to_string(p) + " \"" + shown + "\" is not the Simplified set's \"" +
                                            want + "\"");
        }
    }

    // Everyone a page shows plays for one of the chapter's two teams or is one of the people
    // outside the teams. `where` gives the file and line that put the portrait on the page.
    void Cast(const std::vector<DialoguePageRow>& pages, const std::vector<std::pair<std::string, int>>& leftWhere,
              const std::vector<std::pair<std::string, int>>& rightWhere, const ScriptCheck& check,
              const std::vector<std::string>& names) {
        const int place = (scene_.token - kFirstDialogue) / 3 + 1;
        const int32_t chapterId = g_chapters[place - 1].id;
        std::set<int32_t> allowed = NamesOfChapterTeams(chapterId);
        allowed.insert(check.outsiders.begin(), check.outsiders.end());
        for (size_t p = 0; p < pages.size() && (int)p < scene_.pageCount; ++p) {
            for (int side : {1, 2}) {
                const int32_t portrait = side == 1 ? pages[p].left : pages[p].right;
                const int32_t who = portrait < 0 ? -1 : NameOfPortrait(scene_, portrait);
                if (who < 0 || allowed.count(who)) continue;
                const bool speaks = pages[p].side == side || pages[p].side == 3;
                const std::string name = who < (int32_t)names.size() && !names[(size_t)who].empty()
                                             ? names[(size_t)who] + " (name entry " + std::to_string(who) + ")"
                                             : "name entry " + std::to_string(who);
                const auto& at = side == 1 ? leftWhere[p] : rightWhere[p];
                Problem(at.first, at.second, "page " + std::to_string(p) + ": " + name + (speaks ? " speaks" : " is shown") +
                                                 ", but plays for neither team of chapter id " + std::to_string(chapterId) +
                                                 " and is no one outside the teams");
            }
        }
    }

    // A half-time talk cannot know the score, and a talk after the match follows a win.
    void NoResult(const std::vector<FileToken>& gb) {
        const Scene kind = (Scene)((scene_.token - kFirstDialogue) % 3);
        if (kind == Scene::Intro) return;
        const std::string file = DialogueScriptFile(ScriptFile::Text, scene_.token, false);
        const char* talk = kind == Scene::HalfTime ? "a half-time talk" : "the talk after a won match";
        for (size_t p = 0; p < gb.size() && (int)p < scene_.pageCount; ++p) {
            const std::string said = StatedResult(ToUtf8(CodePage::Gbk, gb[p].text));
            if (!said.empty()) Problem(file, gb[p].line, "page " + std::to_string(p) + ": " + talk + " states a result: \"" + said + "\"");
        }
    }

    void Problem(const std::string& file, int line, const std::string& why) {
        problems_->push_back(file + " line " + std::to_string(line) + ": " + why);
    }

private:
    std::string dir_;
    // The scene and the problem list belong to the caller and must outlive the checker; only the
    // directory is copied.
    const DialogueScene& scene_;
    std::vector<std::string>* problems_;
};

// The names of the data set's Simplified names file by entry (empty where it has none).
std::vector<std::string> DataSetNames(const std::string& dataDir) {
    std::vector<std::string> names(kNameCount);
    std::vector<FileToken> tokens;
    if (!ReadTokens(dataDir + "/pl_data/namedataGB.par", &tokens)) return names;
    for (size_t k = 1; k < kNameCount && 2 * k - 1 < tokens.size(); ++k) names[k] = ToUtf8(CodePage::Gbk, tokens[2 * k - 1].text);
    names[0] = "the hero";
    return names;
}

size_t Utf8Length(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4; }

bool IsNumeral(const std::string& ch) {
    static const std::set<std::string> kNumerals = {"零", "一", "二", "两", "三", "四", "五", "六", "七",
                                                    "八", "九", "十", "百", "０", "１", "２", "３", "４",
                                                    "５", "６", "７", "８", "９"};
    return (ch.size() == 1 && isdigit((unsigned char)ch[0])) || kNumerals.count(ch);
}

}  // namespace

std::string StatedResult(const std::string& utf8) {
    // A score: numerals on both sides of 比 ("二比零", "3比2").
    std::vector<std::string> chars;
    for (size_t i = 0; i < utf8.size(); i += Utf8Length((unsigned char)utf8[i])) chars.push_back(utf8.substr(i, Utf8Length((unsigned char)utf8[i])));
    for (size_t i = 1; i + 1 < chars.size(); ++i) {
        if (chars[i] != "比" || !IsNumeral(chars[i - 1]) || !IsNumeral(chars[i + 1])) continue;
        size_t a = i - 1, b = i + 1;
        while (a > 0 && IsNumeral(chars[a - 1])) --a;
        while (b + 1 < chars.size() && IsNumeral(chars[b + 1])) ++b;
        std::string score;
        for (size_t k = a; k <= b; ++k) score += chars[k];
        return score;
    }
    // A draw, or who leads.
    static const char* const kWords[] = {"平局", "打平", "战平", "平手", "和局", "领先", "落后"};
    for (const char* w : kWords)
        if (utf8.find(w) != std::string::npos) return w;
    return std::string();
}

bool LoadScriptCheck(const AssetContext& ctx, ScriptCheck* check) {
    check->sources = ctx;
    check->outsiders.clear();
    std::vector<std::string> lines, names;
    if (!ReadSourceLines(ctx, "story/outsiders.txt", &lines) || !ReadSourceLines(ctx, "names.txt", &names)) return false;
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return n.empty() || n[0] == '#'; }),
                names.end());
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::string first, name;
        int entry = 0;
        if (!(in >> first) || first[0] == '#') continue;
        const std::string where = "story/outsiders.txt line " + std::to_string(i + 1);
        if (!IsInteger(first, &entry) || !(in >> name) || entry < 1 || entry >= kNameCount)
            return Fail(where + ": a name-table entry 1 to 93 and its name");
        if ((size_t)entry > names.size() || names[(size_t)entry - 1] != name)
            return Fail(where + ": entry " + std::to_string(entry) + " of names.txt is not " + name);
        check->outsiders.push_back(entry);
    }
    return true;
}

bool HasDialogueScript(const std::string& dataDir, int32_t token) {
    return std::filesystem::exists(dataDir + "/" + DialogueScriptFile(ScriptFile::Text, token, false));
}

void CheckDialogueScript(const ScriptCheck& check, const std::string& dataDir, int32_t token,
                         std::vector<std::string>* problems) {
    const DialogueScene* scene = FindDialogueScene(token);
    if (!scene || !HasDialogueScript(dataDir, token)) return;
    Checker c(dataDir, *scene, problems);
    const std::vector<FileToken> gb = c.Text(false), big5 = c.Text(true);
    c.SameInBothSets(check.sources, gb, big5);
    c.NoResult(gb);
    if (token == kFirstDialogue) c.Integers(DialogueScriptFile(ScriptFile::LinesShown, token, false), false, 1, 3, true);
    // Who each page shows, and the file and line that says so.
    std::vector<DialoguePageRow> pages;
    std::vector<std::pair<std::string, int>> leftWhere, rightWhere;
    if (!scene->fromFiles) {
        const std::string file = DialogueScriptFile(ScriptFile::Text, token, false);
        pages = scene->pages;
        for (size_t p = 0; p < pages.size(); ++p) {
            const int line = p < gb.size() ? gb[p].line : 0;
            leftWhere.push_back({file, line});
            rightWhere.push_back({file, line});
        }
    } else {
        const int portraits = c.Portraits();
        const std::string tcl = DialogueScriptFile(ScriptFile::Left, token, false);
        const std::string tcr = DialogueScriptFile(ScriptFile::Right, token, false);
        const std::vector<PageValue> left = c.Integers(tcl, true, -1, portraits - 1, false);
        const std::vector<PageValue> right = c.Integers(tcr, true, -1, portraits - 1, false);
        const std::vector<PageValue> sides = c.Integers(DialogueScriptFile(ScriptFile::Sides, token, false), true, 0, 3, false);
        c.Integers(DialogueScriptFile(ScriptFile::LinesShown, token, false), true, 1, 3, true);
        for (size_t p = 0; p < left.size() && p < right.size() && p < sides.size(); ++p) {
            const bool known = left[p].value >= -1 && left[p].value < portraits && right[p].value >= -1 && right[p].value < portraits;
            pages.push_back(known ? DialoguePageRow{left[p].value, right[p].value, sides[p].value} : DialoguePageRow{-1, -1, 0});
            leftWhere.push_back({tcl, left[p].line});
            rightWhere.push_back({tcr, right[p].line});
        }
    }
    c.Cast(pages, leftWhere, rightWhere, check, DataSetNames(dataDir));
}

bool GenerateDialogueScenes(const AssetContext& ctx) {
    if (!(WriteTextBox(ctx) && WritePortraitQuads(ctx) && WriteMarks(ctx) && WriteBackdrop(ctx) && WriteLocations(ctx)))
        return false;
    ScriptCheck check;
    if (!LoadScriptCheck(ctx, &check)) return false;
    std::vector<std::string> problems;
    for (int32_t t = kFirstDialogue; t <= kLastDialogue; ++t) {
        const DialogueScene* scene = FindDialogueScene(t);
        if (!scene) continue;
        // Every portrait the program lists is drawn, whether or not its scene has words yet.
        if (!WritePortraitMoods(ctx, scene->portraitFiles)) return false;
        if (!std::filesystem::exists(ctx.srcDir + "/" + SourceName(t))) continue;
        ScriptSource src;
        if (!ReadScriptSource(ctx, *scene, &src) || !WritePortraitMoods(ctx, src.portraits) || !WriteScene(ctx, *scene, src))
            return false;
        CheckDialogueScript(check, ctx.outDir, t, &problems);
    }
    for (const std::string& p : problems) fprintf(stderr, "varnelia-assets: %s\n", p.c_str());
    return problems.empty() || Fail("the dialogue scripts do not fit their scenes");
}
