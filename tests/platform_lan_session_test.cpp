// The two-player UDP session: two sessions in one process over loopback, on ports the system
// picks, with time on the fake platform clock so resends and silence are measured exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <random>
#include <vector>

#include "platform/clock.h"
#include "platform/lan_session.h"

namespace {

// Pumps every session once a round, a round being 10 ms on the fake clock, collecting each
// one's events, until `done` holds; false when it never does within `rounds`.
struct Pumped {
    // Both pointers are borrowed: the session and the vector must outlive the PumpUntil call. The
    // vector is appended to and never cleared here, so counts carry over from one call to the
    // next.
    LanSession* session;
    std::vector<LanEvent>* events;
};

// `between` runs at the end of each round, after every session has been pumped and drained, which
// is where a test moves datagrams along itself. The default of 600 rounds is 6 s of fake time.
bool PumpUntil(std::initializer_list<Pumped> all, const std::function<bool()>& done, int rounds = 600,
               const std::function<void()>& between = {}) {
    for (int r = 0; r < rounds; ++r) {
        // Tested before the clock moves, so a condition that already holds costs no fake time.
        if (done()) return true;
        AdvanceFakeClock(10);
        for (const Pumped& p : all) {
            p.session->Pump(1);
            // The queue is emptied in the same round because `done` looks at the collected
            // vectors, not at the session.
            for (LanEvent e; p.session->PollEvent(e);) p.events->push_back(std::move(e));
        }
        if (between) between();
    }
    // One more look after the loop: without it, a condition met in the very last round would be
    // reported as a failure. Callers that pass a condition that is never true ignore the result
    // and just let rounds * 10 ms go by.
    return done();
}

int Count(const std::vector<LanEvent>& events, LanEventType type) {
    int n = 0;
    for (const LanEvent& e : events) n += e.type == type;
    return n;
}

// Builds raw bytes for tests that bypass a session's own sending. The buffer starts at the largest
// size and is then cut to the length the writer returns.
std::vector<uint8_t> Datagram(LanKind kind, uint32_t session, uint32_t sequence,
                              const std::vector<uint8_t>& payload = {}) {
    std::vector<uint8_t> d(kLanMaxDatagram);
    d.resize(WriteLanDatagram(d.data(), kind, session, sequence, payload.data(), payload.size()));
    return d;
}

class LanSessionTest : public ::testing::Test {
protected:
    // The clock is switched first, so that hosting already runs on fake time. Port 0 lets the
    // system choose a free one, and BoundPort must then report the real number, since the tests
    // aim their datagrams at it.
    void SetUp() override {
        UseFakeClock(100000);
        ASSERT_TRUE(host.Host(0));
        ASSERT_NE(host.BoundPort(), 0);
    }

    // The client joins the host straight over loopback (or through `at`).
    void Join(uint16_t at = 0) {
        // The host's details are filled in by hand, so no discovery is needed. With `at` left at 0
        // the client goes to the host's own port.
        const LanHostInfo info{host.Instance(), 1, {kLanLoopbackIp, at ? at : host.BoundPort()}};
        ASSERT_TRUE(client.Connect(info));
        ASSERT_TRUE(PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}},
                              [&] { return Count(clientEvents, LanEventType::ConnectComplete) > 0; }));
        // The completion is the last event of a join, so its result is read from the back.
        ASSERT_TRUE(clientEvents.back().ok);
        // The join's own events are dropped, so that a test's counts start from nothing.
        hostEvents.clear();
        clientEvents.clear();
    }

    // Copies out the payloads of one of the two streams, in the order they were delivered; other
    // event types are skipped.
    std::vector<std::vector<uint8_t>> Received(const std::vector<LanEvent>& events, bool guaranteed) {
        std::vector<std::vector<uint8_t>> out;
        for (const LanEvent& e : events)
            if (e.type == LanEventType::Receive && e.guaranteed == guaranteed) out.push_back(e.payload);
        return out;
    }

    // The address the host knows its peer by after a direct join. Datagrams handed to
    // HandleDatagram with it pass as the client's own.
    LanAddress ClientAddress() { return {kLanLoopbackIp, client.BoundPort()}; }

    LanSession host, client;
    std::vector<LanEvent> hostEvents, clientEvents;
};

