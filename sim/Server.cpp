#include "Server.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <random>
#include <thread>

#include "Format.h"
#include "FullState.h"
#include "SenseBody.h"

namespace {
const std::size_t kMaxDatagram = 8192;  // the real server reads at most this much
const int kLoopStepMs = 10;
const int kLateStepMs = 10;  // real time: the simulator this much behind its schedule is reported
const std::size_t kHeldUpCyclesNamed = 5;  // how many of those cycles the summary line names

// A command that plays: the body, the neck, the view, the voice, the arm and the attention, not
// the settings of the session (clang, ear, compression, ...) nor (done).
bool playsTheGame(const std::vector<Command> &cmds) {
  static const CommandKind kPlay[] = {CMD_DASH,        CMD_TURN,    CMD_TURN_NECK,  CMD_KICK,
                                      CMD_CATCH,       CMD_TACKLE,  CMD_MOVE,       CMD_SAY,
                                      CMD_CHANGE_VIEW, CMD_POINTTO, CMD_ATTENTIONTO};
  for (const Command &c : cmds)
    if (std::find(std::begin(kPlay), std::end(kPlay), c.kind) != std::end(kPlay)) return true;
  return false;
}

bool hasDone(const std::vector<Command> &cmds) {
  for (const Command &c : cmds)
    if (c.kind == CMD_DONE) return true;
  return false;
}
}  // namespace

Server::Server(const Options &options)
    : m_options(options),
      m_referee(m_world, m_settings, m_rng),
      m_physics(m_world, m_settings, m_rng, m_referee),
      m_vision(m_world, m_settings, m_rng),
      m_hearing(m_world, m_settings, m_rng),
      m_executor(m_world, m_settings, m_physics, m_hearing),
      m_recv(kMaxDatagram + 1) {}

Server::~Server() {
  for (Client &c : m_clients) c.close();
  if (m_fd >= 0) ::close(m_fd);
  if (m_controlFd >= 0) ::close(m_controlFd);
}

static int openUdp(const in_addr &addr, int port, int *boundPort) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr = addr;
  a.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
    ::close(fd);
    return -1;
  }
  *boundPort = ntohs(a.sin_port);
  return fd;
}

bool Server::open() {
  for (const std::string &f : m_options.paramFiles)
    if (!m_settings.loadFile(f)) return false;
  for (const std::string &p : m_options.params)
    if (!m_settings.apply(p)) return false;
  std::string error;
  for (const std::string &f : m_options.scenarioFiles) {
    if (!m_scenario.loadFile(f, &error)) {
      std::cerr << "(Server::open) scenario " << f << ": " << error << "\n";
      return false;
    }
  }
  if (m_settings.port < 0 || m_settings.port > 65535) {
    std::cerr << "(Server::open) port out of range: " << m_settings.port << "\n";
    return false;
  }
  if (::inet_pton(AF_INET, m_options.bindAddress.c_str(), &m_bindAddr) != 1) {
    std::cerr << "(Server::open) bad bind address " << m_options.bindAddress << "\n";
    return false;
  }
  m_fd = openUdp(m_bindAddr, m_settings.port, &m_port);
  if (m_fd < 0) {
    std::cerr << "(Server::open) cannot bind player port " << m_settings.port << ": " << std::strerror(errno) << "\n";
    return false;
  }
  if (m_options.controlPort >= 0) {
    in_addr loopback{};
    loopback.s_addr = htonl(INADDR_LOOPBACK);
    m_controlFd = openUdp(loopback, m_options.controlPort, &m_controlPort);
    if (m_controlFd < 0) {
      std::cerr << "(Server::open) cannot bind control port " << m_options.controlPort << ": "
                << std::strerror(errno) << "\n";
      return false;
    }
  }

  if (!m_options.gameLog.empty() && !m_gameLog.open(m_options.gameLog)) return false;
  // A run without noise is meant to be repeated: without a seed of its own it takes a fixed one,
  // so that the player types and the chance outcomes are the same every time.
  std::uint32_t seed = m_options.bSeed ? m_options.seed : (m_options.bNoNoise ? 1u : std::random_device{}());
  m_rng.seed(seed);
  m_seed = seed;
  m_link.configure(m_options.dDrop, m_options.iDelayMs, seed);
  m_traffic.setStepMs(m_settings.simulatorStep);
  m_rng.setNoise(!m_options.bNoNoise);
  // In synchronous mode the moves and says of a cycle settle together when its wait ends.
  m_physics.setMovesSettleTogether(m_settings.synchMode);
  m_hearing.setSaysSettleTogether(m_settings.synchMode);
  // Clients are told what was actually used: the bound port and the seed of the types.
  m_settings.set("port", std::to_string(m_port));
  m_settings.set("random_seed", std::to_string(seed));
  m_world.types = generateTypes(m_settings, m_rng);
  m_serverParamMsg = m_settings.server().message();
  m_playerParamMsg = m_settings.player().message();
  m_typeMsgs.clear();
  for (const HeteroType &t : m_world.types) m_typeMsgs.push_back(t.message());
  for (Player &p : m_world.players) p.type = m_world.types[0];
  if (m_options.bPlayOn) m_world.playMode = PM_PLAY_ON;
  m_referee.setKickOffNow(m_options.bKickOffNow);
  m_referee.setShootOut(m_options.bShootOut);
  m_referee.setAssignTypes(!m_options.bNoHetero);
  // Mode changes set up before anyone connects are not news to the players who join later.
  applyScenario();
  m_referee.takeAnnouncements(&m_announcements);
  m_announcements.clear();
  return true;
}

