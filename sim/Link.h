#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "World.h"

// The network between the simulator and its players, made worse on purpose so that agents can be
// tried under loss and delay: each datagram, in either direction, is lost with a fixed
// probability, and each one that gets through is held back for a random time (uniform between
// half and one and a half times the mean delay). A held datagram never overtakes an earlier one
// on the same player's link in the same direction, as on a single network path.
//
// The chance draws come from a generator of their own, seeded from the simulator's seed: the
// same datagrams meet the same fate in every run, and switching loss on leaves the game's own
// random numbers as they were.
class Link {
 public:
  using Clock = std::chrono::steady_clock;

  // dDrop in [0, 1]; iDelayMs >= 0 is the mean delay.
  void configure(double dDrop, int iDelayMs, std::uint32_t seed);
  bool isPerfect() const { return m_dDrop <= 0.0 && m_iDelayMs <= 0; }
  double dropProbability() const { return m_dDrop; }
  int delayMs() const { return m_iDelayMs; }

  enum Direction { TO_PLAYER = 0, FROM_PLAYER = 1 };

  // The fate of one datagram of player idx: false when it is lost; otherwise *due is when it
  // arrives (now when there is no delay).
  bool pass(int idx, Direction dir, Clock::time_point now, Clock::time_point *due);

  // Holds a datagram that got through until its due time.
  void hold(int idx, Direction dir, Clock::time_point due, const char *data, std::size_t len);
  // Hands every held datagram due by now, in order per link, to deliver(idx, dir, text) where
  // text keeps the datagram's bytes exactly.
  template <class F>
  void release(Clock::time_point now, F deliver);
  // The earliest due time of a held datagram; false when none is held.
  bool nextDue(Clock::time_point *due) const;
  // Forgets what is held for a player who left: it must not reach whoever takes the slot.
  void forget(int idx);

 private:
  struct Held {
    Clock::time_point due;
    std::string text;
  };
  std::deque<Held> m_held[World::kMaxPlayers][2];
  Clock::time_point m_last[World::kMaxPlayers][2] = {};  // due time of the last datagram passed
  double m_dDrop = 0.0;
  int m_iDelayMs = 0;
  std::mt19937 m_gen{1};
};

template <class F>
void Link::release(Clock::time_point now, F deliver) {
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    for (int d = 0; d < 2; ++d) {
      std::deque<Held> &q = m_held[i][d];
      while (!q.empty() && q.front().due <= now) {
        // Delivering may lead to forget(i): take the datagram out first.
        std::string text = std::move(q.front().text);
        q.pop_front();
        deliver(i, static_cast<Direction>(d), text);
      }
    }
  }
}
