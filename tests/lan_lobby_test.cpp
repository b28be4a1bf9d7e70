// The LAN session's game side and the road into a LAN match: the host list as answers come
// in, the join acted on at the host's next answer, the hand-over of payloads by screen, the
// lost-peer change of screen, the texts in the running set; and two copies of the game on
// one machine going from the title through the LAN menu and the lobbies into team setup.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/app.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "lan/lan_messages.h"
#include "lan/lan_net.h"
#include "lan_screens/lan_lobby.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/lan_session.h"
#include "tests/runner_util.h"

namespace {

namespace fs = std::filesystem;

LanHostInfo Answer(uint32_t instance, int players, uint16_t port = 1) {
    LanHostInfo h;
    h.instance = instance;
    h.players = players;
    h.address = {kLanLoopbackIp, port};
    return h;
}

// Every test starts with no session, an empty list and no scene change.
class LanNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("VARNELIA_LAN_LOOPBACK_ONLY", "1", 1);
        Reset();
    }
    void TearDown() override {
        LanClose();
        Reset();
    }
    static void Reset() {
        ClearHostList();
        g_lanConnected = false;
        g_lanPlayerCount = 0;
        g_lanPeerLost = false;
        g_leftClickArmed = 1;
        g_fading = 0;
        g_transitionState = 1;
        g_token = kTitleMenu;
        g_nextToken = kTitleMenu;
        PumpLanSession();  // a leave still pending from an earlier test is started...
        g_fading = 0;      // ...and forgotten
        g_nextToken = kTitleMenu;
    }
    // One turn of the test's own session (its events read and dropped) and the game's.
    static void PumpBoth(LanSession& other) {
        other.Pump(1);
        LanEvent e;
        while (other.PollEvent(e)) {
        }
        PumpLanSession();
    }
    // The game hosts on a free port; what the test's own client connects to.
    static LanHostInfo HostOnAFreePort() {
        const uint16_t port = FreeLanPort();
        setenv("VARNELIA_LAN_PORT", std::to_string(port).c_str(), 1);
        LanInit();
        LanHost();
        unsetenv("VARNELIA_LAN_PORT");
        return Answer(LanSessionForTests().Instance(), 1, port);
    }
};

TEST_F(LanNetTest, HostsAnsweringAlternatelyFillRowsInFirstAnswerOrderAndAFifthIsNotListed) {
    for (uint32_t id : {7u, 3u, 7u, 3u, 7u}) UpdateHostList(Answer(id, 1));
    EXPECT_EQ(g_hostCount, 2);
    EXPECT_EQ(g_hostInstances[0], 7u);
    EXPECT_EQ(g_hostInstances[1], 3u);

    for (uint32_t id : {11u, 12u, 13u, 11u, 13u}) UpdateHostList(Answer(id, 1));
    ASSERT_EQ(g_hostCount, 4);
    const uint32_t expected[4] = {7, 3, 11, 12};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_hostInstances[i], expected[i]) << "row " << i;
}

TEST_F(LanNetTest, ARowKeepsThePlayerCountItWasFirstSeenWith) {
    UpdateHostList(Answer(7, 1));
    UpdateHostList(Answer(9, 2));
    UpdateHostList(Answer(7, 2));  // someone else joined it since
    UpdateHostList(Answer(9, 1));
    EXPECT_EQ(g_hostPlayers[0], 1);
    EXPECT_EQ(g_hostPlayers[1], 2);
}

TEST_F(LanNetTest, ClearingTheListEmptiesEveryRow) {
    UpdateHostList(Answer(7, 1));
    g_joinRequests[0] = true;
    ClearHostList();
    EXPECT_EQ(g_hostCount, 0);
    EXPECT_EQ(g_hostInstances[0], 0u);
    EXPECT_EQ(g_hostPlayers[0], 0);
    EXPECT_FALSE(g_joinRequests[0]);
}

// A real host on a port of its own: the join runs at its next answer, completes, and from
// then on no answer reaches the list.
TEST_F(LanNetTest, AJoinStartsAtThatHostsNextAnswerAndTheListFreezesOnceJoined) {
    LanSession host;
    ASSERT_TRUE(host.Host(0));
    setenv("VARNELIA_LAN_PORT", std::to_string(host.BoundPort()).c_str(), 1);
    LanInit();
    LanEnumHosts();
    auto pumpBoth = [&] { PumpBoth(host); };
    for (int i = 0; i < 200 && g_hostCount == 0; ++i) pumpBoth();
    ASSERT_EQ(g_hostCount, 1);
    EXPECT_EQ(g_hostInstances[0], host.Instance());
    EXPECT_EQ(g_hostPlayers[0], 1);

    UpdateHostList(Answer(99, 1));  // another host: a stranger's row
    g_joinRequests[0] = true;
    UpdateHostList(Answer(99, 1));  // that stranger's answer does not start our join
    EXPECT_TRUE(g_joinRequests[0]);
    EXPECT_EQ(g_leftClickArmed, 1);
    EXPECT_FALSE(host.HasPeer());

    // Discovery sends every half second on the LAN clock: the host's next answer comes.
    for (int i = 0; i < 2000 && g_joinRequests[0]; ++i) pumpBoth();
    EXPECT_FALSE(g_joinRequests[0]);
    EXPECT_EQ(g_hostPlayers[0], 2);  // the row we joined shows as in a match
    EXPECT_EQ(g_leftClickArmed, 0);
    for (int i = 0; i < 200 && !g_lanConnected; ++i) pumpBoth();
    EXPECT_TRUE(g_lanConnected);
    EXPECT_EQ(g_lanPlayerCount, 2);
    EXPECT_TRUE(host.HasPeer());

    // A host answering now is never listed.
    UdpSocket stranger;
    ASSERT_TRUE(stranger.Open(0));
    uint8_t answer[kLanMaxDatagram], players[4] = {1, 0, 0, 0};
    const size_t n = WriteLanDatagram(answer, LanKind::DiscoverAnswer, 1234, 0, players, sizeof players);
    stranger.SendTo({kLanLoopbackIp, LanSessionForTests().BoundPort()}, answer, n);
    for (int i = 0; i < 20; ++i) pumpBoth();
    EXPECT_EQ(g_hostCount, 2);

    // The host goes: the joined client has lost its peer.
    g_token = kJoinLobby;
    EXPECT_FALSE(g_lanPeerLost);
    host.Close();
    for (int i = 0; i < 200 && !g_lanPeerLost; ++i) pumpBoth();
    EXPECT_TRUE(g_lanPeerLost);
    EXPECT_EQ(g_lanPlayerCount, 1);
}

