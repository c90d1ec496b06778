/*
 * Provides degree-based trigonometry and the plane geometry built on it: vectors, circles, lines,
 * axis-aligned rectangles, a direction cone test, and closed forms for geometric series. Angles
 * are in degrees throughout, and the helpers convert to radians only around the standard library
 * calls. Lines are stored as a·y + b·x + c = 0, so a multiplies y and b multiplies x. The closest
 * point of a line to a position is found by intersecting the line with a perpendicular through
 * that position, and distances and in-between tests are measured from that point. Intersection
 * routines write their points through pointer parameters and return how many points are real.
 */
#include "Geometry.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double PI = 3.141592653589793;
}

AngDeg Rad2Deg(AngRad x) {
  return x * (180 / PI);
}

AngRad Deg2Rad(AngDeg x) {
  return x * (PI / 180);
}

double cosDeg(AngDeg x) {
  return std::cos(Deg2Rad(x));
}

double sinDeg(AngDeg x) {
  return std::sin(Deg2Rad(x));
}

double tanDeg(AngDeg x) {
  return std::tan(Deg2Rad(x));
}

AngDeg atanDeg(double x) {
  return Rad2Deg(std::atan(x));
}

AngDeg atan2Deg(double x, double y) {
  // The first argument is the y component, as getDirection passes it. A vector shorter than
  // EPSILON in both components has no direction and is given 0.
  if (std::fabs(x) < EPSILON && std::fabs(y) < EPSILON) return 0.0;
  return Rad2Deg(std::atan2(x, y));
}

AngDeg asinDeg(double x) {
  // Arguments beyond ±1, such as 1.0000001 from rounding, are clamped to the end of the range
  // instead of going to std::asin, which would give NaN.
  if (x >= 1) return 90.0;
  if (x <= -1) return -90.0;
  return Rad2Deg(std::asin(x));
}

AngDeg acosDeg(double x) {
  if (x >= 1) return 0.0;
  if (x <= -1) return 180.0;
  return Rad2Deg(std::acos(x));
}

int sign(double d) {
  // Zero counts as negative: sign(0) is -1.
  return (d > 0) ? 1 : -1;
}

double max(double d1, double d2) {
  return (d1 > d2) ? d1 : d2;
}

double min(double d1, double d2) {
  return (d1 < d2) ? d1 : d2;
}

// All three angles are first shifted by 360 when negative. If angMin is then below angMax, the
// interval is open between them. Otherwise it wraps through 0 and includes its ends: for 350 to
// 10, both 355 and 5 are inside, but 180 is not.
bool isAngInInterval(AngDeg ang, AngDeg angMin, AngDeg angMax) {
  if (ang < 0) ang += 360;
  if (angMin < 0) angMin += 360;
  if (angMax < 0) angMax += 360;
  if (angMin < angMax) return angMin < ang && ang < angMax;
  return ang <= angMax || ang >= angMin;
}

AngDeg getBisectorTwoAngles(AngDeg angMin, AngDeg angMax) {
  // Averaging the two unit vectors handles the wrap: 170 and -170 give the direction along
  // negative x, not 0. Exactly opposite angles cancel to the zero vector, for which atan2Deg gives
  // 0.
  return VecPosition::normalizeAngle(
      atan2Deg((sinDeg(angMin) + sinDeg(angMax)) / 2.0, (cosDeg(angMin) + cosDeg(angMax)) / 2.0));
}

// --------------------------------------------------------------------------------- DirectionCone

namespace {
// Far wider than the rounding of either way of deciding (about 1e-13 degrees), far narrower than
// any cone the agent asks about.
constexpr AngDeg CONE_BORDER_MARGIN = 1e-4;
}  // namespace

