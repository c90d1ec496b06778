// The play beyond the built-in team, each behind a tactics switch: every situation is played on
// the simulator twice, with the switch off (the built-in play) and on, and judged from the game
// log as a spectator sees it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TacticsSettings.h"
#include "Logger.h"
#include <iostream>
#include "support/Scenario.h"
#include "support/ScenarioSkills.h"

namespace {

// Sets the tactics rows of an agent ("key value" pairs) before it plays.
void setTactics(ScenarioAgent &agent, const std::vector<std::pair<const char *, const char *>> &rows) {
  for (const auto &row : rows)
    ASSERT_TRUE(agent.player->getTactics()->setValue(row.first, row.second)) << row.first;
}

const char *onOff(bool bOn) { return bOn ? "1" : "0"; }

// The first logged cycle in which a kick of this player sent the ball off at dMinSpeed or more
// (a pass or a clear, not a touch that only places the ball), or -1; *velAfter gets the ball's
// velocity on the next line.
int firstKick(const std::vector<LogCycle> &log, char cSide, int iUnum, double dMinSpeed,
              VecPosition *velAfter) {
  for (std::size_t i = 0; i + 1 < log.size(); i++) {
    const LogPlayer *p = log[i].player(cSide, iUnum);
    if (p == nullptr || p->count("kick") == 0) continue;
    if (log[i + 1].velBall.getMagnitude() >= dMinSpeed) {
      *velAfter = log[i + 1].velBall;
      return log[i].iCycle;
    }
  }
  return -1;
}

// How far the straight line from pos along vel passes from posOther (ahead of pos only).
double passesAt(VecPosition pos, VecPosition vel, VecPosition posOther) {
  const VecPosition rel = posOther - pos;
  const double dLen = vel.getMagnitude();
  if (dLen < 1e-9) return rel.getMagnitude();
  const double dAlong = (rel.getX() * vel.getX() + rel.getY() * vel.getY()) / dLen;
  if (dAlong < 0) return rel.getMagnitude();
  return std::fabs(rel.getX() * vel.getY() - rel.getY() * vel.getX()) / dLen;
}

int countCommand(const std::vector<LogCycle> &log, char cSide, const std::string &strCommand) {
  int n = 0;
  for (const LogCycle &cyc : log)
    for (const LogPlayer &p : cyc.players)
      if (p.cSide == cSide) n += p.count(strCommand);
  return n;
}

bool anyMode(const std::vector<LogCycle> &log, const std::string &strPrefix) {
  for (const LogCycle &cyc : log)
    if (cyc.strMode.rfind(strPrefix, 0) == 0) return true;
  return false;
}

}  // namespace

// A shot from 18 m across the keeper into the far corner, the keeper on his guard point 3.5 m
// off the line (keeper_guard_x -49; the built-in 11.5 m out leaves such a shot out of his reach
// either way). The built-in keeper turns to the ball and goes for it only once it is within his
// guard rectangle, too late; with keeper_meets_shot he sets off onto its way as soon as it is
// struck, and catches it.
TEST(PlayerSwitchesTest, KeeperMeetsAShot) {
  struct Case {
    const char *strName;
    AngDeg angFrom;  // where the shot comes from, seen from the goal's centre
    double dAimY;    // where it would cross the goal line
  };
  const Case cases[] = {
      {"from the left into the right corner", 25, -5.0},
      {"from the right into the left corner", -25, 5.5},
  };
  auto place = [](VecPosition p) { return std::to_string(p.getX()) + " " + std::to_string(p.getY()); };
  for (const Case &c : cases) {
    for (bool bOn : {false, true}) {
      SCOPED_TRACE(std::string(c.strName) + (bOn ? ", switch on" : ", switch off"));
      const VecPosition posBall = VecPosition(-52.5, 0) + VecPosition::getVecPositionFromPolar(18, c.angFrom);
      const VecPosition velShot = VecPosition::getVecPositionFromPolar(
          2.8, (VecPosition(-52.5, c.dAimY) - posBall).getDirection());
      TacticsSettings ts;
      ASSERT_TRUE(ts.setValue("keeper_guard_x", "-49"));
      // The shooter stands at the ball, which is struck once the keeper has settled.
      SimScenario sim("0 play_mode play_on\n0 ball " + place(posBall) + " 0 0\n10 ball " +
                      place(posBall) + " " + place(velShot) + "\n0 player l 1 " +
                      place(Player::pontoDeGuarda(posBall, ts)) + " 0 0 0\n0 player r 1 " +
                      place(posBall + VecPosition(0.6, 0)) + " 0 0 180\n");
      ASSERT_TRUE(sim.ok());
      setTactics(sim.addAgent(1), {{"keeper_meets_shot", onOff(bOn)}, {"keeper_guard_x", "-49"}});
      sim.addAgent(9, "Rival").setSkill(standStill);
      sim.run(40, [](const LogCycle &cyc) { return cyc.strMode != "play_on"; });
      const std::vector<LogCycle> &log = sim.finish();
      ASSERT_FALSE(log.empty());
      if (bOn) {
        EXPECT_EQ(log.back().iScore[1], 0) << "the shot went in";
        EXPECT_EQ(log.back().strMode, "free_kick_l") << "not caught";
      } else {
        EXPECT_EQ(log.back().iScore[1], 1) << "the built-in keeper stopped it; last mode "
                                           << log.back().strMode;
      }
    }
  }
}

