#ifndef TARVILO_CONNECTION_H
#define TARVILO_CONNECTION_H

#include <netinet/in.h>

#include <iostream>

struct Socket {
  int socketfd = -1;  // -1 while there is no socket
  struct sockaddr_in serv_addr {};
};

// The one UDP channel to the soccer server. "Connected" only means that a socket exists.
// The reader thread receives (against a synchronous server the main loop, once the reader has
// handed the reading over); the main thread and the alarm handler send. They share the socket
// and serv_addr without a lock: a receive only rewrites the 16-bit destination port.
class Connection {
 public:
  Connection();
  Connection(const char *hostname, int port, int iMaxSize);
  ~Connection();
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  bool connect(const char *host, int port);
  void disconnect();
  bool isConnected() const;

  // Receives one datagram of at most maxsize bytes into msg (which holds maxsize + 1 bytes) and
  // terminates it. Returns 1 for a non-empty datagram, 0 for an empty one, -1 on an error.
  // With bWait false it returns at once, with 0, when nothing is there.
  int receiveMessage(char *msg, int maxsize, bool bWait = true);
  // The same, waiting at most iTimeoutMs (not at all for 0 or less): 0 when nothing came in time
  // (an interrupted wait counts as the time being up).
  int receiveMessageWithin(char *msg, int maxsize, int iTimeoutMs);
  // Sends the text and its terminating NUL as one datagram.
  bool sendMessage(const char *msg);
  void show(std::ostream &os) const;

  int getMaxMessageSize() const { return m_iMaxMsgSize; }
  // The local port the socket is bound to (0 without a socket); useful for tests and logs.
  int getLocalPort() const;

 private:
  // Sets the socket's receive time-out (0: none) unless it is set so already.
  bool setReceiveTimeout(int iTimeoutMs);
  int receive(char *msg, int maxsize, int iFlags);

  Socket m_sock;
  int m_iMaxMsgSize;
  int m_iReceiveTimeoutMs = 0;  // the time-out the socket has now; only one thread receives at once
};

#endif
