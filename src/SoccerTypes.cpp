#include "SoccerTypes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "Parse.h"

/*****************************************************************************/
/********************************* Time **************************************/
/*****************************************************************************/

Time::Time(int iTime, int iStopped) : m_iTime(iTime), m_iStopped(iStopped) {}

bool Time::setTime(int iTime, int iStopped) {
  m_iTime = iTime;
  m_iStopped = iStopped;
  return true;
}

bool Time::setTimeStopped(int iTime) {
  m_iStopped = iTime;
  return true;
}

bool Time::updateTime(int iTime) {
  if (m_iTime == iTime) {
    m_iStopped++;
  } else {
    m_iTime = iTime;
    m_iStopped = 0;
  }
  return true;
}

int Time::getTimeDifference(Time t) const {
  if (m_iTime < t.m_iTime) return m_iTime - t.m_iTime - t.m_iStopped;
  if (m_iTime == t.m_iTime) return m_iStopped - t.m_iStopped;
  return m_iTime - t.m_iTime;
}

Time Time::getTimeAddedWith(int iCycles) const {
  int iTime = m_iTime;
  int iStopped = m_iStopped;
  if (iCycles > 0) {
    // While the clock stands still, later cycles are more stopped cycles.
    if (iStopped > 0)
      iStopped += iCycles;
    else
      iTime += iCycles;
  } else if (iStopped <= 0) {
    iTime = std::max(iTime + iCycles, 0);
  } else if (iStopped + iCycles >= 0) {
    iTime = std::max(iTime, 0);
    iStopped += iCycles;
  } else {
    // Going back past the stopped cycles continues into the running cycles before them.
    iTime = std::max(iTime + iStopped + iCycles, 0);
    iStopped = 0;
  }
  return Time(iTime, iStopped);
}

bool Time::addToTime(int iCycles) {
  *this = getTimeAddedWith(iCycles);
  return true;
}

Time Time::operator+(const int &i) const { return getTimeAddedWith(i); }

Time Time::operator+(Time t) const { return Time(m_iTime + t.m_iTime, t.m_iStopped); }

Time Time::operator-(const int &i) const { return getTimeAddedWith(-i); }

int Time::operator-(Time t) const { return getTimeDifference(t); }

void Time::operator=(const int &i) {
  updateTime(i);
  m_iStopped = 0;
}

void Time::operator+=(Time t) {
  updateTime(m_iTime + t.m_iTime);
  m_iStopped = t.m_iStopped;
}

void Time::operator+=(const int &i) { addToTime(i); }

void Time::operator-=(Time t) {
  updateTime(m_iTime - t.m_iTime);
  m_iStopped = 0;
}

void Time::operator-=(const int &i) { addToTime(-i); }

bool Time::operator!=(Time t) const { return getTimeDifference(t) != 0; }
bool Time::operator!=(const int &i) const { return getTimeDifference(Time(i, 0)) != 0; }
bool Time::operator==(Time t) const { return getTimeDifference(t) == 0; }
bool Time::operator==(const int &i) const { return getTimeDifference(Time(i, 0)) == 0; }
bool Time::operator<(Time t) const { return getTimeDifference(t) < 0; }
bool Time::operator<(const int &i) const { return getTimeDifference(Time(i, 0)) < 0; }
bool Time::operator<=(Time t) const { return getTimeDifference(t) <= 0; }
bool Time::operator<=(const int &i) const { return getTimeDifference(Time(i, 0)) <= 0; }
bool Time::operator>(Time t) const { return getTimeDifference(t) > 0; }
bool Time::operator>(const int &i) const { return getTimeDifference(Time(i, 0)) > 0; }
bool Time::operator>=(Time t) const { return getTimeDifference(t) >= 0; }
bool Time::operator>=(const int &i) const { return getTimeDifference(Time(i, 0)) >= 0; }

void Time::show(std::ostream &os) const { os << "(" << m_iTime << "," << m_iStopped << ")"; }

std::ostream &operator<<(std::ostream &os, Time t) {
  t.show(os);
  return os;
}

/*****************************************************************************/
/************************* Object classification *****************************/
/*****************************************************************************/

bool SoccerTypes::isBall(ObjectT o) { return o == OBJECT_BALL; }

bool SoccerTypes::isGoal(ObjectT o) { return o == OBJECT_GOAL_L || o == OBJECT_GOAL_R; }

