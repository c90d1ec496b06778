// The update cycle of the world model: which stored messages are new and in which order they are
// applied, dead reckoning of what was not observed, command and hole bookkeeping; the reading of
// the body-sense and visual texts into the object records; self-localisation with a particle
// filter; the state of the agent, the ball and the other players; the naming of unnamed players
// and the removal of ghosts.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "Formations.h"
#include "Logger.h"
#include "Parse.h"
#include "PlayerSettings.h"
#include "Random.h"
#include "WorldModel.h"

namespace {

// Returns whether a value follows: a digit, a minus sign or a decimal point. The entry's ")" and
// the tackle mark "t" both fail this test, and that failure is what ends the reading of an entry's
// values.
bool isNumberStart(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Reads the next number of a visual entry when it follows at once (after blanks): the entry's
// ")" or its " t" mark stop the reading, so a value is never taken from the next entry.
bool readEntryNumber(char **str, double *d) {
  Parse::gotoFirstNonSpace(str);
  // On false nothing is parsed, and the pointer is left on the first non-blank character. The
  // caller can then test that character for ")" or "t".
  if (!isNumberStart(**str)) return false;
  *d = Parse::parseFirstDouble(str);
  return true;
}

// A direction in whole degrees; garbage beyond any angle is cut rather than overflowing.
int toDirection(double d) {
  // The negated comparison also sends NaN to the low bound. The clamping keeps the cast to int
  // defined: 1e300 gives 100000. The cast truncates toward zero, so -45.7 gives -45.
  if (!(d > -100000.0)) return -100000;
  if (d > 100000.0) return 100000;
  return static_cast<int>(d);
}

// Covers the three kinds of player the visual text names without a number. They are the only ones
// that go into the unnamed slots and take part in the range naming.
bool isUnnamedPlayer(ObjectT o) {
  return o == OBJECT_TEAMMATE_UNKNOWN || o == OBJECT_OPPONENT_UNKNOWN ||
         o == OBJECT_PLAYER_UNKNOWN;
}

// One identity further in the server's listing order, wrapping from one team to the other.
ObjectT nextIdentity(ObjectT o) {
  // Everywhere else, o + 1 is taken to be the next number within the same team. For example,
  // TEAMMATE_4 becomes TEAMMATE_5, and TEAMMATE_11 wraps to OPPONENT_1.
  if (o == OBJECT_TEAMMATE_11) return OBJECT_OPPONENT_1;
  if (o == OBJECT_OPPONENT_11) return OBJECT_TEAMMATE_1;
  return static_cast<ObjectT>(o + 1);
}

// The mirror of nextIdentity. For example, OPPONENT_1 steps back to TEAMMATE_11, and TEAMMATE_1
// steps back to OPPONENT_11.
ObjectT previousIdentity(ObjectT o) {
  if (o == OBJECT_TEAMMATE_1) return OBJECT_OPPONENT_11;
  if (o == OBJECT_OPPONENT_1) return OBJECT_TEAMMATE_11;
  return static_cast<ObjectT>(o - 1);
}

}  // namespace

// ======================================================================================= update

bool WorldModel::updateAll() {
  // The mutex is recursive because updateAfterSenseMessage, processNewAgentInfo and others take
  // the same lock again while this one is held.
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  bool bReturn = false;
  bool bSeeUpdated = false;
  bool bSenseUpdated = false;

  // A global agent position older than the previous cycle means a body-sense message went
  // unprocessed. This is only logged; nothing is repaired.
  if (agentObject.getTimeGlobalPosition() < getCurrentTime() - 1)
    Log.log(3, "(WorldModel::updateAll) missed a sense??");

  // With full state on, processSeeGlobalInfo writes global values directly. Only the relative
  // values need recomputing, and both message times are taken from the latest see time.
  if (isFullStateOn()) {
    Log.log(4, "full state is on");
    updateRelativeFromGlobal();
    timeLastSenseMessage = timeLastRecvSeeMessage;
    timeLastSeeMessage = timeLastRecvSeeMessage;
    bReturn = true;
  } else {
    Log.log(4, "full state is off");
    // A message counts as new when its receive time is later than the time of the last update made
    // from that kind of message.
    bool bNewSee = timeLastRecvSeeMessage > m_timeLastSeeUpdate;
    bool bNewSense = timeLastRecvSenseMessage > m_timeLastSenseUpdate;
    // Sense only: the dead-reckoned global values move the agent, so the relative values of the
    // other objects are recomputed afterwards.
    if (bNewSense && !bNewSee) {
      Log.log(3, "update sense");
      timeLastSenseMessage = timeLastRecvSenseMessage;
      bReturn = updateAfterSenseMessage();
      m_timeLastSenseUpdate = timeLastSenseMessage;
      updateRelativeFromGlobal();
      bSenseUpdated = true;
    } else if (bNewSee && !bNewSense) {
      Log.log(3, "update see");
      timeLastSeeMessage = timeLastRecvSeeMessage;
      bReturn = updateAfterSeeMessage();
      m_timeLastSeeUpdate = timeLastSeeMessage;
      bSeeUpdated = true;
    } else if (bNewSee && bNewSense) {
      Log.log(3, "!!! Two updates !!! ");
      Log.log(3, "see: %d sense: %d", timeLastRecvSeeMessage.getTime(),
              timeLastRecvSenseMessage.getTime());
      // Both messages are from one cycle. The sense goes first so that the agent and the ball are
      // moved into this cycle before the view is placed relative to the agent.
      if (timeLastRecvSeeMessage == timeLastRecvSenseMessage) {
        timeLastSenseMessage = timeLastRecvSenseMessage;
        bool bSense = updateAfterSenseMessage();
        updateRelativeFromGlobal();
        timeLastSeeMessage = timeLastRecvSeeMessage;
        bool bSee = updateAfterSeeMessage();
        bReturn = bSense && bSee;
        bSeeUpdated = bSenseUpdated = true;
      } else if (timeLastRecvSeeMessage < timeLastRecvSenseMessage) {
        timeLastSeeMessage = timeLastRecvSeeMessage;
        bool bSee = updateAfterSeeMessage();
        timeLastSenseMessage = timeLastRecvSenseMessage;
        bool bSense = updateAfterSenseMessage();
        updateRelativeFromGlobal();
        bReturn = bSense && bSee;
        bSeeUpdated = bSenseUpdated = true;
      }
      // A see newer than the sense cannot be placed yet: neither is applied.
      m_timeLastSenseUpdate = timeLastSenseMessage;
      // In the unhandled case, timeLastSeeMessage and timeLastSenseMessage keep the last applied
      // times. Neither received message is therefore marked as applied.
      m_timeLastSeeUpdate = timeLastSeeMessage;
    }
  }

  // Heard team messages are processed once for each new player-message time. Under full state they
  // are skipped.
  if (m_timePlayerMsg != m_timeLastSayUpdate && !isFullStateOn()) {
    Log.log(3, "update hear");
    m_timeLastSayUpdate = m_timePlayerMsg;
    processPlayerMessage();
  }

  // A change-view command that is not illegal becomes the agent's view angle and quality at once,
  // before any sense message confirms it.
  if (!m_changeViewCommand.isIllegal()) {
    setAgentViewAngle(m_changeViewCommand.va);
    setAgentViewQuality(m_changeViewCommand.vq);
  }

  // A hole is a cycle in which the queued action was not performed. The stored hole time ensures
  // that at most one hole is counted per cycle.
  if (!isQueuedActionPerformed() && getCurrentTime() != m_timeLastHoleRecorded &&
      !isFullStateOn()) {
    Log.log(2, "HOLE recorded");
    m_timeLastHoleRecorded = getCurrentTime();
    iNrHoles++;
  }

  // Every 400 cycles after the interval start, the hole rate is checked. For example, 6 new holes
  // in 400 cycles gives 1.5 %, which lowers a wait fraction of 0.8 to 0.75. The interval and the
  // hole baseline are reset only when the fraction is lowered, so otherwise the rate covers 800,
  // 1200 and more cycles. Lowering stops once the fraction is at most 0.7, so its last value can
  // lie just under 0.7.
  int iCycles = getCurrentTime() - m_timeBeginInterval;
  if (!isLastMessageSee() && iCycles > 0 && iCycles % 400 == 0) {
    double dPerc = static_cast<double>(iNrHoles - m_iNrHolesLastTime) / iCycles * 100;
    if (dPerc > 1.0 && PS->getFractionWaitSeeEnd() > 0.7) {
      PS->setFractionWaitSeeEnd(PS->getFractionWaitSeeEnd() - 0.05);
      m_timeBeginInterval = getCurrentTime();
      std::cerr << getCurrentCycle() << ": lowered send time to "
                << PS->getFractionWaitSeeEnd() << " for player number " << getPlayerNumber()
                << "; nr of holes is " << dPerc << "%"
                << "( " << iNrHoles << ", " << m_iNrHolesLastTime << ")" << std::endl;
      m_iNrHolesLastTime = iNrHoles;
    }
  }

  // The blocks from here to the end only log. They read the model and change nothing in it.
  if (Log.isInLogLevel(456)) logObjectInformation(456, getAgentObjectType());
  if (bSeeUpdated) Log.logWithTime(3, "  finished update_all see; start determining action");
  if (bSenseUpdated)
    Log.logWithTime(3, "  finished update_all sense;start determining action");
  if (Log.isInLogLevel(459)) {
    Log.log(459, "%s%s", strLastSeeMessage, strLastSenseMessage);
    std::ostringstream os;
    show(OBJECT_BALL, os);
    show(OBJECT_SET_PLAYERS, os);
    Log.log(459, "%s", os.str().c_str());
  }
  if (Log.isInLogLevel(101) && getRelativeDistance(OBJECT_BALL) < 2.0) {
    std::ostringstream os;
    show(OBJECT_BALL, os);
    Log.log(101, "%s", os.str().c_str());
  }
  if (Log.isInLogLevel(556) && getRelativeDistance(OBJECT_BALL) < SS->getVisibleDistance()) {
    Log.log(556, "%s", strLastSeeMessage);
    std::ostringstream os;
    show(OBJECT_SET_PLAYERS, os);
    show(OBJECT_BALL, os);
    Log.log(556, "%s", os.str().c_str());
  }
  logUpdateDrawings();
  return bReturn;
}

bool WorldModel::updateAfterSenseMessage() {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  // The order matters. The sense text first sets the agent's speed and view. The agent and ball
  // moves are then derived from it, and only after that are the other players advanced.
  processLastSenseMessage();
  updateAgentAndBallAfterSense();

  int iIndex;
  double dConfThr = PS->getPlayerConfThr();
  // Players above the confidence threshold, other than the agent, are advanced by the cycles since
  // their global position was last set. Records never set (time not after 0) are skipped. Before
  // kick-off nothing is advanced, because teammates are placed below.
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_PLAYERS, dConfThr); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_PLAYERS, dConfThr)) {
    if (o == getAgentObjectType()) continue;
    Time timePos = getTimeGlobalPosition(o);
    if (timePos > Time(0, 0) && !isBeforeKickOff())
      updateDynamicObjectForNextCycle(o, getCurrentTime() - timePos);
  }
  iterateObjectDone(iIndex);

  // Before kick-off, a threshold of -2000 lets every teammate through, whatever its confidence.
  // Each one is put on its strategic position at rest, and the ball is put on the centre spot at
  // rest.
  if (isBeforeKickOff()) {
    for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES, -2000); o != OBJECT_ILLEGAL;
         o = iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES, -2000)) {
      if (o == getAgentObjectType()) continue;
      int i = SoccerTypes::getIndex(o);
      VecPosition pos = getStrategicPosition(i);
      PlayerObject &p = Teammates[i];
      p.setGlobalPosition(pos, timeLastSenseMessage);
      p.setGlobalPositionLastSee(pos, timeLastSenseMessage);
      p.setGlobalVelocity(VecPosition(0, 0), timeLastSenseMessage);
      p.setTimeLastSeen(timeLastSenseMessage - 2);
      updateObjectRelativeFromGlobal(o);
      Log.log(459, "set info %d (%f,%f)", i, pos.getX(), pos.getY());
    }
    iterateObjectDone(iIndex);
    Ball.setGlobalPosition(VecPosition(0, 0), timeLastSenseMessage);
    Ball.setGlobalVelocity(VecPosition(0, 0), timeLastSenseMessage);
  }
  return true;
}

