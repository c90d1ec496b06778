#ifndef TARVILO_GEOMETRY_H
#define TARVILO_GEOMETRY_H

#include <cmath>
#include <iostream>
#include <string>

// Plane geometry of the field. Angles are degrees, 0 along +x and positive towards +y.

typedef double AngDeg;
typedef double AngRad;

// Below this a value counts as zero.
constexpr double EPSILON = 0.0001;

enum CoordSystemT { CARTESIAN = 0, POLAR = 1 };

AngDeg Rad2Deg(AngRad x);
AngRad Deg2Rad(AngDeg x);
double cosDeg(AngDeg x);
double sinDeg(AngDeg x);
double tanDeg(AngDeg x);
AngDeg atanDeg(double x);
// The first argument is the y component, as in std::atan2; (0, 0) gives 0.
AngDeg atan2Deg(double x, double y);
// Arguments outside [-1, 1] are clamped rather than giving NaN.
AngDeg asinDeg(double x);
AngDeg acosDeg(double x);
// sign(0) is -1.
int sign(double d);
double max(double d1, double d2);
double min(double d1, double d2);
// Open interval unless it wraps through 0 (or angMin == angMax), where both ends count.
bool isAngInInterval(AngDeg ang, AngDeg angMin, AngDeg angMax);
AngDeg getBisectorTwoAngles(AngDeg angMin, AngDeg angMax);

class VecPosition;

// Whether a vector points within angHalfWidth degrees of angDir, deciding exactly as
// |normalizeAngle(v.getDirection() - angDir)| <= angHalfWidth does, but without an arc tangent
// per vector: the sine and cosine of angDir are taken once, and a vector whose angle to angDir
// lies within a hair of the border is left to the arc tangent, so no decision ever differs.
class DirectionCone {
 public:
  DirectionCone(AngDeg angDir, AngDeg angHalfWidth);
  bool contains(const VecPosition &v) const;

 private:
  bool containsByArcTangent(const VecPosition &v) const;
  AngDeg m_angDir, m_angHalfWidth;
  double m_dCos, m_dSin, m_dTanInside, m_dTanOutside;
  bool m_bFast;
};

// A point or a vector.
class VecPosition {
 public:
  // The small operations are inline: the predictions call them thousands of times a cycle.
  VecPosition(double x = 0, double y = 0, CoordSystemT cs = CARTESIAN) : m_x(x), m_y(y) {
    if (cs != CARTESIAN) *this = getVecPositionFromPolar(x, y);
  }

  // With POLAR, dX is the magnitude and dY the direction.
  void setVecPosition(double dX = 0, double dY = 0, CoordSystemT cs = CARTESIAN);
  static VecPosition getVecPositionFromPolar(double dMag, AngDeg ang);
  // Into (-180, 180].
  static AngDeg normalizeAngle(AngDeg angle) {
    // Most angles are in range already.
    return angle > -180 && angle <= 180 ? angle : normalizeAngleOutOfRange(angle);
  }

  // With a vector the operators work per component, with a number on both components.
  VecPosition operator-() const { return VecPosition(-m_x, -m_y); }
  VecPosition operator+(const double &d) const { return VecPosition(m_x + d, m_y + d); }
  VecPosition operator+(const VecPosition &p) const { return VecPosition(m_x + p.m_x, m_y + p.m_y); }
  VecPosition operator-(const double &d) const { return VecPosition(m_x - d, m_y - d); }
  VecPosition operator-(const VecPosition &p) const { return VecPosition(m_x - p.m_x, m_y - p.m_y); }
  VecPosition operator*(const double &d) const { return VecPosition(m_x * d, m_y * d); }
  VecPosition operator*(const VecPosition &p) const;
  VecPosition operator/(const double &d) const { return VecPosition(m_x / d, m_y / d); }
  VecPosition operator/(const VecPosition &p) const;
  void operator=(const double &d);
  void operator+=(const VecPosition &p) { *this = *this + p; }
  void operator+=(const double &d);
  void operator-=(const VecPosition &p) { *this = *this - p; }
  void operator-=(const double &d);
  void operator*=(const VecPosition &p);
  void operator*=(const double &d);
  void operator/=(const VecPosition &p);
  void operator/=(const double &d);
  bool operator!=(const VecPosition &p) const;
  bool operator!=(const double &d) const;
  bool operator==(const VecPosition &p) const;
  bool operator==(const double &d) const;

  friend std::ostream &operator<<(std::ostream &os, const VecPosition &p);
  void show(CoordSystemT cs = CARTESIAN, std::ostream &os = std::cout) const;
  std::string str(CoordSystemT cs = CARTESIAN) const;

  void setX(double dX) { m_x = dX; }
  double getX() const { return m_x; }
  void setY(double dY) { m_y = dY; }
  double getY() const { return m_y; }

  double getMagnitude() const { return std::sqrt(m_x * m_x + m_y * m_y); }
  AngDeg getDirection() const;
  double getDistanceTo(const VecPosition &p) const { return (*this - p).getMagnitude(); }
  // Leaves a (near) zero vector unchanged; returns the result.
  VecPosition setMagnitude(double d);
  VecPosition normalize();
  VecPosition rotate(AngDeg angle);
  // Both change this vector and return it.
  VecPosition relativeToGlobal(const VecPosition &origin, AngDeg ang);
  VecPosition globalToRelative(const VecPosition &origin, AngDeg ang);
  VecPosition getVecPositionOnLineFraction(const VecPosition &p, double dFrac) const;

