#ifndef TARVILO_BASICPLAYER_H
#define TARVILO_BASICPLAYER_H

#include "Geometry.h"
#include "SoccerCommand.h"
#include "SoccerTypes.h"

class ActHandler;
class WorldModel;
class ServerSettings;
class PlayerSettings;

// The skills: each returns one command for the current cycle. Holds the collaborators that every
// skill and behaviour uses.
class BasicPlayer {
 public:
  // Turns the body towards where o will be next cycle. For now it aims from the agent's current
  // position and damps the turn with the agent's inertia only; the prediction of the agent's
  // drift and of o's motion comes with the turning skills.
  SoccerCommand turnBodyToObject(ObjectT o);
  // Kicks the ball so that it reaches posTarget with dEndSpeed. For now one kick that gives the
  // ball the velocity it needs, at the ball's effective kick rate and capped at maxpower; the
  // repositioning, freezing and collision avoidance come with the kicking skills.
  SoccerCommand kickTo(VecPosition posTarget, double dEndSpeed);

 protected:
  ActHandler *ACT = nullptr;
  WorldModel *WM = nullptr;
  ServerSettings *SS = nullptr;
  PlayerSettings *PS = nullptr;
};

#endif
