/*
 * Tests of the agent's world-model store, built on the shared AgentWorld fixture, whose
 * expectations assume an agent that is team-mate 3 of "Tarvilo". They cover the start state, the
 * blocking wait for new server information across threads, lookup of every kind of object and the
 * goalie aliases, iteration over object sets under confidence thresholds, the play-mode predicates
 * for each side, confidence decay, body-sense values, command counters, the feature cache,
 * heterogeneous player types, fixed-size text buffers and text output. Many tests follow the
 * agent's own order: store a message text and its time, call updateAll, then query.
 */
#include "WorldModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <list>
#include <sstream>
#include <vector>
#include <string>
#include <thread>

#include "Formations.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "support/AgentWorld.h"

namespace {

using World = AgentWorld;

}  // namespace

// The values a freshly built store reports before any message arrives. Later tests rely on them,
// for instance the 1000 from getTimeSinceLastCatch, which OwnGoalKickCountsAsACatch still sees
// after a goal kick for the other side.
TEST(WorldModelTest, StartState) {
  World w;
  WorldModel &wm = w.wm;
  EXPECT_EQ(wm.getPlayMode(), PM_BEFORE_KICK_OFF);
  EXPECT_EQ(wm.getGoalDiff(), 0);
  EXPECT_EQ(wm.getSidePenalty(), SIDE_ILLEGAL);
  EXPECT_EQ(wm.getCheckBallStatus(), BS_ILLEGAL);
  EXPECT_EQ(wm.getTimeLastSenseMessage(), Time(0, 1));
  EXPECT_EQ(wm.getTimeSinceLastCatch(), 1000);
  EXPECT_EQ(wm.getSubstitutedOpp(), OBJECT_ILLEGAL);
  EXPECT_TRUE(wm.isQueuedActionPerformed());
  EXPECT_STREQ(wm.getCommunicationString(), "");
  // No feature counts as computed before it is.
  for (int f = 0; f < MAX_FEATURES; f++)
    EXPECT_FALSE(wm.isFeatureRelevant(static_cast<FeatureT>(f))) << f;
}