  // All comparisons are strict.
  bool isInFrontOf(const VecPosition &p) const;
  bool isInFrontOf(const double &d) const;
  bool isBehindOf(const VecPosition &p) const;
  bool isBehindOf(const double &d) const;
  bool isLeftOf(const VecPosition &p) const;
  bool isLeftOf(const double &d) const;
  bool isRightOf(const VecPosition &p) const;
  bool isRightOf(const double &d) const;
  bool isBetweenX(const VecPosition &p1, const VecPosition &p2) const;
  bool isBetweenX(const double &d1, const double &d2) const;
  bool isBetweenY(const VecPosition &p1, const VecPosition &p2) const;
  bool isBetweenY(const double &d1, const double &d2) const;

 private:
  static AngDeg normalizeAngleOutOfRange(AngDeg angle);
  double m_x;
  double m_y;
};

class Circle {
 public:
  Circle();
  Circle(const VecPosition &pos, double dR);

  // Prints "c:" centre ", r:" radius.
  void show(std::ostream &os = std::cout) const;

  bool setCircle(const VecPosition &pos, double dR);
  // Only a positive radius is taken; anything else sets 0 and returns false.
  bool setRadius(double dR);
  double getRadius() const { return m_dRadius; }
  bool setCenter(const VecPosition &pos);
  VecPosition getCenter() const { return m_posCenter; }
  double getCircumference() const;
  double getArea() const;
  // Strict: a point on the border is outside.
  bool isInside(const VecPosition &pos) const;
  // Returns 0, 1 or 2; both points are written in every case.
  int getIntersectionPoints(const Circle &c, VecPosition *p1, VecPosition *p2) const;
  double getIntersectionArea(const Circle &c) const;

 private:
  VecPosition m_posCenter;
  double m_dRadius;
};

// a*y + b*x + c = 0: a is the coefficient of y, so a vertical line has a = 0.
class Line {
 public:
  Line(double dA, double dB, double dC);

  friend std::ostream &operator<<(std::ostream &os, const Line &l);
  void show(std::ostream &os = std::cout) const;

  // Parallel lines give (0, 0).
  VecPosition getIntersection(const Line &line) const;
  // Returns the number of points; with one, the second is built from a root of 0.
  int getCircleIntersectionPoints(const Circle &circle, VecPosition *posSolution1,
                                  VecPosition *posSolution2) const;
  Line getTangentLine(const VecPosition &pos) const;
  VecPosition getPointOnLineClosestTo(const VecPosition &pos) const;
  double getDistanceWithPoint(const VecPosition &pos) const;
  // Whether the projection of pos lies on the segment point1-point2 (ends included).
  bool isInBetween(const VecPosition &pos, const VecPosition &point1,
                   const VecPosition &point2) const;
  // Report on the error stream and return 0 when the line runs along the asked axis.
  double getYGivenX(double x) const;
  double getXGivenY(double y) const;

  static Line makeLineFromTwoPoints(const VecPosition &pos1, const VecPosition &pos2);
  static Line makeLineFromPositionAndAngle(const VecPosition &vec, AngDeg angle);

  double getACoefficient() const { return m_a; }
  double getBCoefficient() const { return m_b; }
  double getCCoefficient() const { return m_c; }

 private:
  double m_a;
  double m_b;
  double m_c;
};

// Stores left-top as (largest x, smallest y) and right-bottom as (smallest x, largest y),
// whichever corners it is given.
class Rect {
 public:
  Rect(const VecPosition &pos, const VecPosition &pos2);

  // Prints "rect(" left-top " " right-bottom ")".
  void show(std::ostream &os = std::cout) const;

  // Strict: a point on the border is outside.
  bool isInside(const VecPosition &pos) const;
  bool setRectanglePoints(const VecPosition &pos1, const VecPosition &pos2);
  // Unchecked: these keep the corner as given.
  bool setPosLeftTop(const VecPosition &pos);
  VecPosition getPosLeftTop() const { return m_posLeftTop; }
  bool setPosRightBottom(const VecPosition &pos);
  VecPosition getPosRightBottom() const { return m_posRightBottom; }

 private:
  VecPosition m_posLeftTop;
  VecPosition m_posRightBottom;
};

// Closed formulas for the kick and dash sequences, where speeds shrink by a fixed ratio a cycle.
class Geometry {
 public:
  // Real roots of a*x^2 + b*x + c = 0; returns their number (s2 untouched with one root).
  static int abcFormula(double a, double b, double c, double *s1, double *s2);
  static double getLengthGeomSeries(double dFirst, double dRatio, double dSum);
  static double getSumGeomSeries(double dFirst, double dRatio, double dLength);
  static double getSumInfGeomSeries(double dFirst, double dRatio);
  static double getFirstGeomSeries(double dSum, double dRatio, double dLength);
  static double getFirstInfGeomSeries(double dSum, double dRatio);
};

#endif
