// The centre-back.
#include "Player.h"

// Returns a CMD_ILLEGAL command on every call, whatever the world state.
SoccerCommand Player::zagueiro() {
  return SoccerCommand(CMD_ILLEGAL);
}
