#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Formations.h"
#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "support/AgentWorld.h"
#include "support/Scenario.h"

// Sets the processed message times directly, as the update would before reading a text.
class WorldModelTestAccess {
 public:
  static void setTimeLastSeeMessage(WorldModel &wm, Time t) { wm.timeLastSeeMessage = t; }
};

namespace {

int cycleOf(const std::string &msg) { return std::atoi(msg.c_str() + msg.find(' ') + 1); }

// One agent's store: team-mate 3 of "Tarvilo", playing on.
struct World : AgentWorld {
  explicit World(SideT side = SIDE_LEFT) : AgentWorld(side) { wm.setPlayMode(PM_PLAY_ON); }

  // Reads one visual text as seen in cycle iCycle, the current time being that cycle too.
  void see(const std::string &msg, int iCycle) {
    wm.setTimeLastSenseMessage(Time(iCycle, 0));
    wm.setLastSeeMessage(msg.c_str());
    WorldModelTestAccess::setTimeLastSeeMessage(wm, Time(iCycle, 0));
    wm.processLastSeeMessage();
  }
  void sense(const std::string &msg) {
    wm.setLastSenseMessage(msg.c_str());
    wm.processLastSenseMessage();
  }
};

const char *const SenseAtRest =
    "(sense_body %d (view_mode high normal) (stamina 8000 1) (speed %s 0) (head_angle 0) "
    "(kick 0) (dash %d) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0) "
    "(arm (movable %d) (expires 0) (target 0 0) (count 0)) (focus (target none) (count 0)) "
    "(tackle (expires 0) (count 0)))";

std::string senseText(int iCycle, const char *strSpeed = "0", int iDash = 0, int iArm = 0) {
  char buf[1024];
  std::snprintf(buf, sizeof(buf), SenseAtRest, iCycle, strSpeed, iDash, iArm);
  return buf;
}

}  // namespace

// ---------------------------------------------------------------------------- body-sense text

TEST(WorldModelUpdateTest, EveryRecordedSenseBodyParses) {
  std::vector<std::string> lines = fixtureLines("sense_body.txt");
  ASSERT_EQ(lines.size(), 24u);
  for (const std::string &line : lines) {
    SCOPED_TRACE(line);
    World w;
    w.sense(line);
    EXPECT_NE(w.wm.getAgentViewAngle(), VA_ILLEGAL);
    EXPECT_DOUBLE_EQ(w.wm.getAgentStamina().getStamina(), 8000);
    EXPECT_GT(w.wm.getAgentEffort(), 0.8);
    EXPECT_EQ(w.wm.getNrOfCommands(CMD_MOVE), line.find("(move 1)") != std::string::npos);
  }
}

TEST(WorldModelUpdateTest, SenseBodyValuesOfANarrowViewTurningPlayer) {
  // Line 18: speed 0.15 at 29 degrees, neck turned -29, dash 25, turn_neck 25.
  World w;
  w.sense(fixtureLines("sense_body.txt")[17]);
  WorldModel &wm = w.wm;
  EXPECT_EQ(wm.getAgentViewAngle(), VA_NARROW);
  EXPECT_EQ(wm.getAgentViewQuality(), VQ_HIGH);
  EXPECT_DOUBLE_EQ(wm.getAgentEffort(), 0.838171);
  EXPECT_DOUBLE_EQ(wm.getAgentBodyAngleRelToNeck(), 29);
  VecPosition vel = w.wm.getAgentObject().getSpeedRelToNeck();
  EXPECT_NEAR(vel.getMagnitude(), 0.15, 1e-9);
  EXPECT_NEAR(vel.getDirection(), 29, 1e-9);
  EXPECT_EQ(wm.getNrOfCommands(CMD_DASH), 25);
  EXPECT_EQ(wm.getNrOfCommands(CMD_TURNNECK), 25);
  EXPECT_EQ(wm.getNrOfCommands(CMD_CHANGEVIEW), 1);
  EXPECT_EQ(wm.getNrOfCommands(CMD_KICK), 0);
}

TEST(WorldModelUpdateTest, SenseBodyArmAndFocusOfAPointingPlayer) {
  // Line 23: (arm (movable 1) (expires 16) (target 5 -69) (count 1)) (focus (target l 10) ...
  World w;
  w.sense(fixtureLines("sense_body.txt")[22]);
  WorldModel &wm = w.wm;
  EXPECT_FALSE(wm.getAgentArmMovable());
  EXPECT_EQ(wm.getAgentArmExpires(), 16);
  EXPECT_EQ(wm.getNrOfCommands(CMD_POINTTO), 1);
  EXPECT_EQ(wm.getObjectFocus(), OBJECT_TEAMMATE_10);
  EXPECT_EQ(wm.getNrOfCommands(CMD_ATTENTIONTO), 1);
  EXPECT_EQ(wm.getNrOfCommands(CMD_SAY), 1);
  EXPECT_EQ(wm.getNrOfCommands(CMD_TURN), 9);
  VecPosition arm = wm.getAgentArmPosition() - wm.getAgentGlobalPosition();
  EXPECT_NEAR(arm.getMagnitude(), 5, 1e-9);
  EXPECT_NEAR(arm.getDirection(), -69, 1e-9);
}

TEST(WorldModelUpdateTest, SenseBodyFocusAndArmCases) {
  struct Case {
    const char *focus;
    ObjectT objFocus;
    int iAttention;
  };
  const Case cases[] = {
      {"(target none) (count 0)", OBJECT_ILLEGAL, 0},
      {"(target none) (count 12)", OBJECT_ILLEGAL, 12},
      {"(target l 7) (count 3)", OBJECT_TEAMMATE_7, 3},
      {"(target l 10) (count 1)", OBJECT_TEAMMATE_10, 1},
      {"(target r 11) (count 15)", OBJECT_TEAMMATE_11, 15},
      {"(target l 12) (count 2)", OBJECT_ILLEGAL, 2},  // no such team-mate
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.focus);
    World w;
    std::string msg =
        "(sense_body 5 (view_mode low wide) (stamina 3000.5 0.9) (speed 0.4 -12) "
        "(head_angle 45) (kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) "
        "(change_view 8) (arm (movable 3) (expires 0) (target 0 0) (count 9)) (focus " +
        std::string(c.focus) + ") (tackle (expires 4) (count 11)))";
    w.sense(msg);
    WorldModel &wm = w.wm;
    EXPECT_EQ(wm.getObjectFocus(), c.objFocus);
    EXPECT_EQ(wm.getNrOfCommands(CMD_ATTENTIONTO), c.iAttention);
    EXPECT_EQ(wm.getNrOfCommands(CMD_TACKLE), 11);
    EXPECT_EQ(wm.getTackleExpires(), 4);
    EXPECT_FALSE(wm.getAgentArmMovable());  // a count-down of 3
    EXPECT_EQ(wm.getAgentViewAngle(), VA_WIDE);
    EXPECT_EQ(wm.getAgentViewQuality(), VQ_LOW);
    EXPECT_DOUBLE_EQ(wm.getAgentBodyAngleRelToNeck(), -45);
    const CommandT order[] = {CMD_KICK,     CMD_DASH,  CMD_TURN, CMD_SAY,
                              CMD_TURNNECK, CMD_CATCH, CMD_MOVE, CMD_CHANGEVIEW, CMD_POINTTO};
    for (int i = 0; i < 9; i++) EXPECT_EQ(wm.getNrOfCommands(order[i]), i + 1) << i;
  }
  World w;
  w.sense(senseText(1, "0", 0, 0));
  EXPECT_TRUE(w.wm.getAgentArmMovable());
}

