#pragma once
#include <string>
#include <vector>

#include "PlayMode.h"
#include "Vec2.h"

class Referee;
class World;

// Situations set up for tests: the play mode, the ball and any player, each at a cycle.
//
// One item per line; '#' starts a comment. CYCLE is a cycle number or "now":
//   CYCLE play_mode WORD
//   CYCLE ball X Y [VX VY]
//   CYCLE player SIDE UNUM X Y [VX VY [BODY [NECK]]]
//   CYCLE see_phase SIDE UNUM TICKS
// Positions, velocities and angles are global (the left team's frame). see_phase sets how many
// visual ticks (a quarter of send_step each) the player has waited since its last see, which
// fixes in which cycles its see messages come. An item is applied once,
// at the first moment when the time has reached its cycle and, for a player, the player is
// connected.
class Scenario {
 public:
  // Parses text and adds its items. On a bad line nothing is added and *error says which.
  bool add(const std::string &text, std::string *error);
  bool loadFile(const std::string &path, std::string *error);
  // Applies every due item; returns how many were applied.
  int applyDue(World &world, Referee &referee);
  bool pending() const;

 private:
  enum Kind { ITEM_PLAY_MODE, ITEM_BALL, ITEM_PLAYER, ITEM_SEE_PHASE };
  struct Item {
    int cycle = 0;  // -1: now
    Kind kind = ITEM_BALL;
    PlayMode playMode = PM_PLAY_ON;
    int side = 0, unum = 0;
    Vec2 pos, vel;
    bool hasBody = false, hasNeck = false;
    double body = 0.0, neck = 0.0;
    int ticks = 0;
    bool applied = false;
  };
  static bool parseLine(const std::string &line, Item *item, std::string *error);

  std::vector<Item> m_items;
};
