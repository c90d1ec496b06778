// Monitors: what the simulator sends them, form by form against what the real server sent to a
// monitor of each version, and that a monitor never holds the match up.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "SimHarness.h"

namespace {

const nlohmann::json &recorded() {
  static const nlohmann::json j = [] {
    std::ifstream in(std::string(TARVILO_FIXTURES_DIR) + "/server-v11/monitor/monitor.json");
    return nlohmann::json::parse(in);
  }();
  return j;
}

// The recorded datagrams of a version, without their NUL.
std::vector<std::string> recordedOf(int version) {
  std::vector<std::string> out;
  for (const auto &m : recorded().at(std::to_string(version))) {
    std::string s = m.get<std::string>();
    if (!s.empty() && s.back() == '\0') s.pop_back();
    out.push_back(s);
  }
  return out;
}

// The form of a message: its words and parentheses, every number (hexadecimal too) as '#'.
std::string form(const std::string &msg) {
  std::string out;
  std::size_t i = 0;
  while (i < msg.size()) {
    const char c = msg[i];
    if (c == '(' || c == ')') {
      out += c;
      ++i;
      continue;
    }
    if (c == ' ') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < msg.size() && msg[j] != ' ' && msg[j] != '(' && msg[j] != ')') ++j;
    const std::string word = msg.substr(i, j - i);
    char *end = nullptr;
    std::strtod(word.c_str(), &end);  // hexadecimal too
    const bool number = !word.empty() && *end == '\0' && std::isalpha(static_cast<unsigned char>(word[0])) == 0;
    out += number ? "#" : word;
    out += ' ';
    i = j;
  }
  return out;
}

// The keys of a parameter message, in order.
std::vector<std::string> keys(const std::string &msg) {
  std::vector<std::string> out;
  std::regex item(R"(\(([a-z_0-9]+) )");
  for (std::sregex_iterator it(msg.begin() + 1, msg.end(), item), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

// A show line's parts: its head up to the ball, then each object "((l 3) ...)".
std::vector<std::string> showParts(const std::string &show) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < show.size(); ++i) {
    if (show[i] == '(') {
      if (depth == 1 && show.compare(i, 2, "((") == 0) {
        parts.push_back(show.substr(start, i - start));
        start = i;
      }
      ++depth;
    } else if (show[i] == ')') {
      --depth;
    }
  }
  parts.push_back(show.substr(start));
  return parts;
}

