/*
 * Unit tests for the Parse helpers that read numbers from server message text and move a char
 * pointer past what was read. Each case copies the text into a heap buffer of exact size and
 * passes the address of a pointer into it. The test checks both the returned value and the text
 * the pointer is left on, because callers chain several reads along one message.
 */
#include "Parse.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// The text in a heap buffer of exactly its size, so that the address sanitizer sees any read past
// the terminating NUL.
std::vector<char> exact(const char *str) { return std::vector<char>(str, str + std::strlen(str) + 1); }
}  // namespace

// Text before the number is skipped, and a number is digits with an optional leading minus. A lone
// minus, or no digits at all, gives 0 with the pointer at the end. Digits past INT_MAX give
// INT_MAX.
TEST(ParseTest, FirstInt) {
  struct Case { const char *text; int value; const char *rest; };
  const Case cases[] = {
    {"42", 42, ""},
    {"(hear 1532 referee", 1532, " referee"},
    {"abc -7)", -7, ")"},
    {"-", 0, ""},                     // a lone minus is no number
    {"- 5", 0, " 5"},
    {"abc", 0, ""},
    {"", 0, ""},
    {"12e3", 12, "e3"},
    {"99999999999999999999 1", INT_MAX, " 1"},  // saturates instead of overflowing
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<char> buf = exact(c.text);
    char *str = buf.data();
    EXPECT_EQ(Parse::parseFirstInt(&str), c.value);
    EXPECT_STREQ(str, c.rest);
  }
}

// nan in any case reads as -1000, but only when something follows it. An exponent is taken only as
// e, a sign and a digit. Otherwise the pointer stops on the e, as with 1e5 leaving e5, or 7e-
// leaving the next number unread.
TEST(ParseTest, FirstDouble) {
  struct Case { const char *text; double value; const char *rest; };
  const Case cases[] = {
    {"nan)", -1000.0, ")"},
    {"x NaN 3", -1000.0, " 3"},
    {"nan", 0.0, ""},               // nan as the very last word is not taken as unknown
    {"na", 0.0, ""},
    {"-1.5e-2", -0.015, ""},
    {"2e+3 ", 2000.0, " "},
    {"1e5", 1.0, "e5"},             // an e without a sign ends the number
    {"7e-) (b 9)", 7.0, "e-) (b 9)"},  // no exponent digits: nothing is taken from the next number
    {"1e+", 1.0, "e+"},
    {"abc", 0.0, ""},
    {"", 0.0, ""},
    {"((b) 9 3 0.9 0.6)", 9.0, " 3 0.9 0.6)"},
    {" 0.298 1", 0.298, " 1"},
    {".5)", 0.5, ")"},
    {"3.)", 3.0, ")"},
    {"-", 0.0, ""},
    {"12345678901234567890", 12345678901234567890.0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<char> buf = exact(c.text);
    char *str = buf.data();
    EXPECT_DOUBLE_EQ(Parse::parseFirstDouble(&str), c.value);
    EXPECT_STREQ(str, c.rest);
  }
}

// Starts 10 characters in, just past the object name, so the 1 in the name is not read. The
// server's -0 reads as a zero that keeps its sign bit, and == 0.0 still accepts it.
TEST(ParseTest, NegativeZeroOfTheServerReadsAsZero) {
  std::vector<char> buf = exact("((p r 1 g) 50 -0 0");
  char *str = buf.data() + 10;
  EXPECT_EQ(Parse::parseFirstDouble(&str), 50.0);
  double d = Parse::parseFirstDouble(&str);
  EXPECT_EQ(d, 0.0);
  EXPECT_TRUE(std::signbit(d));
  EXPECT_STREQ(str, " 0");
}

TEST(ParseTest, SequentialReadsOfOneMessage) {
  std::vector<char> buf = exact("(sense_body 12 (view_mode high normal) (stamina 7990.5 0.98)");
  char *str = buf.data();
  EXPECT_EQ(Parse::parseFirstInt(&str), 12);
  EXPECT_DOUBLE_EQ(Parse::parseFirstDouble(&str), 7990.5);
  EXPECT_DOUBLE_EQ(Parse::parseFirstDouble(&str), 0.98);
  EXPECT_DOUBLE_EQ(Parse::parseFirstDouble(&str), 0.0);  // nothing left
  EXPECT_EQ(*str, '\0');
}

// kind 1 returns the space or closing bracket it stops on, or 0 at the end. kind 2 returns the
// offset of c, or -1 with the pointer at the end.
TEST(ParseTest, Goto) {
  struct Case { int kind; char c; const char *text; int result; const char *rest; };
  // kind 0: gotoFirstNonSpace, 1: gotoFirstSpaceOrClosingBracket, 2: gotoFirstOccurenceOf(c)
  const Case cases[] = {
    {0, 0, "  \t x)", 'x', "x)"},
    {0, 0, "x", 'x', "x"},
    {0, 0, "   ", 0, ""},
    {0, 0, "", 0, ""},
    {1, 0, "kick_off_l)", ')', ")"},
    {1, 0, "play_on x", ' ', " x"},
    {1, 0, "abc", 0, ""},
    {1, 0, "", 0, ""},
    {2, '(', "ab(c", 2, "(c"},
    {2, 'a', "abc", 0, "abc"},
    {2, 'x', "abc", -1, ""},
    {2, 'x', "", -1, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<char> buf = exact(c.text);
    char *str = buf.data();
    int iResult = c.kind == 0   ? Parse::gotoFirstNonSpace(&str)
                  : c.kind == 1 ? Parse::gotoFirstSpaceOrClosingBracket(&str)
                                : Parse::gotoFirstOccurenceOf(c.c, &str);
    EXPECT_EQ(iResult, c.result);
    EXPECT_STREQ(str, c.rest);
  }
}

// copyText writes at most size - 1 characters and a NUL, and returns false when the source did not
// fit: abcdefgh in 6 bytes becomes abcde. With size 0 it writes nothing.
TEST(ParseTest, CopyTextCutsAndSaysSo) {
  char buf[6];
  std::memset(buf, 'x', sizeof(buf));
  EXPECT_TRUE(copyText(buf, sizeof(buf), "abcde"));
  EXPECT_STREQ(buf, "abcde");
  EXPECT_FALSE(copyText(buf, sizeof(buf), "abcdefgh"));
  EXPECT_STREQ(buf, "abcde");
  EXPECT_FALSE(copyText(buf, 0, "a"));
  EXPECT_STREQ(buf, "abcde");  // size 0 writes nothing
  EXPECT_TRUE(copyText(buf, 1, ""));
  EXPECT_STREQ(buf, "");
}
