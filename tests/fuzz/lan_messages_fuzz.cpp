// Fuzzes the receivers' checks of the five LAN records. First byte: the keyframe count of the
// receiver's figure; the rest is the payload, handed to every check as the network would
// hand it to whichever screen is showing. A record that passes must have come from a payload
// of exactly its size, hold only values in range, and encode back to the payload's bytes
// (filler aside).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lan/lan_messages.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

bool Lineup(const int32_t (&l)[kLanLineupSize]) {
    for (int32_t c : l)
        if (c < 0 || c > 120) return false;
    return true;
}

template <size_t N>
bool Finite(const float (&a)[N]) {
    for (float f : a)
        if (!std::isfinite(f)) return false;
    return true;
}

// The bytes encoded again, with the payload's filler where the encoder wrote zero.
template <typename M>
void RequireSameBytes(const uint8_t* payload, size_t size, const M& m,
                      void (*encode)(const M&, uint8_t*), std::initializer_list<size_t> filler) {
    std::vector<uint8_t> again(size);
    encode(m, again.data());
    for (size_t at : filler) again[at] = payload[at];
    Require(std::memcmp(again.data(), payload, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int32_t keyframes = data[0];
    // The payload in a buffer of exactly its size, so any read past it is caught.
    std::vector<uint8_t> buffer(data + 1, data + size);
    const uint8_t* p = buffer.empty() ? nullptr : buffer.data();
    const size_t n = buffer.size();

    LineupMessage lineup;
    if (AcceptLineupMessage(p, n, lineup)) {
        Require(n == kLineupMessageBytes && Lineup(lineup.lineup));
        RequireSameBytes(p, n, lineup, EncodeLineupMessage, {});
    }
    LobbyStateMessage lobby;
    if (AcceptLobbyStateMessage(p, n, lobby)) {
        Require(n == kLobbyStateMessageBytes && Lineup(lobby.lineup));
        RequireSameBytes(p, n, lobby, EncodeLobbyStateMessage, {1, 2, 3});
    }
    for (bool fromClient : {false, true}) {
        ArrangementMessage a;
        if (!AcceptArrangementMessage(p, n, fromClient, a)) continue;
        Require(n == kArrangementMessageBytes && Lineup(a.lineup));
        if (fromClient) Require(a.formation >= 1 && a.formation <= 6);
        RequireSameBytes(p, n, a, EncodeArrangementMessage, {2, 3, 49, 50, 51});
    }
    SnapshotMessage s;
    if (AcceptSnapshotMessage(p, n, keyframes, s)) {
        Require(n == kSnapshotMessageBytes);
        Require(s.nextToken == 0 || s.nextToken == -10 || s.nextToken == 3 || s.nextToken == 13);
        Require(Finite(s.camera) && Finite(s.footballerX) && Finite(s.footballerZ) &&
                Finite(s.footballerFacing) && std::isfinite(s.markerX) && std::isfinite(s.markerZ) &&
                Finite(s.ballPosition) && Finite(s.ballRotation) && std::isfinite(s.ballShadowRotation));
        for (int i = 0; i < kLanPlayers; ++i) {
            Require(s.footballerFrame[i] >= 0 && s.footballerFrame[i] < keyframes);
            Require(s.emotion[i] >= 0 && s.emotion[i] <= 6);
        }
        Require(s.ballFrame >= 0 && s.ballFrame <= 19 && s.ballOwner >= -1 && s.ballOwner <= 11);
        Require(s.duelKeeper == 0 || s.duelKeeper == 5 || s.duelKeeper == 11);
        RequireSameBytes(p, n, s, EncodeSnapshotMessage,
                         {353, 354, 355, 429, 430, 431, 437, 438, 439, 457, 458, 459, 497, 498, 499});
    }
    InputMessage in;
    if (AcceptInputMessage(p, n, in)) {
        Require(n == kInputMessageBytes && in.player >= 6 && in.player <= 10);
        Require(in.passTarget == -1 || (in.passTarget >= 6 && in.passTarget <= 10));
        Require(std::isfinite(in.inputAngle));
        RequireSameBytes(p, n, in, EncodeInputMessage, {17, 18, 19});
    }
    return 0;
}