TEST_F(LanSessionTest, DiscoveryFindsTheHostAndTheJoinCompletesWithBothPlayersOnBothSides) {
    EXPECT_EQ(host.PlayerCount(), 1);
    ASSERT_TRUE(client.StartDiscovery(host.BoundPort()));
    // The instance is compared too, so an answer from some other host cannot end the wait.
    const auto found = [&] {
        for (const LanEvent& e : clientEvents)
            if (e.type == LanEventType::EnumResponse && e.host.instance == host.Instance()) return true;
        return false;
    };
    ASSERT_TRUE(PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}}, found));
    LanHostInfo answer;
    // Later answers overwrite earlier ones, so the newest is kept.
    for (const LanEvent& e : clientEvents)
        if (e.type == LanEventType::EnumResponse) answer = e.host;
    EXPECT_EQ(answer.players, 1);
    EXPECT_EQ(answer.address.port, host.BoundPort());

    // Discovery goes on at a steady interval until the join.
    const int answers = Count(clientEvents, LanEventType::EnumResponse);
    ASSERT_TRUE(PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}},
                          [&] { return Count(clientEvents, LanEventType::EnumResponse) > answers; }));

    // Cleared so that the checks below see only what the join brings.
    clientEvents.clear();
    ASSERT_TRUE(client.Connect(answer));
    ASSERT_TRUE(PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}},
                          [&] { return Count(clientEvents, LanEventType::ConnectComplete) > 0; }));
    // The client sees the host's player and its own, then the completion.
    ASSERT_GE(clientEvents.size(), 3u);
    // Counted from the end, because late discovery answers may still come before the join's three
    // events. The size check above keeps n - 3 from wrapping below zero.
    const size_t n = clientEvents.size();
    EXPECT_EQ(clientEvents[n - 3].type, LanEventType::CreatePlayer);
    EXPECT_EQ(clientEvents[n - 2].type, LanEventType::CreatePlayer);
    EXPECT_EQ(clientEvents[n - 1].type, LanEventType::ConnectComplete);
    EXPECT_TRUE(clientEvents[n - 1].ok);
    // hostEvents has not been cleared in this test, so the event from SetUp's hosting is still in
    // it.
    EXPECT_EQ(Count(hostEvents, LanEventType::CreatePlayer), 2);  // its own, then the client's
    EXPECT_EQ(host.PlayerCount(), 2);
    EXPECT_EQ(client.PlayerCount(), 2);

    // The join stopped discovery: nothing more is found.
    clientEvents.clear();
    // 120 rounds, or 1.2 s, with a condition that never holds: this only lets time pass.
    PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}}, [] { return false; }, 120);
    EXPECT_EQ(Count(clientEvents, LanEventType::EnumResponse), 0);

    // A third copy sees the session full and is refused.
    LanSession third;
    std::vector<LanEvent> thirdEvents;
    ASSERT_TRUE(third.StartDiscovery(host.BoundPort()));
    // The first two are still pumped while the third searches, or they would fall silent towards
    // each other as the clock moves.
    ASSERT_TRUE(PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}, {&third, &thirdEvents}},
                          [&] { return Count(thirdEvents, LanEventType::EnumResponse) > 0; }));
    // A full session still answers discovery, with its true player count.
    EXPECT_EQ(thirdEvents.back().host.players, 2);
    ASSERT_TRUE(third.Connect(thirdEvents.back().host));
    ASSERT_TRUE(PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}, {&third, &thirdEvents}},
                          [&] { return Count(thirdEvents, LanEventType::ConnectComplete) > 0; }));
    // A refusal comes as a completion with `ok` false, not as a missing answer.
    EXPECT_FALSE(thirdEvents.back().ok);
    EXPECT_EQ(host.PlayerCount(), 2);
    EXPECT_EQ(Count(hostEvents, LanEventType::CreatePlayer), 2);
}

