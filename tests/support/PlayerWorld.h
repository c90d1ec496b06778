#ifndef TARVILO_TESTS_PLAYERWORLD_H
#define TARVILO_TESTS_PLAYERWORLD_H

#include <memory>

#include "Player.h"
#include "AgentRig.h"

// Sets what the update would have set after reading the messages of a cycle.
class WorldModelTestAccess {
 public:
  static void setTimeLastSeeMessage(WorldModel &wm, Time t) { wm.timeLastSeeMessage = t; }
  static void setTimeLastSenseMessage(WorldModel &wm, Time t) { wm.timeLastSenseMessage = t; }
};

// A Player deciding for team-mate iNumber of "Tarvilo" (its place in the shipped formation is
// its number less one), in cycle 50 of the given play mode, with objects placed by hand as if
// just seen.
struct PlayerWorld : AgentRig {
  Time now{50, 0};
  std::unique_ptr<Player> player;

  explicit PlayerWorld(int iNumber = 3, SideT side = SIDE_LEFT, PlayModeT pm = PM_PLAY_ON) {
    ss.setSimulatorStep(5);  // the registration waits a cycle before and after
    wm.setTeamName("Tarvilo");
    wm.setSide(side);
    wm.setPlayerNumber(iNumber);
    wm.setAgentObjectType(SoccerTypes::getTeammateObjectFromIndex(iNumber - 1));
    wm.setPlayMode(pm);
    wm.processNewHeteroPlayer(0, 1.2, 45, 0.4, 5, 0.006, 0.3, 0.7, 0, 0, 1, 0.6);
    wm.setTimeLastSenseMessage(now);
    WorldModelTestAccess::setTimeLastSenseMessage(wm, now);
    WorldModelTestAccess::setTimeLastSeeMessage(wm, now);
    // The player waits half a second per place before it in the formation: none here.
    fs.setPlayerInFormation(0);
    player = std::make_unique<Player>(&act, &wm, &ss, &ps, &fs, "Tarvilo", 11.0, -1);
    fs.setPlayerInFormation(iNumber - 1);
  }
  // An object seen iAge cycles ago where it is now believed to be; the agent itself with its
  // body and neck direction.
  void place(ObjectT o, VecPosition pos, int iAge = 0, AngDeg angBody = 0) {
    wm.processSeeGlobalInfo(o, now - iAge, pos, VecPosition(0, 0), angBody, 0);
    if (o == wm.getAgentObjectType()) {
      AgentObject &agent = wm.getAgentObject();
      agent.setGlobalPosition(pos, now);
      agent.setGlobalVelocity(VecPosition(0, 0), now);
      agent.setGlobalBodyAngle(angBody, now);
      agent.setGlobalNeckAngle(angBody, now);
    }
    wm.updateRelativeFromGlobal();
  }
  void placeAgent(VecPosition pos, AngDeg angBody = 0) {
    place(wm.getAgentObjectType(), pos, 0, angBody);
  }
};

#endif
