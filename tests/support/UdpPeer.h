/*
 * Opens a UDP socket on the given address and lets the kernel choose its port, so a test can point
 * the code under test at port() and then wait for its datagrams with a timeout and answer on the
 * loopback address. The socket lasts as long as the object, and the destructor closes it.
 */
#ifndef TARVILO_TESTS_UDPPEER_H
#define TARVILO_TESTS_UDPPEER_H

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

// A UDP socket on a loopback port of the system's choosing, standing in for the server in tests.
class UdpPeer {
 public:
  explicit UdpPeer(const char *strAddress = "127.0.0.1") {
    m_fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    inet_pton(AF_INET, strAddress, &addr.sin_addr);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one it gave.
    addr.sin_port = 0;
    bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len);
    m_iPort = ntohs(addr.sin_port);
  }
  ~UdpPeer() { close(m_fd); }
  // A copy would close the same descriptor a second time in its destructor.
  UdpPeer(const UdpPeer &) = delete;
  UdpPeer &operator=(const UdpPeer &) = delete;

  int port() const { return m_iPort; }

  // Waits up to iTimeoutMs for one datagram; returns its bytes (NUL included) or false.
  bool receive(std::string *data, int iTimeoutMs, int *iFromPort = nullptr) {
    pollfd p{m_fd, POLLIN, 0};
    // poll gives 1 only when a datagram is waiting before the timeout; a timeout (0) or an error
    // (-1) ends in false.
    if (poll(&p, 1, iTimeoutMs) != 1) return false;
    char buf[8192];
    sockaddr_in from{};
    socklen_t len = sizeof(from);
    // A datagram longer than the 8192-byte buffer is cut short to fit it.
    ssize_t n = recvfrom(m_fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr *>(&from), &len);
    if (n < 0) return false;
    data->assign(buf, static_cast<size_t>(n));
    if (iFromPort) *iFromPort = ntohs(from.sin_port);
    return true;
  }

  bool sendTo(int iPort, const std::string &data) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // Replies always go to the loopback address, whatever address the constructor bound to.
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(iPort));
    return sendto(m_fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr *>(&to),
                  sizeof(to)) == static_cast<ssize_t>(data.size());
  }

 private:
  int m_fd;
  int m_iPort;
};

#endif
