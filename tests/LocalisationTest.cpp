#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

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
  void sense(int t, const ViewGenerator::Pose &pose, const char *strWidth = "normal",
             const ViewGenerator::Counters &c = ViewGenerator::Counters()) {
    wm.setLastSenseMessage(ViewGenerator::senseText(t, pose, strWidth, c).c_str());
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

  std::vector<VecPosition> candidates() const {
    std::vector<VecPosition> v;
    for (int i = 0; i < iNrParticlesAgent; i++) v.push_back(wm.getParticleAgent(i));
    return v;
  }
  // Whether the candidates are some of the earlier ones, all moved by one shift (the agent's
  // motion): what survivors of a check look like, and what a rebuild or a restart never does.
  bool keptFrom(const std::vector<VecPosition> &before) const {
    std::vector<VecPosition> now = candidates();
    for (const VecPosition &b : before) {
      VecPosition shift = now[0] - b;
      bool bAll = true;
      for (std::size_t i = 1; i < now.size() && bAll; i++) {
        bAll = false;
        for (const VecPosition &c : before)
          if ((now[i] - shift).getDistanceTo(c) < 1e-9) bAll = true;
      }
      if (bAll) return true;
    }
    return false;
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

// Agents that share a process (the scenario tests) each run on threads of their own: each draws
// the whole sequence from its start, however the threads interleave, so a scenario plays the same
// way every time.
TEST(LocalisationTest, EachThreadDrawsItsOwnSequence) {
  Random::reset();
  std::vector<double> want(2000);
  for (double &d : want) d = Random::uniform();
  std::vector<double> got[4];
  std::vector<std::thread> threads;
  for (std::vector<double> &v : got)
    threads.emplace_back([&v] {
      for (int i = 0; i < 2000; i++) {
        v.push_back(Random::uniform());
        if (i % 100 == 0) std::this_thread::yield();
      }
    });
  for (std::thread &t : threads) t.join();
  for (const std::vector<double> &v : got) EXPECT_EQ(v, want);
}

// ------------------------------------------------------------------------- the filter at work

TEST(LocalisationTest, CandidateFitsAFlagWithinItsDistanceBoundsAndOneDegree) {
  // (f c t), at (0, -34), seen with the neck at 41 degrees: from a fitting candidate the flag
  // lies in the global direction 24 (-17 + 41), within the distance bounds of the report.
  const AngDeg angNeck = 41;
  double dMin, dMax, dMinOn, dMaxOn;
  WorldModel::getMinMaxDistQuantizeValue(23.4, &dMin, &dMax, 0.01, 0.1);
  WorldModel::getMinMaxDistQuantizeValue(0, &dMinOn, &dMaxOn, 0.01, 0.1);
  const double e = 1e-6;
  struct Case {
    const char *strSee;
    double dDist;   // from the candidate to the flag
    AngDeg angOff;  // off the reported direction
    bool bFits;
  };
  const char *strSeen = "(see 1 ((f c t) 23.4 -17))";
  // Standing on the flag: distance 0, and a direction the server took from a null vector.
  const char *strOn = "(see 1 ((f c t) 0 -41))";
  const Case cases[] = {
      {strSeen, (dMin + dMax) / 2, 0, true},
      {strSeen, dMin + e, 0, true},
      {strSeen, dMin - e, 0, false},
      {strSeen, dMax - e, 0, true},
      {strSeen, dMax + e, 0, false},
      {strSeen, (dMin + dMax) / 2, 0.99, true},
      {strSeen, (dMin + dMax) / 2, -0.99, true},
      {strSeen, (dMin + dMax) / 2, 1.01, false},
      {strSeen, (dMin + dMax) / 2, -1.01, false},
      {strOn, 0, 0, true},
      {strOn, dMaxOn / 2, 137, true},  // the reported direction means nothing on the flag
      {strOn, dMaxOn - e, -75, true},
      {strOn, dMaxOn + e, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.strSee << " at " << c.dDist << " off " << c.angOff);
    World w;
    w.see(1, c.strSee);
    AngDeg angToFlag = w.wm.getRelativeAngle(OBJECT_FLAG_C_T) + angNeck + c.angOff;
    w.wm.initParticlesAgent(VecPosition(0, -34) -
                            VecPosition::getVecPositionFromPolar(c.dDist, angToFlag));
    EXPECT_EQ(w.wm.checkParticlesAgent(angNeck), c.bFits ? iNrParticlesAgent : 0);
  }
}

TEST(LocalisationTest, AgentMovedOntoAFlagStaysThereThroughTheFilter) {
  // A move puts every candidate on the target; the flag under the agent's feet is seen at
  // distance 0 and must not throw them all away for a rebuild around it.
  struct Case {
    ViewGenerator::Pose p;
    const char *strWidth;
  };
  const Case cases[] = {
      {pose(0, 0, 30, -12), "normal"},        // (f c), the kick-off spot
      {pose(36, -20.16, -20, 13), "narrow"},  // (f p r t)
      {pose(-36, 20.16, 95, -15), "wide"},    // (f p l b), its direction far off the neck's
      {pose(-20, -39, 25, 10), "normal"},     // (f t l 20), outside the field
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(ViewGenerator::seeText(1, c.p, c.strWidth));
    World w;
    w.sense(0, c.p, c.strWidth);
    w.wm.updateAll();
    SoccerCommand move(CMD_MOVE, c.p.dX, c.p.dY);
    w.wm.processQueuedCommands(&move, 1);
    ViewGenerator::Counters moved;
    moved.iMove = 1;
    for (int t = 1; t <= 3; t++) {
      w.sense(t, c.p, c.strWidth, moved);
      w.see(t, ViewGenerator::seeText(t, c.p, c.strWidth));
      EXPECT_LT(w.positionError(c.p), 1e-9) << "cycle " << t;
      EXPECT_LT(w.neckError(c.p), 1.0) << "cycle " << t;
      for (int i = 0; i < iNrParticlesAgent; i++)
        ASSERT_LT(w.wm.getParticleAgent(i).getDistanceTo(VecPosition(c.p.dX, c.p.dY)), 1e-9);
    }
  }
}

TEST(LocalisationTest, RunningAgentKeepsItsCandidatesFromViewToView) {
  // The agent runs straight on at a steady pace, a visual message every cycle. The candidates
  // of one view, moved with the motion the body sense reports, must carry the next one: a
  // rebuild now and then is the filter's way out of a thin cloud, but a rebuild in most views
  // means the motion was applied wrongly, and the error still looks fine because the rebuild
  // finds the place again.
  struct Case {
    ViewGenerator::Pose p;  // the start
    AngDeg angRun;          // direction of the run, the body's
    double dStep;           // metres per cycle once running
    const char *strWidth;
  };
  const Case cases[] = {
      {pose(-30, -12, 37, -23), 37, 1.0, "normal"},
      {pose(-30, -12, 37, -23), 37, 1.0, "wide"},
      {pose(20, 15, -140, 60), -140, 0.8, "normal"},
      {pose(-40, 25, -17, 85), -17, 0.6, "narrow"},  // looking sideways
      {pose(10, -5, 100, -45), 100, 1.0, "normal"},
      {pose(-8, 3, 63, 12), 63, 1.05, "normal"},
  };
  const int iCycles = 30;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.p.dX << "," << c.p.dY << " towards " << c.angRun
                                    << " " << c.strWidth);
    World w;
    ViewGenerator::Pose p = c.p;
    VecPosition step = VecPosition::getVecPositionFromPolar(c.dStep, c.angRun);
    int iKept = 0;
    for (int t = 1; t <= iCycles; t++) {
      // Two views standing to settle, then running; the server reports the decayed speed.
      if (t > 2) {
        p.dX += step.getX();
        p.dY += step.getY();
        p.dVelX = step.getX() * w.ss.getPlayerDecay();
        p.dVelY = step.getY() * w.ss.getPlayerDecay();
      }
      w.sense(t, p, c.strWidth);
      std::vector<VecPosition> before = w.candidates();
      w.see(t, ViewGenerator::seeText(t, p, c.strWidth));
      if (t > 3 && w.keptFrom(before)) iKept++;
      EXPECT_LT(w.positionError(p), 0.5) << "cycle " << t;
      EXPECT_LT(w.neckError(p), 1.0) << "cycle " << t;
    }
    EXPECT_GE(iKept, (iCycles - 3) * 2 / 3);
  }
}

