/*
 * Models the players' bodies and the ball. The command methods either store a pending change (a
 * dash, a turn or a neck turn) or add acceleration to the ball straight away (kick, tackle), while
 * catches and moves change positions at once. step then applies the stored dashes, either freezes
 * the field or moves every object once in a shuffled order, and then resolves overlaps, places a
 * held ball, runs the clock and recovers stamina. All of these methods share the World's players
 * and ball, the Settings, the Rng, and the Referee's callbacks around kicks, catches, tackles and
 * each step.
 */
#include "Physics.h"

#include <algorithm>
#include <cmath>

#include "Referee.h"
#include "Rng.h"
#include "Settings.h"
#include "World.h"

namespace {
double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }
// Collision and ordering arrays are sized kMaxPlayers + 1 so that the ball can take the last slot.
const int kBallIndex = World::kMaxPlayers;  // the ball's slot in the collision arrays
}  // namespace

Physics::Physics(World &world, const Settings &settings, Rng &rng, Referee &referee)
    : m_world(world), m_s(settings), m_rng(rng), m_referee(referee) {}

void Physics::resetBody(Player &p) const {
  p.dStamina = m_s.staminaMax;
  p.dRecovery = m_s.recoverInit;
  p.dEffort = p.type.effortMax;
  p.dCapacity = Settings::kStaminaCapacity;
  p.iHearOur = p.iHearOpp = m_s.hearMax;
}

void Physics::dash(Player &p, double power, double dir, bool hasDir) {
  // Power is clamped and the direction is rounded to a whole degree; with no direction given the
  // dash runs straight along the body.
  p.dDashPower = clampTo(power, Settings::kMinDashPower, Settings::kMaxDashPower);
  p.dDashDir = hasDir ? std::rint(clampTo(dir, -180.0, 180.0)) : 0.0;
  p.bDashPending = true;
}

void Physics::applyDash(Player &p) {
  double dir = p.dDashDir;
  p.bDashPending = false;
  ++p.cDash;
  // Stamina is taken here at the start of step, so a dash stored this cycle only pushes in the
  // next step's motion.
  double power = p.dDashPower;
  // The real server drives a dash through two legs, each asking for half the power and drawing
  // on stamina plus extra stamina in turn, so only the second leg can run short.
  const double available = p.dStamina + p.type.extraStamina;
  const double first = std::min(power / 2.0, available);
  const double second = std::min(power / 2.0, std::max(0.0, available - first));
  const double consumed = first + second;
  p.dStamina = std::max(0.0, p.dStamina - consumed);
  // Nothing is pushed when the two legs together spend less than 1e-5, for example with empty
  // stamina; stamina has already been updated by then.
  if (consumed < 1e-5) return;
  double ad = std::fabs(dir);
  // The rate falls linearly from 1 straight ahead to kSideDashRate at 90 degrees, and then moves
  // linearly to kBackDashRate at 180.
  double rate = ad <= 90.0 ? Settings::kSideDashRate + (1.0 - Settings::kSideDashRate) * (1.0 - ad / 90.0)
                           : Settings::kBackDashRate - (Settings::kBackDashRate - Settings::kSideDashRate) *
                                                           (1.0 - (ad - 90.0) / 90.0);
  // Even legs (a == b) push with the power spent. A short second leg makes the push uneven: the
  // body swings round to a smaller angle and is carried a little further than the stamina spent.
  // Both forms are what the recorded real-server run-downs show to the last printed digit.
  const double a = 2.0 * first, b = 2.0 * second;
  // Example: power 100 with ample stamina gives a = b = 100, a push of 200·800/1600 = 100 and no
  // swing. With only 30 stamina, a = 60 and b = 0, giving a push of 35 and a swing of about 16.7.
  const double push = (a + b) * (7.0 * a + b) / (4.0 * (3.0 * a + b));
  const double swing = (a - b) * (a + b) / (1.2 * (3.0 * a + b));
  const double k = p.dEffort * rate * p.type.dashPowerRate;
  p.accel = Vec2::polar(k * push, p.dBody + dir);
  // swing is in radians; it is scaled by k, converted to degrees, and taken off the pending body
  // direction.
  if (swing > 0.0) p.dBodyPending = normalizeDeg(p.dBodyPending - k * swing * 180.0 / M_PI);
}

