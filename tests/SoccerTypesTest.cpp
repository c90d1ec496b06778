/*
 * Tests the SoccerTypes helpers and the Time value. A Time holds a cycle and a count of cycles
 * spent with the clock stopped; the tests cover updating, differences, adding, comparing and
 * saturation at extreme cycles. getObjectFromStr parses object names from see and full-state
 * texts: it moves a cursor to the name's ")" and sets a goalie flag. getObjectStr writes the names
 * back. Landmark positions, array indices, set membership, referee and play mode words, view and
 * ball words, directions and Feature defaults are checked against tables. Most parsed texts go
 * through an exact-size heap copy, so the sanitizer build catches any read past the NUL.
 */
#include "SoccerTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
// The text in a heap buffer of exactly its size, so that the address sanitizer sees any read past
// the terminating NUL.
std::vector<char> exact(const char *str) { return std::vector<char>(str, str + std::strlen(str) + 1); }

// A Time prints as "(cycle,stopped)", the form that the expectations below compare against.
std::string str(Time t) {
  std::ostringstream os;
  os << t;
  return os.str();
}
}  // namespace

/******************************** Time ***************************************/

TEST(TimeTest, UpdateCountsRepeatedCyclesAsStopped) {
  // Updating to the cycle already held counts one more stopped cycle. Moving on to a new cycle
  // resets that count to 0.
  Time t(10, 0);
  t.updateTime(10);
  EXPECT_EQ(str(t), "(10,1)");
  EXPECT_TRUE(t.isStopped());
  t.updateTime(11);
  EXPECT_EQ(str(t), "(11,0)");
  EXPECT_FALSE(t.isStopped());
  // A default Time is cycle -1.
  EXPECT_EQ(str(Time()), "(-1,0)");
}

