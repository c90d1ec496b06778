#include "ActHandler.h"

#include <poll.h>

#include <cstdio>
#include <cstring>

#include "AlarmGuard.h"
#include "Connection.h"
#include "Logger.h"
#include "ServerSettings.h"
#include "WorldModel.h"

ActHandler *ACT = nullptr;

namespace {
void sleepMilliseconds(int iMs) { poll(nullptr, 0, iMs); }

// Appends src to the message text; the text never grows past the buffer.
void appendText(char *strMsg, const char *src) {
  std::size_t n = std::strlen(strMsg);
  std::snprintf(strMsg + n, ActHandler::MAX_MSG - n, "%s", src);
}
}  // namespace

ActHandler::ActHandler(Connection *c, WorldModel *wm, ServerSettings *ss)
    : connection(c), WM(wm), SS(ss), m_iMultipleCommands(0) {
  ACT = this;
}

ActHandler::~ActHandler() {
  AlarmGuard guard;
  if (ACT == this) ACT = nullptr;
}

bool ActHandler::putCommandInQueue(SoccerCommand command) {
  if (command.isIllegal()) return false;
  AlarmGuard guard;
  if (SoccerTypes::isPrimaryCommand(command.commandType)) {
    m_queueOneCycleCommand = command;
    return true;
  }
  bool bOverwritten = false;
  for (int i = 0; i < m_iMultipleCommands; i++) {
    if (m_queueMultipleCommands[i].commandType == command.commandType) {
      m_queueMultipleCommands[i] = command;
      bOverwritten = true;
    }
  }
  if (bOverwritten) return true;
  if (m_iMultipleCommands >= MAX_QUEUED) {
    std::cerr << "(ActHandler::putCommandInQueue) too many commands" << std::endl;
    return false;
  }
  m_queueMultipleCommands[m_iMultipleCommands++] = command;
  return true;
}

void ActHandler::emptyQueue() {
  AlarmGuard guard;
  m_queueOneCycleCommand = SoccerCommand();
  for (SoccerCommand &soc : m_queueMultipleCommands) soc = SoccerCommand();
  m_iMultipleCommands = 0;
}

void ActHandler::clearPrimaryCommand() {
  AlarmGuard guard;
  m_queueOneCycleCommand = SoccerCommand();
}

bool ActHandler::isQueueEmpty() const {
  return m_queueOneCycleCommand.isIllegal() && m_iMultipleCommands == 0;
}

bool ActHandler::sendCommands() {
  AlarmGuard guard;
  return sendQueued(nullptr);
}

bool ActHandler::sendCommandsAndDone() {
  AlarmGuard guard;
  return sendQueued("(done)");
}

bool ActHandler::sendQueued(const char *strEnd) {
  // Whatever holds the commands back, the server must still learn that the cycle is over: it
  // waits for every player's "(done)" before it steps.
  auto endAlone = [this, strEnd] {
    if (strEnd != nullptr) sendMessageDirect(strEnd);
    return false;
  };
  if (WM->getCurrentTime() == m_timeLastSent) {
    Log.logFromSignal(2, " already sent message; don't send");
    return endAlone();
  }
  if (!WM->isQueuedActionPerformed() && m_queueOneCycleCommand.commandType != CMD_CATCH &&
      !WM->isFullStateOn(SIDE_ILLEGAL)) {
    Log.logFromSignal(2, " previous message not processed yet; don't send");
    return endAlone();
  }

  char strMsg[MAX_MSG] = "";
  char strCommand[MAX_MSG];
  bool bPrimary = true;
  if (!m_queueOneCycleCommand.getCommandString(strCommand, SS))
    std::fprintf(stderr, "%d, %d Acthandler::failed to create primary command string\n",
                 WM->getCurrentCycle(), WM->getPlayerNumber());
  appendText(strMsg, strCommand);
  if (strMsg[0] == '\0') {
    Log.logFromSignal(2, " no primary action in queue");
    bPrimary = false;
  }

  for (int i = 0; i < m_iMultipleCommands; i++) {
    if (!m_queueMultipleCommands[i].getCommandString(strCommand, SS))
      std::fprintf(stderr, "%d, %d Acthandler::failed to create secondary command string %d\n",
                   WM->getCurrentCycle(), WM->getPlayerNumber(),
                   m_queueMultipleCommands[i].commandType);
    appendText(strMsg, strCommand);
  }

  const char *strSay = WM->getCommunicationString();
  if (strSay[0] != '\0') {
    char strSayCommand[64];
    std::snprintf(strSayCommand, sizeof(strSayCommand), "(say \"%s\")", strSay);
    appendText(strMsg, strSayCommand);
    WM->setCommunicationString("");
  }

  if (strMsg[0] == '\0') {
    Log.logFromSignal(2, " no action in queue??");
    return endAlone();
  }

  m_timeLastSent = WM->getCurrentTime();
  // What is sent is recorded, with this cycle's time, before it leaves: once the server has the
  // cycle's end (a "(done)", in this datagram or the next) it may step at once, and a reader
  // thread may take in the next cycle's messages before this thread records anything; the
  // commands would then count for the next cycle, and the agent's own kick, say, would look like
  // somebody else's touch of the ball.
  if (bPrimary) m_queueMultipleCommands[m_iMultipleCommands++] = m_queueOneCycleCommand;
  WM->processQueuedCommands(m_queueMultipleCommands, m_iMultipleCommands);
  const bool bEndWith = strEnd != nullptr && m_bDoneWithCommands &&
                        std::strlen(strMsg) + std::strlen(strEnd) < sizeof(strMsg);
  if (bEndWith) appendText(strMsg, strEnd);
  connection->sendMessage(strMsg);
  Log.logFromSignal(2, " send queued action to server: %s", strMsg);
  if (strEnd != nullptr && !bEndWith) endAlone();

  // A primary command with iTimes = n goes out in n successive sends.
  m_iMultipleCommands = 0;
  if (--m_queueOneCycleCommand.iTimes <= 0) m_queueOneCycleCommand = SoccerCommand();
  for (SoccerCommand &soc : m_queueMultipleCommands) soc = SoccerCommand();
  return true;
}

bool ActHandler::sendCommandsOnAlarm() {
  AlarmGuard guard;
  m_timeLastAlarm = WM->getCurrentTime();
  return sendCommands();
}

bool ActHandler::isAlarmPast() const {
  AlarmGuard guard;
  return m_timeLastAlarm == WM->getCurrentTime();
}

bool ActHandler::sendMessage(const char *msg) {
  emptyQueue();
  sleepMilliseconds(SS->getSimulatorStep());
  bool bReturn = connection->sendMessage(msg);
  Log.logFromSignal(2, " send message to server and wait: %s", msg);
  sleepMilliseconds(SS->getSimulatorStep());
  return bReturn;
}

bool ActHandler::sendCommand(SoccerCommand soc) {
  char strMsg[MAX_MSG];
  soc.getCommandString(strMsg, SS);
  return sendMessage(strMsg);
}

bool ActHandler::sendMessageDirect(const char *msg) {
  bool bReturn = connection->sendMessage(msg);
  Log.logFromSignal(2, " send message to server directly: %s", msg);
  return bReturn;
}

bool ActHandler::sendCommandDirect(SoccerCommand soc) {
  if (soc.isIllegal()) return false;
  char strMsg[MAX_MSG];
  soc.getCommandString(strMsg, SS);
  return sendMessageDirect(strMsg);
}

void sigalarmHandler(int) {
  Log.logFromSignal(2, "alarm handler!!");
  if (ACT != nullptr) ACT->sendCommandsOnAlarm();
}
