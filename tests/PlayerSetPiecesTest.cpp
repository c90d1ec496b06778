// Set pieces on a placed world: the penalty shoot-out's taker, places and goalkeeper, the
// goalkeeper's distribution after a catch and at a goal kick, and the dead-ball spot.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ActHandler.h"
#include "Random.h"
#include "support/DecisionWorld.h"
#include "support/Process.h"
#include "support/Scenario.h"
#include "support/ScenarioSkills.h"

namespace {

// The shoot-out uses the right goal, as the real server's; the ball lies 42.5 m in front of it.
struct PenaltyWorld : DecisionWorld {
  explicit PenaltyWorld(int iNumber, SideT side = SIDE_LEFT) : DecisionWorld(iNumber, side) {
    // The real server's shoot-out
    ss.setPenDistX(42.5);
    ss.setPenAllowMultKicks(true);
    ss.setPenMaxGoalieDistX(14);
    wm.setSidePenalty(SIDE_RIGHT);
  }
  // Runs the routine in play mode pm and returns the body command it queued.
  SoccerCommand run(PlayModeT pm) {
    act.emptyQueue();
    wm.setPlayMode(pm);
    player->performPenalty();
    return act.getPrimaryCommand();
  }
  bool queued(CommandT c) {
    for (int i = 0; i < act.getNrOfOtherCommands(); i++)
      if (act.getOtherCommand(i).commandType == c) return true;
    return act.getPrimaryCommand().commandType == c;
  }
};

// The shoot-out modes alternate as the server calls them; the routine remembers the mode of its
// previous call, so every run starts after a mode that is no set-up.
void forgetPreviousPenaltyMode(PenaltyWorld &w) { w.run(PM_PENALTY_TAKEN_RIGHT); }

}  // namespace

// ==================================================================================== shoot-out

TEST(PlayerSetPiecesTest, PenaltyTakerByShirtNumberInTurn) {
  struct Case {
    int iNumber;
    std::vector<int> kicks;  // our kicks (from 1) that this agent takes, of the first twelve
  };
  const Case cases[] = {
      {11, {1, 12}},
      {10, {2}},
      {2, {10}},
      {1, {11}},  // the goalkeeper kicks last of all
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.iNumber);
    PenaltyWorld w(c.iNumber);
    w.placeAgent(VecPosition(9.5, 0));
    w.place(OBJECT_BALL, VecPosition(10, 0));
    forgetPreviousPenaltyMode(w);
    // Never having seen our set-up, nobody is the taker.
    EXPECT_NE(w.run(PM_PENALTY_READY_LEFT).commandType, CMD_KICK);
    std::vector<int> kicks;
    for (int k = 1; k <= 12; k++) {
      w.run(PM_PENALTY_SETUP_LEFT);
      w.run(PM_PENALTY_SETUP_LEFT);  // one set-up counts once, however many cycles it lasts
      if (w.run(PM_PENALTY_READY_LEFT).commandType == CMD_KICK) kicks.push_back(k);
      w.run(PM_PENALTY_TAKEN_LEFT);
      // Their kick in between counts nothing.
      w.run(PM_PENALTY_SETUP_RIGHT);
      w.run(PM_PENALTY_READY_RIGHT);
    }
    EXPECT_EQ(kicks, c.kicks);
  }
}

TEST(PlayerSetPiecesTest, PenaltyKickGoesJustInsideAPost) {
  // A shot from a mark in range, or from the far mark when only one touch is allowed. Both teams
  // shoot at the right goal: at x = 52.5 for the left team, at -52.5 in the right team's own
  // coordinates.
  struct Case {
    double dMarkX;  // in the left team's coordinates
    bool bMultKicks;
  };
  for (const Case &c : {Case{10, false}, Case{41.5, false}, Case{38, true}})
    for (SideT side : {SIDE_LEFT, SIDE_RIGHT}) {
      SCOPED_TRACE(testing::Message() << "mark " << c.dMarkX << " side " << side);
      const double dSide = side == SIDE_LEFT ? 1 : -1;
      PenaltyWorld w(11, side);
      w.ss.setPenAllowMultKicks(c.bMultKicks);
      Random::reset();
      int iLeftPost = 0, iRightPost = 0;
      for (int i = 0; i < 20; i++) {
        const VecPosition posBall(c.dMarkX * dSide, 0);
        // The ball touching the body straight ahead: one kick gives it full speed.
        w.placeAgent(posBall - VecPosition(0.4 * dSide, 0), side == SIDE_LEFT ? 0 : 180);
        w.place(OBJECT_BALL, posBall);
        const PlayModeT pmReady =
            side == SIDE_LEFT ? PM_PENALTY_READY_LEFT : PM_PENALTY_READY_RIGHT;
        const PlayModeT pmSetup =
            side == SIDE_LEFT ? PM_PENALTY_SETUP_LEFT : PM_PENALTY_SETUP_RIGHT;
        forgetPreviousPenaltyMode(w);
        if (i == 0) w.run(pmSetup);  // the first set-up makes number 11 the taker
        const SoccerCommand soc = w.run(pmReady);
        ASSERT_EQ(soc.commandType, CMD_KICK);
        VecPosition vel;
        w.wm.predictBallInfoAfterCommand(soc, nullptr, &vel);
        EXPECT_GT(vel.getMagnitude(), 2.5);
        // Where the ball crosses the goal line.
        const double dY =
            posBall.getY() + vel.getY() / vel.getX() * (52.5 * dSide - posBall.getX());
        ASSERT_NEAR(std::fabs(dY), 5.9, 1.0) << dY;  // the kick direction is sent in whole degrees
        (dY > 0 ? iRightPost : iLeftPost)++;
      }
      // Each post with even chance: both are chosen in twenty kicks.
      EXPECT_GT(iLeftPost, 2);
      EXPECT_GT(iRightPost, 2);
    }
}

