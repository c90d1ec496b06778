#include <csignal>
#include <iostream>

#include "Options.h"
#include "Server.h"

namespace {
Server *g_server = nullptr;
extern "C" void onSignal(int) {
  if (g_server != nullptr) g_server->stop();
}
}  // namespace

int main(int argc, char **argv) {
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, &options, &error)) {
    std::cerr << "(main) " << error << "\n";
    return 2;
  }
  if (options.bHelp) {
    std::cout << optionsHelp();
    return 0;
  }
  Server server(options);
  if (!server.open()) return 1;
  std::cout << "tarvilo_sim: player port " << server.port();
  if (server.controlPort() >= 0) std::cout << ", control port " << server.controlPort();
  std::cout << (server.settings().synchMode ? ", synchronous" : ", real time") << std::endl;
  g_server = &server;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  server.run();
  g_server = nullptr;
  // A match that was asked to run to its end and did not (a signal, silent players) fails.
  return options.bExitAtTimeOver && !server.matchOver() ? 3 : 0;
}
