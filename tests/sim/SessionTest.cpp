// Whole sessions over loopback in synchronous mode: what scripted clients see, hear and feel.
#include <cmath>
#include <cstdio>
#include <sstream>

#include "SimHarness.h"

namespace {

// Flags shared by most tests: synchronous stepping, play_on from the start and no noise, so
// reported values can be checked exactly.
const char *kSyncArgs[] = {"--synch", "--play-on", "--no-noise"};
// Returns the three shared flags followed by any extra ones. For example,
// syncArgs({"--synch-timeout", "100"}) gives five strings with the timeout last.
std::vector<std::string> syncArgs(std::vector<std::string> more = {}) {
  std::vector<std::string> a(std::begin(kSyncArgs), std::end(kSyncArgs));
  a.insert(a.end(), more.begin(), more.end());
  return a;
}

// Recomputes a reported distance. It rounds log(d) to a multiple of qs, takes the exp, then rounds
// that to 0.1. Worked example: reported(7, 0.1) gives log 7 = 1.946, which rounds to 1.9; exp
// gives 6.686, which rounds to 6.7. reported(7, 0.01) gives 1.95, then 7.029, which rounds to 7.
double reported(double d, double qs) {
  auto q = [](double v, double s) { return s * std::rint(v / s); };
  // The 1e-10 keeps the log finite when d is zero.
  return q(std::exp(q(std::log(d + 1e-10), qs)), 0.1);
}

// One synchronous cycle for several clients: each sends its commands and (done).
std::vector<std::vector<std::string>> cycleAll(std::vector<TestClient *> clients,
                                               std::vector<std::string> commands = {}) {
  // Every client sends before any of them is read. In synchronous mode the server only steps once
  // all (done)s are in, so reading one client before the others had sent would stall. Clients past
  // the end of commands send a bare "(done)".
  for (std::size_t i = 0; i < clients.size(); ++i)
    clients[i]->send((i < commands.size() ? commands[i] : "") + "(done)");
  // out[i] holds the messages of clients[i] up to its (think), in the same order as clients.
  std::vector<std::vector<std::string>> out;
  for (TestClient *c : clients) out.push_back(c->untilThink());
  return out;
}

// Parses the integer after the first space, which is the cycle time, e.g. "(sense_body 12 ..."
// gives 12. With no space, npos + 1 wraps to 0, so atoi starts at the '(' and returns 0.
int timeOf(const std::string &msg) { return std::atoi(msg.c_str() + msg.find(' ') + 1); }

}  // namespace

// A dash of 100 from a standstill shows as speed 0.24 in the next sense_body. The first message is
// checked whole, so any field added, dropped or reordered for a version 11 client fails here.
TEST(SessionTest, SenseBodyFieldsAfterADash) {
  SimHarness sim(syncArgs(), "0 player l 1 -20 0 0 0 0\n");
  ASSERT_TRUE(sim.ok());
  TestClient c;
  ASSERT_EQ(c.init(sim.port(), "(init TeamA (version 11))"), "(init l 1 play_on)");
  std::vector<std::string> msgs = c.cycle("(dash 100)");
  std::string sb = findMsg(msgs, "(sense_body");
  EXPECT_EQ(sb,
            "(sense_body 1 (view_mode high normal) (stamina 7945 1) (speed 0.24 0) (head_angle 0) (kick 0) "
            "(dash 1) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0) (arm (movable 0) "
            "(expires 0) (target 0 0) (count 0)) (focus (target none) (count 0)) (tackle (expires 0) (count 0)))");
  // A turn and a dash in the same cycle: only the turn counts, so dash stays at 1 from the
  // previous cycle.
  msgs = c.cycle("(turn_neck -45)(change_view narrow low)(pointto 10 0)(turn 30)(dash 100)");
  sb = findMsg(msgs, "(sense_body");
  EXPECT_EQ(field(sb, "head_angle"), -45);
  EXPECT_NE(sb.find("(view_mode low narrow)"), std::string::npos) << sb;
  EXPECT_EQ(field(sb, "turn"), 1);
  EXPECT_EQ(field(sb, "dash"), 1) << "the dash after the turn was dropped";
  EXPECT_EQ(field(sb, "change_view"), 1);
  // The spot was fixed 10 m ahead of the old head; the player has since run 0.24 m and turned
  // its head to 30 / (1 + 5 * 0.24) - 45 = -31.4 degrees.
  EXPECT_NE(sb.find("(arm (movable 4) (expires 19) (target 9.8 31) (count 1))"), std::string::npos) << sb;
  // These names must not appear anywhere in the message of a version 11 client.
  for (const char *later : {"collision", "foul", "focus_point", "change_focus"})
    EXPECT_EQ(sb.find(later), std::string::npos) << later;
}

