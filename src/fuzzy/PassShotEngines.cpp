/*
 * Turns three ball-playing situations into crisp scores by fuzzy inference: a pass rating, a
 * lateral aim point for a shot, and a shot rating. The anonymous functions build the linguistic
 * types. Each rulesRL_* function builds its RuleBase once, as a function-local static, and returns
 * a reference to it. The RL_* wrappers pass fuzzy inputs to that rule base. The *InferenceEngine
 * functions at the bottom wrap each double as a crisp FuzzyNumber, run the wrapper and write the
 * result through storeOutput. Apart from building each table once, nothing is kept between calls,
 * so the engines can be called in any order.
 */
#include "fuzzy/PassShotEngines.h"

// Each rule base below is its table: the inputs with their linguistic types, the output, and the
// rules in evaluation order with their weights. RuleBase evaluates them all the same way.

namespace fuzzy {

namespace {

// Linguistic types: universe and labels in their listed order.
// clang-format off
LinguisticType qtdmarcadores() {
  // Opponent counts on 0 to 11. The outer labels reach one eighth of the range past each end (11 /
  // 8 = 1.375, giving -1.375 and 12.375). Neighbouring labels share a pair of numbers: pPouco's
  // last two, 3.75 and 5, are pMedio's first two, and that stretch is where the two overlap.
  return {"qtdmarcadores", 0, 11, {
      Trapezoid("pPouco", -1.375, 0, 3.75, 5),
      Trapezoid("pMedio", 3.75, 5, 6.25, 7.5),
      Trapezoid("pMuito", 6.25, 7.5, 11, 12.375),
  }};
}

LinguisticType distanciaPasse() {
  // Pass distance on 0 to 30. The same one-eighth margin gives 30 / 8 = 3.75 beyond each end, and
  // the shared pairs split the range at 10.5 to 14.25 and 21.75 to 25.5.
  return {"distanciaPasse", 0, 30, {
      Trapezoid("pPerto", -3.75, 0, 10.5, 14.25),
      Trapezoid("pMedio", 10.5, 14.25, 21.75, 25.5),
      Trapezoid("pLonge", 21.75, 25.5, 30, 33.75),
  }};
}

// The receiver's x minus the passer's x. igual is a single point at 0, and antes and depois both
// end at 0, so only the stretch from 0 to 2 on either side separates level from behind or ahead.
// The outer ends are 30 + 60 / 8 = 37.5 from 0.
LinguisticType posJogador() {
  return {"posJogador", -30, 30, {
      Trapezoid("antes", -37.5, -30, -2, 0),
      Singleton("igual", 0),
      Trapezoid("depois", 0, 2, 30, 37.5),
  }};
}

// Output on 0 to 10, with a margin of 10 / 8 = 1.25. The three labels overlap at 2.5 to 3.75 and
// at 6.25 to 7.5.
LinguisticType possibilidadePasse() {
  return {"possibilidadePasse", 0, 10, {
      Trapezoid("pBaixa", -1.25, 0, 2.5, 3.75),
      Trapezoid("pMedia", 2.5, 3.75, 6.25, 7.5),
      Trapezoid("pAlta", 6.25, 7.5, 10, 11.25),
  }};
}

// Goalkeeper y for RL_chute, on -7 to 7, in five labels. The outermost labels' numbers stretch out
// to -34 and 34, far past the universe.
LinguisticType posY5() {
  return {"posY5", -7, 7, {
      Trapezoid("mtoesquerda", -34, -7, -5, -4),
      Trapezoid("esquerda", -5, -4, -2, -1),
      Trapezoid("centro", -2, -1, 1, 2),
      Trapezoid("direita", 1, 2, 4, 5),
      Trapezoid("mtodireita", 4, 5, 7, 34),
  }};
}

// Shooter y in only three labels, with the same outer numbers of -34 and 34. RL_chute therefore
// crosses five goalkeeper labels with three shooter labels, giving fifteen pairs.
LinguisticType posY3() {
  return {"posY3", -7, 7, {
      Trapezoid("esquerda", -34, -7, -3.5, -1.75),
      Trapezoid("centro", -3.5, -1.75, 1.75, 3.5),
      Trapezoid("direita", 1.75, 3.5, 7, 34),
  }};
}

// The output aim point uses the same five label names and inner numbers as posY5, but its outer
// labels stop at -8 and 8, one unit past the universe.
LinguisticType posicao() {
  return {"posicao", -7, 7, {
      Trapezoid("mtoesquerda", -8, -7, -5, -4),
      Trapezoid("esquerda", -5, -4, -2, -1),
      Trapezoid("centro", -2, -1, 1, 2),
      Trapezoid("direita", 1, 2, 4, 5),
      Trapezoid("mtodireita", 4, 5, 7, 8),
  }};
}

// Angle to the goal in degrees, symmetric about 0. melhor spans -75 to 75 with a flat top from -45
// to 45, the bom labels sit on either side of it, and the ruim labels take the rest out to ±200.
LinguisticType angrelgol() {
  return {"angrelgol", -180, 180, {
      Trapezoid("ruimNeg", -200, -180, -120, -90),
      Trapezoid("bomNeg", -120, -90, -75, -45),
      Trapezoid("melhor", -75, -45, 45, 75),
      Trapezoid("bomPos", 45, 75, 90, 120),
      Trapezoid("ruimPos", 90, 120, 180, 200),
  }};
}

// Distance to the goal on 0 to 67. gPerto keeps its flat top up to 21.75, gMedio overlaps it up to
// 30.125, and gMedio and gLonge overlap from 36.875 to 45.25.
LinguisticType distanciaChute() {
  return {"distanciaChute", 0, 67, {
      Trapezoid("gPerto", -8.375, 0, 21.75, 30.125),
      Trapezoid("gMedio", 21.75, 30.125, 36.875, 45.25),
      Trapezoid("gLonge", 36.875, 45.25, 67, 70.375),
  }};
}

// Same numbers as qtdmarcadores under a-prefixed names, so a given count falls in matching labels
// in the pass and shot engines.
LinguisticType qtdadversarios() {
  return {"qtdadversarios", 0, 11, {
      Trapezoid("aPouco", -1.375, 0, 3.75, 5),
      Trapezoid("aMedio", 3.75, 5, 6.25, 7.5),
      Trapezoid("aMuito", 6.25, 7.5, 11, 12.375),
  }};
}

LinguisticType possibilidadeChute() {
  return {"possibilidadeChute", 0, 10, {
      Trapezoid("cBaixa", -1.25, 0, 2.5, 3.75),
      Trapezoid("cMedia", 2.5, 3.75, 6.25, 7.5),
      Trapezoid("cAlta", 6.25, 7.5, 10, 11.25),
  }};
}
// clang-format on

}  // namespace

// Pass rating (decisaopasseInferenceEngine)
const RuleBase &rulesRL_decisao() {
  // clang-format off
  static const RuleBase rb("RL_decisao",
    {{"qtdmarcadores", qtdmarcadores()}, {"distancia", distanciaPasse()}, {"posJogador", posJogador()}},
    {"possibilidade", possibilidadePasse()},
    {
      {And(Is("qtdmarcadores", "pPouco"), Is("distancia", "pPerto"), Is("posJogador", "antes")), "pBaixa", 1},  // 1
      {And(Is("qtdmarcadores", "pPouco"), Is("distancia", "pMedio"), Is("posJogador", "depois")), "pAlta", 1},  // 2
      {And(Is("qtdmarcadores", "pPouco"), Is("distancia", "pMedio"), Is("posJogador", "depois")), "pMedia", 0.5},  // 3
      {And(Is("qtdmarcadores", "pPouco"), Is("distancia", "pLonge"), Is("posJogador", "antes")), "pBaixa", 1},  // 4
      {And(Is("qtdmarcadores", "pPouco"), Is("distancia", "pLonge"), Is("posJogador", "depois")), "pMedia", 1},  // 5
      {And(Is("qtdmarcadores", "pPouco"), Is("distancia", "pLonge"), Is("posJogador", "igual")), "pMedia", 1},  // 6
      {And(Is("qtdmarcadores", "pMedio"), Is("distancia", "pPerto"), Is("posJogador", "igual")), "pMedia", 1},  // 7
      {And(Is("qtdmarcadores", "pMedio"), Is("distancia", "pPerto"), Is("posJogador", "depois")), "pAlta", 0.5},  // 8
      {And(Is("qtdmarcadores", "pMedio"), Is("distancia", "pMedio"), Is("posJogador", "antes")), "pBaixa", 1},  // 9
      {And(Is("qtdmarcadores", "pMedio"), Is("distancia", "pMedio"), Is("posJogador", "igual")), "pMedia", 1},  // 10
      {And(Is("qtdmarcadores", "pMedio"), Is("distancia", "pLonge"), Is("posJogador", "antes")), "pBaixa", 1},  // 11
      {And(Is("qtdmarcadores", "pMuito"), Is("distancia", "pPerto"), Is("posJogador", "igual")), "pMedia", 1},  // 12
      {And(Is("qtdmarcadores", "pMuito"), Is("distancia", "pPerto"), Is("posJogador", "depois")), "pAlta", 1},  // 13
      {And(Is("qtdmarcadores", "pMuito"), Is("distancia", "pPerto"), Is("posJogador", "antes")), "pBaixa", 1},  // 14
      {And(Is("qtdmarcadores", "pMuito"), Is("distancia", "pMedio"), Is("posJogador", "antes")), "pBaixa", 1},  // 15
      {And(Is("qtdmarcadores", "pMuito"), Is("distancia", "pMedio"), Is("posJogador", "igual")), "pMedia", 1},  // 16
      {And(Is("qtdmarcadores", "pMuito"), Is("distancia", "pLonge"), Is("posJogador", "antes")), "pBaixa", 1},  // 17
      {And(Is("qtdmarcadores", "pPouco"), Is("distancia", "pPerto"), Is("posJogador", "igual")), "pAlta", 1},  // 18
      {And(Is("qtdmarcadores", "pPouco"), Is("distancia", "pPerto"), Is("posJogador", "depois")), "pAlta", 1},  // 19
      {And(Is("qtdmarcadores", "pPouco"), Is("distancia", "pMedio"), Is("posJogador", "antes")), "pBaixa", 1},  // 20
      {And(Is("qtdmarcadores", "pPouco"), Is("distancia", "pMedio"), Is("posJogador", "igual")), "pMedia", 1},  // 21
      {And(Is("qtdmarcadores", "pMedio"), Is("distancia", "pPerto"), Is("posJogador", "depois")), "pMedia", 1},  // 22
      {And(Is("qtdmarcadores", "pMedio"), Is("distancia", "pPerto"), Is("posJogador", "antes")), "pBaixa", 1},  // 23
      {And(Is("qtdmarcadores", "pMedio"), Is("distancia", "pMedio"), Is("posJogador", "depois")), "pMedia", 1},  // 24
      {And(Is("qtdmarcadores", "pMedio"), Is("distancia", "pLonge"), Is("posJogador", "igual")), "pMedia", 1},  // 25
      {And(Is("qtdmarcadores", "pMedio"), Is("distancia", "pLonge"), Is("posJogador", "depois")), "pMedia", 1},  // 26
      {And(Is("qtdmarcadores", "pMuito"), Is("distancia", "pMedio"), Is("posJogador", "depois")), "pMedia", 1},  // 27
      {And(Is("qtdmarcadores", "pMuito"), Is("distancia", "pLonge"), Is("posJogador", "igual")), "pMedia", 1},  // 28
      {And(Is("qtdmarcadores", "pMuito"), Is("distancia", "pLonge"), Is("posJogador", "depois")), "pMedia", 1},  // 29
    });
  // clang-format on
  return rb;
}

// Shot aim (chuteInferenceEngine)
const RuleBase &rulesRL_chute() {
  // clang-format off
  static const RuleBase rb("RL_chute",
    {{"posicaogoleiro", posY5()}, {"posicaojogador", posY3()}},
    {"posicaochute", posicao()},
    {
      {And(Is("posicaogoleiro", "mtoesquerda"), Is("posicaojogador", "esquerda")), "direita", 1},  // 1
      {And(Is("posicaogoleiro", "mtoesquerda"), Is("posicaojogador", "centro")), "direita", 1},  // 2
      {And(Is("posicaogoleiro", "mtoesquerda"), Is("posicaojogador", "direita")), "direita", 1},  // 3
      {And(Is("posicaogoleiro", "esquerda"), Is("posicaojogador", "esquerda")), "mtoesquerda", 1},  // 4
      {And(Is("posicaogoleiro", "esquerda"), Is("posicaojogador", "centro")), "mtodireita", 1},  // 5
      {And(Is("posicaogoleiro", "esquerda"), Is("posicaojogador", "direita")), "mtodireita", 1},  // 6
      {And(Is("posicaogoleiro", "centro"), Is("posicaojogador", "esquerda")), "mtoesquerda", 1},  // 7
      {And(Is("posicaogoleiro", "centro"), Is("posicaojogador", "centro")), "mtoesquerda", 1},  // 8
      {And(Is("posicaogoleiro", "centro"), Is("posicaojogador", "direita")), "mtodireita", 1},  // 9
      {And(Is("posicaogoleiro", "direita"), Is("posicaojogador", "esquerda")), "mtoesquerda", 1},  // 10
      {And(Is("posicaogoleiro", "direita"), Is("posicaojogador", "centro")), "mtoesquerda", 1},  // 11
      {And(Is("posicaogoleiro", "direita"), Is("posicaojogador", "direita")), "mtodireita", 1},  // 12
      {And(Is("posicaogoleiro", "mtodireita"), Is("posicaojogador", "esquerda")), "mtoesquerda", 1},  // 13
      {And(Is("posicaogoleiro", "mtodireita"), Is("posicaojogador", "esquerda")), "esquerda", 1},  // 14
      {And(Is("posicaogoleiro", "mtodireita"), Is("posicaojogador", "centro")), "mtoesquerda", 1},  // 15
      {And(Is("posicaogoleiro", "mtodireita"), Is("posicaojogador", "centro")), "esquerda", 1},  // 16
      {And(Is("posicaogoleiro", "mtodireita"), Is("posicaojogador", "centro")), "centro", 1},  // 17
      {And(Is("posicaogoleiro", "mtodireita"), Is("posicaojogador", "direita")), "mtoesquerda", 1},  // 18
    });
  // clang-format on
  return rb;
}

// Shot decision (decisaochuteInferenceEngine)
const RuleBase &rulesRL_decisaochute() {
  // clang-format off
  static const RuleBase rb("RL_decisaochute",
    {{"angGol", angrelgol()}, {"distancia", distanciaChute()}, {"qtdAdv", qtdadversarios()}},
    {"possibilidade", possibilidadeChute()},
    {
      {Is("angGol", "ruimNeg"), "cBaixa", 1},  // 1
      {Is("angGol", "ruimPos"), "cBaixa", 1},  // 2
      {And(Is("angGol", "bomNeg"), Is("distancia", "gPerto"), Is("qtdAdv", "aPouco")), "cAlta", 1},  // 3
      {And(Is("angGol", "bomNeg"), Is("distancia", "gPerto"), Is("qtdAdv", "aMedio")), "cMedia", 0.5},  // 4
      {And(Is("angGol", "bomNeg"), Is("distancia", "gPerto"), Is("qtdAdv", "aMedio")), "cBaixa", 1},  // 5
      {And(Is("angGol", "bomNeg"), Is("distancia", "gPerto"), Is("qtdAdv", "aMuito")), "cBaixa", 1},  // 6
      {And(Is("angGol", "bomNeg"), Is("distancia", "gMedio"), Is("qtdAdv", "aPouco")), "cMedia", 1},  // 7
      {And(Is("angGol", "bomNeg"), Is("distancia", "gMedio"), Is("qtdAdv", "aMedio")), "cBaixa", 1},  // 8
      {And(Is("angGol", "bomNeg"), Is("distancia", "gMedio"), Is("qtdAdv", "aMuito")), "cBaixa", 1},  // 9
      {And(Is("angGol", "bomNeg"), Is("distancia", "gLonge")), "cBaixa", 1},  // 10
      {And(Is("angGol", "bomPos"), Is("distancia", "gPerto"), Is("qtdAdv", "aPouco")), "cAlta", 1},  // 11
      {And(Is("angGol", "bomPos"), Is("distancia", "gPerto"), Is("qtdAdv", "aMedio")), "cMedia", 0.5},  // 12
      {And(Is("angGol", "bomPos"), Is("distancia", "gPerto"), Is("qtdAdv", "aMedio")), "cBaixa", 1},  // 13
      {And(Is("angGol", "bomPos"), Is("distancia", "gPerto"), Is("qtdAdv", "aMuito")), "cBaixa", 1},  // 14
      {And(Is("angGol", "bomPos"), Is("distancia", "gMedio"), Is("qtdAdv", "aPouco")), "cMedia", 1},  // 15
      {And(Is("angGol", "bomPos"), Is("distancia", "gMedio"), Is("qtdAdv", "aMedio")), "cBaixa", 1},  // 16
      {And(Is("angGol", "bomPos"), Is("distancia", "gMedio"), Is("qtdAdv", "aMuito")), "cBaixa", 1},  // 17
      {And(Is("angGol", "melhor"), Is("distancia", "gPerto"), Is("qtdAdv", "aPouco")), "cAlta", 1},  // 18
      {And(Is("angGol", "melhor"), Is("distancia", "gPerto"), Is("qtdAdv", "aMedio")), "cMedia", 1},  // 19
      {And(Is("angGol", "melhor"), Is("distancia", "gPerto"), Is("qtdAdv", "aMuito")), "cBaixa", 1},  // 20
      {And(Is("angGol", "melhor"), Is("distancia", "gMedio"), Is("qtdAdv", "aPouco")), "cMedia", 1},  // 21
      {And(Is("angGol", "melhor"), Is("distancia", "gMedio"), Is("qtdAdv", "aMedio")), "cBaixa", 1},  // 22
      {And(Is("angGol", "melhor"), Is("distancia", "gMedio"), Is("qtdAdv", "aMuito")), "cBaixa", 1},  // 23
      {And(Is("angGol", "melhor"), Is("distancia", "gLonge")), "cBaixa", 1},  // 24
    });
  // clang-format on
  return rb;
}

// All 27 combinations of marker, distance and position labels appear in the rule table, and every
// combination with antes leads to pBaixa. Two combinations each have two rules with the same
// antecedent, so both rules fire to the same degree: pPouco/pMedio/depois gives pAlta at weight 1
// and pMedia at 0.5 (rules 2 and 3), and pMedio/pPerto/depois gives pAlta at 0.5 and pMedia at 1
// (rules 8 and 22).
void RL_decisao(const FuzzyNumber &qtdmarcadores, const FuzzyNumber &distancia,
                const FuzzyNumber &posJogador, FuzzyNumber *possibilidade) {
  // The pointers follow the table's input order: qtdmarcadores, distancia, posJogador.
  rulesRL_decisao().evaluate({&qtdmarcadores, &distancia, &posJogador}, possibilidade);
}

// Each of the fifteen goalkeeper/shooter pairs has at least one rule, all at weight 1. Goalkeeper
// mtodireita carries extra rules: with the shooter at centro, mtoesquerda, esquerda and centro all
// fire to the same degree, so the aim spreads across three labels rather than one.
void RL_chute(const FuzzyNumber &posicaogoleiro, const FuzzyNumber &posicaojogador,
              FuzzyNumber *posicaochute) {
  rulesRL_chute().evaluate({&posicaogoleiro, &posicaojogador}, posicaochute);
}

void RL_decisaochute(const FuzzyNumber &angGol, const FuzzyNumber &distancia,
                     const FuzzyNumber &qtdAdv, FuzzyNumber *possibilidade) {
  rulesRL_decisaochute().evaluate({&angGol, &distancia, &qtdAdv}, possibilidade);
}

// Pass rating from doubles: each input becomes a crisp FuzzyNumber, RL_decisao runs the table, and
// storeOutput writes the result to possibilidade.
void decisaopasseInferenceEngine(double qtdmarcadores, double distancia, double posJogador,
                                 double *possibilidade) {
  // No range check is made here, so values outside a type's universe reach the rule base
  // unchanged.
  const FuzzyNumber in1 = createCrispNumber(qtdmarcadores);
  const FuzzyNumber in2 = createCrispNumber(distancia);
  const FuzzyNumber in3 = createCrispNumber(posJogador);
  FuzzyNumber out;
  RL_decisao(in1, in2, in3, &out);
  storeOutput(out, possibilidade);
}

// The goalkeeper y must come first and the shooter y second. The first is matched against the
// five-label posY5 and the second against the three-label posY3, so swapping them would read each
// y on the other's labels.
void chuteInferenceEngine(double posicaogoleiro, double posicaojogador, double *posicaochute) {
  const FuzzyNumber in1 = createCrispNumber(posicaogoleiro);
  const FuzzyNumber in2 = createCrispNumber(posicaojogador);
  FuzzyNumber out;
  RL_chute(in1, in2, &out);
  storeOutput(out, posicaochute);
}

// Shot rating with angGol in degrees, using the same wrap, evaluate and store steps as the pass
// engine.
void decisaochuteInferenceEngine(double angGol, double distancia, double qtdadversarios,
                                 double *possibilidade) {
  const FuzzyNumber in1 = createCrispNumber(angGol);
  const FuzzyNumber in2 = createCrispNumber(distancia);
  const FuzzyNumber in3 = createCrispNumber(qtdadversarios);
  FuzzyNumber out;
  RL_decisaochute(in1, in2, in3, &out);
  storeOutput(out, possibilidade);
}

}  // namespace fuzzy
