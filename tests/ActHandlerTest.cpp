#include "ActHandler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Connection.h"
#include "Formations.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "support/AgentRig.h"
#include "support/Scenario.h"
#include "support/ScenarioSkills.h"

namespace {

// The sender of team-mate 3 in cycle 10.
struct SenderRig : AgentRig {
  SenderRig() {
    wm.setPlayerNumber(3);
    wm.setTimeLastSenseMessage(Time(10, 0));
  }
  // The text of the next datagram, without its NUL; "" when none comes.
  std::string sent() {
    std::string data;
    if (!server.receive(&data, 200)) return "";
    if (!data.empty() && data.back() == '\0') data.pop_back();
    return data;
  }
};

// The body sense of a cycle in which the server carried out no dash.
void senseWithoutDash(WorldModel &wm, int iCycle) {
  const std::string t = std::to_string(iCycle);
  wm.setLastSenseMessage(("(sense_body " + t +
                          " (view_mode high normal) (stamina 8000 1) (speed 0 0) (head_angle 0) "
                          "(kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) "
                          "(change_view 0) (arm (movable 0) (expires 0) (target 0 0) (count 0)) "
                          "(focus (target none) (count 0)) (tackle (expires 0) (count 0)))")
                             .c_str());
  wm.setTimeLastSenseMessage(Time(iCycle, 0));
  wm.updateAll();
}

}  // namespace

