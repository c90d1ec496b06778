#ifndef TARVILO_BASICPLAYER_H
#define TARVILO_BASICPLAYER_H

class ActHandler;
class WorldModel;
class ServerSettings;
class PlayerSettings;

// The skills: each returns one command for the current cycle. Holds the collaborators that every
// skill and behaviour uses.
class BasicPlayer {
 protected:
  ActHandler *ACT = nullptr;
  WorldModel *WM = nullptr;
  ServerSettings *SS = nullptr;
  PlayerSettings *PS = nullptr;
};

#endif
