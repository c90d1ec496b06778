/*
 * Checks the five rule bases and four inference engines behind marking, dash power, team-mate
 * rating and the choice between two circles. The rule bases must resolve every name and keep fixed
 * rule counts. Each engine is fed crisp inputs at hand-worked points and must land within one
 * sampling step of the derived centre of area. getDegrees exposes single rule strengths so the
 * tests can say which rules a case fires. Grid sweeps over every engine's inputs, one point past
 * each end included, require each output to stay inside its universe.
 */
#include <gtest/gtest.h>

#include "FuzzyEngineGrid.h"
#include "fuzzy/MarkDashTeammateEngines.h"

using namespace fuzzy;

// Centres of area on 0..10 of the low, medium and high labels shared by the ratings (see
// FuzzyPassShotTest for the areas).
static constexpr double LOW = 1.5833, MEDIUM = 5.0, HIGH = 8.4167;

// Each rule base must resolve all of its input, label and conclusion names before its counts and
// rule indices below mean anything.
TEST(FuzzyMarkDashTeammateTest, RulebasesResolveEveryName) {
  for (const RuleBase *rb :
       {&rulesRL_decisaomarcacao(), &rulesRL_decisaoSituacao(), &rulesRL_decisaoPotencia(),
        &rulesRL_basederegras_possibComp(), &rulesRL_basederegras_decisaoDeDois()}) {
    SCOPED_TRACE(rb->getName());
    EXPECT_TRUE(rb->isValid());
  }
  // Fixed counts keep the indices used below, such as [7] for rule 8, pointing at the rule each
  // case names.
  EXPECT_EQ(rulesRL_decisaomarcacao().getNrRules(), 12);
  EXPECT_EQ(rulesRL_decisaoSituacao().getNrRules(), 16);
  EXPECT_EQ(rulesRL_decisaoPotencia().getNrRules(), 15);
  EXPECT_EQ(rulesRL_basederegras_possibComp().getNrRules(), 11);
  EXPECT_EQ(rulesRL_basederegras_decisaoDeDois().getNrRules(), 17);
}

TEST(FuzzyMarkDashTeammateTest, ReceiverRatingOfAnOpponent) {
  struct Case {
    const char *why;
    double distagentopont, temcompprox, distbolaopont, expected;
  };
  const Case cases[] = {
      {"rules 1, 7 and 12, all alta: close, free, near the ball", 3, 0, 5, HIGH},
      {"rules 5, 8, 9 and 10, all pequena: far, covered, far from the ball", 25, 1, 90, LOW},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    // -1 lies outside 0..10, so an engine that never writes its result fails the check below
    // instead of passing by chance.
    double out = -1;
    decisaoagentmarkInferenceEngine(c.distagentopont, c.temcompprox, c.distbolaopont, &out);
    // The tolerance is 10/255, about 0.039.
    EXPECT_NEAR(out, c.expected, samplingStep(0, 10));
  }
  // A team-mate close to the opponent always fires rule 8 at half strength.
  for (double dist : {0.0, 15.0, 30.0}) {
    SCOPED_TRACE(dist);
    // getDegrees returns one degree per rule in rule order, so index 7 is rule 8; the other inputs
    // move from 0 to 30 and 0 to 90 without changing it.
    EXPECT_EQ(rulesRL_decisaomarcacao().getDegrees({dist, 1, dist * 3})[7], 0.5);
  }
}

TEST(FuzzyMarkDashTeammateTest, DashPowerChainsSituationIntoPower) {
  struct Case {
    const char *why;
    double stamina, esforco, distBola, advProximo, zonaImport, expected;
  };
  const Case cases[] = {
      // Situation rule 3 (critica) gives 9.147, critica at degree 1; power rules 1 and 12 both
      // conclude potMtoAlta: edge 78.57..85.72, plateau to 114, falling part cut at 120.
      {"ball close, opponent near: critical, full power", 4000, 1, 10, 1, 0, 100.3791},
      // Situation rule 13 (segura, 2.078); power rules 2 and 15: potMtoBaixa, plateau 0..14.29
      // and edge to 21.43.
      {"ball very far, nobody near: safe, low power", 4000, 1, 90, 0, 0, 9.0489},
      // Situation rule 5 (normal, symmetric: 6.25); power rule 7 (potMedia) with stamina and
      // effort medium, and rule 13 (potBaixa) for the medium ball distance.
      {"ball at medium distance: normal, medium and low", 2000, 0.8, 33, 0, 0, 39.2918},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    double out = -1;
    // The engine chains two rule bases: the situation rating becomes an input of the power rule
    // base, whose output is checked here.
    decisaoPotenciaDashInferenceEngine(c.stamina, c.esforco, c.distBola, c.advProximo, c.zonaImport,
                                       &out);
    // On 0..120 one sampling step is about 0.47.
    EXPECT_NEAR(out, c.expected, samplingStep(0, 120));
  }
}

