#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "Formations.h"

namespace {

const std::string ShippedFile = std::string(TARVILO_SOURCE_DIR) + "/data/formations.conf";

std::string tempFile(const char *strName, const std::string &strText) {
  std::string strPath = testing::TempDir() + strName;
  std::ofstream out(strPath);
  out << strText;
  return strPath;
}

// One block of the file format; every role gets the same constants, place 0 is the goalkeeper.
std::string block(int iFormation, double dHomeX = -10) {
  std::ostringstream os;
  os << iFormation << "\n";
  for (int i = 0; i < 11; i++) os << dHomeX - i << " ";
  os << "\n";
  for (int i = 0; i < 11; i++) os << i << " ";
  os << "\n1 2 2 2 2 5 5 5 8 8 8\n"
     << "0 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5\n"
     << "0 0.25 0.25 0.25 0.25 0.25 0.25 0.25 0.25\n"
     << "0 1 1 1 1 0 0 0 0\n"
     << "-52.5 -40 -40 -40 -40 -40 -40 -40 -40\n"
     << "52.5 0 0 0 0 0 0 0 0\n";
  return os.str();
}

}  // namespace

TEST(FormationsTest, ShippedFormationsHaveOneGoalkeeperAtPlaceZero) {
  testing::internal::CaptureStderr();
  Formations fs(ShippedFile.c_str(), FT_433_OFFENSIVE, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  for (int ft = FT_INITIAL; ft < MAX_FORMATION_TYPES; ft++) {
    SCOPED_TRACE(ft);
    FormationTypeInfo fti = fs.getFormationTypeInfo(static_cast<FormationT>(ft));
    EXPECT_EQ(fti.getFormationType(), ft);
    int iGoalkeepers = 0;
    for (int i = 0; i < 11; i++) {
      SCOPED_TRACE(i);
      PlayerT pt = fti.getPlayerType(i);
      EXPECT_GT(pt, PT_ILLEGAL);
      EXPECT_LT(pt, MAX_PLAYER_TYPES);
      if (pt == PT_GOALKEEPER) iGoalkeepers++;
      // The constants of every role in use make sense, and with the ball on the centre spot
      // every player stands on its home position.
      PlayerTypeInfo c = fti.getPlayerTypeInfoOfPlayer(i);
      EXPECT_EQ(c.getPlayerType(), pt);
      EXPECT_GE(c.getAttrX(), 0);
      EXPECT_LE(c.getAttrX(), 1);
      EXPECT_GE(c.getAttrY(), 0);
      EXPECT_LE(c.getAttrY(), 1);
      EXPECT_LT(c.getMinX(), c.getMaxX());
      EXPECT_GE(c.getMinX(), -52.5);
      EXPECT_LE(c.getMaxX(), 52.5);
      VecPosition posHome = fti.getPosHome(i);
      EXPECT_LE(std::fabs(posHome.getY()), 27.2);
      EXPECT_EQ(fs.getStrategicPosition(i, VecPosition(0, 0), 52.5, false, 0.8,
                                        static_cast<FormationT>(ft)),
                posHome);
      if (ft == FT_INITIAL) {
        EXPECT_LT(posHome.getX(), 0);
      }
      if (pt == PT_GOALKEEPER) {
        EXPECT_LT(posHome.getX(), -45);
      }
      if (pt == PT_GOALKEEPER || pt == PT_DEFENDER_CENTRAL || pt == PT_DEFENDER_SWEEPER) {
        EXPECT_TRUE(c.getBehindBall());
      }
    }
    EXPECT_EQ(fti.getPlayerType(0), PT_GOALKEEPER);
    EXPECT_EQ(iGoalkeepers, 1);
  }
}

// The goalkeeper guards on x = -40.95 while the ball is far from goal; a field player deeper than
// him leaves the rival onside behind the keeper. In the formations the team plays (the kick-off
// line-up and open play) no field player's place lies deeper while the ball is more than 16.5 m
// from the goal line.
TEST(FormationsTest, ShippedFieldPlayersStayAheadOfTheGuardLine) {
  const double dGuardLineX = -40.95;
  Formations fs(ShippedFile.c_str(), FT_433_OFFENSIVE, 0);
  for (FormationT ft : {FT_INITIAL, FT_433_OFFENSIVE}) {
    for (double bx = -36.0; bx <= 52.5; bx += 0.5) {
      for (double by = -34.0; by <= 34.0; by += 4.0) {
        for (int i = 1; i < 11; i++) {
          const VecPosition pos =
              fs.getStrategicPosition(i, VecPosition(bx, by), 52.5, false, 0.8, ft);
          ASSERT_GT(pos.getX(), dGuardLineX) << "formation " << ft << " place " << i
                                              << " ball (" << bx << ", " << by << ")";
        }
      }
    }
  }
}

// At the rival's kick-off the server moves every player of ours inside the centre circle to its
// rim (9.15 m plus the player's size, 0.3 m) along his line from the centre spot. No other place
// of the kick-off line-up (ball on the spot, everybody 2 m inside the own half) may lie where a
// team-mate is put: two players standing in contact push each other off their places.
TEST(FormationsTest, ShippedKickOffPlacesAreClearOfTheRimWhereTheServerPutsTeamMates) {
  const double dRim = 9.15 + 0.3;
  const double dClear = 1.0;  // two bodies of 0.3 m and room for a few cycles' drift
  Formations fs(ShippedFile.c_str(), FT_433_OFFENSIVE, 0);
  for (int ft = FT_INITIAL; ft < MAX_FORMATION_TYPES; ft++) {
    VecPosition places[11];
    for (int i = 0; i < 11; i++) {
      places[i] = fs.getStrategicPosition(i, VecPosition(0, 0), -2.0, false, 0.8,
                                          static_cast<FormationT>(ft));
      if (places[i].getMagnitude() < dRim && places[i].getMagnitude() > 0.01)
        places[i] = places[i] * (dRim / places[i].getMagnitude());
    }
    for (int i = 1; i < 11; i++)
      for (int j = i + 1; j < 11; j++)
        EXPECT_GT(places[i].getDistanceTo(places[j]), dClear)
            << "formation " << ft << ": numbers " << i + 1 << " and " << j + 1 << " at "
            << places[i].str() << " and " << places[j].str();
  }
}

// With the ball at the edge of our penalty area and further out in our third a field player's
// place lies between the ball and the goal: inside the triangle that the ball and the two posts
// span, not level with the ball, which is where a place held behind the ball ends up when its
// attraction alone would put it ahead of the ball, and from where a shot passes him. Deeper in the
// area the goalkeeper's place covers the goal.
TEST(FormationsTest, ShippedPlacesCoverTheGoalNearIt) {
  const double dGoalX = -52.5, dPostY = 7.01;
  // Which side of the line a-b the point p lies on.
  auto side = [](VecPosition a, VecPosition b, VecPosition p) {
    return (b.getX() - a.getX()) * (p.getY() - a.getY()) -
           (b.getY() - a.getY()) * (p.getX() - a.getX());
  };
  const VecPosition posts[2] = {VecPosition(dGoalX, -dPostY), VecPosition(dGoalX, dPostY)};
  const VecPosition balls[] = {
      VecPosition(-42, 8),  VecPosition(-40, -8), VecPosition(-40, 12), VecPosition(-38, -4),
      VecPosition(-38, 16), VecPosition(-36, -20), VecPosition(-34, 0), VecPosition(-30, -28),
      VecPosition(-26, 10),
  };
  Formations fs(ShippedFile.c_str(), FT_433_OFFENSIVE, 0);
  for (const VecPosition &ball : balls) {
    bool bCovered = false;
    for (int i = 1; i < 11 && !bCovered; i++) {
      const VecPosition pos = fs.getStrategicPosition(i, ball, 52.5, false, 0.8);
      const double d1 = side(ball, posts[0], pos), d2 = side(posts[0], posts[1], pos),
                   d3 = side(posts[1], ball, pos);
      bCovered = (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
    }
    EXPECT_TRUE(bCovered) << "ball (" << ball.getX() << ", " << ball.getY() << ")";
  }
}

TEST(FormationsTest, OwnRoleAndPlace) {
  Formations fs(ShippedFile.c_str(), FT_433_OFFENSIVE, 8);
  EXPECT_EQ(fs.getPlayerType(), PT_ATTACKER);  // number 9, the centre-forward
  EXPECT_EQ(fs.getPlayerInFormation(), 8);
  EXPECT_EQ(fs.getPlayerType(0), PT_GOALKEEPER);
  EXPECT_EQ(fs.getPlayerType(OBJECT_TEAMMATE_1), PT_GOALKEEPER);
  EXPECT_EQ(fs.getPlayerType(OBJECT_TEAMMATE_3, FT_334_OFFENSIVE), PT_DEFENDER_SWEEPER);
  EXPECT_EQ(fs.getPlayerInFormation(OBJECT_TEAMMATE_5), 4);
  EXPECT_EQ(fs.getPlayerType(10), PT_ATTACKER_WING);  // the last place
  EXPECT_EQ(fs.getPlayerType(11), PT_ILLEGAL);        // no such place
  EXPECT_EQ(fs.getPlayerType(-2), PT_ILLEGAL);
  EXPECT_EQ(fs.getPlayerType(0, MAX_FORMATION_TYPES), PT_ILLEGAL);
  fs.setFormation(FT_DEFENSIVE);
  fs.setPlayerInFormation(5);
  EXPECT_EQ(fs.getFormation(), FT_DEFENSIVE);
  EXPECT_EQ(fs.getPlayerType(), PT_MIDFIELDER_CENTER);
}

TEST(FormationsTest, StrategicPositions) {
  // Place 1 of formation 1: home (-10, 5), attraction (0.5, 0.25), x range [-40, 0].
  std::string strFile =
      "1\n0 -10 0 0 0 0 0 0 0 0 0\n0 5 0 0 0 0 0 0 0 0 0\n"
      "1 2 2 2 2 2 2 2 2 2 2\n"
      "0 0 0.5 0 0 0 0 0 0\n0 0 0.25 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n"
      "0 0 -40 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n";
  std::string strBehind = strFile;
  strBehind.replace(strBehind.find("0 0 0 0 0 0 0 0 0\n0 0 -40"), 5, "0 0 1");
  struct Case {
    const char *strWhat;
    const std::string &strFile;
    VecPosition posBall;
    double dMaxX, dMaxYPercentage;
    VecPosition posExpected;
  };
  const Case cases[] = {
      {"inside the range", strFile, VecPosition(20, 30), 52.5, 0.8, VecPosition(0, 12.5)},
      {"play-mode limit", strFile, VecPosition(20, 30), -2, 0.8, VecPosition(-2, 12.5)},
      {"behind the ball", strBehind, VecPosition(-5, 0), 52.5, 0.8, VecPosition(-12.5, 5)},
      {"moved behind the ball", strBehind, VecPosition(-30, 0), 52.5, 0.8,
       VecPosition(-30, 5)},  // -25 would be ahead of the ball
      {"above the range", strFile, VecPosition(40, 0), 52.5, 0.8, VecPosition(0, 5)},
      {"below the range", strFile, VecPosition(-70, 0), 52.5, 0.8, VecPosition(-40, 5)},
      {"y cut", strFile, VecPosition(0, 68 * 4), 52.5, 0.8, VecPosition(-10, 27.2)},
      {"y cut below", strFile, VecPosition(0, -68 * 4), 52.5, 0.8, VecPosition(-10, -27.2)},
      {"y cut narrower", strFile, VecPosition(0, 68), 52.5, 0.5, VecPosition(-10, 17)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strWhat);
    std::string strPath = tempFile("strategic.conf", c.strFile);
    Formations fs(strPath.c_str(), FT_INITIAL, 1);
    VecPosition pos = fs.getStrategicPosition(1, c.posBall, c.dMaxX, true, c.dMaxYPercentage);
    EXPECT_NEAR(pos.getX(), c.posExpected.getX(), 1e-9);
    EXPECT_NEAR(pos.getY(), c.posExpected.getY(), 1e-9);
    EXPECT_EQ(fs.getStrategicPosition(-1, c.posBall, c.dMaxX, false, c.dMaxYPercentage), pos);
  }
}

TEST(FormationsTest, FileBlocksAndFaults) {
  const std::string strLong = std::string(400, ' ') + "3\n";  // a long line is still read whole
  struct Case {
    const char *strWhat;
    std::string strText;
    bool bOk;
    FormationT ftLoaded1, ftLoaded2;  // slots expected filled (FT_ILLEGAL: none)
    const char *strErr;
  };
  // Block b with the role of place 0 replaced.
  auto withRole = [](std::string b, const char *strRole) {
    return b.replace(b.find("\n1 2 2") + 1, 1, strRole);
  };
  std::string strBadRole = withRole(block(6), "100");
  std::string strCommented = block(2);
  strCommented.insert(strCommented.find('\n') + 1, "# a note\n\n   \t\n");
  const Case cases[] = {
      {"two blocks", block(1) + "\n# next\n" + block(4), true, FT_INITIAL, FT_DEFENSIVE, ""},
      {"comments inside a block", strCommented, true, FT_433_OFFENSIVE, FT_ILLEGAL, ""},
      {"formation number 9", block(1) + block(9) + block(5), false, FT_INITIAL, FT_OPEN_DEFENSIVE,
       "linenr 10: formation number 9 is outside 0 to 6; this block is ignored"},
      {"negative formation number", block(-1) + block(3), false, FT_334_OFFENSIVE, FT_ILLEGAL,
       "linenr 1: formation number -1"},
      {"role 100", block(3) + strBadRole, false, FT_334_OFFENSIVE, FT_ILLEGAL,
       "role 100 of place 0 is outside 0 to 8; the block of line 10 is ignored"},
      {"the last formation number", block(6), true, FT_343_ATTACKING, FT_ILLEGAL, ""},
      {"formation number one past the last", block(7) + block(2), false, FT_433_OFFENSIVE,
       FT_ILLEGAL, "linenr 1: formation number 7 is outside 0 to 6; this block is ignored"},
      {"role one past the last", withRole(block(4), "9"), false, FT_ILLEGAL, FT_ILLEGAL,
       "role 9 of place 0 is outside 0 to 8"},
      {"negative role", block(1) + withRole(block(4), "-1"), false, FT_INITIAL, FT_ILLEGAL,
       "role -1 of place 0 is outside 0 to 8"},
      {"cut inside a block", block(1) + block(2).substr(0, 40), false, FT_INITIAL, FT_ILLEGAL,
       "ends inside the block that begins on linenr 10"},
      {"over-long line", strLong + block(3).substr(2), true, FT_334_OFFENSIVE, FT_ILLEGAL, ""},
      {"garbage", "x\x01\xff(((\n", false, FT_ILLEGAL, FT_ILLEGAL, "ends inside the block"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strWhat);
    std::string strPath = tempFile("blocks.conf", c.strText);
    testing::internal::CaptureStderr();
    Formations fs("", FT_INITIAL, 0);  // defaults only
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    EXPECT_EQ(fs.readFormations(strPath.c_str()), c.bOk);
    std::string strErr = testing::internal::GetCapturedStderr();
    if (c.strErr[0] == '\0') {
      EXPECT_EQ(strErr, "");
    } else {
      EXPECT_NE(strErr.find(c.strErr), std::string::npos) << strErr;
    }
    // FT_ILLEGAL asks for the current formation, so slot 0 is left out here.
    for (int ft = FT_INITIAL; ft < MAX_FORMATION_TYPES; ft++) {
      bool bLoaded = ft == c.ftLoaded1 || ft == c.ftLoaded2;
      EXPECT_EQ(fs.getPlayerType(0, static_cast<FormationT>(ft)),
                bLoaded ? PT_GOALKEEPER : PT_ILLEGAL)
          << "formation " << ft;
    }
  }
}

TEST(FormationsTest, ShortLinesGiveZerosAndFileErrorsAreReported) {
  // A line with fewer numbers than places leaves zeros for the rest.
  std::string strPath = tempFile("short.conf", "2\n-50 -20\n0\n1 4\n0\n0\n0\n0\n0\n");
  testing::internal::CaptureStderr();
  Formations fs(strPath.c_str(), FT_433_OFFENSIVE, 1);
  // ... and says so, with the line, so that garbage never passes for a row of zeros unnoticed.
  const std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(strErr.find("'" + strPath + "' linenr 2: 11 numbers expected, 2 found; the missing "
                        "ones are read as 0"),
            std::string::npos)
      << strErr;
  EXPECT_NE(strErr.find("linenr 9: 9 numbers expected, 1 found"), std::string::npos) << strErr;
  EXPECT_EQ(fs.getPlayerType(), PT_DEFENDER_WING);
  EXPECT_EQ(fs.getPlayerType(2), PT_ILLEGAL);
  EXPECT_EQ(fs.getFormationTypeInfo().getPosHome(1), VecPosition(-20, 0));
  EXPECT_EQ(fs.getFormationTypeInfo().getPosHome(5), VecPosition(0, 0));

  testing::internal::CaptureStderr();
  Formations missing("/nonexistent/formations.conf", FT_INITIAL, 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(readValues::readValues) Could not open file '/nonexistent/formations.conf'\n"
            "(Formations::Formations) Error reading file /nonexistent/formations.conf\n");
  EXPECT_EQ(missing.getFormation(), FT_INITIAL);
  EXPECT_EQ(missing.getPlayerInFormation(), 3);
  EXPECT_EQ(missing.getPlayerType(), PT_ILLEGAL);
  testing::internal::CaptureStderr();
  Formations folder((std::string(TARVILO_SOURCE_DIR) + "/data").c_str(), FT_INITIAL, 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not read file"), std::string::npos);
  testing::internal::CaptureStderr();
  Formations unnamed("", FT_INITIAL, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "(Formations::Formations) No Filename given\n");
}

TEST(FormationsTest, ShowWritesEveryFormation) {
  Formations fs(ShippedFile.c_str(), FT_433_OFFENSIVE, 4);
  std::ostringstream os;
  fs.show(os);
  std::string str = os.str();
  EXPECT_EQ(str.substr(0, 6), "0.00 0");
  EXPECT_NE(str.find("-50.00 -20.00 -24.00"), std::string::npos);
  EXPECT_NE(str.find("    1     4     2     2     4     5"), std::string::npos);
  EXPECT_EQ(str.substr(str.rfind("Current")), "Current formation: 2\nPlayer nr in formation: 4\n");
  std::ostringstream osInfo;
  PlayerTypeInfo(PT_ATTACKER, 0.5, 0.25, -10, 40, true).show(osInfo);
  EXPECT_EQ(osInfo.str(), "(8, 0.5, 0.25, -10, 40, 1)\n");
}
