// Derived queries over the world model: closest, furthest and fastest players, counts in areas,
// confidence checks, the offside line, named field areas, ball predicates, strategic positions,
// and the conversions between command arguments and the motion the server makes of them.

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "Formations.h"
#include "Logger.h"
#include "PlayerSettings.h"
#include "WorldModel.h"

// ====================================================================== closest and furthest

ObjectT WorldModel::getClosestInSetTo(ObjectSetT set, ObjectT objTarget, double *dDist,
                                      double dConfThr) {
  return closestInSetTo(set, getGlobalPosition(objTarget), objTarget, dDist, dConfThr);
}

ObjectT WorldModel::getClosestInSetTo(ObjectSetT set, VecPosition pos, double *dDist,
                                      double dConfThr) {
  return closestInSetTo(set, pos, OBJECT_ILLEGAL, dDist, dConfThr);
}

ObjectT WorldModel::closestInSetTo(ObjectSetT set, VecPosition pos, ObjectT objSkip,
                                   double *dDist, double dConfThr) {
  ObjectT objClosest = OBJECT_ILLEGAL;
  double dClosest = 1000.0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set, dConfThr); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set, dConfThr)) {
    if (o == objSkip) continue;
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

ObjectT WorldModel::getSecondClosestInSetTo(ObjectSetT set, ObjectT obj, double *dDist,
                                            double dConfThr) {
  VecPosition posObj = getGlobalPosition(obj);
  ObjectT objClosest = OBJECT_ILLEGAL, objSecond = OBJECT_ILLEGAL;
  double dClosest = 1000.0, dSecond = 1000.0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set, dConfThr); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set, dConfThr)) {
    if (o == obj) continue;
    double d = getGlobalPosition(o).getDistanceTo(posObj);
    if (d < dClosest) {
      dSecond = dClosest;
      objSecond = objClosest;
      dClosest = d;
      objClosest = o;
    } else if (d < dSecond) {
      dSecond = d;
      objSecond = o;
    }
  }
  iterateObjectDone(iIndex);
  if (dDist != nullptr) *dDist = dSecond;
  return objSecond;
}

ObjectT WorldModel::getFurthestInSetTo(ObjectSetT set, ObjectT objTarget, double *dDist,
                                       double dConfThr) {
  VecPosition posTarget = getGlobalPosition(objTarget);
  ObjectT objFurthest = OBJECT_ILLEGAL;
  double dFurthest = -1000.0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set, dConfThr); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set, dConfThr)) {
    if (o == objTarget) continue;
    double d = getGlobalPosition(o).getDistanceTo(posTarget);
    if (d > dFurthest) {
      dFurthest = d;
      objFurthest = o;
    }
  }
  iterateObjectDone(iIndex);
  if (dDist != nullptr) *dDist = dFurthest;
  return objFurthest;
}

// A threshold of exactly 1.0 makes the iteration yield the members of the last visual message.
ObjectT WorldModel::getClosestRelativeInSet(ObjectSetT set, double *dDist) {
  ObjectT objClosest = OBJECT_ILLEGAL;
  double dClosest = 1000.0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set, 1.0); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set, 1.0)) {
    double d = getRelativeDistance(o);
    if (d < dClosest) {
      dClosest = d;
      objClosest = o;
    }
  }
  iterateObjectDone(iIndex);
  if (dDist != nullptr) *dDist = dClosest;
  return objClosest;
}

ObjectT WorldModel::getSecondClosestRelativeInSet(ObjectSetT set, double *dDist) {
  ObjectT objClosest = OBJECT_ILLEGAL, objSecond = OBJECT_ILLEGAL;
  double dClosest = 1000.0, dSecond = 1000.0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set, 1.0); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set, 1.0)) {
    double d = getRelativeDistance(o);
    if (d < dClosest) {
      dSecond = dClosest;
      objSecond = objClosest;
      dClosest = d;
      objClosest = o;
    } else if (d < dSecond) {
      dSecond = d;
      objSecond = o;
    }
  }
  iterateObjectDone(iIndex);
  if (dDist != nullptr) *dDist = dSecond;
  return objSecond;
}

ObjectT WorldModel::getFurthestRelativeInSet(ObjectSetT set, double *dDist) {
  ObjectT objFurthest = OBJECT_ILLEGAL;
  double dFurthest = -1000.0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set, 1.0); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set, 1.0)) {
    double d = getRelativeDistance(o);
    if (d > dFurthest) {
      dFurthest = d;
      objFurthest = o;
    }
  }
  iterateObjectDone(iIndex);
  if (dDist != nullptr) *dDist = dFurthest;
  return objFurthest;
}

ObjectT WorldModel::getClosestInSetTo(ObjectSetT set, Line l, VecPosition pos1, VecPosition pos2,
                                      double *dDistObjToLine, double *dDistPos1ToPoint) {
  ObjectT objClosest = OBJECT_ILLEGAL;
  double dClosest = 1000.0, dPos1ToPoint = 1000.0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set)) {
    VecPosition posObj = getGlobalPosition(o);
    VecPosition posOnLine = l.getPointOnLineClosestTo(posObj);
    double d = posObj.getDistanceTo(posOnLine);
    if (d < dClosest && l.isInBetween(posOnLine, pos1, pos2)) {
      dClosest = d;
      objClosest = o;
      dPos1ToPoint = pos1.getDistanceTo(posOnLine);
    }
  }
  iterateObjectDone(iIndex);
  if (dDistObjToLine != nullptr) *dDistObjToLine = dClosest;
  if (dDistPos1ToPoint != nullptr) *dDistPos1ToPoint = dPos1ToPoint;
  return objClosest;
}

VecPosition WorldModel::getPosClosestOpponentTo(double *dDist, ObjectT o) {
  if (o == OBJECT_ILLEGAL) o = getAgentObjectType();
  ObjectT objOpp = getClosestInSetTo(OBJECT_SET_OPPONENTS, o, dDist, -1.0);
  if (objOpp == OBJECT_ILLEGAL) return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  return getGlobalPosition(objOpp);
}

