// The goalkeeper.
#include "Player.h"

SoccerCommand Player::goleiro() {
  return SoccerCommand(CMD_ILLEGAL);
}