// The wait must return as soon as another thread stamps a new sense time, not sleep out the whole
// time-out.
TEST(WorldModelTest, WaitWakesOnSenseFromAnotherThread) {
  World w;
  w.ps.setServerTimeOut(5);
  std::thread reader([&w] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Stamping the sense time from the reader thread is the event the main thread's wait has to
    // observe.
    w.wm.setTimeLastSenseMessage(Time(7, 0));
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(w.wm.waitForNewInformation());
  auto waited = std::chrono::steady_clock::now() - start;
  reader.join();
  // The bound is far above the reader's 50 ms sleep, which leaves room for a slow scheduler while
  // still catching a wait that ignored the signal.
  EXPECT_LT(waited, std::chrono::seconds(4));
  // The receive time and the current cycle both follow the sense time that the reader stored.
  EXPECT_EQ(w.wm.getTimeLastRecvSenseMessage(), Time(7, 0));
  EXPECT_EQ(w.wm.getCurrentCycle(), 7);
}

// With nothing arriving, the wait gives up and reports false; the short time-out keeps the test
// quick.
TEST(WorldModelTest, WaitTimesOutWithoutInformation) {
  World w;
  w.ps.setServerTimeOut(1);
  EXPECT_FALSE(w.wm.waitForNewInformation());
}

TEST(WorldModelTest, NewsBeforeTheWaitIsNotLost) {
  World w;
  w.ps.setServerTimeOut(1);
  // A visual-message time stored before anyone waits must still wake the next wait, or news
  // arriving between two waits would be lost.
  w.wm.setTimeLastSeeMessage(Time(4, 0));
  EXPECT_TRUE(w.wm.waitForNewInformation());
  // Consumed: the next wait has nothing.
  EXPECT_FALSE(w.wm.waitForNewInformation());
}

// ------------------------------------------------------------------------------ object lookup

TEST(WorldModelTest, LookupOfEveryKindOfObject) {
  World w;
  WorldModel &wm = w.wm;
  EXPECT_EQ(wm.getObjectPtrFromType(OBJECT_ILLEGAL), nullptr);
  // Asking for the agent's own type returns the agent record itself, not a separate team-mate
  // record.
  EXPECT_EQ(wm.getObjectPtrFromType(OBJECT_TEAMMATE_3), &wm.getAgentObject());
  EXPECT_EQ(wm.getObjectPtrFromType(OBJECT_TEAMMATE_4)->getType(), OBJECT_TEAMMATE_4);
  EXPECT_EQ(wm.getObjectPtrFromType(OBJECT_OPPONENT_11)->getType(), OBJECT_OPPONENT_11);
  EXPECT_EQ(wm.getObjectPtrFromType(OBJECT_BALL)->getType(), OBJECT_BALL);
  EXPECT_NE(wm.getObjectPtrFromType(OBJECT_FLAG_C), nullptr);
  EXPECT_NE(wm.getObjectPtrFromType(OBJECT_GOAL_L), nullptr);
  EXPECT_NE(wm.getObjectPtrFromType(OBJECT_LINE_T), nullptr);
  // Placeholders and aliases have no record of their own; the goalie aliases only resolve once a
  // keeper has been marked, as the next test shows.
  const ObjectT none[] = {OBJECT_TEAMMATE_UNKNOWN, OBJECT_OPPONENT_UNKNOWN,
                          OBJECT_PLAYER_UNKNOWN,   OBJECT_UNKNOWN,
                          OBJECT_GOAL_UNKNOWN,     OBJECT_OPPONENT_GOALIE,
                          OBJECT_TEAMMATE_GOALIE,  OBJECT_MAX_OBJECTS};
  for (ObjectT o : none) EXPECT_EQ(wm.getObjectPtrFromType(o), nullptr) << o;

  // Flags stand where the field puts them, seen or not; the right side sees them mirrored.
  EXPECT_EQ(wm.getGlobalPosition(OBJECT_GOAL_R), VecPosition(52.5, 0));
  EXPECT_EQ(wm.getGlobalPosition(OBJECT_FLAG_C), VecPosition(0, 0));
  // The ball starts at the centre before anything has been seen.
  EXPECT_EQ(wm.getGlobalPosition(OBJECT_BALL), VecPosition(0, 0));
  // Objects without a record answer with the unknown sentinels in both coordinates, and the
  // distance query below does the same.
  EXPECT_EQ(wm.getGlobalPosition(OBJECT_TEAMMATE_UNKNOWN),
            VecPosition(UnknownDoubleValue, UnknownDoubleValue));
  EXPECT_EQ(wm.getRelativeDistance(OBJECT_PLAYER_UNKNOWN), UnknownDoubleValue);
  // Without a record, the two time queries return different sentinels: UnknownTime for the global
  // position and cycle -1 for the last sighting.
  EXPECT_EQ(wm.getTimeGlobalPosition(OBJECT_ILLEGAL), Time(UnknownTime, 0));
  EXPECT_EQ(wm.getTimeLastSeen(OBJECT_ILLEGAL), Time(-1, 0));
  EXPECT_EQ(wm.getConfidence(OBJECT_ILLEGAL), 0.0);
  // Lines carry a fixed global angle, while the ball, which has no body, reports the unknown
  // angle.
  EXPECT_EQ(wm.getGlobalAngle(OBJECT_LINE_T), -90);
  EXPECT_EQ(wm.getGlobalAngle(OBJECT_BALL), UnknownAngleValue);
  // The same goal read by an agent on the right comes back with x negated, 52.5 becoming -52.5.
  World r(SIDE_RIGHT);
  EXPECT_EQ(r.wm.getGlobalPosition(OBJECT_GOAL_R), VecPosition(-52.5, 0));
  // Queries that need a player record refuse other objects.
  EXPECT_FALSE(wm.setTimeLastSeen(OBJECT_TEAMMATE_UNKNOWN, Time(3, 0)));
  EXPECT_FALSE(wm.setIsKnownPlayer(OBJECT_BALL, true));
  EXPECT_EQ(wm.getHeteroPlayerType(OBJECT_FLAG_C), -1);
}

// The store picks keepers from positions: opponent 4 at (48, 2) lies deep at the opponent's goal
// (x 52.5 for a left agent), team-mate 1 at (-45, 0) at its own.
TEST(WorldModelTest, GoalieAliasesFollowTheGoalieMark) {
  World w;
  WorldModel &wm = w.wm;
  wm.setTimeLastSenseMessage(Time(30, 0));
  wm.processSeeGlobalInfo(OBJECT_OPPONENT_4, Time(30, 0), VecPosition(48, 2), VecPosition(0, 0), 0,
                          0);
  // The opponent deepest in its goal is taken for the keeper.
  EXPECT_EQ(wm.getOppGoalieType(), OBJECT_OPPONENT_4);
  EXPECT_EQ(wm.getObjectPtrFromType(OBJECT_OPPONENT_GOALIE),
            wm.getObjectPtrFromType(OBJECT_OPPONENT_4));
  wm.processSeeGlobalInfo(OBJECT_TEAMMATE_1, Time(30, 0), VecPosition(-45, 0), VecPosition(0, 0),
                          0, 0);
  EXPECT_EQ(wm.getOwnGoalieType(), OBJECT_TEAMMATE_1);
  // Nobody near the own goal: no own keeper known.
  World e;
  // A fresh store has seen no one near its own goal.
  EXPECT_EQ(e.wm.getOwnGoalieType(), OBJECT_ILLEGAL);
}

// -------------------------------------------------------------------------------- iteration

TEST(WorldModelTest, IterationOrderAndThresholds) {
  // With now at 50, the sightings are 5, 20, 0 and 0 cycles old. At the 0.01 a cycle implied by
  // ConfidenceFallsWithTheCyclesSinceSeen, that is 0.95, 0.80, 1.0 and 1.0.
  World w;
  WorldModel &wm = w.wm;
  wm.setTimeLastSenseMessage(Time(50, 0));
  // Opponents 2, 5 and 9 seen 5, 20 and 0 cycles ago; team-mate 6 just now.
  wm.processSeeGlobalInfo(OBJECT_OPPONENT_2, Time(45, 0), VecPosition(1, 1), VecPosition(), 0, 0);
  wm.processSeeGlobalInfo(OBJECT_OPPONENT_5, Time(30, 0), VecPosition(2, 2), VecPosition(), 0, 0);
  wm.processSeeGlobalInfo(OBJECT_OPPONENT_9, Time(50, 0), VecPosition(3, 3), VecPosition(), 0, 0);
  wm.processSeeGlobalInfo(OBJECT_TEAMMATE_6, Time(50, 0), VecPosition(4, 4), VecPosition(), 0, 0);

  // Collects the iteration until it yields OBJECT_ILLEGAL; iterateObjectDone must then reset the
  // shared index to -1, which the check below enforces on every walk.
  auto walk = [&wm](ObjectSetT set, double dConf, bool bForward) {
    std::vector<ObjectT> v;
    int i;
    for (ObjectT o = wm.iterateObjectStart(i, set, dConf, bForward); o != OBJECT_ILLEGAL;
         o = wm.iterateObjectNext(i, set, dConf, bForward))
      v.push_back(o);
    wm.iterateObjectDone(i);
    EXPECT_EQ(i, -1);
    return v;
  };
  using V = std::vector<ObjectT>;
  // The usual way: player_conf_thr (0.88), high to low.
  EXPECT_EQ(walk(OBJECT_SET_OPPONENTS, -1.0, false), (V{OBJECT_OPPONENT_9, OBJECT_OPPONENT_2}));
  // At threshold 0.5, opponent 5 (0.80) is admitted as well, and forward order runs from low to
  // high ObjectT.
  EXPECT_EQ(walk(OBJECT_SET_OPPONENTS, 0.5, true),
            (V{OBJECT_OPPONENT_2, OBJECT_OPPONENT_5, OBJECT_OPPONENT_9}));
  // Going high to low, the opponents come before team-mate 6.
  EXPECT_EQ(walk(OBJECT_SET_PLAYERS, -1.0, false),
            (V{OBJECT_OPPONENT_9, OBJECT_OPPONENT_2, OBJECT_TEAMMATE_6}));
  // The agent counts as a team-mate of its set (its record is never seen in a message).
  EXPECT_EQ(walk(OBJECT_SET_TEAMMATES, 0.0, true).size(), 11u);
  // Opponent 5 at (2, 2) is only 2.83 away but is left out: the list applies the 0.88 threshold,
  // and its confidence is 0.80. Opponents 9 and 2 lie at 4.24 and 1.41.
  EXPECT_EQ(wm.getListCloseOpponents(VecPosition(0, 0), 5.0),
            (std::list<ObjectT>{OBJECT_OPPONENT_9, OBJECT_OPPONENT_2}));
  // Team-mate 6 at (4, 4) is 5.66 from the origin, beyond the radius of 5.
  EXPECT_EQ(wm.getListCloseTeamMates(VecPosition(0, 0), 5.0), (std::list<ObjectT>{}));
  // -1 admits every flag and goal; the landmark sets are not player sets.
  EXPECT_EQ(walk(OBJECT_SET_FLAGS, -1.0, false).size(), 55u);
  EXPECT_EQ(walk(OBJECT_SET_LINES, -1.0, true).size(), 4u);

  // Threshold 1.0: what the last visual message held, even after a later body sense.
  WorldModel &m = wm;
  // A visual message of cycle 50 naming player 7 of another team; after updateAll it is stored as
  // opponent 7.
  m.setTimeLastSeeMessage(Time(50, 0));
  m.setLastSeeMessage("(see 50 ((p \"Rival\" 7) 10 0 0 0 0 0))");
  m.setLastSenseMessage("(sense_body 50)");
  m.updateAll();
  // A later body sense lowers every record below 1.0, yet threshold 1.0 still admits whatever
  // carries the last visual cycle.
  m.setTimeLastSenseMessage(Time(51, 0));
  EXPECT_LT(m.getConfidence(OBJECT_OPPONENT_7), 1.0);
  // Opponent 9 was stamped with that cycle too; opponent 2 was not.
  EXPECT_EQ(walk(OBJECT_SET_OPPONENTS, 1.0, false), (V{OBJECT_OPPONENT_9, OBJECT_OPPONENT_7}));
}

// --------------------------------------------------------------------- play-mode predicates

TEST(WorldModelTest, PlayModePredicates) {
  using Pred = bool (WorldModel::*)(PlayModeT) const;
  struct Case {
    const char *name;
    Pred pred;
    PlayModeT pm;
    bool bLeft;   // the answer for an agent on the left
    bool bRight;  // and on the right
  };
  // A mode with a side is Us for the agent on that side. The foul modes (offside, back pass,
  // free-kick fault) name the side at fault, so isDeadBallUs is true for the other side:
  // PM_OFFSIDE_RIGHT is a dead ball for the left agent.
  const Case cases[] = {
      {"KickOffUs", &WorldModel::isKickOffUs, PM_KICK_OFF_LEFT, true, false},
      {"KickOffThem", &WorldModel::isKickOffThem, PM_KICK_OFF_LEFT, false, true},
      {"KickInUs", &WorldModel::isKickInUs, PM_KICK_IN_RIGHT, false, true},
      {"KickInThem", &WorldModel::isKickInThem, PM_KICK_IN_RIGHT, true, false},
      {"CornerKickUs", &WorldModel::isCornerKickUs, PM_CORNER_KICK_LEFT, true, false},
      {"CornerKickThem", &WorldModel::isCornerKickThem, PM_CORNER_KICK_RIGHT, true, false},
      {"GoalKickUs", &WorldModel::isGoalKickUs, PM_GOAL_KICK_RIGHT, false, true},
      {"GoalKickThem", &WorldModel::isGoalKickThem, PM_GOAL_KICK_LEFT, false, true},
      {"FreeKickUs indirect", &WorldModel::isFreeKickUs, PM_INDIRECT_FREE_KICK_LEFT, true, false},
      {"FreeKickUs", &WorldModel::isFreeKickUs, PM_FREE_KICK_RIGHT, false, true},
      {"FreeKickThem indirect", &WorldModel::isFreeKickThem, PM_INDIRECT_FREE_KICK_RIGHT, true,
       false},
      {"FreeKickThem", &WorldModel::isFreeKickThem, PM_FREE_KICK_RIGHT, true, false},
      {"FreeKickFaultUs", &WorldModel::isFreeKickFaultUs, PM_FREE_KICK_FAULT_LEFT, true, false},
      {"FreeKickFaultThem", &WorldModel::isFreeKickFaultThem, PM_FREE_KICK_FAULT_LEFT, false,
       true},
      {"OffsideUs", &WorldModel::isOffsideUs, PM_OFFSIDE_RIGHT, false, true},
      {"OffsideThem", &WorldModel::isOffsideThem, PM_OFFSIDE_RIGHT, true, false},
      {"BackPassUs", &WorldModel::isBackPassUs, PM_BACK_PASS_LEFT, true, false},
      {"BackPassThem", &WorldModel::isBackPassThem, PM_BACK_PASS_LEFT, false, true},
      {"PenaltyUs setup", &WorldModel::isPenaltyUs, PM_PENALTY_SETUP_LEFT, true, false},
      {"PenaltyUs taken", &WorldModel::isPenaltyUs, PM_PENALTY_TAKEN_RIGHT, false, true},
      {"PenaltyThem ready", &WorldModel::isPenaltyThem, PM_PENALTY_READY_RIGHT, true, false},
      {"PenaltyUs not play on", &WorldModel::isPenaltyUs, PM_PLAY_ON, false, false},
      {"BeforeKickOff", &WorldModel::isBeforeKickOff, PM_BEFORE_KICK_OFF, true, true},
      {"BeforeKickOff goal", &WorldModel::isBeforeKickOff, PM_GOAL_RIGHT, true, true},
      {"BeforeKickOff kick off", &WorldModel::isBeforeKickOff, PM_KICK_OFF_RIGHT, true, true},
      {"BeforeKickOff play on", &WorldModel::isBeforeKickOff, PM_PLAY_ON, false, false},
      {"DeadBallUs offside", &WorldModel::isDeadBallUs, PM_OFFSIDE_RIGHT, true, false},
      {"DeadBallUs back pass", &WorldModel::isDeadBallUs, PM_BACK_PASS_RIGHT, true, false},
      {"DeadBallUs corner", &WorldModel::isDeadBallUs, PM_CORNER_KICK_RIGHT, false, true},
      {"DeadBallUs fault", &WorldModel::isDeadBallUs, PM_FREE_KICK_FAULT_RIGHT, true, false},
      {"DeadBallThem goal kick", &WorldModel::isDeadBallThem, PM_GOAL_KICK_RIGHT, true, false},
      {"DeadBallThem offside", &WorldModel::isDeadBallThem, PM_OFFSIDE_LEFT, true, false},
      {"DeadBallThem play on", &WorldModel::isDeadBallThem, PM_PLAY_ON, false, false},
  };
  World l(SIDE_LEFT);
  World r(SIDE_RIGHT);
  // A store with no side, to check which predicates still answer.
  World none(SIDE_ILLEGAL);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((l.wm.*c.pred)(c.pm), c.bLeft);
    EXPECT_EQ((r.wm.*c.pred)(c.pm), c.bRight);
    // PM_ILLEGAL asks about the current mode.
    l.wm.setPlayMode(c.pm);
    EXPECT_EQ((l.wm.*c.pred)(PM_ILLEGAL), c.bLeft);
    // Without a side only the side-free modes answer.
    bool bSideFree = c.pm == PM_BEFORE_KICK_OFF || c.pm == PM_GOAL_LEFT || c.pm == PM_GOAL_RIGHT;
    EXPECT_EQ((none.wm.*c.pred)(c.pm), bSideFree && c.bLeft);
  }
}

