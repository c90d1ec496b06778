// The referee's rules, each set up through the scenario control and played out step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Scenario.h"
#include "SimCore.h"

namespace {

// A SimCore whose situation comes from scenario text, as the control port would set it.
struct RefereeSim : SimCore {
  // Starts in play_on unless a test passes another mode; the kick-off, halves and type tests start
  // before the kick-off.
  explicit RefereeSim(PlayMode pm = PM_PLAY_ON) : SimCore(pm) {}

  // Parses the scenario text and applies it to the world and the referee at once, before any step.
  // ASSERT_TRUE in this void helper only returns from setUp on a parse error, so the caller runs
  // on with the failure recorded and nothing applied.
  void setUp(const std::string &text) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(s.add(text, &error)) << error;
    // The tests only give "now" lines, so all of them are due here. Some take effect without a
    // step: kick_off_l pushes opponents out of the circle at once, and a goal kick's clearing
    // waits for the next step.
    s.applyDue(world, referee);
  }
  // Steps n times and returns every referee word said meanwhile.
  std::vector<std::string> steps(int n = 1) {
    // With n = 0 nothing is stepped and only the words said so far are taken, as the tackle test
    // does to read the restart word.
    for (int i = 0; i < n; ++i) physics.step();
    return words();
  }
  std::vector<std::string> words() {
    std::vector<std::string> out;
    // Taking the announcements empties the referee's list, so a call to words() also discards old
    // words before the command under test.
    referee.takeAnnouncements(&out);
    return out;
  }
  // Steps until the play mode is pm, at most limit steps; false if it never came.
  bool stepUntil(PlayMode pm, int limit) {
    // The mode is checked before each step, so this returns true without stepping when pm already
    // holds. A false result leaves the simulation wherever the last allowed step put it.
    for (int i = 0; i < limit && world.playMode != pm; ++i) physics.step();
    return world.playMode == pm;
  }
  void fullTeams() {
    // Both sides line up along y = -20, left at x = -3u and right at +3u, so nobody is near the
    // centre circle; only number 1 gets true for the last argument, the flag the goalie tests set.
    for (int side = 0; side < 2; ++side)
      for (int u = 1; u <= World::kTeamSize; ++u) add(side, u, side == 0 ? -3.0 * u : 3.0 * u, -20, 0, u == 1);
  }
};

// Linear search. An order-free check for tests where other words, like a restart word, may come
// with the one wanted.
bool has(const std::vector<std::string> &words, const std::string &w) {
  for (const std::string &x : words)
    if (x == w) return true;
  return false;
}

}  // namespace

// The normal kick-off needs both teams complete and then waits kick_off_wait steps; setKickOffNow
// skips both conditions.
TEST(RefereeTest, KickOffWhenBothTeamsAreCompleteOrAtOnce) {
  RefereeSim sim(PM_BEFORE_KICK_OFF);
  // With a wait of 3 and complete teams, two steps pass quietly and the third announces the
  // kick-off.
  sim.settings.set("kick_off_wait", "3");
  sim.add(0, 1, -10, 0);
  sim.add(1, 1, 10, 0);
  // One player a side is not two complete teams, so five steps leave the mode unchanged.
  sim.steps(5);
  EXPECT_EQ(sim.world.playMode, PM_BEFORE_KICK_OFF) << "two players are not two teams";
  sim.fullTeams();
  // A tired player, to show the kick-off refills stamina to staminaMax.
  sim.world.players[World::index(0, 5)].dStamina = 100;
  sim.steps(2);
  EXPECT_EQ(sim.world.playMode, PM_BEFORE_KICK_OFF) << "kick_off_wait not over";
  // The left team takes the first half's kick-off, and the ball goes to the centre spot.
  EXPECT_EQ(sim.steps(1), std::vector<std::string>{"kick_off_l"});
  EXPECT_EQ(sim.world.ball.pos.x, 0.0);
  EXPECT_EQ(sim.world.ball.pos.y, 0.0);
  EXPECT_EQ(sim.world.players[World::index(0, 5)].dStamina, sim.settings.staminaMax) << "fresh at the kick-off";

  // This second simulation has no players at all, so setKickOffNow alone must bring the kick-off
  // on the first step.
  RefereeSim now(PM_BEFORE_KICK_OFF);
  now.referee.setKickOffNow(true);
  EXPECT_EQ(now.steps(1), std::vector<std::string>{"kick_off_l"});
}

TEST(RefereeTest, KickOffTakenAndTheOtherTeamKeptOutOfTheCircle) {
  RefereeSim sim(PM_BEFORE_KICK_OFF);
  Player &l = sim.add(0, 9, -0.5, 0);
  // The right player starts 3 m from the ball, inside the circle, facing the left goal.
  Player &r = sim.add(1, 9, 3, 0, 180);
  // Setting kick_off_l moves the right player out to the circle's edge plus his own size at once,
  // before any step.
  sim.setUp("now ball 0 0\nnow play_mode kick_off_l\n");
  EXPECT_NEAR((r.pos - sim.world.ball.pos).length(), 9.15 + sim.settings.playerSize, 1e-9);
  // Drops the words said by setUp so only the kick's word is left.
  sim.words();
  // run executes the command at once. The kick-off ends on the kick itself, not at the next step's
  // end.
  sim.run(l, "(kick 50 0)");
  EXPECT_EQ(sim.words(), std::vector<std::string>{"play_on"}) << "announced at once, mid-cycle";
}

TEST(RefereeTest, GoalScoreAndKickOffOfTheTeamThatConceded) {
  RefereeSim sim;
  sim.add(0, 9, 0, 20);
  sim.add(1, 9, 20, 20);
  // The ball starts at x = 51 and moves 2.5 m per step towards the right goal, so it is across the
  // line within the two steps.
  sim.setUp("now ball 51 1 2.5 0\n");
  std::vector<std::string> words = sim.steps(2);
  EXPECT_EQ(words, std::vector<std::string>{"goal_l_1"});
  EXPECT_EQ(sim.world.score[0], 1);
  // The mode is named for the scoring team; the kick-off after the pause goes to the team that
  // conceded, here the right.
  EXPECT_EQ(sim.world.playMode, PM_GOAL_L);
  int t = sim.world.time;
  // 49 steps into the pause: no word and no time passes.
  words = sim.steps(49);
  EXPECT_EQ(sim.world.time, t) << "the clock stands during the goal pause";
  EXPECT_TRUE(words.empty()) << "the pause lasts 50 steps after the goal's";
  // The 50th step after the goal's step ends the pause. It announces kick_off_r, moves the clock
  // by one, and brings the ball back to the centre.
  EXPECT_EQ(sim.steps(1), std::vector<std::string>{"kick_off_r"});
  EXPECT_EQ(sim.world.time, t + 1) << "the step that ends the pause moves the clock";
  EXPECT_EQ(sim.world.ball.pos.x, 0.0);
}

