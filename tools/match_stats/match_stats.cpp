// Match statistics from a game log, the simulator's or the real server's (text versions 5 and
// 6): what a spectator counts (kicks, passes that reached a team-mate, shots on goal, goals,
// possession, where the ball was, offsides), the faults the referee calls or could have called
// (free-kick faults, back passes, catch faults, fouls and cards, kicks at a ball out of reach or
// in a stoppage, team-mates in contact) and, per agent, the cycles of play in which it sent no
// body command.
//
//   tarvilo_match_stats GAME_LOG [--json-only]
//
// Prints two lines per team and one for the ball, then the game log's summary with a "stats"
// member added, as one JSON line. Exit status 2 for a log that cannot be read at all.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameLog.h"
#include "ShapeReport.h"

using nlohmann::json;

namespace {

// Where the log does not describe the player types, any kick within the largest reach a type can
// have counts (player size, ball size and the largest kickable margin, with room for rounding).
constexpr double LARGEST_KICK_MARGIN = 0.9;
constexpr double CATCHABLE = 2.0;  // the catch box's diagonal
constexpr double BALL_DECAY = 0.94;
constexpr double GOAL_HALF_WIDTH = 7.01;
constexpr double PITCH_HALF_LENGTH = 52.5;
constexpr double THIRD = 105.0 / 6.0;  // the middle third spans -17.5 to 17.5
// A kick that sends the ball off this fast is a pass or a clear; a dribble's touches are slower.
constexpr double PASS_SPEED = 1.5;
// The server pushes colliding players apart until they just touch, and the logs round positions
// (the simulator's to 0.01 m): two team-mates this close count as in contact.
constexpr double CONTACT_TOLERANCE = 0.01;

constexpr unsigned BODY_COMMANDS = kReplayKick | kReplayDash | kReplayTurn | kReplayTackle | kReplayCatch;

// The per-team counters beyond the spectator's figures: a new one needs a row here and the code
// that counts it. The play modes listed are counted for the side they name when they begin.
enum Counter {
  FREE_KICK_FAULTS,
  BACK_PASSES,
  CATCH_FAULTS,
  FOULS,
  YELLOW_CARDS,
  RED_CARDS,
  KICKS_OUT_OF_REACH,
  KICKS_IN_STOPPAGE,
  CONTACT_STEPS,
  COUNTER_COUNT
};

const struct {
  const char *strKey;    // in the JSON
  const char *strLabel;  // in the printed line
  const char *strModes[2];  // play modes (without the side) that count one, if any
} COUNTERS[COUNTER_COUNT] = {
    {"free_kick_faults", "free-kick faults", {"free_kick_fault", nullptr}},
    {"back_passes", "back passes", {"back_pass", nullptr}},
    {"catch_faults", "catch faults", {"catch_fault", nullptr}},
    {"fouls", "fouls", {"foul_charge", "foul_push"}},
    {"yellow_cards", "yellow cards", {nullptr, nullptr}},
    {"red_cards", "red cards", {nullptr, nullptr}},
    {"kicks_out_of_reach", "kicks at a ball out of reach", {nullptr, nullptr}},
    {"kicks_in_stoppage", "kicks in a stoppage", {nullptr, nullptr}},
    {"contact_steps", "steps with team-mates in contact", {nullptr, nullptr}},
};

struct TeamStats {
  std::string strName;
  int iKicks = 0;
  int iPasses = 0;  // kicks whose next touch was a team-mate's
  int iShots = 0;   // kicks that send the ball into the opponents' goal mouth if nobody stops it
  int iGoals = 0;
  int iOffsides = 0;
  int iTackles = 0;            // tackle commands in play
  int iShotsStopped = 0;       // the rival's shots on goal whose next touch was this team's
  int iPassesIntercepted = 0;  // passes and clears (not shots) whose next touch was the rival's
  int iPossession = 0;  // cycles of play after a touch of this team
  long counts[COUNTER_COUNT] = {};
  std::map<int, int> idleCycles;  // shirt number -> cycles of play without a body command
  std::map<int, int> playCycles;  // shirt number -> cycles of play it took part in
};

struct Touch {
  int iTeam;  // 0 left, 1 right
  int iUnum;
};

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

// The side a play mode names ("free_kick_l" -> 0), -1 for none; *strBase gets the rest.
int modeSide(const std::string &strMode, std::string *strBase) {
  const std::size_t n = strMode.size();
  if (n < 3 || strMode[n - 2] != '_' || (strMode[n - 1] != 'l' && strMode[n - 1] != 'r')) return -1;
  *strBase = strMode.substr(0, n - 2);
  return strMode[n - 1] == 'l' ? 0 : 1;
}

// Modes in which a kick does not move the ball: the stoppages, and before and after play.
bool kickRefused(const std::string &strMode) {
  static const char *const kStopped[] = {"before_kick_off", "time_over", "goal_", "offside_",
                                         "back_pass_", "free_kick_fault_", "catch_fault_",
                                         "foul_", "illegal_defense_"};
  // A goal kick is a restart taken with a kick, not the pause after a goal.
  if (strMode.rfind("goal_kick_", 0) == 0) return false;
  for (const char *s : kStopped)
    if (strMode.rfind(s, 0) == 0) return true;
  return false;
}

class MatchStats {
 public:
  explicit MatchStats(const Replay &replay) : m_replay(replay) {
    m_bTypesKnown = !replay.typeReach.empty();
  }

