// The parameter messages and the ways to change them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>

#include "HeteroType.h"
#include "Rng.h"
#include "Settings.h"

namespace {
// (key value) items of a parameter message, in order.
std::vector<std::pair<std::string, std::string>> items(const std::string &msg) {
  std::vector<std::pair<std::string, std::string>> out;
  // Matches (key value) where the value is either a quoted string without inner quotes or a run of
  // characters other than parentheses. The message's own head never matches, since its text runs
  // into the first '(' before any ')'.
  std::regex item(R"(\(([a-z_0-9]+) ((?:"[^"]*")|[^()]+)\))");
  for (std::sregex_iterator it(msg.begin(), msg.end(), item), end; it != end; ++it)
    out.emplace_back((*it)[1], (*it)[2]);
  return out;
}
}  // namespace

TEST(ParamsTest, ServerParamHasTheVersion11KeysInByteOrder) {
  Settings s;
  std::string msg = s.server().message();
  auto kv = items(msg);
  ASSERT_EQ(kv.size(), 168u);
  // Strictly increasing keys prove byte order and also that no key appears twice.
  for (std::size_t i = 1; i < kv.size(); ++i) EXPECT_LT(kv[i - 1].first, kv[i].first);
  std::map<std::string, std::string> m(kv.begin(), kv.end());
  EXPECT_EQ(m["maxmoment"], "180");
  EXPECT_EQ(m["ball_decay"], "0.94");
  EXPECT_EQ(m["synch_mode"], "0");
  EXPECT_EQ(m["game_log_dir"], "\"./\"");
  EXPECT_EQ(m["log_date_format"], "\"%Y%m%d%H%M%S-\"");
  EXPECT_EQ(m["port"], "6000");
  EXPECT_EQ(m["stamina_max"], "8000");
  EXPECT_EQ(m.count("max_tackle_power"), 0u) << "later-version keys stay out";
  EXPECT_LT(msg.size(), 4096u) << "fits the agent's receive buffer";
  EXPECT_EQ(items(s.player().message()).size(), 23u);
}

TEST(ParamsTest, TypeZeroRepeatsTheServerParameters) {
  Settings s;
  Rng rng(1);
  std::vector<HeteroType> types = generateTypes(s, rng);
  ASSERT_EQ(types.size(), 18u);
  EXPECT_EQ(types[0].message(),
            "(player_type (id 0)(player_speed_max 1.05)(stamina_inc_max 45)(player_decay 0.4)(inertia_moment 5)"
            "(dash_power_rate 0.006)(player_size 0.3)(kickable_margin 0.7)(kick_rand 0.1)(extra_stamina 50)"
            "(effort_max 1)(effort_min 0.6))");
  for (const HeteroType &t : types) {
    SCOPED_TRACE(t.id);
    // This is the steady speed under full dashes, where each push is matched by decay. For type 0
    // it is 100 × 0.006 × 1 / (1 − 0.4) = 1.0, between the 0.75 floor and its speed max of 1.05.
    double top = 100 * t.dashPowerRate * t.effortMax / (1 - t.playerDecay);
    EXPECT_GE(top, 0.75 - 1e-9);
    EXPECT_LE(top, t.playerSpeedMax + 1e-9);
    EXPECT_GE(t.playerDecay, 0.3 - 1e-12);
    EXPECT_LE(t.playerDecay, 0.5 + 1e-12);
    // Inertia moment moves with decay at 25 per unit, so decay 0.4 gives exactly 5, as in type 0.
    EXPECT_NEAR(t.inertiaMoment, 5 + (t.playerDecay - 0.4) * 25, 1e-9);
    // Kick randomness rises one-for-one with kickable margin: margin 0.7 gives 0.1.
    EXPECT_NEAR(t.kickRand, 0.1 + (t.kickableMargin - 0.7), 1e-9);
  }
}

TEST(ParamsTest, OverridesFromCommandLineFormsAndFile) {
  Settings s;
  // Three accepted forms: key=value, a key prefixed with server:: whose value is written as true,
  // and key and value split by a space.
  EXPECT_TRUE(s.apply("stamina_max=4000"));
  EXPECT_TRUE(s.apply("server::synch_mode=true"));
  EXPECT_TRUE(s.apply("player_types 18"));
  EXPECT_EQ(s.staminaMax, 4000);
  EXPECT_TRUE(s.synchMode);
  EXPECT_EQ(s.playerTypes, 18);
  struct Bad { const char *text; };
  // Rejected: an unknown key, 1.5 for half_time, 2 for synch_mode (which took true above), a word
  // for a number, a key with no value, and a quoted string with a quote inside.
  const Bad bad[] = {{"no_such_key=1"}, {"half_time=1.5"}, {"synch_mode=2"}, {"ball_decay=fast"}, {"ball_decay"},
                     {"game_log_dir=\"a\"b\""}};
  for (const Bad &b : bad) EXPECT_FALSE(s.apply(b.text)) << b.text;
  EXPECT_EQ(s.staminaMax, 4000) << "a rejected value changes nothing";

  std::string path = ::testing::TempDir() + "sim_params_" + std::to_string(::getpid()) + ".conf";
  // The file mixes a '#' comment line, a 'key: value' line, a blank line and 'key value' with a
  // trailing comment, and all of them are accepted.
  std::ofstream(path) << "# old-style settings\nplayer_speed_max: 1.2\n\nhear_max 2  # comment\n";
  EXPECT_TRUE(s.loadFile(path));
  EXPECT_EQ(s.playerSpeedMax, 1.2);
  EXPECT_EQ(s.hearMax, 2);
  EXPECT_NE(s.server().message().find("(hear_max 2)"), std::string::npos);
  std::ofstream(path) << "hear_max 3\nwhat 1\n";
  // A file holding an unknown key makes loadFile fail.
  EXPECT_FALSE(s.loadFile(path));
  std::remove(path.c_str());
}

TEST(ParamsTest, HugeIntegersStayInRange) {
  Settings s;
  EXPECT_TRUE(s.apply("half_time=5000000000"));
  // Integers past the 32-bit range are accepted and brought into range rather than refused; a
  // negative step ends up as 1.
  EXPECT_TRUE(s.apply("simulator_step=-5000000000"));
  EXPECT_EQ(s.simulatorStep, 1) << "steps stay usable";
  // 4294967295, the largest unsigned 32-bit value, must come back unchanged in the player
  // parameters.
  EXPECT_TRUE(s.apply("random_seed=4294967295"));
  EXPECT_NE(s.player().message().find("(random_seed 4294967295)"), std::string::npos);
}
