#ifndef TARVILO_ALARMGUARD_H
#define TARVILO_ALARMGUARD_H

#include <pthread.h>
#include <signal.h>

// Holds the alarm signal off in this thread for the life of the guard. The alarm's handler sends
// the queued commands and collects log text; whoever touches those from an ordinary thread holds
// it off meanwhile.
class AlarmGuard {
 public:
  AlarmGuard() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &set, &m_old);
  }
  ~AlarmGuard() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }
  AlarmGuard(const AlarmGuard &) = delete;
  AlarmGuard &operator=(const AlarmGuard &) = delete;

 private:
  sigset_t m_old;
};

#endif
