// The two-player UDP session: socket, datagram reader and writer, and the session's rules.
#include "platform/lan_session.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/clock.h"

// A value counts only when the whole string is a number from 1 to 65535; otherwise the default
// port is used. "28611" gives 28611, while "28611x" stops at the x, and "0" and "70000" are out of
// range, so all three fall back.
uint16_t LanPort() {
    const char* s = std::getenv("VARNELIA_LAN_PORT");
    if (s == nullptr || *s == 0) return kLanDefaultPort;
    char* end = nullptr;
    // strtol reports overflow only through errno and never clears it, so an earlier failure left
    // there would make a good value look bad.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (errno != 0 || *end != 0 || v < 1 || v > 65535) return kLanDefaultPort;
    return (uint16_t)v;
}

// ---- socket ----

namespace {

// LanAddress keeps host byte order throughout the session; this is where it turns into network
// order for sending, and the two receive methods turn it back.
sockaddr_in ToSockaddr(const LanAddress& a) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(a.ip);
    sa.sin_port = htons(a.port);
    return sa;
}

// Signed distance on the wrapping millisecond clock and on sequence numbers.
int32_t Ahead(uint32_t a, uint32_t b) { return (int32_t)(a - b); }

// Assembled byte by byte, so the wire stays little-endian on any machine and p needs no alignment.
// The top byte is widened first because shifting a set high bit into a signed int is not portable.
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
void Put32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

}  // namespace

// On success fd_ and port_ are set together at the end; on failure the socket stays closed, since
// any earlier one was already given up by the Close at the top.
bool UdpSocket::Open(uint16_t port) {
    Close();
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // Room for a burst of datagrams between two pumps: beyond the system's limit where the
    // program may go beyond it, else up to the limit.
    const int room = LanSession::kReceiveBufferBytes;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_ANY);
    sa.sin_port = htons(port);
    socklen_t len = sizeof sa;
    // getsockname overwrites sa with the address really bound. With port 0 the kernel picks a free
    // one, and this is how BoundPort comes to know it.
    if (bind(fd, (sockaddr*)&sa, sizeof sa) != 0 || getsockname(fd, (sockaddr*)&sa, &len) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    port_ = ntohs(sa.sin_port);
    return true;
}

void UdpSocket::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    port_ = 0;
}

bool UdpSocket::SendTo(const LanAddress& to, const void* data, size_t size) {
    if (fd_ < 0) return false;
    const sockaddr_in sa = ToSockaddr(to);
    // A UDP datagram goes out whole or not at all, so anything but the full size is a failure. The
    // size is cast to signed so that the -1 of an error compares as -1.
    return sendto(fd_, data, size, MSG_NOSIGNAL, (const sockaddr*)&sa, sizeof sa) == (ssize_t)size;
}

void UdpSocket::WaitReadable(int waitMs) {
    if (fd_ < 0 || waitMs <= 0) return;
    pollfd p{fd_, POLLIN, 0};
    // The result is not needed: after a timeout, a signal or an error alike the caller goes on to
    // a non-blocking read, which finds out for itself whether anything is there.
    poll(&p, 1, waitMs);
}

long UdpSocket::Receive(LanAddress& from, uint8_t* buf, size_t capacity, int waitMs) {
    if (fd_ < 0) return -1;
    WaitReadable(waitMs);
    for (;;) {
        sockaddr_in sa{};
        // recvfrom overwrites len with the sender address's real length, so it must be set afresh
        // on every turn of the loop.
        socklen_t len = sizeof sa;
        // MSG_TRUNC: the datagram's real size even when it did not fit, so an oversized one
        // is seen as such rather than read as its first bytes.
        const ssize_t n = recvfrom(fd_, buf, capacity, MSG_TRUNC, (sockaddr*)&sa, &len);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;  // nothing waiting, or an error of an earlier send: no datagram now
        }
        if (len < sizeof sa || sa.sin_family != AF_INET) continue;
        from.ip = ntohl(sa.sin_addr.s_addr);
        from.port = ntohs(sa.sin_port);
        return (long)n;
    }
}

