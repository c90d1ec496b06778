/*
 * Builds a fuzzy rule base from sampled linguistic types and trees of named conditions, then
 * evaluates it. Free helpers create label definitions and condition nodes, and createTP turns each
 * type's labels into sampled membership functions. The RuleBase constructor samples the input
 * types and the output type, then resolves every rule's variable, label and conclusion names to
 * indices. It logs each miss and sets m_bValid to false. Evaluation folds each rule's condition
 * into a firing degree, stores it with the rule's conclusion label in a FuzzyNumber, and
 * defuzzifies that to a crisp result.
 */
#include "fuzzy/FuzzyRuleBase.h"

#include <iostream>
#include <utility>

namespace fuzzy {

// Every type samples its universe in 256 points.
static constexpr double SAMPLE_INTERVALS = 255.0;

// Marks the label as non-singleton and keeps the four corners a, b, c, d in order as its
// parameters.
LabelDef Trapezoid(const char *strName, double a, double b, double c, double d) {
  return LabelDef{strName, false, {a, b, c, d}};
}

// Marks the label as a singleton and keeps one parameter, the point v.
LabelDef Singleton(const char *strName, double v) {
  return LabelDef{strName, true, {v}};
}

TypeInstance createTP(const LinguisticType &type) {
  TypeInstance t;
  t.strName = type.strName;
  // With 255 intervals, both ends of the universe are sampled; a type over 0..10 gets a step of
  // 10/255, about 0.0392.
  const double step = (type.max - type.min) / SAMPLE_INTERVALS;
  for (const LabelDef &l : type.labels) {
    const int length = static_cast<int>(l.params.size());
    // labelNames and labels are pushed together, so an index found by name in labelNames also
    // selects the matching membership function.
    t.labelNames.push_back(l.strName);
    t.labels.push_back(
        l.bSingleton ? createMF_xfl_singleton(type.min, type.max, step, l.params.data(), length)
                     : createMF_xfl_trapezoid(type.min, type.max, step, l.params.data(), length));
  }
  return t;
}

// Builds a leaf node; iVar and iLabel are not set here and are filled in later by
// RuleBase::resolve.
static Condition comparison(Comparison cmp, const char *strVar, const char *strLabel) {
  Condition c;
  c.kind = Condition::Kind::COMPARE;
  c.cmp = cmp;
  c.strVar = strVar;
  c.strLabel = strLabel;
  return c;
}

Condition Is(const char *v, const char *l) {
  return comparison(Comparison::IS, v, l);
}
Condition IsNot(const char *v, const char *l) {
  return comparison(Comparison::IS_NOT, v, l);
}
Condition AtLeast(const char *v, const char *l) {
  return comparison(Comparison::AT_LEAST, v, l);
}
Condition AtMost(const char *v, const char *l) {
  return comparison(Comparison::AT_MOST, v, l);
}
Condition Above(const char *v, const char *l) {
  return comparison(Comparison::ABOVE, v, l);
}
Condition Below(const char *v, const char *l) {
  return comparison(Comparison::BELOW, v, l);
}

// Meant for AND or OR nodes; the constructor rejects a node whose parts list is empty.
Condition combine(Condition::Kind kind, std::vector<Condition> parts) {
  Condition c;
  c.kind = kind;
  c.parts = std::move(parts);
  return c;
}

// Returns the first match, so a duplicated name always resolves to its first occurrence, and
// returns -1 when nothing matches.
static int indexOf(const std::vector<std::string> &names, const std::string &str) {
  for (std::size_t i = 0; i < names.size(); i++)
    if (names[i] == str) return static_cast<int>(i);
  return -1;
}

RuleBase::RuleBase(const char *strName, std::vector<Variable> inputs, Variable output,
                   std::vector<Rule> rules)
    : m_strName(strName),
      m_inputs(std::move(inputs)),
      m_output(std::move(output)),
      m_rules(std::move(rules)),
      m_outputType(createTP(m_output.type)) {
  // Input types must exist before the rule loop, because resolve looks up label names in
  // m_inputTypes.
  for (const Variable &v : m_inputs) m_inputTypes.push_back(createTP(v.type));
  if (m_outputType.labels.empty()) {
    std::cerr << "(RuleBase::RuleBase) " << m_strName << ": output " << m_output.strName
              << " has no labels\n";
    m_bValid = false;
  }
  // The loop does not stop at the first bad rule, so every unresolved name is reported.
  for (std::size_t i = 0; i < m_rules.size(); i++) {
    Rule &r = m_rules[i];
    // Rule numbers in the messages start at 1.
    const int iRule = static_cast<int>(i) + 1;
    if (!resolve(r.condition, iRule)) m_bValid = false;
    r.iConclusion = indexOf(m_outputType.labelNames, r.strConclusion);
    if (r.iConclusion < 0) {
      std::cerr << "(RuleBase::RuleBase) " << m_strName << " rule " << iRule << ": "
                << m_output.strName << " has no label \"" << r.strConclusion << "\"\n";
      m_bValid = false;
    }
  }
}

bool RuleBase::resolve(Condition &c, int iRule) {
  if (c.kind != Condition::Kind::COMPARE) {
    bool bOk = !c.parts.empty();
    if (!bOk)
      std::cerr << "(RuleBase::RuleBase) " << m_strName << " rule " << iRule << ": empty and/or\n";
    // resolve is called before the && so that it is not short-circuited; every part gets resolved
    // and reported even after one fails.
    for (Condition &part : c.parts) bOk = resolve(part, iRule) && bOk;
    return bOk;
  }
  // This loop does not break, so if two inputs share a name, the last one wins.
  for (std::size_t i = 0; i < m_inputs.size(); i++)
    if (m_inputs[i].strName == c.strVar) c.iVar = static_cast<int>(i);
  if (c.iVar < 0) {
    std::cerr << "(RuleBase::RuleBase) " << m_strName << " rule " << iRule << ": no input \""
              << c.strVar << "\"\n";
    return false;
  }
  c.iLabel = indexOf(m_inputTypes[c.iVar].labelNames, c.strLabel);
  if (c.iLabel < 0) {
    std::cerr << "(RuleBase::RuleBase) " << m_strName << " rule " << iRule << ": " << c.strVar
              << " has no label \"" << c.strLabel << "\"\n";
    return false;
  }
  return true;
}

double RuleBase::degreeOf(const Condition &c, const std::vector<const FuzzyNumber *> &inputs,
                          const OperatorSet &op) const {
  switch (c.kind) {
    case Condition::Kind::AND:
    case Condition::Kind::OR: {
      if (c.parts.empty()) return 0.0;
      // Parts are folded left to right: for parts a, b, c the result is op(op(a, b), c).
      const BinaryOp combineOp = c.kind == Condition::Kind::AND ? op.fcand : op.fcor;
      double d = degreeOf(c.parts[0], inputs, op);
      for (std::size_t i = 1; i < c.parts.size(); i++)
        d = combineOp(d, degreeOf(c.parts[i], inputs, op));
      return d;
    }
    case Condition::Kind::COMPARE:
      break;
  }
  // A leaf that was never resolved contributes degree 0 rather than reading out of range.
  if (c.iVar < 0 || c.iLabel < 0) return 0.0;
  const MembershipFunction &label = m_inputTypes[c.iVar].labels[c.iLabel];
  const FuzzyNumber &n = *inputs[c.iVar];
  switch (c.cmp) {
    case Comparison::IS:
      return _isEqual(label, n);
    case Comparison::IS_NOT:
      return _isNotEqual(label, n, op);
    case Comparison::AT_LEAST:
      return _isGreaterOrEqual(label, n);
    case Comparison::AT_MOST:
      return _isSmallerOrEqual(label, n);
    case Comparison::ABOVE:
      return _isGreater(label, n, op);
    case Comparison::BELOW:
      return _isSmaller(label, n, op);
  }
  return 0.0;
}

void RuleBase::fillConclusions(const std::vector<const FuzzyNumber *> &inputs,
                               FuzzyNumber *output) const {
  std::vector<double> input;
  input.reserve(inputs.size());
  for (const FuzzyNumber *n : inputs) input.push_back(n->crispvalue);

  // The output number gets one slot per rule, and slot i holds rule i's degree and conclusion; the
  // crisp input values are copied into it as well.
  const OperatorSet op = createOP_operadores();
  *output = createFuzzyNumber(getNrRules(), getNrInputs(), std::move(input), op);
  for (std::size_t i = 0; i < m_rules.size(); i++) {
    const Rule &r = m_rules[i];
    double dDegree = degreeOf(r.condition, inputs, op);
    // The weight scales the degree; for example, a degree of 0.8 with weight 0.5 becomes 0.4.
    if (r.dWeight != 1.0) dDegree *= r.dWeight;
    output->degree[i] = dDegree;
    // An unresolved conclusion keeps the empty label of its slot, which matches nothing.
    if (r.iConclusion >= 0) output->conc[i] = m_outputType.labels[r.iConclusion];
  }
  // Defuzzifying reads the universe from the first conclusion; give it one even when the first
  // rule's conclusion could not be resolved.
  if (!output->conc.empty() && output->conc[0].compute_eq == nullptr &&
      !m_outputType.labels.empty()) {
    // The substituted label gets degree 0, so it adds nothing to the result.
    output->conc[0] = m_outputType.labels[0];
    output->degree[0] = 0.0;
  }
}

bool RuleBase::evaluate(const std::vector<const FuzzyNumber *> &inputs, FuzzyNumber *output) const {
  if (output == nullptr) return false;
  bool bInputsOk = inputs.size() == m_inputs.size();
  // Evaluation is rejected if any input pointer is null, as well as when the count is wrong.
  for (const FuzzyNumber *n : inputs) bInputsOk = bInputsOk && n != nullptr;
  if (!bInputsOk) {
    std::cerr << "(RuleBase::evaluate) " << m_strName << " takes " << m_inputs.size()
              << " inputs\n";
    *output = createCrispNumber((m_output.type.min + m_output.type.max) / 2.0);
    return false;
  }
  fillConclusions(inputs, output);
  // The degrees and conclusions are defuzzified first, and only then is the output overwritten
  // with a crisp number.
  const double dValue = OP_operadores_Defuz(*output);
  *output = createCrispNumber(dValue);
  return true;
}

std::vector<double> RuleBase::getDegrees(const std::vector<double> &inputs) const {
  if (inputs.size() != m_inputs.size()) {
    std::cerr << "(RuleBase::getDegrees) " << m_strName << " takes " << m_inputs.size()
              << " inputs\n";
    return {};
  }
  std::vector<FuzzyNumber> numbers;
  for (double d : inputs) numbers.push_back(createCrispNumber(d));
  std::vector<const FuzzyNumber *> pointers;
  // Pointers are taken only after numbers is fully built, because push_back may reallocate and
  // invalidate addresses taken earlier.
  for (const FuzzyNumber &n : numbers) pointers.push_back(&n);
  FuzzyNumber n;
  fillConclusions(pointers, &n);
  // One degree is returned per rule, in rule order, already scaled by the rule's weight.
  return n.degree;
}

void storeOutput(const FuzzyNumber &n, double *dOutput) {
  if (dOutput == nullptr) return;
  *dOutput = n.crisp ? n.crispvalue : OP_operadores_Defuz(n);
}

}  // namespace fuzzy