TEST(WorldModelUpdateTest, CutOrGarbledSenseBodyStaysInsideItsText) {
  const std::string line = fixtureLines("sense_body.txt")[22];
  for (std::size_t n = 0; n <= line.size(); n++) {
    World w;
    w.sense(line.substr(0, n));
  }
  World w;
  w.sense("(sense_body");
  w.sense("((((((((");
  w.sense(std::string(5000, '9'));
  w.sense("l 10");
  EXPECT_EQ(w.wm.getObjectFocus(), OBJECT_ILLEGAL);
}

// -------------------------------------------------------------------------------- visual text

TEST(WorldModelUpdateTest, EveryRecordedSeeParses) {
  std::vector<std::string> lines = fixtureLines("see.txt");
  ASSERT_EQ(lines.size(), 27u);
  for (const std::string &line : lines) {
    SCOPED_TRACE(line.substr(0, 60));
    World w;
    w.see(line, cycleOf(line));
    // Every high-quality message in the recording names at least one landmark with a distance.
    bool bLowQuality = line.find("((f r t) -14)") != std::string::npos;
    int iSeen = 0;
    int iIndex;
    for (ObjectT o = w.wm.iterateObjectStart(iIndex, OBJECT_SET_FLAGS, 1.0); o != OBJECT_ILLEGAL;
         o = w.wm.iterateObjectNext(iIndex, OBJECT_SET_FLAGS, 1.0))
      iSeen++;
    if (bLowQuality)
      EXPECT_EQ(iSeen, 0);
    else
      EXPECT_GT(iSeen, 0);
  }
}

TEST(WorldModelUpdateTest, SeeValuesOfFlagsBallAndPlayers) {
  // Line 4: flags, a close unnamed (P), the opponent goalie and opponent 2.
  World w;
  w.see(fixtureLines("see.txt")[3], 0);
  WorldModel &wm = w.wm;
  EXPECT_NEAR(wm.getRelativeDistance(OBJECT_FLAG_R_T), 55.7, 1e-9);
  EXPECT_NEAR(wm.getRelativeAngle(OBJECT_FLAG_R_T), 3, 1e-9);
  EXPECT_EQ(wm.getTimeLastSeen(OBJECT_FLAG_R_T), Time(0, 0));
  EXPECT_NEAR(wm.getRelativeDistance(OBJECT_GOAL_R), 66.7, 1e-9);
  EXPECT_EQ(wm.getTimeLastSeen(OBJECT_FLAG_C), Time(-1, 0));

  EXPECT_NEAR(wm.getRelativeDistance(OBJECT_OPPONENT_1), 6, 1e-9);
  EXPECT_TRUE(wm.isKnownPlayer(OBJECT_OPPONENT_1));
  EXPECT_EQ(wm.getOppGoalieType(), OBJECT_OPPONENT_1);
  EXPECT_NEAR(wm.getRelativeDistance(OBJECT_OPPONENT_2), 9, 1e-9);
  EXPECT_EQ(wm.getTimeChangeInformation(OBJECT_OPPONENT_2), Time(0, 0));
  // The (P) before the goalie: the server lists by side and number, so nothing before
  // opponent 1 of the right team can be an opponent.
  ASSERT_EQ(wm.getNrUnknownPlayers(), 1);
  EXPECT_EQ(wm.getUnknownPlayer(0).getType(), OBJECT_TEAMMATE_UNKNOWN);
  EXPECT_EQ(wm.getUnknownPlayer(0).getMinRange(), OBJECT_TEAMMATE_1);
  EXPECT_EQ(wm.getUnknownPlayer(0).getMaxRange(), OBJECT_TEAMMATE_11);
  EXPECT_NEAR(wm.getUnknownPlayer(0).getRelativeDistance(), 3, 1e-9);
}

TEST(WorldModelUpdateTest, ListingOrderNamesUnnamedPlayers) {
  // Line 13, cycle 25: team-mates 5, one unnamed, 11; an unknown-team player; five unnamed
  // opponents; opponents 7, 9, 10; and the ball with its change values.
  World w;
  w.see(fixtureLines("see.txt")[12], 25);
  WorldModel &wm = w.wm;
  EXPECT_NEAR(wm.getRelativeDistance(OBJECT_BALL), 5, 1e-9);
  EXPECT_EQ(wm.getTimeChangeInformation(OBJECT_BALL), Time(25, 0));
  EXPECT_NEAR(wm.getRelativeDistance(OBJECT_TEAMMATE_11), 20.1, 1e-9);
  EXPECT_NEAR(wm.getRelativeAngle(OBJECT_LINE_B), -58 + 90, 1e-9);

  // The unnamed team-mate lies between 5 and 11 (3 is the agent, and not in that range).
  ASSERT_EQ(wm.getNrUnknownPlayers(), 1);
  EXPECT_EQ(wm.getUnknownPlayer(0).getType(), OBJECT_TEAMMATE_UNKNOWN);
  EXPECT_EQ(wm.getUnknownPlayer(0).getMinRange(), OBJECT_TEAMMATE_6);
  EXPECT_EQ(wm.getUnknownPlayer(0).getMaxRange(), OBJECT_TEAMMATE_10);
  // Seven opponents follow the unknown-team player up to number 10 with 7 and 9 named: it can
  // only be opponent 1, and the five unnamed ones 2 to 6.
  for (int i = 1; i <= 10; i++) {
    SCOPED_TRACE(i);
    ObjectT o = SoccerTypes::getOpponentObjectFromIndex(i - 1);
    EXPECT_EQ(wm.getTimeLastSeen(o), i == 8 ? Time(-1, 0) : Time(25, 0));
  }
  EXPECT_NEAR(wm.getRelativeDistance(OBJECT_OPPONENT_1), 54.6, 1e-9);
  EXPECT_NEAR(wm.getRelativeDistance(OBJECT_OPPONENT_6), 40.4, 1e-9);
}

TEST(WorldModelUpdateTest, NegativeZeroAndPointingValues) {
  World w;
  // Line 15, cycle 28: (p "Rival" 2) 33.1 0 -0 0 123 123.
  w.see(fixtureLines("see.txt")[14], 28);
  EXPECT_NEAR(w.wm.getRelativeDistance(OBJECT_OPPONENT_2), 33.1, 1e-9);
  EXPECT_EQ(w.wm.getTimeChangeInformation(OBJECT_OPPONENT_2), Time(28, 0));

  // A pointing unnamed team-mate, and a named opponent with all five values.

  World w2;
  w2.see("(see 9 ((p \"Tarvilo\") 40.4 -7 75) ((p \"Rival\" 4) 10 20 -0 -0.5 30 40 -60))", 9);
  ASSERT_EQ(w2.wm.getNrUnknownPlayers(), 1);
  EXPECT_DOUBLE_EQ(w2.wm.getUnknownPlayer(0).getGlobalArm(), 75);
  EXPECT_EQ(w2.wm.getUnknownPlayer(0).getTimeChangeInformation(), Time(-1, 0));
  EXPECT_DOUBLE_EQ(w2.wm.getGlobalArmDirection(OBJECT_OPPONENT_4), -60);
  EXPECT_EQ(w2.wm.getTimeGlobalArmDirection(OBJECT_OPPONENT_4), Time(9, 0));
}

