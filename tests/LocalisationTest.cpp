#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../tools/localisation_report/ViewGenerator.h"
#include "PlayerSettings.h"
#include "Random.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "support/AgentWorld.h"

namespace {

// A left agent, playing on, fed generated server texts through the update of the main loop.
struct World : PlainAgentWorld {

  void cycle(int t, const ViewGenerator::Pose &pose, const char *strWidth = "normal") {
    sense(t, pose, strWidth);
    see(t, ViewGenerator::seeText(t, pose, strWidth));
  }
  void sense(int t, const ViewGenerator::Pose &pose, const char *strWidth = "normal") {
    wm.setLastSenseMessage(ViewGenerator::senseText(t, pose, strWidth).c_str());
    wm.setTimeLastSenseMessage(Time(t, 0));
  }
  void see(int t, const std::string &text) {
    wm.setLastSeeMessage(text.c_str());
    wm.setTimeLastSeeMessage(Time(t, 0));
    wm.updateAll();
  }

  double positionError(const ViewGenerator::Pose &p) {
    return wm.getAgentGlobalPosition().getDistanceTo(VecPosition(p.dX, p.dY));
  }
  double neckError(const ViewGenerator::Pose &p) {
    return std::fabs(VecPosition::normalizeAngle(wm.getAgentGlobalNeckAngle() - p.dBody - p.dNeck));
  }
};

ViewGenerator::Pose pose(double x, double y, double body, double neck) {
  ViewGenerator::Pose p;
  p.dX = x;
  p.dY = y;
  p.dBody = body;
  p.dNeck = neck;
  return p;
}

}  // namespace

// ------------------------------------------------------------------------ inverse quantisation

TEST(LocalisationTest, InverseQuantisationOfOneStep) {
  EXPECT_NEAR(WorldModel::invQuantizeMin(0.1, 0.1), 0.05, 1e-12);
  EXPECT_NEAR(WorldModel::invQuantizeMax(0.1, 0.1), 0.15, 1e-12);
  EXPECT_DOUBLE_EQ(WorldModel::invQuantizeMin(0.0, 0.1), 1e-10);
  // A step of 0 (a broken parameter message) must not divide by zero: the value is exact.
  EXPECT_DOUBLE_EQ(WorldModel::invQuantizeMax(7.0, 0.0), 7.0);
  EXPECT_DOUBLE_EQ(WorldModel::invQuantizeMin(7.0, 0.0), 7.0);
}

TEST(LocalisationTest, TrueDistanceAlwaysInsideTheInvertedInterval) {
  // Every true distance the server can blur, for the landmark and the ball steps, on a sweep
  // fine enough to hit every rounding edge of the reported values up to the field's diagonal.
  for (double qs : {0.01, 0.1}) {
    SCOPED_TRACE(qs);
    for (double d = 0.01; d < 125.0; d *= 1.0007) {
      double dReported = ViewGenerator::quantizeDistance(d, qs);
      double dMin, dMax;
      WorldModel::getMinMaxDistQuantizeValue(dReported, &dMin, &dMax, qs, 0.1);
      ASSERT_LT(dMin, d) << "true " << d << " reported " << dReported;
      ASSERT_GT(dMax, d) << "true " << d << " reported " << dReported;
      // And the interval stays narrow: about one step of each blur, never more than twice that.
      ASSERT_LT(dMax - dMin, 2 * (0.1 + (d + 0.1) * qs)) << "true " << d;
    }
  }
}

TEST(LocalisationTest, FlagCloserThanOneMetreIsNotExcluded) {
  // A flag at 0.5 m is reported as 0.5; the bounds must hold it (the log of the distance is
  // negative here).
  double dMin, dMax;
  WorldModel::getMinMaxDistQuantizeValue(ViewGenerator::quantizeDistance(0.5, 0.01), &dMin, &dMax,
                                         0.01, 0.1);
  EXPECT_LT(dMin, 0.5);
  EXPECT_GT(dMin, 0.4);
  EXPECT_GT(dMax, 0.5);
}

TEST(LocalisationTest, ReportedZeroGivesSmallPositiveInterval) {
  double dMin, dMax;
  WorldModel::getMinMaxDistQuantizeValue(0.0, &dMin, &dMax, 0.01, 0.1);
  EXPECT_EQ(dMin, 0.0);
  EXPECT_GT(dMax, 0.0);
  EXPECT_LT(dMax, 0.06);
}

