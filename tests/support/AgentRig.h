#ifndef TARVILO_TESTS_AGENTRIG_H
#define TARVILO_TESTS_AGENTRIG_H

#include "ActHandler.h"
#include "Connection.h"
#include "Formations.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "Fixtures.h"
#include "UdpPeer.h"

// An agent's world model and command sender, wired to a loopback peer that stands in for the
// server.
struct AgentRig {
  ServerSettings ss;
  PlayerSettings ps;
  Formations fs{shippedFormations().c_str(), FT_433_OFFENSIVE, 2};
  WorldModel wm{&ss, &ps, &fs};
  UdpPeer server;
  Connection c{"127.0.0.1", server.port(), 4096};
  ActHandler act{&c, &wm, &ss};
};

#endif