bool WorldModel::updateAfterSeeMessage() {
  // The agent is localised first, while the cycle is known. mapUnknownPlayers needs the agent's
  // new position and neck angle to place unnamed players, and the later player and ball updates
  // need it too.
  processLastSeeMessage();
  if (getCurrentCycle() != -1) updateAgentObjectAfterSee();
  mapUnknownPlayers(timeLastSeeMessage);

  int iIndex;
  double dConfThr = PS->getPlayerConfThr();
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_PLAYERS, dConfThr); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_PLAYERS, dConfThr)) {
    // Players seen in this message get a new global state from the sighting. All others keep their
    // global state, and only their relative values follow the agent's new position and neck.
    if (getTimeLastSeen(o) == timeLastSeeMessage && o != getAgentObjectType())
      updateDynamicObjectAfterSee(o);
    else
      updateObjectRelativeFromGlobal(o);
  }
  iterateObjectDone(iIndex);

  // The kick-off check runs before the ball state is recomputed. While before kick-off,
  // calculateStateBall puts the ball on the centre spot whatever was seen, so the raw sighting is
  // read here.
  if (getTimeLastSeen(OBJECT_BALL) == timeLastSeeMessage) {
    inferPlayOnFromBall();
    updateDynamicObjectAfterSee(OBJECT_BALL);
  } else {
    updateObjectRelativeFromGlobal(OBJECT_BALL);
  }

  // Ghost removal runs last, because it judges every record by its relative angle and distance to
  // the view just applied.
  removeGhosts();
  return true;
}

// The referee tells a new play mode once, in one datagram. An agent that lost the one of a
// kick-off keeps believing that the ball stands on the centre spot (around the kick-off the model
// puts it there whatever is seen) and keeps its place while play runs on, until the next call.
// A ball seen on the spot and later clearly off it has been kicked: play is on. The ball need not
// lie on the spot when the mode begins (at half time it lies where play stopped, and a late view
// can still show it in the goal), so only a ball that leaves the spot counts.
void WorldModel::inferPlayOnFromBall() {
  // Only the before-kick-off and kick-off modes are checked. In any other mode this returns at
  // once and the flag stays as it is.
  if (playMode != PM_BEFORE_KICK_OFF && !isKickOffUs() && !isKickOffThem()) return;
  const double dDist = Ball.getRelativeDistance();
  const VecPosition posSeen = getSeenGlobalPosition(Ball);
  // Seen distances grow coarser with distance: a tenth of it, and never under 3 m.
  const bool bOnSpot = posSeen.getMagnitude() <= std::max(3.0, 0.1 * dDist);
  // The flag latches the first on-spot sighting. Play on is set only on a later sighting that is
  // off the spot. For example, a ball seen 40 m away counts as on the spot within 4 m of the
  // centre; one seen 10 m away counts within 3 m.
  if (bOnSpot || !m_bBallSeenOnSpot) {
    m_bBallSeenOnSpot = m_bBallSeenOnSpot || bOnSpot;
    return;
  }
  Log.log(2, "ball seen at (%f,%f), off the centre spot in %s: play is on", posSeen.getX(),
          posSeen.getY(), SoccerTypes::getPlayModeStr(playMode));
  setPlayMode(PM_PLAY_ON);
}

// Advances a record iCycles without a sighting. Ball example with a decay of 0.94: a velocity of
// (1,0) over 2 cycles moves it 1 + 0.94 = 1.94 and leaves a velocity of 0.8836.
bool WorldModel::updateDynamicObjectForNextCycle(ObjectT o, int iCycles) {
  DynamicObject *obj = getDynamicPtr(o);
  if (obj == nullptr) return false;
  VecPosition pos = obj->getGlobalPosition();
  VecPosition vel = obj->getGlobalVelocity();

  if (SoccerTypes::isBall(o)) {
    for (int i = 0; i < iCycles; i++) {
      pos += vel;
      vel *= SS->getBallDecay();
    }
    // If the nearest opponent can reach the predicted ball position, the ball's velocity is set to
    // 0 and its advanced position is kept.
    ObjectT objOpp = getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL);
    if (objOpp != OBJECT_ILLEGAL &&
        getGlobalPosition(objOpp).getDistanceTo(pos) < getMaximalKickDist(objOpp)) {
      Log.log(556, "update dyn. obj; set ball velocity to 0, opp has it");
      vel = VecPosition(0, 0);
    }
  } else if (SoccerTypes::isTeammate(o) && o != OBJECT_TEAMMATE_1) {
    if (playMode == PM_PLAY_ON) {
      for (int i = 0; i < iCycles; i++) {
        pos += vel;
        vel *= SS->getPlayerDecay();
      }
    }
  } else if (SoccerTypes::isOpponent(o)) {
    // Opponents do not move by their own velocity, which is only decayed. The opponent fastest to
    // the ball walks 0.3 per cycle toward it. Others, outside dead balls and within |x| 41, shift
    // 0.25 or 0.5 along x with the sign of the ball's x velocity. The goalie is never moved.
    VecPosition velBall = Ball.getGlobalVelocity();
    for (int i = 0; i < iCycles; i++) {
      if (o == getOppGoalieType()) continue;
      if (o == getFastestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL)) {
        VecPosition posBall = getBallPos();
        pos += VecPosition::getVecPositionFromPolar(0.3, (posBall - pos).getDirection());
        vel *= SS->getPlayerDecay();
        Log.log(556, "update fastest opp to (%f,%f) cyc %d", pos.getX(), pos.getY(), iCycles);
      } else if (!isDeadBallUs() && !isDeadBallThem() && std::fabs(pos.getX()) <= 41) {
        if (velBall.getX() > 0)
          pos.setX(pos.getX() + (velBall.getX() > 1 ? 0.5 : 0.25));
        else
          pos.setX(pos.getX() - (velBall.getX() < -1 ? 0.5 : 0.25));
        vel *= SS->getPlayerDecay();
      }
    }
  }
  // Every record handled here is stamped with the current time, even when nothing moved it. Later
  // calls therefore count their cycles from now.
  obj->setGlobalPosition(pos, getCurrentTime());
  obj->setGlobalVelocity(vel, getCurrentTime());
  return true;
}

// The agent's own record is skipped. The ball is converted only while its confidence is good, so a
// forgotten ball keeps its old relative values.
bool WorldModel::updateRelativeFromGlobal() {
  int iIndex;
  double dConfThr = PS->getPlayerConfThr();
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_PLAYERS, dConfThr); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_PLAYERS, dConfThr))
    if (o != getAgentObjectType()) updateObjectRelativeFromGlobal(o);
  iterateObjectDone(iIndex);
  if (isConfidenceGood(OBJECT_BALL)) updateObjectRelativeFromGlobal(OBJECT_BALL);
  return true;
}

// The relative value is stamped with the time of the global position it came from, so it never
// looks newer than its source.
bool WorldModel::updateObjectRelativeFromGlobal(ObjectT o) {
  Object *obj = getObjectPtrFromType(o);
  if (obj == nullptr) return false;
  VecPosition pos = obj->getGlobalPosition();
  pos.globalToRelative(getAgentGlobalPosition(), getAgentGlobalNeckAngle());
  return obj->setRelativePosition(pos, obj->getTimeGlobalPosition());
}

// A list longer than CMD_MAX_COMMANDS stores nothing. Otherwise each command is stamped with the
// current cycle and stored in the slot of its type, so a later command of the same type replaces
// an earlier one.
void WorldModel::processQueuedCommands(SoccerCommand commands[], int iCommands) {
  if (iCommands > CMD_MAX_COMMANDS) {
    std::cerr << "(WorldModel::setQueuedCommands) queuedCommands array cannot "
              << "contain so many commands!\n";
    return;
  }
  if (commands == nullptr) return;
  for (int i = 0; i < iCommands; i++) {
    commands[i].time = getCurrentTime();
    CommandT c = commands[i].commandType;
    if (c >= 0 && c < CMD_MAX_COMMANDS) queuedCommands[c] = commands[i];
  }
}

// Only a catch by this agent's side's goalie updates timeLastCatch. The ball is stopped for any
// referee message passed in.
void WorldModel::processCatchedBall(RefereeMessageT rm, Time time) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  if ((rm == REFC_GOALIE_CATCH_BALL_LEFT && sideSide == SIDE_LEFT) ||
      (rm == REFC_GOALIE_CATCH_BALL_RIGHT && sideSide == SIDE_RIGHT))
    timeLastCatch = time;
  Ball.setGlobalVelocity(VecPosition(0, 0), getCurrentTime());
}

bool WorldModel::processNewHeteroPlayer(int iIndex, double dPlayerSpeedMax, double dStaminaIncMax,
                                        double dPlayerDecay, double dInertiaMoment,
                                        double dDashPowerRate, double dPlayerSize,
                                        double dKickableMargin, double dKickRand,
                                        double dExtraStamina, double dEffortMax,
                                        double dEffortMin) {
  // The index is checked before the lock is taken, so a bad type leaves the table untouched.
  if (iIndex < 0 || iIndex >= MAX_HETERO_PLAYERS) {
    std::cerr << "(WorldModel::processNewHeteroPlayer) player type " << iIndex
              << " is outside the table of " << MAX_HETERO_PLAYERS << " types and is ignored"
              << std::endl;
    return false;
  }
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  HeteroPlayerSettings &h = pt[iIndex];
  h.dPlayerSpeedMax = dPlayerSpeedMax;
  h.dStaminaIncMax = dStaminaIncMax;
  h.dPlayerDecay = dPlayerDecay;
  h.dInertiaMoment = dInertiaMoment;
  h.dDashPowerRate = dDashPowerRate;
  h.dPlayerSize = dPlayerSize;
  h.dKickableMargin = dKickableMargin;
  h.dKickRand = dKickRand;
  h.dExtraStamina = dExtraStamina;
  h.dEffortMax = dEffortMax;
  h.dEffortMin = dEffortMin;
  // The kick range is ball size plus player size plus margin. For example, 0.085 + 0.3 + 0.7 =
  // 1.085.
  h.dMaximalKickDist = SS->getBallSize() + dPlayerSize + dKickableMargin;
  return true;
}

// Copies one type's values into the shared server settings, so every later reader of SS sees them.
// The stored kick range is not part of the copy.
bool WorldModel::updateSSToHeteroPlayerType(int iIndex) {
  if (iIndex < 0 || iIndex >= MAX_HETERO_PLAYERS) return false;
  const HeteroPlayerSettings &h = pt[iIndex];
  SS->setPlayerSpeedMax(h.dPlayerSpeedMax);
  SS->setStaminaIncMax(h.dStaminaIncMax);
  SS->setPlayerDecay(h.dPlayerDecay);
  SS->setInertiaMoment(h.dInertiaMoment);
  SS->setDashPowerRate(h.dDashPowerRate);
  SS->setPlayerSize(h.dPlayerSize);
  SS->setKickableMargin(h.dKickableMargin);
  SS->setKickRand(h.dKickRand);
  SS->setExtraStamina(h.dExtraStamina);
  SS->setEffortMax(h.dEffortMax);
  SS->setEffortMin(h.dEffortMin);
  return true;
}

// =========================================================================== perception records

void WorldModel::processLastSenseMessage() {
  // Scanned on a copy: the reader may replace the stored text once the lock is given up.
  char strMsg[MAX_MSG];
  // The copy is bounded by the local buffer. A longer stored text is cut, and its tail is not
  // parsed.
  copyText(strMsg, sizeof(strMsg), strLastSenseMessage);
  char *str = strMsg;

  // The fields are read strictly in the server's order. Each parse call moves str past what it
  // read, so a changed field order shifts every later value.
  Parse::parseFirstInt(&str);  // the cycle, already known from the reader
  // "(view_mode QUALITY WIDTH)": the word after the key, then the next one.
  Parse::gotoFirstNonSpace(&str);
  // Skips the key word of the view mode and then the word after it. Each value is taken from the
  // start of the following word.
  Parse::gotoFirstOccurenceOf(' ', &str);
  Parse::gotoFirstNonSpace(&str);
  ViewQualityT vq = SoccerTypes::getViewQualityFromStr(str);
  Parse::gotoFirstOccurenceOf(' ', &str);
  Parse::gotoFirstNonSpace(&str);
  ViewAngleT va = SoccerTypes::getViewAngleFromStr(str);

  double dStamina = Parse::parseFirstDouble(&str);
  double dEffort = Parse::parseFirstDouble(&str);
  double dSpeed = Parse::parseFirstDouble(&str);
  double dSpeedDir = Parse::parseFirstDouble(&str);
  int iHeadAngle = Parse::parseFirstInt(&str);

  static const CommandT counters[] = {CMD_KICK,     CMD_DASH,  CMD_TURN, CMD_SAY,
                                      CMD_TURNNECK, CMD_CATCH, CMD_MOVE, CMD_CHANGEVIEW};
  // The array order must match the order of the counters in the text. Each value is stored as the
  // count of the command type at that position.
  for (CommandT c : counters) setNrOfCommands(c, Parse::parseFirstInt(&str));

  int iArmMovable = Parse::parseFirstInt(&str);
  int iArmExpires = Parse::parseFirstInt(&str);
  double dArmDist = Parse::parseFirstDouble(&str);
  double dArmDir = Parse::parseFirstDouble(&str);
  setNrOfCommands(CMD_POINTTO, Parse::parseFirstInt(&str));

  // "(focus (target l 10) (count 1))" or "(focus (target none) (count 0))": a side letter just
  // before the first number means it named the target.
  int iFocus = Parse::parseFirstInt(&str);
  // This relies on str being left just past the number. For "l 10", four characters back is "l";
  // for "l 5", three back is "l". The bound check keeps the read inside the buffer. When the
  // target is none, the first number is the counter itself.
  std::ptrdiff_t iBack = iFocus >= 10 ? 4 : 3;
  char cSide = str - strMsg >= iBack ? *(str - iBack) : '\0';
  Log.log(602, "focus %d |%c|", iFocus, cSide == '\0' ? ' ' : cSide);
  if (cSide == 'l' || cSide == 'r') {
    // A number outside the team names nobody; the counter still follows it.
    if (iFocus >= 1 && iFocus <= MAX_TEAMMATES) {
      ObjectT o = SoccerTypes::getTeammateObjectFromIndex(iFocus - 1);
      Log.log(602, "set focus: %d", o);
      setObjectFocus(o);
    }
    iFocus = Parse::parseFirstInt(&str);
  }
  setNrOfCommands(CMD_ATTENTIONTO, iFocus);

  // The tackle expiry counter comes before the tackle command count.
  int iTackleExpires = Parse::parseFirstInt(&str);
  setNrOfCommands(CMD_TACKLE, Parse::parseFirstInt(&str));

  // The head angle is negated because it is stored as the body's angle relative to the neck. The
  // arm direction is normalised before the polar offset is built.
  processNewAgentInfo(vq, va, dStamina, dEffort, dSpeed, dSpeedDir, -iHeadAngle, iTackleExpires,
                      iArmMovable, iArmExpires,
                      VecPosition::getVecPositionFromPolar(
                          dArmDist, VecPosition::normalizeAngle(dArmDir)));
}