TEST_F(LanSessionTest, AJoinNobodyAnswersFailsAfterItsTimeOut) {
    // An open socket that nobody reads: the requests have somewhere to arrive but get no reply. A
    // closed port could make the system report an error instead.
    UdpSocket silent;
    ASSERT_TRUE(silent.Open(0));
    ASSERT_TRUE(client.Connect({0x1234u, 1, {kLanLoopbackIp, silent.BoundPort()}}));
    const auto done = [&] { return Count(clientEvents, LanEventType::ConnectComplete) > 0; };
    const uint32_t start = TimeGetTime();
    // 1000 rounds are 10 s, which must stay longer than kJoinTimeout or the wait ends before the
    // failure can show.
    ASSERT_TRUE(PumpUntil({{&client, &clientEvents}}, done, 1000));
    EXPECT_FALSE(clientEvents.back().ok);
    EXPECT_GE(TimeGetTime() - start, LanSession::kJoinTimeout);
    // The clock moves in steps of 10 ms, so the failure is seen on a step at or after the limit;
    // 20 ms leaves room for two steps.
    EXPECT_LE(TimeGetTime() - start, LanSession::kJoinTimeout + 20);
    EXPECT_EQ(client.PlayerCount(), 0);
}

TEST_F(LanSessionTest, BothSendsReachThePeerAndAnOlderUnguaranteedOneIsDropped) {
    Join();
    // `b` is 504 bytes of value 7, not two elements: the parentheses choose the count and value
    // constructor.
    const std::vector<uint8_t> a = {1, 2, 3}, b(504, 7), c = {9};
    ASSERT_TRUE(client.Send(a.data(), a.size()));
    ASSERT_TRUE(client.SendGuaranteed(b.data(), b.size()));
    ASSERT_TRUE(host.Send(c.data(), c.size()));
    ASSERT_TRUE(PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}}, [&] {
        return Received(hostEvents, false).size() == 1 && Received(hostEvents, true).size() == 1 &&
               Received(clientEvents, false).size() == 1;
    }));
    EXPECT_EQ(Received(hostEvents, false)[0], a);
    EXPECT_EQ(Received(hostEvents, true)[0], b);
    EXPECT_EQ(Received(clientEvents, false)[0], c);
    // One byte over the limit must be refused by both kinds of send.
    const std::vector<uint8_t> tooBig(kLanMaxPayload + 1);
    EXPECT_FALSE(client.Send(tooBig.data(), tooBig.size()));
    EXPECT_FALSE(client.SendGuaranteed(tooBig.data(), tooBig.size()));

    // Unguaranteed sequence numbers as they arrive (the client sent 1 already).
    hostEvents.clear();
    // 5 is newer than 1 and is taken; 3 is older and the second 5 a repeat, so both are dropped.
    // After 6, 0xFFFFFFF0 counts as behind rather than far ahead: as a signed 32-bit difference it
    // is -22. That 7 is still taken shows the dropped number did not become the newest one.
    const struct {
        uint32_t sequence;
        bool delivered;
    } arrivals[] = {{5, true}, {3, false}, {5, false}, {6, true}, {0xFFFFFFF0u, false}, {7, true}};
    for (const auto& arrival : arrivals) {
        const auto d = Datagram(LanKind::Data, host.Instance(), arrival.sequence, {(uint8_t)arrival.sequence});
        // Handed over directly instead of through a socket, so the order of arrival is exact.
        host.HandleDatagram(ClientAddress(), d.data(), d.size());
        LanEvent e;
        EXPECT_EQ(host.PollEvent(e), arrival.delivered) << "sequence " << arrival.sequence;
        if (arrival.delivered) {
            EXPECT_EQ(e.payload, std::vector<uint8_t>{(uint8_t)arrival.sequence});
        }
    }
}

