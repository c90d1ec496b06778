/*
 * Checks the player settings holder: its defaults and the order in which show prints them, then
 * reading a client file whose known keys override the defaults even when another key in it is
 * unknown.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "PlayerSettings.h"

TEST(PlayerSettingsTest, DefaultsInRegistrationOrder) {
  PlayerSettings ps;
  EXPECT_EQ(ps.getValuesTotal(), 27);
  EXPECT_STREQ(ps.getClassName(), "PlayerSettings");
  EXPECT_EQ(ps.getInitialFormation(), 2);
  EXPECT_DOUBLE_EQ(ps.getFractionWaitSeeEnd(), 0.85);
  EXPECT_DOUBLE_EQ(ps.getMaxYPercentage(), 0.8);
  std::ostringstream os;
  ps.show(os, ":");
  std::string strShown = os.str();
  EXPECT_EQ(strShown.substr(0, strShown.find('\n')), "player_conf_thr:0.88");
  // Searching back from size() - 2 skips the trailing newline, so this takes the whole last line,
  // which must be the last registered key.
  EXPECT_EQ(strShown.substr(strShown.rfind('\n', strShown.size() - 2) + 1),
            "max_y_percentage:0.8\n");
}

TEST(PlayerSettingsTest, ClientFileOverridesAndReportsUnknownKeys) {
  std::string strPath = testing::TempDir() + "client.conf";
  std::ofstream(strPath) << "# client settings\n"
                         << "wait_see_end : 0.9\n"
                         << "no_such_setting : 1\n"
                         << "initial_formation : 5\n"
                         << "player_when_to_intercept : 12\n";
  PlayerSettings ps;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ps.readValues(strPath.c_str(), ":"));
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(strErr, "(GenericValues::readValues) '" + strPath +
                        "' linenr 3,  error in 'no_such_setting   1'\n");
  EXPECT_DOUBLE_EQ(ps.getFractionWaitSeeEnd(), 0.9);
  // Keys after the bad line are still applied.
  EXPECT_EQ(ps.getInitialFormation(), 5);
  EXPECT_EQ(ps.getPlayerWhenToIntercept(), 12);
}
