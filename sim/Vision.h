#pragma once
#include <string>

class Rng;
class Settings;
class World;
struct Player;

// Builds a player's see message: what lies in the view cone or close by, quantised and
// de-identified with distance as the version-11 server does.
class Vision {
 public:
  Vision(const World &world, const Settings &settings, Rng &rng);

  // Appends "(see T ...)" for the observer to *out.
  void see(const Player &me, std::string *out);

  // Visual ticks between two see messages for a view mode (in quarters of send_step).
  static int interval(const Player &p);
  // Full cone width in degrees.
  double coneWidth(const Player &p) const;

 private:
  void appendLines(const Player &me, std::string *out) const;

  const World &m_world;
  const Settings &m_s;
  Rng &m_rng;
};