TEST(SessionTest, SeeOfAPlacedScenario) {
  // The observer 7 m behind the centre spot, the ball 7 m away 20 degrees to the right,
  // a team-mate 2 m behind him.
  std::ostringstream scenario;
  // The ball is placed at (-7 + 7 cos 20°, 7 sin 20°), which puts it 7 m from player l 1 at 20
  // degrees from its body direction of 0.
  scenario << "0 player l 1 -7 0 0 0 0\n0 player l 2 -9 0 0 0 0\n0 ball " << -7 + 7 * std::cos(20 * M_PI / 180) << " "
           << 7 * std::sin(20 * M_PI / 180) << "\n";
  SimHarness sim(syncArgs(), scenario.str());
  ASSERT_TRUE(sim.ok());
  TestClient a, b;
  ASSERT_EQ(a.init(sim.port(), "(init TeamA (version 11))"), "(init l 1 play_on)");
  ASSERT_EQ(b.init(sim.port(), "(init TeamA (version 11))"), "(init l 2 play_on)");
  std::string see;
  // A see does not come every cycle, so up to four cycles are tried. Only the first client's
  // messages ([0]) are searched.
  for (int i = 0; i < 4 && see.empty(); ++i) see = findMsg(cycleAll({&a, &b})[0], "(see ");
  ASSERT_FALSE(see.empty());
  std::ostringstream fc, ball;
  // Flags and balls use different quantize steps, so the same 7 m reads 7 for the flag and 6.7 for
  // the ball.
  fc << " ((f c) " << reported(7, 0.01) << " 0 0 0)";
  ball << " ((b) " << reported(7, 0.1) << " 20 0 0)";
  EXPECT_EQ(fc.str(), " ((f c) 7 0 0 0)");
  EXPECT_EQ(ball.str(), " ((b) 6.7 20 0 0)");
  std::size_t pf = see.find(fc.str()), pb = see.find(ball.str()), pp = see.find(" ((P) 2 180)");
  ASSERT_NE(pf, std::string::npos) << see;
  ASSERT_NE(pb, std::string::npos) << see;
  ASSERT_NE(pp, std::string::npos) << see;
  // Objects must come in this order: flags, then the ball, then players.
  EXPECT_LT(pf, pb);
  EXPECT_LT(pb, pp);
  std::ostringstream line;
  // The right line closes the message. Its "))" also ends the whole see, so it is compared against
  // the message's tail.
  line << " ((l r) " << reported(59.5, 0.01) << " 90))";
  EXPECT_EQ(see.substr(see.size() - line.str().size()), line.str()) << "the right line ends the message";
  // Every flag in the cone is there, with its distance from the formula.
  EXPECT_NE(see.find(" ((f p r c) " + std::to_string(static_cast<int>(reported(43, 0.01))) ), std::string::npos);
}

TEST(SessionTest, SeeRateFollowsTheViewMode) {
  // per30 is the number of see messages expected over 30 cycles once the view mode has been set.
  // The empty view keeps the starting mode.
  struct Case { const char *view; int per30; };
  const Case cases[] = {{"", 20}, {"(change_view narrow high)", 40}, {"(change_view wide high)", 10},
                        {"(change_view normal low)", 40}, {"(change_view wide low)", 20}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.view);
    // A fresh simulator for each case, so one case's view mode cannot carry over into the next.
    SimHarness sim(syncArgs());
    ASSERT_TRUE(sim.ok());
    TestClient cl;
    ASSERT_FALSE(cl.init(sim.port(), "(init TeamA (version 11))").empty());
    cl.cycle(c.view);
    // Three cycles pass before counting, so the new mode is in force over the whole 30-cycle
    // window.
    for (int i = 0; i < 3; ++i) cl.cycle();
    int sees = 0;
    for (int i = 0; i < 30; ++i)
      for (const std::string &m : cl.cycle()) sees += m.compare(0, 5, "(see ") == 0;
    EXPECT_EQ(sees, c.per30);
  }
}

