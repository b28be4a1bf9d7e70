// Fonts for the game's texts: faces found with fontconfig, glyphs rendered by SDL_ttf,
// code-page bytes turned into UTF-8 with iconv, each drawn string kept as a texture.
#include "platform/font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx.h"
#include "platform/gfx_internal.h"
#include "platform/gl_window.h"
#include "platform/trace.h"

namespace {

// Text is drawn every frame, mostly the same strings; the typewriter and the match clock
// make a new string every frame or few, so old ones must go. A text not drawn for this many
// frames is let go (drawn again later, it is made again, looking the same), and a few hundred
// at most are kept whatever their age: every screen's texts fit.
constexpr size_t kCachedTextsPerFont = 256;
constexpr uint64_t kFramesTextKept = 16;

struct CachedText {
    std::string key;  // the code page, then the bytes drawn
    uint64_t drawnAt = 0;  // the device's present count when it was last drawn
    Texture* texture = nullptr;
    int width = 0;  // full width of the line, for centring (the texture may be cropped)
    int texWidth = 0;
    int texHeight = 0;
    int ink[4] = {0, 0, 0, 0};  // the texels its glyphs touch (left, top, right, bottom)
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

CodePage g_textCodePage = CodePage::Gbk;

}  // namespace

class Font {
public:
    Device* device = nullptr;
    unsigned contextSerial = 0;  // the GL context the cached textures live in
    TTF_Font* face = nullptr;  // the face asked for
    TTF_Font* cjk = nullptr;   // characters the face lacks
    int ascent = 0;            // shared baseline of both, from the top of the line
    int height = 0;
    std::list<CachedText> texts;  // most recently drawn first
    std::unordered_map<std::string, std::list<CachedText>::iterator> byKey;
    std::string lookup;  // the key being looked up, kept so a lookup allocates nothing
};

namespace {

// The fonts that draw on a device, for letting go of their old texts together.
std::vector<Font*> g_deviceFonts;
const Device* g_sweptDevice = nullptr;
uint64_t g_sweptAt = 0;

void ForgetText(Font* font, std::list<CachedText>::iterator it) {
    if (it->texture) font->device->ReleaseTexture(it->texture);
    font->byKey.erase(it->key);
    font->texts.erase(it);
}

// Once a frame: every font of the device lets go of the texts no frame has drawn lately
// (a font that draws nothing now, after its screen has gone, included).
void ForgetUndrawnTexts(Device* device) {
    const uint64_t now = device->PresentCount();
    if (g_sweptDevice == device && g_sweptAt == now) return;
    g_sweptDevice = device;
    g_sweptAt = now;
    for (Font* font : g_deviceFonts) {
        if (font->device != device) continue;
        while (!font->texts.empty() && now - font->texts.back().drawnAt > kFramesTextKept)
            ForgetText(font, std::prev(font->texts.end()));
    }
}

// ---- Code pages -------------------------------------------------------------------------

const char* const kCodePageNames[2][2] = {{"CP936", "GBK"}, {"CP950", "BIG5"}};

// Converters are opened once per direction and code page; (iconv_t)-1 when unavailable.
// ShutdownText closes them.
iconv_t g_converters[2][2];
bool g_converterTried[2][2];

iconv_t Converter(CodePage cp, bool toUtf8) {
    int c = cp == CodePage::Big5 ? 1 : 0;
    int d = toUtf8 ? 0 : 1;
    iconv_t& cd = g_converters[c][d];
    if (!g_converterTried[c][d]) {
        g_converterTried[c][d] = true;
        cd = (iconv_t)-1;
        for (const char* name : kCodePageNames[c]) {
            cd = toUtf8 ? iconv_open("UTF-8", name) : iconv_open(name, "UTF-8");
            if (cd != (iconv_t)-1) break;
        }
    }
    return cd;
}

bool ConvertUnit(iconv_t cd, const char* unit, size_t length, std::string* out) {
    if (cd == (iconv_t)-1) return false;
    char buf[16];
    char* in = const_cast<char*>(unit);
    char* dst = buf;
    size_t inLeft = length;
    size_t outLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) == (size_t)-1 || inLeft != 0) return false;
    out->append(buf, dst - buf);
    return true;
}