void Physics::turn(Player &p, double moment) {
  double m = clampTo(moment, m_s.minMoment, m_s.maxMoment);
  double noise = 1.0 + (m_rng.noise() ? p.rng.uniform(-m_s.playerRand, m_s.playerRand) : 0.0);
  // The moment shrinks with speed: a moment of 90 with inertiaMoment 5 at speed 0.2 turns 90 / 2 =
  // 45 degrees, before noise.
  double actual = noise * m / (1.0 + p.type.inertiaMoment * p.vel.length());
  // From the effective direction: before the first step it can differ from the pending one.
  p.dBodyPending = normalizeDeg(p.dBody + actual);
}

void Physics::turnNeck(Player &p, double moment) {
  double m = clampTo(moment, m_s.minNeckMoment, m_s.maxNeckMoment);
  // The neck angle is relative to the body and is clamped to the neck range; movePlayer or a
  // frozen step makes it the actual angle.
  p.dNeckPending = clampTo(p.dNeck + m, m_s.minNeckAng, m_s.maxNeckAng);
}

bool Physics::kickable(const Player &p) const {
  double reach = p.type.playerSize + m_s.ballSize + p.type.kickableMargin;
  return (m_world.ball.pos - p.pos).length() <= reach;
}

// A kick refused in a locked play mode or out of reach changes nothing. Several kicks in one cycle
// add up, and moveBall caps the total by ballAccelMax.
bool Physics::kick(Player &p, double power, double dir) {
  if (ballLocked(m_world.playMode) || !kickable(p)) return false;
  double P = clampTo(power, m_s.minPower, m_s.maxPower);
  double D = clampTo(dir, -180.0, 180.0);
  Ball &ball = m_world.ball;
  Vec2 rel = ball.pos - p.pos;
  double dirDiff = std::fabs(normalizeDeg(rel.dirDeg() - p.dBody));
  double distBall = rel.length() - p.type.playerSize - m_s.ballSize;
  // A zero margin would divide by zero in the distance terms below.
  double margin = p.type.kickableMargin > 0.0 ? p.type.kickableMargin : 1e-9;
  // Up to a quarter is lost to the ball's angle off the body and up to a quarter to its distance:
  // for example a ball 90 degrees off and half a margin away gives 1 − 0.125 − 0.125 = 0.75.
  double ep = P * m_s.kickPowerRate * (1.0 - 0.25 * dirDiff / 180.0 - 0.25 * distBall / margin);
  Vec2 accel = Vec2::polar(ep, p.dBody + D);
  if (m_rng.noise() && m_s.maxPower > 0.0) {
    double posRate = 0.5 + 0.25 * (dirDiff / 180.0 + distBall / margin);
    double speedRate = 0.5 + 0.5 * ball.vel.length() / (m_s.ballSpeedMax * m_s.ballDecay);
    double maxRand = p.type.kickRand * (std::fabs(P) / m_s.maxPower) * (posRate + speedRate);
    // The max keeps the draw range from being empty when maxRand is 0.
    accel += Vec2::polar(p.rng.uniform(0.0, std::max(maxRand, 1e-12)), p.rng.uniform(-180.0, 180.0));
  }
  ball.accel += accel;
  ball.iHolder = -1;
  m_referee.onKick(p);
  return true;
}

bool Physics::catchBall(Player &p, double dir) {
  const PlayMode pm = m_world.playMode;
  bool open = pm == PM_PLAY_ON || pm == PM_PENALTY_TAKEN_L || pm == PM_PENALTY_TAKEN_R;
  if (!p.bGoalie || p.iCatchBan > 0 || !open) return false;
  // The ban starts before the area check, so a catch that misses the area still costs
  // catchBanCycle cycles.
  p.iCatchBan = m_s.catchBanCycle;
  double catchDir = p.dBody + clampTo(dir, Settings::kMinCatchAngle, Settings::kMaxCatchAngle);
  Ball &ball = m_world.ball;
  // The ball in a frame whose +x runs along the catch direction.
  Vec2 rel = (ball.pos - p.pos).rotatedBy(-catchDir);
  // The area is a rectangle catchableAreaL long in front of the goalie along catchDir and
  // catchableAreaW wide around it.
  if (rel.x < 0.0 || rel.x > m_s.catchableAreaL || std::fabs(rel.y) > m_s.catchableAreaW / 2.0) return false;
  if (!p.rng.chance(m_s.catchProbability)) {
    // Punched: the velocity along the catch direction is reversed.
    Vec2 v = ball.vel.rotatedBy(-catchDir);
    v.x = -v.x;
    ball.vel = v.rotatedBy(catchDir);
    return true;
  }
  // The goalie is drawn to touching distance and turned to face the ball, so that placeHeldBall's
  // spot along dBody matches where the ball lies.
  Vec2 toBall = ball.pos - p.pos;
  double d = toBall.length();
  double want = m_s.ballSize + p.type.playerSize;
  if (d > want) p.pos += toBall * ((d - want) / d);
  if (d > 0.0) p.dBody = p.dBodyPending = toBall.dirDeg();
  p.vel = Vec2();
  ball.vel = Vec2();
  ball.accel = Vec2();
  ball.iHolder = World::index(p.iSide, p.iUnum);
  m_referee.onCatch(p);
  return true;
}