// ================================================================================== counting

int WorldModel::getNrInSetInCircle(ObjectSetT set, Circle c) {
  int iNr = 0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set))
    if (c.isInside(getGlobalPosition(o))) iNr++;
  iterateObjectDone(iIndex);
  return iNr;
}

int WorldModel::getNrInSetInRectangle(ObjectSetT set, Rect *rect) {
  int iNr = 0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set))
    if (rect == nullptr || rect->isInside(getGlobalPosition(o))) iNr++;
  iterateObjectDone(iIndex);
  return iNr;
}

int WorldModel::getNrInSetInCone(ObjectSetT set, double dWidth, VecPosition start,
                                 VecPosition end) {
  Line line = Line::makeLineFromTwoPoints(start, end);
  double dLength = start.getDistanceTo(end);
  int iNr = 0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set)) {
    VecPosition pos = getGlobalPosition(o);
    VecPosition posOnLine = line.getPointOnLineClosestTo(pos);
    // The cone widens with the distance from its apex at start.
    if (pos.getDistanceTo(posOnLine) < dWidth * posOnLine.getDistanceTo(start) &&
        line.isInBetween(posOnLine, start, end) && start.getDistanceTo(pos) < dLength)
      iNr++;
  }
  iterateObjectDone(iIndex);
  return iNr;
}

// =============================================================================== confidence

Time WorldModel::getTimeFromConfidence(double dConf) const {
  return getCurrentTime() - static_cast<int>((1.0 - dConf) * 100);
}

bool WorldModel::isConfidenceGood(ObjectT o) const {
  return getConfidence(o) > PS->getPlayerConfThr() && o != getAgentObjectType();
}

bool WorldModel::isConfidenceVeryGood(ObjectT o) const {
  return getConfidence(o) > PS->getPlayerHighConfThr() && o != getAgentObjectType();
}

bool WorldModel::isVisible(ObjectT o) const {
  const Object *obj = getObjectPtrFromType(o);
  return obj != nullptr && obj->getTimeLastSeen() == getTimeLastSeeMessage();
}

double WorldModel::getMaxTraveledDistance(ObjectT o) const {
  return (getCurrentTime() - getTimeLastSeen(o)) * SS->getPlayerSpeedMax();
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

// ============================================================================== offside line

ObjectT WorldModel::getLastOpponentDefender(double *dX) {
  // Starting both at 0 keeps every opponent in his own half out of the line.
  ObjectT objHighest = OBJECT_ILLEGAL, objSecond = OBJECT_ILLEGAL;
  double dHighest = 0.0, dSecond = 0.0;
  for (int i = 0; i < MAX_OPPONENTS; i++) {
    ObjectT o = SoccerTypes::getOpponentObjectFromIndex(i);
    if (!isConfidenceGood(o)) continue;
    double x = getGlobalPosition(o).getX();
    if (x > dHighest) {
      dSecond = dHighest;
      objSecond = objHighest;
      dHighest = x;
      objHighest = o;
    } else if (x > dSecond) {
      dSecond = x;
      objSecond = o;
    }
  }
  // Nobody near their goal and no keeper known: the keeper is assumed unseen behind the highest.
  if (dHighest < 36.0 && getOppGoalieType() == OBJECT_ILLEGAL) {
    dSecond = dHighest;
    objSecond = objHighest;
  }
  if (dX != nullptr) *dX = dSecond;
  return objSecond;
}

double WorldModel::getOffsideX(bool bIncludeComm) {
  double dDefenderX = 0.0;
  getLastOpponentDefender(&dDefenderX);
  double dX = std::max(getBallPos().getX(), dDefenderX);
  if (bIncludeComm && getCurrentTime() - m_timeCommOffsideX <= 2)
    dX = std::max(m_dCommOffsideX, dX);
  return dX;
}

bool WorldModel::isOnside(ObjectT obj) {
  return getGlobalPosition(obj).getX() < getOffsideX(true) - 0.5;
}

// =============================================================================== field areas

// The field is 105 x 68 around (0, 0). The penalty area is 40.32 wide and its front line lies
// 16.5 in front of the goal line (x = 36).
static constexpr double FIELD_HALF_LENGTH = 52.5;
static constexpr double FIELD_HALF_WIDTH = 34.0;
static constexpr double PENALTY_AREA_HALF_WIDTH = 20.16;

bool WorldModel::isInField(VecPosition pos, double dMargin) const {
  return pos.getX() > -FIELD_HALF_LENGTH + dMargin && pos.getX() < FIELD_HALF_LENGTH - dMargin &&
         pos.getY() > -FIELD_HALF_WIDTH + dMargin && pos.getY() < FIELD_HALF_WIDTH - dMargin;
}

bool WorldModel::isBeforeGoal(VecPosition pos) const {
  return pos.getX() > 34.0 && pos.getX() < FIELD_HALF_LENGTH &&
         std::fabs(pos.getY()) < SS->getGoalWidth() / 2.0 + 1.0;
}

bool WorldModel::isInTheirPenaltyArea(VecPosition pos) const {
  VecPosition posFlag = SoccerTypes::getGlobalPositionFlag(OBJECT_FLAG_P_R_C, SIDE_LEFT, 14.02);
  return pos.getX() > posFlag.getX() && std::fabs(pos.getY()) < PENALTY_AREA_HALF_WIDTH;
}

bool WorldModel::isPequenaAreaATT(VecPosition pos) const { return isInTheirPenaltyArea(pos); }

bool WorldModel::isInOwnPenaltyArea(VecPosition pos) const {
  ObjectT objFlag = sideSide == SIDE_LEFT ? OBJECT_FLAG_P_L_C : OBJECT_FLAG_P_R_C;
  // In a shoot-out both teams use the goal where the penalties are taken.
  if (isPenaltyUs() || isPenaltyThem())
    objFlag = m_sidePenalty == SIDE_LEFT ? OBJECT_FLAG_P_L_C : OBJECT_FLAG_P_R_C;
  VecPosition posFlag = SoccerTypes::getGlobalPositionFlag(objFlag, sideSide, 14.02);
  return std::fabs(pos.getX()) > std::fabs(posFlag.getX()) &&
         std::fabs(pos.getY()) < PENALTY_AREA_HALF_WIDTH;
}

bool WorldModel::isPequenaAreaDEF(VecPosition pos) const { return isInOwnPenaltyArea(pos); }

bool WorldModel::isInterMediareaATT(VecPosition pos) const {
  return pos.getX() > 20.0 && pos.getX() <= 36.0;
}

bool WorldModel::isInterMediareaDEF(VecPosition pos) const {
  return pos.getX() >= -36.0 && pos.getX() < -20.0;
}

bool WorldModel::isMeioCampoATT(VecPosition pos) const {
  return pos.getX() > 0.0 && pos.getX() <= 20.0;
}

bool WorldModel::isMeioCampoDEF(VecPosition pos) const {
  return pos.getX() >= -20.0 && pos.getX() <= 0.0;
}

bool WorldModel::isLateralATT(VecPosition pos) const {
  double y = std::fabs(pos.getY());
  return y > 20.0 && y <= FIELD_HALF_WIDTH && pos.getX() > 0.0;
}

bool WorldModel::isLateralDEF(VecPosition pos) const {
  double y = std::fabs(pos.getY());
  return y > 20.0 && y <= FIELD_HALF_WIDTH && pos.getX() <= 0.0;
}

// ============================================================================ ball predicates

bool WorldModel::isBallKickable() const {
  return getRelativeDistance(OBJECT_BALL) < SS->getMaximalKickDist();
}

double WorldModel::getDistOtherPlayerTo(VecPosition pos) {
  double dMin = 1000.0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_PLAYERS); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_PLAYERS))
    if (o != getAgentObjectType()) dMin = std::min(dMin, getGlobalPosition(o).getDistanceTo(pos));
  iterateObjectDone(iIndex);
  return dMin;
}

