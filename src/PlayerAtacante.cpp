// The striker.
#include "Player.h"

SoccerCommand Player::atacante() {
  return SoccerCommand(CMD_ILLEGAL);
}