// Only a goal kick for the agent's own side (left here) resets the cycles since the last catch,
// from 1000 to 0.
TEST(WorldModelTest, OwnGoalKickCountsAsACatch) {
  World w;
  w.wm.setPlayMode(PM_GOAL_KICK_RIGHT);
  EXPECT_EQ(w.wm.getTimeSinceLastCatch(), 1000);
  w.wm.setPlayMode(PM_GOAL_KICK_LEFT);
  EXPECT_EQ(w.wm.getTimeSinceLastCatch(), 0);
}

// The penalty side changes nothing until a penalty mode is active; then both goal queries return
// the goal of that side, at x 52.5.
TEST(WorldModelTest, PenaltyShootOutUsesOneGoal) {
  World w;
  w.wm.setSidePenalty(SIDE_RIGHT);
  EXPECT_EQ(w.wm.getPosOpponentGoal(), VecPosition(52.5, 0));
  EXPECT_EQ(w.wm.getPosOwnGoal(), VecPosition(-52.5, 0));
  w.wm.setPlayMode(PM_PENALTY_READY_RIGHT);
  EXPECT_EQ(w.wm.getPosOwnGoal(), VecPosition(52.5, 0));
  EXPECT_EQ(w.wm.getPosOpponentGoal(), VecPosition(52.5, 0));
}

