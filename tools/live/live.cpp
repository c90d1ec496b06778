// tarvilo_live [--server HOST:PORT] [--port P] [--monitor-version V]
//
// Shows a match in the browser as it is played. It watches the match as a monitor of the server
// (tarvilo_sim or the real server: "(dispinit version V)" on the players' port, default
// localhost:6000, version 4) and serves, on 127.0.0.1 only, the replay page of what it has seen
// so far, which then follows the match: each new step reaches the page as a server-sent event.
// A page opened mid-match starts with every step seen until then. --port picks the web port
// (default: any free one); the address is printed as "tarvilo_live: http://127.0.0.1:P/".
//
// It asks the server again each second until the first message comes, so it may start before
// the server. SIGINT or SIGTERM ends it, saying (dispbye) to the server.
#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GameLog.h"
#include "Page.h"
#include "PageText.h"

namespace {

std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop.store(true); }

// What has been seen of the match, shared by the monitor loop and the web server's threads.
class Match {
 public:
  // Reads one datagram of the server; a new step becomes an event.
  void read(const std::string &strText) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::size_t n = m_replay.frames.size();
    std::string strWhat;
    if (!m_reader.read(strText, &strWhat)) {
      if (m_lProblems++ == 0) std::cerr << "(live) a message of the server not read: " << strWhat << "\n";
      return;
    }
    if (m_replay.frames.size() == n) return;
    const ReplayFrame *before = n > 0 ? &m_replay.frames[n - 1] : nullptr;
    std::string e = "{\"i\":" + std::to_string(n) + ",\"f\":" + frameToJson(m_replay.frames[n]) +
                    ",\"r\":" + roleChangesToJson(before, m_replay.frames[n]);
    // Names, modes and types go along only when they changed since the event before.
    for (int side = 0; side < 2; ++side) {
      if (m_replay.names[side] == m_names[side]) continue;
      m_names[side] = m_replay.names[side];
      e += std::string(side == 0 ? ",\"left\":" : ",\"right\":") + jsonString(m_names[side]);
    }
    if (m_replay.modes.size() != m_iModes) {
      m_iModes = m_replay.modes.size();
      e += ",\"modes\":" + listJson(m_replay.modes);
    }
    if (m_replay.typeText != m_types) {
      m_types = m_replay.typeText;
      e += ",\"types\":" + listJson(m_types);
    }
    m_events.push_back("id: " + std::to_string(n) + "\ndata: " + e + "}\n\n");
    m_changed.notify_all();
  }

  // The page with every step so far; it asks for the rest at URL /events.
  std::string page() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string strGame = replayToJson(m_replay);
    strGame.insert(1, "\"live\":\"/events\",");
    return replayPage(strGame, "{\"colors\":[],\"logs\":[]}");
  }

  // The events from index *next on, waiting up to a second for one; advances *next.
  std::string eventsFrom(std::size_t *next) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(1), [&] { return m_events.size() > *next || g_stop.load(); });
    std::string out;
    for (; *next < m_events.size(); ++*next) out += m_events[*next];
    return out;
  }
  std::size_t steps() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.size();
  }
  void wakeAll() { m_changed.notify_all(); }

 private:
  static std::string listJson(const std::vector<std::string> &items) {
    std::string o = "[";
    for (std::size_t i = 0; i < items.size(); ++i) o += (i ? "," : "") + jsonString(items[i]);
    return o + "]";
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  Replay m_replay;
  ServerLineReader m_reader{&m_replay};
  std::vector<std::string> m_events;  // one server-sent event a step, in order
  std::string m_names[2];
  std::size_t m_iModes = 0;
  std::vector<std::string> m_types;
  long m_lProblems = 0;
};

bool parseServer(const std::string &strArg, std::string *strHost, std::string *strPort) {
  const std::size_t colon = strArg.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= strArg.size()) return false;
  *strHost = strArg.substr(0, colon);
  *strPort = strArg.substr(colon + 1);
  char *end = nullptr;
  const long port = std::strtol(strPort->c_str(), &end, 10);
  return *end == '\0' && port >= 1 && port <= 65535;
}

