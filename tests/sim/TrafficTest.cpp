// Per player timing figures: which cycles a player could answer, which it answered, and which it
// lost because its command came after the step.
#include <sstream>
#include <string>
#include <vector>

#include "SimHarness.h"
#include "Traffic.h"

namespace {
using Clock = Traffic::Clock;
using std::chrono::milliseconds;

World worldWithOnePlayer() {
  World w;
  w.players[0].bUsed = w.players[0].bConnected = true;
  w.players[0].iUnum = 1;
  w.teamName[0] = "Tarvilo";
  return w;
}
}  // namespace

// Each cycle lists, in time order, "sN" for a visual message sent to the player and "cN" for a
// command datagram of the player taking effect, N milliseconds after the step.
TEST(TrafficTest, LateCyclesFromArrivalTimes) {
  struct Case {
    const char *name;
    std::vector<const char *> cycles;
    int late;
  };
  const Case cases[] = {
      {"on time every cycle", {"c70", "s50 c52", "s0 c2", "c70"}, 0},
      {"late; the agent holds its next command back", {"c70", "c70", "", "c5", "c70"}, 1},
      {"late; the next cycle's command follows", {"c70", "", "c3 c70", "c70"}, 1},
      {"late past a visual message due later", {"c70", "", "c20 s50", "c70"}, 1},
      {"late every other cycle", {"c70", "", "c5", "", "c5", "", "c5"}, 3},
      {"silent, then a quick answer to a visual message", {"c70", "", "s0 c2", "c70"}, 0},
      {"silent, then an answer in the second half", {"c70", "", "c60", "c70"}, 0},
      {"never played before", {"", "", "c5", "c70"}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const World w = worldWithOnePlayer();
    Traffic traffic(100);
    Clock::time_point t;
    for (const char *cycle : c.cycles) {
      traffic.step(w, false, t);
      std::istringstream events(cycle);
      for (std::string e; events >> e;) {
        const Clock::time_point at = t + milliseconds(std::stoi(e.substr(1)));
        if (e[0] == 's')
          traffic.seeSent(0, true, at);
        else
          traffic.delivered(0, at);
      }
      t += milliseconds(100);
    }
    traffic.step(w, false, t);
    EXPECT_EQ(traffic.counts(0).iLate, c.late);
  }
}

TEST(TrafficTest, OnlyCyclesWhoseMessagesArrivedCountAsOnesThePlayerCouldAnswer) {
  struct Case {
    const char *name;
    bool synch, sense, think, command;
    int informed, answered, acted;
  };
  const Case cases[] = {
      {"real time, a command", false, true, false, true, 1, 1, 1},
      {"real time, its body sense lost", false, false, false, true, 0, 0, 0},
      {"synchronous, only (done)", true, true, true, false, 1, 1, 0},
      {"synchronous, its think lost", true, true, false, false, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const World w = worldWithOnePlayer();
    Traffic traffic;
    traffic.step(w, c.synch, Clock::time_point());
    traffic.senseBodySent(0, c.sense);
    if (c.synch) traffic.thinkSent(0, c.think);
    traffic.arrived(0, c.command);
    traffic.step(w, c.synch, Clock::time_point() + milliseconds(100));
    EXPECT_EQ(traffic.counts(0).iInformed, c.informed);
    EXPECT_EQ(traffic.counts(0).iAnswered, c.answered);
    EXPECT_EQ(traffic.counts(0).iActed, c.acted);
  }
}

// Over the wire: a (done) sent before the cycle's command lets the simulator step first, so the
// command lands in the next cycle, after one of its own.
TEST(TrafficTest, ACommandAfterTheStepIsALateCycleInTheSummary) {
  const std::string log = ::testing::TempDir() + "traffic_" + std::to_string(::getpid()) + ".jsonl";
  {
    SimHarness sim({"--synch", "--play-on", "--game-log", log});
    ASSERT_TRUE(sim.ok());
    TestClient c;
    ASSERT_FALSE(c.init(sim.port(), "(init Slow (version 11))").empty());
    for (int i = 0; i < 12; ++i) {
      if (i == 5) {
        c.send("(done)");
        c.send("(turn 5)");
        c.untilThink();
      } else if (i == 8) {
        c.cycle();  // silent, and nothing comes after: not late
      } else {
        c.cycle("(turn 5)");
      }
    }
  }
  std::ifstream in(log);
  std::string summary;
  for (std::string line; std::getline(in, line);) summary = line;
  std::remove(log.c_str());
  EXPECT_NE(summary.find("\"unum\":1,\"informed\":"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\"late\":1,"), std::string::npos) << summary;
}
