// The decision object: the console commands, the main loop's sending rules and the whole agent
// process against a scripted server.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "ActHandler.h"
#include "Connection.h"
#include "Formations.h"
#include "Logger.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "TacticsSettings.h"
#include "WorldModel.h"
#include "support/Process.h"
#include "support/Scenario.h"
#include "support/UdpPeer.h"

namespace {

// A player wired to a loopback peer standing in for the server. The cycle is short so that the
// waits around messages outside the cycle stay short.
struct PlayerRig {
  ServerSettings ss;
  PlayerSettings ps;
  Formations fs{"", FT_433_OFFENSIVE, 0};  // first in the formation: registers at once
  WorldModel wm{&ss, &ps, &fs};
  UdpPeer server;
  Connection c{"127.0.0.1", server.port(), 4096};
  ActHandler act{&c, &wm, &ss};
  std::unique_ptr<Player> player;

  PlayerRig() {
    ss.setSimulatorStep(5);
    ps.setServerTimeOut(2);
    player = std::make_unique<Player>(&act, &wm, &ss, &ps, &fs, "Tarvilo", 11.0, -1);
    EXPECT_EQ(sent(), "(init Tarvilo (version 11.000000))");
    wm.setPlayerNumber(3);
    wm.setAgentObjectType(OBJECT_TEAMMATE_3);
    wm.setTimeLastSenseMessage(Time(10, 0));
  }
  // The text of the next datagram, without its NUL; "" when none comes in time.
  std::string sent(int iTimeoutMs = 2000) {
    std::string data;
    if (!server.receive(&data, iTimeoutMs)) return "";
    if (!data.empty() && data.back() == '\0') data.pop_back();
    return data;
  }
  // Runs one console line and returns what reached the server: the queued command as the sender
  // sends it, or the line itself when it went out at once.
  std::string run(const std::string &strLine) {
    std::vector<char> buf(strLine.begin(), strLine.end());
    buf.push_back('\0');
    EXPECT_TRUE(player->executeStringCommand(buf.data()));
    act.sendCommands();
    return sent(200);
  }
};

// A body sense of the given cycle with the given stamina (recovery stays 1).
std::string senseBody(int iCycle, int iStamina) {
  return "(sense_body " + std::to_string(iCycle) + " (view_mode high normal) (stamina " +
         std::to_string(iStamina) +
         " 1) (speed 0 0) (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) "
         "(catch 0) (move 0) (change_view 0) (arm (movable 0) (expires 0) (target 0 0) "
         "(count 0)) (focus (target none) (count 0)) (tackle (expires 0) (count 0)))";
}

// A synchronous cycle's commands and its answer share one datagram.
bool endsWithDone(const std::string &str) {
  const std::string strDone = "(done)";
  return str.size() >= strDone.size() &&
         str.compare(str.size() - strDone.size(), strDone.size(), strDone) == 0;
}

std::string firstLine(const std::string &strFile) {
  std::ifstream is(std::string(TARVILO_FIXTURES_DIR) + "/server-v11/" + strFile);
  std::string strLine;
  std::getline(is, strLine);
  return strLine;
}

std::string withoutNul(std::string data) {
  if (!data.empty() && data.back() == '\0') data.pop_back();
  return data;
}

}  // namespace

TEST(PlayerTest, ConsoleLinesReachTheServer) {
  struct Case {
    const char *strLine;
    const char *strSent;
  };
  const Case cases[] = {
      {"d 80", "(dash 80)"},
      {"dx 60\n", "(dash 60)"},  // every line that begins with d is a dash; the line end is dropped
      {"c -45", "(catch -45)"},
      {"k 50 -30", "(kick 50 -30)"},
      {"m -10 5 90", "(move -10 5)"},
      {"n 40", "(turn_neck 40)"},
      {"t -90.5", "(turn -90)"},
      {"v wide high", "(change_view wide high)"},
      {"v narrow low", "(change_view narrow low)"},
      {"s   hello", "(say \"hello\")"},
      {"x 10 5", "x 10 5"},  // letters outside the table go to the server as they are
      {"j 3 4\r\n", "j 3 4"},
      {"(move 1 2)", "(move 1 2)"},
      {"", ""},  // an empty line does nothing
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strLine);
    PlayerRig rig;
    EXPECT_EQ(rig.run(c.strLine), c.strSent);
    EXPECT_EQ(rig.sent(50), "");
  }
}

