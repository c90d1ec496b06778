#ifndef TARVILO_TESTS_AGENTWORLD_H
#define TARVILO_TESTS_AGENTWORLD_H

#include "Formations.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "Fixtures.h"

// One agent's store: team-mate 3 of "Tarvilo" on the given side, with the shipped formations.
struct AgentWorld {
  ServerSettings ss;
  PlayerSettings ps;
  Formations fs{shippedFormations().c_str(), FT_433_OFFENSIVE, 2};
  WorldModel wm{&ss, &ps, &fs};

  explicit AgentWorld(SideT side = SIDE_LEFT) {
    wm.setTeamName("Tarvilo");
    wm.setSide(side);
    wm.setPlayerNumber(3);
    wm.setAgentObjectType(OBJECT_TEAMMATE_3);
  }
};

#endif