TEST(WorldModelUpdateTest, LinesAreStoredByTheirPerpendicular) {
  struct Case {
    const char *line;
    double dExpected;
  };
  const Case cases[] = {{"((l t) 78.3 -30)", 60}, {"((l t) 78.3 30)", -60},
                        {"((l b) 10 -0)", -90}, {"((l r) 47.5 90)", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    World w;
    w.see(std::string("(see 3 ") + c.line + ")", 3);
    ObjectT o = c.line[4] == 't' ? OBJECT_LINE_T : c.line[4] == 'b' ? OBJECT_LINE_B : OBJECT_LINE_R;
    EXPECT_NEAR(w.wm.getRelativeAngle(o), c.dExpected, 1e-9);
    EXPECT_EQ(w.wm.getTimeLastSeen(o), Time(3, 0));
  }
}

TEST(WorldModelUpdateTest, IdentityBoundsOfUnnamedPlayers) {
  struct Case {
    const char *entries;
    ObjectT type, objMin, objMax;
  };
  const Case cases[] = {
      // After team-mate 4 a player of unknown team can be team-mate 5 up to opponent 11.
      {"((p \"Tarvilo\" 4) 10 0 0 0 0 0) ((p) 20 5)", OBJECT_PLAYER_UNKNOWN, OBJECT_TEAMMATE_5,
       OBJECT_OPPONENT_11},
      // After team-mate 11 the next unnamed player starts at opponent 1.
      {"((p \"Tarvilo\" 11) 10 0 0 0 0 0) ((p) 20 5)", OBJECT_OPPONENT_UNKNOWN,
       OBJECT_OPPONENT_1, OBJECT_OPPONENT_11},
      // After team-mate 2 the agent (3) is skipped.
      {"((p \"Tarvilo\" 2) 10 0 0 0 0 0) ((p \"Tarvilo\") 20 5)", OBJECT_TEAMMATE_UNKNOWN,
       OBJECT_TEAMMATE_4, OBJECT_OPPONENT_11},
      // A named opponent 3 after it bounds it from above by opponent 2.
      {"((p \"Rival\") 20 5) ((p \"Rival\" 3) 10 0 0 0 0 0)", OBJECT_OPPONENT_UNKNOWN,
       OBJECT_OPPONENT_1, OBJECT_OPPONENT_2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entries);
    World w;
    w.see(std::string("(see 7 ") + c.entries + ")", 7);
    ASSERT_EQ(w.wm.getNrUnknownPlayers(), 1);
    const PlayerObject &p = w.wm.getUnknownPlayer(0);
    EXPECT_EQ(p.getType(), c.type);
    EXPECT_EQ(p.getMinRange(), c.objMin);
    EXPECT_EQ(p.getMaxRange(), c.objMax);
    EXPECT_FALSE(p.getIsKnownPlayer());
    EXPECT_NEAR(p.getRelativeDistance(), 20, 1e-9);
  }
  // One identity left: the unnamed opponent between 1 and 3 is 2.
  World w;
  w.see("(see 7 ((p \"Rival\" 1) 5 0 0 0 0 0) ((p \"Rival\") 20 5) ((p \"Rival\" 3) 9 1 0 0 0 0))",
        7);
  EXPECT_EQ(w.wm.getNrUnknownPlayers(), 0);
  EXPECT_TRUE(w.wm.isKnownPlayer(OBJECT_OPPONENT_2));
  EXPECT_NEAR(w.wm.getRelativeDistance(OBJECT_OPPONENT_2), 20, 1e-9);
}

TEST(WorldModelUpdateTest, MoreUnnamedPlayersThanSlotsAreDropped) {
  std::string msg = "(see 7";
  for (int i = 0; i < 30; i++) msg += " ((p) " + std::to_string(30 + i) + " 5)";
  msg += ")";
  World w;
  w.see(msg, 7);
  ASSERT_EQ(w.wm.getNrUnknownPlayers(), WorldModel::MAX_UNKNOWN_PLAYERS);
  EXPECT_NEAR(w.wm.getUnknownPlayer(21).getRelativeDistance(), 51, 1e-9);
}

TEST(WorldModelUpdateTest, DirectionOnlyAndWrongValueCountsChangeNothing) {
  World w;
  w.see("(see 4 ((f c) 16) ((b) -3) ((p \"Rival\" 5) 12))", 4);
  EXPECT_EQ(w.wm.getTimeLastSeen(OBJECT_FLAG_C), Time(-1, 0));
  EXPECT_EQ(w.wm.getTimeLastSeen(OBJECT_BALL), Time(-1, 0));
  EXPECT_EQ(w.wm.getTimeLastSeen(OBJECT_OPPONENT_5), Time(-1, 0));

  // Three values after distance and direction: reported, and all of them dropped.
  ::testing::internal::CaptureStderr();
  w.see("(see 5 ((b) 7 10 1 2 3))", 5);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("(WorldModelUpdate::analyzeSee) wrong param nr 3"), std::string::npos);
  EXPECT_EQ(w.wm.getTimeLastSeen(OBJECT_BALL), Time(5, 0));
  EXPECT_EQ(w.wm.getTimeChangeInformation(OBJECT_BALL), Time(-1, 0));
}

TEST(WorldModelUpdateTest, TacklingPlayerKeepsItsFirstTackleTime) {
  World w;
  w.see("(see 20 ((p \"Rival\" 5) 5 0 0 0 0 0 t))", 20);
  EXPECT_EQ(w.wm.getTackleExpires(OBJECT_OPPONENT_5), 9);  // began in cycle 19
  w.see("(see 21 ((p \"Rival\" 5) 5 0 0 0 0 0 t))", 21);
  EXPECT_EQ(w.wm.getTackleExpires(OBJECT_OPPONENT_5), 8);
  w.see("(see 22 ((p \"Rival\" 5) 5 0 0 0 0 0))", 22);
  EXPECT_EQ(w.wm.getTackleExpires(OBJECT_OPPONENT_5), 0);
}

TEST(WorldModelUpdateTest, CutOrGarbledSeeStaysInsideItsText) {
  const std::string line = fixtureLines("see.txt")[12];
  ::testing::internal::CaptureStderr();
  for (std::size_t n = 0; n <= line.size(); n++) {
    World w;
    w.see(line.substr(0, n), 25);
  }
  World w;
  const char *const garbage[] = {"(see", "(see 1 (", "(see 1 ((", "(see 1 ((p \"Ri",
                                 "(see 1 ((b) 1e999 99999999999999999999 -)",
                                 "(see 1 ((b) - - - - - - - - - -))", "(see 1 (()) ((x)) )"};
  for (const char *g : garbage) w.see(g, 1);
  w.see(std::string("(see 1 ((p \"") + std::string(6000, 'x'), 1);
  ::testing::internal::GetCapturedStderr();
}

