// Kicking and ball handling.
#include <algorithm>
#include <cmath>

#include "BasicPlayer.h"
#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

namespace {

// The direction in which a kick of speed dKickSpeed keeps the ball on a line through its
// position with direction angLine, given the ball's velocity velBall: the kick cancels the
// ball's speed across the line. A crossing ball too fast for the kick (or a kick without speed)
// has no such direction; the kick then opposes as much of the crossing speed as it can.
AngDeg kickDirectionAlongLine(VecPosition velBall, AngDeg angLine, double dKickSpeed,
                              const char *strSkill) {
  const double dAcross = velBall.rotate(-angLine).getY();
  double dRatio = dKickSpeed > 0 ? dAcross / dKickSpeed : (dAcross >= 0 ? 1.0 : -1.0);
  if (std::fabs(dRatio) > 1.0) {
    Log.log(101, "%s: ball crosses at %f, faster than a kick of %f can cancel", strSkill, dAcross,
            dKickSpeed);
    dRatio = std::clamp(dRatio, -1.0, 1.0);
  }
  return angLine - asinDeg(dRatio);
}

}  // namespace

SoccerCommand BasicPlayer::accelerateBallToVelocity(VecPosition velDes) {
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  const VecPosition velBall = WM->getGlobalVelocity(OBJECT_BALL);
  const VecPosition accDes = velDes - velBall;

  if (accDes.getMagnitude() < SS->getBallAccelMax()) {
    const double dPower = WM->getKickPowerForSpeed(accDes.getMagnitude());
    const AngDeg angActual = VecPosition::normalizeAngle(accDes.getDirection() - angBody);
    if (dPower <= SS->getMaxPower())
      return soundCommand(SoccerCommand(CMD_KICK, dPower, angActual), "accelerateBallToVelocity");
  }

  // As much as one kick gives, along the wanted line.
  const double dPower = SS->getMaxPower();
  const double dSpeed = WM->getActualKickPowerRate() * dPower;
  if (dSpeed <= 0) {
    Log.log(101, "accelerateBallToVelocity: ball out of reach, no kick");
    return SoccerCommand(CMD_ILLEGAL);
  }
  const AngDeg angActual = VecPosition::normalizeAngle(
      kickDirectionAlongLine(velBall, velDes.getDirection(), dSpeed, "accelerateBallToVelocity") -
      angBody);
  return soundCommand(SoccerCommand(CMD_KICK, dPower, angActual), "accelerateBallToVelocity");
}

