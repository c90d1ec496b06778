#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../tools/localisation_report/ViewGenerator.h"
#include "PlayerSettings.h"
#include "Random.h"
#include "ServerSettings.h"
#include "SoccerCommand.h"
#include "WorldModel.h"
#include "support/AgentWorld.h"

// Sets the processed see time directly, as the update does before reading a visual text.
class WorldModelTestAccess {
 public:
  static void setTimeLastSeeMessage(WorldModel &wm, Time t) { wm.timeLastSeeMessage = t; }
};

namespace {

struct World : PlainAgentWorld {

  // The agent's believed state, body and neck alike.
  void placeAgent(VecPosition pos, AngDeg angNeck, VecPosition vel, Time t) {
    AgentObject &a = wm.getAgentObject();
    a.setBodyAngleRelToNeck(0);
    a.setGlobalPosition(pos, t);
    a.setGlobalNeckAngle(angNeck);
    a.setGlobalVelocity(vel, t);
  }

  // Reads a visual text of cycle t into the records, without localising the agent.
  void readSee(int t, const std::string &text) {
    wm.setTimeLastSenseMessage(Time(t, 0));
    WorldModelTestAccess::setTimeLastSeeMessage(wm, Time(t, 0));
    wm.setLastSeeMessage(text.c_str());
    wm.processLastSeeMessage();
  }

  // One body-sense update of cycle t through the main loop's update.
  void sense(int t, const ViewGenerator::Pose &p, const ViewGenerator::Counters &c) {
    wm.setLastSenseMessage(ViewGenerator::senseText(t, p, "normal", c).c_str());
    wm.setTimeLastSenseMessage(Time(t, 0));
    wm.updateAll();
  }
};

}  // namespace

// --------------------------------------------------------------------- ball from change values

TEST(EstimationTest, VelocityFromChangeInformationWorkedExample) {
  World w;
  // Neck at 90 degrees, the agent moving (0.5, 0). The ball 10 m straight ahead of the neck,
  // getting 0.5 further away and turning 0.1 rad (5.7296 degrees) per cycle: in the neck frame
  // it moves (0.5, 10 * 0.1); turned by 90 degrees that is (-1, 0.5); plus the agent's own motion.
  w.placeAgent(VecPosition(0, 0), 90, VecPosition(0.5, 0), Time(5, 0));
  w.readSee(5, "(see 5 ((b) 10 0 0.5 5.72958))");
  VecPosition vel = w.wm.calculateVelocityDynamicObject(OBJECT_BALL);
  EXPECT_NEAR(vel.getX(), -0.5, 1e-4);
  EXPECT_NEAR(vel.getY(), 0.5, 1e-4);
  EXPECT_EQ(w.wm.calculateVelocityDynamicObject(OBJECT_ILLEGAL).getX(), UnknownDoubleValue);
}

TEST(EstimationTest, ChangeInformationCloseToTheOldEstimateIsAveraged) {
  struct Case {
    const char *strChange;  // distance change of a ball straight ahead
    double dExpectedX;
  };
  // Old velocity (1, 0), ball_rand 0.05: estimates within 0.1 in x and y are averaged.
  const Case cases[] = {
      {"1.08", 1.04},
      {"0.92", 0.96},
      {"1.2", 1.2},
      {"0.5", 0.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strChange);
    World w;
    w.placeAgent(VecPosition(0, 0), 0, VecPosition(0, 0), Time(5, 0));
    w.wm.processSeeGlobalInfo(OBJECT_BALL, Time(4, 0), VecPosition(9, 0), VecPosition(1, 0), 0, 0);
    w.readSee(5, std::string("(see 5 ((b) 10 0 ") + c.strChange + " 0))");
    VecPosition pos, vel;
    ASSERT_TRUE(w.wm.calculateStateBall(&pos, &vel));
    EXPECT_NEAR(vel.getX(), c.dExpectedX, 1e-9);
    EXPECT_NEAR(vel.getY(), 0, 1e-9);
    EXPECT_NEAR(pos.getX(), 10, 1e-9);
  }
}

TEST(EstimationTest, VelocityFromTwoSightingsOneCycleApart) {
  World w;
  w.placeAgent(VecPosition(0, 0), 0, VecPosition(0, 0), Time(1, 0));
  w.readSee(1, "(see 1 ((b) 1.5 0))");
  w.wm.updateDynamicObjectAfterSee(OBJECT_BALL);
  w.placeAgent(VecPosition(0, 0), 0, VecPosition(0, 0), Time(2, 0));
  w.readSee(2, "(see 2 ((b) 2.5 0))");
  w.wm.updateDynamicObjectAfterSee(OBJECT_BALL);
  // Moved 1.0 along x, seen again a cycle later: 1.0 times ball_decay.
  EXPECT_NEAR(w.wm.getGlobalVelocity(OBJECT_BALL).getX(), w.ss.getBallDecay(), 1e-9);
  EXPECT_NEAR(w.wm.getGlobalVelocity(OBJECT_BALL).getY(), 0, 1e-9);
  EXPECT_NEAR(w.wm.getBallPos().getX(), 2.5, 1e-9);
}

