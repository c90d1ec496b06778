#include "Vision.h"

#include <cmath>

#include "Format.h"
#include "Landmarks.h"
#include "Rng.h"
#include "Settings.h"
#include "World.h"

namespace {

// Identity and change values fade with distance between these lengths (version 11 values).
const double kUnumFar = 20.0, kUnumTooFar = 40.0, kTeamFar = 40.0, kTeamTooFar = 60.0;
const double kMaxSeeDist = 125.1;  // the field's diagonal

double fadeProbability(double q, double near, double far) {
  double p = (q - near) / (far - near);
  return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p);
}

// The relative numbers of one seen object.
struct Seen {
  double dist;     // true distance
  double dir;      // direction relative to the observer's head, normalised
  Vec2 rel;        // object minus observer
};

Seen measure(const Player &me, const Vec2 &pos) {
  Seen s;
  s.rel = pos - me.pos;
  s.dist = s.rel.length();
  s.dir = normalizeDeg(s.rel.dirDeg() - me.headDir());
  return s;
}

// DISTCHG and DIRCHG from the relative velocity.
void appendChanges(std::string *out, const Seen &s, double qDist, const Vec2 &relVel) {
  double distChg = 0.0, dirChg = 0.0;
  if (s.dist > 0.0) {
    Vec2 e = s.rel * (1.0 / s.dist);
    double rawDist = relVel.dot(e);
    double rawDir = (relVel.y * e.x - relVel.x * e.y) / s.dist * (180.0 / M_PI);
    dirChg = rawDir == 0.0 ? 0.0 : fmt::quantize(rawDir, 0.1);
    distChg = qDist * fmt::quantize(rawDist / s.dist, 0.02);
  }
  *out += ' ';
  fmt::appendNum(*out, distChg);
  *out += ' ';
  fmt::appendNum(*out, dirChg);
}

// A global direction (degrees) seen from the observer's head, in degrees. The real server works
// in radians, relative to the body first and then to the neck, and leaves an exact half turn
// where it falls: whether something straight behind reads 180 or -180, or a line straight ahead
// reads +90 or -90, comes from those roundings.
double fromHead(double globalRad, const Player &me) {
  double a = (globalRad - me.dBody * M_PI / 180.0) - me.dNeck * M_PI / 180.0;
  while (a > M_PI) a -= 2.0 * M_PI;
  while (a < -M_PI) a += 2.0 * M_PI;
  return a * 180.0 / M_PI;
}

double toRad(double deg) { return deg * M_PI / 180.0; }

void appendDistDir(std::string *out, bool high, double qDist, double dir) {
  if (high) {
    *out += ' ';
    fmt::appendNum(*out, qDist);
  }
  *out += ' ';
  fmt::appendInt(*out, static_cast<long>(std::rint(dir)));
}

}  // namespace

Vision::Vision(const World &world, const Settings &settings, Rng &rng)
    : m_world(world), m_s(settings), m_rng(rng) {}

int Vision::interval(const Player &p) {
  int ticks = p.viewWidth == VIEW_NARROW ? 2 : (p.viewWidth == VIEW_NORMAL ? 4 : 8);
  return p.bHighQuality ? ticks : ticks / 2;
}

double Vision::coneWidth(const Player &p) const {
  double f = p.viewWidth == VIEW_NARROW ? 0.5 : (p.viewWidth == VIEW_NORMAL ? 1.0 : 2.0);
  return m_s.visibleAngle * f;
}

