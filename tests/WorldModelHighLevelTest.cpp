#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Formations.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

// Sets what the update would have set after reading the messages of a cycle.
class WorldModelTestAccess {
 public:
  static void setTimeLastSeeMessage(WorldModel &wm, Time t) { wm.timeLastSeeMessage = t; }
  static void setTimeLastSenseMessage(WorldModel &wm, Time t) { wm.timeLastSenseMessage = t; }
  static void setCommOffsideX(WorldModel &wm, double dX, Time t) {
    wm.m_dCommOffsideX = dX;
    wm.m_timeCommOffsideX = t;
  }
};

namespace {

const std::string ShippedFormations = std::string(TARVILO_SOURCE_DIR) + "/data/formations.conf";

// Team-mate 3 of "Tarvilo" on the left, playing on in cycle 50 with everything just seen; the
// player type of everybody is the server's default type.
struct World {
  ServerSettings ss;
  PlayerSettings ps;
  Formations fs{ShippedFormations.c_str(), FT_433_OFFENSIVE, 2};
  WorldModel wm{&ss, &ps, &fs};
  Time now{50, 0};

  explicit World(SideT side = SIDE_LEFT) {
    wm.setTeamName("Tarvilo");
    wm.setSide(side);
    wm.setPlayerNumber(3);
    wm.setAgentObjectType(OBJECT_TEAMMATE_3);
    wm.setPlayMode(PM_PLAY_ON);
    wm.processNewHeteroPlayer(0, 1.2, 45, 0.4, 5, 0.006, 0.3, 0.7, 0, 0, 1, 0.6);
    wm.setTimeLastSenseMessage(now);
    WorldModelTestAccess::setTimeLastSenseMessage(wm, now);
    WorldModelTestAccess::setTimeLastSeeMessage(wm, now);
    // The agent stands aside, at rest, looking at the opponents' goal.
    place(OBJECT_TEAMMATE_3, VecPosition(0, 30));
  }

  // An object seen iAge cycles ago where it is now believed to be.
  void place(ObjectT o, VecPosition pos, VecPosition vel = VecPosition(0, 0), int iAge = 0) {
    wm.processSeeGlobalInfo(o, now - iAge, pos, vel, 0, 0);
  }
};

}  // namespace

// ========================================================================= closest and furthest

TEST(WorldModelHighLevelTest, ClosestSecondAndFurthestOnAPlacedWorld) {
  World w;
  WorldModel &wm = w.wm;
  w.place(OBJECT_BALL, VecPosition(0, 0));
  w.place(OBJECT_OPPONENT_2, VecPosition(10, 0));
  w.place(OBJECT_OPPONENT_5, VecPosition(5, 0));
  w.place(OBJECT_OPPONENT_9, VecPosition(20, 0));
  w.place(OBJECT_OPPONENT_6, VecPosition(1, 0), VecPosition(0, 0), 20);  // confidence 0.8
  w.place(OBJECT_TEAMMATE_4, VecPosition(-2, 0));

  struct Case {
    const char *name;
    std::function<ObjectT(double *)> query;
    ObjectT obj;
    double dDist;
  };
  const Case cases[] = {
      {"closest", [&](double *d) { return wm.getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, d); },
       OBJECT_OPPONENT_5, 5},
      {"closest, stale one allowed",
       [&](double *d) { return wm.getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, d, 0.5); },
       OBJECT_OPPONENT_6, 1},
      {"closest skips the target itself",
       [&](double *d) { return wm.getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_OPPONENT_5, d); },
       OBJECT_OPPONENT_2, 5},
      {"closest to a point",
       [&](double *d) { return wm.getClosestInSetTo(OBJECT_SET_PLAYERS, VecPosition(-3, 0), d); },
       OBJECT_TEAMMATE_4, 1},
      {"second closest",
       [&](double *d) { return wm.getSecondClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, d); },
       OBJECT_OPPONENT_2, 10},
      {"second closest when the closest comes last",
       [&](double *d) { return wm.getSecondClosestInSetTo(OBJECT_SET_PLAYERS, OBJECT_BALL, d); },
       OBJECT_OPPONENT_5, 5},
      {"furthest",
       [&](double *d) { return wm.getFurthestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, d); },
       OBJECT_OPPONENT_9, 20},
      {"empty set: closest",
       [&](double *d) { return wm.getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, d, 1.5); },
       OBJECT_ILLEGAL, 1000},
      {"empty set: second",
       [&](double *d) { return wm.getSecondClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, d, 1.5); },
       OBJECT_ILLEGAL, 1000},
      {"empty set: furthest",
       [&](double *d) { return wm.getFurthestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, d, 1.5); },
       OBJECT_ILLEGAL, -1000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    double d = -1;
    EXPECT_EQ(c.query(&d), c.obj);
    EXPECT_NEAR(d, c.dDist, 1e-9);
  }
}

TEST(WorldModelHighLevelTest, AmongEqualCandidatesTheFirstVisitedWins) {
  World w;
  w.place(OBJECT_BALL, VecPosition(0, 0));
  w.place(OBJECT_OPPONENT_3, VecPosition(0, 4));
  w.place(OBJECT_OPPONENT_8, VecPosition(0, -4));
  // Sets are walked from the highest object number down.
  EXPECT_EQ(w.wm.getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL), OBJECT_OPPONENT_8);
  EXPECT_EQ(w.wm.getFurthestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL), OBJECT_OPPONENT_8);
  EXPECT_EQ(w.wm.getSecondClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL), OBJECT_OPPONENT_3);
}

TEST(WorldModelHighLevelTest, PositionOfTheClosestOpponent) {
  World w;
  double d = 0;
  EXPECT_EQ(w.wm.getPosClosestOpponentTo(&d), VecPosition(-1000, -1000));
  EXPECT_EQ(d, 1000);
  w.place(OBJECT_OPPONENT_4, VecPosition(3, 30));
  w.place(OBJECT_OPPONENT_7, VecPosition(-10, -10));
  w.place(OBJECT_TEAMMATE_9, VecPosition(-10, -12));
  // Nobody named: the agent.
  EXPECT_EQ(w.wm.getPosClosestOpponentTo(&d), VecPosition(3, 30));
  EXPECT_NEAR(d, 3, 1e-9);
  EXPECT_EQ(w.wm.getPosClosestOpponentTo(&d, OBJECT_TEAMMATE_9), VecPosition(-10, -10));
  EXPECT_NEAR(d, 2, 1e-9);
}

