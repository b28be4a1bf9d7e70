// The two-player peer session over UDP that LAN play runs on: hosting, discovery on the
// local network, joining, the two kinds of send, keepalive, and the datagram reader.
//
// Nothing here runs on a thread of its own: Pump reads the socket and runs the timers, and
// whatever happened waits in the event queue until PollEvent hands it over. The game pumps
// and drains once at the start of each frame on its main thread, so every received payload
// reaches game state there and nowhere else.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

// The UDP port a host listens on unless VARNELIA_LAN_PORT names another (1 to 65535).
constexpr uint16_t kLanDefaultPort = 28610;  // below the ephemeral range, so no outgoing socket holds it
uint16_t LanPort();

// An IPv4 address and port, both in host byte order.
struct LanAddress {
    uint32_t ip = 0;
    uint16_t port = 0;
    bool operator==(const LanAddress&) const = default;
};
constexpr uint32_t kLanLoopbackIp = 0x7F000001u;  // 127.0.0.1

// A non-blocking UDP socket on IPv4 with broadcast allowed. The session's only way to the
// network; tests use it for relays and for stray senders.
class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket() { Close(); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds to `port` on every interface (0: any free port). False when it cannot.
    bool Open(uint16_t port);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    uint16_t BoundPort() const { return port_; }
    // False when the datagram was not handed to the network (no route, no socket).
    bool SendTo(const LanAddress& to, const void* data, size_t size);
    // One waiting datagram into buf: its full size (larger than `capacity` when it was cut
    // short), or -1 when none waits. Waits up to waitMs for one to arrive (0: never waits).
    long Receive(LanAddress& from, uint8_t* buf, size_t capacity, int waitMs = 0);
    // Up to `count` waiting datagrams at once, the k-th into bufs + k * capacity, its sender
    // into from[k] and its full size into sizes[k] (larger than `capacity` when cut short).
    // Returns how many were read (0 when none waits); never waits.
    int ReceiveMany(LanAddress* from, long* sizes, uint8_t* bufs, size_t capacity, int count);
    // The kernel's room for datagrams waiting to be read, in bytes (as the kernel counts
    // them: a small datagram takes the better part of a kilobyte).
    int ReceiveBufferBytes() const;
    // Waits up to waitMs for a datagram to arrive (at once when one waits).
    void WaitReadable(int waitMs);

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// Every interface's IPv4 broadcast address, then the loopback broadcast (127.255.255.255),
// so copies on one machine find each other as well as copies across the network. With
// VARNELIA_LAN_LOOPBACK_ONLY=1 only the loopback broadcast (tests on one machine).
std::vector<uint32_t> LanBroadcastAddresses();

// The wire form. Every datagram opens with a 16-byte little-endian header:
//   magic "VRNL" (u32 0x4C4E5256), version (u8), kind (u8), payload bytes (u16),
//   session (u32: the host's instance id, 0 in a discovery request), sequence (u32)
// followed by exactly that many payload bytes.
constexpr size_t kLanHeaderBytes = 16;
constexpr size_t kLanMaxPayload = 1024;  // the largest game message is 504 bytes
constexpr size_t kLanMaxDatagram = kLanHeaderBytes + kLanMaxPayload;
constexpr uint32_t kLanMagic = 0x4C4E5256u;
constexpr uint8_t kLanVersion = 1;

enum class LanKind : uint8_t {
    DiscoverRequest = 1,  // client to broadcast: who hosts?
    DiscoverAnswer = 2,   // host to client: payload = player count (u32, 1 or 2)
    JoinRequest = 3,      // client to host
    JoinAccept = 4,       // host to client
    JoinRefuse = 5,       // host to client: the session is full
    Data = 6,             // unguaranteed payload; sequence orders them
    Guaranteed = 7,       // guaranteed payload; sequence numbers them from 1
    Ack = 8,              // sequence = last guaranteed payload delivered in order
    Keepalive = 9,
    Leave = 10,           // the sender closed its session; payload: none, or why (u8, the game's own)
};

struct LanDatagram {
    LanKind kind{};
    uint32_t session = 0;
    uint32_t sequence = 0;
    const uint8_t* payload = nullptr;  // points into the datagram read
    size_t payloadSize = 0;
};

// Reads one datagram: false (and `out` untouched) unless its size, magic, version, kind,
// payload size and the kind's own rules (a payload only on the kinds that carry one, the
// answer's player count 1 or 2) all hold.
bool ReadLanDatagram(const uint8_t* data, size_t size, LanDatagram& out);
// Writes header and payload into out (kLanMaxDatagram bytes); returns the datagram's size.
size_t WriteLanDatagram(uint8_t* out, LanKind kind, uint32_t session, uint32_t sequence,
                        const void* payload, size_t payloadSize);

// A host found by discovery.
struct LanHostInfo {
    uint32_t instance = 0;  // the host session's instance id, new on every Host
    int players = 0;        // players in it when it answered: 1 joinable, 2 full
    LanAddress address;     // where it answered from
};

enum class LanEventType {
    ConnectComplete,  // ok: the join succeeded (false: refused or no answer)
    CreatePlayer,     // a player entered the session (the local one included)
    DestroyPlayer,    // the peer left or fell silent
    EnumResponse,     // host: a host answered discovery
    Receive,          // payload: a message from the peer
};

struct LanEvent {
    LanEventType type{};
    bool ok = false;
    uint8_t leaveReason = 0;  // DestroyPlayer: the reason the peer's Close gave (0 when it fell silent)
    LanHostInfo host;
    bool guaranteed = false;
    std::vector<uint8_t> payload;
};

class LanSession {
public:
    // Timings on the LAN clock (LanClockMs), in milliseconds.
    static constexpr uint32_t kDiscoveryInterval = 500;
    static constexpr uint32_t kJoinRetryInterval = 250;
    static constexpr uint32_t kJoinTimeout = 5000;
    static constexpr uint32_t kKeepaliveInterval = 500;
    static constexpr uint32_t kPeerSilenceLimit = 3000;  // a peer silent this long is gone
    static constexpr uint32_t kResendInterval = 100;
    static constexpr size_t kMaxUnacknowledged = 1024;  // guaranteed sends waiting at most
    static constexpr uint32_t kReorderWindow = 64;       // guaranteed payloads held ahead
    // A pump reads every datagram waiting, in batches, for as long as kPumpBudgetMs allows:
    // a flood of junk must neither hold up the frame nor fill the socket's buffer until the
    // peer's datagrams are dropped with it. The count is a bound of its own for when the
    // LAN clock stands still (a fake clock in tests).
    static constexpr uint32_t kPumpBudgetMs = 4;
    static constexpr int kMaxDatagramsPerPump = 1 << 16;
    static constexpr int kReceiveBatch = 64;
    // Asked of the kernel for the socket's buffer: some 30 ms of a 300,000-a-second flood of
    // small datagrams, more than a frame's wait between two pumps. The kernel may give less
    // (net.core.rmem_max) unless the program may raise its own limit.
    static constexpr int kReceiveBufferBytes = 8 << 20;