TEST(LocalisationTest, ClosedFormPlacesEveryGeneratedView) {
  // The pairs of flags blended by their variances, over poses all over the field: the blend
  // leans on the well-measured pairs, so no pair with a poor angle between its flags pulls the
  // estimate away. (A narrow view shows too few flags for such a promise.)
  int iViews = 0;
  double dSum = 0;
  for (double x = -50.3; x < 52; x += 14.1)
    for (double y = -32.2; y < 34; y += 12.7)
      for (AngDeg angBody = -163; angBody < 180; angBody += 67) {
        ViewGenerator::Pose p = pose(x, y, angBody, std::fmod(angBody + x, 90.0));
        for (const char *strWidth : {"normal", "wide"}) {
          std::string see = ViewGenerator::seeText(1, p, strWidth);
          int iFlags = 0;  // named flags and goals
          for (std::size_t i = see.find(" ((f "); i != std::string::npos;
               i = see.find(" ((f ", i + 1))
            iFlags++;
          for (std::size_t i = see.find(" ((g "); i != std::string::npos;
               i = see.find(" ((g ", i + 1))
            iFlags++;
          if (iFlags < 2) continue;
          SCOPED_TRACE(see);
          World w;
          w.sense(1, p, strWidth);
          w.see(1, see);
          VecPosition pos, vel;
          AngDeg ang = 0;
          w.wm.calculateStateAgent2(&pos, &vel, &ang);
          double dError = pos.getDistanceTo(VecPosition(p.dX, p.dY));
          EXPECT_LT(dError, 1.0);
          dSum += dError;
          iViews++;
        }
      }
  ASSERT_GT(iViews, 300);
  EXPECT_LT(dSum / iViews, 0.15);
}
