// The page box and the location caption of the dialogue scenes.
#include "story/dialogue_page.h"

#include "core/app.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "core/text.h"
#include "core/tokens.h"
#include "story/dialogue_scene.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr int kCaptionPictures = 4;

}  // namespace

void DrawDialoguePage() {
    const int p = g_dialoguePage;
    if (p < 0 || p >= kDialogueRows) return;
    const int n = g_dialogueLineCount[p];
    if (n < 1 || n > 3) return;
    // The page's own line comes last and is typed; the ones above it stand whole. A count
    // that reaches before the first line shows only the lines that exist.
    for (int k = 0; k < n; ++k) {
        const int row = p - (n - 1) + k;
        if (row < 0) continue;
        DrawDialogueText(g_dialogueText[row], kDialogueTextX, kDialogueRowY[k], kBlack, row == p);
    }
}

void DrawLocationCaption(const CaptionSpan* spans, int count) {
    if (!g_locationPictures) return;
    g_locationPictures->SetPosition(0.0f, 7.0f, -73.0f);
    for (int i = 0; i < count; ++i) {
        const CaptionSpan& s = spans[i];
        if (g_dialoguePage < s.firstPage || g_dialoguePage > s.lastPage) continue;
        g_locationPictures->DrawBlendedFrame(g_device, false, s.picture);
        if (s.picture < 0 || s.picture >= kCaptionPictures) continue;
        DrawTextCentered(g_storyCaptions[s.picture], -10, 38, kBlack, g_fonts[kFontText40]);
        DrawTextCentered(g_storyCaptions[s.picture], -10, 37, kYellow, g_fonts[kFontText40]);
    }
}
