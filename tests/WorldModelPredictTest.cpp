#include "WorldModel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PlayerSettings.h"
#include "ServerSettings.h"

namespace {

// The server's default values, written out so that the expectations below read as physics.
constexpr double kDashPowerRate = 0.006;
constexpr double kPlayerDecay = 0.4;
constexpr double kPlayerSpeedMax = 1.2;
constexpr double kInertia = 5.0;
constexpr double kBallDecay = 0.94;
constexpr double kKickable = 0.085 + 0.3 + 0.7;  // ball size + player size + kickable margin

// One agent's store, team-mate 3 of "Tarvilo" on the left, with player type 0 known.
struct World {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm{&ss, &ps, nullptr};

  World() {
    wm.setTeamName("Tarvilo");
    wm.setSide(SIDE_LEFT);
    wm.setPlayerNumber(3);
    wm.setAgentObjectType(OBJECT_TEAMMATE_3);
    wm.processNewHeteroPlayer(0, kPlayerSpeedMax, 45, kPlayerDecay, kInertia, kDashPowerRate,
                              0.3, 0.7, 0.1, 0, 1.0, 0.6);
  }
  void setTime(int iCycle) { wm.setTimeLastSenseMessage(Time(iCycle, 0)); }
  // The clock after an update with a body sense and a visual message of the cycle, both empty:
  // the interception features count from the last visual message.
  void setTimeWithSee(int iCycle) {
    const std::string t = std::to_string(iCycle);
    wm.setLastSenseMessage(("(sense_body " + t + " (view_mode high normal))").c_str());
    wm.setLastSeeMessage(("(see " + t + ")").c_str());
    wm.setTimeLastSenseMessage(Time(iCycle, 0));
    wm.setTimeLastSeeMessage(Time(iCycle, 0));
    wm.updateAll();
  }
  // angBody is global; the neck looks along the body.
  void setPlayer(ObjectT o, int iCycle, VecPosition pos, VecPosition vel, AngDeg angBody) {
    wm.processSeeGlobalInfo(o, Time(iCycle, 0), pos, vel, angBody, 0);
    // What the visual update would also keep for the player's last sighting.
    PlayerObject *p = dynamic_cast<PlayerObject *>(wm.getObjectPtrFromType(o));
    p->setGlobalBodyAngleLastSee(angBody);
    p->setGlobalVelocityLastSee(vel);
  }
  void setBall(int iCycle, VecPosition pos, VecPosition vel) {
    wm.processSeeGlobalInfo(OBJECT_BALL, Time(iCycle, 0), pos, vel, 0, 0);
  }
};

// The server's player model for one cycle, written independently of the code under test.
struct Body {
  VecPosition pos, vel;
  AngDeg angBody = 0;

  void step(const SoccerCommand &soc) {
    if (soc.commandType == CMD_DASH) {
      vel += VecPosition::getVecPositionFromPolar(soc.dPower * kDashPowerRate, angBody);
      if (vel.getMagnitude() > kPlayerSpeedMax) vel.setMagnitude(kPlayerSpeedMax);
    } else if (soc.commandType == CMD_TURN) {
      angBody = VecPosition::normalizeAngle(angBody +
                                            soc.dAngle / (1 + kInertia * vel.getMagnitude()));
    }
    pos += vel;
    vel *= kPlayerDecay;
  }
};

// The ball rolled one cycle at a time.
VecPosition rollBall(VecPosition pos, VecPosition vel, int iCycles) {
  for (int i = 0; i < iCycles; i++) {
    pos += vel;
    vel *= kBallDecay;
  }
  return pos;
}

}  // namespace

// -------------------------------------------------------------------------------- one cycle

