#pragma once
#include <string>
#include <vector>

#include "HeteroType.h"
#include "PlayMode.h"
#include "Player.h"
#include "Vec2.h"

struct Ball {
  Vec2 pos, vel, accel;
  int iHolder = -1;  // index of the goalie holding the ball, -1 when free
};

// The state of the match: the one thing the physics, the referee and the senses share.
class World {
 public:
  static const int kTeamSize = 11;
  static const int kMaxPlayers = 2 * kTeamSize;

  World();

  int time = 0;
  PlayMode playMode = PM_BEFORE_KICK_OFF;
  std::string teamName[2];
  int score[2] = {0, 0};
  Ball ball;
  Player players[kMaxPlayers];
  std::vector<HeteroType> types;

  static int index(int side, int unum) { return side * kTeamSize + unum - 1; }
  Player *find(int side, int unum);
  // The side of a team name, -1 if it has not connected.
  int sideOf(const std::string &team) const;
  int connectedCount(int side) const;
};