// ------------------------------------------------------------------- records and confidence

TEST(WorldModelTest, ConfidenceFallsWithTheCyclesSinceSeen) {
  // Seen at cycle 20 with body 30 and a neck of 10 relative to the body.
  World w;
  WorldModel &wm = w.wm;
  wm.processSeeGlobalInfo(OBJECT_OPPONENT_8, Time(20, 0), VecPosition(5, -3), VecPosition(0.5, 0),
                          30, 10);
  wm.setTimeLastSenseMessage(Time(20, 0));
  EXPECT_DOUBLE_EQ(wm.getConfidence(OBJECT_OPPONENT_8), 1.0);
  wm.setTimeLastSenseMessage(Time(32, 0));
  // 12 cycles after the sighting the confidence is 0.88, and isConfidenceGood already reports
  // false at that value.
  EXPECT_NEAR(wm.getConfidence(OBJECT_OPPONENT_8), 0.88, 1e-12);
  EXPECT_FALSE(wm.isConfidenceGood(OBJECT_OPPONENT_8));
  // The position and velocity are kept as seen, not extrapolated over the 12 cycles.
  EXPECT_EQ(wm.getGlobalPosition(OBJECT_OPPONENT_8), VecPosition(5, -3));
  EXPECT_EQ(wm.getGlobalPositionLastSee(OBJECT_OPPONENT_8), VecPosition(5, -3));
  EXPECT_EQ(wm.getGlobalVelocity(OBJECT_OPPONENT_8), VecPosition(0.5, 0));
  EXPECT_DOUBLE_EQ(wm.getGlobalBodyAngle(OBJECT_OPPONENT_8), 30);
  EXPECT_DOUBLE_EQ(wm.getGlobalNeckAngle(OBJECT_OPPONENT_8), 40);  // neck arrives body-relative
  EXPECT_TRUE(wm.isKnownPlayer(OBJECT_OPPONENT_8));
  // The furthest the player could have gone is one top-speed step per cycle since the sighting: 12
  // times the server's maximum speed.
  EXPECT_DOUBLE_EQ(wm.getMaxTraveledDistance(OBJECT_OPPONENT_8), 12 * w.ss.getPlayerSpeedMax());
  // Global information for something without a team and number is ignored.
  EXPECT_FALSE(wm.processSeeGlobalInfo(OBJECT_OPPONENT_UNKNOWN, Time(32, 0), VecPosition(1, 1),
                                       VecPosition(), 0, 0));
  // Flags are refused too, so their fixed field position survives.
  EXPECT_FALSE(wm.processSeeGlobalInfo(OBJECT_FLAG_C, Time(32, 0), VecPosition(1, 1),
                                       VecPosition(), 0, 0));
  EXPECT_EQ(wm.getGlobalPosition(OBJECT_FLAG_C), VecPosition(0, 0));
}

