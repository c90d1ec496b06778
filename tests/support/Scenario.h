#ifndef TARVILO_TESTS_SCENARIO_H
#define TARVILO_TESTS_SCENARIO_H

// Scenario tests: a situation on the simulator, agents that play it, and the outcome as a
// spectator sees it in the game log.
//
// SimScenario starts tarvilo_sim as a process in synchronous mode with noise off (free loopback
// port, fixed seed, control port, game log in a temporary folder) with a set-up in the
// simulator's scenario format (tarvilo_sim --help):
//
//   0 play_mode play_on          # the clock only runs in play_on (and the other running modes)
//   0 ball 0.5 0 0 0             # X Y [VX VY], global coordinates of the left team
//   0 player l 1 0 0 0 0 0       # SIDE UNUM X Y [VX VY [BODY [NECK]]]
//   12 player r 1 10 0 -0.5 0    # applied when cycle 12 starts: an opponent moved by the script
//
// Players are numbered by the simulator in the order they connect (1, 2, ... per team), so the
// n-th agent added for a team is that team's player n; items for a player wait until it is there.
//
// Agents in this process (addAgent) are wired as in the player program: world model, command
// sender, message reader and Player with its main loop, each on threads of its own. The main loop
// updates the world model, sends and answers "(done)" exactly as in a match; a skill given to
// the agent replaces its decision every cycle (Player::setRunningSkill), and whatever the skill
// returns is queued and recorded. An agent without a skill runs its role behaviour (the place in
// the formation is given to addAgent). Agents as separate processes (addProcess) take any
// tarvilo_player options and can be typed to (console modes). Their first cycle waits up to the
// synchronous time-out, since they registered too late for the first "(think)".
//
// Skills and behaviours keep values between cycles in function-level statics, one per agent
// thread, and each agent draws its own random sequence from the start: an agent's play does not
// depend on how the threads of the others happen to run, nor on the cases before.
//
// run(iLastCycle, stop) lets the match go on until the game log shows cycle iLastCycle or the
// stop condition holds for a logged cycle, and returns every cycle logged so far. finish() (or
// the destructor) ends agents and simulator; afterwards log() holds the whole game log.
//
//   SimScenario sim("0 play_mode play_on\n0 player l 1 0 0 0 0 0\n");
//   ScenarioAgent &agent = sim.addAgent();
//   agent.setSkill([](ScenarioAgent &a) { return a.player->moveToPos({10, 0}, 7); });
//   const std::vector<LogCycle> &log = sim.run(40, [](const LogCycle &c) {
//     return c.player('l', 1)->pos.getDistanceTo({10, 0}) < 1; });
//   EXPECT_LT(log.back().iCycle, 20);
//
// Each line of the game log is one LogCycle: the state at the start of the cycle and the
// commands each player sent during it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ActHandler.h"
#include "Connection.h"
#include "Fixtures.h"
#include "Formations.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "UdpPeer.h"
#include "WorldModel.h"

// ------------------------------------------------------------------------------ the game log

// Just enough JSON for the game log: objects, arrays, strings, numbers, true, false and null.
struct JsonValue {
  enum Kind { NUL, BOOL, NUMBER, STRING, ARRAY, OBJECT } kind = NUL;
  bool b = false;
  double d = 0.0;
  std::string s;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  const JsonValue *get(const std::string &key) const {
    for (const auto &m : members)
      if (m.first == key) return &m.second;
    return nullptr;
  }
  double number(const std::string &key, double dDefault = 0.0) const {
    const JsonValue *v = get(key);
    return v != nullptr && v->kind == NUMBER ? v->d : dDefault;
  }
  std::string text(const std::string &key) const {
    const JsonValue *v = get(key);
    return v != nullptr && v->kind == STRING ? v->s : "";
  }

  // False on anything that is not one whole value.
  static bool parse(const std::string &str, JsonValue *out) {
    std::size_t i = 0;
    return parseValue(str, &i, out, 0) && skipSpace(str, &i) == str.size();
  }

