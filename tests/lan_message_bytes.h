// Each LAN record as the bytes that travel, for tests that feed receivers.
#pragma once
#include <cstdint>
#include <vector>

#include "lan/lan_messages.h"

// Turns a LAN record into the byte vector its encoder writes, with one overload per record type,
// each sizing the vector from that record's byte constant before it encodes, because the encoder
// is handed a bare pointer and no length to check against.
inline std::vector<uint8_t> Bytes(const LineupMessage& m) {
    std::vector<uint8_t> b(kLineupMessageBytes);
    EncodeLineupMessage(m, b.data());
    return b;
}
inline std::vector<uint8_t> Bytes(const LobbyStateMessage& m) {
    std::vector<uint8_t> b(kLobbyStateMessageBytes);
    EncodeLobbyStateMessage(m, b.data());
    return b;
}
inline std::vector<uint8_t> Bytes(const ArrangementMessage& m) {
    std::vector<uint8_t> b(kArrangementMessageBytes);
    EncodeArrangementMessage(m, b.data());
    return b;
}
inline std::vector<uint8_t> Bytes(const SnapshotMessage& m) {
    std::vector<uint8_t> b(kSnapshotMessageBytes);
    EncodeSnapshotMessage(m, b.data());
    return b;
}
inline std::vector<uint8_t> Bytes(const InputMessage& m) {
    std::vector<uint8_t> b(kInputMessageBytes);
    EncodeInputMessage(m, b.data());
    return b;
}
