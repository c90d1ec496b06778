// Turning, moving, looking and catching.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "BasicPlayer.h"
#include "Logger.h"
#include "ServerSettings.h"
#include "WorldModel.h"

namespace {

bool isUnknown(double d) { return !std::isfinite(d) || std::fabs(d) >= -UnknownDoubleValue; }
bool isUnknown(VecPosition pos) { return isUnknown(pos.getX()) || isUnknown(pos.getY()); }

// Brings *d into [dMin, dMax]; false (and *d untouched) when it has no sound value at all.
bool limit(double *d, double dMin, double dMax, bool *bChanged) {
  if (isUnknown(*d)) return false;
  const double dLimited = std::clamp(*d, dMin, dMax);
  *bChanged = *bChanged || dLimited != *d;
  *d = dLimited;
  return true;
}

const char *commandName(CommandT com) {
  switch (com) {
    case CMD_DASH: return "dash";
    case CMD_KICK: return "kick";
    case CMD_TURN: return "turn";
    case CMD_CATCH: return "catch";
    case CMD_TURNNECK: return "turn_neck";
    case CMD_TACKLE: return "tackle";
    case CMD_MOVE: return "move";
    default: return "command";
  }
}

}  // namespace

SoccerCommand BasicPlayer::soundCommand(SoccerCommand soc, const char *strSkill) const {
  bool bOk = true;
  bool bChanged = false;
  const double dMinMoment = SS->getMinMoment(), dMaxMoment = SS->getMaxMoment();
  switch (soc.commandType) {
    case CMD_DASH:
      bOk = limit(&soc.dPower, SS->getMinPower(), SS->getMaxPower(), &bChanged);
      break;
    case CMD_KICK:
      bOk = limit(&soc.dPower, SS->getMinPower(), SS->getMaxPower(), &bChanged) &&
            limit(&soc.dAngle, dMinMoment, dMaxMoment, &bChanged);
      break;
    case CMD_TURN:
    case CMD_CATCH:
      bOk = limit(&soc.dAngle, dMinMoment, dMaxMoment, &bChanged);
      break;
    case CMD_TURNNECK:
      bOk = limit(&soc.dAngle, SS->getMinNeckMoment(), SS->getMaxNeckMoment(), &bChanged);
      break;
    case CMD_TACKLE:
      bOk = limit(&soc.dPower, SS->getMinPower(), SS->getMaxPower(), &bChanged);
      break;
    case CMD_MOVE:
      bOk = limit(&soc.dX, -57.5, 57.5, &bChanged) && limit(&soc.dY, -39, 39, &bChanged);
      break;
    default:
      break;
  }
  if (!bOk) {
    std::cerr << "(BasicPlayer::" << strSkill << ") " << commandName(soc.commandType)
              << " without a sound argument; nothing sent" << std::endl;
    return SoccerCommand(CMD_ILLEGAL);
  }
  if (bChanged)
    Log.log(101, "%s: %s argument brought within the server's limits", strSkill,
            commandName(soc.commandType));
  return soc;
}

SoccerCommand BasicPlayer::alignNeckWithBody() {
  return soundCommand(SoccerCommand(CMD_TURNNECK, WM->getAgentBodyAngleRelToNeck()),
                      "alignNeckWithBody");
}

SoccerCommand BasicPlayer::turnBodyToPoint(VecPosition pos, int iCycles) {
  if (isUnknown(pos)) return SoccerCommand(CMD_ILLEGAL);
  const VecPosition posAgent = WM->predictAgentPos(iCycles, 0);
  const AngDeg angTurn = VecPosition::normalizeAngle((pos - posAgent).getDirection() -
                                                     WM->getAgentGlobalBodyAngle());
  return soundCommand(SoccerCommand(CMD_TURN, WM->getAngleForTurn(angTurn, WM->getAgentSpeed())),
                      "turnBodyToPoint");
}

