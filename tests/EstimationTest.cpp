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

TEST(EstimationTest, VelocityFromChangeInformationAtGenericAngles) {
  // The server's change values of a ball seen off the neck's axis, from a moving agent: the
  // estimate must give back the ball's true velocity. The reported distance is blurred by up to
  // 5 % and the change values are rounded, which bounds how close it can come.
  struct Case {
    double dX, dY, dHead, dVelX, dVelY;  // the agent
    double dDist, dDir;                  // where the ball is seen, relative to the neck
    double dBallVelX, dBallVelY;
    const char *strWidth;
  };
  const Case cases[] = {
      {-12, 7, 63, 0.3, -0.2, 6.3, 35, 1.2, -0.9, "normal"},
      {25, -18, -121, -0.4, -0.35, 4.7, -38, 0.6, 1.7, "normal"},
      {3, 30, 152, 0, 0, 9.1, 71, -1.4, -0.8, "wide"},         // well off the axis
      {-40, -5, -17, 0.5, 0.1, 3.2, 12, -2.1, 0.4, "narrow"},  // coming at the agent
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "seen at " << c.dDist << " " << c.dDir << " from neck " << c.dHead);
    World w;
    ViewGenerator::Pose me;
    me.dX = c.dX;
    me.dY = c.dY;
    me.dBody = c.dHead;
    me.dVelX = c.dVelX;
    me.dVelY = c.dVelY;
    ViewGenerator::Ball ball;
    ball.bPresent = true;
    VecPosition posBall =
        VecPosition(c.dX, c.dY) + VecPosition::getVecPositionFromPolar(c.dDist, c.dHead + c.dDir);
    ball.dX = posBall.getX();
    ball.dY = posBall.getY();
    ball.dVelX = c.dBallVelX;
    ball.dVelY = c.dBallVelY;
    w.placeAgent(VecPosition(c.dX, c.dY), c.dHead, VecPosition(c.dVelX, c.dVelY), Time(5, 0));
    std::string see = ViewGenerator::seeText(5, me, c.strWidth, ball);
    SCOPED_TRACE(see);
    w.readSee(5, see);
    ASSERT_EQ(w.wm.getTimeChangeInformation(OBJECT_BALL), Time(5, 0));
    VecPosition vel = w.wm.calculateVelocityDynamicObject(OBJECT_BALL);
    VecPosition velRel(c.dBallVelX - c.dVelX, c.dBallVelY - c.dVelY);
    double dTolerance = 0.06 * velRel.getMagnitude() + 0.012 * c.dDist;
    EXPECT_NEAR(vel.getX(), c.dBallVelX, dTolerance);
    EXPECT_NEAR(vel.getY(), c.dBallVelY, dTolerance);
  }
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

TEST(EstimationTest, BallVelocityFromSightingsCorrectedForTheAgentsOwnShift) {
  // The ball seen twice, off the neck's axis, while the localisation moved the agent by
  // (0.2, -0.1) between the two views: that shift is the agent's, not the ball's. Neck 20, ball
  // first at 1.7 m and 7 degrees global, then at 2.6 m and 28 degrees.
  struct Case {
    int iGap;  // cycles between the two views
    double dVelX, dVelY;
  };
  const Case cases[] = {
      {1, 0.383835, 1.046641},  // the displacement less the shift, times ball_decay
      {2, 0.185982, 0.507135},  // its second cycle's share, rolled on one cycle
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.iGap);
    World w;
    w.placeAgent(VecPosition(3, -4), 20, VecPosition(0, 0), Time(5, 0));
    w.readSee(5, "(see 5 ((b) 1.7 -13))");
    w.wm.updateDynamicObjectAfterSee(OBJECT_BALL);
    int t = 5 + c.iGap;
    w.placeAgent(VecPosition(3, -4), 20, VecPosition(0, 0), Time(t, 0));
    w.wm.getAgentObject().setPositionDifference(VecPosition(0.2, -0.1));
    w.readSee(t, "(see " + std::to_string(t) + " ((b) 2.6 8))");
    w.wm.updateDynamicObjectAfterSee(OBJECT_BALL);
    EXPECT_NEAR(w.wm.getGlobalVelocity(OBJECT_BALL).getX(), c.dVelX, 1e-6);
    EXPECT_NEAR(w.wm.getGlobalVelocity(OBJECT_BALL).getY(), c.dVelY, 1e-6);
    EXPECT_NEAR(w.wm.getBallPos().getX(), 5.295664, 1e-6);
    EXPECT_NEAR(w.wm.getBallPos().getY(), -2.779374, 1e-6);
  }
}

