// The attacking midfielder.
#include "Player.h"

SoccerCommand Player::meiaOfensivo() {
  return SoccerCommand(CMD_ILLEGAL);
}
