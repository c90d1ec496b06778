#ifndef TARVILO_TESTS_AGENTWORLD_H
#define TARVILO_TESTS_AGENTWORLD_H

#include "Formations.h"
#include "PlayerSettings.h"
#include "Random.h"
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

// Team-mate 5 of "Tarvilo" on the left, playing on, without formations, with the random source
// of the localisation started afresh: what the localisation and estimation tests feed texts to.
struct PlainAgentWorld {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm{&ss, &ps, nullptr};

  PlainAgentWorld() {
    Random::reset();
    wm.setTeamName("Tarvilo");
    wm.setSide(SIDE_LEFT);
    wm.setPlayerNumber(5);
    wm.setAgentObjectType(OBJECT_TEAMMATE_5);
    wm.setPlayMode(PM_PLAY_ON);
  }
};

#endif
