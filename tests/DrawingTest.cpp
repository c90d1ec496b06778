// The drawing log, the numeric trace line and the world dump: the exact lines a viewer or a
// reader gets.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Logger.h"
#include "WorldModel.h"
#include "support/AgentWorld.h"

namespace {

// Catches what the two process-wide loggers write and gives them back to standard output.
struct LogCapture {
  // draw collects what LogDraw writes, and log collects what Log writes.
  std::ostringstream draw, log;
  explicit LogCapture(int iCycle) {
    LogDraw.setOutputStream(draw);
    Log.setOutputStream(log);
    // Both headers carry the cycle, which is why every expected line begins with it, as in " 8: ".
    LogDraw.setHeader(iCycle);
    Log.setHeader(iCycle);
  }
  // LogDraw and Log are shared by the whole test process: without restoring std::cout here, later
  // tests would write into this destroyed ostringstream.
  ~LogCapture() {
    LogDraw.setOutputStream(std::cout);
    Log.setOutputStream(std::cout);
    LogDraw.setHeader("");
    Log.setHeader("");
  }
};

// Team-mate 3 of "Tarvilo" in cycle iCycle; objects placed with place() are seen in that cycle.
struct DrawWorld : AgentWorld {
  int iCycle;
  DrawWorld(SideT side, int iCycle) : AgentWorld(side), iCycle(iCycle) {
    // The last sense time is set to iCycle so that objects seen in iCycle count as current rather
    // than aged.
    wm.setTimeLastSenseMessage(Time(iCycle, 0));
  }
  void place(ObjectT o, VecPosition pos, VecPosition vel = VecPosition(), int iAgo = 0) {
    // The sighting is dated iAgo cycles back, which lowers its confidence (20 cycles gives 0.8 in
    // the tests below). The relative values are then recomputed from the global ones just stored.
    wm.processSeeGlobalInfo(o, Time(iCycle - iAgo, 0), pos, vel, 0, 0);
    wm.updateRelativeFromGlobal();
  }
};

// Each test adds this level to LogDraw; a call made at kLevel + 1, which is never added, writes
// nothing.
constexpr int kLevel = 5;

}  // namespace