TEST(WorldModelPredictTest, StaminaOfOneDash) {
  struct Case { double dPower, dSta, dEff, dRec, dStaAfter, dEffAfter, dRecAfter; };
  const Case cases[] = {
      {50, 3000, 1, 1, 3000 - 50 + 45, 1, 1},
      {-50, 3000, 1, 1, 3000 - 100 + 45, 1, 1},       // backwards costs twice
      {10, 3990, 1, 1, 4000, 1, 1},                   // the recovery tops it up to the maximum
      {100, 1000, 1, 1, 900 + 45 * 0.998, 0.995, 0.998},  // below both thresholds
      {0, 3000, 0.9, 1, 3045, 0.91, 1},               // rested enough: effort comes back
      {100, 50, 0.6, 0.5, 45 * 0.5, 0.6, 0.5},        // empty, and at the minima
  };
  World w;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dPower);
    SCOPED_TRACE(c.dSta);
    Stamina sta(c.dSta, c.dEff, c.dRec);
    w.wm.predictStaminaAfterDash(c.dPower, &sta);
    EXPECT_NEAR(sta.getStamina(), c.dStaAfter, 1e-9);
    EXPECT_NEAR(sta.getEffort(), c.dEffAfter, 1e-9);
    EXPECT_NEAR(sta.getRecovery(), c.dRecAfter, 1e-9);
  }
}

TEST(WorldModelPredictTest, DashesFromStandstillFollowTheClosedForm) {
  World w;
  w.setTime(10);
  const AngDeg angBody = 30;
  w.setPlayer(OBJECT_TEAMMATE_3, 10, VecPosition(-5, 2), VecPosition(0, 0), angBody);
  // Power 100 adds a = 0.6 a cycle; the speed after k dashes is a (1 - d^k) / (1 - d) (below
  // the cap), and the distance after n cycles is the sum of those speeds.
  const double a = 100 * kDashPowerRate, d = kPlayerDecay;
  for (int n : {1, 2, 5, 12}) {
    SCOPED_TRACE(n);
    double dDist = a / (1 - d) * (n - d * (1 - std::pow(d, n)) / (1 - d));
    VecPosition posExpected =
        VecPosition(-5, 2) + VecPosition::getVecPositionFromPolar(dDist, angBody);
    VecPosition pos = w.wm.predictAgentPos(n, 100);
    EXPECT_NEAR(pos.getX(), posExpected.getX(), 1e-9);
    EXPECT_NEAR(pos.getY(), posExpected.getY(), 1e-9);
  }
  // A fractional count dashes only the whole cycles.
  EXPECT_EQ(w.wm.predictAgentPos(2, 100), w.wm.predictPosAfterNrCycles(OBJECT_TEAMMATE_3, 2.7));

  // Command by command, with the agent's stamina paid.
  VecPosition pos, vel;
  AngDeg angB, angN;
  Stamina sta;
  ASSERT_TRUE(w.wm.predictAgentStateAfterCommand(SoccerCommand(CMD_DASH, 100), &pos, &vel, &angB,
                                                 &angN, &sta));
  EXPECT_NEAR(pos.getDistanceTo(VecPosition(-5, 2)), a, 1e-9);
  EXPECT_NEAR(vel.getMagnitude(), a * d, 1e-9);
  EXPECT_NEAR(sta.getStamina(), w.wm.getAgentStamina().getStamina() - 100 + 45, 1e-9);
}

TEST(WorldModelPredictTest, SpeedIsCappedAndBackwardDashesPushBack) {
  World w;
  VecPosition pos(0, 0), vel(1.1, 0);
  w.wm.predictStateAfterDash(100, &pos, &vel, nullptr, 0, OBJECT_TEAMMATE_3);
  EXPECT_NEAR(pos.getX(), kPlayerSpeedMax, 1e-9);  // 1.1 + 0.6 is cut to the top speed
  EXPECT_NEAR(vel.getX(), kPlayerSpeedMax * kPlayerDecay, 1e-9);

  pos = VecPosition(0, 0);
  vel = VecPosition(0, 0);
  w.wm.predictStateAfterDash(-50, &pos, &vel, nullptr, 90, OBJECT_TEAMMATE_3);
  EXPECT_NEAR(pos.getX(), 0, 1e-9);
  EXPECT_NEAR(pos.getY(), -0.3, 1e-9);  // 50 * 0.006 pushed against the direction
}