// The whole characters among the first `count` bytes (stopping at a zero byte), as UTF-8.
// Bytes that form no character are left out; *clean tells whether any were.
std::string ToUtf8(CodePage cp, const char* bytes, int count, bool* clean) {
    std::string out;
    *clean = true;
    iconv_t cd = Converter(cp, true);
    int i = 0;
    while (i < count) {
        unsigned char b = (unsigned char)bytes[i];
        if (b == 0) break;
        if (b < 0x80) {
            out += (char)b;
            ++i;
        } else if (IsLeadByte(cp, b)) {
            if (i + 1 >= count) break;  // the count ends inside this character
            if (CharacterLength(cp, bytes + i, (size_t)(count - i)) == 2) {
                if (!ConvertUnit(cd, bytes + i, 2, &out)) *clean = false;
                i += 2;
            } else {
                *clean = false;  // a lead byte without its trail byte stands for nothing
                ++i;
            }
        } else {
            if (!ConvertUnit(cd, bytes + i, 1, &out)) *clean = false;  // 0x80 is the euro in CP936
            ++i;
        }
    }
    return out;
}

// Decodes one UTF-8 character at s[*i]; a malformed byte gives U+FFFD and is passed over.
uint32_t NextCodePoint(const std::string& s, size_t* i) {
    unsigned char b = (unsigned char)s[*i];
    int extra = 0;
    uint32_t cp = 0;
    if (b < 0x80) {
        ++*i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        cp = b & 0x07;
    } else {
        ++*i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if (*i + k >= s.size() || ((unsigned char)s[*i + k] & 0xC0) != 0x80) {
            ++*i;
            return 0xFFFD;
        }
        cp = (cp << 6) | ((unsigned char)s[*i + k] & 0x3F);
    }
    *i += 1 + extra;
    return cp;
}

void AppendUtf8(uint32_t cp, std::string* out) {
    if (cp < 0x80) {
        *out += (char)cp;
    } else if (cp < 0x800) {
        *out += (char)(0xC0 | (cp >> 6));
        *out += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out += (char)(0xE0 | (cp >> 12));
        *out += (char)(0x80 | ((cp >> 6) & 0x3F));
        *out += (char)(0x80 | (cp & 0x3F));
    } else {
        *out += (char)(0xF0 | (cp >> 18));
        *out += (char)(0x80 | ((cp >> 12) & 0x3F));
        *out += (char)(0x80 | ((cp >> 6) & 0x3F));
        *out += (char)(0x80 | (cp & 0x3F));
    }
}

// ---- Faces ------------------------------------------------------------------------------

struct FaceFile {
    std::string path;
    int index = 0;
};

// Fontconfig starts with the first font and ends in ShutdownText, as does SDL_ttf unless
// a font is still open then.
bool g_fcStarted = false;
bool g_fcOk = false;
int g_liveFonts = 0;  // made and not yet released

bool StartLibraries() {
    if (!g_fcStarted) {
        g_fcStarted = true;
        g_fcOk = FcInit() == FcTrue;
        // Every way out, an exit() from deep inside included, finishes them too.
        static bool atExit = std::atexit(ShutdownText) == 0;
        (void)atExit;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    return g_fcOk;
}

// The file fontconfig picks for a family name or, with lang, for a language. A language
// match counts only when the font really covers that language: fontconfig always answers.
bool MatchFace(const char* family, const char* lang, FaceFile* out) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    if (family) FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)family);
    if (lang) FcPatternAddString(pattern, FC_LANG, (const FcChar8*)lang);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool ok = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        ok = true;
        if (lang) {
            FcLangSet* langs = nullptr;
            ok = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs &&
                 FcLangSetHasLang(langs, (const FcChar8*)lang) != FcLangDifferentLang;
        }
        if (ok) {
            int index = 0;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            out->path = (const char*)file;
            out->index = index & 0xFFFF;  // the high bits name a variable-font instance
        }
    }
    FcPatternDestroy(match);
    return ok;
}

const char* CjkLanguage(CodePage cp) { return cp == CodePage::Big5 ? "zh-tw" : "zh-cn"; }