    LanSession() = default;
    ~LanSession() { Close(); }
    LanSession(const LanSession&) = delete;
    LanSession& operator=(const LanSession&) = delete;

    // Opens a session for two players on `port` (0: any free port, for tests) with a new
    // instance id; the local player's CreatePlayer is queued. False when the port is taken
    // or a session is already open.
    bool Host(uint16_t port);
    // Broadcasts a discovery request to `port` now and at every kDiscoveryInterval until
    // cancelled, closed or joined; answers arrive as EnumResponse events.
    bool StartDiscovery(uint16_t port);
    void CancelDiscovery();
    // Starts joining that host; the outcome arrives as ConnectComplete (and on success two
    // CreatePlayer events, the host's player and ours). Cancels discovery. False when no
    // join can start (hosting, already joining or joined).
    bool Connect(const LanHostInfo& host);

    // To the peer: unguaranteed, and a payload older than the last one delivered is dropped;
    // or guaranteed, resent until acknowledged and delivered once and in order. False with
    // no peer, a payload over kLanMaxPayload, or too many guaranteed sends unacknowledged.
    bool Send(const void* data, size_t size);
    bool SendGuaranteed(const void* data, size_t size);

    // Reads every waiting datagram and runs the timers (discovery, join retries, keepalive,
    // resends, the peer's silence). waitMs: how long to wait for the first datagram.
    void Pump(int waitMs = 0);
    // The oldest event not yet handed over; false when none is left.
    bool PollEvent(LanEvent& out);

    // Ends the session (the peer is told, with a reason byte of the caller's own that its
    // DestroyPlayer carries), drops queued events. Safe at any time, twice, or without a
    // session.
    void Close(uint8_t leaveReason = 0);

    // One datagram as Pump reads it from the socket (also the fuzz harness's way in).
    void HandleDatagram(const LanAddress& from, const uint8_t* data, size_t size);

    int PlayerCount() const { return playerCount_.load(); }
    bool IsOpen() const { return socket_.IsOpen(); }
    bool IsHost() const { return role_ == Role::Host; }
    bool HasPeer() const { return peerJoined_; }
    uint32_t Instance() const { return instance_; }
    uint16_t BoundPort() const { return socket_.BoundPort(); }
    int ReceiveBufferBytes() const { return socket_.ReceiveBufferBytes(); }

private:
    enum class Role { None, Host, Client };

    void SendRaw(const LanAddress& to, LanKind kind, uint32_t sequence, const void* payload = nullptr,
                 size_t size = 0);
    void SendDiscovery();
    void AddPeer(const LanAddress& peer);
    void DropPeer(uint8_t leaveReason = 0);
    void Push(LanEvent e);
    void HandlePeerDatagram(const LanDatagram& d);

    UdpSocket socket_;
    Role role_ = Role::None;
    uint32_t instance_ = 0;  // the host's (our own when hosting, the joined one's otherwise)
    std::atomic<int> playerCount_{0};
    std::deque<LanEvent> events_;

    bool discovering_ = false;
    uint16_t discoveryPort_ = 0;
    uint32_t nextDiscoveryAt_ = 0;

    bool joining_ = false;
    LanAddress joinTarget_;
    uint32_t joinStartedAt_ = 0, nextJoinAt_ = 0;

    bool peerJoined_ = false;
    LanAddress peer_;
    uint32_t lastHeardAt_ = 0, nextKeepaliveAt_ = 0;

    uint32_t sendSequence_ = 0;      // unguaranteed: last sent
    uint32_t receivedSequence_ = 0;  // unguaranteed: last delivered
    bool receivedAny_ = false;
    uint32_t nextGuaranteed_ = 1;     // guaranteed: the next one we send
    uint32_t expectedGuaranteed_ = 1; // guaranteed: the next one we deliver
    uint32_t nextResendAt_ = 0;
    std::deque<std::pair<uint32_t, std::vector<uint8_t>>> unacknowledged_;
    std::map<uint32_t, std::vector<uint8_t>> heldAhead_;  // arrived before their turn

    // A batch of datagrams as the pump reads them.
    std::vector<uint8_t> batch_;
    LanAddress batchFrom_[kReceiveBatch];
    long batchSizes_[kReceiveBatch] = {};
};