 private:
  static std::size_t skipSpace(const std::string &str, std::size_t *i) {
    while (*i < str.size() && std::isspace(static_cast<unsigned char>(str[*i]))) ++*i;
    return *i;
  }
  static bool parseString(const std::string &str, std::size_t *i, std::string *out) {
    if (str[*i] != '"') return false;
    for (++*i; *i < str.size(); ++*i) {
      char c = str[*i];
      if (c == '"') {
        ++*i;
        return true;
      }
      if (c != '\\') {
        *out += c;
        continue;
      }
      if (++*i >= str.size()) return false;
      c = str[*i];
      if (c == 'u') {
        if (*i + 4 >= str.size()) return false;
        *out += static_cast<char>(std::strtol(str.substr(*i + 1, 4).c_str(), nullptr, 16));
        *i += 4;
      } else {
        *out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      }
    }
    return false;
  }
  static bool parseValue(const std::string &str, std::size_t *i, JsonValue *out, int iDepth) {
    if (iDepth > 32 || skipSpace(str, i) >= str.size()) return false;
    const char c = str[*i];
    if (c == '{' || c == '[') {
      const bool bObject = c == '{';
      out->kind = bObject ? OBJECT : ARRAY;
      ++*i;
      if (skipSpace(str, i) < str.size() && str[*i] == (bObject ? '}' : ']')) {
        ++*i;
        return true;
      }
      for (;;) {
        std::string key;
        if (bObject) {
          if (skipSpace(str, i) >= str.size() || !parseString(str, i, &key)) return false;
          if (skipSpace(str, i) >= str.size() || str[*i] != ':') return false;
          ++*i;
        }
        JsonValue v;
        if (!parseValue(str, i, &v, iDepth + 1)) return false;
        if (bObject)
          out->members.emplace_back(key, std::move(v));
        else
          out->items.push_back(std::move(v));
        if (skipSpace(str, i) >= str.size()) return false;
        if (str[*i] == ',') {
          ++*i;
          continue;
        }
        if (str[*i] != (bObject ? '}' : ']')) return false;
        ++*i;
        return true;
      }
    }
    if (c == '"') {
      out->kind = STRING;
      return parseString(str, i, &out->s);
    }
    for (const char *strWord : {"true", "false", "null"}) {
      if (str.compare(*i, std::strlen(strWord), strWord) == 0) {
        out->kind = strWord[0] == 'n' ? NUL : BOOL;
        out->b = strWord[0] == 't';
        *i += std::strlen(strWord);
        return true;
      }
    }
    char *end = nullptr;
    out->d = std::strtod(str.c_str() + *i, &end);
    if (end == str.c_str() + *i) return false;
    out->kind = NUMBER;
    *i = static_cast<std::size_t>(end - str.c_str());
    return true;
  }
};

struct LogPlayer {
  char cSide = 'l';
  int iUnum = 0;
  bool bGoalie = false;
  VecPosition pos, vel;
  double dBody = 0.0, dNeck = 0.0, dStamina = 0.0;
  std::vector<std::string> cmds;  // the datagrams it sent during the cycle

  // Whether one of its datagrams holds a command of this name ("kick", "turn", ...).
  int count(const std::string &strCommand) const {
    int n = 0;
    const std::string strKey = "(" + strCommand + " ";
    for (const std::string &strMsg : cmds)
      for (std::size_t i = strMsg.find(strKey); i != std::string::npos;
           i = strMsg.find(strKey, i + 1))
        n++;
    return n;
  }
};

struct LogCycle {
  long iStep = 0;
  int iCycle = 0;
  std::string strMode;
  int iScore[2] = {0, 0};
  VecPosition posBall, velBall;
  std::vector<LogPlayer> players;

  // Null when that player is not on the field.
  const LogPlayer *player(char cSide, int iUnum) const {
    for (const LogPlayer &p : players)
      if (p.cSide == cSide && p.iUnum == iUnum) return &p;
    return nullptr;
  }

