// The goalkeeper: catches, clears or intercepts near its goal and otherwise stands on the line
// from the ball to the goal's centre, inside a rectangle in front of the goal; after a catch and
// at our goal kicks it looks over its half and then plays the ball to a team-mate.
#include <cmath>

#include "ActHandler.h"
#include "Formations.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "WorldModel.h"

namespace {

// The guarding rectangle in front of the own goal.
const double X_FRONT = -40.95;
const double Y_SIDE = 10.08;
const double X_DEEPEST = -49.0;

// Where the line from the ball to the goal's centre crosses the guarding rectangle's front, or
// its side when it crosses the front beyond a side; never deeper than X_DEEPEST.
VecPosition guardPoint(VecPosition posBall, VecPosition posGoal) {
  const double dx = posBall.getX() - posGoal.getX();
  const double dy = posBall.getY() - posGoal.getY();
  VecPosition posGuard;
  if (std::fabs(dx) < 1e-6) {
    // The ball on the goal line: the line to the centre runs along it and never meets the
    // front; stand at the deepest point on the ball's side.
    posGuard = VecPosition(X_DEEPEST, std::fmax(-Y_SIDE, std::fmin(Y_SIDE, posBall.getY())));
  } else {
    const double t = (X_FRONT - posGoal.getX()) / dx;
    posGuard = VecPosition(X_FRONT, posGoal.getY() + t * dy);
    if (posGuard.getY() > Y_SIDE || posGuard.getY() < -Y_SIDE) {
      const double dSide = posGuard.getY() > Y_SIDE ? Y_SIDE : -Y_SIDE;
      // dy is not 0 here: the front was crossed beyond a side.
      posGuard = VecPosition(posGoal.getX() + (dSide - posGoal.getY()) / dy * dx, dSide);
    }
  }
  if (posGuard.getX() < X_DEEPEST) posGuard.setX(X_DEEPEST);
  return posGuard;
}

}  // namespace

SoccerCommand Player::goleiro() {
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  const VecPosition posGoal = WM->getPosOwnGoal();  // (-52.5, 0)
  // The number of cycles since the last referee message in our goal kick.
  static int tempoTiroDeMeta = -1;
  SoccerCommand soc;

  if (WM->isBeforeKickOff()) {
    if (formations->getFormation() == FT_INITIAL &&
        posAgent.getDistanceTo(posicaoEstrategica()) <= 2.0)
      return encararCentro();
    formations->setFormation(FT_INITIAL);
    return irParaPosicaoDeSaida(posicaoEstrategica());
  }

  if (WM->getConfidence(OBJECT_BALL) < PS->getBallConfThr()) {
    procurarBola();
    return SoccerCommand(CMD_ILLEGAL);
  }

  const PlayModeT pm = WM->getPlayMode();
  if (pm == PM_PLAY_ON || WM->isFreeKickThem() || WM->isCornerKickThem()) {
    int iCycles = 0;
    if (WM->isBallCatchable()) {
      soc = catchBall();
    } else if (WM->isBallKickable()) {
      soc = kickTo(VecPosition(0, 2 * posAgent.getY()), 2.0);
    } else {
      const VecPosition posIntercept = getInterceptionPointBall(&iCycles, true);
      if (WM->isInOwnPenaltyArea(posIntercept) &&
          WM->getFastestInSetTo(OBJECT_SET_PLAYERS, OBJECT_BALL) == WM->getAgentObjectType()) {
        soc = intercept(true);
      } else {
        const VecPosition posGuard = guardPoint(WM->getBallPos(), posGoal);
        soc = posAgent.getDistanceTo(posGuard) > 0.5
                  ? moveToPos(posGuard, PS->getPlayerWhenToTurnAngle(), 0, false, 1)
                  : turnBodyToObject(OBJECT_BALL);
      }
    }
    ACT->putCommandInQueue(soc);
    olharBolaApos(soc);
    return soc;
  }

  if (WM->isFreeKickUs() || WM->isGoalKickUs()) {
    const bool bGoalKick = WM->isGoalKickUs();
    // Face up the field: towards the half-way line level with the keeper.
    auto olharParaFrente = [&](SoccerCommand socAntes) {
      const VecPosition posFrente(0, posAgent.getY());
      if (std::fabs((posFrente - posAgent).getDirection() - angBody) > 10) {
        SoccerCommand socTurn = turnBodyToPoint(posFrente, 1);
        ACT->putCommandInQueue(socTurn);
        olharBolaApos(socTurn);
        return socTurn;
      }
      olharBolaApos(socAntes);
      return socAntes;
    };

    // With the ball at his feet the keeper plays it by the clock of his last catch, at a goal
    // kick as after a catch: a goal kick comes long after any catch, so he plays it at once.
    if (WM->isBallKickable()) {
      const int t = WM->getTimeSinceLastCatch();
      if (t == 12 && !bGoalKick) {
        soc = teleportToPos(posicaoEstrategica());
        ACT->putCommandInQueue(soc);
        return soc;
      }
      if (t == 14 || t == 17 || t == 20) {
        const VecPosition posOlhar =
            t == 14 ? VecPosition(-28, -18) : t == 17 ? VecPosition(-28, 18) : VecPosition(-19, 0);
        soc = turnBodyToPoint(posOlhar, 1);
        ACT->putCommandInQueue(soc);
        return soc;
      }
      if (t <= 9) return olharParaFrente(SoccerCommand(CMD_ILLEGAL));
      if (t > 23) {
        const Circle circuloEscolhido = getMelhorCirculo();
        escolhaCompanheiroChuteLivre(circuloEscolhido, posAgent);
      }
      return SoccerCommand(CMD_ILLEGAL);
    }

    if (bGoalKick) {
      // On the way to the ball he looks over the field at fixed cycles after the call.
      tempoTiroDeMeta = WM->getCurrentTime() - WM->getTimeLastRefereeMessage();
      const SoccerCommand socIntercept = intercept(true);
      ACT->putCommandInQueue(socIntercept);
      olharBolaApos(socIntercept);
      switch (tempoTiroDeMeta) {
        case 30:
          return olharParaFrente(socIntercept);
        case 40:
          soc = turnBodyToPoint(VecPosition(-28, -18), 1);
          ACT->putCommandInQueue(soc);
          return soc;
        case 44:
          soc = turnBodyToPoint(VecPosition(-19, 0), 1);
          ACT->putCommandInQueue(soc);
          return soc;
        case 48:
          soc = turnBodyToPoint(VecPosition(-28, 18), 1);
          ACT->putCommandInQueue(soc);
          return soc;
        case 54: {
          const Circle circuloEscolhido = getMelhorCirculo();
          escolhaCompanheiroTiroDeMeta(circuloEscolhido, posAgent);
          return socIntercept;
        }
        default:
          return socIntercept;
      }
    }
    olharBolaApos(SoccerCommand(CMD_ILLEGAL));
    return SoccerCommand(CMD_ILLEGAL);
  }

  soc = turnBodyToObject(OBJECT_BALL);
  ACT->putCommandInQueue(soc);
  olharBolaApos(soc);
  return soc;
}
