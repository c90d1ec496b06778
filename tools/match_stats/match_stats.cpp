// Match statistics from a simulator game log: what a spectator counts (kicks, passes that reached
// a team-mate, shots on goal, goals, possession, where the ball was, offsides) and, per agent,
// the cycles of play in which it sent no body command.
//
//   tarvilo_match_stats GAME_LOG [--json-only]
//
// Prints one line per team and one for the ball, then the game log's summary with a "stats"
// member added, as one JSON line. Exit status 2 for a log that cannot be read at all.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShapeReport.h"

using nlohmann::json;

namespace {

// A kick only moves the ball when it lies within the kicker's reach: player size, ball size and
// the largest kickable margin of any player type, with a little room for rounding in the log.
constexpr double KICKABLE = 0.3 + 0.085 + 0.9 + 0.02;
constexpr double CATCHABLE = 2.0;  // the catch box's diagonal
constexpr double BALL_DECAY = 0.94;
constexpr double GOAL_HALF_WIDTH = 7.01;
constexpr double PITCH_HALF_LENGTH = 52.5;
constexpr double THIRD = 105.0 / 6.0;  // the middle third spans -17.5 to 17.5

// The body commands that act in play: the server ignores a move in play_on (an agent that lost
// the referee's call may still send one), so it counts as no body command.
const char *const BODY_COMMANDS[] = {"(dash", "(turn ", "(kick", "(tackle", "(catch"};

struct Touch {
  int iTeam;  // 0 left, 1 right
  int iUnum;
};

struct TeamStats {
  std::string strName;
  int iKicks = 0;
  int iPasses = 0;  // kicks whose next touch was a team-mate's
  int iShots = 0;   // kicks that send the ball into the opponents' goal mouth if nobody stops it
  int iGoals = 0;
  int iOffsides = 0;
  int iPossession = 0;  // cycles of play after a touch of this team
  std::map<int, int> idleCycles;  // shirt number -> cycles of play without a body command
  std::map<int, int> playCycles;  // shirt number -> cycles of play it took part in
};

bool isBodyCommand(const std::string &str) {
  for (const char *strCmd : BODY_COMMANDS)
    if (str.rfind(strCmd, 0) == 0) return true;
  return false;
}

bool hasCommand(const json &cmds, const char *strStart) {
  for (const json &c : cmds)
    if (c.is_string() && c.get<std::string>().rfind(strStart, 0) == 0) return true;
  return false;
}

// Where a ball rolling from (x, y) with velocity (vx, vy) crosses the goal line at x = xGoal, if
// it gets there at all before it stops.
bool reachesGoalMouth(double x, double y, double vx, double vy, double xGoal) {
  if (vx == 0.0 || (xGoal - x) / vx <= 0.0) return false;
  const double dTravel = std::hypot(vx, vy) / (1.0 - BALL_DECAY);
  const double dT = (xGoal - x) / vx;  // in units of the velocity vector
  const double dDist = dT * std::hypot(vx, vy);
  if (dDist > dTravel) return false;
  return std::fabs(y + dT * vy) <= GOAL_HALF_WIDTH;
}

double percent(long lPart, long lWhole) {
  return lWhole > 0 ? std::round(1000.0 * lPart / lWhole) / 10.0 : 0.0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::cerr << "usage: tarvilo_match_stats GAME_LOG [--json-only]\n";
    return argc < 2 ? 2 : 0;
  }
  const bool bJsonOnly = argc > 2 && std::string(argv[2]) == "--json-only";
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "tarvilo_match_stats: cannot read " << argv[1] << "\n";
    return 2;
  }

  TeamStats teams[2];
  shape::ShapeReport shapeReport;
  json summary = json::object();
  long lPlayCycles = 0;
  long lThirds[3] = {0, 0, 0};
  json prev;  // the previous step
  bool bHavePrev = false;
  bool bHaveTouch = false;
  Touch last{-1, 0};
  std::string strPrevMode;
  std::string strLine;
  int iLineNr = 0;
  int iBadLines = 0;
  while (std::getline(in, strLine)) {
    iLineNr++;
    json step = json::parse(strLine, nullptr, false);
    if (step.is_discarded() || !step.is_object()) {
      if (iBadLines++ == 0)
        std::cerr << "tarvilo_match_stats: " << argv[1] << " line " << iLineNr
                  << " is not a JSON object; skipped\n";
      continue;
    }
    if (step.contains("result")) {  // the summary closes the log
      summary = step;
      continue;
    }
    if (!step.contains("players") || !step.contains("ball")) continue;
    const std::string strMode = step.value("mode", "");
    const json &ball = step["ball"];
    const double bx = ball.value("x", 0.0), by = ball.value("y", 0.0);
    const double bvx = ball.value("vx", 0.0), bvy = ball.value("vy", 0.0);
    if (step.contains("score") && step["score"].size() == 2) {
      teams[0].iGoals = step["score"][0].get<int>();
      teams[1].iGoals = step["score"][1].get<int>();
    }
    if (strMode != strPrevMode) {
      if (strMode == "offside_l") teams[0].iOffsides++;
      if (strMode == "offside_r") teams[1].iOffsides++;
    }

    // Each line holds the state at the start of its cycle and the commands sent during it; they
    // act in the step to the next line. So a touch of the previous line shows here: its kicker was
    // within reach of the ball there, and here the ball moves as the kick sent it.
    if (bHavePrev) {
      const json &pball = prev["ball"];
      const double pbx = pball.value("x", 0.0), pby = pball.value("y", 0.0);
      for (const json &p : prev["players"]) {
        const int iTeam = p.value("side", "l") == "l" ? 0 : 1;
        const int iUnum = p.value("unum", 0);
        const json cmds = p.value("cmds", json::array());
        const double dDist = std::hypot(p.value("x", 0.0) - pbx, p.value("y", 0.0) - pby);
        const bool bKick = hasCommand(cmds, "(kick") && dDist <= KICKABLE;
        const bool bCatch = hasCommand(cmds, "(catch") && dDist <= CATCHABLE &&
                            strMode == (iTeam == 0 ? "free_kick_l" : "free_kick_r");
        if (!bKick && !bCatch) continue;
        if (bKick) {
          teams[iTeam].iKicks++;
          const double xGoal = iTeam == 0 ? PITCH_HALF_LENGTH : -PITCH_HALF_LENGTH;
          if (reachesGoalMouth(bx, by, bvx, bvy, xGoal)) teams[iTeam].iShots++;
        }
        // A restart (shirt 0) hands the ball over; its taker receives no pass.
        if (bHaveTouch && last.iTeam == iTeam && last.iUnum != 0 && last.iUnum != iUnum)
          teams[iTeam].iPasses++;
        last = Touch{iTeam, iUnum};
        bHaveTouch = true;
      }
    }
    // A restart gives the ball to the side that takes it.
    if (strMode != strPrevMode && strMode.size() > 2 && strMode != "play_on") {
      const std::string strSide = strMode.substr(strMode.size() - 2);
      const bool bRestart = strMode.rfind("kick_", 0) == 0 || strMode.rfind("free_kick", 0) == 0 ||
                            strMode.rfind("corner_kick", 0) == 0 ||
                            strMode.rfind("goal_kick", 0) == 0 ||
                            strMode.rfind("indirect_free_kick", 0) == 0;
      if (bRestart && (strSide == "_l" || strSide == "_r")) {
        last = Touch{strSide == "_l" ? 0 : 1, 0};
        bHaveTouch = true;
      }
    }

    if (strMode == "play_on") {
      shape::Cycle cycle{bx, by, {}};
      for (const json &p : step["players"])
        cycle.players.push_back({p.value("side", "l") == "l" ? 0 : 1, p.value("unum", 0),
                                 p.value("goalie", false), p.value("x", 0.0), p.value("y", 0.0)});
      shapeReport.addCycle(cycle);
      lPlayCycles++;
      lThirds[bx < -THIRD ? 0 : bx > THIRD ? 2 : 1]++;
      if (bHaveTouch) teams[last.iTeam].iPossession++;
      for (const json &p : step["players"]) {
        const int iTeam = p.value("side", "l") == "l" ? 0 : 1;
        const int iUnum = p.value("unum", 0);
        bool bBody = false;
        for (const json &c : p.value("cmds", json::array()))
          if (c.is_string() && isBodyCommand(c.get<std::string>())) bBody = true;
        teams[iTeam].playCycles[iUnum]++;
        if (!bBody) teams[iTeam].idleCycles[iUnum]++;
      }
    }
    strPrevMode = strMode;
    prev = std::move(step);
    bHavePrev = true;
  }
  if (iBadLines > 1)
    std::cerr << "tarvilo_match_stats: " << iBadLines << " lines in all were skipped\n";
  if (!bHavePrev) {
    std::cerr << "tarvilo_match_stats: " << argv[1] << " holds no step of a match\n";
    return 2;
  }

  teams[0].strName = summary.value("left", "left");
  teams[1].strName = summary.value("right", "right");
  const long lPossessed = teams[0].iPossession + teams[1].iPossession;
  json stats = json::object();
  stats["play_on_cycles"] = lPlayCycles;
  stats["ball_in_thirds"] = {percent(lThirds[0], lPlayCycles), percent(lThirds[1], lPlayCycles),
                             percent(lThirds[2], lPlayCycles)};
  json jTeams = json::array();
  for (const TeamStats &t : teams) {
    json idle = json::object();
    int iWorst = 0;
    double dWorstShare = 0.0;
    for (const auto &pc : t.playCycles) {
      const int iIdle = t.idleCycles.count(pc.first) ? t.idleCycles.at(pc.first) : 0;
      idle[std::to_string(pc.first)] = iIdle;
      const double dShare = pc.second > 0 ? static_cast<double>(iIdle) / pc.second : 0.0;
      if (dShare >= dWorstShare) {
        dWorstShare = dShare;
        iWorst = pc.first;
      }
    }
    jTeams.push_back({{"name", t.strName},
                      {"kicks", t.iKicks},
                      {"passes", t.iPasses},
                      {"shots_on_goal", t.iShots},
                      {"goals", t.iGoals},
                      {"possession", percent(t.iPossession, lPossessed)},
                      {"offsides", t.iOffsides},
                      {"cycles_without_body_command", idle},
                      {"most_idle_player", iWorst},
                      {"most_idle_share", std::round(1000.0 * dWorstShare) / 10.0}});
  }
  stats["teams"] = jTeams;
  stats["shape"] = shapeReport.toJson(teams[0].strName, teams[1].strName);
  summary["stats"] = stats;

  if (!bJsonOnly) {
    for (const json &t : jTeams)
      std::printf("%s: %d kicks, %d passes, %d shots on goal, %d goals, %.1f%% possession, "
                  "%d offsides; most idle: player %d, %.1f%% of the play without a body command\n",
                  t["name"].get<std::string>().c_str(), t["kicks"].get<int>(),
                  t["passes"].get<int>(), t["shots_on_goal"].get<int>(), t["goals"].get<int>(),
                  t["possession"].get<double>(), t["offsides"].get<int>(),
                  t["most_idle_player"].get<int>(), t["most_idle_share"].get<double>());
    std::printf("Ball in the thirds (left, middle, right): %.1f%%, %.1f%%, %.1f%% of %ld cycles "
                "of play\n",
                stats["ball_in_thirds"][0].get<double>(), stats["ball_in_thirds"][1].get<double>(),
                stats["ball_in_thirds"][2].get<double>(), lPlayCycles);
    shape::ShapeReport::print(stats["shape"]);
  }
  std::cout << summary.dump() << std::endl;
  return 0;
}