TEST(WorldModelHighLevelTest, RelativeQueriesOnlyCountTheLastVisualMessage) {
  World w;
  WorldModel &wm = w.wm;
  w.place(OBJECT_OPPONENT_2, VecPosition(0, 26));    // 4 from the agent
  w.place(OBJECT_OPPONENT_5, VecPosition(8, 30));    // 8
  w.place(OBJECT_OPPONENT_9, VecPosition(0, 20));    // 10
  w.place(OBJECT_OPPONENT_6, VecPosition(1, 30), VecPosition(0, 0), 1);  // closer, not just seen
  wm.setTimeLastSeeGlobalMessage(w.now);
  double d = 0;
  EXPECT_EQ(wm.getClosestRelativeInSet(OBJECT_SET_OPPONENTS, &d), OBJECT_OPPONENT_2);
  EXPECT_NEAR(d, 4, 1e-9);
  EXPECT_EQ(wm.getSecondClosestRelativeInSet(OBJECT_SET_OPPONENTS, &d), OBJECT_OPPONENT_5);
  EXPECT_NEAR(d, 8, 1e-9);
  EXPECT_EQ(wm.getFurthestRelativeInSet(OBJECT_SET_OPPONENTS, &d), OBJECT_OPPONENT_9);
  EXPECT_NEAR(d, 10, 1e-9);
}

TEST(WorldModelHighLevelTest, ClosestToALineBetweenTwoPoints) {
  World w;
  w.place(OBJECT_OPPONENT_2, VecPosition(10, 2));
  w.place(OBJECT_OPPONENT_5, VecPosition(30, 0.5));  // foot point beyond the segment
  w.place(OBJECT_OPPONENT_9, VecPosition(5, -3));
  Line l = Line::makeLineFromTwoPoints(VecPosition(0, 0), VecPosition(20, 0));
  double dToLine = 0, dAlong = 0;
  EXPECT_EQ(w.wm.getClosestInSetTo(OBJECT_SET_OPPONENTS, l, VecPosition(0, 0),
                                   VecPosition(20, 0), &dToLine, &dAlong),
            OBJECT_OPPONENT_2);
  EXPECT_NEAR(dToLine, 2, 1e-9);
  EXPECT_NEAR(dAlong, 10, 1e-9);
  // Nobody's foot point lies on a segment further along.
  EXPECT_EQ(w.wm.getClosestInSetTo(OBJECT_SET_OPPONENTS, l, VecPosition(40, 0),
                                   VecPosition(50, 0), &dToLine, &dAlong),
            OBJECT_ILLEGAL);
  EXPECT_EQ(dToLine, 1000);
  EXPECT_EQ(dAlong, 1000);
}

// ==================================================================================== counting

TEST(WorldModelHighLevelTest, CountsInCircleRectangleAndCone) {
  World w;
  WorldModel &wm = w.wm;
  w.place(OBJECT_OPPONENT_1, VecPosition(10, 2));     // in the cone
  w.place(OBJECT_OPPONENT_2, VecPosition(2, 3));      // too wide for the cone near its apex
  w.place(OBJECT_OPPONENT_3, VecPosition(19.9, 5));   // further from the apex than the end
  w.place(OBJECT_OPPONENT_4, VecPosition(-5, 0));     // behind the apex
  w.place(OBJECT_OPPONENT_5, VecPosition(12, 0), VecPosition(0, 0), 30);  // not known well enough

  EXPECT_EQ(wm.getNrInSetInCone(OBJECT_SET_OPPONENTS, 0.5, VecPosition(0, 0), VecPosition(20, 0)),
            1);
  EXPECT_EQ(wm.getNrInSetInCone(OBJECT_SET_OPPONENTS, 2.0, VecPosition(0, 0), VecPosition(20, 0)),
            2);
  EXPECT_EQ(wm.getNrInSetInCircle(OBJECT_SET_OPPONENTS, Circle(VecPosition(0, 0), 4)), 1);
  EXPECT_EQ(wm.getNrInSetInCircle(OBJECT_SET_OPPONENTS, Circle(VecPosition(12, 0), 1)), 0);
  Rect rect(VecPosition(0, -10), VecPosition(20, 10));
  EXPECT_EQ(wm.getNrInSetInRectangle(OBJECT_SET_OPPONENTS, &rect), 3);
  EXPECT_EQ(wm.getNrInSetInRectangle(OBJECT_SET_OPPONENTS, nullptr), 4);
  EXPECT_EQ(wm.getNrInSetInRectangle(OBJECT_SET_PLAYERS, nullptr), 5);  // the agent counts
}

// ================================================================================== confidence

TEST(WorldModelHighLevelTest, ConfidenceChecks) {
  World w;
  WorldModel &wm = w.wm;
  w.place(OBJECT_OPPONENT_2, VecPosition(1, 1), VecPosition(0, 0), 10);  // 0.90
  w.place(OBJECT_OPPONENT_3, VecPosition(1, 1), VecPosition(0, 0), 5);   // 0.95
  w.place(OBJECT_OPPONENT_4, VecPosition(1, 1), VecPosition(0, 0), 13);  // 0.87

  struct Case {
    ObjectT o;
    bool bGood, bVeryGood, bVisible;
  };
  const Case cases[] = {
      {OBJECT_OPPONENT_2, true, false, false},
      {OBJECT_OPPONENT_3, true, true, false},
      {OBJECT_OPPONENT_4, false, false, false},
      {OBJECT_TEAMMATE_3, false, false, true},  // the agent never counts as known well
      {OBJECT_OPPONENT_9, false, false, false},  // never seen
      {OBJECT_ILLEGAL, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.o);
    EXPECT_EQ(wm.isConfidenceGood(c.o), c.bGood);
    EXPECT_EQ(wm.isConfidenceVeryGood(c.o), c.bVeryGood);
    EXPECT_EQ(wm.isVisible(c.o), c.bVisible);
  }
  EXPECT_EQ(wm.getTimeFromConfidence(1.0), Time(50, 0));
  EXPECT_EQ(wm.getTimeFromConfidence(0.885), Time(39, 0));  // 11.5 cycles, truncated
  EXPECT_DOUBLE_EQ(wm.getMaxTraveledDistance(OBJECT_OPPONENT_2), 10 * 1.2);
}

// ================================================================================ offside line