TEST(TimeTest, Differences) {
  struct Case { Time a, b; int diff; };
  // a − b for a later cycle counts only the cycles: (10,0) − (8,3) = 2. Within one cycle the
  // stopped counts are compared: 2 − 5 = −3. For an earlier cycle, b's stopped cycles are
  // subtracted as well: 8 − 10 − 1 = −3.
  const Case cases[] = {
    {Time(10, 0), Time(8, 3), 2},    // later cycle: stopped counts ignored
    {Time(8, 3), Time(10, 0), -2},
    {Time(10, 2), Time(10, 5), -3},  // same cycle: stopped counts
    {Time(8, 3), Time(10, 1), -3},   // earlier cycle: the other's stopped cycles count too
    {Time(7, 0), Time(7, 0), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(str(c.a) + " - " + str(c.b));
    EXPECT_EQ(c.a.getTimeDifference(c.b), c.diff);
    EXPECT_EQ(c.a - c.b, c.diff);
    // Each comparison operator must agree with the sign of the difference.
    EXPECT_EQ(c.a < c.b, c.diff < 0);
    EXPECT_EQ(c.a <= c.b, c.diff <= 0);
    EXPECT_EQ(c.a == c.b, c.diff == 0);
    EXPECT_EQ(c.a != c.b, c.diff != 0);
    EXPECT_EQ(c.a > c.b, c.diff > 0);
    EXPECT_EQ(c.a >= c.b, c.diff >= 0);
  }
}

TEST(TimeTest, AddedWith) {
  struct Case { Time t; int n; const char *result; };
  // Adding to a stopped clock raises its stopped count. Subtracting uses up the stopped count
  // first: (10,2) − 5 spends 2 and then goes 3 cycles back to (7,0). Nothing goes below (0,0).
  const Case cases[] = {
    {Time(10, 2), 3, "(10,5)"},   // the clock still stands: more stopped cycles
    {Time(10, 0), 3, "(13,0)"},
    {Time(2, 0), -5, "(0,0)"},    // never before cycle 0
    {Time(10, 4), -1, "(10,3)"},
    {Time(10, 2), -2, "(10,0)"},
    {Time(10, 2), -5, "(7,0)"},   // back through the stopped cycles into the running ones
    {Time(1, 2), -9, "(0,0)"},
    {Time(10, 0), 0, "(10,0)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(str(c.t) + " + " + std::to_string(c.n));
    EXPECT_EQ(str(c.t.getTimeAddedWith(c.n)), c.result);
    // The operators and compound assignments must give the same result as getTimeAddedWith, with
    // subtraction taking the negated count.
    EXPECT_EQ(str(c.t + c.n), c.result);
    EXPECT_EQ(str(c.t - (-c.n)), c.result);
    Time t = c.t;
    t += c.n;
    EXPECT_EQ(str(t), c.result);
    t = c.t;
    t -= -c.n;
    EXPECT_EQ(str(t), c.result);
  }
}

TEST(TimeTest, ArithmeticWithTimesAndInts) {
  // With two Times the cycles are summed: (10,2) + (5,1) gives (15,1), and later (15,3) − (4,1)
  // gives (11,0).
  EXPECT_EQ(str(Time(10, 2) + Time(5, 1)), "(15,1)");
  Time t(10, 2);
  t += Time(5, 3);
  EXPECT_EQ(str(t), "(15,3)");
  t -= Time(4, 1);
  EXPECT_EQ(str(t), "(11,0)");
  // Assigning an int sets the cycle and clears the stopped count.
  t = 30;
  EXPECT_EQ(str(t), "(30,0)");
  t = Time(30, 4);
  t = 30;  // the same cycle again still resets the stopped count
  EXPECT_EQ(str(t), "(30,0)");
}

TEST(TimeTest, ComparisonsWithInts) {
  const Time t(10, 1);
  EXPECT_TRUE(t > 10);  // compared with (10, 0)
  EXPECT_TRUE(t >= 10);
  EXPECT_TRUE(t != 10);
  EXPECT_FALSE(t == 10);
  EXPECT_FALSE(t < 10);
  // (10,1) lies before 11, which is compared as (11,0).
  EXPECT_TRUE(t < 11);
  EXPECT_TRUE(t <= 11);
  EXPECT_TRUE(Time(10, 0) == 10);
  // An earlier cycle is smaller, whatever its stopped count.
  EXPECT_TRUE(Time(9, 7) < 10);
}

/***************************** Object names **********************************/

TEST(SoccerTypesTest, ObjectFromStr) {
  struct Case { const char *text; const char *team; ObjectT o; bool goalie; const char *rest; };
  // Each case gives the text, our team name, the expected object, the expected goalie flag and the
  // text left after the cursor. The cursor stops on the name's ")", leaving any distance and
  // direction for the caller. Capital B, F, G and P read as the ball, an unknown object, an
  // unknown goal and an unknown player. In full-state names the team is a side letter, and a g
  // after the number marks the goalie.
  const Case cases[] = {
    {"(b) 9 3)", "Tarvilo", OBJECT_BALL, false, ") 9 3)"},
    {"(B) 3 180)", "Tarvilo", OBJECT_BALL, false, ") 3 180)"},
    {"(F)", "Tarvilo", OBJECT_UNKNOWN, false, ")"},
    {"(G)", "Tarvilo", OBJECT_GOAL_UNKNOWN, false, ")"},
    {"(g l)", "Tarvilo", OBJECT_GOAL_L, false, ")"},
    {"(g r) 66.7 34)", "Tarvilo", OBJECT_GOAL_R, false, ") 66.7 34)"},
    {"(l b)", "Tarvilo", OBJECT_LINE_B, false, ")"},
    {"(l l)", "Tarvilo", OBJECT_LINE_L, false, ")"},
    {"(l r)", "Tarvilo", OBJECT_LINE_R, false, ")"},
    {"(l t)", "Tarvilo", OBJECT_LINE_T, false, ")"},
    {"(l x)", "Tarvilo", OBJECT_ILLEGAL, false, ")"},
    {"(f c)", "Tarvilo", OBJECT_FLAG_C, false, ")"},
    {"(f c t) 43.8 -33)", "Tarvilo", OBJECT_FLAG_C_T, false, ") 43.8 -33)"},
    {"(f r b 20)", "Tarvilo", OBJECT_FLAG_R_B_20, false, ")"},
    {"(f t l 50)", "Tarvilo", OBJECT_FLAG_T_L_50, false, ")"},
    {"(f g r b)", "Tarvilo", OBJECT_FLAG_G_R_B, false, ")"},
    {"(f p l c)", "Tarvilo", OBJECT_FLAG_P_L_C, false, ")"},
    {"(f b 0)", "Tarvilo", OBJECT_FLAG_B_0, false, ")"},
    {"(f t l 55)", "Tarvilo", OBJECT_ILLEGAL, false, ")"},  // no such flag
    {"(f x)", "Tarvilo", OBJECT_ILLEGAL, false, ")"},
    {"(p \"Tarvilo\" 7 goalie)", "Tarvilo", OBJECT_TEAMMATE_7, true, ")"},
    {"(p \"Tarvilo\" 7) 14.9 -4)", "Tarvilo", OBJECT_TEAMMATE_7, false, ") 14.9 -4)"},
    {"(p \"Tarvilo\")", "Tarvilo", OBJECT_TEAMMATE_UNKNOWN, false, ")"},
    {"(p Tarvilo 3)", "Tarvilo", OBJECT_TEAMMATE_3, false, ")"},  // without quotes
    {"(p \"Rival\" 1 goalie)", "Tarvilo", OBJECT_OPPONENT_1, true, ")"},
    {"(p \"Rival\" 11)", "Tarvilo", OBJECT_OPPONENT_11, false, ")"},
    {"(p \"Rival\")", "Tarvilo", OBJECT_OPPONENT_UNKNOWN, false, ")"},
    {"(p \"Rival\" 12)", "Tarvilo", OBJECT_ILLEGAL, false, ")"},
    {"(p \"Rival\" 0)", "Tarvilo", OBJECT_ILLEGAL, false, ")"},
    {"(p \"TarviloB\" 2)", "Tarvilo", OBJECT_OPPONENT_2, false, ")"},  // our name is only its start
    {"(p \"Tar\" 2)", "Tarvilo", OBJECT_OPPONENT_2, false, ")"},
    {"(p \"a)b\" 4)", "Tarvilo", OBJECT_OPPONENT_4, false, ")"},  // ")" inside the quotes
    {"(p)", "Tarvilo", OBJECT_PLAYER_UNKNOWN, false, ")"},
    {"(P)", "Tarvilo", OBJECT_PLAYER_UNKNOWN, false, ")"},
    {"(p l 1 g) -3 -37", "l", OBJECT_TEAMMATE_1, true, ") -3 -37"},  // full-state names
    {"(p r 2 0) 6 -37", "l", OBJECT_OPPONENT_2, false, ") 6 -37"},
    {"(x)", "Tarvilo", OBJECT_ILLEGAL, false, ")"},
    // Cut texts: nothing is read past the end, and a name without its ")" is not trusted.
    {"(p \"Rival\" 1", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(p \"Rival\" 1 go", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(p \"Riv", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(p \"", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(p ", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(p", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(f r b 2", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(f", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(g", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(g l", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(l", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(b", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"(", "Tarvilo", OBJECT_ILLEGAL, false, ""},
    {"", "Tarvilo", OBJECT_ILLEGAL, false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // Exact-size heap copy of the case's text.
    std::vector<char> buf = exact(c.text);
    char *strCursor = buf.data();
    // The flag starts as the opposite of the expected value, so each case proves that the call
    // writes it.
    bool bGoalie = !c.goalie;
    testing::internal::CaptureStderr();  // the unknown forms are reported; checked on their own
    EXPECT_EQ(SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, c.team), c.o);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bGoalie, c.goalie);
    // For cut texts the cursor must end on the terminating NUL.
    EXPECT_STREQ(strCursor, c.rest);
  }
}

TEST(SoccerTypesTest, UnknownNameIsReported) {
  std::vector<char> buf = exact("(x 1)");
  char *strCursor = buf.data();
  bool bGoalie;
  testing::internal::CaptureStderr();
  // The report quotes the text from the cursor onward.
  EXPECT_EQ(SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, "Tarvilo"), OBJECT_ILLEGAL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerTypes::getObjectFromStr) Unknown msg: (x 1)\n");
}

// Every name inside the recorded visual and full-state messages of the real server reads as an
// object, and the cursor ends on the name's ")".
TEST(SoccerTypesTest, EveryRecordedNameIsKnown) {
  // Each file is read with the team name its messages use, the side letter l for full-state. It
  // must give at least the stated number of names and of distinct objects.
  struct Fixture { const char *file; const char *team; int minNames; std::size_t minKinds; };
  const Fixture fixtures[] = {{"see.txt", "Tarvilo", 100, 40}, {"fullstate.txt", "l", 20, 5}};
  for (const Fixture &f : fixtures) {
    std::ifstream in(std::string(TARVILO_FIXTURES_DIR) + "/server-v11/" + f.file);
    ASSERT_TRUE(in.good()) << f.file;
    std::set<ObjectT> seen;
    int iNames = 0;
    std::string line;
    while (std::getline(in, line)) {
      std::vector<char> buf = exact(line.c_str());
      // Each object in these messages begins with "((", and its name starts at the second "(".
      for (char *p = std::strstr(buf.data(), "(("); p != nullptr; p = std::strstr(p, "((")) {
        char *strName = p + 1;
        SCOPED_TRACE(std::string(f.file) + ": " + std::string(strName, 0, 24));
        bool bGoalie;
        ObjectT o = SoccerTypes::getObjectFromStr(&strName, &bGoalie, f.team);
        EXPECT_NE(o, OBJECT_ILLEGAL);
        // Each name must leave the cursor on its own ")".
        EXPECT_EQ(*strName, ')');
        if (bGoalie) {
          // A goalie mark may only come with a known, numbered player.
          EXPECT_TRUE(SoccerTypes::isKnownPlayer(o));
        }
        seen.insert(o);
        iNames++;
        // Searching on from the name's ")" skips the name just read.
        p = strName;
      }
    }
    // The lower bounds make a fixture fail when the search finds few or no names in it.
    EXPECT_GE(iNames, f.minNames) << f.file;
    EXPECT_GE(seen.size(), f.minKinds) << f.file;
  }
}

// The landmarks as the server lists them (its own order and positions, goal posts at the default
// goal width): each name reads as a flag or goal at that position.
TEST(SoccerTypesTest, LandmarksMatchTheServer) {
  struct Case { const char *name; double x, y; };
  // Positions as the left side sees them, with negative y toward the top flags. The goal posts lie
  // 7.01 from the goal's centre, half of the width 14.02. The outer flags lie 5 beyond the field
  // lines at x 52.5 and y 34.
  const Case cases[] = {
    {"(f c)", 0, 0}, {"(f c t)", 0, -34}, {"(f c b)", 0, 34}, {"(f r t)", 52.5, -34},
    {"(f r b)", 52.5, 34}, {"(f l t)", -52.5, -34}, {"(f l b)", -52.5, 34},
    {"(f g r b)", 52.5, 7.01}, {"(g r)", 52.5, 0}, {"(f g r t)", 52.5, -7.01},
    {"(f g l b)", -52.5, 7.01}, {"(g l)", -52.5, 0}, {"(f g l t)", -52.5, -7.01},
    {"(f p r b)", 36, 20.16}, {"(f p r c)", 36, 0}, {"(f p r t)", 36, -20.16},
    {"(f p l b)", -36, 20.16}, {"(f p l c)", -36, 0}, {"(f p l t)", -36, -20.16},
    {"(f t 0)", 0, -39}, {"(f t r 10)", 10, -39}, {"(f t r 20)", 20, -39},
    {"(f t r 30)", 30, -39}, {"(f t r 40)", 40, -39}, {"(f t r 50)", 50, -39},
    {"(f t l 10)", -10, -39}, {"(f t l 20)", -20, -39}, {"(f t l 30)", -30, -39},
    {"(f t l 40)", -40, -39}, {"(f t l 50)", -50, -39}, {"(f b 0)", 0, 39},
    {"(f b r 10)", 10, 39}, {"(f b r 20)", 20, 39}, {"(f b r 30)", 30, 39},
    {"(f b r 40)", 40, 39}, {"(f b r 50)", 50, 39}, {"(f b l 10)", -10, 39},
    {"(f b l 20)", -20, 39}, {"(f b l 30)", -30, 39}, {"(f b l 40)", -40, 39},
    {"(f b l 50)", -50, 39}, {"(f r 0)", 57.5, 0}, {"(f r t 10)", 57.5, -10},
    {"(f r t 20)", 57.5, -20}, {"(f r t 30)", 57.5, -30}, {"(f r b 10)", 57.5, 10},
    {"(f r b 20)", 57.5, 20}, {"(f r b 30)", 57.5, 30}, {"(f l 0)", -57.5, 0},
    {"(f l t 10)", -57.5, -10}, {"(f l t 20)", -57.5, -20}, {"(f l t 30)", -57.5, -30},
    {"(f l b 10)", -57.5, 10}, {"(f l b 20)", -57.5, 20}, {"(f l b 30)", -57.5, 30},
  };
  std::set<int> indices;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> buf = exact(c.name);
    char *strCursor = buf.data();
    bool bGoalie;
    ObjectT o = SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, "Tarvilo");
    // Goals also count as flags.
    ASSERT_TRUE(SoccerTypes::isFlag(o));
    VecPosition pos = SoccerTypes::getGlobalPositionFlag(o, SIDE_LEFT, 14.02);
    EXPECT_NEAR(pos.getX(), c.x, 1e-9);
    EXPECT_NEAR(pos.getY(), c.y, 1e-9);
    // The right side sees the field turned through the centre.
    pos = SoccerTypes::getGlobalPositionFlag(o, SIDE_RIGHT, 14.02);
    EXPECT_NEAR(pos.getX(), -c.x, 1e-9);
    EXPECT_NEAR(pos.getY(), -c.y, 1e-9);
    // Collect each index so the whole set can be checked afterwards.
    indices.insert(SoccerTypes::getIndex(o));
  }
  // Goals and flags fill one array of 55 without overlap.
  EXPECT_EQ(indices.size(), 55u);
  // 55 distinct values from 0 to 54 can only be the indices 0 to 54, each used once.
  EXPECT_EQ(*indices.begin(), 0);
  EXPECT_EQ(*indices.rbegin(), 54);
}

TEST(SoccerTypesTest, GlobalPositionFlagOddCases) {
  // Without a goal width the call still places the other flags. The right side negates both
  // coordinates.
  EXPECT_EQ(SoccerTypes::getGlobalPositionFlag(OBJECT_FLAG_R_B_20, SIDE_LEFT), VecPosition(57.5, 20));
  EXPECT_EQ(SoccerTypes::getGlobalPositionFlag(OBJECT_FLAG_R_B_20, SIDE_RIGHT),
            VecPosition(-57.5, -20));
  // The goal posts follow the goal width the server announces.
  EXPECT_EQ(SoccerTypes::getGlobalPositionFlag(OBJECT_FLAG_G_L_T, SIDE_LEFT, 10), VecPosition(-52.5, -5));
  // Objects that are not landmarks give (-1000,-1000).
  EXPECT_EQ(SoccerTypes::getGlobalPositionFlag(OBJECT_BALL, SIDE_LEFT), VecPosition(-1000, -1000));
  EXPECT_EQ(SoccerTypes::getGlobalPositionFlag(OBJECT_LINE_L, SIDE_LEFT), VecPosition(-1000, -1000));
  EXPECT_EQ(SoccerTypes::getGlobalPositionFlag(OBJECT_TEAMMATE_2, SIDE_LEFT), VecPosition(-1000, -1000));
}

TEST(SoccerTypesTest, ObjectStrRoundTrips) {
  // Each object from the ball to the unknown player is written and then read back.
  for (int i = OBJECT_BALL; i <= OBJECT_PLAYER_UNKNOWN; i++) {
    ObjectT o = static_cast<ObjectT>(i);
    if (o == OBJECT_GOAL_UNKNOWN) continue;  // "(g ?)" is only written, never sent
    SCOPED_TRACE(i);
    // Without a team name players carry the side letters, as in full-state messages.
    char buf[32];
    SoccerTypes::getObjectStr(buf, sizeof(buf), o);
    std::vector<char> text = exact(buf);
    char *strCursor = text.data();
    bool bGoalie;
    // Without a team name, teammates are written with the side letter l, so they read back as
    // teammates when our team is l.
    EXPECT_EQ(SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, "l"), o) << buf;
    EXPECT_STREQ(strCursor, ")");
    // Teammates are also written with the team name and must read back through it.
    if (SoccerTypes::isTeammate(o)) {
      SoccerTypes::getObjectStr(buf, sizeof(buf), o, "Tarvilo");
      text = exact(buf);
      strCursor = text.data();
      EXPECT_EQ(SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, "Tarvilo"), o) << buf;
    }
  }
}

TEST(SoccerTypesTest, ObjectStrTexts) {
  struct Case { ObjectT o; const char *team; const char *text; };
  // Objects with no name are written as "illegal: " followed by a number.
  const Case cases[] = {
    {OBJECT_FLAG_T_L_50, nullptr, "(f t l 50)"},
    {OBJECT_GOAL_UNKNOWN, nullptr, "(g ?)"},
    {OBJECT_TEAMMATE_7, "Tarvilo", "(p Tarvilo 7)"},
    {OBJECT_OPPONENT_11, "Rival", "(p Rival 11)"},
    {OBJECT_TEAMMATE_7, nullptr, "(p l 7)"},
    {OBJECT_OPPONENT_3, nullptr, "(p r 3)"},
    {OBJECT_OPPONENT_UNKNOWN, "Rival", "(p Rival)"},
    {OBJECT_PLAYER_UNKNOWN, "Rival", "(p)"},
    {OBJECT_UNKNOWN, nullptr, "(unknown)"},
    {OBJECT_TEAMMATE_GOALIE, nullptr, "illegal: 87"},
    {OBJECT_ILLEGAL, nullptr, "illegal: 89"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    char buf[32];
    // getObjectStr returns the buffer it was given.
    EXPECT_EQ(SoccerTypes::getObjectStr(buf, sizeof(buf), c.o, c.team), buf);
    EXPECT_STREQ(buf, c.text);
  }
}

TEST(SoccerTypesTest, ObjectStrStaysInsideTheBuffer) {
  char buf[8];
  std::memset(buf, 'x', sizeof(buf));
  // With size 5 it writes four characters and the NUL into buf[4], and buf[5] keeps its 'x'.
  SoccerTypes::getObjectStr(buf, 5, OBJECT_FLAG_R_B_20);
  EXPECT_STREQ(buf, "(f r");
  EXPECT_EQ(buf[5], 'x');
  // A long team name is cut the same way: size 6 leaves five characters and the NUL.
  SoccerTypes::getObjectStr(buf, 6, OBJECT_TEAMMATE_10, "AVeryLongTeamName");
  EXPECT_STREQ(buf, "(p AV");
  EXPECT_EQ(buf[6], 'x');
  // Size 0 writes nothing, so buf[0] still holds the "(" from the call before.
  SoccerTypes::getObjectStr(buf, 0, OBJECT_BALL);
  EXPECT_EQ(buf[0], '(');  // untouched
}

/************************* Classification and indices ************************/

TEST(SoccerTypesTest, Indices) {
  struct Case { ObjectT o; int index; };
  // Each team's players are indexed 0 to 10. The goals take 0 and 1, and the flags follow from 2
  // to 54 with the centre flag last. The lines take 0 to 3. Objects without a slot give -1.
  const Case cases[] = {
    {OBJECT_TEAMMATE_1, 0}, {OBJECT_TEAMMATE_11, 10}, {OBJECT_OPPONENT_1, 0},
    {OBJECT_OPPONENT_11, 10}, {OBJECT_GOAL_L, 0}, {OBJECT_GOAL_R, 1},
    {OBJECT_FLAG_L_T, 2}, {OBJECT_FLAG_C, 54}, {OBJECT_LINE_L, 0}, {OBJECT_LINE_T, 3},
    {OBJECT_BALL, -1}, {OBJECT_GOAL_UNKNOWN, -1}, {OBJECT_TEAMMATE_UNKNOWN, -1},
    {OBJECT_OPPONENT_UNKNOWN, -1}, {OBJECT_PLAYER_UNKNOWN, -1}, {OBJECT_ILLEGAL, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.o);
    EXPECT_EQ(SoccerTypes::getIndex(c.o), c.index);
  }
  // Index and object convert back and forth for both teams.
  for (int i = 0; i < 11; i++) {
    EXPECT_EQ(SoccerTypes::getIndex(SoccerTypes::getTeammateObjectFromIndex(i)), i);
    EXPECT_TRUE(SoccerTypes::isTeammate(SoccerTypes::getTeammateObjectFromIndex(i)));
    EXPECT_EQ(SoccerTypes::getIndex(SoccerTypes::getOpponentObjectFromIndex(i)), i);
    EXPECT_TRUE(SoccerTypes::isOpponent(SoccerTypes::getOpponentObjectFromIndex(i)));
  }
}

TEST(SoccerTypesTest, Sets) {
  struct Case { ObjectT o; ObjectSetT set; ObjectT goalie; bool in; };
  // The third field names our goalie, who is left out of the no-goalie set. Players without a
  // number belong to no player set. Goals count as flags, but the unknown goal does not.
  const Case cases[] = {
    {OBJECT_TEAMMATE_3, OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_1, true},
    {OBJECT_TEAMMATE_UNKNOWN, OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_1, false},
    {OBJECT_OPPONENT_3, OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_1, false},
    {OBJECT_OPPONENT_3, OBJECT_SET_OPPONENTS, OBJECT_TEAMMATE_1, true},
    {OBJECT_OPPONENT_UNKNOWN, OBJECT_SET_OPPONENTS, OBJECT_TEAMMATE_1, false},
    {OBJECT_OPPONENT_11, OBJECT_SET_PLAYERS, OBJECT_TEAMMATE_1, true},
    {OBJECT_PLAYER_UNKNOWN, OBJECT_SET_PLAYERS, OBJECT_TEAMMATE_1, false},
    {OBJECT_TEAMMATE_3, OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_TEAMMATE_3, false},
    {OBJECT_TEAMMATE_1, OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_TEAMMATE_3, true},
    {OBJECT_GOAL_R, OBJECT_SET_FLAGS, OBJECT_TEAMMATE_1, true},
    {OBJECT_FLAG_C, OBJECT_SET_FLAGS, OBJECT_TEAMMATE_1, true},
    {OBJECT_GOAL_UNKNOWN, OBJECT_SET_FLAGS, OBJECT_TEAMMATE_1, false},
    {OBJECT_LINE_T, OBJECT_SET_LINES, OBJECT_TEAMMATE_1, true},
    {OBJECT_FLAG_C, OBJECT_SET_LINES, OBJECT_TEAMMATE_1, false},
    {OBJECT_BALL, OBJECT_SET_ILLEGAL, OBJECT_TEAMMATE_1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.o) + " in " + std::to_string(c.set));
    EXPECT_EQ(SoccerTypes::isInSet(c.o, c.set, c.goalie), c.in);
  }
  // isPlayer is true for the unknown player and false for an unknown object.
  EXPECT_TRUE(SoccerTypes::isPlayer(OBJECT_PLAYER_UNKNOWN));
  EXPECT_FALSE(SoccerTypes::isPlayer(OBJECT_UNKNOWN));
  EXPECT_TRUE(SoccerTypes::isGoalie(OBJECT_OPPONENT_1));
  EXPECT_FALSE(SoccerTypes::isGoalie(OBJECT_TEAMMATE_GOALIE));
}

TEST(SoccerTypesTest, PlayerTypeSets) {
  // The sweeper is not in the defenders set but is in the set of all.
  EXPECT_TRUE(SoccerTypes::isPlayerTypeInSet(PT_DEFENDER_WING, PS_DEFENDERS));
  EXPECT_FALSE(SoccerTypes::isPlayerTypeInSet(PT_DEFENDER_SWEEPER, PS_DEFENDERS));
  EXPECT_TRUE(SoccerTypes::isPlayerTypeInSet(PT_MIDFIELDER_WING, PS_MIDFIELDERS));
  EXPECT_TRUE(SoccerTypes::isPlayerTypeInSet(PT_ATTACKER_WING, PS_ATTACKERS));
  EXPECT_FALSE(SoccerTypes::isPlayerTypeInSet(PT_GOALKEEPER, PS_ATTACKERS));
  EXPECT_TRUE(SoccerTypes::isPlayerTypeInSet(PT_DEFENDER_SWEEPER, PS_ALL));
  // Tackle is a primary command; turn_neck and say are not.
  EXPECT_TRUE(SoccerTypes::isPrimaryCommand(CMD_TACKLE));
  EXPECT_FALSE(SoccerTypes::isPrimaryCommand(CMD_TURNNECK));
  EXPECT_FALSE(SoccerTypes::isPrimaryCommand(CMD_SAY));
}

TEST(SoccerTypesTest, GoalsAndLinesBySide) {
  EXPECT_EQ(SoccerTypes::getGoalOpponent(SIDE_LEFT), OBJECT_GOAL_R);
  EXPECT_EQ(SoccerTypes::getGoalOpponent(SIDE_RIGHT), OBJECT_GOAL_L);
  EXPECT_EQ(SoccerTypes::getOwnGoal(SIDE_LEFT), OBJECT_GOAL_L);
  EXPECT_EQ(SoccerTypes::getOwnGoal(SIDE_RIGHT), OBJECT_GOAL_R);
  testing::internal::CaptureStderr();
  // An illegal side gives OBJECT_ILLEGAL and a report on stderr.
  EXPECT_EQ(SoccerTypes::getOwnGoal(SIDE_ILLEGAL), OBJECT_ILLEGAL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "(SoccerTypes::isOwnGoal) Wrong side argument\n");

  struct Case { ObjectT o; SideT s; double angle; };
  const Case cases[] = {
    {OBJECT_LINE_L, SIDE_LEFT, 180}, {OBJECT_LINE_R, SIDE_LEFT, 0},
    {OBJECT_LINE_B, SIDE_LEFT, 90},  {OBJECT_LINE_T, SIDE_LEFT, -90},
    {OBJECT_LINE_L, SIDE_RIGHT, 0},  {OBJECT_LINE_B, SIDE_RIGHT, -90},
    {OBJECT_LINE_T, SIDE_RIGHT, 90},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.o) + " side " + std::to_string(c.s));
    // Angles of 180 and -180 are the same direction, so for them only the size is compared.
    EXPECT_DOUBLE_EQ(std::abs(SoccerTypes::getGlobalAngleLine(c.o, c.s)), std::abs(c.angle));
    if (std::abs(c.angle) != 180) {
      EXPECT_DOUBLE_EQ(SoccerTypes::getGlobalAngleLine(c.o, c.s), c.angle);
    }
  }
  testing::internal::CaptureStderr();
  // An object that is not a line gives -1000 and a report on stderr.
  EXPECT_EQ(SoccerTypes::getGlobalAngleLine(OBJECT_FLAG_C, SIDE_LEFT), -1000);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerTypes::getGlobalAngleLine) wrong objecttype! 60\n");
}

