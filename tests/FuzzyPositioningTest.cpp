#include <gtest/gtest.h>

#include "FuzzyEngineGrid.h"
#include "fuzzy/PositioningEngines.h"

using namespace fuzzy;

TEST(FuzzyPositioningTest, RulebasesResolveEveryName) {
  for (const RuleBase *rb : {&rulesRL_posicaoY(), &rulesRL_PosicaoX(), &rulesRL_RB_eixoX(),
                             &rulesRL_RB_eixoY(), &rulesRL_decisaopm()}) {
    SCOPED_TRACE(rb->getName());
    EXPECT_TRUE(rb->isValid());
  }
  EXPECT_EQ(rulesRL_posicaoY().getNrRules(), 15);
  EXPECT_EQ(rulesRL_PosicaoX().getNrRules(), 43);
  EXPECT_EQ(rulesRL_RB_eixoX().getNrRules(), 9);
  EXPECT_EQ(rulesRL_RB_eixoY().getNrRules(), 12);
  EXPECT_EQ(rulesRL_decisaopm().getNrRules(), 17);
}

TEST(FuzzyPositioningTest, StrikerPositionAtHandWorkedPoints) {
  struct Case {
    const char *why;
    double posBolaY, posAtacanteY, impedimento, posBolaX, posAtacanteX;
    double expectedY, expectedX;
  };
  // Label centres of area, from their trapezoids cut at the universe:
  //   y esquerda on -34..34: plateau -34..-17 (area 17) and edge to -8.5 (area 4.25) -> -23.2333
  //   x perto on 0..53: edge 33.125..39.75 (area 3.3125) and plateau to 53 (area 13.25) -> 44.6083
  const Case cases[] = {
      {"y rule 1, x rule 27", -30, -30, 45, 45, 45, -23.2333, 44.6083},
      {"y rule 8 (centro, symmetric)", 0, 0, 45, 45, 45, 0.0, 44.6083},
      // y: rules 2 (centro at 0.7) and 3 (esquerda at 1).
      // x: ball far, offside line near, striker near: rules 9 (perto) and 34 (medio), both 1.
      {"y rules 2 and 3, x rules 9 and 34", -30, 0, 45, 5, 45, -12.0386, 34.6498},
      // x: rules 7 (longe, 1), 30 (medio, 0.7) and 31 (perto, 0.4) share one premise.
      {"x rules 7, 30 and 31", 0, 0, 45, 5, 5, 0.0, 21.7395},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    double y = -100, x = -100;
    posicionamentoInferenceEngine(c.posBolaY, c.posAtacanteY, c.impedimento, c.posBolaX,
                                  c.posAtacanteX, &y, &x);
    EXPECT_NEAR(y, c.expectedY, samplingStep(-34, 34));
    EXPECT_NEAR(x, c.expectedX, samplingStep(0, 53));
  }
}

