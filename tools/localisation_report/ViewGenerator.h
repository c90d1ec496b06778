#ifndef TARVILO_VIEWGENERATOR_H
#define TARVILO_VIEWGENERATOR_H

// Writes the visual and body-sense texts a version-11 server would send to a player standing at a
// known pose: landmarks and lines in the server's order, distances blurred by the server's two
// quantisation steps, directions rounded. Used by the localisation report and by the tests of
// the localisation, so that both measure against one model of the server. High view quality, no
// other players; the ball only when asked for. The landmark table is the server's own (global,
// left-team frame), written out here rather than taken from the agent, so that a fault in the
// agent's table shows up as an error instead of cancelling out.

#include <cmath>
#include <cstdio>
#include <string>

namespace ViewGenerator {

struct Pose {
  double dX = 0, dY = 0;      // global position
  double dBody = 0;           // global body direction
  double dNeck = 0;           // neck relative to the body, [-90, 90]
  double dVelX = 0, dVelY = 0;  // velocity after the last step
};

struct Ball {
  bool bPresent = false;
  double dX = 0, dY = 0, dVelX = 0, dVelY = 0;
};

struct Landmark {
  const char *strName;
  double dX, dY;
};

// Protocol landmark order (the order of a see message).
inline const Landmark *landmarks(int *iCount) {
  static const Landmark table[] = {
      {"(f c)", 0, 0},          {"(f c t)", 0, -34},       {"(f c b)", 0, 34},
      {"(f r t)", 52.5, -34},   {"(f r b)", 52.5, 34},     {"(f l t)", -52.5, -34},
      {"(f l b)", -52.5, 34},   {"(f g r b)", 52.5, 7.01}, {"(g r)", 52.5, 0},
      {"(f g r t)", 52.5, -7.01}, {"(f g l b)", -52.5, 7.01}, {"(g l)", -52.5, 0},
      {"(f g l t)", -52.5, -7.01}, {"(f p r b)", 36, 20.16}, {"(f p r c)", 36, 0},
      {"(f p r t)", 36, -20.16}, {"(f p l b)", -36, 20.16}, {"(f p l c)", -36, 0},
      {"(f p l t)", -36, -20.16}, {"(f t 0)", 0, -39},     {"(f t r 10)", 10, -39},
      {"(f t r 20)", 20, -39},  {"(f t r 30)", 30, -39},   {"(f t r 40)", 40, -39},
      {"(f t r 50)", 50, -39},  {"(f t l 10)", -10, -39},  {"(f t l 20)", -20, -39},
      {"(f t l 30)", -30, -39}, {"(f t l 40)", -40, -39},  {"(f t l 50)", -50, -39},
      {"(f b 0)", 0, 39},       {"(f b r 10)", 10, 39},    {"(f b r 20)", 20, 39},
      {"(f b r 30)", 30, 39},   {"(f b r 40)", 40, 39},    {"(f b r 50)", 50, 39},
      {"(f b l 10)", -10, 39},  {"(f b l 20)", -20, 39},   {"(f b l 30)", -30, 39},
      {"(f b l 40)", -40, 39},  {"(f b l 50)", -50, 39},   {"(f r 0)", 57.5, 0},
      {"(f r t 10)", 57.5, -10}, {"(f r t 20)", 57.5, -20}, {"(f r t 30)", 57.5, -30},
      {"(f r b 10)", 57.5, 10}, {"(f r b 20)", 57.5, 20},  {"(f r b 30)", 57.5, 30},
      {"(f l 0)", -57.5, 0},    {"(f l t 10)", -57.5, -10}, {"(f l t 20)", -57.5, -20},
      {"(f l t 30)", -57.5, -30}, {"(f l b 10)", -57.5, 10}, {"(f l b 20)", -57.5, 20},
      {"(f l b 30)", -57.5, 30},
  };
  *iCount = static_cast<int>(sizeof(table) / sizeof(table[0]));
  return table;
}

inline double normalize(double ang) {
  while (ang > 180) ang -= 360;
  while (ang <= -180) ang += 360;
  return ang;
}

inline double degrees(double rad) { return rad * 180.0 / M_PI; }

// Q(v, s) = s * rint(v / s); rint rounds half to even, as the server's does.
inline double quantize(double v, double s) { return s * std::rint(v / s); }

// The distance the server reports for a true distance d with step qs.
inline double quantizeDistance(double d, double qs) {
  return quantize(std::exp(quantize(std::log(d + 1e-10), qs)), 0.1);
}

// "%g": what the server prints for a float.
inline std::string num(double d) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%g", d);
  return buf;
}

// Full cone width in degrees for "narrow", "normal" and "wide".
inline double coneWidth(const char *strWidth) {
  std::string s = strWidth;
  if (s == "narrow") return 45;
  if (s == "wide") return 180;
  return 90;
}

