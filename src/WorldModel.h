#ifndef TARVILO_WORLDMODEL_H
#define TARVILO_WORLDMODEL_H

#include "ServerSettings.h"

class PlayerSettings;
class Formations;

// The agent's belief of the world. Only what start-up needs so far.
class WorldModel {
 public:
  WorldModel(ServerSettings *ss, PlayerSettings *ps, Formations *fs);
  void setTeamName(const char *str);
  const char *getTeamName() const { return m_strTeamName; }
  int getPlayerNumber() const { return iPlayerNumber; }
  void setPlayerNumber(int i) { iPlayerNumber = i; }

  // The real server describes 18 player types (ids 0 to 17) by default, so the table holds that
  // many; a type number outside it is refused.
  static constexpr int MAX_HETERO_PLAYERS = 18;
  // Stores one type from a player_type message; false (and a line on the error stream) for a type
  // number outside the table.
  bool processNewHeteroPlayer(int iIndex, double dPlayerSpeedMax, double dStaminaIncMax,
                              double dPlayerDecay, double dInertiaMoment, double dDashPowerRate,
                              double dPlayerSize, double dKickableMargin, double dKickRand,
                              double dExtraStamina, double dEffortMax, double dEffortMin);
  // The record of type i; a type outside the table gives an all-zero record.
  HeteroPlayerSettings getInfoHeteroPlayer(int i) const;

 private:
  ServerSettings *SS;
  PlayerSettings *PS;
  Formations *formations;
  char m_strTeamName[64];
  int iPlayerNumber = 0;  // own uniform number; 0 until the init answer is read
  HeteroPlayerSettings pt[MAX_HETERO_PLAYERS];  // written by the reader thread
};

#endif
