#ifndef TARVILO_FUZZY_POSITIONINGENGINES_H
#define TARVILO_FUZZY_POSITIONINGENGINES_H

// Engines that place players without the ball: the striker's target, the defensive midfielder's
// target, and the choice between marking and taking up position.

#include "fuzzy/FuzzyRuleBase.h"
#include "fuzzy/FuzzyRuntime.h"

namespace fuzzy {

// Striker target: y from the ball's and the striker's y (-34 to 34), then x from the ball's x, the
// offside line and the striker's x (0 to 53).
void posicionamentoInferenceEngine(double posBolaY, double posAtacanteY, double impedimento,
                                   double posBolaX, double posAtacanteX, double *posicaoY,
                                   double *posicaoX);

// Defensive-midfielder target: x (-30 to 15) from the ball's and the player's x, then y (-34 to
// 34) from the ball's x and y and the player's y.
void posicionamentoMeiaDefensivoInferenceEngine(double IV_posXBola, double IV_posXJogador,
                                                double IV_posYBola, double IV_posYJogador,
                                                double *OV_posXJogdador, double *OV_posYJogador);

// Mark (low values) or take up position (high values), on 1 to 10. possedabola is 0 when the
// opponents have the ball and 1 when we do.
void posicionarInferenceEngine(double distbolagol, double nradversarios, double nrcompanheiros,
                               double possedabola, double distposestrg, double distagentbola,
                               double *decisaopm);

// The rule bases; each hands back a crisp number.
void RL_posicaoY(const FuzzyNumber &posBolaY, const FuzzyNumber &posAtY, FuzzyNumber *posicaoY);
void RL_PosicaoX(const FuzzyNumber &posBolaX, const FuzzyNumber &impX, const FuzzyNumber &posAtX,
                 FuzzyNumber *posX);
void RL_RB_eixoX(const FuzzyNumber &posicaoXBola, const FuzzyNumber &posicaoXJogador,
                 FuzzyNumber *n_posicaoXJogador);
void RL_RB_eixoY(const FuzzyNumber &posicaoXBola, const FuzzyNumber &posicaoYBola,
                 const FuzzyNumber &posicaoYJogador, FuzzyNumber *n_posicaoYJogador);
void RL_decisaopm(const FuzzyNumber &distbolagol, const FuzzyNumber &nradver,
                  const FuzzyNumber &nrcomp, const FuzzyNumber &possedebola,
                  const FuzzyNumber &distposestrateg, const FuzzyNumber &distagentbola,
                  FuzzyNumber *decisaoposmar);

// Their tables, built on first use.
const RuleBase &rulesRL_posicaoY();
const RuleBase &rulesRL_PosicaoX();
const RuleBase &rulesRL_RB_eixoX();
const RuleBase &rulesRL_RB_eixoY();
const RuleBase &rulesRL_decisaopm();

}  // namespace fuzzy

#endif