TEST(ActHandlerTest, QueueKeepsOneCommandPerKindAndTheLastPrimary) {
  struct Case {
    std::vector<SoccerCommand> queued;
    std::string message;
  };
  const Case cases[] = {
      {{SoccerCommand(CMD_DASH, 80), SoccerCommand(CMD_TURN, 30)}, "(turn 30)"},
      {{SoccerCommand(CMD_TURNNECK, 10), SoccerCommand(CMD_TURNNECK, 20)}, "(turn_neck 20)"},
      {{SoccerCommand(CMD_TURNNECK, 10), SoccerCommand(CMD_DASH, 80),
        SoccerCommand(CMD_CHANGEVIEW, VA_WIDE, VQ_HIGH)},
       "(dash 80)(turn_neck 10)(change_view wide high)"},
      {{SoccerCommand(CMD_SAY, "hi"), SoccerCommand(CMD_KICK, 50, 10)}, "(kick 50 10)(say \"hi\")"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    SenderRig rig;
    for (const SoccerCommand &soc : c.queued) EXPECT_TRUE(rig.act.putCommandInQueue(soc));
    EXPECT_TRUE(rig.act.sendCommands());
    EXPECT_EQ(rig.sent(), c.message);
    EXPECT_TRUE(rig.act.isQueueEmpty());
  }
}

TEST(ActHandlerTest, IllegalCommandsAreNotQueued) {
  SenderRig rig;
  EXPECT_FALSE(rig.act.putCommandInQueue(SoccerCommand()));
  EXPECT_TRUE(rig.act.isQueueEmpty());
  rig.act.putCommandInQueue(SoccerCommand(CMD_SENSEBODY));
  EXPECT_FALSE(rig.act.isQueueEmpty());
  rig.act.emptyQueue();
  EXPECT_TRUE(rig.act.isQueueEmpty());
}

TEST(ActHandlerTest, SendsOncePerCycle) {
  SenderRig rig;
  rig.act.putCommandInQueue(SoccerCommand(CMD_DASH, 100));
  EXPECT_TRUE(rig.act.sendCommands());
  EXPECT_EQ(rig.sent(), "(dash 100)");
  rig.act.putCommandInQueue(SoccerCommand(CMD_TURN, 10));
  EXPECT_FALSE(rig.act.sendCommands());  // same cycle: refused, queue kept
  EXPECT_EQ(rig.sent(), "");
  EXPECT_FALSE(rig.act.isQueueEmpty());
}

// The alarm went off before the decision was queued: the cycle's commands have not gone out,
// and the main loop learns that it must send them itself.
TEST(ActHandlerTest, AlarmBeforeTheDecisionLeavesTheSendToTheMainLoop) {
  SenderRig rig;
  EXPECT_FALSE(rig.act.isAlarmPast());
  EXPECT_FALSE(rig.act.sendCommandsOnAlarm());
  EXPECT_TRUE(rig.act.isAlarmPast());
  rig.act.putCommandInQueue(SoccerCommand(CMD_DASH, 100));
  EXPECT_TRUE(rig.act.sendCommands());
  EXPECT_EQ(rig.sent(), "(dash 100)");
  rig.wm.setTimeLastSenseMessage(Time(11, 0));
  EXPECT_FALSE(rig.act.isAlarmPast());
}

// A synchronous cycle ends with "(done)" whether or not commands go out: the server waits for it
// before it steps. In the one-datagram form it rides on the commands' datagram.
TEST(ActHandlerTest, TheEndOfASynchronousCycleGoesOutWithTheCommandsApartOrAlone) {
  // Before the end: nothing sent; this cycle's commands already out; or a turn sent in the cycle
  // before that the server's body sense does not count, so that this cycle's wait.
  enum Before { NOTHING, SENT, NOT_CARRIED_OUT };
  struct Case {
    const char *strName;
    bool bWith;  // "(done)" in the commands' datagram
    bool bQueue;  // a dash is queued
    Before before;
    bool bSends;  // what sendCommandsAndDone answers
    std::vector<std::string> datagrams;
  };
  const Case cases[] = {
      {"with the commands", true, true, NOTHING, true, {"(dash 100)(done)"}},
      {"apart", false, true, NOTHING, true, {"(dash 100)", "(done)"}},
      {"nothing queued, with", true, false, NOTHING, false, {"(done)"}},
      {"nothing queued, apart", false, false, NOTHING, false, {"(done)"}},
      {"already sent this cycle, with", true, true, SENT, false, {"(done)"}},
      {"already sent this cycle, apart", false, true, SENT, false, {"(done)"}},
      {"held back, with", true, true, NOT_CARRIED_OUT, false, {"(done)"}},
      {"held back, apart", false, true, NOT_CARRIED_OUT, false, {"(done)"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SenderRig rig;
    rig.act.setDoneWithCommands(c.bWith);
    if (c.before != NOTHING) {
      rig.act.putCommandInQueue(SoccerCommand(CMD_TURN, 10));
      ASSERT_TRUE(rig.act.sendCommands());
      ASSERT_EQ(rig.sent(), "(turn 10)");
      if (c.before == NOT_CARRIED_OUT) senseWithoutDash(rig.wm, 11);
    }
    if (c.bQueue) rig.act.putCommandInQueue(SoccerCommand(CMD_DASH, 100));
    EXPECT_EQ(rig.act.sendCommandsAndDone(), c.bSends);
    for (const std::string &strDatagram : c.datagrams) EXPECT_EQ(rig.sent(), strDatagram);
    EXPECT_EQ(rig.sent(), "");
    EXPECT_EQ(rig.act.isQueueEmpty(), c.bSends || !c.bQueue);  // what is held back waits
  }
}

TEST(ActHandlerTest, EmptyQueueSendsNothing) {
  SenderRig rig;
  EXPECT_FALSE(rig.act.sendCommands());
  EXPECT_EQ(rig.sent(), "");
}

TEST(ActHandlerTest, TeamMessageFollowsTheQueuedCommands) {
  SenderRig rig;
  rig.wm.setCommunicationString("jabc12");
  rig.act.putCommandInQueue(SoccerCommand(CMD_TURNNECK, -30));
  rig.act.putCommandInQueue(SoccerCommand(CMD_SAY, "x"));
  EXPECT_TRUE(rig.act.sendCommands());
  EXPECT_EQ(rig.sent(), "(turn_neck -30)(say \"x\")(say \"jabc12\")");
  EXPECT_STREQ(rig.wm.getCommunicationString(), "");
}

TEST(ActHandlerTest, PrimaryWithTimesGoesOutInSuccessiveCycles) {
  SenderRig rig;
  SoccerCommand dash(CMD_DASH, 60);
  dash.iTimes = 2;
  rig.act.putCommandInQueue(dash);
  EXPECT_TRUE(rig.act.sendCommands());
  EXPECT_EQ(rig.sent(), "(dash 60)");
  EXPECT_EQ(rig.act.getPrimaryCommand().commandType, CMD_DASH);
  rig.wm.setTimeLastSenseMessage(Time(11, 0));
  EXPECT_TRUE(rig.act.sendCommands());
  EXPECT_EQ(rig.sent(), "(dash 60)");
  EXPECT_TRUE(rig.act.isQueueEmpty());
}

TEST(ActHandlerTest, BadValuesAreDroppedAndTheRestIsSent) {
  SenderRig rig;
  rig.act.putCommandInQueue(SoccerCommand(CMD_TURN, 300));
  rig.act.putCommandInQueue(SoccerCommand(CMD_TURNNECK, 20));
  testing::internal::CaptureStderr();
  EXPECT_TRUE(rig.act.sendCommands());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rig.sent(), "(turn_neck 20)");
  EXPECT_NE(err.find("Acthandler::failed to create primary command string"), std::string::npos);
}

TEST(ActHandlerTest, MessagesOutsideTheCycleGoAsTheyAre) {
  SenderRig rig;
  rig.act.putCommandInQueue(SoccerCommand(CMD_DASH, 100));
  EXPECT_TRUE(rig.act.sendMessage("(init Tarvilo (version 11.000000))"));
  EXPECT_EQ(rig.sent(), "(init Tarvilo (version 11.000000))");
  EXPECT_TRUE(rig.act.isQueueEmpty());  // the cycle's queue is dropped
  EXPECT_TRUE(rig.act.sendMessageDirect("(done)"));
  EXPECT_EQ(rig.sent(), "(done)");
  EXPECT_FALSE(rig.act.sendCommandDirect(SoccerCommand()));
  EXPECT_TRUE(rig.act.sendCommandDirect(SoccerCommand(CMD_TURN, 45)));
  EXPECT_EQ(rig.sent(), "(turn 45)");
}

TEST(ActHandlerTest, WaitsUntilThePreviousMessageWasCarriedOutExceptForACatch) {
  SenderRig rig;
  rig.act.putCommandInQueue(SoccerCommand(CMD_DASH, 100));
  ASSERT_TRUE(rig.act.sendCommands());
  EXPECT_EQ(rig.sent(), "(dash 100)");
  senseWithoutDash(rig.wm, 11);  // the dash of cycle 10 did not happen
  ASSERT_FALSE(rig.wm.isQueuedActionPerformed());
  rig.act.putCommandInQueue(SoccerCommand(CMD_TURN, 20));
  EXPECT_FALSE(rig.act.sendCommands());
  EXPECT_EQ(rig.sent(), "");
  rig.act.putCommandInQueue(SoccerCommand(CMD_CATCH, 20));  // a catch cannot wait
  EXPECT_TRUE(rig.act.sendCommands());
  EXPECT_EQ(rig.sent(), "(catch 20)");
}

// The server leaves a kick, catch or move uncounted when the game does not let it act (ball out of
// reach, a move in play_on): only the commands it always counts tell that a message was lost.
TEST(ActHandlerTest, OnlyCommandsTheServerAlwaysCountsTellALostMessage) {
  struct Case {
    std::vector<SoccerCommand> sent;  // in cycle 10; nothing is counted in cycle 11
    bool bHeldBack;
  };
  const Case cases[] = {
      {{SoccerCommand(CMD_MOVE, -10, 5)}, false},
      {{SoccerCommand(CMD_KICK, 100, 0)}, false},
      {{SoccerCommand(CMD_CATCH, 30)}, false},
      {{SoccerCommand(CMD_KICK, 100, 0), SoccerCommand(CMD_TURNNECK, 20)}, true},
      {{SoccerCommand(CMD_MOVE, -10, 5), SoccerCommand(CMD_CHANGEVIEW, VA_WIDE, VQ_HIGH)}, true},
      {{SoccerCommand(CMD_TURN, 20)}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sent.front().commandType);
    SenderRig rig;
    for (const SoccerCommand &soc : c.sent) rig.act.putCommandInQueue(soc);
    ASSERT_TRUE(rig.act.sendCommands());
    senseWithoutDash(rig.wm, 11);
    rig.act.putCommandInQueue(SoccerCommand(CMD_DASH, 50));
    EXPECT_EQ(rig.act.sendCommands(), !c.bHeldBack) << rig.sent();
  }
}

// ========================================================= the two forms of a cycle's end, played

namespace {

// The two ways a synchronous cycle's commands and its "(done)" may leave an agent.
struct EndForm {
  const char *strName;
  bool bWith;
};
const EndForm EndForms[] = {{"(done) with the commands", true}, {"(done) apart", false}};

// One cycle as a spectator sees it: play mode, score, ball, every player's place, body and neck,
// and what it sent (its datagrams joined, the "(done)" taken out, so that both forms read alike).
std::string spectatorView(const LogCycle &c) {
  char str[256];
  std::snprintf(str, sizeof(str), "%d %s %d:%d ball %.2f %.2f %.3f %.3f", c.iCycle,
                c.strMode.c_str(), c.iScore[0], c.iScore[1], c.posBall.getX(), c.posBall.getY(),
                c.velBall.getX(), c.velBall.getY());
  std::string strView = str;
  for (const LogPlayer &p : c.players) {
    std::string strSent;
    for (const std::string &strDatagram : p.cmds) strSent += strDatagram;
    for (std::size_t i; (i = strSent.find("(done)")) != std::string::npos;) strSent.erase(i, 6);
    std::snprintf(str, sizeof(str), " | %c%d %.2f %.2f %.1f %.1f ", p.cSide, p.iUnum, p.pos.getX(),
                  p.pos.getY(), p.dBody, p.dNeck);
    strView += str + strSent;
  }
  return strView;
}

// The cycles up to the first one for which stop holds (or all of them up to iLastCycle).
std::vector<std::string> playedUntil(const std::vector<LogCycle> &log, int iLastCycle,
                                     const std::function<bool(const LogCycle &)> &stop) {
  std::vector<std::string> views;
  for (const LogCycle &c : log) {
    if (c.iCycle > iLastCycle) break;
    views.push_back(spectatorView(c));
    if (stop && stop(c)) break;
  }
  return views;
}

// "" when both forms played the same cycles, otherwise the first cycle in which they differ.
std::string firstDifference(const std::vector<std::string> &a, const std::vector<std::string> &b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); i++) {
    const std::string strA = i < a.size() ? a[i] : "(no such cycle)";
    const std::string strB = i < b.size() ? b[i] : "(no such cycle)";
    if (strA != strB) return "with: " + strA + "\napart: " + strB;
  }
  return "";
}

// The kick-off taker of the largest reach, standing where its pass has to go by it.
SoccerCommand takeTheKickOff(ScenarioAgent &a) {
  if (a.wm->isSetPieceTaken()) return SoccerCommand(CMD_ILLEGAL);
  return a.wm->isBallKickable() ? a.player->directPass(VecPosition(-7, 0), PASS_NORMAL)
                                : a.player->intercept(false);
}

}  // namespace

