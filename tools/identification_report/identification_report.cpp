// How well the agents keep one record per real opponent: their believed opponents (text-log
// level 465) against the true positions of a simulator game log.
//
//   tarvilo_identification_report report GAME_LOG AGENT_LOG...
//   tarvilo_identification_report scenario CYCLES [SEED]
//
// "report" looks at every opponent record that an agent saw within the last 5 cycles, after each
// of its visual messages, and pairs records and real opponents one to one, nearest first. A
// record counts as right when its partner stands within 3 m; a second record near an opponent
// already paired (a duplicate) or a record near nobody (a ghost) counts as wrong. It prints one
// line per agent and the total, and exits with 1 when the total is below 90 %.
//
// "scenario" writes a simulator scenario (tarvilo_sim --scenario) for CYCLES cycles in which all
// 22 players walk round circles of 5 to 10 m within 40 m of the centre spot, the teams
// mingling, at 0.3 to 0.8 m a cycle with the body along the way, so that every agent keeps
// turning and sees players come and go; the ball is put back on the centre spot every cycle.
// scripts/identification_check.sh plays it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

constexpr double NEAR_ENOUGH = 3.0;   // metres from the real opponent
constexpr int SEEN_WITHIN = 5;        // cycles since the record was last seen
constexpr double GOOD_SHARE = 90.0;   // per cent

struct Pos {
  double x = 0, y = 0;
};

