/*
 * Reads the server's text messages and turns each one into updates of the world model and the
 * server settings. handleMessagesFromServer is started on its own thread through sense_callback;
 * it loops on Connection receives and hands each text to analyzeMessage, which picks a parser from
 * the characters after the opening bracket. In synchronous mode the loop stops once
 * WM->handOverReading() agrees, and from then on the main loop calls readMessage instead. Both
 * readers share m_iErrorsInRow, which every successful receive resets, and goesOnAfterReceiveError
 * decides when failures end reading. In asynchronous mode each sense_body re-arms a one-shot
 * SIGALRM timer through setTimeSignal, cycling through PlayerSettings fractions by iTriCounter,
 * which analyzeSeeMessage realigns.
 */
#include "SenseHandler.h"

#include <cstring>
#include <iostream>

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "ActHandler.h"
#include "AlarmGuard.h"
#include "Connection.h"
#include "Logger.h"
#include "Parse.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "SoccerTypes.h"
#include "WorldModel.h"

// Installs sigalarmHandler for SIGALRM with SA_RESTART, so a blocking call that the alarm
// interrupts is resumed where the kernel supports it instead of failing with EINTR. No extra
// signals are blocked while the handler runs, and the previous handler is not kept.
SenseHandler::SenseHandler(Connection *c, WorldModel *wm, ServerSettings *ss, PlayerSettings *ps)
    : connection(c), WM(wm), SS(ss), PS(ps) {
  // The step times 1000 goes into the timer's microsecond field, so a step of 100 gives 100000
  // here and a first delay of 85000 below.
  iSimStep = SS->getSimulatorStep() * 1000;
  iTimeSignal = static_cast<int>(iSimStep * 0.85);
  struct sigaction sigact {};
  sigact.sa_flags = SA_RESTART;
  sigact.sa_handler = sigalarmHandler;
  sigemptyset(&sigact.sa_mask);
  sigaction(SIGALRM, &sigact, nullptr);
  // Zeroed here; setTimeSignal fills all four fields before each arming.
  itv = {};
}

// Called right after a receive returned -1. Returns false when there is no socket or when this is
// the MAX_RECEIVE_ERRORS-th failure in a row. Otherwise it waits about 10 ms and tells the caller
// to try again, so a lasting error cannot spin the thread.
bool SenseHandler::goesOnAfterReceiveError() {
  // Without a socket there is nothing more to read.
  if (!connection->isConnected()) return false;
  // A datagram that reached a closed port earlier (the server not yet up) or an interrupted
  // call shows up here once; only an error that does not go away ends the reading.
  int iErrno = errno;
  Log.log(1, "(SenseHandler::handleMessagesFromServer) receive failed: %s", std::strerror(iErrno));
  // Both readers reset m_iErrorsInRow on every successful receive, so only consecutive failures
  // add up.
  if (++m_iErrorsInRow >= MAX_RECEIVE_ERRORS) {
    std::cerr << "(SenseHandler::handleMessagesFromServer) " << m_iErrorsInRow
              << " receive errors in a row, stop reading: " << std::strerror(iErrno) << std::endl;
    return false;
  }
  // poll with no descriptors serves as a 10 ms sleep.
  poll(nullptr, 0, 10);
  return true;
}

// Runs until a fatal receive error or, in synchronous mode, the hand-over to the main loop; every
// other outcome goes round the loop again.
void SenseHandler::handleMessagesFromServer() {
  char strBuf[MAX_MSG + 1];
  while (true) {
    // Cleared before each receive so that a call that delivers no text leaves an empty string,
    // which analyzeMessage then never sees.
    strBuf[0] = '\0';
    int iResult = connection->receiveMessage(strBuf, MAX_MSG);
    if (iResult == -1) {
      if (!goesOnAfterReceiveError()) return;
      continue;
    }
    m_iErrorsInRow = 0;
    if (strBuf[0] != '\0') analyzeMessage(strBuf);
    // A synchronous server sends nothing while the agent decides: the main loop can read the
    // messages itself, which saves waking this thread and then the main loop for each cycle.
    if (SS->getSynchMode() && WM->handOverReading()) {
      Log.log(1, "the main loop reads the server messages from now on");
      return;
    }
  }
}

// One bounded read for the main loop. It returns 1 when a receive succeeded (its text, if any, is
// analysed) and 0 after a timeout with no text or after a tolerated error. It returns -1 once
// goesOnAfterReceiveError says reading is over.
int SenseHandler::readMessage(int iTimeoutMs) {
  char strBuf[MAX_MSG + 1];
  const int iResult = connection->receiveMessageWithin(strBuf, MAX_MSG, iTimeoutMs);
  if (iResult == -1) return goesOnAfterReceiveError() ? 0 : -1;
  if (iResult == 0 && strBuf[0] == '\0') return 0;
  m_iErrorsInRow = 0;
  if (strBuf[0] != '\0') analyzeMessage(strBuf);
  return 1;
}