bool WorldModel::processNewAgentInfo(ViewQualityT vq, ViewAngleT va, double dStamina,
                                     double dEffort, double dSpeed, AngDeg angSpeed,
                                     AngDeg angHeadAngle, int iTackleExpires, int iArmMovable,
                                     int iArmExpires, VecPosition posArm) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  // Only stamina and effort are replaced. The record's other stamina values, such as recovery, are
  // kept.
  Stamina sta = agentObject.getStamina();
  sta.setStamina(dStamina);
  sta.setEffort(dEffort);
  agentObject.setStamina(sta);
  if (vq != VQ_ILLEGAL) agentObject.setViewQuality(vq);
  if (va != VA_ILLEGAL) agentObject.setViewAngle(va);
  agentObject.setSpeedRelToNeck(VecPosition::getVecPositionFromPolar(dSpeed, angSpeed));
  agentObject.setBodyAngleRelToNeck(angHeadAngle);
  agentObject.setTackleExpires(iTackleExpires);
  // A zero counter means the arm may move now. Any other value is a wait.
  agentObject.setArmMovable(iArmMovable == 0);
  agentObject.setArmExpires(iArmExpires);
  // This runs before updateAgentAndBallAfterSense, so the arm is placed relative to the position
  // from before this cycle's move.
  agentObject.setGlobalArmPosition(getAgentGlobalPosition() + posArm);
  return true;
}

void WorldModel::processLastSeeMessage() {
  char strMsg[MAX_MSG];
  copyText(strMsg, sizeof(strMsg), strLastSeeMessage);
  char *str = strMsg;
  // Every entry of the message is stamped with the message's time, not the time of parsing.
  Time time = timeLastSeeMessage;

  // The slots hold the unnamed players of one visual message only.
  iNrUnknownPlayers = 0;

  // objMin and objMax bound the identities an unnamed player can have. The bounds come from the
  // position of its entry among the players listed before and after it.
  Parse::parseFirstInt(&str);  // the cycle
  ObjectT objMin = OBJECT_ILLEGAL;
  ObjectT objMax = OBJECT_ILLEGAL;

  // The loop ends at the first entry that does not open with "(" or on an entry without a name.
  while (Parse::gotoFirstNonSpace(&str) == '(') {
    str++;  // the entry's "("; str is now on the name's "("
    if (*str != '(') break;
    bool bGoalie = false;
    // getObjectFromStr advances str over the name. Hitting the end of the text there ends the
    // loop.
    ObjectT o = SoccerTypes::getObjectFromStr(&str, &bGoalie, strTeamName);
    if (*str == '\0') break;
    str++;  // past the name's ")"
    if (o == OBJECT_ILLEGAL) {
      Log.log(4, "Illegal object in: %s", strLastSeeMessage);
      Log.log(4, "rest of message: %s", str);
    }

    bool bUnnamed = isUnnamedPlayer(o);
    // A named player resets the running lower bound to itself. Each unnamed player then steps it
    // one identity further, skipping the agent. For example, after a named TEAMMATE_3, an unnamed
    // teammate gets TEAMMATE_4, or TEAMMATE_5 if the agent is 4.
    if (SoccerTypes::isKnownPlayer(o)) {
      objMin = o;
    } else if (bUnnamed) {
      if (o == OBJECT_TEAMMATE_UNKNOWN &&
          (objMin == OBJECT_ILLEGAL || SoccerTypes::isOpponent(objMin)))
        objMin = OBJECT_TEAMMATE_1;
      else if (o == OBJECT_OPPONENT_UNKNOWN &&
               (objMin == OBJECT_ILLEGAL || SoccerTypes::isTeammate(objMin)))
        objMin = OBJECT_OPPONENT_1;
      else if (objMin == OBJECT_ILLEGAL)
        objMin = sideSide == SIDE_LEFT ? OBJECT_TEAMMATE_1 : OBJECT_OPPONENT_1;
      else
        objMin = nextIdentity(objMin);
      if (objMin == getAgentObjectType()) objMin = nextIdentity(objMin);
      // The upper bound comes from the entries after this one in the text.
      objMax = getMaxRangeUnknownPlayer(objMin, str);
    }

    // Values: "DIR" alone, or "DIST DIR" and up to seven more numbers, then perhaps " t".
    double dDist = UnknownDoubleValue;
    int iDir = 0;
    double dValues[7];
    int iValues = 0;
    bool bTackle = false;
    double d = 0;
    // A lone number is only a direction, and the distance stays unknown. processNewObjectInfo then
    // drops such an entry, so direction-only sightings never reach the records.
    bool bHasFirst = readEntryNumber(&str, &d);
    if (bHasFirst && Parse::gotoFirstNonSpace(&str) == ')') {
      iDir = toDirection(d);
    } else if (bHasFirst) {
      double dDir = 0;
      // Up to seven values after the direction are read. Any further ones are left for the ")"
      // search below to skip.
      if (readEntryNumber(&str, &dDir)) {
        dDist = d;
        iDir = toDirection(dDir);
        while (iValues < 7 && readEntryNumber(&str, &dValues[iValues])) iValues++;
      }
      // Every value was kept or dropped; the tackle mark follows the blank after them.
      Parse::gotoFirstNonSpace(&str);
      bTackle = *str == 't';
    }

    double dDistChange = UnknownDoubleValue, dDirChange = UnknownDoubleValue;
    double dBodyDir = UnknownDoubleValue, dNeckDir = UnknownDoubleValue;
    double dPointDir = UnknownDoubleValue;
    // The value count chooses the meaning. One value is a pointing direction; two are distance and
    // direction change; four add body and neck; five add pointing as well. Counts of 3, 6 or 7 are
    // reported, and the entry keeps only its position.
    switch (iValues) {
      case 0:
        break;
      case 1:
        dPointDir = dValues[0];
        break;
      case 5:
        dPointDir = dValues[4];
        // fall through
      case 4:
        dBodyDir = dValues[2];
        dNeckDir = dValues[3];
        // fall through
      case 2:
        dDistChange = dValues[0];
        dDirChange = dValues[1];
        break;
      default:
        std::cerr << "(WorldModelUpdate::analyzeSee) wrong param nr " << iValues << std::endl;
        break;
    }

    // Moves past the entry's own ")". The ")" of the name was already passed, so the next "(" read
    // is the next entry's.
    Parse::gotoFirstOccurenceOf(')', &str);
    if (*str == ')') str++;

    // The range decides the name. If only one identity is left, the entry takes it. If both bounds
    // are on one team, it becomes that team's unnamed player. A range spanning both teams keeps
    // the type that was read.
    if (bUnnamed && objMin != OBJECT_ILLEGAL) {
      if (objMin == objMax) {
        Log.log(459, "range, only %d left", objMin);
        o = objMin;
      } else if (SoccerTypes::isTeammate(objMin) && SoccerTypes::isTeammate(objMax)) {
        o = OBJECT_TEAMMATE_UNKNOWN;
      } else if (SoccerTypes::isOpponent(objMin) && SoccerTypes::isOpponent(objMax)) {
        o = OBJECT_OPPONENT_UNKNOWN;
      }
    }
    processNewObjectInfo(o, time, dDist, iDir, dDistChange, dDirChange, dBodyDir, dNeckDir,
                         bGoalie, objMin, objMax, dPointDir, bTackle);
  }
}

void WorldModel::processNewObjectInfo(ObjectT o, Time time, double dDist, int iDir,
                                      double dDistChange, double dDirChange,
                                      AngDeg angRelBodyAng, AngDeg angRelNeckAng, bool isGoalie,
                                      ObjectT objMin, ObjectT objMax, double dPointDir,
                                      bool isTackling) {
  // Entries without a distance are dropped whole, so neither landmarks nor players are touched by
  // them.
  if (o == OBJECT_ILLEGAL || dDist == UnknownDoubleValue) return;

  if (SoccerTypes::isFlag(o) || SoccerTypes::isLine(o)) {
    int i = SoccerTypes::getIndex(o);
    bool bLine = SoccerTypes::isLine(o);
    if (i < 0 || i >= (bLine ? MAX_LINES : MAX_FLAGS)) return;
    FixedObject &f = bLine ? Lines[i] : Flags[i];
    // The server gives a line's direction along the line of sight; keep its perpendicular.
    AngDeg ang = iDir;
    // The stored angle is the perpendicular to the line. For example, a direction of 30 gives -60,
    // and -20 gives 70.
    if (bLine) ang = iDir < 0 ? iDir + 90 : iDir - 90;
    f.setRelativePosition(dDist, ang, time);
    f.setTimeLastSeen(time);
    f.setType(o);
    return;
  }

  // Ball, named players and unnamed players are stored. Every other object is dropped.
  DynamicObject *obj = nullptr;
  PlayerObject *player = nullptr;
  bool bKnown = SoccerTypes::isKnownPlayer(o);
  if (SoccerTypes::isBall(o)) {
    obj = &Ball;
  } else if (bKnown) {
    // The server never lists the observer; a text that does says nothing about the agent.
    if (o == getAgentObjectType()) return;
    player = getPlayerPtr(o);
    if (player == nullptr) return;
    player->setIsKnownPlayer(true);
    obj = player;
  } else if (isUnnamedPlayer(o)) {
    // Unnamed slots fill in message order. Entries beyond MAX_UNKNOWN_PLAYERS are lost for this
    // message. The count is reset at the start of each visual message and again by
    // mapUnknownPlayers.
    if (iNrUnknownPlayers >= MAX_UNKNOWN_PLAYERS) {
      Log.log(459, "no slot left for unnamed player %d", o);
      return;
    }
    player = &UnknownPlayers[iNrUnknownPlayers++];
    *player = PlayerObject();
    player->setIsKnownPlayer(false);
    player->setPossibleRange(objMin, objMax);
    obj = player;
  } else {
    return;  // the close names (F) and (G) carry no identity
  }

  obj->setRelativePosition(dDist, iDir, time);
  if (dDistChange != UnknownDoubleValue) obj->setRelativeDistanceChange(dDistChange, time);
  if (dDirChange != UnknownDoubleValue) obj->setRelativeAngleChange(dDirChange, time);
  if (player != nullptr) {
    if (angRelBodyAng != UnknownDoubleValue) player->setRelativeBodyAngle(angRelBodyAng, time);
    if (angRelNeckAng != UnknownDoubleValue) player->setRelativeNeckAngle(angRelNeckAng, time);
    player->setIsGoalie(isGoalie);
  }
  obj->setType(o);
  obj->setTimeLastSeen(time);

  if (player == nullptr) return;

  // A new tackle start is recorded only after the previous tackle period has ended, so a tackle
  // seen over several views keeps its first start. For example, with 10 tackle cycles and a start
  // at 100, a sighting at cycle 105 keeps 100; at 111 it becomes 110.
  if (isTackling) {
    if (player->getTimeTackle() + SS->getTackleCycles() < getCurrentTime())
      player->setTimeTackle(getCurrentTime() - 1);
  } else {
    player->setTimeTackle(Time(-1, 0));
  }
  // The pointing direction is stored as a global arm direction at the current cycle.
  if (dPointDir != UnknownDoubleValue) player->setGlobalArm(dPointDir, getCurrentTime());

  // Only named players continue. The nearest player of the same team held under an assumed
  // identity is compared with this one by relative position. If it is within tolerance and within
  // its travel bound, its seen time is cleared, since it was this player.
  if (!bKnown) return;
  // A player of this team whose identity was only assumed and who stands where this one is seen
  // was this one: forget the assumption.
  ObjectSetT set = SoccerTypes::isTeammate(o) ? OBJECT_SET_TEAMMATES : OBJECT_SET_OPPONENTS;
  ObjectT objBest = OBJECT_ILLEGAL;
  double dBest = 1000.0;
  int iIndex;
  double dConfThr = PS->getPlayerConfThr();
  for (ObjectT p = iterateObjectStart(iIndex, set, dConfThr); p != OBJECT_ILLEGAL;
       p = iterateObjectNext(iIndex, set, dConfThr)) {
    if (p == o || p == getAgentObjectType() || isKnownPlayer(p)) continue;
    double d = getRelativePosition(p).getDistanceTo(player->getRelativePosition());
    if (d < dBest) {
      dBest = d;
      objBest = p;
    }
  }
  iterateObjectDone(iIndex);
  if (objBest != OBJECT_ILLEGAL && dBest < PS->getPlayerDistTolerance() &&
      dBest < getMaxTraveledDistance(objBest)) {
    Log.log(464, "set time objMin %d to -1 mapped to  player %d %f %f", objBest, o, dBest,
            getMaxTraveledDistance(objBest));
    setTimeLastSeen(objBest, Time(-1, 0));
  } else {
    Log.log(464, "don't set time objMin %d to -1  player %d dist %f", objBest, o, dBest);
  }
}