TEST(EstimationTest, SeenObjectsAreGlobalFromAnyPose) {
  // Distances and directions are relative to the neck: the global place turns with it, and a
  // player's reported body and neck are relative to the agent's neck as well.
  struct Case {
    double dX, dY, dNeck;  // the agent
    const char *strSee;
    ObjectT objPlayer;
    double dBallX, dBallY, dPlayerX, dPlayerY, dBody, dPlayerNeck;
  };
  const Case cases[] = {
      {12, -7, 65, "(see 5 ((b) 8.5 -25) ((p \"Other\" 9) 14.2 31 0 0 -40 15))", OBJECT_OPPONENT_9,
       18.511378, -1.536305, 10.515696, 7.122211, 25, 80},
      {-30, 20, -150, "(see 5 ((b) 6.1 40) ((p \"Other\" 4) 22.4 -24 0 0 170 -60))",
       OBJECT_OPPONENT_4, -32.086323, 14.267875, -52.277290, 17.658562, 20, 150},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strSee);
    World w;
    w.placeAgent(VecPosition(c.dX, c.dY), c.dNeck, VecPosition(0, 0), Time(5, 0));
    w.readSee(5, c.strSee);
    ASSERT_TRUE(w.wm.updateDynamicObjectAfterSee(OBJECT_BALL));
    ASSERT_TRUE(w.wm.updateDynamicObjectAfterSee(c.objPlayer));
    EXPECT_NEAR(w.wm.getBallPos().getX(), c.dBallX, 1e-6);
    EXPECT_NEAR(w.wm.getBallPos().getY(), c.dBallY, 1e-6);
    EXPECT_NEAR(w.wm.getGlobalPosition(c.objPlayer).getX(), c.dPlayerX, 1e-6);
    EXPECT_NEAR(w.wm.getGlobalPosition(c.objPlayer).getY(), c.dPlayerY, 1e-6);
    EXPECT_NEAR(w.wm.getGlobalBodyAngle(c.objPlayer), c.dBody, 1e-9);
    EXPECT_NEAR(w.wm.getGlobalNeckAngle(c.objPlayer), c.dPlayerNeck, 1e-9);
  }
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

TEST(EstimationTest, SensedSpeedIsTurnedByTheNeckNotTheBody) {
  // The body sense gives the speed relative to the head. With the neck turned against the
  // body, the agent coasts on (no command) in the direction the speed has in the global frame.
  struct Case {
    double dBody, dNeck;          // global body, neck relative to it
    double dSpeed, dDir;          // the true velocity after the step, global
    double dVelX, dVelY, dX, dY;  // expected, from (-10, 0)
  };
  const Case cases[] = {
      {30, 40, 0.5, 55, 0.286788, 0.409576, -9.283029, 1.023940},
      {-160, 60, 0.35, 170, -0.344683, 0.060777, -10.861707, 0.151942},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "body " << c.dBody << " neck " << c.dNeck);
    World w;
    ViewGenerator::Pose p;
    ViewGenerator::Counters none;
    p.dBody = c.dBody;
    p.dNeck = c.dNeck;
    w.sense(0, p, none);
    w.placeAgent(VecPosition(-10, 0), c.dBody + c.dNeck, VecPosition(0, 0), Time(0, 0));
    VecPosition vel = VecPosition::getVecPositionFromPolar(c.dSpeed, c.dDir);
    p.dVelX = vel.getX();
    p.dVelY = vel.getY();
    w.sense(1, p, none);
    EXPECT_NEAR(w.wm.getAgentGlobalVelocity().getX(), c.dVelX, 1e-6);
    EXPECT_NEAR(w.wm.getAgentGlobalVelocity().getY(), c.dVelY, 1e-6);
    EXPECT_NEAR(w.wm.getAgentGlobalPosition().getX(), c.dX, 1e-6);
    EXPECT_NEAR(w.wm.getAgentGlobalPosition().getY(), c.dY, 1e-6);
    EXPECT_NEAR(w.wm.getAgentGlobalBodyAngle(), c.dBody, 1e-9);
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
