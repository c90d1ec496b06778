// Dribbling, passing and clearing: played on the simulator and judged from its game log, and on
// a world placed by hand, where the kick sends the ball.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/PlayerWorld.h"
#include "support/ScenarioLines.h"

namespace {

// The ball half a metre ahead of an agent at rest, body and neck along direction angBody.
void ballAtFeet(PlayerWorld &w, VecPosition posAgent, AngDeg angBody) {
  w.agent(posAgent, angBody);
  w.ball(posAgent + VecPosition::getVecPositionFromPolar(0.5, angBody));
}

bool isFinite(const SoccerCommand &soc) {
  return std::isfinite(soc.dPower) && std::isfinite(soc.dAngle);
}

}  // namespace

// ======================================================================= on the simulator

// A pass to a free team-mate reaches him: at some cycle the ball is within his reach. (A fast
// pass arrives at 1.8 m a cycle, so it needs more speed than one kick gives beyond 12 m.)
TEST(BasicPlayerPassTest, DirectPassReachesTheTeamMate) {
  struct Case {
    const char *strName;
    VecPosition posMate;
    PassT type;
  };
  const Case cases[] = {
      {"15 m ahead, normal pass", {5, 0}, PASS_NORMAL},
      {"12 m ahead at an angle, fast pass", {-1.5, 8.5}, PASS_FAST},
      {"15 m sideways, normal pass", {-10, 15}, PASS_NORMAL},
  };
  const VecPosition posAgent(-10, 0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SimScenario sim(ballAtFeetLines(posAgent) + playerLine('l', 2, c.posMate, 180));
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    addStandingAgents(sim, 1, "Tarvilo", 3);
    agent.setSkill([&](ScenarioAgent &a) {
      return a.wm->isBallKickable() ? a.player->directPass(c.posMate, c.type) : SoccerCommand(CMD_ILLEGAL);
    });
    const double dReach = agent.ss.getMaximalKickDist();
    const auto received = [&](const LogCycle &cycle) {
      const LogPlayer *p = cycle.player('l', 2);
      return p != nullptr && p->pos.getDistanceTo(cycle.posBall) < dReach;
    };
    sim.run(40, received);
    const std::vector<LogCycle> &log = sim.finish();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), received)) << "the ball never came in reach";
  }
}

// A clear from defence with opponents on one side goes through the free half and ends there.
TEST(BasicPlayerPassTest, ClearEndsInTheFreeHalf) {
  struct Case {
    const char *strName;
    int iSide;  // of the opponents: -1 left (y < 0), +1 right
  };
  const Case cases[] = {{"opponents on the left", -1}, {"opponents on the right", +1}};
  const VecPosition posAgent(-30, 0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    const VecPosition posOpps[] = {{-20, 8.0 * c.iSide}, {-15, 15.0 * c.iSide}, {-18, 2.0 * c.iSide}};
    std::string strSetup = ballAtFeetLines(posAgent);
    for (int i = 0; i < 3; i++) strSetup += playerLine('r', i + 1, posOpps[i], 180);
    SimScenario sim(strSetup);
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    addStandingAgents(sim, 3, "Rival");
    agent.setSkill([](ScenarioAgent &a) {
      return a.wm->isBallKickable() ? a.player->clearBall(CLEAR_BALL_DEFENSIVE, SIDE_ILLEGAL)
                                    : SoccerCommand(CMD_ILLEGAL);
    });
    const auto atRest = [](const LogCycle &cycle) {
      return cycle.iCycle > 10 && cycle.velBall.getMagnitude() < 0.05;
    };
    sim.run(80, atRest);
    const std::vector<LogCycle> &log = sim.finish();
    ASSERT_FALSE(log.empty());
    const LogCycle &last = log.back();
    EXPECT_GT(last.posBall.getX(), -10.0) << "not cleared: " << last.posBall;
    EXPECT_LT(c.iSide * last.posBall.getY(), -3.0) << "ended at " << last.posBall;
  }
}

