// Forward simulation of the server's physics: states after a command or a number of cycles, the
// cycles a player needs to reach a point or the ball, the single command that moves a player best
// towards a point, and where the agent meets the moving ball.

#include <cmath>
#include <cstdlib>

#include "Logger.h"
#include "PlayerSettings.h"
#include "WorldModel.h"

namespace {

// A player whose stamina is not known is simulated as fresh.
Stamina freshStamina() { return Stamina(4000, 1, 1); }

// The agent's running phase in predictNrCyclesToPoint has no natural end when the player cannot
// move (a player type not yet known has speed 0); no reachable point in play needs this many.
constexpr int MAX_RUN_STEPS = 200;
// The turning phase there ends once the body faces the point; this only guards against a turn
// model that makes no progress.
constexpr int MAX_TURN_STEPS = 20;

// The command chosen by predictCommandToInterceptBall, cached together with the interception
// feature: a Feature carries no command, and both are only read while the feature is relevant.
// Per agent thread, like the feature itself, which each agent's world model holds.
SoccerCommand &interceptFeatureCommand() {
  // Returned by reference, so predictCommandToInterceptBall assigns the chosen command straight
  // into this thread's slot and later calls read it back.
  static thread_local SoccerCommand soc;
  return soc;
}

// Adding a zero of either sign changes a component only when it is -0 (-0 + +0 is +0).
bool isNegativeZero(double d) { return d == 0 && std::signbit(d); }

}  // namespace

// -------------------------------------------------------------------------- one-cycle models

void WorldModel::predictStaminaAfterDash(double dPower, Stamina *stamina) {
  // Without a stamina there is nothing to update, and the function returns at once.
  if (stamina == nullptr) return;
  double dSta = stamina->getStamina();
  double dEffort = stamina->getEffort();
  double dRecovery = stamina->getRecovery();
  double dMax = SS->getStaminaMax();

  // A forward dash costs its power and a backward dash costs twice its absolute power, so power
  // -50 costs 100. The result is clamped at zero.
  dSta -= dPower > 0 ? dPower : -2.0 * dPower;
  if (dSta < 0) dSta = 0;
  // The recovery and effort thresholds are tested on stamina after the dash cost but before this
  // cycle's regeneration. Each test lowers recovery or effort by one step at most per call.
  if (dSta <= dMax * SS->getRecoverDecThr() && dRecovery > SS->getRecoverMin())
    dRecovery -= SS->getRecoverDec();
  if (dSta <= dMax * SS->getEffortDecThr() && dEffort > SS->getEffortMin())
    dEffort -= SS->getEffortDec();
  // Effort recovers only when stamina is high again, and it never exceeds 1.0.
  if (dSta >= dMax * SS->getEffortIncThr() && dEffort < 1.0)
    dEffort = std::min(1.0, dEffort + SS->getEffortInc());
  // Regeneration is scaled by the recovery value that may just have dropped. For example, 3900
  // left, an increase of 45 and recovery 1 gives 3945, capped at the stamina maximum.
  dSta = std::min(dMax, dSta + SS->getStaminaIncMax() * dRecovery);

  stamina->setStamina(dSta);
  stamina->setEffort(dEffort);
  stamina->setRecovery(dRecovery);
}

// Advances pos and vel by one cycle of a dash of dActualPower along dDirection, in the server's
// order: accelerate, cap speed, move, decay. It then updates sta, if one is given.
void WorldModel::predictStateAfterDash(double dActualPower, VecPosition *pos, VecPosition *vel,
                                       Stamina *sta, double dDirection, ObjectT obj) {
  // A player simulated without stamina is assumed to have its maximal effort.
  double dEffort = sta != nullptr ? sta->getEffort() : getEffortMax(obj);
  // Acceleration is power times dash power rate times effort. For example, power 100, rate 0.006
  // and effort 1 give 0.6 per cycle.
  double dAcc = dActualPower * getDashPowerRate(obj) * dEffort;
  // Without force the dash adds (0 cos, 0 sin), a signed zero each: skipped (no sine and cosine)
  // where that leaves every component as it is.
  bool bNoForce = dAcc == 0 && std::isfinite(dDirection) && !isNegativeZero(vel->getX()) &&
                  !isNegativeZero(vel->getY());
  // A negative power pushes with |dAcc| along the opposite direction (dDirection+180), so a
  // backward dash reuses the same polar form.
  if (dAcc > 0)
    *vel += VecPosition::getVecPositionFromPolar(dAcc, dDirection);
  else if (!bNoForce)
    *vel += VecPosition::getVecPositionFromPolar(
        std::fabs(dAcc), VecPosition::normalizeAngle(dDirection + 180));
  // The speed is capped before the move, so the position advances by at most the maximal player
  // speed. Only afterwards does the velocity decay for the next cycle.
  if (vel->getMagnitude() > SS->getPlayerSpeedMax()) vel->setMagnitude(SS->getPlayerSpeedMax());
  *pos += *vel;
  *vel *= getPlayerDecay(obj);
  // Stamina is updated after the motion, because this cycle's acceleration already used the effort
  // read above.
  if (sta != nullptr) predictStaminaAfterDash(dActualPower, sta);
}

// The actual turn depends on the current speed through getActualTurnAngle. Body and neck rotate by
// the same amount, so the neck keeps its angle relative to the body.
void WorldModel::predictStateAfterTurn(AngDeg dSendAngle, VecPosition *pos, VecPosition *vel,
                                       AngDeg *angBody, AngDeg *angNeck, ObjectT obj,
                                       Stamina *sta) {
  AngDeg ang = getActualTurnAngle(dSendAngle, vel->getMagnitude(), obj);
  *angBody = VecPosition::normalizeAngle(*angBody + ang);
  *angNeck = VecPosition::normalizeAngle(*angNeck + ang);
  // A turn cycle still lets the player drift: a zero-power dash moves by vel and decays it, and
  // stamina only regenerates.
  predictStateAfterDash(0.0, pos, vel, sta, *angBody, obj);
}