// The two tangents bound a thin band around the cone's border. Below the inner one a point is
// surely inside, above the outer one surely outside, and between them the arc tangent decides. A
// half width at or under the margin, a half width of 80 or more, or a direction that is not finite
// always uses the arc tangent.
DirectionCone::DirectionCone(AngDeg angDir, AngDeg angHalfWidth)
    : m_angDir(angDir), m_angHalfWidth(angHalfWidth), m_dCos(cosDeg(angDir)), m_dSin(sinDeg(angDir)),
      m_dTanInside(tanDeg(angHalfWidth - CONE_BORDER_MARGIN)),
      m_dTanOutside(tanDeg(angHalfWidth + CONE_BORDER_MARGIN)),
      // Only narrow cones take the short way: a vector behind the direction is then plainly out.
      m_bFast(std::isfinite(angDir) && angHalfWidth > CONE_BORDER_MARGIN && angHalfWidth < 80) {}

bool DirectionCone::containsByArcTangent(const VecPosition &v) const {
  // The border counts as inside: a direction exactly half a width away is contained.
  return std::fabs(VecPosition::normalizeAngle(v.getDirection() - m_angDir)) <= m_angHalfWidth;
}

bool DirectionCone::contains(const VecPosition &v) const {
  const double dX = v.getX(), dY = v.getY();
  // Near the origin the arc tangent has a rule of its own (a direction of 0).
  if (!m_bFast || !(std::fabs(dX) >= 10 * EPSILON || std::fabs(dY) >= 10 * EPSILON))
    return containsByArcTangent(v);
  // These are v's components along and across the cone direction. For direction 0 and v = (10, 1),
  // along is 10 and across is 1, and their ratio 0.1 is compared with the tangent of the half
  // width.
  const double dAlong = dX * m_dCos + dY * m_dSin;
  const double dAcross = std::fabs(dY * m_dCos - dX * m_dSin);
  if (dAlong <= 0) return false;  // 90 degrees or more away
  if (dAcross < dAlong * m_dTanInside) return true;
  if (dAcross > dAlong * m_dTanOutside) return false;
  return containsByArcTangent(v);
}

// ----------------------------------------------------------------------------------- VecPosition

void VecPosition::setVecPosition(double dX, double dY, CoordSystemT cs) {
  if (cs == CARTESIAN) {
    m_x = dX;
    m_y = dY;
  } else {
    *this = getVecPositionFromPolar(dX, dY);
  }
}

VecPosition VecPosition::getVecPositionFromPolar(double dMag, AngDeg ang) {
  return VecPosition(dMag * cosDeg(ang), dMag * sinDeg(ang));
}

AngDeg VecPosition::normalizeAngleOutOfRange(AngDeg angle) {
  // One remainder instead of a loop of 360 steps: a loop never ends for an infinite angle and
  // takes practically forever for a huge one. fmod is exact, so ordinary angles come out the same.
  if (!std::isfinite(angle)) return angle - angle;  // NaN; there is no direction to give
  angle = std::fmod(angle, 360.0);
  // fmod keeps the sign of its argument, leaving a value in -360 to 360. The two shifts bring it
  // into (-180, 180]: 550 gives 190, then -170, and -180 becomes 180.
  if (angle > 180) angle -= 360;
  if (angle <= -180) angle += 360;
  return angle;
}

// This works component by component and is not a dot product. In operator/, a zero component of p
// gives an infinite or NaN component.
VecPosition VecPosition::operator*(const VecPosition &p) const {
  return VecPosition(m_x * p.m_x, m_y * p.m_y);
}

VecPosition VecPosition::operator/(const VecPosition &p) const {
  return VecPosition(m_x / p.m_x, m_y / p.m_y);
}

// Both components take the value d.
void VecPosition::operator=(const double &d) {
  m_x = d;
  m_y = d;
}

void VecPosition::operator+=(const double &d) {
  *this = *this + d;
}

void VecPosition::operator-=(const double &d) {
  *this = *this - d;
}

void VecPosition::operator*=(const VecPosition &p) {
  *this = *this * p;
}

void VecPosition::operator*=(const double &d) {
  *this = *this * d;
}

void VecPosition::operator/=(const VecPosition &p) {
  *this = *this / p;
}

void VecPosition::operator/=(const double &d) {
  *this = *this / d;
}

bool VecPosition::operator!=(const VecPosition &p) const {
  return !(*this == p);
}