// Reads a batch in one system call, then packs the datagrams worth keeping to the front, so that
// entries 0 to the result minus 1 of from, sizes and bufs belong together. A count above 64 is cut
// to 64, the size of the arrays on the stack.
int UdpSocket::ReceiveMany(LanAddress* from, long* sizes, uint8_t* bufs, size_t capacity, int count) {
    if (fd_ < 0 || count <= 0) return 0;
    constexpr int kMost = 64;
    if (count > kMost) count = kMost;
    mmsghdr messages[kMost];
    iovec parts[kMost];
    sockaddr_in senders[kMost];
    std::memset(messages, 0, sizeof(mmsghdr) * (size_t)count);
    for (int k = 0; k < count; ++k) {
        // Each datagram gets a slot of its own of `capacity` bytes, so bufs must hold count *
        // capacity bytes.
        parts[k] = {bufs + (size_t)k * capacity, capacity};
        messages[k].msg_hdr.msg_iov = &parts[k];
        messages[k].msg_hdr.msg_iovlen = 1;
        messages[k].msg_hdr.msg_name = &senders[k];
        messages[k].msg_hdr.msg_namelen = sizeof senders[k];
    }
    int n;
    do {
        // MSG_TRUNC: each datagram's real size even when it did not fit.
        n = recvmmsg(fd_, messages, (unsigned)count, MSG_DONTWAIT | MSG_TRUNC, nullptr);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return 0;
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        const msghdr& h = messages[k].msg_hdr;
        if (h.msg_namelen < sizeof(sockaddr_in) || senders[k].sin_family != AF_INET) continue;
        long size = (long)messages[k].msg_len;
        // A datagram flagged as cut short must be reported larger than the slot whatever length
        // came with it. With a capacity of 1040 a flagged length of 1040 becomes 1041, which
        // Pump's size check then skips.
        if ((h.msg_flags & MSG_TRUNC) && size <= (long)capacity) size = (long)capacity + 1;
        // An entry skipped above leaves a gap, and later ones move down over it. If entry 1 of 0,
        // 1, 2 is skipped, slot 2 is copied to slot 1. kept never exceeds k, so no slot still to
        // be looked at is overwritten.
        if (kept != k) std::memmove(bufs + (size_t)kept * capacity, bufs + (size_t)k * capacity, capacity);
        from[kept] = {ntohl(senders[k].sin_addr.s_addr), ntohs(senders[k].sin_port)};
        sizes[kept] = size;
        ++kept;
    }
    return kept;
}

int UdpSocket::ReceiveBufferBytes() const {
    int bytes = 0;
    socklen_t len = sizeof bytes;
    if (fd_ < 0 || getsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, &len) != 0) return 0;
    return bytes;
}

std::vector<uint32_t> LanBroadcastAddresses() {
    std::vector<uint32_t> out;
    // Copies tested side by side on one machine keep their discovery off the real network.
    const char* loopbackOnly = std::getenv("VARNELIA_LAN_LOOPBACK_ONLY");
    const bool everyInterface = loopbackOnly == nullptr || std::strcmp(loopbackOnly, "1") != 0;
    ifaddrs* list = nullptr;
    if (everyInterface && getifaddrs(&list) == 0) {
        for (ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
            if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
            if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_BROADCAST) || i->ifa_broadaddr == nullptr)
                continue;
            const uint32_t b = ntohl(((const sockaddr_in*)i->ifa_broadaddr)->sin_addr.s_addr);
            if (b == 0) continue;
            // Two interfaces on one subnet share a broadcast address; listing it twice would send
            // every discovery request there twice.
            bool seen = false;
            for (uint32_t x : out) seen = seen || x == b;
            if (!seen) out.push_back(b);
        }
        freeifaddrs(list);
    }
    out.push_back(0x7FFFFFFFu);  // 127.255.255.255
    return out;
}