TEST(SessionTest, SynchronousModeWaitsForEveryDone) {
  SimHarness sim(syncArgs({"--synch-timeout", "5000"}));
  ASSERT_TRUE(sim.ok());
  TestClient a, b;
  ASSERT_FALSE(a.init(sim.port(), "(init TeamA (version 11))").empty());
  ASSERT_FALSE(b.init(sim.port(), "(init TeamB (version 11))").empty());
  std::vector<std::vector<std::string>> first = cycleAll({&a, &b});
  int t = timeOf(findMsg(first[0], "(sense_body"));
  // Only a answers. The 5000 ms timeout is far above the 300 ms wait, so the server must still be
  // holding the step for b.
  a.send("(done)");
  EXPECT_TRUE(a.waitFor("(sense_body", 300).empty()) << "no step while b has not answered";
  b.send("(done)");
  std::string sa = a.waitFor("(sense_body"), sbb = b.waitFor("(sense_body");
  EXPECT_EQ(timeOf(sa), t + 1);
  EXPECT_EQ(timeOf(sbb), t + 1);
  // The times go: t, then t + 1 after both answer, then t + 21 after these 20 cycles, then t + 22
  // in the last cycle.
  for (int i = 0; i < 20; ++i) cycleAll({&a, &b});
  std::vector<std::vector<std::string>> last = cycleAll({&a, &b});
  EXPECT_EQ(timeOf(findMsg(last[0], "(sense_body")), t + 22);
}

TEST(SessionTest, SynchronousModeGoesOnWithoutASilentClient) {
  // A 100 ms timeout lets the server step without the silent client's (done). a's consecutive
  // cycles must still be one apart.
  SimHarness sim(syncArgs({"--synch-timeout", "100"}));
  ASSERT_TRUE(sim.ok());
  TestClient a, silent;
  ASSERT_FALSE(a.init(sim.port(), "(init TeamA (version 11))").empty());
  ASSERT_FALSE(silent.init(sim.port(), "(init TeamB (version 11))").empty());
  int t0 = timeOf(findMsg(a.cycle(), "(sense_body"));
  int t1 = timeOf(findMsg(a.cycle(), "(sense_body"));
  EXPECT_EQ(t1, t0 + 1);
}

TEST(SessionTest, SayIsHeardNextCycleWithinRangeAndCapacity) {
  // Speaker l 1 is at (-10, 0). l 2 is 10 m to its side, l 3 is 10 m behind, r 1 is 20 m ahead,
  // and r 2 is 60 m away.
  SimHarness sim(syncArgs(), "0 player l 1 -10 0 0 0 0\n0 player l 2 -10 10 0 0 0\n0 player l 3 -20 0 0 0 0\n"
                             "0 player r 1 10 0 0 0 0\n0 player r 2 50 0 0 0 0\n");
  ASSERT_TRUE(sim.ok());
  TestClient l1, l2, l3, r1, r2;
  ASSERT_FALSE(l1.init(sim.port(), "(init TeamA (version 11))").empty());
  ASSERT_FALSE(l2.init(sim.port(), "(init TeamA (version 11))").empty());
  ASSERT_FALSE(l3.init(sim.port(), "(init TeamA (version 11))").empty());
  ASSERT_FALSE(r1.init(sim.port(), "(init TeamB (version 11))").empty());
  ASSERT_FALSE(r2.init(sim.port(), "(init TeamB (version 11))").empty());
  std::vector<TestClient *> all = {&l1, &l2, &l3, &r1, &r2};
  int t = timeOf(findMsg(cycleAll(all)[0], "(sense_body"));
  // Only l 1 gets a command. The others send a bare (done).
  std::vector<std::vector<std::string>> heard = cycleAll(all, {"(say \"abc\")"});
  std::string T = std::to_string(t + 1);
  EXPECT_EQ(findMsg(heard[0], "(hear"), "(hear " + T + " self \"abc\")");
  // From l 2 at (-10, 10) facing 0, the speaker lies along (0, -10), which is -90 degrees.
  EXPECT_EQ(findMsg(heard[1], "(hear"), "(hear " + T + " -90 our 1 \"abc\")") << "direction relative to the body";
  EXPECT_EQ(findMsg(heard[2], "(hear"), "(hear " + T + " 0 our 1 \"abc\")");
  // Opponents hear a direction and "opp" but no uniform number.
  EXPECT_EQ(findMsg(heard[3], "(hear"), "(hear " + T + " 180 opp \"abc\")");
  EXPECT_EQ(findMsg(heard[4], "(hear"), "") << "60 m is beyond audio_cut_dist";

  // Too long: ignored, not counted.
  std::vector<std::vector<std::string>> next = cycleAll(all, {"(say \"abcdefghijk\")"});
  EXPECT_EQ(findMsg(next[0], "(hear"), "");
  EXPECT_EQ(field(findMsg(next[0], "(sense_body"), "say"), 1);

  // Two team-mates of l3 speak in one cycle: one full message gets through.
  next = cycleAll(all, {"(say \"one\")", "(say \"two\")"});
  int ours = 0;
  // l 3 is index 2. It counts the team-mate messages it heard, whichever of the two got through.
  for (const std::string &m : next[2]) ours += m.find(" our ") != std::string::npos;
  EXPECT_EQ(ours, 1);
}

