// The striker: the field player's outline, but it never marks, chases the ball whenever it is the
// fastest team-mate, and near the ball takes the position the positioning engine rates best.
#include <cmath>

#include "ActHandler.h"
#include "Formations.h"
#include "Logger.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "TacticsSettings.h"
#include "WorldModel.h"

SoccerCommand Player::atacante() {
  const VecPosition posAgente = WM->getAgentGlobalPosition();
  const VecPosition posBola = WM->getBallPos();
  const bool bBolaPerdida = WM->getConfidence(OBJECT_BALL) < PS->getBallConfThr();
  SoccerCommand soc;

  if (WM->isBeforeKickOff()) {
    // Always the ideal formation: switching to the initial one and back in one call would make
    // an agent whose role differs between the two change behaviour every cycle.
    formations->setFormation(static_cast<FormationT>(formacaoIdeal()));
    if (WM->isKickOffUs() && WM->getPlayerNumber() == 9 && !WM->isSetPieceTaken()) {
      soc = WM->isBallKickable()
                ? directPass(VecPosition(TS->striker_kick_off_pass_x(), TS->striker_kick_off_pass_y()),
                             PASS_NORMAL)
                : intercept(false);
      ACT->putCommandInQueue(soc);
      olharCampo();
      return soc;
    }
    // In place, it faces the centre spot: a right-side player starts facing its own goal, and
    // one that lost the referee's call of the kick-off learns that play is on only by seeing the
    // ball leave the spot.
    if (posAgente.getDistanceTo(posicaoDeSaida()) <= 2.0) return encararCentro();
    return irParaPosicaoDeSaida(posicaoDeSaida());
  }

  if (jogadaComum(posAgente, posBola, bBolaPerdida, false, &soc)) return soc;

  if (!WM->isSetPieceTaken() &&
      WM->getFastestInSetTo(OBJECT_SET_TEAMMATES, OBJECT_BALL) == WM->getAgentObjectType()) {
    Log.log(103, "striker: intercept");
    soc = intercept(false);
    ACT->putCommandInQueue(soc);
    olharCampo();
    return soc;
  }

  const VecPosition posEstrategica = keepClearOfTeammates(posicaoEstrategica());
  const double d = posAgente.getDistanceTo(posEstrategica);
  if (d > std::fabs(posAgente.getX() - posBola.getX()) / TS->striker_walk_back_divisor() +
              TS->striker_walk_back_slack()) {
    const bool bFar = posAgente.getDistanceTo(posBola) > TS->striker_best_position_dist();
    Log.log(103, "striker: %s", bFar ? "to the strategic position" : "to the best position");
    soc = bFar
              ? moveToPos(posEstrategica, PS->getPlayerWhenToTurnAngle(), false, 1)
              : melhorPosicaoAtacante(posAgente, posBola);
    ACT->putCommandInQueue(soc);
    olharBolaApos(soc);
    return soc;
  }
  Log.log(103, "striker: in place");
  return posicionarBolaParadaDeles(posAgente, posBola, false);
}