// ---- wire form ----

bool ReadLanDatagram(const uint8_t* data, size_t size, LanDatagram& out) {
    // The size is checked before any header byte is read. It also keeps the subtraction of the
    // header size below from wrapping round.
    if (data == nullptr || size < kLanHeaderBytes || size > kLanMaxDatagram) return false;
    if (Get32(data) != kLanMagic || data[4] != kLanVersion) return false;
    const uint8_t kind = data[5];
    const size_t payloadSize = (size_t)(data[6] | (data[7] << 8));
    // The stated length must match exactly, neither short nor with bytes left over. A 504-byte
    // payload has length bytes F8 01 and must come in a datagram of 520 bytes.
    if (payloadSize != size - kLanHeaderBytes) return false;
    const uint32_t session = Get32(data + 8);
    const uint32_t sequence = Get32(data + 12);
    const uint8_t* payload = data + kLanHeaderBytes;
    switch ((LanKind)kind) {
    case LanKind::DiscoverRequest:
        if (payloadSize != 0 || session != 0 || sequence != 0) return false;
        break;
    case LanKind::DiscoverAnswer: {
        if (payloadSize != 4 || session == 0) return false;
        const uint32_t players = Get32(payload);
        if (players != 1 && players != 2) return false;
        break;
    }
    case LanKind::JoinRequest:
    case LanKind::JoinAccept:
    case LanKind::JoinRefuse:
    case LanKind::Ack:
    case LanKind::Keepalive:
        if (payloadSize != 0 || session == 0) return false;
        break;
    case LanKind::Leave:
        if (payloadSize > 1 || session == 0) return false;
        break;
    case LanKind::Data:
    case LanKind::Guaranteed:
        if (session == 0) return false;
        break;
    default:
        return false;
    }
    // out is filled only once every check has passed. Its payload points into data, so it is good
    // only as long as that buffer is; the handlers copy what they queue.
    out.kind = (LanKind)kind;
    out.session = session;
    out.sequence = sequence;
    out.payload = payload;
    out.payloadSize = payloadSize;
    return true;
}

size_t WriteLanDatagram(uint8_t* out, LanKind kind, uint32_t session, uint32_t sequence,
                        const void* payload, size_t payloadSize) {
    // An oversized payload is left out entirely rather than cut, which keeps the result within
    // kLanMaxDatagram. Send and SendGuaranteed refuse such sizes before they get here.
    if (payloadSize > kLanMaxPayload) payloadSize = 0;
    Put32(out, kLanMagic);
    out[4] = kLanVersion;
    out[5] = (uint8_t)kind;
    out[6] = (uint8_t)payloadSize;
    out[7] = (uint8_t)(payloadSize >> 8);
    Put32(out + 8, session);
    Put32(out + 12, sequence);
    if (payloadSize > 0) std::memcpy(out + kLanHeaderBytes, payload, payloadSize);
    return kLanHeaderBytes + payloadSize;
}

// ---- session ----

namespace {

uint32_t NewInstanceId() {
    // A network identity, not game randomness: two copies started alike must still differ.
    std::random_device rd;
    // Zero is kept to mean no session: discovery requests carry it, Connect refuses it, and the
    // reader rejects it on every other kind. So the draw repeats until it gives something else.
    uint32_t id = 0;
    while (id == 0) id = rd() ^ (LanClockMs() * 2654435761u) ^ ((uint32_t)getpid() << 16);
    return id;
}

}  // namespace

void LanSession::Push(LanEvent e) { events_.push_back(std::move(e)); }

bool LanSession::PollEvent(LanEvent& out) {
    if (events_.empty()) return false;
    out = std::move(events_.front());
    events_.pop_front();
    return true;
}

