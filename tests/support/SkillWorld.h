#ifndef TARVILO_TESTS_SKILLWORLD_H
#define TARVILO_TESTS_SKILLWORLD_H

#include "AgentWorld.h"
#include "BasicPlayer.h"
#include "Objects.h"

// The skills on a world model set by hand, for the cases a scenario cannot pin down: the agent
// at the centre, at rest, facing the opponents' goal, in cycle 10 of play on.
struct SkillWorld : BasicPlayer {
  AgentWorld world;
  Time t;

  explicit SkillWorld(int iCycle = 10) : t(iCycle, 0) {
    WM = &world.wm;
    SS = &world.ss;
    PS = &world.ps;
    world.wm.setTimeLastSenseMessage(t);
    world.wm.setPlayMode(PM_PLAY_ON);
    setAgent(VecPosition(0, 0), VecPosition(0, 0), 0);
  }
  void setAgent(VecPosition pos, VecPosition vel, AngDeg angBody) {
    AgentObject &agent = world.wm.getAgentObject();
    agent.setGlobalPosition(pos, t);
    agent.setGlobalVelocity(vel, t);
    agent.setGlobalBodyAngle(angBody, t);
    agent.setGlobalNeckAngle(angBody, t);
  }
  // The ball as last seen in this cycle; pos is relative to the agent at the centre.
  void setBall(VecPosition pos, VecPosition vel) {
    auto *ball = static_cast<DynamicObject *>(world.wm.getObjectPtrFromType(OBJECT_BALL));
    ball->setGlobalPosition(pos, t);
    ball->setGlobalVelocity(vel, t);
    ball->setRelativePosition(pos, t);
    ball->setTimeLastSeen(t);
  }
  // The text the command goes out as; "" when the checks refuse it.
  std::string wire(SoccerCommand soc) {
    char str[4096];
    return soc.getCommandString(str, &world.ss) ? str : "";
  }
  using BasicPlayer::turnBodyToDirection;
};

#endif
