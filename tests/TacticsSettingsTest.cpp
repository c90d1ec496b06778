// The tactics store: the built-in values are today's, a file overrides them, a value outside its
// bounds or an unknown key is refused with one line (and stops the player), the console sets one
// by name.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "TacticsSettings.h"
#include "support/Process.h"
#include "support/UdpPeer.h"

namespace {

std::string writeFile(const std::string &strName, const std::string &strText) {
  const std::string strPath = testing::TempDir() + strName;
  std::ofstream(strPath) << strText;
  return strPath;
}

}  // namespace

// Every row with the value the behaviours used before they read the table: a changed default
// changes the team that plays without a tactics file.
TEST(TacticsSettingsTest, DefaultsAreTheBuiltInValues) {
  struct Case {
    const char *strKey;
    double dValue;
  };
  const Case cases[] = {
      {"keeper_guard_x", -40.95},
      {"keeper_guard_y", 10.08},
      {"keeper_deepest_x", -49.0},
      {"keeper_back_x", -50.5},
      {"keeper_front_ramp", 5.0},
      {"keeper_near_line_x", -52.0},
      {"keeper_post_inside", 0.5},
      {"keeper_goal_side_of_ball", 1.0},
      {"keeper_area_ramp", 3.0},
      {"keeper_angle_ramp", 10.0},
      {"keeper_guard_tolerance", 0.5},
      {"keeper_guard_tolerance_behind", 1.0},
      {"keeper_catch_area_margin", 1.0},
      {"keeper_catch_reach_margin", 0.1},
      {"keeper_clear_speed", 2.0},
      {"keeper_goal_kick_receiver_radius", 10.0},
      {"keeper_free_kick_receiver_radius", 15.0},
      {"keeper_receiver_marked_dist", 2.0},
      {"keeper_pass_place_x", -41.0},
      {"keeper_pass_place_y", 16.0},
      {"keeper_wing_kick_speed", 2.0},
      {"field_walk_back_divisor", 10.0},
      {"field_walk_back_slack", 5.5},
      {"field_mark_ball_dist", 0.5},
      {"field_mark_near_goal_ball_dist", 30.0},
      {"field_mark_near_goal_agent_dist", 10.0},
      {"field_hold_place_tolerance", 1.5},
      {"field_mark_ball_side_dist", 1.5},
      {"field_mark_bisector_dist", 2.5},
      {"field_mark_candidate_radius", 8.0},
      {"field_position_rating_min", 6.2},
      {"field_stamina_run_margin", 800.0},
      {"field_stamina_low_margin", 200.0},
      {"field_tired_dash_power", 30.0},
      {"striker_walk_back_divisor", 10.0},
      {"striker_walk_back_slack", 1.5},
      {"striker_best_position_dist", 15.0},
      {"dead_ball_walk_back_divisor", 10.0},
      {"dead_ball_walk_back_slack", 1.5},
      {"kick_off_pass_x", -5.0},
      {"kick_off_pass_y", -10.0},
      {"striker_kick_off_pass_x", -7.0},
      {"striker_kick_off_pass_y", 0.0},
      {"safe_pass_min", 1.1},
      {"penalty_shot_range", 16.0},
      {"penalty_shot_keeper_dist", 8.0},
      {"penalty_touch_length", 10.0},
      {"penalty_aim_y", 5.9},
      {"penalty_shot_speed", 2.7},
      {"zone_box_dist", 30.0},
      {"zone_attack_dist", 40.0},
      {"zone_midfield_dist", 60.0},
      {"shot_rating_min", 8.0},
      {"pass_rating_min_attack", 8.0},
      {"pass_rating_min_midfield", 8.0},
      {"pass_rating_min_defence", 8.0},
      // the switches beyond the built-in play, all off
      {"keeper_meets_shot", 0.0},
      {"keeper_shot_post_margin", 1.0},
      {"field_challenge", 0.0},
      {"field_challenge_goal_dist", 30.0},
      {"field_challenge_dist", 1.0},
      {"field_tackle_prob_min", 0.8},
      {"pass_lane_check", 0.0},
      {"pass_lane_factor", 0.0},
      {"keeper_kick_pass", 0.0},
      {"keep_ball_unpressed", 0.0},
      {"keep_ball_pressure_dist", 10.0},
      {"keep_ball_pass_min", 5.0},
  };
  const TacticsSettings ts;
  ASSERT_EQ(TacticsSettings::rowCount(), static_cast<int>(sizeof(cases) / sizeof(cases[0])));
  ASSERT_EQ(ts.getValuesTotal(), TacticsSettings::rowCount());
  int iCount = 0;
  const TacticsSettings::Row *rows = TacticsSettings::rows(&iCount);
  for (int i = 0; i < iCount; i++) {
    SCOPED_TRACE(cases[i].strKey);
    EXPECT_STREQ(rows[i].strKey, cases[i].strKey);  // the table's order
    EXPECT_EQ(ts.value(cases[i].strKey), cases[i].dValue);
    EXPECT_EQ(rows[i].dDefault, cases[i].dValue);
    // The default lies strictly within bounds that leave room to tune.
    EXPECT_LT(rows[i].dMin, rows[i].dMax);
    EXPECT_GE(rows[i].dDefault, rows[i].dMin);
    EXPECT_LE(rows[i].dDefault, rows[i].dMax);
    EXPECT_GT(std::string(rows[i].strWhat).size(), 10u);
  }
  EXPECT_TRUE(std::isnan(ts.value("no_such_key")));
}