// Full-state input. The neck angle arrives relative to the body and is stored globally. Records
// written here are marked as named.
bool WorldModel::processSeeGlobalInfo(ObjectT o, Time time, VecPosition pos, VecPosition vel,
                                      AngDeg angBody, AngDeg angNeck) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  if (SoccerTypes::isBall(o)) {
    Ball.setTimeLastSeen(time);
    Ball.setGlobalPosition(pos, time);
    return Ball.setGlobalVelocity(vel, time);
  }
  if (!SoccerTypes::isKnownPlayer(o)) return false;
  PlayerObject *p = getPlayerPtr(o);
  if (p == nullptr) return false;
  p->setTimeLastSeen(time);
  p->setGlobalPositionLastSee(pos, time);
  p->setTimeChangeInformation(time);
  p->setGlobalPosition(pos, time);
  p->setGlobalVelocity(vel, time);
  p->setGlobalBodyAngle(angBody, time);
  p->setGlobalNeckAngle(VecPosition::normalizeAngle(angNeck + angBody), time);
  return p->setIsKnownPlayer(true);
}

// ===================================================================== identification, ghosts

const PlayerObject &WorldModel::getUnknownPlayer(int i) const {
  // An index outside the slots returns one shared empty record instead of reading past the array.
  static const PlayerObject empty;
  return i >= 0 && i < MAX_UNKNOWN_PLAYERS ? UnknownPlayers[i] : empty;
}

// Starts from the last identity in the listing order and steps back once for each player listed
// after the current entry. For example, on the left side one unnamed opponent after it gives
// OPPONENT_10. A named "(p ... 7)" teammate after it gives TEAMMATE_6.
ObjectT WorldModel::getMaxRangeUnknownPlayer(ObjectT obj, char *strMsg) {
  (void)obj;  // the lower bound is combined with this one by the caller
  ObjectT objMax = sideSide == SIDE_LEFT ? OBJECT_OPPONENT_11 : OBJECT_TEAMMATE_11;
  if (strMsg == nullptr) return objMax;

  char strCopy[MAX_MSG];
  copyText(strCopy, sizeof(strCopy), strMsg);
  // A visual message lists at most 21 other players; more names than this are garbage.
  static constexpr int MAX_LISTED = 2 * MAX_UNKNOWN_PLAYERS;
  ObjectT listed[MAX_LISTED];
  int iListed = 0;
  char *str = strCopy;
  // Collects player names in text order, stopping at MAX_LISTED.
  while (iListed < MAX_LISTED && Parse::gotoFirstOccurenceOf('(', &str) >= 0) {
    // Parentheses that do not open a player name are passed one character at a time.
    if (str[1] != 'p' && str[1] != 'P') {
      str++;
      continue;
    }
    ObjectT o = SoccerTypes::getObjectFromStr(&str, nullptr, strTeamName);
    if (SoccerTypes::isKnownPlayer(o) || isUnnamedPlayer(o)) listed[iListed++] = o;
  }
  Log.log(459, "list size %d", iListed);

  // Walks backward from the last name. A named player sets the bound to itself; an unnamed one of
  // the other team first moves the bound to that team's number 11. Each entry then takes one
  // identity away.
  for (int i = iListed - 1; i >= 0; i--) {
    ObjectT e = listed[i];
    if (SoccerTypes::isKnownPlayer(e))
      objMax = e;
    else if (e == OBJECT_OPPONENT_UNKNOWN && SoccerTypes::isTeammate(objMax))
      objMax = OBJECT_OPPONENT_11;
    else if (e == OBJECT_TEAMMATE_UNKNOWN && SoccerTypes::isOpponent(objMax))
      objMax = OBJECT_TEAMMATE_11;
    objMax = previousIdentity(objMax);
    // The agent is never in the list, so its identity is stepped over as well.
    if (objMax == getAgentObjectType()) objMax = previousIdentity(objMax);
    Log.log(459, "processs %d new obj_max: %d", e, objMax);
  }
  return objMax;
}

bool WorldModel::mapUnknownPlayers(Time time) {
  VecPosition posAgent = getAgentGlobalPosition();
  AngDeg angNeck = getAgentGlobalNeckAngle();
  // Each unnamed slot is placed globally from its relative values, using the agent's position and
  // neck angle, which have just been localised.
  for (int u = 0; u < iNrUnknownPlayers && u < MAX_UNKNOWN_PLAYERS; u++) {
    PlayerObject &unk = UnknownPlayers[u];
    ObjectT objType = unk.getType();
    double dRelDist = unk.getRelativeDistance();
    AngDeg angRel = unk.getRelativeAngle();
    VecPosition pos =
        posAgent + VecPosition::getVecPositionFromPolar(
                       dRelDist, VecPosition::normalizeAngle(angRel + angNeck));
    Log.log(464, "map unknown player: %d %f %f (%f,%f) neck %f", objType, dRelDist, angRel,
            pos.getX(), pos.getY(), angNeck);
    // The estimation that follows passes over players of assumed identity: the position has to
    // travel with the record into whichever slot it is copied.
    unk.setGlobalPosition(pos, time);
    unk.setGlobalPositionLastSee(pos, time);
    unk.setGlobalVelocity(VecPosition(0, 0), time);

    ObjectT objBest = OBJECT_ILLEGAL;
    double dBest = 1000.0;
    // Candidates come from the slot's team, or from both teams for a player of unknown team. Each
    // must have good confidence, must not have been seen in this message, and must not be the
    // agent. The nearest by global distance wins.
    for (int team = 0; team < 2; team++) {
      bool bTeammates = team == 0;
      if (bTeammates && objType == OBJECT_OPPONENT_UNKNOWN) continue;
      if (!bTeammates && objType == OBJECT_TEAMMATE_UNKNOWN) continue;
      for (int i = 0; i < 11; i++) {
        ObjectT c = bTeammates ? SoccerTypes::getTeammateObjectFromIndex(i)
                               : SoccerTypes::getOpponentObjectFromIndex(i);
        const PlayerObject &rec = bTeammates ? Teammates[i] : Opponents[i];
        bool bGood = isConfidenceGood(c);
        if (bGood && rec.getTimeLastSeen() != time && c != getAgentObjectType()) {
          double d = pos.getDistanceTo(rec.getGlobalPosition());
          Log.log(464, "distance with %d %f (%f,%f)", c, d, rec.getRelativeDistance(),
                  rec.getRelativeAngle());
          if (d < dBest) {
            dBest = d;
            objBest = c;
          }
        } else {
          Log.log(464,
                  "not possible: distance with %d (%f,%f) conf %d                           "
                  "last_seen (%d,%d), now (%d,%d)",
                  c, rec.getRelativeDistance(), rec.getRelativeAngle(), bGood ? 1 : 0,
                  rec.getTimeLastSeen().getTime(), rec.getTimeLastSeen().getTimeStopped(),
                  time.getTime(), time.getTimeStopped());
        }
      }
    }
    // Without a candidate nothing can have travelled: the travel bound of no record would grow
    // with the match time and turn the unknown-team test below around late in a match.
    double dMaxMove = objBest == OBJECT_ILLEGAL ? 0.0 : getMaxTraveledDistance(objBest);
    Log.log(464, "closest obj %d, found %f, max_move %f rel_dist %f type %d", objBest, dBest,
            dMaxMove, dRelDist, objType);

    // Copies the whole slot into the chosen record but keeps that record's heterogeneous type. The
    // agent's own record is refused.
    auto copyInto = [&](ObjectT objSlot) {
      PlayerObject *dst = getPlayerPtr(objSlot);
      if (dst == nullptr || dst == &agentObject) return false;
      unk.setType(objSlot);
      unk.setHeteroPlayerType(dst->getHeteroPlayerType());
      *dst = unk;
      return true;
    };

    // A match needs a distance under the tolerance and under the candidate's travel bound plus 2
    // m. Otherwise the player goes into the first empty slot of its team.
    if (objBest != OBJECT_ILLEGAL && dBest < PS->getPlayerDistTolerance() &&
        dBest < dMaxMove + 2) {
      if (copyInto(objBest)) {
        if (SoccerTypes::isTeammate(objBest))
          Log.log(464, "map to known teammate %d (%f,%f) conf %f",
                  SoccerTypes::getIndex(objBest) + 1, pos.getX(), pos.getY(),
                  getConfidence(objBest));
        else
          Log.log(464, "map to known opponent %d (time %d)", SoccerTypes::getIndex(objBest) + 1,
                  unk.getTimeLastSeen().getTime());
      }
    } else if (objType == OBJECT_TEAMMATE_UNKNOWN) {
      ObjectT objFree = getFirstEmptySpotInSet(OBJECT_SET_TEAMMATES);
      if (objFree != OBJECT_ILLEGAL && copyInto(objFree))
        Log.log(464, "map to unknown teammate %d", SoccerTypes::getIndex(objFree) + 1);
    } else if (objType == OBJECT_OPPONENT_UNKNOWN) {
      ObjectT objFree = getFirstEmptySpotInSet(OBJECT_SET_OPPONENTS);
      Log.log(464, "map unkown opponent to %d", objFree);
      if (objFree == OBJECT_ILLEGAL) {
        Log.log(464, "couldn't find empty spot for unk. opponent");
      } else if (copyInto(objFree)) {
        Log.log(464, "map to unknown opponent %d", SoccerTypes::getIndex(objFree) + 1);
      }
    } else if (objType == OBJECT_PLAYER_UNKNOWN) {
      // A player of unknown team is kept only when it is within visible distance, or when the
      // nearest candidate lies more than 10 m beyond its travel bound. It is then filed among the
      // opponents; otherwise it is dropped.
      if (dRelDist < SS->getVisibleDistance() || dBest - dMaxMove > 10) {
        ObjectT objFree = getFirstEmptySpotInSet(OBJECT_SET_OPPONENTS);
        Log.log(464, "map unkown player to %d", objFree);
        if (objFree != OBJECT_ILLEGAL && copyInto(objFree))
          Log.log(464, "map to unknown close opponent %d", SoccerTypes::getIndex(objFree) + 1);
      }
    }
  }
  Log.log(464, "end map unknown player");
  // Emptying the slots keeps a later call from placing the same sightings twice.
  iNrUnknownPlayers = 0;
  return true;
}

