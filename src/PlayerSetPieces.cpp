// Our dead balls, the goalkeeper's distribution and the penalty shoot-out.
#include <algorithm>
#include <cmath>
#include <list>

#include "ActHandler.h"
#include "Formations.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "Random.h"
#include "ServerSettings.h"
#include "TacticsSettings.h"
#include "WorldModel.h"
#include "fuzzy/MarkDashTeammateEngines.h"

namespace {

// The distance input of the receiver rating says "far" up to 31 m and nothing beyond: a receiver
// with nobody within 31 m (or no opponent known at all) is no worse off than one at 30 m.
constexpr double dFarFromOpponent = 30.0;

// The best-rated receiver among the team-mates closer than dDist to posCentro, OBJECT_ILLEGAL
// when nobody rates above 0. The second rating input is the candidate's distance to the passer,
// or, with a limit line, to the closest point of that line.
ObjectT escolherReceptor(WorldModel *WM, VecPosition posCentro, double dDist, VecPosition posAgent,
                         const Line *linhaLimite) {
  // The set walk names team-mates by number, never by the goalkeeper alias: the goalkeeper is
  // recognised by who he is.
  const ObjectT objGoalie = WM->getOwnGoalieType();
  ObjectT escolhido = OBJECT_ILLEGAL;
  double maiorPossibilidade = 0.0;
  for (ObjectT companheiro : WM->getListCloseTeamMates(posCentro, dDist)) {
    if (companheiro == OBJECT_TEAMMATE_GOALIE || companheiro == objGoalie ||
        companheiro == WM->getAgentObjectType() || !WM->isConfidenceGood(companheiro))
      continue;
    const VecPosition posComp = WM->getGlobalPosition(companheiro);
    const double qtdoponentes = WM->getNrInSetInCone(
        OBJECT_SET_OPPONENTS, 0.5, posAgent, VecPosition(posComp.getX() + 3, posComp.getY()));
    const double distReferencia =
        linhaLimite != nullptr
            ? posComp.getDistanceTo(linhaLimite->getPointOnLineClosestTo(posComp))
            : posComp.getDistanceTo(posAgent);
    const ObjectT opoMaisProx = WM->getFastestInSetTo(OBJECT_SET_OPPONENTS, companheiro);
    const double distCompOpoMaisprox =
        opoMaisProx == OBJECT_ILLEGAL
            ? dFarFromOpponent
            : std::min(dFarFromOpponent, posComp.getDistanceTo(WM->getGlobalPosition(opoMaisProx)));
    double auxPossibilidade = 0.0;
    fuzzy::possibCompInferenceEngine(qtdoponentes, distReferencia, distCompOpoMaisprox,
                                     &auxPossibilidade);
    if (auxPossibilidade > maiorPossibilidade) {
      maiorPossibilidade = auxPossibilidade;
      escolhido = companheiro;
    }
  }
  return escolhido;
}

bool isPenaltySetup(PlayModeT pm) {
  return pm == PM_PENALTY_SETUP_LEFT || pm == PM_PENALTY_SETUP_RIGHT;
}
bool isPenaltyReadyOrTaken(PlayModeT pm) {
  return pm == PM_PENALTY_READY_LEFT || pm == PM_PENALTY_READY_RIGHT ||
         pm == PM_PENALTY_TAKEN_LEFT || pm == PM_PENALTY_TAKEN_RIGHT;
}
bool isPenaltyTaken(PlayModeT pm) {
  return pm == PM_PENALTY_TAKEN_LEFT || pm == PM_PENALTY_TAKEN_RIGHT;
}

}  // namespace

// ------------------------------------------------------------------------- our dead ball

void Player::bolaParada(VecPosition posAgente, VecPosition posBola) {
  const VecPosition posEstrategica = WM->getStrategicPosition(-1, FT_ILLEGAL);
  if (WM->getConfidence(OBJECT_BALL) < PS->getBallConfThr()) {
    // The neck looks where the body turns: turned towards a ball that is not where it was
    // believed, it would keep the search from ever seeing it.
    ACT->putCommandInQueue(searchBall());
    ACT->putCommandInQueue(alignNeckWithBody());
    return;
  } else if (WM->isBallKickable()) {
    const VecPosition posChute = getMelhorChute(posAgente);
    ACT->putCommandInQueue(isChute(posAgente, posChute) ? melhorChute(posChute)
                                                         : passe(posAgente));
  } else if (!WM->isSetPieceTaken() &&
             WM->getFastestInSetTo(OBJECT_SET_TEAMMATES, OBJECT_BALL) ==
                 WM->getAgentObjectType()) {
    ACT->putCommandInQueue(intercept(false));
  } else if (posAgente.getDistanceTo(posEstrategica) >
             std::fabs(posAgente.getX() - posBola.getX()) / TS->dead_ball_walk_back_divisor() +
                 TS->dead_ball_walk_back_slack()) {
    ACT->putCommandInQueue(
        moveToPos(posEstrategica, PS->getPlayerWhenToTurnAngle(), false, 1));
  } else if (std::fabs(WM->getRelativeAngle(OBJECT_BALL, true)) > 1.0) {
    // Relative to the body: the neck follows the ball, so relative to the neck the ball is
    // always straight ahead and the body would never face it.
    ACT->putCommandInQueue(turnBodyToObject(OBJECT_BALL));
  }
  olharCampo();
}

