// The field player: one behaviour for defenders and midfielders, and the small steps that every
// role behaviour shares.
#include <cmath>

#include "ActHandler.h"
#include "Formations.h"
#include "Logger.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "TacticsSettings.h"
#include "WorldModel.h"

namespace {

// Players in the lane between the agent and the ball are counted in a cone that widens with the
// agent's view: 0.5 in narrow view, 1.0 in normal view, 1.5 in wide view.
double laneConeWidth(ViewAngleT va) {
  switch (va) {
    case VA_NARROW:
      return 0.5;
    case VA_WIDE:
      return 1.5;
    default:
      return 1.0;
  }
}

}  // namespace

void Player::olharBolaApos(SoccerCommand soc) {
  ACT->putCommandInQueue(turnNeckToObject(OBJECT_BALL, soc));
}

SoccerCommand Player::procurarBola() {
  SoccerCommand soc = searchBall();
  ACT->putCommandInQueue(soc);
  ACT->putCommandInQueue(alignNeckWithBody());
  return soc;
}

// The player's place for a kick-off. The server lets a player jump there before the kick-off and
// in the pause after a goal, but ignores the jump in the kick-off mode itself: a player still out
// of place then (one that lost the referee's call of the goal) runs there, keeping the ball in
// view, so that it also sees the kick-off taken. Queues its commands.
SoccerCommand Player::irParaPosicaoDeSaida(VecPosition pos) {
  if (!WM->isKickOffUs() && !WM->isKickOffThem()) {
    const SoccerCommand soc = teleportToPos(pos);
    ACT->putCommandInQueue(soc);
    return soc;
  }
  const SoccerCommand soc = moveToPos(pos, PS->getPlayerWhenToTurnAngle(), false, 1);
  ACT->putCommandInQueue(soc);
  olharBolaApos(soc);
  return soc;
}

SoccerCommand Player::encararCentro() {
  const SoccerCommand soc = turnBodyToPoint(VecPosition(0, 0), 0);
  ACT->putCommandInQueue(soc);
  ACT->putCommandInQueue(alignNeckWithBody());
  return soc;
}

SoccerCommand Player::marcarBola() {
  SoccerCommand soc = mark(OBJECT_BALL, TS->field_mark_ball_dist(), MARK_GOAL);
  ACT->putCommandInQueue(soc);
  olharBolaApos(soc);
  return soc;
}

VecPosition Player::posicaoEstrategica() {
  VecPosition pos = WM->getStrategicPosition();
  if (!std::isfinite(pos.getX()) || !std::isfinite(pos.getY()) || std::fabs(pos.getX()) > 500 ||
      std::fabs(pos.getY()) > 500)
    return WM->getAgentGlobalPosition();  // no sound place: stay where it is
  // A metre inside the 105 x 68 pitch.
  const double dHalfLength = 51.5;
  const double dHalfWidth = 33.0;
  return VecPosition(std::fmax(-dHalfLength, std::fmin(dHalfLength, pos.getX())),
                     std::fmax(-dHalfWidth, std::fmin(dHalfWidth, pos.getY())));
}

VecPosition Player::posicaoDeSaida() {
  const VecPosition pos = posicaoEstrategica();
  if (!WM->isKickOffThem()) return pos;
  // At their kick-off the server moves a player out of the centre circle to its rim, next to
  // whoever stands just outside it (number 9's place lies inside it, number 6's behind it): the
  // agent takes a point a metre outside the rim itself, the first clear of team-mates round the
  // rim from its place, so that it never has to pass one to get there.
  const double dOut = 9.15 + 1.0;
  if (pos.getMagnitude() >= dOut) return pos;
  const AngDeg angPlace = pos.getMagnitude() > 0.1 ? pos.getDirection() : 180.0;
  for (AngDeg ang : {0.0, 30.0, -30.0, 60.0, -60.0, 90.0, -90.0}) {
    const VecPosition posRim = VecPosition::getVecPositionFromPolar(dOut, angPlace + ang);
    if (keepClearOfTeammates(posRim).getDistanceTo(posRim) < 0.01) return posRim;
  }
  return VecPosition::getVecPositionFromPolar(dOut, angPlace);
}