TEST(RefereeTest, BallOutOfPlay) {
  struct Case {
    const char *what;
    double x, y, vx, vy;
    int kickerSide;  // -1: nobody touched it
    PlayMode mode;
    double bx, by;   // where the ball is put
  };
  // Over a touch line, the other team gets a kick-in where the ball crossed, on y = +-34. Over a
  // goal line, the defending team gets a goal kick at x = +-47, y = +-9.16 on the ball's side, if
  // the attackers last touched the ball or nobody did. A defender's touch gives the attackers a
  // corner at x = +-51.5, y = +-33.
  const Case cases[] = {
      {"over the top touch line after a left kick", 10, -33.5, 0, -2, 0, PM_KICK_IN_R, 10, -34},
      {"over the bottom touch line after a right kick", -20, 33.5, 0, 2, 1, PM_KICK_IN_L, -20, 34},
      {"over the right goal line wide of the post, left kick", 51.5, 15, 2, 0, 0, PM_GOAL_KICK_R, 47, 9.16},
      {"over the right goal line, defender's touch", 51.5, -15, 2, 0, 1, PM_CORNER_KICK_L, 51.5, -33},
      {"over the left goal line, defender's touch", -51.5, 12, -2, 0, 0, PM_CORNER_KICK_R, -51.5, 33},
      {"over the left goal line untouched", -51.5, -12, -2, 0, -1, PM_GOAL_KICK_L, -47, -9.16},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RefereeSim sim;
    // The kicker stands 0.5 m behind the ball along x. In the untouched case he is a left player
    // who never kicks.
    Player &k = sim.add(c.kickerSide == 1 ? 1 : 0, 5, c.x - 0.5, c.y);
    // An opponent at the centre spot.
    sim.add(1 - k.iSide, 5, 0, 0);
    sim.world.ball.pos = Vec2(c.x, c.y);
    // A kick of power 0 makes this player the last to touch the ball. The velocity set after it is
    // what carries the ball out.
    if (c.kickerSide >= 0) sim.run(k, "(kick 0 0)");
    sim.world.ball.vel = Vec2(c.vx, c.vy);
    // The kicker is moved to (0, 10), off the ball's path to the line.
    k.pos = Vec2(0, 10);
    // Two steps take the ball over the line from 0.5 m inside it.
    sim.steps(2);
    EXPECT_EQ(sim.world.playMode, c.mode) << playModeWord(sim.world.playMode);
    EXPECT_NEAR(sim.world.ball.pos.x, c.bx, 1e-9);
    EXPECT_NEAR(sim.world.ball.pos.y, c.by, 1e-9);
  }
}

TEST(RefereeTest, KeepAwayAndDropBallWhenNotTaken) {
  RefereeSim sim;
  Player &taker = sim.add(0, 7, 10, -33);
  Player &near = sim.add(1, 7, 12, -30, 180);
  // The opponent starts about 4.5 m from the ball. Setting kick_in_l moves him out to the circle
  // at once.
  sim.setUp("now ball 10 -34\nnow play_mode kick_in_l\n");
  // Like the real server's, a hair (1e-5) beyond the circle.
  EXPECT_NEAR((near.pos - sim.world.ball.pos).length(), 9.15 + sim.settings.playerSize + 1e-5, 1e-9);
  // Put back inside the circle to show that the next step pushes him out again.
  near.pos = Vec2(11, -32);
  sim.steps(1);
  EXPECT_NEAR((near.pos - sim.world.ball.pos).length(), 9.15 + sim.settings.playerSize + 1e-5, 1e-9) << "every step";
  EXPECT_NEAR((taker.pos - Vec2(10, -33)).length(), 0.0, 1e-9) << "the taker stays";
  // The taker never kicks, so after dropBallTime steps the referee drops the ball and play goes on
  // in the same call.
  std::vector<std::string> words = sim.steps(sim.settings.dropBallTime);
  EXPECT_EQ(words, (std::vector<std::string>{"drop_ball", "play_on"}));
  EXPECT_EQ(sim.world.playMode, PM_PLAY_ON);
}

TEST(RefereeTest, GoalKickOnlyEndsOutsideThePenaltyArea) {
  RefereeSim sim;
  // The right goalie faces the left goal, so a kick in direction 0 sends the ball back up the
  // field.
  Player &keeper = sim.add(1, 1, 47.5, 9.16, 180, true);
  Player &striker = sim.add(0, 9, 40, 0);
  sim.setUp("now ball 47 9.16\nnow play_mode goal_kick_r\n");
  // x = 36 is the right penalty area's front line (52.5 - 16.5); it matches the -35.915 of the
  // free-kick test, the line at -36 widened by the ball's radius.
  EXPECT_EQ(striker.pos.x, 40.0) << "the area is cleared from the next step on";
  sim.steps(1);
  EXPECT_LE(striker.pos.x, 36.0) << "opponents leave the penalty area";
  sim.words();
  // The goal kick stays in force while the ball is still inside the area. The mode only changes to
  // play_on once the ball has left it, which the next lines wait for.
  sim.run(keeper, "(kick 100 0)");
  EXPECT_EQ(sim.world.playMode, PM_GOAL_KICK_R);
  EXPECT_TRUE(sim.stepUntil(PM_PLAY_ON, 20));
  EXPECT_LT(sim.world.ball.pos.x, 36.0);
}

TEST(RefereeTest, GoalieCatchOutcomes) {
  {
    SCOPED_TRACE("caught outside the penalty area");
    RefereeSim sim;
    // x = -30 is outside the left penalty area, whose front line is at x = -36. The goalie faces
    // -x, so catch direction 0 points at the ball 0.8 m ahead.
    Player &g = sim.add(0, 1, -30, 0, 180, true);
    sim.world.ball.pos = Vec2(-30.8, 0);
    sim.run(g, "(catch 0)");
    // The catch is announced first and the fault right after it, in the same call.
    EXPECT_EQ(sim.words(), (std::vector<std::string>{"goalie_catch_ball_l", "catch_fault_l"}));
    // After the fault's pause the right team gets a free kick and the goalie no longer holds the
    // ball.
    EXPECT_EQ(sim.steps(30), std::vector<std::string>{"free_kick_r"});
    EXPECT_EQ(sim.world.ball.iHolder, -1);
  }
  {
    SCOPED_TRACE("a team-mate's pass");
    RefereeSim sim;
    Player &g = sim.add(0, 1, -45, 0, 0, true);
    Player &mate = sim.add(0, 4, -40, 0, 180);
    sim.world.ball.pos = Vec2(-40.7, 0);
    // The team-mate faces his own goal, so the kick goes towards the goalie.
    sim.run(mate, "(kick 30 0)");
    sim.steps(3);
    sim.words();
    // The ball is put 0.8 m in front of the goalie. Between the kick and the catch, only the last
    // kicker counts.
    sim.world.ball.pos = Vec2(-44.2, 0);
    sim.run(g, "(catch 0)");
    // A catch of a team-mate's kick is a back pass, and the opponents restart with an indirect
    // free kick.
    EXPECT_EQ(sim.words(), (std::vector<std::string>{"goalie_catch_ball_l", "back_pass_l"}));
    EXPECT_EQ(sim.steps(30), std::vector<std::string>{"indirect_free_kick_r"});
  }
  {
    SCOPED_TRACE("an opponent's shot");
    RefereeSim sim;
    Player &g = sim.add(0, 1, -45, 0, 0, true);
    Player &opp = sim.add(1, 9, -40, 0, 180);
    sim.world.ball.pos = Vec2(-40.7, 0);
    sim.run(opp, "(kick 30 0)");
    sim.steps(3);
    sim.words();
    sim.world.ball.pos = Vec2(-44.2, 0);
    sim.run(g, "(catch 0)");
    // An opponent's shot is a good catch, and the goalie's free kick starts at once, without a
    // pause.
    EXPECT_EQ(sim.words(), (std::vector<std::string>{"goalie_catch_ball_l", "free_kick_l"}));
  }
}

