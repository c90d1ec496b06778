/*
 * Implements the label families, fuzzy numbers, min/max operator set, label comparisons and
 * centre-of-area defuzzifier that the engines use. A label is a plain record whose function slots
 * are filled by its family's creator. The comparisons and compute reach a family only through
 * those slots, and an empty slot reads as 0. A non-crisp number holds parallel degree and conc
 * vectors. compute folds them into one membership curve, and OP_operadores_Defuz samples that
 * curve over the first conclusion's universe.
 */
#include "fuzzy/FuzzyRuntime.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace fuzzy {

namespace {

// Copies length parameters from param. A null array or a length of 0 or less leaves param empty,
// and p then reads every parameter as 0. The returned label has no functions yet; the family
// creators below fill the slots.
MembershipFunction createLabel(double min, double max, double step, const double *param,
                               int length) {
  MembershipFunction mf;
  mf.min = min;
  mf.max = max;
  mf.step = step;
  if (param != nullptr && length > 0) mf.param.assign(param, param + length);
  return mf;
}

// A label built with too few parameters reads the missing ones as 0 instead of past its array.
double p(const MembershipFunction &mf, std::size_t i) {
  return i < mf.param.size() ? mf.param[i] : 0.0;
}

// Shared by MF_xfl_trapezoid_equal and the defuzzifier's inline path, so both give the same value.
// With (0, 2, 4, 6): x = 1 rises to 0.5, x = 3 is on the plateau at 1, x = 5 falls to 0.5 and x =
// 7 gives 0. When a == b and x == a, the x < b test is false, so the left edge is not divided by
// zero either.
inline double trapezoidEqual(double a, double b, double c, double d, double x) {
  if (x < a || x > d) return 0.0;
  if (x < b) return (x - a) / (b - a);
  if (x < c) return 1.0;
  if (d == c) return 1.0;  // vertical right edge: x == c == d is still on the plateau
  return (d - x) / (d - c);
}

}  // namespace

MembershipFunction createMF_xfl_trapezoid(double min, double max, double step, const double *param,
                                          int length) {
  MembershipFunction mf = createLabel(min, max, step, param, length);
  mf.compute_eq = MF_xfl_trapezoid_equal;
  mf.compute_greq = MF_xfl_trapezoid_greq;
  mf.compute_smeq = MF_xfl_trapezoid_smeq;
  mf.center = MF_xfl_trapezoid_center;
  mf.basis = MF_xfl_trapezoid_basis;
  return mf;
}

MembershipFunction createMF_xfl_singleton(double min, double max, double step, const double *param,
                                          int length) {
  MembershipFunction mf = createLabel(min, max, step, param, length);
  mf.compute_eq = MF_xfl_singleton_equal;
  mf.compute_greq = MF_xfl_singleton_greq;
  mf.compute_smeq = MF_xfl_singleton_smeq;
  mf.center = MF_xfl_singleton_center;
  mf.basis = MF_xfl_singleton_basis;
  return mf;
}

// Only crisp and crispvalue are set. length stays 0, so compute and OP_operadores_Defuz both give
// 0 for a crisp number.
FuzzyNumber createCrispNumber(double value) {
  FuzzyNumber n;
  n.crisp = 1;
  n.crispvalue = value;
  return n;
}

// A negative length becomes 0. Degrees start at 0, and conc holds default labels with empty slots.
// An entry left unfilled therefore gives min(0, 0) = 0 and adds nothing to compute.
FuzzyNumber createFuzzyNumber(int length, int inputlength, std::vector<double> input,
                              const OperatorSet &op) {
  FuzzyNumber n;
  n.crisp = 0;
  n.length = length > 0 ? length : 0;
  n.degree.assign(n.length, 0.0);
  n.conc.resize(n.length);
  n.inputlength = inputlength;
  n.input = std::move(input);
  n.op = op;
  return n;
}

double OP_operadores_And(double a, double b) {
  return a < b ? a : b;
}
double OP_operadores_Or(double a, double b) {
  return a > b ? a : b;
}
// Aggregation uses max, the same as Or. The defuzzifier's inline path tests for exactly this
// function together with OP_operadores_Imp.
double OP_operadores_Also(double a, double b) {
  return a > b ? a : b;
}
double OP_operadores_Imp(double a, double b) {
  return a < b ? a : b;
}
double OP_operadores_Not(double a) {
  return 1.0 - a;
}
double OP_operadores_Very(double a) {
  return a * a;
}
// Square root: 0.25 gives 0.5.
double OP_operadores_MoreOrLess(double a) {
  return std::pow(a, 0.5);
}
// Peaks at 1 for a = 0.5 and is 0 at a = 0 and at a = 1.
double OP_operadores_Slightly(double a) {
  return 4.0 * a * (1.0 - a);
}

