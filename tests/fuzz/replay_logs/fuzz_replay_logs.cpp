#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "DrawingLog.h"
#include "GameLog.h"

// The input read as a game log (its first bytes choose the kind) and as a drawing log; the page
// data made from whatever was read must never hold a '<'.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::istringstream is(text);
  Replay replay;
  if (readGameLog(is, &replay) && replayToJson(replay).find('<') != std::string::npos)
    __builtin_trap();
  std::istringstream isDraw(text);
  DrawingLog log;
  readDrawingLog(isDraw, &log);
  if (drawingLogsToJson({log}).find('<') != std::string::npos) __builtin_trap();
  return 0;
}