bool startsWith(const std::string &s, const std::string &prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

struct MonitorCase {
  int version;
  bool kickOff;  // the monitor sends (dispstart) after its first shows
};

class MonitorVersionTest : public ::testing::TestWithParam<MonitorCase> {};

TEST_P(MonitorVersionTest, SendsWhatTheRealServerSendsFormByForm) {
  const MonitorCase c = GetParam();
  const std::vector<std::string> real = recordedOf(c.version);
  ASSERT_GE(real.size(), 21u);
  // As in the recording: the goalie and one more player of Tarvilo on the field, before the kick-off.
  SimHarness sim({});
  ASSERT_TRUE(sim.ok());
  TestClient goalie, second, monitor;
  ASSERT_EQ(goalie.init(sim.port(), "(init Tarvilo (version 11) (goalie))"), "(init l 1 before_kick_off)");
  ASSERT_EQ(second.init(sim.port(), "(init Tarvilo (version 11))"), "(init l 2 before_kick_off)");
  monitor.sendTo(sim.port(), "(dispinit version " + std::to_string(c.version) + ")");

  std::vector<std::string> ours;
  int from = 0;
  while (ours.size() < 25) {
    std::string m = monitor.recv(3000, &from);
    ASSERT_FALSE(m.empty()) << "the monitor's messages stopped after " << ours.size();
    ours.push_back(m);
  }
  EXPECT_NE(from, sim.port()) << "a monitor is served from a port of its own";

  // The opening: parameters and every player type with the real server's keys, in its order.
  ASSERT_TRUE(startsWith(ours[0], "(server_param "));
  EXPECT_EQ(keys(ours[0]), keys(real[0]));
  ASSERT_TRUE(startsWith(ours[1], "(player_param "));
  EXPECT_EQ(keys(ours[1]), keys(real[1]));
  for (int t = 0; t < 18; ++t) {
    SCOPED_TRACE(ours[2 + t].substr(0, 20));
    ASSERT_TRUE(startsWith(ours[2 + t], "(player_type (id " + std::to_string(t) + ")"));
    EXPECT_EQ(keys(ours[2 + t]), keys(real[2 + t]));
  }

  // Then a show line per step: the same form as the real server's, and where nothing differs
  // between the two matches (the players who are not on the field, the ball before the
  // kick-off, the teams and the score) the same text.
  for (std::size_t k = 20; k < ours.size(); ++k) {
    SCOPED_TRACE(ours[k].substr(0, 60));
    ASSERT_TRUE(startsWith(ours[k], "(show 0 (pm 1) (tm Tarvilo null 0 0) ((b) 0 0 0 0) "));
    EXPECT_EQ(form(ours[k]), form(real[20]));
    const std::vector<std::string> mine = showParts(ours[k]), theirs = showParts(real[20]);
    ASSERT_EQ(mine.size(), 1u + 1u + 22u);
    ASSERT_EQ(theirs.size(), mine.size());
    for (std::size_t p = 4; p < mine.size(); ++p) EXPECT_EQ(mine[p], theirs[p]);
  }

  if (!c.kickOff) return;
  // The monitor's kick-off: the player types given out at once, told on the board, and play
  // from the next step on, as the real server did.
  monitor.sendTo(from, "(dispstart)");
  std::string msg = monitor.waitFor("(msg ");
  auto change = std::find_if(real.begin(), real.end(), [](const std::string &m) { return startsWith(m, "(msg "); });
  ASSERT_NE(change, real.end());
  EXPECT_EQ(msg, *change);
  std::string next = monitor.waitFor("(show 1 ");
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(form(next), form(*(change + 1)));
  EXPECT_EQ(next.substr(0, 14), change[1].substr(0, 14)) << "(show 1 (pm 4)";
}

INSTANTIATE_TEST_SUITE_P(Versions, MonitorVersionTest,
                         ::testing::Values(MonitorCase{3, false}, MonitorCase{4, true}, MonitorCase{5, false}),
                         [](const ::testing::TestParamInfo<MonitorCase> &info) {
                           return "Version" + std::to_string(info.param.version);
                         });

TEST(MonitorTest, ByeEndsTheShowsAndOtherFormsGetNothing) {
  SimHarness sim({});
  ASSERT_TRUE(sim.ok());
  // Binary versions and broken forms: nothing comes back, and the player port still works.
  for (const char *init : {"(dispinit)", "(dispinit version 2)", "(dispinit version x)", "(dispinit version 4"}) {
    SCOPED_TRACE(init);
    TestClient bad;
    bad.sendTo(sim.port(), init);
    EXPECT_EQ(bad.recv(300), "");
  }
  TestClient monitor;
  monitor.sendTo(sim.port(), "(dispinit version 4)");
  int from = 0;
  ASSERT_TRUE(startsWith(monitor.recv(2000, &from), "(server_param "));
  ASSERT_FALSE(monitor.waitFor("(show ").empty());
  monitor.sendTo(from, "(dispbye)");
  // What was on its way may still come; then nothing.
  for (int k = 0; k < 5 && !monitor.recv(300).empty(); ++k) {
  }
  EXPECT_EQ(monitor.recv(500), "");
}

TEST(MonitorTest, AMonitorThatVanishesOrStopsReadingNeverHoldsTheMatchUp) {
  SimHarness sim({"--synch", "--no-noise", "--kick-off-now"});
  ASSERT_TRUE(sim.ok());
  TestClient a, b;
  ASSERT_EQ(a.init(sim.port(), "(init TeamA (version 11))"), "(init l 1 before_kick_off)");
  ASSERT_EQ(b.init(sim.port(), "(init TeamB (version 11))"), "(init r 1 before_kick_off)");
  a.untilThink();
  b.untilThink();
  // One monitor watches and then vanishes (its port closes); the other never reads a datagram.
  std::unique_ptr<TestClient> vanishing(new TestClient);
  TestClient deaf;
  vanishing->sendTo(sim.port(), "(dispinit version 5)");
  deaf.sendTo(sim.port(), "(dispinit version 3)");
  int lastTime = -1;
  for (int cycle = 0; cycle < 200; ++cycle) {
    if (cycle == 20) {
      ASSERT_FALSE(vanishing->waitFor("(show ").empty()) << "the monitor was watching";
      vanishing.reset();
    }
    a.send("(turn 10)(done)");
    std::vector<std::string> got = b.cycle("(turn 10)");
    std::vector<std::string> gotA = a.untilThink();
    const std::string sense = findMsg(got, "(sense_body ");
    ASSERT_FALSE(sense.empty()) << "cycle " << cycle << ": the match stopped";
    ASSERT_FALSE(findMsg(gotA, "(sense_body ").empty()) << "cycle " << cycle;
    const int time = std::atoi(sense.c_str() + 12);
    EXPECT_GE(time, lastTime) << "cycle " << cycle;
    lastTime = time;
  }
  EXPECT_GE(lastTime, 190) << "the clock ran on";
  sim.stop();
  // Every command took effect in its cycle, and the monitor that vanished was let go.
  for (int idx : {0, World::kTeamSize}) EXPECT_EQ(sim.server().traffic().counts(idx).iLate, 0) << idx;
  EXPECT_EQ(sim.server().monitorCount(), 1);
}