// From the real server's mark, 42.5 m out, with several touches allowed, a shot arrives slow and is
// saved: the taker dribbles at the goal, and shoots once in range or once the goalkeeper comes
// near, at the post on the far side of him.
TEST(PlayerSetPiecesTest, PenaltyTakerDribblesFromAFarMarkAndShootsPastTheKeeper) {
  struct Case {
    double dBallX;
    VecPosition posKeeper;  // (0, 0): not seen
    double dShotY;          // 0: a dribble touch towards the goal
  };
  const Case cases[] = {
      {10, VecPosition(0, 0), 0},
      {10, VecPosition(50, 1), 0},       // the keeper far away on his line
      {30, VecPosition(36, 1.5), -5.9},  // the keeper near, a little to the right: left post
      {30, VecPosition(36, -1.5), 5.9},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "ball x " << c.dBallX << " keeper " << c.posKeeper);
    PenaltyWorld w(11);
    const VecPosition posBall(c.dBallX, 0);
    w.placeAgent(posBall - VecPosition(0.4, 0), 0);
    w.place(OBJECT_BALL, posBall);
    if (c.posKeeper.getX() != 0) w.place(OBJECT_OPPONENT_1, c.posKeeper);
    forgetPreviousPenaltyMode(w);
    w.run(PM_PENALTY_SETUP_LEFT);
    const SoccerCommand soc = w.run(PM_PENALTY_TAKEN_LEFT);
    ASSERT_EQ(soc.commandType, CMD_KICK);
    VecPosition vel;
    w.wm.predictBallInfoAfterCommand(soc, nullptr, &vel);
    const double dY = vel.getY() / vel.getX() * (52.5 - posBall.getX());
    if (c.dShotY == 0) {
      EXPECT_LT(vel.getMagnitude(), 1.5);  // a touch the taker can run after
      EXPECT_NEAR(dY, 0, 1.0);
    } else {
      EXPECT_GT(vel.getMagnitude(), 2.5);
      EXPECT_NEAR(dY, c.dShotY, 1.0);
    }
  }
}

TEST(PlayerSetPiecesTest, WaitingPlayersStandOnACircleAroundTheCentreSpot) {
  struct Case {
    int iNumber;
    SideT side;
    VecPosition posSpot;
  };
  const Case cases[] = {
      {5, SIDE_LEFT, VecPosition(-4.330, 2.5)},  // 150 degrees
      {11, SIDE_LEFT, VecPosition(0, -5)},       // 270, that is -90
      {5, SIDE_RIGHT, VecPosition(-4.330, -2.5)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.iNumber);
    PenaltyWorld w(c.iNumber, c.side);
    const VecPosition posMark(c.side == SIDE_LEFT ? 10 : -10, 0);
    w.place(OBJECT_BALL, posMark);
    // On its spot the player turns to face the mark.
    w.placeAgent(c.posSpot, 90);
    SoccerCommand soc = w.run(PM_PENALTY_SETUP_RIGHT);
    ASSERT_EQ(soc.commandType, CMD_TURN);
    VecPosition pos = c.posSpot, vel;
    AngDeg angBody = 90, angNeck = 90;
    w.wm.predictAgentStateAfterCommand(soc, &pos, &vel, &angBody, &angNeck, nullptr);
    EXPECT_NEAR(VecPosition::normalizeAngle(angBody - (posMark - c.posSpot).getDirection()), 0, 1);
    // Two metres short of it, facing it, it runs there.
    const AngDeg angToSpot = c.posSpot.getDirection();
    w.placeAgent(c.posSpot - VecPosition::getVecPositionFromPolar(2, angToSpot), angToSpot);
    EXPECT_EQ(w.run(PM_PENALTY_SETUP_RIGHT).commandType, CMD_DASH);
  }
}

// A goalkeeper who only watches can never save: once their kick is taken he saves, whether or
// not the taker may play the ball again.
TEST(PlayerSetPiecesTest, GoalkeeperSavesTheirKick) {
  struct Case {
    const char *strName;
    bool bMultKicks;
    PlayModeT pm;
    VecPosition posKeeper;
    CommandT cmd;
  };
  const VecPosition posGoalPoint(50.5, 0);
  const Case cases[] = {
      {"taken, several kicks allowed", true, PM_PENALTY_TAKEN_RIGHT, posGoalPoint, CMD_CATCH},
      {"taken, one kick", false, PM_PENALTY_TAKEN_RIGHT, posGoalPoint, CMD_CATCH},
      {"ready, several kicks: waits facing the field", true, PM_PENALTY_READY_RIGHT, posGoalPoint,
       CMD_TURN},
      {"set-up, several kicks: goes to his point", true, PM_PENALTY_SETUP_RIGHT,
       VecPosition(45, 0), CMD_DASH},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PenaltyWorld w(1);
    w.ss.setPenAllowMultKicks(c.bMultKicks);
    w.placeAgent(c.posKeeper, 0);
    w.place(OBJECT_BALL, c.posKeeper - VecPosition(1, 0));  // within his catching reach
    EXPECT_EQ(w.run(c.pm).commandType, c.cmd);
    EXPECT_TRUE(w.queued(CMD_CHANGEVIEW));  // the narrow view sees the kick sharper
  }
}

// Beyond the server's distance from his line (14 m) the keeper gives the goal away: he goes for
// the ball only while he keeps a metre inside it.
TEST(PlayerSetPiecesTest, GoalkeeperStaysWithinTheDistanceFromHisLine) {
  struct Case {
    double dKeeperX;
    CommandT cmd;
  };
  const Case cases[] = {
      {46.0, CMD_DASH},  // 6.5 m out: he runs at the ball
      {39.6, CMD_TURN},  // 12.9 m out: a step at the ball would take him past 13 m
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dKeeperX);
    PenaltyWorld w(1);
    w.placeAgent(VecPosition(c.dKeeperX, 0), 180);
    w.ball(VecPosition(30, 0), VecPosition(0.6, 0));  // a slow ball in the penalty area
    const SoccerCommand soc = w.run(PM_PENALTY_TAKEN_RIGHT);
    EXPECT_EQ(soc.commandType, c.cmd);
    EXPECT_LT(52.5 - w.wm.predictAgentPosAfterCommand(soc).getX(), 13.0);
  }
}

