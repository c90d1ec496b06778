/*
 * Computes positioning targets by fuzzy inference: a striker's lateral and depth position, a
 * defensive midfielder's depth and lateral position, and a choice between marking and taking
 * position. The anonymous functions build the linguistic types. Each rulesRL_* function builds its
 * RuleBase once, as a function-local static, and the RL_* wrappers pass fuzzy inputs to it. The
 * three *InferenceEngine functions wrap their doubles as crisp FuzzyNumbers, run one or two
 * wrappers and write the results through storeOutput. The two-output engines run two separate rule
 * bases, and nothing is kept between calls.
 */
#include "fuzzy/PositioningEngines.h"

// Each rule base below is its table: the inputs with their linguistic types, the output, and the
// rules in evaluation order with their weights. RuleBase evaluates them all the same way.

namespace fuzzy {

namespace {

// Linguistic types: universe and labels in their listed order.
// clang-format off
LinguisticType eixoY() {
  // Lateral field coordinate on -34 to 34, used for both inputs and the output of RL_posicaoY. The
  // outer labels reach 68 / 8 = 8.5 past each end (±42.5), and centro keeps a flat top from -8.5
  // to 8.5.
  return {"eixoY", -34, 34, {
      Trapezoid("esquerda", -42.5, -34, -17, -8.5),
      Trapezoid("centro", -17, -8.5, 8.5, 17),
      Trapezoid("direita", 8.5, 17, 34, 42.5),
  }};
}

// Depth on 0 to 53, shared by all three inputs and the output of RL_PosicaoX. The margin is 53 / 8
// = 6.625. longe sits at the low end of the numbers and perto at the high end.
LinguisticType eixoX2() {
  return {"eixoX2", 0, 53, {
      Trapezoid("longe", -6.625, 0, 13.25, 19.875),
      Trapezoid("medio", 13.25, 19.875, 33.125, 39.75),
      Trapezoid("perto", 33.125, 39.75, 53, 59.625),
  }};
}

// Depth for the defensive-midfielder tables, on -30 to 15. intermediario has its flat top from -6
// to 9, and avancado's last number reaches 61.
LinguisticType T_eixoX() {
  return {"T_eixoX", -30, 15, {
      Trapezoid("recuado", -40, -30, -10, -6),
      Trapezoid("intermediario", -10, -6, 9, 13),
      Trapezoid("avancado", 9, 13, 15, 61),
  }};
}

// Lateral coordinate for RL_RB_eixoY, in three labels. centro has its flat top from -15 to 15 and
// its slopes reach out to ±20, where muito_esq's slope spans -20 to -10 and muito_dir's spans 10
// to 20.
LinguisticType T_eixoY() {
  return {"T_eixoY", -34, 34, {
      Trapezoid("muito_esq", -35, -34, -20, -10),
      Trapezoid("centro", -20, -15, 15, 20),
      Trapezoid("muito_dir", 10, 20, 34, 35),
  }};
}

// Ball-to-goal distance on 0 to 105 in four labels. Every number is a whole multiple of 105 / 11 ≈
// 9.545455; for example, 19.090909 is 2 steps and 28.636364 is 3. Each label's flat top is 2 steps
// wide and each slope 1 step.
LinguisticType tipodistbolagol() {
  return {"tipodistbolagol", 0, 105, {
      Trapezoid("muitoperto", -9.545455, 0, 19.090909, 28.636364),
      Trapezoid("perto", 19.090909, 28.636364, 47.727273, 57.272727),
      Trapezoid("medio", 47.727273, 57.272727, 76.363636, 85.909091),
      Trapezoid("longe", 76.363636, 85.909091, 105, 114.545455),
  }};
}

// Opponent count on 0 to 11. muitopouco keeps its flat top only from 0 to 1, while pouco rises
// from 1 to 3.125 and muito from 5 to 8.25.
LinguisticType tiponradvergrandearea() {
  return {"tiponradvergrandearea", 0, 11, {
      Trapezoid("muitopouco", -1.375, 0, 1, 2.125),
      Trapezoid("pouco", 1, 3.125, 4.875, 6.25),
      Trapezoid("muito", 5, 8.25, 11, 12.375),
  }};
}

// Team-mate count with the same label names as the opponent count but different numbers. A count
// of 4 lies on pouco's flat top for opponents, but on the slopes of both muitopouco and pouco for
// team-mates.
LinguisticType tiponrcompgrandearea() {
  return {"tiponrcompgrandearea", 0, 11, {
      Trapezoid("muitopouco", -1.375, 0, 1, 4.125),
      Trapezoid("pouco", 1, 4.125, 6.875, 8.25),
      Trapezoid("muito", 6.875, 8.25, 11, 12.375),
  }};
}

// Possession as two single points on a 0 to 1 universe, adversario at 0 and nossa at 1. The
// possession tests in RL_decisaopm match only against these two points.
LinguisticType tipopossedebola() {
  return {"tipopossedebola", 0, 1, {
      Singleton("adversario", 0),
      Singleton("nossa", 1),
  }};
}

// Distance to the strategic position on 1 to 30. perto and media overlap from 6.25 to 8.875, and
// media and longe from 15.125 to 17.75.
LinguisticType tipodsitposestrg() {
  return {"tipodsitposestrg", 1, 30, {
      Trapezoid("perto", -2.625, 1, 5.25, 8.875),
      Trapezoid("media", 6.25, 8.875, 15.125, 17.75),
      Trapezoid("longe", 15.125, 22.75, 30, 33.625),
  }};
}

// Agent-to-ball distance on 0 to 105. perto's flat top runs only from 0 to 6.25, and media starts
// at 12.25, so between 6.25 and 12.25 only perto's slope applies.
LinguisticType tipodsitagentbola() {
  return {"tipodsitagentbola", 0, 105, {
      Trapezoid("perto", -13.125, 0, 6.25, 19.375),
      Trapezoid("media", 12.25, 21.375, 45.625, 58.75),
      Trapezoid("longe", 55.625, 78.75, 105, 118.125),
  }};
}

// Output on 1 to 10. marcar spans the low end up to 5.7 and posicionar the high end from 4.6, so a
// low crisp result leans to marking and a high one to positioning.
LinguisticType tipodecisaopm() {
  return {"tipodecisaopm", 1, 10, {
      Trapezoid("marcar", -0.8, 1, 4.6, 5.7),
      Trapezoid("posicionar", 4.6, 6.4, 10, 11.8),
  }};
}
// clang-format on

}  // namespace

// Striker lateral position (posicionamentoInferenceEngine, first)
const RuleBase &rulesRL_posicaoY() {
  // clang-format off
  static const RuleBase rb("RL_posicaoY",
    {{"posBolaY", eixoY()}, {"posAtY", eixoY()}},
    {"posicaoY", eixoY()},
    {
      {And(Is("posBolaY", "esquerda"), Is("posAtY", "esquerda")), "esquerda", 1},  // 1
      {And(Is("posBolaY", "esquerda"), Is("posAtY", "centro")), "centro", 0.7},  // 2
      {And(Is("posBolaY", "esquerda"), Is("posAtY", "centro")), "esquerda", 1},  // 3
      {And(Is("posBolaY", "esquerda"), Is("posAtY", "direita")), "direita", 0.7},  // 4
      {And(Is("posBolaY", "esquerda"), Is("posAtY", "direita")), "centro", 1},  // 5
      {And(Is("posBolaY", "centro"), Is("posAtY", "esquerda")), "esquerda", 0.7},  // 6
      {And(Is("posBolaY", "centro"), Is("posAtY", "esquerda")), "centro", 1},  // 7
      {And(Is("posBolaY", "centro"), Is("posAtY", "centro")), "centro", 1},  // 8
      {And(Is("posBolaY", "centro"), Is("posAtY", "direita")), "direita", 0.7},  // 9
      {And(Is("posBolaY", "centro"), Is("posAtY", "direita")), "centro", 1},  // 10
      {And(Is("posBolaY", "direita"), Is("posAtY", "esquerda")), "esquerda", 0.7},  // 11
      {And(Is("posBolaY", "direita"), Is("posAtY", "esquerda")), "centro", 1},  // 12
      {And(Is("posBolaY", "direita"), Is("posAtY", "centro")), "centro", 0.7},  // 13
      {And(Is("posBolaY", "direita"), Is("posAtY", "centro")), "direita", 1},  // 14
      {And(Is("posBolaY", "direita"), Is("posAtY", "direita")), "direita", 1},  // 15
    });
  // clang-format on
  return rb;
}

// Striker depth (posicionamentoInferenceEngine, second)
const RuleBase &rulesRL_PosicaoX() {
  // clang-format off
  static const RuleBase rb("RL_PosicaoX",
    {{"posBolaX", eixoX2()}, {"impX", eixoX2()}, {"posAtX", eixoX2()}},
    {"posX", eixoX2()},
    {
      {And(Is("posBolaX", "longe"), Is("impX", "longe"), Is("posAtX", "longe")), "longe", 1},  // 1
      {And(Is("posBolaX", "longe"), Is("impX", "longe"), Is("posAtX", "medio")), "longe", 1},  // 2
      {And(Is("posBolaX", "longe"), Is("impX", "longe"), Is("posAtX", "perto")), "medio", 1},  // 3
      {And(Is("posBolaX", "longe"), Is("impX", "medio"), Is("posAtX", "longe")), "longe", 1},  // 4
      {And(Is("posBolaX", "longe"), Is("impX", "medio"), Is("posAtX", "medio")), "longe", 1},  // 5
      {And(Is("posBolaX", "longe"), Is("impX", "medio"), Is("posAtX", "perto")), "medio", 1},  // 6
      {And(Is("posBolaX", "longe"), Is("impX", "perto"), Is("posAtX", "longe")), "longe", 1},  // 7
      {And(Is("posBolaX", "longe"), Is("impX", "perto"), Is("posAtX", "medio")), "longe", 1},  // 8
      {And(Is("posBolaX", "longe"), Is("impX", "perto"), Is("posAtX", "perto")), "perto", 1},  // 9
      {And(Is("posBolaX", "medio"), Is("impX", "longe"), Is("posAtX", "longe")), "longe", 1},  // 10
      {And(Is("posBolaX", "medio"), Is("impX", "longe"), Is("posAtX", "medio")), "medio", 1},  // 11
      {And(Is("posBolaX", "medio"), Is("impX", "longe"), Is("posAtX", "perto")), "medio", 1},  // 12
      {And(Is("posBolaX", "medio"), Is("impX", "medio"), Is("posAtX", "longe")), "medio", 1},  // 13
      {And(Is("posBolaX", "medio"), Is("impX", "medio"), Is("posAtX", "medio")), "medio", 1},  // 14
      {And(Is("posBolaX", "medio"), Is("impX", "medio"), Is("posAtX", "perto")), "medio", 1},  // 15
      {And(Is("posBolaX", "medio"), Is("impX", "perto"), Is("posAtX", "longe")), "medio", 1},  // 16
      {And(Is("posBolaX", "medio"), Is("impX", "perto"), Is("posAtX", "medio")), "medio", 1},  // 17
      {And(Is("posBolaX", "medio"), Is("impX", "perto"), Is("posAtX", "perto")), "medio", 1},  // 18
      {And(Is("posBolaX", "perto"), Is("impX", "longe"), Is("posAtX", "longe")), "longe", 1},  // 19
      {And(Is("posBolaX", "perto"), Is("impX", "longe"), Is("posAtX", "medio")), "longe", 1},  // 20
      {And(Is("posBolaX", "perto"), Is("impX", "longe"), Is("posAtX", "perto")), "perto", 1},  // 21
      {And(Is("posBolaX", "perto"), Is("impX", "medio"), Is("posAtX", "longe")), "medio", 1},  // 22
      {And(Is("posBolaX", "perto"), Is("impX", "medio"), Is("posAtX", "medio")), "perto", 1},  // 23
      {And(Is("posBolaX", "perto"), Is("impX", "medio"), Is("posAtX", "perto")), "perto", 1},  // 24
      {And(Is("posBolaX", "perto"), Is("impX", "perto"), Is("posAtX", "longe")), "medio", 1},  // 25
      {And(Is("posBolaX", "perto"), Is("impX", "perto"), Is("posAtX", "medio")), "perto", 1},  // 26
      {And(Is("posBolaX", "perto"), Is("impX", "perto"), Is("posAtX", "perto")), "perto", 1},  // 27
      {And(Is("posBolaX", "longe"), Is("impX", "medio"), Is("posAtX", "longe")), "medio", 0.7},  // 28
      {And(Is("posBolaX", "longe"), Is("impX", "medio"), Is("posAtX", "medio")), "medio", 0.7},  // 29
      {And(Is("posBolaX", "longe"), Is("impX", "perto"), Is("posAtX", "longe")), "medio", 0.7},  // 30
      {And(Is("posBolaX", "longe"), Is("impX", "perto"), Is("posAtX", "longe")), "perto", 0.4},  // 31
      {And(Is("posBolaX", "longe"), Is("impX", "perto"), Is("posAtX", "medio")), "perto", 1},  // 32
      {And(Is("posBolaX", "longe"), Is("impX", "perto"), Is("posAtX", "medio")), "medio", 0.4},  // 33
      {And(Is("posBolaX", "longe"), Is("impX", "perto"), Is("posAtX", "perto")), "medio", 1},  // 34
      {And(Is("posBolaX", "medio"), Is("impX", "longe"), Is("posAtX", "longe")), "medio", 1},  // 35
      {And(Is("posBolaX", "medio"), Is("impX", "longe"), Is("posAtX", "medio")), "longe", 0.4},  // 36
      {And(Is("posBolaX", "medio"), Is("impX", "perto"), Is("posAtX", "medio")), "perto", 0.7},  // 37
      {And(Is("posBolaX", "medio"), Is("impX", "perto"), Is("posAtX", "perto")), "perto", 0.7},  // 38
      {And(Is("posBolaX", "perto"), Is("impX", "longe"), Is("posAtX", "longe")), "medio", 1},  // 39
      {And(Is("posBolaX", "perto"), Is("impX", "longe"), Is("posAtX", "medio")), "perto", 1},  // 40
      {And(Is("posBolaX", "perto"), Is("impX", "longe"), Is("posAtX", "perto")), "medio", 0.7},  // 41
      {And(Is("posBolaX", "perto"), Is("impX", "medio"), Is("posAtX", "medio")), "medio", 0.7},  // 42
      {And(Is("posBolaX", "perto"), Is("impX", "medio"), Is("posAtX", "perto")), "medio", 1},  // 43
    });
  // clang-format on
  return rb;
}

// Defensive-midfielder depth (posicionamentoMeiaDefensivoInferenceEngine, first)
const RuleBase &rulesRL_RB_eixoX() {
  // clang-format off
  static const RuleBase rb("RL_RB_eixoX",
    {{"posicaoXBola", T_eixoX()}, {"posicaoXJogador", T_eixoX()}},
    {"n_posicaoXJogador", T_eixoX()},
    {
      {And(Is("posicaoXBola", "recuado"), Is("posicaoXJogador", "recuado")), "recuado", 1},  // 1
      {And(Is("posicaoXBola", "recuado"), Is("posicaoXJogador", "intermediario")), "recuado", 1},  // 2
      {And(Is("posicaoXBola", "recuado"), Is("posicaoXJogador", "avancado")), "intermediario", 1},  // 3
      {And(Is("posicaoXBola", "intermediario"), Is("posicaoXJogador", "recuado")), "intermediario", 1},  // 4
      {And(Is("posicaoXBola", "intermediario"), Is("posicaoXJogador", "intermediario")), "intermediario", 1},  // 5
      {And(Is("posicaoXBola", "intermediario"), Is("posicaoXJogador", "avancado")), "intermediario", 1},  // 6
      {And(Is("posicaoXBola", "avancado"), Is("posicaoXJogador", "recuado")), "intermediario", 1},  // 7
      {And(Is("posicaoXBola", "avancado"), Is("posicaoXJogador", "intermediario")), "avancado", 1},  // 8
      {And(Is("posicaoXBola", "avancado"), Is("posicaoXJogador", "avancado")), "avancado", 0.4},  // 9
    });
  // clang-format on
  return rb;
}

// Defensive-midfielder lateral position (posicionamentoMeiaDefensivoInferenceEngine, second)
const RuleBase &rulesRL_RB_eixoY() {
  // clang-format off
  static const RuleBase rb("RL_RB_eixoY",
    {{"posicaoXBola", T_eixoX()}, {"posicaoYBola", T_eixoY()}, {"posicaoYJogador", T_eixoY()}},
    {"n_posicaoYJogador", T_eixoY()},
    {
      {And(IsNot("posicaoXBola", "avancado"), Is("posicaoYBola", "muito_esq"), Is("posicaoYJogador", "muito_esq")), "muito_esq", 1},  // 1
      {And(IsNot("posicaoXBola", "avancado"), Is("posicaoYBola", "muito_esq"), Is("posicaoYJogador", "centro")), "muito_esq", 1},  // 2
      {And(IsNot("posicaoXBola", "avancado"), Is("posicaoYBola", "muito_esq"), Is("posicaoYJogador", "muito_dir")), "centro", 1},  // 3
      {And(IsNot("posicaoXBola", "avancado"), Is("posicaoYBola", "centro"), Is("posicaoYJogador", "muito_esq")), "centro", 1},  // 4
      {And(IsNot("posicaoXBola", "avancado"), Is("posicaoYBola", "centro"), Is("posicaoYJogador", "centro")), "centro", 1},  // 5
      {And(IsNot("posicaoXBola", "avancado"), Is("posicaoYBola", "centro"), Is("posicaoYJogador", "muito_dir")), "centro", 1},  // 6
      {And(IsNot("posicaoXBola", "avancado"), Is("posicaoYBola", "muito_dir"), Is("posicaoYJogador", "muito_esq")), "centro", 1},  // 7
      {And(IsNot("posicaoXBola", "avancado"), Is("posicaoYBola", "muito_dir"), Is("posicaoYJogador", "centro")), "muito_dir", 1},  // 8
      {And(IsNot("posicaoXBola", "avancado"), Is("posicaoYBola", "muito_dir"), Is("posicaoYJogador", "muito_dir")), "muito_dir", 1},  // 9
      {Is("posicaoYJogador", "muito_esq"), "centro", 0.2},  // 10
      {Is("posicaoYJogador", "muito_dir"), "centro", 0.2},  // 11
      {Is("posicaoXBola", "avancado"), "centro", 1},  // 12
    });
  // clang-format on
  return rb;
}

// Mark or position (posicionarInferenceEngine)
const RuleBase &rulesRL_decisaopm() {
  // clang-format off
  static const RuleBase rb("RL_decisaopm",
    {{"distbolagol", tipodistbolagol()}, {"nradver", tiponradvergrandearea()}, {"nrcomp", tiponrcompgrandearea()}, {"possedebola", tipopossedebola()}, {"distposestrateg", tipodsitposestrg()}, {"distagentbola", tipodsitagentbola()}},
    {"decisaoposmar", tipodecisaopm()},
    {
      {And(AtMost("distbolagol", "perto"), Is("possedebola", "adversario"), Is("distposestrateg", "perto")), "marcar", 1},  // 1
      {And(Is("possedebola", "adversario"), AtLeast("nradver", "muitopouco")), "marcar", 0.5},  // 2
      {And(AtMost("distbolagol", "perto"), AtMost("nrcomp", "pouco"), Is("possedebola", "nossa"), AtMost("distposestrateg", "media")), "posicionar", 1},  // 3
      {Is("possedebola", "nossa"), "posicionar", 0.5},  // 4
      {And(Is("distbolagol", "perto"), Is("possedebola", "adversario"), AtLeast("distposestrateg", "media")), "posicionar", 1},  // 5
      {And(AtLeast("distbolagol", "medio"), Is("possedebola", "adversario"), Is("distposestrateg", "perto")), "marcar", 1},  // 6
      {And(AtLeast("distbolagol", "medio"), Is("possedebola", "nossa"), AtMost("distposestrateg", "media")), "marcar", 1},  // 7
      {And(AtLeast("distbolagol", "medio"), Is("possedebola", "nossa"), Is("distposestrateg", "longe")), "posicionar", 1},  // 8
      {And(Is("possedebola", "adversario"), AtMost("nradver", "muitopouco"), AtLeast("distposestrateg", "media"), AtLeast("distagentbola", "media")), "posicionar", 1},  // 9
      {And(Is("possedebola", "adversario"), AtLeast("nradver", "muitopouco"), AtMost("distposestrateg", "media"), Is("distagentbola", "perto")), "marcar", 1},  // 10
      {And(Is("possedebola", "adversario"), Below("nradver", "muitopouco")), "posicionar", 1},  // 11
      {And(Is("distbolagol", "muitoperto"), Is("possedebola", "nossa"), AtLeast("nrcomp", "muitopouco"), Is("distagentbola", "perto")), "posicionar", 1},  // 12
      {And(Is("distagentbola", "perto"), Is("nradver", "muitopouco"), Is("nrcomp", "muitopouco")), "posicionar", 0.5},  // 13
      {AtLeast("distposestrateg", "media"), "posicionar", 0.8},  // 14
      {Is("distposestrateg", "perto"), "marcar", 0.5},  // 15
      {Is("distagentbola", "perto"), "marcar", 0.5},  // 16
      {AtMost("nradver", "muitopouco"), "posicionar", 1},  // 17
    });
  // clang-format on
  return rb;
}

// All nine ball/attacker label pairs appear in the rule table. Where the two labels agree, a
// single rule keeps that label at weight 1. Where they differ, two rules fire from the same
// antecedent, one at 1 and one at 0.7. For example, ball esquerda with attacker direita gives
// centro at 1 and direita at 0.7.
void RL_posicaoY(const FuzzyNumber &posBolaY, const FuzzyNumber &posAtY, FuzzyNumber *posicaoY) {
  rulesRL_posicaoY().evaluate({&posBolaY, &posAtY}, posicaoY);
}

// Rules 1 to 27 give each of the 27 ball/impX/attacker combinations one label at weight 1, and
// rules 28 to 43 add further consequents to fourteen of those combinations. For ball longe, impX
// perto and attacker longe, three rules fire equally: longe at 1 (rule 7), medio at 0.7 and perto
// at 0.4.
void RL_PosicaoX(const FuzzyNumber &posBolaX, const FuzzyNumber &impX, const FuzzyNumber &posAtX,
                 FuzzyNumber *posX) {
  rulesRL_PosicaoX().evaluate({&posBolaX, &impX, &posAtX}, posX);
}

// All nine pairs appear, each at weight 1 except ball avancado with player avancado, which keeps
// avancado at only 0.4. A ball in intermediario gives intermediario whatever the player's depth.
void RL_RB_eixoX(const FuzzyNumber &posicaoXBola, const FuzzyNumber &posicaoXJogador,
                 FuzzyNumber *n_posicaoXJogador) {
  rulesRL_RB_eixoX().evaluate({&posicaoXBola, &posicaoXJogador}, n_posicaoXJogador);
}

// Rules 1 to 9 cover the nine ball-y/player-y pairs, and each also tests IsNot on the ball's x
// being avancado. Rule 12 sends the output to centro at weight 1 from the ball's x alone, so the
// lateral result also depends on depth. Rules 10 and 11 add a weak 0.2 pull toward centro whenever
// the player is on either wing.
void RL_RB_eixoY(const FuzzyNumber &posicaoXBola, const FuzzyNumber &posicaoYBola,
                 const FuzzyNumber &posicaoYJogador, FuzzyNumber *n_posicaoYJogador) {
  rulesRL_RB_eixoY().evaluate({&posicaoXBola, &posicaoYBola, &posicaoYJogador}, n_posicaoYJogador);
}

// The conditions mix Is with AtMost, AtLeast and Below, and rules 14 to 17 each test one input
// alone. Rules can pull opposite ways at once: with possession nossa, rule 4 gives posicionar at
// 0.5, while rule 7 gives marcar at 1 when the ball is at least medio from the goal and the
// strategic point is at most media away.
void RL_decisaopm(const FuzzyNumber &distbolagol, const FuzzyNumber &nradver,
                  const FuzzyNumber &nrcomp, const FuzzyNumber &possedebola,
                  const FuzzyNumber &distposestrateg, const FuzzyNumber &distagentbola,
                  FuzzyNumber *decisaoposmar) {
  // The six pointers follow the table's input order. Possession is fourth, so shifting any pointer
  // would match the 0/1 value against a distance or count type.
  rulesRL_decisaopm().evaluate(
      {&distbolagol, &nradver, &nrcomp, &possedebola, &distposestrateg, &distagentbola},
      decisaoposmar);
}

// Striker targets: the two rule bases share no inputs. The lateral result comes from the two y
// values, and depth from ball x, the offside value and attacker x. The parameter order (y, y,
// offside, x, x) differs from RL_PosicaoX's order (ball x, offside, attacker x).
void posicionamentoInferenceEngine(double posBolaY, double posAtacanteY, double impedimento,
                                   double posBolaX, double posAtacanteX, double *posicaoY,
                                   double *posicaoX) {
  // Each value is wrapped once, with no clamping to the -34 to 34 or 0 to 53 universes.
  const FuzzyNumber bolaY = createCrispNumber(posBolaY);
  const FuzzyNumber atacanteY = createCrispNumber(posAtacanteY);
  const FuzzyNumber imp = createCrispNumber(impedimento);
  const FuzzyNumber bolaX = createCrispNumber(posBolaX);
  const FuzzyNumber atacanteX = createCrispNumber(posAtacanteX);
  FuzzyNumber outY, outX;
  RL_posicaoY(bolaY, atacanteY, &outY);
  RL_PosicaoX(bolaX, imp, atacanteX, &outX);
  storeOutput(outY, posicaoY);
  storeOutput(outX, posicaoX);
}

// Defensive-midfielder targets, with parameters in the order ball x, player x, ball y, player y.
// Ball x feeds both tables: with player x for depth, and with the two y values for the lateral
// result, whose IsNot conditions and rule 12 read the ball's depth.
void posicionamentoMeiaDefensivoInferenceEngine(double IV_posXBola, double IV_posXJogador,
                                                double IV_posYBola, double IV_posYJogador,
                                                double *OV_posXJogdador, double *OV_posYJogador) {
  const FuzzyNumber xBola = createCrispNumber(IV_posXBola);
  const FuzzyNumber xJogador = createCrispNumber(IV_posXJogador);
  const FuzzyNumber yBola = createCrispNumber(IV_posYBola);
  const FuzzyNumber yJogador = createCrispNumber(IV_posYJogador);
  FuzzyNumber outX, outY;
  RL_RB_eixoX(xBola, xJogador, &outX);
  RL_RB_eixoY(xBola, yBola, yJogador, &outY);
  storeOutput(outX, OV_posXJogdador);
  storeOutput(outY, OV_posYJogador);
}

// Mark-or-position score from six doubles. possedabola is matched against the points 0 and 1, and
// the other inputs are counts or distances on the scales above. The single result goes to
// decisaopm.
void posicionarInferenceEngine(double distbolagol, double nradversarios, double nrcompanheiros,
                               double possedabola, double distposestrg, double distagentbola,
                               double *decisaopm) {
  const FuzzyNumber in1 = createCrispNumber(distbolagol);
  const FuzzyNumber in2 = createCrispNumber(nradversarios);
  const FuzzyNumber in3 = createCrispNumber(nrcompanheiros);
  const FuzzyNumber in4 = createCrispNumber(possedabola);
  const FuzzyNumber in5 = createCrispNumber(distposestrg);
  const FuzzyNumber in6 = createCrispNumber(distagentbola);
  FuzzyNumber out;
  RL_decisaopm(in1, in2, in3, in4, in5, in6, &out);
  storeOutput(out, decisaopm);
}

}  // namespace fuzzy