TEST(WorldModelUpdateTest, AssumedPlayerSeenUnderItsNameIsForgotten) {
  World w;
  // Opponent 7 is only an assumed identity (not known); opponent 8 is now seen by name half a
  // metre from where 7 was believed: the assumption is dropped.
  w.wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, Time(10, 0), VecPosition(0, 0), VecPosition(0, 0),
                            0, 0);
  w.wm.processSeeGlobalInfo(OBJECT_OPPONENT_7, Time(10, 0), VecPosition(10, 0), VecPosition(0, 0),
                            0, 0);
  w.wm.setIsKnownPlayer(OBJECT_OPPONENT_7, false);
  w.wm.setTimeLastSenseMessage(Time(11, 0));
  w.wm.updateRelativeFromGlobal();
  ASSERT_TRUE(w.wm.isConfidenceGood(OBJECT_OPPONENT_7));
  w.see("(see 12 ((p \"Rival\" 8) 10.5 0 0 0 0 0))", 12);
  EXPECT_EQ(w.wm.getTimeLastSeen(OBJECT_OPPONENT_7), Time(-1, 0));
  EXPECT_TRUE(w.wm.isKnownPlayer(OBJECT_OPPONENT_8));
}

// ------------------------------------------------------------------------------ update cycle

namespace {

// A see whose nearest flag (f c) puts a left agent with neck 0 at (-10, 0), with the top line
// straight to its left.
const char *const SeeFromMinus10 = "(see %d ((f c) 10 0) ((l t) 40 0))";

std::string seeText(int iCycle) {
  char buf[256];
  std::snprintf(buf, sizeof(buf), SeeFromMinus10, iCycle);
  return buf;
}

}  // namespace

TEST(WorldModelUpdateTest, SenseAndSeeOfOneCycleApplySenseFirst) {
  World w;
  // The log keeps this stream and level for the rest of the program: nothing else reads it.
  static std::ostringstream log;
  Log.setOutputStream(log);
  Log.addLogLevel(3);
  w.wm.setLastSenseMessage(senseText(10, "0.4").c_str());
  w.wm.setTimeLastSenseMessage(Time(10, 0));
  w.wm.setLastSeeMessage(seeText(10).c_str());
  w.wm.setTimeLastSeeMessage(Time(10, 0));
  EXPECT_TRUE(w.wm.updateAll());
  EXPECT_NE(log.str().find("!!! Two updates !!! "), std::string::npos);
  // The see came last: the agent stands where the flag says, not moved on by its speed (the
  // localisation places it inside the flag's blurred distance and its one-degree arc).
  EXPECT_NEAR(w.wm.getAgentGlobalPosition().getX(), -10, 0.2);
  EXPECT_NEAR(w.wm.getAgentGlobalPosition().getY(), 0, 0.2);
  EXPECT_EQ(w.wm.getTimeLastSeeMessage(), Time(10, 0));
  EXPECT_EQ(w.wm.getTimeLastSenseMessage(), Time(10, 0));
  EXPECT_TRUE(w.wm.isLastMessageSee());
  // Nothing new: the second update does nothing.
  EXPECT_FALSE(w.wm.updateAll());
}

TEST(WorldModelUpdateTest, SeeOlderThanSenseIsAppliedFirst) {
  World w;
  w.wm.setLastSeeMessage(seeText(10).c_str());
  w.wm.setTimeLastSeeMessage(Time(10, 0));
  w.wm.setLastSenseMessage(senseText(11, "0.4").c_str());
  w.wm.setTimeLastSenseMessage(Time(11, 0));
  EXPECT_TRUE(w.wm.updateAll());
  // The sense of cycle 11 moved the agent on from where the see of cycle 10 put it.
  EXPECT_NEAR(w.wm.getAgentGlobalPosition().getX(), -10 + 0.4 / w.ss.getPlayerDecay(), 0.2);
  EXPECT_EQ(w.wm.getTimeLastSeeMessage(), Time(10, 0));
  EXPECT_EQ(w.wm.getTimeLastSenseMessage(), Time(11, 0));
  EXPECT_FALSE(w.wm.isLastMessageSee());
  EXPECT_FALSE(w.wm.updateAll());
}

TEST(WorldModelUpdateTest, SenseAloneThenSeeAlone) {
  World w;
  w.wm.setLastSenseMessage(senseText(4).c_str());
  w.wm.setTimeLastSenseMessage(Time(4, 0));
  EXPECT_TRUE(w.wm.updateAll());
  EXPECT_EQ(w.wm.getTimeLastSenseMessage(), Time(4, 0));
  EXPECT_EQ(w.wm.getTimeLastSeeMessage(), Time(-1, 0));
  w.wm.setLastSeeMessage(seeText(4).c_str());
  w.wm.setTimeLastSeeMessage(Time(4, 0));
  EXPECT_TRUE(w.wm.updateAll());
  EXPECT_EQ(w.wm.getTimeLastSeeMessage(), Time(4, 0));
  EXPECT_NEAR(w.wm.getAgentGlobalNeckAngle(), 0, 1.0);
  EXPECT_NEAR(w.wm.getAgentGlobalPosition().getX(), -10, 0.2);
  EXPECT_FALSE(w.wm.updateAll());
}

TEST(WorldModelUpdateTest, BeforeKickOffTeamMatesStandOnTheirStrategicPositions) {
  World w;
  w.wm.setPlayMode(PM_BEFORE_KICK_OFF);
  // The clock stands still before the kick-off: the fifth body sense of cycle 0.
  w.wm.setLastSenseMessage(senseText(0).c_str());
  w.wm.setTimeLastSenseMessage(Time(0, 5));
  ASSERT_TRUE(w.wm.updateAll());
  for (int i = 0; i < 11; i++) {
    ObjectT o = SoccerTypes::getTeammateObjectFromIndex(i);
    if (o == OBJECT_TEAMMATE_3) continue;
    SCOPED_TRACE(i);
    EXPECT_NEAR(w.wm.getConfidence(o), 0.98, 1e-9);
    VecPosition pos = w.wm.getStrategicPosition(i);
    EXPECT_NEAR(w.wm.getGlobalPosition(o).getDistanceTo(pos), 0, 1e-9);
    EXPECT_LE(pos.getX(), -2);  // in the own half before the kick-off
  }
  EXPECT_EQ(w.wm.getBallPos(), VecPosition(0, 0));
  EXPECT_EQ(w.wm.getGlobalVelocity(OBJECT_BALL), VecPosition(0, 0));
}