bool VecPosition::operator!=(const double &d) const {
  return !(*this == d);
}

// The comparison is exact, with no EPSILON, so a NaN component never compares equal.
bool VecPosition::operator==(const VecPosition &p) const {
  return m_x == p.m_x && m_y == p.m_y;
}

bool VecPosition::operator==(const double &d) const {
  return m_x == d && m_y == d;
}

std::ostream &operator<<(std::ostream &os, const VecPosition &p) {
  return os << "( " << p.m_x << ", " << p.m_y << " )";
}

void VecPosition::show(CoordSystemT cs, std::ostream &os) const {
  if (cs == CARTESIAN)
    os << *this << std::endl;
  else
    os << "( r: " << getMagnitude() << ", phi: " << getDirection() << "  )" << std::endl;
}

std::string VecPosition::str(CoordSystemT cs) const {
  double d1 = m_x, d2 = m_y;
  const char *strFormat = "( %f, %f )";
  if (cs == POLAR) {
    d1 = getMagnitude();
    d2 = getDirection();
    strFormat = "( r: %f, phi: %f )";
  }
  // %f of a huge value runs to hundreds of digits: size the text instead of trusting a buffer.
  int iLen = std::snprintf(nullptr, 0, strFormat, d1, d2);
  if (iLen < 0) return std::string();
  // One extra character holds the terminator that snprintf writes; the resize then drops it.
  std::string str(static_cast<std::size_t>(iLen) + 1, '\0');
  std::snprintf(&str[0], str.size(), strFormat, d1, d2);
  str.resize(static_cast<std::size_t>(iLen));
  return str;
}

AngDeg VecPosition::getDirection() const {
  return atan2Deg(m_y, m_x);
}

VecPosition VecPosition::setMagnitude(double d) {
  // A vector no longer than EPSILON has no direction to keep and is returned unchanged, so
  // normalize leaves the zero vector at zero.
  if (getMagnitude() > EPSILON) *this *= d / getMagnitude();
  return *this;
}

VecPosition VecPosition::normalize() {
  return setMagnitude(1.0);
}

VecPosition VecPosition::rotate(AngDeg angle) {
  // Rotation goes through polar form: the magnitude is kept and the direction shifted by angle.
  setVecPosition(getMagnitude(), getDirection() + angle, POLAR);
  return *this;
}

VecPosition VecPosition::relativeToGlobal(const VecPosition &origin, AngDeg ang) {
  // Rotates first and then translates; globalToRelative undoes this in reverse order.
  rotate(ang);
  *this += origin;
  return *this;
}

VecPosition VecPosition::globalToRelative(const VecPosition &origin, AngDeg ang) {
  *this -= origin;
  rotate(-ang);
  return *this;
}

VecPosition VecPosition::getVecPositionOnLineFraction(const VecPosition &p, double dFrac) const {
  // dFrac 0 gives this point, 1 gives p and 0.25 a quarter of the way; values outside 0 to 1
  // extrapolate along the line.
  return *this * (1.0 - dFrac) + p * dFrac;
}

// Front means a larger x, and left means a smaller y.
bool VecPosition::isInFrontOf(const VecPosition &p) const {
  return m_x > p.m_x;
}

bool VecPosition::isInFrontOf(const double &d) const {
  return m_x > d;
}

bool VecPosition::isBehindOf(const VecPosition &p) const {
  return m_x < p.m_x;
}

bool VecPosition::isBehindOf(const double &d) const {
  return m_x < d;
}

bool VecPosition::isLeftOf(const VecPosition &p) const {
  return m_y < p.m_y;
}

bool VecPosition::isLeftOf(const double &d) const {
  return m_y < d;
}

bool VecPosition::isRightOf(const VecPosition &p) const {
  return m_y > p.m_y;
}

bool VecPosition::isRightOf(const double &d) const {
  return m_y > d;
}

bool VecPosition::isBetweenX(const VecPosition &p1, const VecPosition &p2) const {
  return isBetweenX(p1.m_x, p2.m_x);
}