// Dispatches one command to the one-cycle models, updating the given state in place. It returns
// false for missing state or for a command type it does not model.
bool WorldModel::predictStateAfterCommand(SoccerCommand com, VecPosition *pos, VecPosition *vel,
                                          AngDeg *angGlobalBody, AngDeg *angGlobalNeck,
                                          ObjectT obj, Stamina *sta) {
  // sta may be null, but the four kinematic outputs are required.
  if (pos == nullptr || vel == nullptr || angGlobalBody == nullptr || angGlobalNeck == nullptr) {
    std::cerr << "(WorldModel::predictStateAfterCommand) missing state" << std::endl;
    return false;
  }
  switch (com.commandType) {
    case CMD_ILLEGAL:
      // An illegal command is simulated as a dash of power 0.01 along the body.
      predictStateAfterDash(0.01, pos, vel, sta, *angGlobalBody, obj);
      return true;
    case CMD_DASH:
      predictStateAfterDash(com.dPower, pos, vel, sta, *angGlobalBody, obj);
      return true;
    case CMD_TURN:
      predictStateAfterTurn(com.dAngle, pos, vel, angGlobalBody, angGlobalNeck, obj, sta);
      return true;
    // Only the neck angle changes here; pos, vel and stamina are returned as given.
    case CMD_TURNNECK:
      *angGlobalNeck = VecPosition::normalizeAngle(*angGlobalNeck + com.dAngle);
      return true;
    // Catch, kick and tackle do not move the player themselves, so the player just drifts for one
    // cycle. The ball's side of a kick is modelled in predictBallInfoAfterCommand.
    case CMD_CATCH:
    case CMD_KICK:
    case CMD_TACKLE:
      predictStateAfterDash(0.0, pos, vel, sta, *angGlobalBody, obj);
      return true;
    // A move places the player at the command's coordinates and stops it; the angles stay as they
    // were.
    case CMD_MOVE:
      *pos = VecPosition(com.dX, com.dY);
      *vel = VecPosition(0, 0);
      return true;
    // For any other command type, all outputs stay untouched.
    default:
      return false;
  }
}

// The incoming values of the outputs are ignored: each is overwritten with the agent's current
// state before the command is simulated.
bool WorldModel::predictAgentStateAfterCommand(SoccerCommand com, VecPosition *pos,
                                               VecPosition *vel, AngDeg *angGlobalBody,
                                               AngDeg *angGlobalNeck, Stamina *sta) {
  if (pos == nullptr || vel == nullptr || angGlobalBody == nullptr || angGlobalNeck == nullptr) {
    std::cerr << "(WorldModel::predictAgentStateAfterCommand) missing state" << std::endl;
    return false;
  }
  *pos = getAgentGlobalPosition();
  *vel = getAgentGlobalVelocity();
  *angGlobalBody = getAgentGlobalBodyAngle();
  *angGlobalNeck = getAgentGlobalNeckAngle();
  // Stamina is filled only when asked for, and the simulation then updates that copy.
  if (sta != nullptr) *sta = getAgentStamina();
  return predictStateAfterCommand(com, pos, vel, angGlobalBody, angGlobalNeck,
                                  getAgentObjectType(), sta);
}

bool WorldModel::predictObjectStateAfterCommand(ObjectT obj, SoccerCommand com,
                                                VecPosition *pos, VecPosition *vel,
                                                AngDeg *angGlobalBody, AngDeg *angGlobalNeck,
                                                Stamina *sta) {
  // The agent is delegated so that its own stamina is used. For other players sta is never
  // touched, and predictStateAfterDash falls back to maximal effort.
  if (obj == getAgentObjectType())
    return predictAgentStateAfterCommand(com, pos, vel, angGlobalBody, angGlobalNeck, sta);
  if (pos == nullptr || vel == nullptr || angGlobalBody == nullptr || angGlobalNeck == nullptr) {
    std::cerr << "(WorldModel::predictObjectStateAfterCommand) missing state" << std::endl;
    return false;
  }
  *pos = getGlobalPosition(obj);
  *vel = getGlobalVelocity(obj);
  *angGlobalBody = getGlobalBodyAngle(obj);
  *angGlobalNeck = getGlobalNeckAngle(obj);
  return predictStateAfterCommand(com, pos, vel, angGlobalBody, angGlobalNeck, obj, nullptr);
}

// Unlike predictAgentStateAfterCommand, effort here comes from freshStamina, not from the agent's
// own stamina.
VecPosition WorldModel::predictAgentPosAfterCommand(SoccerCommand com) {
  VecPosition pos = getAgentGlobalPosition();
  VecPosition vel = getAgentGlobalVelocity();
  AngDeg angBody = getAgentGlobalBodyAngle();
  AngDeg angNeck = getAgentGlobalNeckAngle();
  Stamina sta = freshStamina();
  predictStateAfterCommand(com, &pos, &vel, &angBody, &angNeck, getAgentObjectType(), &sta);
  return pos;
}