// The referee calls a new play mode once: an agent that lost the call of a kick-off would believe
// the ball on the centre spot and stand for as long as play runs on. A ball seen on the spot and
// then clearly off it, around the kick-off, means play is on; in other modes only the referee
// says so.
TEST(WorldModelUpdateTest, BallSeenLeavingTheCentreSpotAroundTheKickOffMeansPlayOn) {
  struct Case {
    PlayModeT pm;
    const char *strBall[2];  // seen in two views by the agent at (-10, 0), facing the spot
    PlayModeT pmAfter;
  };
  const Case cases[] = {
      {PM_BEFORE_KICK_OFF, {"((b) 10 0)", "((b) 5 0)"}, PM_PLAY_ON},  // 5 m short of the spot
      {PM_BEFORE_KICK_OFF, {"((b) 10 0)", "((b) 10 0)"}, PM_BEFORE_KICK_OFF},
      // At half time the ball lies where play stopped until the kick-off puts it on the spot.
      {PM_BEFORE_KICK_OFF, {"((b) 5 0)", "((b) 5 0)"}, PM_BEFORE_KICK_OFF},
      {PM_KICK_OFF_LEFT, {"((b) 10 0)", "((b) 16 0)"}, PM_PLAY_ON},
      {PM_KICK_OFF_RIGHT, {"((b) 10 0)", "((b) 20 30)"}, PM_PLAY_ON},
      {PM_KICK_OFF_RIGHT, {"((b) 10 0)", "((b) 12 0)"}, PM_KICK_OFF_RIGHT},  // within sight's blur
      // A late view of the ball still in the goal, then the ball on the spot.
      {PM_KICK_OFF_RIGHT, {"((b) 55 0)", "((b) 10 0)"}, PM_KICK_OFF_RIGHT},
      {PM_GOAL_LEFT, {"((b) 10 0)", "((b) 5 0)"}, PM_GOAL_LEFT},
      {PM_FREE_KICK_LEFT, {"((b) 10 0)", "((b) 5 0)"}, PM_FREE_KICK_LEFT},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << SoccerTypes::getPlayModeStr(c.pm) << " " << c.strBall[0]
                                    << " " << c.strBall[1]);
    World w;
    w.wm.setPlayMode(c.pm);
    for (int i = 0; i < 2; i++) {
      const int iCycle = 4 + i;
      w.wm.setLastSenseMessage(senseText(iCycle).c_str());
      w.wm.setTimeLastSenseMessage(Time(iCycle, 0));
      ASSERT_TRUE(w.wm.updateAll());
      const std::string strSee =
          "(see " + std::to_string(iCycle) + " ((f c) 10 0) ((l t) 40 0) " + c.strBall[i] + ")";
      w.wm.setLastSeeMessage(strSee.c_str());
      w.wm.setTimeLastSeeMessage(Time(iCycle, 0));
      ASSERT_TRUE(w.wm.updateAll());
    }
    EXPECT_EQ(w.wm.getPlayMode(), c.pmAfter);
  }
}

TEST(WorldModelUpdateTest, FullStateSetsBothTimesFromTheGlobalMessage) {
  World w;
  w.ss.setFullStateLeft(true);
  w.wm.processSeeGlobalInfo(OBJECT_BALL, Time(6, 0), VecPosition(1, 2), VecPosition(0, 0), 0, 0);
  w.wm.setTimeLastSeeGlobalMessage(Time(6, 0));
  w.wm.setTimeLastSenseMessage(Time(6, 0));
  EXPECT_TRUE(w.wm.updateAll());
  EXPECT_EQ(w.wm.getTimeLastSenseMessage(), Time(6, 0));
  EXPECT_EQ(w.wm.getTimeLastSeeMessage(), Time(6, 0));
  EXPECT_EQ(w.wm.getBallPos(), VecPosition(1, 2));
}

TEST(WorldModelUpdateTest, DeadReckoningOfUnseenPlayers) {
  World w;
  WorldModel &wm = w.wm;
  Time t(10, 0);
  // Who reaches the ball first is predicted with the players' type, as the server sends it.
  wm.processNewHeteroPlayer(0, 1.2, 45, 0.4, 5, 0.006, 0.3, 0.7, 0, 0, 1, 0.6);
  wm.processSeeGlobalInfo(OBJECT_BALL, t, VecPosition(-20, -20), VecPosition(1.5, 0), 0, 0);
  wm.processSeeGlobalInfo(OBJECT_OPPONENT_7, t, VecPosition(-19, -20), VecPosition(0, 0), 0, 0);
  wm.processSeeGlobalInfo(OBJECT_OPPONENT_5, t, VecPosition(0, 10), VecPosition(0, 0), 0, 0);
  wm.processSeeGlobalInfo(OBJECT_TEAMMATE_1, t, VecPosition(-50, 0), VecPosition(1, 0), 0, 0);
  wm.processSeeGlobalInfo(OBJECT_TEAMMATE_4, t, VecPosition(-30, 0), VecPosition(1, 0), 0, 0);
  wm.setTimeLastSenseMessage(Time(13, 0));

  ASSERT_TRUE(wm.updateDynamicObjectForNextCycle(OBJECT_OPPONENT_5, 3));
  EXPECT_NEAR(wm.getGlobalPosition(OBJECT_OPPONENT_5).getX(), 1.5, 1e-9);  // 3 steps of 0.5
  EXPECT_EQ(wm.getTimeGlobalPosition(OBJECT_OPPONENT_5), Time(13, 0));
  // The opponent nearest the ball runs to it instead.
  ASSERT_TRUE(wm.updateDynamicObjectForNextCycle(OBJECT_OPPONENT_7, 3));
  EXPECT_NEAR(wm.getGlobalPosition(OBJECT_OPPONENT_7).getX(), -19 - 0.9, 1e-9);
  // Team-mate 1 stays; another team-mate drifts with its velocity in play-on.
  ASSERT_TRUE(wm.updateDynamicObjectForNextCycle(OBJECT_TEAMMATE_1, 3));
  EXPECT_EQ(wm.getGlobalPosition(OBJECT_TEAMMATE_1), VecPosition(-50, 0));
  ASSERT_TRUE(wm.updateDynamicObjectForNextCycle(OBJECT_TEAMMATE_4, 2));
  EXPECT_NEAR(wm.getGlobalPosition(OBJECT_TEAMMATE_4).getX(), -30 + 1 + w.ss.getPlayerDecay(),
              1e-9);
  EXPECT_FALSE(wm.updateDynamicObjectForNextCycle(OBJECT_TEAMMATE_UNKNOWN, 1));
  // A dead ball for either side freezes the opponents that follow the ball.
  wm.setPlayMode(PM_KICK_IN_RIGHT);
  ASSERT_TRUE(wm.updateDynamicObjectForNextCycle(OBJECT_OPPONENT_5, 3));
  EXPECT_NEAR(wm.getGlobalPosition(OBJECT_OPPONENT_5).getX(), 1.5, 1e-9);
}

namespace {

// Runs cycles 1 to iLast with a dash sent every cycle; the dashes of the cycles in holes are
// not performed by the server.
void runWithHoles(World &w, int iLast, const std::vector<int> &holes) {
  int iDashes = 0;
  SoccerCommand dash(CMD_DASH, 50);
  for (int c = 1; c <= iLast; c++) {
    bool bHole = std::find(holes.begin(), holes.end(), c) != holes.end();
    if (c > 1 && !bHole) iDashes++;
    w.wm.setLastSenseMessage(senseText(c, "0", iDashes).c_str());
    w.wm.setTimeLastSenseMessage(Time(c, 0));
    w.wm.updateAll();
    SoccerCommand sent[1] = {dash};
    w.wm.processQueuedCommands(sent, 1);
  }
}

}  // namespace

TEST(WorldModelUpdateTest, FrequentHolesLowerTheSendTime) {
  World w;
  w.ps.setFractionWaitSeeEnd(0.8);
  ::testing::internal::CaptureStderr();
  runWithHoles(w, 399, {50, 100, 150, 200, 250});
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(w.wm.getNrHoles(), 5);
  EXPECT_NEAR(w.ps.getFractionWaitSeeEnd(), 0.75, 1e-9);
  EXPECT_NE(err.find("399: lowered send time to 0.75 for player number 3; nr of holes is 1.25%( 5, 0)"),
            std::string::npos)
      << err;
}

TEST(WorldModelUpdateTest, RareHolesKeepTheSendTime) {
  World w;
  w.ps.setFractionWaitSeeEnd(0.8);
  ::testing::internal::CaptureStderr();
  runWithHoles(w, 399, {50, 100, 150, 200});
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(w.wm.getNrHoles(), 4);
  EXPECT_NEAR(w.ps.getFractionWaitSeeEnd(), 0.8, 1e-9);
  EXPECT_EQ(err.find("lowered send time"), std::string::npos);
}

