// The dialogue scenes' data and loaders: the built-in scenes from the tables in story/*.inc,
// the file-driven ones from their six script files, and the shared art.
#include "story/dialogue_scene.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/background.h"
#include "core/kit/colour_keys.h"
#include "core/kit/token_reader.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/screen_kit.h"
#include "core/text.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "story/dialogue_flow.h"

// Holds the running dialogue scene, one entry per page in parallel tables, and fills it from
// built-in tables or script files. LoadDialogueScene looks the token up in a map built once and
// takes one of the two paths; both rewind the page, blank the tables, load portraits and shared
// art, and read the text. Script files go through a reader that keeps what it can and reports its
// first fault when it is destroyed. Textures and sheets stay held across scenes until
// ReleaseDialogueArt.
int32_t g_dialoguePage = 0;
char g_dialogueText[kDialogueRows][kDialogueLineBytes] = {};
// How many rows the text box shows, ending with the page's own: page 5 with a count of 3 shows
// rows 3, 4 and 5.
uint16_t g_dialogueLineCount[kDialogueRows] = {};
// An index into the running scene's portrait list, or -1 for nobody; g_rightPortrait works the
// same way.
int32_t g_leftPortrait[kDialogueRows] = {};
int32_t g_rightPortrait[kDialogueRows] = {};
// 0 marks nobody, 1 the left speaker, 2 the right one and 3 both.
int32_t g_speakerSide[kDialogueRows] = {};
PortraitEntry g_portraitList[kPortraitSlots] = {};
FilePortraitEntry g_filePortraitList[kPortraitSlots] = {};
int32_t g_portraitCount = 0, g_filePortraitCount = 0;

Sprite* g_textBox = nullptr;
Sprite* g_portraitFrame = nullptr;
Sprite* g_locationPictures = nullptr;
Sprite* g_sceneBackdrop = nullptr;
Sprite* g_nextPageMark = nullptr;
Sprite* g_speakerMark = nullptr;
Sprite* g_namePlate = nullptr;
Sprite* g_portraitBack = nullptr;

VN_GLOBALS(VN_VAR(g_dialoguePage), VN_TEXT(g_dialogueText), VN_VAR(g_dialogueLineCount),
           VN_VAR(g_leftPortrait), VN_VAR(g_rightPortrait), VN_VAR(g_speakerSide), VN_VAR(g_portraitCount),
           VN_VAR(g_filePortraitCount), VN_VAR(g_textBox), VN_VAR(g_portraitFrame),
           VN_VAR(g_locationPictures), VN_VAR(g_sceneBackdrop), VN_VAR(g_nextPageMark), VN_VAR(g_speakerMark),
           VN_VAR(g_namePlate), VN_VAR(g_portraitBack));

