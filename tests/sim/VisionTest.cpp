// see contents: object order, quantisation, identity loss and lines, against the protocol's formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "SimCore.h"

namespace {

// The reported distance, written out from the protocol: Q(exp(Q(ln(d + 1e-10), qs)), 0.1).
double reported(double d, double qs) {
  auto q = [](double v, double s) { return s * std::rint(v / s); };
  return q(std::exp(q(std::log(d + 1e-10), qs)), 0.1);
}

// Splits "(see T (a) (b) ...)" into its objects' texts.
std::vector<std::string> objects(const std::string &see) {
  std::vector<std::string> out;
  int depth = 0;
  std::string cur;
  for (std::size_t i = 1; i + 1 < see.size(); ++i) {
    char c = see[i];
    if (c == '(') ++depth;
    if (depth > 0) cur += c;
    if (c == ')' && --depth == 0) {
      out.push_back(cur);
      cur.clear();
    }
  }
  return out;
}

std::string find(const std::vector<std::string> &objs, const std::string &name) {
  for (const std::string &o : objs)
    if (o.compare(1, name.size(), name) == 0) return o;
  return "";
}

std::string see(SimCore &sim, const Player &p) {
  std::string out;
  sim.vision.see(p, &out);
  return out;
}

}  // namespace

// The protocol's worked example: observer at (-20, 5), head -30, standing still.
TEST(VisionTest, WorkedExampleFromTheProtocol) {
  SimCore sim;
  sim.world.time = 57;
  for (int u = 1; u <= 7; ++u) sim.add(0, u, -50, 30 - u, 180);     // team-mates out of sight
  for (int u = 1; u <= 10; ++u) sim.add(1, u, -50, -30 + u, 180);   // opponents out of sight
  Player &me = sim.world.players[World::index(0, 1)];
  me.pos = Vec2(-20, 5);
  me.dBody = 0;
  me.dNeck = -30;
  sim.world.ball.pos = Vec2(-12, 1);
  sim.world.ball.vel = Vec2(0.8, -0.3);
  Player &mate = sim.world.players[World::index(0, 7)];
  mate.pos = Vec2(-8, -3);
  mate.dBody = 20;
  mate.dNeck = 10;
  mate.vel = Vec2(0.39, 0.043);  // the example leaves it out; this one gives its change values
  Player &opp9 = sim.world.players[World::index(1, 9)];
  opp9.pos = Vec2(5, -9);
  opp9.dBody = -180;
  // 42.5 m away along the line of sight
  sim.world.players[World::index(1, 10)].pos = me.pos + Vec2::polar(42.5, -27);

  std::string expected =
      "(see 57 ((f c) 20.7 16 0 0) ((f c t) 43.8 -33) ((f r t) 82.3 2) ((f g r b) 72.2 32) ((g r) 73 26) "
      "((f g r t) 73.7 21) ((f p r c) 56.3 25) ((f p r t) 61.6 6) ((f t 0) 48.4 -36) ((f t r 10) 53.5 -26) "
      "((f t r 20) 59.7 -18) ((f t r 30) 66.7 -11) ((f t r 40) 74.4 -6) ((f t r 50) 82.3 -2) ((f r 0) 77.5 26) "
      "((f r t 10) 79 19) ((f r t 20) 81.5 12) ((f r t 30) 84.8 6) ((f r b 10) 77.5 34) ((f r b 20) 79 41) "
      "((b) 9 3 0.9 0.6) ((p \"TeamA\" 7) 14.9 -4 0.298 1 50 60) ((p \"TeamB\" 9) 30 1 0 -0.2 -150 -150) "
      "((p \"TeamB\") 40.4 3) ((l t) 78.3 30))";
  std::vector<std::string> want = objects(expected);
  std::vector<std::string> got = objects(see(sim, me));
  // Three entries lie in the random zones; each may come in its shorter form.
  const std::vector<std::pair<std::string, std::string>> alternatives = {
      {"((f c) 20.7 16 0 0)", "((f c) 20.7 16)"},
      {"((p \"TeamB\" 9) 30 1 0 -0.2 -150 -150)", "((p \"TeamB\") 30 1)"},
      {"((p \"TeamB\") 40.4 3)", "((p) 40.4 3)"},
  };
  ASSERT_EQ(got.size(), want.size()) << see(sim, me);
  for (std::size_t i = 0; i < want.size(); ++i) {
    bool ok = got[i] == want[i];
    for (const auto &alt : alternatives)
      if (want[i] == alt.first && got[i] == alt.second) ok = true;
    EXPECT_TRUE(ok) << "object " << i << ": got " << got[i] << ", expected " << want[i];
  }
}