TEST(PlayerTest, DashRepeatsAsManyTimesAsAsked) {
  struct Case {
    const char *strLine;
    int iTimes;
  };
  const Case cases[] = {{"d 80", 1}, {"d 80 3", 3}, {"d 80 0", 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strLine);
    PlayerRig rig;
    std::string strLine = c.strLine;
    rig.player->executeStringCommand(strLine.data());
    EXPECT_EQ(rig.act.getPrimaryCommand().iTimes, c.iTimes);
    for (int i = 0; i < c.iTimes; i++) {
      rig.wm.setTimeLastSenseMessage(Time(11 + i, 0));
      EXPECT_TRUE(rig.act.sendCommands());
      EXPECT_EQ(rig.sent(), "(dash 80)");
    }
    EXPECT_TRUE(rig.act.isQueueEmpty());
  }
}

TEST(PlayerTest, LongSayIsCutToNineCharacters) {
  PlayerRig rig;
  testing::internal::CaptureStderr();
  EXPECT_EQ(rig.run("s abcdefghijkl"), "(say \"abcdefghi\")");
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(strErr.find("(Player::executeStringCommand) say message cut to 9 characters: "
                        "abcdefghijkl"),
            std::string::npos)
      << strErr;

  testing::internal::CaptureStderr();
  EXPECT_EQ(rig.run("s"), "");  // nothing to say: nothing is queued
  EXPECT_NE(testing::internal::GetCapturedStderr().find("say needs a message"), std::string::npos);
}

TEST(PlayerTest, KickToPointQueuesTheKickOfTheSkill) {
  PlayerRig rig;
  // The ball lies just in front of the agent, which stands at the centre facing the goal.
  const Time t(10, 0);
  rig.wm.getAgentObject().setGlobalPosition(VecPosition(0, 0), t);
  rig.wm.getAgentObject().setGlobalBodyAngle(0, t);
  auto *ball = static_cast<DynamicObject *>(rig.wm.getObjectPtrFromType(OBJECT_BALL));
  ball->setGlobalPosition(VecPosition(0.5, 0.2), t);
  ball->setGlobalVelocity(VecPosition(0, 0), t);
  ball->setRelativePosition(VecPosition(0.5, 0.2), t);

  SoccerCommand socSkill = rig.player->kickTo(VecPosition(10, 5), 1.2);
  ASSERT_EQ(socSkill.commandType, CMD_KICK);
  char strSkill[4096];
  ASSERT_TRUE(socSkill.getCommandString(strSkill, &rig.ss));
  EXPECT_EQ(rig.run("ka 10 5 1.2"), strSkill);
}

TEST(PlayerTest, QuitEndsTheConsole) {
  PlayerRig rig;
  std::istringstream is("t 30\nq\nt 60\n");
  testing::internal::CaptureStdout();
  rig.player->handleStdin(is);
  std::string strOut = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(rig.player->isContLoop());
  EXPECT_EQ(strOut, "after fgets: t 30\n\nafter fgets: q\n\n");
  EXPECT_EQ(rig.act.getPrimaryCommand().dAngle, 30);  // the line after "q" is never run
}

TEST(PlayerTest, EndOfInputEndsTheConsoleWithoutRunningALineAgain) {
  struct Case {
    std::string strInput;
    int iSends;  // datagrams that the input causes
  };
  const Case cases[] = {
      {"", 0},
      {"x 1", 1},      // the last line without a line end still counts, once
      {"x 1\n\n", 1},  // an empty last line runs nothing
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strInput);
    PlayerRig rig;
    std::istringstream is(c.strInput);
    testing::internal::CaptureStdout();
    rig.player->handleStdin(is);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(rig.player->isContLoop());
    for (int i = 0; i < c.iSends; i++) EXPECT_EQ(rig.sent(200), "x 1");
    EXPECT_EQ(rig.sent(50), "");
  }
}

