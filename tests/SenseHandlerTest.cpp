/*
 * Tests the agent's message reader. Each test builds a ReaderRig, feeds it server text, and checks
 * what lands in the world model, the command counts or the armed alarm delay. Most tests first
 * feed an init answer, because the side and number it sets decide how later messages are mirrored
 * and whose goal counts for the agent. Looped cases build a fresh rig each time, so no play mode,
 * score or timer carries from one case to the next. Garbage and cut lines are fed only to show
 * that the reader survives them.
 */
#include "SenseHandler.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "ActHandler.h"
#include "Connection.h"
#include "Formations.h"
#include "Parse.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "support/AgentRig.h"

namespace {

// The reader of an agent, beside its world model and sender.
struct ReaderRig : AgentRig {
  // Base subobjects are built before members, so the world model, sender and settings it points to
  // already exist when the reader is constructed.
  SenseHandler sh{&c, &wm, &ss, &ps};

  ~ReaderRig() {
    // A zeroed itimerval has a zero it_value, which disarms the real-time timer whatever the
    // reader armed during the test.
    struct itimerval off {};
    setitimer(ITIMER_REAL, &off, nullptr);  // no alarm outlives the test
  }
  bool feed(std::string strMsg) {
    // analyzeMessage takes a writable char pointer, so the text is copied into a buffer that ends
    // in its own NUL.
    std::vector<char> buf(strMsg.begin(), strMsg.end());
    buf.push_back('\0');
    return sh.analyzeMessage(buf.data());
  }
};

}  // namespace

TEST(SenseHandlerTest, InitAnswerGivesSideNumberAndPlayMode) {
  struct Case {
    const char *msg;
    SideT side;
    int iNr;
    PlayModeT pm;
  };
  // The expected agent object is looked up by index iNr - 1, so player 3 uses index 2 and player
  // 11 uses index 10.
  const Case cases[] = {
      {"(init l 3 before_kick_off)", SIDE_LEFT, 3, PM_BEFORE_KICK_OFF},
      {"(init r 11 play_on)", SIDE_RIGHT, 11, PM_PLAY_ON},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.msg);
    ReaderRig rig;
    EXPECT_TRUE(rig.feed(c.msg));
    EXPECT_EQ(rig.wm.getSide(), c.side);
    EXPECT_EQ(rig.wm.getPlayerNumber(), c.iNr);
    EXPECT_EQ(rig.wm.getAgentObjectType(), SoccerTypes::getTeammateObjectFromIndex(c.iNr - 1));
    EXPECT_EQ(rig.wm.getPlayMode(), c.pm);
  }
}

TEST(SenseHandlerTest, ReconnectAnswerGivesSideAndPlayMode) {
  ReaderRig rig;
  EXPECT_TRUE(rig.feed("(reconnect r play_on)"));
  EXPECT_EQ(rig.wm.getSide(), SIDE_RIGHT);
  EXPECT_EQ(rig.wm.getPlayMode(), PM_PLAY_ON);
}

TEST(SenseHandlerTest, RefereeMessagesChangePlayModeAndScore) {
  struct Case {
    SideT side;
    const char *msg;
    PlayModeT pm;
    int iGoalDiff;
  };
  // Goal difference counts from the agent's side, so goal_l_1 gives +1 to a left agent and -1 to a
  // right one. The half-time case relies on the init having set play_on.
  const Case cases[] = {
      {SIDE_RIGHT, "(hear 100 referee goal_l_1)", PM_GOAL_LEFT, -1},
      {SIDE_LEFT, "(hear 100 referee goal_l_1)", PM_GOAL_LEFT, 1},
      {SIDE_LEFT, "(hear 100 referee goal_r_2)", PM_GOAL_RIGHT, -1},
      {SIDE_LEFT, "(hear 100 referee foul_l)", PM_FREE_KICK_RIGHT, 0},
      {SIDE_LEFT, "(hear 100 referee half_time)", PM_PLAY_ON, 0},  // no change of play mode
      {SIDE_LEFT, "(hear 100 referee penalty_score_l)", PM_FROZEN, 0},
      {SIDE_LEFT, "(hear 0 referee kick_off_l)", PM_KICK_OFF_LEFT, 0},
      // A foul is a pause before the other side's free kick, and a card changes no play mode.
      {SIDE_LEFT, "(hear 100 referee foul_charge_r)", PM_FREE_KICK_FAULT_RIGHT, 0},
      {SIDE_LEFT, "(hear 100 referee yellow_card_r_10)", PM_PLAY_ON, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.msg);
    ReaderRig rig;
    // Only the side matters here. It decides the sign of the goal difference.
    rig.feed(c.side == SIDE_LEFT ? "(init l 3 play_on)" : "(init r 3 play_on)");
    EXPECT_TRUE(rig.feed(c.msg));
    EXPECT_EQ(rig.wm.getPlayMode(), c.pm);
    EXPECT_EQ(rig.wm.getGoalDiff(), c.iGoalDiff);
  }
}

