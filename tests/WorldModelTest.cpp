#include "WorldModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "Formations.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"

namespace {

const std::string ShippedFormations = std::string(TARVILO_SOURCE_DIR) + "/data/formations.conf";

// One agent's store: team-mate 3 of "Tarvilo" on the given side.
struct World {
  ServerSettings ss;
  PlayerSettings ps;
  Formations fs{ShippedFormations.c_str(), FT_433_OFFENSIVE, 2};
  WorldModel wm{&ss, &ps, &fs};

  explicit World(SideT side = SIDE_LEFT) {
    wm.setTeamName("Tarvilo");
    wm.setSide(side);
    wm.setPlayerNumber(3);
    wm.setAgentObjectType(OBJECT_TEAMMATE_3);
  }
};

}  // namespace

TEST(WorldModelTest, StartState) {
  World w;
  WorldModel &wm = w.wm;
  EXPECT_EQ(wm.getPlayMode(), PM_BEFORE_KICK_OFF);
  EXPECT_EQ(wm.getGoalDiff(), 0);
  EXPECT_EQ(wm.getSidePenalty(), SIDE_ILLEGAL);
  EXPECT_EQ(wm.getCheckBallStatus(), BS_ILLEGAL);
  EXPECT_EQ(wm.getTimeLastSenseMessage(), Time(0, 1));
  EXPECT_EQ(wm.getTimeSinceLastCatch(), 1000);
  EXPECT_EQ(wm.getSubstitutedOpp(), OBJECT_ILLEGAL);
  EXPECT_TRUE(wm.isQueuedActionPerformed());
  EXPECT_STREQ(wm.getCommunicationString(), "");
  // No feature counts as computed before it is.
  for (int f = 0; f < MAX_FEATURES; f++)
    EXPECT_FALSE(wm.isFeatureRelevant(static_cast<FeatureT>(f))) << f;
}

TEST(WorldModelTest, WaitWakesOnSenseFromAnotherThread) {
  World w;
  w.ps.setServerTimeOut(5);
  std::thread reader([&w] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    w.wm.setTimeLastSenseMessage(Time(7, 0));
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(w.wm.waitForNewInformation());
  auto waited = std::chrono::steady_clock::now() - start;
  reader.join();
  EXPECT_LT(waited, std::chrono::seconds(4));
  EXPECT_EQ(w.wm.getTimeLastRecvSenseMessage(), Time(7, 0));
  EXPECT_EQ(w.wm.getCurrentCycle(), 7);
}

TEST(WorldModelTest, WaitTimesOutWithoutInformation) {
  World w;
  w.ps.setServerTimeOut(1);
  EXPECT_FALSE(w.wm.waitForNewInformation());
}

TEST(WorldModelTest, NewsBeforeTheWaitIsNotLost) {
  World w;
  w.ps.setServerTimeOut(1);
  w.wm.setTimeLastSeeMessage(Time(4, 0));
  EXPECT_TRUE(w.wm.waitForNewInformation());
  // Consumed: the next wait has nothing.
  EXPECT_FALSE(w.wm.waitForNewInformation());
}
