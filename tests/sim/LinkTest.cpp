// The lossy, slow link between the simulator and its players: how much it loses and holds back,
// that runs repeat, and that a synchronous match goes on through lost (think) and (done).
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Link.h"
#include "SimHarness.h"

namespace {
using Clock = Link::Clock;
using std::chrono::milliseconds;

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

TEST(LinkTest, LossAndDelayFollowTheSettingsKeepOrderAndRepeat) {
  struct Case {
    double drop;
    int delayMs;
  };
  const Case cases[] = {{0.0, 0}, {0.1, 0}, {0.5, 20}, {1.0, 0}, {0.0, 30}};
  const int kDatagrams = 20000;
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "drop " << c.drop << ", delay " << c.delayMs);
    Link link, same, other;
    link.configure(c.drop, c.delayMs, 7);
    same.configure(c.drop, c.delayMs, 7);
    other.configure(c.drop, c.delayMs, 8);
    const Clock::time_point t0;
    Clock::time_point now = t0, lastDue = t0;
    int lost = 0, differs = 0, spaced = 0;
    double spacedDelaySum = 0.0;
    for (int k = 0; k < kDatagrams; ++k) {
      // First a datagram a millisecond, so that with a delay later ones often come due before
      // earlier ones would and must wait for them; then far apart, where nothing waits.
      const bool bSpaced = k >= kDatagrams / 2;
      now += milliseconds(bSpaced ? 2 * c.delayMs + 1 : 1);
      Clock::time_point due, dueSame, dueOther;
      const bool passed = link.pass(3, Link::FROM_PLAYER, now, &due);
      ASSERT_EQ(same.pass(3, Link::FROM_PLAYER, now, &dueSame), passed) << "datagram " << k;
      if (passed) {
        ASSERT_EQ(dueSame, due);
      }
      differs += other.pass(3, Link::FROM_PLAYER, now, &dueOther) != passed;
      if (!passed) {
        ++lost;
        continue;
      }
      ASSERT_GE(due, lastDue) << "overtook an earlier datagram";
      const double held = msBetween(now, due);
      ASSERT_GE(held, 0.5 * c.delayMs - 1e-6);
      if (due != lastDue) {
        ASSERT_LE(held, 1.5 * c.delayMs + 1e-6);
      }
      if (bSpaced) {
        ++spaced;
        spacedDelaySum += held;
      }
      lastDue = due;
    }
    EXPECT_NEAR(static_cast<double>(lost) / kDatagrams, c.drop, 0.015);
    if (c.drop > 0.0 && c.drop < 1.0) {
      EXPECT_GT(differs, 0) << "another seed, other fates";
    }
    if (spaced > 0) {
      EXPECT_NEAR(spacedDelaySum / spaced, c.delayMs, 0.03 * c.delayMs + 1e-6);
    }
  }
}

TEST(LinkTest, HeldDatagramsComeOutWhenDueInOrderAndAreForgottenWithTheirPlayer) {
  Link link;
  link.configure(0.0, 10, 1);
  const Clock::time_point t0;
  link.hold(0, Link::TO_PLAYER, t0 + milliseconds(5), "a", 1);
  link.hold(0, Link::TO_PLAYER, t0 + milliseconds(9), "b\0", 2);
  link.hold(4, Link::FROM_PLAYER, t0 + milliseconds(7), "c", 1);
  link.hold(5, Link::FROM_PLAYER, t0 + milliseconds(3), "gone", 4);
  link.forget(5);
  Clock::time_point next;
  ASSERT_TRUE(link.nextDue(&next));
  EXPECT_EQ(next, t0 + milliseconds(5));
  std::vector<std::string> out;
  auto collect = [&](int idx, Link::Direction dir, const std::string &text) {
    out.push_back(std::to_string(idx) + (dir == Link::TO_PLAYER ? ">" : "<") + text);
  };
  link.release(t0 + milliseconds(4), collect);
  EXPECT_TRUE(out.empty());
  link.release(t0 + milliseconds(8), collect);
  EXPECT_EQ(out, (std::vector<std::string>{"0>a", "4<c"}));
  link.release(t0 + milliseconds(9), collect);
  EXPECT_EQ(out.back(), std::string("0>b\0", 4)) << "the bytes are kept exactly";
  EXPECT_FALSE(link.nextDue(&next));
}

// A lost (think) or (done) would leave the simulator waiting for an answer that cannot come;
// with a long time-out and no patience for missed cycles, any such wait would end the match.
TEST(LinkTest, SynchronousMatchGoesOnThroughLostThinksAndDones) {
  const std::string log = ::testing::TempDir() + "link_" + std::to_string(::getpid()) + ".jsonl";
  int lastTime = -1;
  {
    SimHarness sim({"--synch", "--play-on", "--drop", "0.3", "--synch-timeout", "3000",
                    "--synch-max-missed", "1", "--game-log", log});
    ASSERT_TRUE(sim.ok());
    TestClient c;
    ASSERT_EQ(c.init(sim.port(), "(init Lossy (version 11))"), "(init l 1 play_on)");
    for (;;) {
      const std::string m = c.recv(2000);
      if (m.empty() || lastTime >= 60) break;
      if (m == "(think)") c.send("(turn 1)(done)");
      if (m.compare(0, 12, "(sense_body ") == 0) lastTime = std::atoi(m.c_str() + 12);
    }
  }
  EXPECT_GE(lastTime, 60) << "the match stalled";
  std::ifstream in(log);
  std::string summary;
  for (std::string line; std::getline(in, line);) summary = line;
  std::remove(log.c_str());
  auto number = [&](const std::string &key) {
    std::size_t p = summary.find("\"" + key + "\":");
    return p == std::string::npos ? -1 : std::atoi(summary.c_str() + p + key.size() + 3);
  };
  EXPECT_GT(number("lost_to"), 20) << summary;
  EXPECT_GT(number("lost_from"), 5) << summary;
  // Only cycles whose body sense and think both got through count: about half of them here.
  EXPECT_GT(number("informed"), 20) << summary;
  EXPECT_LT(number("informed"), 50) << summary;
  EXPECT_EQ(number("answered"), number("informed")) << summary;
}
