/*
 * Checks the Geometry helpers: angle conversion and normalisation, the VecPosition vector type,
 * Line, Circle and Rect, the quadratic solver and the geometric-series functions. Most tests are
 * case tables run in a loop under SCOPED_TRACE, so a failure names the row that broke. Where a
 * function writes to stderr, the test captures the output around one call and compares the text
 * exactly; an empty expectation means the call must print nothing. Computed floating-point results
 * are compared with a tolerance, while values built from small whole numbers use plain equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "Geometry.h"

namespace {

constexpr double PI = 3.141592653589793;

// Renders anything with an output operator to a string, so the stream forms of VecPosition and
// Line can be compared as text.
template <typename T>
std::string textOf(const T &t) {
  std::ostringstream os;
  os << t;
  return os.str();
}

// Evaluates pos once: several calls under test change the vector they return.
#define EXPECT_POS_NEAR(pos, ex, ey)         \
  do {                                       \
    const VecPosition posOnce = (pos);       \
    EXPECT_NEAR(posOnce.getX(), (ex), 1e-9); \
    EXPECT_NEAR(posOnce.getY(), (ey), 1e-9); \
  } while (0)

}  // namespace

TEST(GeometryTest, NormalizeAngleEndsInHalfOpenRange) {
  struct Case {
    AngDeg ang, expected;
  };
  // Results lie in (-180, 180]. Worked examples: 540 = 360 + 180 gives 180, -190 + 360 = 170, and
  // 190.5 - 360 = -169.5. Both -180 and -540 end at 180, not -180.
  const Case cases[] = {
      {540, 180},  {-190, 170}, {180, 180}, {-180, 180},  // -180 and 180 are one direction
      {-540, 180}, {360, 0},    {-360, 0},  {190.5, -169.5}, {721, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ang);
    EXPECT_DOUBLE_EQ(VecPosition::normalizeAngle(c.ang), c.expected);
  }
}

TEST(GeometryTest, NormalizeAngleReturnsForHugeAndInfiniteAngles) {
  // Stepping by 360 would never finish on these.
  AngDeg ang = VecPosition::normalizeAngle(1e20);
  EXPECT_GT(ang, -180);
  EXPECT_LE(ang, 180);
  // Infinite input must give NaN rather than loop forever.
  EXPECT_TRUE(std::isnan(VecPosition::normalizeAngle(INFINITY)));
  EXPECT_TRUE(std::isnan(VecPosition::normalizeAngle(-INFINITY)));
}

TEST(GeometryTest, AngleInInterval) {
  struct Case {
    AngDeg ang, angMin, angMax;
    bool expected;
  };
  // When angMin < angMax, both ends are excluded. When the interval wraps past 180 (350 to 20),
  // both ends count, and equal ends accept any angle. The ends are normalised first, so -10 lies
  // in 340..355, which becomes -20..-5.
  const Case cases[] = {
      {15, 10, 20, true},    {20, 10, 20, false},
      {10, 10, 20, false},  // strict when not wrapping
      {10, 350, 20, true},   {20, 350, 20, true},
      {350, 350, 20, true},  // wrapping: ends count
      {180, 350, 20, false}, {-10, 340, 355, true},
      {-10, -20, 0, true},   {123, 30, 30, true},  // equal ends: the whole circle
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.ang << " in " << c.angMin << ".." << c.angMax);
    EXPECT_EQ(isAngInInterval(c.ang, c.angMin, c.angMax), c.expected);
  }
}

TEST(GeometryTest, AngleFunctionEdges) {
  struct Case {
    const char *strName;
    double value, expected;
  };
  // atan2Deg gives 0 both at the origin and for very small arguments. asinDeg and acosDeg clamp
  // out-of-range input, so 2 acts as 1 and -1.5 as -1. sign gives -1 for both zeros and 1 only for
  // strictly positive values; 1.0 * turns its result into a double for the table. The bisector
  // follows the shorter arc, so 350 and 10 give 0, not 180.
  const Case cases[] = {
      {"atan2Deg(0, 0)", atan2Deg(0, 0), 0},
      {"atan2Deg(tiny, -tiny)", atan2Deg(0.00005, -0.00005), 0},
      {"atan2Deg(1, 0)", atan2Deg(1, 0), 90},  // first argument is y
      {"atan2Deg(0, -1)", atan2Deg(0, -1), 180},
      {"asinDeg(2)", asinDeg(2), 90},
      {"asinDeg(-2)", asinDeg(-2), -90},
      {"asinDeg(0.5)", asinDeg(0.5), 30},
      {"acosDeg(1.5)", acosDeg(1.5), 0},
      {"acosDeg(-1.5)", acosDeg(-1.5), 180},
      {"acosDeg(0.5)", acosDeg(0.5), 60},
      {"atanDeg(1)", atanDeg(1), 45},
      {"tanDeg(45)", tanDeg(45), 1},
      {"Rad2Deg(pi)", Rad2Deg(PI), 180},
      {"Deg2Rad(90)", Deg2Rad(90), PI / 2},
      {"sign(0)", 1.0 * sign(0.0), -1},
      {"sign(-0.0)", 1.0 * sign(-0.0), -1},
      {"sign(1e-300)", 1.0 * sign(1e-300), 1},
      {"sign(-3)", 1.0 * sign(-3), -1},
      {"max(2, -3)", max(2, -3), 2},
      {"min(2, -3)", min(2, -3), -3},
      {"bisector(10, 30)", getBisectorTwoAngles(10, 30), 20},
      {"bisector(350, 10)", getBisectorTwoAngles(350, 10), 0},
      {"bisector(170, -170)", getBisectorTwoAngles(170, -170), 180},
      {"bisector(-90, 90)", getBisectorTwoAngles(-90, 90), 0},  // opposite: mean vector is zero
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    EXPECT_NEAR(c.value, c.expected, 1e-9);
  }
}

TEST(GeometryTest, DirectionConeDecidesAsTheArcTangentDoes) {
  // The cone must never disagree with the formula it replaces, least of all on its border.
  auto byArcTangent = [](AngDeg angDir, AngDeg angHalf, VecPosition v) {
    return std::fabs(VecPosition::normalizeAngle(v.getDirection() - angDir)) <= angHalf;
  };
  struct Case { AngDeg angDir, angHalf; };
  // The directions cover points near the wrap (179.5, -180), one beyond a full turn (540.3), and
  // half widths from 0.5 to 170.
  const Case cases[] = {{0, 1}, {179.5, 1}, {-180, 1}, {540.3, 1}, {-37, 0.5}, {90, 45}, {12, 170}};
  // A fixed seed draws the same points on every run, so any failure can be reproduced.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> coord(-60, 60), off(-3, 3), unit(0, 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "cone at " << c.angDir << " half width " << c.angHalf);
    const DirectionCone cone(c.angDir, c.angHalf);
    // Each group of points is chosen by i % 4, so each group gets 5000 of the 20000 points per
    // cone.
    for (int i = 0; i < 20000; i++) {
      VecPosition v;
      switch (i % 4) {
        case 0: v = VecPosition(coord(gen), coord(gen)); break;
        case 1:  // near the cone's middle and its borders
          v = VecPosition::getVecPositionFromPolar(60 * unit(gen), c.angDir + c.angHalf * off(gen));
          break;
        case 2:  // on a border, give or take rounding
          // i % 8 < 4 is true for i = 2 and false for i = 6, so successive border points alternate
          // between +angHalf and -angHalf. The 1e-9 offset moves them across the border only by
          // rounding amounts, and 0.01 keeps the radius above zero.
          v = VecPosition::getVecPositionFromPolar(0.01 + 80 * unit(gen),
                                                   c.angDir + (i % 8 < 4 ? 1 : -1) * c.angHalf +
                                                       1e-9 * off(gen));
          break;
        default:  // close to the origin, where the arc tangent gives 0
          v = VecPosition(2e-3 * off(gen), 2e-3 * off(gen));
      }
      // ASSERT stops at the first mismatch and prints the point, instead of repeating thousands of
      // failures.
      ASSERT_EQ(cone.contains(v), byArcTangent(c.angDir, c.angHalf, v)) << v.getX() << " " << v.getY();
    }
  }
}

TEST(GeometryTest, VecPositionArithmeticIsPerComponent) {
  VecPosition p(2, 3), q(4, 5);
  // Vector-by-vector * and / work per component: (2,3) * (4,5) = (8,15). They are neither dot nor
  // cross products.
  EXPECT_EQ(p * q, VecPosition(8, 15));
  EXPECT_EQ(VecPosition(8, 15) / q, p);
  EXPECT_EQ(p + q, VecPosition(6, 8));
  EXPECT_EQ(q - p, VecPosition(2, 2));
  EXPECT_EQ(p + 1.0, VecPosition(3, 4));
  EXPECT_EQ(p - 1.0, VecPosition(1, 2));
  EXPECT_EQ(p * 2.0, VecPosition(4, 6));
  EXPECT_EQ(p / 2.0, VecPosition(1, 1.5));
  EXPECT_EQ(-p, VecPosition(-2, -3));
  // Traced: (2,3) + (4,5) = (6,8). Minus 1 gives (5,7), times (2,3) gives (10,21), and halving
  // gives (5,10.5).
  VecPosition r = p;
  r += q;
  r -= 1.0;
  r *= VecPosition(2, 3);
  r /= 2.0;
  EXPECT_EQ(r, VecPosition(5, 10.5));
  // Assigning a number sets both components. Comparing with a number needs both components equal
  // to it, so (7,6) == 7 is false.
  r = 7.0;
  EXPECT_TRUE(r == 7.0);
  EXPECT_FALSE(VecPosition(7, 6) == 7.0);
  EXPECT_TRUE(VecPosition(7, 6) != 7.0);
  EXPECT_TRUE(p != q);
  // A fraction of 0.25 of the way from (0,10) toward (10,0) gives (2.5,7.5).
  EXPECT_EQ(VecPosition(0, 10).getVecPositionOnLineFraction(VecPosition(10, 0), 0.25),
            VecPosition(2.5, 7.5));
}

TEST(GeometryTest, VecPositionPolarFormsAndTransforms) {
  // POLAR reads the arguments as radius and angle in degrees, so (2, 90) becomes (0, 2).
  EXPECT_POS_NEAR(VecPosition(2, 90, POLAR), 0, 2);
  EXPECT_POS_NEAR(VecPosition::getVecPositionFromPolar(2, 180), -2, 0);
  EXPECT_DOUBLE_EQ(VecPosition(-1, 1).getDirection(), 135);
  EXPECT_DOUBLE_EQ(VecPosition(0, 0).getDirection(), 0);
  EXPECT_DOUBLE_EQ(VecPosition(3, 4).getMagnitude(), 5);
  EXPECT_DOUBLE_EQ(VecPosition(1, 1).getDistanceTo(VecPosition(4, 5)), 5);

  VecPosition zero(0, 0);
  // On the zero vector, setMagnitude and normalize leave it at zero instead of dividing by its
  // length.
  EXPECT_EQ(zero.setMagnitude(5), VecPosition(0, 0));
  EXPECT_EQ(zero.normalize(), VecPosition(0, 0));
  VecPosition v(3, 4);
  // (3,4) has length 5, so scaling to 10 doubles each component. The next line shows the vector
  // itself changes, which is why the macro evaluates its argument only once.
  EXPECT_POS_NEAR(v.setMagnitude(10), 6, 8);
  EXPECT_POS_NEAR(v, 6, 8);  // changes the vector itself too
  EXPECT_NEAR(v.normalize().getMagnitude(), 1, 1e-12);

  VecPosition w(1, 0);
  // Rotation is anticlockwise: (1,0) turned by 90 becomes (0,1).
  EXPECT_POS_NEAR(w.rotate(90), 0, 1);
  VecPosition rel(1, 0);
  // (1,0) is rotated by 90 to (0,1), then the origin (5,5) is added, giving (5,6).
  // globalToRelative then turns the changed rel back into (1,0).
  EXPECT_POS_NEAR(rel.relativeToGlobal(VecPosition(5, 5), 90), 5, 6);
  EXPECT_POS_NEAR(rel, 5, 6);
  EXPECT_POS_NEAR(rel.globalToRelative(VecPosition(5, 5), 90), 1, 0);
}

TEST(GeometryTest, VecPositionComparisonsAreStrict) {
  const VecPosition p(1, 2), same(1, 2), q(3, 4);
  // All four direction tests are strict, so a point compared with an equal point is neither in
  // front, behind, left nor right.
  EXPECT_FALSE(p.isInFrontOf(same));
  EXPECT_FALSE(p.isBehindOf(same));
  EXPECT_FALSE(p.isLeftOf(same));
  EXPECT_FALSE(p.isRightOf(same));
  EXPECT_TRUE(q.isInFrontOf(p));
  EXPECT_TRUE(p.isBehindOf(q));
  EXPECT_TRUE(p.isLeftOf(q));  // left is smaller y
  EXPECT_TRUE(q.isRightOf(p));
  // Against a number, front and behind compare x, while left and right compare y. Equal values
  // count as neither, so 2.0 is not right of y = 2.
  EXPECT_TRUE(p.isInFrontOf(0.5));  // against a number: x for front and behind
  EXPECT_FALSE(p.isBehindOf(1.0));
  EXPECT_TRUE(p.isLeftOf(2.5));  // and y for left and right
  EXPECT_FALSE(p.isRightOf(2.0));
  // The between tests are strict too: p sits on the lower bound and is rejected.
  EXPECT_TRUE(VecPosition(2, 3).isBetweenX(p, q));
  EXPECT_FALSE(p.isBetweenX(p, q));
  EXPECT_FALSE(q.isBetweenY(p, q));
  EXPECT_TRUE(VecPosition(2, 3).isBetweenY(2.9, 3.1));
  EXPECT_FALSE(VecPosition(2, 3).isBetweenX(3.0, 1.0));  // the bounds are taken as given
}

TEST(GeometryTest, VecPositionTextForms) {
  const VecPosition p(1, -2.5);
  // The stream operator uses default formatting without trailing zeros, while str() always prints
  // six decimals.
  EXPECT_EQ(textOf(p), "( 1, -2.5 )");
  EXPECT_EQ(p.str(), "( 1.000000, -2.500000 )");
  EXPECT_EQ(VecPosition(0, 2).str(POLAR), "( r: 2.000000, phi: 90.000000 )");
  std::ostringstream os;
  p.show(CARTESIAN, os);
  VecPosition(0, 2).show(POLAR, os);
  // show ends each vector with a newline, and the polar form has an extra space before its closing
  // bracket.
  EXPECT_EQ(os.str(), "( 1, -2.5 )\n( r: 2, phi: 90  )\n");
  // %f writes every digit of a huge value; the text must hold all of it.
  std::string strHuge = VecPosition(1e300, -1e300).str();
  // Each 1e300 component takes over 300 characters under %f, so two of them exceed 600.
  EXPECT_GT(strHuge.size(), 600u);
  EXPECT_EQ(strHuge.substr(0, 3), "( 1");
  EXPECT_EQ(strHuge.substr(strHuge.size() - 9), ".000000 )");
}

TEST(GeometryTest, LinesFromPoints) {
  struct Case {
    VecPosition pos1, pos2;
    double a, b, c;
    const char *strText;
  };
  // Coefficients satisfy a*y + b*x + c = 0. For example, y = 2x + 1 gives a = 1, b = -2, c = -1,
  // and x = 3 gives a = 0, b = 1, c = -3. An x difference of 0.00005 still counts as vertical,
  // with c taken from the second point. The printed form drops a zero slope term ("y = + 4") and a
  // zero constant ("y = 1x ").
  const Case cases[] = {
      {{3, 1}, {3, 5}, 0, 1, -3, "x = 3"},                    // vertical
      {{3, 1}, {3.00005, 5}, 0, 1, -3.00005, "x = 3.00005"},  // within the tolerance: vertical
      {{0, 1}, {2, 5}, 1, -2, -1, "y = 2x + 1"},
      {{0, -1}, {1, 1}, 1, -2, 1, "y = 2x - 1"},
      {{-1, 4}, {6, 4}, 1, 0, -4, "y = + 4"},  // horizontal: no slope term
      {{0, 0}, {1, 1}, 1, -1, 0, "y = 1x "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strText);
    Line l = Line::makeLineFromTwoPoints(c.pos1, c.pos2);
    EXPECT_NEAR(l.getACoefficient(), c.a, 1e-12);
    EXPECT_NEAR(l.getBCoefficient(), c.b, 1e-12);
    EXPECT_NEAR(l.getCCoefficient(), c.c, 1e-12);
    EXPECT_EQ(textOf(l), c.strText);
  }
  // The line through (1,1) at 45 degrees is y = x. So x = 5 gives y = 5, and y = -2 gives x = -2.
  Line l = Line::makeLineFromPositionAndAngle(VecPosition(1, 1), 45);
  EXPECT_NEAR(l.getYGivenX(5), 5, 1e-9);
  EXPECT_NEAR(l.getXGivenY(-2), -2, 1e-9);
  std::ostringstream os;
  // Line(2,0,0) prints just "y = ", with no newline.
  Line(2, 0, 0).show(os);
  EXPECT_EQ(os.str(), "y = ");
}

TEST(GeometryTest, CoordinateAlongTheLineIsReportedAndZero) {
  testing::internal::CaptureStderr();
  // x = 3 has no single y, and y = 4 has no single x. Each call returns 0 and writes one line, and
  // the lines appear in call order.
  EXPECT_EQ(Line(0, 1, -3).getYGivenX(3), 0);
  EXPECT_EQ(Line(1, 0, -4).getXGivenY(4), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(Line::getYGivenX) Cannot calculate Y coordinate: x = 3\n"
            "(Line::getXGivenY) Cannot calculate X coordinate\n");
}

TEST(GeometryTest, LineIntersections) {
  const Line l1(1, -2, -1);  // y = 2x + 1
  struct Case {
    const char *strName;
    Line line1, line2;
    double x, y;
  };
  // Worked example: y = 2x + 1 and x + y = 4 (Line(1,1,-4)) give 3x = 3, so they meet at (1,3).
  // Parallel, doubly vertical and identical lines all give (0,0). The empty capture shows that
  // none of these cases prints a message.
  const Case cases[] = {
      {"sloped", l1, Line(1, 1, -4), 1, 3},
      {"this vertical", Line(0, 1, -3), l1, 3, 7},
      {"other vertical", l1, Line(0, 1, -3), 3, 7},
      {"vertical and horizontal", Line(0, 1, -3), Line(1, 0, -2), 3, 2},
      {"parallel", l1, Line(1, -2, 5), 0, 0},
      {"both vertical", Line(0, 1, -3), Line(0, 2, 4), 0, 0},
      {"same line", l1, l1, 0, 0},
      // Horizontal lines whose b are zeros of opposite sign: a/b is +inf and -inf.
      {"horizontal, signed zeros", Line(1, 0.0, -1), Line(1, -0.0, -2), 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    testing::internal::CaptureStderr();
    VecPosition pos = c.line1.getIntersection(c.line2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_POS_NEAR(pos, c.x, c.y);
  }
}

TEST(GeometryTest, ClosestPointDistanceAndBetween) {
  struct Case {
    const char *strName;
    Line line;
    VecPosition pos;
    double x, y, dDist;
  };
  // The closest point on y = x to (2,0) is (1,1), at distance sqrt(2). A point already on the line
  // is its own closest point, at distance 0.
  const Case cases[] = {
      {"diagonal", Line(1, -1, 0), {2, 0}, 1, 1, std::sqrt(2.0)},
      {"vertical", Line(0, 1, -3), {0, 5}, 3, 5, 3},
      {"horizontal", Line(1, 0, -2), {4, 7}, 4, 2, 5},
      {"on the line", Line(1, -2, -1), {1, 3}, 1, 3, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    EXPECT_POS_NEAR(c.line.getPointOnLineClosestTo(c.pos), c.x, c.y);
    EXPECT_NEAR(c.line.getDistanceWithPoint(c.pos), c.dDist, 1e-9);
  }

  // The result passes through (1,3) at a right angle to y = 2x + 1. The coefficients give -2y - x
  // + 7 = 0: at (1,3), -6 - 1 + 7 = 0, and the slope is -1/2.
  Line tangent = Line(1, -2, -1).getTangentLine(VecPosition(1, 3));
  EXPECT_DOUBLE_EQ(tangent.getACoefficient(), -2);
  EXPECT_DOUBLE_EQ(tangent.getBCoefficient(), -1);
  EXPECT_DOUBLE_EQ(tangent.getCCoefficient(), 7);

  const Line axis(1, 0, 0);  // y = 0
  const VecPosition a(0, 0), b(10, 0);
  // These expectations match testing where the point falls along the line, with both ends
  // inclusive: (10,1) lines up with the end (10,0) and counts, but (10.1,0) does not.
  EXPECT_TRUE(axis.isInBetween(VecPosition(5, 3), a, b));
  EXPECT_TRUE(axis.isInBetween(VecPosition(10, 1), a, b));  // the ends count
  EXPECT_FALSE(axis.isInBetween(VecPosition(10.1, 0), a, b));
  EXPECT_FALSE(axis.isInBetween(VecPosition(-0.1, -4), a, b));
}

TEST(GeometryTest, LineCircleIntersectionCounts) {
  struct Case {
    const char *strName;
    Line line;
    Circle circle;
    int iSol;
    VecPosition pos1, pos2;
  };
  const Circle origin(VecPosition(0, 0), 2);
  // The return value is the number of crossings, while both outputs are written in every case. For
  // a tangent, the second output comes from a root of 0: (0,2) on y = x + 2. A miss stores the
  // same point in both outputs.
  const Case cases[] = {
      {"secant", Line(1, 0, 0), origin, 2, {2, 0}, {-2, 0}},
      {"vertical secant", Line(0, 1, 0), origin, 2, {0, 2}, {0, -2}},
      {"sloped secant",
       Line(1, -1, 0),
       origin,
       2,
       {std::sqrt(2.0), std::sqrt(2.0)},
       {-std::sqrt(2.0), -std::sqrt(2.0)}},
      // One root: the second point is built from a root of 0.
      {"tangent", Line(1, -1, -2), Circle(VecPosition(5, 5), std::sqrt(2.0)), 1, {4, 6}, {0, 2}},
      {"vertical tangent", Line(0, 1, -6), Circle(VecPosition(5, 5), 1), 1, {6, 5}, {6, 0}},
      {"miss", Line(1, 0, -3), origin, 0, {0, 3}, {0, 3}},
      {"vertical miss", Line(0, 1, -3), origin, 0, {3, 0}, {3, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    // Starting at (99,99) shows that both outputs are overwritten in every row, misses included.
    VecPosition pos1(99, 99), pos2(99, 99);
    EXPECT_EQ(c.line.getCircleIntersectionPoints(c.circle, &pos1, &pos2), c.iSol);
    EXPECT_POS_NEAR(pos1, c.pos1.getX(), c.pos1.getY());
    EXPECT_POS_NEAR(pos2, c.pos2.getX(), c.pos2.getY());
  }
}

TEST(GeometryTest, CircleBasics) {
  // A default circle has centre (-1000,-1000) and radius 0.
  const Circle none;
  EXPECT_EQ(none.getCenter(), VecPosition(-1000, -1000));
  EXPECT_EQ(none.getRadius(), 0);
  Circle c(VecPosition(1, 2), 3);
  EXPECT_DOUBLE_EQ(c.getCircumference(), 6 * PI);
  EXPECT_DOUBLE_EQ(c.getArea(), 9 * PI);
  EXPECT_TRUE(c.isInside(VecPosition(3.9, 2)));
  EXPECT_FALSE(c.isInside(VecPosition(4, 2)));  // the border is outside
  std::ostringstream os;
  c.show(os);
  EXPECT_EQ(os.str(), "c:( 1, 2 ), r:3");
  // A zero or negative radius makes the setter return false, yet the radius is left at 0 rather
  // than at its earlier value.
  EXPECT_FALSE(c.setRadius(0));
  EXPECT_EQ(c.getRadius(), 0);
  EXPECT_FALSE(c.setCircle(VecPosition(0, 0), -1));
  EXPECT_EQ(c.getRadius(), 0);
  EXPECT_TRUE(c.setRadius(0.5));
  EXPECT_EQ(c.getRadius(), 0.5);
}

TEST(GeometryTest, CircleCircleIntersectionCounts) {
  struct Case {
    const char *strName;
    Circle other;
    int iSol;
    VecPosition pos1, pos2;
  };
  // Unit circles one apart cross where x = 0.5 and y = ±sqrt(1 - 0.25) = ±sqrt(0.75). Touching
  // circles put their one point in both outputs. Circles apart write (2.5,0), midway between the
  // centres, to both.
  const Circle unit(VecPosition(0, 0), 1);
  const double h = std::sqrt(0.75);
  const Case cases[] = {
      {"two", Circle(VecPosition(1, 0), 1), 2, {0.5, h}, {0.5, -h}},
      {"touching outside", Circle(VecPosition(2, 0), 1), 1, {1, 0}, {1, 0}},
      {"touching inside", Circle(VecPosition(0.5, 0), 0.5), 1, {1, 0}, {1, 0}},
      {"apart", Circle(VecPosition(5, 0), 1), 0, {2.5, 0}, {2.5, 0}},
      // Same centre: no direction to build points along; they are the centre, not NaN.
      {"concentric", Circle(VecPosition(0, 0), 2), 0, {0, 0}, {0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    VecPosition pos1, pos2;
    EXPECT_EQ(unit.getIntersectionPoints(c.other, &pos1, &pos2), c.iSol);
    EXPECT_POS_NEAR(pos1, c.pos1.getX(), c.pos1.getY());
    EXPECT_POS_NEAR(pos2, c.pos2.getX(), c.pos2.getY());
  }
}

TEST(GeometryTest, CircleIntersectionArea) {
  // The lens area by the closed formula, to check the two-segment sum against.
  auto lens = [](double r, double R, double d) {
    return r * r * std::acos((d * d + r * r - R * R) / (2 * d * r)) +
           R * R * std::acos((d * d + R * R - r * r) / (2 * d * R)) -
           0.5 * std::sqrt((-d + r + R) * (d + r - R) * (d - r + R) * (d + r + R));
  };
  struct Case {
    const char *strName;
    double r, R, d, expected;
  };
  // A circle wholly inside the other contributes its own area, which is PI for radius 1, whichever
  // circle comes first. Two unit circles one apart overlap by 2PI/3 - sqrt(3)/2, and circles apart
  // or touching outside overlap by nothing.
  const Case cases[] = {
      {"apart", 1, 1, 2.5, 0},
      {"touching outside", 1, 1, 2, 0},
      {"inside", 1, 5, 1, PI},
      {"inside, larger first", 5, 1, 1, PI},
      {"touching inside", 1, 2, 1, PI},
      {"equal lens", 1, 1, 1, 2 * PI / 3 - std::sqrt(3.0) / 2},
      {"unequal lens", 1, 2, 2.5, lens(1, 2, 2.5)},
      // The chord passes beyond the small circle's centre: more than half of it lies inside.
      {"chord beyond the centre", 1, 2, 1.5, lens(1, 2, 1.5)},
      {"chord beyond the centre, reversed", 2, 1, 1.5, lens(1, 2, 1.5)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    // The second centre is (0.6d, 0.8d), at distance d from the origin because 0.36 + 0.64 = 1.
    // This keeps the check from relying on axis-aligned centres.
    Circle c1(VecPosition(0, 0), c.r), c2(VecPosition(c.d * 0.6, c.d * 0.8), c.R);
    EXPECT_NEAR(c1.getIntersectionArea(c2), c.expected, 1e-9);
  }
}

TEST(GeometryTest, RectangleCornersAndStrictInside) {
  // Construction sorts the corners: left-top takes the larger x and the smaller y, (10,-5),
  // whichever diagonal is passed in.
  const Rect rect(VecPosition(-10, 5), VecPosition(10, -5));
  EXPECT_EQ(rect.getPosLeftTop(), VecPosition(10, -5));
  EXPECT_EQ(rect.getPosRightBottom(), VecPosition(-10, 5));
  const Rect other(VecPosition(10, 5), VecPosition(-10, -5));  // the other diagonal
  EXPECT_EQ(other.getPosLeftTop(), VecPosition(10, -5));
  EXPECT_EQ(other.getPosRightBottom(), VecPosition(-10, 5));
  struct Case {
    VecPosition pos;
    bool bInside;
  };
  // isInside is strict, so every point on an edge or corner counts as outside.
  const Case cases[] = {
      {{0, 0}, true},   {{9.99, 4.99}, true}, {{-9.99, -4.99}, true},
      {{10, 0}, false}, {{-10, 0}, false},    {{0, 5}, false},
      {{0, -5}, false}, {{10, 5}, false},     {{11, 0}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(textOf(c.pos));
    EXPECT_EQ(rect.isInside(c.pos), c.bInside);
  }
  std::ostringstream os;
  rect.show(os);
  EXPECT_EQ(os.str(), "rect(( 10, -5 ) ( -10, 5 ))");

  Rect given(rect);
  given.setPosLeftTop(VecPosition(-1, -1));  // kept as given, not re-sorted
  EXPECT_EQ(given.getPosLeftTop(), VecPosition(-1, -1));
  EXPECT_FALSE(given.isInside(VecPosition(0, 0)));
}

TEST(GeometryTest, AbcFormula) {
  struct Case {
    double a, b, c;
    int iSol;
    double s1, s2;
  };
  // Worked example: 2x² - 2x - 12 has discriminant 4 + 96 = 100, so the roots are (2 ± 10)/4,
  // giving 3 in s1 and -2 in s2. x² + 4 has no real root and leaves both outputs at 99. With a = 0
  // and b = 0 there is no root either.
  const Case cases[] = {
      {1, 0, -4, 2, 2, -2}, {1, 2, 1, 1, -1, 99},  // one root: s2 untouched
      {1, 0, 4, 0, 99, 99}, {2, -2, -12, 2, 3, -2},
      {0, 2, -4, 1, 2, 99},  // not quadratic: the linear root
      {0, 0, 1, 0, 99, 99},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
    double s1 = 99, s2 = 99;
    EXPECT_EQ(Geometry::abcFormula(c.a, c.b, c.c, &s1, &s2), c.iSol);
    EXPECT_DOUBLE_EQ(s1, c.s1);
    EXPECT_DOUBLE_EQ(s2, c.s2);
  }
}

TEST(GeometryTest, GeometricSeries) {
  struct Case {
    const char *strName;
    // Wrapping each call in a std::function delays it until the stderr capture is running.
    std::function<double()> f;
    double expected;
    const char *strErr;
  };
  // 1 + 0.5 + 0.25 = 1.75 for three terms, and the first-term functions invert the sums. A ratio
  // of 1 gives n times the first term: 2 · 4 = 8. The length is the number of terms, possibly
  // fractional: 1 + 2 + 4 = 7 takes 3 terms, and reaching 2 with ratio 2 takes log2(3), since 2^n
  // - 1 = 2. An unreachable sum or a zero first term gives -1 silently.
  const Case cases[] = {
      {"sum", [] { return Geometry::getSumGeomSeries(1, 0.5, 3); }, 1.75, ""},
      {"first", [] { return Geometry::getFirstGeomSeries(1.75, 0.5, 3); }, 1, ""},
      {"sum, ratio 1", [] { return Geometry::getSumGeomSeries(2, 1, 4); }, 8, ""},
      {"first, ratio 1", [] { return Geometry::getFirstGeomSeries(8, 1, 4); }, 2, ""},
      {"infinite sum", [] { return Geometry::getSumInfGeomSeries(1, 0.5); }, 2, ""},
      {"infinite first", [] { return Geometry::getFirstInfGeomSeries(2, 0.5); }, 1, ""},
      {"infinite sum diverges", [] { return Geometry::getSumInfGeomSeries(1, 2); }, -1,
       "(Geometry:CalcLengthGeomSeries): series does not converge\n"},
      {"infinite sum, ratio 1", [] { return Geometry::getSumInfGeomSeries(1, 1); }, INFINITY,
       "(Geometry:CalcLengthGeomSeries): series does not converge\n"},
      {"infinite first diverges", [] { return Geometry::getFirstInfGeomSeries(1, 2); }, -1,
       "(Geometry:getFirstInfGeomSeries):series does not converge\n"},
      {"length", [] { return Geometry::getLengthGeomSeries(1, 2, 7); }, 3, ""},
      {"length, shrinking", [] { return Geometry::getLengthGeomSeries(1, 0.5, 1.75); }, 3, ""},
      {"length, fractional", [] { return Geometry::getLengthGeomSeries(1, 2, 2); }, std::log2(3.0),
       ""},
      {"length, unreachable", [] { return Geometry::getLengthGeomSeries(1, 0.5, 3); }, -1, ""},
      {"length, ratio 1", [] { return Geometry::getLengthGeomSeries(2, 1, 8); }, 4, ""},
      {"length, first 0", [] { return Geometry::getLengthGeomSeries(0, 0.5, 3); }, -1, ""},
      {"length, negative ratio", [] { return Geometry::getLengthGeomSeries(1, -0.5, 3); }, -1,
       "(Geometry:getLengthGeomSeries): negative ratio\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    testing::internal::CaptureStderr();
    double d = c.f();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.strErr);
    // EXPECT_NEAR cannot compare infinities, because inf - inf is NaN, so the infinite case uses
    // exact equality.
    if (std::isinf(c.expected))
      EXPECT_EQ(d, c.expected);
    else
      EXPECT_NEAR(d, c.expected, 1e-12);
  }
}