double WorldModel::getBallDistUncertainty() const {
  const Time timeSeen = getTimeLastSeen(OBJECT_BALL);
  if (timeSeen.getTime() < 0) return 0;
  const int iCycles = std::max(0, getCurrentTime() - timeSeen);
  // Each step the server turns the ball's velocity by up to ball_rand of its speed, and the
  // velocity itself rests on rounded distances and their rounded changes.
  const double dSpeed =
      getGlobalVelocity(OBJECT_BALL).getMagnitude() / std::max(SS->getBallDecay(), EPSILON);
  double dExcess = m_dBallSeenDistExcess +
                   iCycles * ((SS->getBallRand() + 0.03) * dSpeed +
                              0.01 * (1 + getRelativeDistance(OBJECT_BALL)));
  if (iCycles > 0 && m_bPerformedKick) dExcess += m_dOwnKickError;
  return dExcess;
}

bool WorldModel::isBallKickableOnFreshInformation() {
  if (!isBallKickable() || m_bBallHeardSinceSeen) return false;
  const Time timeSeen = getTimeLastSeen(OBJECT_BALL);
  const bool bSeenNow =
      timeSeen == getTimeLastSeeMessage() && getTimeLastSeeMessage() == getCurrentTime();
  if (!bSeenNow) {
    if (getCurrentTime() - timeSeen > 1) return false;
    // A guessed collision puts the ball next to the body, where it need not be.
    if (m_bWasCollision && m_timeLastCollision == getCurrentTime()) return false;
    // Otherwise the prediction holds unless somebody else could have played the ball meanwhile
    // (another player's type may reach a little further than the agent's).
    if (getDistOtherPlayerTo(getBallPos()) <= SS->getMaximalKickDist() + 0.5) return false;
  }
  return getRelativeDistance(OBJECT_BALL) + getBallDistUncertainty() < SS->getMaximalKickDist();
}

bool WorldModel::isBallCatchable() const {
  return getTimeSinceLastCatch() > SS->getCatchBanCycle() &&
         getRelativeDistance(OBJECT_BALL) <= SS->getCatchableAreaL() &&
         isInOwnPenaltyArea(getBallPos());
}

bool WorldModel::isBallInOwnPenaltyArea() const { return isInOwnPenaltyArea(getBallPos()); }

bool WorldModel::isBallInOurPossesion() {
  ObjectT o = getFastestInSetTo(OBJECT_SET_PLAYERS, OBJECT_BALL);
  return o != OBJECT_ILLEGAL && SoccerTypes::isTeammate(o);
}

// ============================================================================ fastest players

ObjectT WorldModel::getFastestInSetTo(ObjectSetT set, VecPosition pos, VecPosition vel,
                                      double dDecay, int *iCyclesToIntercept) {
  ObjectT objFastest = OBJECT_ILLEGAL;
  int iCycles = 0;
  int iMinCycles = 100;
  double dSpeedMax = SS->getPlayerSpeedMax();
  do {
    iCycles++;
    Log.log(460, "fastest to point: %d", iCycles);
    iMinCycles = 100;
    int iIndex;
    for (ObjectT o = iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
         o = iterateObjectNext(iIndex, set)) {
      // Only a member whose straight run could beat the best so far is worth a prediction.
      if (getGlobalPosition(o).getDistanceTo(pos) / dSpeedMax < iMinCycles) {
        int i = predictNrCyclesToPoint(o, pos);
        if (i < iMinCycles) {
          iMinCycles = i;
          objFastest = o;
        }
      }
    }
    iterateObjectDone(iIndex);
    pos += vel;
    vel *= dDecay;
    if (vel.getMagnitude() < 0.0001) {
      iCycles = iMinCycles;
      break;
    }
  } while (iCycles <= iMinCycles && iCycles < 100);

  if (iCyclesToIntercept != nullptr) *iCyclesToIntercept = iCycles;
  return objFastest;
}