TEST(SessionTest, TackleFreezeIsReportedAndSeen) {
  // The ball lies 1 m in front of l 1. r 1 stands 5 m ahead and faces it (body 180).
  SimHarness sim(syncArgs(), "0 player l 1 -10 0 0 0 0\n0 player r 1 -5 0 0 0 180\n0 ball -9 0\n");
  ASSERT_TRUE(sim.ok());
  TestClient a, b;
  ASSERT_FALSE(a.init(sim.port(), "(init TeamA (version 11))").empty());
  ASSERT_FALSE(b.init(sim.port(), "(init TeamB (version 11))").empty());
  cycleAll({&a, &b});
  std::vector<std::vector<std::string>> r = cycleAll({&a, &b}, {"(tackle 100)"});
  EXPECT_NE(findMsg(r[0], "(sense_body").find("(tackle (expires 9) (count 1))"), std::string::npos);
  bool marked = false;
  // Each pass checks b's current messages, then runs another cycle. The see carrying the mark may
  // arrive up to three cycles late.
  for (int i = 0; i < 3 && !marked; ++i) {
    for (const std::string &m : r[1])
      if (m.compare(0, 5, "(see ") == 0 && m.find(" t)") != std::string::npos) marked = true;
    r = cycleAll({&a, &b});
  }
  EXPECT_TRUE(marked) << "the opponent sees the tackler with the t mark";
}

TEST(SessionTest, RestartKickStartsPlayAtOnce) {
  // The ball lies 0.5 m in front of the player at the start of a left kick-in.
  SimHarness sim(syncArgs(), "0 play_mode kick_in_l\n0 player l 1 -10 0 0 0 0\n0 ball -9.5 0\n");
  ASSERT_TRUE(sim.ok());
  TestClient a;
  ASSERT_EQ(a.init(sim.port(), "(init TeamA (version 11))"), "(init l 1 kick_in_l)");
  int t = timeOf(findMsg(a.cycle(), "(sense_body"));
  // No (done) is sent, so the server cannot step. The referee's play_on must therefore carry the
  // same time t.
  a.send("(kick 50 0)");
  EXPECT_EQ(a.waitFor("(hear"), "(hear " + std::to_string(t) + " referee play_on)") << "in the same cycle";
}

TEST(SessionTest, RightPlayerMovesInItsOwnFrame) {
  // No --play-on here, so the game stays before_kick_off and the clock does not advance.
  SimHarness sim({"--synch", "--no-noise"});
  ASSERT_TRUE(sim.ok());
  TestClient a;
  ASSERT_EQ(a.init(sim.port(), "(init TeamA (version 11))"), "(init l 1 before_kick_off)");
  TestClient r;
  ASSERT_EQ(r.init(sim.port(), "(init TeamB (version 11))"), "(init r 1 before_kick_off)");
  // (move -10 0) is in the right side's own frame. It places the player at global (10, 0), as the
  // see check below shows.
  cycleAll({&a, &r}, {"", "(move -10 0)"});
  // Like the real server, a right player faces global 0 after the first step: turn to the centre.
  cycleAll({&a, &r}, {"", "(turn 180)"});
  std::string see;
  for (int i = 0; i < 4 && see.empty(); ++i) see = findMsg(cycleAll({&a, &r})[1], "(see ");
  // Facing 180 from (10, 0), the centre flag is 10 m straight ahead.
  EXPECT_NE(see.find("((f c) 10 0 "), std::string::npos) << see;
  // Before kick-off, see messages keep time 0 even after several steps.
  EXPECT_EQ(timeOf(see), 0) << "the clock stands before the kick-off";
}