bool LanSession::Host(uint16_t port) {
    if (socket_.IsOpen()) return false;
    if (!socket_.Open(port)) return false;
    // The instance id is drawn once for each Host and outlives a guest who leaves, so the next one
    // can join under the same id.
    role_ = Role::Host;
    instance_ = NewInstanceId();
    playerCount_ = 1;
    LanEvent e;
    e.type = LanEventType::CreatePlayer;
    Push(std::move(e));
    return true;
}

bool LanSession::StartDiscovery(uint16_t port) {
    if (role_ == Role::Host || joining_ || peerJoined_) return false;
    // A client has no port of its own to keep, so any free one will do. Hosts answer to the
    // address a request came from, and Connect goes on using the same socket.
    if (!socket_.IsOpen() && !socket_.Open(0)) return false;
    role_ = Role::Client;
    discovering_ = true;
    discoveryPort_ = port;
    SendDiscovery();
    return true;
}

void LanSession::CancelDiscovery() { discovering_ = false; }

// The broadcast addresses are looked up afresh on each round, so an interface that comes up during
// discovery is reached by the next one.
void LanSession::SendDiscovery() {
    for (uint32_t ip : LanBroadcastAddresses()) SendRaw({ip, discoveryPort_}, LanKind::DiscoverRequest, 0);
    nextDiscoveryAt_ = LanClockMs() + kDiscoveryInterval;
}

bool LanSession::Connect(const LanHostInfo& host) {
    if (role_ == Role::Host || joining_ || peerJoined_ || host.instance == 0) return false;
    if (!socket_.IsOpen() && !socket_.Open(0)) return false;
    role_ = Role::Client;
    discovering_ = false;
    joining_ = true;
    joinTarget_ = host.address;
    // Taken on before the host has agreed, because the join request must carry the host's id and
    // the answer is matched against it. A refusal or a timeout sets it back to 0.
    instance_ = host.instance;
    joinStartedAt_ = LanClockMs();
    SendRaw(joinTarget_, LanKind::JoinRequest, 0);
    nextJoinAt_ = joinStartedAt_ + kJoinRetryInterval;
    return true;
}

void LanSession::SendRaw(const LanAddress& to, LanKind kind, uint32_t sequence, const void* payload,
                         size_t size) {
    uint8_t buf[kLanMaxDatagram];
    const uint32_t session = kind == LanKind::DiscoverRequest ? 0 : instance_;
    const size_t n = WriteLanDatagram(buf, kind, session, sequence, payload, size);
    socket_.SendTo(to, buf, n);
}

bool LanSession::Send(const void* data, size_t size) {
    if (!peerJoined_ || size > kLanMaxPayload) return false;
    // Numbered from 1 by counting up before the send. Nothing is kept for a resend, so a lost
    // datagram is only a gap in the numbers, which the receiver passes over.
    SendRaw(peer_, LanKind::Data, ++sendSequence_, data, size);
    return true;
}

bool LanSession::SendGuaranteed(const void* data, size_t size) {
    if (!peerJoined_ || size > kLanMaxPayload || unacknowledged_.size() >= kMaxUnacknowledged) return false;
    const uint8_t* p = (const uint8_t*)data;
    // The bytes are copied because resends go on after the caller's buffer may be gone. The queue
    // stays in rising sequence order, which both the acknowledgement and the resend loop rely on.
    unacknowledged_.emplace_back(nextGuaranteed_, std::vector<uint8_t>(p, p + size));
    SendRaw(peer_, LanKind::Guaranteed, nextGuaranteed_, p, size);
    ++nextGuaranteed_;
    return true;
}