TEST(PlayerSetPiecesTest, TiredPlayersDoNotRunInAShootOut) {
  // Dash power 0 below recover_dec_thr * stamina_max + 500 = 1700.
  struct Case {
    double dStamina;
    bool bStill;
  };
  const Case cases[] = {{1690, true}, {1710, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dStamina);
    PenaltyWorld w(5);
    w.place(OBJECT_BALL, VecPosition(10, 0));
    w.placeAgent(VecPosition(-4.33, 12.5), -90);  // 10 m from its spot, facing it
    w.wm.getAgentObject().setStamina(Stamina(c.dStamina, 1, 1));
    const SoccerCommand soc = w.run(PM_PENALTY_SETUP_RIGHT);
    ASSERT_EQ(soc.commandType, CMD_DASH);
    EXPECT_EQ(soc.dPower == 0, c.bStill) << soc.dPower;
  }
}

// ============================================================================ the goalkeeper's ball

namespace {

// Our goalkeeper holds the ball at (-50, 0) facing up the field's side (90 degrees, so that a
// position relative to his neck differs from the global one), t cycles after his catch.
struct KeeperWorld : DecisionWorld {
  KeeperWorld() : DecisionWorld(1, SIDE_LEFT, PM_FREE_KICK_LEFT) {
    placeAgent(VecPosition(-50, 0), 90);
    place(OBJECT_BALL, VecPosition(-50, 0.4));  // touching the body: one kick gives full speed
  }
  SoccerCommand chuteLivre(int t, VecPosition posCircle) {
    act.emptyQueue();
    wm.setTimeLastCatch(wm.getTimeLastSenseMessage() - t);
    return player->escolhaCompanheiroChuteLivre(Circle(posCircle, 15), VecPosition(-50, 0));
  }
};

}  // namespace

