// The full-back: the field player's behaviour (PlayerCampo.cpp), which all defenders and midfielders
// share.
#include "Player.h"

SoccerCommand Player::lateral() {
  return jogadorDeCampo();
}