SoccerCommand BasicPlayer::kickTo(VecPosition posTarget, double dEndSpeed) {
  const VecPosition posBall = WM->getBallPos();
  const VecPosition velBall = WM->getGlobalVelocity(OBJECT_BALL);
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const double dRate = WM->getActualKickPowerRate();
  if (dRate <= 0) {
    // Every power would be infinite or negative.
    Log.log(101, "kickTo: ball out of reach (rate %f), no kick", dRate);
    return SoccerCommand(CMD_ILLEGAL);
  }

  const VecPosition posTraj = posTarget - posBall;
  VecPosition velDes = VecPosition::getVecPositionFromPolar(
      WM->getKickSpeedToTravel(posTraj.getMagnitude(), dEndSpeed), posTraj.getDirection());

  // In our dead ball the taker may touch the ball once: a kick that only freezes or places the
  // ball would be that touch, and the real kick a second one (a free-kick fault).
  if (WM->isDeadBallUs()) {
    Log.log(101, "dead ball: one kick towards (%f,%f)", posTarget.getX(), posTarget.getY());
    return kickOnceFromDeadBall(velDes);
  }

  // A ball kicked into the agent's next position collides with it: let it stop short of the body
  // or pass beyond it.
  const VecPosition posAgentPred = WM->predictAgentPos(1, 0);
  const double dSizes = SS->getPlayerSize() + SS->getBallSize();
  if (posAgentPred.getDistanceTo(posBall + velDes) < dSizes) {
    const Line line = Line::makeLineFromTwoPoints(posBall, posBall + velDes);
    double dDist = posBall.getDistanceTo(line.getPointOnLineClosestTo(posAgentPred));
    if (velDes.getMagnitude() < dDist)
      dDist -= dSizes;
    else
      dDist += dSizes;
    Log.log(101, "kick results in collision, change velDes from (%f,%f)", velDes.getX(),
            velDes.getY());
    // A body closer to the ball than the sizes leaves no room to stop short: a negative length
    // would send the ball backwards, so it stops where it is.
    velDes = VecPosition::getVecPositionFromPolar(std::max(0.0, dDist), velDes.getDirection());
  }

  Log.log(101, "ball (%f,%f), agent (%f,%f), to (%f,%f) ang %f %f", posBall.getX(), posBall.getY(),
          posAgent.getX(), posAgent.getY(), posTarget.getX(), posTarget.getY(),
          WM->getAgentGlobalBodyAngle(), WM->getAgentGlobalNeckAngle());
  const VecPosition posBallRel = WM->getRelativePosition(OBJECT_BALL);
  Log.log(101, "relpos body (%f,%f), vel. ball:(%f,%f) dist: %f (%f,%f,%f)", posBallRel.getX(),
          posBallRel.getY(), velBall.getX(), velBall.getY(), SS->getMaximalKickDist(),
          SS->getPlayerSize(), SS->getBallSize(), SS->getKickableMargin());
  double dDistOpp = 1000;
  WM->getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, &dDistOpp, -1);
  WM->logLine(101, posBall, posTarget);

  if (velDes.getMagnitude() > SS->getBallSpeedMax()) {
    const double dSpeed = dRate * SS->getMaxPower();
    const AngDeg angKick = kickDirectionAlongLine(velBall, velDes.getDirection(), dSpeed, "kickTo");
    const double dSpeedPred =
        (velBall + VecPosition::getVecPositionFromPolar(dSpeed, angKick)).getMagnitude();
    if (dSpeedPred > PS->getPlayerWhenToKick() * SS->getBallAccelMax()) {
      Log.log(101, "pos (%f,%f) too far, but can acc ball good to %f k=%f,%f", posTarget.getX(),
              posTarget.getY(), dSpeedPred, dSpeed, dRate);
      return accelerateBallToVelocity(velDes);
    }
    if (dRate > PS->getPlayerWhenToKick() * SS->getKickPowerRate()) {
      Log.log(101, "point too far, freeze ball");
      return freezeBall();
    }
    Log.log(101, "point too far, reposition ball (k_r = %f)", dRate / SS->getKickPowerRate());
    return kickBallCloseToBody(0, 0.16);
  }

  const double dPower = WM->getKickPowerForSpeed((velDes - velBall).getMagnitude());
  if (dPower <= 1.05 * SS->getMaxPower() || (dDistOpp < 2.0 && dPower <= 1.3 * SS->getMaxPower())) {
    Log.log(101, "point good and can reach point %f", dPower);
    return accelerateBallToVelocity(velDes);
  }
  // Where the ball already lies about as well as repositioning could place it, another
  // repositioning kick changes nothing and the ball would never leave: kick as hard as one kick
  // can, along the wanted line.
  const VecPosition posPlaced =
      WM->predictAgentPos(1, 0) +
      VecPosition::getVecPositionFromPolar(
          SS->getPlayerSize() + SS->getBallSize() + SS->getKickableMargin() * 0.16,
          WM->getAgentGlobalBodyAngle());
  if ((posBall + velBall).getDistanceTo(posPlaced) < 0.05) {
    Log.log(101, "point good, ball already placed best, kick with %f", dPower);
    return accelerateBallToVelocity(velDes);
  }
  Log.log(101, "point good, but reposition ball since need %f", dPower);
  return kickBallCloseToBody(0, 0.16);
}