TEST(PlayerSetPiecesTest, FreeKickAfterACatchMovesAndPlaysAtItsCycles) {
  struct Case {
    const char *strName;
    VecPosition posMate;               // team-mate 7; none when x is 0
    std::vector<VecPosition> posOpps;  // opponents 2, 3, ...
    VecPosition posCircle;
    VecPosition posMove;  // the move at t = 26
    bool bTurnAt30;
  };
  const Case cases[] = {
      // Marked (opponent 1.9 m away), more opponents on the negative wing: the positive wing.
      {"marked, crowded left", VecPosition(-25, 10),
       {VecPosition(-25, 11.9), VecPosition(-28, -18), VecPosition(-30, -16)},
       VecPosition(-28, 18), VecPosition(-41, 16), false},
      {"marked, level counts", VecPosition(-25, 10),
       {VecPosition(-25, 11.9), VecPosition(-28, -18)}, VecPosition(-28, 18),
       VecPosition(-41, -16), false},
      // Free: level with the receiver on the field, whatever the keeper's neck.
      {"free", VecPosition(-25, 7.3), {VecPosition(10, 0)}, VecPosition(-28, 18),
       VecPosition(-41, 7.3), true},
      {"free, far wing", VecPosition(-28, -30), {VecPosition(10, 0)}, VecPosition(-28, -18),
       VecPosition(-41, -16), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    KeeperWorld w;
    w.place(OBJECT_TEAMMATE_7, c.posMate);
    for (std::size_t i = 0; i < c.posOpps.size(); i++)
      w.place(SoccerTypes::getOpponentObjectFromIndex(static_cast<int>(i) + 1), c.posOpps[i]);

    for (int t : {24, 25, 27, 29}) {
      EXPECT_TRUE(w.chuteLivre(t, c.posCircle).isIllegal()) << t;
      EXPECT_TRUE(w.act.isQueueEmpty()) << t;
    }
    const SoccerCommand socMove = w.chuteLivre(26, c.posCircle);
    ASSERT_EQ(socMove.commandType, CMD_MOVE);
    EXPECT_NEAR(socMove.dX, c.posMove.getX(), 1e-6);
    EXPECT_NEAR(socMove.dY, c.posMove.getY(), 1e-6);
    EXPECT_EQ(w.act.getPrimaryCommand().commandType, CMD_MOVE);

    // The keeper faces across the field: the free receiver's keeper turns up the field.
    EXPECT_EQ(w.chuteLivre(30, c.posCircle).commandType, c.bTurnAt30 ? CMD_TURN : CMD_ILLEGAL);
    // The marked receiver's ball goes to the corner region from t = 31, the free one's from 34.
    EXPECT_EQ(w.chuteLivre(31, c.posCircle).commandType, c.bTurnAt30 ? CMD_ILLEGAL : CMD_KICK);
    EXPECT_EQ(w.chuteLivre(34, c.posCircle).commandType, CMD_KICK);
    EXPECT_EQ(w.act.getPrimaryCommand().commandType, CMD_KICK);
  }
}

TEST(PlayerSetPiecesTest, GoalkeeperWithoutAReceiverClearsTheBall) {
  struct Case {
    const char *strName;
    ObjectT objMate;
    VecPosition posMate;
  };
  const Case cases[] = {
      {"nobody near the region", OBJECT_ILLEGAL, VecPosition()},
      {"only players seen long ago", OBJECT_TEAMMATE_7, VecPosition(-25, 10)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    KeeperWorld w;
    if (c.objMate != OBJECT_ILLEGAL) w.place(c.objMate, c.posMate, 30);
    EXPECT_TRUE(w.chuteLivre(26, VecPosition(-28, 18)).isIllegal());
    const SoccerCommand soc = w.chuteLivre(34, VecPosition(-28, 18));
    ASSERT_EQ(soc.commandType, CMD_KICK);
    EXPECT_EQ(w.act.getPrimaryCommand().commandType, CMD_KICK);
    // Out of the area: away from the goal, not along the goal line.
    VecPosition vel;
    w.wm.predictBallInfoAfterCommand(soc, nullptr, &vel);
    EXPECT_GT(vel.getX(), 0.5) << vel.getX() << " " << vel.getY();
  }
}

TEST(PlayerSetPiecesTest, GoalKickPassesForwardOrClears) {
  struct Case {
    const char *strName;
    VecPosition posMate;
    bool bPass;  // the ball goes straight to the team-mate
  };
  const Case cases[] = {
      {"receiver ahead", VecPosition(-30, 10), true},
      {"receiver level with the keeper", VecPosition(-44, 8), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    DecisionWorld w(1, SIDE_LEFT, PM_GOAL_KICK_LEFT);
    const VecPosition posKeeper(-44, 0);
    w.placeAgent(posKeeper, 0);
    w.place(OBJECT_BALL, posKeeper + VecPosition(0.4, 0));
    w.place(OBJECT_TEAMMATE_7, c.posMate);
    w.place(OBJECT_OPPONENT_9, VecPosition(10, -20));
    const SoccerCommand soc =
        w.player->escolhaCompanheiroTiroDeMeta(Circle(c.posMate, 15), posKeeper);
    ASSERT_EQ(soc.commandType, CMD_KICK);
    EXPECT_EQ(w.act.getPrimaryCommand().commandType, CMD_KICK);
    VecPosition vel;
    w.wm.predictBallInfoAfterCommand(soc, nullptr, &vel);
    const AngDeg angOff = VecPosition::normalizeAngle(
        vel.getDirection() - (c.posMate - posKeeper - VecPosition(0.4, 0)).getDirection());
    EXPECT_EQ(std::fabs(angOff) < 5, c.bPass) << angOff;
  }
}

// ============================================================================ the restart's kick

// The taker's one kick at our restart leaves the ball beyond his own reach, with room for the
// kick's noise (a tenth of a metre at the least): a ball still in reach, or on its edge, would
// be his again, and a second touch is a free-kick fault. A pass too soft for that goes faster
// along its line. Each case's wanted speed alone would leave the ball just past the reach.
TEST(PlayerSetPiecesTest, TheTakersKickLeavesTheBallBeyondHisReach) {
  struct Case {
    const char *strName;
    PlayModeT pm;
    int iNumber;
    VecPosition posBallRel;  // from the taker, who faces +x (0 degrees)
    AngDeg angPass;
    double dSpeed;  // the pass's wanted speed
    double dKickableMargin;
  };
  const Case cases[] = {
      {"free kick, ball ahead", PM_FREE_KICK_LEFT, 9, {0.5, 0}, 0, 0.6, 0.7},
      {"kick-in, ball ahead", PM_KICK_IN_LEFT, 9, {0.5, 0}, 0, 0.65, 0.7},
      {"corner, ball beside", PM_CORNER_KICK_LEFT, 9, {0, 0.5}, 0, 0.7, 0.7},
      {"goal kick, a soft pass", PM_GOAL_KICK_LEFT, 1, {0.5, 0}, 0, 0.3, 0.7},
      {"kick-off, a pass sideways", PM_KICK_OFF_LEFT, 9, {0.6, 0}, 90, 0.5, 0.7},
      // The reach of the largest player type: his own reach counts.
      {"free kick, largest reach", PM_FREE_KICK_LEFT, 9, {0.5, 0}, 0, 0.76, 0.8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    DecisionWorld w(c.iNumber, SIDE_LEFT, c.pm);
    w.ss.setKickableMargin(c.dKickableMargin);
    const VecPosition posAgent = c.pm == PM_KICK_OFF_LEFT ? VecPosition(-0.6, 0) : VecPosition(-10, 5);
    w.placeAgent(posAgent, 0);
    w.place(OBJECT_BALL, posAgent + c.posBallRel);
    const SoccerCommand soc =
        w.player->kickOnceFromDeadBall(VecPosition::getVecPositionFromPolar(c.dSpeed, c.angPass));
    ASSERT_EQ(soc.commandType, CMD_KICK);
    VecPosition posBall, velBall;
    w.wm.predictBallInfoAfterCommand(soc, &posBall, &velBall);
    const double dReach = w.ss.getMaximalKickDist();
    EXPECT_GT(posBall.getDistanceTo(w.wm.predictAgentPosAfterCommand(soc)), dReach + 0.1);
    // Along the pass's line, not merely anywhere out of reach.
    EXPECT_NEAR(VecPosition::normalizeAngle(velBall.getDirection() - c.angPass), 0, 3.0);
  }
}

// ================================================================================ dead-ball spot

TEST(PlayerSetPiecesTest, DeadBallSpot) {
  struct Case {
    const char *strName;
    PlayModeT pm;
    VecPosition posBall;
    VecPosition posAgent;
    VecPosition posOpp;  // opponent 4, when x is not 0
    VecPosition posSpot;
  };
  const VecPosition posUnknown(UnknownDoubleValue, UnknownDoubleValue);
  const VecPosition none(0, 0);
  const Case cases[] = {
      {"kick-in", PM_KICK_IN_LEFT, VecPosition(10, 34), VecPosition(9, 33), none,
       VecPosition(8.5, 35.5)},
      {"corner", PM_CORNER_KICK_LEFT, VecPosition(52.5, -34), VecPosition(53, -33), none,
       VecPosition(54, -35.5)},
      {"free kick", PM_FREE_KICK_LEFT, VecPosition(0, 10), VecPosition(1, 9), none,
       VecPosition(-1.5, 10)},
      {"their offside", PM_OFFSIDE_RIGHT, VecPosition(0, 10), VecPosition(1, 9), none,
       VecPosition(-1.5, 10)},
      {"their free kick", PM_FREE_KICK_RIGHT, VecPosition(0, 10), VecPosition(1, 9), none,
       posUnknown},
      {"play on", PM_PLAY_ON, VecPosition(0, 10), VecPosition(1, 9), none, posUnknown},
      // A player close by in the ball's direction: five metres further back.
      {"player in the way", PM_FREE_KICK_LEFT, VecPosition(0, 10), VecPosition(1, 9),
       VecPosition(0.5, 9.5), VecPosition(-6.5, 10)},
      // The spot on the agent's line to the ball: a metre to the side of the ball instead.
      {"spot behind the ball", PM_FREE_KICK_LEFT, VecPosition(0, 0), VecPosition(-10, 0), none,
       VecPosition(0, -1)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    DecisionWorld w(3, SIDE_LEFT, c.pm);
    w.placeAgent(c.posAgent);
    w.place(OBJECT_BALL, c.posBall);
    if (c.posOpp.getX() != 0) w.place(OBJECT_OPPONENT_4, c.posOpp);
    const VecPosition pos = w.player->getDeadBallPosition();
    EXPECT_NEAR(pos.getX(), c.posSpot.getX(), 1e-6);
    EXPECT_NEAR(pos.getY(), c.posSpot.getY(), 1e-6);
  }
}

// ============================================================================ on the simulator

namespace {

// The dead-ball routine of a field player, every cycle; it queues its commands itself.
SoccerCommand deadBall(ScenarioAgent &a) {
  a.player->bolaParada(a.wm->getAgentGlobalPosition(), a.wm->getBallPos());
  return SoccerCommand(CMD_ILLEGAL);
}

// The first logged cycle in which player iUnum of the left team kicked; -1 when it never did.
int firstKick(const std::vector<LogCycle> &log, int iUnum) {
  for (const LogCycle &c : log) {
    const LogPlayer *p = c.player('l', iUnum);
    if (p != nullptr && p->count("kick") > 0) return c.iCycle;
  }
  return -1;
}

}  // namespace

// Our dead balls: the team-mate who gets to the ball first plays it, the others keep their
// places; the restart is over once the ball has been played. (At a corner nobody stands ahead of
// the taker, so the safe forward pass is a clearance, which may well leave the field.)
TEST(PlayerSetPiecesTest, OurDeadBallsAreTaken) {
  struct Case {
    const char *strName;
    const char *strMode;
    const char *strSetup;  // the two left agents are players 1 and 2
    int iWithin;           // cycles in which player 1 plays the ball
  };
  const Case cases[] = {
      {"kick-off", "kick_off_l",
       "0 ball 0 0\n0 player l 1 -0.6 0.3 0 0 0\n0 player l 2 -12 -8 0 0 0\n", 5},
      // The taker may first step to where its one kick gets the ball clear of it, and kicks only
      // once the ball is surely within reach.
      {"free kick, the fastest goes", "free_kick_l",
       "0 ball 10 10\n0 player l 1 3 6 0 0 90\n0 player l 2 -8 24 0 0 0\n", 25},
      {"kick-in", "kick_in_l", "0 ball 20 -34\n0 player l 1 14 -27 0 0 0\n0 player l 2 0 -5 0 0 0\n",
       25},
      {"corner", "corner_kick_l",
       "0 ball 52.4 33.9\n0 player l 1 46 28 0 0 40\n0 player l 2 30 5 0 0 0\n", 25},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    const std::string strMode = c.strMode;
    SimScenario sim("0 play_mode " + strMode + "\n" + c.strSetup);
    ASSERT_TRUE(sim.ok());
    sim.addAgent(9).setSkill(deadBall);
    sim.addAgent(7).setSkill(deadBall);
    sim.run(c.iWithin + 10, [&](const LogCycle &l) { return l.strMode != strMode; });
    const std::vector<LogCycle> &log = sim.finish();
    ASSERT_FALSE(log.empty());
    const int iStart = log.front().iCycle;
    const int iKick = firstKick(log, 1);
    ASSERT_GE(iKick, 0) << "player 1 never kicked";
    EXPECT_LE(iKick - iStart, c.iWithin);
    const int iOther = firstKick(log, 2);
    EXPECT_TRUE(iOther < 0 || iOther > iKick) << "player 2 kicked first, at " << iOther;
    EXPECT_NE(log.back().strMode, strMode);  // the ball has been played
  }
}

namespace {

// A team-mate that stands where the scenario put it.
// The goalkeeper's part around a catch: catch the ball in reach in play, then, holding it in our
// free kick, the distribution towards the region around (-28, 18) from 24 cycles after the catch.
SoccerCommand keeperAfterCatch(ScenarioAgent &a) {
  WorldModel &wm = *a.wm;
  if (wm.getPlayMode() == PM_PLAY_ON)
    return wm.isBallCatchable() ? a.player->catchBall() : SoccerCommand(CMD_ILLEGAL);
  if (wm.isFreeKickUs() && wm.getTimeSinceLastCatch() > 23)
    a.player->escolhaCompanheiroChuteLivre(Circle(VecPosition(-28, 18), 15),
                                           wm.getAgentGlobalPosition());
  return SoccerCommand(CMD_ILLEGAL);
}

// At our goal kick: find the ball, go to it, then the pass or clearance.
SoccerCommand keeperGoalKick(ScenarioAgent &a) {
  WorldModel &wm = *a.wm;
  if (wm.getConfidence(OBJECT_BALL) < a.ps.getBallConfThr()) return a.player->searchBall();
  if (!wm.isBallKickable()) return a.player->intercept(true);
  a.player->escolhaCompanheiroTiroDeMeta(Circle(VecPosition(-28, 18), 15),
                                         wm.getAgentGlobalPosition());
  return SoccerCommand(CMD_ILLEGAL);
}

}  // namespace

// After a catch the goalkeeper waits, moves to his line level with the free receiver 26 cycles
// after the catch, turns up the field at 30 and plays the ball to the receiver from 34 on.
TEST(PlayerSetPiecesTest, GoalkeeperAfterACatchMovesAndDistributes) {
  const VecPosition posMate(-25, 7.3);
  SimScenario sim("0 play_mode play_on\n0 ball -42 0.3 -1.0 0\n0 player l 1 -50 0 0 0 0\n"
                  "0 player l 2 -25 7.3 0 0 180\n");
  ASSERT_TRUE(sim.ok());
  sim.addAgent(1).setSkill(keeperAfterCatch);
  sim.addAgent(7).setSkill(standStill);
  sim.run(90, [&](const LogCycle &c) {
    return c.strMode == "play_on" && c.posBall.getDistanceTo(posMate) < 2.0;
  });
  const std::vector<LogCycle> &log = sim.finish();

  int iCatch = -1, iMove = -1, iKick = -1;
  double dClosest = 1000;  // the ball's closest approach to the receiver after the kick
  for (const LogCycle &c : log) {
    const LogPlayer *keeper = c.player('l', 1);
    if (keeper == nullptr) continue;
    if (iCatch < 0 && c.strMode == "free_kick_l") iCatch = c.iCycle;
    if (iMove < 0 && keeper->count("move") > 0) iMove = c.iCycle;
    if (iKick < 0 && keeper->count("kick") > 0) iKick = c.iCycle;
    if (iKick >= 0) dClosest = std::min(dClosest, c.posBall.getDistanceTo(posMate));
  }
  ASSERT_GE(iCatch, 0) << "no catch";
  // The clock of the catch is that of the referee's message, one cycle before the free kick.
  EXPECT_NEAR(iMove - iCatch, 26, 1);
  EXPECT_NEAR(iKick - iCatch, 34, 1);
  for (const LogCycle &c : log)
    if (c.iCycle == iKick) {
      EXPECT_NEAR(c.player('l', 1)->pos.getX(), -41, 0.5);
      EXPECT_NEAR(c.player('l', 1)->pos.getY(), 7.3, 1.5);  // as the keeper believes the receiver
    }
  EXPECT_LT(dClosest, 2.0) << "the ball never reached the receiver";
}

TEST(PlayerSetPiecesTest, OurGoalKickLeavesTheArea) {
  SimScenario sim("0 play_mode goal_kick_l\n0 ball -47 9.16\n0 player l 1 -49 6 0 0 0\n"
                  "0 player l 2 -30 12 0 0 180\n");
  ASSERT_TRUE(sim.ok());
  sim.addAgent(1).setSkill(keeperGoalKick);
  sim.addAgent(7).setSkill(standStill);
  sim.run(40, [](const LogCycle &c) { return c.strMode == "play_on"; });
  const std::vector<LogCycle> &log = sim.finish();
  ASSERT_FALSE(log.empty());
  // The goal kick ends in play_on only once the ball has left the penalty area.
  EXPECT_EQ(log.back().strMode, "play_on");
  EXPECT_TRUE(log.back().posBall.getX() > -36 || std::fabs(log.back().posBall.getY()) > 20.16);
}

namespace {

// At our goal kick the keeper's first kick is a soft one across the area, which stays in it; then
// he goes on as at any goal kick: to the ball, and the pass or clearance.
SoccerCommand keeperShortGoalKick(ScenarioAgent &a) {
  WorldModel &wm = *a.wm;
  if (wm.isGoalKickUs() && !wm.isSetPieceTaken() && wm.isBallKickable())
    return a.player->kickTo(VecPosition(-47, -3), 0.3);
  return keeperGoalKick(a);
}

}  // namespace

// A goal kick is over only once the ball has left the penalty area; a first kick that stays in
// it takes nothing, and the keeper plays the ball again (no free-kick fault) until it leaves.
TEST(PlayerSetPiecesTest, GoalKickThatStaysInTheAreaIsPlayedAgain) {
  SimScenario sim("0 play_mode goal_kick_l\n0 ball -47 9.16\n0 player l 1 -47 9.66 0 0 -90\n"
                  "0 player l 2 -30 12 0 0 180\n");
  ASSERT_TRUE(sim.ok());
  sim.addAgent(1).setSkill(keeperShortGoalKick);
  sim.addAgent(7).setSkill(standStill);
  // Well before the referee drops a ball that lies too long (100 cycles).
  sim.run(80, [](const LogCycle &c) { return c.strMode != "goal_kick_l"; });
  const std::vector<LogCycle> &log = sim.finish();
  ASSERT_FALSE(log.empty());
  const auto inArea = [](VecPosition pos) {
    return pos.getX() < -36 && std::fabs(pos.getY()) < 20.16;
  };
  int iKicks = 0;
  for (const LogCycle &c : log) {
    const LogPlayer *keeper = c.player('l', 1);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(c.strMode.rfind("free_kick_fault", 0), std::string::npos) << c.iCycle;
    if (keeper->count("kick") == 0 || keeper->pos.getDistanceTo(c.posBall) > 1.2) continue;
    // The second kick: the first one left the ball in the area and the goal kick still on.
    if (++iKicks == 2) {
      EXPECT_TRUE(inArea(c.posBall)) << c.posBall;
      EXPECT_EQ(c.strMode, "goal_kick_l");
    }
  }
  EXPECT_GE(iKicks, 2) << "the keeper did not play the ball again";
  EXPECT_EQ(log.back().strMode, "play_on");
  EXPECT_FALSE(inArea(log.back().posBall)) << log.back().posBall;
}

// Whole shoot-outs between two teams of eleven agents, played as a user plays them (match.sh,
// noise on, the real server's 42.5 m mark with several touches allowed, a few seeds): every kick
// is taken by the shirt number whose turn it is (11 down to the goalkeeper, then 11 again), goals
// are scored, the goalkeepers save some and never leave their line by more than the limit.
TEST(PlayerSetPiecesTest, ShootOutBetweenTwoTeams) {
  int iGoals = 0, iSaves = 0;
  for (int iSeed : {1, 2, 3}) {
    SCOPED_TRACE(iSeed);
    char strDir[] = "/tmp/tarvilo_shootout_XXXXXX";
    ASSERT_NE(mkdtemp(strDir), nullptr);
    const std::string strOut = std::string(strDir) + "/match";
    const ProcessResult r =
        runCommand("timeout 200 bash " + std::string(TARVILO_SOURCE_DIR) +
                   "/scripts/match.sh --no-build --build-dir " + TARVILO_BUILD_DIR + " --sim " +
                   TARVILO_SIM_BIN + " --player " + TARVILO_PLAYER_BIN + " --out " + strOut +
                   " --half-time 1 --penalties --seed " + std::to_string(iSeed) +
                   " --synch-timeout 1000 --sim-arg --param --sim-arg kick_off_wait=10" +
                   " --sim-arg --param --sim-arg pen_setup_wait=20");
    ASSERT_EQ(r.iStatus, 0) << r.strOut << r.strErr;
    std::ifstream is(strOut + "/game.jsonl");
    std::vector<LogCycle> log;
    for (std::string strLine; std::getline(is, strLine);) {
      LogCycle c;
      if (LogCycle::parse(strLine, &c)) log.push_back(std::move(c));
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().strMode, "time_over");

    int iKicks[2] = {0, 0};
    char cTaking = 0;      // the side whose kick runs, 0 between kicks
    int iTaker = -1;       // who kicked it
    bool bCaught = false;  // the other side's goalkeeper caught the ball
    for (const LogCycle &c : log) {
      const std::string &m = c.strMode;
      if (m.rfind("penalty_setup_", 0) == 0 && cTaking == 0) {
        cTaking = m.back();
        iTaker = -1;
        bCaught = false;
      }
      if (cTaking == 0) continue;
      // A result is announced in the step of the deciding kick or catch.
      for (const LogPlayer &p : c.players) {
        if (p.cSide == cTaking && p.count("kick") > 0 && iTaker < 0) iTaker = p.iUnum;
        if (p.cSide != cTaking && p.count("catch") > 0) bCaught = true;
        if (p.cSide != cTaking && p.bGoalie && m.rfind("penalty_taken_", 0) == 0) {
          EXPECT_LT(52.5 - std::fabs(p.pos.getX()), 14.0) << "keeper out at cycle " << c.iCycle;
        }
      }
      const bool bScore = m.rfind("penalty_score_", 0) == 0;
      const bool bMiss = m.rfind("penalty_miss_", 0) == 0;
      if (!bScore && !bMiss) continue;
      int &k = iKicks[cTaking == 'l' ? 0 : 1];
      EXPECT_EQ(iTaker, 11 - k % 11) << "kick " << k + 1 << " of side " << cTaking << " at cycle "
                                      << c.iCycle;
      k++;
      iGoals += bScore;
      iSaves += bMiss && bCaught;
      cTaking = 0;
    }
    EXPECT_GE(iKicks[0], 3);  // a shoot-out may be decided before five kicks each
    EXPECT_GE(iKicks[1], 3);
    if (!testing::Test::HasFailure()) std::system(("rm -rf " + std::string(strDir)).c_str());
  }
  EXPECT_GT(iGoals, 0);
  EXPECT_GT(iSaves, 0);
}

// A player started where there is no marking network says so once, at start, and plays on.
TEST(PlayerSetPiecesTest, PlayerWithoutTheNetworkPlaysOn) {
  SimScenario sim("0 play_mode play_on\n0 ball 0 0\n");
  ASSERT_TRUE(sim.ok());
  ScenarioProcess &player = sim.addProcess({"-n", "4"});
  const std::vector<LogCycle> &log = sim.run(20);
  ASSERT_FALSE(log.empty());
  EXPECT_GE(log.back().iCycle, 20);
  ASSERT_NE(log.back().player('l', 1), nullptr);  // still on the field
  sim.finish();
  const std::string strErr = player.err();
  std::size_t iLines = 0;
  for (std::size_t i = strErr.find("(Player::loadMarkingNetwork)"); i != std::string::npos;
       i = strErr.find("(Player::loadMarkingNetwork)", i + 1))
    iLines++;
  EXPECT_EQ(iLines, 1u) << strErr;
}

namespace {

// The field player's mark once it has chosen to mark: whom, then how close, as the network says.
SoccerCommand marcar(ScenarioAgent &a) {
  WorldModel &wm = *a.wm;
  const VecPosition posAgente = wm.getAgentGlobalPosition(), posBola = wm.getBallPos();
  const ObjectT oponnt = a.player->quemMarcar(posBola, posAgente);
  const double dWidth = wm.getAgentViewAngle();
  float entradas[4] = {
      static_cast<float>(wm.getRelativeDistance(OBJECT_BALL)),
      static_cast<float>(wm.getNrInSetInCone(OBJECT_SET_OPPONENTS, dWidth, posAgente, posBola)),
      static_cast<float>(wm.getNrInSetInCone(OBJECT_SET_TEAMMATES, dWidth, posAgente, posBola)),
      static_cast<float>(posAgente.getDistanceTo(wm.getPosOwnGoal()))};
  const bool bBola = a.player->decisaomarkballbisect(entradas) < 0;
  const SoccerCommand soc =
      a.player->marcarOponente(oponnt, bBola ? 1.5 : 2.5, bBola ? MARK_BALL : MARK_BISECTOR);
  a.act->putCommandInQueue(a.player->turnNeckToObject(OBJECT_BALL, soc));  // the ball in view
  return soc;
}

}  // namespace

// Without the marking network the agent still marks, on the bisector at 2.5 m; with nobody near
// to mark it holds its place in the formation instead of running towards an unknown position.
TEST(PlayerSetPiecesTest, MarkingWithoutTheNetwork) {
  struct Case {
    const char *strName;
    const char *strSetup;
    bool bOpponentNear;
  };
  const Case cases[] = {
      // Ball and opponent both in view.
      {"an opponent to mark", "0 player l 1 -26 6 0 0 140\n0 player r 1 -30 10 0 0 0\n", true},
      {"nobody within 8 m", "0 player l 1 -26 6 0 0 140\n0 player r 1 20 20 0 0 0\n", false},
  };
  testing::internal::CaptureStderr();
  ASSERT_FALSE(Player::loadMarkingNetwork("no_marking_network_here.nnf"));
  testing::internal::GetCapturedStderr();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SimScenario sim(std::string("0 play_mode play_on\n0 ball -40 14\n") + c.strSetup);
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent(3);
    agent.setSkill(marcar);
    sim.addAgent(1, "Rival").setSkill(standStill);
    sim.run(40);
    const std::vector<LogCycle> &log = sim.finish();
    ASSERT_FALSE(log.empty());
    const LogPlayer *p = log.back().player('l', 1);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(std::fabs(p->pos.getX()) < 52.5 && std::fabs(p->pos.getY()) < 34);
    if (c.bOpponentNear) {
      EXPECT_NEAR(p->pos.getDistanceTo(log.back().player('r', 1)->pos), 2.5, 0.6);
    } else {
      const VecPosition posHome = agent.wm->getStrategicPosition(-1, FT_ILLEGAL);
      EXPECT_LT(p->pos.getDistanceTo(posHome), 2.0) << posHome.getX() << " " << posHome.getY();
    }
  }
}

namespace {

// The largest kickable margin the real server's player types reach: kickable_margin 0.7 plus
// kickable_margin_delta_max 0.1. Every player of these scenarios has it.
const std::vector<std::string> LargestReach = {"--no-hetero", "--param", "kickable_margin=0.8"};
constexpr double LargestKickableArea = 0.3 + 0.085 + 0.8;

// Number 9's kick-off: the pass back to (-7, 0) when the ball is at its feet, else to the ball,
// but never after the agent took the kick-off (the behaviour's own rule).
SoccerCommand kickOff(ScenarioAgent &a) {
  if (a.wm->isSetPieceTaken()) return SoccerCommand(CMD_ILLEGAL);
  return a.wm->isBallKickable() ? a.player->directPass(VecPosition(-7, 0), PASS_NORMAL)
                                : a.player->intercept(false);
}

// The goalkeeper's goal kick, who then stays where he is rather than run after the ball.
SoccerCommand keeperGoalKickOnce(ScenarioAgent &a) {
  if (a.wm->isSetPieceTaken()) return SoccerCommand(CMD_ILLEGAL);
  return keeperGoalKick(a);
}

}  // namespace

// Every restart of ours, taken by a player of the largest reach standing where its kick has to
// pass it: the kick leaves the ball out of the taker's kickable area at once, and the taker
// never plays it again (no free-kick fault), though the ball is still near it.
TEST(PlayerSetPiecesTest, TheTakerTouchesTheBallOnce) {
  struct Case {
    const char *strName;
    const char *strMode;
    const char *strSetup;  // the taker is left player 1
    int iPlace;            // the taker's place in the formation
    ScenarioAgent::Skill skill;
  };
  const Case cases[] = {
      // The taker stands between the ball and the target of the pass, as number 9 did.
      {"kick-off", "kick_off_l", "0 ball 0 0\n0 player l 1 -0.6 0 0 0 0\n", 9, kickOff},
      {"free kick", "free_kick_l", "0 ball 10 10\n0 player l 1 10.5 10 0 0 180\n", 9, deadBall},
      {"indirect free kick", "indirect_free_kick_l",
       "0 ball -20 5\n0 player l 1 -19.5 5.3 0 0 180\n", 9, deadBall},
      {"kick-in", "kick_in_l", "0 ball 20 -34\n0 player l 1 20 -33.4 0 0 -90\n", 9, deadBall},
      {"corner", "corner_kick_l", "0 ball 51.5 33\n0 player l 1 51 32.4 0 0 90\n", 9, deadBall},
      {"goal kick", "goal_kick_l", "0 ball -47 9.16\n0 player l 1 -46.5 9.16 0 0 180\n", 1,
       keeperGoalKickOnce},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    const std::string strMode = c.strMode;
    SimScenario sim("0 play_mode " + strMode + "\n" + c.strSetup, LargestReach);
    ASSERT_TRUE(sim.ok());
    sim.addAgent(c.iPlace).setSkill(c.skill);
    sim.run(60);
    const std::vector<LogCycle> &log = sim.finish();
    int iKicks = 0;
    bool bBallClear = false;  // the ball out of reach in the cycle after the first kick
    double dClosestAfter = 1000;
    for (std::size_t i = 0; i < log.size(); i++) {
      const LogPlayer *taker = log[i].player('l', 1);
      ASSERT_NE(taker, nullptr);
      EXPECT_EQ(log[i].strMode.rfind("free_kick_fault", 0), std::string::npos) << log[i].iCycle;
      if (iKicks > 0) dClosestAfter = std::min(dClosestAfter, taker->pos.getDistanceTo(log[i].posBall));
      if (taker->count("kick") == 0) continue;
      if (++iKicks == 1 && i + 1 < log.size()) {
        const LogPlayer *next = log[i + 1].player('l', 1);
        bBallClear = next->pos.getDistanceTo(log[i + 1].posBall) > LargestKickableArea;
      }
    }
    EXPECT_EQ(iKicks, 1) << "the taker kicked " << iKicks << " times";
    EXPECT_TRUE(bBallClear) << "the kick left the ball in the taker's reach";
    EXPECT_GT(dClosestAfter, 0.3 + 0.085) << "the taker ran into the ball";
  }
}

// A foul by the other side stops the play for a while before our free kick: the ball lies at our
// feet all along, but no kick is sent until the free kick begins.
TEST(PlayerSetPiecesTest, NoKickInAFoulStoppage) {
  SimScenario sim("0 play_mode foul_charge_r\n0 ball 10 5\n0 player l 1 9.4 5 0 0 0\n");
  ASSERT_TRUE(sim.ok());
  sim.addAgent(9).setSkill(deadBall);
  sim.run(40, [](const LogCycle &c) { return c.strMode == "play_on"; });
  const std::vector<LogCycle> &log = sim.finish();
  int iStopped = 0;
  for (const LogCycle &c : log) {
    if (c.strMode != "foul_charge_r") continue;
    iStopped++;
    EXPECT_EQ(c.player('l', 1)->count("kick"), 0) << "kick sent in the stoppage, cycle " << c.iCycle;
  }
  EXPECT_GT(iStopped, 5);
}
