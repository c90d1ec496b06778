/*
 * Parses drawing logs into shapes grouped by cycle, and writes them as one JSON object for the
 * replay page. readDrawingLine handles one text line: readCycle reads the header, the text after
 * "_2D_" is split into LINE and CIRCLE commands, colorIndex interns each colour, and readTuple
 * reads each "(…)" tuple, with anything unreadable counted in lSkipped. readDrawingLog passes a
 * stream through it line by line. drawingLogsToJson merges the palettes of all logs into one
 * shared list as it writes them.
 */
#include "DrawingLog.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PageText.h"

namespace {

// Drawings far off the field are kept, but within a range that any canvas can take.
constexpr double kMaxCoord = 10000.0;
// A cycle number beyond any match is taken for garbage.
constexpr long kMaxCycle = 10000000;

// Stops at any other character, the terminating '\0' included, so callers can test *s right after.
const char *skipSpaces(const char *s) {
  while (*s == ' ' || *s == '\t' || *s == '\r') ++s;
  return s;
}

// The logger's " 123: " header; -1 without one.
int readCycle(const char *&s) {
  // On success s is left just past the ':', so " 123: _2D_" gives 123. On failure s may already
  // have moved past the digits, and the caller drops the line.
  s = skipSpaces(s);
  if (!std::isdigit(static_cast<unsigned char>(*s))) return -1;
  long l = 0;
  while (std::isdigit(static_cast<unsigned char>(*s))) {
    l = l * 10 + (*s - '0');
    // Checking after each digit keeps l no higher than kMaxCycle*10+9, so a long run of digits
    // cannot overflow the long.
    if (l > kMaxCycle) return -1;
    ++s;
  }
  if (*s != ':') return -1;
  ++s;
  return static_cast<int>(l);
}

// A linear search keeps colours in first-seen order. A new colour is appended and gets index
// size-1: with colors {"ff0000"}, "00ff00" is pushed and returns 1.
int colorIndex(DrawingLog *log, const std::string &strColor) {
  for (std::size_t i = 0; i < log->colors.size(); ++i)
    if (log->colors[i] == strColor) return static_cast<int>(i);
  log->colors.push_back(strColor);
  return static_cast<int>(log->colors.size()) - 1;
}

// Reads "(n,n,...)" at s into d (at most iMax numbers); leaves s after the ")" or, for a broken
// tuple, at the next ")" or ";". Returns how many numbers were read, -1 for a broken tuple.
int readTuple(const char *&s, double *d, int iMax) {
  // The caller has checked that s points at '('.
  ++s;  // the "("
  int n = 0;
  for (;;) {
    s = skipSpaces(s);
    char *end = nullptr;
    double v = std::strtod(s, &end);
    // Stops on a non-number, on NaN or infinity, and on a number beyond iMax; all of these fall
    // through to the broken-tuple path below.
    if (end == s || !std::isfinite(v) || n == iMax) break;
    // Clamps into ±kMaxCoord, so 25000 is stored as 10000.
    d[n++] = std::fmax(-kMaxCoord, std::fmin(kMaxCoord, v));
    s = skipSpaces(end);
    if (*s == ',') {
      ++s;
      continue;
    }
    if (*s == ')') {
      ++s;
      return n;
    }
    // Any other character after a number, as in "(1 2)", breaks the tuple.
    break;
  }
  while (*s != '\0' && *s != ')' && *s != ';') ++s;
  // Eats the ')' so the caller's loop resumes after this tuple; a ';' is left for the command loop
  // to step over.
  if (*s == ')') ++s;
  return -1;
}

}  // namespace

