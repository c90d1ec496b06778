/*
 * Holds the agent's picture of the game and answers queries on it by object type. The picture
 * covers the ball, team-mates, opponents, flags, lines and the agent itself, together with side,
 * play mode, goal difference, command counters and a cache of derived features. Lookups go through
 * getObjectPtrFromType or getPlayerPtr and return unknown values when a type maps to no stored
 * object, while set iteration walks a span of types and filters by confidence. Message handlers
 * record receipt times and wake the main loop through mutex_newInfo and cond_newInfo;
 * waitForNewInformation is where that loop blocks, either on the condition variable or, after
 * handOverReading, by reading messages itself through m_pump. The final part writes drawings and
 * per-cycle object records to the logs, mirrored into the viewer's frame with the multipliers that
 * setSide keeps.
 */
#include "WorldModel.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "Formations.h"
#include "Logger.h"
#include "Parse.h"
#include "PlayerSettings.h"

// Starts with no side, before kick-off, and with only the ball, team-mates and opponents typed.
// Most time members begin at -1 as "not yet", while the last sense time starts at (0, 1). The
// agent begins with the server's maximum stamina.
WorldModel::WorldModel(ServerSettings *ss, PlayerSettings *ps, Formations *fs)
    : SS(ss),
      PS(ps),
      formations(fs),
      timeLastSeeMessage(-1, 0),
      timeLastRecvSeeMessage(-1, 0),
      timeLastSenseMessage(0, 1),
      timeLastRecvSenseMessage(-1, 0),
      timeLastHearMessage(-1, 0),
      bNewInfo(false),
      timeLastCatch(-1, 0),
      timeLastRefMessage(-1, 0),
      iPlayerNumber(0),
      sideSide(SIDE_ILLEGAL),
      playMode(PM_BEFORE_KICK_OFF),
      iGoalDiff(0),
      agentObject(ss->getStaminaMax()),
      iNrUnknownPlayers(0),
      timeCheckBall(-1, 0),
      bsCheckBall(BS_ILLEGAL),
      m_bRecvThink(false),
      m_iCycleInMsg(UnknownIntValue),
      m_timePlayerMsg(-1, 0),
      m_iMessageSender(UnknownIntValue),
      m_objFocus(OBJECT_ILLEGAL),
      m_dCommOffsideX(UnknownDoubleValue),
      m_timeCommOffsideX(-1, 0),
      m_bPerformedKick(false),
      m_sidePenalty(SIDE_ILLEGAL),
      m_bWasCollision(false),
      m_timeLastCollision(-1, 0),
      iNrHoles(0),
      m_iMultX(1),
      m_iMultY(-1),
      m_timeLastSenseUpdate(-1, 0),
      m_timeLastSeeUpdate(-1, 0),
      m_timeLastSayUpdate(-1, 0),
      m_timeLastHoleRecorded(-1, 0),
      m_timeBeginInterval(-1, 0),
      m_iNrHolesLastTime(0),
      m_timeKickChecked(-1, 0),
      m_objLastOppGoalie(OBJECT_ILLEGAL) {
  // Every text buffer starts as an empty C string, so it reads as empty before any message fills
  // it.
  strTeamName[0] = '\0';
  m_strPlayerMsg[0] = '\0';
  m_strCommunicate[0] = '\0';
  strLastSeeMessage[0] = '\0';
  strLastSenseMessage[0] = '\0';
  strLastHearMessage[0] = '\0';

  Ball.setType(OBJECT_BALL);
  agentObject.setType(OBJECT_ILLEGAL);
  // The agent's stamina starts at the server maximum, and the two further values are 1.0.
  agentObject.setStamina(Stamina(ss->getStaminaMax(), 1.0, 1.0));
  for (int i = 0; i < MAX_TEAMMATES; i++)
    Teammates[i].setType(SoccerTypes::getTeammateObjectFromIndex(i));
  for (int i = 0; i < MAX_OPPONENTS; i++)
    Opponents[i].setType(SoccerTypes::getOpponentObjectFromIndex(i));
  // OBJECT_ILLEGAL marks these slots as not yet holding any object.
  for (PlayerObject &p : UnknownPlayers) p.setType(OBJECT_ILLEGAL);
  for (FixedObject &f : Flags) f.setType(OBJECT_ILLEGAL);
  for (FixedObject &l : Lines) l.setType(OBJECT_ILLEGAL);

  // Each slot is indexed by a command type and carries that type from the start, so
  // getQueuedCommand(c) returns a command of type c even before one was queued. Counters start at
  // 0, and nothing counts as performed.
  for (int i = 0; i < CMD_MAX_COMMANDS; i++) {
    queuedCommands[i] = SoccerCommand(CMD_ILLEGAL);
    queuedCommands[i].commandType = static_cast<CommandT>(i);
    performedCommands[i] = false;
    iCommandCounters[i] = 0;
  }
  m_changeViewCommand = SoccerCommand(CMD_ILLEGAL);

  // Routing the initial side through setSide derives m_iMultX and m_iMultY the same way that later
  // side changes do.
  setSide(SIDE_ILLEGAL);
  setPlayMode(PM_BEFORE_KICK_OFF);

  static const char *const colors[11] = {"ffb0b0", "ffb000", "00b000", "00ffff",
                                         "ff00ff", "ffff00", "ffffff", "0000ff",
                                         "00ff00", "ff0000", "aaaaaa"};
  // One colour per team-mate index, read by getAgentColor for every shape this agent draws.
  // copyText bounds each copy by the buffer size.
  for (int i = 0; i < 11; i++) copyText(m_colorPlayers[i], sizeof(m_colorPlayers[i]), colors[i]);

  // Cached features start with unknown see and sense times.
  for (Feature &f : m_features) {
    f.setTimeSee(Time(UnknownTime, 0));
    f.setTimeSense(Time(UnknownTime, 0));
  }

  // Until the server describes its player types, every type is the default player of the
  // server parameters; an all-zero type would make every prediction divide by zero or stand
  // still (a player that cannot move or kick).
  for (int i = 0; i < MAX_HETERO_PLAYERS; i++)
    processNewHeteroPlayer(i, SS->getPlayerSpeedMax(), SS->getStaminaIncMax(),
                           SS->getPlayerDecay(), SS->getInertiaMoment(), SS->getDashPowerRate(),
                           SS->getPlayerSize(), SS->getKickableMargin(), SS->getKickRand(), 0, 1.0,
                           SS->getEffortMin());
}

WorldModel::~WorldModel() { m_setSubstitutedOpp.clear(); }

// --------------------------------------------------------------------------------- object lookup

const Object *WorldModel::getOtherObjectPtr(ObjectT o) const {
  // Resolves objects that are not individual players: flags and lines by index into their fixed
  // arrays, the ball, and the two goalie aliases through the goalie guesses. An out-of-range
  // index, an unidentified goalie and every other type give nullptr.
  if (o == OBJECT_ILLEGAL) return nullptr;
  if (SoccerTypes::isFlag(o)) {
    int i = SoccerTypes::getIndex(o);
    return i >= 0 && i < MAX_FLAGS ? &Flags[i] : nullptr;
  }
  if (SoccerTypes::isLine(o)) {
    int i = SoccerTypes::getIndex(o);
    return i >= 0 && i < MAX_LINES ? &Lines[i] : nullptr;
  }
  if (SoccerTypes::isBall(o)) return &Ball;
  if (o == OBJECT_OPPONENT_GOALIE) {
    ObjectT g = getOppGoalieType();
    return g == OBJECT_ILLEGAL ? nullptr : getObjectPtrFromType(g);
  }
  if (o == OBJECT_TEAMMATE_GOALIE) {
    ObjectT g = getOwnGoalieType();
    return g == OBJECT_ILLEGAL ? nullptr : getObjectPtrFromType(g);
  }
  return nullptr;
}

// Only known players and the two goalie aliases count as players here. Any other type, the ball
// included, gives nullptr, which callers read as "not a player".
const PlayerObject *WorldModel::getPlayerPtr(ObjectT o) const {
  if (o == OBJECT_OPPONENT_GOALIE || o == OBJECT_TEAMMATE_GOALIE ||
      SoccerTypes::isKnownPlayer(o))
    return static_cast<const PlayerObject *>(getObjectPtrFromType(o));
  return nullptr;
}

PlayerObject *WorldModel::getPlayerPtr(ObjectT o) {
  // The non-const form shares the const lookup and casts the constness back off. This is allowed
  // because this WorldModel is non-const in this overload.
  return const_cast<PlayerObject *>(static_cast<const WorldModel *>(this)->getPlayerPtr(o));
}

DynamicObject *WorldModel::getDynamicPtr(ObjectT o) {
  // The ball is stored apart from the players. Every other type falls through to getPlayerPtr and
  // gives nullptr unless it is a player.
  if (SoccerTypes::isBall(o)) return &Ball;
  return getPlayerPtr(o);
}

// ------------------------------------------------------------------------ iteration over sets

ObjectT WorldModel::iterateObjectStart(int &iIndex, ObjectSetT g, double dConf, bool bForward) {
  // Resets the cursor, so iterateObjectNext begins at the first type of the set, or at the last
  // when walking backwards.
  iIndex = -1;
  return iterateObjectNext(iIndex, g, dConf, bForward);
}

