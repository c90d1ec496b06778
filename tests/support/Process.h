#ifndef TARVILO_TESTS_PROCESS_H
#define TARVILO_TESTS_PROCESS_H

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Runs a shell command line with standard input from strInput and returns its exit status,
// with standard output and the error stream captured.
struct ProcessResult {
  int iStatus = -1;
  std::string strOut;
  std::string strErr;
};

inline std::string readWholeFile(const std::string &strPath) {
  std::ifstream is(strPath);
  std::stringstream ss;
  ss << is.rdbuf();
  return ss.str();
}

inline ProcessResult runCommand(const std::string &strCommand, const std::string &strInput = "") {
  char strDir[] = "/tmp/tarvilo_test_XXXXXX";
  ProcessResult r;
  if (mkdtemp(strDir) == nullptr) return r;
  const std::string dir = strDir;
  std::ofstream(dir + "/in") << strInput;
  const std::string strLine = "cd " + dir + " && " + strCommand + " <" + dir + "/in >" + dir +
                              "/out 2>" + dir + "/err";
  int iRaw = std::system(strLine.c_str());
  r.iStatus = WIFEXITED(iRaw) ? WEXITSTATUS(iRaw) : -1;
  r.strOut = readWholeFile(dir + "/out");
  r.strErr = readWholeFile(dir + "/err");
  std::system(("rm -rf " + dir).c_str());
  return r;
}

#endif
