// Forward simulation of the server's physics: where an object will be and how long a player needs
// to reach a point.

#include <cmath>

#include "WorldModel.h"

VecPosition WorldModel::predictPosAfterNrCycles(ObjectT o, double dCycles, int iDashPower,
                                                VecPosition *posIn, VecPosition *velIn,
                                                bool bUpdate) {
  VecPosition pos = posIn != nullptr ? *posIn : getGlobalPosition(o);
  VecPosition vel = velIn != nullptr ? *velIn : getGlobalVelocity(o);

  if (SoccerTypes::isBall(o)) {
    double dDecay = SS->getBallDecay();
    double dDist = Geometry::getSumGeomSeries(vel.getMagnitude(), dDecay, dCycles);
    pos += VecPosition(dDist, vel.getDirection(), POLAR);
    vel *= std::pow(dDecay, dCycles);
  } else if (SoccerTypes::isKnownPlayer(o)) {
    AngDeg angDir = 0.0;
    if (o == getAgentObjectType())
      angDir = getAgentGlobalBodyAngle();
    else if (getTimeGlobalAngles(o) > getCurrentTime() - 2)
      angDir = getGlobalBodyAngle(o);
    // A dash of the player's own type, stamina not simulated.
    double dAcc = iDashPower * getDashPowerRate(o) * getEffortMax(o);
    VecPosition velAcc(std::fabs(dAcc), dAcc < 0 ? angDir + 180 : angDir, POLAR);
    for (int i = 0; i < static_cast<int>(dCycles); i++) {
      vel += velAcc;
      if (vel.getMagnitude() > SS->getPlayerSpeedMax())
        vel = VecPosition(SS->getPlayerSpeedMax(), vel.getDirection(), POLAR);
      pos += vel;
      vel *= getPlayerDecay(o);
    }
  }

  if (bUpdate) {
    if (posIn != nullptr) *posIn = pos;
    if (velIn != nullptr) *velIn = vel;
  }
  return pos;
}

int WorldModel::predictNrCyclesToPoint(ObjectT o, VecPosition posTo) {
  // Straight-line run at full power from rest, no turning: the kickable distance of the
  // player's type ends the run.
  double dKick = getMaximalKickDist(o);
  double dDist = getGlobalPosition(o).getDistanceTo(posTo);
  if (dDist < dKick) return 0;
  double dSpeed = 0.0;
  int iCycles = 0;
  while (dDist > dKick && iCycles < 100) {
    dSpeed = std::min(SS->getPlayerSpeedMax(),
                      dSpeed + SS->getMaxPower() * getDashPowerRate(o) * getEffortMax(o));
    // A type that cannot accelerate never arrives.
    if (dSpeed <= 0.0) return 100;
    dDist -= dSpeed;
    dSpeed *= getPlayerDecay(o);
    iCycles++;
  }
  return iCycles;
}