TTF_Font* OpenFace(const FaceFile& f, int pixelHeight) {
    // At SDL_ttf's default 72 dpi a point is a pixel, so this is the em height in pixels.
    return TTF_OpenFontIndex(f.path.c_str(), pixelHeight, f.index);
}

Font* MakeFont(Device* device, const char* familyUtf8, CodePage cp, int pixelHeight) {
    if (!StartLibraries()) return nullptr;
    if (pixelHeight < 0) pixelHeight = -pixelHeight;
    if (pixelHeight == 0) pixelHeight = 16;
    FaceFile faceFile, cjkFile;
    bool haveFace = familyUtf8 && *familyUtf8 && MatchFace(familyUtf8, nullptr, &faceFile);
    bool haveCjk = MatchFace(nullptr, CjkLanguage(cp), &cjkFile);
    TTF_Font* face = haveFace ? OpenFace(faceFile, pixelHeight) : nullptr;
    TTF_Font* cjk = nullptr;
    if (haveCjk && !(face && cjkFile.path == faceFile.path && cjkFile.index == faceFile.index))
        cjk = OpenFace(cjkFile, pixelHeight);
    if (!face) {
        face = cjk;
        cjk = nullptr;
    }
    if (!face) return nullptr;
    Font* font = new Font;
    ++g_liveFonts;
    font->device = device;
    font->contextSerial = GameGlContextSerial();
    font->face = face;
    font->cjk = cjk;
    int ascent = TTF_FontAscent(face);
    int descent = TTF_FontDescent(face);  // negative: below the baseline
    if (cjk) {
        ascent = std::max(ascent, TTF_FontAscent(cjk));
        descent = std::min(descent, TTF_FontDescent(cjk));
    }
    font->ascent = ascent;
    font->height = std::max(1, ascent - descent);
    return font;
}

// ---- Rendering --------------------------------------------------------------------------

// Lays out a UTF-8 line in runs of one font each and renders it white on transparent.
bool RenderLine(Font* font, const std::string& utf8, Picture* pic) {
    struct Run {
        TTF_Font* ttf;
        std::string text;
    };
    std::vector<Run> runs;
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = NextCodePoint(utf8, &i);
        if (cp < 0x20 || cp == 0x7F) continue;  // one line: control characters draw nothing
        TTF_Font* ttf = font->face;
        if (font->cjk && !TTF_GlyphIsProvided32(font->face, cp) &&
            TTF_GlyphIsProvided32(font->cjk, cp))
            ttf = font->cjk;
        if (runs.empty() || runs.back().ttf != ttf) runs.push_back({ttf, std::string()});
        AppendUtf8(cp, &runs.back().text);
    }
    std::vector<SDL_Surface*> surfaces;
    int width = 0;
    const SDL_Color white = {255, 255, 255, 255};
    for (const Run& run : runs) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(run.ttf, run.text.c_str(), white);
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        surfaces.push_back(rgba);
        if (rgba) width += rgba->w;
    }
    bool ok = width > 0;
    if (ok) {
        pic->width = width;
        pic->height = font->height;
        pic->rgba.assign((size_t)width * pic->height * 4, 0);
        for (size_t p = 0; p < pic->rgba.size(); p += 4)  // white under zero alpha: no dark fringes
            pic->rgba[p] = pic->rgba[p + 1] = pic->rgba[p + 2] = 255;
        int penX = 0;
        for (size_t r = 0; r < runs.size(); ++r) {
            SDL_Surface* s = surfaces[r];
            if (!s) continue;
            int top = font->ascent - TTF_FontAscent(runs[r].ttf);
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y) {
                int dy = top + y;
                if (dy < 0 || dy >= pic->height) continue;
                const uint8_t* src = (const uint8_t*)s->pixels + (size_t)y * s->pitch;
                uint8_t* dst = pic->rgba.data() + ((size_t)dy * width + penX) * 4;
                for (int x = 0; x < s->w; ++x) dst[x * 4 + 3] = std::max(dst[x * 4 + 3], src[x * 4 + 3]);
            }
            SDL_UnlockSurface(s);
            penX += s->w;
        }
    }
    for (SDL_Surface* s : surfaces)
        if (s) SDL_FreeSurface(s);
    return ok;
}