SoccerCommand Player::posicionarBolaParadaDeles(VecPosition posAgente, VecPosition posBola,
                                                bool bCheckStamina) {
  // Where the place is held behind the offside line and inside the touchline, two places can meet.
  const VecPosition posEstrategica = keepClearOfTeammates(posicaoEstrategica());
  const double d = posAgente.getDistanceTo(posEstrategica);
  if (d > std::fabs(posAgente.getX() - posBola.getX()) / TS->dead_ball_walk_back_divisor() +
              TS->dead_ball_walk_back_slack()) {
    const double dStaminaRun =
        SS->getRecoverDecThr() * SS->getStaminaMax() + TS->field_stamina_run_margin();
    SoccerCommand soc = !bCheckStamina || WM->getAgentStamina().getStamina() > dStaminaRun
                            ? moveToPos(posEstrategica, PS->getPlayerWhenToTurnAngle(), false, 1)
                            : turnBodyToObject(OBJECT_BALL);
    ACT->putCommandInQueue(soc);
    olharBolaApos(soc);
    return soc;
  }
  // In place: face the ball with the body (not the neck, which follows the ball anyway).
  if (std::fabs(WM->getRelativeAngle(OBJECT_BALL, true)) > 1.0) {
    SoccerCommand soc = turnBodyToObject(OBJECT_BALL);
    ACT->putCommandInQueue(soc);
    olharCampo();
    return soc;
  }
  ACT->putCommandInQueue(SoccerCommand(CMD_TURNNECK, 0.0));
  return SoccerCommand(CMD_ILLEGAL);
}

void Player::acaoComBola(VecPosition posAgente, VecPosition posBola) {
  const double g = WM->getRelDistanceOpponentGoal();
  if (g <= TS->zone_box_dist() && WM->isInTheirPenaltyArea(posAgente))
    acaoGrandeArea(posAgente, posBola);
  else if (g <= TS->zone_box_dist())
    acaoProximoGrandeArea(posAgente, posBola);
  else if (g <= TS->zone_attack_dist())
    acaoIntermediariaAdversario(posAgente, posBola);
  else if (g < TS->zone_midfield_dist())
    acaoMeioCampo(posAgente, posBola);
  else
    acaoDefesa(posAgente, posBola);
}

bool Player::jogadaComum(VecPosition posAgente, VecPosition posBola, bool bBolaPerdida,
                         bool bCheckStamina, SoccerCommand *soc) {
  if (WM->isDeadBallUs()) {
    bolaParada(posAgente, posBola);
    *soc = SoccerCommand(CMD_ILLEGAL);
    return true;
  }
  if (WM->isDeadBallThem()) {
    *soc = bBolaPerdida ? procurarBola()
                        : posicionarBolaParadaDeles(posAgente, posBola, bCheckStamina);
    return true;
  }
  formations->setFormation(static_cast<FormationT>(formacaoIdeal()));
  if (bBolaPerdida) {
    *soc = procurarBola();
    return true;
  }
  // The taker of our restart leaves the ball to the others until one of them has played it.
  if (WM->isBallKickable() && !WM->isSetPieceTaken()) {
    acaoComBola(posAgente, posBola);
    olharCampo();
    *soc = SoccerCommand(CMD_ILLEGAL);
    return true;
  }
  return false;
}