namespace {

constexpr int kDc51Values = 78;

// A run of numbered pictures: first 3, last 5 and firstNumber 1 put pictures 1 to 3 at portrait
// indexes 3 to 5.
struct PortraitRun {
    int32_t token, first, last;
    const char* folder;
    const char* prefix;
    int32_t firstNumber;
};
// Both ends are included, and where runs overlap the later row wins.
struct PageRun {
    int32_t token, first, last, left, right, side;
};
// Built-in pages show one line unless a row here says otherwise.
struct LinesRow {
    int32_t token, page, lines;
};
struct SceneRow {
    int32_t token, pages, next;
};
struct CueRow {
    int32_t token, page, sound;
};
// A range of portrait indexes that share one entry of the name table; the first range holding the
// index decides.
struct SpeakerRow {
    int32_t token, first, last, name;
};
struct CaptionRow {
    int32_t token, first, last, picture;
};

// The included rows fill the fields by position, here and in the tables below. Most fields are
// plain integers, so a swapped pair would still compile.
const PortraitRun kPortraitRuns[] = {
#include "story/dialogue_portraits.inc"
};
const PageRun kPageRuns[] = {
#include "story/dialogue_pages.inc"
};
const LinesRow kLinesRows[] = {
#include "story/dialogue_lines_shown.inc"
};
const SceneRow kSceneRows[] = {
#include "story/dialogue_scenes.inc"
};
const CueRow kCueRows[] = {
#include "story/dialogue_cues.inc"
};
const SpeakerRow kSpeakerRows[] = {
#include "story/dialogue_speakers.inc"
};
const CaptionRow kCaptionRows[] = {
#include "story/dialogue_captions.inc"
};

// The scene rows must come first, because they size the page tables that the later rows are
// clipped to. Each token in the other tables needs a scene row: indexing the map with an unknown
// one would create a scene without pages.
std::map<int32_t, DialogueScene> BuildScenes() {
    std::map<int32_t, DialogueScene> scenes;
    for (const SceneRow& r : kSceneRows) {
        DialogueScene& s = scenes[r.token];
        s.token = r.token;
        s.pageCount = r.pages;
        s.nextToken = r.next;
        s.fromFiles = r.token >= kFirstFileScene;
        if (!s.fromFiles) {
            // Pages that no run covers show no portraits and no speaker mark.
            s.pages.assign((size_t)r.pages, DialoguePageRow{-1, -1, 0});
            // The first dialogue reads its line counts from a file in LoadDialogueText, so its
            // table stays empty here.
            if (r.token != kFirstDialogue) s.linesShown.assign((size_t)r.pages, 1);
        }
    }
    for (const PortraitRun& r : kPortraitRuns) {
        DialogueScene& s = scenes[r.token];
        if ((int)s.portraitFiles.size() <= r.last) s.portraitFiles.resize((size_t)r.last + 1);
        for (int i = r.first; i <= r.last; ++i)
            s.portraitFiles[(size_t)i] = std::string("dlg/") + r.folder + "/" + r.prefix +
                                         std::to_string(r.firstNumber + i - r.first) + ".bmp";
    }
    for (const PageRun& r : kPageRuns) {
        DialogueScene& s = scenes[r.token];
        // File-driven scenes have no pages here, so a run for one of them changes nothing, and a
        // run past the last page is cut there.
        for (int p = r.first; p <= r.last && p < (int)s.pages.size(); ++p)
            s.pages[(size_t)p] = DialoguePageRow{r.left, r.right, r.side};
    }
    for (const LinesRow& r : kLinesRows) {
        DialogueScene& s = scenes[r.token];
        if (r.page < (int)s.linesShown.size()) s.linesShown[(size_t)r.page] = (uint16_t)r.lines;
    }
    for (const CueRow& r : kCueRows) scenes[r.token].cues.push_back(SoundCue{r.page, r.sound});
    for (const SpeakerRow& r : kSpeakerRows)
        scenes[r.token].speakers.push_back(SpeakerNameRange{r.first, r.last, r.name});
    for (const CaptionRow& r : kCaptionRows)
        scenes[r.token].captions.push_back(CaptionSpan{r.first, r.last, r.picture});
    return scenes;
}

// Built on the first call and never changed afterwards, so pointers to its scenes and their
// strings stay valid while the program runs.
const std::map<int32_t, DialogueScene>& Scenes() {
    static const std::map<int32_t, DialogueScene> scenes = BuildScenes();
    return scenes;
}

// ---- Reading the script files ------------------------------------------------------------

// The largest script file read: a scene's 150 lines of 99 bytes fill some 15 KB.
constexpr size_t kMaxScriptBytes = 1 << 20;

// Whitespace-separated tokens as the C library's "%s" and "%d" read them, from the file held
// in memory. A token longer than its field keeps what fits, cut at a whole character of the
// running set. The first thing found wrong with the file (empty, no text, a count it does
// not keep, values missing or out of range) is reported when the reader is done with it;
// what could be read is kept all the same.
class ScriptReader {
public:
    // Keeps the name's pointer, not a copy, and the destructor uses it, so the string must outlive
    // the reader. A file that does not open records no fault; callers test Open() and leave their
    // tables as they were.
    explicit ScriptReader(const char* name) : name_(name) {
        FILE* f = OpenGameFile(name, "r");
        if (!f) return;
        open_ = true;
        char buf[4096];
        size_t n;
        while (text_.size() <= kMaxScriptBytes && (n = fread(buf, 1, sizeof buf, f)) > 0) text_.append(buf, n);
        fclose(f);
        // Reading goes on until the text passes the limit, so a file of exactly 1048576 bytes is
        // accepted and one byte more is reported and cut.
        if (text_.size() > kMaxScriptBytes) {
            Damage("larger than any script (over " + std::to_string(kMaxScriptBytes) + " bytes)");
            text_.resize(kMaxScriptBytes);
        } else if (text_.empty()) {
            Damage("empty");
        } else {
            // An empty answer leaves why_ empty, so no fault is recorded and a later one can still
            // be.
            Damage(NonTextFault(LanguageCodePage(), text_.data(), text_.size()));
        }
    }
    ~ScriptReader() {
        if (!why_.empty()) ReportDamagedGameFile(name_, why_);
    }
    bool Open() const { return open_; }
    // The first fault found stays the one reported.
    void Damage(const std::string& why) {
        if (why_.empty()) why_ = why;
    }
    // Returns false with an empty string at the end of the text, and on every call after Int has
    // met a token that is no number. The casts matter: bytes of Chinese text may be negative as
    // char, which isspace does not accept.
    bool Token(std::string* out) {
        out->clear();
        if (stopped_) return false;
        while (pos_ < text_.size() && isspace((unsigned char)text_[pos_])) ++pos_;
        while (pos_ < text_.size() && !isspace((unsigned char)text_[pos_])) out->push_back(text_[pos_++]);
        return !out->empty();
    }
    // A count or value: a token that is no number ends the file, as "%d" stops there.
    bool Int(int32_t* v) {
        std::string t;
        if (!Token(&t)) return false;
        char* end = nullptr;
        // Digits at the start are enough: "12abc" gives 12 and the rest of that token is passed
        // over. Base 10 reads "010" as 10.
        const long n = strtol(t.c_str(), &end, 10);
        if (end == t.c_str()) {
            Damage(QuotedToken(t) + " where a number belongs");
            // Later reads all fail from here, so the caller's loop ends and its index tells how
            // many values were good.
            stopped_ = true;
            return false;
        }
        *v = (int32_t)n;
        return true;
    }
    bool Text(char* field, size_t bytes) {
        std::string t;
        if (!Token(&t)) return false;
        // One byte is kept back for the terminator, so the field must have at least one. A cut
        // token still counts as read and is not reported; when there is no token the field is left
        // untouched.
        const size_t n = WholeCharactersThatFit(LanguageCodePage(), t.data(), t.size(), bytes - 1);
        memcpy(field, t.data(), n);
        field[n] = '\0';
        return true;
    }
    // After a count's values: fewer than it gave, or than the scene has pages, is damage.
    void CheckHeld(int32_t held, int32_t count, int32_t pages) {
        // A count of 150 with 140 values read is cut short, whatever the page number. Passing 0
        // for pages switches the second test off, since held is never below 0.
        if (held < count)
            Damage("cut short: " + std::to_string(held) + " of its " + std::to_string(count) + " values");
        else if (held < pages)
            Damage(std::to_string(held) + " values for the scene's " + std::to_string(pages) + " pages");
    }

private:
    const char* name_;
    std::string text_;
    size_t pos_ = 0;
    bool open_ = false, stopped_ = false;
    std::string why_;
};

// The count that opens a script file, kept inside the table it fills.
int32_t ReadCount(ScriptReader& in, int32_t limit) {
    int32_t n = 0;
    if (!in.Int(&n)) {
        // Reported only when nothing was recorded before, such as for a file of blanks; for a
        // wrong token, Int has already named it.
        in.Damage("no count of its values");
        return 0;
    }
    if (n < 0) {
        in.Damage("a count of " + std::to_string(n) + " values");
        return 0;
    }
    if (n > limit) {
        in.Damage("a count of " + std::to_string(n) + " values, where it holds at most " + std::to_string(limit));
        // With a limit of 150, a count of 200 reads the first 150 values and ignores the rest.
        return limit;
    }
    return n;
}

// What a value of the per-page tables may be; a page beyond it is reported, and kept.
struct ValueRange {
    // Both ends are allowed values.
    int32_t lowest, highest;
    const char* what;
};

// Only reports. The drawing code copes with a value kept out of range: an unknown portrait or
// speaker side draws nothing, and a line count outside 1 to 3 leaves the text box empty.
void CheckValue(ScriptReader& in, int32_t page, int32_t v, const ValueRange& range) {
    if (v < range.lowest || v > range.highest)
        in.Damage("page " + std::to_string(page) + "'s " + range.what + " is " + std::to_string(v) + ", outside " +
                  std::to_string(range.lowest) + " to " + std::to_string(range.highest));
}

void ReadIntegers(const char* file, int32_t* table, int32_t pages, const ValueRange& range) {
    ScriptReader in(file);
    if (!in.Open()) return;
    const int32_t n = ReadCount(in, kDialogueRows);
    int32_t i = 0;
    // The index is tested before the read, so nothing is written past the count, which ReadCount
    // has held to the table's size. When a read fails, the remaining pages keep their cleared
    // values.
    for (; i < n && in.Int(&table[i]); ++i) CheckValue(in, i, table[i], range);
    in.CheckHeld(i, n, pages);
}

void ReadLinesShown(const char* file, int32_t pages) {
    ScriptReader in(file);
    if (!in.Open()) return;
    const int32_t n = ReadCount(in, kDialogueRows);
    int32_t v = 0, i = 0;
    for (; i < n && in.Int(&v); ++i) {
        // The check below takes the full value, not the stored one: 65537 would be stored as 1,
        // yet is still reported.
        g_dialogueLineCount[i] = (uint16_t)v;
        CheckValue(in, i, v, ValueRange{1, 3, "lines shown"});
    }
    in.CheckHeld(i, n, pages);
}

// Each token is one row, so row i belongs to page i and a line in the file cannot hold blanks.
void ReadText(const char* file, int32_t pages) {
    ScriptReader in(file);
    if (!in.Open()) return;
    const int32_t n = ReadCount(in, kDialogueRows);
    int32_t i = 0;
    for (; i < n && in.Text(g_dialogueText[i], kDialogueLineBytes); ++i) {
    }
    in.CheckHeld(i, n, pages);
}

// A scene's pages start blank, so what a short or missing file leaves undefined shows
// nothing rather than an earlier scene's lines.
void ClearRunningScene() {
    memset(g_dialogueText, 0, sizeof g_dialogueText);
    for (int i = 0; i < kDialogueRows; ++i) {
        // One line, not none, so a page whose count is missing still shows its own row of text.
        g_dialogueLineCount[i] = 1;
        g_leftPortrait[i] = g_rightPortrait[i] = -1;
        g_speakerSide[i] = 0;
    }
}

// The entry's earlier picture goes; a picture that cannot be loaded leaves no texture.
void LoadPortraitTexture(Texture*& texture, const char* file) {
    // Without a device nothing is released or loaded, and the entry ends up with no texture.
    if (texture && g_device) g_device->ReleaseTexture(texture);
    texture = g_device ? g_device->CreateTextureFromFile(file, 0, kArtKey) : nullptr;
}

void MakeArt(Sprite*& sheet, const char* file, uint32_t key) { MakeSheet(sheet, file, key); }

}  // namespace