ObjectT WorldModel::iterateObjectNext(int &iIndex, ObjectSetT g, double dConf, bool bForward) {
  // Only OBJECT_SET_TEAMMATES_NO_GOALIE looks up the own goalie. When none is identified,
  // getOwnGoalieType gives OBJECT_ILLEGAL.
  ObjectT objGoalie = OBJECT_TEAMMATE_1;
  if (g == OBJECT_SET_TEAMMATES_NO_GOALIE) objGoalie = getOwnGoalieType();
  // A negative cursor means "not started". Forward walks begin below every type and backward walks
  // above every type, and the clamps further down move the first candidate into the set's span.
  if (iIndex < 0) iIndex = bForward ? -1 : OBJECT_MAX_OBJECTS;
  // A dConf of -1.0 means "use the default". For player sets it becomes the player confidence
  // threshold; for flags, lines and other sets it stays -1, so any confidence not below -1 passes.
  if (dConf == -1.0 && (g == OBJECT_SET_TEAMMATES || g == OBJECT_SET_OPPONENTS ||
                        g == OBJECT_SET_PLAYERS || g == OBJECT_SET_TEAMMATES_NO_GOALIE))
    dConf = PS->getPlayerConfThr();

  // Only the span of object types that can belong to the set is walked: the iteration runs
  // several hundred times a cycle, and most types lie outside any one set.
  int iLow = 0;
  int iHigh = -1;
  switch (g) {
    case OBJECT_SET_TEAMMATES:
    case OBJECT_SET_TEAMMATES_NO_GOALIE:
      iLow = OBJECT_TEAMMATE_1;
      iHigh = OBJECT_TEAMMATE_11;
      break;
    case OBJECT_SET_OPPONENTS:
      iLow = OBJECT_OPPONENT_1;
      iHigh = OBJECT_OPPONENT_11;
      break;
    case OBJECT_SET_PLAYERS:
      iLow = OBJECT_TEAMMATE_1;
      iHigh = OBJECT_OPPONENT_11;
      break;
    case OBJECT_SET_FLAGS:
      iLow = OBJECT_GOAL_L;
      iHigh = OBJECT_FLAG_C;
      break;
    case OBJECT_SET_LINES:
      iLow = OBJECT_LINE_L;
      iHigh = OBJECT_LINE_T;
      break;
    // Any other set keeps iLow 0 and iHigh -1, an empty span, so the loop never runs and the walk
    // ends at once with OBJECT_ILLEGAL.
    default:
      break;
  }
  // Example, a forward walk over opponents from a fresh cursor: iIndex -1 gives iFirst 0, which is
  // raised to OBJECT_OPPONENT_1. After opponent 3 is returned, the cursor holds its type, so the
  // next call starts at opponent 4.
  int iStep = bForward ? 1 : -1;
  int iFirst = iIndex + iStep;
  if (bForward && iFirst < iLow) iFirst = iLow;
  if (!bForward && iFirst > iHigh) iFirst = iHigh;
  for (int i = iFirst; i >= iLow && i <= iHigh; i += iStep) {
    ObjectT o = static_cast<ObjectT>(i);
    // isSentOff drops players who have been sent off, in every set.
    if (!SoccerTypes::isInSet(o, g, objGoalie) || isSentOff(o)) continue;
    // An object of the latest visual message counts as fully confident even when a later
    // body-sense message has moved the current time on.
    if (getConfidence(o) >= dConf ||
        (dConf == 1.0 && getTimeLastSeen(o) == getTimeLastSeeMessage())) {
      iIndex = i;
      return o;
    }
  }
  // For a forward walk, parking the cursor at OBJECT_MAX_OBJECTS makes any further call in that
  // direction return OBJECT_ILLEGAL again.
  iIndex = bForward ? OBJECT_MAX_OBJECTS : -1;
  return OBJECT_ILLEGAL;
}

// Each iteration loop in this file ends with this call, which leaves the cursor at -1.
void WorldModel::iterateObjectDone(int &iIndex) { iIndex = -1; }

// --------------------------------------------------------------------------- per-object queries

VecPosition WorldModel::getGlobalPosition(ObjectT o) const {
  // A flag's position is not read from its stored object. It is computed from the flag type, the
  // agent's side and the goal width, so it does not depend on whether the flag was seen. Unknown
  // types give a vector of UnknownDoubleValue.
  const Object *obj = getObjectPtrFromType(o);
  if (obj == nullptr) return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  if (SoccerTypes::isFlag(o))
    return SoccerTypes::getGlobalPositionFlag(o, sideSide, SS->getGoalWidth());
  return obj->getGlobalPosition();
}

Time WorldModel::getTimeGlobalPosition(ObjectT o) const {
  const Object *obj = getObjectPtrFromType(o);
  return obj ? obj->getTimeGlobalPosition() : Time(UnknownTime, 0);
}

VecPosition WorldModel::getGlobalPositionLastSee(ObjectT o) const {
  const Object *obj = getObjectPtrFromType(o);
  return obj ? obj->getGlobalPositionLastSee()
             : VecPosition(UnknownDoubleValue, UnknownDoubleValue);
}

Time WorldModel::getTimeGlobalPositionLastSee(ObjectT o) const {
  const Object *obj = getObjectPtrFromType(o);
  return obj ? obj->getTimeGlobalPosDerivedFromSee() : Time(UnknownTime, 0);
}

VecPosition WorldModel::getRelativePosition(ObjectT o) const {
  const Object *obj = getObjectPtrFromType(o);
  return obj ? obj->getRelativePosition() : VecPosition(UnknownDoubleValue, UnknownDoubleValue);
}

double WorldModel::getRelativeDistance(ObjectT o) const {
  const Object *obj = getObjectPtrFromType(o);
  return obj ? obj->getRelativeDistance() : UnknownDoubleValue;
}

AngDeg WorldModel::getRelativeAngle(ObjectT o, bool bWithBody) const {
  const Object *obj = getObjectPtrFromType(o);
  if (obj == nullptr) return UnknownAngleValue;
  // The stored angle is relative to the neck. With bWithBody it is turned into an angle relative
  // to the body. Example: an object at 30 degrees to the neck, with the body at -20 relative to
  // the neck, gives 30 - (-20) = 50.
  AngDeg ang = obj->getRelativeAngle();
  if (bWithBody) ang = VecPosition::normalizeAngle(ang - getAgentBodyAngleRelToNeck());
  return ang;
}

VecPosition WorldModel::getGlobalVelocity(ObjectT o) const {
  // The ball is checked first because it is not among the players. Other non-player types give
  // unknown.
  if (SoccerTypes::isBall(o)) return Ball.getGlobalVelocity();
  const PlayerObject *p = getPlayerPtr(o);
  return p ? p->getGlobalVelocity() : VecPosition(UnknownDoubleValue, UnknownDoubleValue);
}

VecPosition WorldModel::getGlobalVelocityLastSee(ObjectT o) const {
  if (SoccerTypes::isBall(o)) return Ball.getGlobalVelocityLastSee();
  const PlayerObject *p = getPlayerPtr(o);
  return p ? p->getGlobalVelocityLastSee() : VecPosition(UnknownDoubleValue, UnknownDoubleValue);
}

Time WorldModel::getTimeGlobalVelocity(ObjectT o) const {
  if (SoccerTypes::isBall(o)) return Ball.getTimeGlobalVelocity();
  const PlayerObject *p = getPlayerPtr(o);
  return p ? p->getTimeGlobalVelocity() : Time(UnknownTime, 0);
}

Time WorldModel::getTimeChangeInformation(ObjectT o) const {
  if (SoccerTypes::isBall(o)) return Ball.getTimeChangeInformation();
  const PlayerObject *p = getPlayerPtr(o);
  // Unlike the position times, an unknown object gives Time(-1, 0) here rather than UnknownTime.
  return p ? p->getTimeChangeInformation() : Time(-1, 0);
}

Time WorldModel::getTimeLastSeen(ObjectT o) const {
  const Object *obj = getObjectPtrFromType(o);
  return obj ? obj->getTimeLastSeen() : Time(-1, 0);
}

Time WorldModel::getTimeGlobalAngles(ObjectT o) const {
  const PlayerObject *p = getPlayerPtr(o);
  return p ? p->getTimeGlobalAngles() : Time(-1, 0);
}

Time WorldModel::getTimeGlobalArmDirection(ObjectT o) const {
  const PlayerObject *p = getPlayerPtr(o);
  return p ? p->getTimeGlobalArm() : Time(-1, 0);
}

AngDeg WorldModel::getGlobalBodyAngle(ObjectT o) const {
  const PlayerObject *p = getPlayerPtr(o);
  return p ? p->getGlobalBodyAngle() : UnknownAngleValue;
}

AngDeg WorldModel::getGlobalNeckAngle(ObjectT o) const {
  const PlayerObject *p = getPlayerPtr(o);
  return p ? p->getGlobalNeckAngle() : UnknownAngleValue;
}

AngDeg WorldModel::getGlobalBodyAngleLastSee(ObjectT o) const {
  const PlayerObject *p = getPlayerPtr(o);
  return p ? p->getGlobalBodyAngleLastSee() : UnknownAngleValue;
}

AngDeg WorldModel::getGlobalArmDirection(ObjectT o) const {
  const PlayerObject *p = getPlayerPtr(o);
  return p ? p->getGlobalArm() : UnknownAngleValue;
}

