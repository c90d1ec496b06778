#ifndef TARVILO_ALARMGUARD_H
#define TARVILO_ALARMGUARD_H

#include <pthread.h>
#include <signal.h>

// Holds the alarm signal off in this thread for the life of the guard. The alarm's handler sends
// the queued commands and collects log text; whoever touches those from an ordinary thread holds
// it off meanwhile. Guards nest (sending takes one inside the main loop's); only the outermost
// changes the thread's signal mask, which saves two system calls per inner guard.
class AlarmGuard {
 public:
  AlarmGuard() {
    if (s_iDepth++ > 0) return;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &set, &m_old);
  }
  ~AlarmGuard() {
    if (--s_iDepth > 0) return;
    pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
  }
  AlarmGuard(const AlarmGuard &) = delete;
  AlarmGuard &operator=(const AlarmGuard &) = delete;

 private:
  static inline thread_local int s_iDepth = 0;
  sigset_t m_old;
};

#endif