ObjectT WorldModel::getFastestInSetTo(ObjectSetT set, ObjectT obj, int *iCyclesToIntercept) {
  if (SoccerTypes::isBall(obj)) {
    FeatureT feature;
    switch (set) {
      case OBJECT_SET_TEAMMATES:
        feature = FEATURE_FASTEST_TEAMMATE_TO_BALL;
        break;
      case OBJECT_SET_OPPONENTS:
        feature = FEATURE_FASTEST_OPPONENT_TO_BALL;
        break;
      case OBJECT_SET_PLAYERS:
        feature = FEATURE_FASTEST_PLAYER_TO_BALL;
        break;
      case OBJECT_SET_TEAMMATES_NO_GOALIE:
        feature = FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE;
        break;
      default:
        std::cerr << "WorldModel::getFastestInSetTo unknown set: " << set << std::endl;
        return OBJECT_ILLEGAL;
    }
    if (!isFeatureRelevant(feature)) {
      Log.log(460, "create intercept features");
      createInterceptFeatures();
      Log.log(460, "call fastest again");
    }
    // Read straight from the fresh features: asking again could not end if they were refused.
    Feature f = getFeature(feature);
    if (iCyclesToIntercept != nullptr)
      *iCyclesToIntercept = std::max(0, static_cast<int>(f.getInfo()) - getCurrentCycle());
    return f.getObject();
  }

  // Any other object: follow its own predicted path until somebody gets there first.
  double dSpeedMax = SS->getPlayerSpeedMax();
  ObjectT objFastest = OBJECT_ILLEGAL;
  int iCycles = -1;
  int iMinCycles = 100;
  VecPosition posObj;
  do {
    iCycles++;
    posObj = predictPosAfterNrCycles(obj, iCycles, 100, nullptr, nullptr, false);
    Log.log(460, "fastest loop: %d fastest_opp %d", iCycles, 30);
    iMinCycles = 100;
    int iIndex;
    for (ObjectT o = iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
         o = iterateObjectNext(iIndex, set)) {
      double dStraight = getGlobalPosition(o).getDistanceTo(posObj) / dSpeedMax;
      if (dStraight < iMinCycles && dStraight < iCycles + 1) {
        Log.log(460, "call predictNrCyclesToPoint %d %d", iCycles, iMinCycles);
        int i = predictNrCyclesToPoint(o, posObj);
        if (i < iMinCycles) {
          iMinCycles = i;
          objFastest = o;
        }
      }
    }
    iterateObjectDone(iIndex);
  } while (iCycles < iMinCycles && iCycles <= 30);

  if (objFastest == OBJECT_ILLEGAL)
    objFastest = getFastestInSetTo(set, posObj, VecPosition(0, 0), 0.0, &iCycles);
  if (iCyclesToIntercept != nullptr) *iCyclesToIntercept = iCycles;
  return objFastest;
}