SoccerCommand BasicPlayer::kickOnceFromDeadBall(VecPosition velDes) {
  const VecPosition posBall = WM->getBallPos();
  const VecPosition posAgentNext = WM->predictAgentPos(1, 0);
  // The ball must leave the agent's own kickable area at once, with room for the kick's noise:
  // still in reach, the agent would play it again.
  const double dClear = SS->getMaximalKickDist() + 0.15;
  const double dSpeedMax = SS->getBallSpeedMax();
  const double dSpeedDes = std::min(velDes.getMagnitude(), dSpeedMax);
  // A taker standing on the ball's path sees the ball pass through it at the wanted speed or
  // not at all: a faster pass would only be harder to take, so it steps aside instead.
  const VecPosition posAgentRel = (posAgentNext - posBall).rotate(-velDes.getDirection());
  const bool bOnPath = posAgentRel.getX() > 0 &&
                       std::fabs(posAgentRel.getY()) < SS->getPlayerSize() + SS->getBallSize() + 0.1;
  // The wanted speed first; a pass too soft to get clear of the taker goes faster along the
  // same line.
  for (double dFactor : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    if (bOnPath && dFactor > 1.0) break;
    const double dSpeed = std::min(std::max(dSpeedDes, 0.1) * dFactor, dSpeedMax);
    const SoccerCommand soc =
        accelerateBallToVelocity(VecPosition::getVecPositionFromPolar(dSpeed, velDes.getDirection()));
    if (soc.isIllegal()) break;
    VecPosition posBallNext;
    WM->predictBallInfoAfterCommand(soc, &posBallNext);
    if (posBallNext.getDistanceTo(posAgentNext) > dClear) return soc;
    if (dSpeed >= dSpeedMax) break;
  }

  // No kick from here sends the ball clear: step to a spot beside or behind the ball from which
  // its path leaves the body at once. Behind it is best; at our kick-off the taker must stay in
  // its own half, so it may stand beside the ball.
  const double dSpot = SS->getPlayerSize() + SS->getBallSize() + 0.3 * SS->getKickableMargin();
  const double dTravel = std::max(dSpeedDes, 1.0);
  const VecPosition posBallNext =
      posBall + VecPosition::getVecPositionFromPolar(dTravel, velDes.getDirection());
  for (AngDeg ang : {0.0, 45.0, -45.0, 90.0, -90.0, 120.0, -120.0, 135.0, -135.0}) {
    const VecPosition posSpot =
        posBall + VecPosition::getVecPositionFromPolar(
                      dSpot, VecPosition::normalizeAngle(velDes.getDirection() + 180 + ang));
    if (WM->isKickOffUs() && posSpot.getX() > -SS->getPlayerSize() - 0.05) continue;
    if (posSpot.getDistanceTo(posBallNext) <= dClear + 0.1) continue;
    if (WM->getAgentGlobalPosition().getDistanceTo(posSpot) < 0.2) break;
    Log.log(101, "dead ball: no kick gets the ball clear, step to (%f,%f)", posSpot.getX(),
            posSpot.getY());
    return moveToPos(posSpot, PS->getPlayerWhenToTurnAngle(), false, 1);
  }
  if (std::fabs(WM->getRelativeAngle(OBJECT_BALL, true)) > 10) {
    Log.log(101, "dead ball: no kick gets the ball clear, face the ball");
    return turnBodyToObject(OBJECT_BALL);
  }
  Log.log(101, "dead ball: no better place, kick as hard as the line allows");
  return accelerateBallToVelocity(
      VecPosition::getVecPositionFromPolar(dSpeedMax, velDes.getDirection()));
}