// ---- schedule -------------------------------------------------------------------------------

void Server::run() {
  using clock = std::chrono::steady_clock;
  auto start = clock::now();
  while (!m_stop.load()) {
    if (m_settings.synchMode) {
      if (holdsForTeams()) {
        serveUntil(clock::now() + std::chrono::milliseconds(20), false);
        continue;
      }
      m_ms += kLoopStepMs;
      scheduleTick();
      continue;
    }
    auto due = start + std::chrono::milliseconds(m_ms + kLoopStepMs);
    auto now = clock::now();
    if (now - due > std::chrono::seconds(1)) {
      // Far behind (a suspended process): skip ahead rather than rush through old cycles.
      start = now - std::chrono::milliseconds(m_ms);
      due = now;
    }
    serveUntil(due, false);
    m_ms += kLoopStepMs;
    const auto late = clock::now() - due;
    // Held up anywhere in a cycle (not only at its step), the simulator may have sent a visual
    // message late or read a command late: such cycles are named, so that a late agent in one of
    // them is not blamed on the agent.
    const double lateMs = std::chrono::duration<double, std::milli>(late).count();
    if (lateMs > kLateStepMs) {
      m_dLongestHoldUpMs = std::max(m_dLongestHoldUpMs, lateMs);
      if (m_iLastHeldUpCycle != m_world.time) {
        m_iLastHeldUpCycle = m_world.time;
        ++m_iHeldUpCycles;
        if (m_namedHeldUpCycles.size() < kHeldUpCyclesNamed)
          m_namedHeldUpCycles.push_back(m_world.time);
      }
    }
    // When the simulator itself was held up, the whole schedule moves on with it: catching up
    // would cut the next cycle short, and every agent, timing its commands from the body sense,
    // would miss it.
    if (late > std::chrono::milliseconds(kLoopStepMs / 2)) start += late;
    scheduleTick();
  }
  if (!m_bFinished) finishMatch(false);
}

void Server::runSynchCycle() {
  m_bThought = false;
  for (int guard = 0; guard < 1000 && !m_bThought; ++guard) {
    m_ms += kLoopStepMs;
    scheduleTick();
  }
}