// The cached texture of a string, made on first use; nullptr when it shows nothing.
const CachedText* TextFor(Font* font, const char* bytes, int count) {
    std::string& key = font->lookup;
    key.assign(1, (char)g_textCodePage);
    key.append(bytes, count);
    const uint64_t now = font->device->PresentCount();
    auto it = font->byKey.find(key);
    if (it != font->byKey.end()) {
        font->texts.splice(font->texts.begin(), font->texts, it->second);
        it->second->drawnAt = now;
        return &*it->second;
    }
    CachedText entry;
    entry.key = key;
    entry.drawnAt = now;
    bool clean = true;
    Picture pic;
    if (RenderLine(font, ToUtf8(g_textCodePage, bytes, count, &clean), &pic)) {
        entry.width = pic.width;
        entry.texWidth = pic.width;
        entry.texHeight = pic.height;
        int maxWidth = font->device->MaxTextureWidth();
        if (maxWidth > 0 && entry.texWidth > maxWidth) {  // keep the left part of a very long line
            std::vector<uint8_t> cropped((size_t)maxWidth * pic.height * 4);
            for (int y = 0; y < pic.height; ++y)
                memcpy(&cropped[(size_t)y * maxWidth * 4], &pic.rgba[(size_t)y * pic.width * 4],
                       (size_t)maxWidth * 4);
            pic.rgba.swap(cropped);
            entry.texWidth = maxWidth;
        }
        int l = entry.texWidth, t = entry.texHeight, r = 0, b = 0;
        for (int y = 0; y < entry.texHeight; ++y)
            for (int x = 0; x < entry.texWidth; ++x)
                if (pic.rgba[((size_t)y * entry.texWidth + x) * 4 + 3] > 0) {
                    l = std::min(l, x);
                    t = std::min(t, y);
                    r = std::max(r, x + 1);
                    b = std::max(b, y + 1);
                }
        if (l < r) {
            entry.ink[0] = l;
            entry.ink[1] = t;
            entry.ink[2] = r;
            entry.ink[3] = b;
        }
        entry.texture = font->device->CreateQuadTexture(entry.texWidth, entry.texHeight, pic.rgba.data());
    }
    font->texts.push_front(std::move(entry));
    font->byKey[key] = font->texts.begin();
    while (font->texts.size() > kCachedTextsPerFont) ForgetText(font, std::prev(font->texts.end()));
    return &font->texts.front();
}

}  // namespace

void SetTextCodePage(CodePage cp) { g_textCodePage = cp; }

CodePage GetTextCodePage() { return g_textCodePage; }

Font* CreateGameFont(Device* device, const char* faceName, int pixelHeight) {
    std::string family;
    if (faceName) {
        bool clean = true;
        family = ToUtf8(g_textCodePage, faceName, (int)strlen(faceName), &clean);
    }
    Font* font = MakeFont(device, family.c_str(), g_textCodePage, pixelHeight);
    if (font && device) g_deviceFonts.push_back(font);
    return font;
}

void ReleaseGameFont(Font* font) {
    if (!font) return;
    g_deviceFonts.erase(std::remove(g_deviceFonts.begin(), g_deviceFonts.end(), font), g_deviceFonts.end());
    // The cached texts are the device's textures and go through it; a font that outlived its
    // device frees them without it (they were never the device's bound texture: the quad
    // draw binds them itself).
    const bool alive = GameGlContextAlive(font->contextSerial);
    if (alive && DeviceIsLive(font->device)) {
        for (CachedText& entry : font->texts)
            if (entry.texture) font->device->ReleaseTexture(entry.texture);
    } else {
        for (CachedText& entry : font->texts) DeleteTextureOutsideDevice(entry.texture, alive);
    }
    if (font->cjk) TTF_CloseFont(font->cjk);
    if (font->face) TTF_CloseFont(font->face);
    delete font;
    --g_liveFonts;
}

