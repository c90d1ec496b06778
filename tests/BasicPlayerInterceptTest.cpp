// Interception, marking and goal-line defence: scenarios on the simulator, judged from the game
// log, and a few placed worlds where a fault shows in the one command of a cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/Scenario.h"
#include "support/SkillWorld.h"

// What the update sets after reading the messages of a cycle.
class WorldModelTestAccess {
 public:
  static void setTimeLastSeeMessage(WorldModel &wm, Time t) { wm.timeLastSeeMessage = t; }
};

namespace {

// ------------------------------------------------------------------------------ placed worlds

// The agent, the ball and any other player, all seen in the world's cycle (a visual message of
// the cycle: the fastest-player estimates count from it).
void place(SkillWorld &sw, VecPosition posAgent, VecPosition velAgent, AngDeg angBody,
           VecPosition posBall, VecPosition velBall,
           std::initializer_list<std::pair<ObjectT, VecPosition>> others = {}) {
  WorldModelTestAccess::setTimeLastSeeMessage(sw.world.wm, sw.t);
  sw.setAgent(posAgent, velAgent, angBody);
  sw.setBall(posBall, velBall);
  for (const auto &o : others)
    sw.world.wm.processSeeGlobalInfo(o.first, sw.t, o.second, VecPosition(0, 0), 0, 0);
  sw.world.wm.updateRelativeFromGlobal();
}

bool sane(const std::string &str) {
  return str.find("nan") == std::string::npos && str.find("inf") == std::string::npos &&
         str.find("-1000") == std::string::npos;
}

}  // namespace

// The goalkeeper's one-dash catch aims the dash at the point of its body line nearest the ball;
// the dash conversion already takes the drift off, so the keeper must land on that point, moving
// forwards or backwards.
TEST(BasicPlayerInterceptTest, GoalieDashLandsOnTheBodyLine) {
  struct Case {
    VecPosition posAgent, velAgent, posBall, posLanding;
  };
  const Case cases[] = {
      {{-50, 0}, {0.4, 0}, {-49, 1}, {-49, 0}},
      {{-50, 0}, {-0.3, 0}, {-50.5, 1.2}, {-50.5, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "ball " << c.posBall << ", agent moving " << c.velAgent);
    SkillWorld sw;
    place(sw, c.posAgent, c.velAgent, 0, c.posBall, VecPosition(0, 0));
    SoccerCommand soc = sw.interceptCloseGoalie();
    ASSERT_EQ(soc.commandType, CMD_DASH);
    VecPosition pos = sw.world.wm.predictAgentPosAfterCommand(soc);
    EXPECT_NEAR(pos.getX(), c.posLanding.getX(), 1e-6);
    EXPECT_NEAR(pos.getY(), c.posLanding.getY(), 1e-6);
  }
}

// The point returned is where the ball is after the count returned; also when the field player's
// choice sticks to the absolute cycle chosen a cycle before.
TEST(BasicPlayerInterceptTest, InterceptionPointGoesWithItsCount) {
  struct Case {
    const char *name;
    bool bGoalie;
    VecPosition posAgent, posBall, velBall;
    bool bFound;
  };
  const Case cases[] = {
      {"field player, ball rolling away", false, {-2, 2}, {0, 0}, {1.5, 0}, true},
      {"field player, ball crossing", false, {0, 0}, {6, -8}, {0, 1.6}, true},
      {"goalkeeper, shot at the goal", true, {-50, 0}, {-35, 5}, {-2, -0.6}, true},
      {"goalkeeper, ball staying out of the area", true, {-50, 0}, {0, 0}, {1, 0}, false},
  };
  int iCycle = 1000;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case well after the last: the choice of an earlier case is long forgotten.
    iCycle += 100;
    SkillWorld sw(iCycle);
    // A far opponent: the field player looks for the most forward point it reaches before him.
    place(sw, c.posAgent, VecPosition(0, 0), 0, c.posBall, c.velBall,
          {{OBJECT_OPPONENT_9, VecPosition(45, 30)}});
    int iCycles = -5;
    VecPosition pos = sw.getInterceptionPointBall(&iCycles, c.bGoalie);
    if (!c.bFound) {
      EXPECT_EQ(iCycles, -1);
      continue;
    }
    ASSERT_GE(iCycles, 0);
    VecPosition posBall = sw.world.wm.predictPosAfterNrCycles(OBJECT_BALL, iCycles);
    EXPECT_NEAR(pos.getDistanceTo(posBall), 0, 1e-9) << iCycles << " cycles";
    if (c.bGoalie) continue;

    // A cycle later the agent has come 3 m closer, so that an earlier cycle has become reachable
    // too: the choice stays with the same ball position, now one cycle sooner.
    VecPosition posNext = c.posBall + c.velBall;
    VecPosition vecCloser = pos - c.posAgent;
    vecCloser.setMagnitude(3);
    SkillWorld swNext(iCycle + 1);
    place(swNext, c.posAgent + vecCloser, VecPosition(0, 0), 0, posNext,
          c.velBall * swNext.world.ss.getBallDecay(), {{OBJECT_OPPONENT_9, VecPosition(45, 30)}});
    int iCycles2 = -5;
    VecPosition pos2 = swNext.getInterceptionPointBall(&iCycles2, false);
    EXPECT_EQ(iCycles2, iCycles - 1);
    EXPECT_NEAR(pos2.getDistanceTo(pos), 0, 1e-6);
    EXPECT_NEAR(pos2.getDistanceTo(swNext.world.wm.predictPosAfterNrCycles(OBJECT_BALL, iCycles2)),
                0, 1e-9);
  }
}