// A dash without force adds (0 cos, 0 sin) to the velocity, a zero of either sign; the prediction
// skips that addition where it changes nothing, and must give the same bits where it does: a
// component of -0 becomes +0 when a +0 is added, and a direction that is not a number spoils all.
TEST(WorldModelPredictTest, DashWithoutForceKeepsTheSignedZeros) {
  World w;
  struct Case {
    VecPosition vel;
    AngDeg angDir;  // the body; the forceless dash adds along angDir + 180
  };
  const double dNaN = std::nan("");
  const Case cases[] = {
      {{-0.0, -0.0}, 0},     // adds (-0, +0) (cos 180 < 0, sin 180 a hair above 0): y becomes +0
      {{-0.0, -0.0}, 180},   // adds (+0, +0): both become +0
      {{-0.0, 0.3}, 90},     // adds (+0, -0): x becomes +0
      {{0.0, -0.0}, -90},    // adds (+0, +0): y becomes +0
      {{0.4, -0.2}, 37},     // nothing to change
      {{0.4, -0.2}, dNaN},   // no direction: the velocity is not a number either
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.vel.str() + " " + std::to_string(c.angDir));
    // The one-cycle model written out, with the zero added as the server's formula has it.
    VecPosition velExpected =
        c.vel + VecPosition::getVecPositionFromPolar(
                    0.0, VecPosition::normalizeAngle(c.angDir + 180));
    VecPosition posExpected = VecPosition(1, 1) + velExpected;
    velExpected *= kPlayerDecay;
    VecPosition pos(1, 1), vel = c.vel;
    w.wm.predictStateAfterDash(0.0, &pos, &vel, nullptr, c.angDir, OBJECT_TEAMMATE_3);
    for (auto [dGot, dWant] : {std::pair{vel.getX(), velExpected.getX()},
                               std::pair{vel.getY(), velExpected.getY()},
                               std::pair{pos.getX(), posExpected.getX()},
                               std::pair{pos.getY(), posExpected.getY()}}) {
      EXPECT_EQ(std::isnan(dGot), std::isnan(dWant));
      if (!std::isnan(dWant)) {
        EXPECT_EQ(dGot, dWant);
        EXPECT_EQ(std::signbit(dGot), std::signbit(dWant));
      }
    }
  }
}

TEST(WorldModelPredictTest, OneCommandOfEachKind) {
  struct Case {
    SoccerCommand soc;
    bool ok;
    VecPosition pos, vel;
    AngDeg angBody, angNeck;
  };
  // Start: at (1, 1) moving (0.5, 0), body 0, neck 10.
  const double dTurn = 60 / (1 + kInertia * 0.5);  // a turn at speed 0.5 is damped
  const Case cases[] = {
      {SoccerCommand(CMD_TURN, 60), true, {1.5, 1}, {0.2, 0}, dTurn, 10 + dTurn},
      {SoccerCommand(CMD_TURN, -179), true, {1.5, 1}, {0.2, 0}, -179 / 3.5, 10 - 179 / 3.5},
      {SoccerCommand(CMD_DASH, 50), true, {1.8, 1}, {0.32, 0}, 0, 10},
      {SoccerCommand(CMD_DASH, 0.0), true, {1.5, 1}, {0.2, 0}, 0, 10},
      {SoccerCommand(CMD_ILLEGAL), true, {1.50006, 1}, {0.200024, 0}, 0, 10},
      {SoccerCommand(CMD_KICK, 100, 0), true, {1.5, 1}, {0.2, 0}, 0, 10},
      {SoccerCommand(CMD_TURNNECK, 175), true, {1, 1}, {0.5, 0}, 0, -175},
      {SoccerCommand(CMD_MOVE, -20, 5), true, {-20, 5}, {0, 0}, 0, 10},
      {SoccerCommand(CMD_SAY, "hi"), false, {1, 1}, {0.5, 0}, 0, 10},
  };
  World w;
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.soc.commandType));
    VecPosition pos(1, 1), vel(0.5, 0);
    AngDeg angBody = 0, angNeck = 10;
    EXPECT_EQ(w.wm.predictStateAfterCommand(c.soc, &pos, &vel, &angBody, &angNeck,
                                            OBJECT_TEAMMATE_3),
              c.ok);
    EXPECT_NEAR(pos.getX(), c.pos.getX(), 1e-9);
    EXPECT_NEAR(pos.getY(), c.pos.getY(), 1e-9);
    EXPECT_NEAR(vel.getX(), c.vel.getX(), 1e-9);
    EXPECT_NEAR(vel.getY(), c.vel.getY(), 1e-9);
    EXPECT_NEAR(angBody, c.angBody, 1e-9);
    EXPECT_NEAR(angNeck, c.angNeck, 1e-9);
  }
}

