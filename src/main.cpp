// The agent process: reads the command line, wires the long-lived objects, starts the reader
// thread and runs the decision loop (or the console) until the game ends.

#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "ActHandler.h"
#include "AlarmGuard.h"
#include "Connection.h"
#include "Formations.h"
#include "Logger.h"
#include "Parse.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "TacticsSettings.h"
#include "WorldModel.h"

namespace {

void printOptions() {
  std::cout << "Command options:" << std::endl
            << " a file                - write drawing log info to " << std::endl
            << " c(lientconf) file     - use file as client conf file" << std::endl
            << " d(rawloglevel) int[..int] - level(s) of drawing debug info" << std::endl
            << " e(nd) with/apart      - synchronous cycle: (done) with its commands, in one"
            << std::endl
            << "                         datagram (default), or apart after them" << std::endl
            << " f(ormations) file     - file with formation info" << std::endl
            << " he(lp)                - print this information" << std::endl
            << " h(ost) hostname       - host to connect with" << std::endl
            << " i(nfo) 0/1            - print variables used to start" << std::endl
            << " l(oglevel) int[..int] - level of debug info" << std::endl
            << " m(ode) int            - which mode to start up with" << std::endl
            << " n(umber) int          - player number in formation" << std::endl
            << " o(utput) file         - write log info to (screen is default)" << std::endl
            << " p(ort)                - port number to connect with" << std::endl
            << " r(econnect) int       - reconnect as player nr" << std::endl
            << " s(erverconf) file     - use file as server conf file" << std::endl
            << " t(eamname) name       - name of your team" << std::endl
            << " T(actics) file        - use file as tactics file" << std::endl;
}

// Switches on levels from lists such as "1..20", "1-20", "3,7,100-110" or "2 5"; a 0 ends the
// list. The range mark is bumped to another character so that it is not read as a minus sign.
void addLogLevels(Logger &log, char *str) {
  int iLevel = Parse::parseFirstInt(&str);
  while (iLevel != 0) {
    if (*str == '-' || *str == '.') {
      *str = static_cast<char>(*str + 1);
      int iUpper = Parse::parseFirstInt(&str);
      if (iUpper == 0)
        log.addLogLevel(iLevel);
      else
        log.addLogRange(iLevel, iUpper);
    } else {
      log.addLogLevel(iLevel);
    }
    iLevel = Parse::parseFirstInt(&str);
  }
}

// Names from the command line go into fixed fields: an over-long one is refused, not cut.
void setName(char *dst, std::size_t size, const char *strOption, const char *strValue) {
  if (std::strlen(strValue) >= size) {
    std::cerr << "(main) value of option " << strOption << " is longer than " << size - 1
              << " characters and is ignored: " << strValue << std::endl;
    return;
  }
  copyText(dst, size, strValue);
}

// A player number, reconnect number or port that is not a whole number in its range would make
// the agent wait forever for its turn, or register as somebody else: refuse it at once.
bool readIntInRange(const char *strOption, const char *strValue, const char *strWhat, int iMin,
                    int iMax, int *iOut) {
  errno = 0;
  char *strEnd = nullptr;
  const long l = std::strtol(strValue, &strEnd, 10);
  if (strEnd == strValue || *strEnd != '\0' || errno != 0 || l < iMin || l > iMax) {
    std::cerr << "(main) " << strWhat << " (option " << strOption << ") must be a whole number from "
              << iMin << " to " << iMax << ", not '" << strValue << "'" << std::endl;
    return false;
  }
  *iOut = static_cast<int>(l);
  return true;
}

// Without its formations file the agent has no role and would stand still all match.
bool isReadableFile(const char *strFile) {
  struct stat st;
  if (stat(strFile, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream in(strFile);
  return static_cast<bool>(in);
}

// The reader and console threads never take the alarm, so its handler only ever interrupts the
// thread that queues commands (the main loop's), which holds it off while it touches the queue.
pthread_t startThreadWithoutAlarm(void *(*start)(void *), void *arg) {
  AlarmGuard guard(true);  // a new thread inherits the signal mask of its creator
  pthread_t thread;
  pthread_create(&thread, nullptr, start, arg);
  return thread;
}

// Set by the console thread when it has ended: only then can the process wait for it.
std::atomic<bool> g_bConsoleEnded{false};

void *runConsole(void *v) {
  stdin_callback(v);
  g_bConsoleEnded = true;
  return nullptr;
}

}  // namespace

int main(int argc, char *argv[]) {
  ServerSettings ss;
  PlayerSettings cs;
  TacticsSettings ts;

  char strTeamName[64] = "Tarvilo";
  int iPort = ss.getPort();
  char strHost[128] = "localhost";
  char strFormations[128] = "formations.conf";
  double dVersion = 11.0;
  int iMode = 0;
  int iNr = 2;
  int iReconnect = -1;
  bool bInfo = false;
  bool bDoneWithCommands = true;
  bool bSuppliedLogFile = false;
  bool bSuppliedLogDrawFile = false;
  std::ofstream os;
  std::ofstream osDraw;

  // Arguments come strictly in pairs: an option and its value.
  for (int i = 1; i < argc; i += 2) {
    char *strOption = argv[i];
    if (i + 1 >= argc) {
      if (std::strncmp(strOption, "-go", 3) == 0) break;  // the goalkeeper flag takes no value
      std::cout << "Need argument for option: " << strOption << std::endl;
      return 0;
    }
    char *strValue = argv[i + 1];
    if (strOption[0] != '-' || strOption[1] == '\0') continue;
    switch (strOption[1]) {
      case '?':
        printOptions();
        return 0;
      case 'a':
        osDraw.open(strValue);
        bSuppliedLogDrawFile = true;
        break;
      case 'c':
        if (!cs.readValues(strValue, ":"))
          std::cerr << "Error in reading client file: " << strValue << std::endl;
        break;
      case 'd':
        addLogLevels(LogDraw, strValue);
        break;
      case 'e':
        // Both forms play the same; a word that names neither is a typing slip, not a choice.
        if (std::strcmp(strValue, "with") == 0 || std::strcmp(strValue, "apart") == 0) {
          bDoneWithCommands = strValue[0] == 'w';
        } else {
          std::cerr << "(main) the end of a synchronous cycle (option " << strOption
                    << ") is 'with' or 'apart', not '" << strValue << "'" << std::endl;
          return 2;
        }
        break;
      case 'f':
        setName(strFormations, sizeof(strFormations), strOption, strValue);
        break;
      case 'g':
        break;  // the goalkeeper role comes from the formation
      case 'h':
        if (std::strlen(strOption) > 2 && strOption[2] == 'e') {
          printOptions();
          return 0;
        }
        setName(strHost, sizeof(strHost), strOption, strValue);
        break;
      case 'i':
        bInfo = Parse::parseFirstInt(&strValue) == 1;
        break;
      case 'l':
        addLogLevels(Log, strValue);
        break;
      case 'm':
        iMode = Parse::parseFirstInt(&strValue);
        break;
      case 'n':
        if (!readIntInRange(strOption, strValue, "the player number", 1, 11, &iNr)) return 2;
        break;
      case 'o':
        os.open(strValue);
        bSuppliedLogFile = true;
        break;
      case 'p':
        if (!readIntInRange(strOption, strValue, "the server port", 1, 65535, &iPort)) return 2;
        break;
      case 'r':
        if (!readIntInRange(strOption, strValue, "the reconnect number", 1, 11, &iReconnect))
          return 2;
        break;
      case 's':
        if (!ss.readValues(strValue, ":"))
          std::cerr << "Error in reading server file: " << strValue << std::endl;
        break;
      case 't':
        setName(strTeamName, sizeof(strTeamName), strOption, strValue);
        break;
      case 'T':
        // A team that plays other tactics than asked for would spoil a whole tournament: any
        // fault in the file stops the player; the reader has said which line and why.
        if (!ts.readValues(strValue, ":")) return 2;
        break;
      case 'v':
        dVersion = Parse::parseFirstDouble(&strValue);
        break;
      default:
        std::cerr << "(main) Unknown command option: " << strOption << std::endl;
    }
  }

  if (bInfo) {
    std::cout << "team         : " << strTeamName << std::endl
              << "port         : " << iPort << std::endl
              << "host         : " << strHost << std::endl
              << "version      : " << dVersion << std::endl
              << "mode         : " << iMode << std::endl
              << "playernr     : " << iNr << std::endl
              << "reconnect    : " << iReconnect << std::endl;
    Log.showLogLevels(std::cout);
    LogDraw.showLogLevels(std::cout);
  }

  Log.setOutputStream(bSuppliedLogFile ? static_cast<std::ostream &>(os) : std::cout);
  LogDraw.setOutputStream(bSuppliedLogDrawFile ? static_cast<std::ostream &>(osDraw) : std::cout);
  Log.restartTimer();

  // The setting comes from a file: a number that names no formation is no FormationT at all.
  int iFormation = cs.getInitialFormation();
  if (iFormation < FT_ILLEGAL || iFormation >= MAX_FORMATION_TYPES) {
    std::cerr << "(main) initial_formation " << iFormation << " is no formation (0 to "
              << MAX_FORMATION_TYPES - 1 << "); " << FT_433_OFFENSIVE << " is used" << std::endl;
    iFormation = FT_433_OFFENSIVE;
  }
  if (!isReadableFile(strFormations)) {
    std::cerr << "(main) cannot read the formations file '" << strFormations
              << "': name it with -f FILE, or start the player in the data/ folder, which holds "
                 "formations.conf"
              << std::endl;
    return 2;
  }
  Formations fs(strFormations, static_cast<FormationT>(iFormation), iNr - 1);
  WorldModel wm(&ss, &cs, &fs);
  Connection c(strHost, iPort, SenseHandler::MAX_MSG);
  ActHandler a(&c, &wm, &ss);
  a.setDoneWithCommands(bDoneWithCommands);
  SenseHandler s(&c, &wm, &ss, &cs);
  wm.setMessagePump([&s](int iTimeoutMs) { return s.readMessage(iTimeoutMs); });
  Player bp(&a, &wm, &ss, &cs, &fs, strTeamName, dVersion, iReconnect, &ts);

  pthread_t sense = startThreadWithoutAlarm(sense_callback, &s);

  if (iMode >= 1 && iMode <= 8) {
    // The main loop keeps the world model up to date and runs what the console hands it, until
    // "q", the end of standard input or a silent server. The console thread never takes the alarm.
    bp.setConsoleMode(true);
    pthread_t listen = startThreadWithoutAlarm(runConsole, &bp);
    bp.mainLoop();
    c.disconnect();
    pthread_join(sense, nullptr);
    if (!g_bConsoleEnded) {
      // The console still waits for a line that may never come: end without it.
      os.close();
      osDraw.close();
      std::fflush(stdout);
      std::_Exit(0);
    }
    pthread_join(listen, nullptr);
  } else if (iMode == 0) {
    bp.mainLoop();
  }
  // What the agent cost, for tournaments and benchmarks: its own CPU time and peak memory.
  if (iMode == 0) {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double dCpu = ru.ru_utime.tv_sec + ru.ru_stime.tv_sec +
                        (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    std::printf("(main) resources: cpu %.3f s, peak memory %ld kB, %d cycles\n", dCpu,
                ru.ru_maxrss, wm.getCurrentCycle());
    std::fflush(stdout);
  }
  // The main loop ends when the server has been silent for the time-out: either no server ever
  // answered the registration, which is a failure, or the match is over or the server gone.
  const bool bNoServer = iMode == 0 && wm.getPlayerNumber() == 0;
  if (bNoServer)
    std::cerr << "(main) no server answered at " << strHost << ":" << iPort << " within "
              << cs.getServerTimeOut() << " seconds" << std::endl;
  else if (iMode == 0)
    std::cerr << "(main) no message from the server for " << cs.getServerTimeOut()
              << " seconds: player " << wm.getPlayerNumber() << " ends" << std::endl;

  // Closing the socket ends the reader; wait for it, since it uses the objects below.
  c.disconnect();
  if (iMode < 1 || iMode > 8) pthread_join(sense, nullptr);
  // The file streams die with this function; the loggers outlive it.
  Log.setOutputStream(std::cout);
  LogDraw.setOutputStream(std::cout);
  os.close();
  return bNoServer ? 1 : 0;
}