TEST(PlayerTest, OverlongConsoleLineIsRefused) {
  PlayerRig rig;
  std::istringstream is("x" + std::string(Player::MAX_CONSOLE_LINE, '1') + "\nt 10\n");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  rig.player->handleStdin(is);
  testing::internal::GetCapturedStdout();
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(strErr.find("(Player::handleStdin) line longer than"), std::string::npos) << strErr;
  // The next line still runs; the long one sent nothing.
  EXPECT_TRUE(rig.act.sendCommands());
  EXPECT_EQ(rig.sent(), "(turn 10)");
}

TEST(PlayerTest, HelpAndSmallHelpers) {
  PlayerRig rig;
  std::ostringstream os;
  rig.player->showStringCommands(os);
  EXPECT_EQ(os.str(),
            "Basic commands:\n a(ctions)\n c(atch) direction\n cs(lientsettings\n"
            " d(ash) power [ times ]\n de(bug) nr_cycles\n g(oto) x y\n h(elp)\n"
            " i(ntercept) x y\n k(ick) power angle\n ka x y endspeed \n m(ove) x y\n"
            " n(eck) angle\n o(pponents in cone) width dist\n p(redict cycles to) x y\n"
            " q(uit)\n s(ay) message\n ss(erversettings)\n t(urn) angle\n"
            " ts [ key [ value ] ]   (tactics: all, one, or set one)\n"
            " v(iewmode) narrow | normal | wide low | high\n w(orldmodel)\n");
  testing::internal::CaptureStdout();
  std::string strHelp = "h";
  rig.player->executeStringCommand(strHelp.data());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), os.str());

  rig.wm.setTimeLastSenseMessage(Time(1032, 0));
  testing::internal::CaptureStdout();
  rig.player->escreverLog("passe");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "J3-1032: passe\n");

  EXPECT_EQ(rig.player->formacaoIdeal(), FT_433_OFFENSIVE);
  EXPECT_EQ(rig.player->tipodoOppnt(OBJECT_OPPONENT_1), 1);
  EXPECT_EQ(rig.player->tipodoOppnt(OBJECT_OPPONENT_11), 11);
}

// The console's ts shows the tactics and sets one by name, within its bounds; the behaviours
// read the value set. Nothing of it goes to the server.
TEST(PlayerTest, ConsoleSetsATacticsValueByName) {
  PlayerRig rig;
  struct Case {
    const char *strLine;
    const char *strOut;
    const char *strErr;
    double dGuardX;  // keeper_guard_x afterwards
  };
  const Case cases[] = {
      {"ts keeper_guard_x", "keeper_guard_x:-40.95\n", "", -40.95},
      {"ts keeper_guard_x -45.5", "keeper_guard_x:-45.5\n", "", -45.5},
      {"ts keeper_guard_x -60", "",
       "(Player::tacticsCommand) keeper_guard_x -60 is outside its bounds -51 to -35\n", -45.5},
      {"ts keeper_guard_x x", "",
       "(Player::tacticsCommand) keeper_guard_x needs a number, not 'x'\n", -45.5},
      {"ts no_such_key 1", "", "(Player::tacticsCommand) unknown tactics key 'no_such_key'\n",
       -45.5},
      {"ts no_such_key", "", "(Player::tacticsCommand) unknown tactics key 'no_such_key'\n",
       -45.5},
      {"ts   keeper_guard_x   -40\n", "keeper_guard_x:-40\n", "", -40},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strLine);
    std::string strLine = c.strLine;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    rig.player->executeStringCommand(strLine.data());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.strErr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.strOut);
    EXPECT_EQ(rig.player->getTactics()->keeper_guard_x(), c.dGuardX);
  }
  // ts alone shows every row, one a line, in the table's order.
  std::string strAll = "ts";
  testing::internal::CaptureStdout();
  rig.player->executeStringCommand(strAll.data());
  const std::string strOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::count(strOut.begin(), strOut.end(), '\n'), TacticsSettings::rowCount());
  EXPECT_EQ(strOut.substr(0, strOut.find('\n')), "keeper_guard_x:-40");
  EXPECT_EQ(rig.sent(50), "");
}