SoccerCommand BasicPlayer::kickBallCloseToBody(AngDeg ang, double dKickRatio) {
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  const VecPosition posBall = WM->getBallPos();
  const VecPosition velBall = WM->getGlobalVelocity(OBJECT_BALL);
  const VecPosition posAgent = WM->predictAgentPos(1, 0);
  const double dDist =
      SS->getPlayerSize() + SS->getBallSize() + SS->getKickableMargin() * dKickRatio;
  const AngDeg angGlobal = VecPosition::normalizeAngle(angBody + ang);
  VecPosition posDesBall = posAgent + VecPosition::getVecPositionFromPolar(dDist, angGlobal);

  const double dHalfWidth = 34.0, dHalfLength = 52.5;
  if (std::fabs(posDesBall.getY()) > dHalfWidth || std::fabs(posDesBall.getX()) > dHalfLength) {
    // Never beyond the line: on the ray, just inside where it leaves the field.
    const Line lineBody = Line::makeLineFromPositionAndAngle(posAgent, angGlobal);
    const Line lineSide =
        std::fabs(posDesBall.getY()) > dHalfWidth
            ? Line::makeLineFromPositionAndAngle(
                  VecPosition(0, posDesBall.getY() > 0 ? dHalfWidth : -dHalfWidth), 0)
            : Line::makeLineFromPositionAndAngle(
                  VecPosition(posDesBall.getX() > 0 ? dHalfLength : -dHalfLength, 0), 90);
    const VecPosition posCross = lineSide.getIntersection(lineBody);
    if (std::isfinite(posCross.getX()) && std::isfinite(posCross.getY()))
      posDesBall = posAgent + VecPosition::getVecPositionFromPolar(
                                  posAgent.getDistanceTo(posCross) - 0.2, angGlobal);
  }

  const VecPosition vecDesired = posDesBall - posBall;
  const VecPosition vecShoot = vecDesired - velBall;
  double dPower = WM->getKickPowerForSpeed(vecShoot.getMagnitude());
  const AngDeg angActual = VecPosition::normalizeAngle(vecShoot.getDirection() - angBody);

  if (dPower > SS->getMaxPower() && WM->getBallSpeed() > 0.1) {
    Log.log(500, "kickBallCloseToBody: cannot compensate ball speed, freeze");
    Log.log(101, "kickBallCloseToBody: cannot compensate ball speed, freeze");
    return freezeBall();
  }
  if (dPower > SS->getMaxPower()) {
    if (WM->isDeadBallUs()) {
      if (WM->getRelativeAngle(OBJECT_BALL) > 25) {
        Log.log(101, "dead ball situation, turn to ball");
        return turnBodyToObject(OBJECT_BALL);
      }
      // The strongest kick towards the spot; the rest follows next cycle.
      Log.log(101, "dead ball situation, kick with full power");
      dPower = SS->getMaxPower();
    } else {
      Log.log(101, "kickBallCloseToBody: ball has no speed, but far away");
      dPower = 100;
    }
  }
  Log.log(101, "(kick %f %f), vecDesired (%f,%f) %f posDes(%f,%f)", dPower, angActual,
          vecDesired.getX(), vecDesired.getY(), vecDesired.getDirection(), posDesBall.getX(),
          posDesBall.getY());
  return soundCommand(SoccerCommand(CMD_KICK, dPower, angActual), "kickBallCloseToBody");
}

SoccerCommand BasicPlayer::freezeBall() {
  double dPower = WM->getKickPowerForSpeed(WM->getBallSpeed());
  if (dPower > SS->getMaxPower()) {
    Log.log(552, "%d: freeze ball has to much power", WM->getCurrentCycle());
    dPower = SS->getMaxPower();
  }
  const AngDeg ang =
      VecPosition::normalizeAngle(WM->getBallDirection() + 180 - WM->getAgentGlobalBodyAngle());
  const SoccerCommand soc = soundCommand(SoccerCommand(CMD_KICK, dPower, ang), "freezeBall");
  if (soc.isIllegal()) return soc;

  VecPosition posBallPred;
  WM->predictBallInfoAfterCommand(soc, &posBallPred);
  const VecPosition posAgentPred = WM->predictAgentPos(1, 0);
  if (posBallPred.getDistanceTo(posAgentPred) < 0.8 * SS->getMaximalKickDist()) return soc;

  Log.log(101, "freeze ball will end up oustide -> accelerate");
  const VecPosition posBall = WM->getBallPos();
  const double dDist = std::min(0.7 * SS->getMaximalKickDist(), posBall.getDistanceTo(posAgentPred) - 0.1);
  const VecPosition posTo =
      posAgentPred + VecPosition::getVecPositionFromPolar(dDist, (posBall - posAgentPred).getDirection());
  return accelerateBallToVelocity(posTo - posBall);
}