void Physics::tackle(Player &p, double power, bool foul) {
  // The tackle cycles start even when the referee calls a foul, so the body stays busy either way.
  p.iTackleCycles = m_s.tackleCycles;
  // A foul the referee calls stops the play before the tackle can reach the ball.
  if (m_referee.onTackle(p, foul)) return;
  Ball &ball = m_world.ball;
  Vec2 rel = (ball.pos - p.pos).rotatedBy(-p.dBody);
  double reach = rel.x > 0.0 ? m_s.tackleDist : m_s.tackleBackDist;
  if (reach <= 0.0 || m_s.tackleWidth <= 0.0) return;
  const double exponent = foul ? m_s.foulExponent : m_s.tackleExponent;
  // Example: with exponent 6, a ball half the reach ahead and on the axis gives fail = 1/64, so
  // about 98 percent of tackles succeed.
  double fail = std::pow(std::fabs(rel.x) / reach, exponent) + std::pow(std::fabs(rel.y) / m_s.tackleWidth, exponent);
  if (fail >= 1.0 || !p.rng.chance(1.0 - fail)) return;
  // This check comes after the chance draw, so p.rng advances even in a locked mode.
  if (ballLocked(m_world.playMode)) return;
  double P = clampTo(power, -Settings::kMaxBackTacklePower, Settings::kMaxTacklePower);
  double ballDir = std::fabs(normalizeDeg(rel.dirDeg()));
  double ep = P * m_s.tacklePowerRate * (1.0 - 0.5 * ballDir / 180.0);
  // The push runs along the body direction, not toward the ball, and loses up to half its power as
  // the ball's angle off the body grows.
  Vec2 accel = Vec2::polar(ep, p.dBody);
  if (m_rng.noise()) {
    double posRate = 0.5 + 0.5 * (1.0 - fail);
    double speedRate = 0.5 + 0.5 * ball.vel.length() / (m_s.ballSpeedMax * m_s.ballDecay);
    double maxRand = p.type.kickRand * Settings::kTackleRandFactor * (std::fabs(P) / Settings::kMaxTacklePower) *
                     (posRate + speedRate);
    accel += Vec2::polar(p.rng.uniform(0.0, std::max(maxRand, 1e-12)), p.rng.uniform(-180.0, 180.0));
  }
  ball.accel += accel;
  ball.iHolder = -1;
  m_referee.onKick(p);
}

MoveResult Physics::move(Player &p, double x, double y) {
  PlayMode pm = m_world.playMode;
  int idx = World::index(p.iSide, p.iUnum);
  // Holding means the player holds the ball during a free kick for their own side; only then may a
  // move happen outside the kick-off and goal modes.
  bool holding = m_world.ball.iHolder == idx &&
                 pm == (p.iSide == 0 ? PM_FREE_KICK_L : PM_FREE_KICK_R);
  if (pm != PM_BEFORE_KICK_OFF && pm != PM_GOAL_L && pm != PM_GOAL_R && !holding) return MOVE_IGNORED;
  // Goalie moves with the ball are counted only in that free kick case, up to goalieMaxMoves.
  if (holding && pm != PM_BEFORE_KICK_OFF && pm != PM_GOAL_L && pm != PM_GOAL_R) {
    if (p.iGoalieMoves >= m_s.goalieMaxMoves) return MOVE_TOO_MANY;
    ++p.iGoalieMoves;
  }
  // Coordinates come in the mover's own frame; the right side is mirrored through the centre.
  Vec2 target = p.iSide == 0 ? Vec2(x, y) : Vec2(-x, -y);
  p.pos = target;
  if (holding) placeHeldBall();
  if (m_bMovesTogether)
    m_bMovesPending = true;
  else
    resolveCollisions(false);
  // Before kick-off, a target with x at or beyond −playerSize in the player's own frame is still
  // done, but it is reported with a warning.
  bool warn = pm == PM_BEFORE_KICK_OFF && m_s.forbidKickOffOffside && x >= -p.type.playerSize;
  return warn ? MOVE_DONE_WARNING : MOVE_DONE;
}

