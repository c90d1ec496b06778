#ifndef TARVILO_ALARMGUARD_H
#define TARVILO_ALARMGUARD_H

#include <pthread.h>
#include <signal.h>

#include <atomic>

// Holds the alarm signal off in this thread for the life of the guard. The alarm's handler sends
// the queued commands and collects log text; whoever touches those from an ordinary thread holds
// it off meanwhile. Guards nest (sending takes one inside the main loop's); only a guard that
// finds the alarm not yet held off changes the thread's signal mask.
//
// No alarm can come before the first alarm timer is armed, and against a synchronous server none
// ever is: until then a guard costs no system call (two per guard, about ten per cycle otherwise).
// A guard taken before the first arming and one taken after it may nest: the inner one then
// holds the alarm off itself.
class AlarmGuard {
 public:
  // bEvenWithoutAlarm holds the alarm off even before any alarm was armed: a thread created
  // meanwhile inherits the mask, and must never take the alarm later.
  explicit AlarmGuard(bool bEvenWithoutAlarm = false) {
    if (s_bHeld || !(bEvenWithoutAlarm || s_bAlarmArmed.load(std::memory_order_acquire))) return;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &set, &m_old);
    s_bHeld = true;
    m_bChanged = true;
  }
  ~AlarmGuard() {
    if (!m_bChanged) return;
    s_bHeld = false;
    pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
  }
  AlarmGuard(const AlarmGuard &) = delete;
  AlarmGuard &operator=(const AlarmGuard &) = delete;

  // Called before the alarm timer is armed (from any thread); from then on guards hold it off.
  static void noteAlarmArmed() { s_bAlarmArmed.store(true, std::memory_order_release); }

 private:
  static inline std::atomic<bool> s_bAlarmArmed{false};
  static inline thread_local bool s_bHeld = false;  // a guard of this thread holds the alarm off
  bool m_bChanged = false;
  sigset_t m_old;
};

#endif
