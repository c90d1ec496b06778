#include "Player.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "ActHandler.h"
#include "AlarmGuard.h"
#include "Formations.h"
#include "Logger.h"
#include "Parse.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

Player::Player(ActHandler *act, WorldModel *wm, ServerSettings *ss, PlayerSettings *ps,
               Formations *fs, const char *strTeamName, double dVersion, int iReconnect,
               TacticsSettings *ts)
    : formations(fs),
      bContLoop(true),
      m_timeLastSay(-1, 0),
      m_objMarkOpp(OBJECT_ILLEGAL),
      m_objPassOption(OBJECT_ILLEGAL),
      m_iPenaltyNr(-1),
      m_actionPrev(ACT_ILLEGAL) {
  ACT = act;
  WM = wm;
  SS = ss;
  PS = ps;
  if (ts == nullptr) {
    m_tacticsBuiltIn = std::make_unique<TacticsSettings>();
    ts = m_tacticsBuiltIn.get();
  }
  TS = ts;
  WM->setTeamName(strTeamName);
  m_timeLastSay = Time(-5, 0);
  // Before the reader thread starts, so that a missing file is told once, at start.
  loadMarkingNetwork("redemarcacao.nnf", false);

  // The eleven processes of a team started together register half a second apart, in
  // formation order.
  poll(nullptr, 0, 500 * formations->getPlayerInFormation());

  char strMsg[4096];
  if (iReconnect != -1)
    std::snprintf(strMsg, sizeof(strMsg), "(reconnect %s %d)", strTeamName, iReconnect);
  else if (formations->getPlayerType() == PT_GOALKEEPER)
    std::snprintf(strMsg, sizeof(strMsg), "(init %s (version %f) (goalie))", strTeamName, dVersion);
  else
    std::snprintf(strMsg, sizeof(strMsg), "(init %s (version %f))", strTeamName, dVersion);
  ACT->sendMessage(strMsg);
}

// ------------------------------------------------------------------------------- main loop

