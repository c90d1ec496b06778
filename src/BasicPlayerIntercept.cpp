// Interception, marking and goal-line defence.
#include "BasicPlayer.h"

#include <cmath>

#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

namespace {

VecPosition ballAfter(WorldModel *WM, int iCycles) {
  return WM->predictPosAfterNrCycles(OBJECT_BALL, iCycles, 0, nullptr, nullptr, false);
}

// Where the agent comes to rest if it does nothing more.
VecPosition restingPoint(WorldModel *WM, ServerSettings *SS) {
  VecPosition vel = WM->getAgentGlobalVelocity();
  double dDist = Geometry::getSumInfGeomSeries(vel.getMagnitude(), SS->getPlayerDecay());
  return WM->getAgentGlobalPosition() + VecPosition::getVecPositionFromPolar(dDist, vel.getDirection());
}

// The agent's state as it would be after running for posBall: turns until the body points at
// posBall as seen from posFrom (at most 5), then full-power dashes for the rest of iCycles. The
// state starts as the agent's own; returns the number of turns.
int simulateRunTo(WorldModel *WM, ServerSettings *SS, PlayerSettings *PS, int iLogLevel,
                  VecPosition posFrom, VecPosition posBall, int iCycles, VecPosition *posMe) {
  const ObjectT objAgent = WM->getAgentObjectType();
  VecPosition vel = WM->getAgentGlobalVelocity();
  AngDeg angBody = WM->getAgentGlobalBodyAngle();
  AngDeg angNeck = WM->getAgentGlobalNeckAngle();
  Stamina sta = WM->getAgentStamina();
  *posMe = WM->getAgentGlobalPosition();

  const AngDeg angTo = (posBall - posFrom).getDirection();
  AngDeg ang = VecPosition::normalizeAngle(angTo - angBody);
  int iTurns = 0;
  while (std::fabs(ang) > PS->getPlayerWhenToTurnAngle() && iTurns < 5) {
    iTurns++;
    WM->predictStateAfterTurn(WM->getAngleForTurn(ang, vel.getMagnitude()), posMe, &vel,
                              &angBody, &angNeck, objAgent, &sta);
    ang = VecPosition::normalizeAngle(angTo - angBody);
  }
  if (iTurns >= 2 || std::fabs(ang) > PS->getPlayerWhenToTurnAngle())
    Log.log(iLogLevel, "nr of turns needed: %d", iTurns);
  for (int i = iTurns; i < iCycles; i++)
    WM->predictStateAfterDash(SS->getMaxPower(), posMe, &vel, &sta, angBody, objAgent);
  return iTurns;
}

}  // namespace

// ================================================================================= interception

SoccerCommand BasicPlayer::intercept(bool isGoalie) {
  SoccerCommand soc = isGoalie ? interceptCloseGoalie() : interceptClose();
  if (isGoalie && !soc.isIllegal()) {
    Log.log(502, "intercept in two cycles");
    return soc;
  }
  Log.log(608, "start intercept, obj %d", static_cast<int>(WM->getAgentObjectType()));
  SoccerCommand soc2 = WM->predictCommandToInterceptBall(WM->getAgentObjectType(), soc);
  // Already standing where the ball will come: face the opponents' goal meanwhile (a direction as
  // it will be measured next cycle: a point next to where the agent stands now would be measured
  // from wherever it still drifts to).
  if (soc2.isIllegal()) return turnBodyToDirection(0);
  return soc2;
}