// Dispatch examples: "(sense_body" has 'n' at 3, "(see_global" has 'e' at 3 and 'g' at 5, and
// "(server_param" has 'r' at 3. "(player_type" has 't' at 8, where "(player_param" has 'p'. "(ok
// check_ball" has 'c' at 4 and 'b' at 10. The result is true only where a parser accepted the
// text, or for any "(o" message.
bool SenseHandler::analyzeMessage(char *strMsg) {
  Log.log(1, "%s", strMsg);
  // The kind is told by the characters after "("; a short text has NULs there, which match none.
  const std::size_t iLen = std::strlen(strMsg);
  auto at = [&](std::size_t i) { return i < iLen ? strMsg[i] : '\0'; };
  if (at(0) != '(') return unknownMessage(strMsg);
  switch (at(1)) {
    case 'c':
      if (at(2) == 'h') return analyzeChangePlayerTypeMessage(strMsg);
      return false;
    case 'e':
      // Error texts go to stdout with the cycle and player number and are flushed at once, so they
      // appear even when stdout is a buffered pipe.
      std::printf("(%d,%d) %s\n", WM->getCurrentCycle(), WM->getPlayerNumber(), strMsg);
      std::fflush(stdout);
      return false;
    case 'f':
      return analyzeFullStateMessage(strMsg);
    case 'h':
      return analyzeHearMessage(strMsg);
    case 'i':
      return analyzeInitMessage(strMsg);
    case 'o':
      if (iLen > 14 && at(4) == 'c' && at(10) == 'b') analyzeCheckBall(strMsg);
      return true;
    case 'p':
      if (at(8) == 't') return analyzePlayerTypeMessage(strMsg);
      return analyzePlayerParamMessage(strMsg);
    case 'r':
      return analyzeReconnectMessage(strMsg);
    case 's':
      if (at(3) == 'n') {
        bool bReturn = analyzeSenseMessage(strMsg);
        // With full state on, the world model is brought up to date after the sense message, and
        // plain see messages are dropped further down.
        if (WM->isFullStateOn(SIDE_ILLEGAL)) WM->updateAfterSenseMessage();
        return bReturn;
      }
      if (at(3) == 'r') return analyzeServerParamMessage(strMsg);
      if (at(3) == 'e' && at(5) == 'g') return analyzeSeeGlobalMessage(strMsg);
      if (at(3) == 'e') return WM->isFullStateOn(SIDE_ILLEGAL) ? false : analyzeSeeMessage(strMsg);
      return false;
    case 't':
      Log.logWithTime(2, " incoming think message");
      WM->processRecvThink(true);
      return false;
    default:
      return unknownMessage(strMsg);
  }
}

bool SenseHandler::unknownMessage(const char *strMsg) {
  std::cerr << "(" << WM->getCurrentTime() << ", " << WM->getPlayerNumber()
            << ") (SenseHandler::analyzeMessage) ignored message: " << strMsg << std::endl;
  return false;
}

// Arms the alarm at a fraction of a step chosen by the view frequency f and by c, which is
// iTriCounter modulo 3 kept non-negative. f == 1 runs see_begin, see_end, no_see. f == 2 runs
// see_end, no_see, no_see, since the counter is reset only at c == 0 and then climbs through 1 and
// 2. Any other f always takes see_end. With the defaults 0.7, 0.85 and 0.61 and a step of 100000,
// f == 1 gives delays of 70000, 85000 and 61000.
void SenseHandler::setTimeSignal() {
  const double f = WM->getAgentViewFrequency();
  const int c = ((iTriCounter % 3) + 3) % 3;
  double dFraction;
  if (f == 1.0) {
    if (c == 0) {
      dFraction = PS->getFractionWaitSeeBegin();
      iTriCounter = 0;
    } else if (c == 1) {
      dFraction = PS->getFractionWaitSeeEnd();
    } else {
      dFraction = PS->getFractionWaitNoSee();
    }
  } else if (f == 2.0) {
    if (c == 0) {
      dFraction = PS->getFractionWaitSeeEnd();
      iTriCounter = 0;
    } else {
      dFraction = PS->getFractionWaitNoSee();
    }
  } else {
    dFraction = PS->getFractionWaitSeeEnd();
  }
  iTriCounter++;
  // The timer's microsecond field must stay below a second, and a delay of 0 would disarm it.
  iTimeSignal = std::clamp(static_cast<int>(dFraction * iSimStep), 1, 999999);
  // A zero interval makes the timer one-shot; each call replaces any alarm that is still pending.
  itv.it_interval.tv_sec = 0;
  itv.it_interval.tv_usec = 0;
  itv.it_value.tv_sec = 0;
  itv.it_value.tv_usec = iTimeSignal;
  // Noted before setitimer, since the signal can arrive as soon as the timer is set.
  AlarmGuard::noteAlarmArmed();
  setitimer(ITIMER_REAL, &itv, nullptr);
}