TEST(EstimationTest, DeadBallStandsStillAndKickInIsOnTheSideLine) {
  struct Case {
    PlayModeT pm;
    double dY;  // expected y of the ball seen at 33.5
  };
  const Case cases[] = {
      {PM_FREE_KICK_LEFT, 33.5},
      {PM_CORNER_KICK_RIGHT, 33.5},
      {PM_KICK_IN_LEFT, 34.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pm));
    World w;
    w.wm.setPlayMode(c.pm);
    w.placeAgent(VecPosition(10, 30), 90, VecPosition(0, 0), Time(5, 0));
    w.readSee(5, "(see 5 ((b) 3.5 0 1 0))");
    VecPosition pos, vel;
    w.wm.calculateStateBall(&pos, &vel);
    EXPECT_EQ(vel.getMagnitude(), 0.0);
    EXPECT_NEAR(pos.getY(), c.dY, 1e-9);
  }
}

TEST(EstimationTest, OpponentAtTheBallStopsIt) {
  for (bool bOpponent : {false, true}) {
    SCOPED_TRACE(bOpponent);
    World w;
    w.placeAgent(VecPosition(0, 0), 0, VecPosition(0, 0), Time(5, 0));
    if (bOpponent)
      w.wm.processSeeGlobalInfo(OBJECT_OPPONENT_3, Time(5, 0), VecPosition(10.5, 0),
                                VecPosition(0, 0), 0, 0);
    w.readSee(5, "(see 5 ((b) 10 0 1 0))");
    VecPosition pos, vel;
    w.wm.calculateStateBall(&pos, &vel);
    EXPECT_NEAR(vel.getX(), bOpponent ? 0.0 : 1.0, 1e-9);
  }
}

TEST(EstimationTest, SeenPlayerFasterThanPossibleIsCutToTopSpeed) {
  World w;
  w.placeAgent(VecPosition(0, 0), 0, VecPosition(0, 0), Time(5, 0));
  double dTop = w.ss.getPlayerSpeedMax();
  std::string see = "(see 5 ((p \"Other\" 9) 10 0 " + ViewGenerator::num(1.5 * dTop) +
                    " 0 30 45))";
  w.readSee(5, see);
  ASSERT_TRUE(w.wm.updateDynamicObjectAfterSee(OBJECT_OPPONENT_9));
  EXPECT_NEAR(w.wm.getGlobalVelocity(OBJECT_OPPONENT_9).getMagnitude(), dTop, 1e-9);
  EXPECT_NEAR(w.wm.getGlobalPosition(OBJECT_OPPONENT_9).getX(), 10, 1e-9);
  EXPECT_NEAR(w.wm.getGlobalBodyAngle(OBJECT_OPPONENT_9), 30, 1e-9);
  EXPECT_NEAR(w.wm.getGlobalNeckAngle(OBJECT_OPPONENT_9), 45, 1e-9);
  // A player seen without a number is left to the identification.
  EXPECT_FALSE(w.wm.updateDynamicObjectAfterSee(OBJECT_OPPONENT_4));
}

// ------------------------------------------------------------------- agent after a body sense