AngDeg WorldModel::getGlobalAngle(ObjectT o) const {
  // Only lines have a fixed global direction here, derived from the line and the agent's side.
  // Every other type gives UnknownAngleValue.
  if (SoccerTypes::isLine(o)) return SoccerTypes::getGlobalAngleLine(o, sideSide);
  return UnknownAngleValue;
}

bool WorldModel::isKnownPlayer(ObjectT o) const {
  const PlayerObject *p = getPlayerPtr(o);
  return p ? p->getIsKnownPlayer() : false;
}

int WorldModel::getTackleExpires(ObjectT o) const {
  // The agent's own count comes from agentObject, and OBJECT_ILLEGAL is taken to mean the agent.
  if (o == OBJECT_ILLEGAL || o == getAgentObjectType()) return agentObject.getTackleExpires();
  const PlayerObject *p = getPlayerPtr(o);
  if (p == nullptr) return 0;
  // Other players' remaining cycles follow from the time their tackle was last noted. Example:
  // getTackleCycles() 10, tackle at 100, now 104 gives 10 - 4 = 6; at 112 the result -2 is raised
  // to 0.
  int iLeft = SS->getTackleCycles() - (getCurrentTime() - p->getTimeTackle());
  return std::max(0, iLeft);
}

int WorldModel::getHeteroPlayerType(ObjectT o) const {
  const PlayerObject *p = getPlayerPtr(o);
  return p ? p->getHeteroPlayerType() : -1;
}

bool WorldModel::setTimeLastSeen(ObjectT o, Time time) {
  Object *obj = getObjectPtrFromType(o);
  return obj ? obj->setTimeLastSeen(time) : false;
}

bool WorldModel::setIsKnownPlayer(ObjectT o, bool b) {
  PlayerObject *p = getPlayerPtr(o);
  return p ? p->setIsKnownPlayer(b) : false;
}

// -------------------------------------------------------------------- heterogeneous player types

const HeteroPlayerSettings &WorldModel::getInfoHeteroPlayer(int i) const {
  // A type out of range has every value 0, as a type never described.
  static const HeteroPlayerSettings unknownType;
  if (i < 0 || i >= MAX_HETERO_PLAYERS) return unknownType;
  return pt[i];
}

const HeteroPlayerSettings &WorldModel::getHeteroInfoPlayer(ObjectT o) const {
  // Any type that is not a known player is answered for the agent's object type. When a type has
  // no player object, getHeteroPlayerType gives -1, which getInfoHeteroPlayer answers with its
  // all-zero entry.
  if (!SoccerTypes::isKnownPlayer(o)) o = getAgentObjectType();
  return getInfoHeteroPlayer(getHeteroPlayerType(o));
}

bool WorldModel::setHeteroPlayerType(ObjectT o, int iIndex) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  PlayerObject *p = getPlayerPtr(o);
  if (p == nullptr || iIndex < 0 || iIndex >= MAX_HETERO_PLAYERS) {
    std::cerr << "(WorldModel::setHeteroPlayerType) player type " << iIndex << " for object "
              << o << " refused" << std::endl;
    return false;
  }
  // For the agent, the server settings are switched to the new type before the player's own record
  // is updated.
  if (o == getAgentObjectType()) updateSSToHeteroPlayerType(iIndex);
  return p->setHeteroPlayerType(iIndex);
}

// These accessors answer through getHeteroInfoPlayer, so a type that is not a known player gets
// the agent's values.
double WorldModel::getEffortMax(ObjectT o) const { return getHeteroInfoPlayer(o).dEffortMax; }
double WorldModel::getInertiaMoment(ObjectT o) const {
  return getHeteroInfoPlayer(o).dInertiaMoment;
}
double WorldModel::getPlayerSize(ObjectT o) const { return getHeteroInfoPlayer(o).dPlayerSize; }
double WorldModel::getStaminaIncMax(ObjectT o) const {
  return getHeteroInfoPlayer(o).dStaminaIncMax;
}
double WorldModel::getMaximalKickDist(ObjectT o) const {
  return getHeteroInfoPlayer(o).dMaximalKickDist;
}
double WorldModel::getPlayerDecay(ObjectT o) const { return getHeteroInfoPlayer(o).dPlayerDecay; }
double WorldModel::getPlayerSpeedMax(ObjectT o) const {
  return getHeteroInfoPlayer(o).dPlayerSpeedMax;
}
double WorldModel::getDashPowerRate(ObjectT o) const {
  return getHeteroInfoPlayer(o).dDashPowerRate;
}

double WorldModel::getEffectiveMaxSpeed(ObjectT o, bool bWithNoise) const {
  HeteroPlayerSettings h = getHeteroInfoPlayer(o);
  double v = 0.0;
  // Simulates fifteen cycles of full-power dashes from rest and caps the speed at the type's
  // maximum after each cycle. Example: decay 0.4, max power 100, effort 1, dash rate 0.006 gives
  // 0.6, 0.84, 0.936, 0.974 and so on, approaching 0.6 / (1 - 0.4) = 1.0.
  for (int i = 0; i < 15; i++) {
    v = h.dPlayerDecay * v + SS->getMaxPower() * h.dEffortMax * h.dDashPowerRate;
    if (v > h.dPlayerSpeedMax) v = h.dPlayerSpeedMax;
    if (bWithNoise) {
      // With noise, each cycle adds the speed times the player rand times the square root of two.
      // This is added after the cap, so the noisy result can exceed the speed maximum.
      double dNoise = SS->getPlayerRand() * v;
      v += std::sqrt(2 * dNoise * dNoise);
    }
  }
  return v;
}

// ------------------------------------------------------------------------------------- agent

bool WorldModel::setAgentObjectType(ObjectT o) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  return agentObject.setType(o);
}

TiredNessT WorldModel::getAgentTiredNess() const {
  return agentObject.getStamina().getTiredNess(SS->getRecoverDecThr(), SS->getStaminaMax());
}

double WorldModel::getAgentViewFrequency(ViewAngleT va, ViewQualityT vq) const {
  if (va == VA_ILLEGAL) va = getAgentViewAngle();
  if (vq == VQ_ILLEGAL) vq = getAgentViewQuality();
  // Multiplies a width factor (narrow 0.5, normal 1, wide 2) by a quality factor (high 1, low
  // 0.5). Example: wide and high gives 2.0, narrow and low gives 0.25. VA_ILLEGAL and VQ_ILLEGAL
  // mean the agent's current view, and any other unlisted value gives 0.
  double dWidth = va == VA_NARROW ? 0.5 : va == VA_NORMAL ? 1.0 : va == VA_WIDE ? 2.0 : 0.0;
  double dQuality = vq == VQ_HIGH ? 1.0 : vq == VQ_LOW ? 0.5 : 0.0;
  return dWidth * dQuality;
}

// ---------------------------------------------------------------------------------- ball, goals

VecPosition WorldModel::getPosOwnGoal() const {
  ObjectT g = SoccerTypes::getOwnGoal(sideSide);
  // In either penalty mode, this and getPosOpponentGoal both return the goal on the m_sidePenalty
  // side. SIDE_RIGHT, and also SIDE_ILLEGAL, give the right goal.
  if (isPenaltyUs() || isPenaltyThem())
    g = m_sidePenalty == SIDE_LEFT ? OBJECT_GOAL_L : OBJECT_GOAL_R;
  return SoccerTypes::getGlobalPositionFlag(g, sideSide, SS->getGoalWidth());
}

VecPosition WorldModel::getPosOpponentGoal() const {
  ObjectT g = SoccerTypes::getGoalOpponent(sideSide);
  if (isPenaltyUs() || isPenaltyThem())
    g = m_sidePenalty == SIDE_LEFT ? OBJECT_GOAL_L : OBJECT_GOAL_R;
  return SoccerTypes::getGlobalPositionFlag(g, sideSide, SS->getGoalWidth());
}

double WorldModel::getRelDistanceOpponentGoal() const {
  // This is the agent's distance to getPosOpponentGoal, so it follows the penalty goal as well.
  return getAgentGlobalPosition().getDistanceTo(getPosOpponentGoal());
}

AngDeg WorldModel::getRelAngleOpponentGoal() const {
  // Unlike getPosOpponentGoal, no penalty side is applied here, and the goal width passed is 14.02
  // rather than the value from SS.
  VecPosition posGoal = SoccerTypes::getGlobalPositionFlag(
      SoccerTypes::getGoalOpponent(sideSide), sideSide, 14.02);
  return (posGoal - getAgentGlobalPosition()).getDirection();
}

// ----------------------------------------------------------------------------- goalkeepers

ObjectT WorldModel::getOwnGoalieType() const {
  // Picks the confident team-mate flagged as goalie. Failing that, it picks the confident
  // team-mate furthest back (lowest x); the search starts from 100, so any x below 100 beats it.
  ObjectT objLowest = OBJECT_ILLEGAL;
  double dX = 100.0;
  for (int i = 0; i < MAX_TEAMMATES; i++) {
    ObjectT o = SoccerTypes::getTeammateObjectFromIndex(i);
    if (!isConfidenceGood(o)) continue;
    const PlayerObject *p = getPlayerPtr(o);
    if (p == nullptr) continue;
    // The first confident player flagged as goalie, in index order, is returned at once.
    if (p->getIsGoalie()) return o;
    if (p->getGlobalPosition().getX() < dX) {
      dX = p->getGlobalPosition().getX();
      objLowest = o;
    }
  }
  if (objLowest == OBJECT_ILLEGAL) return OBJECT_ILLEGAL;
  VecPosition pos = getGlobalPosition(objLowest);
  // The deepest player is accepted only if it is team-mate 1 behind x = -40, or any team-mate
  // behind x = -46.5 within half the goal width of y = 0. Example with goal width 14: team-mate 5
  // at (-47, 3) qualifies since |3| < 7, but at (-45, 3) it does not.
  if ((objLowest == OBJECT_TEAMMATE_1 && dX < -40) ||
      (dX < -46.5 && std::fabs(pos.getY()) < SS->getGoalWidth() / 2.0))
    return objLowest;
  return OBJECT_ILLEGAL;
}