// ------------------------------------------------------------------------------------- ball

TEST(WorldModelPredictTest, BallRollsWithDecay) {
  World w;
  w.setTime(3);
  const VecPosition posBall(-10, 4), velBall(1.6, -1.2);
  w.setBall(3, posBall, velBall);
  for (int n : {0, 1, 4, 25}) {
    SCOPED_TRACE(n);
    VecPosition pos = posBall, vel = velBall;
    VecPosition posPred = w.wm.predictPosAfterNrCycles(OBJECT_BALL, n, 0, &pos, &vel, true);
    VecPosition posRolled = rollBall(posBall, velBall, n);
    EXPECT_NEAR(posPred.getX(), posRolled.getX(), 1e-9);
    EXPECT_NEAR(posPred.getY(), posRolled.getY(), 1e-9);
    EXPECT_EQ(pos, posPred);  // written back
    EXPECT_NEAR(vel.getMagnitude(), 2.0 * std::pow(kBallDecay, n), 1e-9);
  }
  // A fractional count is a series of that length, between the whole cycles around it.
  double dFrac = w.wm.predictPosAfterNrCycles(OBJECT_BALL, 2.7).getDistanceTo(posBall);
  EXPECT_NEAR(dFrac, 2.0 * (1 - std::pow(kBallDecay, 2.7)) / (1 - kBallDecay), 1e-9);
}

TEST(WorldModelPredictTest, KickAddsToTheBallsVelocity) {
  World w;
  w.setTime(3);
  // The body sense tells the neck's angle to the body: straight ahead.
  w.wm.processNewAgentInfo(VQ_HIGH, VA_NORMAL, 4000, 1, 0, 0, 0, 0, 1, 0, VecPosition(0, 0));
  w.setPlayer(OBJECT_TEAMMATE_3, 3, VecPosition(0, 0), VecPosition(0, 0), 90);
  w.setBall(3, VecPosition(0, 0.6), VecPosition(0, 0));
  w.wm.setTimeLastSeeGlobalMessage(Time(3, 0));  // relative ball position for the kick rate
  // Ball straight ahead, 0.6 - 0.385 from the body: rate 0.027 (1 - 0.25 * 0.215 / 0.7).
  const double dRate = 0.027 * (1 - 0.25 * (0.6 - 0.385) / 0.7);
  VecPosition pos, vel;
  w.wm.predictBallInfoAfterCommand(SoccerCommand(CMD_KICK, 50.9, -90.7), &pos, &vel);
  // The power and angle are cut to whole numbers, as on the wire: 50 at body + (-90) = 0.
  EXPECT_NEAR(pos.getX(), 50 * dRate, 1e-9);
  EXPECT_NEAR(pos.getY(), 0.6, 1e-9);
  EXPECT_NEAR(vel.getX(), 50 * dRate * kBallDecay, 1e-9);
}

// ----------------------------------------------------------------------- cycles to get there