OperatorSet createOP_operadores() {
  OperatorSet op;
  op.fcand = OP_operadores_And;
  op.fcor = OP_operadores_Or;
  op.also = OP_operadores_Also;
  op.imp = OP_operadores_Imp;
  op.fcnot = OP_operadores_Not;
  op.very = OP_operadores_Very;
  op.moreorless = OP_operadores_MoreOrLess;
  op.slightly = OP_operadores_Slightly;
  // Nothing in this file calls through defuz; OP_operadores_Defuz is called by name.
  op.defuz = nullptr;
  return op;
}

double MF_xfl_trapezoid_equal(const MembershipFunction &mf, double x) {
  return trapezoidEqual(p(mf, 0), p(mf, 1), p(mf, 2), p(mf, 3), x);
}

// Rising edge only. With a = 0 and b = 2, x = 1 gives 0.5, and every x past b gives 1, however far
// beyond c and d.
double MF_xfl_trapezoid_greq(const MembershipFunction &mf, double x) {
  const double a = p(mf, 0), b = p(mf, 1);
  if (x < a) return 0.0;
  if (x > b) return 1.0;
  if (b == a) return 1.0;  // vertical edge: x == a == b is already on the plateau
  return (x - a) / (b - a);
}

// Falling edge only. With c = 4 and d = 6, x = 5 gives 0.5, and every x below c gives 1.
double MF_xfl_trapezoid_smeq(const MembershipFunction &mf, double x) {
  const double c = p(mf, 2), d = p(mf, 3);
  if (x < c) return 1.0;
  if (x > d) return 0.0;
  if (d == c) return 1.0;
  return (d - x) / (d - c);
}

// Middle of the plateau, not of the support: (0, 2, 4, 6) gives 3, and so does (0, 2, 4, 20).
double MF_xfl_trapezoid_center(const MembershipFunction &mf) {
  return (p(mf, 1) + p(mf, 2)) / 2.0;
}

double MF_xfl_trapezoid_basis(const MembershipFunction &mf) {
  return p(mf, 3) - p(mf, 0);
}

// Exact equality: a crisp value that differs from v by any rounding gets 0.
double MF_xfl_singleton_equal(const MembershipFunction &mf, double x) {
  return x == p(mf, 0) ? 1.0 : 0.0;
}

double MF_xfl_singleton_greq(const MembershipFunction &mf, double x) {
  return x >= p(mf, 0) ? 1.0 : 0.0;
}

double MF_xfl_singleton_smeq(const MembershipFunction &mf, double x) {
  return p(mf, 0) >= x ? 1.0 : 0.0;
}

double MF_xfl_singleton_center(const MembershipFunction &mf) {
  return p(mf, 0);
}

double MF_xfl_singleton_basis(const MembershipFunction &) {
  return 0.0;
}

namespace {

// An empty slot, as on a default-built label, yields 0 instead of a call through null.
double eq(const MembershipFunction &l, double x) {
  return l.compute_eq ? l.compute_eq(l, x) : 0.0;
}
double greq(const MembershipFunction &l, double x) {
  return l.compute_greq ? l.compute_greq(l, x) : 0.0;
}
double smeq(const MembershipFunction &l, double x) {
  return l.compute_smeq ? l.compute_smeq(l, x) : 0.0;
}
// Without an fcnot, the complement 1 - a is used.
double negate(const OperatorSet &op, double a) {
  return op.fcnot ? op.fcnot(a) : 1.0 - a;
}

}  // namespace

double _isEqual(const MembershipFunction &label, const FuzzyNumber &n) {
  return eq(label, n.crispvalue);
}

double _isNotEqual(const MembershipFunction &label, const FuzzyNumber &n, const OperatorSet &op) {
  return negate(op, eq(label, n.crispvalue));
}

double _isGreaterOrEqual(const MembershipFunction &label, const FuzzyNumber &n) {
  return greq(label, n.crispvalue);
}

double _isSmallerOrEqual(const MembershipFunction &label, const FuzzyNumber &n) {
  return smeq(label, n.crispvalue);
}