// ------------------------------------------------------------------ goalkeeper's distribution

SoccerCommand Player::escolhaCompanheiroTiroDeMeta(Circle circuloEscolhido, VecPosition posAgent) {
  const ObjectT escolhido =
      escolherReceptor(WM, circuloEscolhido.getCenter(), TS->keeper_goal_kick_receiver_radius(),
                       posAgent, nullptr);
  SoccerCommand soc;
  // Nobody to pass to: the ball leaves the area all the same.
  if (escolhido != OBJECT_ILLEGAL && WM->getGlobalPosition(escolhido).getX() > posAgent.getX())
    soc = directPass(WM->getGlobalPosition(escolhido), PASS_FAST);
  else
    soc = clearBall(CLEAR_BALL_DEFENSIVE, SoccerTypes::getHalfOfPitch(WM->getBallPos()), nullptr);
  ACT->putCommandInQueue(soc);
  return soc;
}

SoccerCommand Player::escolhaCompanheiroChuteLivre(Circle circuloEscolhido, VecPosition posAgent) {
  // Where the keeper plays the ball from: on a line across his penalty area.
  const double dPlaceX = TS->keeper_pass_place_x(), dPlaceY = TS->keeper_pass_place_y();
  const VecPosition posEsquerda(dPlaceX, -dPlaceY);
  const VecPosition posDireita(dPlaceX, dPlaceY);
  const Line linhaLimite = Line::makeLineFromTwoPoints(posEsquerda, posDireita);

  const ObjectT escolhido = escolherReceptor(WM, circuloEscolhido.getCenter(),
                                             TS->keeper_free_kick_receiver_radius(), posAgent,
                                             &linhaLimite);
  const int t = WM->getTimeSinceLastCatch();
  SoccerCommand soc(CMD_ILLEGAL, -1000, -1000, -1000);

  if (escolhido == OBJECT_ILLEGAL) {
    // Nobody qualifies: holding the ball gains nothing, so it is cleared when a pass would have
    // been played.
    if (t > 33)
      soc = clearBall(CLEAR_BALL_DEFENSIVE, SoccerTypes::getHalfOfPitch(WM->getBallPos()), nullptr);
    if (!soc.isIllegal()) ACT->putCommandInQueue(soc);
    return soc;
  }

  const VecPosition posEscolhido1 = WM->getGlobalPosition(escolhido);
  const ObjectT opoMaisProx1 = WM->getFastestInSetTo(OBJECT_SET_OPPONENTS, escolhido);
  const bool bMarcado = opoMaisProx1 != OBJECT_ILLEGAL &&
                        posEscolhido1.getDistanceTo(WM->getGlobalPosition(opoMaisProx1)) <
                            TS->keeper_receiver_marked_dist();

  if (bMarcado) {
    // The ball goes to the wing with fewer opponents, the negative one when they are level.
    const int iDireita =
        WM->getNrInSetInCircle(OBJECT_SET_OPPONENTS, Circle(VecPosition(-28, 18), 15));
    const int iEsquerda =
        WM->getNrInSetInCircle(OBJECT_SET_OPPONENTS, Circle(VecPosition(-28, -18), 15));
    const bool bDireita = iDireita < iEsquerda;
    if (t == 26)
      soc = teleportToPos(bDireita ? posDireita : posEsquerda);
    else if (t > 30)
      soc = kickTo(bDireita ? VecPosition(-36, 32) : VecPosition(-36, -32),
                   TS->keeper_wing_kick_speed());
  } else {
    // The receiver's global position: the move, the facing and the pass are all on the field,
    // in the frame of the goalkeeper's own position.
    const VecPosition posEscolhido = posEscolhido1;
    if (t == 26) {
      soc = teleportToPos(
          VecPosition(dPlaceX, std::max(-dPlaceY, std::min(dPlaceY, posEscolhido.getY()))));
    } else if (t == 30) {
      const VecPosition posSide(0, posEscolhido.getY());
      if (std::fabs((posSide - posEscolhido).getDirection() - WM->getAgentGlobalBodyAngle()) > 10)
        soc = turnBodyToPoint(posSide, 1);
      if (!soc.isIllegal()) ACT->putCommandInQueue(soc);
      ACT->putCommandInQueue(turnNeckToObject(OBJECT_BALL, soc));
      return soc;
    } else if (t > 33) {
      if (posEscolhido.getX() > posAgent.getX())
        soc = throughPass(escolhido, posEscolhido, nullptr);
      else
        soc =
            clearBall(CLEAR_BALL_DEFENSIVE, SoccerTypes::getHalfOfPitch(WM->getBallPos()), nullptr);
    }
  }
  if (!soc.isIllegal()) ACT->putCommandInQueue(soc);
  return soc;
}