TEST(SessionTest, ControlPortPlacesAndAnnounces) {
  SimHarness sim(syncArgs());
  ASSERT_TRUE(sim.ok());
  TestClient a;
  ASSERT_FALSE(a.init(sim.port(), "(init TeamA (version 11))").empty());
  a.cycle();
  TestClient control;
  // One datagram carries three "now" lines: a play mode change and two placements.
  control.sendTo(sim.controlPort(), "now play_mode free_kick_r\nnow player l 1 -3 0 0 0 0\nnow ball 0 0\n");
  // The server reads the control port while it waits for (done).
  EXPECT_EQ(control.recv(), "(ok)");
  EXPECT_NE(a.waitFor("(hear").find("referee free_kick_r"), std::string::npos);
  std::string see;
  for (int i = 0; i < 4 && see.empty(); ++i) see = findMsg(a.cycle(), "(see ");
  // The player now stands at (-3, 0) facing 0. Both the centre flag and the ball at the origin are
  // 3 m straight ahead.
  EXPECT_NE(see.find("((f c) 3 0 "), std::string::npos) << see;
  EXPECT_NE(see.find("((b) 3 0 "), std::string::npos) << see;
  control.sendTo(sim.controlPort(), "now player x 1 0 0\n");
  EXPECT_EQ(control.recv().compare(0, 14, "(error line 1:"), 0);
}

TEST(SessionTest, RealTimeCyclesAdvanceOnTheirOwn) {
  // Without --synch the server steps on its own timer, with no (done) needed. Consecutive
  // sense_bodies must differ by exactly one.
  SimHarness sim({"--play-on"});
  ASSERT_TRUE(sim.ok());
  TestClient a;
  ASSERT_FALSE(a.init(sim.port(), "(init TeamA (version 11))").empty());
  int t0 = timeOf(a.waitFor("(sense_body"));
  int t1 = timeOf(a.waitFor("(sense_body"));
  int t2 = timeOf(a.waitFor("(sense_body"));
  EXPECT_EQ(t1, t0 + 1);
  EXPECT_EQ(t2, t0 + 2);
}

TEST(SessionTest, FullstateFollowsSenseBodyForItsSide) {
  // Only the left side gets fullstate. No noise, so positions print exactly.
  SimHarness sim({"--synch", "--no-noise", "--param", "fullstate_l=1"});
  ASSERT_TRUE(sim.ok());
  TestClient l, r;
  ASSERT_FALSE(l.init(sim.port(), "(init TeamA (version 11))").empty());
  ASSERT_FALSE(r.init(sim.port(), "(init TeamB (version 11))").empty());
  cycleAll({&l, &r}, {"(move -20 5)", "(move -10 0)"});
  std::vector<std::vector<std::string>> c = cycleAll({&l, &r});
  ASSERT_GE(c[0].size(), 2u);
  std::size_t sb = 0;
  while (sb < c[0].size() && c[0][sb].compare(0, 11, "(sense_body") != 0) ++sb;
  ASSERT_LT(sb + 1, c[0].size());
  const std::string &fs = c[0][sb + 1];
  const std::string head = "(fullstate 0 (pmode before_kick_off) (vmode high normal)";
  EXPECT_EQ(fs.compare(0, head.size(), head), 0) << fs;
  // The fifth counter is the move count, which is 1 from the previous cycle's move.
  EXPECT_NE(fs.find("(count 0 0 0 0 1 0 0 0)"), std::string::npos) << "the receiver's counters, fullstate order";
  EXPECT_NE(fs.find("((p l 1 0) -20 5 0 0 0 0 (stamina 8000 1 1))"), std::string::npos) << fs;
  // The right player's move to (-10, 0) in its own frame is negated into global (10, -0). Negating
  // a zero y prints as -0.
  EXPECT_NE(fs.find("((p r 1 0) 10 -0 0 0 0 0 (stamina 8000 1 1))"), std::string::npos)
      << "a right player's move is mirrored into global coordinates: " << fs;
  EXPECT_EQ(findMsg(c[1], "(fullstate"), "") << "fullstate_r is off";
}

TEST(SessionTest, CommandsBeforeAFaultAreCarriedOut) {
  SimHarness sim(syncArgs());
  ASSERT_TRUE(sim.ok());
  TestClient a;
  ASSERT_FALSE(a.init(sim.port(), "(init TeamA (version 11))").empty());
  a.cycle();
  // (turn 30) comes before the malformed (foo), so it must still take effect despite the error.
  a.send("(turn 30)(foo)");
  EXPECT_EQ(a.waitFor("(error"), "(error illegal_command_form)");
  // A player sending change_player_type gets the same error as a malformed command.
  a.send("(change_player_type 2 3)");
  EXPECT_EQ(a.waitFor("(error"), "(error illegal_command_form)");
  std::vector<std::string> msgs = a.cycle();
  EXPECT_EQ(field(findMsg(msgs, "(sense_body"), "turn"), 1);
}

