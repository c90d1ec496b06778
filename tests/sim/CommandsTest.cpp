// The player command parser: what parses, what fails, and where a faulty datagram stops.
#include <gtest/gtest.h>

#include <random>

#include "Commands.h"

namespace {
// Keeps the parser's return value together with whatever commands it appended, so one check covers
// both whether the datagram parsed and how many commands survived before a fault.
struct Parsed {
  bool ok;
  std::vector<Command> cmds;
};
Parsed parse(const std::string &text) {
  Parsed p;
  p.ok = parseCommands(text.data(), text.size(), &p.cmds);
  return p;
}
}  // namespace

// Each row gives the text, whether the whole datagram parses, and how many commands come out. A
// failing row with count 1 shows that commands completed before the fault are kept.
TEST(CommandsTest, GrammarTable) {
  struct Case { const char *text; bool ok; std::size_t count; };
  const Case cases[] = {
      {"(dash 80)", true, 1},
      {"(dash 80 -45)", true, 1},
      {"(dash +30)", true, 1},
      {"(dash -.5)", true, 1},
      {"(dash 1e2)", true, 1},
      {"(dash 2.5E-1)", true, 1},
      {"(dash 80)(turn_neck 30)(say \"abc\")", true, 3},
      {"  (turn 30)   (done)  ", true, 2},
      {"(kick 100 -30)\0", true, 1},
      {"(catch 45)(tackle 100)(move -10 5)", true, 3},
      {"(change_view wide low)(change_view narrow)", true, 2},
      {"(pointto 10 -30)(pointto off)", true, 2},
      {"(attentionto our 7)(attentionto off)(attentionto TeamB 2)", true, 3},
      {"(ear (on our partial))(ear (off))(ear (on c))", true, 3},
      {"(sense_body)(score)(clang (ver 7 8))(compression 3)(bye)", true, 5},
      {"(say hello there)", true, 1},
      {"", true, 0},
      {"(turn 30.)", false, 0},      // a point needs a digit after it
      {"(dash)", false, 0},
      {"(move 1 2 3)", false, 0},
      {"(foo)", false, 0},
      {"(turn 30)(foo)", false, 1},  // the complete command before the fault stands
      {"(change_player_type 2 3)", false, 0},
      {"(say \"a,b\")", false, 0},   // ',' is not a say character
      {"(say \"abc)", false, 0},
      {"(change_view huge)", false, 0},
      {"(dash 80", false, 0},
      {"dash 80", false, 0},
      {"(kick 1e)", false, 0},
      {"(synch_see)", false, 0},
  };
  // SCOPED_TRACE attaches the input text to any failed expectation, so the failing row can be
  // named from the output.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // c.text is a const char*, so the std::string stops at its first NUL: the "(kick 100 -30)\0"
    // row reaches the parser without its trailing NUL.
    Parsed p = parse(c.text);
    EXPECT_EQ(p.ok, c.ok);
    EXPECT_EQ(p.cmds.size(), c.count);
  }
}

// Numeric arguments go to a and b, and quoted say text goes to text without its quotes. The view
// width goes to word, with bFlag true for "narrow low". The attentionto team word and number go to
// word and n, and the clang versions go to n and m.
TEST(CommandsTest, ArgumentsLandInTheirFields) {
  Parsed p = parse("(kick 55.5 -20)(say \"hi 2\")(change_view narrow low)(attentionto opp 9)(clang (ver 7 8))");
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.cmds.size(), 5u);
  EXPECT_EQ(p.cmds[0].kind, CMD_KICK);
  EXPECT_EQ(p.cmds[0].a, 55.5);
  EXPECT_EQ(p.cmds[0].b, -20);
  EXPECT_EQ(p.cmds[1].text, "hi 2");
  EXPECT_EQ(p.cmds[2].word, "narrow");
  EXPECT_TRUE(p.cmds[2].bFlag);
  EXPECT_EQ(p.cmds[3].word, "opp");
  EXPECT_EQ(p.cmds[3].n, 9);
  EXPECT_EQ(p.cmds[4].n, 7);
  EXPECT_EQ(p.cmds[4].m, 8);
}

// Without quotes, the say text runs to the datagram's last closing parenthesis, so the inner
// "(now)" becomes part of the message instead of ending the command.
TEST(CommandsTest, UnquotedSaySwallowsToTheLastParenthesis) {
  Parsed p = parse("(turn 5)(say go (now))");
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.cmds.size(), 2u);
  EXPECT_EQ(p.cmds[1].text, "go (now)");
}

// The version defaults to 3 when absent, options may come in either order, and names of 15
// characters pass while 16 fail. On failure only the error word is checked, never req.
TEST(CommandsTest, InitForms) {
  struct Case { const char *text; bool ok; const char *team; double version; bool goalie; const char *error; };
  const Case cases[] = {
      {"(init TeamA (version 11))", true, "TeamA", 11, false, ""},
      {"(init Team_A+1 (goalie)(version 11))\n", true, "Team_A+1", 11, true, ""},
      {"(init T)", true, "T", 3, false, ""},
      {"(init ABCDEFGHIJKLMNO (version 11))", true, "ABCDEFGHIJKLMNO", 11, false, ""},
      {"(init ABCDEFGHIJKLMNOP (version 11))", false, "", 0, false, "illegal_teamname_or_too_long_teamname"},
      {"(init (version 11))", false, "", 0, false, "illegal_teamname"},
      {"(init T (version))", false, "", 0, false, "illegal_command_form"},
      {"(init T (version 11)", false, "", 0, false, "illegal_command_form"},
      {"(initial T)", false, "", 0, false, "unknown_command"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    InitRequest req;
    std::string error;
    std::string text = c.text;
    // A std::string copy gives data() and size() as a length-bounded view, like a received
    // datagram.
    EXPECT_EQ(parseInit(text.data(), text.size(), &req, &error), c.ok);
    if (c.ok) {
      EXPECT_EQ(req.team, c.team);
      EXPECT_EQ(req.version, c.version);
      EXPECT_EQ(req.bGoalie, c.goalie);
    } else {
      EXPECT_EQ(error, c.error);
    }
  }
}

// Random and truncated datagrams never crash and never read past the given length (the
// sanitizer build checks the reads; the copy below has no terminator to lean on).
TEST(CommandsTest, ArbitraryBytesAreSafe) {
  // The fixed seed makes the 3000 mangled inputs the same on every run, so a crash reproduces.
  std::mt19937 gen(3);
  const std::string seeds[] = {"(dash 80)(say \"abc\")", "(ear (on our p))", "(clang (ver 7 8))", "(say x)"};
  for (int i = 0; i < 3000; ++i) {
    std::string s = seeds[i % 4];
    // The cut ranges over 0 to size inclusive, so the empty string, every unterminated prefix and
    // the whole seed all occur.
    std::size_t cut = gen() % (s.size() + 1);
    s.resize(cut);
    // Every third input also gets one byte replaced by any value 0 to 255, NUL included. This is
    // only done when the prefix is non-empty, which avoids a modulo by zero.
    if (i % 3 == 0 && !s.empty()) s[gen() % s.size()] = static_cast<char>(gen() % 256);
    // The vector holds no NUL after its last byte, so a read past size() leaves the allocation and
    // the sanitizer flags it.
    std::vector<char> buf(s.begin(), s.end());
    std::vector<Command> cmds;
    parseCommands(buf.data(), buf.size(), &cmds);
    InitRequest req;
    std::string error;
    parseInit(buf.data(), buf.size(), &req, &error);
  }
}
