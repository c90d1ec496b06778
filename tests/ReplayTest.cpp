// The replay tool's readers, fed what the agent and the servers write.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "DrawingLog.h"
#include "GameLog.h"
#include "MiniJson.h"
#include "Logger.h"
#include "WorldModel.h"
#include "support/AgentWorld.h"

// Whatever the agent draws, the replay reads back shape by shape, in the viewer's frame; a line
// cut short keeps the shapes before the cut, and other text is passed over.
TEST(ReplayTest, DrawingsReadBackAsTheAgentWroteThem) {
  AgentWorld w(SIDE_LEFT);
  WorldModel &wm = w.wm;
  wm.setTimeLastSenseMessage(Time(12, 0));
  auto place = [&](ObjectT o, VecPosition pos, VecPosition vel) {
    wm.processSeeGlobalInfo(o, Time(12, 0), pos, vel, 0, 0);
  };
  place(OBJECT_TEAMMATE_3, VecPosition(-2, 1), VecPosition());
  place(OBJECT_TEAMMATE_9, VecPosition(-4, 3), VecPosition());
  place(OBJECT_OPPONENT_2, VecPosition(6, -5), VecPosition());
  place(OBJECT_BALL, VecPosition(-5, 3), VecPosition(1, 0));
  wm.updateRelativeFromGlobal();

  std::ostringstream os;
  LogDraw.setOutputStream(os);
  LogDraw.setHeader(12);
  LogDraw.addLogLevel(9);
  EXPECT_TRUE(wm.logLine(9, VecPosition(1, 2), VecPosition(3, 4), true));
  EXPECT_TRUE(wm.logCircle(9, VecPosition(-7.5, 0.25), 2.5));
  EXPECT_TRUE(wm.logDrawInfo(9));
  EXPECT_TRUE(wm.logDrawBallInfo(9));
  EXPECT_TRUE(wm.logCoordInfo(9));
  LogDraw.setOutputStream(std::cout);
  LogDraw.setHeader("");

  // The same player drawing again, cut in the middle of its second circle, then a text-log line.
  std::string strText = os.str();
  const std::size_t iPlayers = strText.find(" 12: _2D_ CIRCLE col=ffff00");
  ASSERT_NE(iPlayers, std::string::npos) << strText;
  strText += strText.substr(iPlayers, strText.find("(-2.00", iPlayers) + 3 - iPlayers) + "\n";
  strText += " 12: update see\n";

  DrawingLog log;
  std::istringstream is(strText);
  EXPECT_EQ(readDrawingLog(is, &log), 1 + 1 + 3 + 22 + 1 + 1);
  EXPECT_EQ(log.lSkipped, 1);
  ASSERT_EQ(log.cycles.size(), 1u);
  const std::vector<DrawShape> &shapes = log.cycles.at(12);
  struct Want {
    std::size_t i;
    const char *strColor;
    bool bCircle;
    double d[4];
  };
  const Want wants[] = {
      {0, "00b000", false, {1, -2, 3, -4}},            // the line, y upwards
      {1, "00b000", true, {-7.5, -0.25, 2.5, 0}},      // the circle
      {2, "ffff00", true, {-4, -3, 1.3, 0}},           // team-mates, high numbers first: 9
      {3, "ffff00", true, {-2, -1, 1.3, 0}},           // ... and the agent
      {4, "0000ff", true, {6, 5, 1.3, 0}},             // the opponent
      {5, "ff0000", true, {-5, -3, 0.3, 0}},           // the ball
      {6, "ff0000", false, {-4, -2.5, -4, -3.5}},      // its first cross-stroke, one cycle on
      {26, "ff0000", false, {-5, -3, 6.83, -3}},       // where it comes to in twenty cycles
      {27, "00b000", false, {-4, -3, -2, -1}},         // from 9, the nearest, to the agent
      {28, "ffff00", true, {-4, -3, 1.3, 0}},          // the cut line's whole circle
  };
  ASSERT_EQ(shapes.size(), 29u);
  for (const Want &want : wants) {
    SCOPED_TRACE(want.i);
    const DrawShape &s = shapes[want.i];
    EXPECT_EQ(log.colors[s.iColor], want.strColor);
    EXPECT_EQ(s.bCircle, want.bCircle);
    for (int k = 0; k < (s.bCircle ? 3 : 4); ++k) EXPECT_NEAR(s.d[k], want.d[k], 0.005) << k;
  }
}

