// Arbitrary server text through SenseHandler::analyzeMessage: no input may crash the reader or
// read past its buffer. The first byte picks the agent's side, so both mirrorings are reached.

#include <sys/time.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <vector>

#include "ActHandler.h"
#include "Connection.h"
#include "Formations.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "WorldModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static ServerSettings ss;
  static PlayerSettings ps;
  static Formations fs("", FT_433_OFFENSIVE, 2);
  static WorldModel wm(&ss, &ps, &fs);
  static Connection c;  // no socket: whatever is sent goes nowhere
  static ActHandler act(&c, &wm, &ss);
  static SenseHandler sh(&c, &wm, &ss, &ps);
  static bool bQuiet = [] {
    std::cout.setstate(std::ios::failbit);
    std::cerr.setstate(std::ios::failbit);
    ss.setSynchMode(true);  // no alarm timers in the fuzzer
    return true;
  }();
  (void)bQuiet;
  if (size == 0) return 0;
  char strInit[] = "(init l 3 play_on)";
  if (data[0] & 1) strInit[6] = 'r';
  sh.analyzeMessage(strInit);
  // The reader's buffer: at most 4096 bytes and a NUL.
  std::vector<char> buf(data + 1, data + std::min<size_t>(size, SenseHandler::MAX_MSG + 1));
  buf.push_back('\0');
  sh.analyzeMessage(buf.data());
  return 0;
}