// In asynchronous mode every sense_body re-arms the alarm, so the delay is measured from the
// arrival of this message.
bool SenseHandler::analyzeSenseMessage(char *strMsg) {
  Log.log(999, "%s", strMsg);
  if (!SS->getSynchMode()) setTimeSignal();
  WM->setLastSenseMessage(strMsg);
  if (WM->getRelativeDistance(OBJECT_BALL) < SS->getVisibleDistance())
    Log.logWithTime(560, "%s", strMsg);

  char *str = strMsg;
  int iTime = Parse::parseFirstInt(&str);
  Time time = WM->getCurrentTime();
  time.updateTime(iTime);
  // A jump of more than one cycle is only logged; the new time is still recorded below.
  if (time.getTimeDifference(WM->getCurrentTime()) > 1) Log.log(1, "Missed a sense!!");
  Log.logWithTime(2, "\n\nSENSE (%d, %d)", time.getTime(), time.getTimeStopped());
  Log.restartTimer();

  // Recomputed on each sense, because a server_param message may have changed simulator_step since
  // construction.
  iSimStep = SS->getSimulatorStep() * 1000;
  iTimeSignal = static_cast<int>(iSimStep * 0.85);
  Log.logWithTime(2, " alarm after %d", iTimeSignal);
  WM->setTimeLastSenseMessage(time);
  return true;
}

// Accepted only when its cycle equals that of the last sense message. Of several see messages in
// one cycle, only the first updates the times; the rest return true and do nothing. m_iSeeCounter
// restarts at 1 with the first see of a new cycle.
bool SenseHandler::analyzeSeeMessage(char *strMsg) {
  WM->setLastSeeMessage(strMsg);
  Log.logWithTime(2, " %s", strMsg);
  if (WM->getRelativeDistance(OBJECT_BALL) < SS->getVisibleDistance())
    Log.logWithTime(560, "%s", strMsg);

  char *str = strMsg;
  int iTime = Parse::parseFirstInt(&str);
  Time timeSense = WM->getTimeLastRecvSenseMessage();
  if (timeSense.getTime() != iTime) {
    std::cerr << "(SenseHandler:analyzeSeeMessage) see and different time as sense:"
              << timeSense.getTime() << " vs. " << iTime << std::endl;
    return false;
  }

  const Time timeLastSee = WM->getTimeLastRecvSeeMessage();
  if (timeLastSee == timeSense) {
    if (++m_iSeeCounter > 1) {
      Log.logWithTime(4, "second see message in cycle; do nothing ");
      return true;
    }
  } else {
    m_iSeeCounter = 1;
  }

  // The visual message that opens a new period puts the next cycle on the second row.
  const double f = WM->getAgentViewFrequency();
  const int iDiff = timeSense.getTimeDifference(timeLastSee);
  // Example: with f == 1 and the last see two cycles back, iTriCounter becomes 1, so the next
  // setTimeSignal takes the see_end branch. With f == 2 and a gap of three, the same step leads
  // setTimeSignal to no_see.
  if ((f == 1.0 && iDiff == 2) || (f == 2.0 && iDiff == 3)) iTriCounter = 1;

  WM->setTimeLastSeeMessage(timeSense);
  return true;
}

bool SenseHandler::analyzeCoachMessage(char *strMsg) {
  Log.log(605, "received coach messages: %s", strMsg);
  return true;
}

// For "(init r 7 play_on)", index 6 holds the side letter and the number after it is 7, so the
// agent becomes team-mate index 6 and the play mode is read from one character past the number.
// The length check makes sure index 6 exists. A number of 0 sets player number 0 and prints the
// rest of the text.
bool SenseHandler::analyzeInitMessage(char *strMsg) {
  Log.log(999, "%s", strMsg);
  if (std::strlen(strMsg) < 7) {
    std::cerr << "(SenseHandler::analyzeInitMessage) message too short: " << strMsg << std::endl;
    return false;
  }
  WM->setSide(SoccerTypes::getSideFromStr(strMsg + 6));
  char *str = strMsg + 7;
  int iNr = Parse::parseFirstInt(&str);
  if (iNr != 0) {
    if (iNr < 1 || iNr > 11) {
      std::cerr << "(SenseHandler::analyzeInitMessage) illegal player number " << iNr << std::endl;
      return false;
    }
    WM->setAgentObjectType(SoccerTypes::getTeammateObjectFromIndex(iNr - 1));
    WM->setPlayerNumber(iNr);
    if (*str != '\0') WM->setPlayMode(SoccerTypes::getPlayModeFromStr(str + 1));
  } else {
    WM->setPlayerNumber(0);
    std::cerr << str << std::endl;
  }
  return true;
}

// "(reconnect S MODE)": the server names the side and play mode, not the number, which the
// agent already gave with its reconnect request.
bool SenseHandler::analyzeReconnectMessage(char *strMsg) {
  // Needs the side letter and one more character after the prefix. The mode text starts two
  // characters in, and a mode that is not recognised leaves the current play mode as it is.
  Log.log(999, "%s", strMsg);
  const char *strPrefix = "(reconnect ";
  const std::size_t iPrefix = std::strlen(strPrefix);
  if (std::strncmp(strMsg, strPrefix, iPrefix) != 0 || std::strlen(strMsg) < iPrefix + 2)
    return unknownMessage(strMsg);
  WM->setSide(SoccerTypes::getSideFromStr(strMsg + iPrefix));
  PlayModeT pm = SoccerTypes::getPlayModeFromStr(strMsg + iPrefix + 2);
  if (pm != PM_ILLEGAL) WM->setPlayMode(pm);
  return true;
}