// One cycle of ball motion, with the agent's kick added when soc is a kick. A null pos or vel is
// simply not written.
void WorldModel::predictBallInfoAfterCommand(SoccerCommand soc, VecPosition *pos,
                                             VecPosition *vel) {
  VecPosition posBall = getGlobalPosition(OBJECT_BALL);
  VecPosition velBall = getGlobalVelocity(OBJECT_BALL);
  if (soc.commandType == CMD_KICK) {
    // The server sees the arguments as the command text carries them: whole numbers.
    int iPower = static_cast<int>(soc.dPower);
    AngDeg ang = static_cast<int>(soc.dAngle);
    // The kick angle is relative to the body, so it is turned into a global direction.
    AngDeg angKick = VecPosition::normalizeAngle(getAgentGlobalBodyAngle() + ang);
    double dRate = getActualKickPowerRate();
    Log.log(600, "ang: %f kick_rate %f", angKick, dRate);
    Log.log(600, "update for kick: %f %f", static_cast<double>(iPower), ang);
    // The velocity change is the actual kick power rate times the power, added to the ball's
    // current velocity.
    velBall += VecPosition::getVecPositionFromPolar(dRate * iPower, angKick);
    if (velBall.getMagnitude() > SS->getBallSpeedMax()) velBall.setMagnitude(SS->getBallSpeedMax());
  }
  // The ball moves by the capped velocity and only then decays, in the same order as the player
  // model.
  posBall += velBall;
  velBall *= SS->getBallDecay();
  if (pos != nullptr) *pos = posBall;
  if (vel != nullptr) *vel = velBall;
}

// ----------------------------------------------------------------------- several cycles ahead

VecPosition WorldModel::predictPosAfterNrCycles(ObjectT o, double dCycles, int iDashPower,
                                                VecPosition *posIn, VecPosition *velIn,
                                                bool bUpdate) {
  // Caller-given position and velocity replace the world model's, so chains of predictions can be
  // run on hypothetical states.
  VecPosition pos = posIn != nullptr ? *posIn : getGlobalPosition(o);
  VecPosition vel = velIn != nullptr ? *velIn : getGlobalVelocity(o);

  // For the ball, the travelled distance is summed in closed form along the current direction, so
  // fractional cycle counts are used in full. Its speed shrinks by decay^dCycles: speed 2, decay
  // 0.94 and 3 cycles give about 1.66.
  if (SoccerTypes::isBall(o)) {
    double dDist = Geometry::getSumGeomSeries(vel.getMagnitude(), SS->getBallDecay(), dCycles);
    pos += VecPosition::getVecPositionFromPolar(dDist, vel.getDirection());
    vel *= std::pow(SS->getBallDecay(), dCycles);
  } else if (SoccerTypes::isKnownPlayer(o)) {
    // Players dash along angle 0 unless the agent, or a player whose body angle is from this cycle
    // or the previous one. With now 100, angle times 99 and 100 qualify and 98 does not.
    AngDeg angDir = 0;
    Stamina sta = freshStamina();
    if (o == getAgentObjectType()) {
      angDir = getAgentGlobalBodyAngle();
      sta = getAgentStamina();
    } else if (getTimeGlobalAngles(o).getTime() > getCurrentTime().getTime() - 2) {
      angDir = getGlobalBodyAngle(o);
    }
    // Players step only whole cycles, so 2.7 cycles runs 2 dashes. Objects that are neither the
    // ball nor a known player come back unchanged.
    for (int i = 0; i < static_cast<int>(dCycles); i++)
      predictStateAfterDash(iDashPower, &pos, &vel, &sta, angDir, o);
  }

  // Writes back only when asked and only into the inputs that were given.
  if (bUpdate) {
    if (posIn != nullptr) *posIn = pos;
    if (velIn != nullptr) *velIn = vel;
  }
  return pos;
}

VecPosition WorldModel::predictAgentPos(int iCycles, int iDashPower) {
  return predictPosAfterNrCycles(getAgentObjectType(), iCycles, iDashPower, nullptr, nullptr,
                                 false);
}

// Where the agent coasts to without further dashes: its current speed summed as an infinite series
// under player decay, along its current direction.
VecPosition WorldModel::predictFinalAgentPos(VecPosition *pos, VecPosition *vel) {
  VecPosition p = pos != nullptr ? *pos : getAgentGlobalPosition();
  VecPosition v = vel != nullptr ? *vel : getAgentGlobalVelocity();
  double dDist = Geometry::getSumInfGeomSeries(v.getMagnitude(), SS->getPlayerDecay());
  return p + VecPosition::getVecPositionFromPolar(dDist, v.getDirection());
}

// ------------------------------------------------------------------------ cycles to get there

int WorldModel::predictNrCyclesForDistance(ObjectT o, double dDist, double dSpeed) {
  // A target already within kick distance needs no cycles.
  double dMaxKick = getMaximalKickDist(o);
  if (dDist <= dMaxKick) return 0;

  double dDecay = getPlayerDecay(o);
  double dSpeedPrev = -1;
  double dSpeedTop = 0;  // the speed of the last simulated step
  int iCycles = 0;
  // Simulates full-power dashes in a straight line until the speed before each dash settles (a
  // change of at most 0.0001) and is at least 0.3, for at most 40 steps. The start speed may be
  // negative for a player drifting backwards.
  while ((std::fabs(dSpeed - dSpeedPrev) > 0.0001 || dSpeed < 0.3) && iCycles < 40) {
    double dStart = dSpeed;
    // Effort is taken as 1: each dash adds maximal power times the dash power rate, capped at the
    // maximal speed.
    dSpeed = std::min(SS->getPlayerSpeedMax(), dSpeed + SS->getMaxPower() * getDashPowerRate(o));
    dSpeedTop = dSpeed;
    // Distance is covered with the speed after acceleration and before decay. For example, with an
    // increment of 0.6 and decay 0.4 from rest, step one covers 0.6 and step two covers 0.24 + 0.6
    // = 0.84.
    dDist = std::max(0.0, dDist - dSpeed);
    iCycles++;
    if (dDist <= dMaxKick) return iCycles;
    // Comparing successive pre-dash speeds detects the steady state that the loop condition waits
    // for.
    dSpeedPrev = dStart;
    dSpeed *= dDecay;
  }
  // A player that does not move (its type is not known yet) never arrives.
  if (dSpeedTop < 1e-6) return 100;
  // The remaining distance is run at the last simulated speed. For example, 10 left, kick distance
  // 1 and top speed 1.0 give ceil(9/1) = 9 more cycles.
  iCycles += static_cast<int>(std::ceil((dDist - dMaxKick) / dSpeedTop));
  return std::max(0, iCycles);
}

