#include "WorldModel.h"

#include <cstdio>

WorldModel::WorldModel(ServerSettings *ss, PlayerSettings *ps, Formations *fs)
    : SS(ss), PS(ps), formations(fs) {
  m_strTeamName[0] = '\0';
}

void WorldModel::setTeamName(const char *str) {
  std::snprintf(m_strTeamName, sizeof(m_strTeamName), "%s", str);
}
