// Kicking and ball handling.
#include "BasicPlayer.h"

#include <algorithm>
#include <cmath>

#include "ServerSettings.h"
#include "WorldModel.h"

SoccerCommand BasicPlayer::kickTo(VecPosition posTarget, double dEndSpeed) {
  const VecPosition posBall = WM->getBallPos();
  const VecPosition posTraj = posTarget - posBall;
  // A ball that slows by ball_decay each cycle covers (v0 - vEnd) / (1 - decay) before its speed
  // has dropped to vEnd.
  const double dSpeed =
      std::min(std::max(dEndSpeed, 0.0) + posTraj.getMagnitude() * (1.0 - SS->getBallDecay()),
               SS->getBallSpeedMax());
  VecPosition velDes = VecPosition::getVecPositionFromPolar(dSpeed, posTraj.getDirection());
  VecPosition accDes = velDes - WM->getGlobalVelocity(OBJECT_BALL);

  // The server's kick model: a ball straight ahead and touching the body gets the full rate.
  const double dDirDiff = std::fabs(WM->getRelativeAngle(OBJECT_BALL, true));
  const double dGap =
      WM->getRelativeDistance(OBJECT_BALL) - SS->getPlayerSize() - SS->getBallSize();
  const double dRate = SS->getKickPowerRate() *
                       (1.0 - 0.25 * dDirDiff / 180.0 - 0.25 * dGap / SS->getKickableMargin());
  if (dRate <= 0.0) return SoccerCommand(CMD_ILLEGAL);  // the ball is out of reach
  double dPower = std::min(accDes.getMagnitude() / dRate, static_cast<double>(SS->getMaxPower()));
  AngDeg angKick =
      VecPosition::normalizeAngle(accDes.getDirection() - WM->getAgentGlobalBodyAngle());
  return SoccerCommand(CMD_KICK, dPower, angKick);
}
