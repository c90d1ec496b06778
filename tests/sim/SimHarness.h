#pragma once
// A simulator running on its own thread on free loopback ports, and scripted UDP clients.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Options.h"
#include "Server.h"

class SimHarness {
 public:
  // extra: more tarvilo_sim options; the harness adds a free loopback port, a fixed seed and a
  // long synchronous time-out, so that a slow (sanitizer) run never steps without a client.
  explicit SimHarness(std::vector<std::string> extra, const std::string &scenario = "") {
    std::vector<std::string> args = {"tarvilo_sim", "--port", "0", "--bind", "127.0.0.1", "--seed", "7",
                                     "--control-port", "0", "--synch-timeout", "10000"};
    if (!scenario.empty()) {
      m_scenarioPath = ::testing::TempDir() + "sim_scenario_" + std::to_string(::getpid()) + "_" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".txt";
      std::ofstream(m_scenarioPath) << scenario;
      args.push_back("--scenario");
      args.push_back(m_scenarioPath);
    }
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char *> argv;
    for (const std::string &a : args) argv.push_back(a.c_str());
    Options opt;
    std::string error;
    EXPECT_TRUE(parseOptions(static_cast<int>(argv.size()), argv.data(), &opt, &error)) << error;
    m_server.reset(new Server(opt));
    m_ok = m_server->open();
    EXPECT_TRUE(m_ok);
    if (m_ok) m_thread = std::thread([this] { m_server->run(); });
  }
  ~SimHarness() {
    stop();
    if (!m_scenarioPath.empty()) std::remove(m_scenarioPath.c_str());
  }
  // Ends the run; the server's state may be read after it.
  void stop() {
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
  }
  const Server &server() const { return *m_server; }
  bool ok() const { return m_ok; }
  int port() const { return m_server->port(); }
  int controlPort() const { return m_server->controlPort(); }

 private:
  std::unique_ptr<Server> m_server;
  std::thread m_thread;
  bool m_ok = false;
  std::string m_scenarioPath;
};

class TestClient {
 public:
  TestClient() {
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
  }
  ~TestClient() { ::close(m_fd); }
  TestClient(const TestClient &) = delete;
  TestClient &operator=(const TestClient &) = delete;

  static sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
  }
  void sendTo(int port, const std::string &text, bool nul = true) {
    sockaddr_in a = loopback(port);
    ::sendto(m_fd, text.c_str(), text.size() + (nul ? 1 : 0), 0, reinterpret_cast<sockaddr *>(&a), sizeof a);
  }
  // Sends to the player's dedicated port (learnt from the init reply).
  void send(const std::string &text, bool nul = true) { sendTo(m_serverPort, text, nul); }

  // Next datagram as text (without the NUL), or "" after timeoutMs. *fromPort gets its source.
  std::string recv(int timeoutMs = 2000, int *fromPort = nullptr, bool *hadNul = nullptr) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return "";
    char buf[9000];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
    if (n <= 0) return "";
    if (fromPort) *fromPort = ntohs(from.sin_port);
    bool nul = buf[n - 1] == '\0';
    if (hadNul) *hadNul = nul;
    return std::string(buf, static_cast<std::size_t>(nul ? n - 1 : n));
  }
  // Skips messages until one starts with prefix; "" on timeout.
  std::string waitFor(const std::string &prefix, int timeoutMs = 3000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      end - std::chrono::steady_clock::now()).count());
      if (left <= 0) return "";
      std::string m = recv(left);
      if (m.compare(0, prefix.size(), prefix) == 0) return m;
      m_skipped.push_back(m);
    }
  }
  // Sends init and reads the handshake up to the last player_type; returns the init reply.
  std::string init(int port, const std::string &msg, std::vector<std::string> *handshake = nullptr) {
    sendTo(port, msg);
    int from = 0;
    std::string reply = recv(2000, &from);
    if (reply.compare(0, 6, "(init ") != 0 && reply.compare(0, 11, "(reconnect ") != 0) return reply;
    m_serverPort = from;
    if (handshake) handshake->push_back(reply);
    for (;;) {
      std::string m = recv(2000);
      if (m.empty()) break;
      if (handshake) handshake->push_back(m);
      if (m.compare(0, 12, "(player_type") == 0 && m.find("(id " + std::to_string(m_types - 1) + ")") != std::string::npos)
        break;
    }
    return reply;
  }
  // Synchronous mode: sends commands and (done), then returns every message up to the next (think).
  std::vector<std::string> cycle(const std::string &commands = "") {
    send(commands + "(done)");
    return untilThink();
  }
  // A (think) before the step's sense_body is the previous cycle's: a client that connected
  // during the wait may or may not have got it.
  std::vector<std::string> untilThink() {
    std::vector<std::string> out;
    bool stepped = false;
    for (;;) {
      std::string m = recv(3000);
      if (m.empty() || (m == "(think)" && stepped)) break;
      if (m == "(think)") continue;
      if (m.compare(0, 11, "(sense_body") == 0) stepped = true;
      out.push_back(m);
    }
    return out;
  }
  void setTypes(int n) { m_types = n; }
  int serverPort() const { return m_serverPort; }
  std::vector<std::string> m_skipped;

 private:
  int m_fd = -1;
  int m_serverPort = 0;
  int m_types = 18;
};

// First message of a cycle's list that starts with prefix, or "".
inline std::string findMsg(const std::vector<std::string> &msgs, const std::string &prefix) {
  for (const std::string &m : msgs)
    if (m.compare(0, prefix.size(), prefix) == 0) return m;
  return "";
}

// The number after "(name " in a message, e.g. field(sb, "dash").
inline double field(const std::string &msg, const std::string &name, int which = 0) {
  std::size_t p = msg.find("(" + name + " ");
  if (p == std::string::npos) return -99999;
  const char *s = msg.c_str() + p + name.size() + 2;
  char *end = nullptr;
  double v = std::strtod(s, &end);
  for (int i = 0; i < which; ++i) v = std::strtod(end, &end);
  return v;
}
