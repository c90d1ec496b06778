// scripts/start_team.sh as a user runs it: eleven players against one server, and Ctrl-C.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Process.h"
#include "support/UdpPeer.h"

namespace {

const std::string Script = std::string(TARVILO_SOURCE_DIR) + "/scripts/start_team.sh";

// Collects the datagrams that arrive until iMs have passed or iMax have come.
std::vector<std::string> receiveFor(UdpPeer &server, int iMs, std::size_t iMax = 100) {
  std::vector<std::string> messages;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iMs);
  while (true) {
    int iLeft = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     end - std::chrono::steady_clock::now())
                                     .count());
    std::string data;
    if (iLeft <= 0 || !server.receive(&data, iLeft)) break;
    messages.push_back(data);
    if (messages.size() >= iMax) break;
  }
  return messages;
}

// The processes whose command line holds strPart (arguments end in NUL there).
int processesWith(const std::string &strPart) {
  int iCount = 0;
  DIR *dir = opendir("/proc");
  if (dir == nullptr) return -1;
  while (dirent *entry = readdir(dir)) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    iCount += readWholeFile(std::string("/proc/") + entry->d_name + "/cmdline").find(strPart) !=
              std::string::npos;
  }
  closedir(dir);
  return iCount;
}

}  // namespace

// The goalkeeper must register first whatever the machine's load: the server gives the shirt
// numbers in the order of registration. A goalkeeper slow to start shows whether the script
// waits for it.
TEST(StartTeamTest, ElevenPlayersRegisterInOrderWithOneGoalkeeper) {
  struct Case {
    const char *strName;
    const char *strBeforeGoalkeeper;  // shell run before player 1 starts
  };
  const Case cases[] = {{"as started", ""}, {"goalkeeper slow to start", "sleep 1.5"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    UdpPeer server;
    char strDir[] = "/tmp/tarvilo_team_XXXXXX";
    ASSERT_NE(mkdtemp(strDir), nullptr);
    const std::string strLogs = std::string(strDir) + "/logs";
    const std::string strPlayer = std::string(strDir) + "/player.sh";
    {
      std::ofstream os(strPlayer);
      os << "#!/bin/sh\ncase \" $* \" in *\" -n 1 \"*) " << c.strBeforeGoalkeeper
         << " ;; esac\nexec " << TARVILO_PLAYER_BIN << " \"$@\"\n";
    }
    ASSERT_EQ(chmod(strPlayer.c_str(), 0755), 0);
    ProcessResult r;
    // Started from another folder: the script finds the shipped formations itself.
    std::thread t([&] {
      r = runCommand("bash " + Script + " -b " + strPlayer + " -h 127.0.0.1 -p " +
                     std::to_string(server.port()) + " -t Reds -o " + strLogs + " -- -m 9 -l 1");
    });
    std::vector<std::string> messages = receiveFor(server, 60000, 11);
    t.join();
    EXPECT_EQ(r.iStatus, 0) << r.strErr;
    ASSERT_EQ(messages.size(), 11u);
    const std::string strGoalie = std::string("(init Reds (version 11.000000) (goalie))") + '\0';
    const std::string strField = std::string("(init Reds (version 11.000000))") + '\0';
    EXPECT_EQ(messages[0], strGoalie);
    for (std::size_t i = 1; i < messages.size(); i++) EXPECT_EQ(messages[i], strField);
    for (int nr = 1; nr <= 11; nr++) {
      SCOPED_TRACE(nr);
      // The extra options reached every player: level 1 writes the connection line.
      std::string strLog = readWholeFile(strLogs + "/player_" + std::to_string(nr) + ".log");
      EXPECT_NE(strLog.find("Socket connection made with 127.0.0.1"), std::string::npos) << strLog;
    }
    std::system(("rm -rf " + std::string(strDir)).c_str());
  }
}

TEST(StartTeamTest, InterruptStopsEveryPlayer) {
  UdpPeer server;
  char strDir[] = "/tmp/tarvilo_team_XXXXXX";
  ASSERT_NE(mkdtemp(strDir), nullptr);
  const std::string strOut = std::string(strDir) + "/out";
  const std::string strPort = std::to_string(server.port());
  const std::string strLogs = std::string(strDir) + "/logs";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Started from a background job, the test runs with Ctrl-C ignored, which a shell cannot trap.
    signal(SIGINT, SIG_DFL);
    int fd = open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    execl("/bin/bash", "bash", Script.c_str(), "-b", TARVILO_PLAYER_BIN, "-h", "127.0.0.1", "-p",
          strPort.c_str(), "-o", strLogs.c_str(), "--", "-m", "9", static_cast<char *>(nullptr));
    _exit(127);
  }
  // The first player has registered; the later ones are still waiting their turn, half a second
  // each, however long the machine took to start the first.
  std::vector<std::string> before = receiveFor(server, 60000, 1);
  kill(pid, SIGINT);
  int iStatus = 0;
  pid_t done = 0;
  for (int i = 0; i < 50 && done == 0; i++) {
    done = waitpid(pid, &iStatus, WNOHANG);
    if (done == 0) usleep(100000);
  }
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &iStatus, 0);
  }
  ASSERT_EQ(done, pid) << "the script did not end within 5 s of the interrupt";
  // No player is left to register later (player 11 would, 5 s after player 1).
  EXPECT_EQ(before.size(), 1u);
  EXPECT_EQ(processesWith("127.0.0.1\0-p\0" + strPort + '\0'), 0);
  EXPECT_LT(before.size() + receiveFor(server, 6000).size(), 11u);
  EXPECT_TRUE(WIFEXITED(iStatus));
  EXPECT_EQ(WEXITSTATUS(iStatus), 130);
  EXPECT_NE(readWholeFile(strOut).find("Stopping the team"), std::string::npos);
  std::system(("rm -rf " + std::string(strDir)).c_str());
}