// From team setup on, the other machine's end reaches the LAN menu's line with its reason:
// a player who gave up waiting says so, a plain close or a silent machine is a lost
// connection.
TEST_F(LanNetTest, ThePeerGivingUpIsToldApartFromAConnectionLost) {
    const struct {
        const char* what;
        uint8_t leaveReason;
        int32_t endReason;
    } cases[] = {
        {"the peer gave up waiting", kLanLeaveGaveUp, kLanEndPeerGaveUp},
        {"the peer closed", 0, kLanEndPeerLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_token = kHostLobby;
        g_lanPlayerCount = 0;
        const LanHostInfo game = HostOnAFreePort();
        LanSession client;
        ASSERT_TRUE(client.Connect(game));
        auto pumpBoth = [&] { PumpBoth(client); };
        for (int i = 0; i < 200 && (g_lanPlayerCount < 2 || !client.HasPeer()); ++i) pumpBoth();
        ASSERT_EQ(g_lanPlayerCount, 2);
        g_token = kTeamSetup;
        client.Close(c.leaveReason);
        for (int i = 0; i < 200 && !g_lanPeerLost; ++i) pumpBoth();
        EXPECT_TRUE(g_lanPeerLost);
        EXPECT_EQ(g_lanEndReason, c.endReason);
        LanClose();
        Reset();
    }
}

// A client leaving the host lobby is no loss: the lobby hosts on for the next one.
TEST_F(LanNetTest, AClientLeavingTheHostLobbyIsNotALostPeer) {
    g_token = kHostLobby;
    const LanHostInfo game = HostOnAFreePort();
    LanSession client;
    ASSERT_TRUE(client.Connect(game));
    auto pumpBoth = [&] { PumpBoth(client); };
    for (int i = 0; i < 200 && (g_lanPlayerCount < 2 || !client.HasPeer()); ++i) pumpBoth();
    ASSERT_EQ(g_lanPlayerCount, 2);
    client.Close();
    for (int i = 0; i < 200 && g_lanPlayerCount == 2; ++i) pumpBoth();
    EXPECT_EQ(g_lanPlayerCount, 1);
    EXPECT_FALSE(g_lanPeerLost);
    EXPECT_FALSE(LanPeerGone());
}

TEST_F(LanNetTest, AJoinTheSessionRefusesEmptiesTheList) {
    LanInit();
    setenv("VARNELIA_LAN_PORT", std::to_string(FreeLanPort()).c_str(), 1);
    LanHost();  // a hosting session cannot join anyone
    unsetenv("VARNELIA_LAN_PORT");
    UpdateHostList(Answer(7, 1));
    UpdateHostList(Answer(8, 1));
    g_joinRequests[1] = true;
    UpdateHostList(Answer(8, 1));
    EXPECT_EQ(g_hostCount, 0);
    EXPECT_EQ(g_hostPlayers[1], 0);
}

TEST_F(LanNetTest, LanCloseIsHarmlessTwiceAndWithoutLanInit) {
    LanClose();
    LanClose();
    EXPECT_FALSE(g_lanConnected);
    EXPECT_FALSE(LanSessionForTests().IsOpen());
    LanInit();
    setenv("VARNELIA_LAN_PORT", std::to_string(FreeLanPort()).c_str(), 1);
    LanHost();
    unsetenv("VARNELIA_LAN_PORT");
    PumpLanSession();
    EXPECT_EQ(g_lanPlayerCount, 1);  // the host's own player
    EXPECT_TRUE(LanSessionForTests().IsOpen());
    g_lanConnected = true;
    LanClose();
    LanClose();
    EXPECT_FALSE(g_lanConnected);
    EXPECT_FALSE(LanSessionForTests().IsOpen());
    const uint8_t byte = 0;
    EXPECT_FALSE(LanSend(&byte, 1));
    EXPECT_FALSE(LanSendGuaranteed(&byte, 1));
    PumpLanSession();  // nothing to read, nothing happens
    EXPECT_EQ(g_lanPlayerCount, 1);  // the count keeps its value until a lobby resets it
}

std::vector<uint8_t> LineupBytes(int32_t first) {
    LineupMessage m{};
    for (int i = 0; i < kLanLineupSize; ++i) m.lineup[i] = first + i;
    std::vector<uint8_t> b(kLineupMessageBytes);
    EncodeLineupMessage(m, b.data());
    return b;
}

std::vector<uint8_t> LobbyStateBytes(uint8_t start, int32_t first) {
    LobbyStateMessage m{};
    m.start = start;
    for (int i = 0; i < kLanLineupSize; ++i) m.lineup[i] = first + i;
    std::vector<uint8_t> b(kLobbyStateMessageBytes);
    EncodeLobbyStateMessage(m, b.data());
    return b;
}

// Each lobby reads only its own message: the other lobby's, a cut or padded one and one with
// a character out of range leave its line-up and the screen alone.
TEST_F(LanNetTest, EachLobbyTakesOnlyItsOwnMessageWithEveryValueInRange) {
    struct Case {
        const char* what;
        int32_t token;
        std::vector<uint8_t> payload;
        int32_t peerFirst;  // g_lanPeerLineup[0] afterwards (from 5)
        bool startsTeamSetup;
    };
    std::vector<uint8_t> padded = LineupBytes(30);
    padded.push_back(0);
    std::vector<uint8_t> cut = LobbyStateBytes(1, 40);
    cut.pop_back();
    std::vector<uint8_t> badCharacter = LineupBytes(112);  // the last entry would be 121
    const Case cases[] = {
        {"line-up in the host lobby", kHostLobby, LineupBytes(30), 30, false},
        {"lobby state in the host lobby", kHostLobby, LobbyStateBytes(1, 40), 5, false},
        {"padded line-up", kHostLobby, padded, 5, false},
        {"character 121", kHostLobby, badCharacter, 5, false},
        {"lobby state in the join lobby", kJoinLobby, LobbyStateBytes(0, 40), 40, false},
        {"the host's start", kJoinLobby, LobbyStateBytes(1, 40), 40, true},
        {"line-up in the join lobby", kJoinLobby, LineupBytes(30), 5, false},
        {"cut lobby state", kJoinLobby, cut, 5, false},
        {"lobby state in the LAN menu", kLanMenu, LobbyStateBytes(1, 40), 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 10; ++i) g_lanPeerLineup[i] = 5;
        g_fading = 0;
        g_nextToken = c.token;
        g_token = c.token;
        DispatchLanPayload(c.payload.data(), c.payload.size());
        EXPECT_EQ(g_lanPeerLineup[0], c.peerFirst);
        EXPECT_EQ(g_fading, c.startsTeamSetup ? 1 : 0);
        EXPECT_EQ(g_nextToken, c.startsTeamSetup ? (int32_t)kTeamSetup : c.token);
    }
}

TEST_F(LanNetTest, TheHostsStartDoesNotRedirectAChangeTheJoinLobbyHasStarted) {
    g_token = kJoinLobby;
    g_fading = 1;
    g_nextToken = kLanMenu;  // the player's cancel
    const std::vector<uint8_t> start = LobbyStateBytes(1, 40);
    DispatchLanPayload(start.data(), start.size());
    EXPECT_EQ(g_nextToken, kLanMenu);
    EXPECT_EQ(g_lanPeerLineup[0], 40);
}

// The change to the LAN menu waits for the next frame's pump, and for a fade-in to end; a
// fade-out takes the LAN menu as its target.
TEST_F(LanNetTest, LosingThePeerLeavesForTheLanMenuOnceAChangeCanTakeIt) {
    struct Case {
        const char* what;
        uint8_t fading;
        int32_t state;
        bool leavesAtOnce;
    };
    const Case cases[] = {
        {"no change running", 0, 1, true},
        {"fading out", 1, 1, true},
        {"fading in", 1, 3, false},
        {"inside the switch", 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_token = kTeamSetup;
        g_nextToken = kMatch;
        g_fading = c.fading;
        g_transitionState = c.state;
        g_lanPeerLost = false;
        LeaveForLanMenuPeerLost();
        EXPECT_TRUE(g_lanPeerLost);
        EXPECT_TRUE(LanPeerGone());
        EXPECT_EQ(g_nextToken, kMatch) << "nothing changes before the pump";
        PumpLanSession();
        EXPECT_EQ(g_nextToken, c.leavesAtOnce ? (int32_t)kLanMenu : (int32_t)kMatch);
        if (!c.leavesAtOnce) {
            g_fading = 0;  // the change has ended
            g_transitionState = 1;
            PumpLanSession();
            EXPECT_EQ(g_nextToken, kLanMenu);
        }
        EXPECT_EQ(g_fading, 1);
        PumpLanSession();  // once only
        g_fading = 0;
    }
}

// Full time has sent the client's view toward its result screen, and the host, whose own
// result screen came first, leaves it before the client's fade-out is over: the client still
// reaches its result screen with the final score, and leaves it for the LAN menu after.
TEST_F(LanNetTest, APeerGoneWhileTheMatchFadesToItsResultScreenLeavesFromTheResultScreen) {
    g_token = kLanMatchView;
    g_nextToken = kResultScreen;
    g_fading = 1;
    g_transitionState = 1;
    LeaveForLanMenuPeerLost();
    for (int frame = 0; frame < 3; ++frame) {
        PumpLanSession();
        LeaveForLanMenuPeerLost();  // the view asks every frame
        EXPECT_EQ(g_nextToken, kResultScreen) << "fading out, frame " << frame;
    }
    g_token = kResultScreen;  // the switch; then the result screen fades in
    g_transitionState = 3;
    PumpLanSession();
    EXPECT_EQ(g_nextToken, kResultScreen) << "fading in";
    g_fading = 0;  // on the result screen
    g_transitionState = 1;
    LeaveForLanMenuPeerLost();  // as the result screen asks
    PumpLanSession();
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, kLanMenu);
    EXPECT_TRUE(g_lanPeerLost) << "the menu says so";
}

// A screen that sees the peer gone asks every frame until its change has run: the LAN menu,
// once reached, is never asked to change into itself (a pair without steps: a black screen).
TEST_F(LanNetTest, AskingAgainOnTheWayIntoTheLanMenuChangesNothingOnceThere) {
    g_token = kTeamSetup;
    LeaveForLanMenuPeerLost();
    PumpLanSession();
    ASSERT_EQ(g_nextToken, kLanMenu);
    for (int frame = 0; frame < 3; ++frame) {
        LeaveForLanMenuPeerLost();  // the fading team setup asks on
        PumpLanSession();
    }
    g_token = kLanMenu;  // the change has switched; it fades in, then ends
    PumpLanSession();
    g_fading = 0;
    PumpLanSession();
    EXPECT_EQ(g_fading, 0);
    EXPECT_TRUE(g_lanPeerLost) << "the menu says so";
}

TEST(LanTexts, TheProgramsTextsAreDrawnInTheRunningSetsOwnCharacters) {
    g_big5FileSet = 0;
    EXPECT_EQ(LanguageText("对战中", "對戰中"), "\xb6\xd4\xd5\xbd\xd6\xd0");  // GBK, simplified
    g_big5FileSet = 1;
    EXPECT_EQ(LanguageText("对战中", "對戰中"), "\xb9\xef\xbe\xd4\xa4\xa4");  // Big5, traditional
    EXPECT_EQ(LanguageText("对战", "对战"), "") << "a simplified character has no Big5 form";
}

// ---- two copies ----------------------------------------------------------------------

// A save folder whose profile gives the LAN line-up first, first + 1, ...
std::string SavesWithLanLineup(int32_t first) {
    char dir[] = "/tmp/vn-lan-saves-XXXXXX";
    if (!mkdtemp(dir)) return "";
    const fs::path ini = fs::path(dir) / "save" / "ini";
    fs::create_directories(ini);
    std::ofstream par(ini / "par.sav");
    for (int i = 0; i < 9; ++i) par << 40 << ' ';
    par << "0 0 0 1 9999 4 4 1 1 ";
    for (int i = 0; i < 10; ++i) par << first + i << ' ';
    std::ofstream name(ini / "name.sav");
    for (int i = 0; i < 6; ++i) name << 63 << ' ';
    return dir;
}

std::string Gbk(const char* utf8) {
    char buf[256];
    return Utf8ToCodePage(CodePage::Gbk, utf8, buf, sizeof buf) ? buf : "?";
}

bool HasDrawnText(const HeadlessRun& r, const std::string& gbk) {
    for (const std::string& l : r.lines)
        if (l.rfind("text " + gbk + " at ", 0) == 0) return true;
    return false;
}

bool HasLineStarting(const HeadlessRun& r, const std::string& start) {
    for (const std::string& l : r.lines)
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

// A single copy's LAN session on a port of this test's own, its discovery on the loopback
// broadcast (the runner inherits the environment).
class OwnLanPort {
public:
    OwnLanPort() {
        setenv("VARNELIA_LAN_PORT", std::to_string(FreeLanPort()).c_str(), 1);
        setenv("VARNELIA_LAN_LOOPBACK_ONLY", "1", 1);
    }
    ~OwnLanPort() { unsetenv("VARNELIA_LAN_PORT"); }
};

// A gold pixel of a lit button (red high, blue low).
bool Gold(Rgb c) { return c.r > 180 && c.g > 120 && c.b < 120; }

TEST(LanRoad, TheLanMenuShowsEachItemsDescriptionAndOnlyHostAndClientLeadOn) {
    OwnLanPort port;
    const HeadlessRun r = RunHeadless(std::string(kRoadToLanMenu) +
                                      "mouse 400 262\nframes 60\ndraws\n"
                                      "mouse 400 340\nframes 60\ndraws\n"
                                      "mouse 400 418\nframes 60\ndraws\n"
                                      "click 400 418\nframes 40\nprint g_token g_fading g_lanHost g_lanClient\n"
                                      "rclick 400 418\nuntil g_token == 1 max 100\nprint g_token\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* line : {"Host(网络对战开局)", "开一个新的局域网对战局", "Client(网络对战入局)",
                             "寻找并加入已开启的网络对战局", "Team Edit(对战球队编辑)", "决定与购买您的网络对战球队的球员"})
        EXPECT_TRUE(HasDrawnText(r, Gbk(line))) << line;
    EXPECT_TRUE(r.HasLine("g_token=400")) << "Team Edit has no action";
    EXPECT_TRUE(r.HasLine("g_lanHost=0"));
    EXPECT_TRUE(r.HasLine("g_token=1"));
}

// The menu reads the left button as held: a press on Host dragged onto Client starts the
// host lobby alone, since its first frame started the change.
TEST(LanRoad, AHeldPressDraggedFromHostOntoClientStartsOnlyTheHostLobby) {
    OwnLanPort port;
    const HeadlessRun r = RunHeadless(std::string(kRoadToLanMenu) +
                                      "mouse 400 262\nldown\nframes 1\nmouse 400 340\nframes 30\nlup\n"
                                      "until g_token == 401 max 100\nprint g_token g_lanHost g_lanClient\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.HasLine("g_token=401"));
    EXPECT_TRUE(r.HasLine("g_lanHost=1"));
    EXPECT_TRUE(r.HasLine("g_lanClient=0"));
}

// With nobody hosting: four rows of dashes, "0 open, 0 joinable", no join button; the
// refresh button empties the list.
TEST(LanRoad, AJoinLobbyWithNoHostShowsFourEmptyRowsAndNoneToJoin) {
    OwnLanPort port;
    const HeadlessRun r = RunHeadless(std::string(kRoadToLanMenu) +
                                      "click 400 340\nuntil g_token == 402 max 100\nuntil g_fading == 0 max 100\n"
                                      "frames 40\ndraws\nclick 700 560\nframes 2\nprint g_hostCount g_token\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (int row = 1; row <= 4; ++row) {
        const std::string text = "对战局 " + std::to_string(row) + "        局号(ID)= ---------------- ";
        EXPECT_TRUE(HasLineStarting(r, "text " + Gbk(text.c_str()) + " at 162 " + std::to_string(291 + 52 * row)))
            << row;
    }
    EXPECT_TRUE(HasLineStarting(r, "text " + Gbk("线上已开启0局,侦测到0局可加入...") + " at 288 558 colour ffffffff"));
    EXPECT_FALSE(HasLineStarting(r, "sprite UI/join.zef"));
    EXPECT_FALSE(HasLineStarting(r, "sprite UI/cancel.zef"));
    EXPECT_TRUE(HasLineStarting(r, "sprite UI/reflash.zef slot -1 pos 6 -5 36 "));
    EXPECT_TRUE(r.HasLine("g_hostCount=0"));
    EXPECT_TRUE(r.HasLine("g_token=402"));
}

// From start-up the other player's line-up is ten of character 3: a client that has joined
// shows them as the host's side until the host's first lobby state brings its own (here a
// host that never sends one), never ten unknown names.
TEST(LanRoad, AJoinedLobbyShowsTenOfCharacterThreeUntilTheHostsLineUpArrives) {
    OwnLanPort port;
    LanSession host;
    ASSERT_TRUE(host.Host(LanPort()));
    std::atomic<bool> stop{false};
    // Answers discovery and the join, and keeps the session alive; sends nothing of its own.
    std::thread answering([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!stop && std::chrono::steady_clock::now() < end) {
            host.Pump(5);
            LanEvent e;
            while (host.PollEvent(e)) {
            }
        }
    });
    const HeadlessRun r = RunHeadless(std::string("print g_lanPeerLineup\n") + kRoadToLanMenu +
                                      "click 400 340\nuntil g_token == 402 max 100\nuntil g_fading == 0 max 100\n" +
                                      "until g_hostCount == 1 max 4000\nclick 630 351\nuntil g_lanConnected == 1 max 1000\n"
                                      "frames 2\ndraws\nprint g_names[3]\n",
                                      "--pace " + std::to_string(kTwoCopyPace));
    stop = true;
    answering.join();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Values(r, "g_lanPeerLineup").front(), "3 3 3 3 3 3 3 3 3 3");
    const std::string three = r.Value("g_names[3]");
    ASSERT_FALSE(three.empty());
    ASSERT_NE(three, "??????");
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(HasLineStarting(r, "text " + three + " at 247 " + std::to_string(20 + 30 * i) + " ")) << i;
    EXPECT_FALSE(HasLineStarting(r, "text ?????? at 247 "));
}