bool WorldModel::removeGhosts() {
  VecPosition posAgent = getAgentGlobalPosition();
  AngDeg angNeck = getAgentGlobalNeckAngle();
  AngDeg angHalfView = SoccerTypes::getHalfViewAngleValue(getAgentViewAngle());
  // The cone is 0.65 of the half view angle. For example, a half view of 45° gives 29.25°.
  // Believed objects inside it that were not seen are treated as wrong.
  double dCone = 0.65 * angHalfView;
  Time timeSee = timeLastSeeMessage;
  // The ball.
  if (getTimeLastSeen(OBJECT_BALL) != timeSee) {
    double dBallDir = std::fabs(getRelativeAngle(OBJECT_BALL));
    bool bInCone = dBallDir < dCone;
    bool bTooClose = getRelativeDistance(OBJECT_BALL) < 0.9 * SS->getVisibleDistance();
    if (bInCone || bTooClose) {
      double dOpp = 1000;
      ObjectT objOpp = getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, &dOpp);
      // An opponent within 2 m of the ball explains the miss. Inside the cone it counts only if
      // that opponent is within 4.5 m of the agent and was itself unseen. The ball is then moved
      // onto the opponent, keeping its old timestamp; otherwise it is forgotten.
      bool bOppHasIt =
          objOpp != OBJECT_ILLEGAL && dOpp < 2 &&
          (!bInCone || (getGlobalPosition(objOpp).getDistanceTo(posAgent) < 4.5 &&
                        getTimeLastSeen(objOpp) != timeSee));
      if (bOppHasIt) {
        Log.log(556, "ball not seen, but opp close, set ball to that pos");
        Ball.setGlobalPosition(getGlobalPosition(objOpp), Ball.getTimeGlobalPosition());
      } else {
        Log.log(556, bInCone ? "ball not in cone: set time ball at -1 %f %f"
                             : "ball not in vis. dist: set time ball at -1 %f %f",
                dBallDir, dCone);
        Ball.setTimeLastSeen(Time(-1, 0));
      }
    }
  }

  // Opponents believed where they should have been seen.
  int iIndex;
  double dConfThr = PS->getPlayerConfThr();
  // Opponents not seen in this view are checked. Those inside the cone, other than the goalie, are
  // moved to the edge of the view or forgotten.
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_OPPONENTS, dConfThr);
       o != OBJECT_ILLEGAL; o = iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS, dConfThr)) {
    PlayerObject *p = getPlayerPtr(o);
    if (p == nullptr || p->getTimeLastSeen() == timeSee) continue;
    AngDeg angRel = std::fabs(getRelativeAngle(o));
    if (angRel < dCone && o != getOppGoalieType()) {
      Log.log(556, "opponent %d not in cone: (angle %f>%f) see (%d,%d)",
              SoccerTypes::getIndex(o) + 1, getRelativeAngle(o), dCone, timeSee.getTime(),
              p->getTimeLastSeen().getTime());
      VecPosition posOpp = p->getGlobalPosition();
      AngDeg angDelta = VecPosition::normalizeAngle((posOpp - posAgent).getDirection() - angNeck);
      // An opponent almost straight ahead (within 10°) whose angles are at most 3 cycles old gets
      // its side chosen by a point 2 m along its body direction rather than by its position.
      if (std::fabs(angDelta) < 10 && getCurrentTime() - p->getTimeGlobalAngles() <= 3) {
        VecPosition posAhead =
            posOpp + VecPosition::getVecPositionFromPolar(2, p->getGlobalBodyAngle());
        angDelta = VecPosition::normalizeAngle((posAhead - posAgent).getDirection() - angNeck);
      }
      AngDeg angNew = VecPosition::normalizeAngle(angDelta > 0 ? angNeck + angHalfView
                                                               : angNeck - angHalfView);
      bool bMoved = false;
      // Only opponents within 20° of the cone edge are moved. They keep their distance and go to
      // the view edge on the chosen side, and only if their travel bound covers the move.
      if (angRel + 20 > dCone) {
        VecPosition posNew =
            posAgent + VecPosition::getVecPositionFromPolar(getRelativeDistance(o), angNew);
        double dMove = posOpp.getDistanceTo(posNew);
        if (getMaxTraveledDistance(o) > dMove) {
          p->setGlobalPosition(posNew, getCurrentTime());
          Log.log(556, "set opp at angle %f", angNew);
          updateObjectRelativeFromGlobal(o);
          bMoved = true;
        } else {
          Log.log(556, "do not reposition opp too far dist %f", dMove);
        }
      }
      // Where it was believed, it would have been seen: when it cannot have gone just out of
      // sight, nothing is known of where it went. Kept near the edge of the view instead, such a
      // record stays where the opponent is not and doubles it once it is seen without a number:
      // in the walking identification check (6000 cycles, seed 1) forgetting it gives 94.9 %
      // right, 1.3 % duplicates, 3.8 % ghosts; keeping it 92.8 %, 2.6 %, 4.6 %.
      if (!bMoved) {
        p->setTimeLastSeen(Time(-1, 0));
        Log.log(556, "remove opponent not in cone at angle %f %f %f", angNew, angRel, dCone);
      }
    }
    // Independent of the cone, any unseen opponent believed within visible distance is pushed out
    // to exactly that distance along its own bearing. This includes the goalie and one just
    // forgotten above.
    if (getRelativeDistance(o) < SS->getVisibleDistance()) {
      Log.log(556, "opp %d not felt, place him outside vis. dist", o);
      VecPosition posNew = posAgent + VecPosition::getVecPositionFromPolar(
                                          SS->getVisibleDistance(),
                                          (p->getGlobalPosition() - posAgent).getDirection());
      p->setGlobalPosition(posNew, getCurrentTime());
      updateObjectRelativeFromGlobal(o);
    }
  }
  iterateObjectDone(iIndex);

  // Unseen teammates inside the cone are simply forgotten. No repositioning is tried for them.
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES, dConfThr);
       o != OBJECT_ILLEGAL; o = iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES, dConfThr)) {
    if (o == getAgentObjectType()) continue;
    if (std::fabs(getRelativeAngle(o)) < dCone && getTimeLastSeen(o) != timeSee) {
      Log.log(556, "teammate %d not in cone: (angle %f>%f) see (%d,%d)",
              SoccerTypes::getIndex(o) + 1, getRelativeAngle(o), dCone, timeSee.getTime(),
              getTimeLastSeen(o).getTime());
      setTimeLastSeen(o, Time(-1, 0));
    }
  }
  iterateObjectDone(iIndex);

  if (Log.isInLogLevel(465)) {
    // What identification leaves believed, for comparison with a game log: number, position and
    // cycle last seen of every opponent.
    std::string strList;
    for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_OPPONENTS, dConfThr);
         o != OBJECT_ILLEGAL; o = iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS, dConfThr)) {
      char buf[96];
      VecPosition pos = getGlobalPosition(o);
      std::snprintf(buf, sizeof(buf), " %d %.2f %.2f %d", SoccerTypes::getIndex(o) + 1, pos.getX(),
                    pos.getY(), getTimeLastSeen(o).getTime());
      strList += buf;
    }
    iterateObjectDone(iIndex);
    Log.log(465, "opponents believed in cycle %d by %c %d:%s", getCurrentCycle(),
            sideSide == SIDE_LEFT ? 'l' : 'r', getPlayerNumber(), strList.c_str());
  }
  return true;
}

// ============================================================================ self-localisation

double WorldModel::invQuantizeMin(double dOutput, double dQuantizeStep) {
  // A quantised output stands for the interval of half a step on either side of it. For example,
  // with step 0.1, 12.34 gives a lower edge of 12.25. The floor of 1e-10 keeps the caller's
  // logarithm defined.
  if (!(dQuantizeStep > 0)) return std::max(1.0e-10, dOutput);
  return std::max(1.0e-10, dQuantizeStep * (std::rint(dOutput / dQuantizeStep) - 0.5));
}

double WorldModel::invQuantizeMax(double dOutput, double dQuantizeStep) {
  // Upper edge of the same interval. For example, with step 0.1, 12.34 gives 12.35. Without a
  // positive step the value passes through unchanged.
  if (!(dQuantizeStep > 0)) return dOutput;
  return dQuantizeStep * (std::rint(dOutput / dQuantizeStep) + 0.5);
}

bool WorldModel::getMinMaxDistQuantizeValue(double dOutput, double *dMin, double *dMax, double x1,
                                            double x2) {
  // The 1e-10 nudges keep a value that lies exactly on a rounding edge inside the interval.
  // The log step works on the logarithm, which is negative below 1 m: its lower edge must not be
  // cut at the tiny positive floor that guards the distance itself, or every distance below 1 m
  // would get a lower bound of exp(1e-10) = 1.
  dOutput -= 1.0e-10;
  // A reported distance of 0 falls below zero after the nudge and gets a lower bound of exactly 0.
  // checkParticlesAgent treats that case as a flag underfoot.
  if (dOutput < 0) {
    *dMin = 0.0;
  } else {
    double dLog = std::log(invQuantizeMin(dOutput, x2));
    *dMin = std::exp(x1 > 0 ? x1 * (std::rint(dLog / x1) - 0.5) : dLog);
  }
  dOutput += 2.0e-10;
  *dMax = std::exp(invQuantizeMax(std::log(invQuantizeMax(dOutput, x2)), x1));
  return true;
}

namespace {

// Walks the landmarks of the latest visual message in the usual order.
template <class F>
void forEachSeenFlag(WorldModel &wm, F f) {
  int iIndex;
  // The threshold of 1.0 limits the walk to the records of the latest view, as the function
  // comment states.
  for (ObjectT o = wm.iterateObjectStart(iIndex, OBJECT_SET_FLAGS, 1.0); o != OBJECT_ILLEGAL;
       o = wm.iterateObjectNext(iIndex, OBJECT_SET_FLAGS, 1.0))
    f(o);
  wm.iterateObjectDone(iIndex);
}

// The member of the latest visual message with the largest (or smallest) relative distance.
ObjectT extremeSeenInSet(WorldModel &wm, ObjectSetT set, bool bFurthest) {
  ObjectT objBest = OBJECT_ILLEGAL;
  double dBest = bFurthest ? -1.0 : 1.0e10;
  int iIndex;
  for (ObjectT o = wm.iterateObjectStart(iIndex, set, 1.0); o != OBJECT_ILLEGAL;
       o = wm.iterateObjectNext(iIndex, set, 1.0)) {
    double d = wm.getRelativeDistance(o);
    // Strict comparison, so ties keep the first member in iteration order.
    if (bFurthest ? d > dBest : d < dBest) {
      dBest = d;
      objBest = o;
    }
  }
  wm.iterateObjectDone(iIndex);
  return objBest;
}

}  // namespace

bool WorldModel::updateAgentObjectAfterSee() {
  VecPosition pos, vel;
  AngDeg ang = 0;
  calculateStateAgent(&pos, &vel, &ang);
  agentObject.setTimeLastSeen(timeLastSeeMessage);
  // The jump between the old and the new self-position is kept before the position is replaced.
  // calculateStateBall subtracts it so that the agent's own correction does not appear as ball
  // motion.
  agentObject.setPositionDifference(pos - getAgentGlobalPosition());
  agentObject.setGlobalPosition(pos, timeLastSeeMessage);
  agentObject.setGlobalPositionLastSee(pos, timeLastSeeMessage);
  agentObject.setGlobalNeckAngle(ang);
  agentObject.setGlobalVelocity(vel, timeLastSeeMessage);
  return true;
}

bool WorldModel::calculateStateAgent(VecPosition *posGlobal, VecPosition *velGlobal,
                                     AngDeg *angGlobal) {
  AngDeg ang = getAgentGlobalNeckAngle();
  // Nothing has told the agent where it looks yet; any start will do, the flags correct it.
  if (ang == UnknownAngleValue) ang = 0;
  // The furthest line seen gives the neck angle: its global angle minus its perpendicular relative
  // angle. Without a line, the previous angle (or 0) is kept.
  ObjectT objLine = extremeSeenInSet(*this, OBJECT_SET_LINES, true);
  if (objLine == OBJECT_ILLEGAL)
    Log.log(21, "(WorldModel::calculateStateAgent) no line in last see message");
  else
    ang = VecPosition::normalizeAngle(getGlobalAngle(objLine) - getRelativeAngle(objLine));

  // The speed the body sense reports has decayed already; the particles moved by the one before.
  VecPosition vel = agentObject.getSpeedRelToNeck();
  vel.rotate(ang);
  // The sensed speed has already decayed. Dividing by the decay recovers the move of the last
  // cycle. updateParticlesAgent with false removes the move added after the sense and applies this
  // one instead.
  if (SS->getPlayerDecay() > 0) vel /= SS->getPlayerDecay();
  updateParticlesAgent(vel, false);

  // If no particle fits the flags, the particles are scattered around the nearest flag and tested
  // again. If none fits then either, the pairwise flag estimate is used, all particles are set
  // onto it, and the result is false.
  int iLeft = checkParticlesAgent(ang);
  if (iLeft == 0) {
    initParticlesAgent(ang);
    iLeft = checkParticlesAgent(ang);
    if (iLeft == 0) {
      *angGlobal = ang;
      calculateStateAgent2(posGlobal, velGlobal, angGlobal);
      initParticlesAgent(*posGlobal);
      return false;
    }
  }
  *posGlobal = averageParticles(particlesPosAgent, iLeft);
  // Resampling refills the rejected particles from the survivors after their mean has been taken.
  resampleParticlesAgent(iLeft);

  // With a position known, every flag gives an angle, and their mean replaces the line's angle.
  // The output velocity is the sensed one turned by that angle, without the decay division.
  AngDeg angFlags = calculateAngleAgentWithPos(*posGlobal);
  if (angFlags != UnknownAngleValue) ang = angFlags;
  *velGlobal = agentObject.getSpeedRelToNeck();
  velGlobal->rotate(ang);
  *angGlobal = ang;
  return true;
}