SoccerCommand BasicPlayer::interceptClose() {
  // The command chosen in this body-sense cycle; a Feature carries no command of its own. Per
  // thread, as each agent of a process runs its own main loop.
  static thread_local SoccerCommand socCached(CMD_ILLEGAL);
  if (WM->isFeatureRelevant(FEATURE_INTERCEPT_CLOSE)) return socCached;

  SoccerCommand soc(CMD_ILLEGAL), socDash1(CMD_ILLEGAL), socFinal(CMD_ILLEGAL),
      socCollide(CMD_ILLEGAL), socTurn(CMD_ILLEGAL);
  const double dKickDist = SS->getMaximalKickDist();
  // Out of reach within two cycles whatever the ball and the agent do.
  const bool bReady = WM->getRelativeDistance(OBJECT_BALL) >
                      3 * SS->getPlayerSpeedMax() +
                          (SS->getBallDecay() + 1) * SS->getBallSpeedMax() + dKickDist;

  socCollide = collideWithBall();
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const VecPosition velMe = WM->getAgentGlobalVelocity();
  const Stamina sta = WM->getAgentStamina();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  const VecPosition posBall = ballAfter(WM, 1);
  const VecPosition posBall2 = ballAfter(WM, 2);

  // Near their goal the ball is wanted with the body towards the goal, elsewhere facing forward.
  const AngDeg dDesBody =
      posAgent.getX() > 31 ? (WM->getPosOpponentGoal() - posAgent).getDirection() : 0.0;
  const AngDeg angTurn = VecPosition::normalizeAngle(dDesBody - angBody);

  double dDistOpp = 1000;
  ObjectT objOpp = WM->getClosestInSetTo(OBJECT_SET_OPPONENTS, WM->getAgentObjectType(), &dDistOpp,
                                         PS->getPlayerConfThr());
  const bool bOppClose = objOpp != OBJECT_ILLEGAL && dDistOpp < 3;

  const VecPosition posPred1 = WM->predictAgentPos(1, 0);
  const double dDist1 = posPred1.getDistanceTo(posBall);
  const double dDist2 = WM->predictAgentPos(2, 0).getDistanceTo(posBall2);
  const double dDist3 = WM->predictAgentPos(3, 0).getDistanceTo(ballAfter(WM, 3));
  Log.log(508, "dist 1: %f, 2: %f 3: %f, 0.6: %f", dDist1, dDist2, dDist3, 0.7 * dKickDist);

  // One dash along the body that ends with the ball well inside the kickable area; of the two
  // points where the body line crosses the ball's small circle the one further up is tried first.
  Line line = Line::makeLineFromPositionAndAngle(posPred1, angBody);
  Circle circle(posBall, SS->getPlayerSize() + SS->getBallSize() + SS->getKickableMargin() / 6);
  VecPosition s1, s2;
  int iSol = line.getCircleIntersectionPoints(circle, &s1, &s2);
  if (iSol == 2 && s2.getX() > s1.getX()) s1 = s2;
  // With a single root the second point is no crossing at all.
  const int iTries = iSol == 2 ? 2 : iSol;
  for (int i = 0; i < iTries && socDash1.isIllegal(); i++) {
    VecPosition posTo = i == 0 ? s1 : s2;
    double dPower = WM->getPowerForDash(posTo - posAgent, angBody, velMe, sta.getEffort(), 1);
    VecPosition posDash1 = WM->predictAgentPos(1, static_cast<int>(dPower));
    if (posDash1.getDistanceTo(posBall) < 0.95 * dKickDist) {
      Log.log(508, i == 0 ? "dash 1x possible at s1" : "dash 1x possible at s2");
      WM->logCircle(508, posDash1, dKickDist);
      socDash1 = soundCommand(SoccerCommand(CMD_DASH, dPower), "interceptClose");
    }
  }

  VecPosition pos, vel;
  AngDeg angBodyPred, angNeckPred;
  Stamina staPred;
  if (socDash1.isIllegal()) {
    soc = dashToPoint(posBall, 1);
    WM->predictAgentStateAfterCommand(soc, &pos, &vel, &angBodyPred, &angNeckPred, &staPred);
    if (pos.getDistanceTo(posBall) < 0.95 * dKickDist) {
      Log.log(508, "dash 1x possible (special)");
      WM->logCircle(508, pos, dKickDist);
      socDash1 = soc;
    }
  }

  if (!bReady) {
    if (bOppClose && !socDash1.isIllegal()) {
      socFinal = socDash1;
      Log.log(508, "do dash 1x, opponent close");
    }

    if (socFinal.isIllegal()) {
      // Turn while the ball rolls in: once, or twice.
      soc = turnBodyToPoint(posPred1 + VecPosition::getVecPositionFromPolar(1.0, dDesBody), 1);
      WM->predictAgentStateAfterCommand(soc, &pos, &vel, &angBodyPred, &angNeckPred, &staPred);
      if (pos.getDistanceTo(posBall) < 0.8 * dKickDist) {
        socTurn = soc;
        if (std::fabs(VecPosition::normalizeAngle(dDesBody - angBodyPred)) < 25) {
          socFinal = soc;
          Log.log(508, "turn 1x, dist %f, angle %f, opp %f", dDist1, angTurn, dDistOpp);
          WM->logCircle(508, pos, dKickDist);
        }
      }
      if (socFinal.isIllegal()) {
        AngDeg angSecond = WM->getAngleForTurn(
            VecPosition::normalizeAngle(dDesBody - angBodyPred), vel.getMagnitude());
        WM->predictStateAfterTurn(angSecond, &pos, &vel, &angBodyPred, &angNeckPred,
                                  WM->getAgentObjectType(), &staPred);
        if (pos.getDistanceTo(posBall2) < 0.8 * dKickDist) {
          socTurn = soc;
          if (std::fabs(VecPosition::normalizeAngle(dDesBody - angBodyPred)) < 25) {
            socFinal = soc;
            Log.log(508, "turn 2x, dist %f, angle %f, opp %f", dDist2, angTurn, dDistOpp);
            WM->logCircle(508, pos, dKickDist);
          }
        }
      }
    }

    if (socFinal.isIllegal() && !socCollide.isIllegal() && std::fabs(angTurn) > 25) {
      socFinal = socCollide;
      Log.log(508, "collide with ball on purpose");
      WM->logCircle(508, posBall, dKickDist);
    }

    if (socFinal.isIllegal() && std::fabs(angTurn) > 25) {
      // Cancel the own motion now and turn next cycle.
      soc = dashToPoint(posAgent, 1);
      WM->predictAgentStateAfterCommand(soc, &pos, &vel, &angBodyPred, &angNeckPred, &staPred);
      if (pos.getDistanceTo(posBall2) < 0.8 * dKickDist) {
        socFinal = soc;
        Log.log(508, "dash 1x (stop), turn 1x, dist %f, angle %f, opp %f", dDist2, angTurn,
                dDistOpp);
        WM->logCircle(508, pos, dKickDist);
      }
    }

    if (socFinal.isIllegal() && !socTurn.isIllegal()) {
      socFinal = socTurn;
      Log.log(508, "can do turn");
    }

    if (socFinal.isIllegal() && !socDash1.isIllegal()) {
      socFinal = socDash1;
      Log.log(508, "do dash 1x");
    }
  }

  WM->setFeature(FEATURE_INTERCEPT_CLOSE,
                 Feature(WM->getTimeLastSeeMessage(), WM->getTimeLastSenseMessage(),
                         WM->getTimeLastHearMessage(), OBJECT_ILLEGAL, -1.0));
  socCached = socFinal;
  return socFinal;
}