// The commands and the "(done)" of a synchronous cycle in one datagram or in two: the server
// steps as soon as it has the "(done)", so an agent that took note of its own commands only
// after that could take in the next cycle first and mistake its own kick for somebody else's
// touch. Both forms must play the same, cycle by cycle, and play right: the kick-off taker
// touches the ball once.
TEST(ActHandlerTest, KickOffTakerTouchesTheBallOnceInBothFormsOfTheCycleEnd) {
  const int iLastCycle = 60;
  std::vector<std::string> views[2];
  for (int f = 0; f < 2; f++) {
    SCOPED_TRACE(EndForms[f].strName);
    SimScenario sim("0 play_mode kick_off_l\n0 ball 0 0\n0 player l 1 -0.6 0 0 0 0\n",
                    {"--no-hetero", "--param", "kickable_margin=0.8"});
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &taker = sim.addAgent(9);
    taker.act->setDoneWithCommands(EndForms[f].bWith);
    taker.setSkill(takeTheKickOff);
    sim.run(iLastCycle);
    const std::vector<LogCycle> &log = sim.finish();
    int iKicks = 0;
    for (const LogCycle &c : log) {
      EXPECT_EQ(c.strMode.rfind("free_kick_fault", 0), std::string::npos) << c.iCycle;
      if (c.player('l', 1) != nullptr && c.player('l', 1)->count("kick") > 0) iKicks++;
    }
    EXPECT_EQ(iKicks, 1) << "the taker kicked " << iKicks << " times";
    views[f] = playedUntil(log, iLastCycle, {});
    EXPECT_GE(views[f].size(), static_cast<std::size_t>(iLastCycle));
  }
  EXPECT_EQ(firstDifference(views[0], views[1]), "") << "the two forms played differently";
}