// Dribbling along the touch-line keeps the ball close and in the field for 20 cycles while the
// agent makes its way, also when the wanted direction leans towards the line.
TEST(BasicPlayerPassTest, DribbleKeepsTheBallAlongTheTouchLine) {
  struct Case {
    const char *strName;
    VecPosition posAgent;
    AngDeg angDribble;
    DribbleT type;
  };
  const Case cases[] = {
      {"with the ball, straight on", {-20, 30}, 0, DRIBBLE_WITHBALL},
      {"slow, leaning towards the line", {-20, -29}, -15, DRIBBLE_SLOW},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SimScenario sim(ballAtFeetLines(c.posAgent, c.angDribble));
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    agent.setSkill([&](ScenarioAgent &a) {
      return a.wm->isBallKickable() ? a.player->dribble(c.angDribble, c.type) : a.player->intercept(false);
    });
    sim.run(21);
    const std::vector<LogCycle> &log = sim.finish();
    ASSERT_GE(log.size(), 21u);
    for (const LogCycle &cycle : log) {
      if (cycle.iCycle > 20) break;
      const LogPlayer *p = cycle.player('l', 1);
      ASSERT_NE(p, nullptr);
      SCOPED_TRACE("cycle " + std::to_string(cycle.iCycle));
      EXPECT_LT(p->pos.getDistanceTo(cycle.posBall), 5.0);
      EXPECT_LT(std::fabs(cycle.posBall.getY()), 34.0);
      EXPECT_EQ(cycle.strMode, "play_on");
    }
    const LogPlayer *pEnd = log[20].player('l', 1);
    EXPECT_GT(pEnd->pos.getX() - c.posAgent.getX(), 10.0) << "only got to " << pEnd->pos;
  }
}

// ===================================================================== on a placed world

