#pragma once
#include <string>
#include <vector>

#include "Commands.h"

class Hearing;
class Physics;
class Settings;
class World;
struct Player;

// Carries out one parsed command for a player: the body-command slot, the per-cycle limits,
// the counters and the replies.
class Executor {
 public:
  Executor(World &world, const Settings &settings, Physics &physics, Hearing &hearing);

  // Replies for the player are appended to *replies; *bye is set when the player leaves.
  void execute(Player &p, const Command &cmd, std::vector<std::string> *replies, bool *bye);

 private:
  void attentionTo(Player &p, const Command &cmd);
  void ear(Player &p, const Command &cmd, std::vector<std::string> *replies);

  World &m_world;
  const Settings &m_s;
  Physics &m_physics;
  Hearing &m_hearing;
};