// The monitor: asks the server to be one, then reads what it sends until told to stop.
int watch(const sockaddr_in &server, int iVersion, Match *match) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    std::cerr << "(live) cannot open a socket: " << std::strerror(errno) << "\n";
    return 1;
  }
  const std::string strInit = "(dispinit version " + std::to_string(iVersion) + ")";
  sockaddr_in from{}, monitorPort = server;  // the server answers from a port of the monitor's own
  bool heard = false;
  auto lastInit = std::chrono::steady_clock::time_point();
  std::vector<char> buf(65536);
  while (!g_stop.load()) {
    const auto now = std::chrono::steady_clock::now();
    if (!heard && now - lastInit >= std::chrono::seconds(1)) {
      ::sendto(fd, strInit.c_str(), strInit.size() + 1, 0, reinterpret_cast<const sockaddr *>(&server), sizeof server);
      lastInit = now;
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr *>(&from), &len);
    if (n <= 0) continue;
    if (!heard) monitorPort = from;
    heard = true;
    // Datagrams end with a NUL; whatever follows a NUL is not text.
    match->read(std::string(buf.data(), strnlen(buf.data(), static_cast<std::size_t>(n))));
  }
  if (heard) {
    static const char kBye[] = "(dispbye)";
    ::sendto(fd, kBye, sizeof kBye, 0, reinterpret_cast<const sockaddr *>(&monitorPort), sizeof monitorPort);
  }
  ::close(fd);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  const char *usage = "usage: tarvilo_live [--server HOST:PORT] [--port P] [--monitor-version 3|4|5]\n";
  std::string strHost = "localhost", strPort = "6000";
  int iWebPort = 0, iVersion = 4;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--server" && hasValue) {
      if (!parseServer(argv[++i], &strHost, &strPort)) {
        std::cerr << "(live) --server needs HOST:PORT with a port from 1 to 65535\n";
        return 2;
      }
    } else if (arg == "--port" && hasValue) {
      char *end = nullptr;
      const long l = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || l < 0 || l > 65535) {
        std::cerr << "(live) --port needs a port from 0 (any free one) to 65535\n";
        return 2;
      }
      iWebPort = static_cast<int>(l);
    } else if (arg == "--monitor-version" && hasValue) {
      const std::string v = argv[++i];
      if (v != "3" && v != "4" && v != "5") {
        std::cerr << "(live) --monitor-version is 3, 4 or 5\n";
        return 2;
      }
      iVersion = std::atoi(v.c_str());
    } else if (arg == "-h" || arg == "--help") {
      std::cout << usage;
      return 0;
    } else {
      std::cerr << usage;
      return 2;
    }
  }

  addrinfo hints{}, *found = nullptr;
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  if (::getaddrinfo(strHost.c_str(), strPort.c_str(), &hints, &found) != 0 || found == nullptr) {
    std::cerr << "(live) cannot find the server " << strHost << "\n";
    return 1;
  }
  sockaddr_in server{};
  std::memcpy(&server, found->ai_addr, sizeof server);
  ::freeaddrinfo(found);

  Match match;
  httplib::Server web;
  // Each open page holds a thread with its event stream.
  web.new_task_queue = [] { return new httplib::ThreadPool(16); };
  web.Get("/", [&match](const httplib::Request &, httplib::Response &res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(match.page(), "text/html; charset=utf-8");
  });
  web.Get("/events", [&match](const httplib::Request &req, httplib::Response &res) {
    // A browser that takes a broken stream up again says which step it had last.
    std::string strFrom = req.has_header("Last-Event-ID") ? req.get_header_value("Last-Event-ID")
                                                          : req.get_param_value("from");
    char *end = nullptr;
    const unsigned long long from = std::strtoull(strFrom.c_str(), &end, 10);
    std::size_t next = strFrom.empty() || *end != '\0' ? 0 : static_cast<std::size_t>(from);
    if (req.has_header("Last-Event-ID") && !strFrom.empty()) ++next;
    res.set_header("Cache-Control", "no-store");
    res.set_chunked_content_provider(
        "text/event-stream", [&match, next](std::size_t, httplib::DataSink &sink) mutable {
          std::string out = match.eventsFrom(&next);
          // A comment now and then finds out a page that has gone away while nothing happens.
          if (out.empty()) out = ":\n\n";
          return !g_stop.load() && sink.write(out.data(), out.size());
        });
  });
  const int port = iWebPort == 0 ? web.bind_to_any_port("127.0.0.1") : (web.bind_to_port("127.0.0.1", iWebPort) ? iWebPort : -1);
  if (port <= 0) {
    std::cerr << "(live) cannot serve on 127.0.0.1:" << iWebPort << "\n";
    return 1;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::signal(SIGPIPE, SIG_IGN);
  std::thread serving([&web] { web.listen_after_bind(); });
  std::cout << "tarvilo_live: http://127.0.0.1:" << port << "/ (monitor of " << strHost << ":" << strPort
            << ")" << std::endl;
  const int status = watch(server, iVersion, &match);
  g_stop.store(true);
  match.wakeAll();
  web.stop();
  serving.join();
  std::cout << "tarvilo_live: " << match.steps() << " steps seen" << std::endl;
  return status;
}