// The agent stands at (-10, 0) with body 0 and a neck of 90, so it looks along +y.
TEST(WorldModelTest, RelativePositionsFromGlobalOnes) {
  World w;
  WorldModel &wm = w.wm;
  wm.setTimeLastSenseMessage(Time(9, 0));
  wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, Time(9, 0), VecPosition(-10, 0), VecPosition(), 0,
                          90);
  wm.processSeeGlobalInfo(OBJECT_OPPONENT_1, Time(9, 0), VecPosition(-10, 5), VecPosition(), 0,
                          0);
  wm.processSeeGlobalInfo(OBJECT_BALL, Time(9, 0), VecPosition(-5, 0), VecPosition(), 0, 0);
  // The relative queries below are taken with the global visual message stamped at the same cycle
  // as the records.
  wm.setTimeLastSeeGlobalMessage(Time(9, 0));
  // The agent looks along +y: the opponent 5 ahead, the ball 5 to its right.
  EXPECT_NEAR(wm.getRelativePosition(OBJECT_OPPONENT_1).getX(), 5, 1e-9);
  EXPECT_NEAR(wm.getRelativePosition(OBJECT_OPPONENT_1).getY(), 0, 1e-9);
  EXPECT_NEAR(wm.getRelativeAngle(OBJECT_BALL), -90, 1e-9);
  EXPECT_NEAR(wm.getRelativeDistance(OBJECT_BALL), 5, 1e-9);
}

TEST(WorldModelTest, AgentInfoFromBodySense) {
  World w;
  WorldModel &wm = w.wm;
  // A stamina above the usual range and an effort of 1.5 go in, to see which values are kept and
  // which are corrected.
  EXPECT_TRUE(wm.processNewAgentInfo(VQ_LOW, VA_ILLEGAL, 9999, 1.5, 0.3, 45, -30, 2, 0, 5,
                                     VecPosition(1, 1)));
  EXPECT_EQ(wm.getAgentViewQuality(), VQ_LOW);
  EXPECT_EQ(wm.getAgentViewAngle(), VA_NORMAL);  // an illegal width leaves it
  EXPECT_DOUBLE_EQ(wm.getAgentStamina().getStamina(), 9999);
  EXPECT_DOUBLE_EQ(wm.getAgentEffort(), 1.0);  // effort is cut to its range
  EXPECT_DOUBLE_EQ(wm.getAgentBodyAngleRelToNeck(), -30);
  EXPECT_EQ(wm.getTackleExpires(), 2);
  EXPECT_TRUE(wm.getAgentArmMovable());
  EXPECT_EQ(wm.getAgentArmExpires(), 5);
  // The arm target is stored relative to the agent, so its global position is the agent's position
  // plus (1, 1).
  EXPECT_EQ(wm.getAgentArmPosition(), wm.getAgentGlobalPosition() + VecPosition(1, 1));
}

TEST(WorldModelTest, ViewFrequency) {
  World w;
  struct Case {
    ViewAngleT va;
    ViewQualityT vq;
    double d;
  };
  // Normal width at high quality is 1.0; narrow halves and wide doubles the figure, and low
  // quality halves it again, so narrow-low gives 0.25 and wide-low 1.0. Illegal values give 1.0.
  const Case cases[] = {{VA_WIDE, VQ_LOW, 1.0},    {VA_NARROW, VQ_HIGH, 0.5},
                        {VA_NORMAL, VQ_HIGH, 1.0}, {VA_WIDE, VQ_HIGH, 2.0},
                        {VA_NARROW, VQ_LOW, 0.25}, {VA_ILLEGAL, VQ_ILLEGAL, 1.0}};
  for (const Case &c : cases) EXPECT_DOUBLE_EQ(w.wm.getAgentViewFrequency(c.va, c.vq), c.d);
}