// Balls where lines run parallel or meet in a point: the command is still a plain one, and it
// takes the keeper where the ball is, never towards the middle of the field.
TEST(BasicPlayerInterceptTest, GoalkeeperSkillsOnDegenerateBalls) {
  struct Case {
    const char *name;
    bool bGuard;  // defendGoalLine(5), else interceptScoringAttempt()
    VecPosition posAgent;
    AngDeg angBody;
    VecPosition posBall, velBall;
    double dYTowards;  // the keeper's y must move towards this
  };
  const Case cases[] = {
      {"ball on the guard line", true, {-47.5, 0}, 90, {-47.5, 3}, {0, 0}, 3},
      {"ball level with the goal line", true, {-47.5, 0}, 90, {-52.5, 10}, {0, 0}, 7.01},
      // Along the keeper's line: it crosses that line nowhere, as far outside the goal as can be.
      {"ball along the keeper's line, in front", false, {-51, 0}, 90, {-45, -3}, {0, -0.8}, -7.51},
      {"ball along the keeper's line, beside the goal", false, {-51, 0}, 90, {-45, -12}, {0, 0.8},
       -7.51},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SkillWorld sw;
    place(sw, c.posAgent, VecPosition(0, 0), c.angBody, c.posBall, c.velBall);
    SoccerCommand soc = c.bGuard ? sw.defendGoalLine(5) : sw.interceptScoringAttempt();
    std::string str = sw.wire(soc);
    if (str.empty()) {
      ADD_FAILURE() << "no command";
      continue;
    }
    EXPECT_TRUE(sane(str)) << str;
    // One command, then the drift of the next cycle: the keeper goes where the ball is.
    VecPosition pos = sw.world.wm.predictAgentPosAfterCommand(soc);
    EXPECT_LT(std::fabs(pos.getY() - c.dYTowards), std::fabs(c.posAgent.getY() - c.dYTowards))
        << str;
    EXPECT_NEAR(pos.getX(), c.posAgent.getX(), 0.1) << str;
  }
}

