// The goalkeeper in open play: where he guards his goal, and how he plays a ball near it within
// the rules (no catch outside the penalty area, of a back pass, or of a ball behind his body).
// Scenarios on the simulator, judged by what the game log shows.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TacticsSettings.h"
#include "support/Scenario.h"
#include "support/ScenarioSkills.h"

// ================================================================================ guard point

TEST(PlayerGoleiroTest, GuardPointOnTheRectangleFarOutAndBetweenThePostsNearTheGoal) {
  struct Case {
    const char *strName;
    VecPosition posBall;
    VecPosition posGuard;
  };
  const Case cases[] = {
      // Far out the rectangle: where the ball's line to the goal's centre crosses its front or
      // its side.
      {"ball straight ahead", {-20, 0}, {-40.95, 0}},
      {"ball ahead, crossing the front", {-30, 10}, {-40.95, 10 * 11.55 / 22.5}},
      {"ball wide, crossing the side", {-30, 20}, {-52.5 + 10.08 * 22.5 / 20, 10.08}},
      {"ball on the wing, crossing the side", {-30, 30}, {-52.5 + 10.08 * 22.5 / 30, 10.08}},
      // Past the front the front comes back, faster than the ball, to 2 m off the goal line.
      {"ball 2.05 m past the front", {-43, 0}, {-40.95 - 2.05 * 9.55 / 5, 0}},
      {"ball 6 m past the front", {-47, 0}, {-50.5, 0}},
      // In the penalty area, and from the by-line, between the posts.
      {"ball in the area, wide", {-40, 18}, {-52.5 + 6.51 * 12.5 / 18, 6.51}},
      {"ball on the by-line outside the area", {-50, 25}, {-52.5 + 6.51 * 2.5 / 25, 6.51}},
      {"ball beside the goal area", {-51, -21}, {-52, -6.51}},
      // A metre on the goal's side of the ball, and never nearer the line than half a metre.
      {"ball just in front of the goal", {-51.5, 0.5}, {-52, 0.5 * (1 - 1 / std::hypot(1, 0.5))}},
      {"ball on the goal line, beyond the post", {-52.5, 15}, {-52, 6.51}},
  };
  const TacticsSettings ts;  // the built-in values
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    const VecPosition posGuard = Player::pontoDeGuarda(c.posBall, ts);
    EXPECT_NEAR(posGuard.getX(), c.posGuard.getX(), 1e-6);
    EXPECT_NEAR(posGuard.getY(), c.posGuard.getY(), 1e-6);
  }
}

// The point moves smoothly with the ball: for balls 5 cm apart it differs by little anywhere in
// our half, across the front, the rectangle's corner, the penalty area's lines, the steep lines
// near the by-line and the goal line, so that the keeper is never caught on his way between two
// far points. With the ball in the penalty area it lies between the posts.
TEST(PlayerGoleiroTest, GuardPointMovesLittleWithTheBallAndStaysBetweenThePostsInTheArea) {
  const TacticsSettings ts;  // the built-in values
  const double dStep = 0.05;
  double dWorst = 0;
  VecPosition posWorst;
  for (double dX = -54; dX <= 0; dX += 0.1) {
    for (double dY = -34; dY <= 34; dY += 0.1) {
      const VecPosition posBall(dX, dY);
      const VecPosition posGuard = Player::pontoDeGuarda(posBall, ts);
      for (const VecPosition &vecStep : {VecPosition(dStep, 0), VecPosition(0, dStep)}) {
        const double dJump = posGuard.getDistanceTo(Player::pontoDeGuarda(posBall + vecStep, ts));
        if (dJump > dWorst) {
          dWorst = dJump;
          posWorst = posBall;
        }
      }
      if (dX < -36 && std::fabs(dY) < 20.16) {
        ASSERT_LE(std::fabs(posGuard.getY()), 6.51 + 1e-9) << posBall.str();
      }
    }
  }
  EXPECT_LT(dWorst, 0.5) << "ball at " << posWorst.str();
}

// ============================================================================ playing the ball

