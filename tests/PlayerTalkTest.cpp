// Team messages: what an agent says, what a team-mate makes of it, and what heard positions do
// to the world model.

#include <gtest/gtest.h>
#include <sys/time.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ActHandler.h"
#include "Connection.h"
#include "Formations.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "support/AgentWorld.h"
#include "support/Fixtures.h"
#include "support/Scenario.h"
#include "support/UdpPeer.h"

namespace {

// A speaking agent: team-mate iNr of "Tarvilo" on the left, playing on, wired to a loopback peer,
// with the reader that a hearing agent passes its messages through.
struct TalkRig {
  ServerSettings ss;
  PlayerSettings ps;
  Formations fs{shippedFormations().c_str(), FT_433_OFFENSIVE, 0};  // registers at once
  WorldModel wm{&ss, &ps, &fs};
  UdpPeer server;
  Connection c{"127.0.0.1", server.port(), 4096};
  ActHandler act{&c, &wm, &ss};
  SenseHandler sh{&c, &wm, &ss, &ps};
  std::unique_ptr<Player> player;

  explicit TalkRig(int iNr = 3) {
    ss.setSimulatorStep(5);  // the pause around the init message
    player = std::make_unique<Player>(&act, &wm, &ss, &ps, &fs, "Tarvilo", 11.0, -1);
    feed("(init l " + std::to_string(iNr) + " play_on)");
  }
  ~TalkRig() {
    struct itimerval off {};
    setitimer(ITIMER_REAL, &off, nullptr);  // no alarm outlives the test
  }
  bool feed(const std::string &strMsg) {
    std::vector<char> buf(strMsg.begin(), strMsg.end());
    buf.push_back('\0');
    return sh.analyzeMessage(buf.data());
  }
  void at(int iCycle) { wm.setTimeLastSenseMessage(Time(iCycle, 0)); }
  void place(ObjectT o, VecPosition pos, int iSeen, VecPosition vel = VecPosition(0, 0),
             AngDeg angBody = 0) {
    wm.processSeeGlobalInfo(o, Time(iSeen, 0), pos, vel, angBody, 0);
  }
};

// What a team-mate hears: the text as the hear message closes it, describing cycle iCycle.
void hear(WorldModel &wm, const char *strText, int iCycle) {
  std::string str = std::string(strText) + "\")";
  wm.storePlayerMessage(7, str.c_str(), iCycle);
  wm.processPlayerMessage();
}

bool near(VecPosition a, VecPosition b, double dTol = 1e-9) {
  return a.getDistanceTo(b) <= dTol;
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// ------------------------------------------------------------------------------- ball message

TEST(PlayerTalkTest, BallMessagesRoundTrip) {
  struct Case {
    VecPosition pos, vel;
    int iDiff;           // 1: the ball as the agent's kick leaves it, one cycle on
    int iHeardLater;     // cycles between the described one and the hearer's decoding
    const char *strText;
    VecPosition posHeard, velHeard;
  };
  const Case cases[] = {
      {{10.4, -3.6}, {1.23, -0.5}, 0, 0, "ht58303922", {10, -4}, {1.2, -0.5}},
      // Field corners: x holds [-48, 51], y the whole width.
      {{-52.5, -34}, {0, 0}, 0, 0, "ht00002727", {-48, -34}, {0, 0}},
      {{52.5, 34}, {2.7, -2.7}, 0, 0, "ht99685400", {51, 34}, {2.7, -2.7}},
      // Beyond a side line y is cut like x, never wrapped into another number.
      {{3.2, -36.5}, {0, 0}, 0, 0, "ht51002727", {3, -34}, {0, 0}},
      {{0, 70}, {0, 0}, 0, 0, "ht48992727", {0, 65}, {0, 0}},
      // Velocities beyond what two digits hold, and values that are not known at all.
      {{0, 0}, {-3, 7.5}, 0, 0, "ht48340099", {0, 0}, {-2.7, 7.2}},
      {{-1000, -1000}, {-1000, -1000}, 0, 0, "ht00000000", {-48, -34}, {-2.7, -2.7}},
      {{NaN, NaN}, {NaN, NaN}, 0, 0, "ht00000000", {-48, -34}, {-2.7, -2.7}},
      // Described after a kick: the next cycle's letter.
      {{10.4, -3.6}, {1.23, -0.5}, 1, 0, "it58303922", {10, -4}, {1.2, -0.5}},
      // Decoded a cycle later: the ball has rolled on once.
      {{10.4, -3.6}, {1.23, -0.5}, 0, 1, "ht58303922", {11.2, -4.5}, {1.2 * 0.94, -0.5 * 0.94}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strText);
    TalkRig talker;
    talker.at(1237);
    // Offside line 20.7: the letter of 19.
    talker.place(OBJECT_OPPONENT_4, {20.7, 0}, 1237);
    char strMsg[WorldModel::MAX_COMM_MSG + 1];
    talker.player->makeBallInfo(c.pos, c.vel, c.iDiff, strMsg);
    EXPECT_STREQ(strMsg, c.strText);

    AgentWorld hearer;
    int iDescribed = 1237 + c.iDiff;
    hearer.wm.setTimeLastSenseMessage(Time(iDescribed + c.iHeardLater, 0));
    hear(hearer.wm, strMsg, iDescribed);
    EXPECT_TRUE(near(hearer.wm.getGlobalPosition(OBJECT_BALL), c.posHeard))
        << hearer.wm.getGlobalPosition(OBJECT_BALL);
    EXPECT_TRUE(near(hearer.wm.getGlobalVelocity(OBJECT_BALL), c.velHeard))
        << hearer.wm.getGlobalVelocity(OBJECT_BALL);
    EXPECT_NEAR(hearer.wm.getConfidence(OBJECT_BALL), 0.99 - c.iHeardLater / 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(hearer.wm.getCommOffsideX(), 19);
  }
}

// ---------------------------------------------------------------------------- attacker message

TEST(PlayerTalkTest, AttackerMessagesRoundTrip) {
  struct Case {
    ObjectT opp;
    VecPosition pos;
    const char *strText;
    VecPosition posHeard;  // (0, 0): nobody is reported
  };
  const Case cases[] = {
      // y * 10 in one to three characters, and four cut to three.
      {OBJECT_OPPONENT_9, {-41.5, 0}, "gai415 0", {-41.5, 0}},
      {OBJECT_OPPONENT_1, {-30.25, 0.55}, "gaa302 5", {-30.2, 0.5}},
      {OBJECT_OPPONENT_11, {-50, -0.5}, "gak500 -5", {-50, -0.5}},
      {OBJECT_OPPONENT_2, {-45, 5.5}, "gab450 55", {-45, 5.5}},
      {OBJECT_OPPONENT_2, {-45, -5.55}, "gab450 -55", {-45, -5.5}},
      {OBJECT_OPPONENT_3, {-40, 10}, "gac400 100", {-40, 10}},
      {OBJECT_OPPONENT_3, {-40, -10}, "gac400 -99", {-40, -9.9}},
      // Nobody worth reporting: too wide, too far from the goal.
      {OBJECT_OPPONENT_3, {-41.5, 10.5}, "ga", {0, 0}},
      {OBJECT_OPPONENT_3, {-21.5, 0}, "ga", {0, 0}},
      {OBJECT_ILLEGAL, {0, 0}, "ga", {0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strText);
    TalkRig talker(6);
    talker.at(1236);
    talker.place(OBJECT_BALL, {-35, 0}, 1236);
    if (c.opp != OBJECT_ILLEGAL) talker.place(c.opp, c.pos, 1236);
    char strMsg[WorldModel::MAX_COMM_MSG + 1];
    talker.player->sayOppAttackerStatus(strMsg);
    EXPECT_STREQ(strMsg, c.strText);

    AgentWorld hearer;
    hearer.wm.setTimeLastSenseMessage(Time(1237, 0));
    hear(hearer.wm, strMsg, 1236);
    EXPECT_DOUBLE_EQ(hearer.wm.getCommOffsideX(), 0);
    EXPECT_EQ(hearer.wm.getTimeCommOffsideX(), Time(1236, 0));
    bool bReported = c.posHeard.getMagnitude() > 0;
    for (int i = 0; i < 11; i++) {
      ObjectT o = SoccerTypes::getOpponentObjectFromIndex(i);
      if (!bReported || o != c.opp) {
        EXPECT_EQ(hearer.wm.getConfidence(o), 0) << i;
        continue;
      }
      EXPECT_TRUE(near(hearer.wm.getGlobalPosition(o), c.posHeard, 1e-9))
          << hearer.wm.getGlobalPosition(o);
      EXPECT_NEAR(hearer.wm.getConfidence(o), 0.99, 1e-9);
      EXPECT_TRUE(hearer.wm.isKnownPlayer(o));
    }
  }
}

TEST(PlayerTalkTest, EveryMessageFitsTheSayAndItsBuffer) {
  const double coords[] = {-1e9, -60, -52.5, -41.5, -34, -20.05, -10, -9.95, -0.04, 0,
                           0.05,  9.99, 10,   21.5,  34,  52.5,   60,  1e9,   NaN};
  const double speeds[] = {-1000, -3, -2.7, -0.05, 0, 1.23, 2.7, 3, 7.25, 1000, NaN};
  TalkRig talker(6);
  talker.at(99);
  talker.place(OBJECT_BALL, {-35, 0}, 99);
  PlainAgentWorld hearer;
  hearer.wm.setTimeLastSenseMessage(Time(100, 0));
  int iMessages = 0;
  // The text ends within the say's ten characters and nothing past its terminator is touched;
  // what a team-mate decodes from it is a number.
  auto check = [&](const char *strBuf) {
    iMessages++;
    ASSERT_LE(std::strlen(strBuf), static_cast<std::size_t>(WorldModel::MAX_COMM_MSG));
    for (std::size_t i = std::strlen(strBuf) + 1; i < 32; i++) ASSERT_EQ(strBuf[i], '#');
    hearer.wm.setTimeLastSeen(OBJECT_BALL, Time(-1, 0));
    hear(hearer.wm, strBuf, 99);
    VecPosition pos = hearer.wm.getGlobalPosition(OBJECT_BALL);
    EXPECT_TRUE(std::isfinite(pos.getX()) && std::isfinite(pos.getY()));
  };
  for (double x : coords) {
    for (double y : coords) {
      SCOPED_TRACE(testing::Message() << x << " " << y);
      for (double v : speeds) {
        char strBuf[32];
        std::memset(strBuf, '#', sizeof(strBuf));
        talker.player->makeBallInfo({x, y}, {v, -v}, 0, strBuf);
        EXPECT_EQ(std::strlen(strBuf), static_cast<std::size_t>(WorldModel::MAX_COMM_MSG));
        check(strBuf);
      }
      // The same point as the opponent nearest to our goal, and mirrored as the offside line.
      talker.place(OBJECT_OPPONENT_5, {x, y}, 99);
      talker.place(OBJECT_OPPONENT_6, {-x, y}, 99);
      char strBuf[32];
      std::memset(strBuf, '#', sizeof(strBuf));
      talker.player->sayOppAttackerStatus(strBuf);
      check(strBuf);
    }
  }
  EXPECT_GT(iMessages, 3000);
}

// ----------------------------------------------------------------------------------- hearing

TEST(PlayerTalkTest, OnlyFreshTeamMessagesChangeTheWorldModel) {
  struct Case {
    const char *strHear;
    bool bChanges;
  };
  const Case cases[] = {
      {"(hear 101 30 our 7 \"at58303922\")", true},  // said in cycle 100
      {"(hear 101 -30 our 11 \"jaa415 -5\")", true},  // said in cycle 99
      {"(hear 101 30 opp \"at58303922\")", false},
      {"(hear 101 -30 opp \"jaa415 -5\")", false},
      {"(hear 101 30 our 7 \"ht58303922\")", false},  // said in cycle 97: too old
      {"(hear 101 30 our 7 \"ct58303922\")", false},  // a letter ahead reads nine cycles old
      {"(hear 101 30 our 7 \"zt58303922\")", false},  // no cycle letter
      {"(hear 101 30 our 7 \"a?58303922\")", false},  // no offside letter
      // Cycles that cannot be placed next to the agent's own.
      {"(hear 109 30 our 7 \"jt58303922\")", false},
      {"(hear 5 30 our 7 \"ft58303922\")", false},
      {"(hear 1000000001 30 our 7 \"at58303922\")", false},
      {"(hear -1999999999 30 our 7 \"at58303922\")", false},
      {"(hear -2147483648 30 our 7 \"at58303922\")", false},
      {"(hear 101 our 7)", false},
      {"(hear 101 opp)", false},
      {"(hear 101 self \"at58303922\")", false},
      {"(hear 101 coach \"at58303922\")", false},
      {"(hear 101 online_coach_left \"at58303922\")", false},
  };
  // Everything a team message could change.
  auto state = [](WorldModel &wm) {
    std::ostringstream os;
    os << wm.getGlobalPosition(OBJECT_BALL) << wm.getTimeLastSeen(OBJECT_BALL)
       << wm.getTimeCommOffsideX() << wm.getCommOffsideX();
    for (int i = 0; i < 11; i++)
      for (ObjectT o : {SoccerTypes::getOpponentObjectFromIndex(i),
                        SoccerTypes::getTeammateObjectFromIndex(i)})
        os << wm.getGlobalPosition(o) << wm.getTimeLastSeen(o) << wm.isKnownPlayer(o);
    return os.str();
  };
  auto run = [&](const std::string &strHear, int iCycle) {
    TalkRig rig;
    rig.at(iCycle);
    rig.wm.updateAll();
    std::string strBefore = state(rig.wm);
    rig.feed(strHear);
    rig.wm.updateAll();
    return state(rig.wm) == strBefore;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strHear);
    EXPECT_EQ(run(c.strHear, 101), !c.bChanges);
  }
  // Every hear message of the real server passes, and none of them is a fresh team message.
  for (const std::string &line : fixtureLines("hear.txt")) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(run(line, std::atoi(line.c_str() + 6)));
  }
}

// A team-mate's word is taken where it is better than the agent's own belief, and dated by its
// confidence: 0.99 is one cycle back.
TEST(PlayerTalkTest, HeardPlayersEnterTheModelWhenBetter) {
  struct Case {
    const char *what;
    ObjectT objHeard;
    VecPosition posHeard;
    int iSeenAgo;         // of objHolds before the message; -1: never seen
    bool bAssumed;        // objHolds is only an assumed identity
    ObjectT objHolds;     // the record that should take it (or would)
    bool bChanges;
  };
  const VecPosition posOld(20, 10);
  const Case cases[] = {
      {"seen 3 cycles ago", OBJECT_TEAMMATE_5, {22, 11}, 3, false, OBJECT_TEAMMATE_5, true},
      {"seen this cycle", OBJECT_TEAMMATE_5, {22, 11}, 0, false, OBJECT_TEAMMATE_5, false},
      {"seen this cycle, assumed", OBJECT_TEAMMATE_5, {22, 11}, 0, true, OBJECT_TEAMMATE_5, true},
      {"never seen", OBJECT_OPPONENT_8, {-30, 4}, -1, false, OBJECT_OPPONENT_8, true},
      {"unnamed, near a believed one", OBJECT_OPPONENT_UNKNOWN, {24, 12}, 5, false,
       OBJECT_OPPONENT_4, true},
      {"unnamed, far from all", OBJECT_OPPONENT_UNKNOWN, {-12, 10}, 5, false, OBJECT_OPPONENT_1,
       true},
      {"unnamed team-mate where the agent stands", OBJECT_TEAMMATE_UNKNOWN, {1, 0}, 5, false,
       OBJECT_TEAMMATE_3, false},
      {"the agent itself", OBJECT_TEAMMATE_3, {30, 0}, 5, false, OBJECT_TEAMMATE_3, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    AgentWorld w;
    WorldModel &wm = w.wm;
    wm.setTimeLastSenseMessage(Time(50, 0));
    wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, Time(50, 0), VecPosition(0, 0), VecPosition(), 0,
                            0);
    if (c.objHolds != OBJECT_TEAMMATE_3 && c.objHolds != OBJECT_OPPONENT_1 && c.iSeenAgo >= 0) {
      wm.processSeeGlobalInfo(c.objHolds, Time(50 - c.iSeenAgo, 0), posOld, VecPosition(1, 1), 0,
                              0);
      wm.setIsKnownPlayer(c.objHolds, !c.bAssumed);
    }
    VecPosition posBefore = wm.getGlobalPosition(c.objHolds);
    Time timeBefore = wm.getTimeLastSeen(c.objHolds);
    EXPECT_EQ(wm.processPerfectHearInfo(c.objHeard, c.posHeard, 0.99, false), c.bChanges);
    if (!c.bChanges) {
      EXPECT_TRUE(near(wm.getGlobalPosition(c.objHolds), posBefore));
      EXPECT_EQ(wm.getTimeLastSeen(c.objHolds), timeBefore);
      continue;
    }
    EXPECT_TRUE(near(wm.getGlobalPosition(c.objHolds), c.posHeard));
    EXPECT_TRUE(near(wm.getGlobalVelocity(c.objHolds), VecPosition(0, 0)));
    EXPECT_EQ(wm.getTimeLastSeen(c.objHolds), Time(49, 0));
    EXPECT_NEAR(wm.getConfidence(c.objHolds), 0.99, 1e-9);
    EXPECT_NEAR(wm.getRelativeDistance(c.objHolds), c.posHeard.getMagnitude(), 1e-9);
    EXPECT_EQ(wm.getTimeLastHearMessage(), Time(50, 0));
    // Only a numbered player heard as such is known for sure; a free slot filled from an
    // unnamed one stays a guess.
    EXPECT_EQ(wm.isKnownPlayer(c.objHolds), c.objHeard != OBJECT_OPPONENT_UNKNOWN ||
                                                c.objHolds != OBJECT_OPPONENT_1);
  }
}

TEST(PlayerTalkTest, HeardBallEntersTheModelWhenBetterOrFaster) {
  struct Case {
    int iSeenAgo;
    VecPosition velHeard;
    double dConf;
    bool bChanges;
  };
  const Case cases[] = {
      {0, {1.2, 0}, 0.99, false},  // seen now, velocity within 0.3 of the belief
      {0, {1.5, 0}, 0.99, true},   // seen now, but the heard ball runs faster
      {5, {1.0, 0}, 0.97, true},   // the belief is older than the word
      {1, {1.0, 0}, 0.97, false},  // the belief is newer than the word
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.iSeenAgo << " " << c.velHeard);
    AgentWorld w;
    WorldModel &wm = w.wm;
    wm.setTimeLastSenseMessage(Time(50, 0));
    wm.processSeeGlobalInfo(OBJECT_TEAMMATE_3, Time(50, 0), VecPosition(0, 0), VecPosition(), 0,
                            0);
    wm.processSeeGlobalInfo(OBJECT_BALL, Time(50 - c.iSeenAgo, 0), VecPosition(10, 0),
                            VecPosition(1, 0), 0, 0);
    const VecPosition posHeard(12, 3);
    EXPECT_EQ(wm.processPerfectHearInfoBall(posHeard, c.velHeard, c.dConf), c.bChanges);
    VecPosition pos = wm.getGlobalPosition(OBJECT_BALL);
    if (c.bChanges) {
      EXPECT_TRUE(near(pos, posHeard));
      EXPECT_TRUE(near(wm.getGlobalVelocity(OBJECT_BALL), c.velHeard));
      EXPECT_NEAR(wm.getConfidence(OBJECT_BALL), c.dConf, 1e-9);
    } else {
      EXPECT_TRUE(near(pos, VecPosition(10, 0)));
    }
  }
}

// ----------------------------------------------------------------------------------- speaking

TEST(PlayerTalkTest, WhoSpeaks) {
  struct Case {
    const char *what;
    int iNr;
    int iCycle;
    VecPosition posBall;
    int iBallSeenAgo;
    bool bChangeInfo;         // the ball's distance and direction change came with the sighting
    VecPosition posTeammate;  // team-mate 5, (0, 0) for none
    SoccerCommand soc;
    int iHearDecay;
    bool bSpeaks;
  };
  const SoccerCommand none;
  const SoccerCommand kick(CMD_KICK, 100, 0);
  const Case cases[] = {
      {"ball seen 10 m away, moving", 3, 100, {10, 0}, 0, true, {0, 0}, none, 1, true},
      {"ball seen 10 m away, no motion known", 3, 100, {10, 0}, 0, false, {0, 0}, none, 1, false},
      {"ball seen 25 m away", 3, 100, {25, 0}, 0, true, {0, 0}, none, 1, false},
      {"ball seen 2 m away", 3, 100, {2, 0}, 0, false, {0, 0}, none, 1, true},
      {"a team-mate at the ball", 3, 100, {10, 0}, 0, true, {10.5, 0}, none, 1, false},
      {"the agent nearer than the team-mate", 3, 100, {2, 0}, 0, false, {4.5, 0}, none, 1, true},
      {"ball seen last cycle", 3, 100, {10, 0}, 1, true, {0, 0}, none, 1, false},
      {"kicking the ball away", 3, 100, {0.7, 0}, 1, false, {0, 0}, kick, 1, true},
      {"ball at the feet, no kick", 3, 100, {0.7, 0}, 1, false, {0, 0}, none, 1, false},
      {"too soon after the last message", 3, 100, {10, 0}, 0, true, {0, 0}, none, 200, false},
      {"before the match", 3, 0, {10, 0}, 0, true, {0, 0}, none, 1, false},
      // Player 6 near our goal speaks every third cycle about the attacker.
      {"player 6, ball near our goal", 6, 99, {-35, 0}, 1, false, {0, 0}, none, 1, true},
      {"player 6, not a third cycle", 6, 100, {-35, 0}, 1, false, {0, 0}, none, 1, false},
      {"player 6, ball believed too long", 6, 99, {-35, 0}, 5, false, {0, 0}, none, 1, false},
      {"player 7, ball near our goal", 7, 99, {-35, 0}, 1, false, {0, 0}, none, 1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TalkRig rig(c.iNr);
    rig.ss.setHearDecay(c.iHearDecay);
    rig.at(c.iCycle);
    ObjectT objAgent = SoccerTypes::getTeammateObjectFromIndex(c.iNr - 1);
    VecPosition posAgent = c.posBall.getX() < -30 ? VecPosition(-30, 0) : VecPosition(0, 0);
    rig.place(objAgent, posAgent, c.iCycle);
    rig.place(OBJECT_BALL, c.posBall, c.iCycle - c.iBallSeenAgo);
    if (c.bChangeInfo)
      static_cast<DynamicObject *>(rig.wm.getObjectPtrFromType(OBJECT_BALL))
          ->setTimeChangeInformation(Time(c.iCycle - c.iBallSeenAgo, 0));
    if (c.posTeammate.getMagnitude() > 0) rig.place(OBJECT_TEAMMATE_5, c.posTeammate, c.iCycle);
    rig.wm.updateRelativeFromGlobal();
    EXPECT_EQ(rig.player->shallISaySomething(c.soc), c.bSpeaks);
  }
}

// ------------------------------------------------------------------------- on the simulator

// Agent A sees the ball and speaks; agent B, turned away from it, learns where it is by ear.
TEST(PlayerTalkTest, TeamMateFacingAwayHearsWhereTheBallIs) {
  struct Case {
    const char *strName;
    VecPosition posBall, velBall;
  };
  const Case cases[] = {
      {"ball at rest", {10, 5}, {0, 0}},
      {"ball rolling across", {6, -6}, {0.6, 1.2}},
      {"ball rolling towards both", {14, 3}, {-1.2, -0.2}},
  };
  const int iLastCycle = 12;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    char strSetup[256];
    std::snprintf(strSetup, sizeof(strSetup),
                  "0 play_mode play_on\n0 ball %f %f %f %f\n0 player l 1 0 0 0 0 0 0\n"
                  "0 player l 2 -5 0 0 0 180 0\n",
                  c.posBall.getX(), c.posBall.getY(), c.velBall.getX(), c.velBall.getY());
    SimScenario sim(strSetup);
    ASSERT_TRUE(sim.ok());
    sim.addAgent(2);  // A: no skill, so its main loop decides whether to speak
    ScenarioAgent &b = sim.addAgent(3);
    struct Belief {
      int iCycle;
      VecPosition pos;
      double dConf;
    };
    std::vector<Belief> beliefs;  // B's ball, once a cycle
    b.setSkill([&beliefs](ScenarioAgent &a) {
      beliefs.push_back({a.wm->getCurrentCycle(), a.wm->getBallPos(),
                         a.wm->getConfidence(OBJECT_BALL)});
      return SoccerCommand();  // B stands, turned away
    });
    sim.run(iLastCycle);
    sim.finish();

    ASSERT_FALSE(beliefs.empty());
    int iSays = 0;
    const int iFirst = beliefs.front().iCycle;
    int iFirstClose = -1;
    for (const Belief &belief : beliefs) {
      if (belief.iCycle > iLastCycle) break;
      for (const LogCycle &cycle : sim.log()) {
        if (cycle.iCycle != belief.iCycle) continue;
        const LogPlayer *pB = cycle.player('l', 2);
        ASSERT_NE(pB, nullptr);
        EXPECT_NEAR(std::fabs(pB->dBody), 180, 1e-6);  // never turned to the ball
        double dErr = belief.pos.getDistanceTo(cycle.posBall);
        if (iFirstClose < 0 && belief.dConf > 0 && dErr <= 1.5) iFirstClose = belief.iCycle;
        // Once told, B keeps the ball within reach of the truth.
        if (iFirstClose >= 0) {
          EXPECT_LE(dErr, 1.5) << "cycle " << belief.iCycle;
        }
        break;
      }
    }
    for (const LogCycle &cycle : sim.log())
      if (const LogPlayer *pA = cycle.player('l', 1)) iSays += pA->count("say");
    EXPECT_GT(iSays, 0);
    ASSERT_GE(iFirstClose, 0) << "B never knew where the ball was";
    EXPECT_LE(iFirstClose - iFirst, 3);
  }
}