// Null for a token that has no scene. The pointer is into the lasting map, so callers may keep it.
const DialogueScene* FindDialogueScene(int32_t token) {
    auto it = Scenes().find(token);
    return it == Scenes().end() ? nullptr : &it->second;
}

// Only the text file differs by language: token 66 gives "S_Dlg/dlg_66.dlg" for Big5 and
// "S_Dlg/dlg_66GB.dlg" otherwise.
std::string DialogueScriptFile(ScriptFile kind, int32_t token, bool big5) {
    const std::string t = std::to_string(token);
    switch (kind) {
    case ScriptFile::Portraits: return "S_Dlg/tk" + t + "_1.tex";
    case ScriptFile::Left: return "S_Dlg/tcl_" + t + ".tcl";
    case ScriptFile::Right: return "S_Dlg/tcr_" + t + ".tcr";
    case ScriptFile::Sides: return "S_Dlg/sc_" + t + ".sc";
    case ScriptFile::Text: return "S_Dlg/dlg_" + t + (big5 ? ".dlg" : "GB.dlg");
    case ScriptFile::LinesShown: return "S_Dlg/dc_" + t + ".dc";
    }
    return {};
}

void LoadDialogueArt() {
    MakeArt(g_textBox, "dlg/dlg.zef", kArtKey);
    MakeArt(g_portraitFrame, "dlg/face0.zef", kArtKey);
    // The extra pictures are loaded only along with a new sheet, so entering another scene with
    // the art still held does not load them again. Slot k is the picture a caption span names by
    // its number.
    if (!g_locationPictures) {
        MakeArt(g_locationPictures, "dlg/dlgbg.zef", kArtKey);
        const char* const pictures[] = {"dlg/02.bmp", "dlg/03.bmp", "dlg/04.bmp"};
        for (int k = 0; k < 3; ++k) g_locationPictures->LoadExtraTexture(g_device, pictures[k], k, kArtKey);
    }
    LoadStoryBackground();
    MakeArt(g_sceneBackdrop, "dlg/fixbg.zef", kArtKey);
    // Slot 0 holds the blink's second picture, while the sheet's own texture is the first. The
    // position is set here once, because the frame draws the mark without placing it.
    if (!g_nextPageMark) {
        MakeArt(g_nextPageMark, "dlg/pe.zef", kBlackKey);
        g_nextPageMark->LoadExtraTexture(g_device, "dlg/pe1.bmp", 0, kBlackKey);
        g_nextPageMark->SetPosition(4.0f, -3.0f, 21.0f);
    }
    MakeArt(g_speakerMark, "dlg/speak.zef", kArtKey);
    MakeArt(g_namePlate, "dlg/nbg.zef", kArtKey);
    MakeArt(g_portraitBack, "UI\\facebg.zef", kArtKey);
}

