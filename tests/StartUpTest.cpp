// The player process as a user starts it: command line, option list, info output, handshake.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "support/Process.h"
#include "support/Scenario.h"
#include "support/UdpPeer.h"

namespace {

const std::string strFormations = std::string(TARVILO_SOURCE_DIR) + "/data/formations.conf";

// The player as the tests start it: with the shipped formations, from any working folder.
std::string player(const std::string &strArgs) {
  return std::string(TARVILO_PLAYER_BIN) + " -f " + strFormations + " " + strArgs;
}

const char *const strOptionList =
    "Command options:\n"
    " a file                - write drawing log info to \n"
    " c(lientconf) file     - use file as client conf file\n"
    " d(rawloglevel) int[..int] - level(s) of drawing debug info\n"
    " e(nd) with/apart      - synchronous cycle: (done) with its commands, in one\n"
    "                         datagram (default), or apart after them\n"
    " f(ormations) file     - file with formation info\n"
    " he(lp)                - print this information\n"
    " h(ost) hostname       - host to connect with\n"
    " i(nfo) 0/1            - print variables used to start\n"
    " l(oglevel) int[..int] - level of debug info\n"
    " m(ode) int            - which mode to start up with\n"
    " n(umber) int          - player number in formation\n"
    " o(utput) file         - write log info to (screen is default)\n"
    " p(ort)                - port number to connect with\n"
    " r(econnect) int       - reconnect as player nr\n"
    " s(erverconf) file     - use file as server conf file\n"
    " t(eamname) name       - name of your team\n"
    " T(actics) file        - use file as tactics file\n";

}  // namespace

TEST(StartUpTest, HelpOptionsPrintTheOptionListWhenTheyHaveAPartner) {
  for (const char *strArgs : {"-help x", "-he x", "-? x", "-?? x"}) {
    SCOPED_TRACE(strArgs);
    ProcessResult r = runCommand(player(strArgs));
    EXPECT_EQ(r.iStatus, 0);
    EXPECT_EQ(r.strOut, strOptionList);
  }
}

TEST(StartUpTest, LastOptionWithoutValue) {
  struct Case {
    const char *strArgs;
    const char *strOut;
  };
  const Case cases[] = {
      {"-x", "Need argument for option: -x\n"},
      {"-help", "Need argument for option: -help\n"},
      {"-?", "Need argument for option: -?\n"},
      {"-i 1 -m 9 -n 1 -p 1 -x", "Need argument for option: -x\n"},  // nothing else happens
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strArgs);
    ProcessResult r = runCommand(player(c.strArgs));
    EXPECT_EQ(r.iStatus, 0);
    EXPECT_EQ(r.strOut, c.strOut);
  }
}

// Runs the player with the info output on, in a mode that ends right after start-up, against a
// local port nobody reads; returns what it printed.
TEST(StartUpTest, CommandLineEffectsShowInTheInfoOutput) {
  UdpPeer sink;
  const std::string strEnd = " -m 9 -n 1 -p " + std::to_string(sink.port()) + " -i 1";
  struct Case {
    std::string strArgs;
    std::string strOut;  // must appear in standard output
    std::string strErr;  // must appear on the error stream ("" for none expected)
  };
  const std::string strLong(70, 'T');
  const Case cases[] = {
      {"",
       "team         : Tarvilo\nport         : " + std::to_string(sink.port()) +
           "\nhost         : localhost\nversion      : 11\nmode         : 9\n"
           "playernr     : 1\nreconnect    : -1\n0 \n0 \n",
       ""},
      {"-l 1..5 -d 100-110", "0 1 2 3 4 5 \n0 100 101 102 103 104 105 106 107 108 109 110 \n", ""},
      {"-l 1-3", "\n0 1 2 3 \n0 \n", ""},
      {"-l 3,7,100-102", "\n0 3 7 100 101 102 \n0 \n", ""},
      {"-l '2 5'", "\n0 2 5 \n0 \n", ""},
      {"-l 0", "\n0 \n0 \n", ""},       // a 0 ends the list at once
      {"-l 4..0", "\n0 4 \n0 \n", ""},  // an upper bound of 0 means the single level
      {"-t Rival -v 9.5 -r 4", "team         : Rival\n", ""},
      {"-t Rival -v 9.5 -r 4", "version      : 9.5\n", ""},
      {"-t Rival -v 9.5 -r 4", "reconnect    : 4\n", ""},
      {"-hx 127.0.0.1", "host         : 127.0.0.1\n", ""},  // only the second letter counts
      {"-teamname " + strLong, "team         : Tarvilo\n", "longer than 63 characters"},
      {"-z 1", "team         : Tarvilo\n", "(main) Unknown command option: -z"},
      {"foo bar - x", "team         : Tarvilo\n", ""},  // pairs that are no option are skipped
      {"-m x7", "mode         : 9\n", ""},              // later options win
      {"-goalie", "team         : Tarvilo\n", ""},      // the goalkeeper flag needs no value
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strArgs);
    // -goalie must be the very last argument to be accepted without a value.
    const std::string strArgs = c.strArgs == "-goalie" ? strEnd + " -goalie" : c.strArgs + strEnd;
    ProcessResult r = runCommand(player(strArgs));
    EXPECT_EQ(r.iStatus, 0);
    EXPECT_NE(r.strOut.find(c.strOut), std::string::npos) << r.strOut;
    if (!c.strErr.empty()) {
      EXPECT_NE(r.strErr.find(c.strErr), std::string::npos) << r.strErr;
    }
  }
}

