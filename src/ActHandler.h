#ifndef TARVILO_ACTHANDLER_H
#define TARVILO_ACTHANDLER_H

class Connection;
class WorldModel;
class ServerSettings;

// Collects the commands of a cycle and sends them to the server. Only the messages sent outside
// the cycle (the handshake) exist so far.
class ActHandler {
 public:
  ActHandler(Connection *c, WorldModel *wm, ServerSettings *ss);

  void emptyQueue();
  // For messages outside the cycle: waits a cycle before and after, so the server has taken the
  // previous message and answers this one before the agent goes on.
  bool sendMessage(const char *msg);
  bool sendMessageDirect(const char *msg);

 private:
  Connection *connection;
  WorldModel *WM;
  ServerSettings *SS;
};

// The one command sender of the process, for the alarm-signal handler.
extern ActHandler *ACT;

#endif