bool Server::holdsForTeams() const {
  if (!m_options.bFullTeamsFirst || m_world.time != 0 || m_world.playMode != PM_BEFORE_KICK_OFF)
    return false;
  int used = 0;
  for (const Player &p : m_world.players) used += p.bUsed ? 1 : 0;
  if (used == 2 * World::kTeamSize) return false;
  // A player that hears nothing for its time-out (9 s for ours) gives up: the clock starts
  // before that even if a team is not complete.
  return !m_bRegistered ||
         std::chrono::steady_clock::now() - m_firstRegistration < std::chrono::seconds(8);
}

void Server::serve(int timeoutMs) {
  serveUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs), false);
}

void Server::scheduleTick() {
  const int step = m_settings.simulatorStep;
  if (m_ms % step == 0) doStep();
  // Visual ticks every send_step / 4 ms, each on the first 10 ms iteration at or after it.
  for (;;) {
    long long next = ((m_tick + 1) * m_settings.sendStep + 4 * kLoopStepMs - 1) / (4 * kLoopStepMs) * kLoopStepMs;
    if (next > m_ms) break;
    ++m_tick;
    visualTick();
  }
  if (m_settings.synchMode && m_ms % step == m_settings.synchOffset % step) thinkAndWait();
}

void Server::doStep() {
  if (m_bMatchOver) return;
  m_physics.settleMoves();
  m_hearing.settleSays();
  m_traffic.step(m_world, m_settings.synchMode, std::chrono::steady_clock::now());
  m_gameLog.writeCycle(m_world);
  m_physics.step();
  applyScenario();
  flushTypeChanges();
  flushAnnouncements();
  const int every = m_options.progressCycles;
  if (every > 0 && m_world.time % every == 0 && m_world.time != m_iLastProgress) {
    m_iLastProgress = m_world.time;
    std::cout << "cycle " << m_world.time << "  " << GameLog::resultLine(m_world) << "  "
              << playModeWord(m_world.playMode) << std::endl;
  }
  if (m_world.playMode == PM_TIME_OVER) m_bMatchOver = true;
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    if (!m_world.players[i].bConnected) continue;
    m_buf.clear();
    appendSenseBody(m_world.players[i], m_world.time, &m_buf);
    m_traffic.senseBodySent(i, sendTo(i, m_buf));
    if (m_settings.fullstate[m_world.players[i].iSide]) {
      m_buf.clear();
      appendFullState(m_world, m_world.players[i], &m_buf);
      sendTo(i, m_buf);
    }
  }
  m_hearing.deliver([this](int i, const std::string &msg) { sendTo(i, msg); });
  sendShow();
  if (m_bMatchOver) {
    finishMatch(true);
    if (m_options.bExitAtTimeOver) stop();
  }
}

void Server::finishMatch(bool complete) {
  if (m_bFinished) return;
  m_bFinished = true;
  const bool shootOut = m_referee.shootOutPlayed();
  const int pens[2] = {m_referee.penaltyScore(0), m_referee.penaltyScore(1)};
  std::string summary = GameLog::summaryJson(m_world, complete, shootOut ? pens : nullptr, &m_traffic, m_settings.ballSize);
  if (m_gameLog.isOpen()) {
    m_gameLog.writeCycle(m_world);
    m_gameLog.finish(summary);
  }
  if (!m_options.bExitAtTimeOver && m_options.gameLog.empty()) return;
  // The figures of the players' timing come first: the result stays the last line before the
  // summary, where scripts look for it.
  std::cout << m_traffic.lateLine(m_world);
  if (!m_settings.synchMode && m_iHeldUpCycles > 0) {
    std::cout << "; the simulator itself was held up over " << kLateStepMs << " ms in "
              << m_iHeldUpCycles << " cycles (the longest " << static_cast<int>(m_dLongestHoldUpMs)
              << " ms; cycle";
    for (std::size_t i = 0; i < m_namedHeldUpCycles.size(); ++i)
      std::cout << (i == 0 ? " " : ", ") << m_namedHeldUpCycles[i];
    if (m_iHeldUpCycles > static_cast<int>(m_namedHeldUpCycles.size())) std::cout << ", ...";
    std::cout << ")";
  }
  std::cout << "\n";
  if (!m_link.isPerfect()) std::cout << m_traffic.answerLine(m_world) << "\n";
  std::cout << (complete ? "" : "Match stopped at cycle " + std::to_string(m_world.time) + ": ")
            << GameLog::resultLine(m_world);
  if (shootOut) std::cout << " (penalties " << pens[0] << " - " << pens[1] << ")";
  std::cout << "\n" << summary << std::endl;
}

