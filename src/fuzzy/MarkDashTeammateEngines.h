#ifndef TARVILO_FUZZY_MARKDASHTEAMMATEENGINES_H
#define TARVILO_FUZZY_MARKDASHTEAMMATEENGINES_H

// Engines for marking, running and set pieces: how likely an opponent is to receive a pass, the
// dash power, a team-mate as receiver of a free kick or goal kick, and the better of two areas.

#include "fuzzy/FuzzyRuleBase.h"
#include "fuzzy/FuzzyRuntime.h"

namespace fuzzy {

// Opponent as pass receiver, 0 to 10: the agent's distance to him, whether a team-mate is close
// to him (0 no, 1 yes), the ball's distance to him.
void decisaoagentmarkInferenceEngine(double distagentopont, double temcompprox,
                                     double distbolaopont, double *possibrecpasse);

// Dash power, 0 to 120: first the situation (0 to 10: safe, normal, critical) from the ball's
// distance, an opponent close to the ball (0/1) and the ball in an important zone (0/1); then the
// power from stamina, effort, that situation and the ball's distance.
void decisaoPotenciaDashInferenceEngine(double staminaJogador, double esforcoJogador,
                                        double distBola, double advProximo, double zonaImport,
                                        double *potenciaDash);

// Team-mate as receiver, 0 to 10: opponents near him, his distance to the caller's reference
// point, the distance of the opponent closest to him.
void possibCompInferenceEngine(double qdtopo, double distGoleiro, double distMaisProx,
                               double *possibilidade);

// Circle 1 (toward 0) or circle 2 (toward 2) from the opponents and team-mates in each.
void decisaoDeDoisInferenceEngine(double qtdopo1, double qtdopo2, double qtdcomp1, double qtdcomp2,
                                  double *circescolhido);

// The rule bases; each hands back a crisp number. The two RL_basederegras differ in arity.
void RL_decisaomarcacao(const FuzzyNumber &distagetopon, const FuzzyNumber &temcompmarcando,
                        const FuzzyNumber &distbolaopont, FuzzyNumber *possibrecpasse);
void RL_decisaoSituacao(const FuzzyNumber &distanciaBola, const FuzzyNumber &advProximo,
                        const FuzzyNumber &zonaImport, FuzzyNumber *situacao);
void RL_decisaoPotencia(const FuzzyNumber &stamina, const FuzzyNumber &esforco,
                        const FuzzyNumber &situacao, const FuzzyNumber &distBola,
                        FuzzyNumber *potencia);
void RL_basederegras(const FuzzyNumber &qtdopo, const FuzzyNumber &distGoleiro,
                     const FuzzyNumber &distopoMaisProx, FuzzyNumber *possibilidade);
void RL_basederegras(const FuzzyNumber &qtdopo1, const FuzzyNumber &qtdopo2,
                     const FuzzyNumber &qtdcomp1, const FuzzyNumber &qtdcomp2,
                     FuzzyNumber *circescolhido);

// Their tables, built on first use.
const RuleBase &rulesRL_decisaomarcacao();
const RuleBase &rulesRL_decisaoSituacao();
const RuleBase &rulesRL_decisaoPotencia();
const RuleBase &rulesRL_basederegras_possibComp();
const RuleBase &rulesRL_basederegras_decisaoDeDois();

}  // namespace fuzzy

#endif
