// A LAN match as two players on two machines play it: two copies of the game on one machine
// over loopback, from team setup through both waits, the match and its goal, half time and
// full time to both result screens; the same through a relay that loses, doubles and
// reorders datagrams; a client killed mid-match; the waits (a client that takes its time,
// a client killed meanwhile, a waiting player who gives up); both humans' players held
// toward a side line; and the client's match view as seen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/font.h"
#include "platform/lan_session.h"
#include "tests/runner_util.h"

namespace {

// Team setup's start button.
const std::string kStart = "click 300 35\n";

// The host: into the match with the AI stopped (a developer's switch, so that only the two
// humans move), the client's steering seen on its player, a goal of its own (the gauges
// filled, its player dribbles to the far goal and shoots), half time, the second half, full
// time, and out through the result screen.
std::string HostScript() {
    return std::string(kRoadToLanMenu) + kLanHostRoadToTeamSetup +
           "frames 5\n" + kStart +
           "until g_token == 10 max 8000\n"
           "until g_fading == 0 max 100\n"
           "developer on\n"
           "press 112\n"  // F1: the AI stands still, the ball waits at the centre
           "until g_peerInputMoving == 1 max 8000\n"
           "print g_peerPlayer g_footballers[6].position g_footballers[7].position g_footballers[8].position "
           "g_footballers[9].position g_footballers[10].position\n"
           "frames 60\n"
           "print g_peerPlayer g_footballers[6].position g_footballers[7].position g_footballers[8].position "
           "g_footballers[9].position g_footballers[10].position\n"
           "keydown 39\n"
           "frames 26\n"
           "keyup 39\n"
           "keydown 40\n"
           "until g_ball.owner == 0 max 300\n"
           "keyup 40\n"
           "keydown 99\n"  // keypad 3: full gauges
           "frames 2\n"
           "keyup 99\n"
           "keydown 39\n"
           "frames 380\n"
           "press 13\n"  // the special shot
           "keyup 39\n"
           "until g_token == 12 max 600\n"
           "frames 60\n"
           "press 13\n"  // back to the match
           "until g_token == 10 max 300\n"
           "until g_fading == 0 max 100\n"
           "press 113\n"  // F2: the half's last minute
           "until g_token == 3 max 2000\n"
           "until g_fading == 0 max 100\n"
           "frames 5\n" + kStart +
           "until g_token == 10 max 8000\n"
           "until g_fading == 0 max 100\n"
           "press 113\n"
           "until g_token == 13 max 2000\n"
           "until g_fading == 0 max 100\n"
           "print g_goals\n"
           "frames 60\n"
           "press 13\n"
           "until g_token == 1 max 300\n"
           "print g_token\n";
}

// The client: into its match view, Up held for a while, then following the host through the
// goal screen, half time (its own start), full time, and left on the result screen until the
// host has gone. Its limits on waiting for the host are generous: a slow host (a sanitizer
// build on a busy machine) runs far fewer frames than the client meanwhile.
std::string ClientScript() {
    return std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup +
           "frames 20\n" + kStart +
           "until g_token == -10 max 8000\n"
           "until g_fading == 0 max 100\n"
           // Timed by the host's clock as the snapshots bring it, whatever the two speeds.
           "until g_clock.seconds == 2 max 8000\n"
           "print g_peerPlayer g_clock g_snapshotView.x\n"
           "keydown 38\n"
           "until g_clock.seconds == 9 max 8000\n"
           "keyup 38\n"
           "print g_clock g_snapshotView.x\n"
           "until g_token == 12 max 20000\n"
           "print g_goals g_snapshotView.x\n"
           "until g_token == -10 max 8000\n"
           "until g_token == 3 max 20000\n"
           "print g_halfFlags\n"
           "until g_fading == 0 max 100\n"
           "frames 20\n" + kStart +
           "until g_token == -10 max 8000\n"
           "until g_token == 13 max 20000\n"
           "until g_fading == 0 max 100\n"
           "print g_goals\n"
           "until g_token == 400 max 8000\n"
           "print g_lanPeerLost\n";
}

std::vector<float> Floats(const std::string& text) {
    std::istringstream s(text);
    std::vector<float> v;
    for (float f; s >> f;) v.push_back(f);
    return v;
}

// The run's last lines that are not the trace of files and sounds.
std::string Tail(const HeadlessRun& run) {
    std::vector<std::string> kept;
    for (const std::string& l : run.lines) {
        static const char* const kTrace[] = {"missing ", "play ", "stop", "track", "load ", "trackstop"};
        bool trace = false;
        for (const char* t : kTrace) trace |= l.rfind(t, 0) == 0;
        if (!trace) kept.push_back(l);
    }
    std::string t;
    const size_t from = kept.size() > 30 ? kept.size() - 30 : 0;
    for (size_t i = from; i < kept.size(); ++i) t += kept[i] + "\n";
    return t;
}

// Whether the run drew the text (given in UTF-8, drawn in the Simplified set's GBK) at x, y.
bool DrewText(const HeadlessRun& run, const char* utf8, int x, int y) {
    char gbk[256];
    if (!Utf8ToCodePage(CodePage::Gbk, utf8, gbk, sizeof gbk)) return false;
    const std::string start = std::string("text ") + gbk + " at " + std::to_string(x) + " " + std::to_string(y) + " ";
    for (const std::string& l : run.lines)
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

// What both copies must have shown of one whole LAN match.
void ExpectWholeMatch(const TwoCopyRun& run) {
    // Either side's failure is read best beside what the other was doing.
    EXPECT_EQ(run.host.exitCode, 0) << "host:\n" << Tail(run.host) << "client:\n" << Tail(run.client);
    EXPECT_EQ(run.client.exitCode, 0) << "client:\n" << Tail(run.client) << "host:\n" << Tail(run.host);
    if (run.host.exitCode != 0 || run.client.exitCode != 0) return;

    // The client's Up moved its player on the host (Up runs along +x), and nobody else of
    // team B stood in for him.
    const std::vector<std::string> peer = Values(run.host, "g_peerPlayer");
    ASSERT_EQ(peer.size(), 2u);
    EXPECT_EQ(peer[0], peer[1]);
    const std::string name = "g_footballers[" + peer[0] + "].position";
    const std::vector<std::string> at = Values(run.host, name);
    ASSERT_EQ(at.size(), 2u) << Tail(run.host);
    const std::vector<float> before = Floats(at[0]), after = Floats(at[1]);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_GT(after[0] - before[0], 30.0f) << at[0] << " -> " << at[1];
    EXPECT_LT(std::abs(after[2] - before[2]), 20.0f);

    // The host's snapshots moved the client's clock, and its view of its own player: by the
    // goal he stands where its Up took him on the host.
    const std::vector<std::string> clocks = Values(run.client, "g_clock");
    ASSERT_EQ(clocks.size(), 2u);
    EXPECT_NE(clocks[0], clocks[1]);
    const std::vector<std::string> views = Values(run.client, "g_snapshotView.x");
    ASSERT_EQ(views.size(), 3u);
    const int p = std::atoi(peer[0].c_str());
    ASSERT_TRUE(p >= 6 && p <= 10) << peer[0];
    EXPECT_GT(Floats(views[2])[(size_t)p] - Floats(views[0])[(size_t)p], 30.0f) << views[0] << " -> " << views[2];

    // The goal reached the client's goal screen, half time its team setup, full time its
    // result screen, with the host's score.
    const std::vector<std::string> clientGoals = Values(run.client, "g_goals");
    ASSERT_EQ(clientGoals.size(), 2u);
    EXPECT_EQ(clientGoals[0], "teamA:1 teamB:0");
    EXPECT_EQ(Values(run.client, "g_halfFlags"), std::vector<std::string>{"halfTime:1 fullTime:0"});
    const std::vector<std::string> hostGoals = Values(run.host, "g_goals");
    ASSERT_EQ(hostGoals.size(), 1u);
    EXPECT_EQ(hostGoals[0], "teamA:1 teamB:0");
    EXPECT_EQ(clientGoals[1], hostGoals[0]);

    // The host left its result screen for the title; the client, still on its own, was told
    // the other player had gone.
    EXPECT_EQ(Values(run.host, "g_token").back(), "1");
    EXPECT_EQ(Values(run.client, "g_lanPeerLost"), std::vector<std::string>{"1"});
}

// Between the client and the host: drops a fifth of the datagrams, sends one in ten twice
// and holds one in ten back behind the next, each way, until told to stop.
class LossyRelay {
public:
    LossyRelay(uint16_t clientPort, uint16_t hostPort) : hostPort_(hostPort) {
        front_.Open(clientPort);
        back_.Open(0);
        thread_ = std::thread([this] { Run(); });
    }
    ~LossyRelay() {
        stop_ = true;
        thread_.join();
    }
    bool Ready() const { return front_.IsOpen() && back_.IsOpen(); }
    int Dropped() const { return dropped_; }

private:
    struct Held {
        bool any = false;
        LanAddress to;
        std::vector<uint8_t> data;
    };

    void Forward(UdpSocket& out, const LanAddress& to, const uint8_t* data, size_t size, Held& held) {
        const int roll = (int)(random_() % 100);
        if (roll < 20) {
            ++dropped_;
            return;
        }
        if (roll < 30 && !held.any) {
            held = {true, to, std::vector<uint8_t>(data, data + size)};
            return;
        }
        out.SendTo(to, data, size);
        if (roll < 40) out.SendTo(to, data, size);
        if (held.any) {
            out.SendTo(held.to, held.data.data(), held.data.size());
            held.any = false;
        }
    }

    void Run() {
        uint8_t buf[kLanMaxDatagram + 16];
        LanAddress client;
        bool clientKnown = false;
        const LanAddress host{kLanLoopbackIp, hostPort_};
        Held towardHost, towardClient;
        // Bounded: the run ends with the test, or after two minutes whatever happens.
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            LanAddress from;
            long n = front_.Receive(from, buf, sizeof buf, 1);
            if (n > 0 && (size_t)n <= sizeof buf) {
                client = from;
                clientKnown = true;
                Forward(back_, host, buf, (size_t)n, towardHost);
            }
            n = back_.Receive(from, buf, sizeof buf, 1);
            if (n > 0 && (size_t)n <= sizeof buf && clientKnown) Forward(front_, client, buf, (size_t)n, towardClient);
        }
    }

    UdpSocket front_, back_;
    uint16_t hostPort_;
    std::mt19937 random_{20261219};
    std::atomic<bool> stop_{false};
    std::atomic<int> dropped_{0};
    std::thread thread_;
};

// The whole-match scripts steer by frame counts measured on sides of ten heroes (character
// 0, the line-up a profile held before a new save folder started from the data set's): each
// copy gets a save folder whose profile fields that side.
class HeroSides {
public:
    HeroSides() : host_(Make("host")), client_(Make("client")) {}
    ~HeroSides() {
        std::filesystem::remove_all(host_);
        std::filesystem::remove_all(client_);
    }
    std::string Host() const { return "--seed 7 --saves " + host_; }
    std::string Client() const { return "--seed 7 --saves " + client_; }

private:
    static std::string Make(const std::string& who) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("vn-hero-side-" + who + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "save" / "ini");
        std::ofstream(dir / "save" / "ini" / "par.sav")
            << "0 0 0 0 0 0 0 0 0 0 0 0 0 9999 0 0 1 1 0 0 0 0 0 0 0 0 0 0 ";
        return dir.string();
    }
    std::string host_, client_;
};

}  // namespace