TEST(BasicPlayerInterceptTest, MarkingAnUnknownObjectDoesNothing) {
  SkillWorld sw;
  place(sw, VecPosition(-20, 0), VecPosition(0, 0), 0, VecPosition(0, 0), VecPosition(0, 0));
  EXPECT_TRUE(sw.mark(OBJECT_ILLEGAL, 2, MARK_BALL).isIllegal());
  // Never seen: still where the world model put it at the start.
  EXPECT_TRUE(sw.mark(OBJECT_OPPONENT_4, 2, MARK_BALL).isIllegal());
}

// ---------------------------------------------------------------------------------- scenarios

namespace {

const double KickableDist = ServerSettings().getMaximalKickDist();

bool kickable(const LogCycle &c) {
  const LogPlayer *p = c.player('l', 1);
  return p != nullptr && p->pos.getDistanceTo(c.posBall) < KickableDist;
}

std::string setup(VecPosition posAgent, AngDeg angBody, VecPosition posBall, VecPosition velBall) {
  char str[512];
  std::snprintf(str, sizeof(str),
                "0 play_mode play_on\n0 ball %f %f %f %f\n0 player l 1 %f %f 0 0 %f 0\n",
                posBall.getX(), posBall.getY(), velBall.getX(), velBall.getY(), posAgent.getX(),
                posAgent.getY(), angBody);
  return str;
}

// Every command the agent sent carries plain numbers.
void expectSaneCommands(const std::vector<LogCycle> &log, char cSide, int iUnum) {
  for (const LogCycle &c : log) {
    const LogPlayer *p = c.player(cSide, iUnum);
    if (p == nullptr) continue;
    for (const std::string &str : p->cmds) EXPECT_TRUE(sane(str)) << "cycle " << c.iCycle << ": " << str;
  }
}

// How far pos lies outside the triangle (0 inside).
double distanceToTriangle(VecPosition pos, VecPosition a, VecPosition b, VecPosition c) {
  auto cross = [](VecPosition o, VecPosition p, VecPosition q) {
    return (p.getX() - o.getX()) * (q.getY() - o.getY()) - (p.getY() - o.getY()) * (q.getX() - o.getX());
  };
  double d1 = cross(a, b, pos), d2 = cross(b, c, pos), d3 = cross(c, a, pos);
  if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return 0;
  auto toSegment = [&](VecPosition p, VecPosition q) {
    Line l = Line::makeLineFromTwoPoints(p, q);
    VecPosition f = l.getPointOnLineClosestTo(pos);
    if (!l.isInBetween(f, p, q)) return std::min(pos.getDistanceTo(p), pos.getDistanceTo(q));
    return pos.getDistanceTo(f);
  };
  return std::min({toSegment(a, b), toSegment(b, c), toSegment(c, a)});
}

}  // namespace