// A flood of junk at the host's port with the peer's datagram behind it: the socket's buffer
// takes as much as the system lets a program ask for, and one pump reads all of it (here the
// LAN clock stands still, so no time budget ends it early), junk and oversized junk dropped,
// the peer's payload delivered.
TEST_F(LanSessionTest, APumpReadsAWholeBurstOfJunkAndThePeersDatagramBehindIt) {
    Join();
    long systemLimit = 0;
    std::ifstream("/proc/sys/net/core/rmem_max") >> systemLimit;
    const long wanted = 2L * std::min<long>(LanSession::kReceiveBufferBytes, systemLimit);  // the kernel doubles it
    UdpSocket probe;
    ASSERT_TRUE(probe.Open(0));
    EXPECT_GE(probe.ReceiveBufferBytes(), std::min<long>(wanted, 2L * LanSession::kReceiveBufferBytes));

    // As many small datagrams as the buffer surely holds (a small one costs under a kilobyte).
    const int burst = (int)std::min<long>(3000, host.ReceiveBufferBytes() / 1024 - 8);
    ASSERT_GT(burst, 100);
    UdpSocket stranger;
    ASSERT_TRUE(stranger.Open(0));
    std::mt19937 random(5);
    for (int k = 0; k < burst; ++k) {
        size_t bytes = 1 + random() % 60;
        if (k % 7 == 0) bytes = kLanMaxDatagram + 40;  // longer than any datagram of ours
        std::vector<uint8_t> junk(bytes);
        for (uint8_t& b : junk) b = (uint8_t)random();
        ASSERT_TRUE(stranger.SendTo({kLanLoopbackIp, host.BoundPort()}, junk.data(), junk.size()));
    }
    const std::vector<uint8_t> payload = {4, 2};
    ASSERT_TRUE(client.Send(payload.data(), payload.size()));
    host.Pump(0);
    for (LanEvent e; host.PollEvent(e);) hostEvents.push_back(std::move(e));
    ASSERT_EQ(Received(hostEvents, false).size(), 1u);
    EXPECT_EQ(Received(hostEvents, false)[0], payload);
    EXPECT_TRUE(host.HasPeer());
}

// A relay between the two that loses a fifth of the datagrams, repeats some and holds others
// back behind the next one.
class LossyRelay {
public:
    // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot be
    // used in a constructor.
    explicit LossyRelay(uint16_t hostPort) : host_{kLanLoopbackIp, hostPort} { EXPECT_TRUE(socket_.Open(0)); }
    uint16_t Port() const { return socket_.BoundPort(); }

    // Empties the socket on each call, deciding the fate of every datagram by one roll from 0 to
    // 99: below 20 lost, 20 to 29 held, 30 to 39 sent twice, the rest sent once.
    void Pump() {
        uint8_t buf[kLanMaxDatagram + 1];
        LanAddress from;
        for (long n; (n = socket_.Receive(from, buf, sizeof buf)) >= 0;) {
            const bool fromHost = from == host_;
            // The client's address is learned from its first datagram, so the client must speak
            // first. It does, because it is the one that joins.
            if (!fromHost) client_ = from;
            const LanAddress to = fromHost ? client_ : host_;
            const std::vector<uint8_t> d(buf, buf + n);
            const int roll = (int)(random_() % 100);
            if (roll < 20) continue;  // lost
            if (roll < 30) {          // held back, sent after the next one
                // The destination is kept with the bytes, since the datagram that releases it may
                // be going the other way.
                held_.push_back({to, d});
                continue;
            }
            socket_.SendTo(to, d.data(), d.size());
            if (roll < 40) socket_.SendTo(to, d.data(), d.size());  // repeated
            // Only a datagram that is really forwarded releases the held ones. With rolls 25, 10,
            // 50 the first is held, the second lost, and the third goes out followed by the first.
            for (const auto& [heldTo, bytes] : held_) socket_.SendTo(heldTo, bytes.data(), bytes.size());
            held_.clear();
        }
    }

private:
    UdpSocket socket_;
    LanAddress host_, client_;
    // A fixed seed, so the sequence of rolls is the same on each run.
    std::mt19937 random_{19};
    std::vector<std::pair<LanAddress, std::vector<uint8_t>>> held_;
};

