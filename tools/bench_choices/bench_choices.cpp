// Time per call of one whole ball-playing choice (shot or pass near their goal, pass or dribble in
// midfield, pass or clear in defence) with all 22 players on the field and the ball at the
// agent's feet. Each call runs on a fresh cycle, so that nothing the world model caches within a
// cycle is reused; only the call itself is timed. Reported per call: the median and the worst of
// the processor time the call took (the decision's own cost), and the worst wall time, which also
// holds whatever the machine gave to other programs meanwhile.
//
//   bench_choices --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActHandler.h"
#include "Connection.h"
#include "Formations.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

namespace {

struct Placed {
  ObjectT o;
  VecPosition pos;
  AngDeg angBody;
};

// Our players in a 4-3-3 pushed up, theirs close to them; the agent is team-mate 10.
const Placed Crowd[] = {
    {OBJECT_TEAMMATE_1, {-48, 0}, 0},      {OBJECT_TEAMMATE_2, {-20, -20}, 0},
    {OBJECT_TEAMMATE_3, {-24, -7}, 0},     {OBJECT_TEAMMATE_4, {-24, 7}, 0},
    {OBJECT_TEAMMATE_5, {-20, 20}, 0},     {OBJECT_TEAMMATE_6, {-5, 0}, 0},
    {OBJECT_TEAMMATE_7, {5, -15}, 0},      {OBJECT_TEAMMATE_8, {5, 15}, 0},
    {OBJECT_TEAMMATE_9, {28, -12}, 0},     {OBJECT_TEAMMATE_11, {30, 14}, 0},
    {OBJECT_OPPONENT_1, {50, 1}, 180},     {OBJECT_OPPONENT_2, {36, -14}, 180},
    {OBJECT_OPPONENT_3, {38, -4}, 180},    {OBJECT_OPPONENT_4, {37, 5}, 180},
    {OBJECT_OPPONENT_5, {35, 15}, 180},    {OBJECT_OPPONENT_6, {15, 0}, 180},
    {OBJECT_OPPONENT_7, {8, -12}, 180},    {OBJECT_OPPONENT_8, {8, 12}, 180},
    {OBJECT_OPPONENT_9, {-15, -10}, 180},  {OBJECT_OPPONENT_10, {-10, 8}, 180},
    {OBJECT_OPPONENT_11, {-30, 5}, 180},
};

// One agent's decision objects on a field that the server describes in full every cycle.
class Field {
 public:
  Field()
      : fs((std::string(TARVILO_SOURCE_DIR) + "/data/formations.conf").c_str(), FT_433_OFFENSIVE, 0),
        wm(&ss, &ps, &fs),
        c("127.0.0.1", 9, 4096),  // nobody listens: the init message goes nowhere
        act(&c, &wm, &ss) {
    ss.setSimulatorStep(1);  // registering waits a cycle around the init message
    player = std::make_unique<Player>(&act, &wm, &ss, &ps, &fs, "Tarvilo", 11.0, -1);
    ss.setSimulatorStep(100);
    ss.setFullStateLeft(true);
    wm.setSide(SIDE_LEFT);
    wm.setPlayerNumber(10);
    wm.setAgentObjectType(OBJECT_TEAMMATE_10);
    wm.setPlayMode(PM_PLAY_ON);
  }

  // A new cycle in which everybody is seen where the crowd stands and the agent has the ball.
  void nextCycle(VecPosition posAgent) {
    const Time t(++m_iCycle, 0);
    wm.setTimeLastSenseMessage(t);
    wm.setTimeLastSeeMessage(t);
    for (const Placed &p : Crowd) wm.processSeeGlobalInfo(p.o, t, p.pos, VecPosition(0, 0), p.angBody, 0);
    wm.processSeeGlobalInfo(OBJECT_TEAMMATE_10, t, posAgent, VecPosition(0, 0), 0, 0);
    wm.processSeeGlobalInfo(OBJECT_BALL, t, posAgent + VecPosition(0.5, 0.1), VecPosition(0, 0), 0, 0);
    wm.updateAll();
    act.emptyQueue();
  }

  ServerSettings ss;
  PlayerSettings ps;
  Formations fs;
  WorldModel wm;
  Connection c;
  ActHandler act;
  std::unique_ptr<Player> player;

 private:
  int m_iCycle = 50;
};

using Choice = std::function<void(Player &, VecPosition, VecPosition)>;

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void timeChoice(benchmark::State &state, VecPosition posAgent, const Choice &choice) {
  Field f;
  std::vector<double> vecCpuMs;
  double dWallWorstMs = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    f.nextCycle(posAgent);
    const VecPosition posBola = f.wm.getBallPos();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double dCpuStart = threadCpuMs();
    choice(*f.player, posAgent, posBola);
    vecCpuMs.push_back(threadCpuMs() - dCpuStart);
    dWallWorstMs = std::max(dWallWorstMs, std::chrono::duration<double, std::milli>(
                                              std::chrono::steady_clock::now() - start)
                                              .count());
  }
  std::sort(vecCpuMs.begin(), vecCpuMs.end());
  state.counters["median_ms"] = vecCpuMs[vecCpuMs.size() / 2];
  state.counters["worst_ms"] = vecCpuMs.back();
  state.counters["wall_worst_ms"] = dWallWorstMs;
  // What the choice did, so that a change of outcome does not pass for a change of speed.
  const CommandT cmd = f.act.getPrimaryCommand().commandType;
  state.SetLabel(cmd == CMD_KICK ? "kick" : cmd == CMD_DASH ? "dash" : cmd == CMD_TURN ? "turn" : "other");
}

void BM_shotOrPassNearTheirGoal(benchmark::State &state) {
  timeChoice(state, VecPosition(33, 6), [](Player &p, VecPosition a, VecPosition b) {
    p.acaoIntermediariaAdversario(a, b);
  });
}
BENCHMARK(BM_shotOrPassNearTheirGoal);

void BM_passOrDribbleInMidfield(benchmark::State &state) {
  timeChoice(state, VecPosition(0, -5), [](Player &p, VecPosition a, VecPosition b) {
    p.acaoMeioCampo(a, b);
  });
}
BENCHMARK(BM_passOrDribbleInMidfield);

void BM_passOrClearInDefence(benchmark::State &state) {
  timeChoice(state, VecPosition(-38, 12), [](Player &p, VecPosition a, VecPosition b) {
    p.acaoDefesa(a, b);
  });
}
BENCHMARK(BM_passOrClearInDefence);

}  // namespace

BENCHMARK_MAIN();
