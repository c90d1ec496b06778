// Whole role behaviours on the simulator: agents that run their role, no skill forced on them,
// judged by what a spectator sees in the game log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Scenario.h"
#include "support/ScenarioSkills.h"

namespace {

// The first logged cycle from which a kick of this player moved the ball (the kick acts in the
// step to the next line), or -1.
int firstKickThatMovedTheBall(const std::vector<LogCycle> &log, char cSide, int iUnum) {
  for (std::size_t i = 0; i + 1 < log.size(); i++) {
    const LogPlayer *p = log[i].player(cSide, iUnum);
    if (p == nullptr || p->count("kick") == 0) continue;
    const double dGain = (log[i + 1].velBall - log[i].velBall * 0.94).getMagnitude();
    if (dGain > 0.3) return log[i].iCycle;
  }
  return -1;
}

// The first logged cycle in which this player sent a command of play (it has registered and seen).
int firstActiveCycle(const std::vector<LogCycle> &log, char cSide, int iUnum) {
  for (const LogCycle &cyc : log) {
    const LogPlayer *p = cyc.player(cSide, iUnum);
    if (p != nullptr && (p->count("dash") + p->count("turn") + p->count("kick") > 0))
      return cyc.iCycle;
  }
  return -1;
}

}  // namespace

// A loose ball near a defender, the opponents far: the defender goes for it and plays it.
TEST(PlayerBehaviourTest, DefenderReachesALooseBallAndPlaysIt) {
  struct Case {
    const char *strName;
    int iPlace;             // the defender's place in the formation
    const char *strBall;    // ball position and velocity
    const char *strPlayer;  // the defender: x y vx vy body
  };
  const Case cases[] = {
      {"ball ahead", 4, "-20 0 0 0", "-28 0 0 0 0"},
      {"ball to the side, rolling", 2, "-25 -12 0.3 0.1", "-30 -5 0 0 90"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SimScenario sim(std::string("0 play_mode play_on\n0 ball ") + c.strBall + "\n0 player l 1 " +
                    c.strPlayer + "\n0 player r 1 10 20 0 0 180\n0 player r 2 10 -20 0 0 180\n");
    ASSERT_TRUE(sim.ok());
    sim.addAgent(c.iPlace);
    sim.addAgent(9, "Rival").setSkill(standStill);
    sim.addAgent(10, "Rival").setSkill(standStill);
    sim.run(40, [](const LogCycle &cyc) { return cyc.iCycle > 30; });
    const std::vector<LogCycle> &log = sim.finish();
    const int iKick = firstKickThatMovedTheBall(log, 'l', 1);
    EXPECT_GE(iKick, 0) << "the defender never played the ball";
    // Up to six cycles to find the ball (the ball to the side starts behind the agent's view),
    // about twelve to run ten metres, one to play it.
    EXPECT_LE(iKick - firstActiveCycle(log, 'l', 1), 20);
  }
}

// A shot from outside the area: the goalkeeper catches it and then puts the ball back in play.
TEST(PlayerBehaviourTest, GoalkeeperCatchesAShotAndRestartsPlay) {
  SimScenario sim("0 play_mode play_on\n0 ball -35 5 -2.2 -0.3\n0 player l 1 -50 0 0 0 0\n"
                  "0 player l 2 -30 -15 0 0 0\n0 player r 1 -20 5 0 0 180\n");
  ASSERT_TRUE(sim.ok());
  sim.addAgent(1);
  sim.addAgent(2).setSkill(standStill);
  sim.addAgent(9, "Rival").setSkill(standStill);
  bool bCaught = false;
  sim.run(120, [&](const LogCycle &cyc) {
    if (cyc.strMode == "free_kick_l") bCaught = true;
    return bCaught && cyc.strMode == "play_on";
  });
  const std::vector<LogCycle> &log = sim.finish();
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(bCaught) << "the goalkeeper never caught the ball; last mode " << log.back().strMode;
  EXPECT_EQ(log.back().iScore[1], 0);
  EXPECT_EQ(log.back().strMode, "play_on") << "play was not restarted";
}

// Out of place when the kick-off is called (it lost the referee's call of the goal, whose pause
// is when players jump to their places): the server ignores a jump now, so the player runs back,
// whatever its role.
TEST(PlayerBehaviourTest, PlayerOutOfPlaceAtAKickOffRunsToItsPlace) {
  for (int iNumber : {1, 7, 11}) {  // goalkeeper, field player, striker
    SCOPED_TRACE(iNumber);
    const double dStartX = iNumber == 1 ? -30 : -40;
    // The agent registers first, as l 1, and plays place iNumber of the formation.
    SimScenario sim("0 play_mode kick_off_r\n0 ball 0 0\n0 player l 1 " + std::to_string(dStartX) +
                    " -14 0 0 0\n");
    ASSERT_TRUE(sim.ok());
    sim.addAgent(iNumber);
    const std::vector<LogCycle> &log = sim.run(30);
    ASSERT_FALSE(log.empty());
    const LogPlayer *p = log.back().player('l', 1);
    ASSERT_NE(p, nullptr);
    // Its place lies at the half-way line (field players) or in the goal (the goalkeeper).
    if (iNumber == 1)
      EXPECT_LT(p->pos.getX(), dStartX - 5);
    else
      EXPECT_GT(p->pos.getX(), dStartX + 5);
    sim.finish();
  }
}

// Our kick-off: number 9 plays the ball at once.
TEST(PlayerBehaviourTest, NumberNinePlaysTheKickOffAtOnce) {
  // The simulator numbers players in the order they register: eight team-mates stand in front.
  std::string strSetUp = "0 play_mode kick_off_l\n0 ball 0 0\n0 player l 9 -0.6 0 0 0 0\n"
                         "0 player r 1 10 0 0 0 180\n";
  for (int i = 1; i <= 8; i++)
    strSetUp += "0 player l " + std::to_string(i) + " " + std::to_string(-5 - 4 * i) + " " +
                std::to_string(i % 2 == 0 ? 10 : -10) + " 0 0 0\n";
  SimScenario sim(strSetUp);
  ASSERT_TRUE(sim.ok());
  for (int i = 1; i <= 8; i++) sim.addAgent(i).setSkill(standStill);
  sim.addAgent(9);
  sim.addAgent(9, "Rival").setSkill(standStill);
  sim.run(20, [](const LogCycle &cyc) { return cyc.strMode == "play_on"; });
  const std::vector<LogCycle> &log = sim.finish();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().strMode, "play_on");
  const int iKick = firstKickThatMovedTheBall(log, 'l', 9);
  EXPECT_GE(iKick, 0);
  EXPECT_LE(iKick - firstActiveCycle(log, 'l', 9), 5);
}