TEST(WorldModelPredictTest, CyclesForADistanceAgreeWithRunning) {
  World w;
  for (double dDist : {0.5, 1.5, 3.0, 10.0, 37.0}) {
    SCOPED_TRACE(dDist);
    // Full dashes along a line, counted until the kickable distance is reached.
    Body b;
    int iCycles = 0;
    while (dDist - b.pos.getX() > kKickable) {
      b.step(SoccerCommand(CMD_DASH, 100));
      iCycles++;
    }
    EXPECT_EQ(w.wm.predictNrCyclesForDistance(OBJECT_TEAMMATE_3, dDist, 0), iCycles);
  }
}

TEST(WorldModelPredictTest, PlayerOfATypeThatCannotMoveNeverArrives) {
  // A type whose every value is 0: no speed, no way there, no endless loop.
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm(&ss, &ps, nullptr);
  wm.setPlayerNumber(3);
  wm.setAgentObjectType(OBJECT_TEAMMATE_3);
  wm.processNewHeteroPlayer(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(wm.predictNrCyclesForDistance(OBJECT_OPPONENT_4, 10, 0), 100);
  EXPECT_GE(wm.predictNrCyclesToPoint(OBJECT_TEAMMATE_3, VecPosition(10, 0)), 100);
}

TEST(WorldModelPredictTest, AgentCyclesToAPointAreReachable) {
  struct Case { VecPosition posTo; AngDeg angBody; };
  const Case cases[] = {
      {{0.8, 0.5}, 0},    // already within the kickable distance: 0
      {{12, 0}, 0},       // straight ahead
      {{0, 9}, 0},        // to the side
      {{-15, -3}, 0},     // behind
      {{20, 20}, -120},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.posTo.str());
    World w;
    w.setTime(20);
    w.setPlayer(OBJECT_TEAMMATE_3, 20, VecPosition(0, 0), VecPosition(0, 0), c.angBody);
    int iCycles = w.wm.predictNrCyclesToPoint(OBJECT_TEAMMATE_3, c.posTo);
    // Replay the agent's own move commands with the server's model: it arrives in that count.
    Body b;
    b.angBody = c.angBody;
    int iReached = 0;
    while (b.pos.getDistanceTo(c.posTo) > kKickable && iReached < 100) {
      b.step(w.wm.predictCommandToMoveToPos(OBJECT_TEAMMATE_3, c.posTo, 1, 2.5, false, &b.pos,
                                            &b.vel, &b.angBody));
      iReached++;
    }
    EXPECT_EQ(iCycles, iReached);
    // And no player gets there faster than straight at top speed.
    EXPECT_GE(iCycles, std::ceil((c.posTo.getMagnitude() - kKickable) / kPlayerSpeedMax));
  }
}

TEST(WorldModelPredictTest, OtherPlayersCountFromTheirLastInformation) {
  struct Case { ObjectT o; int iSeen; int iExpected; };
  // Now is cycle 50; the player stands 2 behind the point, facing it: 2 dashes.
  const Case cases[] = {
      {OBJECT_OPPONENT_2, 48, 48 - 50 + 2},  // seen 2 cycles ago, already on its way
      {OBJECT_TEAMMATE_5, 47, 47 - 50 + 2},
      {OBJECT_OPPONENT_2, 40, -2 + 2},  // too old: assumed walking at 0.3, opponents 2 ahead
      {OBJECT_TEAMMATE_5, 40, 0 + 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.o);
    SCOPED_TRACE(c.iSeen);
    World w;
    w.setTime(50);
    w.setPlayer(c.o, c.iSeen, VecPosition(-2, 0), VecPosition(0, 0), 0);
    EXPECT_EQ(w.wm.predictNrCyclesToPoint(c.o, VecPosition(0, 0)), c.iExpected);
  }
}