bool VecPosition::isBetweenX(const double &d1, const double &d2) const {
  // Both bounds are exclusive, and d1 must be the smaller one; with d1 above d2, nothing lies
  // between.
  return d1 < m_x && m_x < d2;
}

bool VecPosition::isBetweenY(const VecPosition &p1, const VecPosition &p2) const {
  return isBetweenY(p1.m_y, p2.m_y);
}

bool VecPosition::isBetweenY(const double &d1, const double &d2) const {
  return d1 < m_y && m_y < d2;
}

// ---------------------------------------------------------------------------------------- Circle

Circle::Circle() : m_posCenter(-1000.0, -1000.0), m_dRadius(0.0) {}

Circle::Circle(const VecPosition &pos, double dR) {
  setCircle(pos, dR);
}

void Circle::show(std::ostream &os) const {
  os << "c:" << m_posCenter << ", r:" << m_dRadius;
}

bool Circle::setCircle(const VecPosition &pos, double dR) {
  setCenter(pos);
  return setRadius(dR);
}

bool Circle::setRadius(double dR) {
  // A radius that is not positive is stored as 0 and reported as false; setCircle has already set
  // the centre by then.
  if (dR > 0) {
    m_dRadius = dR;
    return true;
  }
  m_dRadius = 0.0;
  return false;
}

bool Circle::setCenter(const VecPosition &pos) {
  m_posCenter = pos;
  return true;
}

double Circle::getCircumference() const {
  return 2.0 * PI * m_dRadius;
}

double Circle::getArea() const {
  return PI * m_dRadius * m_dRadius;
}

// Points exactly on the circle are not inside.
bool Circle::isInside(const VecPosition &pos) const {
  return m_posCenter.getDistanceTo(pos) < m_dRadius;
}

int Circle::getIntersectionPoints(const Circle &c, VecPosition *p1, VecPosition *p2) const {
  double x0 = m_posCenter.getX(), y0 = m_posCenter.getY(), r0 = m_dRadius;
  double x1 = c.m_posCenter.getX(), y1 = c.m_posCenter.getY(), r1 = c.m_dRadius;
  double d = m_posCenter.getDistanceTo(c.m_posCenter);
  if (d == 0) {
    // Concentric circles share no single points and give no direction to build them along.
    *p1 = m_posCenter;
    *p2 = m_posCenter;
    return 0;
  }
  // a: distance from this centre to the chord; h: half the chord.
  double a = (r0 * r0 + d * d - r1 * r1) / (2.0 * d);
  double h2 = r0 * r0 - a * a;
  // A negative h2 means the circles lie apart or one lies within the other. h is then 0, so both
  // points are the point on the centre line. For centres (0,0) and (8,0), both of radius 5: d = 8,
  // a = 4, h = 3, giving (4,3) and (4,-3).
  double h = (h2 > 0) ? std::sqrt(h2) : 0.0;
  VecPosition e((x1 - x0) / d, (y1 - y0) / d);
  VecPosition posChord = m_posCenter + e * a;
  *p1 = VecPosition(posChord.getX() - h * e.getY(), posChord.getY() + h * e.getX());
  *p2 = VecPosition(posChord.getX() + h * e.getY(), posChord.getY() - h * e.getX());
  if (h2 < 0) return 0;
  // Only an exact zero counts as touching, with no EPSILON.
  if (h2 == 0) return 1;
  return 2;
}

