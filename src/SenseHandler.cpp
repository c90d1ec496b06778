#include "SenseHandler.h"

#include "Connection.h"
#include "Logger.h"

SenseHandler::SenseHandler(Connection *c, WorldModel *wm, ServerSettings *ss, PlayerSettings *ps)
    : connection(c), WM(wm), SS(ss), PS(ps) {}

void SenseHandler::handleMessagesFromServer() {
  char strBuf[MAX_MSG + 1];
  while (true) {
    strBuf[0] = '\0';
    int iResult = connection->receiveMessage(strBuf, MAX_MSG);
    if (iResult == -1) {
      // Without a socket there is nothing more to read.
      if (!connection->isConnected()) return;
      continue;
    }
    if (strBuf[0] != '\0') analyzeMessage(strBuf);
  }
}

bool SenseHandler::analyzeMessage(char *strMsg) {
  Log.log(1, "%s", strMsg);
  return false;
}

void *sense_callback(void *v) {
  Log.log(1, "Starting to listen for server messages");
  static_cast<SenseHandler *>(v)->handleMessagesFromServer();
  return nullptr;
}
