#include "ActHandler.h"

#include <poll.h>

#include "Connection.h"
#include "Logger.h"
#include "ServerSettings.h"

ActHandler *ACT = nullptr;

namespace {
void sleepMilliseconds(int iMs) { poll(nullptr, 0, iMs); }
}  // namespace

ActHandler::ActHandler(Connection *c, WorldModel *wm, ServerSettings *ss)
    : connection(c), WM(wm), SS(ss) {
  ACT = this;
}

void ActHandler::emptyQueue() {}

bool ActHandler::sendMessage(const char *msg) {
  emptyQueue();
  sleepMilliseconds(SS->getSimulatorStep());
  bool bReturn = connection->sendMessage(msg);
  Log.logFromSignal(2, " send message to server and wait: %s", msg);
  sleepMilliseconds(SS->getSimulatorStep());
  return bReturn;
}

bool ActHandler::sendMessageDirect(const char *msg) {
  bool bReturn = connection->sendMessage(msg);
  Log.logFromSignal(2, " send message to server directly: %s", msg);
  return bReturn;
}