bool SoccerTypes::isLine(ObjectT o) { return o >= OBJECT_LINE_L && o <= OBJECT_LINE_T; }

bool SoccerTypes::isFlag(ObjectT o) {
  return (o >= OBJECT_FLAG_L_T && o <= OBJECT_FLAG_C) || isGoal(o);
}

bool SoccerTypes::isTeammate(ObjectT o) {
  return o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_UNKNOWN;
}

bool SoccerTypes::isOpponent(ObjectT o) {
  return o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_UNKNOWN;
}

bool SoccerTypes::isKnownPlayer(ObjectT o) {
  return (o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_11) ||
         (o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_11);
}

bool SoccerTypes::isPlayer(ObjectT o) {
  return isKnownPlayer(o) || o == OBJECT_TEAMMATE_UNKNOWN || o == OBJECT_OPPONENT_UNKNOWN ||
         o == OBJECT_PLAYER_UNKNOWN;
}

bool SoccerTypes::isGoalie(ObjectT o) { return o == OBJECT_TEAMMATE_1 || o == OBJECT_OPPONENT_1; }

bool SoccerTypes::isInSet(ObjectT o, ObjectSetT o_g, ObjectT objGoalie) {
  switch (o_g) {
    case OBJECT_SET_TEAMMATES:
      return isTeammate(o) && isKnownPlayer(o);
    case OBJECT_SET_OPPONENTS:
      return isOpponent(o) && isKnownPlayer(o);
    case OBJECT_SET_PLAYERS:
      return isKnownPlayer(o);
    case OBJECT_SET_TEAMMATES_NO_GOALIE:
      return isTeammate(o) && isKnownPlayer(o) && o != objGoalie;
    case OBJECT_SET_FLAGS:
      return isFlag(o);
    case OBJECT_SET_LINES:
      return isLine(o);
    default:
      return false;
  }
}

bool SoccerTypes::isPlayerTypeInSet(PlayerT p, PlayerSetT ps) {
  switch (ps) {
    case PS_DEFENDERS:
      return p == PT_DEFENDER_CENTRAL || p == PT_DEFENDER_WING;
    case PS_MIDFIELDERS:
      return p == PT_MIDFIELDER_CENTER || p == PT_MIDFIELDER_WING;
    case PS_ATTACKERS:
      return p == PT_ATTACKER_WING || p == PT_ATTACKER;
    case PS_ALL:
      return p > PT_ILLEGAL && p < MAX_PLAYER_TYPES;
  }
  return false;
}

bool SoccerTypes::isPrimaryCommand(CommandT c) {
  return c == CMD_DASH || c == CMD_TURN || c == CMD_KICK || c == CMD_MOVE || c == CMD_CATCH ||
         c == CMD_TACKLE;
}

int SoccerTypes::getIndex(ObjectT o) {
  if (o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_11) return o - OBJECT_OPPONENT_1;
  if (o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_11) return o - OBJECT_TEAMMATE_1;
  if (isGoal(o)) return o - OBJECT_GOAL_L;
  if (o >= OBJECT_FLAG_L_T && o <= OBJECT_FLAG_C) return o - 6;
  if (isLine(o)) return o - OBJECT_LINE_L;
  return -1;
}

ObjectT SoccerTypes::getTeammateObjectFromIndex(int iIndex) {
  return static_cast<ObjectT>(OBJECT_TEAMMATE_1 + iIndex);
}

ObjectT SoccerTypes::getOpponentObjectFromIndex(int iIndex) {
  return static_cast<ObjectT>(OBJECT_OPPONENT_1 + iIndex);
}

ObjectT SoccerTypes::getGoalOpponent(SideT s) {
  if (s == SIDE_LEFT) return OBJECT_GOAL_R;
  if (s == SIDE_RIGHT) return OBJECT_GOAL_L;
  std::cerr << "(SoccerTypes::isGoalOpponent) Wrong side argument" << std::endl;
  return OBJECT_ILLEGAL;
}

ObjectT SoccerTypes::getOwnGoal(SideT s) {
  if (s == SIDE_LEFT) return OBJECT_GOAL_L;
  if (s == SIDE_RIGHT) return OBJECT_GOAL_R;
  std::cerr << "(SoccerTypes::isOwnGoal) Wrong side argument" << std::endl;
  return OBJECT_ILLEGAL;
}
