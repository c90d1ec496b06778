/*
 * Writes printf-style lines to one stream, but only for levels in the logger's set. Ordinary calls
 * (log, logWithTime, logSignal) take mutex_stream. They first write any text the alarm path has
 * collected, and only then format into the shared m_buf. logFromSignal takes no lock and writes no
 * stream: it formats into a stack buffer and appends a time-stamped line to m_strSignal. Timing
 * measures wall-clock time with gettimeofday; it stamps timed lines.
 */
#include "Logger.h"

#include "AlarmGuard.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iomanip>

// Never destroyed: a thread or the alarm handler may still log while the process exits.
Logger &Log = *new Logger();
// The constructor defaults give std::cout with only level 0 switched on.
Logger &LogDraw = *new Logger();

void Timing::restartTime() { gettimeofday(&time1, nullptr); }

double Timing::getElapsedTime(int iFactor) const {
  struct timeval now;
  gettimeofday(&now, nullptr);
  return getTimeDifference(now, time1) * iFactor;
}

double Timing::getTimeDifference(struct timeval tv1, struct timeval tv2) {
  // Each timeval becomes seconds as a double, e.g. {2, 500000} minus {1, 750000} is 2.5 - 1.75 =
  // 0.75.
  return (tv1.tv_sec + tv1.tv_usec / 1000000.0) - (tv2.tv_sec + tv2.tv_usec / 1000000.0);
}

void Timing::printTimeDiffWithText(std::ostream &os, const char *str, int iFactor) const {
  os << std::setw(6) << std::setfill('0') << getElapsedTime(iFactor) << ":" << str << std::endl;
}

Logger::Logger(std::ostream &os, int iMinLogLevel, int iMaxLogLevel) : m_os(&os) {
  m_strHeader[0] = '\0';
  m_buf[0] = '\0';
  m_timing.restartTime();
  // The range is inclusive, so the defaults 0, 0 enable level 0.
  addLogRange(iMinLogLevel, iMaxLogLevel);
}

void Logger::format(char *buf, const char *str, va_list ap) {
  int n = vsnprintf(buf, MAX_LOG_LINE, str, ap);
  // vsnprintf returns the length it needed; a result of MAX_LOG_LINE or more leaves a cut but
  // terminated text, while a negative result leaves the buffer undefined, so it is emptied.
  if (n < 0 || n >= MAX_LOG_LINE) {
    std::cerr << "Logger::log, buffer is too small!" << std::endl;
    if (n < 0) buf[0] = '\0';
  }
}

bool Logger::writeSignalText() {
  std::string strCollected;
  {
    AlarmGuard guard;
    // The AlarmGuard scope covers only the swap, and the stream write happens after it.
    strCollected.swap(m_strSignal);
  }
  if (strCollected.empty()) return false;
  *m_os << "\n" << strCollected;
  return true;
}

bool Logger::logSignal() {
  std::lock_guard<std::mutex> lock(mutex_stream);
  return writeSignalText();
}

void Logger::writeLine(bool bWithTime, const char *str, va_list ap) {
  std::lock_guard<std::mutex> lock(mutex_stream);
  // Pending signal lines go out first, so they appear before the line that follows them in time.
  writeSignalText();
  format(m_buf, str, ap);
  if (!bWithTime) {
    *m_os << m_strHeader << m_buf << "\n";
    m_os->flush();
    return;
  }
  // Header and text share the one formatting buffer; whatever does not fit is cut.
  std::string strText = std::string(m_strHeader) + m_buf;
  // The header can add up to 127 characters to a 3071-character text; the sum is cut back to 3071.
  if (strText.size() >= MAX_LOG_LINE) strText.resize(MAX_LOG_LINE - 1);
  m_timing.printTimeDiffWithText(*m_os, strText.c_str(), 1000);
}

bool Logger::log(int iLevel, const char *str, ...) {
  if (!isInLogLevel(iLevel)) return false;
  va_list ap;
  va_start(ap, str);
  writeLine(false, str, ap);
  va_end(ap);
  return true;
}

bool Logger::logWithTime(int iLevel, const char *str, ...) {
  if (!isInLogLevel(iLevel)) return false;
  va_list ap;
  va_start(ap, str);
  writeLine(true, str, ap);
  va_end(ap);
  return true;
}

bool Logger::logFromSignal(int iLevel, const char *str, ...) {
  if (!isInLogLevel(iLevel)) return false;
  // A buffer of its own: the alarm may interrupt an ordinary call that is using m_buf.
  char strText[MAX_LOG_LINE];
  va_list ap;
  va_start(ap, str);
  format(strText, str, ap);
  va_end(ap);
  char strTime[64];
  // For example, 1234.567 ms gives "1234.57: ", a stamp shaped unlike printTimeDiffWithText's.
  snprintf(strTime, sizeof(strTime), "%2.2f: ", m_timing.getElapsedTime(1000));
  m_strSignal += strTime;
  m_strSignal += m_strHeader;
  m_strSignal += strText;
  m_strSignal += "\n";
  return true;
}

bool Logger::isInLogLevel(int iLevel) const { return m_setLogLevels.count(iLevel) > 0; }

bool Logger::addLogLevel(int iLevel) {
  m_setLogLevels.insert(iLevel);
  return true;
}

bool Logger::addLogRange(int iMin, int iMax) {
  // If iMin > iMax, nothing is added; levels already in the set stay single.
  for (int i = iMin; i <= iMax; i++) addLogLevel(i);
  return true;
}

void Logger::showLogLevels(std::ostream &os) const {
  for (int iLevel : m_setLogLevels) os << iLevel << " ";
  os << std::endl;
}

// For example, 7 gives " 7: "; snprintf cuts any header to 127 characters.
void Logger::setHeader(int i) { snprintf(m_strHeader, sizeof(m_strHeader), " %d: ", i); }

void Logger::setHeader(int i1, int i2) {
  snprintf(m_strHeader, sizeof(m_strHeader), "(%d, %d) ", i1, i2);
}

void Logger::setHeader(const char *str) { snprintf(m_strHeader, sizeof(m_strHeader), "%s", str); }

void Logger::setOutputStream(std::ostream &os) { m_os = &os; }

std::ostream &Logger::getOutputStream() { return *m_os; }

void Logger::restartTimer() { m_timing.restartTime(); }

// This is a copy: restarting it leaves the logger's own timer alone.
Timing Logger::getTiming() const { return m_timing; }
