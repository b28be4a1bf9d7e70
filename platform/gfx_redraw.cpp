// A presented frame drawn only where it differs from the frame on show, each changed part
// started from the kept picture of the frame's unchanged first commands.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/gfx_internal.h"

namespace {

// The pixels a command can touch, as far as can be told cheaply: a quad's clipped rectangle,
// a small buffer's projected corners; anything else may touch any pixel.
Box BoxOf(const Command& c) {
    switch (c.kind) {
    case Command::Clear: return kScreen;
    case Command::Quad: {
        Box b = {std::max(c.quad[0], c.quad[4]), std::max(c.quad[1], c.quad[5]),
                 std::min(c.quad[0] + c.quad[2], c.quad[6]), std::min(c.quad[1] + c.quad[3], c.quad[7])};
        if (b.left >= b.right || b.top >= b.bottom) return {0, 0, 0, 0};
        return b;
    }
    case Command::Triangles: break;
    }
    const DrawState& d = c.state;
    if (!d.stream || d.stream->copy.empty()) return kScreen;
    // A sprite touches only the pixels where its picture has anything.
    QuadMap q;
    Box content;
    if (MapQuad(d, c.a, c.b, &q) && ContentBox(q, &content)) return content;
    Box b;
    QuadScreenBox(d, &b);
    return b;
}

bool SameMatrix(const Matrix& a, const Matrix& b) { return Same(&a, &b, sizeof(Matrix)); }

bool SameDrawState(const DrawState& a, const DrawState& b) {
    return SameMatrix(a.world, b.world) && SameMatrix(a.view, b.view) && SameMatrix(a.projection, b.projection) &&
           Same(&a.material, &b.material, sizeof(Material)) && a.lighting == b.lighting &&
           a.specular == b.specular && a.colorOp == b.colorOp && a.alphaOp == b.alphaOp &&
           a.minFilter == b.minFilter && a.magFilter == b.magFilter && a.mipFilter == b.mipFilter &&
           a.clampU == b.clampU && a.cull == b.cull && a.fill == b.fill && a.depthTest == b.depthTest &&
           a.alphaBlend == b.alphaBlend && a.blendSrc == b.blendSrc && a.blendDst == b.blendDst &&
           a.alphaTest == b.alphaTest && a.alphaRef == b.alphaRef && a.dither == b.dither &&
           a.ambient == b.ambient;
}

bool SameLights(const LightSet& a, const LightSet& b) {
    for (int i = 0; i < 8; ++i) {
        if (a.on[i] != b.on[i]) return false;
        if (a.on[i] && !Same(&a.lights[i], &b.lights[i], sizeof(Light))) return false;
    }
    return true;
}

// Whether two commands draw the same pixels (textures and buffers never change their
// contents, so the same serials mean the same pictures).
bool SameCommand(const Command& a, const std::vector<Record::Lights>& aLights, const Command& b,
                 const std::vector<Record::Lights>& bLights) {
    if (a.kind != b.kind || a.a != b.a || a.b != b.b) return false;
    switch (a.kind) {
    case Command::Clear: return a.depth == b.depth;
    case Command::Quad: return a.textureSerial == b.textureSerial && Same(a.quad, b.quad, sizeof a.quad);
    case Command::Triangles:
        return a.textureSerial == b.textureSerial && a.streamSerial == b.streamSerial &&
               SameDrawState(a.state, b.state) &&
               (!a.state.lighting || SameLights(aLights[a.lightIndex].set, bLights[b.lightIndex].set));
    }
    return false;
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Box Union(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The parts of the screen where the first n commands draw something else than the frame
// on show; false when the whole frame must be drawn. An empty list: nothing changed.
// *same is how many of the first commands are unchanged.
bool ChangedParts(const ShownFrame& shown, const Record& r, size_t n, std::vector<Box>* parts, size_t* same) {
    parts->clear();
    *same = 0;
    // Frames that start from a clear depend on nothing drawn before them.
    if (!shown.valid || shown.commands.size() != n || n == 0) return false;
    if (shown.commands[0].kind != Command::Clear || r.commands[0].kind != Command::Clear) return false;
    auto add = [&](Box b) {
        if (b.Area() <= 0) return;
        // Parts that meet become one; what they join may meet others in turn.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < parts->size(); ++i) {
                if (Overlap((*parts)[i], b)) {
                    b = Union((*parts)[i], b);
                    parts->erase(parts->begin() + (ptrdiff_t)i);
                    merged = true;
                    break;
                }
            }
        }
        parts->push_back(b);
    };
    bool allSame = true;
    for (size_t i = 0; i < n; ++i) {
        const Command& was = shown.commands[i];
        const Command& now = r.commands[i];
        if (SameCommand(was, shown.lights, now, r.lights)) {
            *same += allSame;
            continue;
        }
        allSame = false;
        add({was.box[0], was.box[1], was.box[2], was.box[3]});
        add({now.box[0], now.box[1], now.box[2], now.box[3]});
    }
    // Many small parts or most of the screen: one pass over everything costs less.
    int64_t area = 0;
    for (const Box& b : *parts) area += b.Area();
    return parts->size() <= 8 && area * 10 < kScreen.Area() * 6;
}

// ---- The picture of a frame's unchanged first commands -------------------------------------

GLuint TargetFbo(const Device::State& s) { return s.direct ? 0 : s.fbo; }

}  // namespace