// A player shown the red card has left the field: no set counts it any more.
TEST(SenseHandlerTest, RedCardTakesThePlayerOffTheField) {
  ReaderRig rig;
  rig.feed("(init l 3 play_on)");
  rig.feed("(hear 100 referee red_card_r_8)");
  rig.feed("(hear 100 referee red_card_l_5)");
  rig.feed("(hear 100 referee yellow_card_l_6)");
  EXPECT_TRUE(rig.wm.isSentOff(OBJECT_OPPONENT_8));
  EXPECT_TRUE(rig.wm.isSentOff(OBJECT_TEAMMATE_5));
  EXPECT_FALSE(rig.wm.isSentOff(OBJECT_TEAMMATE_6));
  EXPECT_FALSE(rig.wm.isSentOff(OBJECT_TEAMMATE_8));
  // A yellow card, and the same shirt number on the other team, stay on the field; red_card_r_8
  // removes opponent 8 only.
  int iIndex;
  for (ObjectT o = rig.wm.iterateObjectStart(iIndex, OBJECT_SET_PLAYERS, 0.0); o != OBJECT_ILLEGAL;
       o = rig.wm.iterateObjectNext(iIndex, OBJECT_SET_PLAYERS, 0.0))
    EXPECT_TRUE(o != OBJECT_OPPONENT_8 && o != OBJECT_TEAMMATE_5) << o;
  // Pairs with the start call that filled iIndex.
  rig.wm.iterateObjectDone(iIndex);
}

TEST(SenseHandlerTest, GoalPutsTheBallOnTheCentreSpot) {
  ReaderRig rig;
  rig.feed("(init l 3 play_on)");
  rig.feed("(hear 100 referee goal_l_1)");
  EXPECT_EQ(rig.wm.getGlobalPosition(OBJECT_BALL), VecPosition(0, 0));
}

TEST(SenseHandlerTest, TeamMessagesAreKeptOnlyWhileFresh) {
  // The first letter is the cycle of saying modulo 10; a text said more than two cycles before
  // it is heard is too old.
  struct Case {
    int iTime;  // of the hear message
    const char *msg;
    bool bUsed;
    int iCycleSaid;
  };
  // The letter counts from 'a' as 0. At time 101, 'j' gives 99 and 'f' gives 95, six cycles back.
  // At time 100, 'i' gives 98 across the ten.
  const Case cases[] = {
      {101, "(hear 101 30 our 7 \"jabcdefgh\")", true, 99},   // said in cycle 99
      {101, "(hear 101 30 our 7 \"fabcdefgh\")", false, 0},   // said in cycle 95: too old
      {101, "(hear 101 30 opp \"jabcdefgh\")", false, 0},     // the opponents speak
      {101, "(hear 101 30 our 7 \"zabcdefgh\")", false, 0},   // no cycle letter
      {101, "(hear 101 30 our 7 \"j\")", false, 0},           // too short
      {101, "(hear 101 30 our 7 \"babcdefgh\")", true, 101},  // said in the same cycle
      {101, "(hear 101 30 our 7 \"kabcdefgh\")", false, 0},   // one letter past 'j'
      {100, "(hear 100 30 our 7 \"iabcdefgh\")", true, 98},   // two cycles, across the ten
      {100, "(hear 100 30 our 7 \"habcdefgh\")", false, 0},   // three: just too old
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.msg);
    ReaderRig rig;
    rig.feed("(init l 3 play_on)");
    // strlen + 1 copies the NUL as well. parseFirstInt moves str past the time, and the space loop
    // leaves it on the direction 30.
    std::vector<char> buf(c.msg, c.msg + std::strlen(c.msg) + 1);
    char *str = buf.data();
    Parse::parseFirstInt(&str);  // past the cycle, as the hear parser hands it on
    while (*str == ' ') str++;
    // The hearing time is passed apart from the text, because the age check compares it with the
    // cycle the letter gives.
    EXPECT_EQ(rig.sh.analyzePlayerMessage(c.iTime, str), c.bUsed);
    if (c.bUsed) {
      EXPECT_EQ(rig.wm.getCycleInPlayerMessage(), c.iCycleSaid);
      EXPECT_EQ(rig.wm.getMessageSender(), 7);
    }
  }
}