double dist(Pos a, Pos b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Real positions per cycle and side (0 left, 1 right), from the last game-log line of the cycle.
using Truth = std::map<int, std::array<std::vector<Pos>, 2>>;

bool readGameLog(const std::string &strFile, Truth *truth) {
  std::ifstream is(strFile);
  if (!is) return false;
  for (std::string strLine; std::getline(is, strLine);) {
    json j = json::parse(strLine, nullptr, false);
    if (j.is_discarded() || !j.contains("cycle") || !j.contains("players")) continue;
    std::vector<Pos> sides[2];
    for (const json &p : j["players"]) {
      if (!p.contains("x") || !p.contains("y")) continue;
      int iSide = p.value("side", "l") == "r" ? 1 : 0;
      sides[iSide].push_back({p["x"].get<double>(), p["y"].get<double>()});
    }
    std::array<std::vector<Pos>, 2> &at = (*truth)[j["cycle"].get<int>()];
    at[0] = sides[0];
    at[1] = sides[1];
  }
  return true;
}

struct Tally {
  long lRecords = 0;
  long lRight = 0;
  long lDuplicates = 0;
  long lGhosts = 0;
};

// One "opponents believed in cycle C by S N: n x y seen ..." line; false for any other line.
bool parseBelief(const std::string &strLine, int *iCycle, int *iSide, std::string *strAgent,
                 std::vector<std::pair<Pos, int>> *records) {
  static const std::string KEY = "opponents believed in cycle ";
  std::size_t i = strLine.find(KEY);
  if (i == std::string::npos) return false;
  std::istringstream is(strLine.substr(i + KEY.size()));
  char cSide = 0;
  int iNumber = 0;
  std::string strBy;
  if (!(is >> *iCycle >> strBy >> cSide >> iNumber)) return false;
  is.ignore(1);  // the colon
  *iSide = cSide == 'r' ? 1 : 0;
  *strAgent = std::string(1, cSide) + std::to_string(iNumber);
  records->clear();
  int iOpp = 0, iSeen = 0;
  Pos pos;
  while (is >> iOpp >> pos.x >> pos.y >> iSeen) {
    // The agent's coordinates have its own goal on the left; the right team's are turned round.
    if (*iSide == 1) pos = {-pos.x, -pos.y};
    records->push_back({pos, iSeen});
  }
  return true;
}

void judge(const std::vector<std::pair<Pos, int>> &records, int iCycle,
           const std::vector<Pos> &opponents, Tally *t) {
  std::vector<Pos> recent;
  for (const auto &r : records)
    if (r.second >= 0 && iCycle - r.second <= SEEN_WITHIN) recent.push_back(r.first);
  struct Pair {
    double d;
    std::size_t iRecord, iReal;
  };
  std::vector<Pair> pairs;
  for (std::size_t r = 0; r < recent.size(); r++)
    for (std::size_t o = 0; o < opponents.size(); o++)
      pairs.push_back({dist(recent[r], opponents[o]), r, o});
  std::sort(pairs.begin(), pairs.end(), [](const Pair &a, const Pair &b) { return a.d < b.d; });
  std::vector<bool> recordDone(recent.size()), realDone(opponents.size());
  for (const Pair &p : pairs) {
    if (p.d > NEAR_ENOUGH || recordDone[p.iRecord] || realDone[p.iReal]) continue;
    recordDone[p.iRecord] = realDone[p.iReal] = true;
    t->lRight++;
  }
  for (std::size_t r = 0; r < recent.size(); r++) {
    t->lRecords++;
    if (recordDone[r]) continue;
    bool bNearSomeone = false;
    for (const Pos &o : opponents) bNearSomeone = bNearSomeone || dist(recent[r], o) <= NEAR_ENOUGH;
    (bNearSomeone ? t->lDuplicates : t->lGhosts)++;
  }
}

double share(long lPart, long lWhole) { return lWhole == 0 ? 0.0 : 100.0 * lPart / lWhole; }

void printTally(const std::string &strName, const Tally &t) {
  std::printf("%-6s records %7ld  right %5.1f %%  duplicates %4.1f %%  ghosts %4.1f %%\n",
              strName.c_str(), t.lRecords, share(t.lRight, t.lRecords),
              share(t.lDuplicates, t.lRecords), share(t.lGhosts, t.lRecords));
}

int report(const std::string &strGameLog, const std::vector<std::string> &agentLogs) {
  Truth truth;
  if (!readGameLog(strGameLog, &truth) || truth.empty()) {
    std::cerr << "(identification_report) cannot read the game log " << strGameLog << std::endl;
    return 2;
  }
  std::map<std::string, Tally> perAgent;
  Tally total;
  for (const std::string &strFile : agentLogs) {
    std::ifstream is(strFile);
    if (!is) {
      std::cerr << "(identification_report) cannot read " << strFile << std::endl;
      continue;
    }
    int iCycle = 0, iSide = 0;
    std::string strAgent;
    std::vector<std::pair<Pos, int>> records;
    for (std::string strLine; std::getline(is, strLine);) {
      if (!parseBelief(strLine, &iCycle, &iSide, &strAgent, &records)) continue;
      auto it = truth.find(iCycle);
      if (it == truth.end()) continue;
      judge(records, iCycle, it->second[1 - iSide], &perAgent[strAgent]);
    }
  }
  for (const auto &a : perAgent) {
    printTally(a.first, a.second);
    total.lRecords += a.second.lRecords;
    total.lRight += a.second.lRight;
    total.lDuplicates += a.second.lDuplicates;
    total.lGhosts += a.second.lGhosts;
  }
  printTally("all", total);
  if (total.lRecords == 0) {
    std::cerr << "(identification_report) no believed opponents found: were the agents run with "
                 "-l 465?"
              << std::endl;
    return 2;
  }
  return share(total.lRight, total.lRecords) >= GOOD_SHARE ? 0 : 1;
}

int scenario(int iCycles, unsigned uSeed) {
  std::mt19937 rng(uSeed);
  std::uniform_real_distribution<double> uni(0.0, 1.0);
  // A crowded field: centres within 30 m of the centre spot, the right team's the same turned
  // round, so that the teams mingle.
  const Pos centres[11] = {{-30, 0},  {-22, -16}, {-24, -5}, {-24, 6},  {-22, 17}, {-12, -20},
                           {-14, -8}, {-14, 8},   {-12, 20}, {-4, -10}, {-4, 11}};
  struct Walker {
    Pos centre;
    double dRadius, dAngle, dStep;  // dStep: radians a cycle, signed
  };
  Walker walkers[2][11];
  for (int s = 0; s < 2; s++) {
    for (int u = 0; u < 11; u++) {
      Walker &w = walkers[s][u];
      w.centre = s == 0 ? centres[u] : Pos{-centres[u].x, -centres[u].y};
      w.dRadius = 5 + 5 * uni(rng);
      w.dAngle = 2 * M_PI * uni(rng);
      double dSpeed = 0.3 + 0.5 * uni(rng);
      w.dStep = (uni(rng) < 0.5 ? -1 : 1) * dSpeed / w.dRadius;
    }
  }
  std::printf("0 play_mode play_on\n");
  for (int c = 0; c <= iCycles; c++) {
    std::printf("%d ball 0 0 0 0\n", c);
    for (int s = 0; s < 2; s++) {
      for (int u = 0; u < 11; u++) {
        Walker &w = walkers[s][u];
        double x = w.centre.x + w.dRadius * std::cos(w.dAngle);
        double y = w.centre.y + w.dRadius * std::sin(w.dAngle);
        double dNext = w.dAngle + w.dStep;
        double vx = w.centre.x + w.dRadius * std::cos(dNext) - x;
        double vy = w.centre.y + w.dRadius * std::sin(dNext) - y;
        double dBody = std::atan2(vy, vx) * 180 / M_PI;
        std::printf("%d player %c %d %.3f %.3f %.3f %.3f %.1f 0\n", c, s == 0 ? 'l' : 'r', u + 1,
                    x, y, vx, vy, dBody);
        w.dAngle = dNext;
      }
    }
  }
  return 0;
}

void usage(std::ostream &os) {
  os << "usage: tarvilo_identification_report report GAME_LOG AGENT_LOG...\n"
        "       tarvilo_identification_report scenario CYCLES [SEED]\n"
        "  report    compares the opponents the agents believed (text-log level 465) with the\n"
        "            game log and prints the share right, duplicated and ghosts\n"
        "  scenario  writes a simulator scenario of CYCLES cycles in which all 22 players walk\n"
        "            round circles in midfield (SEED, default 1, draws the circles)\n";
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    usage(std::cout);
    return 0;
  }
  if (args.size() >= 3 && args[0] == "report")
    return report(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  if ((args.size() == 2 || args.size() == 3) && args[0] == "scenario") {
    int iCycles = std::atoi(args[1].c_str());
    if (iCycles <= 0 || iCycles > 1000000) {
      usage(std::cerr);
      return 2;
    }
    return scenario(iCycles, args.size() == 3 ? static_cast<unsigned>(std::atoi(args[2].c_str())) : 1);
  }
  usage(std::cerr);
  return 2;
}