TEST(WorldModelHighLevelTest, LastDefenderAndOffsideLine) {
  struct Opp {
    ObjectT o;
    double x;
  };
  struct Case {
    const char *name;
    std::vector<Opp> opps;
    double dBallX;
    ObjectT objDefender;
    double dDefenderX;
    double dOffsideX;
  };
  const Case cases[] = {
      {"nobody known", {}, -10, OBJECT_ILLEGAL, 0, 0},
      {"nobody known, ball ahead", {}, 12, OBJECT_ILLEGAL, 0, 12},
      {"opponents in their own half only", {{OBJECT_OPPONENT_4, -5}}, -10, OBJECT_ILLEGAL, 0, 0},
      {"one opponent, keeper unknown", {{OBJECT_OPPONENT_4, 20}}, 0, OBJECT_OPPONENT_4, 20, 20},
      {"keeper known far back",
       {{OBJECT_OPPONENT_1, 50}, {OBJECT_OPPONENT_4, 30}, {OBJECT_OPPONENT_7, 10}},
       0, OBJECT_OPPONENT_4, 30, 30},
      {"second found last",
       {{OBJECT_OPPONENT_4, 10}, {OBJECT_OPPONENT_7, 30}, {OBJECT_OPPONENT_1, 50}},
       0, OBJECT_OPPONENT_7, 30, 30},
      {"highest below 36 and keeper unknown",
       {{OBJECT_OPPONENT_4, 10}, {OBJECT_OPPONENT_7, 30}}, 0, OBJECT_OPPONENT_7, 30, 30},
      {"highest deep, taken for the keeper",
       {{OBJECT_OPPONENT_6, 38}, {OBJECT_OPPONENT_7, 10}}, 0, OBJECT_OPPONENT_7, 10, 10},
      {"ball beyond the defenders", {{OBJECT_OPPONENT_4, 20}}, 25, OBJECT_OPPONENT_4, 20, 25},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.place(OBJECT_BALL, VecPosition(c.dBallX, 0));
    for (const Opp &opp : c.opps) w.place(opp.o, VecPosition(opp.x, 5));
    double dX = -1;
    EXPECT_EQ(w.wm.getLastOpponentDefender(&dX), c.objDefender);
    EXPECT_NEAR(dX, c.dDefenderX, 1e-9);
    EXPECT_NEAR(w.wm.getOffsideX(false), c.dOffsideX, 1e-9);
  }
}

TEST(WorldModelHighLevelTest, HeardOffsideLineCountsWhileFresh) {
  World w;
  w.place(OBJECT_BALL, VecPosition(0, 0));
  w.place(OBJECT_OPPONENT_4, VecPosition(20, 0));
  w.place(OBJECT_TEAMMATE_9, VecPosition(19, 0));
  w.place(OBJECT_TEAMMATE_10, VecPosition(19.6, 0));
  WorldModelTestAccess::setCommOffsideX(w.wm, 25, w.now - 2);
  EXPECT_NEAR(w.wm.getOffsideX(true), 25, 1e-9);
  EXPECT_NEAR(w.wm.getOffsideX(false), 20, 1e-9);
  EXPECT_TRUE(w.wm.isOnside(OBJECT_TEAMMATE_10));
  WorldModelTestAccess::setCommOffsideX(w.wm, 25, w.now - 3);
  EXPECT_NEAR(w.wm.getOffsideX(true), 20, 1e-9);
  // Half a metre of safety behind the line.
  EXPECT_TRUE(w.wm.isOnside(OBJECT_TEAMMATE_9));
  EXPECT_FALSE(w.wm.isOnside(OBJECT_TEAMMATE_10));
}

// ================================================================================= field areas