// A number out of range used to hang the agent (-n 0 waits forever for its turn) or let it
// register as a player the formation does not have: it is refused at once.
TEST(StartUpTest, NumbersOutsideTheirRangeAreRefusedAtOnce) {
  UdpPeer sink;
  const std::string strPort = std::to_string(sink.port());
  struct Case {
    std::string strArgs;
    int iStatus;
    const char *strErr;  // must appear on the error stream ("" for nothing in particular)
  };
  const Case cases[] = {
      {"-n 0", 2, "(main) the player number (option -n) must be a whole number from 1 to 11, not '0'"},
      {"-n 1", 0, ""},
      {"-n 11", 0, ""},
      {"-n 12", 2, "from 1 to 11, not '12'"},
      {"-n x3", 2, "not 'x3'"},
      {"-n 3x", 2, "not '3x'"},
      {"-n ''", 2, "not ''"},
      {"-r 0", 2, "(main) the reconnect number (option -r) must be"},
      {"-r 11", 0, ""},
      {"-r 12", 2, "not '12'"},
      {"-p 0 -n 1", 2, "(main) the server port (option -p) must be a whole number from 1 to 65535"},
      {"-p 65536 -n 1", 2, "not '65536'"},
      {"-p 99999999999999999999 -n 1", 2, "not '99999999999999999999'"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strArgs);
    // A valid port last, unless the case is about the port.
    const std::string strPortArg = c.strArgs.rfind("-p", 0) == 0 ? "" : " -p " + strPort;
    ProcessResult r = runCommand("timeout 20 " + player(c.strArgs + " -m 9" + strPortArg));
    EXPECT_EQ(r.iStatus, c.iStatus) << r.strErr;
    EXPECT_NE(r.strErr.find(c.strErr), std::string::npos) << r.strErr;
  }
  ProcessResult r = runCommand(player("-m 9 -i 1 -p 65535 -n 1"));
  EXPECT_NE(r.strOut.find("port         : 65535\n"), std::string::npos) << r.strOut;
}

// Without its formations the agent would play all match without a role.
TEST(StartUpTest, UnreadableFormationsFileStopsTheStart) {
  const std::string strBin = TARVILO_PLAYER_BIN;
  const std::string strFolder = testing::TempDir();
  for (const std::string &strArgs : {std::string("-f /nonexistent/formations.conf"),
                                     "-f " + strFolder, std::string("")}) {
    SCOPED_TRACE(strArgs);
    // Without -f the agent looks in its working folder, which has no formations.conf here.
    ProcessResult r = runCommand("cd " + strFolder + " && timeout 20 " + strBin + " " + strArgs +
                                 " -m 9 -n 1 -p 1");
    EXPECT_EQ(r.iStatus, 2) << r.strErr;
    EXPECT_NE(r.strErr.find("(main) cannot read the formations file '"), std::string::npos)
        << r.strErr;
    EXPECT_NE(r.strErr.find("name it with -f FILE, or start the player in the data/ folder"),
              std::string::npos)
        << r.strErr;
  }
}

