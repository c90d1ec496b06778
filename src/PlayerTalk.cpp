// Team messages: when to speak, what to say, and what a heard team-mate's message means.
#include "Player.h"

bool Player::shallISaySomething(SoccerCommand socPri) {
  amIAgentToSaySomething(socPri);
  return false;
}
bool Player::amIAgentToSaySomething(SoccerCommand) {
  return false;
}
void Player::sayBallStatus(char *strMsg) {
  strMsg[0] = '\0';
}
void Player::sayOppAttackerStatus(char *strMsg) {
  strMsg[0] = '\0';
}
