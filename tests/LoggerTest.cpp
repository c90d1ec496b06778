#include "Logger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

TEST(LoggerTest, OnlySwitchedOnLevelsAreWritten) {
  std::ostringstream os;
  Logger log(os);
  EXPECT_TRUE(log.log(0, "zero %d", 0));
  EXPECT_FALSE(log.log(4, "four"));
  log.addLogLevel(5);
  EXPECT_FALSE(log.log(4, "four"));  // an exact set, not a threshold
  EXPECT_FALSE(log.log(6, "six"));
  EXPECT_TRUE(log.log(5, "five"));
  EXPECT_EQ(os.str(), "zero 0\nfive\n");
}

TEST(LoggerTest, LevelRangesAndTheirListing) {
  struct Case {
    int iMin, iMax;
    const char *strLevels;
  };
  const Case cases[] = {
      {5, 3, "0 \n"},  // an empty range adds nothing
      {3, 3, "0 3 \n"},
      {1, 4, "0 1 2 3 4 \n"},
  };
  for (const Case &c : cases) {
    Logger log;
    EXPECT_TRUE(log.addLogRange(c.iMin, c.iMax));
    std::ostringstream os;
    log.showLogLevels(os);
    EXPECT_EQ(os.str(), c.strLevels);
  }
}

TEST(LoggerTest, HeadersPrecedeEveryLine) {
  std::ostringstream os;
  Logger log(os);
  log.setHeader(17);
  log.log(0, "a");
  log.setHeader(3, 4);
  log.log(0, "b");
  log.setHeader("hdr ");
  log.log(0, "c");
  EXPECT_EQ(os.str(), " 17: a\n(3, 4) b\nhdr c\n");
}

TEST(LoggerTest, SignalTextWaitsForTheNextOrdinaryCall) {
  std::ostringstream os;
  Logger log(os);
  log.setHeader(9);
  EXPECT_TRUE(log.logFromSignal(0, "sent %s", "(dash 100)"));
  EXPECT_FALSE(log.logFromSignal(7, "not on"));
  EXPECT_EQ(os.str(), "");
  EXPECT_FALSE(log.log(7, "not on either"));  // a call whose level is off writes nothing
  EXPECT_EQ(os.str(), "");
  log.log(0, "next");
  const std::string out = os.str();
  // An empty line, then the entry with its time stamp, then the ordinary line.
  ASSERT_EQ(out.substr(0, 1), "\n");
  EXPECT_NE(out.find(":  9: sent (dash 100)\n 9: next\n"), std::string::npos) << out;
  EXPECT_FALSE(log.logSignal());
}

TEST(LoggerTest, TimedLinesArePaddedMilliseconds) {
  std::ostringstream os;
  Logger log(os);
  log.setHeader(2);
  log.restartTimer();
  log.logWithTime(0, "msg");
  // Milliseconds in default notation, zero-padded to at least six characters, then ":",
  // the header and the text.
  EXPECT_TRUE(testing::internal::RE::FullMatch(os.str(), "^[0-9.e-]+: 2: msg\n$")) << os.str();
  EXPECT_GE(os.str().find(':'), 6u);
}

TEST(LoggerTest, TimingPrintsZeroPaddedElapsedTime) {
  std::ostringstream os;
  Timing t;
  t.printTimeDiffWithText(os, "x", 0);  // factor 0 pins the value to 0
  EXPECT_EQ(os.str(), "000000:x\n");
  struct timeval a {10, 500000}, b {9, 250000};
  EXPECT_DOUBLE_EQ(Timing::getTimeDifference(a, b), 1.25);
}

TEST(LoggerTest, OverlongTextIsCutNotOverflowed) {
  std::ostringstream os;
  Logger log(os);
  std::string big(10000, 'x');
  testing::internal::CaptureStderr();
  EXPECT_TRUE(log.log(0, "%s", big.c_str()));
  EXPECT_TRUE(log.logWithTime(0, "%s", big.c_str()));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Logger::log, buffer is too small!"), std::string::npos);
  EXPECT_EQ(os.str().find('\n'), static_cast<size_t>(Logger::MAX_LOG_LINE - 1));
}