// Does nothing for an unknown or file-driven token, so the page and tables of the running scene
// survive such a call. The scene tables must stay within kPortraitSlots portraits and
// kDialogueRows pages, which the loops here do not test.
void SetupDialogueScene(int32_t token) {
    const DialogueScene* s = FindDialogueScene(token);
    if (!s || s->fromFiles) return;
    g_dialoguePage = 0;
    ClearRunningScene();
    g_portraitCount = (int32_t)s->portraitFiles.size();
    for (int i = 0; i < g_portraitCount; ++i) {
        // Borrowed from the scene map, which outlives the list.
        g_portraitList[i].fileName = s->portraitFiles[(size_t)i].c_str();
        LoadPortraitTexture(g_portraitList[i].texture, g_portraitList[i].fileName);
    }
    for (size_t p = 0; p < s->pages.size(); ++p) {
        g_leftPortrait[p] = s->pages[p].left;
        g_rightPortrait[p] = s->pages[p].right;
        g_speakerSide[p] = s->pages[p].side;
    }
    LoadDialogueArt();
    // Comes after ClearRunningScene, which would wipe the text again.
    LoadDialogueText(token);
}

// Loads text and line counts, then applies the story effect. It does not clear first, so when
// called by itself with a shorter file, the rows past that file's end keep their old text.
void LoadDialogueText(int32_t token) {
    const DialogueScene* s = FindDialogueScene(token);
    if (!s || s->fromFiles) return;
    ReadText(DialogueScriptFile(ScriptFile::Text, token, g_big5FileSet != 0).c_str(), s->pageCount);
    if (token == kFirstDialogue) {
        // Its own form: exactly its 78 values, with no count.
        const std::string dc = DialogueScriptFile(ScriptFile::LinesShown, token, false);
        ScriptReader in(dc.c_str());
        // The only script treated as required; the other readers return and leave the blank tables
        // in place.
        if (!in.Open()) ExitForMissingFile(dc.c_str());
        int32_t v = 0, i = 0;
        for (; i < kDc51Values && in.Int(&v); ++i) {
            g_dialogueLineCount[i] = (uint16_t)v;
            CheckValue(in, i, v, ValueRange{1, 3, "lines shown"});
        }
        // No page count is compared here, as the 78 values are the whole rule for this file.
        in.CheckHeld(i, kDc51Values, 0);
    } else {
        for (size_t p = 0; p < s->linesShown.size(); ++p) g_dialogueLineCount[p] = s->linesShown[p];
    }
    ApplyDialogueStoryEffect(token);
}