TEST(FuzzyMarkDashTeammateTest, SituationBoundaries) {
  // Situation rule 1: segura (-1.25, 0, 3.5, 4.75) on 0..10 -> 2.0783.
  const FuzzyNumber perto = createCrispNumber(10), nao = createCrispNumber(0);
  FuzzyNumber situacao;
  // Inputs are passed as FuzzyNumber values; the crisp ones come from createCrispNumber, and the
  // result is written through the last pointer.
  RL_decisaoSituacao(perto, nao, nao, &situacao);
  // A crisp flag of 1 means the rule base has already defuzzified its result into crispvalue.
  EXPECT_EQ(situacao.crisp, 1);
  EXPECT_NEAR(situacao.crispvalue, 2.0783, samplingStep(0, 10));
  // A situation of exactly 10 is still fully critical: its plateau ends there.
  EXPECT_EQ(rulesRL_decisaoPotencia().getDegrees({2000, 0.8, 10, 50})[0], 1.0);
}

TEST(FuzzyMarkDashTeammateTest, TeammateAsReceiver) {
  struct Case {
    const char *why;
    double qtdopo, distGoleiro, distMaisProx, expected;
  };
  const Case cases[] = {
      {"rule 1: few opponents, close, nobody on him", 0, 5, 10, HIGH},
      {"rule 5: many opponents, far, nobody on him", 5, 35, 10, MEDIUM},
      {"rule 4: an opponent right on him", 0, 5, 0.5, LOW},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    double out = -1;
    possibCompInferenceEngine(c.qtdopo, c.distGoleiro, c.distMaisProx, &out);
    // With the ratings' labels, HIGH, MEDIUM and LOW are the centres of area of a single fired
    // label each.
    EXPECT_NEAR(out, c.expected, samplingStep(0, 10));
  }
}

TEST(FuzzyMarkDashTeammateTest, ChoiceBetweenTwoCircles) {
  struct Case {
    const char *why;
    double qtdopo1, qtdopo2, qtdcomp1, qtdcomp2, expected;
  };
  const Case cases[] = {
      // Rules 10 and 12, both circulo2: edge 0.8..1.2 (area 0.2) and plateau to 2 (area 0.8).
      {"both circles empty: circle 2", 0, 0, 0, 0, 1.4933},
      // Rule 7 alone, circulo1: plateau 0..0.8 (area 0.8) and edge to 1.2 (area 0.2).
      {"opponents in circle 2 only: circle 1", 0, 5, 0, 0, 0.5067},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    double out = -1;
    decisaoDeDoisInferenceEngine(c.qtdopo1, c.qtdopo2, c.qtdcomp1, c.qtdcomp2, &out);
    // The output universe is only 0..2, so the tolerance shrinks to 2/255, about 0.0078.
    EXPECT_NEAR(out, c.expected, samplingStep(0, 2));
  }
  // Checking all 17 degrees shows the first case's 1.4933 comes from rules 10 and 12 alone.
  const std::vector<double> d = rulesRL_basederegras_decisaoDeDois().getDegrees({0, 0, 0, 0});
  for (std::size_t i = 0; i < d.size(); i++)
    EXPECT_EQ(d[i], i + 1 == 10 || i + 1 == 12 ? 1.0 : 0.0) << "rule " << i + 1;
}

TEST(FuzzyMarkDashTeammateTest, OutputsStayInsideTheirUniverses) {
  // gridAxis(0, 30, 11) gives 13 values, -7.5 then 0 to 30 in steps of 3, then 37.5; with 4 and 15
  // values on the other axes that makes 780 calls.
  forEachGridPoint({gridAxis(0, 30, 11), gridAxis(0, 1, 2), gridAxis(0, 105, 13)},
                   [](const std::vector<double> &in) {
                     double out = -1;
                     decisaoagentmarkInferenceEngine(in[0], in[1], in[2], &out);
                     // An ASSERT in the lambda returns only from the lambda, so the sweep keeps
                     // calling it for the remaining points.
                     ASSERT_GE(out, 0.0);
                     ASSERT_LE(out, 10.0);
                   });
  // The effort axis runs 0.5, 0.6, 0.8, 1.0, 1.1; with 5, 8, 4 and 4 values on the other axes the
  // sweep makes 3200 calls.
  forEachGridPoint({gridAxis(0, 4000, 3), gridAxis(0.6, 1, 3), gridAxis(0, 105, 6),
                    gridAxis(0, 1, 2), gridAxis(0, 1, 2)},
                   [](const std::vector<double> &in) {
                     double out = -1;
                     decisaoPotenciaDashInferenceEngine(in[0], in[1], in[2], in[3], in[4], &out);
                     ASSERT_GE(out, 0.0);
                     ASSERT_LE(out, 120.0);
                   });
  // Nine points per input plus one beyond each end give 11 values per axis, 1331 calls.
  forEachGridPoint({gridAxis(0, 10, 9), gridAxis(0, 40, 9), gridAxis(0, 30, 9)},
                   [](const std::vector<double> &in) {
                     double out = -1;
                     possibCompInferenceEngine(in[0], in[1], in[2], &out);
                     ASSERT_GE(out, 0.0);
                     ASSERT_LE(out, 10.0);
                   });
  // Six values on each of four axes make 1296 calls; the two-circle output must stay within 0..2.
  forEachGridPoint({gridAxis(0, 10, 4), gridAxis(0, 10, 4), gridAxis(0, 10, 4), gridAxis(0, 10, 4)},
                   [](const std::vector<double> &in) {
                     double out = -1;
                     decisaoDeDoisInferenceEngine(in[0], in[1], in[2], in[3], &out);
                     ASSERT_GE(out, 0.0);
                     ASSERT_LE(out, 2.0);
                   });
}
