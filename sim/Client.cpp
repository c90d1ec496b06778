/*
 * Wraps one nonblocking UDP socket per player. open binds it to a kernel-chosen port on the given
 * address and connects it to the peer, so only that peer's datagrams arrive on it and send needs
 * no destination. close can be called any number of times and also runs from the destructor. send
 * can also copy each datagram to a transcript file opened for appending.
 */
#include "Client.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

Client::~Client() { close(); }

bool Client::open(const in_addr &bindAddr, const sockaddr_in &peer) {
  // Releasing any earlier socket first lets open be called again on the same object without
  // leaking a descriptor.
  close();
  m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_fd < 0) {
    std::cerr << "(Client::open) socket: " << std::strerror(errno) << "\n";
    return false;
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr = bindAddr;
  local.sin_port = 0;
  if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0 ||
      ::connect(m_fd, reinterpret_cast<const sockaddr *>(&peer), sizeof peer) != 0) {
    std::cerr << "(Client::open) bind/connect: " << std::strerror(errno) << "\n";
    close();
    return false;
  }
  m_peer = peer;
  return true;
}

void Client::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool Client::sameAddress(const sockaddr_in &a) const {
  // Address and port are compared as stored, both in network byte order. A closed client matches
  // no address.
  return m_fd >= 0 && a.sin_addr.s_addr == m_peer.sin_addr.s_addr && a.sin_port == m_peer.sin_port;
}

bool Client::send(const std::string &text) const {
  if (m_fd < 0) return false;
  // A client that stopped reading must not stall the match: a full buffer drops the datagram.
  ssize_t n = ::send(m_fd, text.c_str(), text.size() + 1, MSG_DONTWAIT | MSG_NOSIGNAL);
  // The line is written whatever send returned, so the transcript records what was attempted, not
  // what was delivered.
  if (m_transcript.is_open()) m_transcript << text << '\n' << std::flush;
  return n == static_cast<ssize_t>(text.size() + 1);
}

bool Client::transcribeTo(const std::string &file) {
  if (m_transcript.is_open()) return true;
  m_transcript.open(file, std::ios::app);
  return m_transcript.is_open();
}