// Team-mates in contact lose the ball and leave space. Whatever sends two of them to one spot (the
// ball to mark near our goal, a place behind a team-mate who stands, a team-mate standing next to
// the agent, two runs whose paths cross), they keep apart: no logged cycle shows an agent that
// plays its role or runs closer to a team-mate than two bodies (0.6 m) and the simulator's 0.01 m,
// beyond the touches a case allows.
TEST(PlayerBehaviourTest, TeamMatesKeepApart) {
  struct Mate {
    int iNumber;   // the place in the formation
    bool bPlays;   // plays its role; otherwise it stands still or runs
    const char *strSetUp;  // x y vx vy body
    bool bRuns = false;  // runs to (dToX, dToY) at full speed instead of playing its role
    double dToX = 0.0;
    double dToY = 0.0;
  };
  struct Case {
    const char *strName;
    const char *strBall;  // x y vx vy
    std::vector<Mate> mates;
    std::vector<const char *> rivals;  // x y vx vy body, each standing still
    int iCycles;
    double dMinRun;  // the first agent's run: where it ends at least this far from its start
    double dEndGap;  // the first two agents end at least this far apart
    // Cycles in contact allowed: two running side by side out of each other's view know the
    // other only as a player without name at rest; they meet, and each turns its neck to tell
    // who the other is.
    int iTouches = 0;
  };
  const Case cases[] = {
      {"the ball held near our goal, three defenders close",
       "-36 0 0 0",
       {{3, true, "-42 -3 0 0 0"}, {4, true, "-42 3 0 0 0"}, {6, true, "-38 0 0 0 0"}},
       {"-35.3 0 0 0 180"},
       40,
       0.0,
       0.0},
      {"a team-mate standing in the way to the agent's place",
       "28.5 0 0 0",
       // Number 4 runs back to its place near (-12.6, 2), past number 3.
       {{4, true, "5 -2 0 0 180"}, {3, false, "-2 -0.1 0 0 0"}, {9, false, "28 0 0 0 0"}},
       {},
       40,
       5.0,
       0.0},
      {"a team-mate nearer the ball standing next to the agent",
       "20.5 0 0 0",
       // Number 4 stands in its place, number 3 0.65 m from it, nearer the ball.
       {{4, true, "-16 2 0 0 0"}, {3, false, "-15.35 2 0 0 0"}, {9, false, "20 0 0 0 0"}},
       {},
       20,
       0.0,
       1.0},
      {"two team-mates running side by side on converging paths",
       "-20 -30 0 0",
       // Each turns to a point of its own beside the other's, 15 m on: the paths close in at a
       // narrow angle, each out of the other's view, and cross just before the points.
       {{2, false, "-30 -19 0 0 174", true, -45.0, -20.5},
        {7, false, "-30 -21 0 0 -174", true, -45.0, -19.5}},
       {},
       25,
       0.0,
       0.0,
       2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    std::string strSetUp = std::string("0 play_mode play_on\n0 ball ") + c.strBall + "\n";
    for (std::size_t i = 0; i < c.mates.size(); i++)
      strSetUp += "0 player l " + std::to_string(i + 1) + " " + c.mates[i].strSetUp + "\n";
    for (std::size_t i = 0; i < c.rivals.size(); i++)
      strSetUp += "0 player r " + std::to_string(i + 1) + " " + c.rivals[i] + "\n";
    SimScenario sim(strSetUp);
    ASSERT_TRUE(sim.ok());
    for (const Mate &m : c.mates) {
      ScenarioAgent &agent = sim.addAgent(m.iNumber);
      if (m.bRuns) {
        const VecPosition posTo(m.dToX, m.dToY);
        agent.setSkill([posTo](ScenarioAgent &a) { return a.player->moveToPos(posTo, 20); });
      } else if (!m.bPlays) {
        agent.setSkill(standStill);
      }
    }
    for (std::size_t i = 0; i < c.rivals.size(); i++)
      sim.addAgent(static_cast<int>(i) + 9, "Rival").setSkill(standStill);
    sim.run(c.iCycles);
    const std::vector<LogCycle> &log = sim.finish();
    ASSERT_FALSE(log.empty());
    int iTouches = 0;
    for (const LogCycle &cyc : log) {
      for (std::size_t i = 0; i < c.mates.size(); i++) {
        for (std::size_t j = i + 1; j < c.mates.size(); j++) {
          auto moves = [](const Mate &m) { return m.bPlays || m.bRuns; };
          if (!moves(c.mates[i]) && !moves(c.mates[j])) continue;
          const LogPlayer *a = cyc.player('l', static_cast<int>(i) + 1);
          const LogPlayer *b = cyc.player('l', static_cast<int>(j) + 1);
          if (a == nullptr || b == nullptr) continue;
          if (a->pos.getDistanceTo(b->pos) > 0.61) continue;
          EXPECT_LT(iTouches++, c.iTouches)
              << "numbers " << c.mates[i].iNumber << " and " << c.mates[j].iNumber
              << " in contact in cycle " << cyc.iCycle;
        }
      }
    }
    const LogPlayer *first = log.front().player('l', 1);
    const LogPlayer *last = log.back().player('l', 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_GE(last->pos.getDistanceTo(first->pos), c.dMinRun);
    const LogPlayer *second = log.back().player('l', 2);
    ASSERT_NE(second, nullptr);
    EXPECT_GE(last->pos.getDistanceTo(second->pos), c.dEndGap);
  }
}

// A field player in his place, his team on the ball, stands as his role asks; with the ball
// beyond his neck's reach (more than 90 degrees off his body) he turns his body to it, or he would
// lose it from view as soon as it moved. Within the neck's reach only the neck follows it.
TEST(PlayerBehaviourTest, PlayerInPlaceTurnsToABallBehindHim) {
  struct Case {
    const char *strName;
    const char *strAgent;  // x y vx vy body neck: number 4 in his place
    bool bTurns;
  };
  // The ball at (-15, -15) lies 28 degrees right of straight ahead from the place. The agent
  // does not know it at first: its search turns the body 45 degrees, and then it sees the ball.
  const Case cases[] = {
      {"the search leaves the ball 103 degrees off the body", "-28.5 -7.75 0 0 30 -40", true},
      {"the search leaves the ball 63 degrees off the body", "-28.5 -7.75 0 0 -10 0", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    // Two team-mates on the ball: neither the chase nor the mark of the ball is his.
    SimScenario sim(std::string("0 play_mode play_on\n0 ball -15 -15 0 0\n0 player l 1 ") +
                    c.strAgent + "\n0 player l 2 -14.7 -15 0 0 0\n0 player l 3 -13 -15 0 0 0\n");
    ASSERT_TRUE(sim.ok());
    sim.addAgent(4);
    sim.addAgent(8).setSkill(standStill);
    sim.addAgent(9).setSkill(standStill);
    sim.run(12);
    const std::vector<LogCycle> &log = sim.finish();
    ASSERT_FALSE(log.empty());
    const LogPlayer *p = log.back().player('l', 1);
    ASSERT_NE(p, nullptr);
    const AngDeg angOff =
        std::fabs(VecPosition::normalizeAngle((log.back().posBall - p->pos).getDirection() - p->dBody));
    if (c.bTurns) {
      EXPECT_LT(angOff, 45) << "body " << p->dBody << " at cycle " << log.back().iCycle;
    } else {
      EXPECT_GT(angOff, 45) << "the body turned though the neck reaches the ball";
      EXPECT_LE(angOff, 90);
    }
    EXPECT_LT(p->pos.getDistanceTo(VecPosition(-28.5, -7.75)), 1.0) << "he left his place";
  }
}
