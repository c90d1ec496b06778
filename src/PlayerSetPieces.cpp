// Our dead balls and the penalty shoot-out.
#include "Player.h"

void Player::performPenalty() {}