// A silent server used to end in "Jogador Finalizado 0" and status 0, a failure reported as
// success.
TEST(StartUpTest, NoServerAnsweringIsReportedAsAFailure) {
  UdpPeer silent;
  const std::string strClient = testing::TempDir() + "startup_timeout.conf";
  std::ofstream(strClient) << "server_time_out : 1\n";
  ProcessResult r = runCommand("timeout 20 " + player("-n 1 -c " + strClient + " -h 127.0.0.1 -p " +
                                                      std::to_string(silent.port())));
  EXPECT_EQ(r.iStatus, 1) << r.strErr;
  EXPECT_NE(r.strErr.find("(main) no server answered at 127.0.0.1:" +
                          std::to_string(silent.port()) + " within 1 seconds"),
            std::string::npos)
      << r.strErr;
}

TEST(StartUpTest, RegistersWithTheServerAfterItsTurnInTheFormation) {
  struct Case {
    std::string strArgs;
    std::string strMessage;
    double dMinSeconds;  // 500 ms per place before it in the formation
  };
  const Case cases[] = {
      {"-n 3", "(init Tarvilo (version 11.000000))", 1.0},
      {"-n 1 -t Rival -v 9", "(init Rival (version 9.000000) (goalie))", 0.0},
      {"-n 1 -r 5", "(reconnect Tarvilo 5)", 0.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strArgs);
    UdpPeer server;
    auto start = std::chrono::steady_clock::now();
    std::thread t([&] {
      runCommand(player(c.strArgs + " -m 9 -h 127.0.0.1 -p " + std::to_string(server.port())));
    });
    std::string data;
    bool bReceived = server.receive(&data, 10000);
    double dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.join();
    ASSERT_TRUE(bReceived);
    EXPECT_EQ(data, c.strMessage + std::string(1, '\0'));
    EXPECT_GE(dSeconds, c.dMinSeconds);
  }
}

TEST(StartUpTest, LogLinesGoToTheOutputFile) {
  UdpPeer sink;
  ProcessResult r = runCommand(
      player("-l 1 -o log.txt -m 9 -n 1 -p " + std::to_string(sink.port())) + " && cat log.txt");
  EXPECT_EQ(r.iStatus, 0);
  EXPECT_NE(r.strOut.find("(Connection:connection) Socket connection made with localhost:"),
            std::string::npos)
      << r.strOut;
}

TEST(StartUpTest, ConsoleModeRunsUntilQuit) {
  UdpPeer sink;
  const std::string strArgs = "-l 1 -m 3 -n 1 -p " + std::to_string(sink.port());
  for (const char *strInput : {"q\n", "", "d 80\nq\n"}) {
    SCOPED_TRACE(strInput);
    ProcessResult r = runCommand(player(strArgs), strInput);
    EXPECT_EQ(r.iStatus, 0);
    EXPECT_NE(r.strOut.find("Starting to listen for user input"), std::string::npos) << r.strOut;
  }
  // The process stays up while the console is open, and ends when "q" arrives: the time taken
  // by the player alone, measured inside the pipeline, spans the pause before the "q".
  ProcessResult r = runCommand("sh -c '(sleep 1; echo q) | (s=$(date +%s%N); " + player(strArgs) +
                               " >/dev/null; echo $(( ($(date +%s%N) - s) / 1000000 )))'");
  EXPECT_EQ(r.iStatus, 0);
  EXPECT_GE(std::atoi(r.strOut.c_str()), 900) << r.strOut;
}

