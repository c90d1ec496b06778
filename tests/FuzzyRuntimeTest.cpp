#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "fuzzy/FuzzyRuleBase.h"
#include "fuzzy/FuzzyRuntime.h"

using namespace fuzzy;

namespace {

MembershipFunction trapezoid(double a, double b, double c, double d, double lo = 0.0,
                             double hi = 10.0) {
  const double param[] = {a, b, c, d};
  return createMF_xfl_trapezoid(lo, hi, (hi - lo) / 255.0, param, 4);
}

MembershipFunction singleton(double v, double lo = 0.0, double hi = 1.0) {
  const double param[] = {v};
  return createMF_xfl_singleton(lo, hi, (hi - lo) / 255.0, param, 1);
}

// A number holding the given conclusions with their degrees, as a rule base leaves it.
FuzzyNumber concluded(const std::vector<std::pair<double, MembershipFunction>> &rules) {
  FuzzyNumber n = createFuzzyNumber(static_cast<int>(rules.size()), 0, {}, createOP_operadores());
  for (std::size_t i = 0; i < rules.size(); i++) {
    n.degree[i] = rules[i].first;
    n.conc[i] = rules[i].second;
  }
  return n;
}

}  // namespace

TEST(FuzzyRuntimeTest, OperatorsOfOperadores) {
  const OperatorSet op = createOP_operadores();
  EXPECT_EQ(op.fcand(0.3, 0.7), 0.3);
  EXPECT_EQ(op.fcor(0.3, 0.7), 0.7);
  EXPECT_EQ(op.also(0.3, 0.7), 0.7);
  EXPECT_EQ(op.imp(0.3, 0.7), 0.3);
  EXPECT_DOUBLE_EQ(op.fcnot(0.25), 0.75);
  EXPECT_DOUBLE_EQ(op.very(0.5), 0.25);
  EXPECT_DOUBLE_EQ(op.moreorless(0.25), 0.5);
  EXPECT_DOUBLE_EQ(op.slightly(0.5), 1.0);
  EXPECT_EQ(op.defuz, nullptr);
}

