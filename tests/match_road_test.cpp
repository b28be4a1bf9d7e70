// The match played as a person plays it against the computer, through the headless runner:
// the kick-off from team setup, winning the ball, passing, a goal, the goal screen and the
// kick-off after it, a throw-in, the pause, the mouse, arrows held long toward every line, a
// whole exhibition through half time to the result screen and the title menu, the same match
// replayed, and what the screen shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/math3d.h"
#include "tests/runner_util.h"
#include "tests/sound_lines.h"

namespace {

// Team 3 against team 9 (the road of the team-setup tests), then the start button.
const std::string kToTeamSetup = std::string(kRoadToTeamSelect) +
                                 "mouse 480 420\nframes 1\nclick 480 420\n"
                                 "click 580 520\n"
                                 "until g_token == 3 max 100\n"
                                 "until g_fading == 0 max 100\n"
                                 "frames 1\n";
const std::string kKickOff = kToTeamSetup +
                             "sounds\n"
                             "click 300 35\n"
                             "until g_token == 10 max 100\n"
                             "until g_fading == 0 max 100\n";

// Playing on against the computer: the left button held a little right of the screen's
// centre runs the human's player to a point just on from the ball toward team B's goal (the
// camera follows the ball), and C held shoots whenever he has the ball and kicks his
// keeper's catches out at once.
const std::string kPlayOn = "mouse 470 300\nldown\nkeydown 67\n";
const std::string kStopPlaying = "lup\nkeyup 67\n";
// Seed 8: playing on, player 0 wins the ball before anyone scores (at 3:45, near his own
// spot), and is the human's player from that frame.
const std::string kPlayer0WinsTheBall = kPlayOn + "until g_ball.owner == 0 max 20000\n" + kStopPlaying;

// The runner's "NAME=a b c" as numbers.
std::vector<double> Numbers(const HeadlessRun& r, const std::string& name) {
    std::vector<double> out;
    std::istringstream in(r.Value(name));
    std::string word;
    while (in >> word) {
        const size_t colon = word.find(':');
        if (colon != std::string::npos) word = word.substr(colon + 1);
        if (!word.empty()) out.push_back(std::atof(word.c_str()));
    }
    return out;
}

std::vector<double> Position(const HeadlessRun& r, const std::string& name) {
    std::vector<double> p = Numbers(r, name);
    p.resize(3);
    return p;
}

double PlanarDistance(const std::vector<double>& a, double x, double z) { return std::hypot(a[0] - x, a[2] - z); }

bool HasPrefix(const std::vector<std::string>& lines, const std::string& want) {
    for (const std::string& l : lines)
        if (l.rfind(want, 0) == 0) return true;
    return false;
}

std::string ShotPath(const std::string& name) {
    return "/tmp/vn-match-" + std::to_string(getpid()) + "-" + name + ".png";
}

}  // namespace

