// The replay tool's readers, fed what the agent and the servers write.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "DrawingLog.h"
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