void Server::visualTick() {
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    Player &p = m_world.players[i];
    if (!p.bConnected) continue;
    if (++p.iSeeTicks < Vision::interval(p)) continue;
    p.iSeeTicks = 0;
    m_buf.clear();
    m_vision.see(p, &m_buf);
    m_traffic.seeSent(i, sendTo(i, m_buf), std::chrono::steady_clock::now());
  }
}

bool Server::allDone() const {
  int connected = 0;
  for (const Player &p : m_world.players) {
    if (!p.bConnected) continue;
    ++connected;
    if (!p.bDone && !m_bAnswerLost[&p - m_world.players]) return false;
  }
  return connected > 0;
}

void Server::thinkAndWait() {
  using clock = std::chrono::steady_clock;
  m_bThought = true;
  // Before the first kick-off the real server gives late clients time to connect.
  if (m_world.time == 0) serveUntil(clock::now() + std::chrono::milliseconds(50), false);
  bool anyone = false;
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    m_bAnswerLost[i] = false;
    if (!m_world.players[i].bConnected) continue;
    anyone = true;
    const bool delivered = sendTo(i, "(think)");
    m_traffic.thinkSent(i, delivered);
    m_bAnswerLost[i] = !delivered;
  }
  // Once players have come and all gone there is nobody to wait for; before anyone came, the
  // wait is the time the players have to connect.
  bool registered = false;
  for (const Player &p : m_world.players) registered = registered || p.bUsed;
  if (!anyone && registered) return;
  serveUntil(clock::now() + std::chrono::milliseconds(m_options.synchTimeoutMs), true);
  m_physics.settleMoves();
  m_hearing.settleSays();
  // Like the real server, give up on a match whose players stopped answering; a field with
  // nobody on it is still waiting for its players, not abandoned.
  if (anyone && !allDone() && m_world.time > 0) {
    if (++m_iMissedDones > m_options.synchMaxMissed && m_options.synchMaxMissed > 0) {
      std::cerr << "(Server::thinkAndWait) no (done) from every player in " << m_iMissedDones
                << " cycles running: stopping\n";
      stop();
    }
  } else {
    m_iMissedDones = 0;
  }
}

// ---- sockets --------------------------------------------------------------------------------

void Server::rebuildPoll() {
  m_poll.clear();
  m_pollOwner.clear();
  m_poll.push_back(pollfd{m_fd, POLLIN, 0});
  m_pollOwner.push_back(-1);
  if (m_controlFd >= 0) {
    m_poll.push_back(pollfd{m_controlFd, POLLIN, 0});
    m_pollOwner.push_back(-2);
  }
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    if (!m_clients[i].isOpen()) continue;
    m_poll.push_back(pollfd{m_clients[i].fd(), POLLIN, 0});
    m_pollOwner.push_back(i);
  }
  m_monitors.prune();
  for (int k = 0; k < m_monitors.count(); ++k) {
    m_poll.push_back(pollfd{m_monitors.fd(k), POLLIN, 0});
    m_pollOwner.push_back(-3 - k);
  }
  m_bPollDirty = false;
}