TEST(DrawingTest, LinesAndCirclesInTheViewersFrame) {
  LogDraw.addLogLevel(kLevel);
  struct Case {
    const char *what;
    SideT side;
    ObjectT objAgent;
    int iCycle;
    // Returns whether anything was written, which is checked against whether strLine is non-empty.
    std::function<bool(WorldModel &)> draw;
    const char *strLine;  // "" when nothing may be written
  };
  auto line = [](VecPosition a, VecPosition b, bool bAll, int iLevel = kLevel) {
    return [=](WorldModel &wm) { return wm.logLine(iLevel, a, b, bAll); };
  };
  auto circle = [](VecPosition c, double r) {
    return [=](WorldModel &wm) { return wm.logCircle(kLevel, c, r); };
  };
  // A left-side agent mirrors y: (10,5) becomes (10,-5). A right-side agent negates x and keeps y,
  // and bAll adds the "all" prefix. The colour depends on the agent's number: team-mate 3 gives
  // 00b000, team-mate 11 the table's last colour aaaaaa, and an unknown number 808080. Coordinates
  // are printed with two decimals and the circle's radius with six. Cycle 0 and cycle 30000 write
  // nothing.
  const Case cases[] = {
      {"left side flips y", SIDE_LEFT, OBJECT_TEAMMATE_3, 8,
       line(VecPosition(10, 5), VecPosition(20, -3), false),
       " 8: _2D_ LINE col=00b000 (10.00,-5.00,20.00,3.00) ;\n"},
      {"right side flips x, for all", SIDE_RIGHT, OBJECT_TEAMMATE_3, 8,
       line(VecPosition(10, 5), VecPosition(0, 0), true),
       " 8: all_2D_ LINE col=00b000 (-10.00,5.00,0.00,0.00) ;\n"},
      {"circle radius in full", SIDE_LEFT, OBJECT_TEAMMATE_3, 8,
       circle(VecPosition(10, 5), 1.5), " 8: _2D_ CIRCLE col=00b000 (10.00,-5.00,1.500000) ;\n"},
      {"last colour of the table", SIDE_LEFT, OBJECT_TEAMMATE_11, 8,
       circle(VecPosition(-1, 2), 0.25), " 8: _2D_ CIRCLE col=aaaaaa (-1.00,-2.00,0.250000) ;\n"},
      {"number not known yet", SIDE_LEFT, OBJECT_ILLEGAL, 8, circle(VecPosition(1, 1), 1),
       " 8: _2D_ CIRCLE col=808080 (1.00,-1.00,1.000000) ;\n"},
      {"cycle 0 draws no line", SIDE_LEFT, OBJECT_TEAMMATE_3, 0,
       line(VecPosition(1, 1), VecPosition(2, 2), false), ""},
      {"half time boundary draws no circle", SIDE_LEFT, OBJECT_TEAMMATE_3, 30000,
       circle(VecPosition(1, 1), 1), ""},
      {"level off", SIDE_LEFT, OBJECT_TEAMMATE_3, 8,
       line(VecPosition(1, 1), VecPosition(2, 2), false, kLevel + 1), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DrawWorld w(c.side, c.iCycle);
    w.wm.setAgentObjectType(c.objAgent);
    // The capture is made after the world is built, so each case's output starts empty.
    LogCapture cap(c.iCycle);
    EXPECT_EQ(c.draw(w.wm), c.strLine[0] != '\0');
    EXPECT_EQ(cap.draw.str(), c.strLine);
  }
}

TEST(DrawingTest, PlayersAboveTheThresholdInTeamColours) {
  LogDraw.addLogLevel(kLevel);
  struct Case {
    const char *what;
    SideT side;
    bool bTeam, bOpp;  // place the team-mates, the opponents
    const char *strLine;
  };
  // Positions appear in the drawing frame, so the left side's team-mate 9 at (20,-8) is printed as
  // (20.00,8.00), and the higher number comes first. The left team is always ffff00 and the right
  // team 0000ff, whichever side the agent plays on. With only team-mates, the group still ends in
  // "; " before the newline.
  const Case cases[] = {
      {"left: team-mates yellow, high numbers first", SIDE_LEFT, true, true,
       " 50: _2D_ CIRCLE col=ffff00 (20.00,8.00,1.3) (-10.00,-5.00,1.3) ; "
       "CIRCLE col=0000ff (30.00,-4.00,1.3) ;\n"},
      {"right: the left team is still yellow", SIDE_RIGHT, true, true,
       " 50: _2D_ CIRCLE col=0000ff (-20.00,-8.00,1.3) (10.00,5.00,1.3) ; "
       "CIRCLE col=ffff00 (-30.00,4.00,1.3) ;\n"},
      {"team-mates only", SIDE_LEFT, true, false,
       " 50: _2D_ CIRCLE col=ffff00 (20.00,8.00,1.3) (-10.00,-5.00,1.3) ; \n"},
      {"opponents only", SIDE_LEFT, false, true, " 50: _2D_ CIRCLE col=0000ff (30.00,-4.00,1.3) ;\n"},
      {"nobody above the threshold", SIDE_LEFT, false, false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DrawWorld w(c.side, 50);
    if (c.bTeam) {
      w.place(OBJECT_TEAMMATE_3, VecPosition(-10, 5));
      w.place(OBJECT_TEAMMATE_9, VecPosition(20, -8));
    }
    if (c.bOpp) w.place(OBJECT_OPPONENT_2, VecPosition(30, 4));
    // Opponent 7 is placed in every case 20 cycles back, at confidence 0.8, and never appears: it
    // stays under the threshold, which is why "nobody above the threshold" writes nothing.
    w.place(OBJECT_OPPONENT_7, VecPosition(5, 5), VecPosition(), 20);  // confidence 0.8
    LogCapture cap(50);
    EXPECT_EQ(w.wm.logDrawInfo(kLevel), c.strLine[0] != '\0');
    EXPECT_EQ(cap.draw.str(), c.strLine);
  }
}

TEST(DrawingTest, BallAndItsPathForTwentyCycles) {
  LogDraw.addLogLevel(kLevel);
  // A ball at rest gives 20 cross-lines that all collapse onto its point, then a path line from
  // the start to the same point.
  std::string strRest = "_2D_ CIRCLE col=ff0000 (10.00,-5.00,0.3) ; ";
  for (int i = 0; i < 20; i++) strRest += "LINE col=ff0000 (10.00,-5.00,10.00,-5.00);";
  strRest += "LINE col=ff0000 (10.00,-5.00,10.00,-5.00) ;";
  struct Case {
    const char *what;
    SideT side;
    int iCycle;
    VecPosition pos, vel;
    std::string strLine;
  };
  // Each cross-line marks the ball after one more of 20 cycles and is half as long as the step
  // that brought it there. Rolling from 0 at speed 2, the first mark is at x = 2 with half-length
  // 1.00, and the next is at 3.88 (a step of 1.88) with half-length 0.94. The last line runs from
  // the start to the 20th point, at 23.66. The ball is drawn even in cycle 0.
  const Case cases[] = {
      {"at rest, drawn even in cycle 0", SIDE_LEFT, 0, VecPosition(10, 5), VecPosition(), strRest},
      {"rolling along x", SIDE_LEFT, 7, VecPosition(0, 0), VecPosition(2, 0),
       "_2D_ CIRCLE col=ff0000 (0.00,0.00,0.3) ; LINE col=ff0000 (2.00,1.00,2.00,-1.00);LINE "
       "col=ff0000 (3.88,0.94,3.88,-0.94);LINE col=ff0000 (5.65,0.88,5.65,-0.88);LINE col=ff0000 "
       "(7.31,0.83,7.31,-0.83);LINE col=ff0000 (8.87,0.78,8.87,-0.78);LINE col=ff0000 "
       "(10.34,0.73,10.34,-0.73);LINE col=ff0000 (11.72,0.69,11.72,-0.69);LINE col=ff0000 "
       "(13.01,0.65,13.01,-0.65);LINE col=ff0000 (14.23,0.61,14.23,-0.61);LINE col=ff0000 "
       "(15.38,0.57,15.38,-0.57);LINE col=ff0000 (16.46,0.54,16.46,-0.54);LINE col=ff0000 "
       "(17.47,0.51,17.47,-0.51);LINE col=ff0000 (18.42,0.48,18.42,-0.48);LINE col=ff0000 "
       "(19.32,0.45,19.32,-0.45);LINE col=ff0000 (20.16,0.42,20.16,-0.42);LINE col=ff0000 "
       "(20.95,0.40,20.95,-0.40);LINE col=ff0000 (21.69,0.37,21.69,-0.37);LINE col=ff0000 "
       "(22.39,0.35,22.39,-0.35);LINE col=ff0000 (23.05,0.33,23.05,-0.33);LINE col=ff0000 "
       "(23.66,0.31,23.66,-0.31);LINE col=ff0000 (0.00,0.00,23.66,0.00) ;"},
      {"right side, rolling along y", SIDE_RIGHT, 7, VecPosition(10, -20), VecPosition(0, 1.5),
       "_2D_ CIRCLE col=ff0000 (-10.00,-20.00,0.3) ; LINE col=ff0000 "
       "(-10.75,-18.50,-9.25,-18.50);LINE col=ff0000 (-10.71,-17.09,-9.29,-17.09);LINE "
       "col=ff0000 (-10.66,-15.76,-9.34,-15.76);LINE col=ff0000 (-10.62,-14.52,-9.38,-14.52);LINE "
       "col=ff0000 (-10.59,-13.35,-9.41,-13.35);LINE col=ff0000 (-10.55,-12.25,-9.45,-12.25);LINE "
       "col=ff0000 (-10.52,-11.21,-9.48,-11.21);LINE col=ff0000 (-10.49,-10.24,-9.51,-10.24);LINE "
       "col=ff0000 (-10.46,-9.32,-9.54,-9.32);LINE col=ff0000 (-10.43,-8.47,-9.57,-8.47);LINE "
       "col=ff0000 (-10.40,-7.66,-9.60,-7.66);LINE col=ff0000 (-10.38,-6.90,-9.62,-6.90);LINE "
       "col=ff0000 (-10.36,-6.18,-9.64,-6.18);LINE col=ff0000 (-10.34,-5.51,-9.66,-5.51);LINE "
       "col=ff0000 (-10.32,-4.88,-9.68,-4.88);LINE col=ff0000 (-10.30,-4.29,-9.70,-4.29);LINE "
       "col=ff0000 (-10.28,-3.73,-9.72,-3.73);LINE col=ff0000 (-10.26,-3.21,-9.74,-3.21);LINE "
       "col=ff0000 (-10.25,-2.72,-9.75,-2.72);LINE col=ff0000 (-10.23,-2.25,-9.77,-2.25);LINE "
       "col=ff0000 (-10.00,-20.00,-10.00,-2.25) ;"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DrawWorld w(c.side, c.iCycle);
    w.place(OBJECT_BALL, c.pos, c.vel);
    LogCapture cap(c.iCycle);
    EXPECT_TRUE(w.wm.logDrawBallInfo(kLevel));
    // The expected line is wrapped in the same " <cycle>: " prefix and newline that the header
    // gives.
    EXPECT_EQ(cap.draw.str(), " " + std::to_string(c.iCycle) + ": " + c.strLine + "\n");
  }
}

// The ball at the centre; the agent (team-mate 3) among team-mates at the given places.
TEST(DrawingTest, SupportLineFromTheNearestTeamMate) {
  LogDraw.addLogLevel(kLevel);
  struct Case {
    const char *what;
    VecPosition posAgent;
    std::vector<std::pair<ObjectT, VecPosition>> others;
    const char *strLine;
  };
  const std::vector<std::pair<ObjectT, VecPosition>> row = {{OBJECT_TEAMMATE_9, {1, 0}},
                                                             {OBJECT_TEAMMATE_8, {3, 0}},
                                                             {OBJECT_TEAMMATE_7, {5, 0}},
                                                             {OBJECT_TEAMMATE_6, {7, 0}}};
  // With the ball at the origin, the row's distances are 1, 3, 5 and 7. An agent at (2,1), about
  // 2.24 away, is second, and one at (6,0) is fourth: both get a line from team-mate 9, the
  // nearest, to the agent, with y flipped. Being nearest, fifth, or second but 20 away draws
  // nothing.
  const Case cases[] = {
      {"second", VecPosition(2, 1), row, " 50: all_2D_ LINE col=00b000 (1.00,0.00,2.00,-1.00);\n"},
      {"fourth", VecPosition(6, 0), row, " 50: all_2D_ LINE col=00b000 (1.00,0.00,6.00,0.00);\n"},
      {"nearest draws nothing", VecPosition(0.5, 0), row, ""},
      {"fifth draws nothing", VecPosition(8, 0), row, ""},
      {"second but 20 away", VecPosition(-20, 0), {{OBJECT_TEAMMATE_9, {1, 0}}}, ""},
      // Team-mate 9 is found first and keeps the place; the agent drops out of the order.
      {"same distance as one found before", VecPosition(0, 2),
       {{OBJECT_TEAMMATE_10, {1, 0}}, {OBJECT_TEAMMATE_9, {2, 0}}}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DrawWorld w(SIDE_LEFT, 50);
    w.place(OBJECT_BALL, VecPosition(0, 0));
    w.place(OBJECT_TEAMMATE_3, c.posAgent);
    for (const auto &o : c.others) w.place(o.first, o.second);
    LogCapture cap(50);
    EXPECT_EQ(w.wm.logCoordInfo(kLevel), c.strLine[0] != '\0');
    EXPECT_EQ(cap.draw.str(), c.strLine);
  }
}

// Only the team-mate fastest to the ball and the partner it would pass forward to draw the line
// between them, and note the partner in logs/coord3.txt.
TEST(DrawingTest, CoordinationLineOnlyBetweenTheFastestAndItsPartner) {
  LogDraw.addLogLevel(701);
  char strOldDir[4096];
  ASSERT_NE(getcwd(strOldDir, sizeof(strOldDir)), nullptr);
  // A fresh directory per process means logs/coord3.txt does not exist beforehand. The test moves
  // into it because the file is written relative to the working directory.
  const std::string strDir = testing::TempDir() + "coord_graph_" + std::to_string(getpid());
  std::filesystem::remove_all(strDir);
  std::filesystem::create_directories(strDir);
  ASSERT_EQ(chdir(strDir.c_str()), 0);

  struct Case {
    const char *what;
    VecPosition posAgent;
    std::vector<std::pair<ObjectT, VecPosition>> others;
    const char *strLine;
    const char *strFileLine;
  };
  // The drawn line is the same in the first two cases, (0.50,0.00) to (3.00,0.00): it runs from
  // the fastest to the partner whichever of them is the agent.
  const Case cases[] = {
      {"the agent is fastest", VecPosition(0.5, 0),
       {{OBJECT_TEAMMATE_9, {3, 0}}, {OBJECT_TEAMMATE_7, {12, 0}}},
       " 50: all_2D_ LINE col=00b000 (0.50,0.00,3.00,0.00) ;\n", "50: (p Tarvilo 9) 8"},
      {"the agent is the partner", VecPosition(3, 0),
       {{OBJECT_TEAMMATE_9, {0.5, 0}}, {OBJECT_TEAMMATE_7, {12, 0}}},
       " 50: all_2D_ LINE col=00b000 (0.50,0.00,3.00,0.00) ;\n", "50: (p Tarvilo 3) 2"},
      {"a third player draws nothing", VecPosition(12, 0),
       {{OBJECT_TEAMMATE_9, {0.5, 0}}, {OBJECT_TEAMMATE_7, {3, 0}}}, "", nullptr},
      // Everybody else is more than 5 behind the fastest: there is nobody to draw a line to.
      {"no partner draws nothing", VecPosition(0.5, 0), {{OBJECT_TEAMMATE_9, {-20, 0}}}, "",
       nullptr},
  };
  std::vector<std::string> expectedFile;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DrawWorld w(SIDE_LEFT, 50);
    w.place(OBJECT_BALL, VecPosition(0, 0));
    w.place(OBJECT_TEAMMATE_3, c.posAgent);
    for (const auto &o : c.others) w.place(o.first, o.second);
    LogCapture cap(50);
    w.wm.drawCoordinationGraph();
    EXPECT_EQ(cap.draw.str(), c.strLine);
    // Only the cases that draw add a line, so the file read below must hold exactly these lines,
    // in case order, appended across the separate worlds.
    if (c.strFileLine != nullptr) expectedFile.push_back(c.strFileLine);
  }
  std::ifstream is("logs/coord3.txt");
  std::vector<std::string> file;
  for (std::string s; std::getline(is, s);) file.push_back(s);
  EXPECT_EQ(file, expectedFile);
  EXPECT_EQ(chdir(strOldDir), 0);
}

TEST(DrawingTest, ObjectInformationLine) {
  // This test uses Log, not LogDraw, so level 456 is enabled there.
  Log.addLogLevel(456);
  DrawWorld w(SIDE_LEFT, 50);
  // The agent is seen with the two angles 30 and 10, which the line below prints as 30.000000 and
  // 40.000000.
  w.wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, Time(50, 0), VecPosition(-10, 5),
                            VecPosition(0.5, 0), 30, 10);
  w.place(OBJECT_BALL, VecPosition(-5, 5), VecPosition(1, -0.25));
  w.place(OBJECT_OPPONENT_2, VecPosition(0, 5), VecPosition(0.2, 0.1), 3);  // close, 0.97
  w.place(OBJECT_TEAMMATE_9, VecPosition(30, 0));                           // 40 away
  w.place(OBJECT_TEAMMATE_4, VecPosition(-12, 5), VecPosition(), 10);       // 0.90
  {
    LogCapture cap(50);
    w.wm.logObjectInformation(456, OBJECT_TEAMMATE_3);
    const std::string str = cap.log.str();
    // Cycle, the agent, the ball: position, velocity, confidence.
    EXPECT_EQ(str.rfind(" 50: (  50,  0)   -10.000000     5.000000     0.500000     0.000000"
                        "    30.000000    40.000000    -5.000000     5.000000     1.000000"
                        "    -0.250000     1.000000 22 ",
                        0),
              0u)
        << str;
    // Opponents first, numbered after the team-mates; anything not known well enough is -10.
    for (const char *strPlayer :
         {" 13     0.000000     5.000000     0.200000     0.100000     0.970000 ",
          " 9   -10.000000   -10.000000   -10.000000   -10.000000   -10.000000 ",
          " 4   -12.000000     5.000000     0.000000     0.000000     0.900000 ",
          " 1   -10.000000   -10.000000   -10.000000   -10.000000   -10.000000\n"})
      EXPECT_NE(str.find(strPlayer), std::string::npos) << strPlayer << "\n" << str;
    // Opponent 2 is printed as 13 (11 + 2), and it must come before team-mate 9. Team-mate 9, seen
    // now but 40 away, prints -10 like team-mate 1, which was never placed.
    EXPECT_LT(str.find(" 13 "), str.find(" 9 "));
  }
  // Nothing in cycle 3000.
  DrawWorld late(SIDE_LEFT, 3000);
  // The capture restores the shared loggers when it leaves scope at the end of the test.
  LogCapture cap(3000);
  late.wm.logObjectInformation(456, OBJECT_TEAMMATE_3);
  // Cycle 3000 writes no line at all.
  EXPECT_EQ(cap.log.str(), "");
}

// The world dump of the console: the ball once it was ever seen, the team-mates and opponents
// known well enough (opponents under the name Team_R), the agent, then the counters.
TEST(DrawingTest, WorldDump) {
  // The same world is dumped once without the ball and once with it.
  for (bool bBallSeen : {false, true}) {
    SCOPED_TRACE(bBallSeen);
    DrawWorld w(SIDE_LEFT, 50);
    w.wm.setPlayMode(PM_PLAY_ON);
    w.place(OBJECT_TEAMMATE_9, VecPosition(1, 2));
    // Team-mate 4 at confidence 0.8 is left out of the dump, so only team-mate 9 follows
    // "Teammates: ".
    w.place(OBJECT_TEAMMATE_4, VecPosition(3, 2), VecPosition(), 20);  // confidence 0.8
    w.place(OBJECT_OPPONENT_2, VecPosition(5, 2));
    // The ball is dated 30 cycles back and still gives "(b)": having been seen once is enough.
    if (bBallSeen) w.place(OBJECT_BALL, VecPosition(7, 2), VecPosition(), 30);
    std::ostringstream os;
    w.wm.show(os);
    std::istringstream is(os.str());
    std::vector<std::string> lines;
    for (std::string s; std::getline(is, s);) lines.push_back(s);
    std::vector<std::string> want = {"Worldmodel ((50,0))", "========================",
                                     "Teamname: Tarvilo"};
    if (bBallSeen) want.push_back("(b)");
    for (const char *s : {"Teammates: ", "(p Tarvilo 9) ", "Opponents: ", "(p Team_R 2) ",
                          "Agent: ", "(p Tarvilo 3) ", "General Info: ", "side: l", "kicks: 0",
                          "turns: 0", "dashes: 0", "turnnecks: 0", "says: 0", "playmode: play_on",
                          "===================================="})
      want.push_back(s);
    // The count is checked first so the loop below cannot index past the end of lines.
    ASSERT_EQ(lines.size(), want.size()) << os.str();
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_EQ(lines[i].rfind(want[i], 0), 0u) << lines[i] << " should start with " << want[i];
  }
}
