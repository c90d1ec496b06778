#pragma once
#include <string>
#include <vector>

class Rng;
class Settings;

// One heterogeneous player type: the values a player_type message carries.
struct HeteroType {
  int id = 0;
  double playerSpeedMax = 1.05;
  double staminaIncMax = 45;
  double playerDecay = 0.4;
  double inertiaMoment = 5;
  double dashPowerRate = 0.006;
  double playerSize = 0.3;
  double kickableMargin = 0.7;
  double kickRand = 0.1;
  double extraStamina = 50;
  double effortMax = 1;
  double effortMin = 0.6;

  // "(player_type (id N)(player_speed_max V)...)" in the fixed key order.
  std::string message() const;
};

// Type 0 from the server parameters, then player_types - 1 random types drawn from the
// player_param delta ranges; a draw whose top speed leaves the allowed band is drawn again.
std::vector<HeteroType> generateTypes(const Settings &settings, Rng &rng);
