#pragma once
#include <functional>
#include <string>
#include <vector>

#include "World.h"

class Rng;
class Settings;

// Say messages: collected when spoken, delivered after the next step's sense_body within each
// listener's hearing capacity.
class Hearing {
 public:
  Hearing(World &world, const Settings &settings, Rng &rng);

  // Records a say of player `speaker` (world index) for every listener that can hear it.
  void say(int speaker, const std::string &text);
  // Says find their listeners at once, where everybody stands when each is spoken, or, once this
  // is set, only at settleSays, from where everybody stands then: the order in which the says
  // and moves of one cycle arrive then changes nothing.
  void setSaysSettleTogether(bool b) { m_bTogether = b; }
  void settleSays();
  // Sends the collected messages, stamped with the current time, and forgets them.
  void deliver(const std::function<void(int listener, const std::string &msg)> &send);
  bool empty() const { return m_texts.empty(); }

 private:
  struct Heard {
    int speaker;
    int text;  // index into m_texts
    int dir;   // speaker's direction relative to the listener's body when collected
  };

  void collect(int speaker, int text);

  World &m_world;
  const Settings &m_s;
  Rng &m_rng;
  bool m_bTogether = false;
  std::vector<std::pair<int, int>> m_pending;  // speaker and text of says not yet collected
  std::vector<std::string> m_texts;
  std::vector<int> m_self[World::kMaxPlayers];     // per speaker: its own messages (text indices)
  std::vector<Heard> m_heard[World::kMaxPlayers];  // per listener
};
