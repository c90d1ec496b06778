#include "Connection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Logger.h"

Connection::Connection() : m_iMaxMsgSize(2048) {}

Connection::Connection(const char *hostname, int port, int iMaxSize) : m_iMaxMsgSize(iMaxSize) {
  if (connect(hostname, port))
    Log.log(1, "(Connection:connection) Socket connection made with %s:%d", hostname, port);
  else
    Log.log(1, "(Connection:Connection) Could not create connection with %s:%d", hostname, port);
}

Connection::~Connection() { disconnect(); }

bool Connection::connect(const char *host, int port) {
  m_sock.socketfd = -1;

  struct in_addr addr {};
  struct addrinfo hints {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  struct addrinfo *result = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &result) == 0 && result != nullptr) {
    addr = reinterpret_cast<struct sockaddr_in *>(result->ai_addr)->sin_addr;
    freeaddrinfo(result);
  } else if (inet_aton(host, &addr) == 0) {
    std::cerr << "(Connection::connect) Cannot find host " << host << std::endl;
    return false;
  }

  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    std::cerr << "(Connection::connect) Cannot create socket " << host << std::endl;
    return false;
  }

  struct sockaddr_in cli_addr {};
  cli_addr.sin_family = AF_INET;
  cli_addr.sin_addr.s_addr = htonl(INADDR_ANY);
  cli_addr.sin_port = htons(0);
  if (bind(fd, reinterpret_cast<struct sockaddr *>(&cli_addr), sizeof(cli_addr)) < 0) {
    std::cerr << "(Connection::connect) Cannot bind local address " << host << std::endl;
    close(fd);
    return false;
  }

  m_sock.socketfd = fd;
  m_sock.serv_addr = {};
  m_sock.serv_addr.sin_family = AF_INET;
  m_sock.serv_addr.sin_addr = addr;
  m_sock.serv_addr.sin_port = htons(static_cast<uint16_t>(port));
  return true;
}

void Connection::disconnect() {
  if (isConnected()) {
    // Wakes a reader blocked in a receive, so it sees the socket is gone.
    shutdown(m_sock.socketfd, SHUT_RDWR);
    close(m_sock.socketfd);
    m_sock.socketfd = -1;
  }
}

bool Connection::isConnected() const { return m_sock.socketfd != -1; }

int Connection::receiveMessage(char *msg, int maxsize, bool bWait) {
  msg[0] = '\0';
  if (!isConnected()) return -1;
  if (bWait && !setReceiveTimeout(0)) return -1;
  return receive(msg, maxsize, bWait ? 0 : MSG_DONTWAIT);
}

int Connection::receiveMessageWithin(char *msg, int maxsize, int iTimeoutMs) {
  if (iTimeoutMs <= 0) return receiveMessage(msg, maxsize, false);
  msg[0] = '\0';
  if (!isConnected()) return -1;
  // One blocking receive with the socket's own time-out: a look, a wait and a second look would
  // cost three system calls whenever the agent is there before the server's message.
  if (!setReceiveTimeout(iTimeoutMs)) return -1;
  return receive(msg, maxsize, 0);
}

bool Connection::setReceiveTimeout(int iTimeoutMs) {
  if (iTimeoutMs == m_iReceiveTimeoutMs) return true;
  struct timeval tv {};
  tv.tv_sec = iTimeoutMs / 1000;
  tv.tv_usec = (iTimeoutMs % 1000) * 1000;
  if (setsockopt(m_sock.socketfd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) != 0) return false;
  m_iReceiveTimeoutMs = iTimeoutMs;
  return true;
}

int Connection::receive(char *msg, int maxsize, int iFlags) {
  if (maxsize < 0) maxsize = 0;
  struct sockaddr_in serv_addr {};
  socklen_t servlen = sizeof(serv_addr);
  ssize_t n = recvfrom(m_sock.socketfd, msg, static_cast<size_t>(maxsize), iFlags,
                       reinterpret_cast<struct sockaddr *>(&serv_addr), &servlen);
  if (n < 0) {
    msg[0] = '\0';
    // Nothing came (in time), or a signal cut the wait short: neither is a fault of the socket.
    return (errno == EWOULDBLOCK || errno == EAGAIN || errno == EINTR) ? 0 : -1;
  }
  msg[n] = '\0';
  if (n == 0) return 0;
  // Only the server's host may speak to us: a datagram from elsewhere could feed false
  // perceptions or move our commands to another port.
  if (serv_addr.sin_addr.s_addr != m_sock.serv_addr.sin_addr.s_addr) {
    char strFrom[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &serv_addr.sin_addr, strFrom, sizeof(strFrom));
    Log.log(1, "(Connection::receiveMessage) ignored datagram from %s:%d", strFrom,
            ntohs(serv_addr.sin_port));
    msg[0] = '\0';
    return 0;
  }
  // The server answers from a port of its own for this player; every later command goes there.
  m_sock.serv_addr.sin_port = serv_addr.sin_port;
  return 1;
}

bool Connection::sendMessage(const char *msg) {
  if (!isConnected()) return false;
  size_t n = std::strlen(msg) + 1;
  ssize_t sent = sendto(m_sock.socketfd, msg, n, 0,
                        reinterpret_cast<const struct sockaddr *>(&m_sock.serv_addr),
                        sizeof(m_sock.serv_addr));
  return sent == static_cast<ssize_t>(n);
}

void Connection::show(std::ostream &os) const {
  os << (isConnected() ? "Connected" : "Not connected") << std::endl;
}

int Connection::getLocalPort() const {
  if (!isConnected()) return 0;
  struct sockaddr_in local {};
  socklen_t len = sizeof(local);
  if (getsockname(m_sock.socketfd, reinterpret_cast<struct sockaddr *>(&local), &len) < 0) return 0;
  return ntohs(local.sin_port);
}
