// Dribbling, passing and clearing.
#include "BasicPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

namespace {

// What each kind of dribble does, indexed by DribbleT: the length of the kick that pushes the
// ball ahead, the distance of the point a caller aims at, and the distance it is told.
struct DribbleKind {
  double dKickLength;
  double dPointDist;
  double dDist;
};
const DribbleKind DribbleKinds[] = {
    {0.0, 0.0, 0.0},     // DRIBBLE_ILLEGAL
    {4.0, 5.0, 4.0},     // DRIBBLE_WITHBALL
    {5.0, 8.0, 3.8},     // DRIBBLE_SLOW
    {10.0, 14.0, 12.0},  // DRIBBLE_FAST
};

bool isDribbleKind(DribbleT d) { return d > DRIBBLE_ILLEGAL && d <= DRIBBLE_FAST; }

// The widest free direction from posOrg towards a segment whose ends lie in the directions ang1
// and ang2. A segment is seen under less than 180 degrees, so the interval is the shorter way
// round from one end to the other, whichever end is named first: for a segment behind posOrg it
// runs across +-180, and then its lower bound is the larger number.
AngDeg widestDirectionTowards(WorldModel *WM, VecPosition posOrg, AngDeg ang1, AngDeg ang2,
                              AngDeg *angLargest, double dDist) {
  AngDeg angMin = ang1, angMax = ang2;
  if (VecPosition::normalizeAngle(ang2 - ang1) < 0) std::swap(angMin, angMax);
  return WM->getDirectionOfWidestAngle(posOrg, angMin, angMax, angLargest, dDist);
}

// Where the ray from posOrg in direction ang meets the segment p1-p2, kept on the segment. A ray
// along the segment (or a segment without length) has no crossing; then the middle is taken.
VecPosition pointOnSegmentInDirection(VecPosition posOrg, AngDeg ang, VecPosition p1,
                                      VecPosition p2) {
  const VecPosition dir = VecPosition::getVecPositionFromPolar(1.0, ang);
  const VecPosition seg = p2 - p1;
  const double dCross = seg.getX() * dir.getY() - seg.getY() * dir.getX();
  if (std::fabs(dCross) < EPSILON) return p1 + seg * 0.5;
  const VecPosition w = posOrg - p1;
  const double t = (w.getX() * dir.getY() - w.getY() * dir.getX()) / dCross;
  return p1 + seg * std::clamp(t, 0.0, 1.0);
}

}  // namespace

SoccerCommand BasicPlayer::dribble(AngDeg ang, DribbleT dribbleT) {
  if (!isDribbleKind(dribbleT)) return SoccerCommand(CMD_ILLEGAL);
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  if (std::fabs(VecPosition::normalizeAngle(ang - angBody)) > PS->getDribbleAngThr())
    return turnWithBallTo(ang, PS->getTurnWithBallAngThr(), PS->getTurnWithBallFreezeThr());

  VecPosition posDribble =
      posAgent + VecPosition::getVecPositionFromPolar(DribbleKinds[dribbleT].dKickLength, angBody);
  // Keep the ball off the lines, where the next touch would put it out.
  posDribble.setY(std::clamp(posDribble.getY(), -31.0, 31.0));
  posDribble.setX(std::clamp(posDribble.getX(), -49.5, 49.5));
  return touchBallTo(posDribble);
}

SoccerCommand BasicPlayer::touchBallTo(VecPosition pos) {
  SoccerCommand soc = kickTo(pos, 0.5);
  // A kick this small hardly moves the ball: run after it instead, unless running collides.
  SoccerCommand socIntercept = intercept(false);
  if (soc.dPower < 7 && !WM->isCollisionAfterCommand(socIntercept)) {
    Log.log(560, "wanted to dribble, but only small kick %f", soc.dPower);
    return socIntercept;
  }
  return soc;
}

VecPosition BasicPlayer::getDribblePoint(DribbleT dribble, double *dDist) {
  const DribbleT d = isDribbleKind(dribble) ? dribble : DRIBBLE_ILLEGAL;
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  VecPosition pos =
      posAgent + VecPosition::getVecPositionFromPolar(DribbleKinds[d].dPointDist, angBody);
  if (d != DRIBBLE_ILLEGAL && dDist != nullptr) *dDist = DribbleKinds[d].dDist;
  if ((std::fabs(pos.getY()) > 31 && std::fabs(angBody) > 3) || std::fabs(pos.getX()) > 49.5)
    pos = WM->getOuterPositionInField(posAgent, angBody, 2.0, false);
  return pos;
}