void WorldModel::createInterceptFeatures() {
  if (timeLastSenseMessage == m_timeLastInterceptCall) {
    m_iInterceptCallCount++;
    if (m_iInterceptCallCount > 4)
      std::cerr << getPlayerNumber() << " called createIntercept too often: "
                << m_iInterceptCallCount << std::endl;
  } else {
    m_iInterceptCallCount = 0;
  }
  m_timeLastInterceptCall = timeLastSenseMessage;

  const int iWhen = PS->getPlayerWhenToIntercept();
  const double dSpeedMax = SS->getPlayerSpeedMax();
  const ObjectT objAgent = getAgentObjectType();
  int iCycles = -1;
  int iMinCyclesTeam = 100, iMinCyclesOpp = 100;
  ObjectT objFastestTeam = OBJECT_ILLEGAL, objFastestOpp = OBJECT_ILLEGAL;
  ObjectSetT set = OBJECT_SET_PLAYERS;
  bool bOnlyMe = false;
  bool bPlayer = false, bTeam = false, bTeamNoGoalie = false, bMe = false, bOpp = false;
  int iCyclesTeam = -1, iCyclesMe = -1, iCyclesOpp = -1;
  VecPosition posBall;

  auto store = [&](FeatureT feature, ObjectT o) {
    Log.log(460, "log feature %d object %d in %d cycles sense %d see %d", feature, o, iCycles,
            timeLastSenseMessage.getTime(), timeLastSeeMessage.getTime());
    setFeature(feature, Feature(timeLastSeeMessage, timeLastSenseMessage, timeLastHearMessage, o,
                                timeLastSeeMessage.getTime() + iCycles, VecPosition(0, 0)));
  };

  // The players of the sweep are the same in every pass (nothing here changes the world), so
  // they are looked up once: the opponents' set, in the later passes, is the opponents among them
  // in the same order.
  ObjectT aPlayers[MAX_TEAMMATES + MAX_OPPONENTS];
  int iPlayers = 0;
  {
    int iIndex;
    for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_PLAYERS); o != OBJECT_ILLEGAL;
         o = iterateObjectNext(iIndex, OBJECT_SET_PLAYERS))
      aPlayers[iPlayers++] = o;
    iterateObjectDone(iIndex);
  }

  while (iCycles <= iWhen) {
    iCycles++;
    iMinCyclesTeam = iMinCyclesOpp = 100;
    Log.log(460, "fastest loop: %d", iCycles);
    posBall = predictPosAfterNrCycles(OBJECT_BALL, iCycles, 100, nullptr, nullptr, false);
    for (int k = 0; k < iPlayers; k++) {
      const ObjectT o = aPlayers[k];
      if (set == OBJECT_SET_OPPONENTS && !SoccerTypes::isOpponent(o)) continue;
      if (getGlobalPosition(o).getDistanceTo(posBall) / dSpeedMax >= iCycles + 1) continue;
      if (bOnlyMe && !SoccerTypes::isOpponent(o) && o != objAgent) continue;
      Log.log(460, "call predictNrCyclesToPoint %d %d %d", iCycles, iMinCyclesTeam, iMinCyclesOpp);
      int i = predictNrCyclesToPoint(o, posBall);
      if (SoccerTypes::isOpponent(o)) {
        if (i < iMinCyclesOpp) {
          iMinCyclesOpp = i;
          objFastestOpp = o;
        }
      } else if (i < iMinCyclesTeam) {
        iMinCyclesTeam = i;
        objFastestTeam = o;
      }
    }
    const bool bLastCall = iCycles == iWhen;

    // Each pass stores at most one feature; a pass that stores none ends the step.
    for (bool bStored = true; bStored;) {
      bStored = true;
      if (bLastCall) iCycles = 100;
      if (!bPlayer && (iCycles >= std::min(iMinCyclesTeam, iMinCyclesOpp) || bLastCall)) {
        store(FEATURE_FASTEST_PLAYER_TO_BALL,
              iMinCyclesOpp < iMinCyclesTeam ? objFastestOpp : objFastestTeam);
        bPlayer = true;
      } else if (!bTeam && bOpp) {
        objFastestTeam =
            getFastestInSetTo(OBJECT_SET_TEAMMATES, posBall, VecPosition(0, 0), 0.0, &iCycles);
        store(FEATURE_FASTEST_TEAMMATE_TO_BALL, objFastestTeam);
        bTeam = true;
      } else if (!bTeam && (iCycles >= iMinCyclesTeam || bLastCall)) {
        store(FEATURE_FASTEST_TEAMMATE_TO_BALL, objFastestTeam);
        bTeam = true;
      } else if (!bTeamNoGoalie && (bOpp || bLastCall)) {
        // The search ended with the goalkeeper fastest: the fastest of the others is still to
        // find (taking the goalkeeper would keep every field player off a ball he is nearest).
        // A ball nobody reaches within the horizon keeps its hundred cycles.
        int iCyclesOthers = iCycles;
        if (objFastestTeam == getOwnGoalieType())
          objFastestTeam = getFastestInSetTo(OBJECT_SET_TEAMMATES_NO_GOALIE, posBall,
                                             VecPosition(0, 0), 0.0, &iCyclesOthers);
        if (bOpp) iCycles = iCyclesOthers;
        store(FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE, objFastestTeam);
        iCyclesTeam = iCycles;
        bTeamNoGoalie = true;
      } else if (!bTeamNoGoalie && iCycles >= iMinCyclesTeam &&
                 objFastestTeam != getOwnGoalieType()) {
        store(FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE, objFastestTeam);
        iCyclesTeam = iCycles;
        bTeamNoGoalie = true;
      } else if (!bMe && bOpp) {
        if (objFastestTeam != objAgent) iCycles = predictNrCyclesToPoint(objAgent, posBall);
        store(FEATURE_INTERCEPT_CYCLES_ME, objAgent);
        iCyclesMe = iCycles;
        bMe = true;
      } else if (!bMe && ((iCycles >= iMinCyclesTeam && objFastestTeam == objAgent) ||
                          bLastCall)) {
        store(FEATURE_INTERCEPT_CYCLES_ME, objAgent);
        iCyclesMe = iCycles;
        bMe = true;
      } else if (!bOpp && (iMinCyclesOpp <= iCycles || bLastCall)) {
        store(FEATURE_FASTEST_OPPONENT_TO_BALL, objFastestOpp);
        iCyclesOpp = iCycles;
        bOpp = true;
      } else {
        bStored = false;
      }
    }

    if (bTeam && bTeamNoGoalie) {
      bOnlyMe = true;
      if (bMe) {
        set = OBJECT_SET_OPPONENTS;
        if (bOpp) break;
      }
    }
  }

  // A recomputed count can jump past the horizon and end the sweep early; whatever is still
  // open then is out of reach, and the readers of the features must find it written.
  iCycles = 100;
  if (!bPlayer)
    store(FEATURE_FASTEST_PLAYER_TO_BALL,
          iMinCyclesOpp < iMinCyclesTeam ? objFastestOpp : objFastestTeam);
  if (!bTeam) store(FEATURE_FASTEST_TEAMMATE_TO_BALL, objFastestTeam);
  if (!bTeamNoGoalie) {
    store(FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE, objFastestTeam);
    iCyclesTeam = iCycles;
  }
  if (!bMe) {
    store(FEATURE_INTERCEPT_CYCLES_ME, objAgent);
    iCyclesMe = iCycles;
  }
  if (!bOpp) {
    store(FEATURE_FASTEST_OPPONENT_TO_BALL, objFastestOpp);
    iCyclesOpp = iCycles;
  }
  Log.log(460, "creatIntercept: team %d me %d opp %d", iCyclesTeam, iCyclesMe, iCyclesOpp);
}

// ======================================================================== strategic positions

VecPosition WorldModel::getStrategicPosition(int iPlayer, FormationT ft) {
  if (formations == nullptr) return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  if (iPlayer > 10) {
    std::cerr << "WM:getStrategicPosition with player nr " << iPlayer << std::endl;
    // Outside the formation tables: no position to give.
    return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  }
  if (iPlayer == -1) iPlayer = formations->getPlayerInFormation(OBJECT_ILLEGAL);

  VecPosition posBall = getBallPos();
  bool bOwnBall = isBallInOurPossesion();

  double dMaxX = std::max(-0.5, getOffsideX(true) - 1.5);
  if (bOwnBall && iPlayer >= 0 && iPlayer < MAX_TEAMMATES &&
      posBall.getX() > getGlobalPosition(SoccerTypes::getTeammateObjectFromIndex(iPlayer)).getX())
    dMaxX = std::max(dMaxX, posBall.getX());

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
  else if (bOwnBall && !isDeadBallUs() && !isDeadBallThem())
    posBall.setX(posBall.getX() + 5);
  else if (posBall.getX() < -31)
    posBall = predictPosAfterNrCycles(OBJECT_BALL, 3, 100, nullptr, nullptr, false);

  return formations->getStrategicPosition(iPlayer, posBall, dMaxX, bOwnBall,
                                          PS->getMaxYPercentage(), ft);
}

VecPosition WorldModel::getStrategicPosition(ObjectT obj, FormationT ft) {
  return getStrategicPosition(SoccerTypes::getIndex(obj), ft);
}