TEST(FuzzyRuntimeTest, TrapezoidMembershipAtItsCorners) {
  const MembershipFunction l = trapezoid(2, 4, 6, 10);
  struct Case {
    double x, eq, greq, smeq;
  };
  const Case cases[] = {
      {1, 0, 0, 1},                     // left of the support
      {2, 0, 0, 1},                     // lower end a
      {3, 0.5, 0.5, 1},                 // rising edge
      {4, 1, 1, 1},                     // b opens the plateau
      {5, 1, 1, 1},     {6, 1, 1, 1},   // c still on the plateau
      {8, 0.5, 1, 0.5}, {10, 0, 1, 0},  // upper end d
      {11, 0, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_DOUBLE_EQ(l.compute_eq(l, c.x), c.eq);
    EXPECT_DOUBLE_EQ(l.compute_greq(l, c.x), c.greq);
    EXPECT_DOUBLE_EQ(l.compute_smeq(l, c.x), c.smeq);
  }
  EXPECT_DOUBLE_EQ(l.center(l), 5.0);
  EXPECT_DOUBLE_EQ(l.basis(l), 8.0);
}

TEST(FuzzyRuntimeTest, VerticalTrapezoidEdgesBelongToThePlateau) {
  const MembershipFunction l = trapezoid(1, 1, 3, 3);
  for (double x : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(l.compute_eq(l, x), 1.0);
    EXPECT_EQ(l.compute_greq(l, x), 1.0);
    EXPECT_EQ(l.compute_smeq(l, x), 1.0);
  }
  EXPECT_EQ(l.compute_eq(l, 3.5), 0.0);
  EXPECT_EQ(l.compute_greq(l, 0.5), 0.0);
  EXPECT_EQ(l.compute_smeq(l, 3.5), 0.0);
}

TEST(FuzzyRuntimeTest, SingletonMatchesOnlyItsExactValue) {
  const MembershipFunction l = singleton(1.0);
  EXPECT_EQ(l.compute_eq(l, 1.0), 1.0);
  EXPECT_EQ(l.compute_eq(l, 0.9), 0.0);
  EXPECT_EQ(l.compute_greq(l, 1.0), 1.0);
  EXPECT_EQ(l.compute_greq(l, 0.9), 0.0);
  EXPECT_EQ(l.compute_smeq(l, 0.9), 1.0);
  EXPECT_EQ(l.compute_smeq(l, 1.1), 0.0);
  EXPECT_EQ(l.center(l), 1.0);
}

TEST(FuzzyRuntimeTest, LabelComparisonsWithACrispNumber) {
  const OperatorSet op = createOP_operadores();
  const MembershipFunction l = trapezoid(2, 4, 6, 10);
  struct Case {
    double x, isEqual, isNotEqual, atLeast, atMost, greater, smaller;
  };
  const Case cases[] = {
      {5, 1, 0, 1, 1, 0, 0},   // inside the plateau
      {0, 0, 1, 0, 1, 0, 1},   // left of the support
      {12, 0, 1, 1, 0, 1, 0},  // right of the support
      {3, 0.5, 0.5, 0.5, 1, 0, 0.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x);
    const FuzzyNumber n = createCrispNumber(c.x);
    EXPECT_DOUBLE_EQ(_isEqual(l, n), c.isEqual);
    EXPECT_DOUBLE_EQ(_isNotEqual(l, n, op), c.isNotEqual);
    EXPECT_DOUBLE_EQ(_isGreaterOrEqual(l, n), c.atLeast);
    EXPECT_DOUBLE_EQ(_isSmallerOrEqual(l, n), c.atMost);
    EXPECT_DOUBLE_EQ(_isGreater(l, n, op), c.greater);
    EXPECT_DOUBLE_EQ(_isSmaller(l, n, op), c.smaller);
  }
  // The family of the label decides: a singleton at 1 compared with a crisp 1.
  EXPECT_EQ(_isEqual(singleton(1.0), createCrispNumber(1.0)), 1.0);
  EXPECT_EQ(_isNotEqual(singleton(1.0), createCrispNumber(1.0), op), 0.0);
}

TEST(FuzzyRuntimeTest, ComputeClipsEachConclusionAndTakesTheMaximum) {
  EXPECT_EQ(compute(createFuzzyNumber(0, 0, {}, createOP_operadores()), 5.0), 0.0);
  EXPECT_EQ(compute(FuzzyNumber(), 5.0), 0.0);

  const FuzzyNumber n = concluded({{0.3, trapezoid(0, 2, 4, 6)}, {0.8, trapezoid(4, 6, 8, 10)}});
  EXPECT_DOUBLE_EQ(compute(n, 3.0), 0.3);   // first clipped at 0.3
  EXPECT_DOUBLE_EQ(compute(n, 4.5), 0.3);   // both rising/falling: max(min(.3,.75), min(.8,.25))
  EXPECT_DOUBLE_EQ(compute(n, 5.5), 0.75);  // second rising edge below its clip
  EXPECT_DOUBLE_EQ(compute(n, 7.0), 0.8);
  EXPECT_DOUBLE_EQ(compute(n, 11.0), 0.0);
}

TEST(FuzzyRuntimeTest, CentreOfArea) {
  // One symmetric conclusion inside the universe: its centre, whatever the clipping degree.
  for (double dDegree : {1.0, 0.4}) {
    SCOPED_TRACE(dDegree);
    EXPECT_NEAR(OP_operadores_Defuz(concluded({{dDegree, trapezoid(2.5, 3.75, 6.25, 7.5)}})), 5.0,
                1e-9);
  }
  // Two equal plateaus at both ends balance in the middle; a higher one pulls toward itself.
  const MembershipFunction left = trapezoid(-1, 0, 1, 2), right = trapezoid(8, 9, 10, 11);
  EXPECT_NEAR(OP_operadores_Defuz(concluded({{1, left}, {1, right}})), 5.0, 1e-9);
  EXPECT_GT(OP_operadores_Defuz(concluded({{0.5, left}, {1, right}})), 5.0);
}

TEST(FuzzyRuntimeTest, CentreOfAreaWithNothingToWeigh) {
  // No rule fired: the middle of the output universe.
  const MembershipFunction out = trapezoid(8, 9, 10, 11, 4.0, 10.0);
  EXPECT_DOUBLE_EQ(OP_operadores_Defuz(concluded({{0, out}, {0, out}})), 7.0);
  // An empty universe (min above max) is never sampled.
  EXPECT_DOUBLE_EQ(OP_operadores_Defuz(concluded({{1, trapezoid(0, 1, 2, 3, 6.0, 2.0)}})), 4.0);
  // A step that does not advance ends instead of sampling forever.
  MembershipFunction still = trapezoid(0, 1, 2, 3, 0.0, 3.0);
  still.step = 0.0;
  EXPECT_DOUBLE_EQ(OP_operadores_Defuz(concluded({{1, still}})), 1.5);
  // Without conclusions there is no universe at all.
  EXPECT_EQ(OP_operadores_Defuz(createFuzzyNumber(0, 0, {}, createOP_operadores())), 0.0);
}

// The centre of area samples only the conclusions that fired; it must be the very number that
// weighing every conclusion at every sample gives, silent conclusions between fired ones included
// (the singleton at 0 lies on the first sample).
TEST(FuzzyRuntimeTest, CentreOfAreaOfFiredConclusionsIsExact) {
  auto everySample = [](const FuzzyNumber &n) {
    const double lo = n.conc[0].min, hi = n.conc[0].max, h = n.conc[0].step;
    double num = 0.0, den = 0.0;
    for (double x = lo; x <= hi; x += h) {
      num += x * compute(n, x);
      den += compute(n, x);
    }
    return den != 0.0 ? num / den : (lo + hi) / 2.0;
  };
  const MembershipFunction a = trapezoid(-1, 0, 2.5, 3.75), b = trapezoid(2.5, 3.75, 6.25, 7.5),
                           c = trapezoid(6.25, 7.5, 10, 11), s = singleton(0.0, 0.0, 10.0);
  const std::vector<std::vector<std::pair<double, MembershipFunction>>> cases = {
      {{0, a}, {0.7, b}, {0, c}},
      {{0.2, a}, {0, b}, {0, s}, {0.9, c}, {0, a}},
      {{0, a}, {0, b}, {1, s}},
      {{0.35, a}, {0.35, b}, {0.35, c}},
  };
  for (const auto &conclusions : cases) {
    const FuzzyNumber n = concluded(conclusions);
    EXPECT_EQ(OP_operadores_Defuz(n), everySample(n));
  }
}

namespace {

LinguisticType nivel() {
  return {"nivel", 0, 10, {Trapezoid("baixo", -1, 0, 2, 4), Trapezoid("alto", 6, 8, 10, 11)}};
}

}  // namespace

TEST(FuzzyRuleBaseTest, RuleDegreesFollowTheConditionsAndWeights) {
  const RuleBase rb("RL_teste",
                    {{"a", nivel()},
                     {"b", nivel()},
                     {"c", {"flag", 0, 1, {Singleton("nao", 0), Singleton("sim", 1)}}}},
                    {"s", nivel()},
                    {
                        {And(Is("a", "baixo"), Is("b", "alto")), "alto", 1},
                        {Or(Is("a", "alto"), And(Is("b", "baixo"), Is("c", "sim"))), "baixo", 1},
                        {IsNot("a", "baixo"), "alto", 0.5},
                        {And(AtLeast("a", "alto"), AtMost("b", "baixo")), "alto", 1},
                        {Below("a", "alto"), "baixo", 1},
                        {Above("b", "baixo"), "baixo", 0.2},
                    });
  ASSERT_TRUE(rb.isValid());
  // a = 3 (baixo 0.5), b = 7 (alto 0.5, baixo 0), c = 1.
  const std::vector<double> d = rb.getDegrees({3, 7, 1});
  ASSERT_EQ(d.size(), 6u);
  EXPECT_DOUBLE_EQ(d[0], 0.5);
  EXPECT_DOUBLE_EQ(d[1], 0.0);
  EXPECT_DOUBLE_EQ(d[2], 0.25);
  EXPECT_DOUBLE_EQ(d[3], 0.0);
  EXPECT_DOUBLE_EQ(d[4], 1.0);
  EXPECT_DOUBLE_EQ(d[5], 0.2);
}

TEST(FuzzyRuleBaseTest, NoRuleFiringGivesTheMiddleOfTheOutputUniverse) {
  const RuleBase rb("RL_teste", {{"a", nivel()}},
                    {"s", {"saida", 2, 6, {Trapezoid("x", 2, 3, 4, 5)}}},
                    {{Is("a", "alto"), "x", 1}});
  FuzzyNumber a = createCrispNumber(1.0), out;
  ASSERT_TRUE(rb.evaluate({&a}, &out));
  EXPECT_EQ(out.crisp, 1);
  EXPECT_DOUBLE_EQ(out.crispvalue, 4.0);
  EXPECT_TRUE(out.conc.empty());
}

TEST(FuzzyRuleBaseTest, UnknownNamesAreReportedAndNeverFire) {
  std::ostringstream err;
  std::streambuf *old = std::cerr.rdbuf(err.rdbuf());
  const RuleBase rb("RL_teste", {{"a", nivel()}}, {"s", nivel()},
                    {{Is("a", "medio"), "alto", 1},
                     {Is("z", "baixo"), "alto", 1},
                     {Is("a", "baixo"), "medio", 1},
                     {Is("a", "baixo"), "baixo", 1}});
  std::cerr.rdbuf(old);
  EXPECT_FALSE(rb.isValid());
  EXPECT_NE(err.str().find("(RuleBase::RuleBase) RL_teste rule 1: a has no label \"medio\""),
            std::string::npos);
  EXPECT_NE(err.str().find("rule 2: no input \"z\""), std::string::npos);
  EXPECT_NE(err.str().find("rule 3: s has no label \"medio\""), std::string::npos);
  const std::vector<double> d = rb.getDegrees({0});
  EXPECT_EQ(d, (std::vector<double>{0, 0, 1, 1}));
  // Only the sound rule 4 weighs in, so the result is the centre of "baixo".
  FuzzyNumber a = createCrispNumber(0), out;
  rb.evaluate({&a}, &out);
  EXPECT_LT(out.crispvalue, 2.5);
}

TEST(FuzzyRuleBaseTest, WrongInputCountIsRefused) {
  const RuleBase rb("RL_teste", {{"a", nivel()}, {"b", nivel()}}, {"s", nivel()},
                    {{Is("a", "alto"), "alto", 1}});
  std::ostringstream err;
  std::streambuf *old = std::cerr.rdbuf(err.rdbuf());
  FuzzyNumber a = createCrispNumber(9), out;
  EXPECT_FALSE(rb.evaluate({&a}, &out));
  EXPECT_FALSE(rb.evaluate({&a, nullptr}, &out));
  std::cerr.rdbuf(old);
  EXPECT_DOUBLE_EQ(out.crispvalue, 5.0);
  EXPECT_EQ(err.str().find("(RuleBase::evaluate) RL_teste takes 2 inputs"), 0u);
}