TEST_F(LanSessionTest, GuaranteedSendsArriveOnceAndInOrderThroughALossyRelay) {
    LossyRelay relay(host.BoundPort());
    const auto between = [&] { relay.Pump(); };
    // The client is given the relay's port as the host's address, so both sides only ever exchange
    // datagrams with the relay.
    const LanHostInfo info{host.Instance(), 1, {kLanLoopbackIp, relay.Port()}};
    ASSERT_TRUE(client.Connect(info));
    ASSERT_TRUE(PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}},
                          [&] { return Count(clientEvents, LanEventType::ConnectComplete) > 0; }, 600, between));
    ASSERT_TRUE(clientEvents.back().ok);

    constexpr int kMessages = 150;
    // Lengths cycle from 1 to 40 bytes, all holding the message number: message 45 is six bytes of
    // 45. Numbers stay below 256, so no two messages are alike.
    const auto message = [](int i) {
        std::vector<uint8_t> m(1 + i % 40, (uint8_t)i);
        m[0] = (uint8_t)i;
        return m;
    };
    for (int i = 0; i < kMessages; ++i) {
        const auto m = message(i);
        ASSERT_TRUE(client.SendGuaranteed(m.data(), m.size()));
        ASSERT_TRUE(host.SendGuaranteed(m.data(), m.size()));
        // Also a plain send each way, one byte with the message number. At most 149, it never
        // wraps, which the rising order check below relies on.
        const uint8_t seq = (uint8_t)i;
        client.Send(&seq, 1);
        host.Send(&seq, 1);
        // Time passes only after every tenth message, and then just 20 ms, so many guaranteed
        // sends are under way at once.
        if (i % 10 == 0) PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}}, [] { return false; }, 2, between);
    }
    // `>=` rather than `==`: a message delivered twice still ends the wait, and the exact count
    // below then catches it.
    ASSERT_TRUE(PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}}, [&] {
        return Received(hostEvents, true).size() >= kMessages && Received(clientEvents, true).size() >= kMessages;
    }, 2000, between));
    // Let any late repeats arrive: none may be delivered again.
    PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}}, [] { return false; }, 50, between);
    for (const auto* events : {&hostEvents, &clientEvents}) {
        const auto got = Received(*events, true);
        ASSERT_EQ(got.size(), (size_t)kMessages);
        for (int i = 0; i < kMessages; ++i) EXPECT_EQ(got[i], message(i)) << "message " << i;
        // The unguaranteed ones: some lost, the rest in rising order, none twice.
        const auto plain = Received(*events, false);
        // With 150 sends and a fifth lost on the way, a full count would mean the relay was not
        // losing anything.
        EXPECT_LT(plain.size(), (size_t)kMessages);
        for (size_t k = 1; k < plain.size(); ++k) EXPECT_GT(plain[k][0], plain[k - 1][0]);
        // Loss alone must not make either side give the other up.
        EXPECT_EQ(Count(*events, LanEventType::DestroyPlayer), 0);
    }
}

// A relay between the two that passes everything, or nothing while it is cut.
class CuttableRelay {
public:
    explicit CuttableRelay(uint16_t hostPort) : host_{kLanLoopbackIp, hostPort} { EXPECT_TRUE(socket_.Open(0)); }
    LanAddress Address() const { return {kLanLoopbackIp, socket_.BoundPort()}; }

    void Pump() {
        uint8_t buf[kLanMaxDatagram + 1];
        LanAddress from;
        for (long n; (n = socket_.Receive(from, buf, sizeof buf)) >= 0;) {
            const bool fromHost = from == host_;
            if (!fromHost) client_ = from;
            if (!cut) socket_.SendTo(fromHost ? client_ : host_, buf, (size_t)n);
        }
    }

    bool cut = false;

private:
    UdpSocket socket_;
    LanAddress host_, client_;
};

// An acknowledgement for guaranteed sends that were never made (a confused or hostile peer)
// must not count the ones in flight as delivered: lost on the way, they are still sent again
// and arrive.
TEST_F(LanSessionTest, AnAckBeyondWhatWasSentDoesNotDropTheSendsStillInFlight) {
    CuttableRelay relay(host.BoundPort());
    const auto between = [&] { relay.Pump(); };
    ASSERT_TRUE(client.Connect({host.Instance(), 1, relay.Address()}));
    ASSERT_TRUE(PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}},
                          [&] { return Count(clientEvents, LanEventType::ConnectComplete) > 0; }, 600, between));
    ASSERT_TRUE(clientEvents.back().ok);

    const struct {
        const char* what;
        uint32_t ahead;  // past the last guaranteed send so far
    } forged[] = {{"the next one to be sent", 1}, {"far ahead", 1000}, {"half the sequence away", 0x7FFFFFFFu}};
    uint32_t sent = 0;
    for (const auto& f : forged) {
        SCOPED_TRACE(f.what);
        hostEvents.clear();
        relay.cut = true;
        const std::vector<uint8_t> a = {1, (uint8_t)sent}, b = {2, (uint8_t)sent};
        ASSERT_TRUE(client.SendGuaranteed(a.data(), a.size()));
        ASSERT_TRUE(client.SendGuaranteed(b.data(), b.size()));
        sent += 2;
        PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}}, [] { return false; }, 3, between);  // lost
        const auto ack = Datagram(LanKind::Ack, host.Instance(), sent + f.ahead);
        client.HandleDatagram(relay.Address(), ack.data(), ack.size());
        relay.cut = false;
        ASSERT_TRUE(PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}},
                              [&] { return Received(hostEvents, true).size() == 2; }, 100, between));
        EXPECT_EQ(Received(hostEvents, true), (std::vector<std::vector<uint8_t>>{a, b}));
    }
}