void Player::mainLoop() {
  Timing timeAction;  // how long the decision of one pass takes

  if (!WM->waitForNewInformation()) bContLoop = false;
  // The coach-language versions the agent accepts, lowest and highest.
  ACT->sendMessage("(clang (ver 8 8))");

  while (bContLoop) {
    Log.logWithTime(3, "  start update_all");
    Log.setHeader(WM->getCurrentCycle());
    LogDraw.setHeader(WM->getCurrentCycle());

    if (WM->updateAll()) {
      timeAction.restartTime();
      SoccerCommand soc;
      bool bRoleDecision = false;
      // A command typed on the console this pass, not a skill's step.
      bool bTyped = runConsoleLines();
      if (stepRunningSkill(&soc)) {
        bTyped = false;
        ACT->putCommandInQueue(soc);
      } else if (WM->isPenaltyUs() || WM->isPenaltyThem()) {
        performPenalty();
      } else if (WM->getPlayMode() == PM_FROZEN) {
        soc = turnBodyToObject(OBJECT_BALL);
        ACT->putCommandInQueue(soc);
      } else if (!m_bConsoleMode) {
        bRoleDecision = true;
        soc = decideForRole();
        faceBallBeyondNeckReach();
        if (shallISaySomething(soc)) {
          m_timeLastSay = WM->getCurrentTime();
          char strMsg[WorldModel::MAX_COMM_MSG + 1] = "";
          if (WM->getPlayerNumber() == 6 && WM->getBallPos().getX() < -32)
            sayOppAttackerStatus(strMsg);
          else
            sayBallStatus(strMsg);
          if (strMsg[0] != '\0') Log.log(600, "send communication string: %s", strMsg);
          WM->setCommunicationString(strMsg);
        }
      }
      // The console sends what is typed: a kick at a ball out of reach is the user's choice, and
      // the server ignores it.
      if (!bTyped) guardKick();
      lookAtPlayerWithoutName();
      giveWayToTeammates();
      if (bRoleDecision) stepAwayFromTeammates();
      Log.logWithTime(3, "  determined action; waiting for new info");

      // The newest visual information belongs to this cycle: nothing better will come, send now
      // rather than wait for the alarm. So too when the alarm of this cycle has gone off before
      // the decision was made: the next alarm would send it a cycle late.
      if (WM->getTimeLastSeeMessage() == WM->getCurrentTime() ||
          (SS->getSynchMode() && WM->getRecvThink()) || ACT->isAlarmPast()) {
        Log.logWithTime(3, "  send messages directly");
        {
          // The alarm must neither send the dash before it is cut nor send between the two.
          AlarmGuard guard;
          limitDashToStamina();
          if (SS->getSynchMode()) {
            WM->processRecvThink(false);
            ACT->sendCommandsAndDone();
          } else {
            ACT->sendCommands();
          }
        }
        Log.logWithTime(3, "  sent messages directly");
      }
    } else {
      Log.logWithTime(3, "  HOLE no action determined; waiting for new info");
      // The synchronous server waits for every player's "(done)" before the next cycle: answer
      // its think even when there is nothing to send.
      if (SS->getSynchMode() && WM->getRecvThink()) {
        WM->processRecvThink(false);
        ACT->sendMessageDirect("(done)");
      }
    }

    if (WM->isDrawingCycle()) {
      // Level 0 is always on in every logger; the drawing levels are the ones asked for.
      for (int iLevel : LogDraw.getLogLevels()) {
        if (iLevel == 0) continue;
        WM->logDrawInfo(iLevel);
        WM->logDrawBallInfo(iLevel);
        WM->logCoordInfo(iLevel);
      }
    }
    Log.logWithTime(604, "time for action: %f", timeAction.getElapsedTime(1000));

    if (!WM->waitForNewInformation()) bContLoop = false;
  }

  std::printf("Jogador Finalizado %d\n", WM->getPlayerNumber());
  std::fflush(stdout);
}

SoccerCommand Player::decideForRole() {
  switch (formations->getPlayerType()) {
    case PT_GOALKEEPER:
      return goleiro();
    case PT_DEFENDER_CENTRAL:
    case PT_DEFENDER_SWEEPER:
      return zagueiro();
    case PT_DEFENDER_WING:
      return lateral();
    case PT_MIDFIELDER_CENTER:
      return meiaDefensivo();
    case PT_MIDFIELDER_WING:
      return meiaOfensivo();
    case PT_ATTACKER_WING:
    case PT_ATTACKER:
      return atacante();
    default:
      return SoccerCommand(CMD_ILLEGAL);
  }
}

void Player::limitDashToStamina() {
  AlarmGuard guard;
  SoccerCommand soc = ACT->getPrimaryCommand();
  if (soc.commandType != CMD_DASH) return;
  const Stamina sta = WM->getAgentStamina();
  if (sta.getStamina() >= SS->getRecoverDecThr() * SS->getStaminaMax() + 200) return;
  // Keep the direction of the dash and never raise its power: a weak or backward dash already
  // spares the stamina.
  const double dLimit = 30 * sta.getRecovery();
  if (std::fabs(soc.dPower) <= dLimit) return;
  soc.dPower = soc.dPower < 0 ? -dLimit : dLimit;
  ACT->putCommandInQueue(soc);
}