TEST(VisionTest, DistancesFollowTheQuantisationFormulas) {
  SimCore sim;
  Player &me = sim.add(0, 1, -7, 0, 0);  // (f c) exactly 7 m ahead
  sim.world.ball.pos = Vec2(-7, 7);      // ball 7 m away at +90: outside the cone
  me.dNeck = 30;
  std::vector<std::string> objs = objects(see(sim, me));
  EXPECT_EQ(find(objs, "(f c)"), "((f c) 7 -30 0 0)") << "a flag at 7.0 m reads 7";
  EXPECT_EQ(find(objs, "(b)"), "") << "60 degrees off the head is outside the cone";
  me.dNeck = 60;
  objs = objects(see(sim, me));
  EXPECT_EQ(find(objs, "(b)"), "((b) 6.7 30 0 0)") << "the ball at 7.0 m reads 6.7";

  // A sweep of distances for flags (0.01 log step) and the ball (0.1 log step).
  for (double d = 0.5; d < 100.0; d *= 1.37) {
    SCOPED_TRACE(d);
    SimCore s2;
    Player &p = s2.add(0, 1, -d, 0, 0);
    s2.world.ball.pos = Vec2(-d, 0) + Vec2::polar(d, 10);
    std::vector<std::string> o = objects(see(s2, p));
    std::ostringstream flag, ball;
    flag << "((f c) " << reported(d, 0.01) << " 0";
    ball << "((b) " << reported(d, 0.1) << " 10";
    EXPECT_EQ(find(o, "(f c)").compare(0, flag.str().size(), flag.str()), 0) << find(o, "(f c)");
    EXPECT_EQ(find(o, "(b)").compare(0, ball.str().size(), ball.str()), 0) << find(o, "(b)");
  }
}

TEST(VisionTest, PlayersLoseTheirIdentityWithDistance) {
  SimCore sim;
  Player &me = sim.add(0, 1, -50, 0, 0);
  sim.add(1, 1, -5, 0, 180);    // 45 m: never a number
  sim.add(1, 2, 15, 2, 180);    // 65 m: never a team
  sim.add(1, 3, -52, 0, 0);     // 2 m behind: felt, not seen
  int teamOnly = 0, anonymous45 = 0;
  for (int i = 0; i < 200; ++i) {
    std::vector<std::string> objs = objects(see(sim, me));
    std::string p45 = objs[objs.size() - 4];
    std::string p65 = objs[objs.size() - 3];
    std::string behind = objs[objs.size() - 2];
    if (p45.compare(0, 13, "((p \"TeamB\") ") == 0) ++teamOnly;
    else if (p45.compare(0, 5, "((p) ") == 0) ++anonymous45;
    else ADD_FAILURE() << p45;
    EXPECT_EQ(p65.compare(0, 5, "((p) "), 0) << p65;
    EXPECT_EQ(behind, "((P) 2 180)");
  }
  EXPECT_GT(teamOnly, 120);      // 0.75 of the draws
  EXPECT_GT(anonymous45, 20);    // 0.25 of the draws
}

TEST(VisionTest, LowQualityHasDirectionsOnly) {
  SimCore sim;
  Player &me = sim.add(0, 1, -10, 0, 0);
  sim.add(0, 2, -5, 1, 0);
  sim.world.ball.pos = Vec2(-8, 0);
  me.bHighQuality = false;
  std::string s = see(sim, me);
  for (const std::string &o : objects(s)) {
    std::size_t close = o.find(')');
    std::string values = o.substr(close + 1, o.size() - close - 2);
    std::istringstream in(values);
    std::vector<std::string> v;
    std::string t;
    while (in >> t) v.push_back(t);
    EXPECT_EQ(v.size(), 1u) << o;
  }
  EXPECT_NE(s.find("((p \"TeamA\" 2) 11)"), std::string::npos) << s;
}

TEST(VisionTest, ViewWidthSetsTheConeAndTheRate) {
  struct Case { ViewWidth width; bool high; double cone; int interval; };
  const Case cases[] = {
      {VIEW_NARROW, true, 45, 2}, {VIEW_NORMAL, true, 90, 4}, {VIEW_WIDE, true, 180, 8},
      {VIEW_NARROW, false, 45, 1}, {VIEW_NORMAL, false, 90, 2}, {VIEW_WIDE, false, 180, 4},
  };
  SimCore sim;
  for (const Case &c : cases) {
    Player &p = sim.add(0, 1, 0, 0, 0);
    p.viewWidth = c.width;
    p.bHighQuality = c.high;
    EXPECT_EQ(sim.vision.coneWidth(p), c.cone);
    EXPECT_EQ(Vision::interval(p), c.interval);
  }
}

TEST(VisionTest, AtMostOneLineInsideTheFieldAndTwoOutside) {
  SimCore sim;
  Player &me = sim.add(0, 1, -50, -32, -135);  // inside, looking into the corner
  me.viewWidth = VIEW_WIDE;
  std::vector<std::string> objs = objects(see(sim, me));
  int lines = 0;
  for (const std::string &o : objs) lines += o.compare(0, 3, "((l") == 0;
  EXPECT_EQ(lines, 1);
  me.pos = Vec2(-54, -36);  // outside both lines near the corner, looking back in
  me.dBody = 45;
  objs = objects(see(sim, me));
  lines = 0;
  for (const std::string &o : objs) lines += o.compare(0, 3, "((l") == 0;
  EXPECT_EQ(lines, 2);
}

TEST(VisionTest, TacklingAndPointingPlayersAreMarked) {
  SimCore sim;
  Player &me = sim.add(0, 1, -10, 0, 0);
  Player &other = sim.add(1, 1, -5, 0, 180);
  other.iTackleCycles = 5;
  other.iArmExpires = 10;
  other.posPointTo = Vec2(-5, -10);
  std::vector<std::string> objs = objects(see(sim, me));
  // pointing straight "up" (-90) seen from a head at 0; no noise in this run
  EXPECT_EQ(find(objs, "(p \"TeamB\" 1)"), "((p \"TeamB\" 1) 5 0 0 0 180 180 -90 t)");
}