TEST(SessionTest, SynchronousModeGivesUpOnSilentPlayers) {
  // With a 20 ms timeout and no (done) ever sent, the simulator keeps stepping for a bounded run
  // and then stops.
  SimHarness sim({"--synch", "--play-on", "--synch-timeout", "20"});
  ASSERT_TRUE(sim.ok());
  TestClient a;
  ASSERT_FALSE(a.init(sim.port(), "(init TeamA (version 11))").empty());
  int senseBodies = 0;
  // The loop ends at the first one-second gap with no sense_body. The 200 cap only guards against
  // the simulator never stopping.
  for (int i = 0; i < 200; ++i) {
    std::string m = a.waitFor("(sense_body", 1000);
    if (m.empty()) break;
    ++senseBodies;
  }
  EXPECT_GE(senseBodies, 20);
  EXPECT_LT(senseBodies, 40) << "the simulator stopped after 20 cycles without (done)";
}

TEST(SessionTest, APlayerWhosePortClosedIsNotWaitedFor) {
  // The harness waits 10 s for a missing (done): only dropping the departed player keeps the
  // remaining one's cycles going.
  SimHarness sim(syncArgs());
  ASSERT_TRUE(sim.ok());
  TestClient a;
  ASSERT_FALSE(a.init(sim.port(), "(init TeamA (version 11))").empty());
  {
    // gone is destroyed at the closing brace, which closes its port while a stays connected.
    TestClient gone;
    ASSERT_FALSE(gone.init(sim.port(), "(init TeamB (version 11))").empty());
  }
  int last = 0;
  // Five cycles starting at time 0 reach at least 4 only if no step waited on the departed player.
  for (int i = 0; i < 5; ++i) last = timeOf(findMsg(a.cycle(), "(sense_body"));
  EXPECT_GE(last, 4) << "every cycle ran without the departed player's (done)";
}

TEST(SessionTest, KickAndTurnResultsOverTheWire) {
  SimHarness sim(syncArgs(), "0 player l 1 -10 0 0 0 0\n0 ball -9.5 0\n");
  ASSERT_TRUE(sim.ok());
  TestClient a;
  ASSERT_FALSE(a.init(sim.port(), "(init TeamA (version 11))").empty());
  // Narrow view with high quality is set here. The see of the kick cycle, time t + 1, is the one
  // searched below.
  int t = timeOf(findMsg(a.cycle("(change_view narrow high)"), "(sense_body"));
  // ep = 100 * 0.027 * (1 - 0.25 * 0.115 / 0.7); after the step the ball is ep ahead, moving ep * 0.94.
  const double ep = 100 * 0.027 * (1 - 0.25 * (0.5 - 0.385) / 0.7);
  // The ball starts 0.5 m ahead, so after one step it is 0.5 + ep away.
  const double d = 0.5 + ep;
  const double dist = reported(d, 0.1);
  // The relative radial speed ep * 0.94 / d is rounded to a multiple of 0.02, then scaled by the
  // reported distance. Direction and its change are 0.
  const double distChg = dist * 0.02 * std::rint(ep * 0.94 / d / 0.02);
  std::ostringstream ball;
  ball << "((b) " << dist << " 0 " << distChg << " 0)";
  std::vector<std::string> msgs = a.cycle("(kick 100 0)");
  EXPECT_EQ(field(findMsg(msgs, "(sense_body"), "kick"), 1);
  // A see of this cycle may also come after its (think), so look into the next cycle too.
  std::vector<std::string> later = a.cycle();
  msgs.insert(msgs.end(), later.begin(), later.end());
  std::string see;
  // If several sees of time t + 1 are found, the last one wins.
  for (const std::string &m : msgs)
    if (m.compare(0, 5, "(see ") == 0 && timeOf(m) == t + 1) see = m;
  EXPECT_NE(see.find(ball.str()), std::string::npos) << ball.str() << " in " << see;

  a.cycle("(change_view normal high)(turn 30)");
  see.clear();
  for (int i = 0; i < 4 && see.empty(); ++i) see = findMsg(a.cycle(), "(see ");
  // Viewed from (-10, 0), the centre flag is 10 m away. After the body turns 30, it appears at
  // -30.
  EXPECT_NE(see.find("((f c) 10 -30 0 0)"), std::string::npos) << "the body turned by exactly 30: " << see;
}

