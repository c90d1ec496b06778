#pragma once
// The simulator's parts wired together without sockets, for exact checks of one rule.
#include "Executor.h"
#include "Hearing.h"
#include "HeteroType.h"
#include "Physics.h"
#include "Referee.h"
#include "Rng.h"
#include "Settings.h"
#include "Vision.h"
#include "World.h"

struct SimCore {
  Settings settings;
  Rng rng{7};
  World world;
  Referee referee{world, settings, rng};
  Physics physics{world, settings, rng, referee};
  Vision vision{world, settings, rng};
  Hearing hearing{world, settings, rng};
  Executor executor{world, settings, physics, hearing};

  explicit SimCore(PlayMode pm = PM_PLAY_ON, bool noise = false) {
    rng.setNoise(noise);
    world.types = generateTypes(settings, rng);
    world.playMode = pm;
    world.teamName[0] = "TeamA";
    world.teamName[1] = "TeamB";
    world.ball.pos = Vec2(50, 30);  // out of the way unless a test places it
  }
  Player &add(int side, int unum, double x, double y, double body = 0.0, bool goalie = false) {
    Player &p = world.players[World::index(side, unum)];
    p.bUsed = p.bConnected = true;
    p.bGoalie = goalie;
    p.rng.seed(100u + static_cast<std::uint32_t>(World::index(side, unum)));  // a stream each
    p.type = world.types[0];
    p.pos = Vec2(x, y);
    p.dBody = p.dBodyPending = body;
    physics.resetBody(p);
    return p;
  }
  // Runs one command as a client's datagram would.
  std::vector<std::string> run(Player &p, const std::string &text) {
    std::vector<Command> cmds;
    parseCommands(text.data(), text.size(), &cmds);
    std::vector<std::string> replies;
    bool bye = false;
    for (const Command &c : cmds) executor.execute(p, c, &replies, &bye);
    return replies;
  }
};