TEST(RefereeTest, OffsideWhenTheCandidatePlaysTheBall) {
  RefereeSim sim;
  // The passer stands 0.5 m behind the ball and faces +x.
  Player &passer = sim.add(0, 6, 9.5, 0);
  // At the pass the runner is at x = 30. That is beyond the ball and beyond the line at x = 20.
  Player &runner = sim.add(0, 9, 30, 5);
  sim.add(1, 1, 50, 0, 180, true);
  sim.add(1, 2, 20, 0, 180);  // the second-last defender: the line is at x = 20
  sim.setUp("now ball 10 0\n");
  // The pass is what fixes where the runner stands. The offside is only called when he plays the
  // ball.
  sim.run(passer, "(kick 10 0)");
  sim.steps(1);
  // The ball is put at the runner's feet instead of waiting for the pass to arrive.
  sim.world.ball.pos = runner.pos + Vec2(0.5, 0);
  sim.words();
  sim.run(runner, "(kick 50 0)");
  EXPECT_EQ(sim.words(), std::vector<std::string>{"offside_l"});
  // The ball goes to the offside line's x and the runner's y, (20, 5), for the right team's free
  // kick after the pause.
  EXPECT_NEAR(sim.world.ball.pos.x, 20, 1e-9);
  EXPECT_NEAR(sim.world.ball.pos.y, 5, 1e-9);
  EXPECT_EQ(sim.steps(30), std::vector<std::string>{"free_kick_r"});

  RefereeSim off;
  // With use_offside off, the same pass and touch, done without a step between them, bring no
  // offside word.
  off.settings.set("use_offside", "0");
  Player &p2 = off.add(0, 6, 9.5, 0);
  Player &r2 = off.add(0, 9, 30, 5);
  off.add(1, 2, 20, 0, 180);
  off.setUp("now ball 10 0\n");
  off.run(p2, "(kick 10 0)");
  off.world.ball.pos = r2.pos + Vec2(0.5, 0);
  off.run(r2, "(kick 50 0)");
  EXPECT_FALSE(has(off.words(), "offside_l")) << "use_offside off";
}

