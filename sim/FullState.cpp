/*
 * Builds the fullstate message for one receiver. It writes the time, the play mode, the receiver's
 * view mode, command counters, arm state and score, then the ball and every on-field player in
 * global coordinates. All numbers go through fmt, so values print as the server's "%g" would.
 */
#include "FullState.h"

#include <cmath>

#include "Format.h"
#include "World.h"

namespace {
// Writes each value preceded by a space.
void nums(std::string *out, std::initializer_list<double> values) {
  for (double v : values) {
    *out += ' ';
    fmt::appendNum(*out, v);
  }
}
}  // namespace

void appendFullState(const World &world, const Player &me, std::string *out) {
  static const char *const kWidths[] = {"narrow", "normal", "wide"};
  *out += "(fullstate ";
  fmt::appendInt(*out, world.time);
  *out += " (pmode ";
  // During the free kick after a catch the real server names the catch instead.
  const Ball &ball = world.ball;
  // The ball counts as caught when someone holds it and the mode is that holder's side's free
  // kick.
  bool caught = ball.iHolder >= 0 &&
                world.playMode == (world.players[ball.iHolder].iSide == 0 ? PM_FREE_KICK_L : PM_FREE_KICK_R);
  if (caught) *out += world.players[ball.iHolder].iSide == 0 ? "goalie_catch_ball_l" : "goalie_catch_ball_r";
  else *out += playModeWord(world.playMode);
  *out += ") (vmode ";
  *out += me.bHighQuality ? "high " : "low ";
  *out += kWidths[me.viewWidth];
  *out += ") (count";
  // Counter order: kick, dash, turn, catch, move, turn_neck, change_view, say.
  for (int c : {me.cKick, me.cDash, me.cTurn, me.cCatch, me.cMove, me.cTurnNeck, me.cChangeView, me.cSay}) {
    *out += ' ';
    fmt::appendInt(*out, c);
  }
  *out += ") (arm (movable ";
  fmt::appendInt(*out, me.iArmMovable);
  *out += ") (expires ";
  fmt::appendInt(*out, me.iArmExpires);
  *out += ") (target ";
  // The receiver's own target is given as distance and whole degrees relative to its head, or "0
  // 0" when not pointing.
  if (me.iArmExpires > 0) {
    Vec2 rel = me.posPointTo - me.pos;
    fmt::appendNum(*out, rel.length());
    *out += ' ';
    fmt::appendInt(*out, static_cast<long>(std::rint(normalizeDeg(rel.dirDeg() - me.headDir()))));
  } else {
    *out += "0 0";
  }
  *out += ") (count ";
  fmt::appendInt(*out, me.cPointTo);
  *out += ")) (score ";
  // Scores are ordered with the receiver's side first.
  fmt::appendInt(*out, world.score[me.iSide]);
  *out += ' ';
  fmt::appendInt(*out, world.score[1 - me.iSide]);
  *out += ") ((b)";
  nums(out, {ball.pos.x, ball.pos.y, ball.vel.x, ball.vel.y});
  *out += ')';
  for (const Player &p : world.players) {
    if (!p.onField()) continue;
    *out += " ((p ";
    *out += p.sideLetter();
    *out += ' ';
    fmt::appendInt(*out, p.iUnum);
    *out += ' ';
    // A goalie shows 'g' in place of its player type id.
    if (p.bGoalie) *out += 'g';
    else fmt::appendInt(*out, p.type.id);
    *out += ')';
    nums(out, {p.pos.x, p.pos.y, p.vel.x, p.vel.y, p.dBody, p.dNeck});
    if (p.iArmExpires > 0) {
      Vec2 rel = p.posPointTo - p.pos;
      // Other players' pointing direction is given in radians, unlike the receiver's whole degrees
      // above.
      nums(out, {rel.length(), normalizeDeg(rel.dirDeg() - p.headDir()) * M_PI / 180.0});
    }
    *out += " (stamina";
    nums(out, {p.dStamina, p.dEffort, p.dRecovery});
    *out += "))";
  }
  *out += ')';
}
