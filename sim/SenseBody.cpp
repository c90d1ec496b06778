#include "SenseBody.h"

#include <cmath>

#include "Format.h"
#include "Player.h"

namespace {
void field(std::string *out, const char *name, long value) {
  *out += " (";
  *out += name;
  *out += ' ';
  fmt::appendInt(*out, value);
  *out += ')';
}
}  // namespace

void appendSenseBody(const Player &p, int time, std::string *out) {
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
  fmt::appendNum(*out, std::rint(p.vel.length() * 100.0) / 100.0);
  *out += ' ';
  // Relative to the head; with no speed this reads -(body + neck), as the real server's does.
  // That server's range here is [-180, 180): a player at rest facing 180 reads -180.
  long speedDir = static_cast<long>(normalizeDeg(p.vel.dirDeg() - p.headDir()));
  fmt::appendInt(*out, speedDir == 180 ? -180 : speedDir);
  *out += ") (head_angle ";
  fmt::appendInt(*out, static_cast<long>(p.dNeck));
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
