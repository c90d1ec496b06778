// Derived queries over the world model: confidence checks, closest and fastest players, free
// slots and strategic positions.

#include <cmath>
#include <iostream>

#include "Formations.h"
#include "PlayerSettings.h"
#include "WorldModel.h"

bool WorldModel::isConfidenceGood(ObjectT o) const {
  return getConfidence(o) > PS->getPlayerConfThr() && o != getAgentObjectType();
}

double WorldModel::getMaxTraveledDistance(ObjectT o) const {
  return (getCurrentTime() - getTimeLastSeen(o)) * SS->getPlayerSpeedMax();
}

ObjectT WorldModel::getClosestInSetTo(ObjectSetT set, ObjectT objTarget, double *dDist,
                                      double dConfThr) {
  VecPosition posTarget = getGlobalPosition(objTarget);
  ObjectT objClosest = OBJECT_ILLEGAL;
  double dClosest = 1000.0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set, dConfThr); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set, dConfThr)) {
    if (o == objTarget) continue;
    double d = getGlobalPosition(o).getDistanceTo(posTarget);
    if (d < dClosest) {
      dClosest = d;
      objClosest = o;
    }
  }
  iterateObjectDone(iIndex);
  if (dDist != nullptr) *dDist = dClosest;
  return objClosest;
}

ObjectT WorldModel::getClosestInSetTo(ObjectSetT set, VecPosition pos, double *dDist,
                                      double dConfThr) {
  ObjectT objClosest = OBJECT_ILLEGAL;
  double dClosest = 1000.0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set, dConfThr); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set, dConfThr)) {
    double d = getGlobalPosition(o).getDistanceTo(pos);
    if (d < dClosest) {
      dClosest = d;
      objClosest = o;
    }
  }
  iterateObjectDone(iIndex);
  if (dDist != nullptr) *dDist = dClosest;
  return objClosest;
}

ObjectT WorldModel::getFastestInSetTo(ObjectSetT set, ObjectT obj, int *iCyclesToIntercept) {
  // First form: the member closest to obj, its distance over its type's top speed as cycles.
  double dDist = 1000.0;
  ObjectT objFastest = getClosestInSetTo(set, obj, &dDist);
  if (iCyclesToIntercept != nullptr) {
    double dSpeed = objFastest == OBJECT_ILLEGAL ? 0.0 : getPlayerSpeedMax(objFastest);
    *iCyclesToIntercept =
        dSpeed > 0 ? static_cast<int>(std::ceil(std::min(dDist, 1000.0) / dSpeed)) : 100;
  }
  return objFastest;
}

ObjectT WorldModel::getFirstEmptySpotInSet(ObjectSetT set, int iUnknownPlayer) {
  (void)iUnknownPlayer;
  int iIndex;
  ObjectT objFound = OBJECT_ILLEGAL;
  for (ObjectT o = iterateObjectStart(iIndex, set, 0.0, true); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set, 0.0, true)) {
    if (o != getAgentObjectType() && getConfidence(o) <= PS->getPlayerConfThr()) {
      objFound = o;
      break;
    }
  }
  iterateObjectDone(iIndex);
  return objFound;
}

VecPosition WorldModel::getStrategicPosition(int iPlayer, FormationT ft) {
  if (formations == nullptr) return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  if (iPlayer > 10) {
    std::cerr << "WM:getStrategicPosition with player nr " << iPlayer << std::endl;
    return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  }
  if (iPlayer < 0) iPlayer = formations->getPlayerInFormation(OBJECT_ILLEGAL);
  // First form: no offside line and no ball possession yet, so only the play-mode caps.
  VecPosition posBall = getBallPos();
  double dMaxX = 52.5;
  if (isGoalKickThem())
    dMaxX = std::min(dMaxX, 35.0);
  else if (isBeforeKickOff())
    dMaxX = std::min(dMaxX, -2.0);
  else if (isOffsideUs())
    dMaxX = posBall.getX() - 0.5;

  if (isBeforeKickOff())
    posBall = VecPosition(0, 0);
  else if (isGoalKickUs() || getTimeSinceLastCatch() < PS->getCyclesCatchWait() + 5 ||
           (isFreeKickUs() && posBall.getX() < -36))
    posBall.setX(-21.25);
  else if (getConfidence(OBJECT_BALL) < PS->getBallConfThr())
    posBall = VecPosition(0, 0);
  else if (isGoalKickThem() || (isFreeKickThem() && posBall.getX() > 36))
    posBall.setX(26);
  else if (isFreeKickThem())
    posBall.setX(posBall.getX() - 5);

  return formations->getStrategicPosition(iPlayer, posBall, dMaxX, false,
                                          PS->getMaxYPercentage(), ft);
}

// ------------------------------------------------------------ turn, kick and dash conversions
// The server damps a turn by the player's speed and inertia; these invert and apply that.

double WorldModel::getActualTurnAngle(AngDeg angTurn, double dSpeed, ObjectT o) const {
  return angTurn / (1.0 + getInertiaMoment(o) * dSpeed);
}

double WorldModel::getAngleForTurn(AngDeg angDesiredAngle, double dSpeed, ObjectT obj) const {
  double a = angDesiredAngle * (1.0 + getInertiaMoment(obj) * dSpeed);
  a = std::min(a, static_cast<double>(SS->getMaxMoment()));
  return std::max(a, static_cast<double>(SS->getMinMoment()));
}

double WorldModel::getFirstSpeedFromDist(double dDist, double dCycles, double dDecay) const {
  if (dDecay < 0) dDecay = SS->getBallDecay();
  return Geometry::getFirstGeomSeries(dDist, dDecay, dCycles);
}

double WorldModel::getPowerForDash(VecPosition posRelTo, AngDeg angBody, VecPosition vel,
                                   double dEffort, int iCycles) const {
  double dDist = posRelTo.rotate(-angBody).getX();
  if (iCycles < 1) iCycles = 1;
  double dAcc = std::min(getFirstSpeedFromDist(dDist, iCycles, SS->getPlayerDecay()),
                         SS->getPlayerSpeedMax());
  dAcc -= vel.rotate(-angBody).getX();
  double dRate = SS->getDashPowerRate() * dEffort;
  // Without a known dash rate any wanted acceleration needs the largest power of its sign.
  double dPower = dRate > 1e-10 ? dAcc / dRate : (dAcc > 0 ? 1e10 : dAcc < 0 ? -1e10 : 0.0);
  dPower = std::min(dPower, static_cast<double>(SS->getMaxPower()));
  return std::max(dPower, static_cast<double>(SS->getMinPower()));
}

double WorldModel::getActualKickPowerRate() const {
  double dDirDiff = std::fabs(getRelativeAngle(OBJECT_BALL, true));
  double dDist = getRelativeDistance(OBJECT_BALL) - SS->getPlayerSize() - SS->getBallSize();
  return SS->getKickPowerRate() *
         (1 - 0.25 * dDirDiff / 180.0 - 0.25 * dDist / SS->getKickableMargin());
}

bool WorldModel::isInField(VecPosition pos, double dMargin) const {
  return pos.getX() > -52.5 + dMargin && pos.getX() < 52.5 - dMargin &&
         pos.getY() > -34.0 + dMargin && pos.getY() < 34.0 - dMargin;
}

// Placeholder until the fastest-to-ball sweep exists: it stores nothing, and the callers fall
// back to computing their answer directly.
void WorldModel::createInterceptFeatures() {}
