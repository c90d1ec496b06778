// Turning, moving and looking, played on the simulator and judged from its game log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/Scenario.h"
#include "support/SkillWorld.h"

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

// A still ball out of the agent's view is seen again within seven cycles of searching. In normal
// view two visual messages come in three cycles; a search that turns further between two messages
// than the view is wide skips directions, and when the ball lies in one of them the agent spins on
// without ever seeing it. Which directions are skipped depends on the cycle the search starts in,
// so the cases start in every cycle of the messages' period.
// searchBall remembers its last search in statics shared by every agent of this process, so each
// case starts its search well after the previous one ended, as a new search does.
TEST(BasicPlayerMoveTest, SearchFindsAStillBallWhateverThePhaseOfTheVisualMessages) {
  struct Case {
    const char *strName;
    AngDeg angBall;  // direction from the agent, which faces 0
    int iStart;      // the cycle of the first search step
  };
  const Case cases[] = {
      {"beside on the left", 60, 12},
      {"behind to the left", 120, 31},
      {"straight behind", 180, 50},
      {"behind to the right", -120, 69},
      {"beside on the right", -60, 88},
  };
  const VecPosition posAgent(-10, 5);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    const VecPosition posBall = posAgent + VecPosition::getVecPositionFromPolar(10, c.angBall);
    SimScenario sim("0 play_mode play_on\n0 ball " + std::to_string(posBall.getX()) + " " +
                    std::to_string(posBall.getY()) + "\n" + playerLine(posAgent, 0) + "0 see_phase l 1 0\n");
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    int iStart = -1, iFound = -1;  // the cycle of the first search, of the visual message with the ball
    agent.setSkill(
        [&](ScenarioAgent &a) {
          if (iStart < 0) iStart = a.wm->getCurrentCycle();
          const int iSeen = a.wm->getTimeLastSeen(OBJECT_BALL).getTime();
          if (iSeen >= iStart) {
            if (iFound < 0) iFound = iSeen;
            return SoccerCommand(CMD_ILLEGAL);
          }
          return a.player->searchBall();
        },
        c.iStart);
    sim.run(c.iStart + 12);
    sim.finish();
    ASSERT_EQ(iStart, c.iStart);
    if (iFound < iStart) {
      ADD_FAILURE() << "not found in 12 cycles";
      continue;
    }
    EXPECT_LE(iFound - iStart, 7);
  }
}

// A goalkeeper with the ball in reach in its penalty area catches it.
TEST(BasicPlayerMoveTest, CatchInRangeSucceeds) {
  struct Case {
    const char *strName;
    VecPosition posBall;
    VecPosition velBall;
  };
  const Case cases[] = {
      {"at rest ahead", {-44, 0.3}, {0, 0}},
      {"at rest to the side", {-45.3, 0.9}, {0, 0}},
      {"rolling in", {-42, 2}, {-0.6, -0.5}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SimScenario sim("0 play_mode play_on\n0 ball " + std::to_string(c.posBall.getX()) + " " +
                    std::to_string(c.posBall.getY()) + " " + std::to_string(c.velBall.getX()) + " " +
                    std::to_string(c.velBall.getY()) + "\n" + playerLine({-45, 0}, 0));
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent(1);  // the goalkeeper's place: registers as goalkeeper
    agent.setSkill([](ScenarioAgent &a) {
      return a.wm->isBallCatchable() ? a.player->catchBall() : SoccerCommand(CMD_ILLEGAL);
    });
    sim.run(10);
    const std::vector<LogCycle> &log = sim.finish();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.front().player('l', 1)->bGoalie);
    const auto it = std::find_if(log.begin(), log.end(),
                                 [](const LogCycle &cycle) { return cycle.strMode != "play_on"; });
    ASSERT_NE(it, log.end()) << "no catch";
    EXPECT_EQ(it->strMode, "free_kick_l");
  }
}

// A target exactly at the turn threshold is not one to dash to, so it is turned to; only a target
// strictly inside the threshold leaves nothing to turn.
TEST(BasicPlayerMoveTest, TargetAtTheTurnThresholdIsTurnedTo) {
  SkillWorld skills;
  const VecPosition posTo = VecPosition::getVecPositionFromPolar(10, 30);
  const AngDeg angExact = posTo.getDirection();  // the agent rests at the centre facing 0
  EXPECT_EQ(skills.moveToPos(posTo, angExact).commandType, CMD_TURN);
  EXPECT_EQ(skills.directTowards(posTo, angExact).commandType, CMD_TURN);
  EXPECT_EQ(skills.moveToPos(posTo, angExact + 0.01).commandType, CMD_DASH);

  testing::internal::CaptureStderr();
  EXPECT_TRUE(skills.directTowards(posTo, angExact + 0.01).isIllegal());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "direct towards: 0 turns");
}