SoccerCommand BasicPlayer::interceptCloseGoalie() {
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const VecPosition posPred = WM->predictAgentPos(1, 0);
  const VecPosition velMe = WM->getAgentGlobalVelocity();
  const Stamina sta = WM->getAgentStamina();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  const double dCatch = SS->getCatchableAreaL();
  const double dDistBall = WM->getRelativeDistance(OBJECT_BALL);

  VecPosition posBall = ballAfter(WM, 1);
  if (dDistBall < SS->getBallSpeedMax() + SS->getPlayerSpeedMax() + dCatch) {
    Line lineGoalie = Line::makeLineFromPositionAndAngle(posPred, angBody);
    VecPosition posClosestToBall = lineGoalie.getPointOnLineClosestTo(posBall);
    // Taken from where the agent stands: the conversion takes the drift off by itself.
    double dPower =
        WM->getPowerForDash(posClosestToBall - posAgent, angBody, velMe, sta.getEffort(), 1);
    if (WM->predictAgentPos(1, static_cast<int>(dPower)).getDistanceTo(posBall) < dCatch)
      return soundCommand(SoccerCommand(CMD_DASH, dPower), "interceptCloseGoalie");
  }

  if (dDistBall < (SS->getBallDecay() + 1) * SS->getBallSpeedMax() + 2 * SS->getPlayerSpeedMax() +
                      dCatch) {
    posBall = ballAfter(WM, 2);
    // After this cycle's command, one more dash straight for the ball.
    auto catchableAfter = [&](SoccerCommand socFirst) {
      VecPosition pos, vel;
      AngDeg angB, angN;
      Stamina staPred;
      WM->predictAgentStateAfterCommand(socFirst, &pos, &vel, &angB, &angN, &staPred);
      double dPower = WM->getPowerForDash(posBall - pos, angB, vel, staPred.getEffort(), 1);
      WM->predictStateAfterDash(dPower, &pos, &vel, &staPred, angB, WM->getAgentObjectType());
      return pos.getDistanceTo(posBall) < dCatch;
    };
    SoccerCommand soc = dashToPoint(posBall, 1);
    if (catchableAfter(soc)) return soc;
    AngDeg ang = (posBall - WM->predictAgentPos(2, 0)).getDirection();
    if (std::fabs(VecPosition::normalizeAngle(ang - angBody)) > PS->getPlayerWhenToTurnAngle()) {
      soc = turnBodyToPoint(posBall, 2);
      if (catchableAfter(soc)) return soc;
    }
  }
  return SoccerCommand(CMD_ILLEGAL);
}