double Circle::getIntersectionArea(const Circle &c) const {
  double d = m_posCenter.getDistanceTo(c.m_posCenter);
  double r = m_dRadius, R = c.m_dRadius;
  // Disjoint circles share no area. When one lies within the other, the whole smaller circle is
  // the overlap.
  if (d > r + R) return 0.0;
  if (d <= std::fabs(R - r)) {
    double dMin = min(r, R);
    return PI * dMin * dMin;
  }
  VecPosition pos1, pos2;
  if (getIntersectionPoints(c, &pos1, &pos2) != 2) return 0.0;
  VecPosition posMid = (pos1 + pos2) / 2.0;
  double h = pos1.getDistanceTo(posMid);
  // Each circle adds the part of it on the other centre's side of the common chord. Its signed
  // distance to the chord goes negative when the chord passes beyond its centre; the part is then
  // larger than half the circle, which acos of the signed distance covers and asin could not.
  auto segment = [&](const VecPosition &posCenter, double dRadius, const VecPosition &posOther) {
    VecPosition vecToOther = posOther - posCenter;
    double dSigned = ((posMid - posCenter).getX() * vecToOther.getX() +
                      (posMid - posCenter).getY() * vecToOther.getY()) /
                     vecToOther.getMagnitude();
    double dCos = max(-1.0, min(1.0, dSigned / dRadius));
    // This is the circular segment area r²·acos(s/r) − h·s. In the radius-5 circles 8 apart, s = 4
    // and h = 3, so each circle adds 25·0.6435 − 12 ≈ 4.09.
    return std::acos(dCos) * dRadius * dRadius - h * dSigned;
  };
  return segment(m_posCenter, r, c.m_posCenter) + segment(c.m_posCenter, R, m_posCenter);
}

// ------------------------------------------------------------------------------------------ Line

Line::Line(double dA, double dB, double dC) : m_a(dA), m_b(dB), m_c(dC) {}

std::ostream &operator<<(std::ostream &os, const Line &l) {
  double a = l.getACoefficient();
  double b = l.getBCoefficient();
  double c = l.getCCoefficient();
  // With a at 0 there is no y term, so the line is vertical at x = −c/b. Otherwise it prints y =
  // −b/a·x − c/a and leaves out zero terms.
  if (a == 0) {
    os << "x = " << -c / b;
  } else {
    os << "y = ";
    if (b != 0) os << -b / a << "x ";
    double dConst = -c / a;
    if (dConst != 0) os << ((dConst > 0) ? "+ " : "- ") << std::fabs(dConst);
  }
  return os;
}

void Line::show(std::ostream &os) const {
  os << *this;
}

VecPosition Line::getIntersection(const Line &line) const {
  double a1 = m_a, b1 = m_b, c1 = m_c;
  double a2 = line.m_a, b2 = line.m_b, c2 = line.m_c;
  // The ratio test alone misses horizontal lines whose b have opposite signs of zero (+inf vs
  // -inf) and lines with a = b = 0; a zero cross product catches both and is the very divisor
  // below, so no division by zero is left.
  double dCross = a2 * b1 - a1 * b2;
  // Parallel or coincident lines give (0, 0).
  if (a1 / b1 == a2 / b2 || dCross == 0) return VecPosition(0, 0);
  double x, y;
  // If this line has no y term, its fixed x is used with the other line's y. Otherwise x is the
  // other line's fixed x when it has no y term, or else the result of eliminating y; y then comes
  // from this line.
  if (a1 == 0) {
    x = -c1 / b1;
    y = line.getYGivenX(x);
  } else {
    if (a2 == 0)
      x = -c2 / b2;
    else
      x = (a1 * c2 - a2 * c1) / dCross;
    y = getYGivenX(x);
  }
  return VecPosition(x, y);
}

int Line::getCircleIntersectionPoints(const Circle &circle, VecPosition *posSolution1,
                                      VecPosition *posSolution2) const {
  double dSol1 = 0.0, dSol2 = 0.0;
  double h = circle.getCenter().getX();
  double k = circle.getCenter().getY();
  double r = circle.getRadius();
  int iSol;
  // A line with almost no y term is vertical at x = −c/b. Substituting that x into (x−h)² + (y−k)²
  // = r² leaves a quadratic in y. Otherwise y = q + m·x is substituted, leaving a quadratic in x.
  // With fewer than two roots, the unused outputs are built from the initial 0.0.
  if (std::fabs(m_a) < EPSILON) {
    double x = -m_c / m_b;
    iSol = Geometry::abcFormula(1, -2 * k, (x - h) * (x - h) + k * k - r * r, &dSol1, &dSol2);
    *posSolution1 = VecPosition(x, dSol1);
    *posSolution2 = VecPosition(x, dSol2);
  } else {
    double m = -m_b / m_a;
    double q = -m_c / m_a;
    iSol = Geometry::abcFormula(1 + m * m, 2 * (m * q - h - k * m),
                                h * h + q * q - 2 * k * q + k * k - r * r, &dSol1, &dSol2);
    *posSolution1 = VecPosition(dSol1, q + m * dSol1);
    *posSolution2 = VecPosition(dSol2, q + m * dSol2);
  }
  return iSol;
}