SoccerCommand Player::jogadorDeCampo() {
  const VecPosition posAgente = WM->getAgentGlobalPosition();
  const VecPosition posBola = WM->getBallPos();
  const bool bBolaPerdida = WM->getConfidence(OBJECT_BALL) < PS->getBallConfThr();
  const double dStamina = WM->getAgentStamina().getStamina();
  const double dStaminaRun =
      SS->getRecoverDecThr() * SS->getStaminaMax() + TS->field_stamina_run_margin();
  const double dStaminaLow =
      SS->getRecoverDecThr() * SS->getStaminaMax() + TS->field_stamina_low_margin();
  SoccerCommand soc;

  if (WM->isBeforeKickOff()) {
    if (WM->isKickOffUs() && WM->getPlayerNumber() == 9 && !WM->isSetPieceTaken()) {
      soc = WM->isBallKickable()
                ? directPass(VecPosition(TS->kick_off_pass_x(), TS->kick_off_pass_y()), PASS_FAST)
                : intercept(false);
      ACT->putCommandInQueue(soc);
      olharCampo();
      return soc;
    }
    if (formations->getFormation() == formacaoIdeal() &&
        posAgente.getDistanceTo(posicaoDeSaida()) <= 2.0)
      return procurarBola();
    formations->setFormation(static_cast<FormationT>(formacaoIdeal()));
    return irParaPosicaoDeSaida(posicaoDeSaida());
  }

  if (jogadaComum(posAgente, posBola, bBolaPerdida, true, &soc)) return soc;

  if (!WM->isSetPieceTaken() &&
      WM->getFastestInSetTo(OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL) ==
          WM->getAgentObjectType()) {
    Log.log(103, "field player: intercept");
    soc = intercept(false);
    if (soc.commandType == CMD_DASH && dStamina < dStaminaLow)
      soc.dPower = TS->field_tired_dash_power() * WM->getAgentStamina().getRecovery();
    ACT->putCommandInQueue(soc);
    olharCampo();
    return soc;
  }

  const bool bNossaPosse = WM->isBallInOurPossesion();
  double dDist = 0;
  if (WM->getSecondClosestInSetTo(OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL, &dDist, -1.0) ==
          WM->getAgentObjectType() &&
      !bNossaPosse) {
    Log.log(103, "field player: mark the ball (second nearest)");
    return marcarBola();
  }
  if (posBola.getDistanceTo(WM->getPosOwnGoal()) < TS->field_mark_near_goal_ball_dist() &&
      posAgente.getDistanceTo(posBola) < TS->field_mark_near_goal_agent_dist() && !bNossaPosse) {
    Log.log(103, "field player: mark the ball (near our goal)");
    return marcarBola();
  }

  const VecPosition posEstrategica = keepClearOfTeammates(posicaoEstrategica());
  if (isPosicionar(posBola, posAgente)) {
    const double d = posAgente.getDistanceTo(posEstrategica);
    if (d > std::fabs(posAgente.getX() - posBola.getX()) / TS->field_walk_back_divisor() +
                TS->field_walk_back_slack() &&
        dStamina > dStaminaRun) {
      Log.log(103, "field player: to the strategic position");
      soc = moveToPos(posEstrategica, PS->getPlayerWhenToTurnAngle(), false, 1);
      ACT->putCommandInQueue(soc);
      olharBolaApos(soc);
      return soc;
    }
    // In place (or resting): the agent stands, keeping the ball in view with its neck.
    Log.log(103, "field player: stand in place");
    olharCampo();
    return SoccerCommand(CMD_ILLEGAL);
  }

  const ObjectT oponnt = quemMarcar(posBola, posAgente);
  if (oponnt == OBJECT_ILLEGAL) {
    // Nobody to mark: hold the strategic position.
    Log.log(103, "field player: nobody to mark, hold the strategic position");
    soc = posAgente.getDistanceTo(posEstrategica) > TS->field_hold_place_tolerance()
              ? moveToPos(posEstrategica, PS->getPlayerWhenToTurnAngle(), false, 1)
              : turnBodyToObject(OBJECT_BALL);
    ACT->putCommandInQueue(soc);
    olharBolaApos(soc);
    return soc;
  }
  // Provisional: the mark below takes these places in the queue when it gives a command.
  soc = turnBodyToObject(OBJECT_BALL);
  ACT->putCommandInQueue(soc);
  olharBolaApos(soc);

  const double dCone = laneConeWidth(WM->getAgentViewAngle());
  float entradas[4] = {
      static_cast<float>(WM->getRelativeDistance(OBJECT_BALL)),
      static_cast<float>(WM->getNrInSetInCone(OBJECT_SET_OPPONENTS, dCone, posAgente, posBola)),
      static_cast<float>(WM->getNrInSetInCone(OBJECT_SET_TEAMMATES, dCone, posAgente, posBola)),
      static_cast<float>(posAgente.getDistanceTo(WM->getPosOwnGoal()))};
  const float saida = decisaomarkballbisect(entradas);
  Log.log(103, "field player: mark opponent %d", SoccerTypes::getIndex(oponnt) + 1);
  soc = saida < 0 ? mark(oponnt, TS->field_mark_ball_side_dist(), MARK_BALL)
                  : mark(oponnt, TS->field_mark_bisector_dist(), MARK_BISECTOR);
  ACT->putCommandInQueue(soc);
  olharBolaApos(soc);
  return soc;
}
