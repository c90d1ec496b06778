// Team messages: when to speak, what to say, and what a heard team-mate's message means. The
// encoders and the decoder live side by side so that both ends of the format stay in step.
//
// Every message starts with a cycle letter ('a' + cycle mod 10) and an offside letter. A ball
// message follows with eight digits (x + 48 and y + 34 in metres, then each velocity component
// + 2.7 in tenths): "ht58303922". An attacker message follows with the opponent's letter ('a' for
// number 1), ten times |x| and ten times y: "hta415 -37".
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ActHandler.h"
#include "Logger.h"
#include "Parse.h"
#include "Player.h"
#include "ServerSettings.h"
#include "WorldModel.h"

namespace {

constexpr double BALL_X_SHIFT = 48.0;
constexpr double BALL_Y_SHIFT = 34.0;
constexpr double BALL_VEL_SHIFT = 2.7;
// The cycle letter tells cycles apart only within ten; a message about a cycle further from now
// than this cannot be placed in time.
constexpr int MAX_MESSAGE_AGE = 9;
// The attacker worth reporting stands near this point in front of our goal.
constexpr double ATTACKER_X = -41.5;
constexpr double ATTACKER_RANGE = 20.0;
constexpr double ATTACKER_MAX_Y = 10.0;

// d truncated towards zero and held inside [iMin, iMax]; not a number gives iMin.
int clampToInt(double d, int iMin, int iMax) {
  if (!(d > iMin)) return iMin;
  if (d >= iMax) return iMax;
  return static_cast<int>(d);
}

char cycleLetter(int iCycle) {
  return static_cast<char>('a' + (iCycle % 10 + 10) % 10);
}

char offsideLetter(double dOffside) {
  int o = clampToInt(dOffside, 0, 52);
  if (o <= 25) return static_cast<char>('a' + o);
  if (o <= 51) return static_cast<char>('A' + (o - 26));
  return 'Z';
}

// -1 for a character that is no offside letter.
int offsideFromLetter(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 26;
  return -1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digit(char c) { return c - '0'; }

bool allDigits(const char *str, int iFrom, int iTo) {
  for (int i = iFrom; i < iTo; i++)
    if (!isDigit(str[i])) return false;
  return true;
}

// Reads the whole of str[iFrom, iTo) as an integer with an optional minus sign; false otherwise.
bool readWholeInt(const char *str, int iFrom, int iTo, int *iValue) {
  bool bNegative = iFrom < iTo && str[iFrom] == '-';
  if (bNegative) iFrom++;
  if (iFrom >= iTo || iTo - iFrom > 4 || !allDigits(str, iFrom, iTo)) return false;
  int i = 0;
  for (int k = iFrom; k < iTo; k++) i = 10 * i + digit(str[k]);
  *iValue = bNegative ? -i : i;
  return true;
}

}  // namespace

// ------------------------------------------------------------------------------------ speaking

bool Player::shallISaySomething(SoccerCommand socPri) {
  bool bSituation = amIAgentToSaySomething(socPri);  // asked every time: its log line tells why
  return WM->getCurrentTime() - m_timeLastSay >= SS->getHearDecay() && bSituation &&
         WM->getCurrentCycle() > 0;
}

bool Player::amIAgentToSaySomething(SoccerCommand socPri) {
  double dVisible = SS->getVisibleDistance();
  double dKick = SS->getMaximalKickDist();
  double dTeammate = 1000.0;
  ObjectT objTeammate = WM->getClosestInSetTo(OBJECT_SET_TEAMMATES, OBJECT_BALL, &dTeammate);
  if (dTeammate < dVisible && objTeammate != WM->getAgentObjectType()) return false;

  VecPosition posBall = WM->getBallPos();
  if (posBall.getX() < -32 && WM->getConfidence(OBJECT_BALL) > 0.96 &&
      WM->getPlayerNumber() == 6 && WM->getCurrentCycle() % 3 == 0) {
    Log.log(600, "player 6 is going to communicate attacker info");
    return true;
  }

  VecPosition posBallPred, velBallPred;
  WM->predictBallInfoAfterCommand(socPri, &posBallPred, &velBallPred);
  VecPosition posAgentPred = WM->predictAgentPosAfterCommand(socPri);
  Time timeNow = WM->getCurrentTime();
  double dBall = WM->getRelativeDistance(OBJECT_BALL);
  bool bSeenNow = WM->getTimeLastSeen(OBJECT_BALL) == timeNow;
  if (WM->getTimeChangeInformation(OBJECT_BALL) == timeNow && dBall < 20 && bSeenNow) return true;
  if (dBall < dVisible && bSeenNow) return true;
  // The agent kicks the ball away: its team-mates cannot know where it goes yet.
  if (dBall < dKick) return posBallPred.getDistanceTo(posAgentPred) > dKick;
  return false;
}

void Player::sayBallStatus(char *strMsg) {
  VecPosition posBall = WM->getGlobalPosition(OBJECT_BALL);
  VecPosition velBall = WM->getGlobalVelocity(OBJECT_BALL);
  int iDiff = 0;
  double dKick = SS->getMaximalKickDist();
  if (WM->getRelativeDistance(OBJECT_BALL) < dKick) {
    SoccerCommand socPri = ACT->getPrimaryCommand();
    if (socPri.commandType == CMD_KICK) {
      VecPosition posPred, velPred;
      WM->predictBallInfoAfterCommand(socPri, &posPred, &velPred);
      VecPosition posAgent = WM->predictAgentPos(1, 0);
      if (posPred.getDistanceTo(posAgent) > dKick + 0.2) {
        // Tell where the kick sends it, as of the next cycle.
        posBall = posPred;
        velBall = velPred;
        iDiff = 1;
      }
    } else {
      velBall = VecPosition(0, 0);
    }
  }
  Log.log(600, "create comm. ball after: (%1.2f,%1.2f)(%1.2f,%1.2f) diff %d", posBall.getX(),
          posBall.getY(), velBall.getX(), velBall.getY(), iDiff);
  makeBallInfo(posBall, velBall, iDiff, strMsg);
}

void Player::makeBallInfo(VecPosition posBall, VecPosition velBall, int iDiff, char *strMsg) {
  // Both coordinates are cut to what two digits hold: x in [-48, 51], y in [-34, 65].
  int iX = clampToInt(std::rint(posBall.getX() + BALL_X_SHIFT), 0, 99);
  int iY = clampToInt(std::rint(posBall.getY() + BALL_Y_SHIFT), 0, 99);
  int iVx = clampToInt((velBall.getX() + BALL_VEL_SHIFT) * 10, 0, 99);
  int iVy = clampToInt((velBall.getY() + BALL_VEL_SHIFT) * 10, 0, 99);
  const int iValues[] = {iX, iY, iVx, iVy};
  strMsg[0] = cycleLetter(WM->getCurrentCycle() + iDiff);
  strMsg[1] = offsideLetter(WM->getOffsideX(false) - 1);
  for (int i = 0; i < 4; i++) {
    strMsg[2 + 2 * i] = static_cast<char>('0' + iValues[i] / 10);
    strMsg[3 + 2 * i] = static_cast<char>('0' + iValues[i] % 10);
  }
  strMsg[WorldModel::MAX_COMM_MSG] = '\0';
  Log.log(6560, "say (%d) %s\n", WM->getPlayerNumber(), strMsg);
}

void Player::sayOppAttackerStatus(char *strMsg) {
  strMsg[0] = cycleLetter(WM->getCurrentCycle());
  strMsg[1] = offsideLetter(WM->getOffsideX(true));
  strMsg[2] = '\0';
  double dDist = 1000.0;
  ObjectT objOpp =
      WM->getClosestInSetTo(OBJECT_SET_OPPONENTS, VecPosition(ATTACKER_X, 0), &dDist, -1);
  if (objOpp == OBJECT_ILLEGAL || dDist >= ATTACKER_RANGE) return;
  VecPosition pos = WM->getGlobalPosition(objOpp);
  if (std::fabs(pos.getY()) > ATTACKER_MAX_Y) return;
  // Within the range of the point |x| * 10 always has three digits; y * 10 = -100 would take
  // one character more than a say carries, so it is sent as -99.
  int iX = clampToInt(std::fabs(pos.getX()) * 10, 100, 999);
  int iY = clampToInt(pos.getY() * 10, -99, 999);
  char strPos[32];
  std::snprintf(strPos, sizeof(strPos), "%c%d %d",
                static_cast<char>('a' + SoccerTypes::getIndex(objOpp)), iX, iY);
  copyText(strMsg + 2, WorldModel::MAX_COMM_MSG + 1 - 2, strPos);
}

// ------------------------------------------------------------------------------------ hearing

bool WorldModel::processPlayerMessage() {
  const char *c = m_strPlayerMsg;
  // The text runs up to the quote that closed it in the hear message.
  const int iLen = static_cast<int>(std::strcspn(c, "\""));
  if (iLen < 2) return false;
  const int iOffside = offsideFromLetter(c[1]);
  if (iOffside < 0) return false;
  const long long llDiff = static_cast<long long>(getCurrentCycle()) - m_iCycleInMsg;
  if (llDiff < 0 || llDiff > MAX_MESSAGE_AGE) {
    Log.log(600, "comm msg of cycle %d cannot be placed in cycle %d", m_iCycleInMsg,
            getCurrentCycle());
    return false;
  }
  const int iDiff = static_cast<int>(llDiff);
  m_dCommOffsideX = iOffside;
  m_timeCommOffsideX = getCurrentTime() - 1;

  if (iLen == MAX_COMM_MSG && allDigits(c, 2, MAX_COMM_MSG)) {
    VecPosition pos(10 * digit(c[2]) + digit(c[3]) - BALL_X_SHIFT,
                    10 * digit(c[4]) + digit(c[5]) - BALL_Y_SHIFT);
    VecPosition vel(digit(c[6]) + digit(c[7]) / 10.0 - BALL_VEL_SHIFT,
                    digit(c[8]) + digit(c[9]) / 10.0 - BALL_VEL_SHIFT);
    for (int i = 0; i < iDiff; i++) {
      pos += vel;
      vel *= SS->getBallDecay();
    }
    Time timeNow = getCurrentTime();
    Time timeChange = getTimeChangeInformation(OBJECT_BALL);
    double dVisible = SS->getVisibleDistance();
    bool bFar = getRelativeDistance(OBJECT_BALL) > dVisible;
    double dVelDiff = (vel - getGlobalVelocity(OBJECT_BALL)).getMagnitude();
    if (getTimeLastSeen(OBJECT_BALL).getTime() == -1 || (timeChange < timeNow - 3 && bFar) ||
        (timeChange < timeNow - iDiff && dVelDiff > 0.3 && bFar)) {
      Log.log(600, "update ball comm. (%1.2f,%1.2f)(%1.2f,%1.2f) diff %d, last %d", pos.getX(),
              pos.getY(), vel.getX(), vel.getY(), iDiff, getTimeLastSeen(OBJECT_BALL).getTime());
      Log.log(601, "update ball from comm (%1.2f,%1.2f)(%1.2f,%1.2f) diff %d", pos.getX(),
              pos.getY(), vel.getX(), vel.getY(), iDiff);
      processPerfectHearInfoBall(pos, vel, 0.99 - iDiff / 100.0);
    } else {
      Log.log(600, "do not update ball time_change %d, now %d, diff %d, d %f",
              timeChange.getTime(), timeNow.getTime(), iDiff, dVelDiff);
    }
  } else if (iLen >= 8 && iLen <= MAX_COMM_MSG && c[2] >= 'a' && c[2] <= 'k' &&
             allDigits(c, 3, 6) && c[6] == ' ') {
    int iX = 0, iY = 0;
    if (readWholeInt(c, 3, 6, &iX) && readWholeInt(c, 7, iLen, &iY))
      processPerfectHearInfo(SoccerTypes::getOpponentObjectFromIndex(c[2] - 'a'),
                             VecPosition(-iX / 10.0, iY / 10.0), 0.99, false);
  }
  return true;
}
