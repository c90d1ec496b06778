/*
 * Tests the settings store and the sense handler's readers of parameter messages. It covers the
 * defaults, the number of registered settings, the maximal kick distance derived from three other
 * settings, and the length limit on the log file text. The recorded server_param, player_param and
 * player_type messages are checked too. Each parsing test gives a Reader an exact-size copy of the
 * text and captures stderr to see what is reported. It compares each stored value with an
 * independent regex reading of the same message. Broken and cut messages must fail and leave the
 * defaults untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Connection.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "support/Fixtures.h"

namespace {

// The parsers take a writable text; a vector sized exactly to the text lets the sanitizer build
// catch any read past its end.
std::vector<char> exactText(const std::string &str) {
  // The string's bytes are copied without a terminator and a single NUL is appended, so the vector
  // holds length plus one characters with the NUL as its last element.
  std::vector<char> v(str.begin(), str.end());
  v.push_back('\0');
  return v;
}

// Every "(key value)" element of a parameter message, read independently of the agent's code.
std::vector<std::pair<std::string, std::string>> elements(const std::string &strMsg) {
  std::vector<std::pair<std::string, std::string>> result;
  // The key is lowercase letters and underscores, then one blank, then a value with no
  // parenthesis. The outer "(server_param" never matches because a "(" follows it. Extra blanks
  // stay in the value, and atof skips them.
  std::regex re("\\(([a-z_]+) ([^()]*)\\)");
  for (std::sregex_iterator it(strMsg.begin(), strMsg.end(), re), end; it != end; ++it)
    result.emplace_back((*it)[1], (*it)[2]);
  return result;
}

// The reader, its settings and a world model, without a socket.
struct Reader {
  ServerSettings ss;
  PlayerSettings ps;
  // Members are built in declaration order, so the settings and the connection exist before the
  // world model and the handler that receive their addresses.
  WorldModel wm{&ss, &ps, nullptr};
  Connection c;
  SenseHandler sh{&c, &wm, &ss, &ps};
};

// getValue writes the setting as text into the buffer and returns that text. atof reads it back as
// a number and gives 0 for text that does not start with one.
double settingAsNumber(ServerSettings &ss, const char *strName) {
  char strBuf[GenericValues::MAX_VALUE_TEXT];
  return std::atof(ss.getValue(strName, strBuf));
}

}  // namespace

TEST(ServerSettingsTest, DefaultsAndRegistration) {
  ServerSettings ss;
  // Number of registered settings; registering or dropping one changes it.
  EXPECT_EQ(ss.getValuesTotal(), 121);
  // The default is kickable margin 0.7 + player size 0.3 + ball size 0.085. Each case in the next
  // test changes one of these parts.
  EXPECT_DOUBLE_EQ(ss.getMaximalKickDist(), 1.085);
  EXPECT_EQ(ss.getSimulatorStep(), 100);
  EXPECT_EQ(ss.getPort(), 6000);
  EXPECT_TRUE(ss.getUseOffside());
  EXPECT_FALSE(ss.getFullStateLeft());
  EXPECT_DOUBLE_EQ(ss.getPenMaxGoalieDistX(), 4);
  EXPECT_DOUBLE_EQ(ss.getNewStaminaIncMaxDeltaFactor(), -100000.0);
  EXPECT_STREQ(ss.getLogFile(), "server.log");
  EXPECT_STREQ(ss.getClassName(), "ServerSettings");
  std::ostringstream os;
  ss.show(os, " : ");
  // show writes name, separator and value on one line per setting, in registration order. The
  // first 36 characters are exactly the first two lines without the final newline.
  EXPECT_EQ(os.str().substr(0, 36), "goal_width : 14.02\nplayer_size : 0.3");
  // Boolean settings are shown as the words true and false.
  EXPECT_NE(os.str().find("log_file : server.log\nsynch_mode : false\n"), std::string::npos);
}

TEST(ServerSettingsTest, MaximalKickDistFollowsItsParts) {
  struct Case {
    const char *strHow;
    std::function<void(ServerSettings &)> change;
    double dExpected;
  };
  const std::string strPath = testing::TempDir() + "ss_kick.conf";
  std::ofstream(strPath) << "player_size : 0.3\nkickable_margin : 1.1\nnot_a_key : 3\n";
  // Each case changes one part on fresh settings. Margin 1.0 gives 1.0 + 0.3 + 0.085 = 1.385,
  // player size 0.5 gives 1.285, ball size 0.1 gives 1.1, and the file's margin 1.1 gives 1.485.
  const Case cases[] = {
      {"setValue", [](ServerSettings &ss) { ss.setValue("kickable_margin", "1.0"); }, 1.385},
      {"setKickableMargin", [](ServerSettings &ss) { ss.setKickableMargin(1.0); }, 1.385},
      {"setPlayerSize", [](ServerSettings &ss) { ss.setPlayerSize(0.5); }, 1.285},
      {"setBallSize", [](ServerSettings &ss) { ss.setBallSize(0.1); }, 1.1},
      // A file with a bad line still recomputes from the lines it could apply.
      {"readValues",
       [&strPath](ServerSettings &ss) {
         testing::internal::CaptureStderr();
         // readValues fails on the unknown key, but it has already applied the two lines before
         // it.
         EXPECT_FALSE(ss.readValues(strPath.c_str(), ":"));
         EXPECT_NE(testing::internal::GetCapturedStderr().find("linenr 3"), std::string::npos);
       },
       1.485},
      // Derived: recomputed over whatever was written to it by name.
      {"setValue derived", [](ServerSettings &ss) { ss.setValue("dMaximalKickDist", "7"); }, 1.085},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strHow);
    // Fresh settings for each case, so no change carries over into the next case.
    ServerSettings ss;
    c.change(ss);
    EXPECT_NEAR(ss.getMaximalKickDist(), c.dExpected, 1e-12);
  }
}

TEST(ServerSettingsTest, LogFileTextMustFit) {
  ServerSettings ss;
  // 256 characters are refused by both setLogFile and setValue, and the old text stays. One
  // character fewer is accepted and read back whole.
  std::string strLong(256, 'a');
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ss.setLogFile(strLong.c_str()));
  EXPECT_FALSE(ss.setValue("log_file", strLong.c_str()));
  // Drop the reports of the two refusals.
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(ss.getLogFile(), "server.log");
  strLong.pop_back();
  EXPECT_TRUE(ss.setValue("log_file", strLong.c_str()));
  EXPECT_EQ(std::string(ss.getLogFile()), strLong);
}

TEST(ServerSettingsTest, RealServerParamMessage) {
  // The fixture is one recorded server_param message on a single line.
  std::vector<std::string> lines = fixtureLines("server_param.txt");
  ASSERT_EQ(lines.size(), 1u);
  Reader r;
  std::vector<char> msg = exactText(lines[0]);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(r.sh.analyzeServerParamMessage(msg.data()));
  // A complete message is read without any report.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  int iCompared = 0;
  for (const auto &e : elements(lines[0])) {
    // The message and the settings spell two names differently. Mapping them lets those two values
    // be compared as well.
    std::string strSetting = e.first == "olcoach_port"            ? "ol_coach_port"
                             : e.first == "pen_max_goalie_dist_x" ? "pen_goalie_max_dist_x"
                                                                  : e.first;
    // Keys that the settings do not register are left out of the comparison.
    if (r.ss.getValuePtr(strSetting.c_str()) == nullptr) continue;
    if (strSetting == "log_times") continue;  // a file-only setting of the agent
    SCOPED_TRACE(e.first);
    // Both sides go through atof, so the stored text and the message's text are compared as
    // numbers.
    EXPECT_NEAR(settingAsNumber(r.ss, strSetting.c_str()), std::atof(e.second.c_str()), 1e-9);
    iCompared++;
  }
  // How many message values matched a registered setting. The count drops if one of them stops
  // being read.
  EXPECT_EQ(iCompared, 92);
  // The recorded server runs on 6100, 6101 and 6102; "port" precedes none of the other two.
  EXPECT_EQ(r.ss.getPort(), 6100);
  EXPECT_EQ(r.ss.getCoachPort(), 6101);
  EXPECT_EQ(r.ss.getOlCoachPort(), 6102);
  EXPECT_DOUBLE_EQ(r.ss.getPenMaxGoalieDistX(), 14);
  // After the read, the message's kickable margin 0.7, player size 0.3 and ball size 0.085 give
  // 1.085.
  EXPECT_NEAR(r.ss.getMaximalKickDist(), 0.7 + 0.3 + 0.085, 1e-12);
}

TEST(ServerSettingsTest, RealPlayerParamMessage) {
  std::vector<std::string> lines = fixtureLines("player_param.txt");
  ASSERT_EQ(lines.size(), 1u);
  Reader r;
  std::vector<char> msg = exactText(lines[0]);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(r.sh.analyzePlayerParamMessage(msg.data()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  int iCompared = 0;
  for (const auto &e : elements(lines[0])) {
    // Player parameters use the settings' own names, so no mapping is needed here.
    if (r.ss.getValuePtr(e.first.c_str()) == nullptr) continue;
    SCOPED_TRACE(e.first);
    EXPECT_NEAR(settingAsNumber(r.ss, e.first.c_str()), std::atof(e.second.c_str()), 1e-9);
    iCompared++;
  }
  // How many player_param values matched a registered setting.
  EXPECT_EQ(iCompared, 21);
  // "new_stamina_inc_max_delta_factor -6000" comes first and must not leak into the shorter key.
  EXPECT_DOUBLE_EQ(r.ss.getStaminaIncMaxDeltaFactor(), 0);
  EXPECT_DOUBLE_EQ(r.ss.getNewStaminaIncMaxDeltaFactor(), -6000);
  // The message announces 18 player types, the same as the number of lines in player_type.txt.
  EXPECT_EQ(r.ss.getPlayerTypes(), 18);
}

TEST(ServerSettingsTest, KeyMatchesOnlyAtTheStartOfAnElement) {
  struct Case {
    const char *strMsg;
    const char *strKey;
    bool bFound;
    double dValue;  // of the setting afterwards
  };
  // A name that only ends in the key, such as coach_port for port, is not taken for it. Nor is a
  // name that only starts with it, such as portx. 6000 is the default port, kept when no match is
  // found.
  const Case cases[] = {
      {"(server_param (coach_port 6101)(olcoach_port 6102)(port 6100))", "port", true, 6100},
      {"(server_param (coach_port 6101)(olcoach_port 6102))", "port", false, 6000},
      {"(server_param (xport 1)(port  7000 ))", "port", true, 7000},  // blanks around the value
      {"(server_param (port 6100)(coach_port 6101))", "coach_port", true, 6101},
      {"(server_param (portx 5)(port_y 6))", "port", false, 6000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strMsg);
    Reader r;
    std::vector<char> msg = exactText(c.strMsg);
    testing::internal::CaptureStderr();
    // readServerParam returns true only when the key was found and its value read.
    EXPECT_EQ(r.sh.readServerParam(c.strKey, msg.data()), c.bFound);
    std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_DOUBLE_EQ(settingAsNumber(r.ss, c.strKey), c.dValue);
    if (!c.bFound) {
      // A key that is not found is reported with the player number, 0 in a fresh world model, and
      // the key's name.
      EXPECT_EQ(strErr,
                std::string("(SenseHandler::readServerParam) 0  error finding ") + c.strKey + "\n");
    }
  }
}

TEST(ServerSettingsTest, BrokenElementsStayInsideTheText) {
  const std::string strLongValue(200, '7');
  struct Case {
    std::string strMsg;
    const char *strErr;
  };
  // Cut and empty texts end at their NUL, and the reader must stop there. A key with nothing after
  // it counts as not found. A key followed by a blank but no usable value is a read error.
  const Case cases[] = {
      {"(server_param (port 6100", "error reading port"},  // number at the very end, no ")"
      {"(server_param (port ", "error reading port"},      // key, blank, end of text
      {"(server_param (port )", "error reading port"},     // no value
      {"(server_param (port", "error finding port"},       // key at the very end, no blank
      {"(server_param (port " + strLongValue + ")", "error reading port"},  // over-long value
      {"", "error finding port"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strMsg);
    Reader r;
    std::vector<char> msg = exactText(c.strMsg);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(r.sh.readServerParam("port", msg.data()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.strErr), std::string::npos);
    // After any of these failures the port keeps its default 6000.
    EXPECT_EQ(r.ss.getPort(), 6000);
  }
}

TEST(ServerSettingsTest, MissingKeyIsReportedAndTheOthersRead) {
  std::string strMsg = fixtureLines("server_param.txt")[0];
  std::size_t iPos = strMsg.find("(tackle_exponent 6)");
  ASSERT_NE(iPos, std::string::npos);
  // Remove the tackle_exponent element from the recorded message.
  strMsg.erase(iPos, std::strlen("(tackle_exponent 6)"));
  Reader r;
  // Player number 7 should appear in the report. Tackle exponent 3 shows whether the missing key
  // changed the setting.
  r.wm.setPlayerNumber(7);
  r.ss.setTackleExponent(3);
  std::vector<char> msg = exactText(strMsg);
  testing::internal::CaptureStderr();
  // One key is reported missing, yet the message as a whole still counts as read.
  EXPECT_TRUE(r.sh.analyzeServerParamMessage(msg.data()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SenseHandler::readServerParam) 7  error finding tackle_exponent\n");
  // The setting whose key is missing keeps its earlier value.
  EXPECT_DOUBLE_EQ(r.ss.getTackleExponent(), 3);
  EXPECT_EQ(r.ss.getSayMsgSize(), 10);  // the message's, not the default 512
}

TEST(ServerSettingsTest, RealPlayerTypeMessages) {
  std::vector<std::string> lines = fixtureLines("player_type.txt");
  // One message per player type, 18 in all.
  ASSERT_EQ(lines.size(), 18u);
  Reader r;
  const char *fields[] = {"player_speed_max", "stamina_inc_max", "player_decay",
                          "inertia_moment",   "dash_power_rate", "player_size",
                          "kickable_margin",  "kick_rand",       "extra_stamina",
                          "effort_max",       "effort_min"};
  // Every message is read before any check. A later message that wrote over another type's slot
  // would then show up as a mismatch.
  for (const std::string &strLine : lines) {
    std::vector<char> msg = exactText(strLine);
    EXPECT_TRUE(r.sh.analyzePlayerTypeMessage(msg.data()));
  }
  for (const std::string &strLine : lines) {
    auto e = elements(strLine);
    // Each message is an id and then eleven values in the fixed order that fields lists.
    ASSERT_EQ(e.size(), 12u);
    ASSERT_EQ(e[0].first, "id");
    int iType = std::atoi(e[0].second.c_str());
    SCOPED_TRACE(iType);
    // The id selects the stored type whose values are compared.
    HeteroPlayerSettings h = r.wm.getInfoHeteroPlayer(iType);
    const double values[] = {h.dPlayerSpeedMax, h.dStaminaIncMax, h.dPlayerDecay,
                             h.dInertiaMoment,  h.dDashPowerRate, h.dPlayerSize,
                             h.dKickableMargin, h.dKickRand,      h.dExtraStamina,
                             h.dEffortMax,      h.dEffortMin};
    for (int i = 0; i < 11; i++) {
      EXPECT_EQ(e[i + 1].first, fields[i]);
      EXPECT_NEAR(values[i], std::atof(e[i + 1].second.c_str()), 1e-9) << fields[i];
    }
    // Each type's kick distance is the server's ball size plus that type's own player size and
    // kickable margin.
    EXPECT_NEAR(h.dMaximalKickDist, r.ss.getBallSize() + h.dPlayerSize + h.dKickableMargin, 1e-12);
  }
}

TEST(ServerSettingsTest, PlayerTypeMessagesOfOtherShapes) {
  struct Case {
    const char *strMsg;
    bool bStored;
    int iType;
    double dSpeedMax, dEffortMin;
  };
  // Values after the id are taken by position: the first becomes the speed maximum and the
  // eleventh the effort minimum. In the first case this makes (j 11) the effort minimum, and (k
  // 12) lies beyond the fields compared.
  const Case cases[] = {
      // Read by position, whatever the key names.
      {"(player_type (id 3)(player_speed_max 1.1)(a 2)(b 3)(c 4)(d 5)(e 6)(f 7)(g 8)(h 9)(i 10)"
       "(j 11)(k 12))",
       true, 3, 1.1, 11},
      {"(player_type (id 17)(p 1)(a 2)(b 3)(c 4)(d 5)(e 6)(f 7)(g 8)(h 9)(i 10)(j 0.5", true, 17, 1,
       0.5},  // cut after the last number
      // Cut: nothing stored, the type stays the server's default player.
      {"(player_type (id 5)(p 1)(a 2)(b 3)(c 4)(d 5)", false, 5, 1.2, 0.6},
      {"(player_type (id", false, 0, 1.2, 0.6},
      {"(player_type (id 18)(p 1)(a 2)(b 3)(c 4)(d 5)(e 6)(f 7)(g 8)(h 9)(i 10))", false, 18, 0,
       0},  // outside the table of 18 types
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strMsg);
    Reader r;
    std::vector<char> msg = exactText(c.strMsg);
    testing::internal::CaptureStderr();
    r.sh.analyzePlayerTypeMessage(msg.data());
    std::string strErr = testing::internal::GetCapturedStderr();
    // An empty stderr means the message was stored; a refused message leaves a report.
    EXPECT_EQ(strErr.empty(), c.bStored) << strErr;
    // For the cut messages the slot keeps speed maximum 1.2 and effort minimum 0.6.
    HeteroPlayerSettings h = r.wm.getInfoHeteroPlayer(c.iType);
    EXPECT_DOUBLE_EQ(h.dPlayerSpeedMax, c.dSpeedMax);
    EXPECT_DOUBLE_EQ(h.dEffortMin, c.dEffortMin);
  }
}