TEST(WorldModelTest, TackleExpiresOfASeenTackler) {
  World w;
  WorldModel &wm = w.wm;
  wm.setTimeLastSenseMessage(Time(31, 0));
  // The trailing t marks the player as tackling in this visual message of cycle 31.
  wm.setLastSeeMessage("(see 31 ((p \"Rival\" 6) 4 10 0 0 0 0 t))");
  wm.setTimeLastSeeMessage(Time(31, 0));
  wm.updateAll();
  // In the cycle of the sighting, 9 cycles of the tackle remain, and the count falls by one per
  // cycle after it.
  EXPECT_EQ(wm.getTackleExpires(OBJECT_OPPONENT_6), 9);
  wm.setTimeLastSenseMessage(Time(32, 0));
  EXPECT_EQ(wm.getTackleExpires(OBJECT_OPPONENT_6), 8);  // seen tackling 2 cycles ago
  wm.setTimeLastSenseMessage(Time(42, 0));
  // 11 cycles after the sighting the count would be negative and is held at 0.
  EXPECT_EQ(wm.getTackleExpires(OBJECT_OPPONENT_6), 0);
}

TEST(WorldModelTest, TackleProbabilityOfTheAgent) {
  World w;
  WorldModel &wm = w.wm;
  // The agent at the origin facing +x; the tackle target is passed in as the third argument.
  wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, Time(5, 0), VecPosition(0, 0), VecPosition(), 0, 0);
  VecPosition ahead(1, 0), behind(-0.25, 0), side(0, 1);
  // 1 - (1/2)^6 ahead; 1 - (0.25/0.5)^6 behind; at the width nothing.
  EXPECT_NEAR(wm.getProbTackleSucceeds(OBJECT_ILLEGAL, 0, &ahead), 1 - 1.0 / 64, 1e-12);
  EXPECT_NEAR(wm.getProbTackleSucceeds(OBJECT_ILLEGAL, 0, &behind), 1 - 1.0 / 64, 1e-12);
  EXPECT_DOUBLE_EQ(wm.getProbTackleSucceeds(OBJECT_ILLEGAL, 0, &side), 0.0);
  // With no opponent close, -1 is returned as the no-answer value.
  EXPECT_DOUBLE_EQ(wm.getProbTackleClosestOpp(), -1.0);
}

// ---------------------------------------------------------------------------------- commands

TEST(WorldModelTest, CommandCountersMarkPerformedCommands) {
  World w;
  WorldModel &wm = w.wm;
  // Setting a counter to a new value marks the command as performed; setting the same value again
  // does not.
  wm.setNrOfCommands(CMD_DASH, 5);
  EXPECT_TRUE(wm.isPerformedCommand(CMD_DASH));
  wm.setNrOfCommands(CMD_DASH, 5);
  EXPECT_FALSE(wm.isPerformedCommand(CMD_DASH));
  EXPECT_EQ(wm.getNrOfCommands(CMD_DASH), 5);
  // CMD_MAX_COMMANDS is past the table: the setter refuses it and the getter returns 0.
  EXPECT_FALSE(wm.setNrOfCommands(CMD_MAX_COMMANDS, 1));
  EXPECT_EQ(wm.getNrOfCommands(CMD_MAX_COMMANDS), 0);
}

TEST(WorldModelTest, SubstitutedOpponentsComeOutSmallestFirst) {
  World w;
  // Regardless of the order they are added, each get returns and removes the smallest ObjectT,
  // then OBJECT_ILLEGAL once none are left.
  w.wm.setSubstitutedOpp(OBJECT_OPPONENT_7);
  w.wm.setSubstitutedOpp(OBJECT_OPPONENT_3);
  EXPECT_EQ(w.wm.getSubstitutedOpp(), OBJECT_OPPONENT_3);
  EXPECT_EQ(w.wm.getSubstitutedOpp(), OBJECT_OPPONENT_7);
  EXPECT_EQ(w.wm.getSubstitutedOpp(), OBJECT_ILLEGAL);
}

TEST(WorldModelTest, FeatureCacheAndTheKickFlag) {
  World w;
  WorldModel &wm = w.wm;
  // A feature counts as relevant when it is stamped with the store's current see, sense and hear
  // times.
  wm.setFeature(FEATURE_FASTEST_OPPONENT_TO_BALL,
                Feature(wm.getTimeLastSeeMessage(), wm.getTimeLastSenseMessage(),
                        wm.getTimeLastHearMessage(), OBJECT_OPPONENT_2, 3.0));
  EXPECT_TRUE(wm.isFeatureRelevant(FEATURE_FASTEST_OPPONENT_TO_BALL));
  EXPECT_EQ(wm.getFeature(FEATURE_FASTEST_OPPONENT_TO_BALL).getObject(), OBJECT_OPPONENT_2);
  // The interception features also need the body-sense time.
  wm.setFeature(FEATURE_INTERCEPT_CLOSE,
                Feature(wm.getTimeLastSeeMessage(), Time(-1, 0), wm.getTimeLastHearMessage(),
                        OBJECT_BALL, 1.0));
  // With the sense time set to -1, the interception feature no longer matches the clock.
  EXPECT_FALSE(wm.isFeatureRelevant(FEATURE_INTERCEPT_CLOSE));
  // An index past the feature table is simply not relevant.
  EXPECT_FALSE(wm.isFeatureRelevant(MAX_FEATURES));
}