// A rival with the ball at his feet 20 m from our goal, two of our defenders near on his goal
// side: with field_challenge they close in and tackle (no foul), and the rival loses the ball
// sooner than to the built-in defenders, who run to the ball and play it.
TEST(PlayerSwitchesTest, DefendersChallengeARivalOnTheBall) {
  struct Case {
    const char *strName;
    VecPosition posRival;  // the carrier, facing our goal, the ball before his feet
  };
  const Case cases[] = {
      {"in front of the area", {-32, 3}},
      {"at the corner of the area", {-34, -16}},
  };
  for (const Case &c : cases) {
    int iLost[2] = {-1, -1};  // the first cycle the ball is 2 m from the rival: off, on
    for (bool bOn : {false, true}) {
      SCOPED_TRACE(std::string(c.strName) + (bOn ? ", switch on" : ", switch off"));
      const VecPosition posBall = c.posRival - VecPosition(0.7, 0);
      auto place = [](VecPosition p) { return std::to_string(p.getX()) + " " + std::to_string(p.getY()); };
      SimScenario sim("0 play_mode play_on\n0 ball " + place(posBall) + " 0 0\n0 player l 1 " +
                      place(c.posRival + VecPosition(-5, 1.5)) + " 0 0 0\n0 player l 2 " +
                      place(c.posRival + VecPosition(-7, -3)) + " 0 0 0\n0 player r 1 " +
                      place(c.posRival) + " 0 0 180\n");
      ASSERT_TRUE(sim.ok());
      for (int iPlace : {4, 3}) setTactics(sim.addAgent(iPlace), {{"field_challenge", onOff(bOn)}});
      sim.addAgent(9, "Rival").setSkill(standStill);
      sim.run(30);
      const std::vector<LogCycle> &log = sim.finish();
      ASSERT_FALSE(log.empty());
      EXPECT_FALSE(anyMode(log, "foul")) << "a foul was called";
      const int iTackles = countCommand(log, 'l', "tackle");
      if (bOn)
        EXPECT_GT(iTackles, 0) << "nobody tackled";
      else
        EXPECT_EQ(iTackles, 0);
      for (const LogCycle &cyc : log) {
        const LogPlayer *p = cyc.player('r', 1);
        if (p != nullptr && p->pos.getDistanceTo(cyc.posBall) > 2.0) {
          iLost[bOn] = cyc.iCycle;
          break;
        }
      }
      EXPECT_GE(iLost[bOn], 0) << "the rival kept the ball";
    }
    EXPECT_LT(iLost[1], iLost[0]) << c.strName;
  }
}

// A midfielder with the ball and one team-mate to pass to, with an opponent 3 m out: on the pass's
// line the pass is played without pass_lane_check and not with it; 4 m off the line it is played
// either way. (The pass threshold is lowered so that the only pass there is counts as good.)
TEST(PlayerSwitchesTest, PassChecksItsLane) {
  struct Case {
    const char *strName;
    double dOppOffLine;
    bool bPlayedWithCheck;
  };
  const Case cases[] = {
      {"opponent on the line", 0.0, false},
      {"opponent 4 m off the line", 4.0, true},
  };
  const VecPosition posPasser(0, 0), posMate(12, 0);
  for (const Case &c : cases) {
    for (bool bOn : {false, true}) {
      SCOPED_TRACE(std::string(c.strName) + (bOn ? ", switch on" : ", switch off"));
      const VecPosition posOpp(3, c.dOppOffLine);
      SimScenario sim("0 play_mode play_on\n0 ball 0.6 0 0 0\n0 player l 1 0 0 0 0 0\n"
                      "0 player l 2 12 0 0 0 180\n0 player r 1 " + std::to_string(posOpp.getX()) +
                      " " + std::to_string(posOpp.getY()) + " 0 0 180\n");
      ASSERT_TRUE(sim.ok());
      ScenarioAgent &passer = sim.addAgent(7);
      setTactics(passer, {{"pass_lane_check", onOff(bOn)}, {"pass_rating_min_midfield", "0.5"}});
      sim.addAgent(8).setSkill(standStill);
      sim.addAgent(9, "Rival").setSkill(standStill);
      sim.run(15);
      const std::vector<LogCycle> &log = sim.finish();
      VecPosition vel;
      const bool bPassed = firstKick(log, 'l', 1, 1.0, &vel) >= 0 && passesAt(posPasser, vel, posMate) < 1.0;
      EXPECT_EQ(bPassed, !bOn || c.bPlayedWithCheck) << "ball velocity " << vel.str();
    }
  }
}