  // False for the summary line and for anything that is not a cycle line.
  static bool parse(const std::string &strLine, LogCycle *out) {
    JsonValue v;
    if (!JsonValue::parse(strLine, &v) || v.get("cycle") == nullptr) return false;
    out->iStep = static_cast<long>(v.number("step"));
    out->iCycle = static_cast<int>(v.number("cycle"));
    out->strMode = v.text("mode");
    if (const JsonValue *score = v.get("score"); score != nullptr && score->items.size() == 2) {
      out->iScore[0] = static_cast<int>(score->items[0].d);
      out->iScore[1] = static_cast<int>(score->items[1].d);
    }
    if (const JsonValue *ball = v.get("ball"); ball != nullptr) {
      out->posBall = VecPosition(ball->number("x"), ball->number("y"));
      out->velBall = VecPosition(ball->number("vx"), ball->number("vy"));
    }
    out->players.clear();
    if (const JsonValue *players = v.get("players"); players != nullptr) {
      for (const JsonValue &p : players->items) {
        LogPlayer lp;
        lp.cSide = p.text("side") == "r" ? 'r' : 'l';
        lp.iUnum = static_cast<int>(p.number("unum"));
        lp.bGoalie = p.get("goalie") != nullptr && p.get("goalie")->b;
        lp.pos = VecPosition(p.number("x"), p.number("y"));
        lp.vel = VecPosition(p.number("vx"), p.number("vy"));
        lp.dBody = p.number("body");
        lp.dNeck = p.number("neck");
        lp.dStamina = p.number("stamina");
        if (const JsonValue *cmds = p.get("cmds"); cmds != nullptr)
          for (const JsonValue &c : cmds->items) lp.cmds.push_back(c.s);
        out->players.push_back(std::move(lp));
      }
    }
    return true;
  }
};

// ------------------------------------------------------------------------------ the agents

// One agent in this process, wired as the player program wires it.
class ScenarioAgent {
 public:
  using Skill = std::function<SoccerCommand(ScenarioAgent &)>;

  ServerSettings ss;
  PlayerSettings ps;
  std::unique_ptr<Formations> fs;
  std::unique_ptr<WorldModel> wm;
  std::unique_ptr<Connection> c;
  std::unique_ptr<ActHandler> act;
  std::unique_ptr<SenseHandler> sense;
  std::unique_ptr<Player> player;
  // What the skill returned, one entry per cycle in which it ran (written by the agent's main
  // loop; read it after SimScenario::finish).
  std::vector<std::pair<int, SoccerCommand>> commands;

  // Registers with the simulator at port iPort as place iPlace (1 to 11) of the formation.
  ScenarioAgent(int iPort, int iPlace, const std::string &strTeam) {
    ps.setServerTimeOut(30);  // a slow (sanitizer) run is never taken for a silent server
    const std::string strFormations = shippedFormations();
    // The player waits half a second per place before registering, so that a team started at
    // once registers in order; here the order is the order of addAgent. Only the goalkeeper's
    // place registers as goalkeeper.
    fs = std::make_unique<Formations>(iPlace == 1 ? strFormations.c_str() : "", FT_433_OFFENSIVE, 0);
    wm = std::make_unique<WorldModel>(&ss, &ps, fs.get());
    c = std::make_unique<Connection>("127.0.0.1", iPort, SenseHandler::MAX_MSG);
    act = std::make_unique<ActHandler>(c.get(), wm.get(), &ss);
    sense = std::make_unique<SenseHandler>(c.get(), wm.get(), &ss, &ps);
    player = std::make_unique<Player>(act.get(), wm.get(), &ss, &ps, fs.get(), strTeam.c_str(), 11.0, -1);
    if (iPlace != 1) {
      fs->readFormations(strFormations.c_str());
      fs->setPlayerInFormation(iPlace - 1);
    }
    m_reader = std::thread([this] { sense_callback(sense.get()); });
  }
  ~ScenarioAgent() { stop(); }
  ScenarioAgent(const ScenarioAgent &) = delete;
  ScenarioAgent &operator=(const ScenarioAgent &) = delete;