/********************* Referee messages and play modes ***********************/

TEST(SoccerTypesTest, RefereeWords) {
  struct Case { const char *text; RefereeMessageT rm; PlayModeT pm; };
  // Each text is read twice, as a referee message and as a play mode. Words tied to a side end in
  // l or r, possibly followed by a goal count, a player number or ")". A word cut before its side
  // letter is not read.
  const Case cases[] = {
    {"kick_off_l)", REFC_KICK_OFF_LEFT, PM_KICK_OFF_LEFT},
    {"goal_l_3)", REFC_GOAL_LEFT, PM_GOAL_LEFT},
    {"goal_r_12", REFC_GOAL_RIGHT, PM_GOAL_RIGHT},
    {"foul_r)", REFC_FOUL_RIGHT, PM_FREE_KICK_LEFT},  // the other side gets the free kick
    {"foul_l", REFC_FOUL_LEFT, PM_FREE_KICK_RIGHT},
    // Longest match where words begin alike.
    {"time_up_without_a_team)", REFC_TIME_UP_WITHOUT_A_TEAM, PM_ILLEGAL},
    {"time_up)", REFC_TIME_UP, PM_ILLEGAL},
    {"free_kick_fault_l)", REFC_FREE_KICK_FAULT_LEFT, PM_FREE_KICK_FAULT_LEFT},
    {"free_kick_r)", REFC_FREE_KICK_RIGHT, PM_FREE_KICK_RIGHT},
    {"goal_kick_r)", REFC_GOAL_KICK_RIGHT, PM_GOAL_KICK_RIGHT},
    {"goalie_catch_ball_l)", REFC_GOALIE_CATCH_BALL_LEFT, PM_ILLEGAL},
    {"indirect_free_kick_l)", REFC_INDIRECT_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_LEFT},
    {"indirect_free_kick_", REFC_ILLEGAL, PM_ILLEGAL},  // cut before the side letter
    {"play_off", REFC_FROZEN, PM_FROZEN},
    {"drop_ball)", REFC_DROP_BALL, PM_ILLEGAL},
    {"half_time", REFC_HALF_TIME, PM_ILLEGAL},
    // The real server's penalty words carry a bare side letter.
    {"penalty_setup_l)", REFC_PENALTY_SETUP_LEFT, PM_PENALTY_SETUP_LEFT},
    {"penalty_setup_left", REFC_PENALTY_SETUP_LEFT, PM_PENALTY_SETUP_LEFT},
    {"penalty_ready_r)", REFC_PENALTY_READY_RIGHT, PM_PENALTY_READY_RIGHT},
    {"penalty_taken_r)", REFC_PENALTY_TAKEN_RIGHT, PM_PENALTY_TAKEN_RIGHT},
    {"penalty_score_l)", REFC_PENALTY_SCORE_LEFT, PM_ILLEGAL},
    {"penalty_onfield_r)", REFC_PENALTY_ONFIELD_RIGHT, PM_ILLEGAL},
    {"penalty_winner_l)", REFC_PENALTY_WINNER_LEFT, PM_ILLEGAL},
    // The pauses for a fault of the side named: a stoppage, not yet the other side's free kick;
    // a foul word is not read as foul_ with some side letter.
    {"catch_fault_l)", REFC_CATCH_FAULT_LEFT, PM_FREE_KICK_FAULT_LEFT},
    {"catch_fault_r)", REFC_CATCH_FAULT_RIGHT, PM_FREE_KICK_FAULT_RIGHT},
    {"foul_charge_l)", REFC_FOUL_CHARGE_LEFT, PM_FREE_KICK_FAULT_LEFT},
    {"foul_charge_r)", REFC_FOUL_CHARGE_RIGHT, PM_FREE_KICK_FAULT_RIGHT},
    {"foul_push_l)", REFC_FOUL_PUSH_LEFT, PM_FREE_KICK_FAULT_LEFT},
    {"foul_push_r)", REFC_FOUL_PUSH_RIGHT, PM_FREE_KICK_FAULT_RIGHT},
    {"foul_multiple_attack_l)", REFC_FOUL_MULTIPLE_ATTACK_LEFT, PM_FREE_KICK_FAULT_LEFT},
    {"foul_ballout_r)", REFC_FOUL_BALLOUT_RIGHT, PM_FREE_KICK_FAULT_RIGHT},
    {"illegal_defense_l)", REFC_ILLEGAL_DEFENSE_LEFT, PM_FREE_KICK_FAULT_LEFT},
    {"illegal_defense_r)", REFC_ILLEGAL_DEFENSE_RIGHT, PM_FREE_KICK_FAULT_RIGHT},
    // Cards name the player after the side; they change no play mode.
    {"yellow_card_l_5)", REFC_YELLOW_CARD_LEFT, PM_ILLEGAL},
    {"yellow_card_r_10)", REFC_YELLOW_CARD_RIGHT, PM_ILLEGAL},
    {"red_card_l_11)", REFC_RED_CARD_LEFT, PM_ILLEGAL},
    {"red_card_r_3)", REFC_RED_CARD_RIGHT, PM_ILLEGAL},
    // Words the real referee never says, known all the same.
    {"penalty_kick_l)", REFC_PENALTY_KICK_LEFT, PM_ILLEGAL},
    {"first_half_over)", REFC_FIRST_HALF_OVER, PM_ILLEGAL},
    {"pause)", REFC_PAUSE, PM_FROZEN},
    {"human_judge)", REFC_HUMAN_JUDGE, PM_FROZEN},
    // Every other word the server sends to version-11 players.
    {"before_kick_off)", REFC_BEFORE_KICK_OFF, PM_BEFORE_KICK_OFF},
    {"kick_in_r)", REFC_KICK_IN_RIGHT, PM_KICK_IN_RIGHT},
    {"corner_kick_l)", REFC_CORNER_KICK_LEFT, PM_CORNER_KICK_LEFT},
    {"offside_r)", REFC_OFFSIDE_RIGHT, PM_OFFSIDE_RIGHT},
    {"back_pass_l)", REFC_BACK_PASS_LEFT, PM_BACK_PASS_LEFT},
    {"play_on)", REFC_PLAY_ON, PM_PLAY_ON},
    {"time_over)", REFC_TIME_OVER, PM_TIME_OVER},
    {"time_extended)", REFC_TIME_EXTENDED, PM_ILLEGAL},
    {"penalty_miss_r)", REFC_PENALTY_MISS_RIGHT, PM_ILLEGAL},
    {"penalty_foul_l)", REFC_PENALTY_FOUL_LEFT, PM_ILLEGAL},
    {"penalty_draw)", REFC_PENALTY_DRAW, PM_ILLEGAL},
    {"goalie_catch_ball_r)", REFC_GOALIE_CATCH_BALL_RIGHT, PM_ILLEGAL},
    // Not a word.
    {"yellow_card_x_5)", REFC_ILLEGAL, PM_ILLEGAL},
    {"kick_off_x)", REFC_ILLEGAL, PM_ILLEGAL},
    {"kick_off", REFC_ILLEGAL, PM_ILLEGAL},
    {"", REFC_ILLEGAL, PM_ILLEGAL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<char> buf = exact(c.text);
    // Unknown words are reported on standard output, not stderr.
    testing::internal::CaptureStdout();
    EXPECT_EQ(SoccerTypes::getRefereeMessageFromStr(buf.data()), c.rm);
    EXPECT_EQ(SoccerTypes::getPlayModeFromStr(buf.data()), c.pm);
    std::string strOut = testing::internal::GetCapturedStdout();
    // Output appears only for an unknown referee word. A known word without a play mode prints
    // nothing.
    if (c.rm == REFC_ILLEGAL)
      EXPECT_EQ(strOut.rfind("(SoccerTypes::getRefereeMessageFromStr) ?? ref msg ", 0), 0u);
    else
      EXPECT_EQ(strOut, "");
  }
}

TEST(SoccerTypesTest, RefereeAndPlayModeWordsRoundTrip) {
  // Each referee message's word must read back to the same message, both bare and followed by ")".
  for (int i = REFC_BEFORE_KICK_OFF; i <= REFC_LAST; i++) {
    RefereeMessageT rm = static_cast<RefereeMessageT>(i);
    std::string strWord = SoccerTypes::getRefereeMessageStr(rm);
    SCOPED_TRACE(strWord);
    EXPECT_EQ(SoccerTypes::getRefereeMessageFromStr(strWord.c_str()), rm);
    EXPECT_EQ(SoccerTypes::getRefereeMessageFromStr((strWord + ")").c_str()), rm);
  }
  // REFC_ILLEGAL has the empty word.
  EXPECT_STREQ(SoccerTypes::getRefereeMessageStr(REFC_ILLEGAL), "");
  EXPECT_STREQ(SoccerTypes::getRefereeMessageStr(REFC_INDIRECT_FREE_KICK_RIGHT), "indirect_free_kick_r");
  EXPECT_STREQ(SoccerTypes::getRefereeMessageStr(REFC_PENALTY_DRAW), "penalty_draw");

  // Each play mode before PM_ILLEGAL must round-trip through its word.
  for (int i = PM_BEFORE_KICK_OFF; i < PM_ILLEGAL; i++) {
    PlayModeT pm = static_cast<PlayModeT>(i);
    std::string strWord = SoccerTypes::getPlayModeStr(pm);
    SCOPED_TRACE(strWord);
    EXPECT_EQ(SoccerTypes::getPlayModeFromStr(strWord.c_str()), pm);
  }
  EXPECT_STREQ(SoccerTypes::getPlayModeStr(PM_GOAL_LEFT), "goal_l");
  EXPECT_STREQ(SoccerTypes::getPlayModeStr(PM_OFFSIDE_RIGHT), "offside_r");
  EXPECT_STREQ(SoccerTypes::getPlayModeStr(PM_INDIRECT_FREE_KICK_LEFT), "indirect_free_kick_l");
  // Some play mode words spell the side out in full, and the reader accepts those as well.
  EXPECT_STREQ(SoccerTypes::getPlayModeStr(PM_PENALTY_TAKEN_RIGHT), "penalty_taken_right");
  // The frozen mode's word is play_off.
  EXPECT_STREQ(SoccerTypes::getPlayModeStr(PM_FROZEN), "play_off");
  EXPECT_STREQ(SoccerTypes::getPlayModeStr(PM_QUIT), "quit");
  EXPECT_STREQ(SoccerTypes::getPlayModeStr(PM_ILLEGAL), "");
}

/************************** Views, sides, ball *******************************/

TEST(SoccerTypesTest, SmallWordTables) {
  EXPECT_STREQ(SoccerTypes::getViewAngleStr(VA_NARROW), "narrow");
  EXPECT_STREQ(SoccerTypes::getViewAngleStr(VA_ILLEGAL), "");
  struct VaCase { const char *text; ViewAngleT va; double half; };
  // Half of each view width: narrow 22.5, normal 45, wide 90. An illegal angle gives 0. A prefix
  // such as n is not read as narrow.
  const VaCase vaCases[] = {
    {"narrow", VA_NARROW, 22.5}, {"normal", VA_NORMAL, 45}, {"wide", VA_WIDE, 90},
    {"n", VA_ILLEGAL, 0}, {"", VA_ILLEGAL, 0}, {"xx", VA_ILLEGAL, 0},
  };
  for (const VaCase &c : vaCases) {
    SCOPED_TRACE(c.text);
    std::vector<char> buf = exact(c.text);
    ViewAngleT va = SoccerTypes::getViewAngleFromStr(buf.data());
    EXPECT_EQ(va, c.va);
    // getHalfViewAngleValue also takes the illegal value and gives 0 for it.
    EXPECT_EQ(SoccerTypes::getHalfViewAngleValue(va), c.half);
    if (va != VA_ILLEGAL) {
      EXPECT_STREQ(SoccerTypes::getViewAngleStr(va), c.text);
    }
  }
  EXPECT_EQ(SoccerTypes::getViewQualityFromStr("high"), VQ_HIGH);
  EXPECT_EQ(SoccerTypes::getViewQualityFromStr("low"), VQ_LOW);
  EXPECT_EQ(SoccerTypes::getViewQualityFromStr(""), VQ_ILLEGAL);
  EXPECT_STREQ(SoccerTypes::getViewQualityStr(VQ_LOW), "low");
  // The side is read from the start of the text, and what follows is ignored.
  EXPECT_EQ(SoccerTypes::getSideFromStr("r 3 before_kick_off"), SIDE_RIGHT);
  EXPECT_EQ(SoccerTypes::getSideFromStr("l"), SIDE_LEFT);
  EXPECT_EQ(SoccerTypes::getSideFromStr("x"), SIDE_ILLEGAL);
  EXPECT_STREQ(SoccerTypes::getSideStr(SIDE_RIGHT), "r");
  EXPECT_STREQ(SoccerTypes::getSideStr(SIDE_ILLEGAL), "");
}

TEST(SoccerTypesTest, BallStatus) {
  struct Case { const char *text; BallStatusT bs; };
  // Goal statuses are read in both their short and long forms; goal without a side is not read.
  const Case cases[] = {
    {"in_field)", BS_IN_FIELD}, {"goal_l)", BS_GOAL_LEFT}, {"goal_left", BS_GOAL_LEFT},
    {"goal_r)", BS_GOAL_RIGHT}, {"goal_right", BS_GOAL_RIGHT}, {"out_of_field", BS_OUT_OF_FIELD},
    {"goal", BS_ILLEGAL},  // cut before the side letter
    {"x", BS_ILLEGAL}, {"", BS_ILLEGAL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<char> buf = exact(c.text);
    // The report of an unknown status goes to standard output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(SoccerTypes::getBallStatusFromStr(buf.data()), c.bs);
    std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(strOut, c.bs == BS_ILLEGAL
                          ? "(SoccerTypes::getBallStatusFromStr) illegal status " + std::string(c.text) + "\n"
                          : "");
    if (c.bs != BS_ILLEGAL) {
      // The written word must read back to the same status.
      std::string strWord = SoccerTypes::getBallStatusStr(c.bs);
      EXPECT_EQ(SoccerTypes::getBallStatusFromStr(strWord.c_str()), c.bs);
    }
  }
}

TEST(SoccerTypesTest, Directions) {
  struct Case { DirectionT dir; double angle; };
  // North is 0, east 90, west -90 and south 180, with the diagonals halfway between.
  const Case cases[] = {
    {DIR_NORTH, 0}, {DIR_NORTHWEST, -45}, {DIR_NORTHEAST, 45}, {DIR_EAST, 90},
    {DIR_WEST, -90}, {DIR_SOUTHWEST, -135}, {DIR_SOUTHEAST, 135}, {DIR_SOUTH, 180},
  };
  for (const Case &c : cases) EXPECT_EQ(SoccerTypes::getAngleFromDirection(c.dir), c.angle) << c.dir;
  testing::internal::CaptureStderr();
  // DIR_CENTER has no angle, so it gives 0 and a report.
  EXPECT_EQ(SoccerTypes::getAngleFromDirection(DIR_CENTER), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "(SoccerTypes::getAngleFromDirection) illegal dir 4\n");
}

TEST(SoccerTypesTest, FeatureDefaultsAndFields) {
  Feature f;
  // A fresh Feature has all three times at cycle -20, an illegal object, unknown info and the
  // origin as its vector.
  EXPECT_EQ(str(f.getTimeSee()), "(-20,0)");
  EXPECT_EQ(str(f.getTimeSense()), "(-20,0)");
  EXPECT_EQ(str(f.getTimeHear()), "(-20,0)");
  EXPECT_EQ(f.getObject(), OBJECT_ILLEGAL);
  EXPECT_EQ(f.getInfo(), UnknownDoubleValue);
  EXPECT_EQ(f.getVec(), VecPosition(0, 0));
  // setFeature takes the see, sense and hear times, then the object, the info and the vector.
  f.setFeature(Time(5, 1), Time(6, 0), Time(4, 2), OBJECT_OPPONENT_4, 17, VecPosition(1, 2));
  EXPECT_EQ(str(f.getTimeSee()), "(5,1)");
  EXPECT_EQ(str(f.getTimeSense()), "(6,0)");
  EXPECT_EQ(str(f.getTimeHear()), "(4,2)");
  EXPECT_EQ(f.getObject(), OBJECT_OPPONENT_4);
  EXPECT_EQ(f.getInfo(), 17);
  EXPECT_EQ(f.getVec(), VecPosition(1, 2));
}

TEST(SoccerTypesTest, TimeArithmeticSaturatesOnAbsurdCycles) {
  // Cycle numbers read from server text may be anything; the arithmetic must not overflow.
  const int iMax = std::numeric_limits<int>::max();
  // -iMax − iMax − 3 would overflow an int, so the difference stops at the smallest int.
  EXPECT_EQ(Time(-iMax, 0).getTimeDifference(Time(iMax, 3)), std::numeric_limits<int>::min());
  // iMax − (−iMax) stops at the largest int.
  EXPECT_EQ(Time(iMax, 0).getTimeDifference(Time(-iMax, 0)), iMax);
  // Adding to the largest cycle stays there, whether an int or a Time is added.
  EXPECT_EQ((Time(iMax, 0) + 5).getTime(), iMax);
  EXPECT_EQ((Time(iMax, 0) + Time(10, 2)).getTime(), iMax);
  // 5 − 10 stops at cycle 0.
  EXPECT_EQ((Time(5, 0) - 10).getTime(), 0);
}
