// The record of undrawn frames: clears and draws are kept as commands and drawn when a
// present or a read needs them; what is released stays while a recorded command draws it.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/gfx_internal.h"

namespace {

Command& NewCommand(Device::State& s, Command::Kind kind) {
    Record& r = s.record;
    r.commands.emplace_back();
    Command& c = r.commands.back();
    c.kind = kind;
    c.serial = r.nextSerial++;
    c.lightIndex = r.lights.empty() ? 0 : (uint32_t)r.lights.size() - 1;
    return c;
}

// Frees what was released once no recorded command before its release remains.
void FreeDeferred(Device::State& s) {
    Record& r = s.record;
    if (r.deferred.empty()) return;
    uint64_t oldest = r.commands.empty() ? r.nextSerial : r.commands.front().serial;
    bool alive = Alive(s);
    size_t kept = 0;
    for (const Record::Deferred& d : r.deferred) {
        if (d.serial <= oldest) {
            if (d.texture) FreeTexture(d.texture, alive);
            if (d.buffer) FreeBuffer(s, d.buffer, alive);
        } else {
            r.deferred[kept++] = d;
        }
    }
    r.deferred.resize(kept);
}

}  // namespace

// Forgets the first n commands and the light sets only they used.
void DropCommands(Device::State& s, size_t n) {
    Record& r = s.record;
    if (n == 0) return;
    r.commands.erase(r.commands.begin(), r.commands.begin() + (ptrdiff_t)n);
    r.presented = r.presented > n ? r.presented - n : 0;
    if (r.commands.empty()) {
        r.lights.clear();
    } else {
        size_t firstLight = r.commands.front().lightIndex;
        if (firstLight > 0 && firstLight <= r.lights.size()) {
            r.lights.erase(r.lights.begin(), r.lights.begin() + (ptrdiff_t)firstLight);
            for (Command& c : r.commands) c.lightIndex -= (uint32_t)firstLight;
        }
    }
    FreeDeferred(s);
}

// Draws recorded commands from..n-1 into the framebuffer (the context is the device's).
void DrawCommands(Device::State& s, size_t from, size_t n) {
    Record& r = s.record;
    for (size_t i = from; i < n; ++i) {
        const Command& c = r.commands[i];
        switch (c.kind) {
        case Command::Clear: ClearNow(s, c.a, c.depth); break;
        case Command::Triangles: {
            // Redrawing a part, a draw that cannot reach it is left out (each draw takes its
            // states whole, so nothing later depends on this one having been made).
            if (s.clipOn && (c.box[0] >= s.clip[0] + s.clip[2] || c.box[2] <= s.clip[0] ||
                             kH - c.box[3] >= s.clip[1] + s.clip[3] || kH - c.box[1] <= s.clip[1]))
                break;
            const Record::Lights& l = r.lights[c.lightIndex];
            DrawTrianglesNow(s, c.state, l.set, l.serial, c.a, c.b);
            break;
        }
        case Command::Quad: DrawQuadNow(s, c.texture, c.quad, c.a); break;
        }
    }
}

// Draws the first n recorded commands and forgets them.
void DrawRecorded(Device* d, size_t n) {
    Device::State& s = *d->state;
    n = std::min(n, s.record.commands.size());
    if (n == 0) return;
    if (Use(d)) DrawCommands(s, 0, n);
    // The framebuffer no longer holds just the last frame drawn in full.
    s.shown.valid = false;
    s.unshownAll = true;
    DropCommands(s, n);
}

bool RecordDraws(const Record& r, const Texture* texture) {
    for (const Command& c : r.commands)
        if (c.texture == texture || (c.kind == Command::Triangles && c.state.texture == texture)) return true;
    return false;
}

void Device::Clear(uint32_t argb, float depth, uint32_t stencil) {
    (void)stencil;  // the device has no stencil buffer
    State& s = *state;
    // What was drawn after the last present is wiped before anyone sees it.
    Record& r = s.record;
    if (r.commands.size() > r.presented) {
        r.commands.resize(r.presented);
        if (r.commands.empty()) r.lights.clear();
    }
    Command& c = NewCommand(s, Command::Clear);
    c.a = argb;
    c.depth = depth;
}