TEST(MatchRoad, KickOffTheComputerPlaysAGoalItsScreenAndKickOffAgain) {
    HeadlessRun r = RunHeadless(kKickOff +
                                "print g_framesRun\nsounds\n"
                                "print g_token g_clock g_goals g_controlled g_ball.position g_ball.free "
                                "g_footballers[0].position g_footballers[7].position g_footballers[11].position\n"
                                "frames 40\nprint g_ball.owner\n" + kPlayOn +
                                "until g_goalScored == 1 max 30000\n" + kStopPlaying +
                                "print g_framesRun\n"
                                "print g_goals g_scorer g_ball.lastKicker\nsounds\n"
                                "frames 1\nprint g_fading g_nextToken\n"
                                "until g_token == 12 max 100\n"
                                "print g_framesRun\nsounds\n"
                                "until g_fading == 0 max 100\nframes 3\ndraws\n"
                                "press 13\nprint g_goalScored g_nextToken\n"
                                "until g_token == 10 max 100\n"
                                "print g_framesRun\n"
                                "print g_ball.position g_ball.free g_footballers[0].position g_goals\n"
                                "until g_fading == 0 max 100\nframes 1\ndraws\n",
                                "--seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(HasPrefix(r.lines, "missing stadium")) << r.output;
    EXPECT_FALSE(HasPrefix(r.lines, "missing ball")) << r.output;

    // The kick-off: the clock at 0:0, the ball free at the centre, both teams on their spots.
    const std::vector<std::string> kick = Block(r, 0);
    EXPECT_TRUE(Has(kick, "g_token=10"));
    EXPECT_TRUE(Has(kick, "g_goals=teamA:0 teamB:0"));
    EXPECT_TRUE(Has(kick, "g_ball.position=0 0 0"));
    EXPECT_TRUE(Has(kick, "g_ball.free=1"));
    EXPECT_TRUE(Has(kick, "g_footballers[0].position=250 0 -100"));
    EXPECT_TRUE(Has(kick, "g_footballers[7].position=0 0 100")) << "team B mirrored";
    EXPECT_TRUE(Has(kick, "g_footballers[11].position=0 0 1000"));
    EXPECT_TRUE(Has(kick, "track 8")) << "the match's music";
    EXPECT_TRUE(HasPrefix(kick, "g_clock=")) << r.output;
    // Team B's nearest man, 100 from the centre spot, is first to the ball.
    EXPECT_EQ(r.Value("g_ball.owner"), "7");

    // The first goal, its cheer, and the change to the goal screen.
    const std::vector<std::string> goal = Block(r, 1);
    const std::vector<double> goals = Numbers(r, "g_goals");
    ASSERT_EQ(goals.size(), 2u) << r.output;
    ASSERT_EQ(goals[0] + goals[1], 1.0) << r.output;
    const bool teamAScored = goals[0] == 1.0;  // team A's goals come first
    const int scorer = std::atoi(r.Value("g_scorer").c_str());
    EXPECT_EQ(scorer < 5, teamAScored) << r.output;
    EXPECT_TRUE(Has(goal, "g_nextToken=12")) << "asked for on the frame after the goal";
    EXPECT_TRUE(Has(goal, Played(kSoundGoalCheer)));
    const std::vector<std::string> screen = Block(r, 2);
    EXPECT_TRUE(Has(screen, Played(kSoundHeroSting))) << "the goal screen's cheer in the black frame";
    EXPECT_TRUE(HasPrefix(screen, "text Time ")) << r.output;
    EXPECT_TRUE(HasPrefix(screen, teamAScored ? "text 1 - 0 at 360 413" : "text 0 - 1 at 360 413"));
    EXPECT_TRUE(HasPrefix(screen, "sprite dlg\\face.zef slot " + std::to_string(scorer - (teamAScored ? 0 : 6)) +
                                      " pos 5 108 -16"))
        << "the scorer's face";

    // Enter: back to a kick-off at the centre with the score kept.
    const std::vector<std::string> again = Block(r, 3);
    EXPECT_TRUE(Has(again, "g_ball.position=0 0 0"));
    EXPECT_TRUE(Has(again, "g_ball.free=1"));
    EXPECT_TRUE(Has(again, "g_footballers[0].position=250 0 -100"));
    EXPECT_TRUE(Has(again, teamAScored ? "g_goals=teamA:1 teamB:0" : "g_goals=teamA:0 teamB:1"));
    // The clock panel reads the local side's goals first, with the half.
    EXPECT_TRUE(HasPrefix(again, teamAScored ? "text 1 - 0 at 149 17 colour ffffffff" : "text 0 - 1 at 149 17 colour ffffffff"))
        << r.output;
    EXPECT_TRUE(HasPrefix(again, "text 1st at 194 15 colour ff0000ff"));
    EXPECT_TRUE(HasPrefix(again, "sprite ui\\tbar.zef"));
}

TEST(MatchRoad, ATapOfXPassesLowAheadOfThePlayer) {
    HeadlessRun r = RunHeadless(kKickOff + kPlayer0WinsTheBall +
                                "keydown 39\nframes 10\nkeyup 39\n"
                                "print g_ball.owner g_controlled g_inputAngle g_footballers[0].position "
                                "g_footballers[0].kickRange\n"
                                "press 88\nprint g_kickPower g_charging g_footballers[0].kicking\n"
                                "frames 20\nprint g_ball.free g_ball.lastKicker g_ball.position g_ball.targetX g_ball.targetZ\n"
                                "frames 40\nprint g_ball.owner g_ball.position\n",
                                "--seed 8");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Value("g_controlled"), "0") << "whoever of team A takes the ball is the human's";
    EXPECT_EQ(r.Value("g_inputAngle"), "0");
    EXPECT_EQ(r.Value("g_kickPower"), "0.1");
    EXPECT_EQ(r.Value("g_footballers[0].kicking"), "1");
    EXPECT_EQ(r.Value("g_ball.free"), "1");
    EXPECT_EQ(r.Value("g_ball.lastKicker"), "0");
    const std::vector<double> me = Position(r, "g_footballers[0].position");
    const double range = std::atof(r.Value("g_footballers[0].kickRange").c_str());
    // Power 0.1 of his range: a low ball landing a tenth of it on from his feet (15 ahead
    // of him), ahead along +z within his aiming error, and rolling on from there.
    const double targetX = std::atof(r.Value("g_ball.targetX").c_str());
    const double targetZ = std::atof(r.Value("g_ball.targetZ").c_str());
    EXPECT_NEAR(std::hypot(targetX - me[0], targetZ - (me[2] + 15)), range / 10, 0.5) << r.output;
    EXPECT_GT(targetZ, me[2] + 15 + range / 10 * std::cos(0.44)) << r.output;
    const std::vector<double> ball = Position(r, "g_ball.position");
    EXPECT_GT(std::hypot(ball[0] - me[0], ball[2] - me[2]), 60.0) << r.output;
}