// Starts both directions afresh: each side sends from 1 and expects 1. It must run once per join
// on each side; doing it again in mid-session would restart the numbering under the other side's
// feet.
void LanSession::AddPeer(const LanAddress& peer) {
    peerJoined_ = true;
    peer_ = peer;
    const uint32_t now = LanClockMs();
    lastHeardAt_ = now;
    nextKeepaliveAt_ = now + kKeepaliveInterval;
    sendSequence_ = 0;
    receivedSequence_ = 0;
    receivedAny_ = false;
    nextGuaranteed_ = 1;
    expectedGuaranteed_ = 1;
    nextResendAt_ = now + kResendInterval;
    unacknowledged_.clear();
    heldAhead_.clear();
}

void LanSession::DropPeer(uint8_t leaveReason) {
    // Makes a repeated call harmless, so the player count drops once and one DestroyPlayer is
    // queued however often the end is noticed.
    if (!peerJoined_) return;
    peerJoined_ = false;
    unacknowledged_.clear();
    heldAhead_.clear();
    playerCount_.fetch_sub(1);
    LanEvent e;
    e.type = LanEventType::DestroyPlayer;
    e.leaveReason = leaveReason;
    Push(std::move(e));
    // A client's session ends with its host; a host goes on hosting alone.
    if (role_ == Role::Client) instance_ = 0;
}

void LanSession::HandleDatagram(const LanAddress& from, const uint8_t* data, size_t size) {
    LanDatagram d;
    if (!socket_.IsOpen() || !ReadLanDatagram(data, size, d)) return;
    switch (d.kind) {
    case LanKind::DiscoverRequest:
        if (role_ == Role::Host) {
            uint8_t players[4];
            // The count goes out as 1 or 2, the values the reader accepts; the hosting player is
            // in it from the start.
            Put32(players, (uint32_t)playerCount_.load());
            SendRaw(from, LanKind::DiscoverAnswer, 0, players, sizeof players);
        }
        return;
    case LanKind::DiscoverAnswer:
        if (discovering_) {
            LanEvent e;
            e.type = LanEventType::EnumResponse;
            e.host.instance = d.session;
            e.host.players = (int)Get32(d.payload);
            e.host.address = from;
            Push(std::move(e));
        }
        return;
    case LanKind::JoinRequest:
        // An id from an earlier session on the same port does not match and gets no answer at all,
        // not even a refusal, so that client runs into its join timeout.
        if (role_ != Role::Host || d.session != instance_) return;
        if (peerJoined_ && from == peer_) {
            // The peer is not added again here: that would reset the sequence numbers of a session
            // already running and count the player twice.
            SendRaw(from, LanKind::JoinAccept, 0);  // our accept was lost; say it again
        } else if (peerJoined_) {
            SendRaw(from, LanKind::JoinRefuse, 0);
        } else {
            AddPeer(from);
            playerCount_.fetch_add(1);
            LanEvent e;
            e.type = LanEventType::CreatePlayer;
            Push(std::move(e));
            SendRaw(from, LanKind::JoinAccept, 0);
        }
        return;
    case LanKind::JoinAccept:
    case LanKind::JoinRefuse: {
        // Only the first answer from the host asked counts. Once joining_ is off, a repeated
        // accept, or one that arrives after the timeout, is ignored.
        if (!joining_ || !(from == joinTarget_) || d.session != instance_) return;
        joining_ = false;
        LanEvent done;
        done.type = LanEventType::ConnectComplete;
        done.ok = d.kind == LanKind::JoinAccept;
        if (done.ok) {
            AddPeer(from);
            playerCount_ = 2;
            // Queued ahead of ConnectComplete, so by the time the caller reads of the success both
            // players have already been announced.
            for (int k = 0; k < 2; ++k) {  // the host's player, then ours
                LanEvent c;
                c.type = LanEventType::CreatePlayer;
                Push(std::move(c));
            }
        } else {
            instance_ = 0;
        }
        Push(std::move(done));
        return;
    }
    default:
        break;
    }
    // Everything else belongs to the joined session and comes from the peer only.
    if (!peerJoined_ || !(from == peer_) || d.session != instance_) return;
    // Any valid datagram from the peer is a sign of life, even a payload then dropped as old, so
    // keepalives matter only when nothing else is sent.
    lastHeardAt_ = LanClockMs();
    HandlePeerDatagram(d);
}

