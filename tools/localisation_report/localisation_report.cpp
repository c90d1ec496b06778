// Measures how well the world model finds the agent's pose. For many random poses (fixed seed)
// and each view width it feeds a fresh world model the body-sense and visual texts the server
// would send to an agent standing there, runs the update as the main loop does, and compares the
// believed position and neck direction with the true ones. The agent stands still for a few
// cycles, so the figures cover the cold start (rebuild around a flag or the closed form) and the
// filter keeping the pose afterwards.
//
// Usage: localisation_report [poses per width (default 1000)] [cycles per pose (default 3)]

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "ViewGenerator.h"
#include "WorldModel.h"

namespace {

// A fixed 64-bit linear congruential sequence, so the poses are the same on every platform.
class PoseSource {
 public:
  double uniform() {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(m_state >> 11) / 9007199254740992.0;
  }
  double between(double a, double b) { return a + (b - a) * uniform(); }

 private:
  std::uint64_t m_state = 20260101ULL;
};

struct Errors {
  std::vector<double> position;
  std::vector<double> neck;
  std::vector<double> firstPosition;
  int iClosedForm = 0;

  void add(const Errors &e) {
    position.insert(position.end(), e.position.begin(), e.position.end());
    neck.insert(neck.end(), e.neck.begin(), e.neck.end());
    firstPosition.insert(firstPosition.end(), e.firstPosition.begin(), e.firstPosition.end());
  }
};

double mean(const std::vector<double> &v) {
  double d = 0;
  for (double x : v) d += x;
  return v.empty() ? 0 : d / v.size();
}

double percentile95(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(std::ceil(0.95 * v.size())) - 1;
  return v[std::min(i, v.size() - 1)];
}

// One pose, one view width: the error after the first visual message and after the last.
void runPose(const ViewGenerator::Pose &pose, const char *strWidth, int iCycles, Errors *e) {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm(&ss, &ps, nullptr);
  wm.setTeamName("Tarvilo");
  wm.setSide(SIDE_LEFT);
  wm.setPlayerNumber(5);
  wm.setAgentObjectType(OBJECT_TEAMMATE_5);
  wm.setPlayMode(PM_PLAY_ON);
  for (int t = 1; t <= iCycles; t++) {
    wm.setLastSenseMessage(ViewGenerator::senseText(t, pose, strWidth).c_str());
    wm.setTimeLastSenseMessage(Time(t, 0));
    wm.setLastSeeMessage(ViewGenerator::seeText(t, pose, strWidth).c_str());
    wm.setTimeLastSeeMessage(Time(t, 0));
    wm.updateAll();
    VecPosition posErr = wm.getAgentGlobalPosition() - VecPosition(pose.dX, pose.dY);
    if (t == 1) e->firstPosition.push_back(posErr.getMagnitude());
    if (t == iCycles) {
      e->position.push_back(posErr.getMagnitude());
      e->neck.push_back(std::fabs(
          VecPosition::normalizeAngle(wm.getAgentGlobalNeckAngle() - (pose.dBody + pose.dNeck))));
    }
  }
}

}  // namespace

int main(int argc, char **argv) {
  const char *usage =
      "usage: localisation_report [poses 1..100000 (default 1000)] [cycles 1..100 (default 3)]\n"
      "  prints the world model's position and neck-direction errors for that many random poses\n"
      "  per view width, each seen for that many cycles\n";
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  int iPoses = argc > 1 ? std::atoi(argv[1]) : 1000;
  int iCycles = argc > 2 ? std::atoi(argv[2]) : 3;
  if (argc > 3 || iPoses < 1 || iPoses > 100000 || iCycles < 1 || iCycles > 100) {
    std::fputs(usage, stderr);
    return 1;
  }
  PoseSource src;
  const char *widths[] = {"narrow", "normal", "wide"};
  Errors all;
  for (const char *strWidth : widths) {
    Errors e;
    for (int i = 0; i < iPoses; i++) {
      ViewGenerator::Pose pose;
      pose.dX = src.between(-52.0, 52.0);
      pose.dY = src.between(-33.5, 33.5);
      pose.dBody = std::floor(src.between(-180.0, 180.0));
      pose.dNeck = std::floor(src.between(-90.0, 91.0));
      if (pose.dNeck > 90) pose.dNeck = 90;
      runPose(pose, strWidth, iCycles, &e);
    }
    std::printf("%-6s: position error mean %.2f m p95 %.2f m (first see mean %.2f m); "
                "neck error mean %.2f deg\n",
                strWidth, mean(e.position), percentile95(e.position), mean(e.firstPosition),
                mean(e.neck));
    all.add(e);
  }
  std::printf("position error mean %.2f m p95 %.2f m; neck error mean %.2f deg\n",
              mean(all.position), percentile95(all.position), mean(all.neck));
  return 0;
}