  // The skill runs every cycle from cycle iFromCycle on, once the agent has had a visual message;
  // before that the agent does nothing.
  void setSkill(Skill skill, int iFromCycle = 1) {
    player->setRunningSkill([this, skill, iFromCycle](SoccerCommand *soc) {
      if (wm->getCurrentCycle() < iFromCycle || wm->getTimeLastSeeMessage().getTime() < 0) return true;
      *soc = skill(*this);
      commands.emplace_back(wm->getCurrentCycle(), *soc);
      return true;
    });
  }

  void start() {
    m_loop = std::thread([this] { player->mainLoop(); });
  }
  // True once the simulator's answer to the registration has been read.
  bool registered() const { return wm->getSide() != SIDE_ILLEGAL && wm->getPlayerNumber() > 0; }

  void stop() {
    if (m_loop.joinable()) {
      std::string strQuit = "q";
      player->executeStringCommand(strQuit.data());
      wm->wakeMainLoop();
      m_loop.join();
    }
    if (m_reader.joinable()) {
      c->disconnect();
      m_reader.join();
    }
  }

 private:
  std::thread m_reader;
  std::thread m_loop;
};

// One tarvilo_player process.
class ScenarioProcess {
 public:
  ScenarioProcess(const std::string &strDir, int iIndex, int iPort, const std::vector<std::string> &args) {
    m_strOut = strDir + "/player" + std::to_string(iIndex) + ".out";
    m_strErr = strDir + "/player" + std::to_string(iIndex) + ".err";
    std::vector<std::string> argv = {TARVILO_PLAYER_BIN, "-h", "127.0.0.1", "-p", std::to_string(iPort),
                                     "-f", shippedFormations()};
    argv.insert(argv.end(), args.begin(), args.end());
    int fdIn[2];
    if (pipe(fdIn) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(fdIn[0], 0);
      int fdOut = open(m_strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int fdErr = open(m_strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fdOut, 1);
      dup2(fdErr, 2);
      close(fdIn[0]);
      close(fdIn[1]);
      std::vector<char *> cargv;
      for (std::string &a : argv) cargv.push_back(a.data());
      cargv.push_back(nullptr);
      execv(cargv[0], cargv.data());
      _exit(127);
    }
    close(fdIn[0]);
    m_fdIn = fdIn[1];
  }
  ~ScenarioProcess() { stop(); }
  ScenarioProcess(const ScenarioProcess &) = delete;
  ScenarioProcess &operator=(const ScenarioProcess &) = delete;

  // Types a line on the player's standard input (console modes).
  bool type(const std::string &strLine) {
    const std::string str = strLine + "\n";
    return m_fdIn >= 0 && write(m_fdIn, str.data(), str.size()) == static_cast<ssize_t>(str.size());
  }
  // Ends its standard input (which ends a console), then the process if it lingers; returns the
  // exit status, -1 when it had to be killed.
  int stop() {
    if (m_fdIn >= 0) {
      close(m_fdIn);
      m_fdIn = -1;
    }
    if (m_pid <= 0) return m_iStatus;
    int iRaw = 0;
    for (int i = 0; i < 300 && waitpid(m_pid, &iRaw, WNOHANG) == 0; i++) {
      if (i == 100) kill(m_pid, SIGTERM);
      if (i == 200) kill(m_pid, SIGKILL);
      usleep(10000);
    }
    m_iStatus = WIFEXITED(iRaw) ? WEXITSTATUS(iRaw) : -1;
    m_pid = -1;
    return m_iStatus;
  }
  int status() const { return m_iStatus; }
  std::string out() const { return readFile(m_strOut); }
  std::string err() const { return readFile(m_strErr); }

 private:
  static std::string readFile(const std::string &strPath) {
    std::ifstream is(strPath);
    std::stringstream ss;
    ss << is.rdbuf();
    return ss.str();
  }
  pid_t m_pid = -1;
  int m_fdIn = -1;
  int m_iStatus = -1;
  std::string m_strOut, m_strErr;
};

// ---------------------------------------------------------------------------- the scenario

class SimScenario {
 public:
  // strSetup: scenario lines; simArgs: more tarvilo_sim options.
  explicit SimScenario(const std::string &strSetup, const std::vector<std::string> &simArgs = {},
                       int iSynchTimeoutMs = 3000) {
    char strDir[] = "/tmp/tarvilo_scenario_XXXXXX";
    if (mkdtemp(strDir) == nullptr) {
      ADD_FAILURE() << "no temporary folder";
      return;
    }
    m_strDir = strDir;
    m_strGameLog = m_strDir + "/game.jsonl";
    std::ofstream(m_strDir + "/setup.txt") << strSetup;
    std::vector<std::string> argv = {TARVILO_SIM_BIN, "--synch", "--no-noise", "--port", "0", "--bind",
                                     "127.0.0.1", "--control-port", "0", "--seed", "1",
                                     "--synch-timeout", std::to_string(iSynchTimeoutMs),
                                     "--synch-max-missed", "0", "--scenario", m_strDir + "/setup.txt",
                                     "--game-log", m_strGameLog};
    argv.insert(argv.end(), simArgs.begin(), simArgs.end());
    int fdOut[2];
    if (pipe(fdOut) != 0) return;
    m_pidSim = fork();
    if (m_pidSim == 0) {
      dup2(fdOut[1], 1);
      int fdErr = open((m_strDir + "/sim.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fdErr, 2);
      close(fdOut[0]);
      close(fdOut[1]);
      std::vector<char *> cargv;
      for (std::string &a : argv) cargv.push_back(a.data());
      cargv.push_back(nullptr);
      execv(cargv[0], cargv.data());
      _exit(127);
    }
    close(fdOut[1]);
    // "tarvilo_sim: player port N, control port M, synchronous"
    std::string strFirst;
    char ch;
    pollfd p{fdOut[0], POLLIN, 0};
    while (poll(&p, 1, 10000) == 1 && read(fdOut[0], &ch, 1) == 1 && ch != '\n') strFirst += ch;
    m_fdSimOut = fdOut[0];
    std::sscanf(strFirst.c_str(), "tarvilo_sim: player port %d, control port %d", &m_iPort,
                &m_iControlPort);
    if (m_iPort <= 0) {
      ADD_FAILURE() << "tarvilo_sim did not start: " << strFirst << readFile(m_strDir + "/sim.err");
      return;
    }
    // The simulator's first "(think)" goes to those registered within its first 50 ms; wait that
    // out, so that an agent added now surely misses it and is started by SimScenario alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // The scenario's files (set-up, game log, simulator errors) are kept when the test failed, or
  // always when KEEP_SCENARIO is set in the environment.
  ~SimScenario() {
    finish();
    if (m_fdSimOut >= 0) close(m_fdSimOut);
    if (!m_strDir.empty() && !::testing::Test::HasFailure() && !std::getenv("KEEP_SCENARIO"))
      std::system(("rm -rf " + m_strDir).c_str());
    else if (!m_strDir.empty())
      std::cerr << "scenario files kept in " << m_strDir << std::endl;
  }
  SimScenario(const SimScenario &) = delete;
  SimScenario &operator=(const SimScenario &) = delete;

  bool ok() const { return m_iPort > 0; }
  int port() const { return m_iPort; }
  const std::string &dir() const { return m_strDir; }

  // An agent in this process at place iPlace of the formation; the simulator numbers it by the
  // order of registration within its team.
  ScenarioAgent &addAgent(int iPlace = 2, const std::string &strTeam = "Tarvilo") {
    m_agents.push_back(std::make_unique<ScenarioAgent>(m_iPort, iPlace, strTeam));
    return *m_agents.back();
  }
  // A tarvilo_player process with these options (host, port and formations file are added).
  ScenarioProcess &addProcess(const std::vector<std::string> &args) {
    m_processes.push_back(std::make_unique<ScenarioProcess>(m_strDir, static_cast<int>(m_processes.size()),
                                                            m_iPort, args));
    return *m_processes.back();
  }

  // Scenario lines applied at once (or at their cycle) through the control port.
  bool control(const std::string &strLines) {
    UdpPeer peer;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(m_iControlPort));
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&self), sizeof(self));
    sendto(fd, strLines.c_str(), strLines.size() + 1, 0, reinterpret_cast<sockaddr *>(&a), sizeof(a));
    pollfd p{fd, POLLIN, 0};
    char buf[512] = "";
    bool bOk = poll(&p, 1, 5000) == 1 && recv(fd, buf, sizeof(buf) - 1, 0) > 0 &&
               std::strncmp(buf, "(ok)", 4) == 0;
    close(fd);
    EXPECT_TRUE(bOk) << "control: " << buf;
    return bOk;
  }