// Starts from a state chosen by who the object is and how old its information is. A turning phase
// then follows predictCommandToMoveToPos until it gives a dash. The run is simulated command by
// command for the agent and in closed form for everyone else.
int WorldModel::predictNrCyclesToPoint(ObjectT o, VecPosition posTo) {
  // The direction to the point is taken from the last seen position, even for the agent, whose
  // position is replaced by its current one below.
  VecPosition posGlobal = getGlobalPositionLastSee(o);
  AngDeg angDes = (posTo - posGlobal).getDirection();
  double dMaxKick = getMaximalKickDist(o);
  // The object's name is only written out for the log: the prediction runs thousands of times
  // a cycle.
  if (Log.isInLogLevel(460)) {
    char strObj[32];
    Log.log(460, "predict steps for %s with dist %f (time %d) and body %f (%d)",
            SoccerTypes::getObjectStr(strObj, sizeof(strObj), o, getTeamName()),
            posGlobal.getDistanceTo(posTo), getTimeGlobalPositionLastSee(o).getTime(),
            getGlobalBodyAngleLastSee(o), getTimeChangeInformation(o).getTime());
  }
  if (posTo.getDistanceTo(posGlobal) < dMaxKick) {
    Log.log(460, "already close: 0");
    return 0;
  }

  int iNow = getCurrentTime().getTime();
  AngDeg angBody;
  VecPosition vel, pos;
  int iCycles;
  if (o == getAgentObjectType()) {
    angBody = getAgentGlobalBodyAngle();
    vel = getAgentGlobalVelocity();
    pos = getAgentGlobalPosition();
    iCycles = 0;
  } else if (iNow - getTimeChangeInformation(o).getTime() > 3) {
    // Too old to trust its motion: assume it already faces the point and walks towards it.
    angBody = angDes;
    vel = VecPosition::getVecPositionFromPolar(0.3, angDes);
    pos = posGlobal;
    iCycles = SoccerTypes::isOpponent(o) ? -2 : 0;
  } else {
    angBody = getGlobalBodyAngleLastSee(o);
    vel = getGlobalVelocityLastSee(o);
    pos = posGlobal;
    // The cycles since the information was current count as already spent: information from cycle
    // 97 with now 100 starts at -3.
    iCycles = getTimeChangeInformation(o).getTime() - iNow;
    // A newer seen position shortens that back-dating. With a position seen at 99, max(-3, -1)
    // gives -1.
    if (getTimeGlobalPositionLastSee(o) > getTimeChangeInformation(o)) {
      Log.log(460, "update cycles to global pos. time: %d", iCycles);
      iCycles = std::max(iCycles, getTimeGlobalPositionLastSee(o).getTime() - iNow);
    }
  }
  Log.log(460, "rel. time angle info (des %f,now %f,speed %f): %d (%d-%d)", angDes, angBody,
          vel.getMagnitude(), iCycles, getTimeChangeInformation(o).getTime(), iNow);

  // The neck only serves as an output slot for the simulation, so it starts aligned with the body.
  AngDeg angNeck = angBody;
  SoccerCommand soc = predictCommandToMoveToPos(o, posTo, 1, 2.5, false, &pos, &vel, &angBody);
  // Turning continues while the suggested command is a turn, or a backward dash with the body
  // still more than 20 degrees off angDes. angDes stays fixed from the starting position.
  for (int iTurns = 0;
       iTurns < MAX_TURN_STEPS &&
       (soc.commandType == CMD_TURN ||
        (soc.commandType == CMD_DASH && soc.dPower < 0 &&
         std::fabs(VecPosition::normalizeAngle(angDes - angBody)) > 20));
       iTurns++) {
    iCycles++;
    // Without stamina, each simulated step uses the player's maximal effort.
    predictStateAfterCommand(soc, &pos, &vel, &angBody, &angNeck, o, nullptr);
    if (pos.getDistanceTo(posTo) < dMaxKick) {
      Log.log(460, "reached point during turning, vel %f: %d", vel.getMagnitude(), iCycles);
      return iCycles;
    }
    // The next command is chosen from the simulated state, so each turn reacts to the drift of the
    // previous one.
    soc = predictCommandToMoveToPos(o, posTo, 1, 2.5, false, &pos, &vel, &angBody);
  }

  Log.log(460, "cycles after turning: %d (ang %f, %f) vel %f", iCycles, angBody, angDes,
          vel.getMagnitude());
  if (o == getAgentObjectType()) {
    // The agent's run is simulated command by command, so turns can still occur. It stops within
    // kick distance or after MAX_RUN_STEPS.
    for (int i = 0; i < MAX_RUN_STEPS && pos.getDistanceTo(posTo) > dMaxKick; i++) {
      soc = predictCommandToMoveToPos(o, posTo, 1, 2.5, false, &pos, &vel, &angBody);
      predictStateAfterCommand(soc, &pos, &vel, &angBody, &angNeck, o, nullptr);
      iCycles++;
    }
  } else {
    // The start speed is the velocity's component along the body: its x after rotating by
    // -angBody. A backward drift gives a negative value.
    VecPosition velBody = vel;
    iCycles += predictNrCyclesForDistance(o, pos.getDistanceTo(posTo),
                                          velBody.rotate(-angBody).getX());
  }
  Log.log(460, "total cycles: %d", iCycles);
  return iCycles;
}

