#include "Player.h"

#include <poll.h>

#include <cstdio>
#include <string>

#include "ActHandler.h"
#include "Formations.h"
#include "Logger.h"
#include "WorldModel.h"

Player::Player(ActHandler *act, WorldModel *wm, ServerSettings *ss, PlayerSettings *ps,
               Formations *fs, const char *strTeamName, double dVersion, int iReconnect)
    : formations(fs), bContLoop(true) {
  ACT = act;
  WM = wm;
  SS = ss;
  PS = ps;
  WM->setTeamName(strTeamName);

  // The eleven processes of a team started together register half a second apart, in
  // formation order.
  poll(nullptr, 0, 500 * formations->getPlayerInFormation());

  char strMsg[4096];
  if (iReconnect != -1)
    std::snprintf(strMsg, sizeof(strMsg), "(reconnect %s %d)", strTeamName, iReconnect);
  else if (formations->getPlayerType() == PT_GOALKEEPER)
    std::snprintf(strMsg, sizeof(strMsg), "(init %s (version %f) (goalie))", strTeamName,
                  dVersion);
  else
    std::snprintf(strMsg, sizeof(strMsg), "(init %s (version %f))", strTeamName, dVersion);
  ACT->sendMessage(strMsg);
}

void Player::mainLoop() {
  // The decision loop arrives with the world model's update; until then there is nothing to do.
  Log.log(3, "(Player::mainLoop) no decision loop yet");
}

void Player::handleStdin(std::istream &is) {
  std::string strLine;
  char strBuf[MAX_CONSOLE_LINE];
  while (bContLoop && std::getline(is, strLine)) {
    if (strLine.size() >= sizeof(strBuf)) {
      std::cerr << "(Player::handleStdin) line longer than " << sizeof(strBuf) - 1
                << " characters ignored" << std::endl;
      continue;
    }
    std::snprintf(strBuf, sizeof(strBuf), "%s", strLine.c_str());
    if (strBuf[0] == 'q') {
      bContLoop = false;
      break;
    }
    executeStringCommand(strBuf);
  }
  // The end of standard input ends the console as "q" does.
  bContLoop = false;
}

bool Player::executeStringCommand(char *) {
  // The console commands arrive with the command vocabulary.
  return true;
}

void *stdin_callback(void *v) {
  Log.log(1, "Starting to listen for user input");
  static_cast<Player *>(v)->handleStdin();
  return nullptr;
}
