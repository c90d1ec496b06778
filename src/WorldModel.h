#ifndef TARVILO_WORLDMODEL_H
#define TARVILO_WORLDMODEL_H

class ServerSettings;
class PlayerSettings;
class Formations;

// The agent's belief of the world. Only what start-up needs so far.
class WorldModel {
 public:
  WorldModel(ServerSettings *ss, PlayerSettings *ps, Formations *fs);
  void setTeamName(const char *str);
  const char *getTeamName() const { return m_strTeamName; }

 private:
  ServerSettings *SS;
  PlayerSettings *PS;
  Formations *formations;
  char m_strTeamName[64];
};

#endif
