#ifndef TARVILO_TESTS_SCENARIOLINES_H
#define TARVILO_TESTS_SCENARIOLINES_H

#include <string>

#include "Geometry.h"
#include "Scenario.h"

// Set-up lines for the simulator's scenarios (tarvilo_sim --help gives the format).

inline std::string scenarioNumber(double d) { return std::to_string(d); }

// A player at pos, at rest, facing dBody, from the start.
inline std::string playerLine(char cSide, int iUnum, VecPosition pos, double dBody = 0) {
  return std::string("0 player ") + cSide + " " + std::to_string(iUnum) + " " +
         scenarioNumber(pos.getX()) + " " + scenarioNumber(pos.getY()) + " 0 0 " +
         scenarioNumber(dBody) + " 0\n";
}

// Play on, our player 1 at posAgent facing dBody with the ball at rest half a metre ahead.
inline std::string ballAtFeetLines(VecPosition posAgent, double dBody = 0) {
  const VecPosition posBall = posAgent + VecPosition::getVecPositionFromPolar(0.5, dBody);
  return "0 play_mode play_on\n0 ball " + scenarioNumber(posBall.getX()) + " " +
         scenarioNumber(posBall.getY()) + "\n" + playerLine('l', 1, posAgent, dBody);
}

// iCount agents of strTeam, from place iPlace of the formation on, that stand where the
// scenario puts them and do nothing.
inline void addStandingAgents(SimScenario &sim, int iCount, const std::string &strTeam,
                              int iPlace = 2) {
  for (int i = 0; i < iCount; i++)
    sim.addAgent(iPlace + i, strTeam).setSkill([](ScenarioAgent &) {
      return SoccerCommand(CMD_ILLEGAL);
    });
}

#endif