TEST(WorldModelUpdateTest, QueuedCommandsAreStampedAndChecked) {
  World w;
  WorldModel &wm = w.wm;
  wm.setLastSenseMessage(senseText(5).c_str());
  wm.setTimeLastSenseMessage(Time(5, 0));
  wm.updateAll();
  SoccerCommand sent[2] = {SoccerCommand(CMD_TURNNECK, 10), SoccerCommand(CMD_DASH, 80)};
  wm.processQueuedCommands(sent, 2);
  EXPECT_EQ(sent[1].time, Time(5, 0));
  EXPECT_EQ(wm.getQueuedCommand(CMD_DASH).dPower, 80);
  // Cycle 6: the dash counter moved, the neck counter did not.
  wm.setLastSenseMessage(senseText(6, "0", 1).c_str());
  wm.setTimeLastSenseMessage(Time(6, 0));
  wm.updateAll();
  EXPECT_FALSE(wm.isQueuedActionPerformed());
  EXPECT_EQ(wm.getNrHoles(), 1);

  SoccerCommand many[15];
  ::testing::internal::CaptureStderr();
  wm.processQueuedCommands(many, 15);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("(WorldModel::setQueuedCommands) queuedCommands array cannot contain so "
                     "many commands!"),
            std::string::npos);
  EXPECT_EQ(wm.getQueuedCommand(CMD_DASH).dPower, 80);
}

TEST(WorldModelUpdateTest, CaughtBallStopsAndMarksOwnCatch) {
  World w;
  w.wm.setTimeLastSenseMessage(Time(40, 0));
  w.wm.processSeeGlobalInfo(OBJECT_BALL, Time(40, 0), VecPosition(-45, 0), VecPosition(2, 0), 0, 0);
  w.wm.processCatchedBall(REFC_GOALIE_CATCH_BALL_RIGHT, Time(40, 0));
  EXPECT_EQ(w.wm.getGlobalVelocity(OBJECT_BALL), VecPosition(0, 0));
  EXPECT_EQ(w.wm.getTimeSinceLastCatch(), 1000);  // the other side's keeper
  w.wm.processCatchedBall(REFC_GOALIE_CATCH_BALL_LEFT, Time(40, 0));
  EXPECT_NE(w.wm.getTimeSinceLastCatch(), 1000);
}

// ------------------------------------------------------------ unnamed players and ghosts

namespace {

// The agent at (0, 0) looking along +x, with opponent 7 believed at (10, 0) since cycle iSeen.
void agentAndOpponent7(World &w, int iSeen) {
  w.wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, Time(iSeen, 0), VecPosition(0, 0), VecPosition(),
                            0, 0);
  w.wm.processSeeGlobalInfo(OBJECT_OPPONENT_7, Time(iSeen, 0), VecPosition(10, 0), VecPosition(),
                            0, 0);
}

}  // namespace

TEST(WorldModelUpdateTest, UnnamedPlayersTakeTheNearestBelievedIdentity) {
  struct Case {
    const char *entry;
    ObjectT objExpected;  // the record that now holds the unnamed player, or none
  };
  const Case cases[] = {
      // 2.0 from opponent 7, who could have run 3.0 since: it is opponent 7.
      {"((p \"Rival\") 12 0)", OBJECT_OPPONENT_7},
      // 8.0 away is beyond the tolerance: the first free opponent slot.
      {"((p \"Rival\") 18 0)", OBJECT_OPPONENT_1},
      // Team unknown, 9.0 from opponent 7: taken for an opponent only that close to the agent.
      {"((p) 1 0)", OBJECT_OPPONENT_1},
      {"((p) 19 0)", OBJECT_ILLEGAL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entry);
    World w;
    w.ss.setPlayerSpeedMax(1.5);
    agentAndOpponent7(w, 10);
    w.see(std::string("(see 12 ") + c.entry + ")", 12);
    ASSERT_EQ(w.wm.getNrUnknownPlayers(), 1);
    double dDist = w.wm.getUnknownPlayer(0).getRelativeDistance();
    w.wm.mapUnknownPlayers(Time(12, 0));
    EXPECT_EQ(w.wm.getNrUnknownPlayers(), 0);
    int iFound = 0;
    for (int i = 0; i < 11; i++) {
      ObjectT o = SoccerTypes::getOpponentObjectFromIndex(i);
      if (w.wm.getTimeLastSeen(o) != Time(12, 0)) continue;
      iFound++;
      EXPECT_EQ(o, c.objExpected);
      EXPECT_FALSE(w.wm.isKnownPlayer(o));  // an assumed identity
      EXPECT_DOUBLE_EQ(w.wm.getRelativeDistance(o), dDist);
    }
    EXPECT_EQ(iFound, c.objExpected == OBJECT_ILLEGAL ? 0 : 1);
  }
}

TEST(WorldModelUpdateTest, NamedUnnamedPlayerStandsWhereItWasSeen) {
  struct Case {
    const char *entry;
    ObjectT objExpected;
    VecPosition pos;  // where the record believes it, in the field
  };
  // The agent stands at (5, -3) with its neck at 30 degrees; opponent 7 is believed at (16, 0).
  const Case cases[] = {
      // Seen at 30 - 20 = 10 degrees, 12 m away: 1.2 m from opponent 7.
      {"((p \"Rival\") 12 -20)", OBJECT_OPPONENT_7,
       VecPosition(5, -3) + VecPosition::getVecPositionFromPolar(12, 10)},
      // 17 m from opponent 7: a free slot.
      {"((p \"Rival\") 20 40)", OBJECT_OPPONENT_1,
       VecPosition(5, -3) + VecPosition::getVecPositionFromPolar(20, 70)},
      {"((p \"Tarvilo\") 25 -40)", OBJECT_TEAMMATE_1,
       VecPosition(5, -3) + VecPosition::getVecPositionFromPolar(25, -10)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entry);
    World w;
    WorldModel &wm = w.wm;
    Time t(20, 0);
    wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, t, VecPosition(5, -3), VecPosition(), 30, 0);
    wm.processSeeGlobalInfo(OBJECT_OPPONENT_7, t, VecPosition(16, 0), VecPosition(), 0, 0);
    w.see(std::string("(see 21 ") + c.entry + ")", 21);
    wm.mapUnknownPlayers(Time(21, 0));
    EXPECT_EQ(wm.getTimeLastSeen(c.objExpected), Time(21, 0));
    EXPECT_FALSE(wm.isKnownPlayer(c.objExpected));
    EXPECT_NEAR(wm.getGlobalPosition(c.objExpected).getDistanceTo(c.pos), 0, 1e-6);
    EXPECT_EQ(wm.getTimeGlobalPosition(c.objExpected), Time(21, 0));
    // What the estimation of the cycle does with it keeps it there.
    wm.updateObjectRelativeFromGlobal(c.objExpected);
    EXPECT_NEAR(wm.getRelativeDistance(c.objExpected), c.pos.getDistanceTo(VecPosition(5, -3)),
                1e-6);
  }
}

