#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The command line of tarvilo_sim.
struct Options {
  std::string bindAddress = "0.0.0.0";  // player port address; the control port is always loopback
  int controlPort = -1;                 // -1: no control port; 0: any free port
  bool bSeed = false;
  std::uint32_t seed = 0;
  bool bNoNoise = false;
  bool bPlayOn = false;
  int synchTimeoutMs = 1250;
  int synchMaxMissed = 20;              // synchronous cycles in a row without every (done); 0: no limit
  bool bKickOffNow = false;
  bool bFullTeamsFirst = false;         // synchronous clock held until both teams are complete
  bool bShootOut = false;
  bool bNoHetero = false;               // everybody keeps the default player type
  std::string gameLog;                  // game log file, "" for none
  std::string messageLog;               // folder for what each player is sent, "" for none
  int progressCycles = 0;               // print cycle and score every N cycles; 0: never
  bool bExitAtTimeOver = false;
  double dDrop = 0.0;                   // chance that the link loses a datagram, either way
  int iDelayMs = 0;                     // mean time the link holds a datagram
  std::vector<std::string> paramFiles;
  std::vector<std::string> params;       // "key=value", applied after the files
  std::vector<std::string> scenarioFiles;
  bool bHelp = false;
};

// Parses argv into *opt. On an error returns false with *error set.
bool parseOptions(int argc, const char *const *argv, Options *opt, std::string *error);
const char *optionsHelp();