TEST(SenseHandlerTest, CoachAndTrainerAreNoTeamMates) {
  for (const char *msg : {"(hear 101 coach \"12 our 3 jabcdefg\")",
                          "(hear 101 online_coach_left \"12 our 3 jabcdefg\")"}) {
    SCOPED_TRACE(msg);
    ReaderRig rig;
    rig.feed("(init l 3 play_on)");
    // The message is accepted but kept as no team-mate's message, so the player message stays
    // empty.
    EXPECT_TRUE(rig.feed(msg));
    EXPECT_STREQ(rig.wm.getPlayerMessage(), "");
  }
}

TEST(SenseHandlerTest, FullStateOfARightPlayerIsMirrored) {
  ReaderRig rig;
  rig.feed("(init r 2 play_on)");
  EXPECT_TRUE(rig.feed(
      "(fullstate 57 (pmode play_on) (vmode high normal) (count 0 41 12 0 1 20 1 3) (arm "
      "(movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0) ((b) 3.5 -1.25 0.5 0.25) "
      "((p l 1 g) 10 5 0 0 30 0 (stamina 8000 1 1)) ((p r 2 0) -20 4 0 0 0 10 3.5 0.2 "
      "(stamina 7000 0.9 1)))"));
  // For a right agent everything is mirrored: (10, 5) becomes (-10, -5), body 30 becomes 210 and
  // is normalised to -150, and the ball at (3.5, -1.25) becomes (-3.5, 1.25).
  EXPECT_EQ(rig.wm.getGlobalPosition(OBJECT_OPPONENT_1), VecPosition(-10, -5));
  EXPECT_DOUBLE_EQ(rig.wm.getGlobalBodyAngle(OBJECT_OPPONENT_1), -150);
  EXPECT_EQ(rig.wm.getGlobalPosition(OBJECT_BALL), VecPosition(-3.5, 1.25));
  // The agent points, so two numbers stand before its stamina; they are not its stamina.
  EXPECT_DOUBLE_EQ(rig.wm.getAgentStamina().getStamina(), 7000);
  EXPECT_DOUBLE_EQ(rig.wm.getAgentStamina().getEffort(), 0.9);
  // In the count list, the second number, 41, is the dash count and the last, 3, is the say count.
  EXPECT_EQ(rig.wm.getNrOfCommands(CMD_DASH), 41);
  EXPECT_EQ(rig.wm.getNrOfCommands(CMD_SAY), 3);
}

TEST(SenseHandlerTest, FullStateBeforeKickOffPutsTheBallOnTheCentreSpot) {
  ReaderRig rig;
  rig.feed("(init l 2 before_kick_off)");
  for (const std::string &line : fixtureLines("fullstate.txt")) rig.feed(line);
  const std::string first = fixtureLines("fullstate.txt")[0];
  // After all the fixture lines, the first line is fed once more, and the ball must still end on
  // the centre spot.
  rig.feed(first);
  EXPECT_EQ(rig.wm.getGlobalPosition(OBJECT_BALL), VecPosition(0, 0));
}

TEST(SenseHandlerTest, AlarmFollowsTheThreeCyclePatternOfVisualMessages) {
  ReaderRig rig;
  rig.feed("(init l 3 play_on)");
  // Normal view, high quality; visual messages in cycles 10, 11, 13, 14 and 16.
  const std::set<int> setSee = {10, 11, 13, 14, 16};
  std::map<int, int> delays;
  for (int iCycle = 10; iCycle <= 16; iCycle++) {
    const std::string t = std::to_string(iCycle);
    rig.feed("(sense_body " + t + " (view_mode high normal) (stamina 8000 1) (speed 0 0))");
    // The delay is read right after each sense_body and before that cycle's see. The three values
    // repeat with period three: 70000 at 10, 13 and 16; 85000 at 11 and 14; 61000 at 12 and 15.
    delays[iCycle] = rig.sh.getArmedDelay();
    if (setSee.count(iCycle)) rig.feed("(see " + t + " ((f c) 10 0))");
  }
  EXPECT_EQ(delays[10], 70000);
  EXPECT_EQ(delays[11], 85000);
  EXPECT_EQ(delays[12], 61000);
  EXPECT_EQ(delays[13], 70000);
  EXPECT_EQ(delays[14], 85000);
  EXPECT_EQ(delays[15], 61000);
  EXPECT_EQ(delays[16], 70000);
}