bool WorldModel::calculateStateAgent2(VecPosition *posGlobal, VecPosition *velGlobal,
                                      AngDeg *angGlobal) {
  ObjectT flags[MAX_FLAGS];
  int iFlags = 0;
  // Flags beyond MAX_FLAGS are left out of the estimate.
  forEachSeenFlag(*this, [&](ObjectT o) {
    if (iFlags < MAX_FLAGS) flags[iFlags++] = o;
  });

  double dQuantizeStepL = SS->getQuantizeStepL();
  VecPosition posEstimate(0, 0);
  double dVariance = 0;
  bool bFirst = true;
  // Each pair of flags gives one position. Its variance is the sum of the two uniform interval
  // variances, width²/12. It is merged by a gain: for example, a running variance of 1 and a pair
  // variance of 3 give a gain of 0.25, moving the estimate a quarter of the way, with a new
  // variance of 0.75. With fewer than two flags the estimate stays (0,0).
  for (int i = 0; i < iFlags; i++) {
    double dMin1, dMax1;
    getMinMaxDistQuantizeValue(getRelativeDistance(flags[i]), &dMin1, &dMax1, dQuantizeStepL, 0.1);
    for (int j = i + 1; j < iFlags; j++) {
      double dMin2, dMax2;
      getMinMaxDistQuantizeValue(getRelativeDistance(flags[j]), &dMin2, &dMax2, dQuantizeStepL,
                                 0.1);
      VecPosition pos = calculatePosAgentWith2Flags(flags[i], flags[j]);
      double dVar = (dMax1 - dMin1) * (dMax1 - dMin1) / 12 + (dMax2 - dMin2) * (dMax2 - dMin2) / 12;
      if (bFirst) {
        posEstimate = pos;
        dVariance = dVar;
        bFirst = false;
      } else if (dVariance + dVar > 0) {
        double dGain = dVariance / (dVariance + dVar);
        posEstimate += (pos - posEstimate) * dGain;
        dVariance -= dGain * dVariance;
      }
    }
  }
  *posGlobal = posEstimate;
  // With no flag there is no angle to derive: the caller's (the line's) one is kept.
  AngDeg ang = calculateAngleAgentWithPos(posEstimate);
  if (ang != UnknownAngleValue) *angGlobal = ang;
  *velGlobal = agentObject.getSpeedRelToNeck();
  velGlobal->rotate(*angGlobal);
  return true;
}

VecPosition WorldModel::calculatePosAgentWith2Flags(ObjectT objFlag1, ObjectT objFlag2) {
  VecPosition posA = getGlobalPosition(objFlag1);
  VecPosition posB = getGlobalPosition(objFlag2);
  double dRA = getRelativeDistance(objFlag1), dRB = getRelativeDistance(objFlag2);
  AngDeg angA = getRelativeAngle(objFlag1), angB = getRelativeAngle(objFlag2);

  double dL = posA.getDistanceTo(posB);
  // Two names for one spot give no base line; the first flag alone places the agent on a circle.
  if (dL < EPSILON) return posA;
  double dx = (posB.getX() - posA.getX()) / dL, dy = (posB.getY() - posA.getY()) / dL;
  // Intersects the distance circles around the two flags. For example, A (0,0), B (10,0), with 6 m
  // to A and 8 m to B, gives 3.6 m along the base and 4.8 m across it. Circles that miss each
  // other because of quantisation give a point on the base line.
  double dPar = (dRA * dRA + dL * dL - dRB * dRB) / (2 * dL);
  double dArg = dRA * dRA - dPar * dPar;
  double dOrth = dArg > 0 ? std::sqrt(dArg) : 0.0;
  // The side of the base line is chosen by the order of the two relative angles.
  if (!(angB - angA > 0)) dOrth = -dOrth;
  return VecPosition(posA.getX() + dx * dPar - dy * dOrth, posA.getY() + dy * dPar + dx * dOrth);
}

AngDeg WorldModel::calculateAngleAgentWithPos(VecPosition pos) {
  double dSin = 0, dCos = 0;
  int iFlags = 0;
  forEachSeenFlag(*this, [&](ObjectT o) {
    // A flag seen at distance 0 is under the agent's feet and shows it no direction.
    if (getRelativeDistance(o) == 0) return;
    AngDeg ang = VecPosition::normalizeAngle((getGlobalPosition(o) - pos).getDirection() -
                                             getRelativeAngle(o));
    // Summing sines and cosines averages the angles on the circle. Estimates of 179° and -179°
    // therefore give 180°, not 0.
    dSin += sinDeg(ang);
    dCos += cosDeg(ang);
    iFlags++;
  });
  if (iFlags == 0) return UnknownAngleValue;
  return VecPosition::normalizeAngle(atan2Deg(dSin / iFlags, dCos / iFlags));
}

void WorldModel::initParticlesAgent(VecPosition posInitial) {
  // Collapses the whole cloud onto one position, so the next check starts from a single candidate.
  for (VecPosition &p : particlesPosAgent) p = posInitial;
}

void WorldModel::initParticlesAgent(AngDeg angGlobal) {
  // Uses the nearest flag seen and scatters particles around its back-bearing. Without any flag
  // the old particles are left as they are.
  ObjectT objFlag = extremeSeenInSet(*this, OBJECT_SET_FLAGS, false);
  if (objFlag == OBJECT_ILLEGAL) {
    Log.log(21, "(WorldModel::%s) no flag in last see message", "initParticlesAgent");
    return;
  }
  double dMin, dMax;
  getMinMaxDistQuantizeValue(getRelativeDistance(objFlag), &dMin, &dMax, SS->getQuantizeStepL(),
                             0.1);
  VecPosition posFlag = getGlobalPosition(objFlag);
  // The distance is uniform over the flag's quantisation interval. The direction is uniform over
  // the back-bearing ±1°, since angBack starts 1° low and u2 adds up to 2°.
  AngDeg angBack = angGlobal + getRelativeAngle(objFlag) + 180 - 1;
  for (VecPosition &p : particlesPosAgent) {
    double u1 = Random::uniform();
    double u2 = Random::uniform();
    p = posFlag + VecPosition::getVecPositionFromPolar(dMin + (dMax - dMin) * u1,
                                                       VecPosition::normalizeAngle(angBack + 2 * u2));
  }
}

int WorldModel::checkParticlesAgent(AngDeg angGlobalNeck) {
  double dQuantizeStepL = SS->getQuantizeStepL();
  bool bFlagSeen = false;
  int iLeft = iNrParticlesAgent;
  // Each flag filters the particles in place, keeping their order. A particle survives when it
  // lies in the flag's distance interval and inside the seen direction cone. Once none is left,
  // later flags only mark that a flag was seen.
  forEachSeenFlag(*this, [&](ObjectT o) {
    bFlagSeen = true;
    if (iLeft == 0) return;
    double dMin, dMax;
    getMinMaxDistQuantizeValue(getRelativeDistance(o), &dMin, &dMax, dQuantizeStepL, 0.1);
    VecPosition posFlag = getGlobalPosition(o);
    const DirectionCone coneSeen(getRelativeAngle(o) + angGlobalNeck, 1.0);
    int iKept = 0;
    for (int i = 0; i < iLeft; i++) {
      VecPosition posDiff = posFlag - particlesPosAgent[i];
      double dDist = posDiff.getMagnitude();
      // A flag reported at distance 0 is under the agent's feet: a candidate on it fits, and the
      // direction the server gives for a point the player stands on says nothing.
      bool bFits = dMin == 0 ? dDist < dMax
                             : dMin < dDist && dDist < dMax && coneSeen.contains(posDiff);
      if (bFits) particlesPosAgent[iKept++] = particlesPosAgent[i];
    }
    iLeft = iKept;
  });
  // When no flag was seen, no particle was tested, and the full count is returned as all fitting.
  return bFlagSeen ? iLeft : iNrParticlesAgent;
}

void WorldModel::updateParticlesAgent(VecPosition vel, bool bAfterSense) {
  for (VecPosition &p : particlesPosAgent) {
    // After a see, the move added at the sense is replaced by the recomputed one. After a sense,
    // the move is simply added.
    if (!bAfterSense) p -= m_velParticlesPrev;
    p += vel;
  }
  m_velParticlesPrev = vel;
}

void WorldModel::resampleParticlesAgent(int iLeft) {
  // When nothing survived, the array is left as it was.
  if (iLeft <= 0) return;  // nothing to copy from
  for (int i = iLeft; i < iNrParticlesAgent; i++) {
    // The min guards a uniform draw of exactly 1.0, which would otherwise index one past the
    // survivors.
    int iFrom = static_cast<int>(Random::uniform() * iLeft);
    particlesPosAgent[i] = particlesPosAgent[std::min(iFrom, iLeft - 1)];
  }
}

VecPosition WorldModel::averageParticles(VecPosition *posArray, int iLength) {
  // An empty set gives the unknown position, which callers test for.
  if (posArray == nullptr || iLength <= 0)
    return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  double dX = 0, dY = 0;
  for (int i = 0; i < iLength; i++) {
    dX += posArray[i].getX();
    dY += posArray[i].getY();
  }
  return VecPosition(dX / iLength, dY / iLength);
}

VecPosition WorldModel::getParticleAgent(int i) const {
  return i >= 0 && i < iNrParticlesAgent ? particlesPosAgent[i]
                                         : VecPosition(UnknownDoubleValue, UnknownDoubleValue);
}

// =================================================================== ball and player estimation

namespace {

// One cycle of the agent's motion under a command the server executed: the server's dash,
// turn and stamina rules with the agent's own type. Kept beside the update so that estimation
// and prediction can evolve apart without the update changing under it.
void staminaAfterDash(const ServerSettings &ss, double dPower, Stamina *sta) {
  // A backward dash costs twice its power. For example, stamina 4000 with power -50 leaves 3900
  // before recovery. Recovery and effort fall below their thresholds, effort grows above its own,
  // and the regained stamina is capped at the maximum.
  double dStamina = std::max(0.0, sta->getStamina() - (dPower > 0 ? dPower : -2 * dPower));
  double dRecovery = sta->getRecovery();
  double dEffort = sta->getEffort();
  double dMax = ss.getStaminaMax();
  if (dStamina <= dMax * ss.getRecoverDecThr() && dRecovery > ss.getRecoverMin())
    dRecovery -= ss.getRecoverDec();
  if (dStamina <= dMax * ss.getEffortDecThr() && dEffort > ss.getEffortMin())
    dEffort -= ss.getEffortDec();
  if (dStamina >= dMax * ss.getEffortIncThr() && dEffort < 1.0)
    dEffort = std::min(1.0, dEffort + ss.getEffortInc());
  dStamina = std::min(dMax, dStamina + ss.getStaminaIncMax() * dRecovery);
  sta->setStamina(dStamina);
  sta->setRecovery(dRecovery);
  sta->setEffort(dEffort);
}

void dashOneCycle(const ServerSettings &ss, double dPower, AngDeg angDir, VecPosition *pos,
                  VecPosition *vel, Stamina *sta) {
  // The acceleration uses the effort from before this cycle's stamina update. Negative power
  // accelerates the other way, and the speed is capped before the move and the decay.
  double dAccel = dPower * ss.getDashPowerRate() * sta->getEffort();
  if (dAccel > 0)
    *vel += VecPosition::getVecPositionFromPolar(dAccel, angDir);
  else
    *vel += VecPosition::getVecPositionFromPolar(-dAccel,
                                                 VecPosition::normalizeAngle(angDir + 180));
  if (vel->getMagnitude() > ss.getPlayerSpeedMax()) vel->setMagnitude(ss.getPlayerSpeedMax());
  *pos += *vel;
  *vel *= ss.getPlayerDecay();
  staminaAfterDash(ss, dPower, sta);
}

void applyPerformedCommand(const ServerSettings &ss, const SoccerCommand &soc, VecPosition *pos,
                           VecPosition *vel, AngDeg *angBody, AngDeg *angNeck, Stamina *sta) {
  switch (soc.commandType) {
    case CMD_DASH:
      dashOneCycle(ss, soc.dPower, *angBody, pos, vel, sta);
      break;
    case CMD_TURN: {
      // The turn shrinks with speed. For example, with inertia 5 and speed 0.2, a 60° command
      // turns 30°. The neck turns with the body, and the body still drifts as in a zero-power
      // dash.
      AngDeg angActual = soc.dAngle / (1.0 + ss.getInertiaMoment() * vel->getMagnitude());
      *angBody = VecPosition::normalizeAngle(*angBody + angActual);
      *angNeck = VecPosition::normalizeAngle(*angNeck + angActual);
      dashOneCycle(ss, 0, *angBody, pos, vel, sta);
      break;
    }
    case CMD_TURNNECK:
      *angNeck = VecPosition::normalizeAngle(*angNeck + soc.dAngle);
      break;
    // Kick, catch and tackle do not move the agent themselves. The agent only drifts with its
    // velocity for one cycle.
    case CMD_KICK:
    case CMD_CATCH:
    case CMD_TACKLE:
      dashOneCycle(ss, 0, *angBody, pos, vel, sta);
      break;
    case CMD_MOVE:
      *pos = VecPosition(soc.dX, soc.dY);
      *vel = VecPosition(0, 0);
      break;
    default:
      break;
  }
}

// The opponents believed within dRadius of pos.
int opponentsWithin(WorldModel &wm, VecPosition pos, double dRadius) {
  // Iterates the opponents without a confidence threshold.
  int iCount = 0;
  int iIndex;
  for (ObjectT o = wm.iterateObjectStart(iIndex, OBJECT_SET_OPPONENTS); o != OBJECT_ILLEGAL;
       o = wm.iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS))
    if (wm.getGlobalPosition(o).getDistanceTo(pos) < dRadius) iCount++;
  wm.iterateObjectDone(iIndex);
  return iCount;
}

}  // namespace

