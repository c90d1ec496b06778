// The defensive midfielder.
#include "Player.h"

SoccerCommand Player::meiaDefensivo() {
  return SoccerCommand(CMD_ILLEGAL);
}