SoccerCommand BasicPlayer::outplayOpponent(ObjectT o, VecPosition pos, VecPosition *posTo) {
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  const double dMaxDist = posAgent.getX() <= 30 ? 12.0 : 10.0;

  const AngDeg angTo = (pos - posAgent).getDirection();
  if (std::fabs(VecPosition::normalizeAngle(angTo - angBody)) > PS->getDribbleAngThr())
    return turnWithBallTo(angTo, PS->getTurnWithBallAngThr(), PS->getTurnWithBallFreezeThr());

  // The kick may go as far as the point on the body line that the opponent reaches as soon as
  // the agent does.
  double dCalcDist = dMaxDist, dDistOpp = 0.0, dDistAgent = 0.0;
  const VecPosition posOpp = WM->getGlobalPosition(o);
  const bool bOpp = o != OBJECT_ILLEGAL && posOpp.getX() != UnknownDoubleValue;
  if (bOpp) {
    const Line lineBody = Line::makeLineFromPositionAndAngle(posAgent, angBody);
    const VecPosition posProj = lineBody.getPointOnLineClosestTo(posOpp);
    dDistOpp = posOpp.getDistanceTo(posProj);
    dDistAgent = posAgent.getDistanceTo(posProj);
    // An opponent level with the agent (or behind it) is further than the agent from every
    // point ahead: no point on the body line is reached by both at once, so nothing limits the
    // kick (the equal-distance formula would divide by zero or look backwards).
    const bool bOppAhead =
        dDistAgent > EPSILON &&
        std::fabs(VecPosition::normalizeAngle((posProj - posAgent).getDirection() - angBody)) < 90;
    dCalcDist = bOppAhead ? dDistAgent + (dDistOpp * dDistOpp - dDistAgent * dDistAgent) /
                                             (2 * dDistAgent)
                          : 1000.0;
  }
  const int iOpp = o == OBJECT_ILLEGAL ? -1 : SoccerTypes::getIndex(o) + 1;
  Log.log(552, "outplay opponent %d, calc: %f, opp: %f, agent:  %f", iOpp, dCalcDist, dDistOpp,
          dDistAgent);
  Log.log(560, "outplay opponent %d, calc: %f, opp: %f, agent:  %f", iOpp, dCalcDist, dDistOpp,
          dDistAgent);

  const double dDistPos = posAgent.getDistanceTo(pos);
  double dShoot;
  if (dCalcDist > 7)
    dShoot = std::min(dMaxDist, std::min(dDistPos, dCalcDist - 2.5));
  else if (dDistAgent < dDistOpp - 0.3)
    dShoot = std::min(dDistPos, dMaxDist);
  else
    return SoccerCommand(CMD_ILLEGAL);
  const VecPosition posShoot = posAgent + VecPosition::getVecPositionFromPolar(dShoot, angBody);

  if (posShoot.getDistanceTo(posAgent) < 2.5) {
    Log.log(552, "calculated point too close");
    Log.log(560, "calculated point too close (%f,%f)", posShoot.getX(), posShoot.getY());
    return SoccerCommand(CMD_ILLEGAL);
  }
  if (WM->getNrInSetInCone(OBJECT_SET_OPPONENTS, PS->getConeWidth(), posAgent, posShoot) > 0) {
    Log.log(552, "outplay: is opponent in cone");
    Log.log(560, "outplay: is opponent in cone (%f,%f)", posShoot.getX(), posShoot.getY());
    return SoccerCommand(CMD_ILLEGAL);
  }
  if (WM->getNrInSetInCircle(OBJECT_SET_OPPONENTS,
                             Circle(posShoot, posShoot.getDistanceTo(posAgent))) > 1) {
    Log.log(552, "outplay: nr of opp in circle > 1");
    Log.log(560, "outplay: nr of opp in circle > 1");
    return SoccerCommand(CMD_ILLEGAL);
  }

  // A fresh body direction tells whether the opponent already runs for the point.
  if (bOpp && WM->getCurrentTime() - WM->getTimeGlobalAngles(o) <= 2) {
    double dOppToShoot = posOpp.getDistanceTo(posShoot);
    const AngDeg angOppToShoot = (posShoot - posOpp).getDirection();
    if (std::fabs(VecPosition::normalizeAngle(WM->getGlobalBodyAngle(o) - angOppToShoot)) < 30)
      dOppToShoot -= 1.0;
    if (dOppToShoot < posAgent.getDistanceTo(posShoot)) {
      Log.log(552, "outplay: opponent closer");
      return SoccerCommand(CMD_ILLEGAL);
    }
  }

  if (posTo != nullptr) *posTo = posShoot;
  return kickTo(posShoot, 0.5);
}

SoccerCommand BasicPlayer::directPass(VecPosition pos, PassT passType) {
  switch (passType) {
    case PASS_NORMAL:
      return kickTo(pos, PS->getPassEndSpeed());
    case PASS_FAST:
      return kickTo(pos, PS->getFastPassEndSpeed());
    default:
      return SoccerCommand(CMD_ILLEGAL);
  }
}

SoccerCommand BasicPlayer::leadingPass(ObjectT o, double dDist, DirectionT dir) {
  VecPosition pos = WM->getGlobalPosition(o);
  if (pos.getX() == UnknownDoubleValue) return SoccerCommand(CMD_ILLEGAL);
  if (dir != DIR_ILLEGAL && dir != DIR_CENTER)
    pos += VecPosition::getVecPositionFromPolar(dDist, SoccerTypes::getAngleFromDirection(dir));
  return kickTo(pos, PS->getPassEndSpeed());
}

