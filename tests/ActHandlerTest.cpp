#include "ActHandler.h"

#include <gtest/gtest.h>

#include "Connection.h"
#include "Formations.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "support/AgentRig.h"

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

namespace {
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