// In "(hear 120 referee ...)" the cycle is read first, and the first letter of the next word picks
// the sender. A player's message starts with its direction, a number, so it reaches the default
// branch.
bool SenseHandler::analyzeHearMessage(char *strMsg) {
  WM->setLastHearMessage(strMsg);
  char *str = strMsg;
  int iCycle = Parse::parseFirstInt(&str);
  Time time(iCycle, 0);
  Parse::gotoFirstNonSpace(&str);

  switch (*str) {
    case 'r': {
      Log.log(999, "%s", strMsg);
      WM->setTimeLastRefereeMessage(time);
      // Steps over the word referee to the message name.
      Parse::gotoFirstSpaceOrClosingBracket(&str);
      Parse::gotoFirstNonSpace(&str);
      RefereeMessageT rm = SoccerTypes::getRefereeMessageFromStr(str);
      Log.logWithTime(2, " referee message: %s %s", SoccerTypes::getRefereeMessageStr(rm), strMsg);
      PlayModeT pm = SoccerTypes::getPlayModeFromRefereeMessage(rm);
      if (pm != PM_ILLEGAL) WM->setPlayMode(pm);
      switch (rm) {
        case REFC_GOAL_LEFT:
        case REFC_GOAL_RIGHT: {
          // It is our goal when the scoring side equals our own side.
          const SideT sideScorer = rm == REFC_GOAL_LEFT ? SIDE_LEFT : SIDE_RIGHT;
          if (WM->getSide() == sideScorer)
            WM->addOneToGoalDiff();
          else
            WM->subtractOneFromGoalDiff();
          // After a goal the ball is put at the centre, at rest, as of the referee's cycle.
          WM->processSeeGlobalInfo(OBJECT_BALL, time, VecPosition(0, 0), VecPosition(0, 0), 0, 0);
          break;
        }
        case REFC_GOALIE_CATCH_BALL_LEFT:
        case REFC_GOALIE_CATCH_BALL_RIGHT:
          WM->processCatchedBall(rm, time);
          break;
        case REFC_PENALTY_MISS_LEFT:
        case REFC_PENALTY_MISS_RIGHT:
        case REFC_PENALTY_SCORE_LEFT:
        case REFC_PENALTY_SCORE_RIGHT:
          // Any penalty outcome sets PM_FROZEN, overriding whatever mode was set from the message
          // above.
          WM->setPlayMode(PM_FROZEN);
          break;
        case REFC_PENALTY_ONFIELD_LEFT:
          WM->setSidePenalty(SIDE_LEFT);
          break;
        case REFC_PENALTY_ONFIELD_RIGHT:
          WM->setSidePenalty(SIDE_RIGHT);
          break;
        case REFC_RED_CARD_LEFT:
        case REFC_RED_CARD_RIGHT: {
          // red_card_S_N: the number follows the word.
          char *strNr = str + std::strlen(SoccerTypes::getRefereeMessageStr(rm));
          const int iNr = Parse::parseFirstInt(&strNr);
          const SideT sideCard = rm == REFC_RED_CARD_LEFT ? SIDE_LEFT : SIDE_RIGHT;
          // Numbers outside 1..11 change nothing.
          if (iNr >= 1 && iNr <= 11) {
            // Comparing the card's side with ours decides whether the player with that number is
            // ours or theirs.
            const ObjectT o = WM->getSide() == sideCard
                                  ? SoccerTypes::getTeammateObjectFromIndex(iNr - 1)
                                  : SoccerTypes::getOpponentObjectFromIndex(iNr - 1);
            WM->setSentOff(o);
            Log.logWithTime(2, " player %d of side %s sent off", iNr,
                            SoccerTypes::getSideStr(sideCard));
          }
          break;
        }
        default:
          break;
      }
      break;
    }
    case 's':  // the agent hears itself
      break;
    case 'o':  // the online coach
    case 'c':  // the trainer ("coach"), which is no team-mate either
      analyzeCoachMessage(str);
      break;
    default:
      Log.logWithTime(600, "incoming hear: %s", str);
      analyzePlayerMessage(iCycle, str);
      break;
  }
  return true;
}

