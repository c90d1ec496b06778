#ifndef TARVILO_SENSEHANDLER_H
#define TARVILO_SENSEHANDLER_H

class Connection;
class WorldModel;
class ServerSettings;
class PlayerSettings;

// Runs the reader thread: receives every server message and hands it to its parser.
// Only the reception loop exists so far; the parsers arrive with the message formats.
class SenseHandler {
 public:
  static constexpr int MAX_MSG = 4096;

  SenseHandler(Connection *c, WorldModel *wm, ServerSettings *ss, PlayerSettings *ps);

  void handleMessagesFromServer();
  bool analyzeMessage(char *strMsg);

  // Copies the value of one "(key value)" element of a parameter message into the server
  // settings. The key counts only where it begins an element, so "port" never takes the value of
  // "coach_port".
  bool readServerParam(const char *strParam, char *strMsg);
  bool analyzeServerParamMessage(char *strMsg);
  bool analyzePlayerParamMessage(char *strMsg);
  bool analyzePlayerTypeMessage(char *strMsg);

 private:
  Connection *connection;
  WorldModel *WM;
  ServerSettings *SS;
  PlayerSettings *PS;
};

// The reader thread's body; never returns while the connection lives.
void *sense_callback(void *v);

#endif