Line Line::getTangentLine(const VecPosition &pos) const {
  // The result is perpendicular to this line and passes through pos: its normal (−a, b) is
  // orthogonal to (b, a), and putting pos into it gives 0.
  return Line(m_b, -m_a, m_a * pos.getX() - m_b * pos.getY());
}

VecPosition Line::getPointOnLineClosestTo(const VecPosition &pos) const {
  return getIntersection(getTangentLine(pos));
}

double Line::getDistanceWithPoint(const VecPosition &pos) const {
  return pos.getDistanceTo(getPointOnLineClosestTo(pos));
}

bool Line::isInBetween(const VecPosition &pos, const VecPosition &point1,
                       const VecPosition &point2) const {
  VecPosition posProj = getPointOnLineClosestTo(pos);
  double dDist = point1.getDistanceTo(point2);
  // Both distances are bounded by the gap between the points. With points at 0 and 10 and the
  // projection at 4, the checks are 4 ≤ 10 and 6 ≤ 10.
  return posProj.getDistanceTo(point1) <= dDist && posProj.getDistanceTo(point2) <= dDist;
}

double Line::getYGivenX(double x) const {
  // A line without a y term has no single y for a given x, so the method reports this and gives 0.
  if (m_a == 0) {
    std::cerr << "(Line::getYGivenX) Cannot calculate Y coordinate: " << *this << std::endl;
    return 0;
  }
  return -(m_b * x + m_c) / m_a;
}

double Line::getXGivenY(double y) const {
  if (m_b == 0) {
    std::cerr << "(Line::getXGivenY) Cannot calculate X coordinate" << std::endl;
    return 0;
  }
  return -(m_a * y + m_c) / m_b;
}

Line Line::makeLineFromTwoPoints(const VecPosition &pos1, const VecPosition &pos2) {
  // The y coefficient is 1 and b is minus the slope, and c is chosen so that pos2 lies on the
  // line. For (0,0) and (2,4), b = −2 and c = −4 + 4 = 0, so y − 2x = 0. A run in x below EPSILON
  // gives the vertical line x − x2 = 0.
  double dA = 1.0, dB;
  double dTemp = pos2.getX() - pos1.getX();
  if (std::fabs(dTemp) < EPSILON) {
    dA = 0.0;
    dB = 1.0;
  } else {
    dB = -(pos2.getY() - pos1.getY()) / dTemp;
  }
  double dC = -dA * pos2.getY() - dB * pos2.getX();
  return Line(dA, dB, dC);
}

Line Line::makeLineFromPositionAndAngle(const VecPosition &vec, AngDeg angle) {
  // The second point lies one unit away in the direction angle.
  return makeLineFromTwoPoints(vec, vec + VecPosition(1, angle, POLAR));
}

// ------------------------------------------------------------------------------------------ Rect

Rect::Rect(const VecPosition &pos, const VecPosition &pos2) {
  setRectanglePoints(pos, pos2);
}

void Rect::show(std::ostream &os) const {
  os << "rect(" << m_posLeftTop << " " << m_posRightBottom << ")";
}

bool Rect::isInside(const VecPosition &pos) const {
  // Left-top holds the larger x and the smaller y, so x must lie strictly between the two x values
  // and y strictly between the two y values; border points are outside.
  return pos.isBetweenX(m_posRightBottom.getX(), m_posLeftTop.getX()) &&
         pos.isBetweenY(m_posLeftTop.getY(), m_posRightBottom.getY());
}

