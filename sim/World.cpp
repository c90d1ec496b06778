/*
 * Slots are laid out by side, then by number: slot i is side i/11 with number i%11+1, so slot 12
 * is side 1, number 2, matching index(). find returns nullptr for a side or number out of range.
 */
#include "World.h"

World::World() {
  for (int i = 0; i < kMaxPlayers; ++i) {
    players[i].iSide = i / kTeamSize;
    players[i].iUnum = i % kTeamSize + 1;
  }
}

Player *World::find(int side, int unum) {
  if (side < 0 || side > 1 || unum < 1 || unum > kTeamSize) return nullptr;
  return &players[index(side, unum)];
}

int World::sideOf(const std::string &team) const {
  for (int s = 0; s < 2; ++s)
    if (!teamName[s].empty() && teamName[s] == team) return s;
  return -1;
}

int World::connectedCount(int side) const {
  int n = 0;
  for (int u = 1; u <= kTeamSize; ++u)
    if (players[index(side, u)].bConnected) ++n;
  return n;
}