void LanSession::HandlePeerDatagram(const LanDatagram& d) {
    switch (d.kind) {
    case LanKind::Data: {
        // After 7, a late 5 gives -2 and is dropped, while 9 gives 2 and is delivered without
        // waiting for 8. The distance also holds across the wrap: 0 after 4294967295 gives 1.
        // receivedAny_ lets the first payload through whatever its number.
        if (receivedAny_ && Ahead(d.sequence, receivedSequence_) <= 0) return;  // older or repeated
        receivedAny_ = true;
        receivedSequence_ = d.sequence;
        LanEvent e;
        e.type = LanEventType::Receive;
        e.payload.assign(d.payload, d.payload + d.payloadSize);
        Push(std::move(e));
        return;
    }
    case LanKind::Guaranteed: {
        // Zero is the payload due now, negative a repeat already delivered, positive one that came
        // early. Early ones are held up to 63 ahead; those further on are dropped and come again
        // with the sender's resends.
        const int32_t ahead = Ahead(d.sequence, expectedGuaranteed_);
        if (ahead > 0 && (uint32_t)ahead < kReorderWindow)
            heldAhead_.emplace(d.sequence, std::vector<uint8_t>(d.payload, d.payload + d.payloadSize));
        if (ahead == 0) {
            LanEvent e;
            e.type = LanEventType::Receive;
            e.guaranteed = true;
            e.payload.assign(d.payload, d.payload + d.payloadSize);
            Push(std::move(e));
            ++expectedGuaranteed_;
            // The payload just delivered may have been the one the held ones waited for. With 3
            // expected and 4 and 5 held, the arrival of 3 delivers 3, 4 and 5, and the ack below
            // says 5. The loop stops at the first gap.
            for (auto it = heldAhead_.find(expectedGuaranteed_); it != heldAhead_.end();
                 it = heldAhead_.find(expectedGuaranteed_)) {
                LanEvent h;
                h.type = LanEventType::Receive;
                h.guaranteed = true;
                h.payload = std::move(it->second);
                Push(std::move(h));
                heldAhead_.erase(it);
                ++expectedGuaranteed_;
            }
        }
        // Acknowledge what is delivered so far, also for a repeat whose ack was lost.
        SendRaw(peer_, LanKind::Ack, expectedGuaranteed_ - 1);
        return;
    }
    case LanKind::Ack:
        // Only for what we have sent: a forged ack far ahead must not discard the queue.
        if (Ahead(d.sequence, nextGuaranteed_) >= 0) return;
        // One ack covers everything up to its number: with 3, 4, 5 and 6 queued, an ack of 5
        // leaves 6. An ack of 0, sent when nothing has been delivered yet, removes nothing.
        while (!unacknowledged_.empty() && Ahead(unacknowledged_.front().first, d.sequence) <= 0)
            unacknowledged_.pop_front();
        return;
    case LanKind::Leave:
        DropPeer(d.payloadSize == 1 ? d.payload[0] : 0);
        return;
    default:  // keepalive: hearing it was the point
        return;
    }
}

