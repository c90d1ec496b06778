// Kicking and ball handling: scenarios on the simulator judged from its game log, and the
// commands the kick skills give for balls anywhere around the agent.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "support/Scenario.h"
#include "support/SkillWorld.h"

namespace {

std::string number(double d) { return std::to_string(d); }

// Left player 1 at pos facing dBody, the ball at posBall moving with velBall, play on.
std::string setUp(VecPosition pos, double dBody, VecPosition posBall, VecPosition velBall = {},
                  double dNeck = 0) {
  return "0 play_mode play_on\n0 ball " + number(posBall.getX()) + " " + number(posBall.getY()) +
         " " + number(velBall.getX()) + " " + number(velBall.getY()) + "\n0 player l 1 " +
         number(pos.getX()) + " " + number(pos.getY()) + " 0 0 " + number(dBody) + " " +
         number(dNeck) + "\n";
}

int kicksSent(const std::vector<LogCycle> &log) {
  int n = 0;
  for (const LogCycle &c : log)
    if (const LogPlayer *p = c.player('l', 1)) n += p->count("kick");
  return n;
}

// A command the server takes: illegal (nothing sent), or one whose text the checks accept, with
// finite numbers that do not stem from an unknown value.
::testing::AssertionResult isSound(SoccerCommand soc, ServerSettings *ss) {
  if (soc.isIllegal()) return ::testing::AssertionSuccess();
  for (double d : {soc.dPower, soc.dAngle, soc.dX, soc.dY})
    if (!std::isfinite(d)) return ::testing::AssertionFailure() << "a number is not finite";
  char str[4096];
  if (!soc.getCommandString(str, ss)) return ::testing::AssertionFailure() << "refused by the checks";
  const bool bUnknown = (soc.commandType == CMD_KICK || soc.commandType == CMD_DASH)
                            ? soc.dPower == UnknownDoubleValue
                            : soc.commandType == CMD_TURN && soc.dAngle == UnknownDoubleValue;
  if (bUnknown) return ::testing::AssertionFailure() << "an unknown value: " << str;
  return ::testing::AssertionSuccess() << str;
}

}  // namespace

// Wherever the ball lies in or near the kickable area and however fast it moves, no kick skill
// gives a command with a number that is not finite: a fast crossing ball or a ball at the edge
// of reach asks for more than one kick can do, and the skill then does the most it can.
TEST(BasicPlayerKickTest, KickSkillsNeverGiveAnUnsoundCommand) {
  SkillWorld skills;
  const VecPosition targets[] = {{30, 0}, {52, 30}, {-40, 0}, {0.5, 0.2}};
  const VecPosition velocities[] = {{0, 0}, {0, 1.8}, {0, -2.5}, {-2, 0.5}, {2.7, 0}};
  int iKicks = 0;
  for (double dDist : {0.3, 0.7, 1.0, 1.08, 1.5, 3.0}) {
    for (double dAng = -180; dAng < 180; dAng += 45) {
      for (const VecPosition &vel : velocities) {
        const VecPosition posBall = VecPosition::getVecPositionFromPolar(dDist, dAng);
        SCOPED_TRACE(posBall.str() + " moving " + vel.str());
        skills.setBall(posBall, vel);
        const bool bInReach = dDist < skills.world.ss.getMaximalKickDist();
        for (const VecPosition &pos : targets) {
          const SoccerCommand soc = skills.kickTo(pos, 0.0);
          const SoccerCommand socAcc = skills.accelerateBallToVelocity(pos / 10);
          EXPECT_TRUE(isSound(soc, &skills.world.ss)) << "kickTo " << pos.str();
          EXPECT_TRUE(isSound(skills.kickTo(pos, 1.8), &skills.world.ss));
          EXPECT_TRUE(isSound(socAcc, &skills.world.ss));
          // A ball in reach always gets a kick, if only the best one can do.
          if (bInReach) {
            EXPECT_EQ(soc.commandType, CMD_KICK) << "kickTo " << pos.str();
            EXPECT_EQ(socAcc.commandType, CMD_KICK) << "accelerateBallToVelocity " << pos.str();
          }
          iKicks += soc.commandType == CMD_KICK;
        }
        const SoccerCommand socFreeze = skills.freezeBall();
        const SoccerCommand socClose = skills.kickBallCloseToBody(90, 0.16);
        EXPECT_TRUE(isSound(socFreeze, &skills.world.ss));
        EXPECT_TRUE(isSound(socClose, &skills.world.ss));
        if (bInReach) {
          EXPECT_EQ(socFreeze.commandType, CMD_KICK);
          EXPECT_EQ(socClose.commandType, CMD_KICK);
        }
        EXPECT_TRUE(isSound(skills.holdBall(), &skills.world.ss));
        EXPECT_TRUE(isSound(skills.turnWithBallTo(180, 45, 0.2), &skills.world.ss));
        EXPECT_TRUE(isSound(skills.collideWithBall(), &skills.world.ss));
      }
    }
  }
  EXPECT_GT(iKicks, 100);  // most of the balls are in reach
}