  void run() {
    const std::vector<ReplayFrame> &frames = m_replay.frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const ReplayFrame *prev = i > 0 ? &frames[i - 1] : nullptr;
      const ReplayFrame &f = frames[i];
      const std::string &strMode = mode(f);
      m_teams[0].iGoals = f.score[0];
      m_teams[1].iGoals = f.score[1];
      const bool bModeBegins = prev == nullptr || prev->iMode != f.iMode;
      if (bModeBegins) modeBegins(strMode);
      if (prev != nullptr) {
        touches(*prev, f);
        cards(*prev, f);
      }
      restartHandsOver(prev, f);
      commands(f, strMode, bModeBegins);
      contacts(f, strMode);
      if (strMode == "play_on") {
        playCycle(f);
        m_shape.addCycle(f);
      }
    }
  }

  json toJson() const {
    const long lPossessed = m_teams[0].iPossession + m_teams[1].iPossession;
    json stats = json::object();
    stats["play_on_cycles"] = m_lPlayCycles;
    stats["ball_in_thirds"] = {percent(m_lThirds[0], m_lPlayCycles),
                               percent(m_lThirds[1], m_lPlayCycles),
                               percent(m_lThirds[2], m_lPlayCycles)};
    json jTeams = json::array();
    for (int side = 0; side < 2; ++side) {
      const TeamStats &t = m_teams[side];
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
      std::string strName = m_replay.names[side];
      if (strName.empty()) strName = side == 0 ? "left" : "right";
      json jt = {{"name", strName},
                 {"kicks", t.iKicks},
                 {"passes", t.iPasses},
                 {"shots_on_goal", t.iShots},
                 {"goals", t.iGoals},
                 {"possession", percent(t.iPossession, lPossessed)},
                 {"offsides", t.iOffsides},
                 {"tackles", t.iTackles},
                 {"shots_stopped", t.iShotsStopped},
                 {"passes_intercepted", t.iPassesIntercepted},
                 {"cycles_without_body_command", idle},
                 {"most_idle_player", iWorst},
                 {"most_idle_share", std::round(1000.0 * dWorstShare) / 10.0}};
      for (int c = 0; c < COUNTER_COUNT; ++c) jt[COUNTERS[c].strKey] = t.counts[c];
      jTeams.push_back(jt);
    }
    stats["teams"] = jTeams;
    stats["shape"] = m_shape.toJson(jTeams[0]["name"], jTeams[1]["name"]);
    return stats;
  }

 private:
  const std::string &mode(const ReplayFrame &f) const {
    static const std::string kNone;
    return f.iMode >= 0 && static_cast<std::size_t>(f.iMode) < m_replay.modes.size()
               ? m_replay.modes[static_cast<std::size_t>(f.iMode)]
               : kNone;
  }

  double reach(const ReplayPlayer &p) const {
    const ReplayTypeReach r = m_replay.reachOf(p.iType);
    const double dMargin = m_bTypesKnown ? r.dKickableMargin : LARGEST_KICK_MARGIN;
    return r.dPlayerSize + m_replay.dBallSize + dMargin;
  }

