#ifndef TARVILO_TESTS_DECISIONWORLD_H
#define TARVILO_TESTS_DECISIONWORLD_H

#include "PlayerWorld.h"

// PlayerWorld deciding for any shirt number (its place in the shipped formation is its number
// less one), on either side, in any play mode. Whatever is placed counts as seen in this cycle,
// iAge cycles ago for the others; the relative views follow at once.
struct DecisionWorld : PlayerWorld {
  ServerSettings &ss = world.ss;
  PlayerSettings &ps = world.ps;
  Formations &fs = world.fs;

  explicit DecisionWorld(int iNumber = 3, SideT side = SIDE_LEFT, PlayModeT pm = PM_PLAY_ON) {
    wm.setSide(side);
    wm.setPlayerNumber(iNumber);
    wm.setAgentObjectType(SoccerTypes::getTeammateObjectFromIndex(iNumber - 1));
    fs.setPlayerInFormation(iNumber - 1);
    wm.setPlayMode(pm);
    settle();  // the clock of cycle 50
  }
  void placeAgent(VecPosition pos, AngDeg angBody = 0) {
    agent(pos, angBody);
    wm.updateRelativeFromGlobal();
  }
  void place(ObjectT o, VecPosition pos, int iAge = 0) {
    if (o == wm.getAgentObjectType()) return placeAgent(pos);
    PlayerWorld::place(o, pos, 0, iAge);
    wm.updateRelativeFromGlobal();
  }
};

#endif