// The pass end speed is what a ball timed to meet the receiver still has when it arrives, kept
// between 0.6 and pass_end_speed; a receiver already on the point, or far too slow, still gets a
// sound number.
TEST(BasicPlayerPassTest, EndSpeedForPassMeetsTheReceiver) {
  struct Case {
    const char *strName;
    VecPosition posMate;
    VecPosition posPass;
    double dMin, dMax;
  };
  const Case cases[] = {
      // Standing on the point: no cycles to wait, the pass arrives as fast as it may.
      {"on the point", {10, 0}, {10, 0}, 1.2, 1.2},
      // More than ten cycles away: the slowest pass, whatever the geometry.
      {"far away", {-20, 20}, {10, 0}, 0.6, 0.6},
      // A few cycles: the ball is timed to arrive with him, slower than the normal end speed.
      {"a few metres", {14, 0}, {10, 0}, 0.6, 1.2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    ballAtFeet(w, VecPosition(0, 0), 0);
    w.place(OBJECT_TEAMMATE_7, c.posMate, 180);
    w.settle();
    const double d = w.player->getEndSpeedForPass(OBJECT_TEAMMATE_7, c.posPass);
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_GE(d, c.dMin - 1e-9);
    EXPECT_LE(d, c.dMax + 1e-9);
  }
}

// A dribble kicks the ball a few metres along the body, never closer to a side line than 3 m;
// a direction well off the body turns with the ball first.
TEST(BasicPlayerPassTest, DribbleKicksAlongTheBodyAndStaysOffTheLines) {
  struct Case {
    const char *strName;
    VecPosition posAgent;
    AngDeg angBody;
    AngDeg angDribble;
    DribbleT type;
    CommandT cmd;
    AngDeg angBall;  // direction of the ball after a kick
  };
  const Case cases[] = {
      {"straight ahead", {0, 0}, 0, 0, DRIBBLE_WITHBALL, CMD_KICK, 0},
      {"40 degrees off the body", {0, 0}, 0, 40, DRIBBLE_WITHBALL, CMD_TURN, 0},
      // Running along the touch-line at y = 30 towards it at 20 degrees: the target's y is cut
      // to 31, so the ball heads flatter than the body.
      {"fast, near the side line", {0, 30}, 20, 20, DRIBBLE_FAST, CMD_KICK, 5.7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    ballAtFeet(w, c.posAgent, c.angBody);
    w.settle();
    const SoccerCommand soc = w.player->dribble(c.angDribble, c.type);
    ASSERT_EQ(soc.commandType, c.cmd);
    EXPECT_TRUE(isFinite(soc));
    if (c.cmd != CMD_KICK) continue;
    const VecPosition vel = w.ballVelocityAfter(soc);
    EXPECT_NEAR(vel.getDirection(), c.angBall, 3.0);
    EXPECT_GT(vel.getMagnitude(), 0.1);
  }
  PlayerWorld w;
  ballAtFeet(w, VecPosition(0, 0), 0);
  w.settle();
  EXPECT_TRUE(w.player->dribble(0, DRIBBLE_ILLEGAL).isIllegal());
}

// Each dribble kind pushes the ball its own length ahead of the agent, along the body: the ball
// slows to a touch's end speed (half a metre a cycle) that far ahead, and a fast dribble goes
// twice as far as the others. The touch is timed in whole cycles, which moves that point by up
// to half a cycle's roll (some 0.4 m at the short lengths, 0.8 m at the long one): the short
// kinds, a metre apart, still stay apart.
TEST(BasicPlayerPassTest, DribblePushesTheBallByItsKindsLength) {
  struct Case {
    DribbleT type;
    AngDeg angBody;
    double dLength;  // from the agent to where the ball has slowed to 0.5 m a cycle
    double dTolerance;
  };
  const Case cases[] = {
      {DRIBBLE_WITHBALL, 0, 4.0, 0.45},
      {DRIBBLE_SLOW, 0, 5.0, 0.45},
      {DRIBBLE_FAST, 0, 10.0, 0.8},
      {DRIBBLE_SLOW, 135, 5.0, 0.45},  // the length runs along the body, whichever way it faces
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.type << ", body " << c.angBody);
    PlayerWorld w;
    const VecPosition posAgent(0, 0);
    ballAtFeet(w, posAgent, c.angBody);
    w.settle();
    const SoccerCommand soc = w.player->dribble(c.angBody, c.type);
    ASSERT_EQ(soc.commandType, CMD_KICK);
    VecPosition pos, vel;
    w.wm.predictBallInfoAfterCommand(soc, &pos, &vel);
    EXPECT_NEAR(VecPosition::normalizeAngle(vel.getDirection() - c.angBody), 0, 2.0);
    // Rolling on, the ball covers its speed less the speed it is left with, over 1 - ball_decay.
    const double dRoll = (vel.getMagnitude() - 0.5) / (1 - w.world.ss.getBallDecay());
    const VecPosition posSlow = pos + VecPosition::getVecPositionFromPolar(dRoll, vel.getDirection());
    EXPECT_NEAR(posSlow.getDistanceTo(posAgent), c.dLength, c.dTolerance)
        << "speed after the kick " << vel.getMagnitude();
  }
}

// Passes: a direct pass of an illegal kind does nothing; a leading pass with no direction goes
// to the team-mate himself; one with a direction goes ahead of him that way.
TEST(BasicPlayerPassTest, DirectAndLeadingPasses) {
  PlayerWorld w;
  ballAtFeet(w, VecPosition(0, 0), 0);
  w.place(OBJECT_TEAMMATE_7, VecPosition(12, 5), 0);
  w.settle();
  EXPECT_TRUE(w.player->directPass(VecPosition(12, 5), PASS_ILLEGAL).isIllegal());

  const SoccerCommand socDirect = w.player->directPass(VecPosition(12, 5), PASS_NORMAL);
  const SoccerCommand socCenter = w.player->leadingPass(OBJECT_TEAMMATE_7, 5, DIR_CENTER);
  ASSERT_EQ(socDirect.commandType, CMD_KICK);
  EXPECT_EQ(socCenter.dPower, socDirect.dPower);
  EXPECT_EQ(socCenter.dAngle, socDirect.dAngle);

  // Five metres to the south of him (+y): the ball heads further to +y than at him.
  const SoccerCommand socSouth = w.player->leadingPass(OBJECT_TEAMMATE_7, 5, DIR_EAST);
  EXPECT_GT(w.ballVelocityAfter(socSouth).getDirection(),
            w.ballVelocityAfter(socDirect).getDirection() + 10);
  // Nobody to pass to: no pass.
  EXPECT_TRUE(w.player->leadingPass(OBJECT_ILLEGAL, 5, DIR_CENTER).isIllegal());
}

// The point on a target segment in the widest free direction lies on the segment, also when the
// segment lies behind the ball across the +-180 direction (where a plain comparison of the two
// directions takes the opposite, forward interval).
TEST(BasicPlayerPassTest, ShootPositionOnLineStaysOnTheSegment) {
  struct Case {
    const char *strName;
    VecPosition posBall;
    VecPosition p1, p2;
  };
  const Case cases[] = {
      {"ahead", {0, 0}, {20, -10}, {20, 10}},
      {"ahead, ends swapped", {0, 0}, {20, 10}, {20, -10}},
      {"behind, across 180", {10, 0}, {0, -20}, {0, 20}},
      {"beside", {0, 0}, {-5, 10}, {5, 10}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    ballAtFeet(w, c.posBall - VecPosition(0.5, 0), 0);
    w.settle();
    AngDeg angLargest = -1;
    const VecPosition pos = w.player->getShootPositionOnLine(c.p1, c.p2, &angLargest);
    const Line l = Line::makeLineFromTwoPoints(c.p1, c.p2);
    EXPECT_NEAR(l.getDistanceWithPoint(pos), 0.0, 1e-6);
    EXPECT_TRUE(l.isInBetween(pos, c.p1, c.p2) || pos.getDistanceTo(c.p1) < 1e-6 ||
                pos.getDistanceTo(c.p2) < 1e-6)
        << pos;
    EXPECT_GT(angLargest, 0.0);
  }
}

// Clearing: the ball goes towards the target region of the kind, into the half of the pitch the
// side names, through the gap away from the opponents, and also backwards when the region lies
// behind the ball.
TEST(BasicPlayerPassTest, ClearBallAimsIntoTheFreePartOfItsRegion) {
  struct Opp {
    ObjectT o;
    VecPosition pos;
  };
  struct Case {
    const char *strName;
    VecPosition posBall;
    ClearBallT type;
    SideT side;
    std::vector<Opp> opps;
    double dMinY, dMaxY;  // y of the ball's course where it crosses the region's x
    double dRegionX;
  };
  const Case cases[] = {
      {"defensive, left half only", {-30, 0}, CLEAR_BALL_DEFENSIVE, SIDE_LEFT, {}, -29, 0, 0},
      {"defensive, right half only", {-30, 0}, CLEAR_BALL_DEFENSIVE, SIDE_RIGHT, {}, 0, 29, 0},
      {"opponents on the left", {-30, 0}, CLEAR_BALL_DEFENSIVE, SIDE_ILLEGAL,
       {{OBJECT_OPPONENT_7, {-20, -8}}, {OBJECT_OPPONENT_8, {-15, -15}}, {OBJECT_OPPONENT_9, {-18, -2}}},
       5, 29, 0},
      {"opponents on the right", {-30, 0}, CLEAR_BALL_DEFENSIVE, SIDE_ILLEGAL,
       {{OBJECT_OPPONENT_7, {-20, 8}}, {OBJECT_OPPONENT_8, {-15, 15}}, {OBJECT_OPPONENT_9, {-18, 2}}},
       -29, -5, 0},
      // Beyond the half-way line the defensive region lies behind the ball, seen across the
      // +-180 direction: the ball goes back through the gap, away from the opponents there.
      {"region behind the ball", {10, 0}, CLEAR_BALL_DEFENSIVE, SIDE_ILLEGAL, {}, -29, 29, 0},
      {"region behind the ball, opponents on its right", {10, 0}, CLEAR_BALL_DEFENSIVE,
       SIDE_ILLEGAL,
       {{OBJECT_OPPONENT_7, {4, 3}}, {OBJECT_OPPONENT_8, {3, 10}}, {OBJECT_OPPONENT_9, {5, 0.5}}},
       -29, -8, 0},
      {"offensive side", {-10, 5}, CLEAR_BALL_OFFENSIVE_SIDE, SIDE_RIGHT, {}, 15, 26, 31},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    ballAtFeet(w, c.posBall - VecPosition(0.5, 0), 0);
    for (const Opp &o : c.opps) w.place(o.o, o.pos);
    w.settle();
    AngDeg angMax = -1;
    const SoccerCommand soc = w.player->clearBall(c.type, c.side, &angMax);
    ASSERT_EQ(soc.commandType, CMD_KICK);
    EXPECT_TRUE(isFinite(soc));
    EXPECT_GT(angMax, 0.0);
    const VecPosition vel = w.ballVelocityAfter(soc);
    ASSERT_GT(std::fabs(vel.getX()), 0.01);
    // The ball heads for the region's x (forwards or backwards) and crosses it inside the band.
    EXPECT_GT(vel.getX() * (c.dRegionX - c.posBall.getX()), 0.0);
    const double dY = c.posBall.getY() + vel.getY() * (c.dRegionX - c.posBall.getX()) / vel.getX();
    EXPECT_GE(dY, c.dMinY - 1.0);
    EXPECT_LE(dY, c.dMaxY + 1.0);
  }
  PlayerWorld w;
  ballAtFeet(w, VecPosition(39.5, 0), 0);
  w.settle();
  EXPECT_TRUE(w.player->clearBall(CLEAR_BALL_GOAL, SIDE_ILLEGAL).isIllegal());  // ball y exactly 0
  EXPECT_TRUE(w.player->clearBall(CLEAR_BALL_ILLEGAL, SIDE_ILLEGAL).isIllegal());
}

// Outplaying: the ball goes at most 12 m along the body; an opponent level with the agent (his
// foot point on the body line is the agent itself) or behind him leaves the way ahead free
// instead of dividing by zero; an opponent who gets to the point first stops the attempt.
TEST(BasicPlayerPassTest, OutplayOpponentKicksPastHimOrNotAtAll) {
  struct Case {
    const char *strName;
    ObjectT o;
    VecPosition posOpp;
    AngDeg angOppBody;
    bool bKick;
  };
  const Case cases[] = {
      {"nobody", OBJECT_ILLEGAL, {0, 0}, 0, true},
      {"opponent level beside, facing away", OBJECT_OPPONENT_5, {0, 3}, 180, true},
      {"opponent behind", OBJECT_OPPONENT_5, {-3, 2}, 0, true},
      {"opponent close ahead, facing the point", OBJECT_OPPONENT_5, {4, 1}, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    ballAtFeet(w, VecPosition(0, 0), 0);
    if (c.o != OBJECT_ILLEGAL) w.place(c.o, c.posOpp, c.angOppBody);
    w.settle();
    VecPosition posTo(-1000, -1000);
    const SoccerCommand soc = w.player->outplayOpponent(c.o, VecPosition(30, 0), &posTo);
    EXPECT_TRUE(isFinite(soc) || soc.isIllegal());
    EXPECT_EQ(soc.commandType == CMD_KICK, c.bKick);
    if (!c.bKick) continue;
    EXPECT_NEAR(posTo.getY(), 0.0, 1e-6);
    EXPECT_GE(posTo.getX(), 2.5);
    EXPECT_LE(posTo.getX(), 12.0 + 1e-6);
  }
}

// The clear's free directions are taken over the region as the ball sees it, the shorter way
// round from one end to the other: ahead of the ball, and behind it across +-180. Two opponents
// inside the region leave three gaps. Ahead, the gap between them is the widest and the ball goes
// through its middle; behind, the gap from the region's end (y = 29) to the nearer opponent is
// free on one side only and wins. Taken the long way round, the region's outside counts as free.
TEST(BasicPlayerPassTest, ClearGoesThroughTheWidestGapOfItsRegion) {
  const auto dir = [](VecPosition from, VecPosition to) { return (to - from).getDirection(); };
  struct Case {
    const char *strName;
    VecPosition posBall, posOpp1, posOpp2;
    AngDeg angCourse;  // the ball's course
    AngDeg angGap;     // the free angle on either side of it
  };
  const VecPosition posAhead(-30, 0), posBehind(10, 0);
  const VecPosition posOpp1Ahead(-23, -2), posOpp2Ahead(-23, 6);
  const VecPosition posOpp1Behind(3, 2), posOpp2Behind(3, -6);
  const AngDeg angOppAhead1 = dir(posAhead, posOpp1Ahead), angOppAhead2 = dir(posAhead, posOpp2Ahead);
  const AngDeg angEndBehind = dir(posBehind, VecPosition(0, 29));
  const Case cases[] = {
      {"region ahead", posAhead, posOpp1Ahead, posOpp2Ahead, (angOppAhead1 + angOppAhead2) / 2,
       (angOppAhead2 - angOppAhead1) / 2},
      {"region behind, across +-180", posBehind, posOpp1Behind, posOpp2Behind, angEndBehind,
       dir(posBehind, posOpp1Behind) - angEndBehind},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    ballAtFeet(w, c.posBall - VecPosition(0.5, 0), 0);
    w.place(OBJECT_OPPONENT_7, c.posOpp1);
    w.place(OBJECT_OPPONENT_8, c.posOpp2);
    w.settle();
    AngDeg angMax = -1;
    const SoccerCommand soc = w.player->clearBall(CLEAR_BALL_DEFENSIVE, SIDE_ILLEGAL, &angMax);
    ASSERT_EQ(soc.commandType, CMD_KICK);
    const VecPosition vel = w.ballVelocityAfter(soc);
    // The kick's direction is rounded to whole degrees.
    EXPECT_NEAR(VecPosition::normalizeAngle(vel.getDirection() - c.angCourse), 0.0, 1.0);
    EXPECT_NEAR(angMax, c.angGap, 0.5);
  }
}