SoccerCommand BasicPlayer::turnBackToPoint(VecPosition pos, int iCycles) {
  if (isUnknown(pos)) return SoccerCommand(CMD_ILLEGAL);
  const VecPosition posAgent = WM->predictAgentPos(iCycles, 0);
  const AngDeg angTurn = VecPosition::normalizeAngle((pos - posAgent).getDirection() -
                                                     (WM->getAgentGlobalBodyAngle() + 180));
  return soundCommand(SoccerCommand(CMD_TURN, WM->getAngleForTurn(angTurn, WM->getAgentSpeed())),
                      "turnBackToPoint");
}

SoccerCommand BasicPlayer::turnBodyToDirection(AngDeg angGlobal) {
  return turnBodyToPoint(WM->predictAgentPos(1, 0) + VecPosition::getVecPositionFromPolar(1.0, angGlobal),
                         1);
}

SoccerCommand BasicPlayer::turnBodyToObject(ObjectT o) {
  return turnBodyToPoint(WM->predictPosAfterNrCycles(o, 1), 1);
}

SoccerCommand BasicPlayer::turnNeckToPoint(VecPosition pos, SoccerCommand soc) {
  if (isUnknown(pos)) return SoccerCommand(CMD_ILLEGAL);
  VecPosition posMe = WM->getAgentGlobalPosition();
  VecPosition velMe = WM->getAgentGlobalVelocity();
  AngDeg angBody = WM->getAgentGlobalBodyAngle();
  AngDeg angNeck = WM->getAgentGlobalNeckAngle();
  Stamina sta(4000, 1, 1);
  WM->predictAgentStateAfterCommand(soc, &posMe, &velMe, &angBody, &angNeck, &sta);
  const AngDeg angNeckRelToBody =
      std::clamp(VecPosition::normalizeAngle((pos - posMe).getDirection() - angBody),
                 static_cast<double>(SS->getMinNeckAng()), static_cast<double>(SS->getMaxNeckAng()));
  const AngDeg angBodyRelToNeck = VecPosition::normalizeAngle(angBody - angNeck);
  return soundCommand(SoccerCommand(CMD_TURNNECK, angNeckRelToBody + angBodyRelToNeck),
                      "turnNeckToPoint");
}

SoccerCommand BasicPlayer::turnNeckToObject(ObjectT o, SoccerCommand soc) {
  return turnNeckToPoint(WM->predictPosAfterNrCycles(o, 1), soc);
}

// A search turns 60 degrees a cycle, but never further between two visual messages than the view
// is wide: in normal view a message comes every 150 ms, so three turns of 60 can pass with two
// messages, and a ball that lies in the directions seen only in the cycles without one is never
// seen while the agent spins (the turns and the messages repeat with the same period).
AngDeg BasicPlayer::searchTurnAngle() const {
  const double dCyclesPerSee = WM->getAgentViewFrequency() * SS->getSendStep() / SS->getSimulatorStep();
  const int iMaxCyclesBetweenSees = std::max(1, static_cast<int>(std::ceil(dCyclesPerSee - 1e-9)));
  const AngDeg angViewWidth = 2 * SoccerTypes::getHalfViewAngleValue(WM->getAgentViewAngle());
  if (!(angViewWidth > 0) || !std::isfinite(dCyclesPerSee)) return 60;
  return std::min(60.0, angViewWidth / iMaxCyclesBetweenSees);
}

SoccerCommand BasicPlayer::searchBall() {
  // Per agent thread, as the agents of one test process share the function's statics.
  static thread_local Time timeLastSearch(-1, 0);
  static thread_local SoccerCommand soc(CMD_TURNNECK, 0.0);
  static thread_local int iSign = 1;

  if (WM->getCurrentCycle() == timeLastSearch.getTime()) return soc;

  const AngDeg angBall = (WM->getBallPos() - WM->getAgentGlobalPosition()).getDirection();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  // A search goes on turning the way it started; only a new search looks where the ball was.
  if (WM->getCurrentTime().getTimeDifference(timeLastSearch) > 3)
    iSign = isAngInInterval(angBall, angBody, VecPosition::normalizeAngle(angBody + 180)) ? 1 : -1;
  soc = turnBodyToDirection(VecPosition::normalizeAngle(angBody + iSign * searchTurnAngle()));
  Log.log(556, "search ball: turn to %f s %d t(%d %d) %f", angBall, iSign, WM->getCurrentCycle(),
          timeLastSearch.getTime(), soc.dAngle);
  timeLastSearch = WM->getCurrentTime();
  return soc;
}