ObjectT WorldModel::getOppGoalieType() const {
  ObjectT &objLastGoalie = m_objLastOppGoalie;  // main thread only
  // A remembered goalie is reused while it is still confident and known. The cache is written only
  // when a player flagged as goalie is found, so the positional guess below is never cached.
  if (objLastGoalie != OBJECT_ILLEGAL && isConfidenceGood(objLastGoalie) &&
      isKnownPlayer(objLastGoalie))
    return objLastGoalie;
  ObjectT objHighest = OBJECT_ILLEGAL;
  double dX = -100.0;
  for (int i = 0; i < MAX_OPPONENTS; i++) {
    ObjectT o = SoccerTypes::getOpponentObjectFromIndex(i);
    if (!isConfidenceGood(o)) continue;
    const PlayerObject *p = getPlayerPtr(o);
    if (p == nullptr) continue;
    if (p->getIsGoalie()) {
      objLastGoalie = o;
      return o;
    }
    if (p->getGlobalPosition().getX() > dX) {
      dX = p->getGlobalPosition().getX();
      objHighest = o;
    }
  }
  if (objHighest == OBJECT_ILLEGAL) return OBJECT_ILLEGAL;
  VecPosition pos = getGlobalPosition(objHighest);
  // Mirrors the own-goalie rule with the x signs flipped: opponent 1 beyond x = 40, or any
  // opponent beyond x = 46.5 within half the goal width of y = 0.
  if ((objHighest == OBJECT_OPPONENT_1 && dX > 40) ||
      (dX > 46.5 && std::fabs(pos.getY()) < SS->getGoalWidth() / 2.0))
    return objHighest;
  return OBJECT_ILLEGAL;
}

PlayerT WorldModel::getPlayerType(ObjectT o) const {
  if (formations == nullptr) return PT_ILLEGAL;
  // OBJECT_ILLEGAL stands for the agent's own place in the formation.
  return formations->getPlayerType(o, FT_ILLEGAL);
}

bool WorldModel::isInPlayerSet(ObjectT o, PlayerSetT ps) const {
  return SoccerTypes::isPlayerTypeInSet(getPlayerType(o), ps);
}

// -------------------------------------------------------------------------------- game state

bool WorldModel::setSide(SideT s) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  sideSide = s;
  // The multipliers map the agent's frame to the viewer's. Left keeps x and flips y, right flips x
  // and keeps y, and SIDE_ILLEGAL is treated like right.
  m_iMultX = s == SIDE_LEFT ? 1 : -1;
  m_iMultY = s == SIDE_LEFT ? -1 : 1;
  return true;
}

bool WorldModel::setTeamName(const char *str) {
  if (str == nullptr) return false;
  // A name that does not fit together with its terminator is refused rather than cut, and the old
  // name stays.
  if (std::strlen(str) >= sizeof(strTeamName)) {
    std::cerr << "(WorldModel::setTeamName) team name longer than " << sizeof(strTeamName) - 1
              << " characters refused" << std::endl;
    return false;
  }
  return copyText(strTeamName, sizeof(strTeamName), str);
}

bool WorldModel::setPlayerNumber(int i) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  iPlayerNumber = i;
  return true;
}

bool WorldModel::setPlayMode(PlayModeT pm) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  // m_bBallSeenOnSpot is cleared only on a real change, so repeating the current mode keeps it.
  if (pm != playMode) m_bBallSeenOnSpot = false;
  playMode = pm;
  // The taken restart turns into play on; anything else starts afresh.
  if (pm != PM_PLAY_ON && pm != m_pmSetPieceTaken) m_bSetPieceTaken = false;
  // A goal kick for the agent's own side restarts the catch clock at the last sense time, so
  // getTimeSinceLastCatch counts from the goal kick.
  if ((pm == PM_GOAL_KICK_LEFT && sideSide == SIDE_LEFT) ||
      (pm == PM_GOAL_KICK_RIGHT && sideSide == SIDE_RIGHT))
    timeLastCatch = timeLastSenseMessage;
  return true;
}

int WorldModel::addOneToGoalDiff() {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  return ++iGoalDiff;
}

int WorldModel::subtractOneFromGoalDiff() {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  return --iGoalDiff;
}

bool WorldModel::setSidePenalty(SideT side) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  m_sidePenalty = side;
  return true;
}

bool WorldModel::setTimeLastCatch(Time time) {
  timeLastCatch = time;
  return true;
}

void WorldModel::setSetPieceTaken() {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  m_bSetPieceTaken = true;
  m_pmSetPieceTaken = playMode;
}

bool WorldModel::isSetPieceTaken() const { return m_bSetPieceTaken; }

void WorldModel::setSentOff(ObjectT o) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  // Team-mates use slots 0 to 10 of m_bSentOff, and opponents start after MAX_TEAMMATES. Unknown
  // players and indices out of range are ignored. Example: opponent 3 has index 2 and sets slot
  // MAX_TEAMMATES + 2.
  const int i = SoccerTypes::getIndex(o);
  if (!SoccerTypes::isKnownPlayer(o) || i < 0 || i >= 11) return;
  m_bSentOff[SoccerTypes::isTeammate(o) ? i : MAX_TEAMMATES + i] = true;
}

int WorldModel::getTimeSinceLastCatch() const {
  // With no catch recorded (time -1) the answer is a fixed 1000. Otherwise it is the number of
  // cycles from the catch to the last sense message: a catch at 200 with the last sense at 215
  // gives 15.
  if (timeLastCatch.getTime() == -1) return 1000;
  return timeLastSenseMessage - timeLastCatch;
}

bool WorldModel::setTimeLastRefereeMessage(Time time) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  timeLastRefMessage = time;
  return true;
}

bool WorldModel::setCheckBallStatus(BallStatusT bs) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  bsCheckBall = bs;
  return true;
}

bool WorldModel::setTimeCheckBall(Time time) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  timeCheckBall = time;
  return true;
}

bool WorldModel::setObjectFocus(ObjectT o) {
  m_objFocus = o;
  return true;
}

bool WorldModel::setCommunicationString(const char *str) {
  // Runs on the main thread and, to clear it, in the alarm handler: no lock, no stream.
  return copyText(m_strCommunicate, sizeof(m_strCommunicate), str == nullptr ? "" : str);
}

bool WorldModel::setChangeViewCommand(SoccerCommand soc) {
  m_changeViewCommand = soc;
  return true;
}

bool WorldModel::setSubstitutedOpp(ObjectT o) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  m_setSubstitutedOpp.insert(o);
  return true;
}

ObjectT WorldModel::getSubstitutedOpp() {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  if (m_setSubstitutedOpp.empty()) return OBJECT_ILLEGAL;
  // Hands out the first stored substitution and removes it, so each one is returned once. When
  // none is left the result is OBJECT_ILLEGAL.
  ObjectT o = *m_setSubstitutedOpp.begin();
  m_setSubstitutedOpp.erase(m_setSubstitutedOpp.begin());
  return o;
}

// ------------------------------------------------------------------------ play-mode predicates

bool WorldModel::isLeftRight(PlayModeT pm, PlayModeT pmLeft, PlayModeT pmRight, bool bUs) const {
  // Example: the agent plays on the right and the mode is PM_KICK_IN_LEFT, so the owner is the
  // left side. bUs true then gives false and bUs false gives true. A mode outside the pair, or an
  // agent without a side, gives false either way.
  pm = modeOf(pm);
  SideT sideOwner = pm == pmLeft ? SIDE_LEFT : pm == pmRight ? SIDE_RIGHT : SIDE_ILLEGAL;
  if (sideOwner == SIDE_ILLEGAL || sideSide == SIDE_ILLEGAL) return false;
  return bUs ? sideOwner == sideSide : sideOwner != sideSide;
}