// Keeps a team-mate's message when its cycle letter is within two cycles of the hearing cycle.
// Example: heard in cycle 123 with letter 'b' (1), d = 3 - 1 = 2, so it is stored as said in 121.
// Letter 'e' (4) gives d = 3 - 4 + 10 = 9 and is refused. A letter past 'j' is refused outright.
bool SenseHandler::analyzePlayerMessage(int iTime, char *strMsg) {
  char *str = strMsg;
  Parse::gotoFirstNonSpace(&str);
  // A player number of 0 hears nothing, and a text of one character or less has nothing to read.
  if (WM->getPlayerNumber() == 0 || std::strlen(str) <= 1 || str[0] == 'o') return false;
  // The server counts cycles from 0; a negative one is garbage that no arithmetic should meet.
  if (iTime < 0) return false;
  Parse::parseFirstInt(&str);  // the direction it came from
  Parse::gotoFirstNonSpace(&str);
  if (std::strlen(str) <= 1 || str[1] == 'p') return false;  // "opp": the opponents speak
  int iSender = Parse::parseFirstInt(&str);
  Parse::gotoFirstNonSpace(&str);
  // The opening quote is optional; the text after it needs at least four characters.
  if (*str == '"') str++;
  if (std::strlen(str) < 4) {
    Log.log(600, "communication string too small");
    return false;
  }
  // The first letter is the cycle of saying, modulo 10, as a letter from "a".
  int m = str[0] - 'a';
  if (m < 0 || m > 9) {
    Log.log(600, "communication cycle nr out of bounds: %d", m);
    return false;
  }
  // iTime is non-negative here, so iTime % 10 lies in 0..9 and d ends in 0..9 after the wrap.
  int d = (iTime % 10) - m;
  if (d < 0) d += 10;
  if (d <= 2) {
    Log.log(600, "process comm msg, diff %d time %d, %s", d, iTime - d, str);
    WM->storePlayerMessage(iSender, str, iTime - d);
    return true;
  }
  Log.log(600, "communication string too old time %d mod %d diff %d", iTime, m, d);
  return false;
}

// "(change_player_type 3 5)" gives our player 3 type 5. "(change_player_type 3)" carries no type
// and marks opponent 3 as substituted.
bool SenseHandler::analyzeChangePlayerTypeMessage(char *strMsg) {
  Log.log(999, "%s", strMsg);
  char *str = strMsg;
  int iPlayer = Parse::parseFirstInt(&str);
  if (iPlayer < 1 || iPlayer > 11) {
    std::cerr << "(SenseHandler::analyzeChangePlayerTypeMessage) illegal player number "
              << iPlayer << std::endl;
    return false;
  }
  if (*str == ')') return WM->setSubstitutedOpp(SoccerTypes::getOpponentObjectFromIndex(iPlayer - 1));
  int iType = Parse::parseFirstInt(&str);
  ObjectT obj = SoccerTypes::getTeammateObjectFromIndex(iPlayer - 1);
  Log.log(605, "change player from message %d -> %d", obj, iType);
  WM->setHeteroPlayerType(obj, iType);
  Log.log(605, "changed player from message %d -> %d", obj, WM->getHeteroPlayerType(obj));
  return true;
}

// For "(ok check_ball 120 in_field)" the cycle is read first, then one character is skipped, then
// the ball status is read.
bool SenseHandler::analyzeCheckBall(char *strMsg) {
  char *str = strMsg;
  int iCycle = Parse::parseFirstInt(&str);
  WM->setTimeCheckBall(Time(iCycle, 0));
  if (*str != '\0') str++;
  WM->setCheckBallStatus(SoccerTypes::getBallStatusFromStr(str));
  return true;
}

// An element is read while the text goes on with a space and "((". Velocity and the two angles
// stay UnknownDoubleValue when the element ends after x and y. An element with no closing bracket
// ends the loop, and the time is still recorded.
bool SenseHandler::analyzeSeeGlobalMessage(char *strMsg) {
  Log.logWithTime(2, " incoming see global message");
  WM->setLastSeeMessage(strMsg);
  char *str = strMsg;
  Time time = WM->getCurrentTime();
  time.updateTime(Parse::parseFirstInt(&str));

  // One element per object: its name, x and y, then optionally the velocity and the two angles.
  while (*str == ' ' && str[1] == '(' && str[2] == '(') {
    str += 2;
    bool bGoalie = false;
    ObjectT o = SoccerTypes::getObjectFromStr(&str, &bGoalie, WM->getTeamName());
    if (o == OBJECT_ILLEGAL) {
      Log.log(4, "Illegal object");
      Log.log(4, "total messages: %s", strMsg);
      Log.log(4, "rest of message: %s", str);
    }
    if (*str == ')') str++;
    double dX = Parse::parseFirstDouble(&str), dY = Parse::parseFirstDouble(&str);
    double dVelX = UnknownDoubleValue, dVelY = UnknownDoubleValue;
    double angBody = UnknownDoubleValue, angNeck = UnknownDoubleValue;
    if (*str == ' ' && str[1] != ')' && str[1] != '\0') {
      dVelX = Parse::parseFirstDouble(&str);
      dVelY = Parse::parseFirstDouble(&str);
      if (*str == ' ' && str[1] != ')' && str[1] != '\0') {
        angBody = Parse::parseFirstDouble(&str);
        angNeck = Parse::parseFirstDouble(&str);
      }
    }
    if (Parse::gotoFirstOccurenceOf(')', &str) < 0) break;
    str++;
    WM->processSeeGlobalInfo(o, time, VecPosition(dX, dY), VecPosition(dVelX, dVelY), angBody,
                             angNeck);
  }
  WM->setTimeLastSeeGlobalMessage(time);
  return true;
}