// ------------------------------------------------------------------------- heterogeneous types

TEST(WorldModelTest, PlayerTypesOutsideTheTableAreRefused) {
  World w;
  WorldModel &wm = w.wm;
  ::testing::internal::CaptureStderr();
  // The arguments run: type, top speed, stamina increment, decay, inertia, dash power rate, player
  // size, kickable margin, kick randomness, extra stamina, effort maximum and effort minimum.
  // Index 17 is the last one accepted.
  EXPECT_TRUE(wm.processNewHeteroPlayer(17, 1.05, 50, 0.45, 6, 0.007, 0.3, 0.8, 0.1, 60, 0.95,
                                        0.55));
  EXPECT_FALSE(wm.processNewHeteroPlayer(18, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9));
  EXPECT_FALSE(wm.processNewHeteroPlayer(-1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9));
  EXPECT_TRUE(wm.setHeteroPlayerType(OBJECT_OPPONENT_4, 17));
  EXPECT_FALSE(wm.setHeteroPlayerType(OBJECT_OPPONENT_4, 18));
  EXPECT_FALSE(wm.setHeteroPlayerType(OBJECT_OPPONENT_4, -3));
  // An unknown opponent has no record to receive a type.
  EXPECT_FALSE(wm.setHeteroPlayerType(OBJECT_OPPONENT_UNKNOWN, 2));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("(WorldModel::processNewHeteroPlayer) "), std::string::npos);
  EXPECT_NE(err.find("(WorldModel::setHeteroPlayerType) "), std::string::npos);
  EXPECT_EQ(wm.getHeteroPlayerType(OBJECT_OPPONENT_4), 17);
  EXPECT_DOUBLE_EQ(wm.getPlayerSpeedMax(OBJECT_OPPONENT_4), 1.05);
  // The kickable distance is derived as ball size 0.085 plus player size 0.3 plus the type's
  // margin of 0.8.
  EXPECT_DOUBLE_EQ(wm.getMaximalKickDist(OBJECT_OPPONENT_4), 0.085 + 0.3 + 0.8);
  // Lookups outside the table return zeroed settings instead of failing.
  EXPECT_DOUBLE_EQ(wm.getInfoHeteroPlayer(18).dPlayerSpeedMax, 0.0);
  EXPECT_DOUBLE_EQ(wm.getInfoHeteroPlayer(-1).dPlayerSpeedMax, 0.0);
}

TEST(WorldModelTest, OwnTypeIsCopiedIntoTheServerParameters) {
  World w;
  WorldModel &wm = w.wm;
  wm.processNewHeteroPlayer(4, 1.1, 40, 0.5, 7, 0.008, 0.35, 0.9, 0.2, 70, 0.9, 0.5);
  // Giving the agent itself a type copies that type's values into the shared ServerSettings.
  EXPECT_TRUE(wm.setHeteroPlayerType(OBJECT_TEAMMATE_3, 4));
  EXPECT_DOUBLE_EQ(w.ss.getPlayerSpeedMax(), 1.1);
  EXPECT_DOUBLE_EQ(w.ss.getDashPowerRate(), 0.008);
  EXPECT_DOUBLE_EQ(w.ss.getEffortMin(), 0.5);
  EXPECT_DOUBLE_EQ(w.ss.getMaximalKickDist(), 0.085 + 0.35 + 0.9);
  // A non-player object falls back to the agent's type.
  EXPECT_DOUBLE_EQ(wm.getPlayerDecay(OBJECT_BALL), 0.5);
  // Effective top speed: 100 * 0.9 * 0.008 = 0.72 per dash, decaying by 0.5, cut at 1.1.
  EXPECT_NEAR(wm.getEffectiveMaxSpeed(OBJECT_TEAMMATE_3), 1.1, 1e-9);
}

// ------------------------------------------------------------------------------ fixed buffers

TEST(WorldModelTest, TextsFromOutsideAreCutAtTheirBuffers) {
  World w;
  WorldModel &wm = w.wm;
  std::string huge(10000, 'x');
  // A text that does not fit returns false but is still kept, cut to MAX_MSG - 1 characters plus
  // the terminator.
  EXPECT_FALSE(wm.setLastSeeMessage(huge.c_str()));
  EXPECT_EQ(std::strlen(wm.getLastSeeMessage()), WorldModel::MAX_MSG - 1u);
  EXPECT_FALSE(wm.setLastSenseMessage(huge.c_str()));
  EXPECT_EQ(std::strlen(wm.getLastSenseMessage()), WorldModel::MAX_MSG - 1u);
  EXPECT_FALSE(wm.setLastHearMessage(huge.c_str()));
  EXPECT_EQ(std::strlen(wm.getLastHearMessage()), WorldModel::MAX_MSG - 1u);
  // The sender and the cycle are stored even when the text had to be cut.
  EXPECT_FALSE(wm.storePlayerMessage(7, huge.c_str(), 99));
  EXPECT_EQ(std::strlen(wm.getPlayerMessage()), WorldModel::MAX_MSG - 1u);
  EXPECT_EQ(wm.getMessageSender(), 7);
  EXPECT_EQ(wm.getCycleInPlayerMessage(), 99);

  // A ball message is exactly ten characters and is kept whole; longer ones are cut.
  EXPECT_TRUE(wm.setCommunicationString("ht58303922"));
  EXPECT_STREQ(wm.getCommunicationString(), "ht58303922");
  // Eleven characters are cut to the first ten and reported as false.
  EXPECT_FALSE(wm.setCommunicationString("aa-100 -100"));
  EXPECT_STREQ(wm.getCommunicationString(), "aa-100 -10");
  // An empty text clears the string and counts as fitting.
  EXPECT_TRUE(wm.setCommunicationString(""));
  EXPECT_STREQ(wm.getCommunicationString(), "");

  // A team name that would not fit is refused rather than cut into another team's name.
  ::testing::internal::CaptureStderr();
  // 64 characters are refused; the 63 below are the longest name accepted.
  EXPECT_FALSE(wm.setTeamName(std::string(64, 'T').c_str()));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("(WorldModel::setTeamName) "),
            std::string::npos);
  // After the refusal the old name is unchanged.
  EXPECT_STREQ(wm.getTeamName(), "Tarvilo");
  EXPECT_TRUE(wm.setTeamName(std::string(63, 'T').c_str()));
}