TEST_F(LanSessionTest, APeerSilentForThreeSecondsIsGone) {
    Join();
    // Take in whatever the client sent before it fell silent, with the clock standing still.
    for (int k = 0; k < 20; ++k) host.Pump(1);
    for (LanEvent e; host.PollEvent(e);) hostEvents.push_back(e);
    // One millisecond short of the limit, counted from the moment the clock stood still. The
    // client is not pumped, so nothing new reaches the host.
    AdvanceFakeClock(LanSession::kPeerSilenceLimit - 1);
    host.Pump();
    for (LanEvent e; host.PollEvent(e);) hostEvents.push_back(e);
    EXPECT_EQ(Count(hostEvents, LanEventType::DestroyPlayer), 0);
    EXPECT_EQ(host.PlayerCount(), 2);
    // Now the silence equals the limit exactly, and that is already enough to drop the peer.
    AdvanceFakeClock(1);
    host.Pump();
    for (LanEvent e; host.PollEvent(e);) hostEvents.push_back(e);
    EXPECT_EQ(Count(hostEvents, LanEventType::DestroyPlayer), 1);
    EXPECT_EQ(host.PlayerCount(), 1);
    // With no peer left, a send reports failure.
    EXPECT_FALSE(host.Send("x", 1));

    // The host goes on hosting alone; the client, hearing nothing, counts it gone in turn.
    for (int k = 0; k < 20; ++k) client.Pump(1);
    // The loop above took in whatever the host had sent, at a standing clock, so one full limit
    // from here is enough however recently the host was heard.
    AdvanceFakeClock(LanSession::kPeerSilenceLimit);
    client.Pump();
    for (LanEvent e; client.PollEvent(e);) clientEvents.push_back(e);
    EXPECT_EQ(Count(clientEvents, LanEventType::DestroyPlayer), 1);
    // The client keeps its own player.
    EXPECT_EQ(client.PlayerCount(), 1);
}

// No test data is sent after the join, so only the sessions' own traffic can keep them together.
// The 10 s must stay longer than kPeerSilenceLimit for this to prove anything.
TEST_F(LanSessionTest, KeepalivesHoldAQuietSessionOpen) {
    Join();
    PumpUntil({{&host, &hostEvents}, {&client, &clientEvents}}, [] { return false; }, 1000);  // 10 s
    EXPECT_EQ(Count(hostEvents, LanEventType::DestroyPlayer), 0);
    EXPECT_EQ(Count(clientEvents, LanEventType::DestroyPlayer), 0);
    EXPECT_EQ(host.PlayerCount(), 2);
}

TEST_F(LanSessionTest, ClosingTellsThePeerAndIsSafeTwiceOrWithoutASession) {
    // Never hosted or joined: each call must still return normally, with nothing to poll and sends
    // refused.
    LanSession never;
    never.Close();
    never.Close();
    never.Pump();
    LanEvent e;
    EXPECT_FALSE(never.PollEvent(e));
    EXPECT_FALSE(never.Send("x", 1));
    EXPECT_FALSE(never.SendGuaranteed("x", 1));

    Join();
    client.Close();
    client.Close();
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(client.PlayerCount(), 0);
    // Closing leaves no events behind, not even about its own end.
    EXPECT_FALSE(client.PollEvent(e));
    // The client is closed and not pumped here, so Close itself must have sent the leave. 20
    // rounds are 200 ms, too short for silence to explain the event.
    ASSERT_TRUE(PumpUntil({{&host, &hostEvents}}, [&] { return Count(hostEvents, LanEventType::DestroyPlayer) > 0; },
                          20));  // well before the silence limit
    EXPECT_EQ(host.PlayerCount(), 1);

    // The port is free again once the host closes.
    const uint16_t port = host.BoundPort();
    host.Close();
    host.Close();
    // Taking the same port again would fail if the old socket were still open.
    EXPECT_TRUE(host.Host(port));
}