void Vision::see(const Player &me, std::string *out) {
  const double half = coneWidth(me) / 2.0;
  const bool high = me.bHighQuality;
  *out += "(see ";
  fmt::appendInt(*out, m_world.time);

  // Flags and goals.
  for (std::size_t i = 0; i < kLandmarkCount; ++i) {
    const Landmark &lm = kLandmarks[i];
    Seen s = measure(me, Vec2(lm.x, lm.y));
    double q = fmt::quantizeDist(s.dist, m_s.quantizeStepL);
    if (std::fabs(s.dir) < half && s.dist < kMaxSeeDist) {
      *out += " (";
      *out += lm.name;
      appendDistDir(out, high, q, s.dir);
      if (high && !m_rng.chance(fadeProbability(q, kUnumFar, kUnumTooFar)))
        appendChanges(out, s, q, Vec2() - me.vel);
      *out += ')';
    } else if (s.dist <= m_s.visibleDistance) {
      *out += isGoal(lm) ? " ((G)" : " ((F)";
      appendDistDir(out, high, q, s.dir);
      *out += ')';
    }
  }

  // The ball.
  {
    const Ball &b = m_world.ball;
    Seen s = measure(me, b.pos);
    double q = fmt::quantizeDist(s.dist, m_s.quantizeStep);
    if (std::fabs(s.dir) < half && s.dist < kMaxSeeDist) {
      *out += " ((b)";
      appendDistDir(out, high, q, s.dir);
      if (high && !m_rng.chance(fadeProbability(q, kUnumFar, kUnumTooFar)))
        appendChanges(out, s, q, b.vel - me.vel);
      *out += ')';
    } else if (s.dist <= m_s.visibleDistance) {
      *out += " ((B)";
      appendDistDir(out, high, q, s.dir);
      *out += ')';
    }
  }

  // Players: left 1 to 11, then right 1 to 11, never the observer.
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    const Player &o = m_world.players[i];
    if (!o.onField() || &o == &me) continue;
    Seen s = measure(me, o.pos);
    double q = fmt::quantizeDist(s.dist, m_s.quantizeStep);
    if (!(std::fabs(s.dir) < half && s.dist < kMaxSeeDist)) {
      if (s.dist <= m_s.visibleDistance) {
        *out += " ((P)";
        appendDistDir(out, high, q, s.dir);
        *out += ')';
      }
      continue;
    }
    bool teamLost = m_rng.chance(fadeProbability(q, kTeamFar, kTeamTooFar));
    bool unumLost = teamLost || m_rng.chance(fadeProbability(q, kUnumFar, kUnumTooFar));
    if (teamLost) {
      *out += " ((p)";
      appendDistDir(out, high, q, s.dir);
      *out += ')';
      continue;
    }
    *out += " ((p \"";
    *out += m_world.teamName[o.iSide];
    *out += '"';
    if (!unumLost) {
      *out += ' ';
      fmt::appendInt(*out, o.iUnum);
      if (o.bGoalie) *out += " goalie";
    }
    *out += ')';
    appendDistDir(out, high, q, s.dir);
    if (high) {
      if (!unumLost) {
        appendChanges(out, s, q, o.vel - me.vel);
        *out += ' ';
        fmt::appendInt(*out, static_cast<long>(std::rint(fromHead(toRad(o.dBody), me))));
        *out += ' ';
        fmt::appendInt(*out, static_cast<long>(std::rint(fromHead(toRad(o.dBody) + toRad(o.dNeck), me))));
      }
      if (o.iArmExpires > 0) {
        double sigma = std::pow(s.dist / kMaxSeeDist, 4.0) * (M_PI - 0.0218) + 0.0218;
        double pointDir = (o.posPointTo - o.pos).dirDeg() + m_rng.noiseGauss(sigma) * 180.0 / M_PI;
        *out += ' ';
        fmt::appendInt(*out, static_cast<long>(std::rint(normalizeDeg(pointDir - me.headDir()))));
      }
      if (o.iTackleCycles > 0) *out += " t";
    }
    *out += ')';
  }

  appendLines(me, out);
  *out += ')';
}

void Vision::appendLines(const Player &me, std::string *out) const {
  struct LineDef {
    const char *name;
    double normal;  // outward normal direction
    bool vertical;  // x = c (side lines) or y = c
    double c;
  };
  const LineDef lines[] = {
      {"(l l)", 180.0, true, -52.5},
      {"(l r)", 0.0, true, 52.5},
      {"(l t)", -90.0, false, -34.0},
      {"(l b)", 90.0, false, 34.0},
  };
  const bool inside = std::fabs(me.pos.x) < 52.5 && std::fabs(me.pos.y) < 34.0;
  const int maxLines = inside ? 1 : 2;
  const double head = me.headDir();
  int shown = 0;
  for (const LineDef &l : lines) {
    if (shown >= maxLines) break;
    double coord = l.vertical ? me.pos.x : me.pos.y;
    // Beyond the line, its other side faces the player.
    bool beyond = l.c > 0.0 ? coord > l.c : coord < l.c;
    double normal = beyond ? l.normal + 180.0 : l.normal;
    const double a = fromHead(toRad(normal), me);
    if (std::fabs(a) >= 90.0) continue;
    double perp = std::fabs(l.c - coord);
    double cosA = std::cos(a * M_PI / 180.0);
    double along = perp / cosA;  // distance along the line of sight to the line
    Vec2 hit = me.pos + Vec2::polar(along, head);
    double other = l.vertical ? hit.y : hit.x;
    double limit = l.vertical ? 34.0 : 52.5;
    if (other < -limit - 1e-9 || other > limit + 1e-9) continue;
    double dir = a > 0.0 ? a - 90.0 : a + 90.0;
    double q = fmt::quantizeDist(std::fabs(along), m_s.quantizeStepL);
    *out += " (";
    *out += l.name;
    appendDistDir(out, me.bHighQuality, q, dir);
    *out += ')';
    ++shown;
  }
}
