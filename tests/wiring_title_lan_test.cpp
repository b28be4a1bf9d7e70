// Every way into the title menu ends the LAN road that led there: the session closes with the
// change, so the other machine learns at once that its peer has gone.
#include <gtest/gtest.h>

#include <string>

#include "tests/runner_util.h"

namespace {

std::string Tail(const HeadlessRun& r) { return r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0); }

// The host leaves a LAN match for the title with the developer's Backspace, and then stays
// there a while (its title keeps the session alive if it was left open); the client, in its
// match view, is sent to the LAN menu with the lost-peer line long before the host quits.
TEST(TitleEndsTheLanRoad, AHostThatLeavesAMatchForTheTitleLeavesTheClientAtOnce) {
    const std::string start = "click 300 35\n";  // team setup's start button
    const std::string host = std::string(kRoadToLanMenu) + kLanHostRoadToTeamSetup + "frames 5\n" + start +
                             "until g_token == 10 max 8000\n"
                             "until g_fading == 0 max 100\n"
                             "developer on\n"
                             "frames 20\n"
                             "press 8\n"  // Backspace: to the title
                             "until g_token == 1 max 200\n"
                             "until g_fading == 0 max 100\n"
                             "frames 3000\n"
                             "print g_framesRun\nprint g_token g_lanHost g_lanPeerLost\n";
    const std::string client = std::string(kRoadToLanMenu) + kLanClientRoadToTeamSetup + "frames 20\n" + start +
                               "until g_token == -10 max 8000\n"
                               "until g_fading == 0 max 100\n"
                               "until g_token == 400 max 1000\n"
                               "print g_framesRun\nprint g_token g_lanPeerLost g_lanEndReason\n";
    const TwoCopyRun run = RunTwoHeadless(host, client, "--seed 7");
    ASSERT_EQ(run.client.exitCode, 0) << "client:\n" << Tail(run.client) << "host:\n" << Tail(run.host);
    ASSERT_EQ(run.host.exitCode, 0) << "host:\n" << Tail(run.host) << "client:\n" << Tail(run.client);
    const Lines client0 = Block(run.client, 0);
    EXPECT_TRUE(Has(client0, "g_token=400"));
    EXPECT_TRUE(Has(client0, "g_lanPeerLost=1"));
    EXPECT_TRUE(Has(client0, "g_lanEndReason=0")) << "the peer lost, not a wait given up";
    // The host's title knows nothing of the road it left: its next LAN menu has nothing to say.
    const Lines host0 = Block(run.host, 0);
    EXPECT_TRUE(Has(host0, "g_token=1"));
    EXPECT_TRUE(Has(host0, "g_lanHost=0"));
    EXPECT_TRUE(Has(host0, "g_lanPeerLost=0"));
}

}  // namespace
