/*
 * Gathers, cycle by cycle of play, each team's shape in its own frame and turns the sums into
 * figures rounded to 0.1. addCycle negates the right team's coordinates and the ball's so that
 * both teams defend x = -52.5, then adds to the two Team records in m_teams (0 left, 1 right).
 * toJson divides those sums by their counts, and print formats the array toJson returns, reading
 * the same keys, so the two must change together.
 */
#include "ShapeReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace shape {

namespace {

constexpr double PITCH_HALF_LENGTH = 52.5;
constexpr double PENALTY_AREA_LENGTH = 16.5;
constexpr double PENALTY_AREA_HALF_WIDTH = 20.16;
constexpr double GOAL_HALF_WIDTH = 7.01;
constexpr double THIRD = 105.0 / 6.0;
constexpr int FORWARDS = 3;  // the most advanced field players make the front line

// Rounds to one decimal, e.g. 12.345 becomes 123.45, then 123, then 12.3.
double round1(double d) { return std::round(10.0 * d) / 10.0; }

double percent(long lPart, long lWhole) {
  // A zero whole gives 0 rather than a division by zero; 7 of 40 gives 17.5.
  return lWhole > 0 ? round1(100.0 * lPart / lWhole) : 0.0;
}

double mean(double dSum, long n) { return n > 0 ? round1(dSum / n) : 0.0; }

// The sign of the cross product (b - a) x (p - a): which side of the line a-b the point p lies on.
double side(double ax, double ay, double bx, double by, double px, double py) {
  // Positive when p is left of a→b (counterclockwise), negative when right, zero on the line.
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Whether (px, py) lies in the triangle that the ball and the two posts of the own goal span.
bool inShotTriangle(double dBallX, double dBallY, double px, double py) {
  const double gx = -PITCH_HALF_LENGTH;
  const double d1 = side(dBallX, dBallY, gx, -GOAL_HALF_WIDTH, px, py);
  const double d2 = side(gx, -GOAL_HALF_WIDTH, gx, GOAL_HALF_WIDTH, px, py);
  const double d3 = side(gx, GOAL_HALF_WIDTH, dBallX, dBallY, px, py);
  const bool bNeg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool bPos = d1 > 0 || d2 > 0 || d3 > 0;
  // Inside when no two signs disagree, so a zero (a point on an edge) counts as inside. With the
  // ball at (-40, 0) and p at (-50, 0), all three come out negative, so p is inside.
  return !(bNeg && bPos);
}

}  // namespace

void ShapeReport::addCycle(const ReplayFrame &f) {
  for (int iSide = 0; iSide < 2; iSide++) {
    // The right team's frame is the field turned half round.
    const double s = iSide == 0 ? 1.0 : -1.0;
    const double bx = s * f.ballX, by = s * f.ballY;
    Team &t = m_teams[iSide];
    bool bKeeper = false;
    double dKeeperX = 0;
    std::vector<double> fieldX, fieldY, rivalX;
    double dNearest = 1e9;
    bool bRivalNearest = false;
    for (int k = 0; k < ReplayFrame::kSlots; k++) {
      const ReplayPlayer &p = f.players[k];
      // Absent and red-carded players are skipped entirely: neither nearest the ball nor part of
      // the shape.
      if (!p.bPresent || p.iCard == kRedCard) continue;
      const double x = s * p.x, y = s * p.y;
      const double dBall = std::hypot(x - bx, y - by);
      if (dBall < dNearest) {
        dNearest = dBall;
        // k / 11 is the team of slot k. The comparison is strict, so on a tie the earlier slot
        // stays nearest.
        bRivalNearest = k / 11 != iSide;
      }
      if (k / 11 != iSide) {
        rivalX.push_back(x);
        continue;
      }
      // The goalkeeper is included here. The map is keyed by shirt number, so toJson lists shirts
      // in number order, and only shirts ever seen.
      Sum &m = t.mean[k % 11 + 1];
      m.x += x;
      m.y += y;
      m.n++;
      if (p.bGoalie) {
        bKeeper = true;
        // If more than one player is flagged goalie, the last slot's x is kept.
        dKeeperX = x;
      } else {
        fieldX.push_back(x);
        fieldY.push_back(y);
      }
    }
    // Counted for every cycle, even one without a keeper. In the team's frame index 0 is the own
    // third (x < -17.5).
    t.lThirds[bx < -THIRD ? 0 : bx > THIRD ? 2 : 1]++;
    // Everything below needs a keeper and at least one field player; min_element and
    // minmax_element need a non-empty fieldX.
    if (!bKeeper || fieldX.empty()) continue;
    t.lCycles++;

    bool bCovered = false;
    for (size_t i = 0; i < fieldX.size() && !bCovered; i++)
      bCovered = inShotTriangle(bx, by, fieldX[i], fieldY[i]);
    // Far means ball x > -36. Near means the ball is deeper and within the penalty area's width. A
    // deep ball out wide counts as neither. The own-third counts below overlap both.
    if (bx > -PITCH_HALF_LENGTH + PENALTY_AREA_LENGTH) {
      t.lFarCycles++;
      if (*std::min_element(fieldX.begin(), fieldX.end()) < dKeeperX) t.lBehindKeeper++;
    } else if (std::fabs(by) <= PENALTY_AREA_HALF_WIDTH) {
      t.lNearCycles++;
      if (bCovered) t.lCovered++;
      if (bRivalNearest) {
        t.lNearRival++;
        if (bCovered) t.lCoveredRival++;
      }
    }
    if (bx < -THIRD) {
      t.lThirdCycles++;
      if (bCovered) t.lThirdCovered++;
      if (bRivalNearest) {
        t.lThirdRival++;
        if (bCovered) t.lThirdCoveredRival++;
      }
    }

    const auto xr = std::minmax_element(fieldX.begin(), fieldX.end());
    const auto yr = std::minmax_element(fieldY.begin(), fieldY.end());
    // Spread of the field players only; the goalkeeper is left out of length and width.
    t.dLength += *xr.second - *xr.first;
    t.dWidth += *yr.second - *yr.first;

    // Offside is judged against the second-last rival or the ball, whichever is further
    // forward, and never in the own half.
    std::sort(rivalX.begin(), rivalX.end(), std::greater<double>());
    // Rivals defend x = +52.5 here, so after the descending sort rivalX[1] is their second-last
    // player. With fewer than two rivals only the ball and halfway count. Ball at 10 and rivals at
    // 45, 30 and 20 give 30.
    double dOffside = std::max(bx, 0.0);
    if (rivalX.size() >= 2) dOffside = std::max(dOffside, rivalX[1]);
    std::sort(fieldX.begin(), fieldX.end(), std::greater<double>());
    // nFwd is at least 1 since fieldX is non-empty. Field x values 25, 20, 15 and 0 give a mean of
    // 20, so 10 is added against a line at 30. The value is negative when the forwards are beyond
    // the line.
    const size_t nFwd = std::min<size_t>(FORWARDS, fieldX.size());
    double dFwd = 0;
    for (size_t i = 0; i < nFwd; i++) dFwd += fieldX[i];
    t.dToOffside += dOffside - dFwd / nFwd;
  }
}

nlohmann::json ShapeReport::toJson(const std::string &strLeft, const std::string &strRight) const {
  nlohmann::json j = nlohmann::json::array();
  const std::string names[2] = {strLeft, strRight};
  for (int iSide = 0; iSide < 2; iSide++) {
    const Team &t = m_teams[iSide];
    // [shirt number, x, y] in the order of the numbers.
    nlohmann::json pos = nlohmann::json::array();
    for (const auto &m : t.mean)
      pos.push_back({m.first, mean(m.second.x, m.second.n), mean(m.second.y, m.second.n)});
    // Every cycle passed in, unlike lCycles, so the thirds share a different base from length and
    // width.
    const long lAll = t.lThirds[0] + t.lThirds[1] + t.lThirds[2];
    j.push_back({{"name", names[iSide]},
                 {"mean_position", pos},
                 {"behind_keeper_far", percent(t.lBehindKeeper, t.lFarCycles)},
                 {"goal_covered_near", percent(t.lCovered, t.lNearCycles)},
                 {"goal_covered_own_third", percent(t.lThirdCovered, t.lThirdCycles)},
                 {"goal_covered_near_rival_ball", percent(t.lCoveredRival, t.lNearRival)},
                 {"goal_covered_own_third_rival_ball",
                  percent(t.lThirdCoveredRival, t.lThirdRival)},
                 {"length", mean(t.dLength, t.lCycles)},
                 {"width", mean(t.dWidth, t.lCycles)},
                 {"forwards_to_offside", mean(t.dToOffside, t.lCycles)},
                 {"ball_in_thirds",
                  {percent(t.lThirds[0], lAll), percent(t.lThirds[1], lAll),
                   percent(t.lThirds[2], lAll)}}});
  }
  return j;
}

// Expects the array toJson builds, key for key.
void ShapeReport::print(const nlohmann::json &jShape) {
  for (const nlohmann::json &t : jShape) {
    std::printf("%s shape: field player behind the goalkeeper %.1f%% of the play with the ball "
                "more than 16.5 m out; goal covered %.1f%% with the ball in the penalty area, "
                "%.1f%% in the own third (the rival nearest the ball: %.1f%%, %.1f%%); "
                "length %.1f m, width %.1f m; forwards %.1f m from the offside line; ball in "
                "own/middle/their third %.1f/%.1f/%.1f%%\n",
                t["name"].get<std::string>().c_str(), t["behind_keeper_far"].get<double>(),
                t["goal_covered_near"].get<double>(), t["goal_covered_own_third"].get<double>(),
                t["goal_covered_near_rival_ball"].get<double>(),
                t["goal_covered_own_third_rival_ball"].get<double>(),
                t["length"].get<double>(),
                t["width"].get<double>(), t["forwards_to_offside"].get<double>(),
                t["ball_in_thirds"][0].get<double>(), t["ball_in_thirds"][1].get<double>(),
                t["ball_in_thirds"][2].get<double>());
    std::printf("  mean positions:");
    for (const nlohmann::json &p : t["mean_position"])
      std::printf(" %d (%.1f, %.1f)", p[0].get<int>(), p[1].get<double>(), p[2].get<double>());
    std::printf("\n");
  }
}

}  // namespace shape
