// The game log: what a line holds, how client text is kept safe, and the closing summary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "GameLog.h"
#include "SimHarness.h"

TEST(GameLogTest, ClientTextStaysOneSafeJsonString) {
  struct Case { std::string in; const char *out; };
  // The embedded-NUL row builds its string with an explicit length of 6, so the NUL and the 'z'
  // after it are kept.
  const Case cases[] = {
      {"(say \"hi\")", "\"(say \\\"hi\\\")\""},
      {"a\\b", "\"a\\\\b\""},
      {std::string("x\n\ty\0z", 6), "\"x\\u000a\\u0009y\\u0000z\""},
      {"\xc3\xa9", "\"\\u00c3\\u00a9\""},                  // bytes above ASCII: no broken UTF-8
      {"</script>", "\"\\u003c/script>\""},                // harmless inside an HTML page
  };
  for (const Case &c : cases) {
    std::string out;
    GameLog::appendString(out, c.in.data(), c.in.size());
    EXPECT_EQ(out, c.out);
  }
}

// A one-player game with a single half. The log must hold one JSON line per step plus a closing
// summary, which is compared exactly up to its ball_size field.
TEST(GameLogTest, OneLinePerStepWithTheCyclesCommandsAndASummary) {
  // The process id in the name keeps parallel runs from writing the same file.
  std::string path = ::testing::TempDir() + "gamelog_" + std::to_string(::getpid()) + ".jsonl";
  {
    // Declared in an inner scope so the harness is destroyed before the log is read back below.
    SimHarness sim({"--synch", "--no-noise", "--kick-off-now", "--half-time", "1", "--param", "nr_normal_halfs=1",
                    "--game-log", path},
                   "0 player l 1 -10 0 0 0 0\n");
    ASSERT_TRUE(sim.ok());
    TestClient c;
    ASSERT_EQ(c.init(sim.port(), "(init Tarvilo (version 11))"), "(init l 1 before_kick_off)");
    bool over = false;
    // Only the fourth cycle carries a real command, which is why the summary expects acted to be
    // 1. The loop stops once the referee announces time_over.
    for (int i = 0; i < 30 && !over; ++i)
      for (const std::string &m : c.cycle(i == 3 ? "(turn 10)" : ""))
        over = over || m.find("referee time_over") != std::string::npos;
    EXPECT_TRUE(over);
  }
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The file is removed before the assertions, so a failed check does not leave it behind.
  std::remove(path.c_str());
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines.back().substr(0, lines.back().find(",\"ball_size\":")),
            "{\"result\":\"Tarvilo 0 - 0 (none)\",\"left\":\"Tarvilo\",\"right\":\"\",\"score\":[0,0],\"cycles\":10,"
            "\"registered\":[1,0],\"complete\":true,\"players\":[{\"side\":\"l\",\"unum\":1,\"informed\":10,"
            "\"answered\":10,\"acted\":1,\"late\":0,\"lost_to\":0,\"lost_from\":0}]");
  // The types' reach closes it, for a reader that judges kicks.
  EXPECT_NE(lines.back().find(",\"ball_size\":0.085,\"types\":[{\"id\":0,\"player_size\":0.300000,"
                              "\"kickable_margin\":0.700000},{\"id\":1,"),
            std::string::npos);
  // The summary is the last line, so the final step is the one before it.
  const std::string &last = lines[lines.size() - 2];
  EXPECT_NE(last.find("\"cycle\":10,\"mode\":\"time_over\""), std::string::npos) << last;
  bool turnSeen = false;
  // The step holding the turn must show the player still at its start pose, unturned and with full
  // stamina: the line records the state the command arrived in, not its effect.
  for (const std::string &l : lines) {
    if (l.find("\"cmds\":[\"(turn 10)(done)\"]") == std::string::npos) continue;
    turnSeen = true;
    EXPECT_NE(l.find("{\"side\":\"l\",\"unum\":1,\"type\":0,\"x\":-10.00,\"y\":0.00,\"vx\":0.000,\"vy\":0.000,\"body\":0.0,"
                     "\"neck\":0.0,\"stamina\":8000,"),
              std::string::npos)
        << "the line shows the state the command was sent in: " << l;
  }
  EXPECT_TRUE(turnSeen);
  EXPECT_NE(lines[0].find("\"ball\":{\"x\":0.000,\"y\":0.000,\"vx\":0.000,\"vy\":0.000}"), std::string::npos) << lines[0];
}