TEST(EstimationTest, AgentAfterPerformedCommandFollowsTheServerPhysics) {
  // The server's dash: (dash 100) from rest gives 0.6 of speed, the player moves 0.6 and the
  // speed decays to 0.24 (player_decay 0.4). A turn at rest turns body and neck by the moment.
  struct Case {
    const char *strName;
    SoccerCommand cmd;
    ViewGenerator::Counters counters;  // as the body sense of cycle 1 reports them
    double dSpeedX;                    // the speed it reports, along x
    double dX, dY, dVelX, dNeck;
  };
  ViewGenerator::Counters dashed, turned, moved, none;
  dashed.iDash = 1;
  turned.iTurn = 1;
  moved.iMove = 1;
  const Case cases[] = {
      {"dash", SoccerCommand(CMD_DASH, 100), dashed, 0.24, -9.4, 0, 0.24, 0},
      {"dash not performed", SoccerCommand(CMD_DASH, 100), none, 0, -10, 0, 0, 0},
      {"turn", SoccerCommand(CMD_TURN, 60), turned, 0, -10, 0, 0, 60},
      {"move", SoccerCommand(CMD_MOVE, -20, 10), moved, 0, -20, 10, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    World w;
    ViewGenerator::Pose p;
    w.sense(0, p, none);
    w.placeAgent(VecPosition(-10, 0), 0, VecPosition(0, 0), Time(0, 0));
    w.wm.processSeeGlobalInfo(OBJECT_BALL, Time(0, 0), VecPosition(30, 30), VecPosition(0, 0), 0,
                              0);
    SoccerCommand cmd = c.cmd;
    w.wm.processQueuedCommands(&cmd, 1);
    p.dVelX = c.dSpeedX;
    p.dBody = p.dNeck = 0;
    // The server reports the speed relative to the head, which the turn moved with the body.
    if (c.dNeck != 0) p.dBody = c.dNeck;
    w.sense(1, p, c.counters);
    EXPECT_NEAR(w.wm.getAgentGlobalPosition().getX(), c.dX, 1e-9);
    EXPECT_NEAR(w.wm.getAgentGlobalPosition().getY(), c.dY, 1e-9);
    EXPECT_NEAR(w.wm.getAgentGlobalVelocity().getX(), c.dVelX, 1e-9);
    EXPECT_NEAR(w.wm.getAgentGlobalNeckAngle(), c.dNeck, 1e-9);
    EXPECT_NEAR(w.wm.getAgentGlobalBodyAngle(), c.dNeck, 1e-9);
    EXPECT_FALSE(w.wm.getWasCollision());
  }
}

TEST(EstimationTest, MoveRestartsTheCandidatesAtItsTarget) {
  World w;
  ViewGenerator::Pose p;
  ViewGenerator::Counters none, moved;
  moved.iMove = 1;
  w.sense(0, p, none);
  SoccerCommand cmd(CMD_MOVE, -20, 10);
  w.wm.processQueuedCommands(&cmd, 1);
  w.sense(1, p, moved);
  for (int i = 0; i < iNrParticlesAgent; i++)
    EXPECT_EQ(w.wm.getParticleAgent(i).getDistanceTo(VecPosition(-20, 10)), 0.0);
}

TEST(EstimationTest, DashedButStoppedNextToTheBallIsACollisionWithTheBall) {
  World w;
  ViewGenerator::Pose p;
  ViewGenerator::Counters none, dashed;
  dashed.iDash = 1;
  w.sense(0, p, none);
  w.placeAgent(VecPosition(0, 0), 0, VecPosition(0, 0), Time(0, 0));
  w.wm.processSeeGlobalInfo(OBJECT_BALL, Time(0, 0), VecPosition(0.5, 0), VecPosition(0, 0.5), 0,
                            0);
  SoccerCommand cmd(CMD_DASH, 100);
  w.wm.processQueuedCommands(&cmd, 1);
  w.sense(1, p, dashed);  // reports speed 0

  EXPECT_TRUE(w.wm.getWasCollision());
  EXPECT_EQ(w.wm.getTimeLastCollision(), Time(1, 0));
  // The agent stays where the dash would have taken it, with the speed it reports.
  VecPosition posAgent = w.wm.getAgentGlobalPosition();
  EXPECT_NEAR(posAgent.getX(), 0.6, 1e-9);
  EXPECT_EQ(w.wm.getAgentGlobalVelocity().getMagnitude(), 0.0);
  // The ball rolled to (0.5, 0.5), then was put 0.2 from the agent, its speed reversed at a tenth.
  VecPosition posBall = w.wm.getBallPos();
  EXPECT_NEAR(posBall.getDistanceTo(posAgent), 0.2, 1e-9);
  VecPosition dirExpected = VecPosition(0.5, 0.5) - posAgent;
  EXPECT_NEAR(VecPosition::normalizeAngle((posBall - posAgent).getDirection() -
                                          dirExpected.getDirection()),
              0, 1e-9);
  EXPECT_NEAR(w.wm.getGlobalVelocity(OBJECT_BALL).getY(), -0.1 * 0.5 * w.ss.getBallDecay(), 1e-9);
}

TEST(EstimationTest, KickOfAKickableBallMovesItAndMarksTheSlotUsed) {
  World w;
  ViewGenerator::Pose p;
  ViewGenerator::Counters none, kicked;
  kicked.iKick = 1;
  w.sense(0, p, none);
  w.placeAgent(VecPosition(0, 0), 0, VecPosition(0, 0), Time(0, 0));
  // Ball 0.5 straight ahead: the protocol's worked example, effective power 2.589 of 100.
  w.wm.processSeeGlobalInfo(OBJECT_BALL, Time(0, 0), VecPosition(0.5, 0), VecPosition(0, 0), 0,
                            0);
  w.wm.updateRelativeFromGlobal();
  SoccerCommand cmd(CMD_KICK, 100, 0);
  w.wm.processQueuedCommands(&cmd, 1);
  w.sense(1, p, kicked);
  EXPECT_TRUE(w.wm.getPerformedKick());
  double dSpeed = std::min(2.5890625, w.ss.getBallSpeedMax());
  EXPECT_NEAR(w.wm.getBallPos().getX(), 0.5 + dSpeed, 1e-3);
  EXPECT_NEAR(w.wm.getGlobalVelocity(OBJECT_BALL).getX(), dSpeed * w.ss.getBallDecay(), 1e-3);
  EXPECT_EQ(w.wm.getQueuedCommand(CMD_KICK).time, Time(-1, 0));
}