namespace {

// What the keeper (left 1) did with the ball: his catch commands, those the referee did not
// follow with a catch, the first cycle his kick moved the ball, and the play modes seen.
struct Outcome {
  int iCatches = 0;
  int iFailedCatches = 0;
  int iKick = -1;
  bool bCaught = false;
  bool bBackPass = false;
  bool bCatchFault = false;
  int iGoalsAgainst = 0;
  double dBallYAtPlay = 1000;  // the ball's y when the keeper first caught or kicked it
};

Outcome judge(const std::vector<LogCycle> &log) {
  Outcome o;
  for (std::size_t i = 0; i < log.size(); i++) {
    const LogCycle &c = log[i];
    o.bBackPass = o.bBackPass || c.strMode == "back_pass_l";
    o.bCatchFault = o.bCatchFault || c.strMode == "catch_fault_l";
    o.iGoalsAgainst = std::max(o.iGoalsAgainst, c.iScore[1]);
    const LogPlayer *keeper = c.player('l', 1);
    if (keeper == nullptr || i + 1 >= log.size()) continue;
    const LogCycle &next = log[i + 1];
    if (keeper->count("catch") > 0 && c.strMode == "play_on") {
      o.iCatches++;
      if (!isKeeperCatch(next.strMode)) o.iFailedCatches++;
    }
    if (!o.bCaught && c.strMode == "play_on" && isKeeperCatch(next.strMode)) {
      o.bCaught = true;
      if (o.iKick < 0) o.dBallYAtPlay = c.posBall.getY();
    }
    if (o.iKick < 0 && keeper->count("kick") > 0 &&
        (next.velBall - c.velBall * 0.94).getMagnitude() > 0.3) {
      o.iKick = c.iCycle;
      if (!o.bCaught) o.dBallYAtPlay = c.posBall.getY();
    }
  }
  return o;
}

}  // namespace

