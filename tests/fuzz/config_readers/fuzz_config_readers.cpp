// Every reader of outside text must stay inside it, whatever the bytes: the server's parameter
// messages, the settings and formations files and the network file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Connection.h"
#include "Formations.h"
#include "NeuralNet.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "WorldModel.h"

namespace {

// The readers report every fault on the error stream; here that is only noise.
struct Quiet {
  Quiet() { std::cerr.rdbuf(nullptr); }
};
Quiet quiet;

std::string tempPath() {
  static std::string strPath = "/tmp/fuzz_config_readers_" + std::to_string(getpid());
  return strPath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Exactly as long as the input plus its NUL, so any read past the end is caught.
  std::vector<char> msg(data, data + size);
  msg.push_back('\0');

  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm(&ss, &ps, nullptr);
  Connection c;
  SenseHandler sh(&c, &wm, &ss, &ps);
  std::vector<char> copy = msg;
  sh.analyzeServerParamMessage(copy.data());
  copy = msg;
  sh.analyzePlayerParamMessage(copy.data());
  copy = msg;
  sh.analyzePlayerTypeMessage(copy.data());

  std::FILE *f = std::fopen(tempPath().c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ss.readValues(tempPath().c_str(), ":");
  ps.readValues(tempPath().c_str(), ":");
  Formations fs(tempPath().c_str(), FT_INITIAL, 0);
  for (int i = 0; i < 11; i++)
    fs.getStrategicPosition(i, VecPosition(10, 10), 52.5, false, ps.getMaxYPercentage());

  // The marking network's shape; a refused file leaves the network as it was, and it must run.
  static const int neurons[] = {4, 2, 1};
  NNF_NeuralNet net;
  NNF_Init(&net, 3, neurons, 1.0f);
  NNF_LoadFile(&net, tempPath().c_str());
  const float input[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  NNF_Execute(&net, input);
  NNF_Delete(&net);
  return 0;
}