void BindTarget(const Device::State& s) { g_gl.bindFramebuffer(GL_FRAMEBUFFER, TargetFbo(s)); }

void FreePrefixBuffers(PrefixPicture& p, bool glAlive) {
    if (glAlive && p.fbo) {
        g_gl.deleteFramebuffers(1, &p.fbo);
        g_gl.deleteRenderbuffers(1, &p.color);
        g_gl.deleteRenderbuffers(1, &p.depth);
    }
    p.fbo = p.color = p.depth = 0;
    p.valid = false;
    p.commands.clear();
    p.lights.clear();
}

namespace {

// Buffers with the formats of the device's framebuffer, so what a copy brings back is
// exactly what drawing there would have left, and the copy is a plain memory copy.
bool MakePrefixBuffers(Device::State& s) {
    PrefixPicture& p = s.prefix;
    if (p.fbo) return true;
    if (p.failed || s.direct) return false;
    p.failed = true;  // until the buffers are made
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    g_gl.genRenderbuffers(1, &p.color);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, p.color);
    g_gl.renderbufferStorage(GL_RENDERBUFFER, kColorFormat, kW, kH);
    g_gl.genRenderbuffers(1, &p.depth);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, p.depth);
    g_gl.renderbufferStorage(GL_RENDERBUFFER, kDepthFormat, kW, kH);
    g_gl.genFramebuffers(1, &p.fbo);
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, p.color);
    g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, p.depth);
    const bool complete = g_gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    BindTarget(s);
    if (!complete || glGetError() != GL_NO_ERROR) {
        FreePrefixBuffers(p, true);
        return false;
    }
    p.failed = false;
    return true;
}

// Whether the picture holds what the frame's first commands draw.
bool PrefixMatches(const PrefixPicture& p, const Record& r, size_t same) {
    if (!p.valid || p.commands.empty() || p.commands.size() > same) return false;
    for (size_t i = 0; i < p.commands.size(); ++i)
        if (!SameCommand(p.commands[i], p.lights, r.commands[i], r.lights)) return false;
    return true;
}

