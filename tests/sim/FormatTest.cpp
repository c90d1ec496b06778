// Number printing must equal C's "%g" everywhere, including the fast paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "Format.h"

// fixed edge values (signed zero, values that round near 1e6, float noise such as
// 0.30000000000000004) are checked against snprintf "%g". So are 20000 random draws, each also
// rounded to tenths, rounded to an integer, scaled by 1e-3, and passed through both quantizers.
TEST(FormatTest, MatchesPrintfG) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(-200.0, 200.0);
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.1, 0.3, 180, -180, 8000, 0.94, 1e-5, 123456.7, 1234567.0,
                                999999.95, 0.30000000000000004, 2.0000000001, 7945, 0.298, -0.2, 1e6, 1e-4};
  for (int i = 0; i < 20000; ++i) {
    double v = u(gen);
    values.push_back(v);
    values.push_back(0.1 * std::rint(v * 10));
    values.push_back(std::rint(v));
    values.push_back(v * 1e-3);
    values.push_back(fmt::quantizeDist(std::fabs(v), 0.1));
    values.push_back(14.9 * fmt::quantize(v / 500, 0.02));
  }
  for (double v : values) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    ASSERT_EQ(fmt::num(v), buf) << v;
  }
}

// Pinned outputs: depending on the step, the same distance may move down (7 to 6.7) or up (20 to
// 20.1). A change to the quantizing formula therefore shows up as a changed string.
TEST(FormatTest, QuantisationWorkedExamples) {
  EXPECT_EQ(fmt::num(fmt::quantizeDist(7.0, 0.01)), "7");
  EXPECT_EQ(fmt::num(fmt::quantizeDist(7.0, 0.1)), "6.7");
  EXPECT_EQ(fmt::num(fmt::quantizeDist(20.0, 0.01)), "20.1");
  EXPECT_EQ(fmt::num(fmt::quantizeDist(20.0, 0.1)), "20.1");
  EXPECT_EQ(fmt::quantize(0.25, 0.5), 0.0) << "rint rounds half to even";
}