// ------------------------------------------------------------------------ penalty shoot-out

// The taker with the ball at its feet. From a mark close to the goal it shoots at once. When the
// mark lies beyond shooting range and the server lets the taker play the ball again (the real
// server's mark is 42.5 m out), a shot from there is slow by the time it arrives and the
// goalkeeper saves it: the taker then dribbles at the goal and shoots from close in, or as soon
// as the goalkeeper comes near.
SoccerCommand Player::penaltyKick(int iSide) {
  const VecPosition posGoal(52.5 * iSide, 0);
  const VecPosition posBall = WM->getBallPos();
  // The keeper is the opponent nearest the shoot-out goal, which may be our own.
  const ObjectT objKeeper = WM->getClosestInSetTo(OBJECT_SET_OPPONENTS, posGoal);
  const bool bKeeperSeen = objKeeper != OBJECT_ILLEGAL && WM->isConfidenceGood(objKeeper);
  const VecPosition posKeeper = WM->getGlobalPosition(objKeeper);
  const bool bKeeperNear =
      bKeeperSeen && posKeeper.getDistanceTo(posBall) < TS->penalty_shot_keeper_dist();
  if (SS->getPenAllowMultKicks() && posBall.getDistanceTo(posGoal) > TS->penalty_shot_range() &&
      !bKeeperNear) {
    // A touch straight at the goal, whatever the body's direction: turning with the ball would
    // stop it, and a ball that stops ends the kick as a miss.
    return touchBallTo(posBall + VecPosition::getVecPositionFromPolar(
                                     TS->penalty_touch_length(), (posGoal - posBall).getDirection()));
  }

  // Just inside one post. With the goalkeeper in sight, the post on the far side of him; else
  // each with even chance, drawn from the generator that the localisation shares, so a run
  // repeats exactly.
  const double dAim = TS->penalty_aim_y();
  double y = Random::uniform() < 0.5 ? dAim : -dAim;
  if (bKeeperSeen) {
    const AngDeg angKeeper = (posKeeper - posBall).getDirection();
    const auto away = [&](double dY) {
      return std::fabs(VecPosition::normalizeAngle(
          (VecPosition(52.5 * iSide, dY) - posBall).getDirection() - angKeeper));
    };
    y = away(dAim) > away(-dAim) ? dAim : -dAim;
  }
  return kickTo(VecPosition(52.5 * iSide, y), TS->penalty_shot_speed());
}