void Player::guardKick() {
  AlarmGuard guard;
  if (ACT->getPrimaryCommand().commandType != CMD_KICK) return;
  const char *strWhy = nullptr;
  if (WM->isStoppage())
    strWhy = "the play is stopped, the server refuses every kick";
  else if (WM->isSetPieceTaken() && !WM->isGoalKickUs())
    // Our goal kick goes on until the ball has left the area, and a kick before that only takes
    // it again; every other restart is over with the first kick.
    strWhy = "the agent took the restart and nobody else has played the ball";
  if (strWhy != nullptr) {
    Log.log(101, "no kick: %s", strWhy);
    ACT->clearPrimaryCommand();
    return;
  }
  const double dBall = WM->getRelativeDistance(OBJECT_BALL);
  Log.log(101, "kick: ball %.3f (up to %.3f more), reach %.3f, seen %d cycles ago", dBall,
          WM->getBallDistUncertainty(), SS->getMaximalKickDist(),
          WM->getCurrentTime() - WM->getTimeLastSeen(OBJECT_BALL));
  if (!WM->isBallKickableOnFreshInformation()) {
    // The server would ignore a kick at a ball only maybe in reach, and the cycle would be lost:
    // step or turn so that the ball lies surely in reach next cycle.
    SoccerCommand soc(CMD_ILLEGAL);
    if (WM->isBallKickable()) {
      soc = interceptClose();
      if (soc.isIllegal()) {
        // No single dash or turn brings it in (the ball beside the body, say): head for a spot
        // well inside the reach, on this side of where the ball goes next.
        const VecPosition posBall = WM->getBallPos() + WM->getGlobalVelocity(OBJECT_BALL);
        const VecPosition posAgent = WM->getAgentGlobalPosition();
        const double dNear = SS->getPlayerSize() + SS->getBallSize() + 0.5 * SS->getKickableMargin();
        soc = moveToPos(posBall + (posAgent - posBall).normalize() * dNear,
                        PS->getPlayerWhenToTurnAngle(), false, 1);
      }
    }
    Log.log(101, "no kick: the ball is not surely in reach; %s",
            soc.isIllegal() ? "nothing instead" : "close in on it instead");
    if (soc.isIllegal())
      ACT->clearPrimaryCommand();
    else
      ACT->putCommandInQueue(soc);
    return;
  }
  if (WM->isSetPieceUs()) WM->setSetPieceTaken();
}

void Player::faceBallBeyondNeckReach() {
  AlarmGuard guard;
  if (!ACT->getPrimaryCommand().isIllegal()) return;
  if (WM->isBeforeKickOff() || WM->getPlayMode() == PM_FROZEN) return;
  // The keeper's routine after a catch turns him away from the ball on purpose, and in play he
  // always has a body command.
  if (formations->getPlayerType() == PT_GOALKEEPER) return;
  // A lost ball is searched for by the behaviour; one at the feet is the agent's to play.
  if (WM->getConfidence(OBJECT_BALL) < PS->getBallConfThr() || WM->isBallKickable()) return;
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const AngDeg angBall = VecPosition::normalizeAngle(
      (WM->getBallPos() - posAgent).getDirection() - WM->getAgentGlobalBodyAngle());
  if (std::fabs(angBall) <= SS->getMaxNeckAng()) return;
  Log.log(101, "turn to the ball %.0f degrees off the body, beyond the neck's reach", angBall);
  const SoccerCommand soc = turnBodyToObject(OBJECT_BALL);
  ACT->putCommandInQueue(soc);
  olharBolaApos(soc);
}

bool Player::isOurGoalkeeper(ObjectT o) const {
  if (o == WM->getAgentObjectType()) return formations->getPlayerType() == PT_GOALKEEPER;
  // Not the world model's guess (the deepest team-mate when the keeper is out of sight), which
  // can name a defender, or the agent itself.
  if (!SoccerTypes::isKnownPlayer(o)) return false;
  const auto *p = static_cast<const PlayerObject *>(
      static_cast<const WorldModel *>(WM)->getObjectPtrFromType(o));
  return p != nullptr && p->getIsGoalie();
}