int WorldModel::predictNrCyclesToObject(ObjectT objFrom, ObjectT objTo) {
  // Illegal objects, or ones more than 40 apart, give 101 without any simulation.
  if (objFrom == OBJECT_ILLEGAL || objTo == OBJECT_ILLEGAL ||
      getGlobalPosition(objFrom).getDistanceTo(getGlobalPosition(objTo)) > 40)
    return 101;

  // For the agent and the ball, the interception sweep stores the absolute cycle of the
  // interception as a feature. Info 105 with now 102 gives 3, clamped at 0 once the cycle has
  // passed.
  if (objFrom == getAgentObjectType() && objTo == OBJECT_BALL) {
    if (!isFeatureRelevant(FEATURE_INTERCEPT_CYCLES_ME)) {
      Log.log(460, "create intercept features");
      createInterceptFeatures();
      Log.log(460, "call predict again");
    }
    // Asked once only: when the sweep could not store the feature, follow the ball below.
    if (isFeatureRelevant(FEATURE_INTERCEPT_CYCLES_ME))
      return std::max(0, static_cast<int>(getFeature(FEATURE_INTERCEPT_CYCLES_ME).getInfo()) -
                             getCurrentTime().getTime());
  } else if (objTo == OBJECT_BALL && getBallSpeed() < 0.01) {
    return predictNrCyclesToPoint(objFrom, getBallPos());
  }

  // 100 stays the answer when no checked cycle passes the straight-line test below.
  int iResult = 100;
  double dSpeedMax = SS->getPlayerSpeedMax();
  VecPosition posPrev(UnknownDoubleValue, UnknownDoubleValue);
  for (int iCycles = 1; iCycles <= PS->getPlayerWhenToIntercept(); iCycles++) {
    // A player target is assumed to dash at power 100 each cycle; the ball ignores the power.
    VecPosition posTo = predictPosAfterNrCycles(objTo, iCycles, 100, nullptr, nullptr, false);
    // Once the target no longer moves, later cycles would test the same point again.
    if (posTo.getDistanceTo(posPrev) < 0.0001) break;
    posPrev = posTo;
    double dDist = getGlobalPosition(objFrom).getDistanceTo(posTo);
    // Only points the player could reach in a straight line at maximal speed within iCycles+1 are
    // fully predicted. For example, 3 m at speed 1.05 takes 2.86 cycles, which passes for iCycles
    // 2.
    if (dSpeedMax > 0 && dDist / dSpeedMax < iCycles + 1) {
      Log.log(460, "predictNrCyclesToPoint after %d cycles", iCycles);
      iResult = predictNrCyclesToPoint(objFrom, posTo);
    }
    // The search stops at the first point reached before the target gets there. Otherwise the last
    // computed count, or 100, is returned.
    if (iResult < iCycles) break;
  }
  return iResult;
}

// ----------------------------------------------------------------- one command towards a point