  // Lets the match run until the game log shows cycle iLastCycle or stop holds for a logged
  // cycle (or a minute has passed, which fails the test). Returns every cycle logged so far.
  const std::vector<LogCycle> &run(int iLastCycle, std::function<bool(const LogCycle &)> stop = {}) {
    if (!ok()) return m_log;
    startAgents();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      readLog();
      if (!m_log.empty() &&
          (m_log.back().iCycle >= iLastCycle || (stop && m_iStopChecked < m_log.size() && anyStop(stop))))
        break;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "scenario did not reach cycle " << iLastCycle << " within a minute; last cycle "
                      << (m_log.empty() ? -1 : m_log.back().iCycle);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return m_log;
  }

  // Ends the simulator and the agents; the game log is then complete.
  const std::vector<LogCycle> &finish() {
    if (m_pidSim > 0) {
      kill(m_pidSim, SIGTERM);
      int iRaw = 0;
      waitpid(m_pidSim, &iRaw, 0);
      m_pidSim = -1;
    }
    for (auto &agent : m_agents) agent->stop();
    for (auto &process : m_processes) process->stop();
    readLog();
    return m_log;
  }
  const std::vector<LogCycle> &log() const { return m_log; }

 private:
  static std::string readFile(const std::string &strPath) {
    std::ifstream is(strPath);
    std::stringstream ss;
    ss << is.rdbuf();
    return ss.str();
  }