bool WorldModel::isKickOffUs(PlayModeT pm) const {
  return isLeftRight(pm, PM_KICK_OFF_LEFT, PM_KICK_OFF_RIGHT, true);
}
bool WorldModel::isKickOffThem(PlayModeT pm) const {
  return isLeftRight(pm, PM_KICK_OFF_LEFT, PM_KICK_OFF_RIGHT, false);
}
bool WorldModel::isKickInUs(PlayModeT pm) const {
  return isLeftRight(pm, PM_KICK_IN_LEFT, PM_KICK_IN_RIGHT, true);
}
bool WorldModel::isKickInThem(PlayModeT pm) const {
  return isLeftRight(pm, PM_KICK_IN_LEFT, PM_KICK_IN_RIGHT, false);
}
bool WorldModel::isCornerKickUs(PlayModeT pm) const {
  return isLeftRight(pm, PM_CORNER_KICK_LEFT, PM_CORNER_KICK_RIGHT, true);
}
bool WorldModel::isCornerKickThem(PlayModeT pm) const {
  return isLeftRight(pm, PM_CORNER_KICK_LEFT, PM_CORNER_KICK_RIGHT, false);
}
bool WorldModel::isGoalKickUs(PlayModeT pm) const {
  return isLeftRight(pm, PM_GOAL_KICK_LEFT, PM_GOAL_KICK_RIGHT, true);
}
bool WorldModel::isGoalKickThem(PlayModeT pm) const {
  return isLeftRight(pm, PM_GOAL_KICK_LEFT, PM_GOAL_KICK_RIGHT, false);
}
bool WorldModel::isFreeKickUs(PlayModeT pm) const {
  // Indirect free kicks count as free kicks for both sides.
  return isLeftRight(pm, PM_FREE_KICK_LEFT, PM_FREE_KICK_RIGHT, true) ||
         isLeftRight(pm, PM_INDIRECT_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_RIGHT, true);
}
bool WorldModel::isFreeKickThem(PlayModeT pm) const {
  return isLeftRight(pm, PM_FREE_KICK_LEFT, PM_FREE_KICK_RIGHT, false) ||
         isLeftRight(pm, PM_INDIRECT_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_RIGHT, false);
}
bool WorldModel::isFreeKickFaultUs(PlayModeT pm) const {
  return isLeftRight(pm, PM_FREE_KICK_FAULT_LEFT, PM_FREE_KICK_FAULT_RIGHT, true);
}
bool WorldModel::isFreeKickFaultThem(PlayModeT pm) const {
  return isLeftRight(pm, PM_FREE_KICK_FAULT_LEFT, PM_FREE_KICK_FAULT_RIGHT, false);
}
bool WorldModel::isOffsideUs(PlayModeT pm) const {
  return isLeftRight(pm, PM_OFFSIDE_LEFT, PM_OFFSIDE_RIGHT, true);
}
bool WorldModel::isOffsideThem(PlayModeT pm) const {
  return isLeftRight(pm, PM_OFFSIDE_LEFT, PM_OFFSIDE_RIGHT, false);
}
bool WorldModel::isBackPassUs(PlayModeT pm) const {
  return isLeftRight(pm, PM_BACK_PASS_LEFT, PM_BACK_PASS_RIGHT, true);
}
bool WorldModel::isBackPassThem(PlayModeT pm) const {
  return isLeftRight(pm, PM_BACK_PASS_LEFT, PM_BACK_PASS_RIGHT, false);
}
bool WorldModel::isPenaltyUs(PlayModeT pm) const {
  return isLeftRight(pm, PM_PENALTY_SETUP_LEFT, PM_PENALTY_SETUP_RIGHT, true) ||
         isLeftRight(pm, PM_PENALTY_READY_LEFT, PM_PENALTY_READY_RIGHT, true) ||
         isLeftRight(pm, PM_PENALTY_TAKEN_LEFT, PM_PENALTY_TAKEN_RIGHT, true);
}
bool WorldModel::isPenaltyThem(PlayModeT pm) const {
  return isLeftRight(pm, PM_PENALTY_SETUP_LEFT, PM_PENALTY_SETUP_RIGHT, false) ||
         isLeftRight(pm, PM_PENALTY_READY_LEFT, PM_PENALTY_READY_RIGHT, false) ||
         isLeftRight(pm, PM_PENALTY_TAKEN_LEFT, PM_PENALTY_TAKEN_RIGHT, false);
}
bool WorldModel::isBeforeKickOff(PlayModeT pm) const {
  PlayModeT m = modeOf(pm);
  // Goals count as before kick-off, as do both kick-off modes.
  return m == PM_BEFORE_KICK_OFF || m == PM_GOAL_LEFT || m == PM_GOAL_RIGHT ||
         isKickOffUs(m) || isKickOffThem(m);
}
bool WorldModel::isDeadBallUs(PlayModeT pm) const {
  PlayModeT m = modeOf(pm);
  // Besides our own restarts, the other side's offside, free-kick fault and back pass also count
  // as a dead ball for us.
  return isKickInUs(m) || isFreeKickUs(m) || isCornerKickUs(m) || isKickOffUs(m) ||
         isOffsideThem(m) || isFreeKickFaultThem(m) || isGoalKickUs(m) || isBackPassThem(m);
}
bool WorldModel::isStoppage(PlayModeT pm) const {
  // Lists fixed modes only. None of the kick-in, corner, free-kick or goal-kick modes counts as a
  // stoppage here.
  const PlayModeT m = modeOf(pm);
  return m == PM_BEFORE_KICK_OFF || m == PM_GOAL_LEFT || m == PM_GOAL_RIGHT ||
         m == PM_OFFSIDE_LEFT || m == PM_OFFSIDE_RIGHT || m == PM_BACK_PASS_LEFT ||
         m == PM_BACK_PASS_RIGHT || m == PM_FREE_KICK_FAULT_LEFT || m == PM_FREE_KICK_FAULT_RIGHT ||
         m == PM_TIME_OVER || m == PM_FROZEN;
}
bool WorldModel::isSetPieceUs(PlayModeT pm) const {
  const PlayModeT m = modeOf(pm);
  // Unlike isDeadBallUs, this counts only the restarts we take by name. Awards for the other
  // side's faults are left out.
  return isKickOffUs(m) || isKickInUs(m) || isCornerKickUs(m) || isFreeKickUs(m) ||
         isGoalKickUs(m);
}
bool WorldModel::isDeadBallThem(PlayModeT pm) const {
  PlayModeT m = modeOf(pm);
  return isFreeKickThem(m) || isKickInThem(m) || isCornerKickThem(m) || isKickOffThem(m) ||
         isGoalKickThem(m) || isFreeKickFaultUs(m) || isOffsideUs(m) || isBackPassUs(m);
}

// ----------------------------------------------------------------------------------- commands

int WorldModel::getNrOfCommands(CommandT c) const {
  // A type out of range reads as 0.
  return c >= 0 && c < CMD_MAX_COMMANDS ? iCommandCounters[c] : 0;
}

bool WorldModel::setNrOfCommands(CommandT c, int i) {
  if (c < 0 || c >= CMD_MAX_COMMANDS) return false;
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  // A command counts as performed when the server's count for it has moved since the last report.
  // Example: kicks counted 5, then a report of 6 means performed; a second report of 6 means not
  // performed.
  performedCommands[c] = iCommandCounters[c] != i;
  iCommandCounters[c] = i;
  return true;
}

bool WorldModel::isQueuedActionPerformed() const {
  // Only commands queued at the previous sense time are checked. Any of them whose counter did not
  // change makes the answer false.
  Time timePrev = timeLastSenseMessage - 1;
  for (int i = 0; i < CMD_MAX_COMMANDS; i++) {
    // The server counts a kick, a catch or a move only when the game lets it act (a ball in
    // reach, a play mode that allows a move): one it left uncounted may well have arrived, and
    // taking it for a lost message would hold back the next cycle's commands too.
    if (i == CMD_KICK || i == CMD_CATCH || i == CMD_MOVE) continue;
    if (queuedCommands[i].time == timePrev && !performedCommands[i]) return false;
  }
  return true;
}

SoccerCommand WorldModel::getQueuedCommand(CommandT c) const {
  return c >= 0 && c < CMD_MAX_COMMANDS ? queuedCommands[c] : SoccerCommand(CMD_ILLEGAL);
}

bool WorldModel::isPerformedCommand(CommandT c) const {
  return c >= 0 && c < CMD_MAX_COMMANDS && performedCommands[c];
}

// -------------------------------------------------------------------------------------- times

bool WorldModel::setTimeLastHearMessage(Time time) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  timeLastHearMessage = time;
  return true;
}

bool WorldModel::isFullStateOn(SideT s) const {
  if (s == SIDE_ILLEGAL) s = sideSide;
  if (s == SIDE_LEFT) return SS->getFullStateLeft();
  if (s == SIDE_RIGHT) return SS->getFullStateRight();
  return false;
}

// ------------------------------------------------------------------------------ feature cache

Feature WorldModel::getFeature(FeatureT type) const {
  // A type out of range gives a default Feature.
  return type >= 0 && type < MAX_FEATURES ? m_features[type] : Feature();
}

bool WorldModel::setFeature(FeatureT type, Feature feature) {
  if (type < 0 || type >= MAX_FEATURES) return false;
  m_features[type] = feature;
  return true;
}

bool WorldModel::isFeatureRelevant(FeatureT type) {
  if (type < 0 || type >= MAX_FEATURES) return false;
  Time &timeKickChecked = m_timeKickChecked;
  const Feature &f = m_features[type];
  // A feature is current only if it was computed no earlier than both the last see message and the
  // last hear message.
  bool bRelevant = f.getTimeSee() >= timeLastSeeMessage && f.getTimeHear() >= timeLastHearMessage;
  // The kick check runs on the first call after each new sense message. Later calls in the same
  // cycle skip it, because m_timeKickChecked already matches.
  if (timeKickChecked != timeLastSenseMessage) {
    if (m_bPerformedKick) bRelevant = false;
    timeKickChecked = timeLastSenseMessage;
  }
  // The two interception features must also be no older than the last sense message.
  if (type == FEATURE_INTERCEPTION_POINT_BALL || type == FEATURE_INTERCEPT_CLOSE)
    bRelevant = bRelevant && f.getTimeSense() >= timeLastSenseMessage;
  return bRelevant;
}

// ------------------------------------------------------------------------------ close players

