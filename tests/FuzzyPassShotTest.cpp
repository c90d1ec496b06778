#include <gtest/gtest.h>

#include "FuzzyEngineGrid.h"
#include "fuzzy/PassShotEngines.h"

using namespace fuzzy;

// Centres of area on 0..10 of the three rating labels, worked out from their trapezoids:
//   low    (-1.25, 0, 2.5, 3.75): plateau 0..2.5 (area 2.5, centre 1.25) and edge 2.5..3.75
//          (area 0.625, centre 2.9167) -> 1.5833
//   medium (2.5, 3.75, 6.25, 7.5): symmetric -> 5
//   high   (6.25, 7.5, 10, 11.25): mirror of low -> 8.4167
static constexpr double LOW = 1.5833, MEDIUM = 5.0, HIGH = 8.4167;

TEST(FuzzyPassShotTest, RulebasesResolveEveryName) {
  for (const RuleBase *rb : {&rulesRL_decisao(), &rulesRL_chute(), &rulesRL_decisaochute()}) {
    SCOPED_TRACE(rb->getName());
    EXPECT_TRUE(rb->isValid());
  }
  EXPECT_EQ(rulesRL_decisao().getNrRules(), 29);
  EXPECT_EQ(rulesRL_chute().getNrRules(), 18);
  EXPECT_EQ(rulesRL_decisaochute().getNrRules(), 24);
}

TEST(FuzzyPassShotTest, PassRatingAtHandWorkedPoints) {
  struct Case {
    const char *why;
    double qtdmarcadores, distancia, posJogador, expected;
  };
  const Case cases[] = {
      {"rule 18 alone: free, close, level", 0, 5, 0, HIGH},
      {"rule 1 alone: free, close, behind", 0, 5, -10, LOW},
      // Rules 2 and 3 share a premise: high at 1 and medium at 0.5. The medium label clipped at
      // 0.5 adds area 1.875 around 5 to high's 3.125 around 8.4167.
      {"rules 2 and 3: free, medium distance, ahead", 0, 18, 10, 7.0182},
      // Rules 8 (high, 0.5) and 22 (medium, 1): the same blend the other way round.
      {"rules 8 and 22: marked, close, ahead", 6, 5, 10, 5.9785},
      {"no distance label at 33.75: no rule fires", 0, 33.75, 10, 5.0},
      {"far beyond every label", 3, 40, -5, 5.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    double out = -1;
    decisaopasseInferenceEngine(c.qtdmarcadores, c.distancia, c.posJogador, &out);
    EXPECT_NEAR(out, c.expected, samplingStep(0, 10));
  }
}

TEST(FuzzyPassShotTest, LevelReceiverIsNeitherBeforeNorAfter) {
  // posJogador 0: igual (singleton) is 1, antes and depois are 0 at their end point.
  const std::vector<double> d = rulesRL_decisao().getDegrees({0, 5, 0});
  for (std::size_t i = 0; i < d.size(); i++) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(d[i], i + 1 == 18 ? 1.0 : 0.0);
  }
}

TEST(FuzzyPassShotTest, ShotAimAtHandWorkedPoints) {
  struct Case {
    const char *why;
    double posicaogoleiro, posicaojogador, expected;
  };
  const Case cases[] = {
      // Goalkeeper far left: rules 1 to 3 all aim direita (1, 2, 4, 5), centre 3.
      {"keeper far left, shooter left", -7, -7, 3.0},
      {"keeper far left, shooter centre", -7, 0, 3.0},
      {"keeper far left, shooter right", -7, 7, 3.0},
      // Rule 8: mtoesquerda cut at -7 -> plateau -7..-5 (area 2, centre -6) and edge -5..-4
      // (area 0.5, centre -4.667) -> -5.7333.
      {"keeper centre, shooter centre", 0, 0, -5.7333},
      // Rules 15 to 17: mtoesquerda, esquerda and centro all at 1.
      {"keeper far right, shooter centre", 7, 0, -2.7292},
      {"no label beyond the posts' labels", 0, 40, 0.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    double out = -100;
    chuteInferenceEngine(c.posicaogoleiro, c.posicaojogador, &out);
    EXPECT_NEAR(out, c.expected, samplingStep(-7, 7));
  }
}

TEST(FuzzyPassShotTest, ShotDecisionAtHandWorkedPoints) {
  struct Case {
    const char *why;
    double angGol, distancia, qtdadversarios, expected;
  };
  const Case cases[] = {
      {"rule 2 alone: goal behind on the right", 150, 20, 0, LOW},
      {"rule 1 alone: goal behind on the left", -150, 20, 0, LOW},
      {"rule 18: straight, close, free", 0, 10, 0, HIGH},
      {"rule 19: straight, close, some opponents", 0, 10, 5.5, MEDIUM},
      // Rules 4 (medium at 0.5) and 5 (low at 1): area 3.125 around 1.5833, 1.875 around 5.
      {"rules 4 and 5: wide angle, close, some opponents", -80, 10, 5.5, 2.9818},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    double out = -1;
    decisaochuteInferenceEngine(c.angGol, c.distancia, c.qtdadversarios, &out);
    EXPECT_NEAR(out, c.expected, samplingStep(0, 10));
  }
  // Beyond 120 degrees only the two bad-angle rules can fire, so the rating stays in cBaixa.
  for (double ang : {-179.0, -125.0, 125.0, 180.0}) {
    SCOPED_TRACE(ang);
    double out = -1;
    decisaochuteInferenceEngine(ang, 5, 0, &out);
    EXPECT_LT(out, 3.75);
  }
}

TEST(FuzzyPassShotTest, OutputsStayInsideTheirUniverses) {
  forEachGridPoint({gridAxis(0, 11, 9), gridAxis(0, 30, 9), gridAxis(-30, 30, 9)},
                   [](const std::vector<double> &in) {
                     double out = -1;
                     decisaopasseInferenceEngine(in[0], in[1], in[2], &out);
                     ASSERT_GE(out, 0.0);
                     ASSERT_LE(out, 10.0);
                   });
  forEachGridPoint({gridAxis(-7, 7, 21), gridAxis(-7, 7, 21)}, [](const std::vector<double> &in) {
    double out = -100;
    chuteInferenceEngine(in[0], in[1], &out);
    ASSERT_GE(out, -7.0);
    ASSERT_LE(out, 7.0);
  });
  forEachGridPoint({gridAxis(-180, 180, 9), gridAxis(0, 67, 9), gridAxis(0, 11, 9)},
                   [](const std::vector<double> &in) {
                     double out = -1;
                     decisaochuteInferenceEngine(in[0], in[1], in[2], &out);
                     ASSERT_GE(out, 0.0);
                     ASSERT_LE(out, 10.0);
                   });
}