// The goalkeeper (his role behaviour) near his goal, with a team-mate and an opponent run by
// skills: in both forms of the cycle's end he plays the ball within the rules, and the play is
// the same cycle by cycle.
TEST(ActHandlerTest, KeeperPlaysWithinTheRulesInBothFormsOfTheCycleEnd) {
  struct Case {
    const char *strName;
    const char *strSetup;  // l 1 the keeper, l 2 a team-mate, r 1 an opponent
    bool bMatePasses;      // the team-mate passes back to the keeper from cycle 10 on
    bool bOpponentShoots;
    int iLastCycle;
    bool bMustCatch, bMayCatch;
  };
  const Case cases[] = {
      {"slow ball between him and the goal line",
       "0 ball -44 2 -0.7 -0.1\n0 player l 1 -41.5 4 0 0 -135\n0 player l 2 -46 0 0 0 90\n"
       "0 player r 1 -20 20 0 0 180\n",
       false, false, 45, false, true},
      {"back pass in play",
       "0 ball -28.6 5.9\n0 player l 1 -44 2 0 0 0\n0 player l 2 -28 6 0 0 180\n"
       "0 player r 1 -20 20 0 0 180\n",
       true, false, 60, false, false},
      {"back pass played on by an opponent",
       "0 ball -28.6 5.9\n0 player l 1 -44 2 0 0 0\n0 player l 2 -28 6 0 0 180\n"
       "0 player r 1 -36 4.4 0 0 0\n",
       true, true, 60, true, true},
      {"shot from outside the area",
       "0 ball -30 3 -2.4 -0.2\n0 player l 1 -48 1 0 0 0\n0 player l 2 -30 -15 0 0 0\n"
       "0 player r 1 -28 3 0 0 180\n",
       false, false, 30, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    std::vector<std::string> views[2];
    for (int f = 0; f < 2; f++) {
      SCOPED_TRACE(EndForms[f].strName);
      SimScenario sim(std::string("0 play_mode play_on\n") + c.strSetup);
      ASSERT_TRUE(sim.ok());
      std::vector<ScenarioAgent *> agents = {&sim.addAgent(1), &sim.addAgent(4),
                                             &sim.addAgent(9, "Rival")};
      for (ScenarioAgent *a : agents) a->act->setDoneWithCommands(EndForms[f].bWith);
      if (c.bMatePasses)
        agents[1]->setSkill(passBackToTheKeeper, 10);
      else
        agents[1]->setSkill(standStill);
      agents[2]->setSkill(c.bOpponentShoots ? shootAtTheirGoal : standStill);
      // The play ends with the keeper's catch (the referee's free kick, or a fault).
      auto caught = [](const LogCycle &cyc) { return isKeeperCatch(cyc.strMode); };
      sim.run(c.iLastCycle, caught);
      const std::vector<LogCycle> &log = sim.finish();
      ASSERT_FALSE(log.empty());
      int iGoalsAgainst = 0, iCatches = 0;
      bool bCaught = false, bKicked = false, bFault = false;
      for (std::size_t i = 0; i < log.size(); i++) {
        const LogCycle &cyc = log[i];
        iGoalsAgainst = std::max(iGoalsAgainst, cyc.iScore[1]);
        bFault = bFault || cyc.strMode == "back_pass_l" || cyc.strMode == "catch_fault_l";
        const LogPlayer *keeper = cyc.player('l', 1);
        if (keeper == nullptr || i + 1 >= log.size() || cyc.strMode != "play_on") continue;
        if (keeper->count("catch") > 0) iCatches++;
        bCaught = bCaught || isKeeperCatch(log[i + 1].strMode);
        // A kick that moved the ball more than its own slowing down would.
        bKicked = bKicked || (keeper->count("kick") > 0 &&
                              (log[i + 1].velBall - cyc.velBall * 0.94).getMagnitude() > 0.3);
      }
      EXPECT_EQ(iGoalsAgainst, 0);
      EXPECT_FALSE(bFault) << "a back pass or a catch outside the area";
      EXPECT_TRUE(bCaught || bKicked) << "the keeper never played the ball";
      if (c.bMustCatch) {
        EXPECT_TRUE(bCaught);
      }
      if (!c.bMayCatch) {
        EXPECT_EQ(iCatches, 0);
      }
      views[f] = playedUntil(log, c.iLastCycle, caught);
    }
    EXPECT_EQ(firstDifference(views[0], views[1]), "") << "the two forms played differently";
  }
}