namespace {

double distanceToSegment(VecPosition pos, VecPosition posStart, VecPosition posEnd) {
  const VecPosition vecSeg = posEnd - posStart;
  const double dLen2 = vecSeg.getX() * vecSeg.getX() + vecSeg.getY() * vecSeg.getY();
  if (dLen2 < 1e-9) return pos.getDistanceTo(posStart);
  const VecPosition vecTo = pos - posStart;
  const double t = std::fmax(
      0.0, std::fmin(1.0, (vecTo.getX() * vecSeg.getX() + vecTo.getY() * vecSeg.getY()) / dLen2));
  return pos.getDistanceTo(posStart + vecSeg * t);
}

// Closer than a contact by the room two standing bodies drift in a few cycles: the nearness at
// which a team-mate beside the agent makes it step off, and a player without name makes it look.
double standingCloseDistance(const ServerSettings *SS) { return 2 * SS->getPlayerSize() + 0.4; }

}  // namespace

bool Player::hasTheWayOverAgent(ObjectT o) const {
  if (isOurGoalkeeper(o)) return true;
  const VecPosition posBall = WM->getBallPos();
  const double dMine = WM->getAgentGlobalPosition().getDistanceTo(posBall);
  const double dOther = WM->getGlobalPosition(o).getDistanceTo(posBall);
  // Within what the two estimates of the distances may differ, the order must not depend on them:
  // the higher number makes way.
  const double dSame = 0.5;
  if (std::fabs(dOther - dMine) > dSame) return dOther < dMine;
  return SoccerTypes::getIndex(o) < SoccerTypes::getIndex(WM->getAgentObjectType());
}

void Player::giveWayToTeammates() {
  AlarmGuard guard;
  const SoccerCommand soc = ACT->getPrimaryCommand();
  if (soc.commandType != CMD_DASH) return;
  // The goalkeeper never gives way: his place and his catch matter most.
  const ObjectT objMe = WM->getAgentObjectType();
  if (isOurGoalkeeper(objMe)) return;
  const VecPosition posNow = WM->getAgentGlobalPosition();
  VecPosition posNext = WM->predictAgentPosAfterCommand(soc);
  const VecPosition vecMove = posNext - posNow;
  // Where the agent coasts to after this dash: at running speed the cycle after it carries the
  // agent further than a body's width.
  VecPosition velNext = vecMove * SS->getPlayerDecay();
  const VecPosition posRest = WM->predictFinalAgentPos(&posNext, &velNext);
  // Two bodies touch at twice the player size; a little room covers what the estimates miss.
  const double dTouch = 2 * SS->getPlayerSize() + 0.25;
  int iIndex;
  for (ObjectT o = WM->iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES); o != OBJECT_ILLEGAL;
       o = WM->iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES)) {
    if (o == objMe) continue;
    const VecPosition posMate = WM->getGlobalPosition(o);
    // Already in contact. A team-mate beside the agent, out of its view, is known at rest though
    // he may run alongside: each of the two would find his own dash leading off the other, and
    // they would run on pushing each other. The one without the way stops unless its dash leads
    // clearly off.
    const VecPosition vecOff = posNow - posMate;
    if (vecOff.getMagnitude() < dTouch && hasTheWayOverAgent(o) &&
        (vecMove.getMagnitude() < 0.01 ||
         cosDeg(vecMove.getDirection() - vecOff.getDirection()) < 0.5)) {
      Log.log(101, "dash held back: in contact with team-mate %d, who has the way",
              SoccerTypes::getIndex(o) + 1);
      ACT->clearPrimaryCommand();
      break;
    }
    const VecPosition posMateNext = posMate + WM->getGlobalVelocity(o);
    const double dPass = distanceToSegment(posMateNext, posNext, posRest);
    if (dPass >= dTouch) continue;
    // Whoever the team-mate is, nearer the ball or not, running into him stops both: the agent
    // waits and the one farther from the ball steps aside (stepAwayFromTeammates). A dash that
    // takes the agent away from the team-mate is no danger.
    if (dPass > posNow.getDistanceTo(posMateNext)) continue;
    Log.log(101, "dash held back: it would run into team-mate %d",
            SoccerTypes::getIndex(o) + 1);
    ACT->clearPrimaryCommand();
    break;
  }
  WM->iterateObjectDone(iIndex);
}