TEST(WorldModelPredictTest, CyclesToAMovingBall) {
  World w;
  w.setTimeWithSee(30);
  w.setPlayer(OBJECT_TEAMMATE_3, 30, VecPosition(0, 0), VecPosition(0, 0), 0);
  w.setPlayer(OBJECT_OPPONENT_9, 30, VecPosition(-45, 0), VecPosition(0, 0), 0);
  const VecPosition posBall(8, -6), velBall(0, 1.5);
  w.setBall(30, posBall, velBall);
  EXPECT_EQ(w.wm.predictNrCyclesToObject(OBJECT_OPPONENT_9, OBJECT_BALL), 101);  // 53 apart
  EXPECT_EQ(w.wm.predictNrCyclesToObject(OBJECT_ILLEGAL, OBJECT_BALL), 101);

  int iCycles = w.wm.predictNrCyclesToObject(OBJECT_TEAMMATE_3, OBJECT_BALL);
  ASSERT_GT(iCycles, 0);
  ASSERT_LT(iCycles, 100);
  // The count is the agent's way to a point of the ball's path that it reaches no later than the
  // ball.
  bool bFound = false;
  for (int k = iCycles; k <= 30 && !bFound; k++)
    bFound = w.wm.predictNrCyclesToPoint(OBJECT_TEAMMATE_3, rollBall(posBall, velBall, k)) ==
             iCycles;
  EXPECT_TRUE(bFound);
}

// ---------------------------------------------------------------- one command towards a point

TEST(WorldModelPredictTest, TurnTowardsAPoint) {
  World w;
  w.setTime(5);
  w.setPlayer(OBJECT_TEAMMATE_3, 5, VecPosition(0, 0), VecPosition(0, 0), 0);
  // Ahead on the body line: no turn, the move is a dash.
  EXPECT_TRUE(
      w.wm.predictCommandTurnTowards(OBJECT_TEAMMATE_3, VecPosition(10, 0.3), 1, 2.5, false)
          .isIllegal());
  EXPECT_EQ(w.wm.predictCommandToMoveToPos(OBJECT_TEAMMATE_3, VecPosition(10, 0.3), 1).commandType,
            CMD_DASH);
  // To the side at standstill: one full turn.
  SoccerCommand soc =
      w.wm.predictCommandTurnTowards(OBJECT_TEAMMATE_3, VecPosition(0, 10), 1, 2.5, false);
  ASSERT_EQ(soc.commandType, CMD_TURN);
  EXPECT_NEAR(soc.dAngle, 90, 1e-9);
  // Moving fast, a turn of about 100 needs more than the largest argument: several turns are
  // simulated and only the first, largest one comes back.
  VecPosition pos(0, 0), vel(0.8, 0);
  AngDeg angBody = 0;
  soc = w.wm.predictCommandTurnTowards(OBJECT_TEAMMATE_3, VecPosition(-1.7, 10), 1, 2.5, false,
                                       &pos, &vel, &angBody);
  ASSERT_EQ(soc.commandType, CMD_TURN);
  EXPECT_NEAR(soc.dAngle, 180, 1e-9);
  // Moving backwards towards a point behind needs no turn.
  EXPECT_TRUE(w.wm.predictCommandTurnTowards(OBJECT_TEAMMATE_3, VecPosition(-5, 0), 1, 2.5, true)
                  .isIllegal());
}

TEST(WorldModelPredictTest, CollisionWhenTheBallIsInTheWay) {
  World w;
  w.setTime(5);
  w.setPlayer(OBJECT_TEAMMATE_3, 5, VecPosition(0, 0), VecPosition(0, 0), 0);
  w.setBall(5, VecPosition(0.9, 0), VecPosition(0, 0));
  EXPECT_TRUE(w.wm.isCollisionAfterCommand(SoccerCommand(CMD_DASH, 100)));   // runs into it
  EXPECT_FALSE(w.wm.isCollisionAfterCommand(SoccerCommand(CMD_DASH, -100)));  // backs away
}

// ------------------------------------------------------------------------------- interception

