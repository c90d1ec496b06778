#pragma once
#include <netinet/in.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Client.h"
#include "World.h"

// Monitors: viewers that say (dispinit ...) on the player port, as they do to the real server.
// Each gets a dedicated socket like a player, the parameter messages and every player type, then
// one show line per simulation step and the board messages, in the text format of the protocol
// version it asked for (3, 4 or 5).
//
// A monitor never holds the match up: datagrams go out without waiting, a full socket buffer
// drops them, and a monitor whose port is gone is closed.
class Monitors {
 public:
  static const int kMinVersion = 3;  // the text forms; 1 and 2 are the server's binary forms
  static const int kMaxVersion = 5;
  static const int kMsgBoard = 1;    // the board of (msg ...) lines that monitors show

  // What the penalty shoot-out adds to the team figures of a show line.
  struct ShootOut {
    bool bPlayed = false;
    int score[2] = {0, 0};
    int miss[2] = {0, 0};
  };

  // True when the datagram is a monitor's init; *version is the version asked for (1 for a bare
  // (dispinit)), 0 when the form is broken.
  static bool isInit(const char *data, std::size_t len, int *version);

  // The opening of a monitor: the parameter messages and the player types as the real server
  // sends them to monitors, with the keys of its later protocol versions too.
  static std::vector<std::string> opening(const std::string &serverParam, const std::string &playerParam,
                                          const std::vector<std::string> &types);

  // Opens a monitor's socket on bindAddr towards peer and sends it the opening messages; false
  // when the socket cannot be opened.
  bool add(const in_addr &bindAddr, const sockaddr_in &peer, int version,
           const std::vector<std::string> &opening);
  // The monitor whose address this is, -1 for none.
  int find(const sockaddr_in &peer) const;
  void close(int k);
  // Forgets closed monitors; true when any was forgotten (their descriptors are gone).
  bool prune();

  int count() const { return static_cast<int>(m_list.size()); }
  bool isOpen(int k) const { return m_list[static_cast<std::size_t>(k)]->client.isOpen(); }
  int fd(int k) const { return m_list[static_cast<std::size_t>(k)]->client.fd(); }
  int version(int k) const { return m_list[static_cast<std::size_t>(k)]->version; }
  bool empty() const { return m_list.empty(); }

  // Sends the show line of this moment to every monitor, each in its version's form.
  void sendShow(const World &world, const ShootOut &shootOut, double visibleAngle);
  // Sends (msg T BOARD "text") to every monitor.
  void sendMsg(int time, int board, const std::string &text);

  // The show line of a protocol version (3 to 5).
  static void appendShow(const World &world, const ShootOut &shootOut, double visibleAngle,
                         int version, std::string *out);
  // The real server's number of a play mode, as monitors and its game log carry it.
  static int playModeNumber(PlayMode pm);

 private:
  struct Monitor {
    Client client;
    int version = kMaxVersion;
  };
  void send(Monitor &m, const std::string &text);

  std::vector<std::unique_ptr<Monitor>> m_list;
  std::string m_show[kMaxVersion + 1];
};