void LoadDialogueSceneFiles(const char* tex, const char* tcl, const char* tcr, const char* sc,
                            const char* dlg, const char* dc, int32_t pages) {
    g_dialoguePage = 0;
    ClearRunningScene();
    // If the list file is missing the scene has no portraits. Textures of an earlier scene stay in
    // their slots until they are replaced or released.
    g_filePortraitCount = 0;
    {
        // The inner block destroys the reader, and so reports its fault, before any picture is
        // loaded.
        ScriptReader in(tex);
        if (in.Open()) {
            const int32_t n = ReadCount(in, kPortraitSlots);
            int32_t read = 0;
            while (read < n && in.Text(g_filePortraitList[read].fileName, kPortraitNameBytes)) ++read;
            g_filePortraitCount = read;
            in.CheckHeld(read, n, 0);
        }
    }
    for (int i = 0; i < g_filePortraitCount; ++i)
        LoadPortraitTexture(g_filePortraitList[i].texture, g_filePortraitList[i].fileName);
    // A portrait is one of the list's, or -1 for none.
    const ValueRange portrait{-1, g_filePortraitCount - 1, "portrait"};
    // The list must be read before this, because its length sets the range: 8 portraits allow -1
    // to 7, and an empty list allows only -1.
    ReadIntegers(tcl, g_leftPortrait, pages, portrait);
    ReadIntegers(tcr, g_rightPortrait, pages, portrait);
    ReadIntegers(sc, g_speakerSide, pages, ValueRange{0, 3, "speaker side"});
    LoadDialogueArt();
    // Neither the story effect nor the text patches are applied on this path. A caller that needs
    // the patches must apply them after this function, or the clearing and reading here would undo
    // them.
    ReadText(dlg, pages);
    ReadLinesShown(dc, pages);
}

