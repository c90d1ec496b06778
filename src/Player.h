#ifndef TARVILO_PLAYER_H
#define TARVILO_PLAYER_H

#include <iostream>

#include "BasicPlayer.h"

class Formations;

// The decision making: the handshake, the main loop and the console.
class Player : public BasicPlayer {
 public:
  static constexpr int MAX_CONSOLE_LINE = 256;

  // Hands the team name to the world model, waits its turn in the formation and registers.
  Player(ActHandler *act, WorldModel *wm, ServerSettings *ss, PlayerSettings *ps, Formations *fs,
         const char *strTeamName, double dVersion, int iReconnect);

  void mainLoop();
  // The console: one line is one command, until "q" or the end of standard input.
  void handleStdin(std::istream &is = std::cin);
  bool executeStringCommand(char *str);

 private:
  Formations *formations;
  bool bContLoop;  // the main loop and the console run while it is true
};

// The console thread's body.
void *stdin_callback(void *v);

#endif
