// Synchronous-mode cycles with 22 connected clients that only answer (done). The clients' own
// work (sending (done), reading what the simulator sent) runs with the timer paused, so the
// figure is the simulator's work per cycle: step, sense_body, see, think and reading the dones.
//
// Measured on the project's 2-core machine (RelWithDebInfo, shared with other jobs): 2400 to 3300
// cycles per second, about 0.3 to 0.4 ms per cycle, most of it in the kernel's UDP send path
// (22 sense_body, about 15 see and 22 think datagrams per cycle). Real time needs 10 per second.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Options.h"
#include "Server.h"

namespace {

struct BenchClient {
  int fd = -1;
  sockaddr_in server{};
};

sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  return a;
}

void drain(const BenchClient &c) {
  char buf[9000];
  while (::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT) > 0) {
  }
}

// Two teams in a 4-4-2 spread over the field, the ball in the middle.
std::string formationScenario() {
  const double xy[11][2] = {{-50, 0}, {-35, -20}, {-35, -7}, {-35, 7}, {-35, 20}, {-15, -25},
                            {-15, -8}, {-15, 8},  {-15, 25}, {-3, -6},  {-3, 6}};
  std::string s = "0 ball 0 0 0.5 0.3\n";
  for (int side = 0; side < 2; ++side)
    for (int u = 1; u <= 11; ++u) {
      double x = side == 0 ? xy[u - 1][0] : -xy[u - 1][0];
      double y = side == 0 ? xy[u - 1][1] : -xy[u - 1][1];
      s += "0 player " + std::string(side == 0 ? "l " : "r ") + std::to_string(u) + " " + std::to_string(x) + " " +
           std::to_string(y) + " 0 0 " + (side == 0 ? "0" : "180") + "\n";
    }
  return s;
}

void BM_SynchCycles22Clients(benchmark::State &state) {
  char path[] = "/tmp/bench_sim_scenarioXXXXXX";
  int tmp = ::mkstemp(path);
  std::string scenario = formationScenario();
  if (tmp < 0 || ::write(tmp, scenario.data(), scenario.size()) != static_cast<ssize_t>(scenario.size())) {
    state.SkipWithError("cannot write the scenario file");
    return;
  }
  ::close(tmp);
  const char *argv[] = {"bench_sim", "--port", "0", "--bind", "127.0.0.1", "--synch", "--play-on",
                        "--seed", "1", "--scenario", path, "--synch-timeout", "2000"};
  Options opt;
  std::string error;
  parseOptions(static_cast<int>(sizeof argv / sizeof argv[0]), argv, &opt, &error);
  Server server(opt);
  if (!server.open()) {
    ::unlink(path);
    state.SkipWithError("the simulator did not open");
    return;
  }
  ::unlink(path);

  std::vector<BenchClient> clients(22);
  for (int i = 0; i < 22; ++i) {
    BenchClient &c = clients[static_cast<std::size_t>(i)];
    c.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int size = 1 << 20;
    ::setsockopt(c.fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in any = loopback(0);
    ::bind(c.fd, reinterpret_cast<sockaddr *>(&any), sizeof any);
    std::string init = std::string("(init ") + (i < 11 ? "Left" : "Right") + (i % 11 == 0 ? " (version 11) (goalie))" : " (version 11))");
    sockaddr_in port = loopback(server.port());
    ::sendto(c.fd, init.c_str(), init.size() + 1, 0, reinterpret_cast<sockaddr *>(&port), sizeof port);
    server.serve(5);
    char buf[9000];
    socklen_t len = sizeof c.server;
    pollfd p{c.fd, POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0 ||
        ::recvfrom(c.fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&c.server), &len) <= 0) {
      state.SkipWithError("a client got no init reply");
      return;
    }
    drain(c);
  }

  // The first cycle waits for late clients before the kick-off: keep it out of the figure.
  for (const BenchClient &c : clients)
    ::sendto(c.fd, "(done)", 7, 0, reinterpret_cast<const sockaddr *>(&c.server), sizeof c.server);
  server.runSynchCycle();

  for (auto _ : state) {
    state.PauseTiming();
    for (const BenchClient &c : clients) {
      drain(c);
      ::sendto(c.fd, "(done)", 7, 0, reinterpret_cast<const sockaddr *>(&c.server), sizeof c.server);
    }
    state.ResumeTiming();
    server.runSynchCycle();
  }
  state.counters["cycles_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
  state.counters["sim_time"] = server.world().time;
  for (const BenchClient &c : clients) ::close(c.fd);
}

}  // namespace

BENCHMARK(BM_SynchCycles22Clients)->Unit(benchmark::kMicrosecond)->Iterations(3000);

BENCHMARK_MAIN();