  static int teamOf(int iSlot) { return iSlot < 11 ? 0 : 1; }
  static int unumOf(int iSlot) { return iSlot % 11 + 1; }

  void modeBegins(const std::string &strMode) {
    std::string strBase;
    const int side = modeSide(strMode, &strBase);
    if (side < 0) return;
    if (strBase == "offside") m_teams[side].iOffsides++;
    for (int c = 0; c < COUNTER_COUNT; ++c)
      for (const char *strCounted : COUNTERS[c].strModes)
        if (strCounted != nullptr && strBase == strCounted) m_teams[side].counts[c]++;
  }

  // Each frame holds the state at the start of its cycle and the commands sent during it; they
  // act in the step to the next frame. So a touch of the previous frame shows here: its kicker
  // was within reach of the ball there, and here the ball moves as the kick sent it.
  void touches(const ReplayFrame &prev, const ReplayFrame &f) {
    const std::string &strMode = mode(f);
    const bool bKickable = !kickRefused(mode(prev));
    for (int k = 0; k < ReplayFrame::kSlots; ++k) {
      const ReplayPlayer &p = prev.players[k];
      if (!p.bPresent) continue;
      const int iTeam = teamOf(k), iUnum = unumOf(k);
      const double dDist = std::hypot(p.x - prev.ballX, p.y - prev.ballY);
      const bool bKick = (p.uCommands & kReplayKick) != 0 && dDist <= reach(p) && bKickable;
      const bool bCatch = (p.uCommands & kReplayCatch) != 0 && dDist <= CATCHABLE &&
                          strMode == (iTeam == 0 ? "free_kick_l" : "free_kick_r");
      if (!bKick && !bCatch) continue;
      bool bShot = false;
      if (bKick) {
        m_teams[iTeam].iKicks++;
        const double xGoal = iTeam == 0 ? PITCH_HALF_LENGTH : -PITCH_HALF_LENGTH;
        bShot = reachesGoalMouth(f.ballX, f.ballY, f.ballVx, f.ballVy, xGoal);
        if (bShot) m_teams[iTeam].iShots++;
      }
      // A restart (shirt 0) hands the ball over; its taker receives no pass.
      if (m_bHaveTouch && m_last.iTeam == iTeam && m_last.iUnum != 0 && m_last.iUnum != iUnum)
        m_teams[iTeam].iPasses++;
      // The ball of a kick taken over by the rival: a shot he stopped, or a pass he intercepted.
      if (m_bHaveTouch && m_last.iTeam != iTeam && m_last.iUnum != 0) {
        if (m_bLastShot)
          m_teams[iTeam].iShotsStopped++;
        else if (m_bLastPass)
          m_teams[m_last.iTeam].iPassesIntercepted++;
      }
      m_last = Touch{iTeam, iUnum};
      m_bHaveTouch = true;
      m_bLastShot = bShot;
      m_bLastPass = bKick && !bShot && std::hypot(f.ballVx, f.ballVy) >= PASS_SPEED;
    }
  }

  // A restart gives the ball to the side that takes it.
  void restartHandsOver(const ReplayFrame *prev, const ReplayFrame &f) {
    if (prev != nullptr && prev->iMode == f.iMode) return;
    const std::string &strMode = mode(f);
    std::string strBase;
    const int side = modeSide(strMode, &strBase);
    if (side < 0) return;
    static const char *const kRestarts[] = {"kick_off", "kick_in", "free_kick", "corner_kick",
                                            "goal_kick", "indirect_free_kick"};
    for (const char *s : kRestarts) {
      if (strBase == s) {
        m_last = Touch{side, 0};
        m_bHaveTouch = true;
      }
    }
  }