namespace {
// Moves the cursor to the start of the element that begins with "(strName" and past the name;
// false, with the cursor untouched, when there is none.
bool gotoElement(char **str, const char *strName) {
  // The search runs to the end of the whole message, so elements must come in the order they are
  // asked for; a match found later skips everything in between.
  char *strFound = std::strstr(*str, strName);
  if (strFound == nullptr) return false;
  *str = strFound + std::strlen(strName);
  return true;
}
}  // namespace

// Mirrors everything when playing on the right. A ball at (10, -5) moving (1, 0) becomes (-10, 5)
// moving (-1, 0), and a body angle of 30 becomes normalizeAngle(210) = -150. The neck angle is
// left as sent. Before kick-off the ball is forced to the centre at rest.
bool SenseHandler::analyzeFullStateMessage(char *strMsg) {
  Log.restartTimer();
  Log.logWithTime(2, " incoming fullstate message");
  Log.log(4, " fullstate message: %s", strMsg);
  WM->setLastSeeMessage(strMsg);

  char *str = strMsg;
  Time time = WM->getCurrentTime();
  time.updateTime(Parse::parseFirstInt(&str));
  Log.log(4, "fullstate time: %d", time.getTime());

  // The elements are found by their names, so a message that lacks one is refused whole
  // rather than read at the wrong place.
  if (!gotoElement(&str, "(pmode ")) return fullStateFault(strMsg, "pmode");
  Log.log(4, "fullstate parse ref: %s", str);
  PlayModeT pm =
      SoccerTypes::getPlayModeFromRefereeMessage(SoccerTypes::getRefereeMessageFromStr(str));
  if (pm != PM_ILLEGAL) WM->setPlayMode(pm);

  if (!gotoElement(&str, "(vmode ")) return fullStateFault(strMsg, "vmode");
  Log.log(4, "fullstate parse qua: %s", str);
  ViewQualityT vq = SoccerTypes::getViewQualityFromStr(str);
  Parse::gotoFirstSpaceOrClosingBracket(&str);
  Parse::gotoFirstNonSpace(&str);
  Log.log(4, "fullstate parse ang: %s", str);
  ViewAngleT va = SoccerTypes::getViewAngleFromStr(str);

  if (!gotoElement(&str, "(count ")) return fullStateFault(strMsg, "count");
  Log.log(4, "fullstate parse count: %s", str);
  // The counts are read in this order: kick, dash, turn, catch, move, turn_neck, change_view, say.
  const CommandT counters[] = {CMD_KICK,   CMD_DASH,     CMD_TURN,       CMD_CATCH,
                               CMD_MOVE,   CMD_TURNNECK, CMD_CHANGEVIEW, CMD_SAY};
  for (CommandT c : counters) WM->setNrOfCommands(c, Parse::parseFirstInt(&str));
  if (!gotoElement(&str, "(arm ")) return fullStateFault(strMsg, "arm");
  int iArmMovable = Parse::parseFirstInt(&str);
  int iArmExpires = Parse::parseFirstInt(&str);
  Parse::parseFirstDouble(&str);  // the arm's target: distance
  Parse::parseFirstDouble(&str);  // and direction
  // The fifth number of the arm element is the point-to count.
  WM->setNrOfCommands(CMD_POINTTO, Parse::parseFirstInt(&str));

  if (!gotoElement(&str, "((b)")) return fullStateFault(strMsg, "ball");
  Log.log(4, "fullstate parse ball: %s", str);
  double dX = Parse::parseFirstDouble(&str), dY = Parse::parseFirstDouble(&str);
  double dVelX = Parse::parseFirstDouble(&str), dVelY = Parse::parseFirstDouble(&str);
  if (WM->isBeforeKickOff()) dX = dY = dVelX = dVelY = 0;
  // The message is in the left team's frame; the agent's frame has its own goal on the left.
  const bool bRight = WM->getSide() == SIDE_RIGHT;
  if (bRight) {
    dX = -dX;
    dY = -dY;
    dVelX = -dVelX;
    dVelY = -dVelY;
  }
  WM->processSeeGlobalInfo(OBJECT_BALL, time, VecPosition(dX, dY), VecPosition(dVelX, dVelY), -1,
                           -1);
  Log.log(4, "fullstate ball: %f %f %f %f", dX, dY, dVelX, dVelY);

  // Our side letter goes where see_global passes the team name.
  const char strMySide[2] = {WM->getSide() == SIDE_RIGHT ? 'r' : 'l', '\0'};
  // Moves past the ball element's closing bracket to the player elements.
  Parse::gotoFirstOccurenceOf(')', &str);
  if (*str == ')') str++;
  while (*str == ' ' && str[1] == '(' && str[2] == '(') {
    str += 2;
    Log.log(4, "fullstate parse object: %s", str);
    bool bGoalie = false;
    ObjectT o = SoccerTypes::getObjectFromStr(&str, &bGoalie, strMySide);
    if (*str == ')') str++;
    dX = Parse::parseFirstDouble(&str);
    dY = Parse::parseFirstDouble(&str);
    dVelX = Parse::parseFirstDouble(&str);
    dVelY = Parse::parseFirstDouble(&str);
    double angBody = Parse::parseFirstDouble(&str);
    double angNeck = Parse::parseFirstDouble(&str);
    if (bRight) {
      dX = -dX;
      dY = -dY;
      dVelX = -dVelX;
      dVelY = -dVelY;
      angBody = VecPosition::normalizeAngle(angBody + 180);
    }
    // A pointing player carries two more numbers before its stamina: find the stamina by name.
    if (!gotoElement(&str, "(stamina ")) return fullStateFault(strMsg, "stamina");
    double dStamina = Parse::parseFirstDouble(&str);
    double dEffort = Parse::parseFirstDouble(&str);
    Parse::parseFirstDouble(&str);  // the recovery
    // Skips to the end of the stamina element and, when present, of the player element.
    if (Parse::gotoFirstOccurenceOf(')', &str) < 0) break;
    str++;
    if (*str == ')') str++;
    Log.log(1, "fullstate obj %d: %f %f %f %f %f %f", o, dX, dY, dVelX, dVelY, angBody, angNeck);
    // The agent's own entry also updates its view mode, stamina, effort, arm counters and neck,
    // with the neck angle's sign inverted.
    if (o == WM->getAgentObjectType())
      WM->processNewAgentInfo(vq, va, dStamina, dEffort, -1, -1, -angNeck, -1, iArmMovable,
                              iArmExpires, VecPosition(0, 0));
    WM->processSeeGlobalInfo(o, time, VecPosition(dX, dY), VecPosition(dVelX, dVelY), angBody,
                             angNeck);
  }
  // The full-state message also serves as this cycle's sense message for the time bookkeeping.
  WM->setTimeLastSeeGlobalMessage(time);
  WM->setTimeLastSenseMessage(time);
  return true;
}