// The keeper with the ball at his feet in play, where he may not catch it (outside the area), a
// rival 5 m up the field on the line of the built-in kick: that kick goes straight at the rival;
// with keeper_kick_pass it goes to the free team-mate or to the ball's wing.
TEST(PlayerSwitchesTest, KeeperKickInPlayAvoidsTheRival) {
  struct Case {
    const char *strName;
    const char *strMate;  // a team-mate: x y
  };
  const Case cases[] = {
      {"a free team-mate on the wing", "-20 25"},
      {"the only team-mate marked far away", "0 0"},
  };
  const VecPosition posKeeper(-35.2, 0), posRival(-30, 0);
  for (const Case &c : cases) {
    for (bool bOn : {false, true}) {
      SCOPED_TRACE(std::string(c.strName) + (bOn ? ", switch on" : ", switch off"));
      SimScenario sim(std::string("0 play_mode play_on\n0 ball -34.5 0 0 0\n0 player l 1 -35.2 0 0 0 0\n"
                      "0 player l 2 ") + c.strMate + " 0 0 180\n0 player r 1 -30 0 0 0 180\n"
                      "0 player r 2 1 0.5 0 0 180\n");
      ASSERT_TRUE(sim.ok());
      setTactics(sim.addAgent(1), {{"keeper_kick_pass", onOff(bOn)}});
      sim.addAgent(7).setSkill(standStill);
      sim.addAgent(9, "Rival").setSkill(standStill);
      sim.addAgent(10, "Rival").setSkill(standStill);
      sim.run(15);
      const std::vector<LogCycle> &log = sim.finish();
      VecPosition vel;
      ASSERT_GE(firstKick(log, 'l', 1, 1.0, &vel), 0) << "the keeper never played the ball";
      const double dAtRival = passesAt(posKeeper, vel, posRival);
      if (bOn)
        EXPECT_GT(dAtRival, 1.5) << "ball velocity " << vel.str();
      else
        EXPECT_LT(dAtRival, 1.0) << "ball velocity " << vel.str();
    }
  }
}

// A defender 70 m from their goal with the ball, no team-mate to pass to: the built-in defender
// clears it long; with keep_ball_unpressed he keeps it while no rival is within 10 m, and still
// clears with one 5 m away.
TEST(PlayerSwitchesTest, DefenderNotUnderPressureKeepsTheBall) {
  struct Case {
    const char *strName;
    const char *strRival;  // x y
    bool bKeepsWithSwitch;
  };
  const Case cases[] = {
      {"nearest rival 20 m away", "2.5 0", true},
      {"a rival 5 m away", "-12.5 3", false},
  };
  for (const Case &c : cases) {
    for (bool bOn : {false, true}) {
      SCOPED_TRACE(std::string(c.strName) + (bOn ? ", switch on" : ", switch off"));
      SimScenario sim(std::string("0 play_mode play_on\n0 ball -16.9 0 0 0\n0 player l 1 -17.5 0 0 0 0\n"
                                  "0 player r 1 ") + c.strRival + " 0 0 180\n");
      ASSERT_TRUE(sim.ok());
      setTactics(sim.addAgent(4), {{"keep_ball_unpressed", onOff(bOn)}});
      sim.addAgent(9, "Rival").setSkill(standStill);
      sim.run(15);
      const std::vector<LogCycle> &log = sim.finish();
      // A clear leaves at 2 m a cycle or more; a dribble's touches, and a pass, slower.
      VecPosition vel;
      const bool bKept = firstKick(log, 'l', 1, 2.0, &vel) < 0;
      EXPECT_EQ(bKept, bOn && c.bKeepsWithSwitch) << "ball velocity " << vel.str();
    }
  }
}