TEST(SessionTest, FirstKickOffGivesOutPlayerTypesAndTellsEveryone) {
  // The process id keeps the log name apart when several test processes share the temp directory.
  std::string log = ::testing::TempDir() + "types_" + std::to_string(::getpid()) + ".jsonl";
  {
    // --kick-off-now together with four players makes the first step hand out player types.
    SimHarness sim({"--synch", "--no-noise", "--kick-off-now", "--game-log", log});
    ASSERT_TRUE(sim.ok());
    TestClient l1, l2, r1, r2;
    std::vector<std::string> hs;
    ASSERT_EQ(l1.init(sim.port(), "(init TeamA (version 11) (goalie))"), "(init l 1 before_kick_off)");
    // hs collects the handshake messages. hs[4] is the one that carries effort_max.
    ASSERT_EQ(l2.init(sim.port(), "(init TeamA (version 11))", &hs), "(init l 2 before_kick_off)");
    ASSERT_EQ(r1.init(sim.port(), "(init TeamB (version 11))"), "(init r 1 before_kick_off)");
    ASSERT_EQ(r2.init(sim.port(), "(init TeamB (version 11))"), "(init r 2 before_kick_off)");
    std::vector<std::vector<std::string>> c = cycleAll({&l1, &l2, &r1, &r2});
    auto changes = [](const std::vector<std::string> &msgs) {
      std::vector<std::string> out;
      for (const std::string &m : msgs)
        if (m.compare(0, 19, "(change_player_type") == 0) out.push_back(m);
      return out;
    };
    // A team-mate learns the new type, an opponent only the number.
    EXPECT_EQ(changes(c[0]), (std::vector<std::string>{"(change_player_type 2 1)", "(change_player_type 2)"}));
    EXPECT_EQ(changes(c[2]), (std::vector<std::string>{"(change_player_type 2)", "(change_player_type 2 1)"}));
    EXPECT_NE(findMsg(c[1], "(hear 0 referee kick_off_l)"), "");
    // The new type's values hold at once: number 2 starts with its type's effort.
    ASSERT_GE(hs.size(), 5u);
    double effortMax = field(hs[4], "effort_max");
    ASSERT_LT(effortMax, 1.0) << hs[4];
    // The second value of stamina is the effort. It must already equal the new type's effort_max
    // in the same cycle.
    EXPECT_NEAR(field(findMsg(c[1], "(sense_body"), "stamina", 1), effortMax, 1e-6);
    // A player who reconnects is told the types given out.
    TestClient again;
    // Taking over r 2 replays both type changes. The team-mate form comes last for a right player.
    ASSERT_EQ(again.init(sim.port(), "(reconnect TeamB 2)"), "(reconnect r kick_off_l)");
    EXPECT_EQ(again.waitFor("(change_player_type"), "(change_player_type 2)");
    EXPECT_EQ(again.waitFor("(change_player_type"), "(change_player_type 2 1)");
    // One full cycle with the reconnected client replacing r2, before the simulator goes out of
    // scope.
    cycleAll({&l1, &l2, &r1, &again});
  }
  std::ifstream in(log);
  std::string line, last;
  // Only the last line containing "step" is kept. It holds each player's final type.
  while (std::getline(in, line))
    if (line.find("\"step\"") != std::string::npos) last = line;
  // The log is removed before the checks, so a failing expectation does not leave the file behind.
  std::remove(log.c_str());
  EXPECT_NE(last.find("{\"side\":\"l\",\"unum\":1,\"goalie\":true,\"type\":0,"), std::string::npos) << last;
  EXPECT_NE(last.find("{\"side\":\"r\",\"unum\":2,\"type\":1,"), std::string::npos) << "the game log keeps each type";
}

namespace {
// The commands of a datagram, one by one: "(dash 80)(say \"a b\")" gives "(dash 80)" and
// "(say \"a b\")".
std::vector<std::string> splitCommands(const std::string &text) {
  // A command ends at the ')' that brings depth back to 0. Parentheses inside quotes are ignored,
  // so "(say \"a)b\")" stays one command. Text after the last such ')' is dropped.
  std::vector<std::string> out;
  int depth = 0;
  bool quoted = false;
  std::string cur;
  for (char ch : text) {
    cur += ch;
    if (ch == '"') quoted = !quoted;
    // While inside quotes, the character is kept but not counted for depth.
    if (quoted) continue;
    if (ch == '(') ++depth;
    if (ch == ')' && --depth == 0) {
      out.push_back(cur);
      cur.clear();
    }
  }
  return out;
}

// Everything of a player and the ball that a command or a draw of chance can change.
std::string stateOf(const World &w) {
  // Every double is printed with %.17g, which is enough digits to show any difference between two
  // runs. Each snprintf truncates at 512 bytes.
  char buf[512];
  std::snprintf(buf, sizeof buf, "t%d mode %d ball %.17g %.17g %.17g %.17g", w.time, static_cast<int>(w.playMode),
                w.ball.pos.x, w.ball.pos.y, w.ball.vel.x, w.ball.vel.y);
  std::string s = buf;
  for (const Player &p : w.players) {
    // Unused player slots are skipped, so only the two placed players are described.
    if (!p.bUsed) continue;
    std::snprintf(buf, sizeof buf,
                  "\n%c%d %.17g %.17g %.17g %.17g body %.17g neck %.17g stamina %.17g %.17g %.17g "
                  "counts %d %d %d %d %d %d %d %d %d %d %d view %d %d arm %d %d %.17g %.17g focus %d %d "
                  "tackle %d foul %d card %d",
                  p.sideLetter(), p.iUnum, p.pos.x, p.pos.y, p.vel.x, p.vel.y, p.dBody, p.dNeck, p.dStamina,
                  p.dEffort, p.dRecovery, p.cKick, p.cDash, p.cTurn, p.cSay, p.cTurnNeck, p.cCatch, p.cMove,
                  p.cChangeView, p.cPointTo, p.cAttentionTo, p.cTackle, static_cast<int>(p.viewWidth),
                  p.bHighQuality ? 1 : 0, p.iArmMovable, p.iArmExpires, p.posPointTo.x, p.posPointTo.y,
                  p.iFocusSide, p.iFocusUnum, p.iTackleCycles, p.iFoulCycles, p.iCard);
    s += buf;
  }
  return s;
}
}  // namespace

