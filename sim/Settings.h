#pragma once
#include <string>

#include "ParamSet.h"

// Every parameter the simulator runs with: the two messages' values (what clients are told) and
// a typed copy of the ones the simulation reads each step, refreshed after every change.
class Settings {
 public:
  Settings();

  // "key=value" or "key value" for a server_param or player_param key.
  bool apply(const std::string &assignment);
  bool set(const std::string &key, const std::string &value);
  // A file of "key value" or "key: value" lines; '#' starts a comment. False on the first bad line.
  bool loadFile(const std::string &path);

  const ParamSet &server() const { return m_server; }
  const ParamSet &player() const { return m_player; }

  // server_param values used by the simulation.
  double audioCutDist, ballAccelMax, ballDecay, ballRand, ballSize, ballSpeedMax, ballStuckArea, ballWeight;
  int catchBanCycle;
  double catchProbability, catchableAreaL, catchableAreaW;
  double dashPowerRate, effortDec, effortDecThr, effortInc, effortIncThr, effortInit, effortMin;
  double goalWidth;
  int goalieMaxMoves, hearDecay, hearInc, hearMax;
  double inertiaMoment, kickPowerRate, kickRand, kickableMargin;
  double maxMoment, minMoment, maxNeckAng, minNeckAng, maxNeckMoment, minNeckMoment, maxPower, minPower;
  double playerAccelMax, playerDecay, playerRand, playerSize, playerSpeedMax, playerWeight;
  int pointToBan, pointToDuration, port;
  double quantizeStep, quantizeStepL;
  double recoverDec, recoverDecThr, recoverInit, recoverMin;
  int sayMsgSize, sendStep, senseBodyStep, simulatorStep;
  double staminaIncMax, staminaMax;
  bool synchMode;
  int synchOffset, tackleCycles;
  double tackleBackDist, tackleDist, tackleExponent, tacklePowerRate, tackleWidth;
  double visibleAngle, visibleDistance;
  double windDir, windForce, windRand;
  bool windNone, forbidKickOffOffside, useOffside;
  // The referee's values.
  int halfTime, nrNormalHalfs, dropBallTime, kickOffWait, connectWait;
  bool backPasses, freeKickFaults;
  double ckickMargin, offsideActiveAreaSize, offsideKickMargin, penDistX;
  int penBeforeSetupWait, penSetupWait, penReadyWait, penTakenWait, penNrKicks, penMaxExtraKicks;
  bool fullstate[2];  // fullstate_l, fullstate_r
  int playerTypes;

  // Parameters the real server keeps but does not send to version-11 clients.
  static constexpr double kMinDashPower = 0.0, kMaxDashPower = 100.0;
  static constexpr double kSideDashRate = 0.4, kBackDashRate = 0.7;
  static constexpr double kExtraStamina = 50.0;
  static constexpr double kStaminaCapacity = 130600.0;
  static constexpr double kPlayerSpeedMaxMin = 0.75;
  static constexpr double kMaxTacklePower = 100.0, kMaxBackTacklePower = 0.0;
  static constexpr double kTackleRandFactor = 2.0;
  static constexpr double kMinCatchAngle = -90.0, kMaxCatchAngle = 90.0;
  // Tackle fouls and cards: the real server's values, which it does not send to version-11
  // clients; members, so that a test can make the referee's chances certain.
  double foulDetectProbability = 0.5;
  double foulExponent = 10.0;   // the tackle's exponent when the tackler means a foul
  int foulCycles = 5;           // the freeze of the player a foul knocked down
  double redCardProbability = 0.0;

 private:
  void refresh();

  ParamSet m_server;
  ParamSet m_player;
};