TEST(WorldModelHighLevelTest, FieldAreas) {
  // Columns: in field, before goal, their area, own area, intermediate att/def, half att/def,
  // wing att/def.
  struct Case {
    VecPosition pos;
    bool b[10];
  };
  const Case cases[] = {
      {{40, 0}, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},   // own area test holds in theirs too
      {{36, 0}, {1, 1, 0, 0, 1, 0, 0, 0, 0, 0}},   // on the area line: not inside
      {{45, 9}, {1, 0, 1, 1, 0, 0, 0, 0, 0, 0}},   // beside the goal mouth
      {{52.5, 0}, {0, 0, 1, 1, 0, 0, 0, 0, 0, 0}}, // the areas have no bound on the goal line
      {{34, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {{20, 0}, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {{0, 0}, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
      {{-20, 0}, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
      {{-36, 0}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {{-40, 10}, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
      {{-40, 20.16}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {{10, 25}, {1, 0, 0, 0, 0, 0, 1, 0, 1, 0}},
      {{0, -34}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 1}},
      {{-10, 34.5}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
  };
  World w;
  const WorldModel &wm = w.wm;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos);
    const bool got[10] = {wm.isInField(c.pos),          wm.isBeforeGoal(c.pos),
                          wm.isInTheirPenaltyArea(c.pos), wm.isInOwnPenaltyArea(c.pos),
                          wm.isInterMediareaATT(c.pos),  wm.isInterMediareaDEF(c.pos),
                          wm.isMeioCampoATT(c.pos),      wm.isMeioCampoDEF(c.pos),
                          wm.isLateralATT(c.pos),        wm.isLateralDEF(c.pos)};
    for (int i = 0; i < 10; i++) EXPECT_EQ(got[i], c.b[i]) << "column " << i;
    EXPECT_EQ(wm.isPequenaAreaATT(c.pos), wm.isInTheirPenaltyArea(c.pos));
    EXPECT_EQ(wm.isPequenaAreaDEF(c.pos), wm.isInOwnPenaltyArea(c.pos));
  }
  // A margin keeps away from every line.
  EXPECT_TRUE(wm.isInField(VecPosition(49, 30), 3));
  EXPECT_FALSE(wm.isInField(VecPosition(49.6, 0), 3));
  EXPECT_FALSE(wm.isInField(VecPosition(0, -31.5), 3));
  // Coordinates are the agent's own: a right-side agent answers alike.
  World r(SIDE_RIGHT);
  EXPECT_TRUE(r.wm.isInOwnPenaltyArea(VecPosition(-40, 10)));
  EXPECT_TRUE(r.wm.isInTheirPenaltyArea(VecPosition(40, 10)));
  // In a shoot-out the area is that of the goal where the penalties are taken.
  r.wm.setSidePenalty(SIDE_LEFT);
  r.wm.setPlayMode(PM_PENALTY_READY_LEFT);
  EXPECT_TRUE(r.wm.isInOwnPenaltyArea(VecPosition(-40, 10)));
  EXPECT_FALSE(r.wm.isInOwnPenaltyArea(VecPosition(-30, 10)));
}

// ============================================================================= ball predicates

TEST(WorldModelHighLevelTest, KickableAndCatchableBall) {
  World w;
  WorldModel &wm = w.wm;
  wm.getAgentObject().setGlobalPosition(VecPosition(-45, 0), w.now);
  struct Case {
    VecPosition posBall;
    int iSinceCatch;  // -1: never caught
    bool bKickable, bCatchable;
  };
  const Case cases[] = {
      {{-44, 0}, -1, true, true},
      {{-43.9, 0}, -1, false, true},   // 1.1 away: beyond 1.085
      {{-43, 0}, -1, false, true},     // 2.0: still catchable
      {{-42.9, 0}, -1, false, false},  // 2.1
      {{-44, 0}, 5, true, false},      // within the catch ban
      {{-44, 0}, 6, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.posBall << " " << c.iSinceCatch);
    w.place(OBJECT_BALL, c.posBall);
    wm.updateObjectRelativeFromGlobal(OBJECT_BALL);
    wm.setTimeLastCatch(c.iSinceCatch < 0 ? Time(-1, 0) : w.now - c.iSinceCatch);
    EXPECT_EQ(wm.isBallKickable(), c.bKickable);
    EXPECT_EQ(wm.isBallCatchable(), c.bCatchable);
    EXPECT_TRUE(wm.isBallInOwnPenaltyArea());
  }
  // Outside the own area the goalkeeper may not catch.
  wm.getAgentObject().setGlobalPosition(VecPosition(-30, 0), w.now);
  w.place(OBJECT_BALL, VecPosition(-29, 0));
  wm.updateObjectRelativeFromGlobal(OBJECT_BALL);
  wm.setTimeLastCatch(Time(-1, 0));
  EXPECT_FALSE(wm.isBallCatchable());
  EXPECT_FALSE(wm.isBallInOwnPenaltyArea());
}

// ============================================================================ fastest players

TEST(WorldModelHighLevelTest, FastestToABallAtRest) {
  World w;
  WorldModel &wm = w.wm;
  w.place(OBJECT_BALL, VecPosition(10, 0));
  w.place(OBJECT_OPPONENT_2, VecPosition(14, 0));
  w.place(OBJECT_OPPONENT_7, VecPosition(20, 0));
  w.place(OBJECT_TEAMMATE_4, VecPosition(4, 0));
  w.place(OBJECT_TEAMMATE_1, VecPosition(-50, 0));

  struct Case {
    ObjectSetT set;
    ObjectT obj;
  };
  const Case cases[] = {
      {OBJECT_SET_PLAYERS, OBJECT_OPPONENT_2},
      {OBJECT_SET_OPPONENTS, OBJECT_OPPONENT_2},
      {OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_4},
      {OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_TEAMMATE_4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.set);
    int iCycles = -1;
    EXPECT_EQ(wm.getFastestInSetTo(c.set, OBJECT_BALL, &iCycles), c.obj);
    // A ball at rest is reached when its fastest player gets there.
    EXPECT_EQ(iCycles, wm.predictNrCyclesToPoint(c.obj, VecPosition(10, 0)));
  }
  EXPECT_EQ(wm.getFeature(FEATURE_INTERCEPT_CYCLES_ME).getObject(), OBJECT_TEAMMATE_3);
  EXPECT_EQ(wm.getFeature(FEATURE_INTERCEPT_CYCLES_ME).getInfo(),
            50 + wm.predictNrCyclesToPoint(OBJECT_TEAMMATE_3, VecPosition(10, 0)));
  EXPECT_FALSE(wm.isBallInOurPossesion());

  // The same question for a fixed point, with no cache in between.
  int iCycles = -1;
  EXPECT_EQ(wm.getFastestInSetTo(OBJECT_SET_TEAMMATES, VecPosition(10, 0), VecPosition(0, 0), 0,
                                 &iCycles),
            OBJECT_TEAMMATE_4);
  EXPECT_EQ(iCycles, wm.predictNrCyclesToPoint(OBJECT_TEAMMATE_4, VecPosition(10, 0)));
  // Nobody in the set: no member, out of reach.
  World empty;
  EXPECT_EQ(empty.wm.getFastestInSetTo(OBJECT_SET_OPPONENTS, VecPosition(10, 0), VecPosition(0, 0),
                                       0, &iCycles),
            OBJECT_ILLEGAL);
  EXPECT_EQ(iCycles, 100);
}

TEST(WorldModelHighLevelTest, BallRollingToOurTeamIsOurs) {
  World w;
  w.place(OBJECT_BALL, VecPosition(10, 0), VecPosition(-2, 0));
  w.place(OBJECT_OPPONENT_2, VecPosition(12, 0));
  w.place(OBJECT_TEAMMATE_4, VecPosition(3, 0));
  EXPECT_EQ(w.wm.getFastestInSetTo(OBJECT_SET_PLAYERS, OBJECT_BALL), OBJECT_TEAMMATE_4);
  EXPECT_TRUE(w.wm.isBallInOurPossesion());
  // The point form follows the same path.
  EXPECT_EQ(w.wm.getFastestInSetTo(OBJECT_SET_PLAYERS, VecPosition(10, 0), VecPosition(-2, 0),
                                   w.ss.getBallDecay()),
            OBJECT_TEAMMATE_4);
}

TEST(WorldModelHighLevelTest, BallOutOfReachGivesEveryFeatureAHundredCycles) {
  World w;
  WorldModel &wm = w.wm;
  w.ps.setPlayerWhenToIntercept(3);
  w.place(OBJECT_BALL, VecPosition(40, 0));
  w.place(OBJECT_OPPONENT_2, VecPosition(-40, 0));
  w.place(OBJECT_TEAMMATE_4, VecPosition(-40, 10));
  wm.createInterceptFeatures();
  const FeatureT features[] = {FEATURE_FASTEST_OPPONENT_TO_BALL, FEATURE_FASTEST_TEAMMATE_TO_BALL,
                               FEATURE_FASTEST_PLAYER_TO_BALL,
                               FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE,
                               FEATURE_INTERCEPT_CYCLES_ME};
  for (FeatureT f : features) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(wm.isFeatureRelevant(f));
    EXPECT_EQ(wm.getFeature(f).getInfo(), 50 + 100);
  }
  int iCycles = -1;
  wm.getFastestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, &iCycles);
  EXPECT_EQ(iCycles, 100);
}

TEST(WorldModelHighLevelTest, NoHorizonStillWritesEveryFeature) {
  World w;
  w.ps.setPlayerWhenToIntercept(-1);
  w.place(OBJECT_BALL, VecPosition(0, 0));
  w.wm.createInterceptFeatures();
  EXPECT_TRUE(w.wm.isFeatureRelevant(FEATURE_INTERCEPT_CYCLES_ME));
  EXPECT_EQ(w.wm.getFeature(FEATURE_INTERCEPT_CYCLES_ME).getInfo(), 150);
}

TEST(WorldModelHighLevelTest, FastestOfAnUnknownSetIsRefused) {
  World w;
  int iCycles = 7;
  testing::internal::CaptureStderr();
  EXPECT_EQ(w.wm.getFastestInSetTo(OBJECT_SET_FLAGS, OBJECT_BALL, &iCycles), OBJECT_ILLEGAL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "WorldModel::getFastestInSetTo unknown set: " + std::to_string(OBJECT_SET_FLAGS) +
                "\n");
  EXPECT_EQ(iCycles, 7);
}

TEST(WorldModelHighLevelTest, FastestToAnotherPlayer) {
  World w;
  // Opponent 2 runs towards team-mate 4, who meets him on the way.
  w.wm.processSeeGlobalInfo(OBJECT_OPPONENT_2, w.now, VecPosition(10, 0), VecPosition(0, 0), 180,
                            0);
  w.place(OBJECT_TEAMMATE_4, VecPosition(6, 0));
  w.place(OBJECT_TEAMMATE_6, VecPosition(-10, 0));
  int iCycles = -1;
  EXPECT_EQ(w.wm.getFastestInSetTo(OBJECT_SET_TEAMMATES, OBJECT_OPPONENT_2, &iCycles),
            OBJECT_TEAMMATE_4);
  EXPECT_LT(iCycles, w.wm.predictNrCyclesToPoint(OBJECT_TEAMMATE_4, VecPosition(10, 0)));
}

// ========================================================================= strategic positions

TEST(WorldModelHighLevelTest, StrategicPositionByPlayMode) {
  struct Case {
    const char *name;
    PlayModeT pm;
    VecPosition posBall;
    int iBallAge;
    ObjectT objNearBall;  // stands 0.5 behind the ball, so his side has it
    VecPosition posBallRef;
    double dMaxX;
  };
  const Case cases[] = {
      // The offside line is the opponent at x 20 (keeper unknown) unless the ball is beyond it.
      {"before kick-off", PM_BEFORE_KICK_OFF, {10, 5}, 0, OBJECT_OPPONENT_5, {0, 0}, -2},
      {"play on, their ball", PM_PLAY_ON, {10, 5}, 0, OBJECT_OPPONENT_5, {10, 5}, 18.5},
      {"play on, our ball: ahead by 5 and up to the ball", PM_PLAY_ON, {24, 5}, 0,
       OBJECT_TEAMMATE_4, {29, 5}, 24},
      {"their goal kick", PM_GOAL_KICK_RIGHT, {47, 5}, 0, OBJECT_OPPONENT_5, {26, 5}, 35},
      {"their free kick deep", PM_FREE_KICK_RIGHT, {40, 5}, 0, OBJECT_OPPONENT_5, {26, 5}, 38.5},
      {"their free kick", PM_FREE_KICK_RIGHT, {10, 5}, 0, OBJECT_OPPONENT_5, {5, 5}, 18.5},
      {"our goal kick", PM_GOAL_KICK_LEFT, {-47, 5}, 0, OBJECT_TEAMMATE_1, {-21.25, 5}, 18.5},
      {"our free kick deep", PM_FREE_KICK_LEFT, {-40, 5}, 0, OBJECT_TEAMMATE_4, {-21.25, 5}, 18.5},
      {"our kick-in: no shift", PM_KICK_IN_LEFT, {10, 34}, 0, OBJECT_TEAMMATE_4, {10, 34}, 18.5},
      {"our offside", PM_OFFSIDE_LEFT, {15, 5}, 0, OBJECT_OPPONENT_5, {15, 5}, 14.5},
      {"ball not known well", PM_PLAY_ON, {10, 5}, 20, OBJECT_OPPONENT_5, {0, 0}, 18.5},
      {"ball deep in our half", PM_PLAY_ON, {-40, 5}, 0, OBJECT_OPPONENT_5, {-40, 5}, 18.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.wm.setPlayMode(c.pm);
    w.place(OBJECT_BALL, c.posBall, VecPosition(0, 0), c.iBallAge);
    w.place(OBJECT_OPPONENT_9, VecPosition(20, -20));
    w.place(c.objNearBall, c.posBall - VecPosition(0.5, 0));
    for (int i = 0; i < 11; i++) {
      SCOPED_TRACE(i);
      EXPECT_EQ(w.wm.getStrategicPosition(i),
                w.fs.getStrategicPosition(i, c.posBallRef, c.dMaxX, false, 0.8));
    }
  }
}

TEST(WorldModelHighLevelTest, StrategicPositionRecentCatchAndCaps) {
  World w;
  WorldModel &wm = w.wm;
  w.place(OBJECT_BALL, VecPosition(-10, 5));
  w.place(OBJECT_OPPONENT_5, VecPosition(-10.5, 5));
  // Our keeper caught the ball 24 cycles ago: the team still stands as for a goal kick.
  wm.setTimeLastCatch(w.now - 24);
  EXPECT_EQ(wm.getStrategicPosition(6), w.fs.getStrategicPosition(6, VecPosition(-21.25, 5), -0.5,
                                                                  false, 0.8));
  wm.setTimeLastCatch(w.now - 25);
  EXPECT_EQ(wm.getStrategicPosition(6),
            w.fs.getStrategicPosition(6, VecPosition(-10, 5), -0.5, false, 0.8));
  // By object, by own place, and an index outside the table.
  EXPECT_EQ(wm.getStrategicPosition(OBJECT_TEAMMATE_7), wm.getStrategicPosition(6));
  EXPECT_EQ(wm.getStrategicPosition(-1), wm.getStrategicPosition(2));
  testing::internal::CaptureStderr();
  EXPECT_EQ(wm.getStrategicPosition(11), VecPosition(UnknownDoubleValue, UnknownDoubleValue));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "WM:getStrategicPosition with player nr 11\n");
}

TEST(WorldModelHighLevelTest, ClosestPlaceInTheFormation) {
  World w;
  WorldModel &wm = w.wm;
  w.place(OBJECT_BALL, VecPosition(10, 5));
  w.place(OBJECT_OPPONENT_5, VecPosition(10.5, 5));
  for (int i = 1; i < 11; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wm.getClosestPlayerInFormationTo(wm.getStrategicPosition(i)), i);
  }
  VecPosition posKeeper = wm.getStrategicPosition(0);
  EXPECT_NE(wm.getClosestPlayerInFormationTo(posKeeper), 0);
  EXPECT_EQ(wm.getClosestPlayerInFormationTo(posKeeper, true), 0);
  VecPosition pos5 = wm.getStrategicPosition(5);
  int iOther = wm.getClosestPlayerInFormationTo(pos5, false, OBJECT_TEAMMATE_6);
  EXPECT_NE(iOther, 5);
  EXPECT_NE(iOther, -1);
  int iAttacker = wm.getClosestPlayerInFormationTo(pos5, false, OBJECT_ILLEGAL, PS_ATTACKERS);
  ASSERT_NE(iAttacker, -1);
  EXPECT_TRUE(SoccerTypes::isPlayerTypeInSet(w.fs.getPlayerType(iAttacker), PS_ATTACKERS));
  // At our own set piece away from their goal the front two are left out.
  wm.setPlayMode(PM_KICK_IN_LEFT);
  for (int i : {9, 10})
    EXPECT_NE(wm.getClosestPlayerInFormationTo(wm.getStrategicPosition(i)), i);
}

// ============================================================ turn, kick and dash conversions

TEST(WorldModelHighLevelTest, TurnConversions) {
  World w;
  WorldModel &wm = w.wm;
  // A second type with a heavier body, worn by opponent 2.
  wm.processNewHeteroPlayer(1, 1.2, 45, 0.4, 7, 0.006, 0.3, 0.7, 0, 0, 1, 0.6);
  w.place(OBJECT_OPPONENT_2, VecPosition(0, 0));
  wm.setHeteroPlayerType(OBJECT_OPPONENT_2, 1);
  struct Case {
    AngDeg angWanted;
    double dSpeed;
    ObjectT o;
    double dArgument;  // what to send
    bool bClamped;
  };
  const Case cases[] = {
      {30, 0, OBJECT_ILLEGAL, 30, false},
      {30, 0.5, OBJECT_ILLEGAL, 105, false},       // 30 x (1 + 5 x 0.5)
      {-30, 0.5, OBJECT_ILLEGAL, -105, false},
      {30, 0.5, OBJECT_OPPONENT_2, 135, false},    // his own inertia: 30 x 4.5
      {90, 0.2, OBJECT_ILLEGAL, 180, false},       // exactly the largest moment
      {100, 0.2, OBJECT_ILLEGAL, 180, true},
      {-100, 0.2, OBJECT_ILLEGAL, -180, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.angWanted << " at " << c.dSpeed << " for " << c.o);
    double dArg = wm.getAngleForTurn(c.angWanted, c.dSpeed, c.o);
    EXPECT_NEAR(dArg, c.dArgument, 1e-9);
    // The server's turn: argument / (1 + inertia x speed).
    double dInertia = c.o == OBJECT_OPPONENT_2 ? 7 : 5;
    double dTurned = dArg / (1 + dInertia * c.dSpeed);
    EXPECT_NEAR(wm.getActualTurnAngle(dArg, c.dSpeed, c.o), dTurned, 1e-9);
    if (!c.bClamped) {
      EXPECT_NEAR(dTurned, c.angWanted, 1e-9);
    }
  }
}

TEST(WorldModelHighLevelTest, DashPowerBringsThePlayerThere) {
  World w;
  struct Case {
    VecPosition posRel;
    AngDeg angBody;
    VecPosition vel;
    double dEffort;
    int iCycles;
    double dPower;
  };
  const Case cases[] = {
      {{0.3, 0}, 0, {0, 0}, 1, 1, 50},
      {{0.3, 0}, 0, {0.1, 0}, 1, 1, 200.0 / 6},        // the speed already there counts
      {{0, 0.3}, 90, {0, 0.1}, 1, 1, 200.0 / 6},       // measured along the body
      {{0.3, 5}, 0, {0, 0.5}, 1, 1, 50},              // sideways parts are no business of a dash
      {{0.3, 0}, 0, {0, 0}, 0.8, 1, 62.5},
      {{0.84, 0}, 0, {0, 0}, 1, 2, 100},              // one dash and one cycle of drift
      {{0.84, 0}, 0, {0, 0}, 1, 0, 100},              // no cycles: as one
      {{1.0, 0}, 0, {0, 0}, 1, 1, 100},               // 166 clamped
      {{-0.3, 0}, 0, {0, 0}, 1, 1, -50},
      {{-1.0, 0}, 0, {0, 0}, 1, 1, -100},             // behind: clamped at minpower
      {{5, 0}, 0, {0, 0}, 1, 1, 100},                 // the speed cap first, then the power
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.posRel << " body " << c.angBody << " vel " << c.vel
                                    << " effort " << c.dEffort << " cycles " << c.iCycles);
    double dPower = w.wm.getPowerForDash(c.posRel, c.angBody, c.vel, c.dEffort, c.iCycles);
    EXPECT_NEAR(dPower, c.dPower, 1e-9);
    if (std::fabs(dPower) >= 100) continue;
    // The server's dash then drift along the body: the target is reached in the asked cycles.
    VecPosition velBody = VecPosition(c.vel).rotate(-c.angBody);
    double v = velBody.getX() + dPower * 0.006 * c.dEffort, x = 0;
    for (int i = 0; i < std::max(1, c.iCycles); i++) {
      x += v;
      v *= 0.4;
    }
    EXPECT_NEAR(x, VecPosition(c.posRel).rotate(-c.angBody).getX(), 1e-9);
  }
}

TEST(WorldModelHighLevelTest, KickPowerRateFollowsTheBallsPlace) {
  World w;
  WorldModel &wm = w.wm;
  struct Case {
    double dDist;
    AngDeg angRelToNeck;
    AngDeg angBodyRelToNeck;
    double dRate;
  };
  const Case cases[] = {
      {0.5, 0, 0, 0.027 * (1 - 0.25 * 0.115 / 0.7)},  // the worked example: 2.589 at power 100
      {0.385, 0, 0, 0.027},                           // ahead and touching: the full rate
      {1.085, 180, 0, 0.027 * 0.5},                   // behind, at the edge: half
      {0.385, 90, 0, 0.027 * 0.875},
      {0.385, 30, 30, 0.027},                         // straight ahead of the body
      {0.385, 0, -45, 0.027 * (1 - 0.25 * 45 / 180)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dDist << " at " << c.angRelToNeck);
    wm.getObjectPtrFromType(OBJECT_BALL)
        ->setRelativePosition(VecPosition(c.dDist, c.angRelToNeck, POLAR), w.now);
    wm.getAgentObject().setBodyAngleRelToNeck(c.angBodyRelToNeck);
    EXPECT_NEAR(wm.getActualKickPowerRate(), c.dRate, 1e-12);
    EXPECT_NEAR(wm.getKickPowerForSpeed(1.5), 1.5 / c.dRate, 1e-9);
  }
  wm.getAgentObject().setBodyAngleRelToNeck(0);
  wm.getObjectPtrFromType(OBJECT_BALL)->setRelativePosition(VecPosition(0.5, 0), w.now);
  EXPECT_NEAR(wm.getKickPowerForSpeed(2.589), 100, 0.01);
  EXPECT_GT(wm.getKickPowerForSpeed(3.0), 100);  // not clamped: the caller decides
  // A ball far beyond the foot takes no power at all: no power reaches the speed.
  wm.getObjectPtrFromType(OBJECT_BALL)->setRelativePosition(VecPosition(4, 0), w.now);
  EXPECT_LE(wm.getActualKickPowerRate(), 0);
  EXPECT_GT(wm.getKickPowerForSpeed(1.0), 100);
}

TEST(WorldModelHighLevelTest, BallSpeedsOverDistancesAndCycles) {
  World w;
  const WorldModel &wm = w.wm;
  const double dDecay = 0.94;
  EXPECT_NEAR(wm.getEndSpeedFromFirstSpeed(2, 3), 2 * dDecay * dDecay * dDecay, 1e-12);
  EXPECT_NEAR(wm.getFirstSpeedFromEndSpeed(1.5, 0, -1), 1.5, 1e-12);
  EXPECT_NEAR(wm.getFirstSpeedFromEndSpeed(1, 2, -1), 1 / (dDecay * dDecay), 1e-12);
  EXPECT_NEAR(wm.getFirstSpeedFromEndSpeed(1, 2, 0.5), 4, 1e-12);

  // First speeds that cover the distance in the cycles, checked by rolling the ball.
  struct Case {
    double dDist, dCycles, dDecay;
  };
  const Case cases[] = {{10, 5, -1}, {10, 5, 0.4}, {3, 1, -1}, {25, 12, -1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dDist << " in " << c.dCycles);
    double v = wm.getFirstSpeedFromDist(c.dDist, c.dCycles, c.dDecay), x = 0;
    for (int i = 0; i < c.dCycles; i++) {
      x += v;
      v *= c.dDecay < 0 ? dDecay : c.dDecay;
    }
    EXPECT_NEAR(x, c.dDist, 1e-9);
  }
  // No cycles, or fewer than none, are read as one: never an endless or backwards speed.
  EXPECT_NEAR(wm.getFirstSpeedFromDist(3, 0, -1), 3, 1e-12);
  EXPECT_NEAR(wm.getFirstSpeedFromDist(3, -2, -1), 3, 1e-12);
}

TEST(WorldModelHighLevelTest, KickSpeedToTravel) {
  World w;
  const WorldModel &wm = w.wm;
  // End speed 0: the ball comes to rest exactly at the distance.
  double v = wm.getKickSpeedToTravel(15, 0);
  EXPECT_NEAR(v / (1 - 0.94), 15, 1e-9);

  for (double dEnd : {0.0001, 0.5, 1.2}) {
    SCOPED_TRACE(dEnd);
    double dFirst = wm.getKickSpeedToTravel(20, dEnd);
    // A whole number of cycles brings the ball from its first speed down to the end speed; by
    // then it has passed the target (the count is rounded and the end speed is the one after the
    // last cycle's decay), though never by more than two cycles' decay of the distance.
    double dCycles = std::log(dEnd / dFirst) / std::log(0.94);
    EXPECT_NEAR(dCycles, std::round(dCycles), 1e-9);
    double x = 0, s = dFirst;
    for (int i = 0; i < std::round(dCycles); i++) {
      x += s;
      s *= 0.94;
    }
    EXPECT_NEAR(s, dEnd, 1e-9);
    EXPECT_GE(x, 20);
    EXPECT_LT(x, 20 / (0.94 * 0.94));
  }
}

// ============================================================== marking and free directions

TEST(WorldModelHighLevelTest, MarkingPositionByRule) {
  struct Case {
    const char *name;
    VecPosition posBall, posAgent, posOpp;
    MarkT mark;
    double dDist;
    VecPosition posExpected;
  };
  const double dDiag = 2 * std::sqrt(0.5);
  const Case cases[] = {
      {"no rule", {0, 0}, {-40, 0}, {-30, 10}, MARK_ILLEGAL, 3, {0, 0}},
      {"towards the ball", {0, 0}, {-40, 0}, {-30, 10}, MARK_BALL, 3.162278,
       {-27.0, 9.0}},
      // The goal reference follows the ball up the side: (-52.5, 16) and, lower, (-52.5, -25).
      {"bisector, ball high", {0, 20}, {-40, 0}, {0, 16}, MARK_BISECTOR, 2,
       {-dDiag, 16 + dDiag}},
      {"bisector, ball low", {0, -20}, {-40, 0}, {0, -25}, MARK_BISECTOR, 2,
       {-dDiag, -25 + dDiag}},
      // Ball close to the line: the reference moves out to x = -44 and keeps y = 0.
      {"bisector, ball near the goal", {-45, 5}, {-40, 10}, {-40, 0}, MARK_BISECTOR, 2,
       {-40 - 2 * cosDeg(22.5), 2 * sinDeg(22.5)}},
      // Agent on the line 10 goal-side of the opponent: the point both reach together lies 5
      // from him, pushed 2 further since the agent is not yet close.
      {"goal side, agent on the line", {0, 0}, {-40, 0}, {-30, 0}, MARK_GOAL, 1, {-37, 0}},
      {"goal side, capped at 3/4 of the way", {0, 0}, {-40, 15}, {-30, 0}, MARK_GOAL, 1,
       {-46.875, 0}},
      {"goal side, pulled out to x = -48.5", {0, 0}, {-52, 0}, {-45, 10}, MARK_GOAL, 1,
       {-48.5, 10 - 3.5 * 4 / 3}},
      {"goal side, close to him", {0, 0}, {-31.5, 0}, {-30, 0}, MARK_GOAL, 0.5, {-30.75, 0}},
      // The point is within reach of the agent but still further than 2 dDist from the opponent:
      // step up to him, as far out as the agent stands from the line.
      {"goal side, tightened", {0, 0}, {-32.5, 0.3}, {-30, 0}, MARK_GOAL, 0.5, {-30.3, 0}},
      // Level with the opponent the agent reaches no point of the line together with him: the
      // point lies infinitely far, as it does in the limit from just ahead or just behind, and
      // the cap at 3/4 of the way takes it.
      {"goal side, agent level", {0, 0}, {-30, 5}, {-30, 0}, MARK_GOAL, 1, {-46.875, 0}},
      {"goal side, agent just ahead of level", {0, 0}, {-30.01, 5}, {-30, 0}, MARK_GOAL, 1,
       {-46.875, 0}},
      {"goal side, agent just behind level", {0, 0}, {-29.99, 5}, {-30, 0}, MARK_GOAL, 1,
       {-46.875, 0}},
      // Behind the opponent, by the distance along the line whichever side: the point both reach
      // together, 3.4 from him, pushed 2 further.
      {"goal side, agent behind", {0, 0}, {-25, 3}, {-30, 0}, MARK_GOAL, 1, {-35.4, 0}},
      {"goal side, agent on him", {0, 0}, {-30, 0}, {-30, 0}, MARK_GOAL, 1, {-30, 0}},
      {"clamped to x = -50.5", {-52, 33}, {-40, 0}, {-50, 30}, MARK_BALL, std::sqrt(13.0),
       {-50.5, 33}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.place(OBJECT_BALL, c.posBall);
    w.place(OBJECT_TEAMMATE_3, c.posAgent);
    VecPosition pos = w.wm.getMarkingPosition(c.posOpp, c.dDist, c.mark);
    EXPECT_NEAR(pos.getX(), c.posExpected.getX(), 1e-3);
    EXPECT_NEAR(pos.getY(), c.posExpected.getY(), 1e-3);
  }
}

TEST(WorldModelHighLevelTest, OuterPositionAlongARay) {
  struct Case {
    VecPosition pos;
    AngDeg ang;
    bool bWithPenalty;
    VecPosition posExpected;
  };
  const Case cases[] = {
      {{0, 0}, 0, false, {50.5, 0}},
      {{0, 0}, 0, true, {34, 0}},
      {{20, 0}, 10, true, {34, 14 * tanDeg(10)}},
      {{30, 25}, 0, true, {50.5, 25}},       // passes beside the penalty area
      {{40, 0}, 0, true, {50.5, 0}},         // the penalty line lies behind
      {{0, 0}, 180, false, {-50.5, 0}},      // backwards: the own goal line, not the other
      {{0, 0}, 90, false, {0, 32}},          // along the goal lines: the side line ahead
      {{0, 0}, -90, true, {0, -32}},
      {{0, 0}, 45, false, {32, 32}},         // the side line comes first
      {{10, -5}, -135, false, {-17, -32}},
      {{0, 33}, 90, false, {0, 33}},         // outside the pulled-in line, running out
      {{51, 0}, 0, false, {51, 0}},
  };
  World w;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos << " ang " << c.ang << " pen " << c.bWithPenalty);
    VecPosition pos = w.wm.getOuterPositionInField(c.pos, c.ang, 2, c.bWithPenalty);
    EXPECT_NEAR(pos.getX(), c.posExpected.getX(), 1e-6);
    EXPECT_NEAR(pos.getY(), c.posExpected.getY(), 1e-6);
  }
}

TEST(WorldModelHighLevelTest, WidestFreeDirection) {
  struct Opp {
    ObjectT o;
    VecPosition pos;
  };
  struct Case {
    const char *name;
    VecPosition posAgent;
    std::vector<Opp> opps;
    AngDeg angMin, angMax;
    AngDeg angExpected, angHalfExpected;
  };
  const Case cases[] = {
      {"nobody near", {0, 0}, {{OBJECT_OPPONENT_5, {0, 25}}}, -30, 50, 10, 40},
      // Each border is mirrored at its nearest opponent (-20 and 30): the gap from the mirror
      // of -20 at -100 up to -20 is the widest and centres on the border.
      {"two opponents",
       {0, 0},
       {{OBJECT_OPPONENT_5, VecPosition::getVecPositionFromPolar(5, -20)},
        {OBJECT_OPPONENT_6, VecPosition::getVecPositionFromPolar(8, 30)}},
       -60, 60, -60, 40},
      {"one opponent in the middle",
       {0, 0},
       {{OBJECT_OPPONENT_5, VecPosition::getVecPositionFromPolar(5, 0)}},
       -60, 60, -60, 60},
      // Before their goal the range ends 33 degrees beside the keeper (at -26.6): -59.6. The keeper
      // is then the nearest to both borders.
      {"keeper narrows the range",
       {40, 5},
       {{OBJECT_OPPONENT_1, {50, 0}}},
       -80, 0, -80, -26.565 + 80},
      // An interval across +-180 comes as angMin > angMax: from 150 up through 180 to -150.
      {"across 180, nobody near", {0, 0}, {{OBJECT_OPPONENT_5, {0, 25}}}, 150, -150, 180, 30},
      // From 120 through 180 to -120 with an opponent at 170: as "one opponent in the middle",
      // turned by 180 degrees, but off centre; the wider gap ends on the -120 border.
      {"across 180, one opponent",
       {0, 0},
       {{OBJECT_OPPONENT_5, VecPosition::getVecPositionFromPolar(5, 170)}},
       120, -120, -120, 70},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.place(OBJECT_TEAMMATE_3, c.posAgent);
    for (const Opp &o : c.opps) w.place(o.o, o.pos);
    w.wm.updateRelativeFromGlobal();
    AngDeg angHalf = 0;
    AngDeg ang = w.wm.getDirectionOfWidestAngle(c.posAgent, c.angMin, c.angMax, &angHalf, 20);
    EXPECT_NEAR(ang, c.angExpected, 1e-2);
    EXPECT_NEAR(angHalf, c.angHalfExpected, 1e-2);
  }
}

TEST(WorldModelHighLevelTest, OpponentInADirectionAndEmptySpace) {
  struct Case {
    AngDeg ang;
    AngDeg angOpp;
    double dDistOpp;
    bool bExpected;
  };
  const Case cases[] = {
      {0, 50, 9, true},      // inside 60 degrees and dDist
      {0, 50, 11, false},
      {0, 100, 4, true},     // inside 120 degrees and half of dDist
      {0, 100, 6, false},
      {170, -175, 2, false},  // the difference is taken as it comes: 345 degrees
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.ang << " opp at " << c.angOpp << ", " << c.dDistOpp);
    World w;
    w.place(OBJECT_TEAMMATE_3, VecPosition(0, 0));
    w.place(OBJECT_OPPONENT_7, VecPosition::getVecPositionFromPolar(c.dDistOpp, c.angOpp));
    EXPECT_EQ(w.wm.isOpponentAtAngle(c.ang, 10), c.bExpected);
  }

  World w;
  w.place(OBJECT_TEAMMATE_5, VecPosition(0, 0));
  w.place(OBJECT_OPPONENT_7, VecPosition(10, 3.5));
  // The circle of radius 4 around (4, 0) misses the opponent, that of radius 6 around (6, 0)
  // holds him.
  EXPECT_TRUE(w.wm.isEmptySpace(OBJECT_TEAMMATE_5, 0, 4));
  EXPECT_FALSE(w.wm.isEmptySpace(OBJECT_TEAMMATE_5, 0, 6));
  EXPECT_FALSE(w.wm.isEmptySpace(OBJECT_ILLEGAL, 0, 4));
}