std::list<ObjectT> WorldModel::getListCloseOpponents(VecPosition pos, double dDist) {
  std::list<ObjectT> l;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_OPPONENTS, PS->getPlayerConfThr());
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS, PS->getPlayerConfThr()))
    if (getGlobalPosition(o).getDistanceTo(pos) < dDist) l.push_back(o);
  iterateObjectDone(iIndex);
  return l;
}

std::list<ObjectT> WorldModel::getListCloseTeamMates(VecPosition pos, double dDist) {
  std::list<ObjectT> l;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES, PS->getPlayerConfThr());
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES, PS->getPlayerConfThr()))
    if (getGlobalPosition(o).getDistanceTo(pos) < dDist) l.push_back(o);
  iterateObjectDone(iIndex);
  return l;
}

// ------------------------------------------------------------------------- tackle probability

double WorldModel::getProbTackleSucceeds(ObjectT o, int iExtraCycles, VecPosition *pos) {
  // OBJECT_ILLEGAL means the agent. When pos is given, it replaces the ball position.
  if (o == OBJECT_ILLEGAL) o = getAgentObjectType();
  VecPosition posPlayer = getGlobalPosition(o);
  VecPosition posBall = pos != nullptr ? *pos : getBallPos();
  AngDeg angBody = getGlobalBodyAngle(o);
  int iExtra = 0;
  double dDist = (posBall - posPlayer).getMagnitude();

  // An opponent goalie within 3 of the ball is taken as certain to win the tackle.
  if (o == getOppGoalieType() && posBall.getDistanceTo(posPlayer) < 3.0) return 1.0;

  if (o != getAgentObjectType()) {
    // For other players, the cycles since they were last seen plus iExtraCycles give the number of
    // cycles they may have moved towards the ball.
    iExtra = (getCurrentTime() - getTimeLastSeen(o)) + iExtraCycles;
    AngDeg angDir = (posBall - posPlayer).getDirection();
    // This applies only if the player's angles are under two cycles old. Being turned more than 35
    // degrees away from the ball removes a cycle, and a speed below 0.2 removes another.
    if (getCurrentTime() - getTimeGlobalAngles(o) < 2) {
      if (std::fabs(VecPosition::normalizeAngle(angDir - angBody)) > 35) iExtra--;
      if (getGlobalVelocity(o).getMagnitude() < 0.2) iExtra--;
    }
    // The player moves 0.7 per cycle. Example: unseen for 3 cycles, facing the ball and moving,
    // with iExtraCycles 0, gives iExtra 3 and dMove 2.1.
    double dMove = iExtra >= 1 ? 0.7 * iExtra : 0.0;
    // If this cycle's see message did not show the player, yet the move would bring it inside the
    // visible distance of the ball, dMove is reset so the player ends exactly that distance from
    // the ball.
    if (getTimeLastSeeMessage() == getCurrentTime() &&
        getTimeLastSeen(o) != getTimeLastSeeMessage() &&
        dDist - dMove < SS->getVisibleDistance()) {
      Log.log(560, "prob tackle succeeds: opp not seen raise dExtra");
      dMove = dDist - SS->getVisibleDistance();
    }
    // The move is capped at 4 and at 0.2 short of the ball. The player is then taken to face the
    // ball.
    dMove = std::min(4.0, std::min(dDist - 0.2, dMove));
    posPlayer += VecPosition::getVecPositionFromPolar(dMove, angDir);
    angBody = angDir;
  }

  // The ball is rotated into the player's body frame, with x ahead and y sideways. A positive x
  // uses the forward tackle distance, anything else the backward one.
  VecPosition posRel = (posBall - posPlayer).rotate(-angBody);
  double dTackleDist = posRel.getX() > 0 ? SS->getTackleDist() : SS->getTackleBackDist();
  double dExp = SS->getTackleExponent();
  // Example with exponent 2, tackle distance 2 and width 1: a ball at (1, 0.5) gives 1 - (0.25 +
  // 0.25) = 0.5. Points further out make the sum exceed 1, and the negative result is raised to 0.
  double dProb = 1.0 - (std::pow(std::fabs(posRel.getX()) / dTackleDist, dExp) +
                        std::pow(std::fabs(posRel.getY()) / SS->getTackleWidth(), dExp));
  dProb = std::max(0.0, dProb);
  Log.log(556, "tackle relpos o %d: (%f,%f) dist %f body %f extra %d %d: prob %f", o,
          posRel.getX(), posRel.getY(), dDist, angBody, iExtra, iExtraCycles, dProb);
  return dProb;
}

double WorldModel::getProbTackleClosestOpp(int iExtraCycles) {
  ObjectT o = getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL);
  // A result of -1 tells callers that no opponent was found, which no probability can equal.
  if (o == OBJECT_ILLEGAL) return -1.0;
  return getProbTackleSucceeds(o, iExtraCycles);
}

// --------------------------------------------------------------------------- synchronisation

void WorldModel::wakeMainLoop() {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  // bNewInfo is set under the lock before notifying. A wake-up that lands before
  // waitForNewInformation starts waiting is therefore not lost: that call finds the flag and
  // returns at once.
  bNewInfo = true;
  cond_newInfo.notify_one();
}

bool WorldModel::setTimeLastSenseMessage(Time time) {
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
    timeLastRecvSenseMessage = time;
  }
  // In synch mode the think message wakes the loop through processRecvThink, so see and sense
  // messages only record their times.
  if (!SS->getSynchMode()) wakeMainLoop();
  return true;
}

bool WorldModel::setTimeLastSeeMessage(Time time) {
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
    timeLastRecvSeeMessage = time;
  }
  if (!SS->getSynchMode()) wakeMainLoop();
  return true;
}

bool WorldModel::setTimeLastSeeGlobalMessage(Time time) {
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
    // Relative positions are derived from the global ones under the lock, before the main loop is
    // woken.
    updateRelativeFromGlobal();
  }
  return setTimeLastSeeMessage(time);
}

bool WorldModel::processRecvThink(bool b) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  m_bRecvThink = b;
  // Only a true think in synch mode wakes the loop; false just clears m_bRecvThink.
  if (b && SS->getSynchMode()) {
    bNewInfo = true;
    cond_newInfo.notify_one();
  }
  return true;
}

bool WorldModel::handOverReading() {
  // Without a pump function the main thread cannot read messages, so reading stays on the reader
  // thread and false is returned.
  if (!m_pump) return false;
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  m_bMainReads = true;
  cond_newInfo.notify_one();
  return true;
}

bool WorldModel::waitForNewInformation() {
  std::unique_lock<std::recursive_mutex> lock(mutex_newInfo);
  // News that arrived before this call is consumed at once, without waiting.
  if (bNewInfo) {
    Log.logWithTime(2, "already new info waiting");
    bNewInfo = false;
    return true;
  }
  // A single deadline of getServerTimeOut() seconds covers every round of the loop, whether the
  // thread waits or reads.
  auto deadline =
      std::chrono::system_clock::now() + std::chrono::seconds(PS->getServerTimeOut());
  Log.logWithTime(2, "go into conditional wait");
  bool bTimedOut = false;
  while (!bNewInfo) {
    if (m_bMainReads) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::system_clock::now());
      if (left.count() <= 0) {
        bTimedOut = true;
        break;
      }
      // The message handlers take the lock themselves, as they do on the reader thread. The wait
      // is cut into slices so that a wake-up from the console ("q") is seen within one.
      lock.unlock();
      // m_pump gets at most 100 ms per call, or whatever time is left if that is less. A negative
      // result ends the wait and counts as a time-out unless news arrived in the meantime.
      const int iRead = m_pump(static_cast<int>(std::min<long long>(left.count(), 100)));
      lock.lock();
      if (iRead < 0) {
        bTimedOut = !bNewInfo;
        break;
      }
      continue;
    }
    // Without a hand-over the thread sleeps on the condition variable. wakeMainLoop or
    // processRecvThink sets bNewInfo and ends the loop, while handOverReading switches the loop to
    // reading on its next round.
    if (cond_newInfo.wait_until(lock, deadline) == std::cv_status::timeout) {
      bTimedOut = !bNewInfo;
      break;
    }
    // Woken without news: wait again for the rest of the time (or read from now on).
    if (!bNewInfo && !m_bMainReads) std::cout << "(WorldModel::waitForNewInformation) failure in loop!!" << std::endl;
  }
  Log.logWithTime(2, "go out of conditional wait");
  bNewInfo = false;
  // Returns true when news arrived and false on a time-out; bNewInfo is cleared in both cases.
  return !bTimedOut;
}

bool WorldModel::setLastSeeMessage(const char *str) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  return copyText(strLastSeeMessage, sizeof(strLastSeeMessage), str == nullptr ? "" : str);
}

bool WorldModel::setLastSenseMessage(const char *str) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  return copyText(strLastSenseMessage, sizeof(strLastSenseMessage), str == nullptr ? "" : str);
}

bool WorldModel::setLastHearMessage(const char *str) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  return copyText(strLastHearMessage, sizeof(strLastHearMessage), str == nullptr ? "" : str);
}

// ------------------------------------------------------------------------ team communication

bool WorldModel::storePlayerMessage(int iPlayer, const char *strMsg, int iCycle) {
  std::lock_guard<std::recursive_mutex> lock(mutex_newInfo);
  // Sender, cycle and receipt time are stored whatever copyText returns, and a null message is
  // stored as empty text.
  bool bFits = copyText(m_strPlayerMsg, sizeof(m_strPlayerMsg), strMsg == nullptr ? "" : strMsg);
  m_iCycleInMsg = iCycle;
  m_timePlayerMsg = getCurrentTime();
  m_iMessageSender = iPlayer;
  return bFits;
}

