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

// The player closing down a carrier stops this near his point: nearer, a step would take him into
// the carrier.
const double CHALLENGE_PLACE_TOLERANCE = 0.5;
// An opponent this much beyond the ball's distance, or beside the line to the ball, may still be
// the one the tackle goes through (a foul); in our penalty area, where the free kick is indirect in
// the area, the margin is wider.
const double FOUL_MARGIN = 0.3;
const double FOUL_MARGIN_OWN_AREA = 1.0;
// An opponent's body seen this many cycles ago still tells which way he faces, give or take
// FOUL_BODY_MARGIN degrees.
const int BODY_SEEN_CYCLES = 2;
const AngDeg FOUL_BODY_MARGIN = 20;

}  // namespace

ObjectT Player::oponenteComBola() {
  double dDist = 1000;
  const ObjectT o = WM->getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, &dDist);
  return o != OBJECT_ILLEGAL && dDist <= SS->getMaximalKickDist() ? o : OBJECT_ILLEGAL;
}

bool Player::isDesarmeSemRisco() {
  const double dProb = WM->getProbTackleSucceeds();
  if (dProb < TS->field_tackle_prob_min()) return false;
  // A tackle sends the ball the way the body faces: never towards our own goal.
  if (std::fabs(WM->getAgentGlobalBodyAngle()) > 90) return false;
  // The referee calls a tackle through an opponent between the tackler and the ball a foul.
  const VecPosition posAgente = WM->getAgentGlobalPosition();
  const VecPosition posBola = WM->getBallPos();
  const double dBola = posAgente.getDistanceTo(posBola);
  if (dBola < EPSILON) return true;
  const VecPosition dir = (posBola - posAgente) / dBola;
  const double dMargem = WM->isInOwnPenaltyArea(posAgente) || WM->isInOwnPenaltyArea(posBola)
                             ? FOUL_MARGIN_OWN_AREA
                             : FOUL_MARGIN;
  const double dLargura = 2 * SS->getPlayerSize() + dMargem;
  bool bFalta = false;
  int iIndex;
  for (ObjectT o = WM->iterateObjectStart(iIndex, OBJECT_SET_OPPONENTS); o != OBJECT_ILLEGAL;
       o = WM->iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS)) {
    const VecPosition rel = WM->getGlobalPosition(o) - posAgente;
    const double dAlong = rel.getX() * dir.getX() + rel.getY() * dir.getY();
    const double dBeside = std::fabs(rel.getX() * dir.getY() - rel.getY() * dir.getX());
    if (dAlong <= -dMargem || rel.getMagnitude() > dBola + dMargem || dBeside > dLargura) continue;
    // Only one who turns his back on the tackler is fouled: facing him, the ball before his feet
    // is fair to take. His body as last seen; not seen of late, he may face either way.
    const bool bCorpoVisto = WM->getCurrentTime() - WM->getTimeGlobalAngles(o) <= BODY_SEEN_CYCLES;
    const AngDeg angCostas = std::fabs(
        VecPosition::normalizeAngle(WM->getGlobalBodyAngle(o) - dir.getDirection()));
    if (bCorpoVisto && angCostas > 90 + FOUL_BODY_MARGIN) continue;
    Log.log(103, "tackle: opponent %d in the way", SoccerTypes::getIndex(o) + 1);
    bFalta = true;
    break;
  }
  WM->iterateObjectDone(iIndex);
  Log.log(103, "tackle: probability %f, foul risk %d", dProb, bFalta);
  return !bFalta;
}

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

  const bool bDesafiar = TacticsSettings::isOn(TS->field_challenge());
  const ObjectT objCondutor = bDesafiar ? oponenteComBola() : OBJECT_ILLEGAL;
  if (objCondutor != OBJECT_ILLEGAL && !WM->isSetPieceTaken() && isDesarmeSemRisco()) {
    Log.log(103, "field player: tackle opponent %d", SoccerTypes::getIndex(objCondutor) + 1);
    soc = tackle();
    ACT->putCommandInQueue(soc);
    olharCampo();
    return soc;
  }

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
    if (objCondutor != OBJECT_ILLEGAL &&
        posBola.getDistanceTo(WM->getPosOwnGoal()) < TS->field_challenge_goal_dist()) {
      // Waiting by the ball leaves the carrier free to shoot: close in on his goal side.
      Log.log(103, "field player: close down opponent %d", SoccerTypes::getIndex(objCondutor) + 1);
      const VecPosition posDesafio =
          posBola + (WM->getPosOwnGoal() - posBola).normalize() * TS->field_challenge_dist();
      soc = posAgente.getDistanceTo(posDesafio) > CHALLENGE_PLACE_TOLERANCE
                ? moveToPos(posDesafio, PS->getPlayerWhenToTurnAngle(), false, 1)
                : turnBodyToObject(OBJECT_BALL);
      ACT->putCommandInQueue(soc);
      olharBolaApos(soc);
      return soc;
    }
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