VecPosition BasicPlayer::getInterceptionPointBall(int *iMinCyclesBall, bool isGoalie) {
  // The absolute cycle of the point chosen last time, so that the choice sticks while the query
  // is asked every cycle or two. Per thread, as each agent of a process runs its own main loop.
  static thread_local Time timeLastMinCycles(-1, 0);
  static thread_local Time timeLastIntercepted(-1, 0);

  int iDummy;
  if (iMinCyclesBall == nullptr) iMinCyclesBall = &iDummy;
  const Time timeNow = WM->getCurrentTime();
  if (timeNow - timeLastIntercepted > 2) timeLastMinCycles = Time(-1, 0);
  timeLastIntercepted = timeNow;
  *iMinCyclesBall = 100;

  if (isGoalie) return getActiveInterceptionPointBall(iMinCyclesBall, true);

  const double dMaxDist = SS->getMaximalKickDist();
  const VecPosition posPred = restingPoint(WM, SS);
  int iCyclesOpp = 100;
  ObjectT objOpp = WM->getFastestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, &iCyclesOpp);
  Log.log(501, "closest opponent can get to ball in %d cycles", iCyclesOpp);
  const bool bBeforeGoal = WM->isBeforeGoal(WM->getAgentGlobalPosition());
  if (bBeforeGoal) iCyclesOpp = 20;
  double dBestX = -100;
  int iFirstBall = -100;

  VecPosition posBall;
  int i = 2;
  for (; i <= PS->getPlayerWhenToIntercept() && i <= iCyclesOpp + 2; i++) {
    posBall = ballAfter(WM, i);
    if (posPred.getDistanceTo(posBall) / SS->getPlayerSpeedMax() > i + dMaxDist ||
        !WM->isInField(posBall, 1.0))
      continue;
    VecPosition posMe;
    int iTurns = simulateRunTo(WM, SS, PS, 501, posPred, posBall, i, &posMe);
    if (!(posMe.getDistanceTo(posBall) < dMaxDist ||
          posMe.getDistanceTo(posPred) > posBall.getDistanceTo(posPred) - dMaxDist))
      continue;
    Log.log(501, "can intercept in %d cycles %d turns, ball %f best %f", i, iTurns,
            posBall.getX(), dBestX);
    if (iFirstBall == -100) *iMinCyclesBall = iFirstBall = i;

    if (timeNow + i == timeLastMinCycles) {
      Log.log(501, "choose old interception point %d", i);
      // The count goes with the point returned.
      *iMinCyclesBall = i;
      return posBall;
    }
    if (objOpp == OBJECT_ILLEGAL) continue;
    if (bBeforeGoal) {
      // Before their goal the point nearest the goal's middle line wins.
      if (std::fabs(dBestX) > std::fabs(posBall.getY()) && i < iFirstBall + 3 &&
          iCyclesOpp - i > 1) {
        *iMinCyclesBall = i;
        dBestX = std::fabs(posBall.getY());
        Log.log(501, "update best cycles in goalarea to %d, opp %d", i, iCyclesOpp - i);
      }
    } else if (posBall.getX() >= dBestX && std::fabs(posBall.getY()) < 32 &&
               std::fabs(posBall.getX()) < 50 &&
               (posBall.getX() > -26.25 || i < iFirstBall + 3) && iCyclesOpp - i > 0) {
      // Elsewhere the most forward point still reached before the opponent.
      *iMinCyclesBall = i;
      dBestX = posBall.getX();
      Log.log(501, "update best cycles to %d, opp diff %d", i, iCyclesOpp - i);
    }
  }
  if (i == 2 || (i == iCyclesOpp + 3 && iCyclesOpp < *iMinCyclesBall)) {
    Log.log(501, "move to interception point closest opp.");
    *iMinCyclesBall = iCyclesOpp;
  }
  posBall = ballAfter(WM, *iMinCyclesBall);
  Log.log(501, "choose: %d", *iMinCyclesBall);
  timeLastMinCycles = timeNow + *iMinCyclesBall;
  return posBall;
}

