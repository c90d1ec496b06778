#ifndef TARVILO_ACTHANDLER_H
#define TARVILO_ACTHANDLER_H

#include "SoccerCommand.h"

class Connection;
class WorldModel;
class ServerSettings;

// Collects the commands of one cycle and sends them to the server as one message: one slot for
// the body command (the server executes one per cycle) and a list for the others.
//
// The queue is written by the main thread (putCommandInQueue) and read and emptied by
// sendCommands, which runs in the alarm-signal handler or on the main thread. The main thread
// holds the alarm off (AlarmGuard) while it touches the queue or sends, so the handler never sees
// a half-changed queue and the two senders never overlap.
class ActHandler {
 public:
  static constexpr int MAX_COMMANDS = 14;  // the others plus the primary, added at sending
  static constexpr int MAX_QUEUED = 13;
  static constexpr int MAX_MSG = 4096;

  ActHandler(Connection *c, WorldModel *wm, ServerSettings *ss);
  // The alarm handler must never reach a sender that is gone.
  ~ActHandler();
  ActHandler(const ActHandler &) = delete;
  ActHandler &operator=(const ActHandler &) = delete;

  bool putCommandInQueue(SoccerCommand command);
  // Sends the queued commands as one message; true when it did.
  bool sendCommands();
  // Ends a synchronous cycle: sends the queued commands as sendCommands does, and "(done)", after
  // which the server may step at once. "(done)" goes in the commands' datagram (the default: one
  // system call fewer per cycle) or in one of its own after them (setDoneWithCommands(false)),
  // and alone when no command goes out. True when commands went out.
  bool sendCommandsAndDone();
  // Set before the main loop starts; the two forms play the same.
  void setDoneWithCommands(bool bWith) { m_bDoneWithCommands = bWith; }
  bool isDoneWithCommands() const { return m_bDoneWithCommands; }
  // The alarm's send: notes that this cycle's alarm has gone off, then sends what is queued.
  bool sendCommandsOnAlarm();
  // True when the alarm of the current cycle has already gone off: a decision finished after it
  // would otherwise wait for the next cycle's alarm and come a cycle late.
  bool isAlarmPast() const;
  void emptyQueue();
  // Takes the body command of this cycle out of the queue; the others stay.
  void clearPrimaryCommand();
  bool isQueueEmpty() const;
  SoccerCommand getPrimaryCommand() const { return m_queueOneCycleCommand; }
  int getNrOfOtherCommands() const { return m_iMultipleCommands; }
  SoccerCommand getOtherCommand(int i) const { return m_queueMultipleCommands[i]; }

  // For messages outside the cycle: waits a cycle before and after, so the server has taken the
  // previous message and answers this one before the agent goes on.
  bool sendMessage(const char *msg);
  bool sendCommand(SoccerCommand soc);
  bool sendMessageDirect(const char *msg);
  bool sendCommandDirect(SoccerCommand soc);

 private:
  // sendCommands, with strEnd (when not null) ending the cycle: in the commands' datagram when
  // m_bDoneWithCommands and it fits, otherwise alone after them or instead of them.
  bool sendQueued(const char *strEnd);

  Connection *connection;
  WorldModel *WM;
  ServerSettings *SS;
  SoccerCommand m_queueOneCycleCommand;
  SoccerCommand m_queueMultipleCommands[MAX_COMMANDS];
  int m_iMultipleCommands;
  // The time of the last send; only sendCommands, run with the alarm held off or inside the
  // alarm handler, reads and writes it.
  Time m_timeLastSent{-1, 0};
  // The time of the last alarm, under the same rule.
  Time m_timeLastAlarm{-1, 0};
  bool m_bDoneWithCommands = true;  // written before the main loop starts, read by it
};

// The one command sender of the process, for the alarm-signal handler.
extern ActHandler *ACT;

// Sends the queued commands of the cycle when the alarm fires.
void sigalarmHandler(int i);

#endif