TEST(PlayerTest, ConsoleQueriesPrintTheirAnswers) {
  PlayerRig rig;
  const Time t(10, 0);
  rig.wm.getAgentObject().setGlobalPosition(VecPosition(0, 0), t);
  rig.wm.getAgentObject().setGlobalNeckAngle(0, t);
  struct Case {
    const char *strLine;
    const char *strOut;
  };
  // Opponents in the cone ahead, beside it, and beyond its end.
  const VecPosition posOpp[] = {{10, 1}, {10, 8}, {25, 0}};
  for (int i = 0; i < 3; i++) {
    PlayerObject *opp = static_cast<PlayerObject *>(
        rig.wm.getObjectPtrFromType(SoccerTypes::getOpponentObjectFromIndex(i)));
    opp->setGlobalPosition(posOpp[i], t);
    opp->setTimeLastSeen(t);
    opp->setIsKnownPlayer(true);
  }
  const Case cases[] = {
      {"o 0.5 20", "1 opponents\n"},
      {"o 1 20", "2 opponents\n"},
      {"p 0.5 0", "0 cycles\n"},  // within kicking distance already
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strLine);
    std::string strLine = c.strLine;
    testing::internal::CaptureStdout();
    rig.player->executeStringCommand(strLine.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.strOut);
  }
}

// The main loop in synchronous mode: after each think it sends the queue and answers "(done)";
// a queued dash that the stamina cannot afford goes out weaker, in its own direction.
TEST(PlayerTest, MainLoopSendsAfterThinkAndSparesLowStamina) {
  struct Case {
    double dPower;
    int iStamina;
    const char *strSent;
  };
  const Case cases[] = {
      {80, 1000, "(dash 30)"},    // below 0.3 * 4000 + 200: 30 times the recovery
      {-80, 1000, "(dash -30)"},  // a backward dash stays backward
      {20, 1000, "(dash 20)"},    // a weaker dash is never made stronger
      {80, 1400, "(dash 80)"},    // at the threshold the dash goes out as it is
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strSent);
    PlayerRig rig;
    rig.ss.setSynchMode(true);
    testing::internal::CaptureStdout();
    std::thread loop([&] { rig.player->mainLoop(); });

    rig.wm.setLastSenseMessage(senseBody(1, 8000).c_str());
    rig.wm.setTimeLastSenseMessage(Time(1, 0));
    rig.wm.processRecvThink(true);
    EXPECT_EQ(rig.sent(), "(clang (ver 8 8))");
    EXPECT_EQ(rig.sent(), "(done)");  // nothing queued: only the answer

    rig.act.putCommandInQueue(SoccerCommand(CMD_DASH, c.dPower));
    rig.wm.setLastSenseMessage(senseBody(2, c.iStamina).c_str());
    rig.wm.setTimeLastSenseMessage(Time(2, 0));
    rig.wm.processRecvThink(true);
    EXPECT_EQ(rig.sent(), std::string(c.strSent) + "(done)");

    // A think without news: the update fails, but the server still gets its answer.
    rig.wm.processRecvThink(true);
    EXPECT_EQ(rig.sent(), "(done)");

    std::string strQuit = "q";
    rig.player->executeStringCommand(strQuit.data());
    rig.wm.processRecvThink(true);
    loop.join();
    std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(strOut.find("Jogador Finalizado 3\n"), std::string::npos) << strOut;
  }
}