VecPosition BasicPlayer::getActiveInterceptionPointBall(int *iCyclesBall, bool isGoalie) {
  int iDummy;
  if (iCyclesBall == nullptr) iCyclesBall = &iDummy;
  VecPosition posBall(0, 0);
  double dMaxDist = SS->getMaximalKickDist();
  if (isGoalie) {
    // A ball that will not come into the penalty area is none of the goalkeeper's business.
    if (!WM->isInOwnPenaltyArea(ballAfter(WM, 45))) {
      *iCyclesBall = -1;
      return posBall;
    }
    dMaxDist = SS->getCatchableAreaL();
  }
  const VecPosition posPred = restingPoint(WM, SS);

  for (int i = 0; i <= PS->getPlayerWhenToIntercept(); i++) {
    posBall = ballAfter(WM, i + 1);
    VecPosition posMe;
    simulateRunTo(WM, SS, PS, 502, posPred, posBall, i, &posMe);
    if (posMe.getDistanceTo(posBall) < dMaxDist ||
        posMe.getDistanceTo(posPred) > posBall.getDistanceTo(posPred) + dMaxDist) {
      WM->logCircle(501, posBall, 2.0);
      WM->logCircle(501, posBall, 1.0);
      // The agent gets there after i cycles and the ball one later: the meeting is then.
      *iCyclesBall = i + 1;
      Log.log(501, "intercept ball in %d cycles", *iCyclesBall);
      return posBall;
    }
  }
  *iCyclesBall = -1;
  return posBall;
}

// ================================================================== marking and goal-line defence

VecPosition BasicPlayer::getMarkingPosition(ObjectT o, double dDist, MarkT mark) {
  VecPosition pos = WM->getGlobalPosition(o);
  // Nothing to mark where nothing is known: an object never seen still stands where the world
  // model put it at the start.
  if (pos.getX() == UnknownDoubleValue || WM->getConfidence(o) <= 0)
    return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  if (pos.getX() > -48.5) pos.setX(pos.getX() - 1);
  return WM->getMarkingPosition(pos, dDist, mark);
}