TEST(WorldModelPredictTest, AgentMeetsARollingBallWhereAndWhenPlanned) {
  struct Case { VecPosition posAgent; AngDeg angBody; VecPosition posBall, velBall; };
  const Case cases[] = {
      {{0, 0}, 90, {10, -8}, {0, 1.5}},     // across the agent's path
      {{-20, 10}, 0, {-5, 10}, {-1.2, 0}},  // straight at the agent
      {{30, -20}, 180, {20, -10}, {1.0, -0.6}},
  };
  int iCycle = 200;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.posBall.str());
    World w;
    iCycle += 100;  // the old interception point of an earlier case is long forgotten
    w.setTime(iCycle);
    w.setPlayer(OBJECT_TEAMMATE_3, iCycle, c.posAgent, VecPosition(0, 0), c.angBody);
    w.setBall(iCycle, c.posBall, c.velBall);
    int iPlanned = -1;
    VecPosition posPlanned;
    w.wm.predictCommandToInterceptBall(OBJECT_TEAMMATE_3, SoccerCommand(CMD_ILLEGAL), &iPlanned,
                                       &posPlanned);
    ASSERT_GE(iPlanned, 0);
    ASSERT_LT(iPlanned, 100);
    // The point lies on the ball's path at the planned cycle.
    VecPosition posRolled = rollBall(c.posBall, c.velBall, iPlanned);
    EXPECT_NEAR(posPlanned.getX(), posRolled.getX(), 1e-9);
    EXPECT_NEAR(posPlanned.getY(), posRolled.getY(), 1e-9);

    // Follow the plan cycle by cycle with the server's model, asking afresh each cycle.
    Body b;
    b.pos = c.posAgent;
    b.angBody = c.angBody;
    VecPosition posBall = c.posBall, velBall = c.velBall;
    int iReached = -1;
    for (int i = 0; i <= iPlanned; i++) {
      if (b.pos.getDistanceTo(posBall) < kKickable) {
        iReached = i;
        break;
      }
      w.setTime(iCycle + i);
      w.setPlayer(OBJECT_TEAMMATE_3, iCycle + i, b.pos, b.vel, b.angBody);
      w.setBall(iCycle + i, posBall, velBall);
      w.wm.setFeature(FEATURE_INTERCEPTION_POINT_BALL, Feature());  // a new cycle
      b.step(w.wm.predictCommandToInterceptBall(OBJECT_TEAMMATE_3, SoccerCommand(CMD_ILLEGAL)));
      posBall += velBall;
      velBall *= kBallDecay;
    }
    EXPECT_GE(iReached, 0) << "not at the ball after " << iPlanned << " cycles";
  }
}

TEST(WorldModelPredictTest, SecondCallInACycleUsesTheCachedPlan) {
  World w;  // the store's clocks at their start: the visual and body times agree
  w.setPlayer(OBJECT_TEAMMATE_3, -1, VecPosition(-30, -20), VecPosition(0, 0), 0);
  w.setBall(-1, VecPosition(-20, -25), VecPosition(0, 1));
  int iFirst = -1, iSecond = -1;
  VecPosition posFirst, posSecond;
  SoccerCommand soc1 = w.wm.predictCommandToInterceptBall(
      OBJECT_TEAMMATE_3, SoccerCommand(CMD_ILLEGAL), &iFirst, &posFirst);
  // Even a changed ball does not change the answer within the cycle.
  w.setBall(-1, VecPosition(-20, -25), VecPosition(1, 0));
  SoccerCommand soc2 = w.wm.predictCommandToInterceptBall(
      OBJECT_TEAMMATE_3, SoccerCommand(CMD_ILLEGAL), &iSecond, &posSecond);
  EXPECT_EQ(soc1.commandType, soc2.commandType);
  EXPECT_DOUBLE_EQ(soc1.dAngle, soc2.dAngle);
  EXPECT_DOUBLE_EQ(soc1.dPower, soc2.dPower);
  EXPECT_EQ(iFirst, iSecond);
}