TEST(LanMatchRoad, AWholeMatchFromTeamSetupToBothResultScreens) {
    const HeroSides sides;
    ExpectWholeMatch(RunTwoHeadlessEach(HostScript(), sides.Host(), ClientScript(), sides.Client()));
}

TEST(LanMatchRoad, AWholeMatchThroughARelayThatLosesDoublesAndReordersDatagrams) {
    const uint16_t hostPort = FreeLanPort();
    uint16_t clientPort = FreeLanPort();
    while (clientPort == hostPort) clientPort = FreeLanPort();
    LossyRelay relay(clientPort, hostPort);
    ASSERT_TRUE(relay.Ready());
    const HeroSides sides;
    ExpectWholeMatch(RunTwoHeadlessOnPorts(HostScript(), sides.Host(), ClientScript(), sides.Client(), hostPort, clientPort));
    EXPECT_GT(relay.Dropped(), 100);
}

TEST(LanMatchRoad, AClientKilledMidMatchSendsTheHostToTheLanMenuWithinSecondsSayingSo) {
    const uint16_t port = FreeLanPort();
    BackgroundHeadless host(std::string(kRoadToLanMenu) + kLanHostRoadToTeamSetup + "frames 5\n" + kStart +
                                "until g_token == 10 max 4000\n"
                                "until g_fading == 0 max 100\n"
                                "print g_token\n"
                                "until g_token == 400 max 8000\n"
                                "until g_fading == 0 max 100\n"
                                "print g_lanPeerLost\n",
                            port);
    BackgroundHeadless client(std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup + "frames 20\n" + kStart +
                                  "until g_token == -10 max 4000\n"
                                  "until g_fading == 0 max 100\n"
                                  "print g_token\n"
                                  "frames 100000\n",
                              port);
    ASSERT_TRUE(client.WaitForLine("g_token=-10"));
    ASSERT_TRUE(host.WaitForLine("g_token=10"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto killed = std::chrono::steady_clock::now();
    client.Kill();
    ASSERT_TRUE(host.WaitForLine("g_lanPeerLost=1"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    RecordProperty("seconds_to_lan_menu", std::to_string(seconds));
    // Three seconds of silence make the peer gone; the fade to the LAN menu follows.
    EXPECT_LT(seconds, 8.0);
    EXPECT_GT(seconds, 2.0);
}

TEST(LanMatchRoad, TheClientsMatchViewShowsTheClockTheScoreItsPlayersGaugesAndTheMap) {
    const std::string shot = std::string(::testing::TempDir()) + "lan_client_view_" + std::to_string(getpid()) + ".png";
    const TwoCopyRun run = RunTwoHeadless(std::string(kRoadToLanMenu) + kLanHostRoadToTeamSetup + "frames 5\n" +
                                              kStart + "until g_token == 10 max 4000\nuntil g_lanPeerLost == 1 max 8000\n",
                                          std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup + "frames 20\n" +
                                              kStart +
                                              "until g_token == -10 max 4000\n"
                                              "until g_fading == 0 max 100\n"
                                              "frames 60\n"
                                              "screenshot " + shot + "\n",
                                          "--seed 7");
    ASSERT_EQ(run.client.exitCode, 0) << Tail(run.client);
    Screenshot s;
    ASSERT_TRUE(s.Load(shot));
    auto near = [](Rgb want, int tolerance) {
        return [=](Rgb c) {
            return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
                   std::abs(c.b - want.b) <= tolerance;
        };
    };
    // The clock bar: "1st" in blue, the score and the time in white.
    EXPECT_GT(s.Count(185, 10, 260, 60, near({0, 0, 255}, 60)), 40);
    EXPECT_GT(s.Count(330, 10, 470, 60, near({255, 255, 255}, 30)), 60);
    EXPECT_GT(s.Count(500, 10, 630, 60, near({255, 255, 255}, 30)), 60);
    // Its player's hit points (per cent, light blue) and magic points (red while filling).
    EXPECT_GT(s.Count(100, 515, 160, 540, near({60, 206, 255}, 50)), 10);
    EXPECT_GT(s.Count(100, 535, 160, 560, near({255, 80, 97}, 50)), 10);
    // The map of the pitch: its own lines, half see-through over the grass (so whatever of the
    // stadium lies behind it is no part of the check), and both teams' dots, which are solid.
    EXPECT_GT(s.Count(295, 465, 505, 570, near({143, 190, 153}, 30)), 300);
    EXPECT_GT(s.Count(295, 465, 505, 570, near({138, 92, 216}, 40)), 40);  // team A
    EXPECT_GT(s.Count(295, 465, 505, 570, near({24, 160, 168}, 40)), 40);  // team B
    std::remove(shot.c_str());
}

// The host starts first and waits while the client's player takes his time over his side:
// rows swapped, the formation changed twice, then start, 25 seconds of real time after the
// host's start (10,400 frames of 25 ms on a clock kept at most ten times ahead of real
// time). The host waits as long as that, and both reach the match with the client's side as
// the client left it.
TEST(LanMatchRoad, AHostWaitsWhileTheClientArrangesItsSideForTwentyFiveSecondsAndBothReachTheMatch) {
    static_assert(kTwoCopyPace == 10, "the client's frames below make 25 seconds at this pace");
    const TwoCopyRun run = RunTwoHeadless(
        std::string(kRoadToLanMenu) + kLanHostRoadToTeamSetup + "frames 5\n" + kStart +
            "until g_lanWaiting == 1 max 8000\n"
            "until g_token == 10 max 8000\n"
            "until g_fading == 0 max 100\n"
            "print g_token g_lanWaitMs g_formationB g_lineupB g_lanPeerLost\n",
        std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup +
            // The host's arrangement has come: it has started and waits.
            "until g_hostLineupReady == 1 max 8000\n"
            "frames 3000\nmouse 100 144\nframes 2\nclick 100 144\n"   // row 1 marked...
            "frames 3000\nmouse 100 384\nframes 2\nclick 100 384\n"   // ...swapped with row 7
            "frames 3000\npress 112\nframes 1000\npress 112\nframes 400\n"  // two formations on
            "print g_lineupA g_formationA\n" + kStart +
            "until g_token == -10 max 8000\n"
            "until g_fading == 0 max 100\n"
            "print g_token\n"
            // Still there while the host looks: a client that quits says so at once.
            "frames 400\n");
    ASSERT_EQ(run.host.exitCode, 0) << "host:\n" << Tail(run.host) << "client:\n" << Tail(run.client);
    ASSERT_EQ(run.client.exitCode, 0) << "client:\n" << Tail(run.client) << "host:\n" << Tail(run.host);
    EXPECT_EQ(run.host.Value("g_token"), "10");
    EXPECT_EQ(run.client.Value("g_token"), "-10");
    EXPECT_EQ(run.host.Value("g_lanPeerLost"), "0");
    EXPECT_GE(std::atol(run.host.Value("g_lanWaitMs").c_str()), 25000L) << "the host's wait";
    // The client's arranged side is the host's team B.
    EXPECT_EQ(run.host.Value("g_formationB"), run.client.Value("g_formationA"));
    EXPECT_EQ(run.host.Value("g_lineupB"), run.client.Value("g_lineupA"));
}

// A machine that goes away while the other waits for it ends the wait as soon as the
// session knows (three seconds of silence): the waiting host is back in the LAN menu saying
// the connection was lost, with no match built.
TEST(LanMatchRoad, AClientKilledWhileTheHostWaitsSendsTheHostToTheLanMenuWithinSeconds) {
    const uint16_t port = FreeLanPort();
    BackgroundHeadless host(std::string(kRoadToLanMenu) + kLanHostRoadToTeamSetup + "frames 5\n" + kStart +
                                "until g_lanWaiting == 1 max 8000\n"
                                "print g_lanWaiting\n"
                                "until g_token == 400 max 8000\n"
                                "until g_fading == 0 max 100\n"
                                "print g_footballers[0].position\n"
                                "print g_lanEndReason\n"
                                "print g_lanPeerLost\n",
                            port);
    BackgroundHeadless client(std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup + "print g_token\nframes 100000\n",
                              port);
    ASSERT_TRUE(client.WaitForLine("g_token=3"));
    ASSERT_TRUE(host.WaitForLine("g_lanWaiting=1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto killed = std::chrono::steady_clock::now();
    client.Kill();
    ASSERT_TRUE(host.WaitForLine("g_footballers[0].position=none")) << "the load stopped at its first wait";
    ASSERT_TRUE(host.WaitForLine("g_lanEndReason=0"));
    ASSERT_TRUE(host.WaitForLine("g_lanPeerLost=1"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    RecordProperty("seconds_to_lan_menu", std::to_string(seconds));
    EXPECT_LT(seconds, 8.0);
    EXPECT_GT(seconds, 2.0);
}

// The player who waits gives up: the host with Backspace, or the client with the right
// button. Both machines are back in the LAN menu, each with its own line saying why.
TEST(LanMatchRoad, AWaitingPlayerGivesUpAndBothLanMenusSayWhy) {
    const std::string waitAndGiveUp[2] = {"keydown 8\n", "rdown\n"};
    const std::string letGo[2] = {"keyup 8\n", "rup\n"};
    const std::string atTheLanMenu = "until g_token == 400 max 8000\nuntil g_fading == 0 max 100\nframes 3\n"
                                     "print g_lanPeerLost g_lanEndReason g_token\ndraws\n";
    for (int waiter = 0; waiter < 2; ++waiter) {
        SCOPED_TRACE(waiter == 0 ? "the host waits, Backspace" : "the client waits, the right button");
        const std::string waits = kStart + "until g_lanWaiting == 1 max 8000\n" + waitAndGiveUp[waiter] +
                                  atTheLanMenu + letGo[waiter] + "frames 20\nprint g_token\n";
        const std::string arranges = "until g_lanPeerLost == 1 max 20000\n" + atTheLanMenu;
        const TwoCopyRun run =
            RunTwoHeadless(std::string(kRoadToLanMenu) + kLanHostRoadToTeamSetup + "frames 5\n" +
                               (waiter == 0 ? waits : arranges),
                           std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup + "frames 20\n" +
                               (waiter == 1 ? waits : arranges));
        ASSERT_EQ(run.host.exitCode, 0) << "host:\n" << Tail(run.host) << "client:\n" << Tail(run.client);
        ASSERT_EQ(run.client.exitCode, 0) << "client:\n" << Tail(run.client) << "host:\n" << Tail(run.host);
        const HeadlessRun& gaveUp = waiter == 0 ? run.host : run.client;
        const HeadlessRun& other = waiter == 0 ? run.client : run.host;
        for (const HeadlessRun* r : {&gaveUp, &other}) {
            EXPECT_EQ(Values(*r, "g_lanPeerLost").front(), "1");
            EXPECT_EQ(Values(*r, "g_token").front(), "400");
        }
        EXPECT_EQ(Values(gaveUp, "g_lanEndReason").front(), "1");
        EXPECT_EQ(Values(other, "g_lanEndReason").front(), "2");
        EXPECT_TRUE(DrewText(gaveUp, "你放弃了等待对战玩家,网络对战已结束", 150, 90));
        EXPECT_TRUE(DrewText(other, "对战玩家放弃了等待,网络对战已结束", 150, 90));
        // The press that gave up is spent: the right button's release in the LAN menu does
        // not go on to the title.
        EXPECT_EQ(Values(gaveUp, "g_token").back(), "400");
    }
}

// The AI stopped on the host (only the two humans move): the host's Up and the client's Down
// held for 600 of the host's frames run each one's player across the pitch to a side line
// (Up along +x, Down along -x), and there both stop.
TEST(LanMatchRoad, TheHostsAndTheClientsPlayersHeldTowardASideLineStopOnIt) {
    std::string host = std::string(kRoadToLanMenu) + kLanHostRoadToTeamSetup + "frames 5\n" + kStart +
                       "until g_token == 10 max 8000\n"
                       "until g_fading == 0 max 100\n"
                       "developer on\n"
                       "press 112\n"
                       "until g_peerInputMoving == 1 max 8000\n"
                       "keydown 38\n";
    for (int k = 0; k < 24; ++k) {
        host += "frames 25\nprint g_controlled g_peerPlayer";
        for (int i = 0; i <= 10; ++i) host += " g_footballers[" + std::to_string(i) + "].position";
        host += "\n";
    }
    const std::string client = std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup + "frames 20\n" + kStart +
                               "until g_token == -10 max 8000\n"
                               "until g_fading == 0 max 100\n"
                               "keydown 40\n"
                               "until g_token == 400 max 30000\n";  // the host has gone
    const TwoCopyRun run = RunTwoHeadless(host, client, "--seed 7");
    ASSERT_EQ(run.host.exitCode, 0) << Tail(run.host);
    ASSERT_EQ(run.client.exitCode, 0) << Tail(run.client);
    const std::vector<std::string> mine = Values(run.host, "g_controlled"), peer = Values(run.host, "g_peerPlayer");
    ASSERT_EQ(mine.size(), 24u) << Tail(run.host);
    ASSERT_EQ(peer.size(), 24u);
    float mostX = -1e9f, leastX = 1e9f;
    std::string offHost, offClient;  // the first sample that found each past his line
    for (size_t k = 0; k < mine.size(); ++k) {
        const std::vector<float> a = Floats(Values(run.host, "g_footballers[" + mine[k] + "].position")[k]);
        const std::vector<float> b = Floats(Values(run.host, "g_footballers[" + peer[k] + "].position")[k]);
        ASSERT_EQ(a.size(), 3u);
        ASSERT_EQ(b.size(), 3u);
        const std::string when = " after " + std::to_string(25 * (k + 1)) + " frames";
        if (offHost.empty() && a[0] > 500.0f) offHost = "the host's player at x " + std::to_string(a[0]) + when;
        if (offClient.empty() && b[0] < -500.0f) offClient = "the client's player at x " + std::to_string(b[0]) + when;
        mostX = std::max(mostX, a[0]);
        leastX = std::min(leastX, b[0]);
    }
    EXPECT_TRUE(offHost.empty()) << offHost;
    EXPECT_TRUE(offClient.empty()) << offClient;
    EXPECT_EQ(mostX, 500.0f) << "the host's player reached the line";
    EXPECT_EQ(leastX, -500.0f) << "the client's player reached the line";
}

TEST(LanMatchRoad, TheClientRunsToTheBallUnderTheCursorAndShootsWithC) {
    // The AI stopped on the host: the ball waits at the centre, which the client's camera
    // shows in the middle of the screen; the left button held there runs its player to it.
    const TwoCopyRun run = RunTwoHeadless(std::string(kRoadToLanMenu) + kLanHostRoadToTeamSetup + "frames 5\n" +
                                              kStart +
                                              "until g_token == 10 max 4000\n"
                                              "until g_fading == 0 max 100\n"
                                              "developer on\n"
                                              "press 112\n"
                                              "until g_ball.owner == 6 max 3000\n"
                                              "until g_ball.owner == -1 max 400\n"
                                              "print g_ball.lastKicker g_ball.position\n"
                                              "frames 20\n"
                                              "print g_ball.position\n"
                                              "until g_lanPeerLost == 1 max 3000\n",
                                          std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup + "frames 20\n" +
                                              kStart +
                                              "until g_token == -10 max 4000\n"
                                              "until g_fading == 0 max 100\n"
                                              "frames 10\n"
                                              "mouse 400 300\n"
                                              "ldown\n"
                                              "until g_snapshotView.ballOwner == 6 max 1000\n"
                                              "lup\n"
                                              "frames 3\n"
                                              // Held until the shot is seen: the host takes the
                                              // latest input at each of its own frames.
                                              "keydown 67\n"
                                              "until g_snapshotView.ballOwner == -1 max 400\n"
                                              "keyup 67\n"
                                              "frames 20\n"
                                              "print g_snapshotView.ballPosition\n",
                                          "--seed 7");
    ASSERT_EQ(run.host.exitCode, 0) << Tail(run.host);
    ASSERT_EQ(run.client.exitCode, 0) << Tail(run.client);
    EXPECT_EQ(run.host.Value("g_ball.lastKicker"), "6");
    const std::vector<std::string> ball = Values(run.host, "g_ball.position");
    ASSERT_EQ(ball.size(), 2u);
    // Shot at team A's goal, at the far end of -z.
    EXPECT_LT(Floats(ball[1])[2], Floats(ball[0])[2] - 50.0f) << ball[0] << " -> " << ball[1];
    const std::vector<float> seen = Floats(run.client.Value("g_snapshotView.ballPosition"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_LT(seen[2], -50.0f);
}

// Half time of a LAN match, and the host leaves team setup by its LAN button: both machines
// are back in the LAN menu. The next LAN match between them, the roles swapped, is a new one:
// each machine has its new role alone, team setup builds new line-ups, and the kick-off is at
// 0:00 of a first half that runs on.
TEST(LanMatchRoad, AMatchLeftAtHalfTimeByTheLanButtonLeavesNothingToTheNextLanMatch) {
    const std::string setup = "print g_framesRun\nprint g_lanHost g_lanClient g_halfFlags g_firstHalf g_goals\n";
    const std::string first = std::string(kRoadToLanMenu) + kLanHostRoadToTeamSetup + "frames 5\n" + kStart +
                              "until g_token == 10 max 8000\n"
                              "until g_fading == 0 max 100\n"
                              "developer on\n"
                              "press 79\n"   // O: a goal for the host's side
                              "press 113\n"  // F2: the half's last minute
                              "until g_token == 3 max 2000\n"
                              "until g_fading == 0 max 100\n"
                              "print g_framesRun\nprint g_halfFlags g_goals\n"
                              "frames 5\n"
                              "click 140 560\n"  // the LAN button
                              "until g_token == 400 max 200\n"
                              "until g_fading == 0 max 100\n" +
                              kLanClientRoadToTeamSetup + setup + "frames 20\n" + kStart +
                              "until g_token == -10 max 8000\n"
                              "until g_fading == 0 max 100\n"
                              "until g_clock.minutes == 2 max 8000\n"
                              "print g_framesRun\nprint g_lanHost g_lanClient g_firstHalf g_halfFlags\n"
                              "until g_token == 400 max 20000\n";  // the other has gone
    const std::string second = std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup + "frames 20\n" + kStart +
                               "until g_token == -10 max 8000\n"
                               "until g_token == 3 max 20000\n"
                               "until g_fading == 0 max 100\n"
                               "print g_framesRun\nprint g_halfFlags\n"
                               "until g_token == 400 max 20000\n"  // the host has gone
                               "until g_fading == 0 max 100\n" +
                               kLanHostRoadToTeamSetup + setup + "frames 5\n" + kStart +
                               "until g_token == 10 max 8000\n"
                               "until g_fading == 0 max 100\n"
                               "print g_framesRun\nprint g_clock.minutes\n"
                               "until g_clock.minutes == 3 max 3000\n"
                               "print g_framesRun\nprint g_lanHost g_lanClient g_firstHalf g_halfFlags g_goals\n";
    const TwoCopyRun run = RunTwoHeadless(first, second, "--seed 7");
    const HeadlessRun &a = run.host, &b = run.client;  // the first match's host and client
    ASSERT_EQ(a.exitCode, 0) << "first host:\n" << Tail(a) << "first client:\n" << Tail(b);
    ASSERT_EQ(b.exitCode, 0) << "first client:\n" << Tail(b) << "first host:\n" << Tail(a);
    // Both at half time in team setup, the host a goal up.
    EXPECT_TRUE(Has(Block(a, 0), "g_halfFlags=halfTime:1 fullTime:0"));
    EXPECT_TRUE(Has(Block(a, 0), "g_goals=teamA:1 teamB:0"));
    EXPECT_TRUE(Has(Block(b, 0), "g_halfFlags=halfTime:1 fullTime:0"));
    // The next match's team setup: each in its new role, before a first half, no score.
    for (const HeadlessRun* r : {&a, &b}) {
        const bool nowHost = r == &b;
        const char* who = nowHost ? "the new host" : "the new client";
        for (const Lines& block : {Block(*r, 1), Block(*r, nowHost ? 3 : 2)}) {
            EXPECT_TRUE(Has(block, nowHost ? "g_lanHost=1" : "g_lanHost=0")) << who;
            EXPECT_TRUE(Has(block, nowHost ? "g_lanClient=0" : "g_lanClient=1")) << who;
            EXPECT_TRUE(Has(block, "g_halfFlags=halfTime:0 fullTime:0")) << who;
            EXPECT_TRUE(Has(block, "g_firstHalf=1")) << who;
        }
        EXPECT_TRUE(Has(Block(*r, 1), "g_goals=teamA:0 teamB:0")) << who;
    }
    // The new host's kick-off at 0:00, and three minutes on still no score.
    EXPECT_TRUE(Has(Block(b, 2), "g_clock.minutes=0")) << "the kick-off";
    EXPECT_TRUE(Has(Block(b, 3), "g_goals=teamA:0 teamB:0"));
}

// The client goes away while the host's goal screen shows: the host is sent to the LAN menu
// with the goal still on its screen. The host's next match, an exhibition from the title,
// kicks off on the pitch at 0:00, not on the screen of that old goal.
TEST(LanMatchRoad, AGoalScreenLeftForTheLanMenuIsNotShownAgainAtTheNextKickOff) {
    const HeroSides sides;
    std::string host = HostScript();
    host = host.substr(0, host.find("frames 60\npress 13\n"));  // on the goal screen
    host += "print g_framesRun\nprint g_token g_goalScored\n"
            "until g_token == 400 max 8000\n"
            "until g_fading == 0 max 100\n"
            "print g_framesRun\nprint g_goalScored\n"
            "rclick 400 300\n"  // back to the title
            + std::string(kRoadToTeamSelect) +
            "mouse 180 420\nframes 1\nclick 180 420\n"
            "mouse 280 420\nframes 1\nclick 280 420\n"
            "until g_token == 3 max 100\n"
            "until g_fading == 0 max 100\n"
            "frames 1\n" + kStart +
            "until g_token == 10 max 100\n"
            "until g_fading == 0 max 100\n"
            "frames 60\n"
            "print g_framesRun\nprint g_token g_goalScored g_goals g_clock.minutes\n";
    std::string client = ClientScript();
    client = client.substr(0, client.find("print g_goals g_snapshotView.x\n"));  // the goal screen: then it quits
    const TwoCopyRun run = RunTwoHeadlessEach(host, sides.Host(), client, sides.Client());
    ASSERT_EQ(run.host.exitCode, 0) << "host:\n" << Tail(run.host) << "client:\n" << Tail(run.client);
    EXPECT_TRUE(Has(Block(run.host, 0), "g_token=12"));
    EXPECT_TRUE(Has(Block(run.host, 0), "g_goalScored=1"));
    const Lines kickOff = Block(run.host, 2);
    EXPECT_TRUE(Has(kickOff, "g_token=10")) << Tail(run.host);
    EXPECT_TRUE(Has(kickOff, "g_goalScored=0"));
    EXPECT_TRUE(Has(kickOff, "g_goals=teamA:0 teamB:0"));
    EXPECT_TRUE(Has(kickOff, "g_clock.minutes=0"));
}

// The host has just played an exhibition to its full time before it hosts: nothing of that
// match (its call for the result screen, which only a LAN client would be sent) reaches the
// client, whose match view stays in the match from its kick-off on.
TEST(LanMatchRoad, AnExhibitionPlayedBeforeHostingSendsTheClientNowhere) {
    const std::string host = std::string(kRoadToTeamSelect) +
                             "mouse 180 420\nframes 1\nclick 180 420\n"
                             "mouse 280 420\nframes 1\nclick 280 420\n"
                             "until g_token == 3 max 100\n"
                             "until g_fading == 0 max 100\n"
                             "frames 1\n" + kStart +
                             "until g_token == 10 max 100\n"
                             "until g_fading == 0 max 100\n"
                             "developer on\n"
                             "press 113\n"  // F2: the half's last minute
                             "until g_token == 3 max 2000\n"
                             "until g_fading == 0 max 100\n"
                             "frames 1\n" + kStart +
                             "until g_token == 10 max 100\n"
                             "until g_fading == 0 max 100\n"
                             "press 113\n"
                             "until g_token == 13 max 2000\n"
                             "until g_fading == 0 max 100\n"
                             "frames 5\n"
                             "press 13\n"
                             "until g_token == 1 max 100\n"
                             "until g_titleIntro == 0 max 300\n"
                             "until g_fading == 0 max 100\n"
                             "click 400 354\n"  // the LAN item
                             "until g_token == 400 max 100\n"
                             "until g_fading == 0 max 100\n" +
                             kLanHostRoadToTeamSetup + "frames 5\n" + kStart +
                             "until g_token == 10 max 8000\n"
                             "until g_fading == 0 max 100\n"
                             "until g_clock.minutes == 3 max 3000\n"
                             "print g_framesRun\nprint g_token\n";
    const std::string client = std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup + "frames 20\n" + kStart +
                               "until g_token == -10 max 8000\n"
                               "until g_fading == 0 max 100\n"
                               // Timed by the host's clock: a view that left the match
                               // never reaches the minute.
                               "until g_clock.minutes == 1 max 8000\n"
                               "print g_framesRun\nprint g_token\n"
                               "until g_token == 400 max 20000\n";  // the host has gone
    const TwoCopyRun run = RunTwoHeadless(host, client, "--seed 7");
    ASSERT_EQ(run.host.exitCode, 0) << "host:\n" << Tail(run.host) << "client:\n" << Tail(run.client);
    ASSERT_EQ(run.client.exitCode, 0) << "client:\n" << Tail(run.client) << "host:\n" << Tail(run.host);
    EXPECT_TRUE(Has(Block(run.host, 0), "g_token=10"));
    EXPECT_TRUE(Has(Block(run.client, 0), "g_token=-10")) << "a minute into the match, still in it";
}