// The shipped file is the table written out: reading it leaves every value as built in, and it
// says every bound, so that the tuner reads the same bounds as the player.
TEST(TacticsSettingsTest, ShippedDefaultFileIsTheTableWrittenOut) {
  const std::string strPath = std::string(TARVILO_SOURCE_DIR) + "/data/tactics/default.conf";
  std::ostringstream os;
  TacticsSettings().writeDocumented(os);
  EXPECT_EQ(readWholeFile(strPath), os.str())
      << "write it anew from TacticsSettings::writeDocumented";
  TacticsSettings ts;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(ts.readValues(strPath.c_str(), ":"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::ostringstream osRead;
  ts.writeDocumented(osRead);
  EXPECT_EQ(osRead.str(), os.str());
}

// A file sets the rows it names, in the syntax of the other settings files, and leaves the
// others; the documented form written with other values reads back exactly.
TEST(TacticsSettingsTest, FileOverridesTheRowsItNames) {
  const std::string strPath = writeFile("tactics_override.conf",
                                        "# my tactics\n"
                                        "\n"
                                        " # indented comment\n"
                                        "keeper_guard_x : -45.5\n"
                                        "field_walk_back_slack 3.25\r\n"
                                        "zone_midfield_dist:70 # the rest of a line is ignored\n");
  TacticsSettings ts;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(ts.readValues(strPath.c_str(), ":"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ts.keeper_guard_x(), -45.5);
  EXPECT_EQ(ts.field_walk_back_slack(), 3.25);
  EXPECT_EQ(ts.zone_midfield_dist(), 70);
  EXPECT_EQ(ts.keeper_guard_y(), 10.08);  // not named: built in
  EXPECT_EQ(ts.zone_box_dist(), 30);

  // Values that no short decimal holds survive a write and a read.
  ASSERT_TRUE(ts.setValue("keeper_front_ramp", "4.123456789012345"));
  std::ostringstream os;
  ts.writeDocumented(os);
  TacticsSettings tsRead;
  ASSERT_TRUE(tsRead.readValues(writeFile("tactics_written.conf", os.str()).c_str(), ":"));
  EXPECT_EQ(tsRead.keeper_front_ramp(), ts.keeper_front_ramp());
  EXPECT_EQ(tsRead.keeper_guard_x(), -45.5);
}

// A line the store refuses leaves the value as it was and says in one line where and why.
TEST(TacticsSettingsTest, RefusedLinesSayWhereAndWhy) {
  struct Case {
    const char *strLine;
    const char *strWhy;  // "" when the line is accepted
    double dAfter;       // keeper_guard_x afterwards
  };
  const Case cases[] = {
      {"keeper_guard_x : -51", "", -51},  // the bounds themselves are accepted
      {"keeper_guard_x : -35", "", -35},
      {"keeper_guard_x : -51.0001", "keeper_guard_x -51.0001 is outside its bounds -51 to -35",
       -40.95},
      {"keeper_guard_x : -20", "keeper_guard_x -20 is outside its bounds -51 to -35", -40.95},
      {"keeper_guard : -40", "unknown tactics key 'keeper_guard'", -40.95},
      {"Keeper_Guard_X : -40", "unknown tactics key 'Keeper_Guard_X'", -40.95},
      {"keeper_guard_x : far", "keeper_guard_x needs a number, not 'far'", -40.95},
      {"keeper_guard_x : -40x", "keeper_guard_x needs a number, not '-40x'", -40.95},
      {"keeper_guard_x : nan", "keeper_guard_x needs a number, not 'nan'", -40.95},
      {"keeper_guard_x : -1e999", "keeper_guard_x needs a number, not '-1e999'", -40.95},
      {"keeper_guard_x", "no key and value in 'keeper_guard_x'", -40.95},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strLine);
    const std::string strPath =
        writeFile("tactics_refused.conf", std::string("# tactics\n") + c.strLine + "\n");
    TacticsSettings ts;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ts.readValues(strPath.c_str(), ":"), c.strWhy[0] == '\0');
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(strErr, c.strWhy[0] == '\0' ? std::string()
                                          : "(TacticsSettings::readValues) '" + strPath +
                                                "' line 2: " + c.strWhy + "\n");
    EXPECT_EQ(ts.keeper_guard_x(), c.dAfter);
  }
}

// The player refuses a faulty tactics file before it connects: one line and exit status 2. A
// sound one lets it start.
TEST(TacticsSettingsTest, PlayerStopsAtStartOnAFaultyFile) {
  UdpPeer sink;
  const std::string strPlayer = std::string(TARVILO_PLAYER_BIN) + " -f " + TARVILO_SOURCE_DIR +
                                "/data/formations.conf -m 9 -n 1 -p " +
                                std::to_string(sink.port()) + " -i 1";
  const std::string strGood = writeFile("tactics_good.conf", "keeper_guard_x : -45\n");
  const std::string strHigh = writeFile("tactics_high.conf", "# x\nzone_box_dist : 61\n");
  const std::string strUnknown = writeFile("tactics_unknown.conf", "zone_box : 20\n");
  struct Case {
    std::string strArgs;
    int iStatus;
    std::string strErr;  // the whole error stream of a refusal
  };
  const Case cases[] = {
      {"-T " + strGood, 0, ""},
      {"-Tactics " + strGood, 0, ""},  // only the second letter counts
      {"-T " + strHigh, 2,
       "(TacticsSettings::readValues) '" + strHigh +
           "' line 2: zone_box_dist 61 is outside its bounds 5 to 60\n"},
      {"-T " + strUnknown, 2,
       "(TacticsSettings::readValues) '" + strUnknown +
           "' line 1: unknown tactics key 'zone_box'\n"},
      {"-T /nonexistent/tactics.conf", 2,
       "(GenericValues::readValues) Could not open file '/nonexistent/tactics.conf'\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strArgs);
    const ProcessResult r = runCommand(strPlayer + " " + c.strArgs);
    EXPECT_EQ(r.iStatus, c.iStatus);
    if (c.iStatus == 0) {
      EXPECT_EQ(r.strErr.find("Tactics"), std::string::npos) << r.strErr;
    } else {
      EXPECT_EQ(r.strErr, c.strErr);
    }
    // A refused file stops the player before it prints what it starts with.
    EXPECT_EQ(r.strOut.find("team         : Tarvilo") != std::string::npos, c.iStatus == 0);
  }
}
