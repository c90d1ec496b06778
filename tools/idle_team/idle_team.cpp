// Eleven players that register, stand in a plain 4-4-2 and never touch the ball: the baseline a
// team must beat clearly. One process plays the whole team over eleven sockets.
//
//   tarvilo_idle_team [--host H] [--port P] [--team NAME]
//
// Each player answers the synchronous server's (think) with (done) and moves back to its place
// whenever the rules allow a move (before kick-off and after a goal). The process ends when the
// server has been silent for 10 seconds.

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr int PLAYERS = 11;
constexpr int SILENT_MS = 10000;

// Places in the own half, x towards the opponents' goal, as a move command takes them.
const double HOME[PLAYERS][2] = {
    {-50.0, 0.0},                                                  // goalkeeper
    {-36.0, -20.0}, {-38.0, -7.0}, {-38.0, 7.0}, {-36.0, 20.0},   // defenders
    {-20.0, -22.0}, {-22.0, -8.0}, {-22.0, 8.0}, {-20.0, 22.0},   // midfielders
    {-6.0, -9.0},   {-6.0, 9.0},                                  // forwards
};

struct IdlePlayer {
  int fd = -1;
  sockaddr_in server{};  // the port the server answers from once the player is registered
  bool bRegistered = false;
  bool bMayMove = true;  // before kick-off, and after a goal until the kick-off
};

bool send(IdlePlayer &p, const std::string &str) {
  return sendto(p.fd, str.c_str(), str.size() + 1, 0, reinterpret_cast<sockaddr *>(&p.server),
                sizeof(p.server)) >= 0;
}

// The play modes in which the referee lets players move themselves.
bool isMoveMode(const std::string &strMode) {
  return strMode.rfind("before_kick_off", 0) == 0 || strMode.rfind("goal_", 0) == 0;
}

void sendMove(IdlePlayer &p, int i) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), "(move %.1f %.1f)", HOME[i][0], HOME[i][1]);
  send(p, buf);
}

}  // namespace

int main(int argc, char **argv) {
  std::string strHost = "127.0.0.1";
  int iPort = 6000;
  std::string strTeam = "Idle";
  const char *usage =
      "usage: tarvilo_idle_team [--host H] [--port P] [--team NAME]\n"
      "  eleven players that register with the server H:P (default 127.0.0.1:6000) as team NAME\n"
      "  (default Idle), stand in a plain 4-4-2 and never act\n";
  for (int i = 1; i < argc; i += 2) {
    const std::string strOpt = argv[i];
    if (strOpt == "--help" || strOpt == "-h") {
      std::cout << usage;
      return 0;
    }
    // An option left without its value is a usage error, not a team started on the defaults.
    if (i + 1 >= argc) {
      std::cerr << usage;
      return 2;
    }
    if (strOpt == "--host")
      strHost = argv[i + 1];
    else if (strOpt == "--port")
      iPort = std::atoi(argv[i + 1]);
    else if (strOpt == "--team")
      strTeam = argv[i + 1];
    else {
      std::cerr << usage;
      return 2;
    }
  }
  if (iPort < 1 || iPort > 65535 || strTeam.empty() || strTeam.size() > 63) {
    std::cerr << "tarvilo_idle_team: the port must be 1 to 65535 and the team name 1 to 63 "
                 "characters\n";
    return 2;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo *res = nullptr;
  if (getaddrinfo(strHost.c_str(), nullptr, &hints, &res) != 0 || res == nullptr) {
    std::cerr << "tarvilo_idle_team: unknown host " << strHost << "\n";
    return 2;
  }
  sockaddr_in addr = *reinterpret_cast<sockaddr_in *>(res->ai_addr);
  freeaddrinfo(res);
  addr.sin_port = htons(static_cast<uint16_t>(iPort));

  IdlePlayer players[PLAYERS];
  pollfd fds[PLAYERS];
  for (int i = 0; i < PLAYERS; i++) {
    players[i].fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (players[i].fd < 0) {
      std::perror("tarvilo_idle_team: socket");
      return 1;
    }
    players[i].server = addr;
    fds[i] = pollfd{players[i].fd, POLLIN, 0};
    send(players[i], "(init " + strTeam + " (version 11)" + (i == 0 ? " (goalie))" : ")"));
    usleep(20000);  // the server numbers players in the order they register
  }

  char buf[8192];
  while (poll(fds, PLAYERS, SILENT_MS) > 0) {
    for (int i = 0; i < PLAYERS; i++) {
      if (!(fds[i].revents & POLLIN)) continue;
      IdlePlayer &p = players[i];
      sockaddr_in from{};
      socklen_t len = sizeof(from);
      const ssize_t n = recvfrom(p.fd, buf, sizeof(buf) - 1, 0,
                                 reinterpret_cast<sockaddr *>(&from), &len);
      if (n <= 0) continue;
      buf[n] = '\0';
      const std::string strMsg(buf);
      if (strMsg.rfind("(init ", 0) == 0) {
        // "(init SIDE UNUM MODE)": from now on talk to the port that answered.
        p.server = from;
        p.bRegistered = true;
        char strSide[8] = "", strMode[64] = "";
        int iUnum = 0;
        if (std::sscanf(buf, "(init %7s %d %63[^)])", strSide, &iUnum, strMode) == 3)
          p.bMayMove = isMoveMode(strMode);
        if (p.bMayMove) sendMove(p, i);
      } else if (strMsg.rfind("(hear ", 0) == 0 && strMsg.find(" referee ") != std::string::npos) {
        char strMode[64] = "";
        int iTime = 0;
        if (std::sscanf(buf, "(hear %d referee %63[^)])", &iTime, strMode) == 2)
          p.bMayMove = isMoveMode(strMode);
      } else if (strMsg.rfind("(sense_body ", 0) == 0) {
        if (p.bMayMove) sendMove(p, i);
      } else if (strMsg.rfind("(think)", 0) == 0) {
        send(p, "(done)");
      }
    }
  }
  std::cout << "tarvilo_idle_team " << strTeam << ": the server has been silent for "
            << SILENT_MS / 1000 << " seconds; the team ends\n";
  for (IdlePlayer &p : players) close(p.fd);
  return 0;
}
