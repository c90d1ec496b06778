#pragma once
#include <cmath>

// Plain 2-D vector of the simulator's global frame (+x to the right goal, +y to the bottom line).
struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  Vec2() = default;
  Vec2(double ax, double ay) : x(ax), y(ay) {}

  Vec2 operator+(const Vec2 &o) const { return Vec2(x + o.x, y + o.y); }
  Vec2 operator-(const Vec2 &o) const { return Vec2(x - o.x, y - o.y); }
  Vec2 operator*(double f) const { return Vec2(x * f, y * f); }
  Vec2 &operator+=(const Vec2 &o) { x += o.x; y += o.y; return *this; }
  Vec2 &operator-=(const Vec2 &o) { x -= o.x; y -= o.y; return *this; }
  Vec2 &operator*=(double f) { x *= f; y *= f; return *this; }
  double length() const { return std::sqrt(x * x + y * y); }
  double dot(const Vec2 &o) const { return x * o.x + y * o.y; }
  // Direction in degrees, measured from +x towards +y.
  double dirDeg() const { return std::atan2(y, x) * 180.0 / M_PI; }
  static Vec2 polar(double len, double deg) {
    double r = deg * M_PI / 180.0;
    return Vec2(len * std::cos(r), len * std::sin(r));
  }
  // Same vector turned by -deg: expresses a global offset in a frame whose +x points along deg.
  Vec2 rotatedBy(double deg) const {
    double r = deg * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
    return Vec2(x * c - y * s, x * s + y * c);
  }
};

// Maps an angle in degrees into (-180, 180].
inline double normalizeDeg(double a) {
  if (!std::isfinite(a)) return 0.0;
  a = std::fmod(a, 360.0);
  if (a > 180.0) a -= 360.0;
  if (a <= -180.0) a += 360.0;
  return a;
}