// Logs the missing element and rejects the whole message.
bool SenseHandler::fullStateFault(const char *strMsg, const char *strElement) {
  std::cerr << "(SenseHandler::analyzeFullStateMessage) no " << strElement
            << " element, message ignored: " << strMsg << std::endl;
  return false;
}

// Thread entry point: v must point to the SenseHandler whose loop this thread runs, and the thread
// ends when that loop returns.
void *sense_callback(void *v) {
  Log.log(1, "Starting to listen for server messages");
  static_cast<SenseHandler *>(v)->handleMessagesFromServer();
  return nullptr;
}

namespace {

// The keys of the server_param message that the agent takes over, in the order they are read.
// clang-format off
const char *const ServerParamKeys[] = {
    "goal_width", "player_size", "player_decay", "player_rand", "player_weight", "player_speed_max",
    "player_accel_max", "stamina_max", "stamina_inc_max", "recover_dec_thr", "recover_min",
    "recover_dec", "effort_dec_thr", "effort_min", "effort_dec", "effort_inc_thr", "effort_inc",
    "kick_rand", "ball_size", "ball_decay", "ball_rand", "ball_weight", "ball_speed_max",
    "ball_accel_max", "dash_power_rate", "kick_power_rate", "kickable_margin", "catch_probability",
    "catchable_area_l", "catchable_area_w", "goalie_max_moves", "maxpower", "minpower", "maxmoment",
    "minmoment", "maxneckmoment", "minneckmoment", "maxneckang", "minneckang", "visible_angle",
    "visible_distance", "audio_cut_dist", "quantize_step", "quantize_step_l", "ckick_margin",
    "wind_dir", "wind_force", "wind_rand", "wind_random", "inertia_moment", "half_time",
    "drop_ball_time", "port", "coach_port", "olcoach_port", "say_coach_cnt_max",
    "say_coach_msg_size", "simulator_step", "send_step", "recv_step", "sense_body_step",
    "say_msg_size", "clang_win_size", "clang_define_win", "clang_meta_win", "clang_advice_win",
    "clang_info_win", "clang_mess_delay", "clang_mess_per_cycle", "hear_max", "hear_inc",
    "hear_decay", "catch_ban_cycle", "send_vi_step", "use_offside", "offside_active_area_size",
    "forbid_kick_off_offside", "verbose", "offside_kick_margin", "slow_down_factor", "synch_mode",
    "fullstate_l", "fullstate_r", "pen_dist_x", "pen_max_goalie_dist_x", "pen_allow_mult_kicks",
    "tackle_dist", "tackle_back_dist", "tackle_width", "tackle_cycles", "tackle_power_rate",
    "tackle_exponent"};
// clang-format on

// The keys of the player_param message, in the order of the server settings.
// clang-format off
const char *const PlayerParamKeys[] = {
    "player_types", "subs_max", "player_speed_max_delta_min", "player_speed_max_delta_max",
    "stamina_inc_max_delta_factor", "player_decay_delta_min", "player_decay_delta_max",
    "inertia_moment_delta_factor", "dash_power_rate_delta_min", "dash_power_rate_delta_max",
    "player_size_delta_factor", "kickable_margin_delta_min", "kickable_margin_delta_max",
    "kick_rand_delta_factor", "extra_stamina_delta_min", "extra_stamina_delta_max",
    "effort_max_delta_factor", "effort_min_delta_factor", "new_dash_power_rate_delta_min",
    "new_dash_power_rate_delta_max", "new_stamina_inc_max_delta_factor"};
// clang-format on

// Two server keys are spelt differently from the settings that hold them; the server's values
// reach those settings all the same.
const char *settingNameOf(const char *strKey) {
  if (std::strcmp(strKey, "olcoach_port") == 0) return "ol_coach_port";
  if (std::strcmp(strKey, "pen_max_goalie_dist_x") == 0) return "pen_goalie_max_dist_x";
  return strKey;
}

// Longest value text taken from one element.
const std::size_t MAX_PARAM_VALUE = 127;

// The first "(key " of the message: the key must open an element, because a plain search for
// "port " would also stop inside "coach_port " and "olcoach_port ", which the server sends first.
char *findElement(char *strMsg, const char *strKey) {
  // An empty key would match at every position, so it finds nothing.
  std::size_t iLen = std::strlen(strKey);
  if (iLen == 0) return nullptr;
  // Example: with key "port" in "(coach_port N)(port M)", the first match has '_' before it and is
  // skipped. The second has '(' before it and a space after, so it is returned. The space test
  // also stops "port" from matching a longer key that begins with it.
  for (char *str = std::strstr(strMsg, strKey); str != nullptr;
       str = std::strstr(str + 1, strKey)) {
    // str > strMsg is tested first, so str[-1] is never read before the buffer.
    if (str > strMsg && str[-1] == '(' && str[iLen] == ' ') return str;
  }
  return nullptr;
}

}  // namespace