void Physics::settleMoves() {
  if (!m_bMovesPending) return;
  m_bMovesPending = false;
  resolveCollisions(false);
}

void Physics::addNoiseAndWind(double rand, double weight, double *vx, double *vy) {
  double speed = std::sqrt(*vx * *vx + *vy * *vy);
  // Noise has up to rand·speed of magnitude in a random direction, so a still object gets none;
  // the wind term below is also scaled by speed.
  if (m_rng.noise() && rand > 0.0 && speed > 0.0) {
    Vec2 n = Vec2::polar(m_rng.uniform(0.0, rand * speed), m_rng.uniform(-180.0, 180.0));
    *vx += n.x;
    *vy += n.y;
  }
  if (m_s.windRand > 0.0 && !m_s.windNone && weight > 0.0) {
    Vec2 w = Vec2::polar(m_s.windForce, m_s.windDir);
    double wr = m_s.windRand;
    speed = std::sqrt(*vx * *vx + *vy * *vy);
    *vx += speed * (w.x + m_rng.uniform(-wr, wr)) / (weight * 10000.0);
    *vy += speed * (w.y + m_rng.uniform(-wr, wr)) / (weight * 10000.0);
  }
}

void Physics::bounceOffPosts(double radius, double *px, double *py, double *vx, double *vy) const {
  const double postR = 0.06;
  // Post centres sit 0.06 inside the goal lines and 0.06 outside the goal mouth, one at each of
  // the four corners.
  const double sx[2] = {-(52.5 - postR), 52.5 - postR};
  const double sy[2] = {-(m_s.goalWidth / 2.0 + postR), m_s.goalWidth / 2.0 + postR};
  for (double cx : sx) {
    for (double cy : sy) {
      double r = radius + postR;
      double fx = *px - cx, fy = *py - cy;
      double a = *vx * *vx + *vy * *vy;
      double b = 2.0 * (fx * *vx + fy * *vy);
      double c = fx * fx + fy * fy - r * r;
      double t;
      if (c <= 0.0) {
        t = 0.0;  // already touching: reflect from where it stands
        if (b >= 0.0) continue;  // moving away
      } else {
        if (a <= 0.0) continue;
        double disc = b * b - 4.0 * a * c;
        if (disc < 0.0) continue;
        // The smaller root of |f + v·t| = r is the first touch within this step. Example: an
        // object 1 behind a post centre, moving at 2 with r = 0.5, touches at t = 0.25.
        t = (-b - std::sqrt(disc)) / (2.0 * a);
        if (t < 0.0 || t > 1.0) continue;
      }
      double hx = *px + *vx * t, hy = *py + *vy * t;
      double nx = hx - cx, ny = hy - cy;
      double nl = std::sqrt(nx * nx + ny * ny);
      if (nl <= 0.0) continue;
      nx /= nl;
      ny /= nl;
      double dot = *vx * nx + *vy * ny;
      *vx -= 2.0 * dot * nx;
      *vy -= 2.0 * dot * ny;
      // Start the step where the reflected path would have begun, so pos += vel lands right.
      *px = hx - *vx * t;
      *py = hy - *vy * t;
      // Only the first post hit is handled in a call.
      return;
    }
  }
}

void Physics::moveBall() {
  Ball &b = m_world.ball;
  // A held ball never moves on its own; placeHeldBall sets it after the players have moved.
  if (b.iHolder >= 0) {
    b.accel = Vec2();
    b.vel = Vec2();
    return;
  }
  if (b.accel.x != 0.0 || b.accel.y != 0.0) {
    double a = b.accel.length();
    if (a > m_s.ballAccelMax) b.accel *= m_s.ballAccelMax / a;
    b.vel += b.accel;
    double v = b.vel.length();
    if (v > m_s.ballSpeedMax) b.vel *= m_s.ballSpeedMax / v;
  }
  // Speed is capped before noise and wind, and decay follows the move, so noise can lift the speed
  // slightly over ballSpeedMax.
  addNoiseAndWind(m_s.ballRand, m_s.ballWeight, &b.vel.x, &b.vel.y);
  bounceOffPosts(m_s.ballSize, &b.pos.x, &b.pos.y, &b.vel.x, &b.vel.y);
  b.pos += b.vel;
  b.vel *= m_s.ballDecay;
  b.accel = Vec2();
}

