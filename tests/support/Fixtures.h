#ifndef TARVILO_TESTS_FIXTURES_H
#define TARVILO_TESTS_FIXTURES_H

#include <fstream>
#include <string>
#include <vector>

// The non-empty lines of one file of messages recorded from the real server.
inline std::vector<std::string> fixtureLines(const std::string &strFile) {
  std::ifstream in(std::string(TARVILO_FIXTURES_DIR) + "/server-v11/" + strFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The formations file that ships with the agent.
inline const std::string &shippedFormations() {
  static const std::string str = std::string(TARVILO_SOURCE_DIR) + "/data/formations.conf";
  return str;
}

#endif
