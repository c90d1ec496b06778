#pragma once
#include <netinet/in.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "Client.h"
#include "Executor.h"
#include "GameLog.h"
#include "Hearing.h"
#include "Link.h"
#include "Monitors.h"
#include "Options.h"
#include "Physics.h"
#include "Referee.h"
#include "Rng.h"
#include "Scenario.h"
#include "Settings.h"
#include "Traffic.h"
#include "Vision.h"
#include "World.h"

// The simulator process: the player port, one dedicated socket per player, the scenario control
// port, and the schedule of steps, sense_body, hear, see and (in synchronous mode) think.
//
// Everything runs on the thread that calls run() (or serve()/runSynchCycle()); only stop() may
// be called from elsewhere, including a signal handler.
class Server {
 public:
  explicit Server(const Options &options);
  ~Server();
  Server(const Server &) = delete;
  Server &operator=(const Server &) = delete;

  // Applies the settings and opens the sockets; false (with one error line) on failure.
  bool open();
  int port() const { return m_port; }
  int controlPort() const { return m_controlPort; }

  // Runs the schedule until stop(): in real time, or as fast as the clients answer in
  // synchronous mode.
  void run();
  void stop() { m_stop.store(true); }

  // Synchronous mode, for benchmarks and tests: runs the schedule up to and through the next
  // (think) and the wait for (done).
  void runSynchCycle();
  // Reads and carries out datagrams for up to timeoutMs of real time.
  void serve(int timeoutMs);

  const World &world() const { return m_world; }
  // The match reached time_over.
  bool matchOver() const { return m_bMatchOver; }
  const Settings &settings() const { return m_settings; }
  const Traffic &traffic() const { return m_traffic; }
  // Monitors still watching (those found gone are forgotten at the next step).
  int monitorCount() const { return m_monitors.count(); }

 private:
  void scheduleTick();
  void doStep();
  void visualTick();
  void thinkAndWait();
  bool allDone() const;
  void serveUntil(std::chrono::steady_clock::time_point deadline, bool stopWhenAllDone);
  void rebuildPoll();

  void readPlayerPort();
  void readClient(int idx);
  void readControl();
  void handleFirstDatagram(const char *data, std::size_t len, const sockaddr_in &from);
  void connectMonitor(int version, const sockaddr_in &from);
  void readMonitor(int k);
  void handleMonitorCommand(int k, const char *data, std::size_t len);
  void sendShow();
  void connectPlayer(const InitRequest &req, const sockaddr_in &from);
  void reconnectPlayer(const InitRequest &req, const sockaddr_in &from);
  void handleCommands(int idx, const char *data, std::size_t len);
  // With --full-teams-first: whether the synchronous clock still waits for players.
  bool holdsForTeams() const;
  void disconnect(int idx);

  void sendHandshake(int idx, const std::string &reply);
  void replyFromPort(const sockaddr_in &to, const std::string &text);
  // Sends through the link; false when the link lost the datagram.
  bool sendTo(int idx, const std::string &text);
  // Hands held datagrams that are due to their players and to the game.
  void releaseHeld();
  void flushAnnouncements();
  void flushTypeChanges();
  static std::string typeChangeMessage(const Player &changed, const Player &to);
  void applyScenario();
  // Closes the game log with its summary and, at the end of a match, prints the result.
  void finishMatch(bool complete);

  Options m_options;
  Settings m_settings;
  Rng m_rng;
  World m_world;
  Referee m_referee;
  Physics m_physics;
  Vision m_vision;
  Hearing m_hearing;
  Executor m_executor;
  Scenario m_scenario;
  GameLog m_gameLog;
  Link m_link;
  Traffic m_traffic;
  // Synchronous mode: the player's (think) or its (done) was lost on the link in this cycle, so
  // no (done) will come; waiting for it would only stall the match until the time-out.
  bool m_bAnswerLost[World::kMaxPlayers] = {};
  int m_iHeldUpCycles = 0;               // real time: cycles in which the simulator fell over
                                         // kLateStepMs behind its schedule
  double m_dLongestHoldUpMs = 0.0;       // the most it fell behind
  int m_iLastHeldUpCycle = -1;           // the latest of those cycles, counted once however often
  std::vector<int> m_namedHeldUpCycles;  // the first kHeldUpCyclesNamed of those cycles
  bool m_bMatchOver = false;
  bool m_bFinished = false;
  int m_iLastProgress = 0;       // cycle of the last progress line

  Client m_clients[World::kMaxPlayers];
  Monitors m_monitors;
  int m_fd = -1;
  int m_controlFd = -1;
  int m_port = 0;
  int m_controlPort = -1;
  in_addr m_bindAddr{};
  std::vector<pollfd> m_poll;
  std::vector<int> m_pollOwner;  // per pollfd: player index, or -1 player port, -2 control,
                                 // -3 - k monitor k
  bool m_bPollDirty = true;

  std::atomic<bool> m_stop{false};
  long long m_ms = 0;            // schedule time, in steps of 10 ms
  long long m_tick = 0;          // visual ticks so far
  bool m_bThought = false;       // a think-and-wait ran in this scheduleTick
  int m_iMissedDones = 0;        // consecutive synchronous cycles that timed out

  std::string m_serverParamMsg, m_playerParamMsg;
  std::vector<std::string> m_typeMsgs;
  std::vector<std::string> m_monitorOpening;  // made when the first monitor comes
  std::vector<std::string> m_announcements;
  std::vector<int> m_announcementTimes;
  std::vector<int> m_typeChanges;
  std::string m_buf;             // message being built
  std::vector<char> m_recv;      // receive buffer
  std::vector<Command> m_cmds;
  std::vector<Command> m_peek;   // commands of a datagram read before the link decides its fate
  std::uint32_t m_seed = 1;      // of the whole run; each player's stream is drawn from it
  bool m_bRegistered = false;    // somebody has registered
  std::chrono::steady_clock::time_point m_firstRegistration;
  std::vector<std::string> m_replies;
};