TEST(MatchRoad, ABallOverTheSideLineIsAThrowInForTheOtherSide) {
    HeadlessRun r = RunHeadless(kKickOff + kPlayer0WinsTheBall +
                                "keydown 38\n"
                                "until g_restart.pending == 1 max 400\n"
                                "keyup 38\n"
                                "print g_framesRun\nsounds\nprint g_fading g_nextToken g_restart g_ball.position\n"
                                "until g_restart.pending == 0 max 100\n"
                                "print g_framesRun\nprint g_token g_ball.position g_ball.free g_restart.taker "
                                "g_restart.spotX g_restart.spotZ g_footballers[0].position\n"
                                "until g_fading == 0 max 100\nframes 2\n"
                                "print g_framesRun\nprint g_ball.owner g_restart.taker\n",
                                "--seed 8");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> out = Block(r, 0);
    EXPECT_TRUE(Has(out, Played(kSoundWhistle))) << "the whistle";
    EXPECT_TRUE(Has(out, "g_fading=1"));
    EXPECT_TRUE(Has(out, "g_nextToken=10"));
    const std::vector<double> spot = Numbers(r, "g_restart");
    EXPECT_EQ(r.Value("g_restart.spotX"), "450");
    const int taker = std::atoi(r.Value("g_restart.taker").c_str());
    EXPECT_GE(taker, 6) << "team A touched it last";
    EXPECT_LE(taker, 10);
    // The set piece, placed while the screen was black.
    const std::vector<double> ball = Position(r, "g_ball.position");
    EXPECT_EQ(ball[0], 450.0);
    EXPECT_EQ(r.Value("g_ball.free"), "1");
    EXPECT_TRUE(Has(Block(r, 1), "g_token=10"));
    EXPECT_TRUE(Has(Block(r, 1), "g_footballers[0].position=250 0 -100")) << "the others at home";
    // The taker stands on the ball and takes it once the screen is back.
    EXPECT_EQ(r.Value("g_ball.owner"), std::to_string(taker)) << r.output;
}