int WorldModel::getClosestPlayerInFormationTo(VecPosition pos, bool bIncludeGoalie,
                                              ObjectT objWithout, PlayerSetT ps, FormationT ft) {
  if (formations == nullptr) return -1;
  // At an own set piece in front of their area the two front places stay where they are.
  bool bSkipFront = isDeadBallUs() && getBallPos().getX() < 35;
  int iBest = -1;
  double dBest = 1000.0;
  for (int i = 0; i < MAX_TEAMMATES; i++) {
    if (i == 0 && !bIncludeGoalie) continue;
    if (SoccerTypes::getTeammateObjectFromIndex(i) == objWithout) continue;
    if (!SoccerTypes::isPlayerTypeInSet(formations->getPlayerType(i, ft), ps)) continue;
    if (bSkipFront && (i == 9 || i == 10)) continue;
    double d = getStrategicPosition(i, ft).getDistanceTo(pos);
    if (d < dBest) {
      dBest = d;
      iBest = i;
    }
  }
  return iBest;
}

// ============================================================ turn, kick and dash conversions

double WorldModel::getActualTurnAngle(AngDeg angTurn, double dSpeed, ObjectT o) const {
  return angTurn / (1.0 + getInertiaMoment(o) * dSpeed);
}

double WorldModel::getAngleForTurn(AngDeg angDesiredAngle, double dSpeed, ObjectT obj) const {
  double dAngle = angDesiredAngle * (1.0 + getInertiaMoment(obj) * dSpeed);
  dAngle = std::min<double>(dAngle, SS->getMaxMoment());
  return std::max<double>(dAngle, SS->getMinMoment());
}

double WorldModel::getEndSpeedFromFirstSpeed(double dFirstSpeed, double dCycles) const {
  return dFirstSpeed * std::pow(SS->getBallDecay(), dCycles);
}

double WorldModel::getFirstSpeedFromEndSpeed(double dEndSpeed, double dCycles,
                                             double dDecay) const {
  if (dDecay < 0) dDecay = SS->getBallDecay();
  return dEndSpeed * std::pow(1.0 / dDecay, dCycles);
}

double WorldModel::getFirstSpeedFromDist(double dDist, double dCycles, double dDecay) const {
  if (dDecay < 0) dDecay = SS->getBallDecay();
  // No distance is covered in no cycles (the series formula divides by zero there, and a
  // negative count turns the speed round); ask for one cycle, as the dash conversion does.
  if (dCycles < 1) dCycles = 1;
  return Geometry::getFirstGeomSeries(dDist, dDecay, dCycles);
}

double WorldModel::getPowerForDash(VecPosition posRelTo, AngDeg angBody, VecPosition vel,
                                   double dEffort, int iCycles) const {
  // Along the body only: a dash accelerates in no other direction.
  posRelTo.rotate(-angBody);
  vel.rotate(-angBody);
  double dDist = posRelTo.getX();
  int iNrCycles = iCycles < 1 ? 1 : iCycles;
  double dAcc = getFirstSpeedFromDist(dDist, iNrCycles, SS->getPlayerDecay());
  dAcc = std::min(dAcc, SS->getPlayerSpeedMax());
  dAcc -= vel.getX();

  double dRate = SS->getDashPowerRate() * dEffort;
  double dPower;
  if (dRate > 0)
    dPower = dAcc / dRate;
  else  // a player without effort gets nowhere: ask for the most in the wanted direction
    dPower = dAcc > 0 ? SS->getMaxPower() : dAcc < 0 ? SS->getMinPower() : 0.0;
  dPower = std::min<double>(dPower, SS->getMaxPower());
  return std::max<double>(dPower, SS->getMinPower());
}

double WorldModel::getKickSpeedToTravel(double dDistance, double dEndSpeed) const {
  double dDecay = SS->getBallDecay();
  if (dEndSpeed < 0.0001) return Geometry::getFirstInfGeomSeries(dDistance, dDecay);
  // Backwards from the end speed: each earlier cycle is 1/decay faster.
  double dCycles = Geometry::getLengthGeomSeries(dEndSpeed, 1.0 / dDecay, dDistance);
  return getFirstSpeedFromEndSpeed(dEndSpeed, std::rint(dCycles), dDecay);
}

double WorldModel::getActualKickPowerRate() const {
  double dDirDiff = std::fabs(getRelativeAngle(OBJECT_BALL, true));
  double dDist = getRelativeDistance(OBJECT_BALL) - SS->getPlayerSize() - SS->getBallSize();
  return SS->getKickPowerRate() *
         (1.0 - 0.25 * dDirDiff / 180.0 - 0.25 * dDist / SS->getKickableMargin());
}

double WorldModel::getKickPowerForSpeed(double dDesiredSpeed) const {
  double dRate = getActualKickPowerRate();
  // A ball too far to take any power: no power gives the speed, so ask for more than the most.
  if (dRate <= 0) return SS->getMaxPower() + 1.0;
  return dDesiredSpeed / dRate;
}

// ========================================================== marking and free directions