void Player::stepAwayFromTeammates() {
  AlarmGuard guard;
  // A running or playing agent has the give-way rule; this one is for an agent about to stand.
  const SoccerCommand socNow = ACT->getPrimaryCommand();
  if (socNow.commandType != CMD_ILLEGAL && socNow.commandType != CMD_TURN) return;
  if (WM->isBeforeKickOff() || WM->getPlayMode() == PM_FROZEN) return;
  const ObjectT objMe = WM->getAgentObjectType();
  if (isOurGoalkeeper(objMe)) return;
  const VecPosition posMe = WM->getAgentGlobalPosition();
  const VecPosition posBall = WM->getBallPos();
  const double dClose = standingCloseDistance(SS);
  int iIndex;
  for (ObjectT o = WM->iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES); o != OBJECT_ILLEGAL;
       o = WM->iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES)) {
    if (o == objMe) continue;
    const VecPosition posMate = WM->getGlobalPosition(o);
    const VecPosition posMateNext = posMate + WM->getGlobalVelocity(o);
    if (posMe.getDistanceTo(posMateNext) >= dClose) continue;
    // The same order as for a dash: the goalkeeper and the one nearer the ball stay.
    if (!hasTheWayOverAgent(o)) continue;
    VecPosition vecAway = posMe - posMateNext;
    if (vecAway.getMagnitude() < 0.01) vecAway = posMe - posBall;
    const AngDeg angAway = vecAway.getDirection();
    const AngDeg angBody = WM->getAgentGlobalBodyAngle();
    // A v11 dash runs along the body only.
    const double dAlong = cosDeg(angAway - angBody);
    // The server ignores a dash of negative power: the agent turns away first.
    const SoccerCommand soc =
        dAlong >= 0.5 ? SoccerCommand(CMD_DASH, 60.0) : turnBodyToDirection(angAway);
    Log.log(101, "step away from team-mate %d standing next to the agent",
            SoccerTypes::getIndex(o) + 1);
    ACT->putCommandInQueue(soc);
    ACT->putCommandInQueue(turnNeckToObject(OBJECT_BALL, soc));
    break;
  }
  WM->iterateObjectDone(iIndex);
}

void Player::lookAtPlayerWithoutName() {
  AlarmGuard guard;
  if (WM->isBeforeKickOff() || WM->getPlayMode() == PM_FROZEN) return;
  // With the ball near, the agent keeps its eyes on it: a player beside it is then mostly an
  // opponent who contests the ball, or marks it from behind while a pass comes.
  const VecPosition posMe = WM->getAgentGlobalPosition();
  const double dBallFar = 10.0;
  if (posMe.getDistanceTo(WM->getBallPos()) < dBallFar) return;
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  const double dClose = standingCloseDistance(SS);
  // How far off the body a player can be brought into the view cone by the neck.
  const double dReach =
      SS->getMaxNeckAng() + SoccerTypes::getHalfViewAngleValue(WM->getAgentViewAngle());
  int iIndex;
  for (ObjectT o = WM->iterateObjectStart(iIndex, OBJECT_SET_OPPONENTS); o != OBJECT_ILLEGAL;
       o = WM->iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS)) {
    if (WM->isKnownPlayer(o) || WM->getTimeLastSeen(o) != WM->getTimeLastSeeMessage()) continue;
    const VecPosition pos = WM->getGlobalPosition(o);
    if (posMe.getDistanceTo(pos) >= dClose) continue;
    if (std::fabs(VecPosition::normalizeAngle((pos - posMe).getDirection() - angBody)) > dReach)
      continue;
    Log.log(101, "look at the player without name next to the agent");
    ACT->putCommandInQueue(turnNeckToPoint(pos, ACT->getPrimaryCommand()));
    break;
  }
  WM->iterateObjectDone(iIndex);
}

// ------------------------------------------------------------------------------ running skill