void LoadDialogueScene(int32_t token) {
    const DialogueScene* s = FindDialogueScene(token);
    if (!s) return;
    if (!s->fromFiles) {
        SetupDialogueScene(token);
        return;
    }
    const bool big5 = g_big5FileSet != 0;
    auto name = [&](ScriptFile k) { return DialogueScriptFile(k, token, big5); };
    // The names are temporaries that live until the call returns, long enough for the readers that
    // borrow them.
    LoadDialogueSceneFiles(name(ScriptFile::Portraits).c_str(), name(ScriptFile::Left).c_str(),
                           name(ScriptFile::Right).c_str(), name(ScriptFile::Sides).c_str(),
                           name(ScriptFile::Text).c_str(), name(ScriptFile::LinesShown).c_str(), s->pageCount);
}

void ReleaseDialogueArt() {
    // Goes through all slots, not just the counted ones, because a longer earlier scene may have
    // left textures beyond the present count.
    for (PortraitEntry& e : g_portraitList) {
        if (e.texture && g_device) g_device->ReleaseTexture(e.texture);
        e.texture = nullptr;
    }
    for (FilePortraitEntry& e : g_filePortraitList) {
        if (e.texture && g_device) g_device->ReleaseTexture(e.texture);
        e.texture = nullptr;
    }
    // With both counts at zero, a portrait index left in the page tables finds no texture.
    g_portraitCount = g_filePortraitCount = 0;
    FreeSheets({&g_textBox, &g_portraitFrame, &g_locationPictures, &g_sceneBackdrop, &g_nextPageMark,
                &g_speakerMark, &g_namePlate, &g_portraitBack});
}