SoccerCommand WorldModel::predictCommandTurnTowards(ObjectT obj, VecPosition posTo, int iCycles,
                                                    double dDistBack, bool bMoveBack,
                                                    VecPosition *posIn, VecPosition *velIn,
                                                    AngDeg *angBodyIn) {
  // Returns the first turn of up to five simulated turns that bring the body line close enough to
  // posTo. It returns an illegal command when no turn is wanted, which tells the caller to dash.
  VecPosition pos = posIn != nullptr ? *posIn : getGlobalPosition(obj);
  VecPosition vel = velIn != nullptr ? *velIn : getGlobalVelocity(obj);
  AngDeg angBody = angBodyIn != nullptr ? *angBodyIn : getGlobalBodyAngle(obj);
  // The neck always comes from the world model, even when the other inputs are given.
  AngDeg angNeck = getGlobalNeckAngle(obj);
  Stamina sta = freshStamina();
  double dMaxKick = getMaximalKickDist(obj);

  VecPosition posPred = pos, velPred = vel;
  AngDeg angBodyPred = angBody;
  // The heading is judged where the player will be after drifting up to four cycles without
  // dashing; the body angle is unchanged by the drift.
  predictPosAfterNrCycles(obj, std::min(iCycles, 4), 0, &posPred, &velPred, true);

  Line line = Line::makeLineFromPositionAndAngle(posPred, angBodyPred);
  // dDist is the sideways distance from the line along the body to the target.
  double dDist = line.getDistanceWithPoint(posTo);
  AngDeg ang = VecPosition::normalizeAngle((posTo - posPred).getDirection() - angBodyPred);

  double dDistTo = pos.getDistanceTo(posTo);
  // Farther targets tolerate a wider miss. With a kick distance of 1.0, a target 15 m away accepts
  // a miss of 2.0 m, one 5 m away only 0.9 m.
  double dRatioTurn = dDistTo > 20 ? 3.0 : dDistTo > 10 ? 2.0 : 0.9;
  // angTmp is fixed from the first heading, so the when-to-turn test below can only end the loop
  // before the first turn.
  AngDeg angTmp = VecPosition::normalizeAngle(bMoveBack ? ang + 180 : ang);

  SoccerCommand socFirst(CMD_ILLEGAL);
  int iTurns = 0;
  while (true) {
    bool bOnOurSide = bMoveBack ? std::fabs(ang) >= 90 : std::fabs(ang) <= 90;
    // A body line close enough to the point only counts when the point is near (under dDistBack)
    // or on the side being moved towards. Without the side test, a point behind the player would
    // count as faced.
    if (dDist <= dMaxKick * dRatioTurn &&
        (posPred.getDistanceTo(posTo) < dDistBack || bOnOurSide))
      break;
    if (iTurns == 5) break;
    if (std::fabs(angTmp) <= PS->getPlayerWhenToTurnAngle()) break;

    AngDeg angTurn = (posTo - posPred).getDirection() + (bMoveBack ? 180 : 0);
    angTurn = VecPosition::normalizeAngle(angTurn - angBodyPred);
    // Converts the wanted turn into the argument to send at the current speed, since a faster
    // player turns less for the same argument.
    double dArg = getAngleForTurn(angTurn, velPred.getMagnitude(), obj);
    Log.log(468, "angTo %f, dDist %f, ang %f %d angBody %f soc %f vel %f %f", ang, dDist, angTurn,
            static_cast<int>(obj), angBodyPred, dArg, velPred.getMagnitude(),
            getInertiaMoment(obj));
    // Only the first turn is returned; the later ones just decide whether turning is needed.
    if (iTurns == 0) socFirst = SoccerCommand(CMD_TURN, dArg);
    predictStateAfterTurn(dArg, &posPred, &velPred, &angBodyPred, &angNeck, obj, &sta);
    line = Line::makeLineFromPositionAndAngle(posPred, angBodyPred);
    dDist = line.getDistanceWithPoint(posTo);
    ang = VecPosition::normalizeAngle((posTo - posPred).getDirection() - angBodyPred);
    iTurns++;
  }

  // When several turns are needed for a point that is close after those turns, a single turn
  // putting the back to it, simulated from the start, is tried.
  if (iTurns > 1 && iCycles < 4 && posPred.getDistanceTo(posTo) < dDistBack && !bMoveBack) {
    // Several turns for a close point: one turn putting the back to it may be enough.
    VecPosition posBack = pos, velBack = vel;
    AngDeg angBodyBack = angBody, angNeckBack = getGlobalNeckAngle(obj);
    AngDeg angTurn =
        VecPosition::normalizeAngle((posTo - pos).getDirection() + 180 - angBody);
    double dArg = getAngleForTurn(angTurn, vel.getMagnitude(), obj);
    predictStateAfterTurn(dArg, &posBack, &velBack, &angBodyBack, &angNeckBack, obj, nullptr);
    Line lineBack = Line::makeLineFromPositionAndAngle(posBack, angBodyBack);
    // The back is accepted only if the line through the back passes within 0.9 of the kick
    // distance of the point.
    if (lineBack.getDistanceWithPoint(posTo) < 0.9 * dMaxKick) {
      Log.log(463, "turn around and intercept with back");
      return SoccerCommand(CMD_TURN, dArg);
    }
  }
  return socFirst;
}

SoccerCommand WorldModel::predictCommandToMoveToPos(ObjectT obj, VecPosition posTo, int iCycles,
                                                    double dDistBack, bool bMoveBack,
                                                    VecPosition *posIn, VecPosition *velIn,
                                                    AngDeg *angBodyIn) {
  // Turning has priority; a dash is computed only when no turn is wanted.
  SoccerCommand soc = predictCommandTurnTowards(obj, posTo, iCycles, dDistBack, bMoveBack, posIn,
                                                velIn, angBodyIn);
  if (!soc.isIllegal()) return soc;
  VecPosition pos = posIn != nullptr ? *posIn : getGlobalPosition(obj);
  VecPosition vel = velIn != nullptr ? *velIn : getGlobalVelocity(obj);
  AngDeg angBody = angBodyIn != nullptr ? *angBodyIn : getGlobalBodyAngle(obj);
  double dPower = getPowerForDash(posTo - pos, angBody, vel, getAgentEffort(), iCycles);
  return SoccerCommand(CMD_DASH, dPower);
}

bool WorldModel::isCollisionAfterCommand(SoccerCommand soc) {
  VecPosition posAgent, velAgent;
  AngDeg angBody, angNeck;
  // The placeholder stamina is overwritten with the agent's own stamina in
  // predictAgentStateAfterCommand.
  Stamina sta = freshStamina();
  predictAgentStateAfterCommand(soc, &posAgent, &velAgent, &angBody, &angNeck, &sta);
  // The state after the move carries the decay; the speed during the move is the one before it.
  if (getPlayerDecay(getAgentObjectType()) > 0) velAgent /= getPlayerDecay(getAgentObjectType());

  VecPosition posBall;
  // After a kick the ball's next position includes the kick; otherwise the ball just drifts one
  // cycle.
  if (soc.commandType == CMD_KICK)
    predictBallInfoAfterCommand(soc, &posBall, nullptr);
  else
    posBall = predictPosAfterNrCycles(OBJECT_BALL, 1, 0, nullptr, nullptr, false);

  // dDist is the gap between the surfaces of player and ball.
  double dDist = posAgent.getDistanceTo(posBall) - SS->getPlayerSize() - SS->getBallSize();
  Log.log(510, "check collision dist %f, noise_ball %f noise_me %f", dDist,
          getBallSpeed() * SS->getBallRand(), velAgent.getMagnitude() * SS->getPlayerRand());
  // A collision is expected when the ball's noise range exceeds that gap. For example, a rand of
  // 0.05 at speed 1.5 gives 0.075, which is more than a 0.05 gap.
  return SS->getBallRand() * getBallSpeed() > dDist;
}