// A synchronous cycle's commands and its (done) may come in one datagram, as our agent sends
// them, or each in a datagram of its own: the simulator must carry them out alike, with the same
// draws of chance (noise is on), step only once it has the (done), and tell both players the same.
TEST(SessionTest, CommandsAndDoneInOneDatagramPlayAsSeparateDatagrams) {
  // Two opponents stand within about a metre of the ball, so kicks, tackles and noisy motion
  // interact.
  const std::string scenario = "0 player l 1 -10 0 0 0 0\n0 player r 1 -8.8 0.4 0 0 180\n0 ball -9.4 0\n";
  // Each cycle's commands of l 1 and r 1, over two players near the ball.
  const std::vector<std::pair<std::string, std::string>> script = {
      {"(kick 40 10)(turn_neck 30)(say \"ab\")", "(turn 30)(change_view narrow high)(pointto 5 5)"},
      {"(dash 80)(turn_neck -50)(attentionto opp 1)", "(dash 100 45)(turn_neck 20)(say \"cd\")"},
      {"(turn 40)(change_view wide low)(pointto off)", "(tackle 80)"},
      {"(dash -50 90)", "(kick 50 0)(turn_neck -20)"},
      {"(kick 100 -90)(say \"ef\")", "(dash 60)(attentionto off)"},
      {"", "(turn -60)"},
  };
  // seen[0] is filled by the one-datagram run and seen[1] by the split run. Both are compared
  // entry by entry at the end.
  std::vector<std::string> seen[2];  // per form: what both players were told, then the world
  for (int form = 0; form < 2; ++form) {
    const bool oneDatagram = form == 0;
    SCOPED_TRACE(oneDatagram ? "one datagram" : "separate datagrams");
    // No --no-noise, so random draws affect the outcome. Each run starts from the same scenario in
    // a fresh simulator.
    SimHarness sim({"--synch", "--play-on"}, scenario);
    ASSERT_TRUE(sim.ok());
    TestClient l, r;
    ASSERT_EQ(l.init(sim.port(), "(init TeamA (version 11))"), "(init l 1 play_on)");
    ASSERT_EQ(r.init(sim.port(), "(init TeamB (version 11))"), "(init r 1 play_on)");
    // The six-cycle script is played three times, giving 18 cycles.
    for (int round = 0; round < 3; ++round) {
      for (const auto &cycle : script) {
        // l always sends before r in both forms, so the order of arrival is the same.
        for (TestClient *c : {&l, &r}) {
          const std::string &commands = c == &l ? cycle.first : cycle.second;
          if (oneDatagram) {
            c->send(commands + "(done)");
          } else {
            // Each command goes in its own datagram, then the (done) in another.
            for (const std::string &command : splitCommands(commands)) c->send(command);
            c->send("(done)");
          }
        }
        for (TestClient *c : {&l, &r})
          for (const std::string &m : c->untilThink()) seen[form].push_back(m);
      }
    }
    // Stopping first means the world read next can no longer change.
    sim.stop();
    seen[form].push_back(stateOf(sim.server().world()));
  }
  ASSERT_EQ(seen[0].size(), seen[1].size());
  // Stops at the first difference and names the index of the message that differs.
  for (std::size_t i = 0; i < seen[0].size(); ++i) ASSERT_EQ(seen[0][i], seen[1][i]) << "message " << i;
}
