#ifndef TARVILO_SENSEHANDLER_H
#define TARVILO_SENSEHANDLER_H

#include <sys/time.h>

class Connection;
class WorldModel;
class ServerSettings;
class PlayerSettings;

// Runs the reader thread: receives every server message, hands it to the parser for its kind and
// keeps the agent in step with the server's cycle: each body-sense message arms a one-shot alarm
// that sends the cycle's commands, timed so that a visual message still expected in the cycle can
// be used. Everything here runs on the reader thread alone.
class SenseHandler {
 public:
  static constexpr int MAX_MSG = 4096;
  // Receive errors in a row after which the reader gives up (a transient one is only logged).
  static constexpr int MAX_RECEIVE_ERRORS = 100;

  SenseHandler(Connection *c, WorldModel *wm, ServerSettings *ss, PlayerSettings *ps);

  // The reader thread's loop; it ends without a socket, after too many errors in a row, or once
  // it has handed the reading over to the main loop (synchronous mode).
  void handleMessagesFromServer();
  // The main loop's reading: waits at most iTimeoutMs for one message and handles it (1); 0 when
  // none came in time, -1 when no more can come.
  int readMessage(int iTimeoutMs);
  bool analyzeMessage(char *strMsg);
  void setTimeSignal();
  int getTimeSignal() const { return iTimeSignal; }
  // The delay the alarm was last armed with, in microseconds.
  int getArmedDelay() const { return static_cast<int>(itv.it_value.tv_usec); }

  bool analyzeSenseMessage(char *strMsg);
  bool analyzeSeeMessage(char *strMsg);
  bool analyzeCoachMessage(char *strMsg);
  bool analyzeInitMessage(char *strMsg);
  bool analyzeReconnectMessage(char *strMsg);
  bool analyzeHearMessage(char *strMsg);
  bool analyzePlayerMessage(int iTime, char *strMsg);
  bool analyzeChangePlayerTypeMessage(char *strMsg);
  bool analyzeCheckBall(char *strMsg);
  bool analyzeSeeGlobalMessage(char *strMsg);
  bool analyzeFullStateMessage(char *strMsg);

  // Copies the value of one "(key value)" element of a parameter message into the server
  // settings. The key counts only where it begins an element, so "port" never takes the value of
  // "coach_port".
  bool readServerParam(const char *strParam, char *strMsg);
  bool analyzeServerParamMessage(char *strMsg);
  bool analyzePlayerParamMessage(char *strMsg);
  bool analyzePlayerTypeMessage(char *strMsg);

 private:
  bool unknownMessage(const char *strMsg);
  // Logs a failed receive; false when reading must stop.
  bool goesOnAfterReceiveError();
  bool fullStateFault(const char *strMsg, const char *strElement);

  Connection *connection;
  WorldModel *WM;
  ServerSettings *SS;
  PlayerSettings *PS;
  int iTimeSignal;        // microseconds from a body-sense message to the alarm
  int iTriCounter = 0;    // place in the three-cycle pattern of visual messages
  int m_iSeeCounter = 0;  // visual messages received in the current cycle
  int iSimStep;           // simulator_step in microseconds
  int m_iErrorsInRow = 0;  // failed receives in a row
  struct itimerval itv;
};

// The reader thread's body; never returns while the connection lives.
void *sense_callback(void *v);

#endif
