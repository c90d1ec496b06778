#ifndef TARVILO_TESTS_SCENARIOSKILLS_H
#define TARVILO_TESTS_SCENARIOSKILLS_H

// Skills that scenario tests give to the agents who only set the scene: they replace the agent's
// decision every cycle (ScenarioAgent::setSkill).

#include <string>

#include "Scenario.h"

// Stands where the scene put him: no body command at all.
inline SoccerCommand standStill(ScenarioAgent &) { return SoccerCommand(CMD_ILLEGAL); }

// A team-mate's one pass back towards our goal, once he has the ball at his feet; the kick may
// first step nearer the ball.
inline SoccerCommand passBackToTheKeeper(ScenarioAgent &a) {
  if (!a.wm->isBallKickable() || a.wm->getBallSpeed() > 0.5) return SoccerCommand(CMD_ILLEGAL);
  return a.player->kickTo(VecPosition(-50, 0), 0.6);
}

// An opponent (right side) that shoots hard at our goal, at (-50, 2) in our coordinates, whenever
// he has the ball at his feet: within reach of a keeper who guards it.
inline SoccerCommand shootAtTheirGoal(ScenarioAgent &a) {
  if (!a.wm->isBallKickable()) return SoccerCommand(CMD_ILLEGAL);
  return a.player->kickTo(VecPosition(50, -2), 2.5);
}

// The modes that follow a catch by our (left) keeper: allowed, a back pass, or outside the area.
inline bool isKeeperCatch(const std::string &strMode) {
  return strMode == "free_kick_l" || strMode == "back_pass_l" || strMode == "catch_fault_l";
}

#endif