void Player::setRunningSkill(RunningSkill skill) {
  std::lock_guard<std::mutex> lock(m_mutexConsole);
  m_skillRunning = std::move(skill);
  m_timeSkillStep = Time(-1, 0);
}

bool Player::hasRunningSkill() const {
  std::lock_guard<std::mutex> lock(m_mutexConsole);
  return static_cast<bool>(m_skillRunning);
}

void Player::setConsoleMode(bool bConsole) { m_bConsoleMode = bConsole; }

void Player::startConsoleSkill(RunningSkill skill) {
  SoccerCommand soc;
  const bool bGoOn = skill(&soc);
  {
    std::lock_guard<std::mutex> lock(m_mutexConsole);
    m_skillRunning = bGoOn ? std::move(skill) : RunningSkill();
    m_timeSkillStep = WM->getCurrentTime();
  }
  if (!soc.isIllegal()) ACT->putCommandInQueue(soc);
}

bool Player::stepRunningSkill(SoccerCommand *soc) {
  RunningSkill skill;
  {
    std::lock_guard<std::mutex> lock(m_mutexConsole);
    // A skill started by a console line of this pass has made its step, and owns the cycle even
    // when that step was its last.
    if (m_timeSkillStep == WM->getCurrentTime()) return true;
    if (!m_skillRunning) return false;
    skill = m_skillRunning;
    m_timeSkillStep = WM->getCurrentTime();
  }
  if (!skill(soc)) {
    std::lock_guard<std::mutex> lock(m_mutexConsole);
    m_skillRunning = RunningSkill();
  }
  return true;
}

bool Player::runConsoleLines() {
  bool bRan = false;
  for (;;) {
    std::string strLine;
    {
      std::lock_guard<std::mutex> lock(m_mutexConsole);
      if (m_consoleLines.empty()) return bRan;
      strLine = std::move(m_consoleLines.front());
      m_consoleLines.pop_front();
    }
    executeStringCommand(strLine.data());
    bRan = true;
  }
}

// ----------------------------------------------------------------------------------- console

void Player::handleStdin(std::istream &is) {
  std::string strLine;
  char strBuf[MAX_CONSOLE_LINE];
  while (bContLoop) {
    // The end of standard input or a failed read ends the console as "q" does; the buffer keeps
    // nothing from an earlier line that could be run again.
    if (!std::getline(is, strLine)) {
      bContLoop = false;
      if (m_bConsoleMode) WM->wakeMainLoop();
      break;
    }
    const char *strEnd = is.eof() ? "" : "\n";
    if (strLine.size() + std::strlen(strEnd) >= sizeof(strBuf)) {
      std::cerr << "(Player::handleStdin) line longer than " << sizeof(strBuf) - 2
                << " characters ignored" << std::endl;
      continue;
    }
    std::snprintf(strBuf, sizeof(strBuf), "%s%s", strLine.c_str(), strEnd);
    std::printf("after fgets: %s\n", strBuf);
    std::fflush(stdout);
    if (m_bConsoleMode && strBuf[0] != 'q') {
      // The main loop runs it after its next update.
      std::lock_guard<std::mutex> lock(m_mutexConsole);
      m_consoleLines.emplace_back(strBuf);
    } else {
      executeStringCommand(strBuf);
      if (m_bConsoleMode) WM->wakeMainLoop();  // a "q": the loop ends without waiting for news
    }
  }
}