TEST(WorldModelUpdateTest, UnknownTeamPlayerWithoutCandidateIsAnOpponentAtAnyTime) {
  // Nobody is believed: an unnamed player of unknown team far away goes into the first opponent
  // slot, early in the match and late alike.
  for (int iCycle : {12, 900, 5000}) {
    SCOPED_TRACE(iCycle);
    World w;
    w.wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, Time(iCycle, 0), VecPosition(0, 0),
                              VecPosition(), 0, 0);
    w.see("(see " + std::to_string(iCycle) + " ((p) 40 10))", iCycle);
    w.wm.mapUnknownPlayers(Time(iCycle, 0));
    EXPECT_EQ(w.wm.getTimeLastSeen(OBJECT_OPPONENT_1), Time(iCycle, 0));
  }
}

TEST(WorldModelUpdateTest, UnnamedPlayersOfAnEarlierMessageAreNotNamedAgain) {
  World w;
  WorldModel &wm = w.wm;
  wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, Time(12, 0), VecPosition(0, 0), VecPosition(), 0, 0);
  w.see("(see 12 ((p \"Rival\") 30 10) ((p \"Rival\") 35 -10))", 12);
  wm.mapUnknownPlayers(Time(12, 0));
  EXPECT_EQ(wm.getTimeLastSeen(OBJECT_OPPONENT_1), Time(12, 0));
  EXPECT_EQ(wm.getTimeLastSeen(OBJECT_OPPONENT_2), Time(12, 0));
  // In cycle 13 a team-mate tells where opponent 1 went, and the visual message lists nobody:
  // naming again must not put the old sighting back.
  const VecPosition posHeard(28, 7);
  wm.setTimeLastSenseMessage(Time(13, 0));
  ASSERT_TRUE(wm.processPerfectHearInfo(OBJECT_OPPONENT_1, posHeard, 0.99, false));
  w.see("(see 13)", 13);
  wm.mapUnknownPlayers(Time(13, 0));
  wm.mapUnknownPlayers(Time(13, 0));
  EXPECT_TRUE(wm.isKnownPlayer(OBJECT_OPPONENT_1));
  EXPECT_NEAR(wm.getGlobalPosition(OBJECT_OPPONENT_1).getDistanceTo(posHeard), 0, 1e-9);
  for (int i = 0; i < 11; i++)
    EXPECT_NE(wm.getTimeLastSeen(SoccerTypes::getOpponentObjectFromIndex(i)), Time(13, 0)) << i;
}

// A team-mate's message about an object where the agent looks is overruled by a visual message of
// the same cycle that does not show it.
TEST(WorldModelUpdateTest, HeardObjectsInTheConeGoWhenAViewOfTheirCycleMissesThem) {
  struct Case {
    const char *what;
    ObjectT o;
  };
  const Case cases[] = {
      {"ball", OBJECT_BALL},
      {"opponent", OBJECT_OPPONENT_7},
      {"team-mate", OBJECT_TEAMMATE_5},
  };
  const VecPosition posHeard(15, 2);  // 7.6 degrees off the agent's neck
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    WorldModel &wm = w.wm;
    wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, Time(10, 0), VecPosition(0, 0), VecPosition(), 0,
                            0);
    wm.setLastSenseMessage(senseText(11).c_str());
    wm.setTimeLastSenseMessage(Time(11, 0));
    ASSERT_TRUE(wm.updateAll());
    if (c.o == OBJECT_BALL)
      ASSERT_TRUE(wm.processPerfectHearInfoBall(posHeard, VecPosition(0, 0), 0.99));
    else
      ASSERT_TRUE(wm.processPerfectHearInfo(c.o, posHeard, 0.99, false));
    ASSERT_GT(wm.getConfidence(c.o), w.ps.getPlayerConfThr());

    wm.setLastSeeMessage("(see 11)");
    wm.setTimeLastSeeMessage(Time(11, 0));
    ASSERT_TRUE(wm.updateAll());
    EXPECT_LE(wm.getConfidence(c.o), w.ps.getPlayerConfThr());
  }
}

// An opponent not seen where it was believed leaves the cone: just out of sight when it could
// have run there, otherwise out of the belief.
TEST(WorldModelUpdateTest, OpponentMissingFromTheConeLeavesIt) {
  struct Case {
    double dDist;
    AngDeg ang;     // where it was believed, relative to the agent's neck (cone: 29.25)
    int iSeenAgo;   // cycles since it was seen
    bool bMoved;    // moved just out of sight (45 degrees) rather than forgotten
  };
  const Case cases[] = {
      {10, 25, 6, true},    // near the edge, 3.5 m to go, 7.2 m of running
      {30, 20, 1, false},   // near the edge, 13 m to go, 1.2 m of running
      {10, -5, 6, false},   // well inside
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dDist << " m at " << c.ang);
    World w;
    WorldModel &wm = w.wm;
    Time t(11 - c.iSeenAgo, 0);
    wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, t, VecPosition(0, 0), VecPosition(), 0, 0);
    wm.processSeeGlobalInfo(OBJECT_OPPONENT_4, t,
                            VecPosition::getVecPositionFromPolar(c.dDist, c.ang), VecPosition(),
                            0, 0);
    // A visual message of cycle 11 that shows nobody.
    wm.setTimeLastSenseMessage(Time(11, 0));
    WorldModelTestAccess::setTimeLastSeeMessage(wm, Time(11, 0));
    wm.updateRelativeFromGlobal();
    wm.removeGhosts();
    bool bBelieved = wm.getConfidence(OBJECT_OPPONENT_4) > w.ps.getPlayerConfThr();
    EXPECT_EQ(bBelieved, c.bMoved);
    if (c.bMoved) {
      EXPECT_NEAR(std::fabs(wm.getRelativeAngle(OBJECT_OPPONENT_4)), 45, 1e-6);
      EXPECT_NEAR(wm.getRelativeDistance(OBJECT_OPPONENT_4), c.dDist, 1e-6);
    }
  }
}

TEST(WorldModelUpdateTest, PlayersNotSeenWhereTheyShouldBeAreRemovedOrMoved) {
  World w;
  WorldModel &wm = w.wm;
  // A dead ball keeps the dead reckoning of the body sense from moving the opponents on.
  wm.setPlayMode(PM_KICK_IN_LEFT);
  Time t(5, 0);
  wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, t, VecPosition(0, 0), VecPosition(), 0, 0);
  // Team-mate 5 at 5 degrees, opponent 4 at 25 degrees (the cone is 0.65 * 45 = 29.25),
  // opponent 9 two metres behind the agent.
  wm.processSeeGlobalInfo(OBJECT_TEAMMATE_5, t, VecPosition::getVecPositionFromPolar(10, 5),
                          VecPosition(), 0, 0);
  wm.processSeeGlobalInfo(OBJECT_OPPONENT_4, t, VecPosition::getVecPositionFromPolar(10, 25),
                          VecPosition(), 0, 0);
  wm.processSeeGlobalInfo(OBJECT_OPPONENT_9, t, VecPosition(-2, 0), VecPosition(), 0, 0);
  wm.setLastSenseMessage(senseText(11).c_str());
  wm.setTimeLastSenseMessage(Time(11, 0));
  wm.setLastSeeMessage("(see 11)");
  wm.setTimeLastSeeMessage(Time(11, 0));
  ASSERT_TRUE(wm.updateAll());

  EXPECT_EQ(wm.getTimeLastSeen(OBJECT_TEAMMATE_5), Time(-1, 0));
  EXPECT_DOUBLE_EQ(wm.getConfidence(OBJECT_TEAMMATE_5), 0.0);
  VecPosition pos4 = wm.getGlobalPosition(OBJECT_OPPONENT_4);
  EXPECT_NEAR(pos4.getMagnitude(), 10, 1e-6);
  EXPECT_NEAR(pos4.getDirection(), 45, 1e-6);
  EXPECT_EQ(wm.getTimeLastSeen(OBJECT_OPPONENT_4), t);
  EXPECT_NEAR(wm.getGlobalPosition(OBJECT_OPPONENT_9).getX(), -3, 1e-6);
  EXPECT_NEAR(wm.getRelativeDistance(OBJECT_OPPONENT_9), 3, 1e-6);
}

