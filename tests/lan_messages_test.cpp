// The five LAN records: their bytes on the wire, the round trip, and the receivers' checks
// dropping a payload of any other size or with a value out of its range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "lan/lan_messages.h"
#include "platform/lan_session.h"
#include "tests/lan_message_bytes.h"

namespace {

// Encodes a filled sample of a record, passes the bytes to the receiver's Accept function and
// encodes the result again, so one comparison of bytes covers both directions. Kinds() gives the
// five records a common shape, and the size, filler and range tests loop over it; the filler and
// range tables pick a record by its position in that list, so they depend on its order. Those
// tests start from a record that is accepted and then alter its size, its filler or one value, so
// a different answer has a single cause. Offsets are written out as numbers, which makes a moved
// field fail here.
constexpr int32_t kFigureKeyframes = 97;  // 0 standing to 96 the keepers' stance
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Builds the value by shifts, so the result is the same on a host of either byte order. The casts
// come before the shifts because a uint8_t would otherwise be promoted to int, and a high byte
// shifted by 24 could reach its sign bit. The caller must keep at + 3 inside the vector, as
// nothing checks it.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
// Copies the bit pattern with memcpy, since reading a float through a uint32_t pointer would break
// the aliasing rules. Comparing patterns also tells 0.0 from -0.0, which == does not.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Records with every field set to a value of its own, inside its range.
LineupMessage FullLineup() {
    LineupMessage m{};
    // Runs down from 120 to 21, so the first entry sits on the highest index accepted and no two
    // entries are alike; a swapped pair would show.
    for (int i = 0; i < kLanLineupSize; ++i) m.lineup[i] = 120 - 11 * i;
    return m;
}
LobbyStateMessage FullLobbyState() {
    LobbyStateMessage m{};
    m.start = 1;
    for (int i = 0; i < kLanLineupSize; ++i) m.lineup[i] = 3 + 7 * i;
    return m;
}
ArrangementMessage FullArrangement() {
    ArrangementMessage m{};
    m.lineupReady = 1;
    m.loadReady = 2;
    for (int i = 0; i < kLanLineupSize; ++i) m.lineup[i] = 100 + i;
    m.formation = 6;
    m.phase = 1;
    return m;
}
SnapshotMessage FullSnapshot() {
    SnapshotMessage m{};
    // One of the four values the receiver takes here, and the negative one, so the sign has to
    // survive the trip as well.
    m.nextToken = -10;
    for (int i = 0; i < 6; ++i) m.camera[i] = -300.5f + 41.25f * i;
    for (int i = 0; i < kLanPlayers; ++i) {
        m.footballerX[i] = 10.5f * i - 60.0f;
        m.footballerZ[i] = -7.25f * i + 1.0f;
        m.footballerFacing[i] = 0.5f * i - 3.0f;
        // Reaches 88 for the last player, which stays below the 97 keyframes; a step of 9 would
        // give 99 and the full record would be dropped.
        m.footballerFrame[i] = 8 * i;
        m.hp[i] = 4000 + i;
        // Gives 0, -1, -2 and so on, so a negative entry is covered in an array of integers too.
        m.mp[i] = -i;
        m.emotion[i] = i % 7;
        m.skillReady[i] = (uint8_t)(i & 1);
    }
    m.markerX = 12.0f;
    m.markerZ = -13.0f;
    m.ballPosition[0] = 1.5f, m.ballPosition[1] = 2.5f, m.ballPosition[2] = -3.5f;
    m.ballRotation[0] = 0.1f, m.ballRotation[1] = 0.2f, m.ballRotation[2] = 0.3f;
    m.ballFrame = 19;
    m.ballFree = 1;
    m.ballOwner = 11;
    m.ballShadowRotation = -1.75f;
    m.restartPending = 1;
    m.restartEndLine = 2;
    // The flag bytes from here on hold different numbers instead of plain ones, so two neighbours
    // written in the wrong order are noticed. They must come back as they are, not reduced to 0 or
    // 1.
    m.duelFrozen = 3;
    m.duelActive = 4;
    m.actionRunning = 5;
    m.actionActor = 7;
    m.specialActive = 6;
    m.actionEffect = 42;
    m.cutInStarted[0] = 1, m.cutInStarted[1] = 9;
    m.cutInShowsKeeper[0] = 8, m.cutInShowsKeeper[1] = 7;
    m.specialShooter = 9;
    m.specialShotId = 33;
    m.specialSaveArmed = 1;
    m.duelKeeper = 11;
    m.keeperSkillId = -2;
    m.minutes = 44;
    m.seconds = 59;
    m.goalsA = 3;
    m.goalsB = 12;
    m.duelGauge[0] = 150, m.duelGauge[1] = -20, m.duelGauge[2] = 77;
    m.goalScored = 1;
    m.scorer = 8;
    return m;
}
InputMessage FullInput() {
    InputMessage m{};
    m.player = 9;
    m.actionRequest = 1;
    m.inputAngle = -2.356f;
    // Five different values for five adjacent bytes, for the same reason as in the snapshot:
    // exchanged keys would otherwise look alike.
    m.moving = 1, m.vPressed = 2, m.xPressed = 3, m.cPressed = 4, m.enterPressed = 5;
    m.passTarget = 6;
    m.duelBonus = -31;
    return m;
}

// One record kind seen as bytes: its size, a full record's encoding, what the receiver's
// check makes of a payload (its record encoded again, or nothing), and a record's encoding
// after a change.
struct Kind {
    std::string name;
    size_t bytes;
    std::vector<uint8_t> full;
    // Returns false and leaves the vector untouched when the payload is dropped. On true the
    // vector holds the decoded record encoded afresh, with its filler zeroed, so it can differ
    // from the input in the filler bytes.
    std::function<bool(const uint8_t*, size_t, std::vector<uint8_t>&)> accept;
};


// The order is relied on elsewhere: the filler table uses the bare indices 1 to 4, and the range
// test has an enum that counts along. A new record belongs at the end, or both must change with
// it.
std::vector<Kind> Kinds() {
    return {
        {"Lineup", kLineupMessageBytes, Bytes(FullLineup()),
         [](const uint8_t* p, size_t n, std::vector<uint8_t>& out) {
             LineupMessage m;
             if (!AcceptLineupMessage(p, n, m)) return false;
             out = Bytes(m);
             return true;
         }},
        {"LobbyState", kLobbyStateMessageBytes, Bytes(FullLobbyState()),
         [](const uint8_t* p, size_t n, std::vector<uint8_t>& out) {
             LobbyStateMessage m;
             if (!AcceptLobbyStateMessage(p, n, m)) return false;
             out = Bytes(m);
             return true;
         }},
        {"Arrangement", kArrangementMessageBytes, Bytes(FullArrangement()),
         [](const uint8_t* p, size_t n, std::vector<uint8_t>& out) {
             ArrangementMessage m;
             // The true asks for the formation to be checked as well; without it the formation
             // cases in the range test would be accepted.
             if (!AcceptArrangementMessage(p, n, true, m)) return false;
             out = Bytes(m);
             return true;
         }},
        {"Snapshot", kSnapshotMessageBytes, Bytes(FullSnapshot()),
         [](const uint8_t* p, size_t n, std::vector<uint8_t>& out) {
             SnapshotMessage m;
             if (!AcceptSnapshotMessage(p, n, kFigureKeyframes, m)) return false;
             out = Bytes(m);
             return true;
         }},
        {"Input", kInputMessageBytes, Bytes(FullInput()),
         [](const uint8_t* p, size_t n, std::vector<uint8_t>& out) {
             InputMessage m;
             if (!AcceptInputMessage(p, n, m)) return false;
             out = Bytes(m);
             return true;
         }},
    };
}

TEST(LanMessages, EachRecordHasItsWireSize) {
    // Ten 32-bit entries make 40 bytes. The lobby state adds a flag and three filler bytes for 44,
    // and the arrangement adds two flags, two filler bytes, the formation, the phase and three
    // more filler bytes for 52.
    EXPECT_EQ(sizeof(LineupMessage), 40u);
    EXPECT_EQ(sizeof(LobbyStateMessage), 44u);
    EXPECT_EQ(sizeof(ArrangementMessage), 52u);
    EXPECT_EQ(sizeof(SnapshotMessage), 504u);
    EXPECT_EQ(sizeof(InputMessage), 28u);
    for (const Kind& k : Kinds()) EXPECT_LE(k.bytes, kLanMaxPayload) << k.name;
}

TEST(LanMessages, AFullRecordComesBackUnchanged) {
    for (const Kind& k : Kinds()) {
        std::vector<uint8_t> again;
        ASSERT_TRUE(k.accept(k.full.data(), k.full.size(), again)) << k.name;
        EXPECT_EQ(again, k.full) << k.name;
    }
    // Field by field too, so a field the encoder and decoder both skip shows.
    const SnapshotMessage fullSnapshot = FullSnapshot();
    const std::vector<uint8_t> sb = Bytes(fullSnapshot);
    SnapshotMessage s;
    ASSERT_TRUE(AcceptSnapshotMessage(sb.data(), sb.size(), kFigureKeyframes, s));
    // Compares the decoded struct itself with the source. Encoding again would hide a skipped
    // field, because its bytes would be the same in both vectors.
    EXPECT_EQ(std::memcmp(&s, &fullSnapshot, sizeof s), 0);
    const InputMessage fullInput = FullInput();
    const std::vector<uint8_t> ib = Bytes(fullInput);
    InputMessage in;
    ASSERT_TRUE(AcceptInputMessage(ib.data(), ib.size(), in));
    EXPECT_EQ(std::memcmp(&in, &fullInput, sizeof in), 0);
}

// The bytes themselves: little-endian, each field at its place, filler written as zero.
TEST(LanMessages, FieldsSitAtTheirOffsetsLittleEndian) {
    const std::vector<uint8_t> lineup = Bytes(FullLineup());
    EXPECT_EQ(U32At(lineup, 0), 120u);
    // Entry 9 starts at 9 * 4 = 36 and holds 120 - 99 = 21.
    EXPECT_EQ(U32At(lineup, 36), 21u);

    const std::vector<uint8_t> lobby = Bytes(FullLobbyState());
    EXPECT_EQ(lobby[0], 1);
    // The OR is zero only if the three bytes are zero, so one check covers the whole gap.
    EXPECT_EQ(lobby[1] | lobby[2] | lobby[3], 0);
    EXPECT_EQ(U32At(lobby, 4), 3u);
    EXPECT_EQ(U32At(lobby, 40), 66u);

    const std::vector<uint8_t> arr = Bytes(FullArrangement());
    EXPECT_EQ(arr[0], 1);
    EXPECT_EQ(arr[1], 2);
    EXPECT_EQ(U32At(arr, 4), 100u);
    EXPECT_EQ(U32At(arr, 44), 6u);
    EXPECT_EQ(arr[48], 1);
    EXPECT_EQ(arr[49] | arr[50] | arr[51], 0);

    const SnapshotMessage s = FullSnapshot();
    const std::vector<uint8_t> snap = Bytes(s);
    EXPECT_EQ(U32At(snap, 0), 0xFFFFFFF6u);  // -10
    EXPECT_EQ(U32At(snap, 4), Bits(s.camera[0]));
    // The six camera floats take bytes 4 to 27, so the x array starts at 28, and the twelve-entry
    // arrays follow it at steps of 48: 76, 124, 172, 220 and 268.
    EXPECT_EQ(U32At(snap, 28 + 4 * 11), Bits(s.footballerX[11]));
    EXPECT_EQ(U32At(snap, 76), Bits(s.footballerZ[0]));
    EXPECT_EQ(U32At(snap, 124 + 4), Bits(s.footballerFacing[1]));
    EXPECT_EQ(U32At(snap, 172 + 4 * 11), 88u);
    EXPECT_EQ(U32At(snap, 220), 4000u);
    // Entry 1 of mp is -1, which in two's complement is 32 set bits.
    EXPECT_EQ(U32At(snap, 268 + 4), 0xFFFFFFFFu);
    EXPECT_EQ(U32At(snap, 316), Bits(12.0f));
    EXPECT_EQ(U32At(snap, 320), Bits(-13.0f));
    EXPECT_EQ(U32At(snap, 332), Bits(-3.5f));
    EXPECT_EQ(U32At(snap, 344), Bits(0.3f));
    EXPECT_EQ(U32At(snap, 348), 19u);
    EXPECT_EQ(snap[352], 1);
    EXPECT_EQ(U32At(snap, 356), 11u);
    EXPECT_EQ(U32At(snap, 360), Bits(-1.75f));
    EXPECT_EQ(U32At(snap, 364 + 4 * 6), 6u);
    // The ready flags are single bytes, so player 11 is at 412 + 11 with no factor of 4, and the
    // next field begins at 424.
    EXPECT_EQ(snap[412 + 11], 1);
    const uint8_t bytes424[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(std::memcmp(&snap[424], bytes424, 5), 0);
    EXPECT_EQ(U32At(snap, 432), 7u);
    EXPECT_EQ(snap[436], 6);
    EXPECT_EQ(U32At(snap, 440), 42u);
    const uint8_t bytes444[] = {1, 9, 8, 7};
    EXPECT_EQ(std::memcmp(&snap[444], bytes444, 4), 0);
    EXPECT_EQ(U32At(snap, 448), 9u);
    EXPECT_EQ(U32At(snap, 452), 33u);
    EXPECT_EQ(snap[456], 1);
    EXPECT_EQ(U32At(snap, 460), 11u);
    EXPECT_EQ(U32At(snap, 464), 0xFFFFFFFEu);
    EXPECT_EQ(U32At(snap, 468), 44u);
    EXPECT_EQ(U32At(snap, 472), 59u);
    EXPECT_EQ(U32At(snap, 476), 3u);
    EXPECT_EQ(U32At(snap, 480), 12u);
    // The gauges start at 484, so this is the middle one, -20.
    EXPECT_EQ(U32At(snap, 488), 0xFFFFFFECu);
    EXPECT_EQ(snap[496], 1);
    EXPECT_EQ(U32At(snap, 500), 8u);
    // Five gaps of three bytes, each after a flag or run of flags that ends short of the next
    // 32-bit field.
    for (size_t at : {353, 354, 355, 429, 430, 431, 437, 438, 439, 457, 458, 459, 497, 498, 499})
        EXPECT_EQ(snap[at], 0) << "filler at " << at;

    const std::vector<uint8_t> input = Bytes(FullInput());
    EXPECT_EQ(U32At(input, 0), 9u);
    EXPECT_EQ(U32At(input, 4), 1u);
    EXPECT_EQ(U32At(input, 8), Bits(-2.356f));
    const uint8_t keys[] = {1, 2, 3, 4, 5, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&input[12], keys, 8), 0);
    EXPECT_EQ(U32At(input, 20), 6u);
    EXPECT_EQ(U32At(input, 24), (uint32_t)-31);
}

// A sender leaves its filler unset: whatever is there is read past.
TEST(LanMessages, FillerIsIgnored) {
    // Pairs an index into Kinds() with its filler offsets. The line-up, index 0, has no entry
    // because its ten numbers fill the 40 bytes.
    const std::vector<std::pair<int, std::vector<size_t>>> filler = {
        {1, {1, 2, 3}},
        {2, {2, 3, 49, 50, 51}},
        {3, {353, 354, 355, 429, 430, 431, 437, 438, 439, 457, 458, 459, 497, 498, 499}},
        {4, {17, 18, 19}},
    };
    const std::vector<Kind> kinds = Kinds();
    for (const auto& [kind, at] : filler) {
        std::vector<uint8_t> b = kinds[kind].full;
        for (size_t i : at) b[i] = 0xA5;
        std::vector<uint8_t> again;
        ASSERT_TRUE(kinds[kind].accept(b.data(), b.size(), again)) << kinds[kind].name;
        // The 0xA5 bytes must be gone: the check reads past them and the encoder writes zeros
        // there, which brings back the original encoding.
        EXPECT_EQ(again, kinds[kind].full) << kinds[kind].name;
    }
}

TEST(LanMessages, EveryOtherSizeIsDropped) {
    // One byte above the largest payload, so a size over the limit is tried as well.
    std::vector<uint8_t> big(kLanMaxPayload + 1, 0);
    for (const Kind& k : Kinds()) {
        // The front of the buffer is a valid record, so a check that merely asked for enough bytes
        // would accept the longer payloads and fail here. What an earlier record left behind it
        // does not matter.
        std::memcpy(big.data(), k.full.data(), k.full.size());
        for (size_t n = 0; n <= big.size(); ++n) {
            if (n == k.bytes) continue;
            // The exact size held in a buffer of its own, so a read past it shows under the sanitizers.
            std::vector<uint8_t> payload(big.begin(), big.begin() + (ptrdiff_t)n);
            // The marker byte survives only if the payload is dropped before anything is written
            // to the output.
            std::vector<uint8_t> out{0x42};
            EXPECT_FALSE(k.accept(payload.data(), payload.size(), out)) << k.name << " of " << n << " bytes";
            EXPECT_EQ(out, std::vector<uint8_t>{0x42}) << k.name;
        }
        // No payload at all.
        std::vector<uint8_t> out;
        EXPECT_FALSE(k.accept(nullptr, 0, out)) << k.name;
    }
    // Each other record in particular: a line-up read as an arrangement would set a ready flag.
    const std::vector<Kind> kinds = Kinds();
    for (const Kind& a : kinds)
        for (const Kind& b : kinds) {
            std::vector<uint8_t> out;
            // Compares addresses, which works because both references point into the same vector;
            // it leaves out a record read as itself.
            if (&a != &b) {
                EXPECT_FALSE(a.accept(b.full.data(), b.full.size(), out)) << b.name << " as " << a.name;
            }
        }
}

// One value written into a full record's bytes: the check drops it or takes it.
struct FieldCase {
    int kind;  // index into Kinds()
    // Byte offset of the field in the encoded record; four bytes are overwritten from here.
    size_t at;
    int32_t value;  // written as 32 bits, or as a float's bits when `isFloat`
    bool accepted;
    bool isFloat = false;
    float f = 0.0f;
};

FieldCase Int(int kind, size_t at, int32_t v, bool ok) { return {kind, at, v, ok}; }
FieldCase Flt(int kind, size_t at, float f, bool ok) { return {kind, at, 0, ok, true, f}; }

TEST(LanMessages, ValuesOutOfTheirRangesAreDropped) {
    // Must follow the order of Kinds(), as these values index it.
    enum { kLineup, kLobby, kArrangement, kSnapshot, kInput };
    std::vector<FieldCase> cases = {
        // Character indices 0 to 120, in each of the ten entries of each line-up.
        Int(kLineup, 0, 0, true), Int(kLineup, 0, 120, true), Int(kLineup, 0, 121, false),
        Int(kLineup, 0, -1, false), Int(kLineup, 36, 121, false), Int(kLineup, 20, INT32_MIN, false),
        Int(kLobby, 4, 121, false), Int(kLobby, 40, -1, false), Int(kLobby, 40, 120, true),
        Int(kArrangement, 4, -1, false), Int(kArrangement, 40, 121, false), Int(kArrangement, 40, 0, true),
        // Formation types 1 to 6.
        Int(kArrangement, 44, 1, true), Int(kArrangement, 44, 0, false), Int(kArrangement, 44, 7, false),
        Int(kArrangement, 44, -6, false),
        // Next Token 0, -10, 3 or 13.
        Int(kSnapshot, 0, 0, true), Int(kSnapshot, 0, 3, true), Int(kSnapshot, 0, 13, true),
        Int(kSnapshot, 0, 10, false), Int(kSnapshot, 0, 12, false), Int(kSnapshot, 0, 1, false),
        Int(kSnapshot, 0, -1, false), Int(kSnapshot, 0, 400, false),
        // Footballer frames within the figure's keyframes.
        Int(kSnapshot, 172, 0, true), Int(kSnapshot, 172 + 44, kFigureKeyframes - 1, true),
        Int(kSnapshot, 172 + 44, kFigureKeyframes, false), Int(kSnapshot, 172, -1, false),
        // Ball frame 0 to 19, owner -1 to 11.
        Int(kSnapshot, 348, 0, true), Int(kSnapshot, 348, 20, false), Int(kSnapshot, 348, -1, false),
        Int(kSnapshot, 356, -1, true), Int(kSnapshot, 356, 0, true), Int(kSnapshot, 356, 12, false),
        Int(kSnapshot, 356, -2, false),
        // Emotion icons 0 to 6, each of the twelve.
        Int(kSnapshot, 364, 0, true), Int(kSnapshot, 364 + 44, 6, true), Int(kSnapshot, 364 + 44, 7, false),
        Int(kSnapshot, 364, -1, false),
        // Duel keeper 5 or 11, or 0 before any duel.
        Int(kSnapshot, 460, 5, true), Int(kSnapshot, 460, 0, true), Int(kSnapshot, 460, 6, false),
        Int(kSnapshot, 460, 10, false), Int(kSnapshot, 460, -1, false), Int(kSnapshot, 460, 12, false),
        // The client's player 6 to 10; pass target -1 or 6 to 10.
        Int(kInput, 0, 6, true), Int(kInput, 0, 10, true), Int(kInput, 0, 5, false), Int(kInput, 0, 11, false),
        Int(kInput, 0, -1, false), Int(kInput, 20, -1, true), Int(kInput, 20, 10, true),
        Int(kInput, 20, 0, false), Int(kInput, 20, 5, false), Int(kInput, 20, 11, false),
        Int(kInput, 20, -2, false),
    };
    // Every float finite, wherever it sits.
    std::vector<size_t> snapshotFloats = {316, 320, 324, 328, 332, 336, 340, 344, 360};
    // Covers the 42 floats in a row from the camera to the facings: 6 + 3 * 12. With the nine
    // listed above that makes 51, each tried with three values.
    for (size_t at = 4; at < 172; at += 4) snapshotFloats.push_back(at);
    for (size_t at : snapshotFloats)
        for (float f : {kNaN, kInf, -kInf}) cases.push_back(Flt(kSnapshot, at, f, false));
    for (float f : {kNaN, kInf, -kInf}) cases.push_back(Flt(kInput, 8, f, false));
    // Floats have no range beyond being finite, so the largest one passes, and so does the
    // smallest denormal below.
    cases.push_back(Flt(kInput, 8, std::numeric_limits<float>::max(), true));
    cases.push_back(Flt(kSnapshot, 360, -std::numeric_limits<float>::denorm_min(), true));

    const std::vector<Kind> kinds = Kinds();
    for (const FieldCase& c : cases) {
        const Kind& k = kinds[c.kind];
        std::vector<uint8_t> b = k.full;
        const uint32_t v = c.isFloat ? Bits(c.f) : (uint32_t)c.value;
        // Writes the low byte first, so 121 becomes 0x79 and three zeros, and -1 becomes four
        // bytes of 0xFF.
        for (int i = 0; i < 4; ++i) b[c.at + i] = (uint8_t)(v >> (8 * i));
        std::vector<uint8_t> out;
        EXPECT_EQ(k.accept(b.data(), b.size(), out), c.accepted)
            << k.name << " with " << (c.isFloat ? std::to_string(c.f) : std::to_string(c.value)) << " at "
            << c.at;
        if (c.accepted) {
            // An accepted value must come back exactly, so a receiver that clamped or altered it
            // would fail. The filler is already zero in the full record and cannot cause a
            // difference.
            EXPECT_EQ(out, b) << k.name << " at " << c.at;
        }
    }
}

// The host leaves its arrangement's formation unset and the client never reads it.
TEST(LanMessages, OnlyTheClientsArrangementHasItsFormationChecked) {
    ArrangementMessage m = FullArrangement();
    // Far outside 1 to 6, so the same bytes are dropped with the check on and taken with it off.
    m.formation = 0x7F7F7F7F;
    const std::vector<uint8_t> b = Bytes(m);
    ArrangementMessage out;
    EXPECT_FALSE(AcceptArrangementMessage(b.data(), b.size(), true, out));
    ASSERT_TRUE(AcceptArrangementMessage(b.data(), b.size(), false, out));
    EXPECT_EQ(out.lineup[9], 109);
    m.lineup[3] = 121;  // its line-up is checked either way
    const std::vector<uint8_t> bad = Bytes(m);
    // The formation check is off here, so the drop can come only from the line-up entry of 121.
    EXPECT_FALSE(AcceptArrangementMessage(bad.data(), bad.size(), false, out));
}

// The figure a receiver draws sets the frames it takes.
TEST(LanMessages, FootballerFramesFollowTheReceiversFigure) {
    SnapshotMessage m = FullSnapshot();
    // Replaces the sample's frames, which go up to 88 and would be dropped by a figure of 41
    // keyframes whatever player 4 holds.
    for (int i = 0; i < kLanPlayers; ++i) m.footballerFrame[i] = i;
    m.footballerFrame[4] = 40;
    const std::vector<uint8_t> b = Bytes(m);
    SnapshotMessage out;
    // Frames count from 0, so the highest one here, 40, needs 41 keyframes; with 40 the last valid
    // frame is 39.
    EXPECT_TRUE(AcceptSnapshotMessage(b.data(), b.size(), 41, out));
    EXPECT_FALSE(AcceptSnapshotMessage(b.data(), b.size(), 40, out));
    EXPECT_FALSE(AcceptSnapshotMessage(b.data(), b.size(), 0, out));  // a figure without keyframes
}

}  // namespace
