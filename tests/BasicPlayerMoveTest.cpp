// Turning, moving and looking, played on the simulator and judged from its game log.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/Scenario.h"

namespace {

std::string playerLine(VecPosition pos, double dBody) {
  return "0 player l 1 " + std::to_string(pos.getX()) + " " + std::to_string(pos.getY()) + " 0 0 " +
         std::to_string(dBody) + " 0\n";
}

// The first logged cycle in which left player 1 is within dDist of pos; -1 when never.
int firstCycleWithin(const std::vector<LogCycle> &log, VecPosition pos, double dDist) {
  for (const LogCycle &c : log) {
    const LogPlayer *p = c.player('l', 1);
    if (p != nullptr && p->pos.getDistanceTo(pos) <= dDist) return c.iCycle;
  }
  return -1;
}

// Turn commands that left player 1 sent from cycle iFrom on while it was further than dDist from
// pos.
int turnsOnTheWay(const std::vector<LogCycle> &log, int iFrom, VecPosition pos, double dDist) {
  int n = 0;
  for (const LogCycle &c : log) {
    const LogPlayer *p = c.player('l', 1);
    if (p == nullptr || c.iCycle < iFrom) continue;
    if (p->pos.getDistanceTo(pos) <= dDist) break;
    n += p->count("turn");
  }
  return n;
}

}  // namespace

// From rest the agent reaches a point 15 m away about as fast as the prediction says, without
// turning back and forth on the way. The last metres do not count for the turns: there a few
// tenths of a metre of localisation error already exceed the turn threshold.
TEST(BasicPlayerMoveTest, MoveToPosReachesThePointInThePredictedTime) {
  struct Case {
    const char *strName;
    VecPosition posStart;
    double dBody;
    VecPosition posTo;
    int iMaxTurns;
  };
  const double d45 = 15 / std::sqrt(2.0);
  const Case cases[] = {
      {"45 degrees to the left", {-10, 0}, 0, {-10 + d45, -d45}, 2},
      {"45 degrees to the right", {-10, 0}, 0, {-10 + d45, d45}, 2},
      {"straight ahead", {-10, 5}, 0, {5, 5}, 0},
      {"behind", {0, 10}, 0, {-15, 10}, 2},
      {"behind, facing away at an angle", {10, -10}, 135, {-5, -10}, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SimScenario sim("0 play_mode play_on\n0 ball 0 -30\n" + playerLine(c.posStart, c.dBody));
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    int iPredicted = -1;
    agent.setSkill([&](ScenarioAgent &a) {
      if (iPredicted < 0) iPredicted = a.wm->predictNrCyclesToPoint(a.wm->getAgentObjectType(), c.posTo);
      return a.player->moveToPos(c.posTo, a.ps.getPlayerWhenToTurnAngle());
    });
    const double dReach = agent.ss.getMaximalKickDist();
    sim.run(60, [&](const LogCycle &cycle) {
      const LogPlayer *p = cycle.player('l', 1);
      return p != nullptr && p->pos.getDistanceTo(c.posTo) <= dReach;
    });
    sim.finish();

    ASSERT_FALSE(agent.commands.empty());
    const int iStart = agent.commands.front().first;
    const int iArrived = firstCycleWithin(sim.log(), c.posTo, dReach);
    ASSERT_GE(iArrived, 0) << "never arrived";
    EXPECT_GT(iPredicted, 10);
    EXPECT_LE(iArrived - iStart, iPredicted + 2);
    EXPECT_LE(turnsOnTheWay(sim.log(), iStart, c.posTo, 3.0), c.iMaxTurns);
  }
}