// ------------------------------------------------------------------------------ game logs

namespace {

std::string fileText(const std::string &strPath) {
  std::ifstream is(strPath, std::ios::binary);
  std::ostringstream os;
  os << is.rdbuf();
  return os.str();
}

const std::string &serverLog() {
  static const std::string s = fileText(std::string(TARVILO_FIXTURES_DIR) + "/server-v11/match.rcg");
  return s;
}

// The recorded log as version 5 writes it: no foul and card term, no stamina capacity.
std::string asVersion5(const std::string &s) {
  std::string out = "ULG5";
  for (std::size_t i = 4; i < s.size();) {
    if (s.compare(i, 9, " (fp 0 0)") == 0) {
      i += 9;
    } else if (s.compare(i, 3, "(s ") == 0) {
      std::size_t iEnd = s.find(')', i), iLast = s.rfind(' ', iEnd);
      out.append(s, i, iLast - i);
      i = iEnd;
    } else {
      out += s[i++];
    }
  }
  return out;
}

// The text up to the middle of the n-th line (counting from 1).
std::string cutInLine(const std::string &s, int n) {
  std::size_t i = 0;
  for (int k = 1; k < n; ++k) i = s.find('\n', i) + 1;
  return s.substr(0, i + (s.find('\n', i) - i) / 2);
}

const ReplayFrame *firstOfCycle(const Replay &r, int iCycle) {
  for (const ReplayFrame &f : r.frames)
    if (f.iCycle == iCycle) return &f;
  return nullptr;
}

std::string jsonStep(int iStep, int iCycle, const char *strMode, double bx) {
  return "{\"step\":" + std::to_string(iStep) + ",\"cycle\":" + std::to_string(iCycle) +
         ",\"mode\":\"" + strMode + "\",\"score\":[1,0],\"ball\":{\"x\":" + std::to_string(bx) +
         ",\"y\":-2.5,\"vx\":0,\"vy\":0},\"players\":[{\"side\":\"r\",\"unum\":4,\"type\":7,\"x\":3.26,"
         "\"y\":-4,\"vx\":0,\"vy\":0,\"body\":-91.4,\"neck\":30,\"stamina\":7999.6,\"cmds\":[\"(dash 50)\"]},"
         "{\"side\":\"l\",\"unum\":1,\"goalie\":true,\"x\":-50,\"y\":0,\"body\":0,\"neck\":0,\"stamina\":8000,"
         "\"cmds\":[]}]}\n";
}

}  // namespace

