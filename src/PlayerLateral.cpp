// The full-back.
#include "Player.h"

SoccerCommand Player::lateral() {
  return SoccerCommand(CMD_ILLEGAL);
}
