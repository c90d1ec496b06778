// Turning, moving, looking and catching.
#include "BasicPlayer.h"

#include <algorithm>
#include <cmath>

#include "ServerSettings.h"
#include "WorldModel.h"

SoccerCommand BasicPlayer::turnBodyToObject(ObjectT o) {
  VecPosition pos = WM->getGlobalPosition(o);
  if (pos.getX() == UnknownDoubleValue) return SoccerCommand(CMD_ILLEGAL);
  AngDeg angTurn = VecPosition::normalizeAngle((pos - WM->getAgentGlobalPosition()).getDirection() -
                                               WM->getAgentGlobalBodyAngle());
  // The server divides a turn by 1 + inertia * speed: ask for that much more, within the limits.
  double dMoment = angTurn * (1.0 + SS->getInertiaMoment() * WM->getAgentSpeed());
  dMoment = std::clamp(dMoment, static_cast<double>(SS->getMinMoment()),
                       static_cast<double>(SS->getMaxMoment()));
  return SoccerCommand(CMD_TURN, dMoment);
}