TEST(WorldModelHighLevelTest, CoordinateWithATeamMateNearTheBall) {
  struct Case {
    VecPosition posMate;
    bool bExpected;
  };
  const Case cases[] = {
      {{10, 10}, true},
      {{-4, 0}, true},     // a little behind the ball still counts
      {{-6, 0}, false},
      {{30, 5}, false},    // more than 30 away
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.posMate);
    World w;
    w.place(OBJECT_BALL, VecPosition(0, 0));
    w.place(OBJECT_TEAMMATE_7, c.posMate);
    EXPECT_EQ(w.wm.coordinateWith(OBJECT_TEAMMATE_7), c.bExpected);
  }
}

TEST(WorldModelHighLevelTest, BallHeadingToTheOwnGoal) {
  struct Case {
    const char *name;
    VecPosition posBall, velBall;
    int iAge;
    bool bExpected;
  };
  const Case cases[] = {
      {"straight at the goal", {-40, 0}, {-2, 0}, 0, true},
      {"at the post", {-40, 0}, {-2, 0.5}, 0, true},
      {"wide of the goal", {-40, 20}, {-2, 0}, 0, false},
      {"too slow to get there", {-40, 0}, {-0.5, 0}, 0, false},
      {"not yet near the goal", {-20, 0}, {-2.7, 0}, 0, false},
      {"not seen for a while", {-40, 0}, {-2, 0}, 20, false},
      // Along the goal line the path meets it nowhere.
      {"parallel to the goal line", {-40, 0}, {0, 2}, 0, false},
      // Into their goal: the path, taken backwards, would pass through ours.
      {"away from our goal", {40, 0}, {2, 0}, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.place(OBJECT_BALL, c.posBall, c.velBall, c.iAge);
    EXPECT_EQ(w.wm.isBallHeadingToGoal(), c.bExpected);
  }
}
