#include "WorldModel.h"

#include <cstdio>
#include <iostream>

WorldModel::WorldModel(ServerSettings *ss, PlayerSettings *ps, Formations *fs)
    : SS(ss), PS(ps), formations(fs) {
  m_strTeamName[0] = '\0';
}

void WorldModel::setTeamName(const char *str) {
  std::snprintf(m_strTeamName, sizeof(m_strTeamName), "%s", str);
}

bool WorldModel::processNewHeteroPlayer(int iIndex, double dPlayerSpeedMax, double dStaminaIncMax,
                                        double dPlayerDecay, double dInertiaMoment,
                                        double dDashPowerRate, double dPlayerSize,
                                        double dKickableMargin, double dKickRand,
                                        double dExtraStamina, double dEffortMax,
                                        double dEffortMin) {
  if (iIndex < 0 || iIndex >= MAX_HETERO_PLAYERS) {
    std::cerr << "(WorldModel::processNewHeteroPlayer) player type " << iIndex
              << " is outside the table of " << MAX_HETERO_PLAYERS << " types and is ignored"
              << std::endl;
    return false;
  }
  HeteroPlayerSettings &h = pt[iIndex];
  h.dPlayerSpeedMax = dPlayerSpeedMax;
  h.dStaminaIncMax = dStaminaIncMax;
  h.dPlayerDecay = dPlayerDecay;
  h.dInertiaMoment = dInertiaMoment;
  h.dDashPowerRate = dDashPowerRate;
  h.dPlayerSize = dPlayerSize;
  h.dKickableMargin = dKickableMargin;
  h.dKickRand = dKickRand;
  h.dExtraStamina = dExtraStamina;
  h.dEffortMax = dEffortMax;
  h.dEffortMin = dEffortMin;
  h.dMaximalKickDist = SS->getBallSize() + dPlayerSize + dKickableMargin;
  return true;
}

HeteroPlayerSettings WorldModel::getInfoHeteroPlayer(int i) const {
  if (i < 0 || i >= MAX_HETERO_PLAYERS) return HeteroPlayerSettings();
  return pt[i];
}