// -------------------------------------------------------------------------- ball interception

SoccerCommand WorldModel::predictCommandToInterceptBall(ObjectT obj, SoccerCommand socClose,
                                                        int *iCycles, VecPosition *posIntercept,
                                                        VecPosition *posIn, VecPosition *velIn,
                                                        AngDeg *angBodyIn) {
  // Per agent thread, as the agents of one test process share the function's statics.
  static thread_local Time timeLastIntercepted(-1, 0);
  // The point chosen by the previous call, used to prefer a stable target. It is forgotten when
  // more than two cycles pass between calls (last call 100, now 103).
  static thread_local VecPosition posOldIntercept(0, 0);

  bool bAgent = obj == getAgentObjectType();
  // The cached answer was computed for the agent; another player is always computed afresh.
  if (bAgent && isFeatureRelevant(FEATURE_INTERCEPTION_POINT_BALL)) {
    // The cache holds an absolute cycle, so the remaining cycles shrink as time passes. The point
    // is recomputed from the ball's current state.
    int iCached = std::max(0, static_cast<int>(getFeature(FEATURE_INTERCEPTION_POINT_BALL)
                                                   .getInfo()) -
                                  getCurrentTime().getTime());
    if (iCycles != nullptr) *iCycles = iCached;
    if (posIntercept != nullptr)
      *posIntercept = predictPosAfterNrCycles(OBJECT_BALL, iCached, 0, nullptr, nullptr, false);
    Log.log(463, "intercept, use old info, feature %d: %d",
            static_cast<int>(FEATURE_INTERCEPTION_POINT_BALL), iCached);
    return interceptFeatureCommand();
  }

  if (getCurrentTime() - timeLastIntercepted > 2)
    posOldIntercept = VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  timeLastIntercepted = getCurrentTime();
  Log.log(468, "old interception point: (%f,%f)", posOldIntercept.getX(),
          posOldIntercept.getY());

  const VecPosition posStart = posIn != nullptr ? *posIn : getGlobalPosition(obj);
  const VecPosition velStart = velIn != nullptr ? *velIn : getGlobalVelocity(obj);
  const AngDeg angBodyStart = angBodyIn != nullptr ? *angBodyIn : getGlobalBodyAngle(obj);
  const AngDeg angNeckStart = getGlobalNeckAngle(obj);
  const double dMaxDist = getMaximalKickDist(obj);
  const double dSpeedMax = getPlayerSpeedMax(obj);

  // iFirstBall also bounds the sweep: once a first reachable cycle k is found, at most cycles up
  // to k+20 are tried. UnknownIntValue in iOldIntercept means no old point matched.
  int iFirstBall = 100, iMinCyclesBall = 100, iOldIntercept = UnknownIntValue;
  bool bReached = false;
  // Starting at 10, the first reachable candidate that does not match the old point always passes
  // the safer test, so it becomes the safer baseline.
  double dMinOldIntercept = 100, dDistanceOfIntercept = 10.0;
  // At cycle 0 the field test checks this origin and the ball's own velocity is used. Afterwards,
  // velocity is the displacement between consecutive predicted positions.
  VecPosition posBallPrev(0, 0);
  for (int iCyclesBall = 0;
       iCyclesBall <= PS->getPlayerWhenToIntercept() && iCyclesBall <= iFirstBall + 20;
       iCyclesBall++) {
    // The sweep stops once the previous cycle's ball was more than 1.0 outside the field.
    if (!isInField(posBallPrev, 1.0)) break;
    VecPosition pos = posStart, vel = velStart;
    AngDeg angBody = angBodyStart, angNeck = angNeckStart;

    VecPosition posBall =
        predictPosAfterNrCycles(OBJECT_BALL, iCyclesBall, 0, nullptr, nullptr, false);
    VecPosition velBall = iCyclesBall == 0 ? getGlobalVelocity(OBJECT_BALL) : posBall - posBallPrev;
    posBallPrev = posBall;

    VecPosition posDrift = posStart, velDrift = velStart;
    VecPosition posPred =
        predictPosAfterNrCycles(obj, std::min(iCyclesBall, 4), 0, &posDrift, &velDrift, false);
    // A straight-line lower bound on the time to the ball; a player that cannot move gets 1e10 and
    // skips every cycle.
    double dTimeToBall = dSpeedMax > 0 ? posPred.getDistanceTo(posBall) / dSpeedMax : 1e10;
    // The bound allows iCyclesBall plus the kick distance, measured in the same units as the code
    // uses.
    if (dTimeToBall > iCyclesBall + dMaxDist || !isInField(posBall, 1.0)) continue;
    // Once a point is reached, a later one changes the choice only as the old interception point
    // or as a safer one (the two tests below, less the distance, which needs the run simulated):
    // a candidate that can be neither is not simulated, which leaves the choice as it was.
    if (bReached) {
      const bool bMayBeOld =
          posBall.getDistanceTo(posOldIntercept) < std::min(1.0, dMinOldIntercept) &&
          velBall.getMagnitude() > 0.6;
      const bool bMayBeSafer =
          dDistanceOfIntercept > 0.5 * dMaxDist &&
          (iCyclesBall <= iMinCyclesBall + 3 || iCyclesBall <= iOldIntercept + 3) &&
          std::fabs(posBall.getY()) < 32 && std::fabs(posBall.getX()) < 50;
      if (!bMayBeOld && !bMayBeSafer) continue;
    }

    // The player is simulated command by command towards this cycle's ball position, with the
    // cycles left as the horizon of each command.
    for (int i = 0; i < iCyclesBall; i++) {
      SoccerCommand soc = predictCommandToMoveToPos(obj, posBall, iCyclesBall - i, 2.5, false,
                                                    &pos, &vel, &angBody);
      predictStateAfterCommand(soc, &pos, &vel, &angBody, &angNeck, obj, nullptr);
    }

    double dDist = pos.getDistanceTo(posBall);
    // Only ball positions within kick distance after the simulated run count as interceptions.
    if (dDist >= dMaxDist) {
      Log.log(463, "cannot intercept ball in %d cycles, dist %f, %f and %f", iCyclesBall, dDist,
              pos.getDistanceTo(posStart), posBall.getDistanceTo(posStart) - dMaxDist);
      continue;
    }
    Log.log(463, "can intercept ball in %d cycles, dist %f, old %f obj %d", iCyclesBall, dDist,
            posBall.getDistanceTo(posOldIntercept), static_cast<int>(obj));
    if (!bReached) {
      bReached = true;
      iFirstBall = iMinCyclesBall = iCyclesBall;
    }

    double dDistOld = posBall.getDistanceTo(posOldIntercept);
    // A candidate matches the old point when it is within min(1, best match so far) of it, well
    // inside kick range (0.7) and the ball is still moving faster than 0.6. continue skips the
    // safer test for it.
    if (dDistOld < std::min(1.0, dMinOldIntercept) && dDist < 0.7 * dMaxDist &&
        velBall.getMagnitude() > 0.6) {
      Log.log(463, "update old interception point %d", iCyclesBall);
      iOldIntercept = iCyclesBall;
      dDistanceOfIntercept = dDist;
      dMinOldIntercept = dDistOld;
      continue;
    }
    // Safer means closer than the current choice while that one is beyond half the kick distance,
    // within three cycles of the safer or old point, and inside |y| < 32, |x| < 50.
    if (dDist < dDistanceOfIntercept && dDistanceOfIntercept > 0.5 * dMaxDist &&
        (iCyclesBall <= iMinCyclesBall + 3 || iCyclesBall <= iOldIntercept + 3) &&
        std::fabs(posBall.getY()) < 32 && std::fabs(posBall.getX()) < 50) {
      iMinCyclesBall = iCyclesBall;
      dDistanceOfIntercept = dDist;
      Log.log(463, "safer interception at %d", iCyclesBall);
      // An old point at the previous cycle moves along to this safer one.
      if (iOldIntercept == iCyclesBall - 1) {
        Log.log(463, "old interception point -> safer");
        iOldIntercept = iCyclesBall;
      }
    }
  }
  Log.log(463, "first interception point:        %d cycles", iFirstBall);
  Log.log(463, "best interception point:         %d cycles", iMinCyclesBall);
  Log.log(463, "old interception point           %d cycles", iOldIntercept);

  int iChosen;
  // The old point wins unless it is more than two cycles before the safer one: old 5 with safer 8
  // picks the first point, old 6 keeps the old. With nothing reached, the first point stays 100.
  if (iOldIntercept == UnknownIntValue || iOldIntercept + 2 < iMinCyclesBall) {
    Log.log(463, "move to first intercept");
    iChosen = iFirstBall;
  } else {
    Log.log(463, "move to old interception point.");
    iChosen = iOldIntercept;
  }

  VecPosition posBall = predictPosAfterNrCycles(OBJECT_BALL, iChosen, 0, nullptr, nullptr, false);
  Log.log(463, "choose %d cycles", iChosen);
  if (iCycles != nullptr) *iCycles = iChosen;
  // Remembered, so the next call can prefer a point close to this one.
  posOldIntercept = posBall;
  if (posIntercept != nullptr) *posIntercept = posBall;
  VecPosition posDrift = posStart, velDrift = velStart;
  VecPosition posPred =
      predictPosAfterNrCycles(obj, std::min(iChosen, 4), 0, &posDrift, &velDrift, false);

  SoccerCommand soc(CMD_ILLEGAL);
  int iCacheCycles = iChosen;
  // Within three cycles, the caller's close-range command is used and cached for a single cycle
  // only.
  if (iChosen < 3 && !socClose.isIllegal()) {
    Log.log(463, "do close intercept");
    soc = socClose;
    iCacheCycles = 1;
  } else if (posPred.getDistanceTo(posBall) < 0.5) {
    Log.log(463, "intercept: do not move already close");
  } else {
    Log.log(463, "intercept: move to (%f,%f)", posBall.getX(), posBall.getY());
    Log.log(560, "intercept: move to (%f,%f) in %d cycles", posBall.getX(), posBall.getY(),
            iChosen);
    // At the agent's own dead balls other than goal kicks, dDistBack 0 rules out the turn that
    // puts the back to the point.
    double dDistBack = isDeadBallUs() && !isGoalKickUs() ? 0.0 : 2.5;
    VecPosition pos = posStart, vel = velStart;
    AngDeg angBody = angBodyStart;
    soc = predictCommandToMoveToPos(obj, posBall, iChosen, dDistBack, false, &pos, &vel,
                                    &angBody);
  }

  if (bAgent) {
    // The feature stores the absolute cycle of the last see message plus the cached cycles. Later
    // calls subtract the current time from it.
    setFeature(FEATURE_INTERCEPTION_POINT_BALL,
               Feature(getTimeLastSeeMessage(), getTimeLastSenseMessage(),
                       getTimeLastHearMessage(), OBJECT_ILLEGAL,
                       getTimeLastSeeMessage().getTime() + iCacheCycles));
    interceptFeatureCommand() = soc;
  }
  return soc;
}