// ------------------------------------------------------------------------------------- output

void WorldModel::show(std::ostream &os) const {
  os << "Worldmodel (" << getCurrentTime() << ")\n"
     << "========================\n"
     << "Teamname: " << getTeamName() << "\n";
  // The ball is printed only once it has been seen, that is, once its seen time is no longer -1.
  if (Ball.getTimeLastSeen().getTime() != -1) Ball.show(os);
  os << "Teammates: \n";
  for (int i = 0; i < MAX_TEAMMATES; i++)
    if (isConfidenceGood(Teammates[i].getType())) Teammates[i].show(getTeamName(), os);
  os << "Opponents: \n";
  for (int i = 0; i < MAX_OPPONENTS; i++)
    if (isConfidenceGood(Opponents[i].getType())) Opponents[i].show("Team_R", os);
  os << "Agent: \n";
  agentObject.show(getTeamName(), os);
  os << "General Info: \n"
     << "side: " << SoccerTypes::getSideStr(sideSide) << "\n"
     << "kicks: " << iCommandCounters[CMD_KICK] << "\n"
     << "turns: " << iCommandCounters[CMD_TURN] << "\n"
     << "dashes: " << iCommandCounters[CMD_DASH] << "\n"
     << "turnnecks: " << iCommandCounters[CMD_TURNNECK] << "\n"
     << "says: " << iCommandCounters[CMD_SAY] << "\n"
     << "playmode: " << SoccerTypes::getPlayModeStr(playMode) << "\n"
     << "===================================="
     << "\n";
}

void WorldModel::show(ObjectT o, std::ostream &os) {
  const Object *obj = getObjectPtrFromType(o);
  if (obj == nullptr) return;
  // Team-mates and opponents other than the agent print with a team label. The agent and all other
  // objects use their own show.
  if (SoccerTypes::isKnownPlayer(o) && o != getAgentObjectType())
    static_cast<const PlayerObject *>(obj)->show(
        SoccerTypes::isTeammate(o) ? getTeamName() : "Opponent", os);
  else
    obj->show(os);
}

void WorldModel::show(ObjectSetT set, std::ostream &os) {
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set))
    show(o, os);
  iterateObjectDone(iIndex);
  os << "\n";
}

void WorldModel::showQueuedCommands(std::ostream &os) const {
  os << "Commands in queue:\n";
  // Every slot carries its own type from construction, so each slot is listed unless its type was
  // later set to CMD_ILLEGAL.
  for (int i = 0; i < CMD_MAX_COMMANDS; i++)
    if (queuedCommands[i].commandType != CMD_ILLEGAL) queuedCommands[i].show(os);
}

// ---------------------------------------------------------------------------------- drawing log
// Every drawn point is written in the viewer's frame: the left team's view with y upwards.

namespace {

// A drawing made before the server has told the agent its number still needs a colour.
const char *const kColorUnknownAgent = "808080";

// Appends printf-style text; the drawing lines are short, but nothing here can overflow.
void appendf(std::string &str, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string &str, const char *fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  // vsnprintf returns the full length the text would need. Only what fit in the 256-byte buffer,
  // at most 255 characters, is appended; an error or an empty result appends nothing.
  int n = std::vsnprintf(buf, sizeof(buf), fmt, ap);
  va_end(ap);
  if (n > 0) str.append(buf, std::min(static_cast<std::size_t>(n), sizeof(buf) - 1));
}

}  // namespace

bool WorldModel::isDrawingCycle() const {
  // Nothing is drawn at cycle 0 or at any multiple of getHalfTime() times getSimulatorStep(). If
  // that product is 0, only cycle 0 is left out. Example: a product of 3000 skips cycles 0, 3000
  // and 6000.
  const long lHalf = static_cast<long>(SS->getHalfTime()) * SS->getSimulatorStep();
  const int iCycle = getCurrentCycle();
  return lHalf == 0 ? iCycle != 0 : iCycle % lHalf != 0;
}

const char *WorldModel::getAgentColor() const {
  int i = getAgentIndex();
  // An agent whose index lies outside the team draws in kColorUnknownAgent.
  return i >= 0 && i < MAX_TEAMMATES ? m_colorPlayers[i] : kColorUnknownAgent;
}

// Example: a point at (10, 5) is drawn at (10, -5) when the agent plays on the left and at (-10,
// 5) when it plays on the right.
VecPosition WorldModel::toViewer(VecPosition pos) const {
  // Adding 0.0 turns a mirrored 0 into 0.00 rather than -0.00.
  return VecPosition(m_iMultX * pos.getX() + 0.0, m_iMultY * pos.getY() + 0.0);
}

bool WorldModel::logLine(int iLogLevel, VecPosition pos1, VecPosition pos2, bool bAll) {
  // Both checks run before any conversion, so a disabled level costs no formatting.
  if (!isDrawingCycle() || !LogDraw.isInLogLevel(iLogLevel)) return false;
  pos1 = toViewer(pos1);
  pos2 = toViewer(pos2);
  // bAll prefixes the shape with "all". Coordinates are printed with two decimals.
  return LogDraw.log(iLogLevel, "%s_2D_ LINE col=%s (%1.2f,%1.2f,%1.2f,%1.2f) ;", bAll ? "all" : "",
                     getAgentColor(), pos1.getX(), pos1.getY(), pos2.getX(), pos2.getY());
}

bool WorldModel::logCircle(int iLogLevel, VecPosition pos, double dRadius, bool bAll) {
  if (!isDrawingCycle() || !LogDraw.isInLogLevel(iLogLevel)) return false;
  pos = toViewer(pos);
  return LogDraw.log(iLogLevel, "%s_2D_ CIRCLE col=%s (%1.2f,%1.2f,%f) ;", bAll ? "all" : "",
                     getAgentColor(), pos.getX(), pos.getY(), dRadius);
}

bool WorldModel::logDrawInfo(int iLogLevel) {
  if (!isDrawingCycle() || !LogDraw.isInLogLevel(iLogLevel)) return false;
  // The left team is always yellow and the right team blue, whichever side draws.
  const bool bLeft = getSide() == SIDE_LEFT;
  const char *strColorTeam = bLeft ? "ffff00" : "0000ff";
  const char *strColorOpp = bLeft ? "0000ff" : "ffff00";
  const double dThr = PS->getPlayerConfThr();

  std::string strTeam, strOpp;
  int iIndex;
  // Confident team-mates and opponents are gathered into two strings of radius-1.3 circles, one
  // shape command per team.
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES, dThr); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES, dThr)) {
    VecPosition pos = toViewer(getGlobalPosition(o));
    appendf(strTeam, "(%1.2f,%1.2f,1.3) ", pos.getX(), pos.getY());
  }
  iterateObjectDone(iIndex);
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_OPPONENTS, dThr); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS, dThr)) {
    VecPosition pos = toViewer(getGlobalPosition(o));
    appendf(strOpp, "(%1.2f,%1.2f,1.3) ", pos.getX(), pos.getY());
  }
  iterateObjectDone(iIndex);
  // Nothing is logged when no player passes the threshold.
  if (strTeam.empty() && strOpp.empty()) return false;

  std::string str = "_2D_ ";
  if (!strTeam.empty()) {
    appendf(str, "CIRCLE col=%s ", strColorTeam);
    str += strTeam + "; ";
  }
  if (!strOpp.empty()) {
    appendf(str, "CIRCLE col=%s ", strColorOpp);
    str += strOpp + ";";
  }
  return LogDraw.log(iLogLevel, "%s", str.c_str());
}

bool WorldModel::logDrawBallInfo(int iLogLevel) {
  // Unlike the other drawings, this one is not limited by isDrawingCycle.
  if (!LogDraw.isInLogLevel(iLogLevel)) return false;
  const char *strColor = "ff0000";
  VecPosition posBall = getBallPos();
  VecPosition pos = posBall;
  VecPosition vel = getGlobalVelocity(OBJECT_BALL);
  // The strokes are drawn at right angles to the ball's direction of travel.
  AngDeg ang = VecPosition::normalizeAngle(vel.getDirection() + 90);

  std::string str;
  VecPosition posDraw = toViewer(posBall);
  appendf(str, "_2D_ CIRCLE col=%s (%1.2f,%1.2f,0.3) ; ", strColor, posDraw.getX(),
          posDraw.getY());
  // A cross-stroke as long as the speed at each of the next twenty predicted positions.
  for (int i = 0; i < 20; i++) {
    // Example with velocity (1, 0) and decay 0.94: strokes of length 1 at one step ahead, 0.94 at
    // 1.94, then 0.8836 at about 2.82, and so on.
    pos += vel;
    VecPosition posHalf = VecPosition::getVecPositionFromPolar(0.5 * vel.getMagnitude(), ang);
    VecPosition pos1 = toViewer(pos - posHalf), pos2 = toViewer(pos + posHalf);
    appendf(str, "LINE col=%s (%1.2f,%1.2f,%1.2f,%1.2f);", strColor, pos1.getX(), pos1.getY(),
            pos2.getX(), pos2.getY());
    vel *= SS->getBallDecay();
  }
  VecPosition posEnd = toViewer(pos);
  // A last line joins the ball to its twentieth predicted position.
  appendf(str, "LINE col=%s (%1.2f,%1.2f,%1.2f,%1.2f) ;", strColor, posDraw.getX(),
          posDraw.getY(), posEnd.getX(), posEnd.getY());
  return LogDraw.log(iLogLevel, "%s", str.c_str());
}