// ------------------------------------------------------------ identification on the simulator

namespace {

std::string playerLine(int iCycle, char cSide, int iUnum, VecPosition pos, double dBody) {
  char buf[128];
  std::snprintf(buf, sizeof(buf), "%d player %c %d %.4f %.4f 0 0 %.1f 0\n", iCycle, cSide, iUnum,
                pos.getX(), pos.getY(), dBody);
  return buf;
}

// The agent's view of the opponents after one of its updates.
struct OpponentView {
  int iCycle;
  int iSeeCycle;  // of the last visual message applied
  bool bUnnamedSeen;  // that message showed an opponent without its number
  std::vector<std::pair<ObjectT, VecPosition>> believed;  // confidence above the threshold
};

// Records the agent's opponents every cycle; the agent stands where the scenario put it.
void recordOpponents(ScenarioAgent &agent, std::vector<OpponentView> *views) {
  agent.setSkill([views](ScenarioAgent &a) {
    OpponentView v;
    v.iCycle = a.wm->getCurrentCycle();
    v.iSeeCycle = a.wm->getTimeLastSeeMessage().getTime();
    v.bUnnamedSeen = std::strstr(a.wm->getLastSeeMessage(), "(p \"Rival\")") != nullptr;
    for (int i = 0; i < 11; i++) {
      ObjectT o = SoccerTypes::getOpponentObjectFromIndex(i);
      if (a.wm->getConfidence(o) > a.ps.getPlayerConfThr())
        v.believed.emplace_back(o, a.wm->getGlobalPosition(o));
    }
    views->push_back(v);
    return SoccerCommand();
  });
}

}  // namespace

// Opponent 7, seen close by with its number, runs to where the simulator mostly leaves numbers
// out: the agent keeps one record of it, under its number.
TEST(WorldModelUpdateTest, OpponentRunningBeyondItsNumberKeepsOneRecord) {
  const VecPosition posStart(15, 3);
  // e^3.4 m is a distance that the simulator's quantisation reports exactly.
  const VecPosition posEnd = VecPosition::getVecPositionFromPolar(std::exp(3.4), 10);
  const int iRunFrom = 6, iRunCycles = 20, iLastCycle = iRunFrom + iRunCycles + 12;
  std::string strSetup = "0 play_mode play_on\n0 ball -30 25 0 0\n" +
                         playerLine(0, 'l', 1, VecPosition(0, 0), 0);
  // Opponents 1 to 6 stand behind the agent, out of its sight.
  for (int i = 1; i <= 6; i++) strSetup += playerLine(0, 'r', i, VecPosition(-20, -30 + 8 * i), 0);
  strSetup += playerLine(0, 'r', 7, posStart, 180);
  for (int k = 1; k <= iRunCycles; k++)
    strSetup += playerLine(iRunFrom + k, 'r', 7, posStart + (posEnd - posStart) * k / iRunCycles, 180);

  SimScenario sim(strSetup);
  ASSERT_TRUE(sim.ok());
  std::vector<OpponentView> views;
  recordOpponents(sim.addAgent(), &views);
  for (int i = 1; i <= 7; i++) sim.addAgent(2, "Rival").setSkill([](ScenarioAgent &) {
    return SoccerCommand();
  });
  sim.run(iLastCycle);
  sim.finish();

  int iUnnamed = 0, iChecked = 0;
  for (const OpponentView &v : views) {
    if (v.iCycle <= iRunFrom + iRunCycles + 1 || v.iCycle > iLastCycle) continue;
    if (v.bUnnamedSeen) iUnnamed++;
    for (const LogCycle &cycle : sim.log()) {
      if (cycle.iCycle != v.iCycle) continue;
      const LogPlayer *p7 = cycle.player('r', 7);
      ASSERT_NE(p7, nullptr);
      int iNear = 0;
      for (const auto &b : v.believed) {
        if (b.second.getDistanceTo(p7->pos) > 5) continue;
        iNear++;
        EXPECT_EQ(b.first, OBJECT_OPPONENT_7) << "cycle " << v.iCycle;
        EXPECT_LE(b.second.getDistanceTo(p7->pos), 1.0) << "cycle " << v.iCycle;
      }
      EXPECT_EQ(iNear, 1) << "cycle " << v.iCycle;
      iChecked++;
    }
  }
  EXPECT_GE(iChecked, 8);
  EXPECT_GT(iUnnamed, 0);  // the run did reach where numbers go missing
}

// An opponent that vanishes from where the agent looks (teleported behind it) is no longer
// believed in the agent's view once a visual message shows the empty place.
TEST(WorldModelUpdateTest, OpponentGoneFromTheViewIsNotBelievedThere) {
  struct Case {
    const char *strName;
    VecPosition pos;
  };
  const Case cases[] = {
      {"straight ahead", {10, 1}},
      {"near the edge of the view", VecPosition::getVecPositionFromPolar(10, 25)},
      {"far, near the edge", VecPosition::getVecPositionFromPolar(30, -20)},
  };
  const int iGone = 8;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SimScenario sim("0 play_mode play_on\n0 ball -30 25 0 0\n" +
                    playerLine(0, 'l', 1, VecPosition(0, 0), 0) + playerLine(0, 'r', 1, c.pos, 180) +
                    playerLine(iGone, 'r', 1, VecPosition(-10, 0), 180));
    ASSERT_TRUE(sim.ok());
    std::vector<OpponentView> views;
    ScenarioAgent &agent = sim.addAgent();
    recordOpponents(agent, &views);
    sim.addAgent(2, "Rival").setSkill([](ScenarioAgent &) { return SoccerCommand(); });
    sim.run(iGone + 6);
    sim.finish();

    const double dCone =
        0.65 * SoccerTypes::getHalfViewAngleValue(VA_NORMAL);
    auto inCone = [&](const OpponentView &v) {
      for (const auto &b : v.believed) {
        if (b.first != OBJECT_OPPONENT_1) continue;
        AngDeg ang = VecPosition::normalizeAngle(b.second.getDirection());  // agent at 0, facing 0
        if (std::fabs(ang) < dCone) return true;
      }
      return false;
    };
    bool bSeenBefore = false, bChecked = false;
    for (const OpponentView &v : views) {
      if (v.iSeeCycle > 0 && v.iSeeCycle < iGone) bSeenBefore = bSeenBefore || inCone(v);
      if (v.iSeeCycle >= iGone) {
        EXPECT_FALSE(inCone(v)) << "cycle " << v.iCycle << ", visual message of " << v.iSeeCycle;
        bChecked = true;
      }
    }
    EXPECT_TRUE(bSeenBefore);
    EXPECT_TRUE(bChecked);
  }
}