void DrawFontText(Font* font, const char* bytes, int byteCount, int left, int top, int right,
                  int bottom, TextAlign align, uint32_t argb) {
    if (!bytes) return;
    int count = byteCount < 0 ? (int)strlen(bytes) : byteCount;
    if (!font || !font->device || count == 0) {
        TraceText(bytes, count, left, top, argb);
        return;
    }
    const int traced = count;
    count = (int)strnlen(bytes, (size_t)count);  // nothing past a terminating zero is read
    ForgetUndrawnTexts(font->device);
    const CachedText* text = TextFor(font, bytes, count);
    int x = left;
    if (align == TextAlign::Center) x = left + (right - left - text->width) / 2;
    // The glyphs' pixels as the clip rectangle and the screen leave them.
    const int ink[4] = {std::max({x + text->ink[0], left, 0}), std::max({top + text->ink[1], top, 0}),
                        std::min({x + text->ink[2], right, Device::kWidth}),
                        std::min({top + text->ink[3], bottom, Device::kHeight})};
    const bool shows = text->texture && ink[0] < ink[2] && ink[1] < ink[3];
    TraceText(bytes, traced, left, top, argb, shows ? ink : nullptr);
    if (!text->texture) return;
    font->device->DrawScreenQuad(text->texture, x, top, text->texWidth, text->texHeight, left, top,
                                 right, bottom, argb);
}

bool CodePageToUtf8(CodePage cp, const char* bytes, int byteCount, char* out, int outSize) {
    if (!out || outSize <= 0) return false;
    out[0] = 0;
    if (!bytes) return false;
    int count = byteCount < 0 ? (int)strlen(bytes) : byteCount;
    bool clean = true;
    std::string s = ToUtf8(cp, bytes, count, &clean);
    size_t n = s.size();
    if (n + 1 > (size_t)outSize) {  // cut at a character boundary
        n = (size_t)outSize - 1;
        while (n > 0 && ((unsigned char)s[n] & 0xC0) == 0x80) --n;
        clean = false;
    }
    memcpy(out, s.data(), n);
    out[n] = 0;
    return clean;
}

bool Utf8ToCodePage(CodePage cp, const char* utf8, char* out, int outSize) {
    if (!out || outSize <= 0) return false;
    out[0] = 0;
    if (!utf8) return false;
    iconv_t cd = Converter(cp, false);
    if (cd == (iconv_t)-1) return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(utf8);
    size_t inLeft = strlen(utf8);
    char* dst = out;
    size_t outLeft = (size_t)outSize - 1;
    bool ok = iconv(cd, &in, &inLeft, &dst, &outLeft) != (size_t)-1 && inLeft == 0;
    *dst = 0;
    if (!ok) out[0] = 0;
    return ok;
}

namespace {
std::map<std::pair<int, int>, Font*> g_rasterFonts;  // RasterizeText's, by height and code page
}  // namespace

bool RasterizeText(const char* utf8, int pixelHeight, int* width, int* height,
                   unsigned char** rgba) {
    if (width) *width = 0;
    if (height) *height = 0;
    if (rgba) *rgba = nullptr;
    if (!utf8 || !width || !height || !rgba) return false;
    // The Simplified set's face with the CJK fallback of the running code page, kept per
    // height and code page for the whole run: the data generator renders many lines.
    Font*& font = g_rasterFonts[{pixelHeight, (int)g_textCodePage}];
    if (!font) font = MakeFont(nullptr, "Arial", g_textCodePage, pixelHeight);
    if (!font) return false;
    Picture pic;
    if (!RenderLine(font, utf8, &pic)) return false;
    *width = pic.width;
    *height = pic.height;
    *rgba = new unsigned char[pic.rgba.size()];
    memcpy(*rgba, pic.rgba.data(), pic.rgba.size());
    return true;
}

void ShutdownText() {
    for (auto& entry : g_rasterFonts) ReleaseGameFont(entry.second);
    g_rasterFonts.clear();
    for (int c = 0; c < 2; ++c) {
        for (int d = 0; d < 2; ++d) {
            if (g_converterTried[c][d] && g_converters[c][d] != (iconv_t)-1) iconv_close(g_converters[c][d]);
            g_converterTried[c][d] = false;
        }
    }
    // Every pattern is destroyed once its match is read, so nothing of fontconfig's is held.
    if (g_fcStarted) FcFini();
    g_fcStarted = g_fcOk = false;
    // A face still open needs SDL_ttf until its owner releases it.
    if (g_liveFonts == 0 && TTF_WasInit()) TTF_Quit();
}