// A kick towards a point just behind the ball, on the agent's side, would run into the body. The
// ball then stops short of the body: it is never sent the other way.
TEST(BasicPlayerKickTest, KickThatWouldHitTheBodyNeverSendsTheBallBackwards) {
  struct Case {
    VecPosition posBall;
    VecPosition posTarget;
  };
  const Case cases[] = {
      {{0.3, 0}, {0.1, 0}},
      {{0.4, 0.05}, {0.2, 0}},
      {{0, 0.35}, {0, 0.1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.posBall.str() + " to " + c.posTarget.str());
    SkillWorld skills;
    skills.setBall(c.posBall, VecPosition(0, 0));
    const SoccerCommand soc = skills.kickTo(c.posTarget, 0.0);
    ASSERT_TRUE(isSound(soc, &skills.world.ss));
    VecPosition posBall, velBall;
    skills.world.wm.predictBallInfoAfterCommand(soc, &posBall, &velBall);
    // Away from the target is away from the agent: the ball must not gain speed that way.
    const VecPosition dirAway = (c.posBall - c.posTarget) / (c.posBall - c.posTarget).getMagnitude();
    EXPECT_LE(velBall.getX() * dirAway.getX() + velBall.getY() * dirAway.getY(), 0.01);
  }
}

// The ball lies still where holding keeps it, 0.7 m ahead of the body: the agent turns to the
// opponents' goal instead of kicking, whichever way it faces.
TEST(BasicPlayerKickTest, HoldBallTurnsWhileTheBallLiesWhereItIsKept) {
  for (double dBody : {0.0, 90.0, -135.0}) {
    SCOPED_TRACE(dBody);
    SkillWorld skills;
    skills.setAgent(VecPosition(0, 0), VecPosition(0, 0), dBody);
    skills.setBall(VecPosition::getVecPositionFromPolar(0.7, dBody), VecPosition(0, 0));
    EXPECT_EQ(skills.holdBall().commandType, CMD_TURN);
  }
}

// Ball at rest next to the agent, kicked to a far point with end speed 0: it comes to rest near
// the point after at most three kicks (one when the ball lies well, more when it must be placed).
TEST(BasicPlayerKickTest, KickToStopsTheBallNearTheTarget) {
  struct Case {
    const char *strName;
    double dBody;
    VecPosition posBall;
    VecPosition posTarget;
  };
  const Case cases[] = {
      {"ahead", 0, {0.5, 0}, {30, 0}},
      {"beside, target at an angle", 0, {0, 0.6}, {25, 20}},
      {"behind, facing away", 180, {0.5, 0}, {30, 0}},
      {"far target, ball at the edge", 90, {0.9, 0.3}, {40, -10}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SimScenario sim(setUp({0, 0}, c.dBody, c.posBall));
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    agent.setSkill([&](ScenarioAgent &a) {
      return a.wm->isBallKickable() ? a.player->kickTo(c.posTarget, 0.0) : SoccerCommand(CMD_ILLEGAL);
    });
    // Until the ball has nearly come to rest after its trip.
    const auto nearlyAtRest = [](const LogCycle &cycle) {
      return cycle.iCycle > 10 && cycle.velBall.getMagnitude() < 0.03;
    };
    sim.run(120, nearlyAtRest);
    const std::vector<LogCycle> &log = sim.finish();
    const int iKicks = kicksSent(log);
    EXPECT_GE(iKicks, 1);
    EXPECT_LE(iKicks, 3);
    const auto it = std::find_if(log.begin(), log.end(), nearlyAtRest);
    ASSERT_NE(it, log.end()) << "the ball never came to rest";
    // Where the ball stops: it moves by its velocity, which then shrinks by the decay.
    const VecPosition posRest = it->posBall + it->velBall / (1 - agent.ss.getBallDecay());
    EXPECT_LT(posRest.getDistanceTo(c.posTarget), 2.0) << "ball at rest at " << posRest.str();
  }
}

// A ball crossing in front of or behind the agent at 1.8 m a cycle is in reach for a cycle or
// two: the kick to a far point is a legal kick, and goes out when the ball is surely in reach.
// At the edge of reach the ball passes out of view and its carried estimate is too unsure at
// that speed: a kick may stay out, but none goes out at a ball out of reach.
TEST(BasicPlayerKickTest, FastCrossingBallGivesALegalKick) {
  struct Case {
    const char *strName;
    VecPosition posBall;  // two cycles before it passes the agent
    VecPosition velBall;
    bool bSurelyInReach;
  };
  const Case cases[] = {
      {"in front, close", {0.6, -3.6}, {0, 1.8}, true},
      {"in front, at the edge of reach", {0.95, -3.6}, {0, 1.8}, false},
      {"behind, at the edge of reach", {-0.9, 3.6}, {0, -1.8}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    // The agent has a few cycles to see where it is before the ball comes.
    const std::string strBall = "5 ball " + number(c.posBall.getX()) + " " + number(c.posBall.getY()) + " " +
                                number(c.velBall.getX()) + " " + number(c.velBall.getY()) + "\n";
    // The agent looks the way the ball comes from: a kick needs the ball seen, and its speed
    // known, before it is in reach.
    SimScenario sim(setUp({0, 0}, 0, {0, -30}, {}, c.velBall.getY() > 0 ? -90 : 90) + strBall);
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    agent.setSkill([&](ScenarioAgent &a) {
      return a.wm->isBallKickable() ? a.player->kickTo({30, 0}, 0.0) : SoccerCommand(CMD_ILLEGAL);
    });
    sim.run(12);
    const std::vector<LogCycle> &log = sim.finish();
    int iKicks = 0;
    for (const auto &cmd : agent.commands) {
      EXPECT_TRUE(isSound(cmd.second, &agent.ss)) << "cycle " << cmd.first;
      iKicks += cmd.second.commandType == CMD_KICK;
    }
    // The command sender may hold back a command after one the server did not perform.
    EXPECT_GE(iKicks, 1);
    if (c.bSurelyInReach) {
      EXPECT_GE(kicksSent(log), 1);
    }
    for (const LogCycle &cycle : log) {
      if (const LogPlayer *p = cycle.player('l', 1)) {
        for (const std::string &str : p->cmds) EXPECT_EQ(str.find("nan"), std::string::npos) << str;
        if (p->count("kick") > 0) {
          EXPECT_LE(p->pos.getDistanceTo(cycle.posBall), agent.ss.getMaximalKickDist())
              << "kick at a ball out of reach, cycle " << cycle.iCycle;
        }
      }
    }
  }
}

// Turning with the ball by half a turn keeps it in reach all the way round.
TEST(BasicPlayerKickTest, TurnWithBallKeepsItKickable) {
  struct Case {
    const char *strName;
    VecPosition posBall;
    double dTurnTo;
  };
  const Case cases[] = {
      {"ball ahead, turn to the back", {0.5, 0}, 180},
      {"ball beside, turn to the back", {0, -0.6}, 180},
      {"ball ahead, turn left", {0.6, 0.1}, -90},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SimScenario sim(setUp({-10, 0}, 0, VecPosition(-10, 0) + c.posBall));
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    agent.setSkill([&](ScenarioAgent &a) {
      return a.player->turnWithBallTo(c.dTurnTo, a.ps.getTurnWithBallAngThr(), a.ps.getTurnWithBallFreezeThr());
    });
    sim.run(16);
    const std::vector<LogCycle> &log = sim.finish();
    ASSERT_GE(log.size(), 16u);
    const double dReach = agent.ss.getMaximalKickDist();
    for (const LogCycle &cycle : log) {
      const LogPlayer *p = cycle.player('l', 1);
      ASSERT_NE(p, nullptr);
      if (cycle.iCycle <= 16) {
        EXPECT_LT(p->pos.getDistanceTo(cycle.posBall), dReach) << "cycle " << cycle.iCycle;
      }
    }
    const LogPlayer *p = log[15].player('l', 1);
    EXPECT_LT(std::fabs(VecPosition::normalizeAngle(p->dBody - c.dTurnTo)), 15) << p->dBody;
  }
}

// An opponent right beside the agent kicks the ball away. The agent's skill kicks whenever it
// believes the ball at its feet; it must not send a kick at the estimate from before the
// opponent's kick (the ball already gone), only at a ball it knows to be in reach.
TEST(BasicPlayerKickTest, NoKickAtABallAnotherPlayerKickedAway) {
  SimScenario sim("0 play_mode play_on\n0 ball 0.8 0\n0 player l 1 0 0 0 0 0 0\n"
                  "0 player r 1 1.3 0.4 0 0 180 0\n");
  ASSERT_TRUE(sim.ok());
  ScenarioAgent &agent = sim.addAgent(2);
  ScenarioAgent &opponent = sim.addAgent(2, "Rival");
  std::atomic<int> iOpponentKick{-1};  // the cycle in which the opponent kicked
  opponent.setSkill(
      [&](ScenarioAgent &a) {
        if (iOpponentKick >= 0 || !a.wm->isBallKickableOnFreshInformation())
          return SoccerCommand(CMD_ILLEGAL);
        iOpponentKick = a.wm->getCurrentCycle();
        // Straight away from the agent, as hard as it can (the opponent's frame is mirrored).
        return a.player->accelerateBallToVelocity(VecPosition(0, -2.5));
      },
      4);
  agent.setSkill([&](ScenarioAgent &a) {
    if (iOpponentKick < 0 || a.wm->getCurrentCycle() <= iOpponentKick) return SoccerCommand(CMD_ILLEGAL);
    return a.wm->isBallKickable() ? a.player->kickTo(VecPosition(-30, 0), 2.0) : SoccerCommand(CMD_ILLEGAL);
  });
  sim.run(20);
  const std::vector<LogCycle> &log = sim.finish();
  ASSERT_GE(iOpponentKick, 0) << "the opponent did not kick";
  bool bKickedAway = false;
  for (const LogCycle &c : log) {
    const LogPlayer *p = c.player('l', 1);
    ASSERT_NE(p, nullptr);
    if (c.iCycle == iOpponentKick + 1) bKickedAway = c.velBall.getMagnitude() > 1.0;
    if (c.iCycle <= iOpponentKick || p->count("kick") == 0) continue;
    EXPECT_LT(p->pos.getDistanceTo(c.posBall), 0.3 + 0.085 + 0.7)
        << "kick at a ball out of reach, cycle " << c.iCycle;
  }
  EXPECT_TRUE(bKickedAway) << "the ball did not leave at once";
}

// The server rounds a seen distance (to some 5 % of it), so a ball seen at the border of the
// kickable area may lie just beyond it, where the server ignores a kick and the cycle is lost. A
// skill that kicks whenever it believes the ball in reach gets its kick sent only at a ball
// surely in reach; a ball only maybe in reach is first brought closer, then kicked. Here the
// kickable margin is 0.72 (reach 1.105): a ball seen at 1.1 lies between 1.051 and 1.162.
TEST(BasicPlayerKickTest, KickOnlyAtABallSurelyInReach) {
  struct Case {
    const char *strName;
    VecPosition posBall;  // relative to the agent, which faces +x
    VecPosition velBall;
    double dNeck;       // the agent looks this way (relative to its body) to see the ball
    int iCyclesToKick;  // cycles from the agent's first body command to its first kick
  };
  const Case cases[] = {
      {"resting surely in reach: kicked at once", {0.7, 0.2}, {}, 0, 0},
      {"resting a few cm beyond reach, seen in reach", {1.13, 0}, {}, 0, 2},
      {"resting just in reach, seen where it may be beyond", {1.08, 0.1}, {}, 0, 2},
      {"beside the agent just beyond reach", {0.1, -1.12}, {}, -80, 3},
      {"rolling across in front", {3.5, 0.8}, {-1.0, 0}, 0, 6},
  };
  const double dReach = 0.3 + 0.085 + 0.72;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    const VecPosition posAgent(-10, 0);
    SimScenario sim(setUp(posAgent, 0, posAgent + c.posBall, c.velBall, c.dNeck),
                    {"--param", "kickable_margin=0.72"});
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    agent.setSkill([](ScenarioAgent &a) {
      return a.wm->isBallKickable() ? a.player->kickTo({30, 0}, 0.0) : SoccerCommand(CMD_ILLEGAL);
    });
    const std::vector<LogCycle> &log = sim.run(12, [](const LogCycle &cycle) {
      return cycle.velBall.getMagnitude() > 1.5;  // kicked away
    });
    int iFirstCommand = -1, iFirstKick = -1;
    double dFastest = 0;
    for (const LogCycle &cycle : log) {
      const LogPlayer *p = cycle.player('l', 1);
      ASSERT_NE(p, nullptr);
      dFastest = std::max(dFastest, cycle.velBall.getMagnitude());
      if (iFirstCommand < 0 && p->count("kick") + p->count("dash") + p->count("turn") > 0)
        iFirstCommand = cycle.iCycle;
      if (p->count("kick") == 0) continue;
      EXPECT_LE(p->pos.getDistanceTo(cycle.posBall), dReach) << "kick at a ball out of reach, cycle " << cycle.iCycle;
      if (iFirstKick < 0) iFirstKick = cycle.iCycle;
    }
    ASSERT_GE(iFirstKick, 0) << "no kick";
    EXPECT_LE(iFirstKick - iFirstCommand, c.iCyclesToKick) << "first command in cycle " << iFirstCommand;
    EXPECT_GT(dFastest, 1.5) << "the ball was not kicked away";
  }
}

// A kick along a line that one kick cannot bring to the wanted speed cancels a crossing ball's
// speed across the line: the ball leaves along the line, whichever way it crossed.
TEST(BasicPlayerKickTest, KickAlongALineCancelsTheCrossingSpeed) {
  struct Case {
    const char *strName;
    VecPosition velBall;
    VecPosition posTarget;
  };
  const Case cases[] = {
      {"crossing to the left", {0, 0.3}, {45, 0}},
      {"crossing to the right", {0, -0.3}, {45, 0}},
      {"crossing, line at 30 degrees", {0.2, -0.3}, {40, 40 * std::tan(M_PI / 6)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SkillWorld sw;
    const VecPosition posBall(0.4, 0);  // where a kick has the most power
    sw.setBall(posBall, c.velBall);
    sw.world.wm.updateRelativeFromGlobal();
    const AngDeg angLine = (c.posTarget - posBall).getDirection();
    // More speed than one kick gives.
    const SoccerCommand soc =
        sw.accelerateBallToVelocity(VecPosition::getVecPositionFromPolar(3.0, angLine));
    ASSERT_EQ(soc.commandType, CMD_KICK);
    VecPosition vel;
    sw.world.wm.predictBallInfoAfterCommand(soc, nullptr, &vel);
    // Across the line (next to) nothing is left; the decay acts on both parts alike.
    EXPECT_NEAR(vel.rotate(-angLine).getY(), 0.0, 0.05) << vel.str();
    EXPECT_GT(vel.rotate(-angLine).getX(), 1.0) << vel.str();
  }
}

// Freezing the ball stops it where it is: the kick opposes the ball's whole velocity.
TEST(BasicPlayerKickTest, FreezeBallStopsIt) {
  struct Case {
    const char *strName;
    VecPosition posBall, velBall;
    AngDeg angBody;
  };
  const Case cases[] = {
      {"rolling away ahead", {0.6, 0}, {0.5, 0}, 0},
      {"rolling across", {0.4, 0.3}, {0, -0.6}, 0},
      {"rolling at the agent, body turned", {0.6, 0.2}, {-0.4, 0.1}, 70},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SkillWorld sw;
    sw.setAgent(VecPosition(0, 0), VecPosition(0, 0), c.angBody);
    sw.setBall(c.posBall, c.velBall);
    sw.world.wm.updateRelativeFromGlobal();
    const SoccerCommand soc = sw.freezeBall();
    ASSERT_EQ(soc.commandType, CMD_KICK);
    VecPosition vel;
    sw.world.wm.predictBallInfoAfterCommand(soc, nullptr, &vel);
    EXPECT_LT(vel.getMagnitude(), 0.02) << vel.str();
  }
}