// A field player running for the ball has it within the kickable distance no later than two
// cycles after the cycle the planner predicted when it started.
TEST(BasicPlayerInterceptTest, FieldPlayerMeetsTheBall) {
  struct Case {
    const char *name;
    VecPosition posAgent;
    AngDeg angBody;
    VecPosition posBall, velBall;
  };
  const Case cases[] = {
      {"ball 5 m ahead rolling away", {0, 0}, 0, {5, 0}, {1, 0}},
      {"ball crossing 8 m in front, upwards", {0, 0}, -45, {8, -10}, {0, 1.5}},
      {"ball crossing 8 m in front, downwards", {0, 0}, 90, {8, 10}, {0, -1.5}},
      {"ball crossing 8 m in front, coming closer", {0, 0}, 0, {10, -8}, {-0.5, 1.3}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SimScenario sim(setup(c.posAgent, c.angBody, c.posBall, c.velBall));
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    int iStart = -1, iPredicted = -1;
    agent.setSkill([&](ScenarioAgent &a) {
      SoccerCommand soc = a.player->intercept(false);
      if (iStart < 0) {
        iStart = a.wm->getCurrentCycle();
        a.wm->predictCommandToInterceptBall(a.wm->getAgentObjectType(), SoccerCommand(CMD_ILLEGAL),
                                            &iPredicted);
      }
      return soc;
    });
    sim.run(60, kickable);
    const std::vector<LogCycle> &log = sim.finish();
    ASSERT_GE(iStart, 0);
    ASSERT_LT(iPredicted, 100);
    int iKickable = -1;
    for (const LogCycle &cyc : log)
      if (cyc.iCycle >= iStart && kickable(cyc)) {
        iKickable = cyc.iCycle;
        break;
      }
    ASSERT_GE(iKickable, 0) << "never kickable; predicted " << iPredicted << " from " << iStart;
    EXPECT_LE(iKickable, iStart + iPredicted + 2) << "predicted " << iPredicted << " from " << iStart;
    expectSaneCommands(log, 'l', 1);
  }
}

// Shots from (-35, 5) inside a post: the goalkeeper going for the ball catches it (the referee
// then gives it a free kick); standing in the path of the shot, it has the ball within its
// catching reach before the ball crosses the line (whether the catch then works depends on which
// way its body faces, the server catching only within 90 degrees of it).
TEST(BasicPlayerInterceptTest, GoalkeeperStopsShots) {
  struct Case {
    const char *name;
    bool bScoringAttempt;  // interceptScoringAttempt, else intercept as goalkeeper
    VecPosition posTarget;
    double dSpeed;
  };
  const Case cases[] = {
      {"inside the far post", false, {-52.5, -6}, 2.2},
      {"inside the near post", false, {-52.5, 6}, 2.0},
      {"inside the far post, keeper in the path", true, {-52.5, -6}, 2.2},
  };
  const double dCatchReach = 1.2;  // catchable_area_l of the server
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const VecPosition posBall(-35, 5);
    VecPosition vel = c.posTarget - posBall;
    vel.setMagnitude(c.dSpeed);
    // Facing the field a little towards the far post: whether the keeper steps along its line
    // forwards or backwards goes by the sign of its body direction, and with the body at 0 a
    // trace of localisation error picks the side (a backward step does nothing on the server).
    SimScenario sim(setup(VecPosition(-50, 0), -20, posBall, vel));
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &keeper = sim.addAgent(1);
    const bool bScoring = c.bScoringAttempt;
    keeper.setSkill([bScoring](ScenarioAgent &a) {
      if (a.wm->isBallCatchable()) return a.player->catchBall();
      return bScoring ? a.player->interceptScoringAttempt() : a.player->intercept(true);
    });
    sim.run(40, [](const LogCycle &cyc) { return cyc.strMode != "play_on"; });
    const std::vector<LogCycle> &log = sim.finish();
    ASSERT_FALSE(log.empty());
    if (!c.bScoringAttempt) {
      EXPECT_EQ(log.back().strMode, "free_kick_l");
      EXPECT_EQ(log.back().iScore[1], 0);
    } else {
      double dClosest = 1000;
      for (const LogCycle &cyc : log)
        if (const LogPlayer *p = cyc.player('l', 1); p != nullptr && cyc.posBall.getX() > -52.5)
          dClosest = std::min(dClosest, p->pos.getDistanceTo(cyc.posBall));
      EXPECT_LT(dClosest, dCatchReach);
    }
    expectSaneCommands(log, 'l', 1);
  }
}