bool WorldModel::logCoordInfo(int iLogLevel) {
  if (!isDrawingCycle() || !LogDraw.isInLogLevel(iLogLevel)) return false;
  const double dThr = PS->getPlayerConfThr();
  VecPosition posBall = getBallPos();
  // Ordered by distance to the ball; of two at exactly the same distance the first found stays.
  std::map<double, ObjectT> byDistance;
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES, dThr); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES, dThr))
    byDistance.emplace(getGlobalPosition(o).getDistanceTo(posBall), o);
  iterateObjectDone(iIndex);
  if (byDistance.empty()) return false;

  int iRank = 0;
  // Only the four nearest ranks are checked. The agent is linked only if it is among them, is not
  // the nearest itself, and is closer than 20 to the ball.
  for (const auto &entry : byDistance) {
    if (iRank > 3) break;
    if (entry.second == getAgentObjectType()) {
      if (iRank == 0 || entry.first >= 20) return false;
      // The line runs from the nearest team-mate to the agent.
      VecPosition posNearest = toViewer(getGlobalPosition(byDistance.begin()->second));
      VecPosition posAgent = toViewer(getAgentGlobalPosition());
      return LogDraw.log(iLogLevel, "all_2D_ LINE col=%s (%1.2f,%1.2f,%1.2f,%1.2f);",
                         getAgentColor(), posNearest.getX(), posNearest.getY(), posAgent.getX(),
                         posAgent.getY());
    }
    iRank++;
  }
  return false;
}

void WorldModel::drawCoordinationGraph() {
  // One coordination file for the life of the process, opened on the first call.
  static std::ofstream osCoord;
  static bool bFirst = true;
  if (bFirst) {
    bFirst = false;
    // The folder may be missing on a fresh checkout; without it the file stays unwritten.
    ::mkdir("logs", 0777);
    char strFile[64];
    // The file is named from the player number at the first call, and a later number does not
    // rename it; a number of 0 at that call gives logs/coord0.txt.
    std::snprintf(strFile, sizeof(strFile), "logs/coord%d.txt", getPlayerNumber());
    osCoord.open(strFile, std::ios::out | std::ios::trunc);
  }

  // The two ends are the team-mate fastest to the ball and the team-mate nearest to it among those
  // no more than 5 behind it in x.
  ObjectT objFastest = getFastestInSetTo(OBJECT_SET_TEAMMATES, OBJECT_BALL);
  VecPosition posFastest = getGlobalPosition(objFastest);
  ObjectT objTeam = OBJECT_ILLEGAL;
  VecPosition posTeam(UnknownDoubleValue, UnknownDoubleValue);

  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES)) {
    VecPosition pos = getGlobalPosition(o);
    Log.log(701,
            "fastest %d, check %d, last_x %f, his_x %f dist_old %f dist_new %f last_rel %f, "
            "his_rel  %f",
            objFastest, o, posTeam.getX(), pos.getX(), posFastest.getDistanceTo(posTeam),
            posFastest.getDistanceTo(pos), getRelativeDistance(objTeam), getRelativeDistance(o));
    // The fastest team-mate itself is excluded. On equal distances the first one found stays.
    if (o != objFastest && pos.getX() > posFastest.getX() - 5 &&
        (objTeam == OBJECT_ILLEGAL ||
         posFastest.getDistanceTo(pos) < posFastest.getDistanceTo(posTeam))) {
      objTeam = o;
      posTeam = pos;
    }
  }
  iterateObjectDone(iIndex);
  Log.log(701, "team %d fastest %d me %d", objTeam, objFastest, getAgentObjectType());

  // Only the fastest team-mate and its partner draw, and only while a line can be drawn: with
  // nobody fastest or nobody to pass to there are no two ends.
  if (objFastest == OBJECT_ILLEGAL || objTeam == OBJECT_ILLEGAL) return;
  if (getAgentObjectType() != objTeam && getAgentObjectType() != objFastest) return;
  if (isTimeStopped()) return;

  Log.log(701, "create line with me (%d) (%f,%f) and closest team %d (%f,%f)", getPlayerNumber(),
          posFastest.getX(), posFastest.getY(), SoccerTypes::getIndex(objTeam) + 1,
          posTeam.getX(), posTeam.getY());
  logLine(701, posFastest, posTeam, true);
  char strName[128];
  SoccerTypes::getObjectStr(strName, sizeof(strName), objTeam, getTeamName());
  // Writes one line per drawn cycle: the cycle, the object name and the 0-based team-mate index.
  osCoord << getCurrentCycle() << ": " << strName << " " << SoccerTypes::getIndex(objTeam)
          << std::endl;
}

void WorldModel::logObjectInformation(int iLogLevel, ObjectT objAgent) {
  // Cycle 3000 is left out of the record.
  if (!Log.isInLogLevel(iLogLevel) || getCurrentCycle() == 3000) return;
  const double dThr = PS->getPlayerConfThr();
  const double dClose = 20.0;
  const Time timeConf = getTimeFromConfidence(dThr);
  // -10 marks a value not known well enough.
  const double dNone = -10.0;

  std::string str;
  // Record layout: cycle and stopped time first; then the agent's position, velocity, body angle
  // and neck angle when objAgent is given; then the ball; then one group per player.
  appendf(str, "(%4d,%3d) ", getCurrentCycle(), getCurrentTime().getTimeStopped());
  if (objAgent != OBJECT_ILLEGAL) {
    VecPosition pos = getGlobalPosition(objAgent), vel = getGlobalVelocity(objAgent);
    appendf(str, "%12.6f %12.6f %12.6f %12.6f %12.6f %12.6f ", pos.getX(), pos.getY(),
            vel.getX(), vel.getY(), getGlobalBodyAngle(objAgent), getGlobalNeckAngle(objAgent));
  }

  const bool bBallClose = getRelativeDistance(OBJECT_BALL) < dClose;
  VecPosition pos = getBallPos(), vel = getGlobalVelocity(OBJECT_BALL);
  // The ball's position and velocity are written only when the ball is within 20 of the agent and
  // each is fresh enough. Otherwise both coordinates are written as dNone.
  if (!(getConfidence(OBJECT_BALL) > dThr && bBallClose)) pos = VecPosition(dNone, dNone);
  if (!(getTimeGlobalVelocity(OBJECT_BALL) > timeConf && bBallClose))
    vel = VecPosition(dNone, dNone);
  appendf(str, "%12.6f %12.6f %12.6f %12.6f %12.6f", pos.getX(), pos.getY(), vel.getX(),
          vel.getY(), getConfidence(OBJECT_BALL));

  int iIndex;
  // A threshold of 0 walks every player not sent off whose confidence is at least 0.
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_PLAYERS, 0); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_PLAYERS, 0)) {
    // Team-mates are numbered 1 to 11 and opponents 12 to 22.
    int iNr = SoccerTypes::getIndex(o) + 1 + (SoccerTypes::isOpponent(o) ? 11 : 0);
    const bool bKnownClose = isKnownPlayer(o) && getRelativeDistance(o) < dClose;
    const bool bPos = getConfidence(o) > dThr && bKnownClose;
    const bool bVel = getTimeGlobalVelocity(o) > timeConf && bKnownClose;
    VecPosition posPlayer = bPos ? getGlobalPosition(o) : VecPosition(dNone, dNone);
    VecPosition velPlayer = bVel ? getGlobalVelocity(o) : VecPosition(dNone, dNone);
    appendf(str, " %d %12.6f %12.6f %12.6f %12.6f %12.6f", iNr, posPlayer.getX(),
            posPlayer.getY(), velPlayer.getX(), velPlayer.getY(),
            bPos || bVel ? getConfidence(o) : dNone);
  }
  iterateObjectDone(iIndex);
  Log.log(iLogLevel, "%s", str.c_str());
}

void WorldModel::logUpdateDrawings() {
  if (LogDraw.isInLogLevel(460)) {
    int iCycles = 0;
    // The fastest opponent and the fastest team-mate to the ball each get a circle of radius 1.5.
    // The ball's position after their interception cycles gets a smaller circle, 0.5 for the
    // opponent and 0.75 for the team-mate, so the two can be told apart.
    ObjectT o = getFastestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, &iCycles);
    if (o != OBJECT_ILLEGAL) {
      logCircle(460, getGlobalPosition(o), 1.5);
      logCircle(460, predictPosAfterNrCycles(OBJECT_BALL, iCycles), 0.5);
    }
    o = getFastestInSetTo(OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL, &iCycles);
    if (o != OBJECT_ILLEGAL) {
      logCircle(460, getGlobalPosition(o), 1.5);
      logCircle(460, predictPosAfterNrCycles(OBJECT_BALL, iCycles), 0.75);
    }
  }
  if (LogDraw.isInLogLevel(701)) drawCoordinationGraph();
  if (LogDraw.isInLogLevel(602)) {
    // The offside line is drawn at getOffsideX() across the field from y -34 to 34.
    double dX = getOffsideX();
    logLine(602, VecPosition(dX, -34), VecPosition(dX, 34));
  }
}
