#ifndef TARVILO_FUZZY_FUZZYRULEBASE_H
#define TARVILO_FUZZY_FUZZYRULEBASE_H

// Rule bases written as data. An engine file lists each linguistic type, each variable and each
// rule in the order of its rule table; one generic routine evaluates every rule base the same way:
// the rules' degrees in listed order, their conclusions, the centre of area, a crisp result.
//
//   // RL_posicaoY, rule 2
//   {And(Is("posBolaY", "esquerda"), Is("posAtY", "centro")), "centro", 0.7},
//
// Names are resolved once, when a rule base is built; a name that matches no variable or label is
// reported on the error stream, the rule base is marked invalid and the condition never fires.

#include <string>
#include <vector>

#include "fuzzy/FuzzyRuntime.h"

namespace fuzzy {

// One label as a type lists it: a trapezoid (a, b, c, d) or a singleton v.
struct LabelDef {
  std::string strName;
  bool bSingleton = false;
  std::vector<double> params;
};

LabelDef Trapezoid(const char *strName, double a, double b, double c, double d);
LabelDef Singleton(const char *strName, double v);

// A linguistic type: its universe and its labels in their listed order.
struct LinguisticType {
  std::string strName;
  double min = 0.0;
  double max = 0.0;
  std::vector<LabelDef> labels;
};

// What a type creator returns: one membership function per label, sampled in 256 points.
struct TypeInstance {
  std::string strName;
  std::vector<std::string> labelNames;
  std::vector<MembershipFunction> labels;
};

TypeInstance createTP(const LinguisticType &type);

struct Variable {
  std::string strName;
  LinguisticType type;
};

enum class Comparison {
  IS,        // _isEqual
  IS_NOT,    // _isNotEqual
  AT_LEAST,  // _isGreaterOrEqual
  AT_MOST,   // _isSmallerOrEqual
  ABOVE,     // _isGreater
  BELOW,     // _isSmaller
};

// A rule's antecedent: a comparison of one input with one of its labels, or an and/or of parts.
struct Condition {
  enum class Kind { COMPARE, AND, OR };
  Kind kind = Kind::COMPARE;
  Comparison cmp = Comparison::IS;
  std::string strVar;
  std::string strLabel;
  std::vector<Condition> parts;
  // Filled when the rule base is built; -1 while unresolved.
  int iVar = -1;
  int iLabel = -1;
};

Condition Is(const char *strVar, const char *strLabel);
Condition IsNot(const char *strVar, const char *strLabel);
Condition AtLeast(const char *strVar, const char *strLabel);
Condition AtMost(const char *strVar, const char *strLabel);
Condition Above(const char *strVar, const char *strLabel);
Condition Below(const char *strVar, const char *strLabel);
Condition combine(Condition::Kind kind, std::vector<Condition> parts);

// Parts are folded from left to right, each nested and/or evaluated first.
template <typename... Parts>
Condition And(Parts... parts) {
  return combine(Condition::Kind::AND, {parts...});
}
template <typename... Parts>
Condition Or(Parts... parts) {
  return combine(Condition::Kind::OR, {parts...});
}

struct Rule {
  Condition condition;
  std::string strConclusion;  // a label of the output variable's type
  double dWeight = 1.0;       // multiplies the degree; 1 leaves it as it is
  int iConclusion = -1;       // filled when the rule base is built
};

class RuleBase {
 public:
  RuleBase(const char *strName, std::vector<Variable> inputs, Variable output,
           std::vector<Rule> rules);

  // Evaluates the rules in listed order into `output` and hands it back as a crisp number (the
  // centre of area of the conclusions). Inputs are given in the order the rule base declares
  // them; a wrong count is refused with an error line and false.
  bool evaluate(const std::vector<const FuzzyNumber *> &inputs, FuzzyNumber *output) const;

  // The activation degree of each rule, in listed order, for crisp inputs.
  std::vector<double> getDegrees(const std::vector<double> &inputs) const;

  const std::string &getName() const { return m_strName; }
  bool isValid() const { return m_bValid; }
  int getNrInputs() const { return static_cast<int>(m_inputs.size()); }
  int getNrRules() const { return static_cast<int>(m_rules.size()); }
  const Variable &getInput(int i) const { return m_inputs[i]; }
  const Variable &getOutput() const { return m_output; }

 private:
  bool resolve(Condition &c, int iRule);
  double degreeOf(const Condition &c, const std::vector<const FuzzyNumber *> &inputs,
                  const OperatorSet &op) const;
  void fillConclusions(const std::vector<const FuzzyNumber *> &inputs, FuzzyNumber *output) const;

  std::string m_strName;
  std::vector<Variable> m_inputs;
  Variable m_output;
  std::vector<Rule> m_rules;
  std::vector<TypeInstance> m_inputTypes;
  TypeInstance m_outputType;
  bool m_bValid = true;
};

// What an engine stores through its output pointer: the crisp value, or the centre of area of a
// number that is not crisp. A null pointer receives nothing.
void storeOutput(const FuzzyNumber &n, double *dOutput);

}  // namespace fuzzy

#endif