// The goalkeeper guarding its goal stands inside the triangle of the ball and the posts once it
// has had time to get there, also when the ball lies on its guard line; standing in the path of
// a ball that runs along its line, it stays on its line.
TEST(BasicPlayerInterceptTest, GoalLineDefenceKeepsBetweenBallAndGoal) {
  struct Case {
    const char *name;
    bool bScoringAttempt;  // interceptScoringAttempt, else defendGoalLine(5)
    VecPosition posBall, velBall;
  };
  const Case cases[] = {
      {"ball straight in front", false, {-30, 0}, {0, 0}},
      {"ball high on the side", false, {-36, 16}, {0, 0}},
      {"ball low, near the area", false, {-42, -12}, {0, 0}},
      {"ball on the guard line", false, {-47.5, 3}, {0, 0}},
      {"ball rolling across", false, {-32, -12}, {0, 0.9}},
      {"ball running along the keeper's line", true, {-45, -10}, {0, 0.8}},
  };
  const VecPosition posPost1(-52.5, -7.01), posPost2(-52.5, 7.01);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const VecPosition posKeeper(-50, 0);
    SimScenario sim(setup(posKeeper, (c.posBall - posKeeper).getDirection(), c.posBall, c.velBall));
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &keeper = sim.addAgent(1);
    const bool bScoring = c.bScoringAttempt;
    keeper.setSkill([bScoring](ScenarioAgent &a) {
      SoccerCommand soc = bScoring ? a.player->interceptScoringAttempt() : a.player->defendGoalLine(5);
      // Keep the ball in sight whichever way the body turns.
      a.act->putCommandInQueue(a.player->turnNeckToObject(OBJECT_BALL, soc));
      return soc;
    });
    const std::vector<LogCycle> &log = sim.run(40);
    ASSERT_GE(log.size(), 30u);
    for (const LogCycle &cyc : log) {
      const LogPlayer *p = cyc.player('l', 1);
      if (p == nullptr) continue;
      // Never drawn out towards the middle of the field.
      EXPECT_LT(p->pos.getX(), -40) << "cycle " << cyc.iCycle;
      EXPECT_LT(std::fabs(p->pos.getY()), 9) << "cycle " << cyc.iCycle;
      if (cyc.iCycle < 20 || c.bScoringAttempt) continue;
      EXPECT_LT(distanceToTriangle(p->pos, cyc.posBall, posPost1, posPost2), 1.0)
          << "cycle " << cyc.iCycle << " keeper " << p->pos << " ball " << cyc.posBall << " "
          << (p->cmds.empty() ? "" : p->cmds.front());
    }
    expectSaneCommands(sim.finish(), 'l', 1);
  }
}

// A defender marking an opponent at (-30, 10), the ball at (0, 0): at the marking point within 15
// cycles (within 2.5 m: the skill takes itself to be there at 2 m, as far as its localisation
// tells); following the opponent while he walks sideways at 0.5 a cycle, and back at the point
// soon after he stops. While the opponent walks, the marker stops each time it is within 2 m of
// the point and turns across the line to him, so it trails by up to about 3 m.
TEST(BasicPlayerInterceptTest, MarkingFollowsAWalkingOpponent) {
  struct Case {
    MarkT mark;
    double dDist;
  };
  const Case cases[] = {{MARK_GOAL, 1.5}, {MARK_BISECTOR, 2}, {MARK_BALL, 2}};
  const int iWalkFrom = 20, iWalkTo = 40, iEnd = iWalkTo + 12;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "rule " << c.mark);
    std::string strSetup = "0 play_mode play_on\n0 ball 0 0\n0 player l 1 -36 2 0 0 53 0\n"
                           "0 player r 1 -30 10 0 0 0 0\n";
    for (int k = iWalkFrom; k <= iWalkTo; k++) {
      char str[128];
      std::snprintf(str, sizeof(str), "%d player r 1 -30 %f 0 0.5 90 0\n", k,
                    10 + 0.5 * (k - iWalkFrom));
      strSetup += str;
    }
    SimScenario sim(strSetup);
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &marker = sim.addAgent(2);
    ScenarioAgent &opponent = sim.addAgent(2, "Rival");
    opponent.setSkill([](ScenarioAgent &) { return SoccerCommand(CMD_ILLEGAL); });
    int iStart = -1;
    marker.setSkill([&, c](ScenarioAgent &a) {
      if (iStart < 0) iStart = a.wm->getCurrentCycle();
      SoccerCommand soc = a.player->mark(OBJECT_OPPONENT_1, c.dDist, c.mark);
      // Keep the opponent in sight whichever way the body turns.
      a.act->putCommandInQueue(a.player->turnNeckToObject(OBJECT_OPPONENT_1, soc));
      return soc;
    });
    const std::vector<LogCycle> &log = sim.run(iEnd);
    ASSERT_GE(iStart, 0);

    int iReached = -1, iWalking = 0;
    double dMaxWalking = 0, dSumWalking = 0, dLast = 1000;
    for (const LogCycle &cyc : log) {
      const LogPlayer *pMarker = cyc.player('l', 1), *pOpp = cyc.player('r', 1);
      if (pMarker == nullptr || pOpp == nullptr || cyc.iCycle < iStart) continue;
      // Where the marker should stand, from the true positions of the cycle.
      SkillWorld sw;
      place(sw, pMarker->pos, VecPosition(0, 0), 0, cyc.posBall, VecPosition(0, 0),
            {{OBJECT_OPPONENT_1, pOpp->pos}});
      double dDist = pMarker->pos.getDistanceTo(sw.getMarkingPosition(OBJECT_OPPONENT_1, c.dDist, c.mark));
      if (iReached < 0 && dDist < 2.5) iReached = cyc.iCycle;
      if (cyc.iCycle > iWalkFrom && cyc.iCycle <= iWalkTo) {
        iWalking++;
        dSumWalking += dDist;
        dMaxWalking = std::max(dMaxWalking, dDist);
      }
      if (cyc.iCycle <= iEnd) dLast = dDist;
    }
    ASSERT_GE(iReached, 0);
    EXPECT_LE(iReached, iStart + 15);
    ASSERT_GT(iWalking, 0);
    EXPECT_LT(dSumWalking / iWalking, 2.5);
    EXPECT_LT(dMaxWalking, 3.5);
    EXPECT_LT(dLast, 2.5);
    expectSaneCommands(sim.finish(), 'l', 1);
  }
}