TEST(WorldModelTest, StoredTeamMessageIsDecodedOnce) {
  World w;
  WorldModel &wm = w.wm;
  // The message is stored at sense cycle 101, which becomes its time.
  wm.setTimeLastSenseMessage(Time(101, 0));
  wm.storePlayerMessage(5, "jZ58303922\")", 99);
  EXPECT_EQ(wm.getTimePlayerMessage(), Time(101, 0));
  wm.updateAll();
  EXPECT_DOUBLE_EQ(wm.getCommOffsideX(), 51);
  // The decoded offside line is dated cycle 100, one cycle before the message was stored.
  EXPECT_EQ(wm.getTimeCommOffsideX(), Time(100, 0));
}

TEST(WorldModelTest, ReaderAndMainLoopHandOverEveryCycle) {
  World w;
  w.ps.setServerTimeOut(2);
  const int iCycles = 200;
  // Each body sense of cycle c reports c dashes, so the dash counter shows which text the main
  // loop last processed.
  std::thread reader([&w] {
    for (int c = 1; c <= iCycles; c++) {
      char buf[512];
      std::snprintf(buf, sizeof(buf),
                    "(sense_body %d (view_mode high normal) (stamina 8000 1) (speed 0 0) "
                    "(head_angle 0) (kick 0) (dash %d) (turn 0) (say 0) (turn_neck 0) (catch 0) "
                    "(move 0) (change_view 0) (arm (movable 0) (expires 0) (target 0 0) "
                    "(count 0)) (focus (target none) (count 0)) (tackle (expires 0) (count 0)))",
                    c, c);
      {
        // One hand-over: the text and its time together.
        auto lock = w.wm.lockNewInfo();
        // The text and its time are written under the same lock, so the main loop never pairs one
        // cycle's text with another cycle's time.
        w.wm.setLastSenseMessage(buf);
        w.wm.setTimeLastSenseMessage(Time(c, 0));
      }
      // The pause gives the main loop chances to run between hand-overs; several cycles may still
      // pass unprocessed.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  int iUpdates = 0;
  // The loop ends once the last cycle's time has been seen, or when a wait times out.
  while (w.wm.getTimeLastSenseMessage() != Time(iCycles, 0) && w.wm.waitForNewInformation())
    if (w.wm.updateAll()) iUpdates++;
  reader.join();
  // updateAll can skip cycles, so only some updates are required; the last text is what counts.
  EXPECT_GT(iUpdates, 0);
  EXPECT_EQ(w.wm.getTimeLastSenseMessage(), Time(iCycles, 0));
  // The counters always belong to the text of the time that was processed.
  EXPECT_EQ(w.wm.getNrOfCommands(CMD_DASH), iCycles);
}

TEST(WorldModelTest, TextOfOneObjectAndOfASet) {
  World w;
  WorldModel &wm = w.wm;
  wm.setTimeLastSenseMessage(Time(8, 0));
  wm.processSeeGlobalInfo(OBJECT_OPPONENT_2, Time(8, 0), VecPosition(1, 1), VecPosition(), 0, 0);
  wm.processSeeGlobalInfo(OBJECT_TEAMMATE_5, Time(8, 0), VecPosition(2, 2), VecPosition(), 0, 0);
  // A single player, a placeholder with no record, and a whole set are each written to their own
  // stream.
  std::ostringstream one, none, set;
  wm.show(OBJECT_OPPONENT_2, one);
  EXPECT_NE(one.str().find("Opponent"), std::string::npos) << one.str();
  wm.show(OBJECT_TEAMMATE_UNKNOWN, none);
  // A placeholder writes nothing at all.
  EXPECT_EQ(none.str(), "");
  wm.show(OBJECT_SET_PLAYERS, set);
  EXPECT_LT(set.str().find("Opponent"), set.str().find("Tarvilo"));  // high to low ObjectT
  // The set's text ends with a newline.
  EXPECT_EQ(set.str().back(), '\n');
}

TEST(WorldModelTest, PlayerTypesStartAsTheServersDefaultPlayer) {
  // Before the server describes its types, predictions must still see a player that can move.
  World w;
  // The first index, one in the middle and the last one of the table.
  for (int iType : {0, 6, WorldModel::MAX_HETERO_PLAYERS - 1}) {
    HeteroPlayerSettings h = w.wm.getInfoHeteroPlayer(iType);
    EXPECT_DOUBLE_EQ(h.dPlayerSpeedMax, w.ss.getPlayerSpeedMax());
    EXPECT_DOUBLE_EQ(h.dDashPowerRate, w.ss.getDashPowerRate());
    EXPECT_DOUBLE_EQ(h.dKickableMargin, w.ss.getKickableMargin());
    EXPECT_GT(h.dMaximalKickDist, 0);
  }
}
