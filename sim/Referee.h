#pragma once
#include <string>
#include <vector>

#include "PlayMode.h"

class Rng;
class Settings;
class World;
struct Player;

// Holds the rules that change the play mode. The server sends its announcements at once, so
// they are queued here and flushed by the server right after the event that caused them.
// This version knows the start, the restarts that a kick ends, the goalie's catch and the
// own-half rule before kick-off; goals, outs, offside and the clock's halves come later.
class Referee {
 public:
  Referee(World &world, const Settings &settings, Rng &rng);

  // Changes the play mode and announces the new word.
  void setPlayMode(PlayMode pm);
  void announce(const std::string &word);
  // Moves the announced words into *out, oldest first.
  void takeAnnouncements(std::vector<std::string> *out);

  // An effective kick or tackle by this player.
  void onKick(const Player &p);
  // A successful goalie catch.
  void onCatch(const Player &p);
  // Called once per step, after the time has been updated.
  void afterStep();

 private:
  World &m_world;
  const Settings &m_settings;
  Rng &m_rng;
  std::vector<std::string> m_announcements;
};