TEST(FuzzyPositioningTest, DefensiveMidfielderPositionAtHandWorkedPoints) {
  struct Case {
    const char *why;
    double posXBola, posXJogador, posYBola, posYJogador;
    double expectedX, expectedY;
  };
  const Case cases[] = {
      // x rule 1: recuado on -30..15, plateau -30..-10 (area 20) and edge to -6 (area 2)
      // y rule 2: muito_esq on -34..34, plateau -34..-20 (area 14) and edge to -10 (area 5)
      {"x rule 1, y rule 2", -20, -20, -30, 0, -18.9697, -24.2807},
      // x rule 9: avancado cut at 0.4 -> rises 9..10.6, then 0.4 up to 15.
      // y: the ball far forward switches rules 1 to 9 off; rule 12 pulls to centro.
      {"x rule 9 at 0.4, y rule 12", 14, 14, 0, 0, 12.3795, 0.0},
      // x rule 7: intermediario (-10, -6, 9, 13) lies inside -30..15 and is symmetric about 1.5.
      {"x rule 7, y rule 12 whatever the sides", 14, -20, -30, 30, 1.5, 0.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    double x = -100, y = -100;
    posicionamentoMeiaDefensivoInferenceEngine(c.posXBola, c.posXJogador, c.posYBola, c.posYJogador,
                                               &x, &y);
    EXPECT_NEAR(x, c.expectedX, samplingStep(-30, 15));
    EXPECT_NEAR(y, c.expectedY, samplingStep(-34, 34));
  }
  // With the ball avancado, the first nine rules are off and rule 12 fires fully.
  const std::vector<double> d = rulesRL_RB_eixoY().getDegrees({14, -30, 30});
  for (int i = 0; i < 9; i++) EXPECT_EQ(d[i], 0.0) << "rule " << i + 1;
  EXPECT_EQ(d[11], 1.0);
}

TEST(FuzzyPositioningTest, MarkOrPositionAtHandWorkedPoints) {
  struct Case {
    const char *why;
    double distbolagol, nradversarios, nrcompanheiros, possedabola, distposestrg, distagentbola;
    double expected;
  };
  const Case cases[] = {
      // Ours, ball far from our goal, strategic position far: rules 4 (0.5), 8 (1), 14 (0.8)
      // and 17 (1), all posicionar: edge 4.6..6.4 (area 0.9) and plateau to 10 (area 3.6).
      {"our ball far up: take position", 100, 0, 0, 1, 25, 80, 7.72},
      // Theirs, ball near our goal, agent at its position and near the ball: rules 1, 2, 10, 15
      // and 16, all marcar: plateau 1..4.6 (area 3.6) and edge to 5.7 (area 0.55).
      {"their ball near our goal: mark", 10, 3.5, 0, 0, 3, 3, 3.0871},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    double out = -1;
    posicionarInferenceEngine(c.distbolagol, c.nradversarios, c.nrcompanheiros, c.possedabola,
                              c.distposestrg, c.distagentbola, &out);
    EXPECT_NEAR(out, c.expected, samplingStep(1, 10));
  }
}

TEST(FuzzyPositioningTest, PossessionMatchesOnlyExactlyZeroOrOne) {
  // Rules 1 to 12 all test possession; 0.5 is neither adversario nor nossa.
  const std::vector<double> half = rulesRL_decisaopm().getDegrees({10, 3.5, 0, 0.5, 3, 3});
  for (int i = 0; i < 12; i++) EXPECT_EQ(half[i], 0.0) << "rule " << i + 1;
  const std::vector<double> theirs = rulesRL_decisaopm().getDegrees({10, 3.5, 0, 0, 3, 3});
  EXPECT_EQ(theirs[0], 1.0);
  EXPECT_EQ(theirs[1], 0.5);
}

TEST(FuzzyPositioningTest, OutputsStayInsideTheirUniverses) {
  forEachGridPoint({gridAxis(-34, 34, 3), gridAxis(-34, 34, 3), gridAxis(0, 53, 3),
                    gridAxis(0, 53, 3), gridAxis(0, 53, 3)},
                   [](const std::vector<double> &in) {
                     double y = -100, x = -100;
                     posicionamentoInferenceEngine(in[0], in[1], in[2], in[3], in[4], &y, &x);
                     ASSERT_GE(y, -34.0);
                     ASSERT_LE(y, 34.0);
                     ASSERT_GE(x, 0.0);
                     ASSERT_LE(x, 53.0);
                   });
  forEachGridPoint(
      {gridAxis(-30, 15, 4), gridAxis(-30, 15, 4), gridAxis(-34, 34, 4), gridAxis(-34, 34, 4)},
      [](const std::vector<double> &in) {
        double x = -100, y = -100;
        posicionamentoMeiaDefensivoInferenceEngine(in[0], in[1], in[2], in[3], &x, &y);
        ASSERT_GE(x, -30.0);
        ASSERT_LE(x, 15.0);
        ASSERT_GE(y, -34.0);
        ASSERT_LE(y, 34.0);
      });
  forEachGridPoint({gridAxis(0, 105, 2), gridAxis(0, 11, 2), gridAxis(0, 11, 2), gridAxis(0, 1, 2),
                    gridAxis(1, 30, 2), gridAxis(0, 105, 2)},
                   [](const std::vector<double> &in) {
                     double out = -1;
                     posicionarInferenceEngine(in[0], in[1], in[2], in[3], in[4], in[5], &out);
                     ASSERT_GE(out, 1.0);
                     ASSERT_LE(out, 10.0);
                   });
}