// One flag, goal or ball entry (with its leading blank); empty when not visible.
inline std::string pointEntry(const char *strName, const char *strClose, double dX, double dY,
                              double dVelX, double dVelY, const Pose &me, double dCone, double qs) {
  double dx = dX - me.dX, dy = dY - me.dY;
  double d = std::sqrt(dx * dx + dy * dy);
  double dHead = me.dBody + me.dNeck;
  double dAng = normalize(degrees(std::atan2(dy, dx)) - dHead);
  double dDist = quantizeDistance(d, qs);
  int iDir = static_cast<int>(std::rint(dAng));
  if (std::fabs(dAng) < dCone / 2) {
    std::string s = " (" + std::string(strName) + " " + num(dDist) + " " + num(iDir);
    // Change values are given up to 20 m and randomly up to 40 m; this model keeps them to 20.
    if (dDist <= 20 && d > 0) {
      double ex = dx / d, ey = dy / d;
      double vx = dVelX - me.dVelX, vy = dVelY - me.dVelY;
      double dRawDist = vx * ex + vy * ey;
      double dRawDir = degrees((vy * ex - vx * ey) / d);
      double dDirChg = dRawDir == 0 ? 0 : quantize(dRawDir, 0.1);
      double dDistChg = dDist * quantize(dRawDist / d, 0.02);
      s += " " + num(dDistChg) + " " + num(dDirChg);
    }
    return s + ")";
  }
  if (d <= 3.0) return " (" + std::string(strClose) + " " + num(dDist) + " " + num(iDir) + ")";
  return "";
}

// The see text for the pose, the cycle, the view width and the server's quantize_step_l.
inline std::string seeText(int iCycle, const Pose &me, const char *strWidth,
                           const Ball &ball = Ball(), double dQuantizeStepL = 0.01,
                           double dQuantizeStep = 0.1) {
  double dCone = coneWidth(strWidth);
  std::string s = "(see " + std::to_string(iCycle);
  int iCount = 0;
  const Landmark *table = landmarks(&iCount);
  for (int i = 0; i < iCount; i++) {
    bool bGoal = table[i].strName[1] == 'g';
    s += pointEntry(table[i].strName, bGoal ? "(G)" : "(F)", table[i].dX, table[i].dY, 0, 0, me,
                    dCone, dQuantizeStepL);
  }
  if (ball.bPresent)
    s += pointEntry("(b)", "(B)", ball.dX, ball.dY, ball.dVelX, ball.dVelY, me, dCone,
                    dQuantizeStep);

  // Lines l, r, t, b: outward normal, flipped when the player stands beyond the line.
  struct Line {
    const char *strName;
    double dNormal;
    bool bVertical;  // x = dPos
    double dPos;
  };
  static const Line lines[] = {{"(l l)", 180, true, -52.5},
                               {"(l r)", 0, true, 52.5},
                               {"(l t)", -90, false, -34},
                               {"(l b)", 90, false, 34}};
  bool bInside = std::fabs(me.dX) < 52.5 && std::fabs(me.dY) < 34;
  int iLines = 0;
  double dHead = me.dBody + me.dNeck;
  for (const Line &l : lines) {
    if (iLines >= (bInside ? 1 : 2)) break;
    double dOwn = l.bVertical ? me.dX : me.dY;
    bool bBeyond = (l.dPos < 0 && dOwn < l.dPos) || (l.dPos > 0 && dOwn > l.dPos);
    double dNormal = bBeyond ? l.dNormal + 180 : l.dNormal;
    double a = normalize(dNormal - dHead);
    if (std::fabs(a) >= 90) continue;
    double dPerp = std::fabs(dOwn - l.dPos);
    double dAlong = dPerp / std::cos(a * M_PI / 180.0);
    double hx = me.dX + dAlong * std::cos(dHead * M_PI / 180.0);
    double hy = me.dY + dAlong * std::sin(dHead * M_PI / 180.0);
    double dHit = l.bVertical ? hy : hx;
    double dEnd = l.bVertical ? 34 : 52.5;
    if (dHit < -dEnd || dHit > dEnd) continue;
    int iDir = static_cast<int>(a > 0 ? std::rint(a - 90) : std::rint(a + 90));
    s += " (" + std::string(l.strName) + " " + num(quantizeDistance(std::fabs(dAlong), dQuantizeStepL)) +
         " " + num(iDir) + ")";
    iLines++;
  }
  return s + ")";
}

// The body-sense text for the pose, with the executed-command counters given.
struct Counters {
  int iKick = 0, iDash = 0, iTurn = 0, iSay = 0, iTurnNeck = 0, iCatch = 0, iMove = 0,
      iChangeView = 0;
};

inline std::string senseText(int iCycle, const Pose &me, const char *strWidth,
                             const Counters &c = Counters(), double dStamina = 8000,
                             double dEffort = 1) {
  double dSpeed = std::sqrt(me.dVelX * me.dVelX + me.dVelY * me.dVelY);
  double dHead = me.dBody + me.dNeck;
  double dDir = dSpeed > 0 ? normalize(degrees(std::atan2(me.dVelY, me.dVelX)) - dHead)
                           : normalize(-dHead);
  char buf[1024];
  std::snprintf(buf, sizeof(buf),
                "(sense_body %d (view_mode high %s) (stamina %s %s) (speed %s %d) (head_angle %d) "
                "(kick %d) (dash %d) (turn %d) (say %d) (turn_neck %d) (catch %d) (move %d) "
                "(change_view %d) (arm (movable 0) (expires 0) (target 0 0) (count 0)) "
                "(focus (target none) (count 0)) (tackle (expires 0) (count 0)))",
                iCycle, strWidth, num(dStamina).c_str(), num(dEffort).c_str(),
                num(quantize(dSpeed, 0.01)).c_str(), static_cast<int>(dDir),
                static_cast<int>(me.dNeck), c.iKick, c.iDash, c.iTurn, c.iSay, c.iTurnNeck,
                c.iCatch, c.iMove, c.iChangeView);
  return buf;
}

}  // namespace ViewGenerator

#endif