void Server::serveUntil(std::chrono::steady_clock::time_point deadline, bool stopWhenAllDone) {
  using namespace std::chrono;
  bool last = false;
  for (;;) {
    releaseHeld();
    if (stopWhenAllDone && allDone()) return;
    if (m_stop.load()) return;
    const auto now = steady_clock::now();
    auto left = duration_cast<milliseconds>(deadline - now).count();
    // Past the deadline, what has arrived is still read once: a simulator that woke late must
    // not push the players' commands into the next cycle.
    if (left <= 0) {
      if (last) return;
      last = true;
      left = 0;
    }
    // Short slices keep stop() responsive; a held datagram wakes the loop when it is due.
    long long wait = left > 20 ? 20 : left;
    Link::Clock::time_point due;
    if (m_link.nextDue(&due))
      wait = std::min(wait, std::max(0LL, duration_cast<milliseconds>(due - now).count() + 1LL));
    if (m_bPollDirty) rebuildPoll();
    int n = ::poll(m_poll.data(), m_poll.size(), static_cast<int>(wait));
    if (n < 0 && errno != EINTR) {
      std::cerr << "(Server::serveUntil) poll: " << std::strerror(errno) << "\n";
      return;
    }
    if (n <= 0) continue;
    // Copy: handling a datagram may connect or drop clients and so rebuild the poll set.
    std::vector<std::pair<int, short>> ready;
    for (std::size_t k = 0; k < m_poll.size(); ++k)
      if (m_poll[k].revents != 0) ready.emplace_back(m_pollOwner[k], m_poll[k].revents);
    for (const auto &r : ready) {
      if (r.first == -1) readPlayerPort();
      else if (r.first == -2) readControl();
      else if (r.first <= -3) readMonitor(-3 - r.first);
      else readClient(r.first);
    }
  }
}

void Server::readPlayerPort() {
  for (int k = 0; k < 64; ++k) {
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    ssize_t n = ::recvfrom(m_fd, m_recv.data(), kMaxDatagram, 0, reinterpret_cast<sockaddr *>(&from), &fromLen);
    if (n < 0) return;
    handleFirstDatagram(m_recv.data(), static_cast<std::size_t>(n), from);
  }
}

void Server::readClient(int idx) {
  // One datagram per wake-up: poll reports the socket again if more wait, which costs less than
  // a recv that finds nothing, and no client can hold the loop.
  if (!m_clients[idx].isOpen()) return;
  ssize_t n = ::recv(m_clients[idx].fd(), m_recv.data(), kMaxDatagram, 0);
  if (n >= 0) {
    const char *data = m_recv.data();
    const std::size_t len = static_cast<std::size_t>(n);
    m_peek.clear();
    parseCommands(data, len, &m_peek);
    m_traffic.arrived(idx, playsTheGame(m_peek));
    const auto now = std::chrono::steady_clock::now();
    Link::Clock::time_point due;
    if (!m_link.pass(idx, Link::FROM_PLAYER, now, &due)) {
      m_traffic.lost(idx, false);
      if (hasDone(m_peek)) m_bAnswerLost[idx] = true;
    } else if (due > now) {
      m_link.hold(idx, Link::FROM_PLAYER, due, data, len);
    } else {
      handleCommands(idx, data, len);
    }
  } else if (errno == ECONNREFUSED) {
    // The player's port is closed (its process ended): nobody waits for it any more.
    const Player &p = m_world.players[idx];
    std::cerr << "(Server::readClient) player " << p.sideLetter() << " " << p.iUnum << " is gone\n";
    disconnect(idx);
  }
}

void Server::readControl() {
  for (int k = 0; k < 64; ++k) {
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    ssize_t n = ::recvfrom(m_controlFd, m_recv.data(), kMaxDatagram, 0, reinterpret_cast<sockaddr *>(&from), &fromLen);
    if (n < 0) return;
    std::string text(m_recv.data(), static_cast<std::size_t>(n));
    while (!text.empty() && text.back() == '\0') text.pop_back();
    std::string error;
    std::string reply = "(ok)";
    if (text.find('\0') != std::string::npos) reply = "(error bad_character)";
    else if (!m_scenario.add(text, &error)) reply = "(error " + error + ")";
    else applyScenario();
    flushAnnouncements();
    ::sendto(m_controlFd, reply.c_str(), reply.size() + 1, MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&from), fromLen);
  }
}

// ---- connecting -----------------------------------------------------------------------------