TEST(LanRoad, AHostAloneSeesNoStartButtonAndTheWaitingTextBlinks) {
    OwnLanPort port;
    const char* blinkFrames = "frames 1\nprint g_lobbyBlinkAlpha\n";
    std::string script = std::string(kRoadToLanMenu) +
             "click 400 262\nuntil g_token == 401 max 100\nuntil g_fading == 0 max 100\n"
             "until g_lobbyBlinkAlpha == 255 max 40\n";
    for (int i = 0; i < 3; ++i) script += blinkFrames;
    script += "screenshot alone.png\ndraws\nclick 400 481\nframes 40\nprint g_token g_fading g_lanPlayerCount\n";
    // The own line-up panel: its names only once its fade has reached 1 (20 frames).
    script += "click 128 481\nframes 10\nprint g_panelAlpha\ndraws\nframes 12\nprint g_panelAlpha\ndraws\n";
    const HeadlessRun r = RunHeadless(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> alphas;
    for (const std::string& l : r.lines)
        if (l.rfind("g_lobbyBlinkAlpha=", 0) == 0) alphas.push_back(l.substr(18));
    EXPECT_EQ(alphas, (std::vector<std::string>{"0", "15", "30"}));
    EXPECT_TRUE(HasLineStarting(r, "text " + Gbk("等待其他玩家加入......") + " at 537 39 colour 1effffff"));
    EXPECT_FALSE(HasLineStarting(r, "sprite gbui\\tk401sel.zef slot -1 pos 0 -4 "));
    EXPECT_FALSE(HasLineStarting(r, "sprite gbui\\tk401sel.zef slot 0 pos 0 -4 "));
    EXPECT_TRUE(HasLineStarting(r, "sprite gbui\\tk401sel.zef slot 2 pos 0 -5.5 "));  // back
    EXPECT_TRUE(r.HasLine("g_token=401")) << "a click on the hidden start does nothing";
    EXPECT_TRUE(r.HasLine("g_fading=0"));
    EXPECT_TRUE(r.HasLine("g_lanPlayerCount=1"));
    // The first name at (170, 150): not in the frame drawn half faded, then in the whole one.
    std::vector<size_t> fades;
    int namesHalf = 0, namesWhole = 0;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        if (r.lines[i].rfind("g_panelAlpha=", 0) == 0) fades.push_back(i);
        if (r.lines[i].find(" at 170 150 colour ffffffff") == std::string::npos || fades.empty()) continue;
        (fades.size() == 1 ? namesHalf : namesWhole) += 1;
    }
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_EQ(r.lines[fades[0]], "g_panelAlpha=0.6 0");  // the click's two frames and ten more
    EXPECT_EQ(r.lines[fades[1]], "g_panelAlpha=1 0");
    EXPECT_EQ(namesHalf, 0);
    EXPECT_EQ(namesWhole, 1);
    Screenshot shot;
    ASSERT_TRUE(shot.Load("alone.png"));
    EXPECT_EQ(shot.Count(300, 470, 500, 492, Gold), 0) << "no start button";
    std::filesystem::remove("alone.png");
}