  void cards(const ReplayFrame &prev, const ReplayFrame &f) {
    const bool bFoulCalled = mode(f).rfind("foul_", 0) == 0 && prev.iMode != f.iMode;
    for (int k = 0; k < ReplayFrame::kSlots; ++k) {
      // The server's log may show a player sent off only as one no longer in the game.
      if (bFoulCalled && prev.players[k].bPresent && !f.players[k].bPresent && prev.players[k].iCard != kRedCard) {
        m_teams[teamOf(k)].counts[RED_CARDS]++;
        continue;
      }
      const int iBefore = prev.players[k].iCard, iNow = f.players[k].iCard;
      if (iNow <= iBefore) continue;
      TeamStats &t = m_teams[teamOf(k)];
      if (iNow == kYellowCard) t.counts[YELLOW_CARDS]++;
      if (iNow == kRedCard) t.counts[RED_CARDS]++;
    }
  }

  // A kick command at a ball beyond the kicker's kickable area (whatever the mode), or within it
  // in a mode where a kick does not move the ball.
  void commands(const ReplayFrame &f, const std::string &strMode, bool bModeBegins) {
    // The referee calls offside at the kick of the player in the offside position, within the
    // cycle: the first step of a team's offside holds that kick, played in play (and the ball
    // already moved to the free kick's spot). It is the offence, not a kick in the stoppage.
    std::string strBase;
    const int iSide = modeSide(strMode, &strBase);
    const int iOffender = bModeBegins && strBase == "offside" ? iSide : -1;
    for (int k = 0; k < ReplayFrame::kSlots; ++k) {
      const ReplayPlayer &p = f.players[k];
      if (p.bPresent && (p.uCommands & kReplayTackle) != 0 && strMode == "play_on")
        m_teams[teamOf(k)].iTackles++;
      if (!p.bPresent || (p.uCommands & kReplayKick) == 0) continue;
      if (teamOf(k) == iOffender) continue;
      const double dDist = std::hypot(p.x - f.ballX, p.y - f.ballY);
      if (dDist > reach(p)) m_teams[teamOf(k)].counts[KICKS_OUT_OF_REACH]++;
      else if (kickRefused(strMode)) m_teams[teamOf(k)].counts[KICKS_IN_STOPPAGE]++;
    }
  }

  // Steps in which two players of a team overlap or touch (a collision).
  void contacts(const ReplayFrame &f, const std::string &strMode) {
    if (strMode == "before_kick_off" || strMode == "time_over") return;
    for (int side = 0; side < 2; ++side) {
      bool bContact = false;
      for (int a = side * 11; a < side * 11 + 11 && !bContact; ++a) {
        const ReplayPlayer &pa = f.players[a];
        if (!pa.bPresent || pa.iCard == kRedCard) continue;
        for (int b = a + 1; b < side * 11 + 11 && !bContact; ++b) {
          const ReplayPlayer &pb = f.players[b];
          if (!pb.bPresent || pb.iCard == kRedCard) continue;
          const double dSizes = m_replay.reachOf(pa.iType).dPlayerSize + m_replay.reachOf(pb.iType).dPlayerSize;
          bContact = std::hypot(pa.x - pb.x, pa.y - pb.y) <= dSizes + CONTACT_TOLERANCE;
        }
      }
      if (bContact) m_teams[side].counts[CONTACT_STEPS]++;
    }
  }

  void playCycle(const ReplayFrame &f) {
    m_lPlayCycles++;
    m_lThirds[f.ballX < -THIRD ? 0 : f.ballX > THIRD ? 2 : 1]++;
    if (m_bHaveTouch) m_teams[m_last.iTeam].iPossession++;
    for (int k = 0; k < ReplayFrame::kSlots; ++k) {
      const ReplayPlayer &p = f.players[k];
      if (!p.bPresent) continue;
      TeamStats &t = m_teams[teamOf(k)];
      t.playCycles[unumOf(k)]++;
      // A move in play_on is ignored by the server, so it is no body command.
      if ((p.uCommands & BODY_COMMANDS) == 0) t.idleCycles[unumOf(k)]++;
    }
  }

  const Replay &m_replay;
  bool m_bTypesKnown = false;
  TeamStats m_teams[2];
  long m_lPlayCycles = 0;
  long m_lThirds[3] = {0, 0, 0};
  shape::ShapeReport m_shape;
  bool m_bHaveTouch = false;
  Touch m_last{-1, 0};
  bool m_bLastShot = false;  // the last touch was a shot on goal
  bool m_bLastPass = false;  // or a pass or a clear
};

