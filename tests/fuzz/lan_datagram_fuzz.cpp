// Fuzzes the LAN session's datagram reader and what the session does with what it reads.
// First byte: bit 0 picks the side (a host with a joined peer, or a client joined to a
// host), bit 1 writes that session's id into the datagram so it gets past the session check;
// the rest is the datagram, from the peer's own address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/lan_session.h"

namespace {

// Nobody listens there: the sessions' answers to the peer go nowhere.
const LanAddress kPeer{kLanLoopbackIp, 9};
constexpr uint32_t kFarHost = 0x5EC0FFEEu;

void EnsureJoined(LanSession& host, LanSession& client) {
    uint8_t d[kLanMaxDatagram];
    if (!host.IsOpen() && !host.Host(0)) std::abort();
    if (!host.HasPeer()) {
        const size_t n = WriteLanDatagram(d, LanKind::JoinRequest, host.Instance(), 0, nullptr, 0);
        host.HandleDatagram(kPeer, d, n);
    }
    if (!client.HasPeer()) {
        if (!client.Connect({kFarHost, 1, kPeer})) std::abort();
        const size_t n = WriteLanDatagram(d, LanKind::JoinAccept, kFarHost, 0, nullptr, 0);
        client.HandleDatagram(kPeer, d, n);
    }
    if (!host.HasPeer() || !client.HasPeer()) std::abort();
    // The joins' own events are not the input's.
    for (LanEvent e; host.PollEvent(e);) {
    }
    for (LanEvent e; client.PollEvent(e);) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LanSession host, client;
    EnsureJoined(host, client);
    if (size == 0) return 0;
    const bool onHost = (data[0] & 1) != 0;
    LanSession& s = onHost ? host : client;
    std::vector<uint8_t> d(data + 1, data + size);
    if ((data[0] & 2) && d.size() >= 12) {
        const uint32_t id = onHost ? host.Instance() : kFarHost;
        for (int k = 0; k < 4; ++k) d[8 + k] = (uint8_t)(id >> (8 * k));
    }

    LanDatagram read;
    if (ReadLanDatagram(d.data(), d.size(), read)) {
        // What was read lies inside the datagram and agrees with its header.
        if (read.payload != d.data() + kLanHeaderBytes || kLanHeaderBytes + read.payloadSize != d.size())
            std::abort();
    }
    s.HandleDatagram(kPeer, d.data(), d.size());
    for (LanEvent e; s.PollEvent(e);) {
        if (e.type == LanEventType::Receive && e.payload.size() > kLanMaxPayload) std::abort();
        if (e.type == LanEventType::EnumResponse || e.type == LanEventType::ConnectComplete) std::abort();
    }
    if (s.PlayerCount() < 1 || s.PlayerCount() > 2) std::abort();
    return 0;
}
