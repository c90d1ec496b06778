#pragma once
#include <netinet/in.h>

#include <fstream>
#include <string>

// A player's dedicated UDP socket: bound to a fresh port, connected to the client's address,
// so it hears only that client and every message to the player leaves from it.
class Client {
 public:
  Client() = default;
  ~Client();
  Client(const Client &) = delete;
  Client &operator=(const Client &) = delete;

  // Opens the socket on bindAddr (port 0) and connects it to peer.
  bool open(const in_addr &bindAddr, const sockaddr_in &peer);
  void close();
  bool isOpen() const { return m_fd >= 0; }
  int fd() const { return m_fd; }
  const sockaddr_in &peer() const { return m_peer; }
  bool sameAddress(const sockaddr_in &a) const;

  // Sends text and its terminating NUL as one datagram.
  bool send(const std::string &text) const;
  // From now on also writes every datagram sent, one a line, to the file (appended): what this
  // player was told, to be replayed to an agent later.
  bool transcribeTo(const std::string &file);

 private:
  int m_fd = -1;
  sockaddr_in m_peer{};
  mutable std::ofstream m_transcript;
};