// "(ball_decay 0.94)" stores the text "0.94" under ball_decay. The value is copied into a bounded
// local buffer and passed to SS->setValue as text.
bool SenseHandler::readServerParam(const char *strParam, char *strMsg) {
  char *str = findElement(strMsg, strParam);
  if (str == nullptr) {
    std::cerr << "(SenseHandler::readServerParam) " << WM->getPlayerNumber() << "  error finding "
              << strParam << std::endl;
    return false;
  }
  str += std::strlen(strParam);
  while (*str == ' ') str++;
  // The value runs up to the element's closing parenthesis; an element without one (a cut
  // message) or with an over-long value gives no value at all rather than a wrong one.
  char *strEnd = std::strchr(str, ')');
  std::size_t iLen = strEnd != nullptr ? static_cast<std::size_t>(strEnd - str) : 0;
  if (strEnd == nullptr || iLen == 0 || iLen > MAX_PARAM_VALUE) {
    std::cerr << "(SenseHandler::readServerParam) error reading " << strParam << std::endl;
    return false;
  }
  char strValue[MAX_PARAM_VALUE + 1];
  std::memcpy(strValue, str, iLen);
  strValue[iLen] = '\0';
  SS->setValue(settingNameOf(strParam), strValue);
  return true;
}

bool SenseHandler::analyzeServerParamMessage(char *strMsg) {
  Log.log(4, "%s", strMsg);
  // A key that fails is reported and keeps its old value, while the others are still read.
  // recomputeMaximalKickDist runs only after the loop, so it sees all of this message's values
  // together.
  for (const char *strKey : ServerParamKeys) readServerParam(strKey, strMsg);
  SS->recomputeMaximalKickDist();
  return true;
}

bool SenseHandler::analyzePlayerParamMessage(char *strMsg) {
  Log.log(999, "%s", strMsg);
  // Read key by key the same way; failures are reported and skipped.
  for (const char *strKey : PlayerParamKeys) readServerParam(strKey, strMsg);
  return true;
}

// The first number is the type index; the eleven doubles that follow go in order into
// processNewHeteroPlayer.
bool SenseHandler::analyzePlayerTypeMessage(char *strMsg) {
  Log.log(999, "%s", strMsg);
  // Read by position: the type number and then eleven values in the server's fixed order. A cut
  // message would leave zeros in the record, so it changes nothing.
  char *str = strMsg;
  if (std::strpbrk(str, "0123456789") == nullptr) {
    std::cerr << "(SenseHandler::analyzePlayerTypeMessage) no player type in message" << std::endl;
    return false;
  }
  int iIndex = Parse::parseFirstInt(&str);
  double d[11];
  for (double &dValue : d) {
    // Checked before each value, so a message cut anywhere among the eleven numbers is refused as
    // a whole.
    if (std::strpbrk(str, "0123456789") == nullptr) {
      std::cerr << "(SenseHandler::analyzePlayerTypeMessage) player type " << iIndex
                << " has fewer than eleven values and is ignored" << std::endl;
      return false;
    }
    dValue = Parse::parseFirstDouble(&str);
  }
  WM->processNewHeteroPlayer(iIndex, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9],
                             d[10]);
  return true;
}
