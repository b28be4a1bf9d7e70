// The LAN records to and from bytes, and the receivers' checks of what a peer sent.
#include "lan/lan_messages.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "data/characters.h"
#include "data/rosters.h"

// The wire layout, field by field: the records keep it exactly, so offsetof gives each
// field's place in the bytes.
#define VN_AT(T, f, at) static_assert(offsetof(T, f) == (at), #T "." #f " is off its place")
// Standard layout is what lets offsetof be relied on here. The size check covers what the offset
// checks cannot see: a field or padding added after the last one. Ten four-byte indices make the
// 40 bytes.
static_assert(std::is_standard_layout_v<LineupMessage> && sizeof(LineupMessage) == kLineupMessageBytes);
VN_AT(LineupMessage, lineup, 0);

static_assert(std::is_standard_layout_v<LobbyStateMessage> &&
              sizeof(LobbyStateMessage) == kLobbyStateMessageBytes);
VN_AT(LobbyStateMessage, start, 0);
// One byte of start and three of filler put the line-up at 4, a multiple of the four bytes an
// int32_t aligns to.
VN_AT(LobbyStateMessage, lineup, 4);

static_assert(std::is_standard_layout_v<ArrangementMessage> &&
              sizeof(ArrangementMessage) == kArrangementMessageBytes);
VN_AT(ArrangementMessage, lineupReady, 0);
VN_AT(ArrangementMessage, loadReady, 1);
VN_AT(ArrangementMessage, lineup, 4);
VN_AT(ArrangementMessage, formation, 44);
VN_AT(ArrangementMessage, phase, 48);

static_assert(std::is_standard_layout_v<SnapshotMessage> && sizeof(SnapshotMessage) == kSnapshotMessageBytes);
VN_AT(SnapshotMessage, nextToken, 0);
VN_AT(SnapshotMessage, camera, 4);
// The camera's six floats fill bytes 4 to 27. Each per-player array of four-byte values then takes
// 12 * 4 = 48 bytes, so the next one starts at 28 + 48 = 76.
VN_AT(SnapshotMessage, footballerX, 28);
VN_AT(SnapshotMessage, footballerZ, 76);
VN_AT(SnapshotMessage, footballerFacing, 124);
VN_AT(SnapshotMessage, footballerFrame, 172);
VN_AT(SnapshotMessage, hp, 220);
VN_AT(SnapshotMessage, mp, 268);
VN_AT(SnapshotMessage, markerX, 316);
VN_AT(SnapshotMessage, markerZ, 320);
VN_AT(SnapshotMessage, ballPosition, 324);
VN_AT(SnapshotMessage, ballRotation, 336);
VN_AT(SnapshotMessage, ballFrame, 348);
VN_AT(SnapshotMessage, ballFree, 352);
VN_AT(SnapshotMessage, ballOwner, 356);
VN_AT(SnapshotMessage, ballShadowRotation, 360);
VN_AT(SnapshotMessage, emotion, 364);
VN_AT(SnapshotMessage, skillReady, 412);
// skillReady holds single bytes, so its twelve entries end at 412 + 12 = 424, where the one-byte
// flags follow without filler.
VN_AT(SnapshotMessage, restartPending, 424);
VN_AT(SnapshotMessage, restartEndLine, 425);
VN_AT(SnapshotMessage, duelFrozen, 426);
VN_AT(SnapshotMessage, duelActive, 427);
VN_AT(SnapshotMessage, actionRunning, 428);
VN_AT(SnapshotMessage, actionActor, 432);
VN_AT(SnapshotMessage, specialActive, 436);
VN_AT(SnapshotMessage, actionEffect, 440);
VN_AT(SnapshotMessage, cutInStarted, 444);
VN_AT(SnapshotMessage, cutInShowsKeeper, 446);
VN_AT(SnapshotMessage, specialShooter, 448);
VN_AT(SnapshotMessage, specialShotId, 452);
VN_AT(SnapshotMessage, specialSaveArmed, 456);
VN_AT(SnapshotMessage, duelKeeper, 460);
VN_AT(SnapshotMessage, keeperSkillId, 464);
VN_AT(SnapshotMessage, minutes, 468);
VN_AT(SnapshotMessage, seconds, 472);
VN_AT(SnapshotMessage, goalsA, 476);
VN_AT(SnapshotMessage, goalsB, 480);
VN_AT(SnapshotMessage, duelGauge, 484);
VN_AT(SnapshotMessage, goalScored, 496);
VN_AT(SnapshotMessage, scorer, 500);