// The settings and formations files named on the command line shape the registration: the
// formation (and so the goalkeeper role) comes from the formations file and the client settings,
// the waits around the message from the server settings' cycle length.
TEST(StartUpTest, SettingsAndFormationsFilesReachTheRegistration) {
  const std::string strData = std::string(TARVILO_SOURCE_DIR) + "/data";
  const std::string strClient = testing::TempDir() + "startup_client.conf";
  const std::string strServer = testing::TempDir() + "startup_server.conf";
  std::ofstream(strClient) << "# no formation in slot 0\ninitial_formation : 0\n";
  std::ofstream(strServer) << "simulator_step : 700\nport : 7000\n";
  const std::string strNoFormation = testing::TempDir() + "startup_noformation.conf";
  std::ofstream(strNoFormation) << "initial_formation : 9\n";
  struct Case {
    std::string strCommand;  // before the server options
    std::string strMessage;
    double dMinSeconds;
    std::string strErr = "";  // must appear on the error stream
  };
  const Case cases[] = {
      {player("-n 1 -f " + strData + "/formations.conf"),
       "(init Tarvilo (version 11.000000) (goalie))", 0.0},
      {"cd " + strData + " && " + player("-n 1"), "(init Tarvilo (version 11.000000) (goalie))",
       0.0},  // formations.conf of the working folder
      {player("-n 2 -f " + strData + "/formations.conf"), "(init Tarvilo (version 11.000000))",
       0.5},
      {player("-n 1 -c " + strClient + " -f " + strData + "/formations.conf"),
       "(init Tarvilo (version 11.000000))", 0.0},  // initial_formation 0 has no goalkeeper
      // A cycle of 700 ms: the agent waits one before it sends; the file's port is not used.
      {player("-n 1 -s " + strServer), "(init Tarvilo (version 11.000000) (goalie))", 0.7},
      // A number that names no formation falls back to the 4-3-3, where player 1 keeps goal.
      {player("-n 1 -c " + strNoFormation + " -f " + strData + "/formations.conf"),
       "(init Tarvilo (version 11.000000) (goalie))", 0.0,
       "(main) initial_formation 9 is no formation (0 to 6); 2 is used"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strCommand);
    UdpPeer server;
    auto start = std::chrono::steady_clock::now();
    ProcessResult r;
    std::thread t([&] {
      r = runCommand(c.strCommand + " -m 9 -h 127.0.0.1 -p " + std::to_string(server.port()));
    });
    std::string data;
    bool bReceived = server.receive(&data, 10000);
    double dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.join();
    ASSERT_TRUE(bReceived) << r.strErr;
    EXPECT_EQ(data, c.strMessage + std::string(1, '\0'));
    EXPECT_GE(dSeconds, c.dMinSeconds);
    EXPECT_EQ(r.strErr.find("Error in reading"), std::string::npos) << r.strErr;
    EXPECT_NE(r.strErr.find(c.strErr), std::string::npos) << r.strErr;
  }
}

TEST(StartUpTest, UnreadableSettingsFilesAreReportedAndStartUpGoesOn) {
  UdpPeer sink;
  const std::string strBad = testing::TempDir() + "startup_bad.conf";
  std::ofstream(strBad) << "no_such_setting : 1\n";
  ProcessResult r = runCommand(player("-s " + strBad + " -c /nonexistent.conf -m 9 -n 1 -i 1 -p " +
                                      std::to_string(sink.port())));
  EXPECT_EQ(r.iStatus, 0);
  EXPECT_NE(r.strErr.find("linenr 1,  error in 'no_such_setting   1'"), std::string::npos);
  EXPECT_NE(r.strErr.find("Error in reading server file: " + strBad), std::string::npos);
  EXPECT_NE(r.strErr.find("Error in reading client file: /nonexistent.conf"), std::string::npos);
  EXPECT_NE(r.strOut.find("playernr     : 1\n"), std::string::npos);
}