void Player::performPenalty() {
  // Per agent thread, as the agents of one test process share the function's statics.
  static thread_local PlayModeT pmPrev = PM_ILLEGAL;

  const PlayModeT pm = WM->getPlayMode();
  const int iSide = WM->getSide() == WM->getSidePenalty() ? -1 : 1;
  const VecPosition posPenalty((52.5 - SS->getPenDistX()) * iSide, 0);
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  VecPosition pos(0, 0);
  SoccerCommand soc(CMD_ILLEGAL, -1000, -1000, -1000);

  const PlayModeT pmSetupUs =
      WM->getSide() == SIDE_LEFT ? PM_PENALTY_SETUP_LEFT : PM_PENALTY_SETUP_RIGHT;
  if (pm == pmSetupUs && pmPrev != pm) m_iPenaltyNr++;

  if (WM->isPenaltyUs() && WM->getPlayerNumber() == 11 - (m_iPenaltyNr % 11)) {
    if (isPenaltySetup(pm)) {
      pos = posPenalty - VecPosition(2.0 * iSide, 0);
      if (std::fabs(posAgent.getX()) > std::fabs(pos.getX())) pos = posPenalty;
      if (posAgent.getDistanceTo(pos) < 0.6) {
        pos = posPenalty;
        if (std::fabs(VecPosition::normalizeAngle((posPenalty - posAgent).getDirection() -
                                                  angBody)) > 20)
          soc = turnBodyToPoint(posPenalty, 1);
      }
    } else if (isPenaltyReadyOrTaken(pm) && WM->isBallKickable()) {
      soc = penaltyKick(iSide);
    } else if (isPenaltyTaken(pm) && SS->getPenAllowMultKicks()) {
      soc = intercept(false);  // after a touch of the dribble: follow the ball
    } else {
      pos = posPenalty;
    }
  } else if (formations->getPlayerType(-1, FT_ILLEGAL) == PT_GOALKEEPER) {
    if (WM->getAgentViewAngle() != VA_NARROW)
      ACT->putCommandInQueue(SoccerCommand(CMD_CHANGEVIEW, VA_NARROW, VQ_HIGH));
    if (WM->isPenaltyThem()) {
      pos = VecPosition(50.5 * iSide, 0);
      // Once the kick is taken the goalkeeper tries to save, whether or not the taker may play
      // the ball again: a goalkeeper who only watches can never save. He may not leave his line
      // by more than the server's limit (a foul that gives the goal): a step that would take him
      // further out of the band he keeps is not made, and he faces the ball instead.
      if (isPenaltyTaken(pm) && WM->isBallCatchable()) {
        soc = catchBall();
      } else if (isPenaltyTaken(pm)) {
        soc = intercept(true);
        // How far a place lies outside the band from half a metre inside the goal line to a
        // metre inside the limit; behind the line he can only let a goal in.
        const auto outside = [&](VecPosition p) {
          const double dIn = 52.5 - p.getX() * iSide;
          return std::max({0.0, dIn - (SS->getPenMaxGoalieDistX() - 1.0), 0.5 - dIn});
        };
        if (outside(WM->predictAgentPosAfterCommand(soc)) > outside(posAgent) + 0.01)
          soc = turnBodyToPoint(WM->getBallPos(), 1);
      } else if (SS->getPenAllowMultKicks()) {
        soc = posAgent.getDistanceTo(pos) < 1.0 ? turnBodyToPoint(VecPosition(0, 0), 1)
                                                 : moveToPos(pos, 25, false, 1);
      }
    } else {
      pos = VecPosition(54.5 * iSide, 25);
    }
  } else {
    const int n = WM->getPlayerNumber();
    pos = VecPosition::getVecPositionFromPolar(
        5.0, VecPosition::normalizeAngle(iSide * (20.0 * n + 50.0)));
  }

  if (soc.isIllegal()) {
    if (posAgent.getDistanceTo(pos) < 0.8)
      soc = turnBodyToPoint(posPenalty, 1);
    else
      soc = moveToPos(pos, 10, false, 1);
  }
  if (WM->getAgentStamina().getStamina() < SS->getRecoverDecThr() * SS->getStaminaMax() + 500 &&
      soc.commandType == CMD_DASH)
    soc.dPower = 0;
  ACT->putCommandInQueue(soc);
  ACT->putCommandInQueue(turnNeckToObject(OBJECT_BALL, soc));
  pmPrev = pm;
}

// ------------------------------------------------------------------------ dead-ball spot

VecPosition Player::getDeadBallPosition() {
  const VecPosition posBall = WM->getBallPos();
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const PlayModeT pm = WM->getPlayMode();
  const double dSignY = sign(posBall.getY());
  VecPosition pos;
  if (WM->isKickInUs(pm))
    pos = posBall + VecPosition(-1.5, dSignY * 1.5);
  else if (WM->isCornerKickUs(pm))
    pos = posBall + VecPosition(1.5, dSignY * 1.5);
  else if (WM->isFreeKickUs(pm) || WM->isOffsideThem(pm) || WM->isGoalKickUs(pm) ||
           WM->isFreeKickFaultThem(pm) || WM->isBackPassThem(pm))
    pos = posBall + VecPosition(-1.5, 0);
  else
    return VecPosition(UnknownDoubleValue, UnknownDoubleValue);

  const AngDeg angBall = (posBall - posAgent).getDirection();
  double dDist = 0.0;
  const ObjectT obj =
      WM->getClosestInSetTo(OBJECT_SET_PLAYERS, WM->getAgentObjectType(), &dDist, -1);
  if (obj != OBJECT_ILLEGAL) {
    const VecPosition posPlayer = WM->getGlobalPosition(obj);
    if (std::fabs(angBall - (posPlayer - posAgent).getDirection()) < 20 && dDist < 6)
      pos -= VecPosition(5, 0);
  }
  if (std::fabs(angBall - (pos - posAgent).getDirection()) < 20)
    pos = posBall + VecPosition::getVecPositionFromPolar(1, VecPosition::normalizeAngle(angBall - 90));
  return pos;
}
