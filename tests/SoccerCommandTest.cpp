/*
 * Tests how SoccerCommand turns each kind of command into the text sent to the server.
 * getCommandString writes that text into the caller's buffer and returns false when an argument is
 * out of range, in which case it writes an empty text. The cases check the wire texts, each limit
 * from both sides, which failures print a report, and how a conversion changes the stored
 * argument. They also check the fields filled by the constructors, the cutting of say texts, and
 * the debug line written by show. Every conversion is given a default ServerSettings.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ServerSettings.h"
#include "SoccerCommand.h"

TEST(SoccerCommandTest, WireTexts) {
  struct Case {
    SoccerCommand cmd;
    const char *text;
    bool ok;
  };
  // Values are written without their fraction, cut toward zero: 179.9 becomes 179 and -52.9
  // becomes -52. Turn checks its range before cutting, so -180.5 fails even though it would print
  // as -180. Turn_neck cuts first, so 180.7 passes as 180. An attentionto number of -1 and a
  // pointto distance of -1 both write off.
  const Case cases[] = {
      {SoccerCommand(CMD_DASH, 80), "(dash 80)", true},
      {SoccerCommand(CMD_DASH, 150), "(dash 100)", true},  // power above maxpower is cut
      {SoccerCommand(CMD_DASH, -150), "", false},          // below minpower fails
      {SoccerCommand(CMD_DASH, -100), "(dash -100)", true},
      {SoccerCommand(CMD_TURN, 179.9), "(turn 179)", true},
      {SoccerCommand(CMD_TURN, -180.5), "", false},
      {SoccerCommand(CMD_TURNNECK, 180.7), "(turn_neck 180)", true},  // cut before the check
      {SoccerCommand(CMD_TURNNECK, -181.2), "", false},
      {SoccerCommand(CMD_KICK, 100, 30.9), "(kick 100 30)", true},
      {SoccerCommand(CMD_KICK, 101, 0), "", false},
      {SoccerCommand(CMD_KICK, 50, 190), "", false},
      {SoccerCommand(CMD_MOVE, -52.9, 0), "(move -52 0)", true},
      {SoccerCommand(CMD_MOVE, 0, 40), "", false},  // y outside the field
      {SoccerCommand(CMD_MOVE, 57.6, 0), "", false},
      {SoccerCommand(CMD_CATCH, 45.5), "(catch 45)", true},
      {SoccerCommand(CMD_CATCH, 200), "", false},
      {SoccerCommand(CMD_TACKLE, 100), "(tackle 100)", true},
      {SoccerCommand(CMD_TACKLE, 120), "", false},
      {SoccerCommand(CMD_SENSEBODY), "(sense_body)", true},
      {SoccerCommand(CMD_CHANGEVIEW, VA_NARROW, VQ_HIGH), "(change_view narrow high)", true},
      {SoccerCommand(CMD_CHANGEVIEW, VA_WIDE, VQ_LOW), "(change_view wide low)", true},
      {SoccerCommand(CMD_CHANGEVIEW, VA_ILLEGAL, VQ_LOW), "", false},
      {SoccerCommand(CMD_SAY, "abc"), "(say \"abc\")", true},
      {SoccerCommand(CMD_SAY, ""), "", false},
      {SoccerCommand(CMD_CHANGEPLAYER, 3, 6), "(change_player_type 3 6)", true},
      {SoccerCommand(CMD_CHANGEPLAYER, 12, 1), "", false},
      {SoccerCommand(CMD_CHANGEPLAYER, 3, 7), "", false},
      {SoccerCommand(CMD_ATTENTIONTO, 1, 5), "(attentionto our 5)", true},
      {SoccerCommand(CMD_ATTENTIONTO, -1, 11), "(attentionto opp 11)", true},
      {SoccerCommand(CMD_ATTENTIONTO, 1, -1), "(attentionto off)", true},
      {SoccerCommand(CMD_ATTENTIONTO, 1, 12), "", false},
      {SoccerCommand(CMD_POINTTO, 10.5, -30.25), "(pointto 10.50 -30.25)", true},
      {SoccerCommand(CMD_POINTTO, -1, 0), "(pointto off)", true},
      {SoccerCommand(CMD_POINTTO, 10, 200), "", false},
      {SoccerCommand(), "", true},  // an empty command is not a failure
      {SoccerCommand(CMD_MAX_COMMANDS), "", false},
  };
  // Default settings, passed to every conversion below.
  ServerSettings ss;
  // Failures print reports. They are captured here only to keep the output quiet; their texts are
  // checked in FailuresExplainThemselvesAndFixTheValue.
  testing::internal::CaptureStderr();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // The buffer starts non-empty, so a failed or empty command must write the empty text itself.
    char buf[4096] = "stale";
    // A copy, since a conversion can change the command's stored values.
    SoccerCommand cmd = c.cmd;
    EXPECT_EQ(cmd.getCommandString(buf, &ss), c.ok);
    EXPECT_STREQ(buf, c.text);
  }
  testing::internal::GetCapturedStderr();
}

TEST(SoccerCommandTest, EveryLimitHoldsFromBothSides) {
  // Each limit tried on the limit itself and just past it, at both ends.
  struct Case {
    SoccerCommand cmdOn;
    const char *strOn;
    SoccerCommand cmdPast;
    const char *strPast;  // "" when the command past the limit fails
  };
  // Dash is cut to 100 from above but fails below -100. Turn_neck accepts up to ±180.9 because it
  // cuts first. Change_player_type takes players 1 to 11 and types 0 to 6, and attentionto takes
  // players 1 to 11. Pointto takes angles from -180 to 180 and prints them with two decimals.
  const Case cases[] = {
      {SoccerCommand(CMD_DASH, -100), "(dash -100)", SoccerCommand(CMD_DASH, -100.5), ""},
      {SoccerCommand(CMD_DASH, 100), "(dash 100)", SoccerCommand(CMD_DASH, 100.5), "(dash 100)"},
      {SoccerCommand(CMD_TURN, -180), "(turn -180)", SoccerCommand(CMD_TURN, -180.5), ""},
      {SoccerCommand(CMD_TURN, 180), "(turn 180)", SoccerCommand(CMD_TURN, 180.5), ""},
      {SoccerCommand(CMD_TURNNECK, -180.9), "(turn_neck -180)", SoccerCommand(CMD_TURNNECK, -181),
       ""},
      {SoccerCommand(CMD_TURNNECK, 180.9), "(turn_neck 180)", SoccerCommand(CMD_TURNNECK, 181), ""},
      {SoccerCommand(CMD_CATCH, -180), "(catch -180)", SoccerCommand(CMD_CATCH, -180.5), ""},
      {SoccerCommand(CMD_CATCH, 180), "(catch 180)", SoccerCommand(CMD_CATCH, 180.5), ""},
      {SoccerCommand(CMD_KICK, -100, 30), "(kick -100 30)", SoccerCommand(CMD_KICK, -100.5, 30),
       ""},
      {SoccerCommand(CMD_KICK, 100, 30), "(kick 100 30)", SoccerCommand(CMD_KICK, 100.5, 30), ""},
      {SoccerCommand(CMD_KICK, 50, -180), "(kick 50 -180)", SoccerCommand(CMD_KICK, 50, -180.5),
       ""},
      {SoccerCommand(CMD_KICK, 50, 180), "(kick 50 180)", SoccerCommand(CMD_KICK, 50, 180.5), ""},
      {SoccerCommand(CMD_MOVE, -57.5, 12), "(move -57 12)", SoccerCommand(CMD_MOVE, -57.6, 12), ""},
      {SoccerCommand(CMD_MOVE, 57.5, 12), "(move 57 12)", SoccerCommand(CMD_MOVE, 57.6, 12), ""},
      {SoccerCommand(CMD_MOVE, -20, -39), "(move -20 -39)", SoccerCommand(CMD_MOVE, -20, -39.1),
       ""},
      {SoccerCommand(CMD_MOVE, -20, 39), "(move -20 39)", SoccerCommand(CMD_MOVE, -20, 39.1), ""},
      {SoccerCommand(CMD_TACKLE, -100), "(tackle -100)", SoccerCommand(CMD_TACKLE, -100.5), ""},
      {SoccerCommand(CMD_TACKLE, 100), "(tackle 100)", SoccerCommand(CMD_TACKLE, 100.5), ""},
      {SoccerCommand(CMD_CHANGEPLAYER, 1, 3), "(change_player_type 1 3)",
       SoccerCommand(CMD_CHANGEPLAYER, 0, 3), ""},
      {SoccerCommand(CMD_CHANGEPLAYER, 11, 3), "(change_player_type 11 3)",
       SoccerCommand(CMD_CHANGEPLAYER, 12, 3), ""},
      {SoccerCommand(CMD_CHANGEPLAYER, 4, 0), "(change_player_type 4 0)",
       SoccerCommand(CMD_CHANGEPLAYER, 4, -1), ""},
      {SoccerCommand(CMD_CHANGEPLAYER, 4, 6), "(change_player_type 4 6)",
       SoccerCommand(CMD_CHANGEPLAYER, 4, 7), ""},
      {SoccerCommand(CMD_ATTENTIONTO, 1, 1), "(attentionto our 1)",
       SoccerCommand(CMD_ATTENTIONTO, 1, 0), ""},
      {SoccerCommand(CMD_ATTENTIONTO, -1, 11), "(attentionto opp 11)",
       SoccerCommand(CMD_ATTENTIONTO, -1, 12), ""},
      {SoccerCommand(CMD_POINTTO, 7, -180), "(pointto 7.00 -180.00)",
       SoccerCommand(CMD_POINTTO, 7, -180.5), ""},
      {SoccerCommand(CMD_POINTTO, 7, 180), "(pointto 7.00 180.00)",
       SoccerCommand(CMD_POINTTO, 7, 180.5), ""},
  };
  ServerSettings ss;
  testing::internal::CaptureStderr();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strOn);
    char buf[4096];
    SoccerCommand on = c.cmdOn, past = c.cmdPast;
    EXPECT_TRUE(on.getCommandString(buf, &ss));
    EXPECT_STREQ(buf, c.strOn);
    // Success is expected exactly when a text is expected.
    EXPECT_EQ(past.getCommandString(buf, &ss), c.strPast[0] != '\0');
    EXPECT_STREQ(buf, c.strPast);
  }
  testing::internal::GetCapturedStderr();
}

TEST(SoccerCommandTest, FailuresExplainThemselvesAndFixTheValue) {
  ServerSettings ss;
  char buf[4096];
  struct Case {
    SoccerCommand cmd;
    const char *strError;
  };
  // The turn report prints the argument without its fraction, -180 here, although the check used
  // -180.5. A dash below the limit prints nothing.
  const Case cases[] = {
      {SoccerCommand(CMD_TURN, -180.5),
       "(SoccerCommand::makeTurnCommand) argument -180 incorrect (-180, 180)\n"},
      {SoccerCommand(CMD_TURNNECK, 200),
       "(SoccerCommand::makeTurnNeckCommand) argument 200 is wrong\n"},
      {SoccerCommand(CMD_MOVE, 0, 40),
       "(SoccerCommand::makeMoveCommand) one argument 0 or 40 is wrong\n"},
      {SoccerCommand(CMD_SAY, ""), "(SoccerCommand::makeSayCommand) no string filled in\n"},
      {SoccerCommand(CMD_TACKLE, 120),
       "(SoccerCommand::makeTackleCommand) power 120 out of bounds (-100,100)\n"},
      {SoccerCommand(CMD_DASH, -150), ""},  // a dash below the limit fails silently
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strError);
    SoccerCommand cmd = c.cmd;
    testing::internal::CaptureStderr();
    cmd.getCommandString(buf, &ss);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.strError);
  }
  // A conversion changes the stored value. The failed turn's angle becomes 0, the dash above the
  // limit keeps the cut power 100, and the dash below it gets power 0.
  SoccerCommand turn(CMD_TURN, -180.5), dash(CMD_DASH, 150), low(CMD_DASH, -150);
  testing::internal::CaptureStderr();
  turn.getCommandString(buf, &ss);
  dash.getCommandString(buf, &ss);
  low.getCommandString(buf, &ss);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(turn.dAngle, 0);
  EXPECT_EQ(dash.dPower, 100);
  EXPECT_EQ(low.dPower, 0);
}

TEST(SoccerCommandTest, ConstructionFillsTheFieldsOfItsKind) {
  SoccerCommand move(CMD_MOVE, -10, 5);
  EXPECT_EQ(move.dX, -10);
  EXPECT_EQ(move.dY, 5);
  EXPECT_EQ(move.dAngle, 0);  // an unknown body direction becomes 0
  SoccerCommand kick(CMD_KICK, 60, -20);
  EXPECT_EQ(kick.dPower, 60);
  EXPECT_EQ(kick.dAngle, -20);
  // By default a kick is sent once and its time is unset, cycle -1.
  EXPECT_EQ(kick.iTimes, 1);
  EXPECT_EQ(kick.time.getTime(), -1);
  SoccerCommand empty;
  // A default command is illegal, and its power holds the unknown value.
  EXPECT_TRUE(empty.isIllegal());
  EXPECT_EQ(empty.dPower, UnknownDoubleValue);
}

TEST(SoccerCommandTest, OverlongSayTextIsCutToNineCharacters) {
  testing::internal::CaptureStderr();
  // The constructor cuts a 16-character say text to its first nine characters and reports the cut
  // on stderr.
  SoccerCommand say(CMD_SAY, "0123456789abcdef");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_STREQ(say.str, "012345678");
  EXPECT_NE(err.find("cut"), std::string::npos);
}

TEST(SoccerCommandTest, DebugLines) {
  struct Case {
    SoccerCommand cmd;
    const char *text;
  };
  // show writes dash, kick and move as a leading number followed by the arguments, and catch, say
  // and sense_body as a word followed by any argument. A default command writes illegal.
  const Case cases[] = {
      {SoccerCommand(), "illegal\n"},
      {SoccerCommand(CMD_DASH, 80), "1 80\n"},
      {SoccerCommand(CMD_KICK, 100, 30), "6 100 30\n"},
      {SoccerCommand(CMD_MOVE, -10, 5, 90), "7 -10 5 90\n"},
      {SoccerCommand(CMD_CATCH, 45), "catch 45\n"},
      {SoccerCommand(CMD_SAY, "hi"), "say hi\n"},
      {SoccerCommand(CMD_SENSEBODY), "sense_body\n"},
  };
  for (const Case &c : cases) {
    std::ostringstream os;
    c.cmd.show(os);
    EXPECT_EQ(os.str(), c.text);
  }
}