// Garbage in any file the agent reads at start-up is reported with the file (and the line, where
// there is one) and the agent goes on with what it could read; only a formations file that cannot
// be read at all stops it.
TEST(StartUpTest, GarbageInTheFilesIsReportedAndStartUpGoesOn) {
  const std::string strDir = testing::TempDir();
  std::string strRandom;
  std::uint32_t u = 12345;
  for (int i = 0; i < 3000; i++) {
    u = u * 1103515245u + 12345u;
    strRandom += static_cast<char>(u >> 24);
  }
  std::string strFormationsText;
  {
    std::ifstream in(strFormations);
    strFormationsText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Cut inside the first block's rows, mid-number.
  const std::string strCut =
      strFormationsText.substr(0, strFormationsText.find("-52.5", strFormationsText.find("\n1")) + 3);
  const std::map<std::string, std::string> files = {
      {"random.bin", strRandom},
      {"huge.txt", std::string(100000, '7') + "\n"},
      {"cut.conf", strCut},
  };
  for (const auto &f : files) std::ofstream(strDir + f.first, std::ios::binary) << f.second;

  struct Case {
    std::string strOption;
    std::string strFile;
    int iStatus;
    std::string strErr;  // must appear on the error stream
  };
  const Case cases[] = {
      {"-s", "random.bin", 0, "'" + strDir + "random.bin' linenr 1"},
      {"-c", "random.bin", 0, "'" + strDir + "random.bin' linenr 1"},
      {"-c", "huge.txt", 0, "'" + strDir + "huge.txt' linenr 1,  line longer than 255 characters"},
      {"-s", "", 0, "Could not read file '" + strDir + "'"},  // a folder
      {"-f", "random.bin", 0, "(Formations::readFormations) '" + strDir + "random.bin' linenr"},
      {"-f", "huge.txt", 0, "(Formations::readFormations) '" + strDir + "huge.txt'"},
      {"-f", "cut.conf", 0, "'" + strDir + "cut.conf' ends inside the block that begins on linenr"},
      {"-f", "", 2, "(main) cannot read the formations file '" + strDir + "'"},  // a folder
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strOption + " " + c.strFile);
    // A later -f wins over the one player() puts first.
    ProcessResult r = runCommand("timeout 20 " + player(c.strOption + " " + strDir + c.strFile +
                                                        " -m 9 -n 1 -p 1"));
    EXPECT_EQ(r.iStatus, c.iStatus) << r.strErr;
    EXPECT_NE(r.strErr.find(c.strErr), std::string::npos) << r.strErr;
    EXPECT_EQ(r.strErr.find("runtime error"), std::string::npos) << r.strErr;
  }
}

// The player process ends a synchronous cycle as -e says: its "(done)" in the datagram of the
// cycle's commands, or in a datagram of its own after them. A word that names neither form is
// refused at once rather than taken for one of them.
TEST(StartUpTest, EndOptionChoosesHowASynchronousCycleEnds) {
  struct Case {
    std::vector<std::string> args;
    bool bWith;
  };
  const Case cases[] = {{{}, true}, {{"-e", "with"}, true}, {{"-e", "apart"}, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.empty() ? "default" : c.args[1]);
    SimScenario sim("0 play_mode play_on\n0 ball -30 5\n");
    ASSERT_TRUE(sim.ok());
    std::vector<std::string> args = {"-n", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    sim.addProcess(args);
    sim.run(20);
    const std::vector<LogCycle> &log = sim.finish();
    // The player's datagrams of the cycles it played: commands with the end, commands alone,
    // and the end alone. The last cycle logged may have lost its end to the simulator's stop.
    int iWith = 0, iCommandsAlone = 0, iEndAlone = 0;
    for (std::size_t i = 0; i + 1 < log.size(); i++) {
      const LogPlayer *p = log[i].player('l', 1);
      if (p == nullptr) continue;
      for (const std::string &strDatagram : p->cmds) {
        const bool bEnd = strDatagram.size() >= 6 && strDatagram.compare(strDatagram.size() - 6, 6, "(done)") == 0;
        if (strDatagram == "(done)")
          iEndAlone++;
        else if (bEnd)
          iWith++;
        else if (strDatagram.find("(clang ") == std::string::npos)
          iCommandsAlone++;
      }
    }
    if (c.bWith) {
      EXPECT_GT(iWith, 10);
      EXPECT_EQ(iCommandsAlone, 0);
    } else {
      EXPECT_EQ(iWith, 0);
      EXPECT_GT(iCommandsAlone, 10);
      EXPECT_GE(iEndAlone, iCommandsAlone);  // every cycle ended
    }
  }
  ProcessResult r = runCommand("timeout 20 " + player("-e sometimes -m 9 -n 1 -p 1"));
  EXPECT_EQ(r.iStatus, 2);
  EXPECT_NE(r.strErr.find("(main) the end of a synchronous cycle (option -e) is 'with' or 'apart', "
                          "not 'sometimes'"),
            std::string::npos)
      << r.strErr;
}