SoccerCommand BasicPlayer::mark(ObjectT o, double dDist, MarkT mark) {
  VecPosition posMark = getMarkingPosition(o, dDist, mark);
  if (posMark.getX() == UnknownDoubleValue) {
    Log.log(513, "mark: object %d unknown", static_cast<int>(o));
    return SoccerCommand(CMD_ILLEGAL);
  }
  posMark = keepClearOfTeammates(posMark);
  VecPosition posAgent = WM->getAgentGlobalPosition();
  VecPosition posBall = WM->getBallPos();

  if (o == OBJECT_BALL) {
    if (posMark.getDistanceTo(posAgent) < 1.5) return turnBodyToObject(OBJECT_BALL);
    return moveToPos(posMark, 30, false, 1);
  }

  if (posAgent.getDistanceTo(posMark) < 2.0) {
    // Nearly across the line to the opponent, turned towards the ball's side of it.
    AngDeg angOpp = (WM->getGlobalPosition(o) - posAgent).getDirection();
    AngDeg angBall = (posBall - posAgent).getDirection();
    AngDeg ang = isAngInInterval(angBall, angOpp, VecPosition::normalizeAngle(angOpp + 180))
                     ? VecPosition::normalizeAngle(angOpp + 80)
                     : VecPosition::normalizeAngle(angOpp - 80);
    Log.log(513, "mark: turn body to ang %f", ang);
    return turnBodyToDirection(ang);
  }
  Log.log(513, "move to marking position");
  return moveToPos(posMark, 25, false, 1);
}

SoccerCommand BasicPlayer::interceptScoringAttempt() {
  int iSide = 1;
  if ((WM->isPenaltyUs() || WM->isPenaltyThem()) && WM->getSide() != WM->getSidePenalty())
    iSide = -1;
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const VecPosition posBall = WM->getBallPos();
  const double dHalfGoal = SS->getGoalWidth() / 2.0;
  const VecPosition vecBall = VecPosition::getVecPositionFromPolar(1.0, WM->getBallDirection());
  Line lineBall = Line::makeLineFromPositionAndAngle(posBall, WM->getBallDirection());
  Line lineKeeper = Line::makeLineFromPositionAndAngle(posAgent, 90);

  // A ball running along the keeper's line crosses it nowhere, which is as far outside the goal
  // mouth as it gets (a nearly parallel path crosses it far out, too).
  const bool bAlongKeeperLine = std::fabs(vecBall.getX()) < EPSILON;
  VecPosition posIntersect =
      bAlongKeeperLine ? posAgent : lineBall.getIntersection(lineKeeper);
  bool bInterceptAtSide = false;
  if (bAlongKeeperLine || std::fabs(posIntersect.getY()) > dHalfGoal) {
    // Past the goal mouth: meet the ball where it crosses the line just outside the post.
    VecPosition posGoalPost(-iSide * 52.5, sign(posBall.getY()) * (dHalfGoal + 0.5));
    Line l = Line::makeLineFromPositionAndAngle(posGoalPost, 0);
    bool bParallel = std::fabs(vecBall.getY()) < EPSILON;
    if (!bParallel) posIntersect = lineBall.getIntersection(l);
    if (bParallel || std::fabs(posIntersect.getX()) > std::fabs(posGoalPost.getX()) ||
        std::fabs(posAgent.getX()) > std::fabs(posIntersect.getX()))
      posIntersect = VecPosition(posAgent.getX(), posGoalPost.getY());
    else
      bInterceptAtSide = true;
  }

  SoccerCommand soc = interceptCloseGoalie();
  if (!soc.isIllegal()) {
    Log.log(553, "close intercept");
    return soc;
  }
  if (52.5 - std::fabs(posAgent.getX()) > 8) {
    Log.log(553, "I am far away from keeper line: %d %d %f %f", static_cast<int>(WM->getSide()),
            static_cast<int>(WM->getSidePenalty()), -iSide * 52.5, posAgent.getX());
    return intercept(true);
  }
  if (std::fabs(posBall.getX()) > std::fabs(posAgent.getX()) &&
      std::fabs(posBall.getY()) < dHalfGoal + 2) {
    Log.log(553, "ball heading and ball behind me");
    return intercept(true);
  }
  if (posIntersect.getDistanceTo(posAgent) < 0.5) {
    Log.log(553, "close to intersection point keeperline");
    return turnBodyToObject(OBJECT_BALL);
  }
  if (sign((posIntersect - posAgent).getDirection()) == sign(WM->getAgentGlobalBodyAngle()) ||
      bInterceptAtSide) {
    Log.log(553, "move forward to intersection point keeperline");
    return moveToPos(posIntersect, 20, false, 1);
  }
  Log.log(553, "move backward to intersection point keeperline");
  return moveToPos(posIntersect, 20, true, 1);
}