// Only lines with a cycle header and a later "_2D_" count in lLines. Text between the two, such as
// "all", is passed over by strstr.
bool readDrawingLine(const std::string &strLine, DrawingLog *log) {
  const char *s = strLine.c_str();
  int iCycle = readCycle(s);
  if (iCycle < 0) return false;
  const char *marker = std::strstr(s, "_2D_");
  if (marker == nullptr) return false;
  ++log->lLines;
  s = marker + 4;
  // operator[] creates an empty entry for a new cycle; the erase at the end removes it again if
  // this line added nothing.
  std::vector<DrawShape> &shapes = log->cycles[iCycle];
  while (*s != '\0') {
    s = skipSpaces(s);
    if (*s == ';') {
      ++s;
      continue;
    }
    if (*s == '\0') break;
    const bool bLine = std::strncmp(s, "LINE", 4) == 0;
    const bool bCircle = std::strncmp(s, "CIRCLE", 6) == 0;
    // An unknown command name leaves s in place, so strColor stays empty and the command is
    // skipped whole below.
    s += bLine ? 4 : bCircle ? 6 : 0;
    s = skipSpaces(s);
    std::string strColor;
    // Up to seven hex digits are read, so a seven-digit colour has size 7 and is rejected rather
    // than cut to six.
    if ((bLine || bCircle) && std::strncmp(s, "col=", 4) == 0) {
      s += 4;
      while (std::isxdigit(static_cast<unsigned char>(*s)) && strColor.size() < 7) strColor += *s++;
    }
    if (strColor.size() != 6) {
      // Not a command this viewer knows: pass over it whole.
      ++log->lSkipped;
      while (*s != '\0' && *s != ';') ++s;
      continue;
    }
    // Lower-casing lets "FF0000" and "ff0000" share one palette entry.
    for (char &c : strColor) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int iColor = colorIndex(log, strColor);
    const int iWant = bCircle ? 3 : 4;
    // One colour may be followed by several tuples, and each one becomes its own shape.
    for (;;) {
      s = skipSpaces(s);
      if (*s != '(') break;
      DrawShape shape{iColor, bCircle, {0, 0, 0, 0}};
      if (readTuple(s, shape.d, 4) == iWant)
        shapes.push_back(shape);
      else
        ++log->lSkipped;
    }
    // Anything else before the command's ";" is not understood.
    if (*s != '\0' && *s != ';' && std::strncmp(s, "LINE", 4) != 0 &&
        std::strncmp(s, "CIRCLE", 6) != 0) {
      // A LINE or CIRCLE right after the tuples, with no ';' between, starts the next command.
      // Anything else is counted once and skipped up to the ';'.
      ++log->lSkipped;
      while (*s != '\0' && *s != ';') ++s;
    }
  }
  // Removing an empty entry means the JSON lists only cycles that hold shapes. Shapes added to the
  // same cycle by earlier lines keep the entry.
  if (shapes.empty()) log->cycles.erase(iCycle);
  // Still true when every command was skipped, since the line was a drawing line.
  return true;
}

// Counts only the shapes this call adds, as the difference of totals: 5 shapes before and 12 after
// returns 7.
long readDrawingLog(std::istream &is, DrawingLog *log) {
  long lShapes = 0;
  for (const auto &c : log->cycles) lShapes -= static_cast<long>(c.second.size());
  std::string strLine;
  while (std::getline(is, strLine)) readDrawingLine(strLine, log);
  for (const auto &c : log->cycles) lShapes += static_cast<long>(c.second.size());
  return lShapes;
}

// Each log's colour indices are remapped into one shared list. For logs with {"ff0000","00ff00"}
// and {"00ff00","0000ff"}, colors becomes {"ff0000","00ff00","0000ff"} and the second log's remap
// is {1,2}.
std::string drawingLogsToJson(const std::vector<DrawingLog> &logs) {
  std::vector<std::string> colors;
  std::string strLogs;
  for (const DrawingLog &log : logs) {
    // One palette for the page.
    std::vector<int> remap;
    for (const std::string &c : log.colors) {
      std::size_t i = 0;
      while (i < colors.size() && colors[i] != c) ++i;
      if (i == colors.size()) colors.push_back(c);
      remap.push_back(static_cast<int>(i));
    }
    if (!strLogs.empty()) strLogs += ',';
    strLogs += "{\"name\":" + jsonString(log.strName) + ",\"cycles\":{";
    bool bFirstCycle = true;
    for (const auto &cycle : log.cycles) {
      if (!bFirstCycle) strLogs += ',';
      bFirstCycle = false;
      // JSON keys must be strings, so cycle numbers are quoted. The map writes them in ascending
      // order.
      strLogs += '"' + std::to_string(cycle.first) + "\":[";
      bool bFirstShape = true;
      for (const DrawShape &shape : cycle.second) {
        if (!bFirstShape) strLogs += ',';
        bFirstShape = false;
        strLogs += '[' + std::to_string(remap[shape.iColor]);
        for (int i = 0; i < (shape.bCircle ? 3 : 4); ++i) strLogs += ',' + compactNumber(shape.d[i], 2);
        strLogs += ']';
      }
      strLogs += ']';
    }
    strLogs += "}}";
  }
  std::string strColors;
  for (const std::string &c : colors) strColors += (strColors.empty() ? "" : ",") + jsonString(c);
  return "{\"colors\":[" + strColors + "],\"logs\":[" + strLogs + "]}";
}
