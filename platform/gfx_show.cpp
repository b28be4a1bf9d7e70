// Present and show: a presented frame waits for the next frame's start to reach the window,
// where it is scaled in, copied in part by part, or read back and handed to X.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/gfx_internal.h"
#include "platform/gl_window.h"
#include "platform/trace.h"
#include "platform/window.h"

namespace {

// A presented frame waits for the next frame's start to be shown, unless none was shown for
// this long (almost two frames).
constexpr uint32_t kShowAtOnceAfterMs = 40;

// A frame's undrawn commands are drawn anyway once this many pile up without a clear.
constexpr size_t kMaxRecordedCommands = 20000;

using Pixels4 = uint32_t __attribute__((vector_size(16)));

// GL's red-first bytes as X's blue-first pixels, and back.
inline uint32_t RedBlueSwapped(uint32_t p) { return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu); }
inline Pixels4 RedBlueSwapped(Pixels4 p) { return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu); }

// Rows a and b of n pixels change places, each with red and blue swapped (a == b: in place).
void SwapRowsRedBlue(uint32_t* a, uint32_t* b, int n) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        Pixels4 pa, pb;
        memcpy(&pa, a + x, sizeof pa);
        memcpy(&pb, b + x, sizeof pb);
        pa = RedBlueSwapped(pa);
        pb = RedBlueSwapped(pb);
        memcpy(a + x, &pb, sizeof pb);
        memcpy(b + x, &pa, sizeof pa);
    }
    for (; x < n; ++x) {
        const uint32_t pa = a[x], pb = b[x];
        a[x] = RedBlueSwapped(pb);
        b[x] = RedBlueSwapped(pa);
    }
}

// Reads the parts drawn since the last show (or the whole picture, after an exposure too)
// from the offscreen buffer straight into the window's picture, at their own places, and
// hands them to X. A read in the buffer's own byte order is a plain copy; the rows arrive
// bottom up and are turned in place.
void ShowByPicture(Device::State& s) {
    const unsigned exposures = GameWindowExposures();
    std::vector<Box> parts;
    if (s.unshownAll || exposures != s.exposures) parts.push_back(kScreen);
    else parts.swap(s.unshown);
    s.exposures = exposures;
    s.unshown.clear();
    s.unshownAll = false;
    g_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, kW);
    for (const Box& b : parts) {
        const Box c = ClampToScreen(b);
        const int w = c.right - c.left, h = c.bottom - c.top;
        if (w <= 0 || h <= 0) continue;
        glReadPixels(c.left, kH - c.bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s.picture->Row(c.top) + c.left);
        for (int i = 0, j = h - 1; i <= j; ++i, --j)
            SwapRowsRedBlue(s.picture->Row(c.top + i) + c.left, s.picture->Row(c.top + j) + c.left, w);
        s.picture->Put(c.left, c.top, w, h);
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    s.picture->Finish();
}

}  // namespace

void Device::Present() {
    State& s = *state;
    ++s.presents;
    FreeSpareQuadPages(s);
    if (!s.pixelsOn) {
        Record& r = s.record;
        r.presented = r.commands.size();
        // Nothing before the presented frame's last clear can show again.
        size_t lastClear = 0;
        for (size_t i = r.presented; i-- > 0;) {
            if (r.commands[i].kind == Command::Clear) {
                lastClear = i;
                break;
            }
        }
        DropCommands(s, lastClear);
        if (r.commands.size() > kMaxRecordedCommands) DrawRecorded(this, r.presented);
        TraceFramePresented();
        return;
    }
    // A frame still waiting to be shown goes first: this one is drawn over it.
    if (s.frameQueued) ShowQueuedFrame();
    s.record.presented = s.record.commands.size();
    DrawPresentedFrame(this);
    if (Use(this)) {
        // Headless, nobody sees the window: the frame stays in the offscreen buffer. In a
        // window it is shown when the next frame begins (ShowQueuedFrame), so frames reach
        // the screen as evenly spaced as frames begin, whatever each took to draw.
        glFlush();
        s.frameQueued = !IsHeadless();
        // With no frame shown lately (the first, or one after a long load) there is no pace
        // to keep: shown at once.
        if (s.frameQueued && (!s.everShown || TimeGetTime() - s.lastShownMs > kShowAtOnceAfterMs)) ShowQueuedFrame();
    }
    TraceFramePresented();
}

uint64_t Device::PresentCount() const { return state->presents; }

void Device::ShowQueuedFrame() {
    State& s = *state;
    if (!s.frameQueued) return;
    s.frameQueued = false;
    s.everShown = true;
    s.lastShownMs = TimeGetTime();
    if (!Use(this)) return;
    SDL_Window* w = GameSdlWindow();
    int dw = kW, dh = kH;
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (s.picture && dw == kW && dh == kH) {
        ShowByPicture(s);
        return;
    }
    if (s.picture) {
        // No longer one to one: scaled through GL from now on.
        s.picture.reset();
        s.unshownAll = true;
    }
    if (s.direct) {
        SDL_GL_SwapWindow(w);
        s.shownSize[0] = dw;
        s.shownSize[1] = dh;
        // A window that no longer shows the picture one to one needs it scaled from the
        // offscreen buffer from the next frame on.
        if (dw != kW || dh != kH) {
            s.backBufferKept = s.direct = false;
            s.shown.valid = false;
            s.unshownAll = true;
            BindTarget(s);
        }
        return;
    }
    int lx, ly, lw, lh;
    LetterboxRect(dw, dh, &lx, &ly, &lw, &lh);
    ApplyScissor(s.gl, false, 0, 0, 0, 0);
    g_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    g_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // One to one into a back buffer that kept the last show (of the same size): only what
    // was drawn since.
    const bool sameSize = dw == s.shownSize[0] && dh == s.shownSize[1];
    s.shownSize[0] = dw;
    s.shownSize[1] = dh;
    const bool partly = s.backBufferKept && dw == kW && dh == kH && sameSize && !s.unshownAll;
    s.unshownAll = false;
    if (partly) {
        for (const Box& b : s.unshown)
            g_gl.blitFramebuffer(b.left, kH - b.bottom, b.right, kH - b.top, b.left, kH - b.bottom, b.right, kH - b.top,
                                 GL_COLOR_BUFFER_BIT, GL_NEAREST);
        s.unshown.clear();
        SDL_GL_SwapWindow(w);
        g_gl.bindFramebuffer(GL_FRAMEBUFFER, s.fbo);
        return;
    }
    s.unshown.clear();
    // Bars only where the picture leaves some.
    if (lw != dw || lh != dh) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    g_gl.blitFramebuffer(0, 0, kW, kH, lx, ly, lx + lw, ly + lh, GL_COLOR_BUFFER_BIT,
                         (lw == kW && lh == kH) ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(w);
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, s.fbo);
}

bool Device::ShowsThroughX() const { return state->picture != nullptr; }

namespace {

// A renderer that draws on the CPU into a back buffer of its own and copies it out on swap.
bool SoftwareRasteriser() {
    const char* r = (const char*)glGetString(GL_RENDERER);
    return r && (strstr(r, "llvmpipe") || strstr(r, "softpipe") || strstr(r, "Software Rasterizer"));
}

}  // namespace

bool BackBufferKeptOneToOne() {
    if (IsHeadless() || !GameSdlWindow() || !SoftwareRasteriser()) return false;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(GameSdlWindow(), &dw, &dh);
    return dw == kW && dh == kH;
}