bool Player::executeStringCommand(char *str) {
  // The line end belongs to the console, not to the command.
  str[std::strcspn(str, "\r\n")] = '\0';
  if (str[0] == '\0') return true;

  setRunningSkill(RunningSkill());  // any new line stops the skill that runs
  SoccerCommand soc;
  char *strNum = str;  // the number scanner's cursor
  switch (str[0]) {
    case 'a':
      WM->showQueuedCommands(std::cout);
      break;
    case 'c':
      if (str[1] == 's')
        PS->show(std::cout, ":");
      else
        soc.makeCommand(CMD_CATCH, Parse::parseFirstInt(&strNum));
      break;
    case 'd': {
      double dPower = Parse::parseFirstDouble(&strNum);
      int iTimes = Parse::parseFirstInt(&strNum);
      soc.makeCommand(CMD_DASH, dPower);
      soc.iTimes = iTimes == 0 ? 1 : iTimes;
      break;
    }
    case 'g': {
      const double dX = Parse::parseFirstDouble(&strNum);
      const double dY = Parse::parseFirstDouble(&strNum);
      const VecPosition posTo(dX, dY);
      startConsoleSkill([this, posTo](SoccerCommand *socStep) {
        if (WM->getAgentGlobalPosition().getDistanceTo(posTo) < 1.0) return false;
        *socStep = moveToPos(posTo, PS->getPlayerWhenToTurnAngle());
        return true;
      });
      break;
    }
    case 'h':
      showStringCommands(std::cout);
      break;
    case 'i': {
      // Numbers after the letter are not needed: the skill finds where to meet the ball.
      const bool bGoalie = formations->getPlayerType() == PT_GOALKEEPER;
      startConsoleSkill([this, bGoalie](SoccerCommand *socStep) {
        if (WM->isBallKickable() || (bGoalie && WM->isBallCatchable())) return false;
        *socStep = intercept(bGoalie);
        return true;
      });
      break;
    }
    case 'k':
      if (str[1] == 'a') {
        const double dX = Parse::parseFirstDouble(&strNum);
        const double dY = Parse::parseFirstDouble(&strNum);
        const double dEndSpeed = Parse::parseFirstDouble(&strNum);
        const VecPosition posTarget(dX, dY);
        // A kick to a far point can take several kicks: the first may only place the ball.
        startConsoleSkill([this, posTarget, dEndSpeed](SoccerCommand *socStep) {
          if (!WM->isBallKickable()) return false;
          *socStep = kickTo(posTarget, dEndSpeed);
          return true;
        });
      } else {
        double dPower = Parse::parseFirstDouble(&strNum);
        double dAngle = Parse::parseFirstDouble(&strNum);
        soc.makeCommand(CMD_KICK, dPower, dAngle);
      }
      break;
    case 'm': {
      double dX = Parse::parseFirstDouble(&strNum);
      double dY = Parse::parseFirstDouble(&strNum);
      double dAngle = Parse::parseFirstDouble(&strNum);
      soc.makeCommand(CMD_MOVE, dX, dY, dAngle);
      break;
    }
    case 'n':
      soc.makeCommand(CMD_TURNNECK, Parse::parseFirstDouble(&strNum));
      break;
    case 'o': {
      double dWidth = Parse::parseFirstDouble(&strNum);
      double dDist = Parse::parseFirstDouble(&strNum);
      VecPosition posAgent = WM->getAgentGlobalPosition();
      VecPosition posEnd =
          posAgent + VecPosition::getVecPositionFromPolar(dDist, WM->getAgentGlobalNeckAngle());
      std::printf("%d opponents\n",
                  WM->getNrInSetInCone(OBJECT_SET_OPPONENTS, dWidth, posAgent, posEnd));
      break;
    }
    case 'p': {
      double dX = Parse::parseFirstDouble(&strNum);
      double dY = Parse::parseFirstDouble(&strNum);
      std::printf("%d cycles\n",
                  WM->predictNrCyclesToPoint(WM->getAgentObjectType(), VecPosition(dX, dY)));
      break;
    }
    case 'q':
      bContLoop = false;
      break;
    case 's':
      if (str[1] == 's') {
        SS->show(std::cout, ":");
      } else {
        char *strMsg = std::strchr(str, ' ');
        if (strMsg != nullptr) Parse::gotoFirstNonSpace(&strMsg);
        if (strMsg == nullptr || *strMsg == '\0') {
          std::cerr << "(Player::executeStringCommand) say needs a message" << std::endl;
          break;
        }
        // The say command carries at most MAX_SAY_MSG - 1 characters.
        const std::size_t iMax = SoccerCommand::MAX_SAY_MSG - 1;
        if (std::strlen(strMsg) > iMax) {
          std::cerr << "(Player::executeStringCommand) say message cut to " << iMax
                    << " characters: " << strMsg << std::endl;
          strMsg[iMax] = '\0';
        }
        soc.makeCommand(CMD_SAY, strMsg);
      }
      break;
    case 't':
      if (str[1] == 's')
        tacticsCommand(str + 2);
      else
        soc.makeCommand(CMD_TURN, Parse::parseFirstDouble(&strNum));
      break;
    case 'v': {
      // The view angle is the word after the first blank, the quality the word after the next.
      char *strAngle = std::strchr(str, ' ');
      char *strQuality = strAngle == nullptr ? nullptr : std::strchr(strAngle + 1, ' ');
      soc.makeCommand(CMD_CHANGEVIEW,
                      SoccerTypes::getViewAngleFromStr(strAngle ? strAngle + 1 : nullptr),
                      SoccerTypes::getViewQualityFromStr(strQuality ? strQuality + 1 : nullptr));
      break;
    }
    case 'w':
      WM->show(std::cout);
      break;
    default:
      ACT->sendMessage(str);
      break;
  }
  std::cout.flush();
  if (!soc.isIllegal()) ACT->putCommandInQueue(soc);
  return true;
}