// Team B's player 7 takes the kick-off ball and runs at team A's goal; player 0 runs across
// his path, and a slide into him takes the ball: he falls and gets up again 101 frames later.
TEST(MatchRoad, ASlideTackleTakesTheBallAndTheCarrierFalls) {
    std::string downs = "print";
    for (int i = 6; i <= 10; ++i) downs += " g_footballers[" + std::to_string(i) + "].down";
    downs += "\n";
    HeadlessRun r = RunHeadless(kKickOff +
                                "keydown 40\nframes 50\nkeyup 40\nprint g_controlled\nsounds\n"
                                "press 86\nframes 12\nprint g_framesRun\nsounds\n"
                                "print g_ball.owner g_footballers[0].sliding\n" + downs +
                                "frames 100\nprint g_framesRun\n" + downs,
                                "--seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string taker = "7";
    ASSERT_EQ(r.Value("g_controlled"), "0");
    const std::vector<std::string> steal = Block(r, 0);
    EXPECT_TRUE(Has(steal, Played(kSoundBack))) << r.output;
    EXPECT_TRUE(Has(steal, "g_ball.owner=0"));
    EXPECT_TRUE(Has(steal, "g_footballers[0].sliding=1"));
    EXPECT_TRUE(Has(steal, "g_footballers[" + taker + "].down=1")) << r.output;
    EXPECT_TRUE(Has(Block(r, 1), "g_footballers[" + taker + "].down=0")) << r.output;
}

TEST(MatchRoad, F5PausesTheClockStandsAndEnterGoesBack) {
    HeadlessRun r = RunHeadless(kKickOff +
                                "frames 10\nkeydown 116\nframes 1\nkeyup 116\nframes 1\n"
                                "print g_framesRun\nprint g_token g_clock\nframes 30\nprint g_clock\ndraws\n"
                                "press 13\nprint g_framesRun\nprint g_token g_shotRequest\nframes 3\nprint g_clock\n"
                                "click 728 56\nprint g_framesRun\nprint g_token g_fading\n",
                                "--seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> paused = Block(r, 0);
    EXPECT_TRUE(Has(paused, "g_token=11"));
    // The clock printed on entering and after 30 frames of the pause is the same.
    std::vector<std::string> clocks;
    for (const std::string& l : paused)
        if (l.rfind("g_clock=", 0) == 0) clocks.push_back(l);
    ASSERT_EQ(clocks.size(), 2u);
    EXPECT_EQ(clocks[0], clocks[1]);
    EXPECT_TRUE(HasPrefix(paused, "text PAUSE at 400 300 colour ffffffff"));
    EXPECT_TRUE(HasPrefix(paused, "text Press [Enter] key to Continue... at 350 350 colour ffffff00"));
    const std::vector<std::string> back = Block(r, 1);
    EXPECT_TRUE(Has(back, "g_token=10"));
    EXPECT_TRUE(Has(back, "g_shotRequest=0"));
    EXPECT_FALSE(Has(back, clocks[0])) << "the clock runs again";
    // The help button pauses too, at once.
    EXPECT_TRUE(Has(Block(r, 2), "g_token=11"));
    EXPECT_TRUE(Has(Block(r, 2), "g_fading=0"));
}

TEST(MatchRoad, TheMouseRunsToThePointUnderItAndADoubleClickSlides) {
    HeadlessRun r = RunHeadless(kKickOff +
                                "frames 30\nmouse 400 200\nldown\nframes 2\n"
                                "print g_pickTarget g_footballers[0].position\nframes 1\nprint g_framesRun\n"
                                "print g_pickTarget\nframes 27\nlup\nframes 1\n"
                                "print g_framesRun\nprint g_pickTarget g_footballers[0].position\n"
                                "dblclick\nframes 1\nprint g_footballers[0].sliding\n",
                                "--seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // running, target x z, point x y z: the target is the point under the cursor of the frame
    // before (the camera follows the ball, so the point moves), its z negated.
    std::vector<std::vector<double>> picks;
    for (const std::string& l : r.lines) {
        if (l.rfind("g_pickTarget=", 0) != 0) continue;
        std::istringstream in(l.substr(l.find('=') + 1));
        std::vector<double> p;
        std::string word;
        while (in >> word) p.push_back(std::atof(word.substr(word.find(':') + 1).c_str()));
        picks.push_back(p);
    }
    ASSERT_EQ(picks.size(), 3u) << r.output;
    ASSERT_EQ(picks[0].size(), 6u) << r.output;
    EXPECT_EQ(picks[0][0], 1.0);
    EXPECT_EQ(picks[1][1], picks[0][3]);
    EXPECT_EQ(picks[1][2], -picks[0][5]) << "the point's z is negated";
    EXPECT_NE(picks[0][3], 0.0) << "the cursor is over the pitch";
    std::vector<double> start, end;
    for (const std::string& l : r.lines) {
        if (l.rfind("g_footballers[0].position=", 0) != 0) continue;
        std::istringstream in(l.substr(l.find('=') + 1));
        std::vector<double> p(3);
        in >> p[0] >> p[1] >> p[2];
        (start.empty() ? start : end) = p;
    }
    ASSERT_FALSE(end.empty());
    const double tx = picks[2][1], tz = picks[2][2];
    EXPECT_LT(PlanarDistance(end, tx, tz), PlanarDistance(start, tx, tz) - 50) << "he ran toward the point";
    EXPECT_EQ(r.Value("g_footballers[0].sliding"), "1");
}

// Each arrow and each diagonal held for 1500 frames from the kick-off: the human's player runs
// to a line and stops on it (along it, for a diagonal), whatever comes on the way: the ball
// (C held shoots it away, so he runs mostly without it, and kicks his keeper's catches out),
// a tackle, a set piece, a goal (Enter now and then), a switch to another player. Nothing
// else steers him, so past the line nothing would bring him back.
TEST(MatchRoad, AnArrowHeldLongRunsThePlayerToTheLineAndNoFurther) {
    struct Hold {
        const char* name;
        std::vector<int> keys;  // Up runs along +x, Right along +z
    };
    const Hold holds[] = {{"Up", {38}},           {"Down", {40}},          {"Left", {37}},
                          {"Right", {39}},        {"Up Right", {38, 39}},  {"Up Left", {38, 37}},
                          {"Down Left", {40, 37}}, {"Down Right", {40, 39}}};
    constexpr int kSamples = 60;  // every 25 frames
    std::string sample = "frames 25\nprint g_controlled";
    for (int i = 0; i < 5; ++i) sample += " g_footballers[" + std::to_string(i) + "].position";
    sample += "\npress 13\n";
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.name);
        std::string script = kKickOff + "keydown 67\n";
        for (int key : h.keys) script += "keydown " + std::to_string(key) + "\n";
        for (int k = 0; k < kSamples; ++k) script += sample;
        HeadlessRun r = RunHeadless(script, "--seed 8");
        ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
        const std::vector<std::string> who = Values(r, "g_controlled");
        ASSERT_EQ(who.size(), (size_t)kSamples);
        double reach = 0;  // his farthest, as a fraction of the way from the centre to a line
        std::string off;   // the first sample that found him off the pitch
        for (int k = 0; k < kSamples; ++k) {
            const int c = std::atoi(who[k].c_str());
            ASSERT_TRUE(c >= 0 && c <= 4) << who[k];
            std::istringstream in(Values(r, "g_footballers[" + std::to_string(c) + "].position")[k]);
            double x = 0, y = 0, z = 0;
            in >> x >> y >> z;
            reach = std::max({reach, std::fabs(x) / 500, std::fabs(z) / 1000});
            if (off.empty() && (std::fabs(x) > 500 || std::fabs(z) > 1000))
                off = "player " + std::to_string(c) + " at " + std::to_string(x) + ", " + std::to_string(z) +
                      " after " + std::to_string(25 * (k + 1)) + " frames";
        }
        EXPECT_TRUE(off.empty()) << off;
        EXPECT_GT(reach, 0.99) << "the hold ran him to a line";
    }
}

// The whole exhibition against the computer: half time in team setup, the second half with
// score and clock kept, full time, the result screen and the title. The human plays on
// (kPlayOn) and presses Enter and O now and then for the goal screens, team setup and the
// result screen; the state is printed every 30 frames.
TEST(MatchRoad, AWholeExhibitionThroughHalfTimeToTheResultScreenAndTheTitle) {
    std::string script = kKickOff;
    for (int i = 0; i < 900; ++i)
        script += kPlayOn + "frames 30\n" + kStopPlaying +
                  "print g_framesRun\nprint g_token g_clock g_halfFlags g_firstHalf g_goals g_lastPrize "
                  "g_footballers[0]\npress 13\npress 79\n";
    HeadlessRun r = RunHeadless(script + "sounds\n", "--seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 3000);
    // The samples, each as NAME -> VALUE.
    std::vector<std::vector<std::string>> samples;
    for (int k = 0;; ++k) {
        std::vector<std::string> b = Block(r, k);
        if (b.empty()) break;
        samples.push_back(b);
    }
    ASSERT_GT(samples.size(), 600u);
    auto value = [](const std::vector<std::string>& b, const std::string& name) {
        for (const std::string& l : b)
            if (l.rfind(name + "=", 0) == 0) return l.substr(name.size() + 1);
        return std::string();
    };
    size_t half = 0, second = 0, full = 0, result = 0, title = 0;
    for (size_t k = 0; k < samples.size(); ++k) {
        const std::string token = value(samples[k], "g_token");
        if (!half && token == "3") half = k;
        if (half && !second && k > half && token == "10") second = k;
        if (second && !full && value(samples[k], "g_halfFlags") == "halfTime:0 fullTime:1") full = k;
        if (full && !result && token == "13") result = k;
        if (full && !title && (token == "1" || token == "2")) title = k;
    }
    ASSERT_NE(half, 0u) << "half time";
    // Half time: team setup, the clock at 45:0, the match gone.
    EXPECT_EQ(value(samples[half], "g_halfFlags"), "halfTime:1 fullTime:0");
    EXPECT_NE(value(samples[half], "g_clock").find("seconds:0 minutes:45"), std::string::npos) << value(samples[half], "g_clock");
    EXPECT_EQ(value(samples[half], "g_footballers[0]"), "none") << "unloaded on the way";
    const std::string goalsAtHalf = value(samples[half], "g_goals");
    // The second half: score and clock kept.
    ASSERT_NE(second, 0u);
    EXPECT_EQ(value(samples[second], "g_firstHalf"), "0");
    EXPECT_EQ(value(samples[second], "g_halfFlags"), "halfTime:0 fullTime:0");
    EXPECT_NE(value(samples[second], "g_clock").find("minutes:45"), std::string::npos);
    if (value(samples[second], "g_clock").find("minutes:45") != std::string::npos) {
        EXPECT_EQ(value(samples[second], "g_goals"), goalsAtHalf);
    }
    // Full time at 90 minutes, the result screen with the prize, then the title menu.
    ASSERT_NE(full, 0u);
    EXPECT_NE(value(samples[full], "g_clock").find("seconds:0 minutes:90"), std::string::npos) << value(samples[full], "g_clock");
    EXPECT_NE(result, 0u) << "the result screen";
    ASSERT_NE(title, 0u) << "the title menu";
    EXPECT_EQ(value(samples[title], "g_footballers[0]"), "none");
    EXPECT_TRUE(Has(r.lines, Played(kSoundWinJingle)) || Has(r.lines, Played(kSoundLoseJingle))) << "the result's jingle";
}

// The same seed and the same script play the same match, frame for frame.
TEST(MatchRoad, TheSameSeedAndScriptReplayTheSameMatch) {
    const std::string script = kKickOff + kPlayOn + "frames 2500\n" + kStopPlaying +
                               "press 96\nkeydown 40\nframes 60\npress 88\nframes 30\nkeyup 40\n"
                               "frames 60\nprint g_framesRun g_goals g_clock g_restart g_controlled g_ball g_footballers\n";
    HeadlessRun a = RunHeadless(script, "--seed 42");
    HeadlessRun b = RunHeadless(script, "--seed 42");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_FALSE(a.Value("g_footballers").empty());
    EXPECT_EQ(a.output, b.output);
}

namespace {

// Where a pitch point lands in the 800 by 600 picture under the match camera (eye and focus
// as printed, right-handed, field of view pi / 4); false behind the eye.
bool ToScreen(const std::vector<double>& eyeAt, double x, double y, double z, int* px, int* py) {
    const Vec3 eye = {(float)eyeAt[0], (float)eyeAt[1], (float)eyeAt[2]};
    const Vec3 at = {(float)eyeAt[3], (float)eyeAt[4], (float)eyeAt[5]};
    const Matrix view = MatrixLookAtRH(eye, at, Vec3{0.0f, 1.0f, 0.0f});
    const Matrix proj = MatrixPerspectiveFovRH(0.7853982f, 1.3333334f, 1.0f, 10000.0f);
    const Vec3 inView = Vec3TransformCoord(Vec3{(float)x, (float)y, (float)z}, view);
    if (inView.z > -1.0f) return false;  // right-handed: the eye looks down -z
    const Vec3 ndc = Vec3TransformCoord(Vec3{(float)x, (float)y, (float)z}, MatrixMultiply(view, proj));
    *px = (int)std::lround((ndc.x + 1.0f) * 400.0f);
    *py = (int)std::lround((1.0f - ndc.y) * 300.0f);
    return *px >= 0 && *px < 800 && *py >= 0 && *py < 600;
}

bool Grass(Rgb c) { return c.g > c.r + 25 && c.g > c.b + 25; }
bool Dark(Rgb c) { return c.r < 70 && c.g < 70 && c.b < 70; }

}  // namespace

// The running match on screen: grass where the pitch is, the ball at the centre spot and
// each figure standing where its footballer is.
TEST(MatchRoad, TheScreenShowsThePitchTheFiguresAndTheBallWhereTheyStand) {
    const std::string shot = ShotPath("kickoff");
    std::string prints = "print g_cameraEyeAt g_ball.position";
    for (int i = 0; i < 12; ++i) prints += " g_footballers[" + std::to_string(i) + "].position";
    // A few frames in, before the computer's players close in on the ball and on each other.
    HeadlessRun r = RunHeadless(kKickOff + "frames 4\n" + prints + "\nscreenshot " + shot + "\n", "--seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Screenshot s;
    ASSERT_TRUE(s.Load(shot)) << shot;
    const std::vector<double> eyeAt = Numbers(r, "g_cameraEyeAt");
    ASSERT_EQ(eyeAt.size(), 6u) << r.output;

    // The grass: two open stretches of the pitch, one on each side of the halfway line.
    for (const double z : {-200.0, 200.0}) {
        int px, py;
        ASSERT_TRUE(ToScreen(eyeAt, 320, 0, z, &px, &py)) << z;
        EXPECT_GT(s.Count(px - 10, py - 5, px + 10, py + 5, Grass), 150) << "grass at z " << z;
    }

    // The ball: its dark patches at the centre spot, none on open grass beside it.
    const std::vector<double> ball = Position(r, "g_ball.position");
    int bx, by;
    ASSERT_TRUE(ToScreen(eyeAt, ball[0], ball[1] + 2, ball[2], &bx, &by));
    EXPECT_GT(s.Count(bx - 8, by - 8, bx + 8, by + 8, Dark), 4) << "the ball at " << bx << ", " << by;
    int ex, ey;
    ASSERT_TRUE(ToScreen(eyeAt, 120, 0, -180, &ex, &ey));
    EXPECT_EQ(s.Count(ex - 8, ey - 8, ex + 8, ey + 8, Dark), 0);

    // Each footballer in view: a figure (not grass) rising from where he stands.
    int seen = 0;
    for (int i = 0; i < 12; ++i) {
        const std::vector<double> p = Position(r, "g_footballers[" + std::to_string(i) + "].position");
        int fx, fy, hx, hy;
        if (!ToScreen(eyeAt, p[0], 0, p[2], &fx, &fy) || !ToScreen(eyeAt, p[0], 30, p[2], &hx, &hy)) continue;
        if (fy > 560 || hy < 110) continue;  // under the clock panel or cut by the frame
        ++seen;
        const int figure = s.Count(fx - 3, hy, fx + 4, fy, [](Rgb c) { return !Grass(c); });
        EXPECT_GT(figure, 7 * (fy - hy) / 3) << "footballer " << i << " at " << fx << ", " << fy;
        // Beside him, a body's width away, the grass again.
        const int side = std::max(6, (fy - hy) / 2);
        EXPECT_GT(s.Count(fx + side, hy, fx + side + 4, fy, Grass), 4 * (fy - hy) / 2) << "beside footballer " << i;
    }
    EXPECT_GE(seen, 3) << r.output;
    std::remove(shot.c_str());
}