// Either kind of game log, whole, in part or not at all: what is read, and the first line that
// is not.
TEST(ReplayTest, GameLogsOfBothKinds) {
  const std::string strJson = jsonStep(0, 0, "before_kick_off", 0) + jsonStep(1, 1, "play_on", 1.5) +
                              jsonStep(2, 2, "play_on", 3.25);
  const std::string strSummary = "{\"result\":\"A 1 - 0 B\",\"left\":\"A\",\"right\":\"B\"}\n";
  struct Case {
    const char *what;
    std::string text;
    bool bRead;
    std::size_t iFrames;
    int iLastCycle;
    const char *strProblem;  // the start of the first problem, "" for none
    long lProblemLines;
  };
  const Case cases[] = {
      {"server log, version 6", serverLog(), true, 249, 200, "", 0},
      {"server log, version 5", asVersion5(serverLog()), true, 249, 200, "", 0},
      {"server log cut inside cycle 150", cutInLine(serverLog(), 174), true, 148, 149,
       "line 174: cut short: (show 150 ((b) -11.2217", 1},
      {"server log with a foreign line", cutInLine(serverLog(), 30) + "\nhello\n(show 7", true, 6, 6,
       "line 30: cut short", 3},
      {"our log", strJson + strSummary, true, 3, 2, "", 0},
      {"our log cut in its last step", strJson + jsonStep(3, 3, "play_on", 5).substr(0, 90), true, 3, 2,
       "line 4: cut short or unreadable (the text ends inside a string", 1},
      {"our log with a foreign line inside", jsonStep(0, 0, "play_on", 0) + "[1,2]\n" + jsonStep(1, 1, "play_on", 0),
       true, 2, 1, "line 2: not a step of the game log: [1,2]", 1},
      {"server log of another version", "ULG4\n(show 1 ((b) 0 0 0 0))\n", false, 0, 0,
       "a game log of the real server in version 4: this replay reads versions 5 and 6", 0},
      {"binary server log", std::string("ULG\x03\x00\x01", 6), false, 0, 0,
       "a game log of the real server in binary form", 0},
      {"compressed", "\x1f\x8b\x08\x00", false, 0, 0, "the game log is compressed (gzip)", 0},
      {"something else", "<html>\n", false, 0, 0, "not a game log this replay reads (it starts with \"<html>\"", 0},
      {"empty", "", false, 0, 0, "the game log is empty", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream is(c.text);
    Replay r;
    EXPECT_EQ(readGameLog(is, &r), c.bRead);
    EXPECT_EQ(r.frames.size(), c.iFrames);
    if (!r.frames.empty()) {
      EXPECT_EQ(r.frames.back().iCycle, c.iLastCycle);
    }
    EXPECT_EQ(r.strProblem.rfind(c.strProblem, 0), 0u) << r.strProblem;
    EXPECT_EQ(r.strProblem.empty(), c.strProblem[0] == '\0') << r.strProblem;
    EXPECT_EQ(r.lProblemLines, c.lProblemLines);
  }
}

// The recorded match, read as the page will show it.
TEST(ReplayTest, ServerLogValues) {
  for (const std::string &text : {serverLog(), asVersion5(serverLog())}) {
    std::istringstream is(text);
    Replay r;
    ASSERT_TRUE(readGameLog(is, &r));
    EXPECT_EQ(r.names[0], "Tarvilo");
    EXPECT_EQ(r.names[1], "Rival");
    const ReplayFrame *f = firstOfCycle(r, 150);
    ASSERT_NE(f, nullptr);
    EXPECT_DOUBLE_EQ(f->ballX, -11.2217);
    EXPECT_DOUBLE_EQ(f->ballY, -6.0504);
    EXPECT_EQ(r.modes[f->iMode], "play_on");
    EXPECT_EQ(f->score[1], 0);
    // Right 4: type 3, standing at (9.2914, 14.0271), body 157.146, neck 90 relative to it.
    const ReplayPlayer &p = f->players[11 + 3];
    EXPECT_TRUE(p.bPresent);
    EXPECT_FALSE(p.bGoalie);
    EXPECT_EQ(p.iType, 3);
    EXPECT_DOUBLE_EQ(p.x, 9.2914);
    EXPECT_DOUBLE_EQ(p.y, 14.0271);
    EXPECT_DOUBLE_EQ(p.body, 157.146);
    EXPECT_DOUBLE_EQ(p.neck, 90);
    EXPECT_DOUBLE_EQ(p.stamina, 7244.86);
    EXPECT_TRUE(f->players[0].bGoalie);
    EXPECT_TRUE(f->players[11].bGoalie);
    // The goal of cycle 190 counts from its first step on.
    const ReplayFrame *g = firstOfCycle(r, 190);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(r.modes[g->iMode], "goal_r");
    EXPECT_EQ(g->score[0], 0);
    EXPECT_EQ(g->score[1], 1);
    ASSERT_GT(r.typeText.size(), 3u);
    EXPECT_EQ(r.typeText[3],
              "speed max 1.05, decay 0.3188, dash power rate 0.0063, kickable margin 0.6493, "
              "stamina inc max 43.176, inertia moment 2.9705");
  }
}

// The page's data: fixed precision, one array a step, an absent player as 0, and a player's type
// and goalkeeper flag only where they change.
TEST(ReplayTest, CompactPageData) {
  std::istringstream is(jsonStep(0, 0, "before_kick_off", 0) + jsonStep(1, 1, "play_on", 1.456) +
                        "{\"result\":\"A 1 - 0 \\u003c/script>\",\"left\":\"A\",\"right\":\"</script>\"}\n");
  Replay r;
  ASSERT_TRUE(readGameLog(is, &r));
  const std::string strPlayers = "[-50,0,0,0,8000],0,0,0,0,0,0,0,0,0,0,0,0,0,[3.3,-4,-91,30,8000],0,0,0,0,0,0,0";
  EXPECT_EQ(replayToJson(r),
            "{\"format\":\"tarvilo_sim game log\",\"left\":\"A\",\"right\":\"\\u003c/script>\","
            "\"modes\":[\"before_kick_off\",\"play_on\"],\"types\":[],\"problem\":\"\",\"problemLines\":0,"
            "\"frames\":[[0,0,1,0,0,-2.5,[" + strPlayers + "]],[1,1,1,0,1.46,-2.5,[" + strPlayers + "]]],"
            "\"roles\":[[0,0,-1,1],[0,14,7,0]]}");
}

// What the real server sent to monitors of versions 3 to 5 reads as the live page shows it: a
// step per show line with the play mode and the teams the line carries, the players on the field
// and the player types; its board messages and parameters are passed over.
TEST(ReplayTest, RealServerMonitorMessages) {
  JsonValue recorded;
  std::string strError;
  ASSERT_TRUE(parseJson(fileText(std::string(TARVILO_FIXTURES_DIR) + "/server-v11/monitor/monitor.json"),
                        &recorded, &strError))
      << strError;
  struct Case {
    const char *strVersion;
    int iFirstCycle, iLastCycle;
    const char *strLastMode;
  };
  const Case cases[] = {{"3", 0, 0, "before_kick_off"}, {"4", 0, 30, "kick_off_l"}, {"5", 31, 60, "kick_off_l"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strVersion);
    const JsonValue *messages = recorded.get(c.strVersion);
    ASSERT_NE(messages, nullptr);
    Replay replay;
    ServerLineReader reader(&replay);
    std::size_t shows = 0;
    for (const JsonValue &m : messages->items) {
      const std::string strText(m.s.c_str());  // up to its NUL
      shows += strText.compare(0, 6, "(show ") == 0;
      std::string strWhat;
      EXPECT_TRUE(reader.read(strText, &strWhat)) << strWhat << ": " << strText.substr(0, 40);
    }
    ASSERT_EQ(replay.frames.size(), shows);
    EXPECT_EQ(replay.names[0], "Tarvilo");
    EXPECT_EQ(replay.names[1], "") << "a team not there is called null";
    ASSERT_EQ(replay.typeText.size(), 18u);
    EXPECT_NE(replay.typeText[1].find("speed max 1.05"), std::string::npos);
    const ReplayFrame &first = replay.frames.front(), &last = replay.frames.back();
    EXPECT_EQ(first.iCycle, c.iFirstCycle);
    EXPECT_EQ(replay.modes[first.iMode], c.iFirstCycle == 0 ? "before_kick_off" : "kick_off_l");
    EXPECT_EQ(last.iCycle, c.iLastCycle);
    EXPECT_EQ(replay.modes[last.iMode], c.strLastMode);
    EXPECT_TRUE(last.players[0].bPresent && last.players[0].bGoalie);
    EXPECT_DOUBLE_EQ(last.players[0].x, -50);
    EXPECT_FALSE(last.players[2].bPresent) << "state 0: not on the field";
    EXPECT_DOUBLE_EQ(last.players[0].stamina, 8000);
  }
}