// The simulator's log closes with its summary line; the server's log has none, so one is made
// of what it says.
json summaryOf(const char *strPath, const Replay &replay) {
  std::ifstream in(strPath);
  std::string strLine, strLast;
  while (std::getline(in, strLine))
    if (strLine.find_first_not_of(" \t\r") != std::string::npos) strLast = strLine;
  json summary = json::parse(strLast, nullptr, false);
  if (!summary.is_discarded() && summary.is_object() && summary.contains("result")) return summary;
  const int l = replay.frames.empty() ? 0 : replay.frames.back().score[0];
  const int r = replay.frames.empty() ? 0 : replay.frames.back().score[1];
  const std::string strLeft = replay.names[0].empty() ? "left" : replay.names[0];
  const std::string strRight = replay.names[1].empty() ? "right" : replay.names[1];
  return {{"result", strLeft + " " + std::to_string(l) + " - " + std::to_string(r) + " " + strRight},
          {"left", strLeft},
          {"right", strRight},
          {"score", {l, r}},
          {"cycles", replay.frames.empty() ? 0 : replay.frames.back().iCycle},
          {"format", replay.strFormat}};
}

}  // namespace

int main(int argc, char **argv) {
  const char *usage =
      "usage: tarvilo_match_stats GAME_LOG [--json-only]\n"
      "  prints the statistics of a match from its game log (the simulator's game.jsonl or the\n"
      "  real server's text .rcg), then the match summary with them as one JSON line;\n"
      "  --json-only prints the JSON line alone\n";
  if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << usage;
    return 0;
  }
  if (argc < 2) {
    std::cerr << usage;
    return 2;
  }
  const bool bJsonOnly = argc > 2 && std::string(argv[2]) == "--json-only";
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "tarvilo_match_stats: cannot read " << argv[1] << "\n";
    return 2;
  }
  Replay replay;
  if (!readGameLog(in, &replay)) {
    std::cerr << "tarvilo_match_stats: " << argv[1] << ": " << replay.strProblem << "\n";
    return 2;
  }
  if (replay.lProblemLines > 0)
    std::cerr << "tarvilo_match_stats: " << argv[1] << ": " << replay.lProblemLines
              << " lines skipped, the first at " << replay.strProblem << "\n";
  if (replay.frames.empty()) {
    std::cerr << "tarvilo_match_stats: " << argv[1] << " holds no step of a match\n";
    return 2;
  }

  MatchStats match(replay);
  match.run();
  const json stats = match.toJson();
  json summary = summaryOf(argv[1], replay);
  summary["stats"] = stats;

  if (!bJsonOnly) {
    for (const json &t : stats["teams"]) {
      std::printf("%s: %d kicks, %d passes, %d shots on goal, %d goals, %.1f%% possession, "
                  "%d offsides; most idle: player %d, %.1f%% of the play without a body command\n",
                  t["name"].get<std::string>().c_str(), t["kicks"].get<int>(),
                  t["passes"].get<int>(), t["shots_on_goal"].get<int>(), t["goals"].get<int>(),
                  t["possession"].get<double>(), t["offsides"].get<int>(),
                  t["most_idle_player"].get<int>(), t["most_idle_share"].get<double>());
      std::string strFaults;
      for (const auto &c : COUNTERS) {
        if (!strFaults.empty()) strFaults += ", ";
        strFaults += std::to_string(t[c.strKey].get<long>()) + " " + c.strLabel;
      }
      std::printf("%s faults: %s\n", t["name"].get<std::string>().c_str(), strFaults.c_str());
      std::printf("%s duels: %d tackles, %d shots stopped, %d passes intercepted by the rival\n",
                  t["name"].get<std::string>().c_str(), t["tackles"].get<int>(),
                  t["shots_stopped"].get<int>(), t["passes_intercepted"].get<int>());
    }
    std::printf("Ball in the thirds (left, middle, right): %.1f%%, %.1f%%, %.1f%% of %ld cycles "
                "of play\n",
                stats["ball_in_thirds"][0].get<double>(), stats["ball_in_thirds"][1].get<double>(),
                stats["ball_in_thirds"][2].get<double>(), stats["play_on_cycles"].get<long>());
    shape::ShapeReport::print(stats["shape"]);
  }
  std::cout << summary.dump() << std::endl;
  return 0;
}
