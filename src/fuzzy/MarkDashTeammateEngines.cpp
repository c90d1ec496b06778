/*
 * Turns crisp game measurements into crisp decisions through five table-driven rule bases. Each
 * engine function wraps its doubles as crisp fuzzy numbers and passes their addresses, in the rule
 * base's declared input order, to an RL_ wrapper. The wrapper calls evaluate on a rule base built
 * once as a function-local static on first use, and storeOutput then writes the result through the
 * caller's pointer. The dash-power engine chains two rule bases: the situation's output becomes an
 * input of the power rules. Type factories return a fresh LinguisticType by value on each call,
 * and one type may serve several variables.
 */
#include "fuzzy/MarkDashTeammateEngines.h"

// Each rule base below is its table: the inputs with their linguistic types, the output, and the
// rules in evaluation order with their weights. RuleBase evaluates them all the same way.

namespace fuzzy {

namespace {

// Linguistic types: universe and labels in their listed order.
// clang-format off
LinguisticType tipodistagentopont() {
  // Neighbouring labels cross at 0.5: at 9.375, perto is (11.25 - 9.375) / 3.75 = 0.5 and media is
  // (9.375 - 7.5) / 3.75 = 0.5. The outer supports reach past 0 and 30, so both ends of the
  // universe sit on a plateau at 1.
  return {"tipodistagentopont", 0, 30, {
      Trapezoid("perto", -3.75, 0, 7.5, 11.25),
      Trapezoid("media", 7.5, 11.25, 18.75, 22.5),
      Trapezoid("longe", 18.75, 22.5, 30, 33.75),
  }};
}

LinguisticType tipocomproxopont() {
  return {"tipocomproxopont", 0, 1, {
      Singleton("naotamarcado", 0),
      Singleton("tamarcado", 1),
  }};
}

// At 15, muitoperto is (19.636364 - 15) / 9.545455 ≈ 0.486 and perto is (15 - 12.090909) /
// 6.545455 ≈ 0.444. At 105 only longe is 1, its support running past the universe to 114.545455.
LinguisticType tipodistbolaopon() {
  return {"tipodistbolaopon", 0, 105, {
      Trapezoid("muitoperto", -9.545455, 0, 10.090909, 19.636364),
      Trapezoid("perto", 12.090909, 18.636364, 37.727273, 47.272727),
      Trapezoid("medio", 36.727273, 47.272727, 66.363636, 75.909091),
      Trapezoid("longe", 70.363636, 85.909091, 105, 114.545455),
  }};
}

// Output type of RL_decisaomarcacao. The plateau middles that MF_xfl_trapezoid_center gives are
// 1.25, 5 and 8.75.
LinguisticType tipopossibrecpasse() {
  return {"tipopossibrecpasse", 0, 10, {
      Trapezoid("pequena", -1.25, 0, 2.5, 3.75),
      Trapezoid("media", 2.5, 3.75, 6.25, 7.5),
      Trapezoid("alta", 6.25, 7.5, 10, 11.25),
  }};
}

// Shared by RL_decisaoSituacao (distanciaBola) and RL_decisaoPotencia (distBola), which both
// receive the same crisp distance. At 25, bolaPerto is (30.125 - 25) / 8.375 ≈ 0.612 and bolaMedio
// is (25 - 21.75) / 8.375 ≈ 0.388.
LinguisticType tipoDistanciaBola() {
  return {"tipoDistanciaBola", 0, 105, {
      Trapezoid("bolaPerto", -8.375, 0, 21.75, 30.125),
      Trapezoid("bolaMedio", 21.75, 30.125, 36.875, 45.25),
      Trapezoid("bolaLonge", 36.875, 45.25, 67, 70.375),
      Trapezoid("bolaMuitoLonge", 67, 70.375, 105, 114.55),
  }};
}

// The nearby-opponent flag is read exactly: 0 fires naoExiste, 1 fires existe, and anything else
// fires neither.
LinguisticType tipoAdversarioProximo() {
  return {"tipoAdversarioProximo", 0, 1, {
      Singleton("naoExiste", 0),
      Singleton("existe", 1),
  }};
}

// Same exact 0-or-1 reading as the opponent flag, here for the important-zone input.
LinguisticType tipoZonaImportante() {
  return {"tipoZonaImportante", 0, 1, {
      Singleton("falso", 0),
      Singleton("verdadeiro", 1),
  }};
}

// Output of RL_decisaoSituacao and input of RL_decisaoPotencia. A situation of 5 lies on the
// situacaoNormal plateau (4.75 to 7.75) with degree 1 and gives 0 to the other two labels. Power
// rules 1 and 2 then give 0.
LinguisticType tipoSituacao() {
  return {"tipoSituacao", 0, 10, {
      Trapezoid("situacaoSegura", -1.25, 0, 3.5, 4.75),
      Trapezoid("situacaoNormal", 3.5, 4.75, 7.75, 9),
      Trapezoid("situacaoCritica", 7.75, 9, 10, 11.25),
  }};
}

// staminaBaixa falls from 1 at 900 to 0 at 1200, and staminaMedia only starts rising at 1200. A
// stamina of exactly 1200 therefore has degree 0 in every label. At 1050, staminaBaixa is 0.5 and
// staminaMedia is 0.
LinguisticType tipoStamina() {
  return {"tipoStamina", 0, 4000, {
      Trapezoid("staminaBaixa", -500, 0, 900, 1200),
      Trapezoid("staminaMedia", 1200, 1500, 2500, 3000),
      Trapezoid("staminaAlta", 2500, 3000, 4000, 4500),
  }};
}

// Universe 0.6 to 1. At 0.725, esforcoBaixo is (0.75 - 0.725) / 0.05 = 0.5 and esforcoMedio is
// 0.5.
LinguisticType tipoEsforco() {
  return {"tipoEsforco", 0.6, 1, {
      Trapezoid("esforcoBaixo", 0.55, 0.6, 0.7, 0.75),
      Trapezoid("esforcoMedio", 0.7, 0.75, 0.85, 0.9),
      Trapezoid("esforcoAlto", 0.85, 0.9, 1, 1.05),
  }};
}

// Output of RL_decisaoPotencia. potMtoAlta's plateau runs from 85.72 to 114. Rules 1 and 12
// conclude potMtoAlta, and rules 2, 3, 4, 14 and 15 conclude potMtoBaixa.
LinguisticType tipoPotencia() {
  return {"tipoPotencia", 0, 120, {
      Trapezoid("potMtoBaixa", -7.15, 0, 14.29, 21.43),
      Trapezoid("potBaixa", 14.29, 21.43, 35.75, 42.86),
      Trapezoid("potMedia", 35.75, 42.86, 57.16, 64.29),
      Trapezoid("potAlta", 57.16, 64.29, 78.57, 85.72),
      Trapezoid("potMtoAlta", 78.57, 85.72, 114, 127.15),
  }};
}

// At 1.5, pouco and medio are both 0.5. From 4 upward only muito is 1, its plateau covering the
// rest of the universe.
LinguisticType qtdopo() {
  return {"qtdopo", 0, 10, {
      Trapezoid("pouco", -0.5, 0, 1, 2),
      Trapezoid("medio", 1, 2, 3, 4),
      Trapezoid("muito", 3, 4, 10, 11),
  }};
}

// At 12.5, perto is (15 - 12.5) / 5 = 0.5 and medio is 0.5. At 27.5, medio and longe meet at 0.5.
LinguisticType distanciaGoleiro() {
  return {"distanciaGoleiro", 0, 40, {
      Trapezoid("perto", -2.5, 0, 10, 15),
      Trapezoid("medio", 10, 15, 25, 30),
      Trapezoid("longe", 25, 30, 40, 45),
  }};
}

// perto is 1 only up to 2 and 0 from 3 on. At 2.5 both labels are 0.5, and every distance from 3
// to 30 is fully longe.
LinguisticType distMaisProx() {
  return {"distMaisProx", 0, 30, {
      Trapezoid("perto", -1, 0, 2, 3),
      Trapezoid("longe", 2, 3, 30, 31),
  }};
}

// Output of the receiver-rating rule base. It uses the same trapezoids as tipopossibrecpasse under
// other names, with plateau middles 1.25, 5 and 8.75.
LinguisticType possibilidade() {
  return {"possibilidade", 0, 10, {
      Trapezoid("possibBaixa", -1.25, 0, 2.5, 3.75),
      Trapezoid("possibMedia", 2.5, 3.75, 6.25, 7.5),
      Trapezoid("possibAlta", 6.25, 7.5, 10, 11.25),
  }};
}

// Used for all four inputs of the circle choice. Inside the universe its labels match qtdopo,
// since pouco's plateau starts at 0 in both; only the left support end differs.
LinguisticType quantidade() {
  return {"quantidade", 0, 10, {
      Trapezoid("pouco", -0.875, 0, 1, 2),
      Trapezoid("medio", 1, 2, 3, 4),
      Trapezoid("muito", 3, 4, 10, 11),
  }};
}

// Output of the circle choice. The two labels mirror each other about 1. With only circulo1 fired
// at degree 1, the centre of area is about 0.51; with only circulo2, about 1.49. With both at
// equal degree the result lies close to 1.
LinguisticType circulo() {
  return {"circulo", 0, 2, {
      Trapezoid("circulo1", -0.4, 0, 0.8, 1.2),
      Trapezoid("circulo2", 0.8, 1.2, 2, 2.4),
  }};
}
// clang-format on

}  // namespace

// Pass-receiver rating (decisaoagentmarkInferenceEngine)
const RuleBase &rulesRL_decisaomarcacao() {
  // clang-format off
  static const RuleBase rb("RL_decisaomarcacao",
    {{"distagetopon", tipodistagentopont()}, {"temcompmarcando", tipocomproxopont()}, {"distbolaopont", tipodistbolaopon()}},
    {"possibrecpasse", tipopossibrecpasse()},
    {
      {And(Is("distagetopon", "perto"), Is("temcompmarcando", "naotamarcado"), Is("distbolaopont", "muitoperto")), "alta", 1},  // 1
      {And(Is("distagetopon", "perto"), Is("temcompmarcando", "tamarcado"), Is("distbolaopont", "muitoperto")), "pequena", 1},  // 2
      {And(Is("distagetopon", "perto"), Is("temcompmarcando", "naotamarcado"), Is("distbolaopont", "perto")), "media", 1},  // 3
      {And(Is("distagetopon", "media"), Is("temcompmarcando", "naotamarcado"), AtMost("distbolaopont", "perto")), "media", 1},  // 4
      {And(Is("distagetopon", "longe"), Is("temcompmarcando", "tamarcado"), AtLeast("distbolaopont", "muitoperto")), "pequena", 1},  // 5
      {And(Is("distagetopon", "media"), Is("temcompmarcando", "tamarcado"), AtLeast("distbolaopont", "muitoperto")), "pequena", 1},  // 6
      {Is("distagetopon", "perto"), "alta", 1},  // 7
      {Is("temcompmarcando", "tamarcado"), "pequena", 0.5},  // 8
      {Is("distagetopon", "longe"), "pequena", 1},  // 9
      {AtLeast("distbolaopont", "medio"), "pequena", 1},  // 10
      {Is("distbolaopont", "perto"), "media", 1},  // 11
      {Is("distbolaopont", "muitoperto"), "alta", 1},  // 12
    });
  // clang-format on
  return rb;
}

// Situation (decisaoPotenciaDashInferenceEngine, first)
const RuleBase &rulesRL_decisaoSituacao() {
  // clang-format off
  static const RuleBase rb("RL_decisaoSituacao",
    {{"distanciaBola", tipoDistanciaBola()}, {"advProximo", tipoAdversarioProximo()}, {"zonaImport", tipoZonaImportante()}},
    {"situacao", tipoSituacao()},
    {
      {And(Is("distanciaBola", "bolaPerto"), Is("advProximo", "naoExiste"), Is("zonaImport", "falso")), "situacaoSegura", 1},  // 1
      {And(Is("distanciaBola", "bolaPerto"), Is("advProximo", "naoExiste"), Is("zonaImport", "verdadeiro")), "situacaoCritica", 1},  // 2
      {And(Is("distanciaBola", "bolaPerto"), Is("advProximo", "existe"), Is("zonaImport", "falso")), "situacaoCritica", 1},  // 3
      {And(Is("distanciaBola", "bolaPerto"), Is("advProximo", "existe"), Is("zonaImport", "verdadeiro")), "situacaoCritica", 1},  // 4
      {And(Is("distanciaBola", "bolaMedio"), Is("advProximo", "naoExiste"), Is("zonaImport", "falso")), "situacaoNormal", 1},  // 5
      {And(Is("distanciaBola", "bolaMedio"), Is("advProximo", "naoExiste"), Is("zonaImport", "verdadeiro")), "situacaoCritica", 1},  // 6
      {And(Is("distanciaBola", "bolaMedio"), Is("advProximo", "existe"), Is("zonaImport", "falso")), "situacaoCritica", 1},  // 7
      {And(Is("distanciaBola", "bolaMedio"), Is("advProximo", "existe"), Is("zonaImport", "verdadeiro")), "situacaoCritica", 1},  // 8
      {And(Is("distanciaBola", "bolaLonge"), Is("advProximo", "naoExiste"), Is("zonaImport", "falso")), "situacaoSegura", 1},  // 9
      {And(Is("distanciaBola", "bolaLonge"), Is("advProximo", "naoExiste"), Is("zonaImport", "verdadeiro")), "situacaoNormal", 1},  // 10
      {And(Is("distanciaBola", "bolaLonge"), Is("advProximo", "existe"), Is("zonaImport", "falso")), "situacaoNormal", 1},  // 11
      {And(Is("distanciaBola", "bolaLonge"), Is("advProximo", "existe"), Is("zonaImport", "verdadeiro")), "situacaoCritica", 1},  // 12
      {And(Is("distanciaBola", "bolaMuitoLonge"), Is("advProximo", "naoExiste"), Is("zonaImport", "falso")), "situacaoSegura", 1},  // 13
      {And(Is("distanciaBola", "bolaMuitoLonge"), Is("advProximo", "naoExiste"), Is("zonaImport", "verdadeiro")), "situacaoSegura", 1},  // 14
      {And(Is("distanciaBola", "bolaMuitoLonge"), Is("advProximo", "existe"), Is("zonaImport", "falso")), "situacaoSegura", 1},  // 15
      {And(Is("distanciaBola", "bolaMuitoLonge"), Is("advProximo", "existe"), Is("zonaImport", "verdadeiro")), "situacaoNormal", 1},  // 16
    });
  // clang-format on
  return rb;
}

// Dash power (decisaoPotenciaDashInferenceEngine, second)
const RuleBase &rulesRL_decisaoPotencia() {
  // clang-format off
  static const RuleBase rb("RL_decisaoPotencia",
    {{"stamina", tipoStamina()}, {"esforco", tipoEsforco()}, {"situacao", tipoSituacao()}, {"distBola", tipoDistanciaBola()}},
    {"potencia", tipoPotencia()},
    {
      {Is("situacao", "situacaoCritica"), "potMtoAlta", 1},  // 1
      {Is("situacao", "situacaoSegura"), "potMtoBaixa", 1},  // 2
      {And(Is("stamina", "staminaBaixa"), Is("esforco", "esforcoBaixo"), Is("situacao", "situacaoNormal")), "potMtoBaixa", 1},  // 3
      {And(Is("stamina", "staminaBaixa"), Is("esforco", "esforcoMedio"), Is("situacao", "situacaoNormal")), "potMtoBaixa", 1},  // 4
      {And(Is("stamina", "staminaBaixa"), Is("esforco", "esforcoAlto"), Is("situacao", "situacaoNormal")), "potBaixa", 1},  // 5
      {And(Is("stamina", "staminaMedia"), Is("esforco", "esforcoBaixo"), Is("situacao", "situacaoNormal")), "potBaixa", 1},  // 6
      {And(Is("stamina", "staminaMedia"), Is("esforco", "esforcoMedio"), Is("situacao", "situacaoNormal")), "potMedia", 1},  // 7
      {And(Is("stamina", "staminaMedia"), Is("esforco", "esforcoAlto"), Is("situacao", "situacaoNormal")), "potMedia", 1},  // 8
      {And(Is("stamina", "staminaAlta"), Is("esforco", "esforcoBaixo"), Is("situacao", "situacaoNormal")), "potBaixa", 1},  // 9
      {And(Is("stamina", "staminaAlta"), Is("esforco", "esforcoMedio"), Is("situacao", "situacaoNormal")), "potMedia", 1},  // 10
      {And(Is("stamina", "staminaAlta"), Is("esforco", "esforcoAlto"), Is("situacao", "situacaoNormal")), "potMedia", 1},  // 11
      {Is("distBola", "bolaPerto"), "potMtoAlta", 1},  // 12
      {Is("distBola", "bolaMedio"), "potBaixa", 1},  // 13
      {Is("distBola", "bolaLonge"), "potMtoBaixa", 1},  // 14
      {Is("distBola", "bolaMuitoLonge"), "potMtoBaixa", 1},  // 15
    });
  // clang-format on
  return rb;
}

// Receiver rating (possibCompInferenceEngine)
const RuleBase &rulesRL_basederegras_possibComp() {
  // clang-format off
  static const RuleBase rb("RL_basederegras",
    {{"qtdopo", qtdopo()}, {"distGoleiro", distanciaGoleiro()}, {"distopoMaisProx", distMaisProx()}},
    {"possibilidade", possibilidade()},
    {
      {And(And(Is("qtdopo", "pouco"), Or(Is("distGoleiro", "perto"), Is("distGoleiro", "medio"))), Is("distopoMaisProx", "longe")), "possibAlta", 1},  // 1
      {And(Is("qtdopo", "medio"), Is("distGoleiro", "medio"), Is("distopoMaisProx", "longe")), "possibMedia", 1},  // 2
      {And(IsNot("qtdopo", "pouco"), IsNot("distGoleiro", "perto"), Is("distopoMaisProx", "perto")), "possibBaixa", 1},  // 3
      {And(IsNot("qtdopo", "muito"), IsNot("distGoleiro", "longe"), Is("distopoMaisProx", "perto")), "possibBaixa", 1},  // 4
      {And(And(Is("qtdopo", "muito"), Or(Is("distGoleiro", "longe"), Is("distGoleiro", "medio"))), Is("distopoMaisProx", "longe")), "possibMedia", 1},  // 5
      {And(Is("qtdopo", "pouco"), Is("distGoleiro", "longe"), Is("distopoMaisProx", "longe")), "possibMedia", 1},  // 6
      {And(Is("qtdopo", "medio"), Is("distGoleiro", "longe"), Is("distopoMaisProx", "longe")), "possibAlta", 1},  // 7
      {And(Is("qtdopo", "muito"), Is("distGoleiro", "perto"), Is("distopoMaisProx", "perto")), "possibBaixa", 1},  // 8
      {And(Is("qtdopo", "muito"), Is("distGoleiro", "perto"), Is("distopoMaisProx", "longe")), "possibBaixa", 1},  // 9
      {And(Is("qtdopo", "pouco"), Is("distGoleiro", "longe"), Is("distopoMaisProx", "perto")), "possibBaixa", 1},  // 10
      {And(Is("qtdopo", "medio"), Is("distGoleiro", "perto"), Is("distopoMaisProx", "longe")), "possibAlta", 1},  // 11
    });
  // clang-format on
  return rb;
}

// Choice of circle (decisaoDeDoisInferenceEngine)
const RuleBase &rulesRL_basederegras_decisaoDeDois() {
  // clang-format off
  static const RuleBase rb("RL_basederegras",
    {{"qtdopo1", quantidade()}, {"qtdopo2", quantidade()}, {"qtdcomp1", quantidade()}, {"qtdcomp2", quantidade()}},
    {"circescolhido", circulo()},
    {
      {And(Is("qtdopo1", "pouco"), Or(Is("qtdcomp1", "medio"), Is("qtdcomp1", "muito"))), "circulo1", 1},  // 1
      {And(Is("qtdopo2", "pouco"), Or(Is("qtdcomp2", "medio"), Is("qtdcomp2", "muito"))), "circulo2", 1},  // 2
      {And(Is("qtdopo1", "pouco"), Is("qtdcomp1", "pouco"), Is("qtdopo2", "muito"), Is("qtdcomp2", "muito")), "circulo1", 1},  // 3
      {And(Is("qtdopo1", "muito"), Is("qtdcomp1", "muito"), Is("qtdopo2", "pouco"), Is("qtdcomp2", "pouco")), "circulo2", 1},  // 4
      {And(Is("qtdopo1", "medio"), Is("qtdcomp1", "muito")), "circulo1", 1},  // 5
      {And(Is("qtdopo2", "medio"), Is("qtdcomp2", "muito")), "circulo2", 1},  // 6
      {And(Or(Is("qtdopo2", "medio"), Is("qtdopo2", "muito")), Is("qtdcomp2", "pouco")), "circulo1", 1},  // 7
      {And(Or(Is("qtdopo1", "medio"), Is("qtdopo1", "muito")), Is("qtdcomp1", "pouco")), "circulo2", 1},  // 8
      {And(Or(Is("qtdopo2", "medio"), Is("qtdopo2", "pouco")), Is("qtdopo1", "muito")), "circulo2", 1},  // 9
      {And(Is("qtdopo1", "pouco"), Is("qtdopo2", "pouco"), Is("qtdcomp1", "pouco")), "circulo2", 1},  // 10
      {And(Is("qtdopo1", "pouco"), Is("qtdopo2", "pouco"), Or(Is("qtdcomp1", "medio"), Is("qtdcomp2", "muito"))), "circulo1", 1},  // 11
      {And(Is("qtdopo1", "pouco"), Is("qtdopo2", "pouco"), Is("qtdcomp2", "pouco")), "circulo2", 1},  // 12
      {And(Is("qtdopo1", "pouco"), Is("qtdopo2", "pouco"), Or(Is("qtdcomp2", "medio"), Is("qtdcomp2", "muito"))), "circulo2", 1},  // 13
      {And(Is("qtdopo1", "pouco"), Is("qtdcomp1", "pouco"), Is("qtdopo2", "medio"), Is("qtdcomp2", "medio")), "circulo1", 1},  // 14
      {And(Is("qtdopo1", "medio"), Is("qtdcomp1", "medio"), Is("qtdopo2", "pouco"), Is("qtdcomp2", "pouco")), "circulo2", 1},  // 15
      {And(Is("qtdopo1", "medio"), Is("qtdcomp1", "medio"), Is("qtdopo2", "muito"), Is("qtdcomp2", "muito")), "circulo1", 1},  // 16
      {And(Is("qtdopo1", "muito"), Is("qtdcomp1", "muito"), Is("qtdopo2", "medio"), Is("qtdcomp2", "medio")), "circulo2", 1},  // 17
    });
  // clang-format on
  return rb;
}

// Input addresses go in the order the rule base declares its inputs: distagetopon,
// temcompmarcando, distbolaopont. Swapping two would compare each value with the other variable's
// labels.
void RL_decisaomarcacao(const FuzzyNumber &distagetopon, const FuzzyNumber &temcompmarcando,
                        const FuzzyNumber &distbolaopont, FuzzyNumber *possibrecpasse) {
  rulesRL_decisaomarcacao().evaluate({&distagetopon, &temcompmarcando, &distbolaopont},
                                     possibrecpasse);
}

void RL_decisaoSituacao(const FuzzyNumber &distanciaBola, const FuzzyNumber &advProximo,
                        const FuzzyNumber &zonaImport, FuzzyNumber *situacao) {
  rulesRL_decisaoSituacao().evaluate({&distanciaBola, &advProximo, &zonaImport}, situacao);
}

// The situacao argument is taken as the third input, after stamina and esforco, matching the power
// rule base's declared order.
void RL_decisaoPotencia(const FuzzyNumber &stamina, const FuzzyNumber &esforco,
                        const FuzzyNumber &situacao, const FuzzyNumber &distBola,
                        FuzzyNumber *potencia) {
  rulesRL_decisaoPotencia().evaluate({&stamina, &esforco, &situacao, &distBola}, potencia);
}

// The two RL_basederegras overloads differ only in arity: three inputs for the receiver rating,
// four for the circle choice. Both rule bases return the same getName().
void RL_basederegras(const FuzzyNumber &qtdopo, const FuzzyNumber &distGoleiro,
                     const FuzzyNumber &distopoMaisProx, FuzzyNumber *possibilidade) {
  rulesRL_basederegras_possibComp().evaluate({&qtdopo, &distGoleiro, &distopoMaisProx},
                                             possibilidade);
}

void RL_basederegras(const FuzzyNumber &qtdopo1, const FuzzyNumber &qtdopo2,
                     const FuzzyNumber &qtdcomp1, const FuzzyNumber &qtdcomp2,
                     FuzzyNumber *circescolhido) {
  rulesRL_basederegras_decisaoDeDois().evaluate({&qtdopo1, &qtdopo2, &qtdcomp1, &qtdcomp2},
                                                circescolhido);
}

// temcompprox feeds the singleton type, so only exactly 0 or 1 fires a label of temcompmarcando.
void decisaoagentmarkInferenceEngine(double distagentopont, double temcompprox,
                                     double distbolaopont, double *possibrecpasse) {
  const FuzzyNumber in1 = createCrispNumber(distagentopont);
  const FuzzyNumber in2 = createCrispNumber(temcompprox);
  const FuzzyNumber in3 = createCrispNumber(distbolaopont);
  FuzzyNumber out;
  RL_decisaomarcacao(in1, in2, in3, &out);
  storeOutput(out, possibrecpasse);
}

// The parameter order differs from both rule bases. distBola, advProximo and zonaImport feed the
// situation rules; stamina, esforco, the situation and distBola again feed the power rules.
void decisaoPotenciaDashInferenceEngine(double staminaJogador, double esforcoJogador,
                                        double distBola, double advProximo, double zonaImport,
                                        double *potenciaDash) {
  const FuzzyNumber stamina = createCrispNumber(staminaJogador);
  const FuzzyNumber esforco = createCrispNumber(esforcoJogador);
  const FuzzyNumber bola = createCrispNumber(distBola);
  const FuzzyNumber adv = createCrispNumber(advProximo);
  const FuzzyNumber zona = createCrispNumber(zonaImport);
  // The situation comes back crisp and is compared like any other input.
  FuzzyNumber situacao, potencia;
  // Must run first, because situacao is an input of the power rules. Read unfilled, a default
  // FuzzyNumber has crispvalue 0, which is fully situacaoSegura.
  RL_decisaoSituacao(bola, adv, zona, &situacao);
  // bola is passed again, so the same distance is judged by tipoDistanciaBola in both rule bases.
  RL_decisaoPotencia(stamina, esforco, situacao, bola, &potencia);
  storeOutput(potencia, potenciaDash);
}

// qdtopo, distGoleiro and distMaisProx go to qtdopo, distGoleiro and distopoMaisProx, in that
// order.
void possibCompInferenceEngine(double qdtopo, double distGoleiro, double distMaisProx,
                               double *possibilidade) {
  const FuzzyNumber in1 = createCrispNumber(qdtopo);
  const FuzzyNumber in2 = createCrispNumber(distGoleiro);
  const FuzzyNumber in3 = createCrispNumber(distMaisProx);
  FuzzyNumber out;
  RL_basederegras(in1, in2, in3, &out);
  storeOutput(out, possibilidade);
}

// The argument order opo1, opo2, comp1, comp2 is the declared input order of the circle rule base.
// A result below 1 lies nearer circulo1's centre of area, a result above 1 nearer circulo2's.
void decisaoDeDoisInferenceEngine(double qtdopo1, double qtdopo2, double qtdcomp1, double qtdcomp2,
                                  double *circescolhido) {
  const FuzzyNumber in1 = createCrispNumber(qtdopo1);
  const FuzzyNumber in2 = createCrispNumber(qtdopo2);
  const FuzzyNumber in3 = createCrispNumber(qtdcomp1);
  const FuzzyNumber in4 = createCrispNumber(qtdcomp2);
  FuzzyNumber out;
  RL_basederegras(in1, in2, in3, in4, &out);
  storeOutput(out, circescolhido);
}

}  // namespace fuzzy