VecPosition WorldModel::getMarkingPosition(VecPosition pos, double dDist, MarkT mark) {
  VecPosition posBall = getBallPos();
  VecPosition posGoal = getPosOwnGoal();
  // The reference on the goal follows the ball: close to the line it moves out in front of the
  // ball, further up it shifts along the line to the ball's side.
  if (posBall.getX() < -42.5) {
    posGoal.setX(posBall.getX() + 1);
  } else if (posBall.getX() > -35) {
    posGoal.setX(-52.5);
    double dY = posBall.getY();
    posGoal.setY(dY > 12 ? dY - 4 : dY < -12 ? dY - 5 : dY);
  }
  VecPosition posAgent = getAgentGlobalPosition();
  VecPosition posMark(0, 0);

  if (mark == MARK_GOAL) {
    // An opponent standing on the reference itself leaves no line to stand on.
    if (pos.getDistanceTo(posGoal) < EPSILON) {
      posMark = pos;
    } else {
      AngDeg angToGoal = (posGoal - pos).getDirection();
      Line line = Line::makeLineFromTwoPoints(pos, posGoal);
      VecPosition posIntersect = line.getPointOnLineClosestTo(posAgent);
      double dDistAgent = posIntersect.getDistanceTo(posAgent);
      double dDistOpp = posIntersect.getDistanceTo(pos);
      double dMax = 0.75 * pos.getDistanceTo(posGoal);
      // The point on the line that the agent and the opponent reach together. An agent level
      // with the opponent (its foot point is the opponent himself) reaches none: the point lies
      // infinitely far, as it does in the limit for an agent just ahead or just behind, so the
      // cap below takes it; an agent standing on the opponent is there already.
      double dCalcDist =
          dDistOpp < EPSILON
              ? (dDistAgent < EPSILON ? 0.0 : dMax)
              : (dDistAgent * dDistAgent - dDistOpp * dDistOpp) / (2 * dDistOpp) + dDistOpp;
      dCalcDist += posAgent.getDistanceTo(pos) >= 5 ? 2.0 : 0.0;
      Log.log(513, "dDistOpp %f dDistAgent %f calc %f min %f", dDistOpp, dDistAgent, dCalcDist,
              dMax);
      dCalcDist = std::min(dCalcDist, dMax);
      posMark = pos + VecPosition::getVecPositionFromPolar(dCalcDist, angToGoal);
      if (posMark.getX() < -48.5) {
        Log.log(513, "change posmark to (%f,%f)", posMark.getX(), posMark.getY());
        // A line along the goal line has no single point at x = -48.5: keep the y.
        double dY =
            std::fabs(cosDeg(angToGoal)) < EPSILON ? posMark.getY() : line.getYGivenX(-48.5);
        posMark = VecPosition(-48.5, dY);
      }
      if (!line.isInBetween(posMark, pos, posGoal) ||
          (posMark.getDistanceTo(posAgent) < 1.5 && posMark.getDistanceTo(pos) > 2 * dDist)) {
        double dSet = std::min(dDistAgent, 7.0);
        Log.log(513, "set marking position at dDist %f", dSet);
        posMark = pos + VecPosition::getVecPositionFromPolar(dSet, angToGoal);
      }
      Log.log(513, "marking position calc (%f,%f) pos(%f,%f) calcdist %f", posMark.getX(),
              posMark.getY(), pos.getX(), pos.getY(), dCalcDist);
    }
  } else if (mark == MARK_BALL) {
    posMark = pos + VecPosition::getVecPositionFromPolar(dDist, (posBall - pos).getDirection());
  } else if (mark == MARK_BISECTOR) {
    AngDeg ang = getBisectorTwoAngles((posBall - pos).getDirection(), (posGoal - pos).getDirection());
    posMark = pos + VecPosition::getVecPositionFromPolar(dDist, ang);
  }

  if (std::fabs(posMark.getX()) > 50.5) posMark.setX(sign(posMark.getX()) * 50.5);
  return posMark;
}

VecPosition WorldModel::getOuterPositionInField(VecPosition pos, AngDeg ang, double dDist,
                                                bool bWithPenalty) {
  // Where the ray, not the whole line, leaves the area: the point never lies behind pos, and a
  // ray along a border is never intersected with it. Distances along the ray; a border the ray
  // runs parallel to is never reached.
  const double dNever = 1e9;
  const VecPosition vecDir = VecPosition::getVecPositionFromPolar(1.0, ang);
  auto alongToX = [&](double dX) {
    return std::fabs(vecDir.getX()) < EPSILON ? dNever : (dX - pos.getX()) / vecDir.getX();
  };
  const double dMaxX = FIELD_HALF_LENGTH - dDist;
  const double dMaxY = FIELD_HALF_WIDTH - dDist;

  double dAlong = alongToX(vecDir.getX() > 0 ? dMaxX : -dMaxX);
  if (bWithPenalty) {
    double dPenalty = alongToX(36.0 - dDist);
    if (dPenalty >= 0 && dPenalty < dNever) {
      double dPenaltyY = std::fabs(pos.getY() + vecDir.getY() * dPenalty);
      double dShootY = std::fabs(pos.getY() + vecDir.getY() * dAlong);
      if (dPenaltyY < PENALTY_AREA_HALF_WIDTH &&
          (dPenaltyY < PENALTY_AREA_HALF_WIDTH - 5 || dShootY < PENALTY_AREA_HALF_WIDTH))
        dAlong = dPenalty;
    }
  }
  // The side line the ray runs towards, when it gets there first.
  if (std::fabs(vecDir.getY()) >= EPSILON)
    dAlong = std::min(dAlong, ((ang < 0 ? -dMaxY : dMaxY) - pos.getY()) / vecDir.getY());
  // Standing beyond a pulled-in border and running out: no point ahead lies inside.
  return pos + vecDir * std::max(0.0, dAlong);
}