// The console's "i" runs the interception every cycle until the ball is kickable.
TEST(BasicPlayerInterceptTest, ConsoleInterceptRunsUntilTheBallIsKickable) {
  SimScenario sim(setup(VecPosition(0, 0), 0, VecPosition(4, 2), VecPosition(0.8, 0.3)));
  ASSERT_TRUE(sim.ok());
  ScenarioProcess &player = sim.addProcess({"-m", "1", "-n", "2"});
  sim.run(3);
  ASSERT_TRUE(player.type("i"));
  // A loaded machine can cost the process some cycles (the simulator goes on without its
  // (done)); the ball comes to rest well within this many.
  const std::vector<LogCycle> &log = sim.run(150, kickable);
  ASSERT_FALSE(log.empty());
  // The log may already hold a few cycles past the one that stopped the run (the agent, done
  // intercepting, lets the ball roll on), so the judge is the first kickable cycle, and after it
  // the agent no longer runs.
  const auto itKickable = std::find_if(log.begin(), log.end(), kickable);
  ASSERT_NE(itKickable, log.end()) << "never kickable; ball at the end " << log.back().posBall;
  int iDashesAfter = 0;
  for (auto it = itKickable + 1; it != log.end(); ++it)
    if (const LogPlayer *p = it->player('l', 1)) iDashesAfter += p->count("dash");
  EXPECT_LE(iDashesAfter, 1) << "the interception went on after the ball was kickable";
  player.type("q");
  sim.finish();
  EXPECT_EQ(player.stop(), 0) << player.err();
}