void Server::replyFromPort(const sockaddr_in &to, const std::string &text) {
  ::sendto(m_fd, text.c_str(), text.size() + 1, MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&to), sizeof to);
}

void Server::handleFirstDatagram(const char *data, std::size_t len, const sockaddr_in &from) {
  const int monitor = m_monitors.find(from);
  if (monitor >= 0) {
    handleMonitorCommand(monitor, data, len);
    return;
  }
  int version = 0;
  if (Monitors::isInit(data, len, &version)) {
    connectMonitor(version, from);
    return;
  }
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    if (m_clients[i].sameAddress(from)) {
      if (m_world.players[i].iVersion >= 8) sendTo(i, "(error only_init_allowed_on_init_port)");
      return;
    }
  }
  InitRequest req;
  std::string error;
  if (!parseInit(data, len, &req, &error)) {
    replyFromPort(from, "(error " + error + ")");
    return;
  }
  if (req.bReconnect) reconnectPlayer(req, from);
  else connectPlayer(req, from);
}

void Server::connectPlayer(const InitRequest &req, const sockaddr_in &from) {
  int side = m_world.sideOf(req.team);
  if (side < 0) {
    if (m_world.teamName[0].empty()) side = 0;
    else if (m_world.teamName[1].empty()) side = 1;
    else {
      replyFromPort(from, "(error no_more_team)");
      return;
    }
  }
  int used = 0;
  bool goalieTaken = false;
  for (int u = 1; u <= World::kTeamSize; ++u) {
    const Player &p = m_world.players[World::index(side, u)];
    if (p.bUsed) ++used;
    if (p.bUsed && p.bGoalie) goalieTaken = true;
  }
  if (used >= World::kTeamSize || (req.bGoalie && goalieTaken) || req.version > 19.0 || req.version < 1.0) {
    replyFromPort(from, "(error no_more_player_or_goalie_or_illegal_client_version)");
    return;
  }
  int unum = used + 1;
  int idx = World::index(side, unum);
  if (!m_clients[idx].open(m_bindAddr, from)) {
    replyFromPort(from, "(error connection_failed)");
    return;
  }
  m_world.teamName[side] = req.team;
  Player &p = m_world.players[idx];
  p = Player();
  p.rng.seed(m_seed + 7919u * static_cast<std::uint32_t>(idx + 1));
  m_link.forget(idx);
  m_traffic.reset(idx);
  p.iSide = side;
  p.iUnum = unum;
  p.bUsed = p.bConnected = true;
  if (!m_bRegistered) m_firstRegistration = std::chrono::steady_clock::now();
  m_bRegistered = true;
  p.bGoalie = req.bGoalie;
  p.iVersion = static_cast<int>(req.version);
  p.type = m_world.types[0];
  p.pos = Vec2(side == 0 ? -3.0 * unum : 3.0 * unum, -37.0);
  // The real server's start: a right player faces 180 until the first step makes the pending
  // direction, 0 for both sides, effective. Recorded messages show right players at 0.
  p.dBody = side == 0 ? 0.0 : 180.0;
  p.dBodyPending = 0.0;
  m_physics.resetBody(p);
  m_bPollDirty = true;

  std::string reply = "(init ";
  reply += p.sideLetter();
  reply += ' ';
  fmt::appendInt(reply, unum);
  reply += ' ';
  reply += playModeWord(m_world.playMode);
  reply += ')';
  sendHandshake(idx, reply);
  applyScenario();
  flushAnnouncements();
}

void Server::reconnectPlayer(const InitRequest &req, const sockaddr_in &from) {
  if (m_world.playMode == PM_PLAY_ON) {
    replyFromPort(from, "(error cannot_reconnect_while_playon)");
    return;
  }
  int side = m_world.sideOf(req.team);
  Player *p = m_world.find(side, req.unum);
  if (p == nullptr || !p->bUsed) {
    replyFromPort(from, "(error no_such_team_or_player)");
    return;
  }
  int idx = World::index(side, req.unum);
  if (!m_clients[idx].open(m_bindAddr, from)) {
    replyFromPort(from, "(error connection_failed)");
    p->bConnected = false;
    m_bPollDirty = true;
    return;
  }
  p->bConnected = true;
  m_bPollDirty = true;
  std::string reply = "(reconnect ";
  reply += p->sideLetter();
  reply += ' ';
  reply += playModeWord(m_world.playMode);
  reply += ')';
  sendHandshake(idx, reply);
}