// Turns to a direction come out right while the agent runs: the direction is measured from where
// the agent drifts to, not towards a point a metre from where it stands.
TEST(BasicPlayerMoveTest, TurnsToADirectionHoldWhileRunning) {
  struct Case {
    const char *strName;
    VecPosition velAgent;
    AngDeg angBody;
    AngDeg angWanted;
  };
  const Case cases[] = {
      {"running ahead, turn right", {0.6, 0}, 0, -25},
      {"running ahead, turn left", {0.5, 0}, 0, 30},
      {"drifting sideways", {0, 0.5}, 0, 20},
      {"at rest", {0, 0}, 45, -45},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SkillWorld skills(1000);
    skills.setAgent(VecPosition(0, 0), c.velAgent, c.angBody);
    // The speed damps a turn: the argument asks for that much more.
    const double dArg =
        skills.world.wm.getAngleForTurn(c.angWanted - c.angBody, c.velAgent.getMagnitude());
    // The plain turn, and the goal-line run along a line in the wanted direction.
    for (const SoccerCommand &soc :
         {skills.turnBodyToDirection(c.angWanted),
          skills.moveToPosAlongLine(VecPosition(0, 0), c.angWanted, 5, 1, 3, 0)}) {
      ASSERT_EQ(soc.commandType, CMD_TURN);
      EXPECT_NEAR(soc.dAngle, dArg, 1.0);
    }
  }
}

// Attention goes to the player asked for, on its own team; anything else switches it off.
TEST(BasicPlayerMoveTest, ListenToNamesThePlayersTeam) {
  struct Case {
    ObjectT obj;
    const char *strWire;
  };
  const Case cases[] = {
      {OBJECT_TEAMMATE_7, "(attentionto our 7)"},
      {OBJECT_OPPONENT_3, "(attentionto opp 3)"},
      {OBJECT_BALL, "(attentionto off)"},
      {OBJECT_TEAMMATE_UNKNOWN, "(attentionto off)"},
  };
  SkillWorld skills;
  for (const Case &c : cases) EXPECT_EQ(skills.wire(skills.listenTo(c.obj)), c.strWire);
}

// The catch direction is the ball's direction from the body, whatever the neck looks at; the
// neck turn that looks at a point keeps within the neck's range, measured from the body.
TEST(BasicPlayerMoveTest, CatchFromTheBodyAndNeckWithinItsRange) {
  struct Case {
    const char *strName;
    AngDeg angBody, angNeck;
    VecPosition posBall;  // also the point the neck turns to
    AngDeg angCatch;
    AngDeg angNeckTurn;  // the neck command's angle
  };
  const Case cases[] = {
      {"neck along the body", 0, 0, {1, 1}, 45, 45},
      {"neck turned left of the body", 0, 60, {1, 1}, 45, -15},
      {"neck turned right, body turned", 30, -30, {0, 1}, 60, 120},
      {"point behind the body: the neck stops at its limit", 0, 0, {-1, 1}, 135, 90},
      {"point behind on the other side", 0, 20, {-1, -1}, -135, -110},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SkillWorld sw;
    AgentObject &agent = sw.world.wm.getAgentObject();
    agent.setGlobalBodyAngle(c.angBody, sw.t);
    agent.setGlobalNeckAngle(c.angNeck, sw.t);
    agent.setBodyAngleRelToNeck(VecPosition::normalizeAngle(c.angBody - c.angNeck));
    auto *ball = static_cast<DynamicObject *>(sw.world.wm.getObjectPtrFromType(OBJECT_BALL));
    ball->setGlobalPosition(c.posBall, sw.t);
    ball->setGlobalVelocity(VecPosition(0, 0), sw.t);
    ball->setTimeLastSeen(sw.t);
    sw.world.wm.updateRelativeFromGlobal();
    const SoccerCommand socCatch = sw.catchBall();
    ASSERT_EQ(socCatch.commandType, CMD_CATCH);
    EXPECT_NEAR(socCatch.dAngle, c.angCatch, 1e-6);
    const SoccerCommand socNeck = sw.turnNeckToPoint(c.posBall, SoccerCommand(CMD_ILLEGAL));
    ASSERT_EQ(socNeck.commandType, CMD_TURNNECK);
    EXPECT_NEAR(socNeck.dAngle, c.angNeckTurn, 0.01);
  }
}