// Balls the keeper has to play himself, within the rules. Each case: where things stand, what
// moves when, and what the keeper must have done.
TEST(PlayerGoleiroTest, KeeperPlaysTheBallNearHisGoalWithinTheRules) {
  struct Case {
    const char *strName;
    std::string strSetup;   // scenario lines (l 1 the keeper, l 2 a team-mate, r 1 an opponent)
    bool bMatePasses;       // the team-mate passes back to the keeper from cycle 10 on
    int iLastCycle;
    bool bMustCatch;        // a catch (and no kick first) is the only right answer
    bool bMayCatch;         // a catch is allowed at all
    double dPlayBeforeY;    // the keeper played the ball before it passed this y (1000: anywhere)
  };
  const Case cases[] = {
      // The ball has passed the keeper, rolling slowly into the goal; a team-mate nearer to it
      // stands and watches. The keeper goes back and plays it.
      {"slow ball between him and the goal line",
       "0 ball -44 2 -0.7 -0.1\n0 player l 1 -41.5 4 0 0 -135\n0 player l 2 -46 0 0 0 90\n"
       "0 player r 1 -20 20 0 0 180\n",
       false, 45, false, true, 1000},
      // An opponent by a still ball near the corner of the goal area, then the ball runs along
      // the goal line: the keeper waits at the near post, not 3 m outside it, and plays the ball
      // before it passes the far post.
      {"ball along the goal line",
       "0 ball -51.5 -19\n0 player l 1 -49 -10.08 0 0 -90\n0 player l 2 -30 10 0 0 0\n"
       "0 player r 1 -50.3 -20.3 0 0 60\n25 ball -51.5 -19 0 2.2\n",
       false, 50, false, true, 7.01},
      // A team-mate passes the ball back to him, in play or from our free kick: a catch would be
      // a back pass, so he kicks it.
      {"back pass in play",
       "0 ball -28.6 5.9\n0 player l 1 -44 2 0 0 0\n0 player l 2 -28 6 0 0 180\n"
       "0 player r 1 -20 20 0 0 180\n",
       true, 60, false, false, 1000},
      {"back pass from our free kick",
       "0 play_mode free_kick_l\n0 ball -28.6 5.9\n0 player l 1 -44 2 0 0 0\n"
       "0 player l 2 -28 6 0 0 180\n0 player r 1 -20 20 0 0 180\n",
       true, 60, false, false, 1000},
      // The team-mate passes with an opponent standing nearer the ball than he does: the
      // opponent never touched it, so a catch is still a back pass.
      {"back pass beside an opponent",
       "0 ball -30 0\n0 player l 1 -44 0 0 0 0\n0 player l 2 -29.3 0 0 0 180\n"
       "0 player r 1 -30 0.42 0 0 180\n",
       true, 60, false, false, 1000},
      // The same pass, cut out by an opponent who shoots: his touch makes the catch legal.
      {"back pass played on by an opponent",
       "0 ball -28.6 5.9\n0 player l 1 -44 2 0 0 0\n0 player l 2 -28 6 0 0 180\n"
       "0 player r 1 -36 4.4 0 0 0\n",
       true, 60, true, true, 1000},
      // A slow ball stopping just inside the penalty area, within the margin for the keeper's own
      // position error: no catch, he plays it with his feet.
      {"at the edge of the penalty area, inside",
       "0 ball -33 0 -0.216 0\n0 player l 1 -38.5 0 0 0 0\n0 player l 2 -30 10 0 0 0\n"
       "0 player r 1 -20 20 0 0 180\n",
       false, 45, false, false, 1000},
      {"at the edge of the penalty area, outside",
       "0 ball -35.7 0.2\n0 player l 1 -36.5 0 0 0 0\n0 player l 2 -30 10 0 0 0\n"
       "0 player r 1 -20 20 0 0 180\n",
       false, 45, false, false, 1000},
      // A ball just behind his body: the catch cannot turn that far, so he kicks or turns first.
      {"ball behind his body",
       "0 ball -46.9 0.5 -0.2 0\n0 player l 1 -46 0 0 0 0\n0 player l 2 -30 10 0 0 0\n"
       "0 player r 1 -20 20 0 0 180\n",
       false, 40, false, true, 1000},
      // A shot at him from outside the area, nobody of ours near: he catches it.
      {"shot from outside the area",
       "0 ball -30 3 -2.4 -0.2\n0 player l 1 -48 1 0 0 0\n0 player l 2 -30 -15 0 0 0\n"
       "0 player r 1 -28 3 0 0 180\n",
       false, 30, true, true, 1000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    const bool bFreeKick = c.strSetup.find("play_mode") != std::string::npos;
    SimScenario sim((bFreeKick ? "" : "0 play_mode play_on\n") + c.strSetup);
    ASSERT_TRUE(sim.ok());
    sim.addAgent(1);
    if (c.bMatePasses)
      sim.addAgent(4).setSkill(passBackToTheKeeper, 10);
    else
      sim.addAgent(4).setSkill(standStill);
    sim.addAgent(9, "Rival").setSkill(c.bMatePasses && c.bMustCatch ? shootAtTheirGoal : standStill);
    bool bPlayOn = false;
    sim.run(c.iLastCycle, [&](const LogCycle &cyc) {
      bPlayOn = bPlayOn || cyc.strMode == "play_on";
      return bPlayOn && isKeeperCatch(cyc.strMode);
    });
    const std::vector<LogCycle> &log = sim.finish();
    ASSERT_FALSE(log.empty());
    const Outcome o = judge(log);
    EXPECT_EQ(o.iGoalsAgainst, 0);
    EXPECT_FALSE(o.bBackPass);
    EXPECT_FALSE(o.bCatchFault);
    EXPECT_EQ(o.iFailedCatches, 0) << "catches the server refused";
    EXPECT_TRUE(o.bCaught || o.iKick >= 0) << "the keeper never played the ball";
    if (!c.bMayCatch) {
      EXPECT_EQ(o.iCatches, 0);
    }
    if (c.bMustCatch) {
      EXPECT_TRUE(o.bCaught);
    }
    EXPECT_LT(o.dBallYAtPlay, c.dPlayBeforeY);
  }
}