void Server::sendHandshake(int idx, const std::string &reply) {
  // Past the link: a player registers once and nobody repeats a lost answer.
  Client &c = m_clients[idx];
  if (!m_options.messageLog.empty()) {
    const Player &p = m_world.players[idx];
    const std::string file =
        m_options.messageLog + "/" + p.sideLetter() + "_" + std::to_string(p.iUnum) + ".txt";
    if (!c.transcribeTo(file)) std::cerr << "(Server) cannot write the message log " << file << "\n";
  }
  c.send(reply);
  c.send(m_serverParamMsg);
  c.send(m_playerParamMsg);
  for (const std::string &t : m_typeMsgs) c.send(t);
  const Player &me = m_world.players[idx];
  for (const Player &o : m_world.players)
    if (o.bUsed && o.type.id != 0) c.send(typeChangeMessage(o, me));
}

std::string Server::typeChangeMessage(const Player &changed, const Player &to) {
  // A team-mate learns the new type; an opponent only that the player changed.
  std::string msg = "(change_player_type ";
  fmt::appendInt(msg, changed.iUnum);
  if (changed.iSide == to.iSide) {
    msg += ' ';
    fmt::appendInt(msg, changed.type.id);
  }
  msg += ')';
  return msg;
}

void Server::flushTypeChanges() {
  m_typeChanges.clear();
  m_referee.takeTypeChanges(&m_typeChanges);
  for (int changed : m_typeChanges) {
    const Player &p = m_world.players[changed];
    for (int i = 0; i < World::kMaxPlayers; ++i)
      if (m_world.players[i].bConnected) sendTo(i, typeChangeMessage(p, m_world.players[i]));
    if (m_monitors.empty()) continue;
    std::string text = "(change_player_type ";
    text += p.sideLetter();
    text += ' ';
    fmt::appendInt(text, p.iUnum);
    text += ' ';
    fmt::appendInt(text, p.type.id);
    text += ')';
    m_monitors.sendMsg(m_world.time, Monitors::kMsgBoard, text);
  }
}

// ---- monitors -------------------------------------------------------------------------------

void Server::connectMonitor(int version, const sockaddr_in &from) {
  // The real server answers versions 1 and 2 in binary forms that no monitor of today asks for.
  if (version < Monitors::kMinVersion) {
    std::cerr << "(Server::connectMonitor) "
              << (version == 0 ? std::string("malformed (dispinit)")
                               : "monitor protocol version " + std::to_string(version) + " (binary) is not served")
              << ": ask for (dispinit version 3), 4 or 5\n";
    return;
  }
  if (m_monitorOpening.empty())
    m_monitorOpening = Monitors::opening(m_serverParamMsg, m_playerParamMsg, m_typeMsgs);
  if (!m_monitors.add(m_bindAddr, from, version, m_monitorOpening)) {
    std::cerr << "(Server::connectMonitor) cannot open a socket for a monitor\n";
    return;
  }
  m_bPollDirty = true;
}

void Server::readMonitor(int k) {
  if (k >= m_monitors.count() || !m_monitors.isOpen(k)) return;
  ssize_t n = ::recv(m_monitors.fd(k), m_recv.data(), kMaxDatagram, 0);
  if (n >= 0) {
    handleMonitorCommand(k, m_recv.data(), static_cast<std::size_t>(n));
  } else if (errno == ECONNREFUSED) {
    m_monitors.close(k);
    m_bPollDirty = true;
  }
}