  bool anyStop(const std::function<bool(const LogCycle &)> &stop) {
    for (; m_iStopChecked < m_log.size(); m_iStopChecked++)
      if (stop(m_log[m_iStopChecked])) return true;
    return false;
  }

  // The agents in this process missed the first "(think)": once all have registered they answer
  // it themselves, and the clock starts.
  void startAgents() {
    if (m_bStarted) return;
    m_bStarted = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (auto &agent : m_agents) {
      while (!agent->registered() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      EXPECT_TRUE(agent->registered()) << "an agent did not register";
    }
    for (auto &agent : m_agents) {
      agent->start();
      if (!agent->wm->getRecvThink()) agent->act->sendMessageDirect("(done)");
    }
  }

  // Reads the whole lines that the simulator has added to the game log.
  void readLog() {
    std::ifstream is(m_strGameLog, std::ios::binary);
    if (!is) return;
    is.seekg(static_cast<std::streamoff>(m_iLogRead));
    std::string strChunk((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
    std::size_t iStart = 0;
    for (std::size_t iEnd; (iEnd = strChunk.find('\n', iStart)) != std::string::npos; iStart = iEnd + 1) {
      LogCycle c;
      if (LogCycle::parse(strChunk.substr(iStart, iEnd - iStart), &c)) m_log.push_back(std::move(c));
    }
    m_iLogRead += iStart;
  }

  std::string m_strDir, m_strGameLog;
  pid_t m_pidSim = -1;
  int m_fdSimOut = -1;
  int m_iPort = 0, m_iControlPort = 0;
  bool m_bStarted = false;
  std::vector<std::unique_ptr<ScenarioAgent>> m_agents;
  std::vector<std::unique_ptr<ScenarioProcess>> m_processes;
  std::vector<LogCycle> m_log;
  std::size_t m_iLogRead = 0;
  std::size_t m_iStopChecked = 0;
};

#endif