// The lobbies draw their role ("HOST", "CLIENT"), the waiting text and "V.S." over the team
// frames they share with team select: the frames carry no words of their own there, and
// the only VS is the lobby's own white one.
TEST(LanRoad, TheLobbiesWordsStandOnPlainFramesWithOneVs) {
    OwnLanPort port;
    const HeadlessRun r = RunHeadless(std::string(kRoadToLanMenu) +
                                      "click 400 262\nuntil g_token == 401 max 100\nuntil g_fading == 0 max 100\n"
                                      "mouse 400 120\nframes 5\nscreenshot words.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Screenshot shot;
    ASSERT_TRUE(shot.Load("words.png"));
    std::filesystem::remove("words.png");
    auto teamBlue = [](Rgb c) { return c.b > 170 && c.r < 120 && c.g > 110 && c.g < 190; };
    auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    // "HOST" in white over the own frame's top, and nothing gold (a label) under or round it.
    EXPECT_GT(shot.Count(57, 35, 165, 63, white), 150);
    EXPECT_EQ(shot.Count(50, 26, 175, 66, Gold), 0);
    // The waiting text's place on the peer's frame holds no blue label.
    EXPECT_EQ(shot.Count(530, 26, 695, 60, teamBlue), 0);
    // Between the frames above the marks, no second, golden VS.
    EXPECT_EQ(shot.Count(320, 130, 480, 215, Gold), 0);
    // The lobby's own "V.S." in white.
    EXPECT_GT(shot.Count(378, 324, 448, 352, white), 100);
}

class LanTwoCopies : public ::testing::Test {
protected:
    void SetUp() override {
        hostSaves_ = SavesWithLanLineup(10);
        clientSaves_ = SavesWithLanLineup(50);
        ASSERT_FALSE(hostSaves_.empty());
        ASSERT_FALSE(clientSaves_.empty());
    }
    void TearDown() override {
        fs::remove_all(hostSaves_);
        fs::remove_all(clientSaves_);
    }
    TwoCopyRun Run(const std::string& host, const std::string& client) {
        return RunTwoHeadlessEach(std::string(kRoadToLanMenu) + host, "--saves " + hostSaves_,
                                  std::string(kRoadToLanMenu) + client, "--saves " + clientSaves_);
    }
    std::string hostSaves_, clientSaves_;
};

const char kHostLobbyReached[] = "click 400 262\nuntil g_token == 401 max 100\nuntil g_fading == 0 max 100\n";
const char kJoinLobbyReached[] = "click 400 340\nuntil g_token == 402 max 100\nuntil g_fading == 0 max 100\n";
const char kJoined[] = "until g_hostCount == 1 max 4000\nclick 630 351\nuntil g_lanConnected == 1 max 1000\n";

bool HasLineContaining(const HeadlessRun& r, const std::string& part) {
    for (const std::string& l : r.lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(LanTwoCopies, TheClientFindsTheHostJoinsAndBothFollowTheHostsStartIntoTeamSetup) {
    const TwoCopyRun r = Run(std::string(kHostLobbyReached) +
                                 "frames 2\nprint g_lanPlayerCount\n"
                                 "until g_lanPlayerCount == 2 max 4000\n"
                                 "until g_lanPeerLineup[0] == 50 max 400\n"
                                 "click 672 481\nframes 25\n"  // the peer's panel, faded in
                                 "screenshot lan_host_lobby.png\ndraws\n"
                                 "click 400 481\nuntil g_token == 3 max 200\nuntil g_fading == 0 max 100\n"
                                 "print g_token g_teamAId g_teamBId g_teamRosters[180] g_teamRosters[189] g_teamRosters[190] g_teamRosters[199]\n"
                                 "files\nframes 400\n",
                             std::string(kJoinLobbyReached) +
                                 "until g_hostCount == 1 max 4000\nframes 2\n"
                                 "screenshot lan_join_lobby.png\ndraws\nprint g_hostPlayers g_lanConnected\n"
                                 "click 630 351\nuntil g_lanConnected == 1 max 1000\nframes 3\n"
                                 "print g_lanPlayerCount g_hostPlayers\nscreenshot lan_joined.png\ndraws\n"
                                 "until g_token == 3 max 4000\nuntil g_fading == 0 max 100\n"
                                 "print g_token g_teamAId g_teamBId g_teamRosters[180] g_teamRosters[189] g_teamRosters[190] g_teamRosters[199]\n"
                                 "files\n");
    ASSERT_EQ(r.host.exitCode, 0) << r.host.output;
    ASSERT_EQ(r.client.exitCode, 0) << r.client.output;

    // The host alone counts itself; the join makes two on both machines.
    EXPECT_EQ(r.host.Value("g_lanPlayerCount"), "1");
    EXPECT_EQ(r.client.Value("g_lanPlayerCount"), "2");
    // The client's list: the host's row waiting, the three empty rows, the summary.
    EXPECT_TRUE(HasLineStarting(r.client, "text " + Gbk("等待中") + " at 485 343 "));
    EXPECT_TRUE(HasLineStarting(r.client, "text " + Gbk("对战局 2        局号(ID)= ---------------- ") + " at 162 395 "));
    EXPECT_TRUE(HasLineStarting(r.client, "text " + Gbk("线上已开启1局,侦测到1局可加入...") + " at 288 558 colour ffffffff"));
    EXPECT_TRUE(HasLineStarting(r.client, "sprite UI/join.zef slot -1 pos 4.5 -1 36 "));
    // Joined: the row shows the match, the summary says so, cancel replaces refresh.
    EXPECT_TRUE(r.client.HasLine("g_hostPlayers=2 0 0 0")) << r.client.output;
    EXPECT_TRUE(HasLineStarting(r.client, "text " + Gbk("对战中") + " at 485 343 "));
    EXPECT_TRUE(HasLineContaining(r.client, Gbk("入局成功,等待对战开始...") + " at 288 558"));
    EXPECT_TRUE(HasLineStarting(r.client, "sprite UI/cancel.zef slot -1 pos -6 -5 36 "));
    // The host's lobby with the peer: its mark, the start button, the peer's names.
    EXPECT_TRUE(HasLineStarting(r.host, "sprite ui\\teammark.zef slot 1 pos 4 0 36 "));
    EXPECT_TRUE(HasLineStarting(r.host, "sprite gbui\\tk401sel.zef slot -1 pos 0 -4 34 "));
    EXPECT_TRUE(HasLineContaining(r.host, " at 580 150 colour ffffffff"));
    // Every picture of the LAN menu and the lobbies was there, their extra slots' included.
    for (const HeadlessRun* run : {&r.host, &r.client})
        for (const std::string& l : run->lines)
            EXPECT_FALSE(l.rfind("missing ", 0) == 0 && l.rfind("missing save", 0) != 0) << l;
    // Both in team setup: each its own side as 18 and the other's as 19.
    for (const HeadlessRun* run : {&r.host, &r.client}) {
        EXPECT_EQ(run->Value("g_token"), "3");
        EXPECT_EQ(run->Value("g_teamAId"), "18");
        EXPECT_EQ(run->Value("g_teamBId"), "19");
    }
    // (g_teamRosters prints flat: roster 18 is entries 180 to 189.)
    EXPECT_EQ(r.host.Value("g_teamRosters[180]"), "10");
    EXPECT_EQ(r.host.Value("g_teamRosters[189]"), "19");
    EXPECT_EQ(r.host.Value("g_teamRosters[190]"), "50");
    EXPECT_EQ(r.host.Value("g_teamRosters[199]"), "59");
    EXPECT_EQ(r.client.Value("g_teamRosters[180]"), "50");
    EXPECT_EQ(r.client.Value("g_teamRosters[189]"), "59");
    EXPECT_EQ(r.client.Value("g_teamRosters[190]"), "10");
    EXPECT_EQ(r.client.Value("g_teamRosters[199]"), "19");

    // What the screens show: the host's start button lit and the peer's names on their
    // panel; the client's rows in red with the host's row listed, and after the join the
    // cancel button.
    auto red = [](Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; };
    auto white = [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; };
    auto light = [](Rgb c) { return c.r > 110 && c.g > 110 && c.b > 110; };  // a half-lit label
    Screenshot host, list, joined;
    ASSERT_TRUE(host.Load("lan_host_lobby.png"));
    ASSERT_TRUE(list.Load("lan_join_lobby.png"));
    ASSERT_TRUE(joined.Load("lan_joined.png"));
    if (!HasFailure())
        for (const char* f : {"lan_host_lobby.png", "lan_join_lobby.png", "lan_joined.png"}) fs::remove(f);
    EXPECT_GT(host.Count(300, 470, 500, 492, Gold), 500) << "the start button";
    EXPECT_GT(host.Count(580, 150, 700, 450, white), 100) << "the peer's ten names";
    EXPECT_GT(list.Count(162, 343, 420, 360, red), 40) << "the host's row";
    EXPECT_GT(list.Count(567, 340, 697, 365, light), 20) << "its join button";
    EXPECT_EQ(list.Count(30, 550, 150, 572, light), 0) << "no cancel before the join";
    EXPECT_GT(joined.Count(30, 550, 150, 572, light), 20) << "the cancel button's label";
}

// The shared road of the match's two-copy tests, as they use it; and team setup's LAN button
// back to the LAN menu, whose session opens anew.
TEST(LanRoad, TheTwoCopyRoadFragmentsEndInTeamSetupWithOpenInput) {
    const TwoCopyRun r = RunTwoHeadless(std::string(kRoadToLanMenu) + kLanHostRoadToTeamSetup +
                                            "print g_token g_fading g_lanHost\nframes 200\n"
                                            "click 140 560\nuntil g_token == 400 max 200\nuntil g_fading == 0 max 100\n"
                                            "click 400 262\nuntil g_token == 401 max 100\nframes 2\n"
                                            "print g_lanPlayerCount\n",
                                        std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup +
                                            "print g_token g_fading g_lanClient\n");
    ASSERT_EQ(r.host.exitCode, 0) << r.host.output;
    ASSERT_EQ(r.client.exitCode, 0) << r.client.output;
    EXPECT_TRUE(r.host.HasLine("g_token=3"));
    EXPECT_TRUE(r.host.HasLine("g_fading=0"));
    EXPECT_TRUE(r.host.HasLine("g_lanHost=1"));
    EXPECT_TRUE(r.client.HasLine("g_token=3"));
    EXPECT_TRUE(r.client.HasLine("g_fading=0"));
    EXPECT_TRUE(r.client.HasLine("g_lanClient=1"));
    EXPECT_EQ(r.host.Value("g_lanPlayerCount"), "1") << "hosting alone again";
}

TEST_F(LanTwoCopies, APeerGoneFromTheHostLobbyTakesTheStartButtonAndItsPanelAway) {
    const TwoCopyRun r = Run(std::string(kHostLobbyReached) +
                                 "until g_lanPlayerCount == 2 max 4000\nframes 2\n"
                                 "click 672 481\nframes 2\nprint g_ownPanelOpen\n"
                                 "until g_lanPlayerCount == 1 max 4000\nframes 2\nprint g_ownPanelOpen\ndraws\n"
                                 "click 400 481\nframes 40\nprint g_token g_fading\n",
                             std::string(kJoinLobbyReached) + kJoined + "frames 60\nquit\n");
    ASSERT_EQ(r.host.exitCode, 0) << r.host.output;
    ASSERT_EQ(r.client.exitCode, 0) << r.client.output;
    ASSERT_TRUE(r.host.HasLine("g_ownPanelOpen=0 1")) << r.host.output;
    EXPECT_EQ(r.host.Value("g_ownPanelOpen"), "0 0");
    EXPECT_FALSE(HasLineStarting(r.host, "sprite gbui\\tk401sel.zef slot -1 pos 0 -4 "));
    EXPECT_FALSE(HasLineStarting(r.host, "sprite gbui\\tk401sel.zef slot 0 pos 0 -4 "));
    EXPECT_TRUE(HasLineStarting(r.host, "sprite ui\\teammark.zef slot -1 pos 4 0 36 "));
    EXPECT_TRUE(HasLineStarting(r.host, "text " + Gbk("等待其他玩家加入......") + " at 537 39 "));
    EXPECT_EQ(r.host.Value("g_token"), "401");
    EXPECT_EQ(r.host.Value("g_fading"), "0");
}

TEST_F(LanTwoCopies, AHostGoneAfterTheJoinSendsTheClientBackToTheLanMenuSayingSo) {
    const TwoCopyRun r = Run(std::string(kHostLobbyReached) + "until g_lanPlayerCount == 2 max 4000\nframes 30\nquit\n",
                             std::string(kJoinLobbyReached) + kJoined +
                                 "until g_token == 400 max 4000\nuntil g_fading == 0 max 100\n"
                                 "print g_lanPeerLost g_lanConnected\ndraws\n"
                                 "mouse 400 340\nframes 60\nclick 400 340\nuntil g_token == 402 max 100\n"
                                 "print g_lanPeerLost\n");
    ASSERT_EQ(r.host.exitCode, 0) << r.host.output;
    ASSERT_EQ(r.client.exitCode, 0) << r.client.output;
    EXPECT_TRUE(r.client.HasLine("g_lanPeerLost=1")) << r.client.output;
    EXPECT_TRUE(r.client.HasLine("g_lanConnected=0"));
    EXPECT_TRUE(HasLineStarting(r.client, "text " + Gbk("与对战玩家的连线中断了,网络对战已结束") + " at 150 90 "));
    EXPECT_EQ(r.client.Value("g_lanPeerLost"), "0") << "the line goes once the menu is left";
}

}  // namespace
