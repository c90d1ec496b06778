#ifndef TARVILO_FUZZY_PASSSHOTENGINES_H
#define TARVILO_FUZZY_PASSSHOTENGINES_H

// Engines that rate the ball-playing choices: a pass to a team-mate, where to aim a shot, and
// whether to shoot from here.

#include "fuzzy/FuzzyRuleBase.h"
#include "fuzzy/FuzzyRuntime.h"

namespace fuzzy {

// Pass possibility, 0 to 10: opponents marking the receiver, pass distance, and the receiver's
// x minus the passer's x (negative behind, 0 level, positive ahead).
void decisaopasseInferenceEngine(double qtdmarcadores, double distancia, double posJogador,
                                 double *possibilidade);

// Lateral aim point on the goal line, -7 to 7, from the y of the opposing goalkeeper and of the
// shooter.
void chuteInferenceEngine(double posicaogoleiro, double posicaojogador, double *posicaochute);

// Shot possibility, 0 to 10: angle to the goal (degrees), distance to the goal, opponents in the
// way.
void decisaochuteInferenceEngine(double angGol, double distancia, double qtdadversarios,
                                 double *possibilidade);

// The rule bases; each hands back a crisp number.
void RL_decisao(const FuzzyNumber &qtdmarcadores, const FuzzyNumber &distancia,
                const FuzzyNumber &posJogador, FuzzyNumber *possibilidade);
void RL_chute(const FuzzyNumber &posicaogoleiro, const FuzzyNumber &posicaojogador,
              FuzzyNumber *posicaochute);
void RL_decisaochute(const FuzzyNumber &angGol, const FuzzyNumber &distancia,
                     const FuzzyNumber &qtdAdv, FuzzyNumber *possibilidade);

// Their tables, built on first use.
const RuleBase &rulesRL_decisao();
const RuleBase &rulesRL_chute();
const RuleBase &rulesRL_decisaochute();

}  // namespace fuzzy

#endif
