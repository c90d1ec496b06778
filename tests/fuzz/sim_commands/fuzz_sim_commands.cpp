// Any datagram a client can send: the init-port parser, the command parser, and the commands
// carried out on a small world and followed by a step and the senses, as the server would.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Commands.h"
#include "Executor.h"
#include "Hearing.h"
#include "Physics.h"
#include "Referee.h"
#include "Rng.h"
#include "Scenario.h"
#include "SenseBody.h"
#include "Settings.h"
#include "Vision.h"
#include "World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The server's buffer: exactly the datagram's bytes, no terminator to lean on.
  std::vector<char> datagram(data, data + size);
  const char *text = datagram.data();

  InitRequest req;
  std::string error;
  parseInit(text, datagram.size(), &req, &error);

  std::vector<Command> cmds;
  parseCommands(text, datagram.size(), &cmds);

  static Settings settings;
  Rng rng(1);
  World world;
  Referee referee(world, settings, rng);
  Physics physics(world, settings, rng, referee);
  Vision vision(world, settings, rng);
  Hearing hearing(world, settings, rng);
  Executor executor(world, settings, physics, hearing);
  world.types.push_back(HeteroType());
  world.teamName[0] = "A";
  world.teamName[1] = "B";
  world.playMode = size > 0 && (data[0] & 1) ? PM_BEFORE_KICK_OFF : PM_PLAY_ON;
  for (int i : {0, 1, 11}) {
    Player &p = world.players[i];
    p.bUsed = p.bConnected = true;
    p.bGoalie = i == 0;
    p.type = world.types[0];
    p.pos = Vec2(-10.0 + i, 0.0);
    physics.resetBody(p);
  }
  world.ball.pos = Vec2(-9.5, 0.2);
  std::vector<std::string> replies;
  bool bye = false;
  for (const Command &c : cmds) executor.execute(world.players[0], c, &replies, &bye);
  physics.step();
  std::string out;
  appendSenseBody(world.players[0], world.time, &out);
  vision.see(world.players[1], &out);
  hearing.deliver([&out](int, const std::string &m) { out += m; });

  Scenario scenario;
  scenario.add(std::string(text, datagram.size()), &error);
  scenario.applyDue(world, referee);
  return 0;
}