void Physics::movePlayer(Player &p) {
  if (p.accel.x != 0.0 || p.accel.y != 0.0) {
    double a = p.accel.length();
    if (a > m_s.playerAccelMax) p.accel *= m_s.playerAccelMax / a;
    p.vel += p.accel;
    double v = p.vel.length();
    if (v > p.type.playerSpeedMax) p.vel *= p.type.playerSpeedMax / v;
  }
  // Pending turns take effect here, so a turn and a dash in the same step use the old body
  // direction for the dash.
  p.dBody = p.dBodyPending;
  p.dNeck = p.dNeckPending;
  addNoiseAndWind(m_s.playerRand, m_s.playerWeight, &p.vel.x, &p.vel.y);
  bounceOffPosts(p.type.playerSize, &p.pos.x, &p.pos.y, &p.vel.x, &p.vel.y);
  p.pos += p.vel;
  p.vel *= p.type.playerDecay;
  p.accel = Vec2();
}

void Physics::placeHeldBall() {
  Ball &b = m_world.ball;
  if (b.iHolder < 0) return;
  const Player &g = m_world.players[b.iHolder];
  // A holder that has left the field drops the ball where it lies.
  if (!g.onField()) {
    b.iHolder = -1;
    return;
  }
  b.pos = g.pos + Vec2::polar(g.type.playerSize + m_s.ballSize, g.dBody);
  b.vel = Vec2();
}

void Physics::resolveCollisions(bool changeVelocity) {
  Ball &ball = m_world.ball;
  bool collided[World::kMaxPlayers + 1] = {};
  const bool playOn = m_world.playMode == PM_PLAY_ON;
  // There are at most 10 rounds. Each round gathers a target for every overlapping object and
  // moves it to the average of its targets, because one push can open new overlaps.
  for (int round = 0; round < 10; ++round) {
    Vec2 sum[World::kMaxPlayers + 1];
    int count[World::kMaxPlayers + 1] = {};
    bool any = false;
    auto pushApart = [&](int i, const Vec2 &pi, int j, const Vec2 &pj, double minDist, bool moveJ) {
      Vec2 d = pi - pj;
      double len = d.length();
      // Centres that coincide get a random direction, so the pair still separates.
      Vec2 u = len > 1e-12 ? d * (1.0 / len) : Vec2::polar(1.0, m_rng.uniform(-180.0, 180.0));
      // Two players, or the ball during play on, each move half the gap from their midpoint:
      // players of size 0.3 that are 0.4 apart end up 0.6 apart. Otherwise only the player moves
      // and the ball stays put.
      if (moveJ) {
        Vec2 mid = (pi + pj) * 0.5;
        sum[i] += mid + u * (minDist / 2.0);
        sum[j] += mid - u * (minDist / 2.0);
        ++count[j];
      } else {
        sum[i] += pj + u * minDist;
      }
      ++count[i];
      collided[i] = collided[j] = true;
      any = true;
    };
    for (int i = 0; i < World::kMaxPlayers; ++i) {
      Player &p = m_world.players[i];
      // The goalie holding the ball is not pushed off it.
      if (!p.onField() || ball.iHolder == i) continue;
      double minDist = m_s.ballSize + p.type.playerSize;
      if ((p.pos - ball.pos).length() < minDist) pushApart(i, p.pos, kBallIndex, ball.pos, minDist, playOn);
    }
    for (int i = 0; i < World::kMaxPlayers; ++i) {
      Player &a = m_world.players[i];
      if (!a.onField()) continue;
      for (int j = i + 1; j < World::kMaxPlayers; ++j) {
        Player &b = m_world.players[j];
        if (!b.onField()) continue;
        double minDist = a.type.playerSize + b.type.playerSize;
        if ((a.pos - b.pos).length() < minDist) pushApart(i, a.pos, j, b.pos, minDist, true);
      }
    }
    if (!any) break;
    for (int i = 0; i < World::kMaxPlayers; ++i)
      if (count[i] > 0) m_world.players[i].pos = sum[i] * (1.0 / count[i]);
    if (count[kBallIndex] > 0) ball.pos = sum[kBallIndex] * (1.0 / count[kBallIndex]);
  }
  // Moves pass false so velocities stay as they are. After a step, anything that overlapped in any
  // round rebounds at a tenth of its speed.
  if (!changeVelocity) return;
  for (int i = 0; i < World::kMaxPlayers; ++i)
    if (collided[i]) m_world.players[i].vel *= -0.1;
  if (collided[kBallIndex]) ball.vel *= -0.1;
}

