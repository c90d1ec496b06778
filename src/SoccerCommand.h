#ifndef TARVILO_SOCCERCOMMAND_H
#define TARVILO_SOCCERCOMMAND_H

#include <iostream>

#include "SoccerTypes.h"

class ServerSettings;

// One command to the server, held by value: the skills return it, the decision code queues it,
// the world model predicts its effect and the sender turns it into text.
class SoccerCommand {
 public:
  static constexpr int MAX_SAY_MSG = 10;  // the say text, at most 9 characters

  SoccerCommand(CommandT com = CMD_ILLEGAL, double d1 = UnknownDoubleValue,
                double d2 = UnknownDoubleValue, double d3 = UnknownDoubleValue);
  SoccerCommand(CommandT com, const char *msg);

  void makeCommand(CommandT com, double d1 = UnknownDoubleValue, double d2 = UnknownDoubleValue,
                   double d3 = UnknownDoubleValue);
  void makeCommand(CommandT com, ViewAngleT v, ViewQualityT q);
  void makeCommand(CommandT com, const char *msg);

  bool isIllegal() const { return commandType == CMD_ILLEGAL; }
  // Writes the wire text into str (room for 4096 characters) after checking the server's
  // limits; false, with str empty, when the command cannot be sent.
  bool getCommandString(char *str, ServerSettings *ss);
  void show(std::ostream &os) const;

  ServerSettings *SS = nullptr;  // the limits of the last getCommandString
  Time time;
  CommandT commandType;
  double dAngle;
  double dPower;
  ViewQualityT vq;
  ViewAngleT va;
  double dX;
  double dY;
  char str[MAX_SAY_MSG];
  int iTimes;

 private:
  void setDefaults(CommandT com);
};

#endif