bool WorldModel::updateAgentAndBallAfterSense() {
  Time time = getCurrentTime();
  VecPosition pos = getAgentGlobalPosition();
  AngDeg angNeck = getAgentGlobalNeckAngle();
  // Before the first visual message the agent knows no direction; start from 0.
  if (angNeck == UnknownAngleValue) angNeck = 0;
  AngDeg angRelBody = getAgentBodyAngleRelToNeck();
  AngDeg angBody =
      angRelBody == UnknownAngleValue ? angNeck : VecPosition::normalizeAngle(angNeck + angRelBody);
  Stamina sta = getAgentStamina();
  VecPosition velNeck = agentObject.getSpeedRelToNeck();
  VecPosition vel = getAgentGlobalVelocity();
  const AngDeg angNeckStored = angNeck, angBodyStored = angBody;
  const Stamina staStored = sta;
  const VecPosition posStored = pos;

  // A command counts when the server reports it as performed and it was queued one or two cycles
  // ago.
  auto counts = [&](int c) {
    Time t = queuedCommands[c].time;
    return performedCommands[c] && (t == time - 1 || t == time - 2);
  };

  bool bKick = false;
  bool bMoved = false;
  VecPosition posMove;
  // The first pass predicts the agent's move from the commands. A kick moves the ball at once and
  // is cleared. A move sets the position and collapses the particles onto it.
  for (int c = 0; c < CMD_MAX_COMMANDS; c++) {
    if (!counts(c)) continue;
    SoccerCommand soc = queuedCommands[c];
    soc.commandType = static_cast<CommandT>(c);
    switch (c) {
      case CMD_DASH:
      case CMD_TURN:
      case CMD_TURNNECK:
      case CMD_TACKLE:
        applyPerformedCommand(*SS, soc, &pos, &vel, &angBody, &angNeck, &sta);
        break;
      case CMD_KICK:
        updateBallAfterKick(soc);
        queuedCommands[c].time = Time(-1, 0);
        bKick = true;
        break;
      case CMD_MOVE:
        pos = posMove = VecPosition(soc.dX, soc.dY);
        bMoved = true;
        initParticlesAgent(pos);
        break;
      default:
        break;
    }
  }
  m_bPerformedKick = bKick;
  // Without a kick, the ball is advanced by one cycle of free motion.
  if (!bKick) updateDynamicObjectForNextCycle(OBJECT_BALL, 1);

  VecPosition velSensed = velNeck;
  velSensed.rotate(angNeck);
  double dSensed = velSensed.getMagnitude();
  double dPredicted = vel.getMagnitude();
  double dBall = pos.getDistanceTo(getGlobalPosition(OBJECT_BALL));
  if (dSensed < EPSILON && dPredicted > 0.01 && dBall < 0.6)
    Log.log(102, "I assume collision after kick");

  // A collision is assumed when the agent is sensed nearly still although it was predicted to
  // move, with the ball within 0.8 m. It is also assumed when the ball overlaps the agent and the
  // agent is still. Finally, it is assumed when the ball is close, the sensed speed is under a
  // quarter of the prediction, and neither axis agrees in sign with at least 0.08.
  bool bCollision =
      (dSensed < EPSILON && dPredicted > 0.01 && dBall < 0.8) ||
      (dBall < SS->getBallSize() + SS->getPlayerSize() && dSensed < EPSILON) ||
      (dBall < SS->getMaximalKickDist() + 0.5 && dSensed > EPSILON &&
       !(sign(vel.getX()) == sign(velSensed.getX()) && std::fabs(vel.getX()) >= 0.08) &&
       !(sign(vel.getY()) == sign(velSensed.getY()) && std::fabs(vel.getY()) >= 0.08) &&
       dSensed < 0.25 * dPredicted);

  if (!bCollision) {
    if (dBall < SS->getVisibleDistance())
      Log.log(102, "No collision: dist: %f, velNeck (%f,%f), vel (%f,%f)", dBall,
              velSensed.getX(), velSensed.getY(), vel.getX(), vel.getY());
    m_bWasCollision = false;
    double dDecay = SS->getPlayerDecay() > 0 ? SS->getPlayerDecay() : 1.0;
    // Without a collision, the prediction is discarded. Only turns and neck turns are replayed to
    // get the angles, and every queued time is cleared so that no command counts twice.
    pos = posStored;
    angNeck = angNeckStored;
    angBody = angBodyStored;
    sta = staStored;
    vel = velNeck / dDecay;
    for (int c = 0; c < CMD_MAX_COMMANDS; c++) {
      if (counts(c)) {
        SoccerCommand soc = queuedCommands[c];
        soc.commandType = static_cast<CommandT>(c);
        if (c == CMD_TURN || c == CMD_TURNNECK)
          applyPerformedCommand(*SS, soc, &pos, &vel, &angBody, &angNeck, &sta);
        else if (c == CMD_MOVE)
          initParticlesAgent(VecPosition(soc.dX, soc.dY));
      }
      queuedCommands[c].time = Time(-1, 0);
    }
    // A move puts the agent at its target; the drift below starts there, not at the old spot.
    pos = bMoved ? posMove : posStored;
    // The drift comes from the sensed speed. For example, a sensed 0.4 with a decay of 0.4 moves
    // the agent 1.0 and leaves 0.4 as its velocity.
    vel = velNeck / dDecay;
    vel.rotate(angNeck);
    pos += vel;
    vel *= SS->getPlayerDecay();
  } else {
    m_bWasCollision = true;
    m_timeLastCollision = time;
    double dPlayer = 1000.0;
    ObjectT objPlayer = getClosestInSetTo(OBJECT_SET_PLAYERS, getAgentObjectType(), &dPlayer);
    // A player no further away than the ball is taken as what was hit, and the ball is left alone.
    if (objPlayer != OBJECT_ILLEGAL && dPlayer <= dBall) {
      Log.log(102, "COLLISION WITH PLAYER vel(%f,%f) velNeck(%f,%f)", vel.getX(), vel.getY(),
              velSensed.getX(), velSensed.getY());
    } else {
      updateBallForCollision(pos);
      Log.log(102, "COLLISION WITH BALL %f, vel(%f,%f) velNeck(%f,%f)", dBall, vel.getX(),
              vel.getY(), velSensed.getX(), velSensed.getY());
    }
    // In a collision, the agent keeps the predicted position but takes the sensed velocity.
    vel = velSensed;
  }

  updateParticlesAgent(vel, true);
  agentObject.setGlobalPosition(pos, time);
  agentObject.setGlobalVelocity(vel, time);
  agentObject.setGlobalNeckAngle(angNeck);
  // The particles follow the same velocity, and the angle timestamp marks this cycle for later
  // checks on how recent the angles are.
  agentObject.setTimeGlobalAngles(time);
  return true;
}

bool WorldModel::updateBallAfterKick(SoccerCommand soc) {
  double dDist = getRelativeDistance(OBJECT_BALL);
  if (dDist < SS->getMaximalKickDist()) {
    // The server took the power and angle as the command text carried them: whole numbers.
    double dPower = static_cast<int>(soc.dPower);
    AngDeg angKick = static_cast<int>(soc.dAngle);
    AngDeg angDir = VecPosition::normalizeAngle(getAgentGlobalBodyAngle() + angKick);
    AngDeg angBall = std::fabs(getRelativeAngle(OBJECT_BALL, true));
    double dGap = dDist - SS->getPlayerSize() - SS->getBallSize();
    double dRate = SS->getKickPowerRate();
    // The rate falls with the ball's angle and gap. For example, at 90° with a gap of 0.35 and a
    // margin of 0.7, the factor is 1 - 0.125 - 0.125 = 0.75.
    if (SS->getKickableMargin() > 0)
      dRate *= 1 - 0.25 * angBall / 180 - 0.25 * dGap / SS->getKickableMargin();
    Log.log(600, "ang: %f kick_rate %f", angDir, dRate);
    Log.log(600, "update for kick: %f %f", dPower, angKick);
    VecPosition vel = Ball.getGlobalVelocity() + VecPosition::getVecPositionFromPolar(
                                                     dRate * dPower, angDir);
    // The server adds noise of up to twice kick_rand scaled by the power; the rate above rests
    // on a rounded distance and the velocity the ball had on an estimate.
    m_dOwnKickError = 2 * SS->getKickRand() * std::fabs(dPower) / std::max(1, SS->getMaxPower()) +
                      0.2 * std::fabs(dRate * dPower) + 0.05;
    // The new velocity is capped, the ball moves one cycle, and it then decays, as with a free
    // ball.
    if (vel.getMagnitude() > SS->getBallSpeedMax()) vel.setMagnitude(SS->getBallSpeedMax());
    VecPosition pos = Ball.getGlobalPosition() + vel;
    vel *= SS->getBallDecay();
    Ball.setGlobalPosition(pos, getCurrentTime());
    Ball.setGlobalVelocity(vel, getCurrentTime());
    return true;
  }
  // A kick that could not reach the ball leaves the ball on its free course.
  updateDynamicObjectForNextCycle(OBJECT_BALL, 1);
  Log.log(21, "(WorldModel::%s) KICK command, but ball not kickable (%f)", "updateBallAfterKick",
          dDist);
  return false;
}

bool WorldModel::updateBallForCollision(VecPosition posAgent) {
  VecPosition posBall = Ball.getGlobalPosition();
  VecPosition velOld = Ball.getGlobalVelocity();
  // The ball is put 0.2 m from the agent on its old bearing and sent back at a tenth of its old
  // velocity.
  VecPosition posNew =
      posAgent + VecPosition::getVecPositionFromPolar(0.2, (posBall - posAgent).getDirection());
  VecPosition velNew = velOld * -0.1;
  Ball.setGlobalPosition(posNew, getCurrentTime());
  Ball.setGlobalVelocity(velNew, getCurrentTime());
  Log.log(102, "updateBallForCollision; vel from (%f,%f) to (%f,%f)", velOld.getX(),
          velOld.getY(), velNew.getX(), velNew.getY());
  return true;
}

bool WorldModel::updateDynamicObjectAfterSee(ObjectT o) {
  Time time = timeLastSeeMessage;
  VecPosition pos, vel;
  if (SoccerTypes::isBall(o)) {
    calculateStateBall(&pos, &vel);
    // A fresh sighting ends the state of having heard the ball since it was last seen.
    m_bBallHeardSinceSeen = false;
    Ball.setGlobalVelocity(vel, time);
    Ball.setGlobalPosition(pos, time);
    Ball.setGlobalPositionLastSee(pos, time);
    return true;
  }
  PlayerObject *p = getPlayerPtr(o);
  // Records under an assumed identity are not updated from sightings here.
  if (p == nullptr || !p->getIsKnownPlayer()) return false;
  if (!calculateStatePlayer(o, &pos, &vel)) return false;
  p->setGlobalVelocity(vel, time);
  p->setGlobalPosition(pos, time);
  p->setGlobalPositionLastSee(pos, time);
  // Body and neck angles are taken only when this sighting carried them. They are made global with
  // the agent's neck angle.
  if (p->getTimeRelativeAngles() == time) {
    AngDeg angNeck = getAgentGlobalNeckAngle();
    AngDeg angBody = VecPosition::normalizeAngle(p->getRelativeBodyAngle() + angNeck);
    p->setGlobalBodyAngle(angBody, time);
    p->setGlobalBodyAngleLastSee(angBody);
    p->setGlobalNeckAngle(VecPosition::normalizeAngle(p->getRelativeNeckAngle() + angNeck), time);
    p->setGlobalVelocityLastSee(vel);
  }
  return true;
}

VecPosition WorldModel::calculateVelocityDynamicObject(ObjectT o) {
  const DynamicObject *obj = getDynamicPtr(o);
  if (obj == nullptr) return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  double dChange = obj->getRelativeDistanceChange();
  double dAngChange = Deg2Rad(obj->getRelativeAngleChange());
  double dDist = obj->getRelativeDistance();
  AngDeg angRel = obj->getRelativeAngle();
  // Splits the change into a radial part and a sideways part, the distance times the angular
  // change in radians. The result goes through relativeToGlobal with the agent's velocity and neck
  // angle, so the observer's own motion enters it.
  VecPosition vel(dChange * cosDeg(angRel) - dDist * dAngChange * sinDeg(angRel),
                  dChange * sinDeg(angRel) + dDist * dAngChange * cosDeg(angRel));
  return vel.relativeToGlobal(getAgentGlobalVelocity(), getAgentGlobalNeckAngle());
}

VecPosition WorldModel::getSeenGlobalPosition(const Object &o) const {
  return getAgentGlobalPosition() +
         VecPosition::getVecPositionFromPolar(
             o.getRelativeDistance(),
             VecPosition::normalizeAngle(o.getRelativeAngle() + getAgentGlobalNeckAngle()));
}