void Device::ReleaseVertexBuffer(VertexBuffer* vb) {
    if (!vb) return;
    State& s = *state;
    if (s.draw.stream == vb) s.draw.stream = nullptr;
    // As a texture: kept only while an undrawn frame draws from it.
    for (const Command& c : s.record.commands) {
        if (c.kind == Command::Triangles && c.state.stream == vb) {
            s.record.deferred.push_back({s.record.nextSerial, nullptr, vb});
            return;
        }
    }
    FreeBuffer(s, vb, Alive(s));
}

void Device::DrawTriangleList(uint32_t startVertex, uint32_t triangleCount) {
    State& s = *state;
    const VertexBuffer* vb = s.draw.stream;
    if (!vb || triangleCount == 0 || !Alive(s)) return;
    // A range past the buffer's end draws nothing rather than reading beyond it.
    if (startVertex > vb->count || triangleCount > (vb->count - startVertex) / 3) return;
    Record& r = s.record;
    if (r.lights.empty() || r.lights.back().serial != s.lightSerial)
        r.lights.push_back({s.lightSerial, s.lights});
    Command& c = NewCommand(s, Command::Triangles);
    c.state = s.draw;
    c.a = startVertex;
    c.b = triangleCount;
    c.textureSerial = s.draw.texture ? s.draw.texture->serial : 0;
    c.streamSerial = vb->serial;
}

void Device::ReleaseTexture(Texture* texture) {
    if (!texture) return;
    State& s = *state;
    if (s.draw.texture == texture) s.draw.texture = nullptr;
    // Kept while an undrawn frame draws it; otherwise it goes now, so that a screen's art is
    // gone before the next screen's is made (their sum would be the run's peak).
    if (RecordDraws(s.record, texture)) {
        s.record.deferred.push_back({s.record.nextSerial, texture, nullptr});
        return;
    }
    FreeTexture(texture, Alive(s));
}

void Device::DrawScreenQuad(Texture* texture, int x, int y, int w, int h, int clipLeft, int clipTop,
                            int clipRight, int clipBottom, uint32_t argb) {
    State& s = *state;
    if (w <= 0 || h <= 0 || !Alive(s)) return;
    int cl = std::max(clipLeft, 0), ct = std::max(clipTop, 0);
    int cr = std::min(clipRight, kW), cb = std::min(clipBottom, kH);
    if (cl >= cr || ct >= cb) return;
    const int q[8] = {x, y, w, h, cl, ct, cr, cb};
    Command& c = NewCommand(s, Command::Quad);
    c.texture = texture;
    c.textureSerial = texture ? texture->serial : 0;
    memcpy(c.quad, q, sizeof q);
    c.a = argb;
}

bool Device::ReadFramePixels(std::vector<uint8_t>* rgb) const {
    if (!rgb || !Alive(*state)) return false;
    // The last presented frame, if it was only recorded, is drawn now; with pixels on, also
    // what was drawn after it, as the framebuffer holds it.
    const Record& r = state->record;
    DrawRecorded(const_cast<Device*>(this), state->pixelsOn ? r.commands.size() : r.presented);
    if (!Use(this)) return false;
    ApplyScissor(state->gl, false, 0, 0, 0, 0);
    constexpr size_t kRow = (size_t)kW * 3;
    rgb->resize(kRow * kH);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, rgb->data());
    // GL's rows run bottom to top.
    uint8_t tmp[kRow];
    for (int y = 0; y < kH / 2; ++y) {
        uint8_t* a = rgb->data() + kRow * (size_t)y;
        uint8_t* b = rgb->data() + kRow * (size_t)(kH - 1 - y);
        memcpy(tmp, a, kRow);
        memcpy(a, b, kRow);
        memcpy(b, tmp, kRow);
    }
    return true;
}

void Device::SetPixelsOn(bool on) {
    State& s = *state;
    if (s.pixelsOn == on) return;
    // Whatever was recorded is drawn, so the framebuffer holds the picture so far.
    if (on) DrawRecorded(this, s.record.commands.size());
    s.pixelsOn = on;
}

bool Device::PixelsOn() const { return state->pixelsOn; }