// Datagrams are handled before the timers run, so a peer whose messages waited through a long
// frame is heard before its silence is judged. Events are only queued here; the caller drains them
// with PollEvent.
void LanSession::Pump(int waitMs) {
    if (!socket_.IsOpen()) return;
    if (waitMs > 0) socket_.WaitReadable(waitMs);
    // Sized before the read because ReceiveMany writes straight into it, one slot of
    // kLanMaxDatagram bytes for each entry. After the first pump the size no longer changes.
    batch_.resize((size_t)kReceiveBatch * kLanMaxDatagram);
    const uint32_t started = LanClockMs();
    for (int read = 0; read < kMaxDatagramsPerPump;) {
        const int n = socket_.ReceiveMany(batchFrom_, batchSizes_, batch_.data(), kLanMaxDatagram, kReceiveBatch);
        for (int k = 0; k < n && socket_.IsOpen(); ++k) {
            // A larger size means the slot holds only the beginning of the datagram, so it is
            // skipped; passing that size on would let the reader run past the slot.
            if ((size_t)batchSizes_[k] <= kLanMaxDatagram)
                HandleDatagram(batchFrom_[k], batch_.data() + (size_t)k * kLanMaxDatagram, (size_t)batchSizes_[k]);
        }
        read += n;
        // Emptied, or the time is spent: the rest waits for the next frame.
        if (n < kReceiveBatch || Ahead(LanClockMs(), started) >= (int32_t)kPumpBudgetMs) break;
    }

    const uint32_t now = LanClockMs();
    if (discovering_ && Ahead(now, nextDiscoveryAt_) >= 0) SendDiscovery();
    if (joining_) {
        // Nothing answered within five seconds. The event's ok stays false, so the caller sees the
        // same outcome as for a refusal. The timeout is tested before the retry, so no request
        // goes out once the join is given up.
        if (Ahead(now, joinStartedAt_) >= (int32_t)kJoinTimeout) {
            joining_ = false;
            instance_ = 0;
            LanEvent e;
            e.type = LanEventType::ConnectComplete;
            Push(std::move(e));
        } else if (Ahead(now, nextJoinAt_) >= 0) {
            SendRaw(joinTarget_, LanKind::JoinRequest, 0);
            nextJoinAt_ = now + kJoinRetryInterval;
        }
    }
    if (!peerJoined_) return;
    // The peer is dropped without a Leave being sent to it, and the event carries reason 0.
    if (Ahead(now, lastHeardAt_) >= (int32_t)kPeerSilenceLimit) {
        DropPeer();
        return;
    }
    if (Ahead(now, nextKeepaliveAt_) >= 0) {
        SendRaw(peer_, LanKind::Keepalive, 0);
        nextKeepaliveAt_ = now + kKeepaliveInterval;
    }
    if (!unacknowledged_.empty() && Ahead(now, nextResendAt_) >= 0) {
        // The oldest first and a window's worth at most, so a long queue cannot flood.
        size_t k = 0;
        for (const auto& [seq, bytes] : unacknowledged_) {
            // The window matches what the receiver can take: if the oldest unacknowledged payload
            // is 10, then 10 to 73 go out, and a receiver waiting for 10 delivers that one and can
            // hold the other 63.
            if (k++ == kReorderWindow) break;
            SendRaw(peer_, LanKind::Guaranteed, seq, bytes.data(), bytes.size());
        }
        nextResendAt_ = now + kResendInterval;
    }
}

// Works from any state: without a peer no Leave is sent, and closing a closed socket does nothing.
// The Leaves must go out before the socket closes and the instance id is cleared, as they need
// both. The first to arrive ends the session at the peer, which then ignores the others.
void LanSession::Close(uint8_t leaveReason) {
    // Said a few times over: nothing answers it, and a peer that misses it only learns of
    // the end from the silence, without the reason.
    for (int k = 0; k < 3 && peerJoined_; ++k) {
        if (leaveReason != 0) SendRaw(peer_, LanKind::Leave, 0, &leaveReason, 1);
        else SendRaw(peer_, LanKind::Leave, 0);
    }
    socket_.Close();
    role_ = Role::None;
    instance_ = 0;
    playerCount_ = 0;
    // Events not yet polled are lost, and no DestroyPlayer is queued for the side that closes;
    // only the peer gets one.
    events_.clear();
    discovering_ = false;
    joining_ = false;
    peerJoined_ = false;
    unacknowledged_.clear();
    heldAhead_.clear();
}