// Strictly greater is the complement of at-most. With c = 4 and d = 6, x = 5 gives 1 - 0.5 = 0.5,
// and x = 3 gives 0.
double _isGreater(const MembershipFunction &label, const FuzzyNumber &n, const OperatorSet &op) {
  return negate(op, smeq(label, n.crispvalue));
}

double _isSmaller(const MembershipFunction &label, const FuzzyNumber &n, const OperatorSet &op) {
  return negate(op, greq(label, n.crispvalue));
}

// The fold runs over the smallest of length, conc size and degree size, so mismatched vectors are
// not read past their ends. Under min and max, with degrees (0.3, 0.8) and label memberships (1,
// 0.5) at x: min(0.3, 1) = 0.3 and min(0.8, 0.5) = 0.5, so the result is max = 0.5.
double compute(const FuzzyNumber &n, double x) {
  std::size_t count = n.length > 0 ? static_cast<std::size_t>(n.length) : 0;
  if (count > n.conc.size()) count = n.conc.size();
  if (count > n.degree.size()) count = n.degree.size();
  if (count == 0 || n.op.also == nullptr || n.op.imp == nullptr) return 0.0;

  double dValue = n.op.imp(n.degree[0], eq(n.conc[0], x));
  for (std::size_t i = 1; i < count; i++)
    dValue = n.op.also(dValue, n.op.imp(n.degree[i], eq(n.conc[i], x)));
  return dValue;
}

double OP_operadores_Defuz(const FuzzyNumber &n) {
  if (n.length <= 0 || n.conc.empty()) return 0.0;
  // Only the first conclusion's min, max and step are read; the other conclusions' universes are
  // ignored.
  const double lo = n.conc[0].min, hi = n.conc[0].max, h = n.conc[0].step;
  const double dMiddle = (lo + hi) / 2.0;
  // A step that does not advance would sample forever.
  if (!(h > 0.0) || !std::isfinite(h)) return dMiddle;

  // With min as implication and max as aggregation (the operators of every engine), a
  // conclusion of degree 0 adds nothing at any sample, and in a rule base usually only a few
  // rules fire: sample only the others. The sum is the same to the last bit.
  const bool bMinMax = n.op.imp == OP_operadores_Imp && n.op.also == OP_operadores_Also;
  // A fired conclusion with its trapezoid's corners read once, not at each of the 256 samples;
  // other labels keep their own function.
  struct Fired {
    double dDegree;
    const MembershipFunction *mf;
    bool bTrapezoid;
    double a, b, c, d;
  };
  // Stays empty when the operators are not min and max; membership then falls back to compute at
  // each sample.
  std::vector<Fired> vecFired;
  if (bMinMax) {
    const std::size_t count = std::min({static_cast<std::size_t>(n.length), n.conc.size(), n.degree.size()});
    for (std::size_t i = 0; i < count; i++) {
      // The negated test also skips NaN degrees, not just zero ones.
      if (!(n.degree[i] > 0.0)) continue;
      const MembershipFunction &mf = n.conc[i];
      // The trapezoid flag compares the equality slot with MF_xfl_trapezoid_equal, so only labels
      // of that family take the inline path.
      vecFired.push_back({n.degree[i], &mf, mf.compute_eq == MF_xfl_trapezoid_equal, p(mf, 0),
                          p(mf, 1), p(mf, 2), p(mf, 3)});
    }
  }
  auto membership = [&](double x) {
    if (!bMinMax) return compute(n, x);
    double dValue = 0.0;
    for (const Fired &f : vecFired) {
      const double dEq = f.bTrapezoid ? trapezoidEqual(f.a, f.b, f.c, f.d, x) : eq(*f.mf, x);
      dValue = std::max(dValue, std::min(f.dDegree, dEq));
    }
    return dValue;
  };

  double num = 0.0, den = 0.0;
  // x grows by repeated addition, so rounding decides whether the last sample lands on max or just
  // past it and is dropped.
  for (double x = lo; x <= hi; x += h) {
    const double m = membership(x);
    num += x * m;
    den += m;
    if (x + h == x) break;  // a step below the resolution of x would not advance either
  }
  // A curve that is 0 at every sample leaves den at 0, and the universe's middle is returned: a
  // universe of 0 to 10 gives 5.
  return den != 0.0 ? num / den : dMiddle;
}

}  // namespace fuzzy