TEST(WorldModelPredictTest, InterceptionCommandChoices) {
  struct Case {
    const char *what;
    VecPosition velAgent, posBall, velBall;
    SoccerCommand socClose;
    CommandT expected;
    int iCycles;
  };
  const Case cases[] = {
      {"close ball, caller's command", {0, 0}, {1.5, 0}, {0, 0}, SoccerCommand(CMD_KICK, 10, 0),
       CMD_KICK, 1},
      {"close ball, no caller's command", {0, 0}, {1.5, 0}, {0, 0}, SoccerCommand(CMD_ILLEGAL),
       CMD_DASH, 1},
      {"already at the ball", {0, 0}, {0.4, 0}, {0, 0}, SoccerCommand(CMD_ILLEGAL), CMD_ILLEGAL,
       0},
      // Out over the goal line before anyone gets there: no cycle found.
      {"leaves the field", {0, 0}, {45, 0.5}, {2.5, 0}, SoccerCommand(CMD_ILLEGAL), CMD_DASH, 100},
  };
  int iCycle = 1000;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    iCycle += 100;
    w.setTime(iCycle);
    w.setPlayer(OBJECT_TEAMMATE_3, iCycle, VecPosition(0, 0), c.velAgent, 0);
    w.setBall(iCycle, c.posBall, c.velBall);
    int iCycles = -1;
    SoccerCommand soc = w.wm.predictCommandToInterceptBall(OBJECT_TEAMMATE_3, c.socClose,
                                                           &iCycles);
    EXPECT_EQ(soc.commandType, c.expected);
    EXPECT_EQ(iCycles, c.iCycles);
  }
}

// The planner keeps to the point it chose a cycle ago while the ball still passes there, even
// when the agent, come nearer the ball's path, could now meet it earlier; a point chosen longer
// ago than two cycles is forgotten and the first reachable cycle is taken.
TEST(WorldModelPredictTest, InterceptionKeepsToItsOldPoint) {
  struct Case {
    const char *strName;
    int iCyclesBetween;  // from the first plan to the second
    bool bOldPoint;
  };
  const Case cases[] = {
      {"next cycle", 1, true},
      {"two cycles later", 2, true},
      {"three cycles later", 3, false},
  };
  const VecPosition posBall0(10, -8), velBall0(0, 1.5);
  int iCycle = 5000;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    World w;
    iCycle += 100;
    w.setTime(iCycle);
    w.setPlayer(OBJECT_TEAMMATE_3, iCycle, VecPosition(0, 0), VecPosition(0, 0), 90);
    w.setBall(iCycle, posBall0, velBall0);
    int iFirst = -1;
    VecPosition posFirst;
    w.wm.predictCommandToInterceptBall(OBJECT_TEAMMATE_3, SoccerCommand(CMD_ILLEGAL), &iFirst,
                                       &posFirst);
    // Later, the ball rolled on and the agent nearer its path.
    const int iNow = iCycle + c.iCyclesBetween;
    VecPosition velBall = velBall0;
    for (int i = 0; i < c.iCyclesBetween; i++) velBall *= kBallDecay;
    w.setTime(iNow);
    w.setPlayer(OBJECT_TEAMMATE_3, iNow, VecPosition(6, 0), VecPosition(0, 0), 0);
    w.setBall(iNow, rollBall(posBall0, velBall0, c.iCyclesBetween), velBall);
    w.wm.setFeature(FEATURE_INTERCEPTION_POINT_BALL, Feature());
    int iSecond = -1;
    VecPosition posSecond;
    w.wm.predictCommandToInterceptBall(OBJECT_TEAMMATE_3, SoccerCommand(CMD_ILLEGAL), &iSecond,
                                       &posSecond);
    ASSERT_GT(iFirst, 8);
    if (c.bOldPoint) {
      EXPECT_EQ(iSecond, iFirst - c.iCyclesBetween);
      EXPECT_NEAR(posSecond.getDistanceTo(posFirst), 0.0, 1e-9);
    } else {
      EXPECT_LT(iSecond, iFirst - c.iCyclesBetween - 3);
    }
  }
}