SoccerCommand BasicPlayer::holdBall() {
  double dDist = 1000;
  const ObjectT obj = WM->getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, &dDist, -1);
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  AngDeg ang = 0;  // relative to the body
  if (obj != OBJECT_ILLEGAL && dDist < 5) {
    // The ball goes to the side of the agent that faces away from the opponent.
    const AngDeg angDir = (posAgent - WM->getGlobalPosition(obj)).getDirection();
    const int iSign = VecPosition::normalizeAngle(WM->getGlobalBodyAngle(obj) - angDir) >= 0 ? 1 : -1;
    ang = VecPosition::normalizeAngle(angDir - 45 * iSign - angBody);
    Log.log(512, "hold ball: opp close shoot to ang %f", ang);
  } else {
    Log.log(512, "hold ball: in direction body: %f", ang);
  }

  // The ball already lies where it is to be kept: turn to the goal while it lies still.
  const VecPosition posKeep =
      posAgent + VecPosition::getVecPositionFromPolar(0.7, VecPosition::normalizeAngle(ang + angBody));
  if (WM->getBallPos().getDistanceTo(posKeep) < 0.3) {
    const SoccerCommand soc = turnBodyToPoint(WM->getPosOpponentGoal(), 1);
    const VecPosition posBallPred = WM->predictPosAfterNrCycles(OBJECT_BALL, 1);
    if (!soc.isIllegal() && WM->predictAgentPosAfterCommand(soc).getDistanceTo(posBallPred) <
                                0.85 * SS->getMaximalKickDist()) {
      Log.log(512, "hold ball: turn body to goal, ball remains still");
      return soc;
    }
  }
  return kickBallCloseToBody(ang, 0.7);
}

SoccerCommand BasicPlayer::turnWithBallTo(AngDeg ang, AngDeg, double) {
  const SoccerCommand soc = turnBodyToDirection(ang);
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const VecPosition posBall = WM->getBallPos();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  const double dMaxKick = SS->getMaximalKickDist();

  double dDistOpp = 1000;
  const ObjectT objOpp =
      WM->getClosestInSetTo(OBJECT_SET_OPPONENTS, WM->getAgentObjectType(), &dDistOpp, -1);
  if (objOpp != OBJECT_ILLEGAL && dDistOpp < 2.5) {
    const AngDeg angOpp = (WM->getGlobalPosition(objOpp) - posAgent).getDirection();
    const AngDeg angBall = (posBall - posAgent).getDirection();
    if (std::fabs(VecPosition::normalizeAngle(angBall - angOpp)) < 90) {
      Log.log(101, "turnWithBall: kick ball away from opp at ang %f", angOpp);
      return kickBallCloseToBody(VecPosition::normalizeAngle(angOpp + 180 - angBody), 0.16);
    }
  }

  const VecPosition posBallPred = WM->predictPosAfterNrCycles(OBJECT_BALL, 1);
  const double dAfterTurn = WM->predictAgentPosAfterCommand(soc).getDistanceTo(posBallPred);
  if (!soc.isIllegal() &&
      (dAfterTurn < 0.8 * dMaxKick || (dAfterTurn < 0.9 * dMaxKick && WM->getBallSpeed() < 0.1))) {
    Log.log(101, "turnWithBall: turn since ball will be kickable in t+1");
    return soc;
  }

  const SoccerCommand socCollide = collideWithBall();
  if (!socCollide.isIllegal()) {
    Log.log(101, "turnWithBall: collide with ball");
    return socCollide;
  }

  if (WM->predictAgentPos(1, 0).getDistanceTo(posBall) < 0.8 * dMaxKick && WM->getBallSpeed() > 0.1) {
    Log.log(101, "turnWithBall: freeze ball");
    return freezeBall();
  }
  Log.log(101, "turnWithBall: kick ball close to desired turnangle %f", ang);
  return kickBallCloseToBody(VecPosition::normalizeAngle(ang - angBody), 0.16);
}

SoccerCommand BasicPlayer::collideWithBall() {
  if (WM->getRelativeDistance(OBJECT_BALL) > SS->getPlayerSpeedMax() + WM->getBallSpeed())
    return SoccerCommand(CMD_ILLEGAL);

  const VecPosition posBallPred = WM->predictPosAfterNrCycles(OBJECT_BALL, 1);
  const double dSizes = SS->getPlayerSize() + SS->getBallSize();

  // A turn leaves the agent drifting; facing the opponents' goal is as good as any direction.
  SoccerCommand soc = turnBodyToDirection(0);
  if (!soc.isIllegal() && WM->predictAgentPosAfterCommand(soc).getDistanceTo(posBallPred) < dSizes) {
    Log.log(511, "can collide with ball by turning");
    return soc;
  }
  soc = dashToPoint(posBallPred, 1);
  if (!soc.isIllegal() && WM->predictAgentPosAfterCommand(soc).getDistanceTo(posBallPred) < dSizes) {
    Log.log(511, "can collide with ball by dashing %f", soc.dPower);
    return soc;
  }
  return SoccerCommand(CMD_ILLEGAL);
}
