// The screens' shared pieces: the help button's one rectangle and its tooltip, the side
// strips' scroll and the sheets' make-once, free-and-empty pattern.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/page_file.h"
#include "core/screen_kit.h"
#include "frontend/side_strips.h"
#include "frontend/title_menu.h"
#include "platform/trace.h"
#include "tests/core_test_device.h"
#include "tests/test_globals.h"

namespace {

// Strictly inside (704, 753) by (33, 80), on every screen that shows the button.
TEST(ScreenKit, TheHelpButtonIsHitStrictlyInsideItsRectangle) {
    const struct {
        int x, y;
        bool on;
    } cases[] = {
        {705, 34, true},  {752, 79, true},  {728, 56, true},  {704, 56, false}, {753, 56, false},
        {728, 33, false}, {728, 80, false}, {703, 56, false}, {728, 81, false},
    };
    for (const auto& c : cases) {
        g_mouseX = c.x;
        g_mouseY = c.y;
        EXPECT_EQ(MouseOnHelpButton(), c.on) << c.x << " " << c.y;
    }
}

std::vector<std::string> TooltipDraws(int mouseX, int mouseY) {
    g_traceOn = true;
    TraceFramePresented();
    g_mouseX = mouseX;
    g_mouseY = mouseY;
    DrawHelpTooltip();
    TraceFramePresented();
    return TraceLastFrameDraws();
}

TEST(ScreenKit, TheTooltipIsRowZeroShadowedWhileTheCursorIsOnTheButton) {
    std::strcpy(g_helpButtonTexts[0], "Help");
    std::strcpy(g_helpButtonTexts[1], "Other");
    const std::vector<std::string> want = {"text Help at 696 84 colour ff000000",
                                           "text Help at 695 83 colour ffffffff"};
    EXPECT_EQ(TooltipDraws(720, 50), want);
    EXPECT_TRUE(TooltipDraws(704, 50).empty());
}

TEST(ScreenKit, TheStripsScrollAQuarterAFrameAndWrapAfterOneStrip) {
    PutBack sheet{g_menuSprites[kMenuSheetStrips]};
    g_menuSprites[kMenuSheetStrips] = nullptr;  // the scroll runs without the sheet too
    g_stripOffset = 0.0f;
    for (int frame = 1; frame <= 63; ++frame) DrawSideStrips();
    EXPECT_EQ(g_stripOffset, 15.75f);
    DrawSideStrips();  // 16 is above 15.75: back to 0
    EXPECT_EQ(g_stripOffset, 0.0f);
}

TEST(ScreenKit, ASheetIsMadeOnceAndFreedToAnEmptyPointer) {
    ScopedWorkDir data(VN_DATA_DIR);
    Sprite* a = nullptr;
    Sprite* b = nullptr;
    Sprite* first = MakeSheet(a, "UI\\ht.zef", 0xFF000000);
    // Stops here if loading failed, since two null pointers could make the next check pass without
    // proving anything.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MakeSheet(a, "UI\\cr.zef", 0xFF000000), first);  // a full pointer is kept
    MakeSheet(b, "UI\\cr.zef", 0xFF000000);
    // Takes the pointers' addresses, because the call must empty the caller's own variables.
    FreeSheets({&a, &b});
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    FreeSheet(a);  // an empty one is left empty
    EXPECT_EQ(a, nullptr);
}

}  // namespace