void Physics::updateStamina(Player &p) {
  const double smax = m_s.staminaMax;
  if (p.dStamina <= m_s.recoverDecThr * smax) p.dRecovery = std::max(m_s.recoverMin, p.dRecovery - m_s.recoverDec);
  if (p.dStamina <= m_s.effortDecThr * smax) p.dEffort = std::max(p.type.effortMin, p.dEffort - m_s.effortDec);
  if (p.dStamina >= m_s.effortIncThr * smax) p.dEffort = std::min(p.type.effortMax, p.dEffort + m_s.effortInc);
  // The gain is recovery·staminaIncMax, no more than the room left below staminaMax. A
  // non-negative capacity also caps it and is used up by it, while a negative capacity puts no cap
  // on it.
  double inc = std::max(0.0, std::min(p.dRecovery * p.type.staminaIncMax, smax - p.dStamina));
  if (p.dCapacity >= 0.0) {
    inc = std::min(inc, p.dCapacity);
    p.dCapacity -= inc;
  }
  p.dStamina += inc;
}

void Physics::step() {
  // The loop below covers only connected players; pending dashes become accelerations before any
  // motion.
  m_referee.beforeStep();
  for (Player &p : m_world.players) {
    if (!p.bConnected) continue;
    if (p.bDashPending) applyDash(p);
    if (p.iTackleCycles > 0) --p.iTackleCycles;
    if (p.iFoulCycles > 0) --p.iFoulCycles;
    // While tackle or foul cycles remain, the body slot starts the cycle as used.
    p.bBodyDone = p.iTackleCycles > 0 || p.iFoulCycles > 0;
    p.bNeckDone = false;
    p.bDone = false;
    if (p.iArmMovable > 0) --p.iArmMovable;
    if (p.iArmExpires > 0) --p.iArmExpires;
  }

  StepKind kind = stepKind(m_world.playMode);
  // In frozen modes, pending turns take effect but nothing moves. Only the before-kick-off freeze
  // zeroes velocities and calls afterStep.
  if (kind == STEP_FROZEN_BEFORE_KICK_OFF || kind == STEP_FROZEN) {
    for (Player &p : m_world.players) {
      p.dBody = p.dBodyPending;
      p.dNeck = p.dNeckPending;
      if (kind == STEP_FROZEN_BEFORE_KICK_OFF) {
        p.vel = Vec2();
        p.accel = Vec2();
      }
    }
    if (kind == STEP_FROZEN_BEFORE_KICK_OFF) m_referee.afterStep();
  } else {
    // The ball and the players move once each, in random order.
    int order[World::kMaxPlayers + 1];
    int n = 0;
    for (int i = 0; i < World::kMaxPlayers; ++i)
      if (m_world.players[i].onField()) order[n++] = i;
    order[n++] = kBallIndex;
    // This Fisher–Yates shuffle gives each object a random turn to move, so no index always moves
    // first.
    for (int i = n - 1; i > 0; --i) std::swap(order[i], order[m_rng.next() % static_cast<unsigned>(i + 1)]);
    for (int k = 0; k < n; ++k) {
      if (order[k] == kBallIndex) moveBall();
      else movePlayer(m_world.players[order[k]]);
    }
    resolveCollisions(true);
    placeHeldBall();
    // Only normal steps advance the clock.
    if (kind == STEP_NORMAL) ++m_world.time;
    const PlayMode before = m_world.playMode;
    m_referee.afterStep();
    // A pause that the referee ends in this step costs the clock one cycle after all.
    if (kind == STEP_STOPPED_CLOCK && m_world.playMode != before) ++m_world.time;
  }

  // Stamina, hearing and the catch ban recover on every step, including frozen ones.
  for (Player &p : m_world.players) {
    if (!p.bConnected) continue;
    updateStamina(p);
    p.iHearOur = std::min(m_s.hearMax, p.iHearOur + m_s.hearInc);
    p.iHearOpp = std::min(m_s.hearMax, p.iHearOpp + m_s.hearInc);
    if (p.iCatchBan > 0) --p.iCatchBan;
  }
}