// How many of the frame's first commands the changed parts can start from the picture of
// (0: none), given that the first `same` are as in the frame on show. The picture is made
// anew, whole, once the same count of first commands has stayed unchanged for two frames in
// a row and it holds fewer of them.
size_t PrefixToStartFrom(Device::State& s, size_t same) {
    PrefixPicture& p = s.prefix;
    const Record& r = s.record;
    const bool stable = same == p.lastSame;
    p.lastSame = same;
    const bool matches = PrefixMatches(p, r, same);
    if (matches && (p.commands.size() == same || !stable)) return p.commands.size();
    if (!stable || same == 0 || !MakePrefixBuffers(s)) return matches ? p.commands.size() : 0;
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    s.clipOn = false;
    DrawCommands(s, 0, same);
    BindTarget(s);
    p.commands.assign(r.commands.begin(), r.commands.begin() + (ptrdiff_t)same);
    p.lights = r.lights;
    p.valid = true;
    return same;
}

// Puts the picture's pixels (colour and depth) back in one part of the framebuffer.
void CopyFromPrefix(Device::State& s, const Box& b) {
    // A copy obeys the scissor, and the rasteriser copies memory only without one.
    ApplyScissor(s.gl, false, 0, 0, 0, 0);
    g_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, s.prefix.fbo);
    g_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, TargetFbo(s));
    const int y0 = kH - b.bottom, y1 = kH - b.top;
    g_gl.blitFramebuffer(b.left, y0, b.right, y1, b.left, y0, b.right, y1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                         GL_NEAREST);
    BindTarget(s);
    ++s.prefix.copies;
}

}  // namespace

// Draws the frame just presented (the first `presented` commands): only the parts where it
// differs from the frame on show, each under its own scissor, or all of it.
void DrawPresentedFrame(Device* d) {
    Device::State& s = *d->state;
    Record& r = s.record;
    const size_t n = std::min(r.presented, r.commands.size());
    if (n == 0) return;  // nothing drawn since the last present: the picture stands
    if (!Use(d)) {
        s.shown.valid = false;
        DropCommands(s, n);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        Box b = BoxOf(r.commands[i]);
        memcpy(r.commands[i].box, &b, sizeof r.commands[i].box);
    }
    // Into the window's buffer or the offscreen one, by how the last frames were drawn.
    constexpr int kFramesBeforeSwitching = 8;
    if (s.backBufferKept && (s.direct ? s.partsRun : s.wholeRun) >= kFramesBeforeSwitching) {
        s.direct = !s.direct;
        s.wholeRun = s.partsRun = 0;
        s.shown.valid = false;  // the new buffer does not hold the frame on show
        s.unshownAll = true;
        s.unshown.clear();
        BindTarget(s);
    }
    std::vector<Box> parts;
    size_t same = 0;
    if (!s.shortcuts || !ChangedParts(s.shown, r, n, &parts, &same)) {
        DrawCommands(s, 0, n);
        s.prefix.lastSame = same;
        s.unshownAll = true;
        ++s.wholeRun;
        s.partsRun = 0;
    } else if (!parts.empty()) {
        ++s.partsRun;
        s.wholeRun = 0;
        if (((s.backBufferKept && !s.direct) || s.picture) && !s.unshownAll) {
            s.unshown.insert(s.unshown.end(), parts.begin(), parts.end());
            // Many parts: the whole picture is copied at the next show.
            if (s.unshown.size() > 16) {
                s.unshown.clear();
                s.unshownAll = true;
            }
        }
        const size_t from = PrefixToStartFrom(s, same);
        for (const Box& b : parts) {
            if (from > 0) CopyFromPrefix(s, b);
            s.clipOn = true;
            s.clip[0] = b.left;
            s.clip[1] = kH - b.bottom;
            s.clip[2] = b.right - b.left;
            s.clip[3] = b.bottom - b.top;
            DrawCommands(s, from, n);
        }
        s.clipOn = false;
    }
    s.shown.commands.assign(r.commands.begin(), r.commands.begin() + (ptrdiff_t)n);
    s.shown.lights = r.lights;
    s.shown.valid = true;
    DropCommands(s, n);
}

int Device::PartsStartedFromPrefix() const { return state->prefix.copies; }