void Player::tacticsCommand(const char *strArgs) {
  std::istringstream is(strArgs);
  std::string strKey, strValue;
  is >> strKey >> strValue;
  if (strKey.empty()) {
    TS->show(std::cout, ":");
  } else if (strValue.empty()) {
    if (TS->getValuePtr(strKey.c_str()) == nullptr)
      std::cerr << "(Player::tacticsCommand) unknown tactics key '" << strKey << "'" << std::endl;
    else
      TS->getValuePtr(strKey.c_str())->show(std::cout, ":");
  } else if (TS->setValue(strKey.c_str(), strValue.c_str())) {
    TS->getValuePtr(strKey.c_str())->show(std::cout, ":");
  } else {
    std::cerr << "(Player::tacticsCommand) " << TS->why() << std::endl;
  }
}

void Player::showStringCommands(std::ostream &out) {
  static const char *const strLines[] = {
      "Basic commands:",
      " a(ctions)",
      " c(atch) direction",
      " cs(lientsettings",
      " d(ash) power [ times ]",
      " de(bug) nr_cycles",
      " g(oto) x y",
      " h(elp)",
      " i(ntercept) x y",
      " k(ick) power angle",
      " ka x y endspeed ",
      " m(ove) x y",
      " n(eck) angle",
      " o(pponents in cone) width dist",
      " p(redict cycles to) x y",
      " q(uit)",
      " s(ay) message",
      " ss(erversettings)",
      " t(urn) angle",
      " ts [ key [ value ] ]   (tactics: all, one, or set one)",
      " v(iewmode) narrow | normal | wide low | high",
      " w(orldmodel)",
  };
  for (const char *strLine : strLines) out << strLine << std::endl;
}

// ------------------------------------------------------------------------------------ helpers

void Player::escreverLog(const char *msg) {
  std::printf("J%d-%d: %s\n", WM->getPlayerNumber(), WM->getCurrentCycle(), msg);
  std::fflush(stdout);
}

int Player::formacaoIdeal() {
  return FT_433_OFFENSIVE;
}

int Player::tipodoOppnt(ObjectT o) {
  return SoccerTypes::isOpponent(o) ? SoccerTypes::getIndex(o) + 1 : -1;
}

void *stdin_callback(void *v) {
  // The console hands its lines to the main loop, which alone queues and sends; this thread keeps
  // the alarm off, as its creator did.
  Log.log(1, "Starting to listen for user input");
  static_cast<Player *>(v)->handleStdin();
  return nullptr;
}
