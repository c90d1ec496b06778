/*
 * Writes one player's sense_body message for a cycle, appending it to *out. The player's stamina,
 * view, command counters, arm, focus and tackle state are printed in a fixed order. Angles go
 * through radians and are truncated toward zero, and the speed is rounded to two decimals.
 */
#include "SenseBody.h"

#include <cmath>

#include "Format.h"
#include "Player.h"

namespace {
double toRad(double deg) { return deg * M_PI / 180.0; }
// The cast truncates toward zero, so 29.9999 degrees prints 29 and -29.9999 prints -29.
long truncDeg(double rad) { return static_cast<long>(rad * 180.0 / M_PI); }

void field(std::string *out, const char *name, long value) {
  *out += " (";
  *out += name;
  *out += ' ';
  fmt::appendInt(*out, value);
  *out += ')';
}
}  // namespace

void appendSenseBody(const Player &p, int time, std::string *out) {
  // Indexed by viewWidth, which must be 0, 1 or 2.
  static const char *const kWidths[] = {"narrow", "normal", "wide"};
  *out += "(sense_body ";
  fmt::appendInt(*out, time);
  *out += " (view_mode ";
  *out += p.bHighQuality ? "high " : "low ";
  *out += kWidths[p.viewWidth];
  *out += ") (stamina ";
  fmt::appendNum(*out, p.dStamina);
  *out += ' ';
  fmt::appendNum(*out, p.dEffort);
  *out += ") (speed ";
  // Rounded to two decimals: a speed of 1.234 prints 1.23.
  fmt::appendNum(*out, std::rint(p.vel.length() * 100.0) / 100.0);
  *out += ' ';
  // The real server keeps angles in radians and truncates when it prints whole degrees, so a
  // neck of 30 reads 29. Relative to the head; with no speed this reads -(body + neck), and the
  // normalisation leaves an exact half turn alone: a player at rest facing 180 reads -180.
  const double head = toRad(p.dBody) + toRad(p.dNeck);
  double speedDir = std::atan2(p.vel.y, p.vel.x) - head;
  while (speedDir > M_PI) speedDir -= 2.0 * M_PI;
  while (speedDir < -M_PI) speedDir += 2.0 * M_PI;
  fmt::appendInt(*out, truncDeg(speedDir));
  *out += ") (head_angle ";
  fmt::appendInt(*out, truncDeg(toRad(p.dNeck)));
  *out += ')';
  field(out, "kick", p.cKick);
  field(out, "dash", p.cDash);
  field(out, "turn", p.cTurn);
  field(out, "say", p.cSay);
  field(out, "turn_neck", p.cTurnNeck);
  field(out, "catch", p.cCatch);
  field(out, "move", p.cMove);
  field(out, "change_view", p.cChangeView);
  *out += " (arm (movable ";
  fmt::appendInt(*out, p.iArmMovable);
  *out += ") (expires ";
  fmt::appendInt(*out, p.iArmExpires);
  *out += ") (target ";
  // The arm target is given only while the pointing has not expired. The distance is rounded to
  // tenths; the direction is rounded to tenths and then truncated, so -12.46 becomes -12.5 and
  // prints -12.
  if (p.iArmExpires > 0) {
    Vec2 rel = p.posPointTo - p.pos;
    fmt::appendNum(*out, std::rint(rel.length() * 10.0) / 10.0);
    *out += ' ';
    double dir = std::rint(normalizeDeg(rel.dirDeg() - p.headDir()) * 10.0) / 10.0;
    fmt::appendInt(*out, static_cast<long>(dir));
  } else {
    *out += "0 0";
  }
  *out += ") (count ";
  fmt::appendInt(*out, p.cPointTo);
  *out += ")) (focus (target ";
  // A negative focus side means no attention target.
  if (p.iFocusSide < 0) {
    *out += "none";
  } else {
    *out += p.iFocusSide == 0 ? "l " : "r ";
    fmt::appendInt(*out, p.iFocusUnum);
  }
  *out += ") (count ";
  fmt::appendInt(*out, p.cAttentionTo);
  *out += ")) (tackle (expires ";
  fmt::appendInt(*out, p.iTackleCycles);
  *out += ") (count ";
  fmt::appendInt(*out, p.cTackle);
  *out += ")))";
}
