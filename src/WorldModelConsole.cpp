// Queries that the main loop and the console ask of the world model, in simple forms that serve
// until prediction, the high-level queries and the drawing log bring their full ones.

#include <cmath>

#include "ServerSettings.h"
#include "WorldModel.h"

int WorldModel::getNrInSetInCone(ObjectSetT set, double dWidth, VecPosition start,
                                 VecPosition end) {
  const Line line = Line::makeLineFromTwoPoints(start, end);
  const double dDistEnd = start.getDistanceTo(end);
  int iNr = 0;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set)) {
    const VecPosition pos = getGlobalPosition(o);
    const VecPosition posOnLine = line.getPointOnLineClosestTo(pos);
    if (pos.getDistanceTo(posOnLine) < dWidth * posOnLine.getDistanceTo(start) &&
        line.isInBetween(posOnLine, start, end) && pos.getDistanceTo(start) < dDistEnd)
      iNr++;
  }
  iterateObjectDone(iIndex);
  return iNr;
}

int WorldModel::predictNrCyclesToPoint(ObjectT o, VecPosition posTo) {
  const VecPosition pos = getGlobalPosition(o);
  if (pos.getX() == UnknownDoubleValue) return 100;
  const double dDist = pos.getDistanceTo(posTo) - SS->getMaximalKickDist();
  if (dDist <= 0.0) return 0;
  // Straight at full speed: no turn, no acceleration phase.
  return static_cast<int>(std::ceil(dDist / SS->getPlayerSpeedMax()));
}

bool WorldModel::logDrawInfo(int) {
  return false;
}
bool WorldModel::logDrawBallInfo(int) {
  return false;
}
bool WorldModel::logCoordInfo(int) {
  return false;
}
