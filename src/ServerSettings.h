#ifndef TARVILO_SERVERSETTINGS_H
#define TARVILO_SERVERSETTINGS_H

// The server's parameters. Only what start-up needs so far: the port and the cycle length.
class ServerSettings {
 public:
  int getPort() const { return iPort; }
  int getSimulatorStep() const { return iSimulatorStep; }
  bool readValues(const char *strFile, const char *strSeparator);

 private:
  int iPort = 6000;
  int iSimulatorStep = 100;
};

#endif
