// The shape of each team in play: where its players stand on average, whether field players drop
// behind their own goalkeeper while the ball is far from goal, whether one stands between the ball
// and the goal when it is near, how long (back line to front line) and wide the team is, how far
// its forwards stay from the rival's offside line, and where the ball is.
//
// Every figure is taken in the frame of the team it belongs to: its own goal at x = -52.5.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "GameLog.h"

namespace shape {

class ShapeReport {
 public:
  // Only cycles in play_on count; the caller passes no other. A player sent off is no longer on
  // the field.
  void addCycle(const ReplayFrame &f);
  // One object per team (left, right), named.
  nlohmann::json toJson(const std::string &strLeft, const std::string &strRight) const;
  // A few lines for a reader, one block per team.
  static void print(const nlohmann::json &jShape);

 private:
  struct Sum {
    double x = 0, y = 0;
    long n = 0;
  };
  struct Team {
    std::map<int, Sum> mean;   // shirt number -> position sums
    long lCycles = 0;          // cycles of play with a goalkeeper and field players on the field
    long lFarCycles = 0;       // of them, with the ball more than 16.5 m from the own goal
    long lBehindKeeper = 0;    // of those, with a field player deeper than the own goalkeeper
    long lNearCycles = 0;      // cycles of play with the ball in the own penalty area
    long lCovered = 0;         // of those, with a field player between the ball and the goal
    long lThirdCycles = 0;     // cycles of play with the ball in the own third
    long lThirdCovered = 0;    // of those, with a field player between the ball and the goal
    // The same two counts over the cycles in which a rival is the player nearest the ball: the
    // rival's ball. Nobody needs to stand between his own team's ball and his goal, and a team
    // that keeps the rival away from its goal has few cycles of the first kind but many of its
    // goalkeeper collecting the ball.
    long lNearRival = 0, lCoveredRival = 0;
    long lThirdRival = 0, lThirdCoveredRival = 0;
    double dLength = 0;        // sums over lCycles
    double dWidth = 0;
    double dToOffside = 0;
    long lThirds[3] = {0, 0, 0};
  };
  Team m_teams[2];
};

}  // namespace shape