AngDeg WorldModel::getDirectionOfWidestAngle(VecPosition posOrg, AngDeg angMin, AngDeg angMax,
                                             AngDeg *angLargest, double dDist) {
  // An interval across +-180 comes as angMin > angMax (from angMin up through 180 to angMax).
  // The search compares directions plainly, so it runs on directions turned by 180 degrees,
  // where such an interval is an ordinary one, and the answer is turned back at the end.
  AngDeg angTurn = 0.0;
  if (angMin > angMax) {
    angTurn = 180.0;
    angMin = VecPosition::normalizeAngle(angMin - angTurn);
    angMax = VecPosition::normalizeAngle(angMax - angTurn);
  }
  auto directionTo = [&](VecPosition pos) {
    return VecPosition::normalizeAngle((pos - posOrg).getDirection() - angTurn);
  };
  std::vector<AngDeg> vecOpp;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_OPPONENTS); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS))
    if (getRelativeDistance(o) < dDist) vecOpp.push_back(directionTo(getGlobalPosition(o)));
  iterateObjectDone(iIndex);
  std::sort(vecOpp.begin(), vecOpp.end());

  // Near their goal the keeper covers the goal around him: only shoot past him.
  ObjectT objGoalie = getOppGoalieType();
  if (objGoalie != OBJECT_ILLEGAL && posOrg.getX() > 26.25 &&
      posOrg.getDistanceTo(getGlobalPosition(objGoalie)) < dDist) {
    AngDeg angGoalie = directionTo(getGlobalPosition(objGoalie));
    Log.log(560, "direction_widest_angle: min %f max %f angGoalie %f", angMin, angMax, angGoalie);
    if (posOrg.getY() > 0)
      angMax = std::max(angMin, std::min(VecPosition::normalizeAngle(angGoalie - 33), angMax));
    else
      angMin = std::min(angMax, std::max(angMin, VecPosition::normalizeAngle(angGoalie + 33)));
    Log.log(560, "direction_widest_angle after: %f %f", angMin, angMax);
  }

  // An opponent just outside a border narrows the gap next to it as much as one just inside:
  // mirror the nearest one at each border.
  AngDeg angProjMin = angMin, angProjMax = angMax;
  double dAbsMin = 1000, dAbsMax = 1000;
  std::vector<AngDeg> vecInside;
  for (AngDeg d : vecOpp) {
    if (std::fabs(d - angMin) < dAbsMin) {
      dAbsMin = std::fabs(d - angMin);
      angProjMin = angMin - dAbsMin;
    }
    if (std::fabs(d - angMax) < dAbsMax) {
      dAbsMax = std::fabs(d - angMax);
      angProjMax = angMax + dAbsMax;
    }
    if (d > angMin && d < angMax) vecInside.push_back(d);
  }

  auto offset = [&](AngDeg ang) {
    AngDeg a = VecPosition::normalizeAngle(ang - angProjMin);
    return a <= 0 ? a + 360 : a;
  };
  std::vector<AngDeg> vecOffsets{0.0};
  for (AngDeg d : vecInside) vecOffsets.push_back(offset(d));
  vecOffsets.push_back(offset(angProjMax));
  std::sort(vecOffsets.begin(), vecOffsets.end());

  AngDeg angBest = UnknownAngleValue, angHalf = UnknownAngleValue;
  for (std::size_t j = 0; j + 1 < vecOffsets.size(); j++) {
    AngDeg a = VecPosition::normalizeAngle((vecOffsets[j + 1] - vecOffsets[j]) * 0.5);
    if (a > angHalf) {
      angHalf = a;
      angBest = VecPosition::normalizeAngle(a + angProjMin + vecOffsets[j]);
    }
  }
  if (angBest == UnknownAngleValue) {
    angBest = getBisectorTwoAngles(angMin, angMax);
    angHalf = 360;
  }
  if (angLargest != nullptr) *angLargest = angHalf;
  return VecPosition::normalizeAngle(angBest + angTurn);
}

bool WorldModel::isOpponentAtAngle(AngDeg ang, double dDist) {
  VecPosition posAgent = getAgentGlobalPosition();
  bool bFound = false;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_OPPONENTS); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS)) {
    VecPosition posOpp = getGlobalPosition(o);
    double dAng = std::fabs((posOpp - posAgent).getDirection() - ang);
    double dDistOpp = posOpp.getDistanceTo(posAgent);
    if ((dAng < 60 && dDistOpp < dDist) || (dAng < 120 && dDistOpp < dDist / 2)) {
      bFound = true;
      break;
    }
  }
  iterateObjectDone(iIndex);
  return bFound;
}

bool WorldModel::isEmptySpace(ObjectT obj, AngDeg ang, double dDist) {
  if (obj == OBJECT_ILLEGAL) return false;
  VecPosition pos = getGlobalPosition(obj) + VecPosition::getVecPositionFromPolar(dDist, ang);
  return getNrInSetInCircle(OBJECT_SET_OPPONENTS, Circle(pos, dDist)) == 0;
}

bool WorldModel::coordinateWith(ObjectT obj) {
  VecPosition pos = getGlobalPosition(obj);
  VecPosition posBall = getBallPos();
  bool bCoordinate = pos.getDistanceTo(posBall) < 30 && pos.getX() > posBall.getX() - 5;
  if (bCoordinate && getFastestInSetTo(OBJECT_SET_TEAMMATES, OBJECT_BALL) == getAgentObjectType())
    logCircle(700, pos, 2.5);
  Log.log(700, "coordinate with %d %f %f (%f %f)", static_cast<int>(obj),
          pos.getDistanceTo(posBall), pos.getX(), posBall.getX(), posBall.getY());
  return bCoordinate;
}

bool WorldModel::isBallHeadingToGoal() {
  VecPosition posBall = getBallPos();
  if (!isConfidenceGood(OBJECT_BALL) || std::fabs(posBall.getX()) < 31) {
    Log.log(553, "ball not towards goal: confidence too low");
    return false;
  }
  // Only a ball moving towards the own goal line meets it; a line along it meets it nowhere.
  double dGoalX = getPosOwnGoal().getX();
  VecPosition vecDir = VecPosition::getVecPositionFromPolar(1.0, getBallDirection());
  double dAlong = std::fabs(vecDir.getX()) < EPSILON ? -1.0
                                                     : (dGoalX - posBall.getX()) / vecDir.getX();
  double dY = dAlong >= 0 ? posBall.getY() + vecDir.getY() * dAlong : UnknownDoubleValue;
  if (dAlong < 0 || std::fabs(dY) > SS->getGoalWidth() / 2.0 + 3) {
    Log.log(553, "ball not towards goal: outside goal %f", dY);
    return false;
  }
  for (int i = 1; i < 20; i++) {
    VecPosition pos = predictPosAfterNrCycles(OBJECT_BALL, i, 100);
    Log.log(553, "predicted pos %d cycles: (%f,%f)", i, pos.getX(), pos.getY());
    if (std::fabs(pos.getX()) >= FIELD_HALF_LENGTH) return true;
  }
  return false;
}
