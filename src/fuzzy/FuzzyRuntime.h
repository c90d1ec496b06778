#ifndef TARVILO_FUZZY_FUZZYRUNTIME_H
#define TARVILO_FUZZY_FUZZYRUNTIME_H

// The records and functions shared by every fuzzy inference engine: labels (membership functions)
// of the trapezoid and singleton families, fuzzy numbers, the operator set `operadores`, the
// comparison of a label with a number, aggregation and the centre-of-area defuzzifier.
// Everything is free functions over plain values: nothing is shared between calls, so any number
// of threads may evaluate engines at once.

#include <vector>

namespace fuzzy {

struct MembershipFunction;
struct FuzzyNumber;

using MembershipFn = double (*)(const MembershipFunction &mf, double x);
using LabelMeasureFn = double (*)(const MembershipFunction &mf);

// One linguistic label of a type. The family's functions sit in the slots, so a label is always
// evaluated by the family that created it. A default-built label has empty slots and matches
// nothing.
struct MembershipFunction {
  double min = 0.0;  // universe of the variable
  double max = 0.0;
  double step = 0.0;          // sampling step of the universe, (max - min) / 255 for every type
  std::vector<double> param;  // (a, b, c, d) for a trapezoid, (v) for a singleton
  MembershipFn compute_eq = nullptr;
  MembershipFn compute_greq = nullptr;
  MembershipFn compute_smeq = nullptr;
  LabelMeasureFn center = nullptr;
  LabelMeasureFn basis = nullptr;
};

using BinaryOp = double (*)(double a, double b);
using UnaryOp = double (*)(double a);
using DefuzOp = double (*)(const FuzzyNumber &n);

struct OperatorSet {
  BinaryOp fcand = nullptr;  // and
  BinaryOp fcor = nullptr;   // or
  BinaryOp also = nullptr;   // aggregation of conclusions
  BinaryOp imp = nullptr;    // implication
  UnaryOp fcnot = nullptr;
  UnaryOp very = nullptr;
  UnaryOp moreorless = nullptr;
  UnaryOp slightly = nullptr;
  DefuzOp defuz = nullptr;  // left empty: the defuzzifier is always OP_operadores_Defuz
};

// The value of a fuzzy variable: either an exact value or the conclusions of a rule base, one per
// rule, each with its activation degree.
struct FuzzyNumber {
  int crisp = 0;
  double crispvalue = 0.0;
  int length = 0;
  std::vector<double> degree;
  std::vector<MembershipFunction> conc;
  int inputlength = 0;
  std::vector<double> input;  // the crisp inputs of the rule base that produced the number
  OperatorSet op;
};

// Creation.
MembershipFunction createMF_xfl_trapezoid(double min, double max, double step, const double *param,
                                          int length);
MembershipFunction createMF_xfl_singleton(double min, double max, double step, const double *param,
                                          int length);
FuzzyNumber createCrispNumber(double value);
FuzzyNumber createFuzzyNumber(int length, int inputlength, std::vector<double> input,
                              const OperatorSet &op);
OperatorSet createOP_operadores();

// The operators of `operadores`.
double OP_operadores_And(double a, double b);
double OP_operadores_Or(double a, double b);
double OP_operadores_Also(double a, double b);
double OP_operadores_Imp(double a, double b);
double OP_operadores_Not(double a);
double OP_operadores_Very(double a);
double OP_operadores_MoreOrLess(double a);
double OP_operadores_Slightly(double a);

// Trapezoid family, parameters (a, b, c, d). The tests run in a fixed order so that an edge of
// zero width is never divided by: such an edge belongs to the plateau.
double MF_xfl_trapezoid_equal(const MembershipFunction &mf, double x);
double MF_xfl_trapezoid_greq(const MembershipFunction &mf, double x);
double MF_xfl_trapezoid_smeq(const MembershipFunction &mf, double x);
double MF_xfl_trapezoid_center(const MembershipFunction &mf);
double MF_xfl_trapezoid_basis(const MembershipFunction &mf);

// Singleton family, parameter v: exact comparisons, no tolerance.
double MF_xfl_singleton_equal(const MembershipFunction &mf, double x);
double MF_xfl_singleton_greq(const MembershipFunction &mf, double x);
double MF_xfl_singleton_smeq(const MembershipFunction &mf, double x);
double MF_xfl_singleton_center(const MembershipFunction &mf);
double MF_xfl_singleton_basis(const MembershipFunction &mf);  // a point has no width: 0

// Comparison of a label with a number, as the antecedents of rules use it. Rule-base inputs are
// always crisp here, so the number's crisp value is what the label sees.
double _isEqual(const MembershipFunction &label, const FuzzyNumber &n);
double _isNotEqual(const MembershipFunction &label, const FuzzyNumber &n, const OperatorSet &op);
double _isGreaterOrEqual(const MembershipFunction &label, const FuzzyNumber &n);
double _isSmallerOrEqual(const MembershipFunction &label, const FuzzyNumber &n);
double _isGreater(const MembershipFunction &label, const FuzzyNumber &n, const OperatorSet &op);
double _isSmaller(const MembershipFunction &label, const FuzzyNumber &n, const OperatorSet &op);

// Aggregated output membership at x: the conclusions clipped by their degrees (imp), folded with
// `also` from the first to the last; 0 for a number without conclusions.
double compute(const FuzzyNumber &n, double x);

// Centre of area over the universe of the first conclusion, sampled from min by repeated addition
// of step while x <= max. Nothing activated (or nothing to sample) gives the universe's middle; a
// number without conclusions has no universe and gives 0.
double OP_operadores_Defuz(const FuzzyNumber &n);

}  // namespace fuzzy

#endif
