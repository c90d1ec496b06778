#ifndef TARVILO_TESTS_PLAYERWORLD_H
#define TARVILO_TESTS_PLAYERWORLD_H

#include <memory>
#include <string>

#include "ActHandler.h"
#include "AgentWorld.h"
#include "Connection.h"
#include "Player.h"
#include "UdpPeer.h"

// A whole player (skills and choices) on a world placed by hand: the agent of AgentWorld
// (team-mate 3 of "Tarvilo" on the left; in the shipped formations team-mate 1 is the
// goalkeeper) in cycle 50 of play on, with the server describing the whole field every cycle.
// Place the agent, the ball and the others, then settle(): whatever was placed counts as seen in
// this cycle, and the relative views follow the global positions. The commands that the choices
// queue stay in act.
struct PlayerWorld {
  AgentWorld world;
  WorldModel &wm = world.wm;
  UdpPeer server;
  Connection c{"127.0.0.1", server.port(), 4096};
  ActHandler act{&c, &world.wm, &world.ss};
  std::unique_ptr<Player> player;
  Time now{50, 0};

  PlayerWorld() {
    // Registering waits half a second per place in the formation and a cycle around the init
    // message: register as the first place, with a short cycle.
    world.ss.setSimulatorStep(5);
    world.fs.setPlayerInFormation(0);
    player = std::make_unique<Player>(&act, &world.wm, &world.ss, &world.ps, &world.fs, "Tarvilo",
                                      11.0, -1);
    world.fs.setPlayerInFormation(2);
    world.ss.setSimulatorStep(100);
    std::string strInit;
    server.receive(&strInit, 2000);
    world.ss.setFullStateLeft(true);
    wm.setPlayMode(PM_PLAY_ON);
    wm.setTimeLastSenseMessage(now);
    wm.setTimeLastSeeMessage(now);
  }

  // The agent, at rest unless vel says otherwise, its neck along its body unless told.
  void agent(VecPosition pos, AngDeg angBody, VecPosition vel = VecPosition(0, 0),
             AngDeg angNeck = UnknownAngleValue) {
    if (angNeck == UnknownAngleValue) angNeck = angBody;
    AgentObject &a = wm.getAgentObject();
    a.setGlobalPosition(pos, now);
    a.setGlobalVelocity(vel, now);
    a.setBodyAngleRelToNeck(VecPosition::normalizeAngle(angBody - angNeck));
    a.setGlobalNeckAngle(angNeck, now);
    a.setGlobalBodyAngle(angBody, now);
    a.setTimeLastSeen(now);
  }
  // A player seen iAge cycles ago where it is now believed to be.
  void place(ObjectT o, VecPosition pos, AngDeg angBody = 0, int iAge = 0,
             VecPosition vel = VecPosition(0, 0)) {
    wm.processSeeGlobalInfo(o, now - iAge, pos, vel, angBody, 0);
  }
  void ball(VecPosition pos, VecPosition vel = VecPosition(0, 0)) {
    wm.processSeeGlobalInfo(OBJECT_BALL, now, pos, vel, 0, 0);
  }
  void settle() { wm.updateAll(); }

  // The ball's velocity one cycle after soc.
  VecPosition ballVelocityAfter(SoccerCommand soc) {
    VecPosition pos, vel;
    wm.predictBallInfoAfterCommand(soc, &pos, &vel);
    return vel;
  }
};

#endif