TEST(RefereeTest, FreeKickFaultAfterEverySetPiece) {
  // NOTHING: the taker touches the ball twice in a row. MATE_PLAYS_IT: a team-mate touches it
  // between the taker's two touches. NO_DASH: the taker touches it twice but never dashes in
  // between.
  enum Between { NOTHING, MATE_PLAYS_IT, NO_DASH };
  struct Case {
    const char *what;
    const char *mode;     // the restart, or "" for the goalie's free kick after a catch
    double bx, by;        // the ball
    double tx, ty, body;  // the taker
    Between between;      // what happens between the taker's touches
    bool fault;
  };
  // The last two cases show two ways a second touch is not a fault: a team-mate touched the ball
  // between, or the taker never dashed since the restart.
  const Case cases[] = {
      {"kick-off", "kick_off_l", 0, 0, -0.5, 0, 0, NOTHING, true},
      {"free kick", "free_kick_l", 10, 5, 9.5, 5, 0, NOTHING, true},
      {"indirect free kick", "indirect_free_kick_l", 20, -5, 19.5, -5, 0, NOTHING, true},
      {"kick-in", "kick_in_l", 10, -34, 10, -34.5, 90, NOTHING, true},
      {"corner kick", "corner_kick_l", 51.5, 33, 52, 33, 180, NOTHING, true},
      {"goal kick", "goal_kick_l", -47, 9.16, -47.5, 9.16, 0, NOTHING, true},
      {"goalie's free kick", "", -44.2, 0, -45, 0, 0, NOTHING, true},
      {"a team-mate played it in between", "kick_off_l", 0, 0, -0.5, 0, 0, MATE_PLAYS_IT, false},
      {"no dash since the restart", "free_kick_l", 10, 5, 9.5, 5, 0, NO_DASH, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RefereeSim sim;
    // An empty mode string marks the goalie's case. That restart comes from a catch, not from the
    // scenario.
    const bool goalie = c.mode[0] == '\0';
    Player &taker = sim.add(0, goalie ? 1 : 9, c.tx, c.ty, c.body, goalie);
    Player &mate = sim.add(0, 6, -20, 20);
    sim.add(1, 7, 30, -20);
    if (goalie) {
      sim.world.ball.pos = Vec2(c.bx, c.by);
      sim.run(taker, "(catch 0)");
      // A good catch by the goalie gives free_kick_l at once.
      ASSERT_EQ(sim.world.playMode, PM_FREE_KICK_L);
      sim.steps(1);
    } else {
      // std::to_string writes six decimals, such as "10.000000", which the scenario parser reads
      // as the same number.
      sim.setUp("now ball " + std::to_string(c.bx) + " " + std::to_string(c.by) + "\nnow play_mode " + c.mode + "\n");
    }
    sim.words();
    sim.run(taker, "(kick 100 0)");
    sim.steps(1);
    // Some restarts only end when the ball leaves an area or after the kick. Up to 20 steps are
    // allowed to reach play_on.
    ASSERT_TRUE(sim.stepUntil(PM_PLAY_ON, 20)) << playModeWord(sim.world.playMode);
    if (c.between == MATE_PLAYS_IT) {
      sim.world.ball.pos = mate.pos + Vec2(0.5, 0);
      sim.run(mate, "(kick 20 0)");
      sim.steps(1);
      // The taker may now dribble: touch, dash, touch.
      sim.world.ball.pos = taker.pos + Vec2::polar(0.5, taker.dBody);
      sim.run(taker, "(kick 10 0)");
      sim.steps(1);
    }
    // The dash comes after any team-mate touch, so in MATE_PLAYS_IT the taker's dribble is touch,
    // dash, then the touch below. NO_DASH skips it, and its next touch is no fault.
    if (c.between != NO_DASH) sim.run(taker, "(dash 100)");
    sim.steps(1);
    sim.words();
    // Zero speed, so the second touch's result comes only from this kick.
    sim.world.ball.pos = taker.pos + Vec2::polar(0.5, taker.dBody);
    sim.world.ball.vel = Vec2();
    sim.run(taker, "(kick 20 0)");
    if (!c.fault) {
      EXPECT_EQ(sim.words(), std::vector<std::string>{});
      EXPECT_EQ(sim.world.playMode, PM_PLAY_ON);
      continue;
    }
    EXPECT_EQ(sim.words(), std::vector<std::string>{"free_kick_fault_l"});
    // Out of the taker's penalty area, which the ball's radius (0.085) widens.
    EXPECT_TRUE(sim.world.ball.pos.x > -35.915 || std::fabs(sim.world.ball.pos.y) > 20.245) << sim.world.ball.pos.x;
    // After the fault's pause the right team gets a free kick, also for faults in kick-offs and
    // goal kicks.
    EXPECT_EQ(sim.steps(30), std::vector<std::string>{"free_kick_r"});
  }
}

TEST(RefereeTest, CatchFaultAndBackPass) {
  enum Last { NOBODY, MATE, OPPONENT, OPPONENT_THEN_GOALIE, MATE_SAME_CYCLE };
  struct Case {
    const char *what;
    double bx, by;  // the ball when the goalie catches it; he stands 0.8 m behind it
    Last last;      // who played the ball before
    std::vector<std::string> words;
    PlayMode restart;  // after the pause (free_kick_l for a good catch: no pause)
  };
  // The left area's front line is at -36, widened to -35.915 by the ball. So -35.92 is inside and
  // a good catch, and -35.9 is outside and a fault. The side line is at |y| = 20.16, widened to
  // 20.245, so y = 20.3 is beside the area. A back pass inside the area brings an indirect free
  // kick; the same kick outside it is a plain catch fault.
  const Case cases[] = {
      {"inside the area", -40, 0, NOBODY, {"goalie_catch_ball_l", "free_kick_l"}, PM_FREE_KICK_L},
      {"on the front line grown by the ball", -35.92, 0, NOBODY, {"goalie_catch_ball_l", "free_kick_l"}, PM_FREE_KICK_L},
      {"just in front of the area", -35.9, 0, NOBODY, {"goalie_catch_ball_l", "catch_fault_l"}, PM_FREE_KICK_R},
      {"beside the area", -40, 20.3, NOBODY, {"goalie_catch_ball_l", "catch_fault_l"}, PM_FREE_KICK_R},
      {"a team-mate's kick", -44, 0, MATE, {"goalie_catch_ball_l", "back_pass_l"}, PM_INDIRECT_FREE_KICK_R},
      {"a team-mate's kick out of the area", -30, 0, MATE, {"goalie_catch_ball_l", "catch_fault_l"}, PM_FREE_KICK_R},
      {"an opponent's shot", -44, 0, OPPONENT, {"goalie_catch_ball_l", "free_kick_l"}, PM_FREE_KICK_L},
      {"his own touch of an opponent's shot", -44, 0, OPPONENT_THEN_GOALIE, {"goalie_catch_ball_l", "free_kick_l"},
       PM_FREE_KICK_L},
      {"nobody's kick but a team-mate's, in the same cycle", -44, 0, MATE_SAME_CYCLE,
       {"goalie_catch_ball_l", "free_kick_l"}, PM_FREE_KICK_L},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RefereeSim sim;
    // The goalie faces +x with the ball 0.8 m ahead, so catch direction 0 points at it.
    Player &g = sim.add(0, 1, c.bx - 0.8, c.by, 0, true);
    Player &mate = sim.add(0, 4, c.bx + 5, c.by + 3, 180);
    Player &opp = sim.add(1, 9, c.bx + 5, c.by - 3, 180);
    auto touch = [&](Player &p) {
      sim.world.ball.pos = p.pos + Vec2(-0.5, 0);
      sim.run(p, "(kick 10 180)");
    };
    if (c.last == MATE || c.last == MATE_SAME_CYCLE) touch(mate);
    if (c.last == OPPONENT || c.last == OPPONENT_THEN_GOALIE) touch(opp);
    // MATE_SAME_CYCLE skips this step, so the team-mate's kick and the catch happen in the same
    // cycle. The case table shows that is no back pass.
    if (c.last != MATE_SAME_CYCLE) sim.steps(1);
    if (c.last == OPPONENT_THEN_GOALIE) {
      sim.world.ball.pos = g.pos + Vec2(0.5, 0);
      // The goalie's own touch after an opponent's shot keeps the catch good, as its case shows.
      sim.run(g, "(kick 5 0)");
      sim.steps(1);
    }
    sim.words();
    g.pos = Vec2(c.bx - 0.8, c.by);
    // dBodyPending is cleared with dBody, so no earlier turn still in the queue moves his body off
    // the catch direction.
    g.dBody = g.dBodyPending = 0;
    sim.world.ball.pos = Vec2(c.bx, c.by);
    sim.world.ball.vel = Vec2();
    sim.run(g, "(catch 0)");
    EXPECT_EQ(sim.words(), c.words);
    // A good catch is free_kick_l at once with no pause, so only the other restarts are stepped
    // to.
    if (c.restart != PM_FREE_KICK_L) {
      EXPECT_TRUE(sim.stepUntil(c.restart, 30)) << playModeWord(sim.world.playMode);
    }
    EXPECT_EQ(sim.world.playMode, c.restart) << playModeWord(sim.world.playMode);
  }
}

TEST(RefereeTest, TackleFoulsAndCards) {
  // The tackler goes for the ball from behind an opponent who dribbles it away from him.
  struct Case {
    const char *what;
    int side;              // the tackler's
    double x;              // the tackler stands at (x, 0); the others follow towards his own goal
    bool victimDashed;
    double victimBody;     // relative to the tackler's way to the ball
    const char *tackle;
    double detect, red;    // foul_detect_probability, red_card_probability
    int card;              // the tackler's card before
    std::vector<std::string> words;
    bool knockedDown;
    PlayMode restart;      // after the pause; play_on for no foul
  };
  // foul_detect 0 still knocks the victim down but calls no foul. A victim who did not dash, or
  // who faces the tackler, is neither fouled nor knocked down. "on" marks an intended foul:
  // yellow, or red if he already has a card or red_card_probability is 1. In his own penalty area
  // the opponents get an indirect free kick.
  const Case cases[] = {
      {"a foul seen", 1, 0, true, 0, "(tackle 100)", 1, 0, 0, {"foul_charge_r"}, true, PM_FREE_KICK_L},
      {"a foul not seen", 1, 0, true, 0, "(tackle 100)", 0, 0, 0, {}, true, PM_PLAY_ON},
      {"the opponent did not dash", 1, 0, false, 0, "(tackle 100)", 1, 0, 0, {}, false, PM_PLAY_ON},
      {"the opponent faces the tackler", 1, 0, true, 180, "(tackle 100)", 1, 0, 0, {}, false, PM_PLAY_ON},
      {"a foul meant: yellow card", 1, 0, true, 0, "(tackle 100 on)", 1, 0, 0, {"foul_charge_r", "yellow_card_r_9"},
       true, PM_FREE_KICK_L},
      {"a second yellow card is red", 1, 0, true, 0, "(tackle 100 on)", 1, 0, 1, {"foul_charge_r", "red_card_r_9"},
       true, PM_FREE_KICK_L},
      {"a red card at once", 1, 0, true, 0, "(tackle 100 on)", 1, 1, 0, {"foul_charge_r", "red_card_r_9"}, true,
       PM_FREE_KICK_L},
      {"in the tackler's own penalty area", 0, -40, true, 0, "(tackle 100)", 1, 0, 0, {"foul_charge_l"}, true,
       PM_INDIRECT_FREE_KICK_R},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RefereeSim sim;
    sim.settings.foulDetectProbability = c.detect;
    sim.settings.redCardProbability = c.red;
    // The tackler faces the ball. For the right side he stands at x = 0 and the ball is at x =
    // -1.5.
    const double way = c.side == 1 ? -1.0 : 1.0;  // along x, from the tackler to the ball
    const double wayDeg = c.side == 1 ? 180.0 : 0.0;
    Player &tackler = sim.add(c.side, 9, c.x, 0, wayDeg);
    tackler.iCard = c.card;
    // The victim is 0.9 m from the tackler towards the ball, 0.2 m off the line, between tackler
    // and ball. A victimBody of 0 has him facing the way the tackler goes.
    Player &victim = sim.add(1 - c.side, 7, c.x + way * 0.9, 0.2, wayDeg + c.victimBody);
    sim.world.ball.pos = Vec2(c.x + way * 1.5, 0);
    // The victim's dash marks him as dribbling. Without it, no case is a foul.
    if (c.victimDashed) sim.run(victim, "(dash 20)");
    sim.run(tackler, c.tackle);
    EXPECT_EQ(sim.words(), c.words);
    // A foul that is not seen still knocks the victim down.
    EXPECT_EQ(victim.iFoulCycles > 0, c.knockedDown);
    if (c.restart == PM_PLAY_ON) continue;
    // The ball goes to where the tackler stood, x = c.x and y = 0, for the restart.
    EXPECT_NEAR(sim.world.ball.pos.x, c.x, 1e-9) << "the ball where the tackler stood";
    EXPECT_TRUE(sim.stepUntil(c.restart, 31)) << playModeWord(sim.world.playMode);
    // By here stepUntil has drained nothing, so steps(0) returns just the restart word, said when
    // the pause ended.
    EXPECT_EQ(sim.steps(0), std::vector<std::string>{playModeWord(c.restart)});
    // rfind with position 0 only matches at the start, so this checks that the second word begins
    // with red_card.
    if (c.words.size() > 1 && c.words[1].rfind("red_card", 0) == 0) {
      EXPECT_TRUE(tackler.bSentOff);
      // A sent-off player is moved beyond the touch lines, past |y| = 34.
      EXPECT_GT(std::fabs(tackler.pos.y), 34.0) << "off the field";
      const Vec2 before = tackler.pos;
      sim.run(tackler, "(dash 100)");
      sim.steps(2);
      // x is compared exactly: after two steps a dash that acted would have moved him.
      EXPECT_EQ(tackler.pos.x, before.x) << "his commands no longer act";
    }
  }
}

TEST(RefereeTest, KnockedDownPlayerCannotActForFoulCycles) {
  RefereeSim sim;
  // No foul is called, so play goes on and only the knock-down is left to check.
  sim.settings.foulDetectProbability = 0.0;
  Player &tackler = sim.add(1, 9, 0, 0, 180);
  Player &victim = sim.add(0, 7, -0.9, 0.2, 180);
  sim.world.ball.pos = Vec2(-1.5, 0);
  sim.run(victim, "(dash 20)");
  sim.run(tackler, "(tackle 100)");
  // For each of the foulCycles steps, a turn command does not count in cTurn.
  for (int i = 0; i < sim.settings.foulCycles; ++i) {
    const int turns = victim.cTurn;
    sim.run(victim, "(turn 30)");
    EXPECT_EQ(victim.cTurn, turns) << "step " << i;
    sim.steps(1);
  }
  const int turns = victim.cTurn;
  sim.run(victim, "(turn 30)");
  // Once the knock-down is over, the same command counts again.
  EXPECT_EQ(victim.cTurn, turns + 1) << "up again";
}

TEST(RefereeTest, HalvesAndTimeOver) {
  RefereeSim sim(PM_BEFORE_KICK_OFF);
  // 20 cycles to a half, so the first half ends at time 20 and the second at 40.
  sim.settings.set("half_time", "2");  // 20 cycles
  sim.referee.setKickOffNow(true);
  sim.add(0, 1, -10, 0);
  sim.add(1, 1, 10, 0);
  sim.steps(1);
  ASSERT_EQ(sim.world.playMode, PM_KICK_OFF_L);
  // Moves left number 1 into the right half to check that half time sends him back.
  sim.setUp("now play_mode play_on\nnow player l 1 5 0\n");
  std::vector<std::string> words;
  // A step cap keeps the loop from running on if the clock stops in some pause.
  for (int i = 0; i < 40 && sim.world.time < 20; ++i) sim.physics.step();
  words = sim.words();
  EXPECT_EQ(sim.world.time, 20);
  EXPECT_TRUE(has(words, "half_time"));
  EXPECT_EQ(sim.world.playMode, PM_BEFORE_KICK_OFF);
  EXPECT_LT(sim.world.players[World::index(0, 1)].pos.x, 0.0) << "back in the own half";
  // Kick-off is now, so the second half starts on the next step, and the right team takes it.
  EXPECT_EQ(sim.steps(1), std::vector<std::string>{"kick_off_r"});
  EXPECT_TRUE(sim.stepUntil(PM_TIME_OVER, 30));
  EXPECT_EQ(sim.world.time, 40);
  words = sim.words();
  // No shoot-out was requested, and the level score ends the match at time 40.
  EXPECT_TRUE(has(words, "time_up")) << "a draw without a shoot-out ends the game";
}

// A goal's pause that ends one step before the end of a half moves the clock onto that end as it
// ends; the next step (the kick-off) takes it one further. The half ends there all the same, at
// its own time: the clock neither skips the half's end nor goes back.
TEST(RefereeTest, AHalfEndsWhenAPauseEndsJustBeforeIt) {
  struct Case {
    const char *strName;
    int iNormalHalfs;
    PlayMode pmAfter;
    const char *strWord;
  };
  const Case cases[] = {
      {"half time", 2, PM_BEFORE_KICK_OFF, "half_time"},
      {"end of the match", 1, PM_TIME_OVER, "time_up"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RefereeSim sim;
    sim.settings.set("half_time", "2");  // 20 cycles
    sim.settings.set("nr_normal_halfs", std::to_string(c.iNormalHalfs));
    sim.add(0, 1, -10, 0);
    sim.add(1, 1, 10, 0);
    // Clock at 18; the goal comes with the next step, at 19, so its pause ends one step before the
    // half's end at 20.
    sim.world.time = 18;
    sim.setUp("now ball 51 1 2.5 0\n");  // a goal for the left team in the next step
    ASSERT_TRUE(sim.stepUntil(PM_GOAL_L, 2));
    ASSERT_EQ(sim.world.time, 19);
    // The pause's last step moves the clock to 20 and starts the kick-off in the same step.
    ASSERT_TRUE(sim.stepUntil(PM_KICK_OFF_R, 60));
    EXPECT_EQ(sim.world.time, 20);
    sim.words();
    int iLast = sim.world.time;
    // Up to five more steps. The clock may not go back, and must stay at 20 while the half or
    // match ends.
    for (int i = 0; i < 5 && sim.world.playMode != c.pmAfter; ++i) {
      sim.physics.step();
      EXPECT_GE(sim.world.time, iLast) << "the clock went back";
      iLast = sim.world.time;
    }
    EXPECT_EQ(sim.world.playMode, c.pmAfter);
    EXPECT_EQ(sim.world.time, 20);
    EXPECT_TRUE(has(sim.words(), c.strWord));
  }
}

TEST(RefereeTest, PenaltyShootOutOnRequest) {
  RefereeSim sim;
  // One half of 10 cycles, so the match ends at time 10. A time of 9 makes the next step the last.
  sim.settings.set("half_time", "1");
  sim.settings.set("nr_normal_halfs", "1");
  sim.referee.setShootOut(true);
  for (int side = 0; side < 2; ++side)
    for (int u = 1; u <= 3; ++u) sim.add(side, u, side == 0 ? -5.0 * u : 5.0 * u, 0, 0, u == 1);
  sim.world.time = 9;
  std::vector<std::string> words = sim.steps(1);
  // The shoot-out is announced at the right goal, and the left team sets up first.
  EXPECT_TRUE(has(words, "penalty_onfield_r"));
  EXPECT_EQ(sim.world.playMode, PM_PENALTY_SETUP_L);
  // The left team scores every kick; the right team never kicks.
  for (int kick = 0; kick < 12 && sim.world.playMode != PM_TIME_OVER; ++kick) {
    PlayMode ready = sim.world.playMode == PM_PENALTY_SETUP_L ? PM_PENALTY_READY_L : PM_PENALTY_READY_R;
    ASSERT_TRUE(sim.stepUntil(ready, 200));
    if (ready == PM_PENALTY_READY_L) {
      Player *taker = nullptr;
      for (Player &p : sim.world.players)
        if (p.bConnected && p.iSide == 0 && (p.pos - sim.world.ball.pos).length() < 2.5) taker = &p;
      ASSERT_NE(taker, nullptr);
      // Placed 0.5 m behind the ball facing +x, so the kick goes towards the right goal.
      taker->pos = sim.world.ball.pos - Vec2(0.5, 0);
      taker->dBody = 0;
      sim.run(*taker, "(kick 100 0)");
      // The kick alone sets penalty_taken, in the same call.
      EXPECT_EQ(sim.world.playMode, PM_PENALTY_TAKEN_L);
      // Sets the ball's position and speed directly to a shot that goes in, not relying on where
      // the kick sent it.
      sim.setUp("now ball 50 3 2 0\n");  // the shot, closer to the goal than one kick can send it
      ASSERT_TRUE(sim.stepUntil(PM_PENALTY_SCORE_L, 100)) << playModeWord(sim.world.playMode);
    } else {
      // The right taker never kicks, so the referee calls a miss within 300 steps.
      ASSERT_TRUE(sim.stepUntil(PM_PENALTY_MISS_R, 300));
    }
    // Steps out of the pause after a goal or a miss, so the next round starts from a setup mode or
    // time over.
    for (int i = 0; i < 50 && (sim.world.playMode == PM_PENALTY_SCORE_L || sim.world.playMode == PM_PENALTY_MISS_R); ++i)
      sim.physics.step();
  }
  EXPECT_EQ(sim.world.playMode, PM_TIME_OVER);
  EXPECT_TRUE(has(sim.words(), "penalty_winner_l"));
  // The left team never gets to take its fourth kick: scoring stops once the right side cannot
  // catch up.
  EXPECT_EQ(sim.referee.penaltyScore(0), 3) << "decided once the right team cannot catch up";
  EXPECT_EQ(sim.referee.penaltyScore(1), 0);
}

TEST(RefereeTest, StuckBallIsDroppedWhereItLies) {
  struct Case {
    const char *what;
    Vec2 vel;        // the ball's velocity after it is placed
    int moveAt;      // step before which the ball is carried 4 m away, -1 for never
    int dropAt;      // the step that drops it
  };
  // The count is 100 quiet steps: with the ball left where it is, the 101st step drops it.
  // Carrying it 4 m before step 50 makes step 50 the first of a new count, as step 1 was, so the
  // drop comes on step 150.
  const Case cases[] = {
      {"a ball at rest", Vec2(0, 0), -1, 101},
      {"a ball rolling out within the stuck area", Vec2(0.1, 0.05), -1, 101},
      {"a ball carried away restarts the count", Vec2(0, 0), 50, 150},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RefereeSim sim;
    Player &near = sim.add(1, 4, 12, 10);
    sim.world.ball.pos = Vec2(10, 10);
    sim.world.ball.vel = c.vel;
    for (int step = 1; step < c.dropAt; ++step) {
      if (step == c.moveAt) sim.world.ball.pos += Vec2(4, 0);
      ASSERT_TRUE(sim.steps(1).empty()) << "step " << step;
      // After each step an opponent is put back 2 m from the ball, so the final check can show he
      // is pushed out.
      near.pos = sim.world.ball.pos + Vec2(2, 0);
    }
    EXPECT_EQ(sim.steps(1), (std::vector<std::string>{"drop_ball", "play_on"}));
    // Cleared to the 9.15 m circle plus 0.3 m, less a tolerance.
    EXPECT_GE((near.pos - sim.world.ball.pos).length(), 9.15 + 0.3 - 1e-9) << "players are cleared from the ball";
  }
}

TEST(RefereeTest, FirstKickOffGivesEachTeamDistinctTypes) {
  struct Case {
    const char *what;
    int goalie;           // uniform number of both goalies, 0 for none
    int playerTypes;
    bool assign;
    int types[World::kTeamSize];  // of numbers 1 to 11 after the kick-off
  };
  // Type 0 is the default. The goalie, whatever his number, gets type 0; the others get 1, 2, ...
  // by number. Without a goalie, number 1 keeps 0. With 7 types only ids 0 to 6 exist, so numbers
  // 8 to 11 keep 0. With assignment off, everybody keeps 0.
  const Case cases[] = {
      {"goalie number 1", 1, 18, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"the goalie goes first", 5, 18, true, {1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10}},
      {"no goalie: number 1 keeps the default", 0, 18, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"fewer types than players", 1, 7, true, {0, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0}},
      {"types switched off", 1, 18, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RefereeSim sim(PM_BEFORE_KICK_OFF);
    sim.settings.set("player_types", std::to_string(c.playerTypes));
    // Types are made from player_types before the players join, so every case gets its own table.
    sim.world.types = generateTypes(sim.settings, sim.rng);
    sim.referee.setKickOffNow(true);
    sim.referee.setAssignTypes(c.assign);
    for (int side = 0; side < 2; ++side)
      for (int u = 1; u <= World::kTeamSize; ++u) sim.add(side, u, side == 0 ? -3.0 * u : 3.0 * u, -20, 0, u == c.goalie);
    // Left number 2 starts tired. Every player, including those who keep type 0, must end at his
    // type's effortMax.
    sim.world.players[World::index(0, 2)].dEffort = 0.5;
    EXPECT_EQ(sim.steps(1), std::vector<std::string>{"kick_off_l"});
    std::vector<int> changed;
    sim.referee.takeTypeChanges(&changed);
    int nChanged = 0;
    for (int side = 0; side < 2; ++side) {
      for (int u = 1; u <= World::kTeamSize; ++u) {
        const Player &p = sim.world.players[World::index(side, u)];
        EXPECT_EQ(p.type.id, c.types[u - 1]) << p.sideLetter() << " " << u;
        EXPECT_EQ(p.dEffort, p.type.effortMax) << "a new type starts fresh";
        // Only players holding a type other than 0 count here. Those who keep the default are
        // expected not to be in the changed list.
        nChanged += p.type.id != 0;
      }
    }
    EXPECT_EQ(static_cast<int>(changed.size()), nChanged) << "every player whose type changed is announced";
  }
}

TEST(RefereeTest, LaterKickOffsKeepTheTypes) {
  RefereeSim sim(PM_BEFORE_KICK_OFF);
  sim.referee.setKickOffNow(true);
  sim.settings.set("half_time", "1");
  Player &a = sim.add(0, 1, -10, 0);
  // Neither player is added as goalie, so number 1 keeps type 0 and number 2 gets type 1 at the
  // first kick-off.
  Player &b = sim.add(0, 2, -20, 0);
  sim.steps(1);
  EXPECT_EQ(b.type.id, 1);
  // Type 5 is put on directly, the way a substitution would change it.
  b.type = sim.world.types[5];  // as a substitution would
  // Half time is 10 cycles, so the second half's kick-off comes within 40 steps.
  ASSERT_TRUE(sim.stepUntil(PM_KICK_OFF_R, 40)) << "the second half";
  std::vector<int> changed;
  sim.referee.takeTypeChanges(&changed);
  // The list is read once, after both kick-offs. It holds only left number 2, from the first one,
  // so the second kick-off changed no type.
  EXPECT_EQ(changed, std::vector<int>{World::index(0, 2)}) << "only the first kick-off gives out types";
  EXPECT_EQ(a.type.id, 0);
  EXPECT_EQ(b.type.id, 5);
}
TEST(RefereeTest, GoalOnlyWhereTheBallCrossesTheLineInsideThePosts) {
  // The posts stand at y = +-7.07 (goal_width / 2 + 0.06); the ball counts where its path
  // crosses x = +-(52.5 + ball_size), not where the step ends. The rolls off a post start
  // touching it and move away from it, so that no bounce gets in between.
  struct Case {
    const char *what;
    double x, y, vx, vy;
    PlayMode mode;
  };
  // For the first shot, a step moving the ball by (2, 3) reaches x = 52.585 about halfway through,
  // near y = 6.6, inside 7.07, though it ends at y = 8. The second shot mirrors this: it crosses
  // near y = 7.4 and ends at y = 6. The post cases start 0.02 m either side of y = +-7.07.
  const Case cases[] = {
      {"shot ending wide, crossing inside", 51.5, 5.0, 2.0, 3.0, PM_GOAL_L},
      {"shot ending inside, crossing wide", 51.5, 9.0, 2.0, -3.0, PM_GOAL_KICK_R},
      {"roll off the post, crossing just inside", 52.56, 7.09, 0.1, -0.1, PM_GOAL_L},
      {"roll off the post, crossing just wide", 52.56, 7.05, 0.1, 0.1, PM_GOAL_KICK_R},
      {"the other post of that goal, just inside", 52.56, -7.09, 0.1, 0.1, PM_GOAL_L},
      {"the left goal, just inside", -52.56, 7.09, -0.1, -0.1, PM_GOAL_R},
      {"the left goal, just wide", -52.56, -7.05, -0.1, -0.1, PM_GOAL_KICK_L},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RefereeSim sim;
    // One player a side, far from the goal, so the goal-kick restarts have both teams.
    sim.add(0, 9, 0, 20);
    sim.add(1, 9, 10, 20);
    sim.world.ball.pos = Vec2(c.x, c.y);
    sim.world.ball.vel = Vec2(c.vx, c.vy);
    sim.steps(1);
    EXPECT_EQ(sim.world.playMode, c.mode) << playModeWord(sim.world.playMode);
    // The score only changes for a goal: 1 for the scoring team, 0 for a goal kick.
    EXPECT_EQ(sim.world.score[0], c.mode == PM_GOAL_L ? 1 : 0);
    EXPECT_EQ(sim.world.score[1], c.mode == PM_GOAL_R ? 1 : 0);
  }
}

TEST(RefereeTest, NoOffsideInTheOwnHalfNorBehindTheBall) {
  // A team-mate counts as ahead only beyond the ball, beyond the second-last opponent and
  // beyond the halfway line, whichever is furthest. Right-team positions are mirrored here:
  // x is along the kicker's attack, so each case holds for both teams.
  struct Case {
    const char *what;
    double ball, mate, last, secondLast;  // x along the attack
    bool offside;
  };
  // Case 1: the team-mate is past the ball and past both defenders at -18 and -25, but still in
  // his own half. Case 2: 0.5 m past the halfway line, and beyond the other limits too. Case 3:
  // past the second-last defender at 20 but behind the ball at 25. Case 4: 1 m ahead of that ball.
  const Case cases[] = {
      {"own half, opponents pressing higher still", -30, -15, -18, -25, false},
      {"just past the halfway line", -30, 0.5, -18, -25, true},
      {"behind the ball, past the defenders", 25, 23, 50, 20, false},
      {"just ahead of the ball", 25, 26, 50, 20, true},
  };
  for (const Case &c : cases) {
    for (int side = 0; side < 2; ++side) {
      SCOPED_TRACE(testing::Message() << c.what << (side == 0 ? ", left" : ", right"));
      // dir mirrors every x for the right team, and body turns players to face their attack, so
      // one case table serves both sides.
      const double dir = side == 0 ? 1.0 : -1.0, body = side == 0 ? 0.0 : 180.0;
      RefereeSim sim;
      Player &passer = sim.add(side, 6, dir * (c.ball - 0.5), 3, body);
      Player &mate = sim.add(side, 9, dir * c.mate, -6, body);
      sim.add(1 - side, 1, dir * c.last, 10, body + 180, true);
      sim.add(1 - side, 2, dir * c.secondLast, 12, body + 180);
      sim.world.ball.pos = Vec2(dir * c.ball, 3);
      // The pass fixes the positions that decide offside. The team-mate's touch on the next cycle
      // is what brings the call.
      sim.run(passer, "(kick 10 0)");
      sim.steps(1);
      // The ball goes 0.5 m ahead of the team-mate in his attack direction, so his kick in
      // direction 0 reaches it.
      sim.world.ball.pos = mate.pos + Vec2(dir * 0.5, 0);
      sim.words();
      sim.run(mate, "(kick 50 0)");
      const char *word = side == 0 ? "offside_l" : "offside_r";
      EXPECT_EQ(has(sim.words(), word), c.offside);
      EXPECT_EQ(sim.world.playMode,
                c.offside ? (side == 0 ? PM_OFFSIDE_L : PM_OFFSIDE_R) : PM_PLAY_ON);
    }
  }
}

namespace {

// Plays a shoot-out between two teams of three, kick by kick from the left team's first on:
// 'o' a goal, 'x' a shot wide. Stops at time over; returns the words said and sets *kicks to
// the kicks taken.
std::vector<std::string> playShootOut(RefereeSim &sim, const std::string &outcomes, int *kicks) {
  sim.settings.set("half_time", "1");
  sim.settings.set("nr_normal_halfs", "1");
  sim.referee.setShootOut(true);
  for (int side = 0; side < 2; ++side)
    for (int u = 1; u <= 3; ++u) sim.add(side, u, side == 0 ? -5.0 * u : 5.0 * u, 0, 0, u == 1);
  sim.world.time = 9;
  std::vector<std::string> words = sim.steps(1);
  *kicks = 0;
  for (char outcome : outcomes) {
    // The loop stops once the match is over, so outcomes beyond the deciding kick go unused. The
    // cases pad their strings for that.
    if (sim.world.playMode == PM_TIME_OVER) break;
    // Kicks alternate, left on even counts, so the outcome string reads left, right, left, ...
    const int side = *kicks % 2;
    const PlayMode ready = side == 0 ? PM_PENALTY_READY_L : PM_PENALTY_READY_R;
    if (!sim.stepUntil(ready, 200)) {
      ADD_FAILURE() << "no penalty_ready for kick " << *kicks + 1;
      break;
    }
    Player *taker = nullptr;
    for (Player &p : sim.world.players)
      if (p.bConnected && p.iSide == side && (p.pos - sim.world.ball.pos).length() < 2.5)
        taker = &p;
    if (taker == nullptr) {
      ADD_FAILURE() << "no taker for kick " << *kicks + 1;
      break;
    }
    taker->pos = sim.world.ball.pos - Vec2(0.5, 0);
    // dBodyPending is cleared too, so no queued turn moves the body before the kick.
    taker->dBody = taker->dBodyPending = 0;
    sim.run(*taker, "(kick 100 0)");
    // The shot, placed closer to the goal than one kick sends it: in, or wide of the posts.
    sim.setUp(outcome == 'o' ? "now ball 50 3 2 0\n" : "now ball 50 12 2 0\n");
    const PlayMode result = outcome == 'o' ? (side == 0 ? PM_PENALTY_SCORE_L : PM_PENALTY_SCORE_R)
                                           : (side == 0 ? PM_PENALTY_MISS_L : PM_PENALTY_MISS_R);
    if (!sim.stepUntil(result, 100)) {
      ADD_FAILURE() << "kick " << *kicks + 1 << " ended in " << playModeWord(sim.world.playMode);
      break;
    }
    ++*kicks;
    // Waits out the pause after the kick. If the shoot-out is decided, time over comes within it;
    // otherwise the next round's stepUntil goes on from here.
    sim.stepUntil(PM_TIME_OVER, sim.settings.penBeforeSetupWait + 1);
  }
  std::vector<std::string> rest = sim.words();
  words.insert(words.end(), rest.begin(), rest.end());
  return words;
}

}  // namespace

TEST(RefereeTest, ShootOutEndsOnceOneSideCannotCatchUp) {
  struct Case {
    const char *what;
    const char *outcomes;  // kick by kick, left first
    int kicks;             // taken when it ends
    const char *word;
    int left, right;
  };
  // Case 2, "xoooxox": after seven kicks the left has 1 goal and one kick left, so at most 2
  // against 3. Case 3 is 3 to 2 after ten; after nine the right could still level. Case 4 is 2 to
  // 2 after ten, then "ox" ends it in the sixth round. Case 5: with every kick in, it stops level
  // at 10 to 10 after 20 kicks with penalty_draw.
  const Case cases[] = {
      {"the leader's fourth kick: 3 to 0 with two right kicks left",
       "oxxxoxo"
       "oooooo",
       7, "penalty_winner_l", 3, 0},
      {"the trailer's fourth miss: at most 2 against 3",
       "xoooxox"
       "oooooo",
       7, "penalty_winner_r", 1, 3},
      {"after five kicks each",
       "oxxooxxoox"
       "oooo",
       10, "penalty_winner_l", 3, 2},
      {"sudden death in the sixth round",
       "ooxxooxxxx"
       "ox"
       "oooo",
       12, "penalty_winner_l", 3, 2},
      {"level after every extra kick",
       "oooooooooooooooooooo"
       "oo",
       20, "penalty_draw", 10, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RefereeSim sim;
    int kicks = 0;
    // The outcome strings are at least as long as the kicks needed, so each case ends at time
    // over, not by running out of outcomes.
    std::vector<std::string> words = playShootOut(sim, c.outcomes, &kicks);
    EXPECT_EQ(sim.world.playMode, PM_TIME_OVER);
    EXPECT_EQ(kicks, c.kicks);
    EXPECT_TRUE(has(words, c.word));
    EXPECT_EQ(sim.referee.penaltyScore(0), c.left);
    EXPECT_EQ(sim.referee.penaltyScore(1), c.right);
  }
}