SoccerCommand BasicPlayer::dashToPoint(VecPosition pos, int iCycles) {
  if (isUnknown(pos)) return SoccerCommand(CMD_ILLEGAL);
  const double dPower =
      WM->getPowerForDash(pos - WM->getAgentGlobalPosition(), WM->getAgentGlobalBodyAngle(),
                          WM->getAgentGlobalVelocity(), WM->getAgentEffort(), iCycles);
  return soundCommand(SoccerCommand(CMD_DASH, dPower), "dashToPoint");
}

SoccerCommand BasicPlayer::directTowards(VecPosition posTurnTo, AngDeg angWhenToTurn,
                                         VecPosition *pos, VecPosition *vel, AngDeg *angBody) {
  if (isUnknown(posTurnTo)) return SoccerCommand(CMD_ILLEGAL);
  VecPosition posAgent = pos != nullptr ? *pos : WM->getAgentGlobalPosition();
  VecPosition velAgent = vel != nullptr ? *vel : WM->getAgentGlobalVelocity();
  AngDeg angBodyAgent = angBody != nullptr ? *angBody : WM->getAgentGlobalBodyAngle();
  const VecPosition posState = posAgent;

  const AngDeg angTo = (posTurnTo - WM->predictFinalAgentPos(&posAgent, &velAgent)).getDirection();
  AngDeg ang = VecPosition::normalizeAngle(angTo - angBodyAgent);

  // A direction exactly at the threshold is not one to dash in (moveToPos turns from there on),
  // so it needs a turn too.
  int iTurn = 0;
  while (std::fabs(ang) >= angWhenToTurn && iTurn < 5) {
    iTurn++;
    AngDeg angNeck = 0;
    WM->predictStateAfterTurn(WM->getAngleForTurn(ang, velAgent.getMagnitude(), OBJECT_ILLEGAL),
                              &posAgent, &velAgent, &angBodyAgent, &angNeck, OBJECT_ILLEGAL);
    ang = VecPosition::normalizeAngle(angTo - angBodyAgent);
  }
  Log.log(509, "direct towards: %d turns", iTurn);

  if (iTurn == 0) {
    std::cerr << "direct towards: 0 turns";
    return SoccerCommand(CMD_ILLEGAL);
  }
  if (iTurn <= 2) return turnBodyToPoint(posTurnTo, 2);
  // Many turns: brake first, since a slower agent turns further with each turn.
  return dashToPoint(posState, 1);
}

SoccerCommand BasicPlayer::moveToPos(VecPosition posTo, AngDeg angWhenToTurn, bool bMoveBack,
                                     int iCycles) {
  if (isUnknown(posTo)) return SoccerCommand(CMD_ILLEGAL);
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  const AngDeg angFromRest = (posTo - WM->predictFinalAgentPos()).getDirection();
  const AngDeg angTo = VecPosition::normalizeAngle(angFromRest - angBody);
  const AngDeg angBackTo = VecPosition::normalizeAngle(angTo + 180);

  Log.log(509, "moveToPos (%f,%f): body %f to %f diff %f now %f when %f", posTo.getX(), posTo.getY(),
          angBody, angFromRest, angTo, (posTo - WM->predictAgentPos(1, 0)).getDirection(),
          angWhenToTurn);
  WM->logLine(509, posAgent, posTo);

  if (bMoveBack) {
    if (std::fabs(angBackTo) < angWhenToTurn) return dashToPoint(posTo, iCycles);
    return turnBackToPoint(posTo, 1);
  }
  if (std::fabs(angTo) < angWhenToTurn) return dashToPoint(posTo, iCycles);
  // Even a point close behind means turning first: a step back would be a dash of negative power,
  // which the server takes as no dash at all (a v11 client dashes with 0 to 100).
  return directTowards(posTo, angWhenToTurn, nullptr, nullptr, nullptr);
}

