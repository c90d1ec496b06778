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