// --------------------------------------------------------------------------------- the filter

TEST(LocalisationTest, FindsKnownPosesFromGeneratedViews) {
  struct Case {
    ViewGenerator::Pose p;
    const char *strWidth;
  };
  const Case cases[] = {
      {pose(-20, 5, 0, -30), "normal"},  // the protocol's example pose
      {pose(0, 0, 0, 0), "narrow"},
      {pose(30, -20, 135, 45), "wide"},
      {pose(-45, 30, -90, 0), "normal"},
      {pose(51, 33, 180, -90), "narrow"},  // corner, looking back along the line
      {pose(10, -33, 90, 0), "wide"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(ViewGenerator::seeText(1, c.p, c.strWidth));
    World w;
    for (int t = 1; t <= 3; t++) w.cycle(t, c.p, c.strWidth);
    EXPECT_LT(w.positionError(c.p), 0.5);
    EXPECT_LT(w.neckError(c.p), 1.0);
    // The body follows the neck through the head angle of the body sense.
    EXPECT_NEAR(VecPosition::normalizeAngle(w.wm.getAgentGlobalBodyAngle() - c.p.dBody), 0, 1.0);
  }
}

TEST(LocalisationTest, RightSideAgentUsesMirroredLandmarks) {
  World w;
  w.wm.setSide(SIDE_RIGHT);
  ViewGenerator::Pose p = pose(20, -10, 180, 0);  // global frame
  for (int t = 1; t <= 2; t++) w.cycle(t, p);
  // Its own frame is the global one turned by 180 degrees.
  EXPECT_NEAR(w.wm.getAgentGlobalPosition().getX(), -20, 0.5);
  EXPECT_NEAR(w.wm.getAgentGlobalPosition().getY(), 10, 0.5);
  EXPECT_NEAR(VecPosition::normalizeAngle(w.wm.getAgentGlobalNeckAngle()), 0, 1.0);
}

TEST(LocalisationTest, RecoversAfterTeleport) {
  World w;
  ViewGenerator::Pose a = pose(-30, 10, 0, 0), b = pose(25, -15, -60, 20);
  for (int t = 1; t <= 3; t++) w.cycle(t, a);
  ASSERT_LT(w.positionError(a), 0.5);
  // The server moved the agent without a command the agent knows of: no candidate fits, the
  // filter rebuilds around the nearest flag and finds the new place at once.
  w.cycle(4, b);
  EXPECT_LT(w.positionError(b), 0.5);
  EXPECT_LT(w.neckError(b), 1.0);
  w.cycle(5, b);
  EXPECT_LT(w.positionError(b), 0.5);
}

TEST(LocalisationTest, NoFlagKeepsTheCandidatesAndTheLineAngle) {
  World w;
  ViewGenerator::Pose p = pose(-10, 0, 0, 0);
  for (int t = 1; t <= 2; t++) w.cycle(t, p);
  VecPosition posBefore = w.wm.getAgentGlobalPosition();
  // Only a line: the neck comes from it, the position stays where the candidates are.
  w.sense(3, p);
  w.see(3, "(see 3 ((l r) 62.5 -90))");
  EXPECT_EQ(w.wm.calculateAngleAgentWithPos(posBefore), UnknownAngleValue);
  EXPECT_NEAR(w.wm.getAgentGlobalNeckAngle(), 0, 1e-9);
  EXPECT_LT(w.wm.getAgentGlobalPosition().getDistanceTo(posBefore), 0.3);
}

TEST(LocalisationTest, RebuildPutsCandidatesOnAnArcAroundTheNearestFlag) {
  World w;
  // (f c) at 10 m straight ahead of a neck at 0: the agent is about (-10, 0). The candidates are
  // still all at (0, 0), on the flag itself.
  w.see(1, "(see 1 ((f c) 10 0))");
  w.wm.initParticlesAgent(VecPosition(40, 30));
  w.wm.initParticlesAgent(0.0);
  double dMin, dMax;
  WorldModel::getMinMaxDistQuantizeValue(10, &dMin, &dMax, 0.01, 0.1);
  for (int i = 0; i < iNrParticlesAgent; i++) {
    VecPosition p = w.wm.getParticleAgent(i);
    double d = p.getMagnitude();
    EXPECT_GE(d, dMin);
    EXPECT_LE(d, dMax);
    // Seen from the flag, the agent lies at 180 degrees, within one degree either way.
    EXPECT_LE(std::fabs(VecPosition::normalizeAngle(p.getDirection() - 180)), 1.0 + 1e-9);
  }
  EXPECT_EQ(w.wm.checkParticlesAgent(0.0) > 0, true);
}

TEST(LocalisationTest, PositionFromTwoFlags) {
  // (f c) at (0, 0) 5 m away, (f p r c) at (36, 0) sqrt(36^2 + 5^2) away: the agent is at
  // (0, 5) or (0, -5), told apart by which flag is seen further clockwise.
  struct Case {
    const char *strSee;
    double dY;
  };
  const Case cases[] = {
      {"(see 1 ((f c) 5 -90) ((f p r c) 36.3 -8))", 5},
      {"(see 1 ((f c) 5 90) ((f p r c) 36.3 8))", -5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strSee);
    World w;
    w.see(1, c.strSee);
    VecPosition pos = w.wm.calculatePosAgentWith2Flags(OBJECT_FLAG_C, OBJECT_FLAG_P_R_C);
    EXPECT_NEAR(pos.getX(), 0, 0.1);
    EXPECT_NEAR(pos.getY(), c.dY, 0.1);
  }
}

TEST(LocalisationTest, InconsistentLineFallsBackToClosedForm) {
  World w;
  ViewGenerator::Pose p = pose(-20, 5, 0, -30);
  std::string see = ViewGenerator::seeText(1, p, "normal");
  // The line claims the neck is 20 degrees off: no candidate fits every flag, not even after a
  // rebuild, so the pairs of flags place the agent and the flags give the neck.
  std::size_t i = see.find("((l t) ");
  ASSERT_NE(i, std::string::npos);
  see = see.substr(0, i) + "((l t) 78.3 50))";
  w.see(1, see);
  VecPosition pos, vel;
  AngDeg ang = 0;
  EXPECT_FALSE(w.wm.calculateStateAgent(&pos, &vel, &ang));
  EXPECT_LT(pos.getDistanceTo(VecPosition(-20, 5)), 0.5);
  EXPECT_NEAR(ang, -30, 1.0);
  // The filter restarts at the closed-form position: it never ends empty.
  for (int k = 0; k < iNrParticlesAgent; k++)
    EXPECT_EQ(w.wm.getParticleAgent(k).getDistanceTo(pos), 0.0);
}

TEST(LocalisationTest, TwoFlagsAtOnePlaceDoNotDivideByZero) {
  World w;
  w.see(1, "(see 1 ((f c) 10 0))");
  VecPosition pos = w.wm.calculatePosAgentWith2Flags(OBJECT_FLAG_C, OBJECT_FLAG_C);
  EXPECT_TRUE(std::isfinite(pos.getX()));
  EXPECT_TRUE(std::isfinite(pos.getY()));
}

TEST(LocalisationTest, AverageAndResampleOfTheSurvivors) {
  World w;
  VecPosition pts[3] = {VecPosition(0, 0), VecPosition(2, 0), VecPosition(1, 3)};
  VecPosition m = w.wm.averageParticles(pts, 3);
  EXPECT_NEAR(m.getX(), 1, 1e-12);
  EXPECT_NEAR(m.getY(), 1, 1e-12);
  EXPECT_EQ(w.wm.averageParticles(pts, 0).getX(), UnknownDoubleValue);
  // Nothing to copy from: the array is left as it is rather than read outside the survivors.
  w.wm.initParticlesAgent(VecPosition(4, 4));
  w.wm.resampleParticlesAgent(0);
  EXPECT_EQ(w.wm.getParticleAgent(99).getX(), 4);
}

TEST(LocalisationTest, RandomSourceRepeatsAfterReset) {
  Random::reset();
  double a[5];
  for (double &d : a) {
    d = Random::uniform();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
  Random::reset();
  for (double d : a) EXPECT_EQ(Random::uniform(), d);
}