// A session closed with a reason gives it to the peer with the news of the leave; a plain
// close gives none.
TEST_F(LanSessionTest, TheReasonAClosingSideGivesReachesThePeer) {
    for (const uint8_t reason : {(uint8_t)0, (uint8_t)1, (uint8_t)200}) {
        SCOPED_TRACE((int)reason);
        Join();
        client.Close(reason);
        ASSERT_TRUE(PumpUntil({{&host, &hostEvents}},
                              [&] { return Count(hostEvents, LanEventType::DestroyPlayer) > 0; }, 20));
        for (const LanEvent& e : hostEvents) {
            if (e.type == LanEventType::DestroyPlayer) {
                EXPECT_EQ(e.leaveReason, reason);
            }
        }
        hostEvents.clear();  // the host goes on hosting for the next join
        clientEvents.clear();
    }
}

TEST_F(LanSessionTest, MalformedAndForeignDatagramsAreDropped) {
    // After this the client is the host's peer, so in the first part the address is right and only
    // the contents can cause a refusal.
    Join();
    const uint32_t id = host.Instance();
    const std::vector<uint8_t> one = {42};
    // Sequence 50 is ahead of anything the client has sent, so a Data case cannot be dropped
    // merely for being old.
    std::vector<std::pair<const char*, std::vector<uint8_t>>> bad = {
        {"empty", {}},
        {"other session", Datagram(LanKind::Data, id + 1, 50, one)},
        {"guaranteed of another session", Datagram(LanKind::Guaranteed, id ^ 0x100, 1, one)},
        {"no session", Datagram(LanKind::Data, 0, 50, one)},
        {"leave of another session", Datagram(LanKind::Leave, id + 1, 0)},
    };
    // Changes one byte of an otherwise valid datagram, so that each case has a single thing wrong.
    // The payload is one byte, hence sizes 2 and 0 as too large and too small.
    auto withByte = [&](size_t at, uint8_t v) {
        auto d = Datagram(LanKind::Data, id, 50, one);
        d[at] = v;
        return d;
    };
    auto cut = Datagram(LanKind::Data, id, 50);
    cut.resize(kLanHeaderBytes - 1);
    bad.push_back({"header cut short", cut});
    bad.push_back({"magic", withByte(0, 'X')});
    bad.push_back({"version", withByte(4, 2)});
    bad.push_back({"unknown kind", withByte(5, 99)});
    bad.push_back({"payload size too large", withByte(6, 2)});
    bad.push_back({"payload size too small", withByte(6, 0)});
    auto longer = Datagram(LanKind::Data, id, 50, one);
    longer.push_back(0);  // a byte past the stated payload
    bad.push_back({"trailing byte", longer});
    // Kept in a variable of its own because it is sent over a real socket further down.
    auto oversized = Datagram(LanKind::Data, id, 50, std::vector<uint8_t>(kLanMaxPayload));
    oversized.resize(kLanMaxDatagram + 1);
    bad.push_back({"oversized", oversized});
    // The header and stated size agree here; it is the kind that allows no payload.
    auto keepaliveWithPayload = Datagram(LanKind::Keepalive, id, 0, one);
    bad.push_back({"keepalive with a payload", keepaliveWithPayload});

    // No event may come out, and the peer must still be there: a foreign leave that was taken
    // would show in HasPeer.
    for (const auto& [what, d] : bad) {
        host.HandleDatagram(ClientAddress(), d.data(), d.size());
        LanEvent e;
        EXPECT_FALSE(host.PollEvent(e)) << what;
        EXPECT_TRUE(host.HasPeer()) << what;
    }

    // From a stranger's address, a perfectly formed datagram of the session is not taken
    // either, nor is its leave; sent for real, the oversized one as well.
    UdpSocket stranger;
    // Same IP address as the client but another port, so the port has to count in telling peers
    // apart.
    ASSERT_TRUE(stranger.Open(0));
    const auto data = Datagram(LanKind::Data, id, 60, one), leave = Datagram(LanKind::Leave, id, 0),
               gtd = Datagram(LanKind::Guaranteed, id, 1, one);
    // Sent through the socket, so the host's receiving path is covered as well. The cast is needed
    // because `oversized` is not const, and the list must hold one pointer type.
    for (const std::vector<uint8_t>* d : {&data, &leave, &gtd, (const std::vector<uint8_t>*)&oversized})
        ASSERT_TRUE(stranger.SendTo({kLanLoopbackIp, host.BoundPort()}, d->data(), d->size()));
    PumpUntil({{&host, &hostEvents}}, [] { return false; }, 10);
    EXPECT_TRUE(Received(hostEvents, false).empty());
    EXPECT_TRUE(Received(hostEvents, true).empty());
    EXPECT_TRUE(host.HasPeer());

    // The peer's own, well formed, still gets through.
    const auto good = Datagram(LanKind::Data, id, 70, one);
    // 70 is above every sequence used before, so it is new whatever came earlier.
    host.HandleDatagram(ClientAddress(), good.data(), good.size());
    LanEvent e;
    ASSERT_TRUE(host.PollEvent(e));
    EXPECT_EQ(e.payload, one);
}

