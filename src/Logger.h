#ifndef TARVILO_LOGGER_H
#define TARVILO_LOGGER_H

#include <sys/time.h>

#include <cstdarg>
#include <iostream>
#include <mutex>
#include <set>
#include <string>

// Wall-clock stop watch, used for log time stamps and for timing a decision cycle.
class Timing {
 public:
  Timing() { restartTime(); }
  void restartTime();
  // Seconds since the last restart, times iFactor (1000 gives milliseconds).
  double getElapsedTime(int iFactor = 1) const;
  static double getTimeDifference(struct timeval tv1, struct timeval tv2);
  // Writes the elapsed time zero-padded to six characters, ":", the text and a line end.
  void printTimeDiffWithText(std::ostream &os, const char *str, int iFactor = 1000) const;

 private:
  struct timeval time1;
};

// Writes diagnostic lines of the switched-on levels (an exact set, not a threshold) to one stream.
class Logger {
 public:
  static constexpr int MAX_LOG_LINE = 3072;
  static constexpr int MAX_HEADER = 128;

  explicit Logger(std::ostream &os = std::cout, int iMinLogLevel = 0, int iMaxLogLevel = 0);

  bool log(int iLevel, const char *str, ...) __attribute__((format(printf, 3, 4)));
  bool logWithTime(int iLevel, const char *str, ...) __attribute__((format(printf, 3, 4)));
  // Safe on the alarm-signal path: collects the text in memory; the next ordinary call writes it.
  bool logFromSignal(int iLevel, const char *str, ...) __attribute__((format(printf, 3, 4)));
  bool logSignal();

  bool isInLogLevel(int iLevel) const;
  bool addLogLevel(int iLevel);
  bool addLogRange(int iMin, int iMax);
  void showLogLevels(std::ostream &os) const;

  void setHeader(int i);
  void setHeader(int i1, int i2);
  void setHeader(const char *str);
  const char *getHeader() const { return m_strHeader; }

  void setOutputStream(std::ostream &os);
  std::ostream &getOutputStream();

  void restartTimer();
  Timing getTiming() const;

 private:
  // Formats into buf (MAX_LOG_LINE chars); notes on the error stream when the text had to be cut.
  static void format(char *buf, const char *str, va_list ap);
  // Writes one ordinary line, after any collected signal text, under mutex_stream.
  void writeLine(bool bWithTime, const char *str, va_list ap);
  // Writes the collected signal text; the caller holds mutex_stream.
  bool writeSignalText();

  Timing m_timing;
  char m_buf[MAX_LOG_LINE];  // written under mutex_stream (ordinary calls) or by the signal path
  std::set<int> m_setLogLevels;
  std::mutex mutex_stream;  // serialises the ordinary calls of the main and reader threads
  char m_strHeader[MAX_HEADER];
  std::ostream *m_os;
  // Appended by the alarm handler only; emptied by ordinary calls with the alarm held off.
  std::string m_strSignal;
};

extern Logger &Log;      // the text log
extern Logger &LogDraw;  // the drawing log

#endif