// The close interception's choice for a ball just in front of an agent turned 40 degrees from
// the way it wants to face: a turn brings it round with the ball still in reach, and so does one
// dash onto the ball; with an opponent within 3 m the dash wins, without one the turn. Facing up
// the field it wants direction 0, beyond x = 31 the direction of their goal.
TEST(BasicPlayerInterceptTest, CloseInterceptionTurnsOrDashesFirst) {
  struct Case {
    const char *strName;
    VecPosition posAgent;
    AngDeg angBody;
    bool bOpponentClose;
    CommandT want;
    AngDeg angDesired;  // for a turn: the body's direction after it
  };
  const Case cases[] = {
      {"nobody near: turn", {0, 0}, 40, false, CMD_TURN, 0},
      {"opponent within 3 m: dash", {0, 0}, 40, true, CMD_DASH, 0},
      {"near their goal: turn to it", {40, 8}, -45, false, CMD_TURN,
       (VecPosition(52.5, 0) - VecPosition(40, 8)).getDirection()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SkillWorld sw;
    const VecPosition posBall = c.posAgent + VecPosition(0.7, 0);
    if (c.bOpponentClose)
      place(sw, c.posAgent, {0, 0}, c.angBody, posBall, {0, 0},
            {{OBJECT_OPPONENT_5, c.posAgent + VecPosition(-2.5, 0)}});
    else
      place(sw, c.posAgent, {0, 0}, c.angBody, posBall, {0, 0});
    const SoccerCommand soc = sw.interceptClose();
    ASSERT_EQ(soc.commandType, c.want);
    if (c.want == CMD_TURN) {
      VecPosition pos = c.posAgent, vel(0, 0);
      AngDeg angBody = c.angBody, angNeck = c.angBody;
      Stamina sta(4000, 1, 1);
      sw.world.wm.predictAgentStateAfterCommand(soc, &pos, &vel, &angBody, &angNeck, &sta);
      EXPECT_NEAR(VecPosition::normalizeAngle(angBody - c.angDesired), 0.0, 25.0) << angBody;
    }
  }
}

// The close interception of an agent running at +x, turned far from the way it wants to face.
// When one turn leaves the body short of that way and a second brings it round with the ball
// still in reach, it turns now (a collision would be possible as well); when no turning keeps the
// ball in reach it collides with the ball on purpose, before cancelling its own motion is
// considered; with no collision possible it stops.
TEST(BasicPlayerInterceptTest, CloseInterceptionTurnsTwiceOrCollidesBeforeStopping) {
  enum Want { TURN_TWICE, COLLIDE, STOP };
  struct Case {
    const char *strName;
    VecPosition velAgent;
    AngDeg angBody;
    VecPosition posBall, velBall;
    Want want;
  };
  const Case cases[] = {
      {"second turn brings it round", {0.6, 0}, 120, {1.5, 0}, {-0.5, 0}, TURN_TWICE},
      {"ball running at the agent", {0.6, 0}, 120, {2, 0}, {-1.2, 0}, COLLIDE},
      {"too fast to turn, no collision", {0.9, 0}, 150, {1.8, 0}, {-0.6, 0}, STOP},
  };
  const auto same = [](const SoccerCommand &a, const SoccerCommand &b) {
    return a.commandType == b.commandType && std::fabs(a.dPower - b.dPower) < 1e-9 &&
           std::fabs(a.dAngle - b.dAngle) < 1e-9;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SkillWorld sw;
    place(sw, {0, 0}, c.velAgent, c.angBody, c.posBall, c.velBall);
    const SoccerCommand soc = sw.interceptClose();
    const SoccerCommand socCollide = sw.collideWithBall();
    const SoccerCommand socStop = sw.dashToPoint({0, 0}, 1);
    ASSERT_FALSE(same(socCollide, socStop));
    switch (c.want) {
      case TURN_TWICE: {
        ASSERT_EQ(soc.commandType, CMD_TURN);
        EXPECT_FALSE(same(soc, socCollide));
        // One turn alone leaves the body more than 25 degrees off.
        VecPosition pos(0, 0), vel = c.velAgent;
        AngDeg angBody = c.angBody, angNeck = c.angBody;
        Stamina sta(4000, 1, 1);
        sw.world.wm.predictAgentStateAfterCommand(soc, &pos, &vel, &angBody, &angNeck, &sta);
        EXPECT_GT(std::fabs(angBody), 25.0);
        break;
      }
      case COLLIDE:
        EXPECT_TRUE(same(soc, socCollide));
        break;
      case STOP:
        EXPECT_TRUE(socCollide.isIllegal());
        EXPECT_TRUE(same(soc, socStop));
        break;
    }
  }
}