TEST(LanDatagram, TheReaderTakesOnlyWhatEachKindAllows) {
    const uint8_t players1[4] = {1, 0, 0, 0}, players3[4] = {3, 0, 0, 0};
    const struct {
        LanKind kind;
        uint32_t session, sequence;
        const uint8_t* payload;
        size_t size;
        bool ok;
    } cases[] = {
        {LanKind::DiscoverRequest, 0, 0, nullptr, 0, true},
        {LanKind::DiscoverRequest, 5, 0, nullptr, 0, false},
        {LanKind::DiscoverRequest, 0, 0, players1, 4, false},
        {LanKind::DiscoverAnswer, 5, 0, players1, 4, true},
        {LanKind::DiscoverAnswer, 5, 0, players3, 4, false},
        {LanKind::DiscoverAnswer, 5, 0, players1, 3, false},
        {LanKind::DiscoverAnswer, 0, 0, players1, 4, false},
        {LanKind::JoinRequest, 5, 0, nullptr, 0, true},
        {LanKind::Ack, 5, 9, players1, 1, false},
        {LanKind::Data, 5, 9, players1, 4, true},
        {LanKind::Guaranteed, 5, 9, nullptr, 0, true},
        {LanKind::Leave, 5, 0, nullptr, 0, true},
        {LanKind::Leave, 5, 0, players1, 1, true},   // with the reason of the leave
        {LanKind::Leave, 5, 0, players1, 4, false},
        {LanKind::Leave, 0, 0, players1, 1, false},
    };
    for (const auto& c : cases) {
        uint8_t buf[kLanMaxDatagram];
        const size_t n = WriteLanDatagram(buf, c.kind, c.session, c.sequence, c.payload, c.size);
        LanDatagram d;
        ASSERT_EQ(ReadLanDatagram(buf, n, d), c.ok) << "kind " << (int)c.kind << " size " << c.size;
        if (!c.ok) continue;
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.session, c.session);
        EXPECT_EQ(d.sequence, c.sequence);
        EXPECT_EQ(d.payloadSize, c.size);
        if (c.size) {
            EXPECT_EQ(std::memcmp(d.payload, c.payload, c.size), 0);
        }
    }
}

TEST(LanPort, TheEnvironmentOverridesTheDefaultOnlyWithAValidPort) {
    // A null value stands for the variable being unset. 65536 is one past the largest 16-bit port,
    // and "12ab" shows that the whole text must be a number, not just its start.
    const struct {
        const char* value;
        uint16_t port;
    } cases[] = {{nullptr, kLanDefaultPort}, {"31000", 31000}, {"", kLanDefaultPort}, {"0", kLanDefaultPort},
                 {"65536", kLanDefaultPort}, {"12ab", kLanDefaultPort}, {"-5", kLanDefaultPort}};
    for (const auto& c : cases) {
        if (c.value) {
            setenv("VARNELIA_LAN_PORT", c.value, 1);
        } else {
            // Removed explicitly, as the variable may already be set in the environment the tests
            // run in.
            unsetenv("VARNELIA_LAN_PORT");
        }
        EXPECT_EQ(LanPort(), c.port) << (c.value ? c.value : "(unset)");
    }
    // The environment belongs to the whole process, so the last case's value must not reach tests
    // that run later.
    unsetenv("VARNELIA_LAN_PORT");
}

}  // namespace