SoccerCommand BasicPlayer::defendGoalLine(double dDist) {
  const VecPosition posGoal = WM->getPosOwnGoal();
  const VecPosition posCenter(sign(posGoal.getX()) * (std::fabs(posGoal.getX()) - dDist), 0);
  const Line lineGoal = Line::makeLineFromPositionAndAngle(posCenter, 90);
  const VecPosition posBall = WM->getBallPos();
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const double dHalfGoal = SS->getGoalWidth() / 2.0;

  VecPosition posDefend;
  if (std::fabs(posBall.getX() - posCenter.getX()) < EPSILON ||
      std::fabs(posBall.getX() - posGoal.getX()) < EPSILON) {
    // On the guard line the bisector crosses it at the ball itself; level with the goal line the
    // lines to the posts run along the guard line.
    posDefend = VecPosition(posCenter.getX(), posBall.getY());
  } else {
    // Where the bisector of the angle under which the ball sees the goal crosses the guard line:
    // it splits the chord between the lines to the posts in the ratio of their lengths. Taken
    // from one point towards the other, this holds on either side of the ball.
    VecPosition posLeft = Line::makeLineFromTwoPoints(posBall, VecPosition(posGoal.getX(), -dHalfGoal))
                              .getIntersection(lineGoal);
    VecPosition posRight = Line::makeLineFromTwoPoints(posBall, VecPosition(posGoal.getX(), dHalfGoal))
                               .getIntersection(lineGoal);
    double dDistLeft = posLeft.getDistanceTo(posBall);
    double dDistRight = posRight.getDistanceTo(posBall);
    posDefend = posLeft + (posRight - posLeft) * (dDistLeft / (dDistLeft + dDistRight));
  }

  const bool bBallInPen = WM->isInOwnPenaltyArea(posBall);
  if (std::fabs(posDefend.getY()) > dHalfGoal) posDefend.setY(sign(posDefend.getY()) * dHalfGoal);
  const double dDiff = bBallInPen ? 1.5 : 0.5;

  if (posAgent.getX() > posDefend.getX() + dDiff) {
    Log.log(553, "move backwards to guard point");
    return moveToPos(posDefend, 30, true, 1);
  }
  if (posAgent.getX() < posDefend.getX() - dDiff) {
    Log.log(553, "move forward to guard point");
    return moveToPos(posDefend, 30, false, 1);
  }

  const double dBallDiff = posBall.getY() - posDefend.getY();
  const AngDeg angDes = std::fabs(dBallDiff) > 0.5 ? sign(dBallDiff) * 90.0
                                                   : sign(WM->getAgentGlobalBodyAngle()) * 90.0;
  const int iSign = sign(WM->getGlobalVelocity(OBJECT_BALL).getY());
  if (bBallInPen) {
    Log.log(553, "move along line, with ball in penalty area x: %f ang %f", posDefend.getX(),
            angDes);
    return moveToPosAlongLine(posDefend, angDes, 3.0, iSign, 7.0, 12.0);
  }
  Log.log(553, "move along line, with ball out pen. area (%f,%f)(%f,%f) %f", posAgent.getX(),
          posAgent.getY(), posBall.getX(), posBall.getY(), WM->getConfidence(OBJECT_BALL));
  Log.log(553, "%s", WM->getLastSeeMessage());
  return moveToPosAlongLine(posDefend, angDes, 0.5, iSign, 2.0, 12.0);
}