bool WorldModel::calculateStatePlayer(ObjectT o, VecPosition *posGlobal, VecPosition *velGlobal) {
  const PlayerObject *p = getPlayerPtr(o);
  if (p == nullptr) return false;
  *posGlobal = getSeenGlobalPosition(*p);
  *velGlobal = p->getGlobalVelocity();
  // A velocity is derived from change information only when that information came with this
  // sighting. Otherwise the stored velocity is kept.
  if (p->getTimeChangeInformation() == p->getTimeLastSeen())
    *velGlobal = calculateVelocityDynamicObject(o);
  // Speeds above the maximum times (1 + player_rand) are cut back to the maximum itself.
  if (velGlobal->getMagnitude() >= SS->getPlayerSpeedMax() * (1 + SS->getPlayerRand()))
    velGlobal->setMagnitude(SS->getPlayerSpeedMax());
  return true;
}

bool WorldModel::ballDepartedFromPrediction(VecPosition posSeen) {
  const Time timePrev = Ball.getTimeGlobalPosDerivedFromSee();
  // No earlier sighting, or a time before kick-off, means there is no course to compare with.
  if (timePrev.getTime() < 0 || isBeforeKickOff()) return false;
  const VecPosition posPred = Ball.getGlobalPosition();
  const int iCycles = std::max(1, timeLastSeeMessage - timePrev);
  // The seen distance is quantised (some 5 % of it), the agent's own position is known to some
  // decimetres, and the ball's motion noise grows with its speed and the cycles since it was
  // last seen.
  const double dAllowed = 0.4 + 0.06 * Ball.getRelativeDistance() +
                          2 * SS->getBallRand() * Ball.getGlobalVelocity().getMagnitude() * iCycles;
  // For example, a ball seen at 20 m moving at speed 1 with ball_rand 0.05 over 1 cycle is allowed
  // 0.4 + 1.2 + 0.1 = 1.7 m.
  const double dOff = posSeen.getDistanceTo(posPred);
  if (dOff <= dAllowed) return false;
  m_timeBallCourseChanged = timeLastSeeMessage;
  // Who played it stood within reach of the ball somewhere along the way: where it was last
  // seen, where it was believed to be, or where it is now.
  const double dReach = SS->getMaximalKickDist() + 0.5;
  const double dOther =
      std::min({getDistOtherPlayerTo(Ball.getGlobalPositionLastSee()), getDistOtherPlayerTo(posPred),
                getDistOtherPlayerTo(posSeen)});
  Log.log(458, "ball %f off its predicted course (allowed %f), nearest other player %f", dOff,
          dAllowed, dOther);
  // Another player near the ball's course after our own restart means the set piece has been
  // played by someone else, so the flag is cleared under the lock.
  if (dOther < dReach && m_bSetPieceTaken) {
    Log.log(101, "another player played the ball after our restart: the taker may touch it again");
    std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
    m_bSetPieceTaken = false;
  }
  return true;
}

bool WorldModel::calculateStateBall(VecPosition *posGlobal, VecPosition *velGlobal) {
  Time timeSee = timeLastSeeMessage;
  VecPosition posAgent = getAgentGlobalPosition();
  VecPosition pos = getSeenGlobalPosition(Ball);
  double dSeenMin = 0, dSeenMax = 0;
  getMinMaxDistQuantizeValue(Ball.getRelativeDistance(), &dSeenMin, &dSeenMax,
                             SS->getQuantizeStep(), 0.1);
  // How far the true distance may exceed the reported one, kept for readers of the seen ball.
  m_dBallSeenDistExcess = std::max(0.0, dSeenMax - Ball.getRelativeDistance());
  if (isBeforeKickOff()) {
    *posGlobal = VecPosition(0, 0);
    *velGlobal = VecPosition(0, 0);
    return true;
  }
  VecPosition velOld = Ball.getGlobalVelocity();
  VecPosition vel = velOld;
  double dVisible = SS->getVisibleDistance();
  const bool bDeparted = ballDepartedFromPrediction(pos);
  bool bVelFresh = false;  // vel rests on this sighting rather than on the old estimate

  // Change information from this sighting gives the velocity. When it agrees with the old velocity
  // on both axes within twice ball_rand times the old speed, the two are averaged.
  if (Ball.getTimeChangeInformation() == Ball.getTimeLastSeen()) {
    bVelFresh = true;
    vel = calculateVelocityDynamicObject(OBJECT_BALL);
    Log.log(458, "vel based on change info: (%f,%f)", vel.getX(), vel.getY());
    double dTolerance = 2 * SS->getBallRand() * velOld.getMagnitude();
    if (std::fabs(vel.getX() - velOld.getX()) <= dTolerance &&
        std::fabs(vel.getY() - velOld.getY()) <= dTolerance) {
      vel = (vel + velOld) / 2;
      Log.log(458, "average ball vel to (%f,%f)", vel.getX(), vel.getY());
    }
  } else {
    // Otherwise the velocity comes from two sightings. The agent's own position correction is
    // subtracted so that it does not appear as ball motion.
    int iCycles = timeSee - Ball.getTimeGlobalPosDerivedFromSee();
    if (Ball.getRelativeDistance() < dVisible && iCycles <= 2) {
      VecPosition posPrev = Ball.getGlobalPositionLastSee();
      VecPosition posDiff = (pos - posPrev) - agentObject.getPositionDifference();
      Log.log(101, "2 pos: ball(%f,%f), ball_prev(%f,%f), agentdiff(%f,%f)", pos.getX(),
              pos.getY(), posPrev.getX(), posPrev.getY(), agentObject.getPositionDifference().getX(),
              agentObject.getPositionDifference().getY());
      if (iCycles == 1 && !m_bWasCollision) {
        bVelFresh = true;
        vel = posDiff * SS->getBallDecay();
        Log.log(458, "vel based on 2 pos: (%f,%f)", vel.getX(), vel.getY());
        Log.log(101, "vel based on 2 pos: (%f,%f)", vel.getX(), vel.getY());
      } else if (iCycles == 2 && !m_bWasCollision) {
        // Over two cycles the ball moves v(1 + decay). For example, with a decay of 0.94 and a
        // shift of 1.94, the second cycle's velocity is 0.94 and the current one 0.8836.
        VecPosition velSecond = posDiff / (1 + SS->getBallDecay()) * SS->getBallDecay();
        VecPosition posOneAgo = pos - velSecond;
        double dNearest = 1000.0;
        getClosestInSetTo(OBJECT_SET_PLAYERS, posOneAgo, &dNearest);
        // A ball that left its course was played in one of the two cycles: the second
        // cycle's velocity is the better guess then, even with a player near.
        if ((dNearest > SS->getMaximalKickDist() && !m_bPerformedKick &&
             getCurrentTime() - m_timeLastCollision > 3) ||
            bDeparted) {
          bVelFresh = true;
          vel = velSecond * SS->getBallDecay();
          Log.log(458, "vel based on 3 pos: (%f,%f)", vel.getX(), vel.getY());
        }
      }
    } else if (iCycles > 2) {
      Log.log(20, "(WorldModel:%s) time difference too large", "calculateStateBall");
    } else {
      Log.log(458, "vel ball not updated");
    }
  }

  // If the ball has left its predicted course and no velocity came from this sighting, the ball is
  // held still.
  if (bDeparted && !bVelFresh) {
    // The old velocity belongs to a course the ball has left; until a sighting tells the new one
    // the ball is taken to lie where it was seen.
    vel = VecPosition(0, 0);
    Log.log(458, "ball played, velocity unknown: (0,0)");
  }

  PlayModeT pm = getPlayMode();
  // Velocity is kept only in play on, goal kicks and penalties, and only when the last catch is
  // over a cycle old. An opponent within kick range of a ball the agent cannot kick stops it;
  // otherwise the speed is capped.
  if (getTimeSinceLastCatch() > 1 &&
      (pm == PM_PLAY_ON || isGoalKickUs() || isGoalKickThem() || isPenaltyUs() ||
       isPenaltyThem())) {
    double dKick = SS->getMaximalKickDist();
    if (opponentsWithin(*this, pos, dKick) > 0 && Ball.getRelativeDistance() >= dKick)
      vel = VecPosition(0, 0);
    else if (vel.getMagnitude() > SS->getBallSpeedMax() * (1 + SS->getBallRand()))
      vel.setMagnitude(SS->getBallSpeedMax());
  } else {
    vel = VecPosition(0, 0);
  }

  // For a kick-in, y goes to ±34 on the side the ball was seen. A back pass forces the position to
  // (∓36, ±20.16).
  if (isKickInUs() || isKickInThem()) pos.setY(sign(pos.getY()) * 68 * 0.5);
  if (isBackPassUs())
    pos = VecPosition(-36, sign(pos.getY()) * 40.32 * 0.5);
  else if (isBackPassThem())
    pos = VecPosition(36, sign(pos.getY()) * 40.32 * 0.5);

  Log.log(458, "final ball vel: (%f,%f)", vel.getX(), vel.getY());
  if (Ball.getRelativeDistance() < dVisible)
    Log.log(101, "direction old: %f, new: %f", (Ball.getGlobalPosition() - posAgent).getDirection(),
            (pos - posAgent).getDirection());
  *posGlobal = pos;
  *velGlobal = vel;
  return true;
}

// ============================================================================ heard messages
// The team message itself is decoded with the team communication code (PlayerTalk.cpp); what it
// carries enters the model here.

bool WorldModel::processPerfectHearInfo(ObjectT o, VecPosition posGlobal, double dConf,
                                        bool bIsGoalie) {
  // The ball and the agent itself are never set from this path. Unnamed players are routed to the
  // unsure path.
  if (SoccerTypes::isBall(o) || o == getAgentObjectType()) return false;
  if (isUnnamedPlayer(o)) return processUnsureHearInfo(o, posGlobal, dConf);
  PlayerObject *p = getPlayerPtr(o);
  if (p == nullptr) return false;
  // An assumed identity is weaker than a team-mate's word, whatever its confidence.
  if (p->getConfidence(getCurrentTime()) >= dConf && p->getIsKnownPlayer()) return false;
  // The confidence heard becomes a time of sighting, so the record ages like a seen one. Its
  // velocity is set to zero.
  Time time = getTimeFromConfidence(dConf);
  p->setGlobalPosition(posGlobal, time);
  p->setTimeLastSeen(time);
  p->setGlobalVelocity(VecPosition(0, 0), time);
  p->setIsKnownPlayer(true);
  p->setIsGoalie(bIsGoalie);
  updateObjectRelativeFromGlobal(o);
  timeLastHearMessage = getCurrentTime();
  return true;
}

bool WorldModel::processUnsureHearInfo(ObjectT o, VecPosition posGlobal, double dConf) {
  ObjectSetT set;
  if (o == OBJECT_TEAMMATE_UNKNOWN)
    set = OBJECT_SET_TEAMMATES;
  else if (o == OBJECT_OPPONENT_UNKNOWN)
    set = OBJECT_SET_OPPONENTS;
  else
    return false;
  double dDist = 1000.0;
  ObjectT objClosest = getClosestInSetTo(set, posGlobal, &dDist);
  double dTolerance = PS->getPlayerDistTolerance();
  // A team-mate telling where the agent stands tells it nothing.
  if (objClosest == getAgentObjectType() &&
      posGlobal.getDistanceTo(getAgentGlobalPosition()) < dTolerance)
    return false;
  // Within tolerance of a record, the message is taken as being about that record. Otherwise it
  // goes into the first empty slot, marked as unnamed. With no empty slot nothing is stored, but
  // true is still returned.
  if (objClosest != OBJECT_ILLEGAL && dDist < dTolerance) {
    processPerfectHearInfo(objClosest, posGlobal, dConf, false);
    return true;
  }
  ObjectT objFree = getFirstEmptySpotInSet(set);
  if (objFree == OBJECT_ILLEGAL) return true;
  processPerfectHearInfo(objFree, posGlobal, dConf, false);
  // Who stands there is still a guess.
  setIsKnownPlayer(objFree, false);
  return true;
}

bool WorldModel::processPerfectHearInfoBall(VecPosition posGlobal, VecPosition vel, double dConf) {
  Log.log(501, "ball conf: %f %d", getConfidence(OBJECT_BALL), Ball.getTimeLastSeen().getTime());
  // The ball is kept when it is at least as confident as the message and its velocity differs by
  // at most 0.3. Otherwise the heard values replace it.
  if (getConfidence(OBJECT_BALL) >= dConf &&
      (vel - Ball.getGlobalVelocity()).getMagnitude() <= 0.3)
    return false;
  Time time = getTimeFromConfidence(dConf);
  Ball.setGlobalPosition(posGlobal, time);
  Ball.setGlobalVelocity(vel, time);
  Ball.setTimeLastSeen(time);
  m_bBallHeardSinceSeen = true;
  updateObjectRelativeFromGlobal(OBJECT_BALL);
  timeLastHearMessage = getCurrentTime();
  return true;
}