static_assert(std::is_standard_layout_v<InputMessage> && sizeof(InputMessage) == kInputMessageBytes);
VN_AT(InputMessage, player, 0);
VN_AT(InputMessage, actionRequest, 4);
VN_AT(InputMessage, inputAngle, 8);
VN_AT(InputMessage, moving, 12);
VN_AT(InputMessage, vPressed, 13);
VN_AT(InputMessage, xPressed, 14);
VN_AT(InputMessage, cPressed, 15);
VN_AT(InputMessage, enterPressed, 16);
// The five flag bytes occupy 12 to 16 and the filler 17 to 19, which brings the next int32_t to
// 20.
VN_AT(InputMessage, passTarget, 20);
VN_AT(InputMessage, duelBonus, 24);
#undef VN_AT

// The message header has its own line-up length. The build stops here if it and the roster's
// length drift apart.
static_assert(kLanLineupSize == kRosterSize);

namespace {

// Floats travel as their raw 32 bits, so the value survives only if float is the IEEE
// single-precision format.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

// Shifting the value, instead of copying its memory, gives the same bytes on a machine of either
// byte order and needs no alignment of `at`: 0x01020304 is stored as 04 03 02 01.
void PutU32(uint8_t* at, uint32_t v) {
    for (int k = 0; k < 4; ++k) at[k] = (uint8_t)(v >> (8 * k));
}
// Each byte is widened to unsigned before its shift. Left as a promoted int, a top byte of 128 or
// more shifted by 24 would run into the sign bit.
uint32_t GetU32(const uint8_t* at) {
    return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

// One writer and one reader serve every record: each names its fields once, in the
// record's own order, for both directions.
struct Writer {
    uint8_t* out;
    void operator()(size_t at, const uint8_t& v) const { out[at] = v; }
    // The cast wraps modulo 2^32, so -1 travels as four FF bytes and the reader's cast back yields
    // -1 again.
    void operator()(size_t at, const int32_t& v) const { PutU32(out + at, (uint32_t)v); }
    // The bits are copied, not converted, so NaN and infinity cross the wire unchanged; the Accept
    // checks look for them after decoding.
    void operator()(size_t at, const float& v) const {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        PutU32(out + at, bits);
    }
    // Hands each element to the overload for its type, stepping by the element's size: hp[2] goes
    // to 220 + 2 * 4 = 228, while skillReady[3] goes to 412 + 3 = 415.
    template <typename E, size_t N>
    void operator()(size_t at, const E (&a)[N]) const {
        for (size_t i = 0; i < N; ++i) (*this)(at + i * sizeof(E), a[i]);
    }
};

// Mirror of Writer with the same call shape, taking its fields by mutable reference. It knows no
// buffer length, so the whole record must be present at `in`.
struct Reader {
    const uint8_t* in;
    void operator()(size_t at, uint8_t& v) const { v = in[at]; }
    void operator()(size_t at, int32_t& v) const { v = (int32_t)GetU32(in + at); }
    void operator()(size_t at, float& v) const {
        const uint32_t bits = GetU32(in + at);
        std::memcpy(&v, &bits, 4);
    }
    template <typename E, size_t N>
    void operator()(size_t at, E (&a)[N]) const {
        for (size_t i = 0; i < N; ++i) (*this)(at + i * sizeof(E), a[i]);
    }
};

// Expands to one call of `io` with the field's offset and the field itself, so it works only where
// `m`, `io` and `M` are in scope. M is const while encoding, and the qualifier is stripped to name
// the plain record.
#define VN_F(f) io(offsetof(std::remove_cvref_t<M>, f), m.f)

// The last parameter is a null pointer that is never read; its type alone picks the overload. M
// itself is deduced, so one body serves the const record being written and the mutable one being
// read.
template <typename M, typename IO>
void Fields(M& m, const IO& io, LineupMessage*) {
    VN_F(lineup);
}
template <typename M, typename IO>
void Fields(M& m, const IO& io, LobbyStateMessage*) {
    VN_F(start);
    VN_F(lineup);
}
template <typename M, typename IO>
void Fields(M& m, const IO& io, ArrangementMessage*) {
    VN_F(lineupReady);
    VN_F(loadReady);
    VN_F(lineup);
    VN_F(formation);
    VN_F(phase);
}
// A field missing from this list still compiles but arrives as zero, because both directions start
// from zeroed storage. A new field therefore needs its line here, its offset check above and,
// where its values are limited, a test in AcceptSnapshotMessage.
template <typename M, typename IO>
void Fields(M& m, const IO& io, SnapshotMessage*) {
    VN_F(nextToken);
    VN_F(camera);
    VN_F(footballerX);
    VN_F(footballerZ);
    VN_F(footballerFacing);
    VN_F(footballerFrame);
    VN_F(hp);
    VN_F(mp);
    VN_F(markerX);
    VN_F(markerZ);
    VN_F(ballPosition);
    VN_F(ballRotation);
    VN_F(ballFrame);
    VN_F(ballFree);
    VN_F(ballOwner);
    VN_F(ballShadowRotation);
    VN_F(emotion);
    VN_F(skillReady);
    VN_F(restartPending);
    VN_F(restartEndLine);
    VN_F(duelFrozen);
    VN_F(duelActive);
    VN_F(actionRunning);
    VN_F(actionActor);
    VN_F(specialActive);
    VN_F(actionEffect);
    VN_F(cutInStarted);
    VN_F(cutInShowsKeeper);
    VN_F(specialShooter);
    VN_F(specialShotId);
    VN_F(specialSaveArmed);
    VN_F(duelKeeper);
    VN_F(keeperSkillId);
    VN_F(minutes);
    VN_F(seconds);
    VN_F(goalsA);
    VN_F(goalsB);
    VN_F(duelGauge);
    VN_F(goalScored);
    VN_F(scorer);
}
template <typename M, typename IO>
void Fields(M& m, const IO& io, InputMessage*) {
    VN_F(player);
    VN_F(actionRequest);
    VN_F(inputAngle);
    VN_F(moving);
    VN_F(vPressed);
    VN_F(xPressed);
    VN_F(cPressed);
    VN_F(enterPressed);
    VN_F(passTarget);
    VN_F(duelBonus);
}
#undef VN_F

template <typename M>
void Encode(const M& m, uint8_t* out) {
    // Fields never names the filler, so without this its bytes would carry whatever the buffer
    // held before. sizeof(M) equals the wire size by the assertions above.
    std::memset(out, 0, sizeof(M));
    Fields(m, Writer{out}, (std::remove_cv_t<M>*)nullptr);
}
template <typename M>
M Decode(const uint8_t* in) {
    // Value-initialising zeroes the filler, which the reader does not touch.
    M m{};
    Fields(m, Reader{in}, (M*)nullptr);
    return m;
}

// Both ends are included; if hi is below lo, nothing passes.
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Each entry is tested by itself, so a character that appears twice passes. The array reference
// fixes the length at compile time.
bool LineupInRange(const int32_t (&lineup)[kLanLineupSize]) {
    for (int32_t c : lineup)
        if (!InRange(c, 0, kCharacterCount - 1)) return false;
    return true;
}

// One NaN or infinity fails the whole array.
template <size_t N>
bool AllFinite(const float (&a)[N]) {
    for (float f : a)
        if (!std::isfinite(f)) return false;
    return true;
}

// The client's side is team B, 6 to 11; its human plays an outfield player.
bool ClientPlayer(int32_t p) { return InRange(p, 6, kLanKeeperB - 1); }

}  // namespace

// The named functions are the interface to the private templates. The array bound in the parameter
// is only documentation, since it decays to a pointer: the caller must provide the full record's
// bytes.
void EncodeLineupMessage(const LineupMessage& m, uint8_t out[kLineupMessageBytes]) { Encode(m, out); }
void EncodeLobbyStateMessage(const LobbyStateMessage& m, uint8_t out[kLobbyStateMessageBytes]) {
    Encode(m, out);
}
void EncodeArrangementMessage(const ArrangementMessage& m, uint8_t out[kArrangementMessageBytes]) {
    Encode(m, out);
}
void EncodeSnapshotMessage(const SnapshotMessage& m, uint8_t out[kSnapshotMessageBytes]) { Encode(m, out); }
void EncodeInputMessage(const InputMessage& m, uint8_t out[kInputMessageBytes]) { Encode(m, out); }

// Decoding tests neither the length nor the values; payloads from a peer go through the Accept
// functions below.
LineupMessage DecodeLineupMessage(const uint8_t in[kLineupMessageBytes]) { return Decode<LineupMessage>(in); }
LobbyStateMessage DecodeLobbyStateMessage(const uint8_t in[kLobbyStateMessageBytes]) {
    return Decode<LobbyStateMessage>(in);
}
ArrangementMessage DecodeArrangementMessage(const uint8_t in[kArrangementMessageBytes]) {
    return Decode<ArrangementMessage>(in);
}
SnapshotMessage DecodeSnapshotMessage(const uint8_t in[kSnapshotMessageBytes]) {
    return Decode<SnapshotMessage>(in);
}
InputMessage DecodeInputMessage(const uint8_t in[kInputMessageBytes]) { return Decode<InputMessage>(in); }

// The other Accept functions follow this order too. The size comes first because Decode reads a
// fixed number of bytes, and the record is built in a local so that `out` changes only once the
// tests have passed.
bool AcceptLineupMessage(const uint8_t* payload, size_t size, LineupMessage& out) {
    if (payload == nullptr || size != kLineupMessageBytes) return false;
    const LineupMessage m = Decode<LineupMessage>(payload);
    if (!LineupInRange(m.lineup)) return false;
    out = m;
    return true;
}

bool AcceptLobbyStateMessage(const uint8_t* payload, size_t size, LobbyStateMessage& out) {
    if (payload == nullptr || size != kLobbyStateMessageBytes) return false;
    const LobbyStateMessage m = Decode<LobbyStateMessage>(payload);
    // `start` needs no test, as any byte is either zero or non-zero.
    if (!LineupInRange(m.lineup)) return false;
    out = m;
    return true;
}

bool AcceptArrangementMessage(const uint8_t* payload, size_t size, bool fromClient, ArrangementMessage& out) {
    if (payload == nullptr || size != kArrangementMessageBytes) return false;
    const ArrangementMessage m = Decode<ArrangementMessage>(payload);
    if (!LineupInRange(m.lineup)) return false;
    // A formation of 0 or 7 from the client drops the payload; the same number from the host
    // passes.
    if (fromClient && !InRange(m.formation, 1, 6)) return false;
    out = m;
    return true;
}

bool AcceptSnapshotMessage(const uint8_t* payload, size_t size, int32_t figureKeyframes, SnapshotMessage& out) {
    if (payload == nullptr || size != kSnapshotMessageBytes) return false;
    const SnapshotMessage m = Decode<SnapshotMessage>(payload);
    const int32_t t = m.nextToken;
    // The next Token is limited to the four listed values, so any other number drops the whole
    // snapshot.
    if (t != 0 && t != -10 && t != 3 && t != 13) return false;
    if (!AllFinite(m.camera) || !AllFinite(m.footballerX) || !AllFinite(m.footballerZ) ||
        !AllFinite(m.footballerFacing) || !std::isfinite(m.markerX) || !std::isfinite(m.markerZ) ||
        !AllFinite(m.ballPosition) || !AllFinite(m.ballRotation) || !std::isfinite(m.ballShadowRotation))
        return false;
    // The limit depends on the caller's figures: with 60 keyframes, 0 to 59 pass. With a count of
    // 0 the range is empty and every snapshot is refused.
    for (int32_t k : m.footballerFrame)
        if (!InRange(k, 0, figureKeyframes - 1)) return false;
    for (int32_t e : m.emotion)
        if (!InRange(e, 0, 6)) return false;
    if (!InRange(m.ballFrame, 0, kLanBallFrames - 1)) return false;
    // -1 is a legal owner, so code that uses it as an index must test for it first.
    if (!InRange(m.ballOwner, -1, kLanPlayers - 1)) return false;
    // The host's duel state starts zeroed and names a keeper only from its first duel on.
    if (m.duelKeeper != 0 && m.duelKeeper != kLanKeeperA && m.duelKeeper != kLanKeeperB) return false;
    out = m;
    return true;
}

bool AcceptInputMessage(const uint8_t* payload, size_t size, InputMessage& out) {
    if (payload == nullptr || size != kInputMessageBytes) return false;
    const InputMessage m = Decode<InputMessage>(payload);
    if (!ClientPlayer(m.player)) return false;
    // -1 lies outside the client's range and is let through before the range test. Targets 6 to 10
    // pass, while the keeper, 11, is refused.
    if (m.passTarget != -1 && !ClientPlayer(m.passTarget)) return false;
    // Only finiteness is required; the angle is not reduced to a single turn.
    if (!std::isfinite(m.inputAngle)) return false;
    out = m;
    return true;
}