VecPosition BasicPlayer::keepClearOfTeammates(VecPosition pos) {
  if (isUnknown(pos)) return pos;
  // Wider than a contact (0.6 m) by what a player overshoots a point and the estimates miss.
  const double dSpacing = 2.0;
  const ObjectT objMe = WM->getAgentObjectType();
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  // A second round settles a point pushed from one team-mate onto another.
  for (int iRound = 0; iRound < 2; iRound++) {
    bool bMoved = false;
    int iIndex;
    for (ObjectT o = WM->iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES); o != OBJECT_ILLEGAL;
         o = WM->iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES)) {
      if (o == objMe) continue;
      const VecPosition posMate = WM->getGlobalPosition(o);
      const double dMate = posMate.getDistanceTo(pos);
      if (dMate >= dSpacing || dMate >= posAgent.getDistanceTo(pos)) continue;
      // A point right on the team-mate gives no side to move to: the agent's own side of him.
      VecPosition vecOff = dMate > 0.01 ? pos - posMate : posAgent - posMate;
      if (vecOff.getMagnitude() < 0.01) vecOff = VecPosition(-1, 0);
      pos = posMate + vecOff.normalize() * dSpacing;
      bMoved = true;
    }
    WM->iterateObjectDone(iIndex);
    if (!bMoved) break;
  }
  return pos;
}

SoccerCommand BasicPlayer::moveToPosAlongLine(VecPosition pos, AngDeg ang, double dDistThr,
                                              int iSign, AngDeg angThr, AngDeg angCorr) {
  if (isUnknown(pos)) return SoccerCommand(CMD_ILLEGAL);
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const Line l = Line::makeLineFromPositionAndAngle(pos, ang);
  const VecPosition posProj = l.getPointOnLineClosestTo(posAgent);
  const double dDist = posAgent.getDistanceTo(posProj);
  const double dDiff = pos.getDistanceTo(posProj);

  if (dDist > dDistThr) {
    // Bend the running direction back towards the line, on the side the agent drifted to.
    const VecPosition posCentre(0, 0);
    const VecPosition posCross =
        Line::makeLineFromTwoPoints(posCentre, posAgent).getIntersection(l);
    const int iSide = posCross.getDistanceTo(posCentre) > posAgent.getDistanceTo(posCentre) ? 1 : -1;
    ang += angCorr * iSide * iSign;
  }
  Log.log(553, "y difference to defend point %f", dDiff);

  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  if (std::fabs(VecPosition::normalizeAngle(ang - angBody)) > angThr) {
    Log.log(553, "angle differs too much body = %f, des = %f", angBody, ang);
    return turnBodyToDirection(ang);
  }
  const double dBallFromCentre = WM->getBallPos().getMagnitude();
  if ((dDiff > 0.6 && dBallFromCentre < 60) || (dDiff > 0.3 && dBallFromCentre < 30))
    return dashToPoint(pos, 1);
  return SoccerCommand(CMD_ILLEGAL);
}

SoccerCommand BasicPlayer::teleportToPos(VecPosition pos) {
  return soundCommand(SoccerCommand(CMD_MOVE, pos.getX(), pos.getY()), "teleportToPos");
}

SoccerCommand BasicPlayer::catchBall() {
  return soundCommand(SoccerCommand(CMD_CATCH, WM->getRelativeAngle(OBJECT_BALL, true)),
                      "catchBall");
}

SoccerCommand BasicPlayer::tackle() { return SoccerCommand(CMD_TACKLE, 100.0); }

SoccerCommand BasicPlayer::listenTo(ObjectT obj) {
  if (!SoccerTypes::isKnownPlayer(obj)) return SoccerCommand(CMD_ATTENTIONTO, -1.0, -1.0);
  // The attention goes to the player asked for, in his own team: an opponent is listened to as
  // "opp" and his number, never as our player with the same number.
  return SoccerCommand(CMD_ATTENTIONTO, SoccerTypes::isTeammate(obj) ? 1.0 : -1.0,
                       SoccerTypes::getIndex(obj) + 1.0);
}

SoccerCommand BasicPlayer::communicate(char *str) { return SoccerCommand(CMD_SAY, str); }