// Frozen play: whatever was queued, the agent only turns its body to the ball. A penalty of
// either side: only the penalty routine runs, and player 3, who waits, turns towards its place on
// the circle round the centre spot (110 degrees) instead of what was queued.
TEST(PlayerTest, FrozenPlayTurnsToTheBallAndPenaltyRunsNoRole) {
  struct Case {
    PlayModeT pm;
    const char *strSent;  // the start of what is sent
  };
  const Case cases[] = {
      {PM_FROZEN, "(turn "},
      {PM_PENALTY_TAKEN_LEFT, "(turn 110)"},
      {PM_PENALTY_READY_RIGHT, "(turn 110)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strSent);
    PlayerRig rig;
    rig.ss.setSynchMode(true);
    rig.wm.setSide(SIDE_LEFT);
    const Time t(1, 0);
    auto *ball = static_cast<DynamicObject *>(rig.wm.getObjectPtrFromType(OBJECT_BALL));
    ball->setGlobalPosition(VecPosition(0, 10), t);
    ball->setGlobalVelocity(VecPosition(0, 0), t);
    std::thread loop([&] { rig.player->mainLoop(); });

    rig.wm.setLastSenseMessage(senseBody(1, 8000).c_str());
    rig.wm.setTimeLastSenseMessage(t);
    rig.wm.processRecvThink(true);
    EXPECT_EQ(rig.sent(), "(clang (ver 8 8))");
    EXPECT_EQ(rig.sent(), "(done)");

    rig.wm.setPlayMode(c.pm);
    rig.act.putCommandInQueue(SoccerCommand(CMD_DASH, 70));
    rig.wm.setLastSenseMessage(senseBody(2, 8000).c_str());
    rig.wm.setTimeLastSenseMessage(Time(2, 0));
    rig.wm.processRecvThink(true);
    const std::string strSent = rig.sent();
    EXPECT_EQ(strSent.rfind(c.strSent, 0), 0u) << strSent;
    EXPECT_TRUE(endsWithDone(strSent)) << strSent;

    std::string strQuit = "q";
    rig.player->executeStringCommand(strQuit.data());
    rig.wm.processRecvThink(true);
    loop.join();
  }
}

// The drawing step of the main loop: every cycle, at each drawing level switched on, the players,
// the ball with its path and the support line, each line headed by its cycle.
TEST(PlayerTest, MainLoopDrawsAtTheDrawingLevelsSwitchedOn) {
  PlayerRig rig;
  rig.ss.setSynchMode(true);
  rig.wm.setSide(SIDE_LEFT);
  rig.wm.setPlayMode(PM_PLAY_ON);
  auto *ball = static_cast<DynamicObject *>(rig.wm.getObjectPtrFromType(OBJECT_BALL));
  ball->setGlobalPosition(VecPosition(4, 10), Time(1, 0));
  ball->setGlobalVelocity(VecPosition(0, 0), Time(1, 0));
  std::ostringstream draw;
  LogDraw.setOutputStream(draw);
  LogDraw.addLogLevel(37);
  std::thread loop([&] { rig.player->mainLoop(); });
  for (int iCycle = 1; iCycle <= 2; iCycle++) {
    rig.wm.setLastSenseMessage(senseBody(iCycle, 8000).c_str());
    rig.wm.setTimeLastSenseMessage(Time(iCycle, 0));
    rig.wm.processRecvThink(true);
    if (iCycle == 1) {
      EXPECT_EQ(rig.sent(), "(clang (ver 8 8))");
    }
    // Whatever the agent does in the cycle, it ends with its answer.
    std::string strSent;
    for (int i = 0; i < 5 && !endsWithDone(strSent); i++) strSent = rig.sent();
    EXPECT_TRUE(endsWithDone(strSent)) << strSent;
  }
  std::string strQuit = "q";
  rig.player->executeStringCommand(strQuit.data());
  rig.wm.processRecvThink(true);
  loop.join();
  LogDraw.setOutputStream(std::cout);

  std::istringstream is(draw.str());
  std::vector<std::string> ballLines;
  for (std::string s; std::getline(is, s);) {
    EXPECT_NE(s.find("_2D_ "), std::string::npos) << s;
    if (s.find("_2D_ CIRCLE col=ff0000 (4.00,-10.00,0.3) ; LINE") != std::string::npos)
      ballLines.push_back(s.substr(0, s.find("_2D_")));
  }
  // The last pass ends on the quit without a new cycle, so it draws cycle 2 once more.
  ASSERT_GE(ballLines.size(), 2u) << draw.str();
  EXPECT_EQ(ballLines[0], " 1: ");
  EXPECT_EQ(ballLines[1], " 2: ");
}

// ----------------------------------------------------------------- the agent process end to end

namespace {

// A hanging agent is ended after 30 seconds (exit status 124), so the test still ends.
std::string player(const std::string &strArgs) {
  return "timeout 30 " + std::string(TARVILO_PLAYER_BIN) + " -f " + TARVILO_SOURCE_DIR +
         "/data/formations.conf " + strArgs;
}

// The server's parameter message with some values replaced.
std::string serverParam(const std::vector<std::pair<std::string, std::string>> &values) {
  std::string strMsg = firstLine("server_param.txt");
  for (const auto &v : values) {
    const std::string strKey = "(" + v.first + " ";
    const std::size_t iStart = strMsg.find(strKey);
    if (iStart == std::string::npos) continue;
    const std::size_t iValue = iStart + strKey.size();
    strMsg.replace(iValue, strMsg.find(')', iValue) - iValue, v.second);
  }
  return strMsg;
}

// Answers the agent's registration the way the server does: from a port of its own for this
// client, then the parameter messages. Returns the agent's port, or 0.
int answerInit(UdpPeer &server, UdpPeer &client, const std::string &strServerParam,
               std::string *strInit) {
  std::string data;
  int iAgentPort = 0;
  if (!server.receive(&data, 10000, &iAgentPort)) return 0;
  *strInit = withoutNul(data);
  client.sendTo(iAgentPort, "(init l 3 before_kick_off)");
  client.sendTo(iAgentPort, strServerParam);
  client.sendTo(iAgentPort, firstLine("player_param.txt"));
  return iAgentPort;
}

std::string clientSettings(const std::string &strName) {
  const std::string strFile = testing::TempDir() + strName;
  std::ofstream(strFile) << "server_time_out : 1\n";
  return strFile;
}

}  // namespace

TEST(PlayerTest, AgentPlaysSynchronousCyclesAndEndsWhenTheServerFallsSilent) {
  UdpPeer server;
  UdpPeer client;  // the server's port for this one client
  ProcessResult r;
  std::thread agent([&] {
    r = runCommand(player("-n 1 -h 127.0.0.1 -p " + std::to_string(server.port()) + " -c " +
                          clientSettings("player_synch.conf")));
  });

  std::string strInit;
  int iAgentPort = answerInit(
      server, client, serverParam({{"synch_mode", "1"}, {"simulator_step", "20"}}), &strInit);
  EXPECT_EQ(strInit, "(init Tarvilo (version 11.000000) (goalie))");
  std::vector<std::string> received;
  if (iAgentPort != 0) {
    for (int iCycle = 1; iCycle <= 3; iCycle++) {
      client.sendTo(iAgentPort, senseBody(iCycle, 8000));
      client.sendTo(iAgentPort, firstLine("think.txt"));
      // Everything up to the answer of this cycle.
      std::string data;
      while (client.receive(&data, 5000)) {
        // The cycle's commands and its (done) may share one datagram.
        const std::string str = withoutNul(data);
        const std::string strDone = "(done)";
        const bool bDone = str.size() >= strDone.size() &&
                           str.compare(str.size() - strDone.size(), strDone.size(), strDone) == 0;
        if (!bDone) {
          received.push_back(str);
          continue;
        }
        if (str != strDone) received.push_back(str.substr(0, str.size() - strDone.size()));
        received.push_back(strDone);
        break;
      }
    }
  }
  // Then the server falls silent.
  agent.join();
  // The goalkeeper's own commands of a cycle (its move before kick-off) come before that cycle's
  // (done); only the answers are counted here.
  std::vector<std::string> answers;
  for (const std::string &str : received)
    if (str == "(done)" || str.rfind("(clang", 0) == 0) answers.push_back(str);
  const std::vector<std::string> expected = {"(clang (ver 8 8))", "(done)", "(done)", "(done)"};
  EXPECT_EQ(answers, expected);
  EXPECT_EQ(received.front(), "(clang (ver 8 8))");
  EXPECT_EQ(r.iStatus, 0) << r.strErr;
  EXPECT_EQ(r.strErr.find("runtime error"), std::string::npos) << r.strErr;
  EXPECT_NE(r.strOut.find("Jogador Finalizado 3\n"), std::string::npos) << r.strOut;
}

// What is typed in a console mode goes out as typed: the rules the agent keeps for its own
// decisions (no kick at a ball not surely in reach, here never seen) leave it alone.
TEST(PlayerTest, TypedCommandsReachTheServerInConsoleMode) {
  struct Case {
    const char *strLine;
    const char *strSent;
  };
  const Case cases[] = {
      {"d 80", "(dash 80)"},
      {"k 100 30", "(kick 100 30)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strLine);
    UdpPeer server;
    UdpPeer client;
    ProcessResult r;
    std::thread agent([&] {
      // The console stays open for two seconds, then its input ends.
      r = runCommand("sh -c \"(echo '" + std::string(c.strLine) + "'; sleep 2) | " +
                     player("-m 1 -n 1 -h 127.0.0.1 -p " + std::to_string(server.port())) + "\"");
    });

    std::string strInit;
    int iAgentPort = answerInit(server, client, firstLine("server_param.txt"), &strInit);
    std::string strSent;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int iCycle = 1; iAgentPort != 0 && std::chrono::steady_clock::now() < deadline;
         iCycle++) {
      // Each body sense arms the alarm that sends the cycle's commands.
      client.sendTo(iAgentPort, senseBody(iCycle, 8000));
      std::string data;
      if (client.receive(&data, 100) && withoutNul(data) != "(clang (ver 8 8))") {
        strSent = withoutNul(data);
        break;
      }
    }
    agent.join();
    EXPECT_EQ(strSent, c.strSent);
    EXPECT_EQ(r.iStatus, 0) << r.strErr;
    EXPECT_EQ(r.strErr.find("runtime error"), std::string::npos) << r.strErr;
    EXPECT_NE(r.strOut.find(std::string("after fgets: ") + c.strLine), std::string::npos)
        << r.strOut;
  }
}

TEST(PlayerTest, AgentThatHearsNothingAfterRegisteringStillSendsItsCoachLanguageAndEnds) {
  UdpPeer server;
  UdpPeer client;
  ProcessResult r;
  std::thread agent([&] {
    r = runCommand(player("-n 1 -h 127.0.0.1 -p " + std::to_string(server.port()) + " -c " +
                          clientSettings("player_silent.conf")));
  });
  std::string strInit;
  int iAgentPort = answerInit(server, client, firstLine("server_param.txt"), &strInit);
  std::string data;
  EXPECT_NE(iAgentPort, 0);
  EXPECT_TRUE(client.receive(&data, 10000));
  EXPECT_EQ(withoutNul(data), "(clang (ver 8 8))");
  agent.join();
  EXPECT_EQ(r.iStatus, 0) << r.strErr;
  EXPECT_EQ(r.strErr.find("runtime error"), std::string::npos) << r.strErr;
  // The last words: the farewell, then what the agent cost.
  const std::size_t iEnd = r.strOut.find("Jogador Finalizado 3\n(main) resources: cpu ");
  EXPECT_NE(iEnd, std::string::npos) << r.strOut;
  EXPECT_EQ(r.strOut.find('\n', r.strOut.find("(main) resources:")), r.strOut.size() - 1)
      << r.strOut;
}

// The console drives a skill on a live server: "g x y" runs the move skill every cycle until the
// agent stands within a metre of the point, and the agent stays there.
TEST(PlayerTest, ConsoleGotoBringsTheAgentToThePoint) {
  SimScenario sim("0 play_mode play_on\n0 ball 0 -30\n0 player l 1 -5 5 0 0 0 0\n", {}, 1500);
  ASSERT_TRUE(sim.ok());
  ScenarioProcess &agent = sim.addProcess({"-m", "1", "-n", "1"});
  agent.type("g 10 -10");
  const VecPosition posTo(10, -10);
  sim.run(50);
  const std::vector<LogCycle> &log = sim.finish();
  EXPECT_EQ(agent.status(), 0) << agent.err();
  EXPECT_EQ(agent.err().find("runtime error"), std::string::npos) << agent.err();
  ASSERT_GE(log.size(), 50u);
  // On its way within 30 cycles, at the point from then on.
  for (const LogCycle &c : log) {
    const LogPlayer *p = c.player('l', 1);
    ASSERT_NE(p, nullptr);
    if (c.iCycle >= 30 && c.iCycle <= 50) {
      EXPECT_LT(p->pos.getDistanceTo(posTo), 1.0) << c.iCycle;
    }
  }
}