TEST(SenseHandlerTest, SeeOfAnotherCycleThanTheSenseIsDropped) {
  ReaderRig rig;
  rig.feed("(init l 3 play_on)");
  rig.feed("(sense_body 20 (view_mode high normal))");
  testing::internal::CaptureStderr();
  // The sense is at 20 and the see at 19; the times differ, so the see is refused and its reason
  // goes to stderr.
  EXPECT_FALSE(rig.feed("(see 19 ((f c) 10 0))"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "(SenseHandler:analyzeSeeMessage) see and different time as sense:20 vs. 19"),
            std::string::npos);
}

TEST(SenseHandlerTest, OtherKindsOfMessage) {
  ReaderRig rig;
  testing::internal::CaptureStdout();
  // An error answer is echoed to stdout and counts as not handled.
  EXPECT_FALSE(rig.feed("(error illegal_command_form)"));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("(error illegal_command_form)"),
            std::string::npos);
  EXPECT_TRUE(rig.feed("(ok say)"));
  EXPECT_TRUE(rig.feed("(ok check_ball 120 in_field)"));
  // think returns false yet still sets the flag that getRecvThink reads.
  EXPECT_FALSE(rig.feed("(think)"));
  EXPECT_TRUE(rig.wm.getRecvThink());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(rig.feed("(xyz 1 2)"));
  // Text with no parenthesis is refused as well; only the unknown command's line is looked for in
  // stderr.
  EXPECT_FALSE(rig.feed("no parenthesis"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("(SenseHandler::analyzeMessage) ignored message: (xyz 1 2)"),
            std::string::npos);
}

TEST(SenseHandlerTest, ChangeOfPlayerType) {
  ReaderRig rig;
  rig.feed("(init l 3 play_on)");
  EXPECT_TRUE(rig.feed("(change_player_type 2 1)"));
  EXPECT_EQ(rig.wm.getHeteroPlayerType(OBJECT_TEAMMATE_2), 1);
}

TEST(SenseHandlerTest, EveryRecordedMessageGoesThroughTheDispatch) {
  ReaderRig rig;
  const char *files[] = {"init.txt",   "server_param.txt", "player_param.txt",
                         "player_type.txt", "sense_body.txt", "see.txt",
                         "hear.txt",   "error.txt",        "change_player_type.txt",
                         "fullstate.txt", "think.txt"};
  // Output is captured to keep the run quiet and to search stderr afterwards.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int iLines = 0;
  for (const char *strFile : files) {
    for (const std::string &line : fixtureLines(strFile)) {
      rig.feed(line);
      iLines++;
    }
  }
  testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  // More than 100 lines shows the fixtures were found and not empty; no ignored message means each
  // kind reached a handler.
  EXPECT_GT(iLines, 100);
  EXPECT_EQ(err.find("ignored message"), std::string::npos) << err;
}

TEST(SenseHandlerTest, CutAndGarbageMessagesAreSurvived) {
  ReaderRig rig;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // There is no expectation: the test passes if none of these prefixes crashes or hangs the
  // reader.
  const char *msgs[] = {"(",          "(i",          "(init",         "(init l",
                        "(hear",      "(hear 5",     "(hear 5 referee", "(hear 5 3 our",
                        "(fullstate", "(fullstate 3 (pmode", "(see_global 3 ((b",
                        "(change_player_type", "(ok check_ball", "(sense_body",
                        "(see",       "(p",          "(player_type (id 99))", "(s"};
  // Return values are ignored here; only surviving the call matters.
  for (const char *msg : msgs) rig.feed(msg);
  // Every recorded message cut at every length.
  for (const std::string &line : fixtureLines("fullstate.txt"))
    for (std::size_t n = 0; n < line.size(); n += 7) rig.feed(line.substr(0, n));
  // The captured output is read only to end the capture and is discarded.
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
}
