/*
 * Carries out Link's loss and delay. pass decides one datagram's fate and due time; hold queues it
 * per player and direction; nextDue reports the earliest due time; forget resets one player's
 * slot.
 */
#include "Link.h"

#include <algorithm>

void Link::configure(double dDrop, int iDelayMs, std::uint32_t seed) {
  m_dDrop = std::clamp(dDrop, 0.0, 1.0);
  m_iDelayMs = std::max(iDelayMs, 0);
  // Its own stream, apart from the game's: a fixed offset keeps the two sequences unrelated.
  m_gen.seed(seed ^ 0x9e3779b9u);
}

bool Link::pass(int idx, Direction dir, Clock::time_point now, Clock::time_point *due) {
  *due = now;
  // Only a link with loss draws here, so a loss-free link uses the generator only for delays.
  if (m_dDrop > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(m_gen) < m_dDrop)
    return false;
  if (m_iDelayMs <= 0) return true;
  const double dMs = m_iDelayMs * std::uniform_real_distribution<double>(0.5, 1.5)(m_gen);
  *due = now + std::chrono::duration_cast<Clock::duration>(
                   std::chrono::duration<double, std::milli>(dMs));
  Clock::time_point &last = m_last[idx][dir];
  // A datagram is never due before the previous one on this link. For example, a draw of 90 ms
  // after one due at 120 ms becomes 120 ms.
  if (*due < last) *due = last;
  last = *due;
  return true;
}

void Link::hold(int idx, Direction dir, Clock::time_point due, const char *data, std::size_t len) {
  m_held[idx][dir].push_back(Held{due, std::string(data, len)});
}

bool Link::nextDue(Clock::time_point *due) const {
  bool any = false;
  for (const auto &perPlayer : m_held) {
    for (const std::deque<Held> &q : perPlayer) {
      if (q.empty()) continue;
      if (!any || q.front().due < *due) *due = q.front().due;
      any = true;
    }
  }
  return any;
}

void Link::forget(int idx) {
  for (int d = 0; d < 2; ++d) {
    m_held[idx][d].clear();
    // Resetting the last due time lets the next player in the slot start without waiting behind
    // old datagrams.
    m_last[idx][d] = Clock::time_point();
  }
}