bool Rect::setRectanglePoints(const VecPosition &pos1, const VecPosition &pos2) {
  // Sorting the coordinates means any two opposite corners, given in either order, produce the
  // same rectangle.
  m_posLeftTop.setX(max(pos1.getX(), pos2.getX()));
  m_posLeftTop.setY(min(pos1.getY(), pos2.getY()));
  m_posRightBottom.setX(min(pos1.getX(), pos2.getX()));
  m_posRightBottom.setY(max(pos1.getY(), pos2.getY()));
  return true;
}

bool Rect::setPosLeftTop(const VecPosition &pos) {
  m_posLeftTop = pos;
  return true;
}

bool Rect::setPosRightBottom(const VecPosition &pos) {
  m_posRightBottom = pos;
  return true;
}

// -------------------------------------------------------------------------------------- Geometry

int Geometry::abcFormula(double a, double b, double c, double *s1, double *s2) {
  // With a at 0, only *s1 is written, and *s2 keeps its value.
  if (a == 0) {
    // Not a quadratic: 2a would divide by zero. Solve the linear equation that is left.
    if (b == 0) return 0;
    *s1 = -c / b;
    return 1;
  }
  double dDiscr = b * b - 4 * a * c;
  // A discriminant within EPSILON of zero counts as a double root.
  if (std::fabs(dDiscr) < EPSILON) {
    *s1 = -b / (2 * a);
    return 1;
  }
  if (dDiscr < 0) return 0;
  *s1 = (-b + std::sqrt(dDiscr)) / (2 * a);
  *s2 = (-b - std::sqrt(dDiscr)) / (2 * a);
  return 2;
}

// Solves first·(rⁿ − 1)/(r − 1) = sum for n, so n = log(1 + (r − 1)·sum/first)/log(r). First 1,
// ratio 2, sum 7 gives log 8/log 2 = 3; −1 means no length reaches the sum.
double Geometry::getLengthGeomSeries(double dFirst, double dRatio, double dSum) {
  if (dRatio < 0) std::cerr << "(Geometry:getLengthGeomSeries): negative ratio" << std::endl;
  // Terms of 0 never add up to anything, and a ratio of 1 turns the closed form into 0/0.
  if (dFirst == 0) return -1;
  if (dRatio == 1) return (dSum / dFirst >= 0) ? dSum / dFirst : -1;
  double dTemp = 1 + (dRatio - 1) * dSum / dFirst;
  // With ratio 0.5, first 1 and sum 3, dTemp is −0.5: the whole infinite series adds up only to 2.
  if (dTemp <= 0) return -1;
  return std::log(dTemp) / std::log(dRatio);
}

double Geometry::getSumGeomSeries(double dFirst, double dRatio, double dLength) {
  if (dRatio == 1) return dFirst * dLength;  // the closed form is 0/0 here; this is its limit
  // For first 1, ratio 0.5 and length 3, this gives 0.875/0.5 = 1.75, which is 1 + 0.5 + 0.25.
  return dFirst * (1 - std::pow(dRatio, dLength)) / (1 - dRatio);
}

double Geometry::getSumInfGeomSeries(double dFirst, double dRatio) {
  // A ratio of exactly 1 does not converge either (and divides by zero).
  if (dRatio >= 1)
    std::cerr << "(Geometry:CalcLengthGeomSeries): series does not converge" << std::endl;
  // The warning does not stop the calculation; the value is still returned.
  return dFirst / (1 - dRatio);
}

double Geometry::getFirstGeomSeries(double dSum, double dRatio, double dLength) {
  if (dRatio == 1) return dSum / dLength;  // the closed form is 0/0 here; this is its limit
  // Inverts getSumGeomSeries: a sum of 1.75 with ratio 0.5 and length 3 gives 1.
  return dSum * (1 - dRatio) / (1 - std::pow(dRatio, dLength));
}

double Geometry::getFirstInfGeomSeries(double dSum, double dRatio) {
  if (dRatio > 1)
    std::cerr << "(Geometry:getFirstInfGeomSeries):series does not converge" << std::endl;
  // The inverse of getSumInfGeomSeries: a sum of 2 with ratio 0.5 gives 1.
  return dSum * (1 - dRatio);
}