SoccerCommand BasicPlayer::throughPass(ObjectT o, VecPosition posEnd, AngDeg *angMax) {
  if (WM->getGlobalPosition(o).getX() == UnknownDoubleValue) return SoccerCommand(CMD_ILLEGAL);
  const VecPosition posShoot = getThroughPassShootingPoint(o, posEnd, angMax);
  return kickTo(posShoot, getEndSpeedForPass(o, posShoot));
}

VecPosition BasicPlayer::getThroughPassShootingPoint(ObjectT objTeam, VecPosition posEnd,
                                                     AngDeg *angMax) {
  return getShootPositionOnLine(WM->getGlobalPosition(objTeam), posEnd, angMax);
}

VecPosition BasicPlayer::getShootPositionOnLine(VecPosition p1, VecPosition p2,
                                                AngDeg *angLargest) {
  const VecPosition posBall = WM->getBallPos();
  const double dRadius = std::min(PS->getClearBallOppMaxDist(), posBall.getDistanceTo(p2));
  AngDeg angGap = 0.0;
  const AngDeg ang = widestDirectionTowards(WM, posBall, (p1 - posBall).getDirection(),
                                            (p2 - posBall).getDirection(), &angGap, dRadius);
  if (angLargest != nullptr) *angLargest = angGap;
  return pointOnSegmentInDirection(posBall, ang, p1, p2);
}

double BasicPlayer::getEndSpeedForPass(ObjectT o, VecPosition posPass) {
  const int iCycles = WM->predictNrCyclesToPoint(o, posPass);
  // A receiver already on the point still needs the ball to travel for a cycle.
  const double dCycles = std::max(iCycles, 1);
  const double dDist = WM->getBallPos().getDistanceTo(posPass);
  const double dFirst = std::min(WM->getFirstSpeedFromDist(dDist, dCycles, SS->getBallDecay()),
                                 SS->getBallSpeedMax());
  const double dEnd = WM->getEndSpeedFromFirstSpeed(dFirst, dCycles);
  if (dEnd > PS->getPassEndSpeed()) return PS->getPassEndSpeed();
  if (dEnd < 0.6 || iCycles > 10) return 0.6;
  return dEnd;
}

SoccerCommand BasicPlayer::clearBall(ClearBallT type, SideT s, AngDeg *angMax) {
  const VecPosition posBall = WM->getBallPos();
  const double dClearDist = PS->getClearBallDist();
  VecPosition posLeft, posRight;
  double dEndSpeed = 0.0;
  switch (type) {
    case CLEAR_BALL_DEFENSIVE:
      posLeft = VecPosition(0, dClearDist - 34);
      posRight = VecPosition(0, 34 - dClearDist);
      dEndSpeed = 0.5;
      break;
    case CLEAR_BALL_OFFENSIVE:
      posLeft = VecPosition(36 - dClearDist, dClearDist - 34);
      posRight = VecPosition(36 - dClearDist, 34 - dClearDist);
      dEndSpeed = 0.25;
      break;
    case CLEAR_BALL_OFFENSIVE_SIDE:
      posLeft = VecPosition(36 - dClearDist, -26);
      posRight = VecPosition(36 - dClearDist, 26);
      dEndSpeed = posBall.getX() > 20 ? 1.2 : 2.7;
      break;
    case CLEAR_BALL_GOAL:
      if (posBall.getY() > 0) {
        posLeft = VecPosition(std::max(34.0, posBall.getX() - 10), 0);
        posRight = VecPosition(47.5, 0);
      } else if (posBall.getY() < 0) {
        posLeft = VecPosition(47.5, 0);
        posRight = VecPosition(std::max(34.0, posBall.getX() - 10), 0);
      } else {
        return SoccerCommand(CMD_ILLEGAL);
      }
      dEndSpeed = SS->getBallSpeedMax();
      break;
    default:
      return SoccerCommand(CMD_ILLEGAL);
  }

  if (type != CLEAR_BALL_GOAL) {
    if (s == SIDE_RIGHT)
      posLeft.setY(type == CLEAR_BALL_OFFENSIVE_SIDE ? 15 : 0);
    else if (s == SIDE_LEFT)
      posRight.setY(type == CLEAR_BALL_OFFENSIVE_SIDE ? -15 : 0);
  }

  const AngDeg angLeft = (posLeft - posBall).getDirection();
  const AngDeg angRight = (posRight - posBall).getDirection();
  const double dRadius =
      type == CLEAR_BALL_GOAL
          ? std::max(posBall.getDistanceTo(posLeft), posBall.getDistanceTo(posRight))
          : PS->getClearBallOppMaxDist();
  AngDeg angGap = 0.0;
  const AngDeg ang = widestDirectionTowards(WM, posBall, angLeft, angRight, &angGap, dRadius);
  if (angMax != nullptr) *angMax = angGap;
  const VecPosition posShoot = pointOnSegmentInDirection(posBall, ang, posLeft, posRight);
  Log.log(560, "angLeft %f, right %f, best %f point (%f,%f)", angLeft, angRight, ang,
          posShoot.getX(), posShoot.getY());
  return kickTo(posShoot, dEndSpeed);
}