void Server::handleMonitorCommand(int k, const char *data, std::size_t len) {
  std::string text(data, len);
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (text == "(dispbye)") {
    m_monitors.close(k);
    m_bPollDirty = true;
  } else if (text == "(dispstart)" && m_referee.requestKickOff()) {
    flushTypeChanges();
    flushAnnouncements();
  }
  // Fouls, drops and moves from a monitor are the referee's business in the real server's
  // authorised modes only; a match here takes none.
}

void Server::sendShow() {
  if (m_monitors.empty()) return;
  Monitors::ShootOut shootOut;
  shootOut.bPlayed = m_referee.shootOutPlayed() && m_referee.penaltyKicks(0) + m_referee.penaltyKicks(1) > 0;
  for (int side = 0; side < 2; ++side) {
    shootOut.score[side] = m_referee.penaltyScore(side);
    shootOut.miss[side] = m_referee.penaltyKicks(side) - m_referee.penaltyScore(side);
  }
  m_monitors.sendShow(m_world, shootOut, m_settings.visibleAngle);
  // A monitor found gone while sending leaves the poll set.
  if (m_monitors.prune()) m_bPollDirty = true;
}

void Server::disconnect(int idx) {
  m_clients[idx].close();
  m_link.forget(idx);
  Player &p = m_world.players[idx];
  p.bConnected = false;
  if (m_world.ball.iHolder == idx) m_world.ball.iHolder = -1;
  for (Player &o : m_world.players)
    if (o.iFocusSide == p.iSide && o.iFocusUnum == p.iUnum) o.iFocusSide = -1;
  m_bPollDirty = true;
}

// ---- commands -------------------------------------------------------------------------------

void Server::handleCommands(int idx, const char *data, std::size_t len) {
  Player &p = m_world.players[idx];
  if (!p.bConnected) return;
  if (p.iVersion >= 8 && (len == 0 || data[len - 1] != '\0')) sendTo(idx, "(warning message_not_null_terminated)");
  m_gameLog.addCommands(idx, data, len);
  m_cmds.clear();
  bool ok = parseCommands(data, len, &m_cmds);
  if (playsTheGame(m_cmds)) m_traffic.delivered(idx, std::chrono::steady_clock::now());
  bool bye = false;
  for (const Command &c : m_cmds) {
    m_replies.clear();
    m_executor.execute(p, c, &m_replies, &bye);
    for (const std::string &r : m_replies) sendTo(idx, r);
    if (bye) break;
  }
  if (!ok && !bye) sendTo(idx, "(error illegal_command_form)");
  flushAnnouncements();
  if (bye) disconnect(idx);
}

bool Server::sendTo(int idx, const std::string &text) {
  if (m_link.isPerfect()) {
    m_clients[idx].send(text);
    return true;
  }
  const auto now = std::chrono::steady_clock::now();
  Link::Clock::time_point due;
  if (!m_link.pass(idx, Link::TO_PLAYER, now, &due)) {
    m_traffic.lost(idx, true);
    return false;
  }
  if (due > now) m_link.hold(idx, Link::TO_PLAYER, due, text.data(), text.size());
  else m_clients[idx].send(text);
  return true;
}

void Server::releaseHeld() {
  m_link.release(std::chrono::steady_clock::now(),
                 [this](int idx, Link::Direction dir, const std::string &text) {
                   if (dir == Link::TO_PLAYER) m_clients[idx].send(text);
                   else handleCommands(idx, text.data(), text.size());
                 });
}

void Server::applyScenario() { m_scenario.applyDue(m_world, m_referee); }

void Server::flushAnnouncements() {
  m_announcements.clear();
  m_announcementTimes.clear();
  m_referee.takeAnnouncements(&m_announcements, &m_announcementTimes);
  for (std::size_t k = 0; k < m_announcements.size(); ++k) {
    std::string msg = "(hear ";
    fmt::appendInt(msg, m_announcementTimes[k]);
    msg += " referee ";
    msg += m_announcements[k];
    msg += ')';
    for (int i = 0; i < World::kMaxPlayers; ++i)
      if (m_world.players[i].bConnected) sendTo(i, msg);
  }
}
