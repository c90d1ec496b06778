// The goalkeeper: catches, clears or intercepts near its goal and otherwise stands on the line
// from the ball to the goal's centre, on a rectangle in front of the goal that shrinks towards
// the goal as the ball nears it; after a catch and at our goal kicks
// it looks over its half and then plays the ball to a team-mate.
#include <algorithm>
#include <cmath>

#include "ActHandler.h"
#include "Formations.h"
#include "Logger.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "TacticsSettings.h"
#include "WorldModel.h"

namespace {

// The guarding rectangle in front of the own goal is tactics (the keeper_* rows): its front
// (keeper_guard_x), sides (keeper_guard_y) and deepest point on a side (keeper_deepest_x). Where
// it shrinks to with the ball near: off the goal line for a ball past the front (keeper_back_x),
// inside the posts (keeper_post_inside) and off the goal line (keeper_near_line_x), and on the
// goal's side of the ball (keeper_goal_side_of_ball). Over how much of the ball's way each
// shrinking runs: the front back as the ball goes on past it (keeper_front_ramp); sides and depth
// as the ball comes from outside the penalty area to its line (keeper_area_ramp); and, outside
// the area, over degrees of the ball's line to the goal beyond the one that meets the side at its
// deepest point (keeper_angle_ramp). Each must be slow enough that a ball a few centimetres away
// moves the point a few centimetres: a point that jumped would leave the keeper on his way
// between two points when the ball is played in. He may come to rest off the guard point by
// keeper_guard_tolerance, by keeper_guard_tolerance_behind when it lies behind him, as he cannot
// step back (the server ignores a dash of negative power) and turning to walk there turns his
// back on the ball.

// Half the goal's width: the posts.
const double Y_POST = 14.02 / 2;

// The own penalty area, as the referee judges a catch.
const double X_PENALTY_AREA = -36.0;
const double Y_PENALTY_AREA = 20.16;
// A catch of a ball outside the penalty area is a foul: the keeper catches only a ball
// keeper_catch_area_margin inside it, as his own position (and so the ball's) may be that much
// off. The catch rectangle is taken less keeper_catch_reach_margin at its far end and on each
// side, for the error in the ball's seen distance and direction: a catch that misses bans the
// next one for cycles.

// A change of the ball's velocity by more than this, plus what the server's blurring of the
// distance change (1 % of the distance in each view) and the ball's motion noise allow, is a
// touch by a player. The touch is the nearest player's within TOUCH_REACH (a tackle's reach and a
// little for the error in where players are believed); a team-mate counts as the nearest unless
// an opponent stood nearer by TEAMMATE_BIAS plus TEAMMATE_BIAS_PER_METRE of the keeper's distance
// (what the rounding of two seen distances may swap), since a catch taken for allowed that was a
// back pass costs an indirect free kick in the penalty area, a clearance taken for needed little.
const double TOUCH_SPEED_CHANGE = 0.2;
const double TOUCH_BLUR_PER_METRE = 0.02;
const double TOUCH_REACH = 2.5;
const double TEAMMATE_BIAS = 0.3;
const double TEAMMATE_BIAS_PER_METRE = 0.1;
// Beyond this many cycles without a view of the ball its old velocity predicts nothing, and a
// ball then seen moving was played. A touch is looked for along the ball's way traced back over
// the cycles unseen, up to MAX_CYCLES_TRACED_BACK.
const int MAX_CYCLES_UNSEEN = 5;
const int MAX_CYCLES_TRACED_BACK = 15;
const double BALL_SPEED_MAX_MARGIN = 1.15;

// A ball's way is followed for at most this many cycles, and no further once it is this slow:
// it rolls no more than a few centimetres on.
const int MAX_SHOT_CYCLES = 60;
const double SHOT_SPEED_MIN = 0.05;

// A team-mate this near the ball beyond the largest kick reach may have played it.
const double TEAMMATE_TOUCH_MARGIN = 0.3;

// A team-mate within kicking reach of the ball may have played it without the keeper seeing the
// touch: he sees the ball every second or third cycle, and a soft touch changes its velocity by
// less than the seen velocity's noise. The referee calls a catch after it a back pass (an
// indirect free kick in the area), so the keeper plays such a ball with his feet.
bool isCompanheiroNaBola(WorldModel *WM, const ServerSettings *SS, VecPosition posBall) {
  const double dReach = SS->getMaximalKickDist() + TEAMMATE_TOUCH_MARGIN;
  bool bNaBola = false;
  int iIndex;
  for (ObjectT o = WM->iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES); o != OBJECT_ILLEGAL;
       o = WM->iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES)) {
    if (o == WM->getAgentObjectType()) continue;
    if (WM->getGlobalPosition(o).getDistanceTo(posBall) <= dReach) {
      bNaBola = true;
      break;
    }
  }
  WM->iterateObjectDone(iIndex);
  return bNaBola;
}

bool isInsideOwnPenaltyArea(VecPosition pos, double dMargin) {
  return pos.getX() < X_PENALTY_AREA - dMargin &&
         std::fabs(pos.getY()) < Y_PENALTY_AREA - dMargin;
}

// Whether a catch command now would take the ball: the server turns the catch to the ball's
// direction, but no further than 90 degrees from the body, and the ball must lie in the
// rectangle of catchable_area_l by catchable_area_w along that direction.
bool isBallInCatchRectangle(const WorldModel *WM, const ServerSettings *SS, double dMargin) {
  const double dDist = WM->getRelativeDistance(OBJECT_BALL);
  const AngDeg angBeyond = std::max(0.0, std::fabs(WM->getRelativeAngle(OBJECT_BALL, true)) - 90.0);
  return dDist * std::cos(Deg2Rad(angBeyond)) <= SS->getCatchableAreaL() - dMargin &&
         dDist * std::sin(Deg2Rad(angBeyond)) <= SS->getCatchableAreaW() / 2 - dMargin;
}

// Who played the ball last, as far as the goalkeeper can tell. The referee calls his catch a back
// pass when his own team played the ball last with no opponent touch since, him too when he
// played it after a team-mate or after a restart of ours. Updated once a cycle from the ball's
// velocity as each visual message gives it (not the estimate, which the update damps near
// opponents): a velocity the last one cannot explain was a touch, by the player nearest to the
// way the ball has come since.
class UltimoToque {
 public:
  // True when a catch now would be a back pass.
  bool atualizar(WorldModel *WM, const ServerSettings *SS) {
    const PlayModeT pm = WM->getPlayMode();
    if (pm != PM_PLAY_ON) {
      // A restart: its taker plays the ball first. Nothing seen before it predicts the ball after.
      if (WM->isDeadBallUs(pm))
        m_bPasseAtras = true;
      else if (WM->isDeadBallThem(pm))
        m_bPasseAtras = false;
      m_timeBola = Time(-1, 0);
      m_bChutouDesdeToque = false;
      return m_bPasseAtras;
    }
    const Time timeSee = WM->getTimeLastSeeMessage();
    // Only a visual message of this cycle with the ball's change information gives its velocity.
    if (timeSee != WM->getCurrentTime() || WM->getTimeLastSeen(OBJECT_BALL) != timeSee ||
        WM->getTimeChangeInformation(OBJECT_BALL) != timeSee)
      return m_bPasseAtras;
    const VecPosition posBola = WM->getGlobalPositionLastSee(OBJECT_BALL);
    const VecPosition velBola = WM->calculateVelocityDynamicObject(OBJECT_BALL);
    // The agent's own kick changes nothing: after an opponent's touch his catch is allowed, after
    // a team-mate's or our restart it is not.
    const int iCycles = std::max(1, timeSee - m_timeBola);
    const double dDecay = SS->getBallDecay();
    const double dDist = std::max(m_dDistBola, WM->getRelativeDistance(OBJECT_BALL));
    bool bTocou = false;
    if (m_timeBola.getTime() >= 0 && !m_bMeuChute && iCycles <= MAX_CYCLES_UNSEEN) {
      const VecPosition velPrevista = m_velBola * std::pow(dDecay, iCycles);
      const double dLimite = TOUCH_SPEED_CHANGE + TOUCH_BLUR_PER_METRE * dDist +
                             2 * SS->getBallRand() * m_velBola.getMagnitude() * iCycles;
      bTocou = (velBola - velPrevista).getMagnitude() > dLimite;
    } else if (m_timeBola.getTime() >= 0 && !m_bMeuChute) {
      // Out of sight too long (the keeper looked away, say): moving now, it was played.
      bTocou = velBola.getMagnitude() > TOUCH_SPEED_CHANGE;
    }
    // The referee judges the last touch, and its player stood where the ball's present motion
    // began: trace that back from here over the cycles unseen. Followed on from the last sighting
    // instead, it would miss a second touch in between (a team-mate's clearance of an opponent's
    // kick, say).
    if (bTocou)
      tocou(WM, posBola, velBola * (-1 / dDecay), std::min(iCycles, MAX_CYCLES_TRACED_BACK) + 1,
            1 / dDecay, SS->getBallSpeedMax(), dDist);
    m_timeBola = timeSee;
    m_posBola = posBola;
    m_velBola = velBola;
    m_dDistBola = WM->getRelativeDistance(OBJECT_BALL);
    m_bMeuChute = false;
    return m_bPasseAtras;
  }
  // Called in every cycle whose body-sense message tells that the agent's kick was carried out.
  // His second kick with no other player's touch between makes a catch a back pass: the
  // referee lets him catch after his own kick only when the kick before his was an opponent's.
  void chutei() {
    if (m_bChutouDesdeToque) m_bPasseAtras = true;
    m_bChutouDesdeToque = true;
    m_bMeuChute = true;
  }

 private:
  // The ball was touched somewhere on its way: iCycles positions from posCaminho, moving by
  // velCaminho, which changes by dFator each cycle and is never faster than dVelMax, about dDist
  // metres from the keeper.
  void tocou(WorldModel *WM, VecPosition posCaminho, VecPosition velCaminho, int iCycles,
             double dFator, double dVelMax, double dDist) {
    double dCompanheiro = TOUCH_REACH, dOponente = TOUCH_REACH;
    int iIndex;
    for (ObjectT o = WM->iterateObjectStart(iIndex, OBJECT_SET_PLAYERS); o != OBJECT_ILLEGAL;
         o = WM->iterateObjectNext(iIndex, OBJECT_SET_PLAYERS)) {
      // A touch of the agent's own that is no kick is a collision: it tells nothing.
      if (o == WM->getAgentObjectType()) continue;
      const VecPosition posJogador = WM->getGlobalPosition(o);
      double dMin = 1000;
      VecPosition pos = posCaminho, vel = velCaminho;
      for (int i = 0; i < iCycles; i++) {
        dMin = std::min(dMin, posJogador.getDistanceTo(pos));
        // Traced back, no ball was ever faster than the server allows, give or take the noise of
        // its motion and of the velocity seen.
        if (vel.getMagnitude() > dVelMax * BALL_SPEED_MAX_MARGIN) break;
        pos += vel;
        vel *= dFator;
      }
      double &d = SoccerTypes::isTeammate(o) ? dCompanheiro : dOponente;
      d = std::min(d, dMin);
    }
    WM->iterateObjectDone(iIndex);
    if (dCompanheiro < TOUCH_REACH &&
        dCompanheiro <= dOponente + TEAMMATE_BIAS + TEAMMATE_BIAS_PER_METRE * dDist)
      m_bPasseAtras = true;
    else if (dOponente < TOUCH_REACH)
      m_bPasseAtras = false;
    if (std::min(dCompanheiro, dOponente) < TOUCH_REACH) m_bChutouDesdeToque = false;
    Log.log(650, "keeper: ball touched, team-mate at %f, opponent at %f: %s", dCompanheiro,
            dOponente, m_bPasseAtras ? "no catch" : "catch allowed");
  }

  bool m_bPasseAtras = false;
  bool m_bMeuChute = false;
  bool m_bChutouDesdeToque = false;  // he kicked the ball, and no other player has touched it since
  Time m_timeBola{-1, 0};
  VecPosition m_posBola, m_velBola;
  double m_dDistBola = 0;
};

}  // namespace

namespace {

double clamp01(double d) { return std::max(0.0, std::min(1.0, d)); }

// How far the guarding rectangle has shrunk towards the goal for a ball at posBola, 0 (not at
// all) to 1: the more of the two, by the ball's nearness to the penalty area and by the
// steepness of its line to the goal.
double encolhimento(VecPosition posBola, const TacticsSettings &ts) {
  const double dInside = std::min(X_PENALTY_AREA - posBola.getX(),
                                  Y_PENALTY_AREA - std::fabs(posBola.getY()));
  const double dArea = clamp01((dInside + ts.keeper_area_ramp()) / ts.keeper_area_ramp());
  const AngDeg angSteep = atan2Deg(ts.keeper_guard_y(), ts.keeper_deepest_x() + 52.5);
  const AngDeg angBola = atan2Deg(std::fabs(posBola.getY()), posBola.getX() + 52.5);
  return std::max(dArea, clamp01((angBola - angSteep) / ts.keeper_angle_ramp()));
}

}  // namespace

bool Player::isBolaAtrasDaLinhaDeGuarda(VecPosition posBola, const TacticsSettings &ts) {
  const double X_FRONT = ts.keeper_guard_x(), Y_SIDE = ts.keeper_guard_y();
  const VecPosition dif = posBola - VecPosition(-52.5, 0);
  if (dif.getX() <= 0) return true;
  double t = (X_FRONT + 52.5) / dif.getX();
  if (std::fabs(t * dif.getY()) > Y_SIDE) t = Y_SIDE / std::fabs(dif.getY());
  return t > 1 || -52.5 + t * dif.getX() < ts.keeper_deepest_x();
}

VecPosition Player::pontoDeGuarda(VecPosition posBola, const TacticsSettings &ts) {
  const double X_FRONT = ts.keeper_guard_x(), Y_SIDE = ts.keeper_guard_y();
  const double X_DEEPEST = ts.keeper_deepest_x(), X_BACK = ts.keeper_back_x();
  const double X_NEAR_LINE = ts.keeper_near_line_x();
  const double Y_POST_INSIDE = Y_POST - ts.keeper_post_inside();
  const VecPosition posGoal(-52.5, 0);
  const VecPosition dif = posBola - posGoal;
  const double dx = dif.getX(), dy = dif.getY();
  const double w = encolhimento(posBola, ts);
  const double dYSide = Y_SIDE + w * (Y_POST_INSIDE - Y_SIDE);
  const double dXDeepest = X_DEEPEST + w * (X_NEAR_LINE - X_DEEPEST);
  // A ball past the front takes the front back with it, faster than it goes, to X_BACK.
  const double dPast = std::max(0.0, X_FRONT - posBola.getX());
  const double dXFront =
      std::max(X_BACK, X_FRONT - dPast * (X_FRONT - X_BACK) / ts.keeper_front_ramp());
  if (dx <= 0) {
    // A ball on the goal line or behind it: the line to the centre meets nothing in front of it.
    return VecPosition(dXDeepest, std::max(-dYSide, std::min(dYSide, dy)));
  }
  // Where the line from the goal's centre to the ball leaves the rectangle, by its front or a
  // side, and no nearer the ball than a metre.
  double t = (dXFront - posGoal.getX()) / dx;
  if (dy != 0) t = std::min(t, dYSide / std::fabs(dy));
  t = std::min(t, std::max(0.0, 1 - ts.keeper_goal_side_of_ball() / dif.getMagnitude()));
  VecPosition posGuard = posGoal + dif * t;
  posGuard.setX(std::max(posGuard.getX(), dXDeepest));
  return posGuard;
}

bool Player::pontoDeEncontroDoChute(VecPosition *posEncontro) {
  const double dGoalLine = WM->getPosOwnGoal().getX();
  const double dHalfMouth = SS->getGoalWidth() / 2 + TS->keeper_shot_post_margin();
  const double dDecay = SS->getBallDecay();
  const VecPosition posBall = WM->getBallPos();
  const VecPosition velBall = WM->getGlobalVelocity(OBJECT_BALL);
  if (velBall.getX() >= 0) return false;
  // Where the ball crosses the goal line, if it rolls that far.
  int iLine = 0;
  VecPosition pos = posBall, vel = velBall;
  for (int i = 1; i <= MAX_SHOT_CYCLES && vel.getMagnitude() >= SHOT_SPEED_MIN; i++) {
    const VecPosition posNext = pos + vel;
    if (posNext.getX() < dGoalLine) {
      const double t = (dGoalLine - pos.getX()) / vel.getX();
      if (std::fabs(pos.getY() + t * vel.getY()) > dHalfMouth) return false;
      iLine = i;
      break;
    }
    pos = posNext;
    vel *= dDecay;
  }
  if (iLine == 0) return false;
  // The point of its way he reaches with the most cycles to spare (within catching reach of it),
  // the earliest of those: what he misjudges of his run or of the ball then still leaves him in
  // time. Failing that, the one he misses by the fewest cycles, the latest of those, where a dive
  // may still touch it. Judged again each cycle, the point stays where it is as he runs.
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const double dReach = SS->getCatchableAreaL() - TS->keeper_catch_reach_margin();
  *posEncontro = posBall;
  int iFolga = -(MAX_SHOT_CYCLES + 1);
  pos = posBall;
  vel = velBall;
  for (int i = 1; i < iLine; i++) {
    pos += vel;
    vel *= dDecay;
    const int iPreciso = posAgent.getDistanceTo(pos) <= dReach
                             ? 0
                             : WM->predictNrCyclesToPoint(WM->getAgentObjectType(), pos);
    const int iFolgaAqui = i - iPreciso;
    if (iFolgaAqui > iFolga || (iFolgaAqui == iFolga && iFolgaAqui < 0)) {
      iFolga = iFolgaAqui;
      *posEncontro = pos;
    }
  }
  return true;
}

SoccerCommand Player::goleiro() {
  const VecPosition posAgent = WM->getAgentGlobalPosition();
  const AngDeg angBody = WM->getAgentGlobalBodyAngle();
  // Per agent thread, as the agents of one test process share the function's statics.
  // The number of cycles since the last referee message in our goal kick.
  static thread_local int tempoTiroDeMeta = -1;
  static thread_local UltimoToque ultimoToque;
  // The last catch sent: the server bans the next one for catch_ban_cycle, caught or not.
  static thread_local Time timeTentativa(-1, 0);
  SoccerCommand soc;

  if (WM->getPerformedKick()) ultimoToque.chutei();
  const bool bPasseAtras = ultimoToque.atualizar(WM, SS);

  if (WM->isBeforeKickOff()) {
    if (formations->getFormation() == FT_INITIAL &&
        posAgent.getDistanceTo(posicaoEstrategica()) <= 2.0)
      return encararCentro();
    formations->setFormation(FT_INITIAL);
    return irParaPosicaoDeSaida(posicaoEstrategica());
  }

  if (WM->getConfidence(OBJECT_BALL) < PS->getBallConfThr()) {
    procurarBola();
    return SoccerCommand(CMD_ILLEGAL);
  }

  const PlayModeT pm = WM->getPlayMode();
  if (pm == PM_PLAY_ON || WM->isFreeKickThem() || WM->isCornerKickThem()) {
    const VecPosition posBall = WM->getBallPos();
    // A catch the referee would punish: outside the penalty area, or of a back pass (seen, or
    // maybe unseen with a team-mate at the ball).
    const bool bAgarrarProibido =
        bPasseAtras || !isInsideOwnPenaltyArea(posBall, TS->keeper_catch_area_margin()) ||
        isCompanheiroNaBola(WM, SS, posBall);
    // One the server would not carry out: out of play, or too soon after the last one.
    const bool bAgarrarBanido =
        pm != PM_PLAY_ON || WM->getTimeSinceLastCatch() <= SS->getCatchBanCycle() ||
        (timeTentativa.getTime() >= 0 &&
         WM->getCurrentTime() - timeTentativa <= SS->getCatchBanCycle());
    const bool bAoAlcance =
        WM->getRelativeDistance(OBJECT_BALL) <= SS->getCatchableAreaL() - TS->keeper_catch_reach_margin();
    const VecPosition posGuard = pontoDeGuarda(posBall, *TS);
    VecPosition posEncontro;
    int iCycles = 0;
    if (!bAgarrarProibido && !bAgarrarBanido &&
        isBallInCatchRectangle(WM, SS, TS->keeper_catch_reach_margin())) {
      soc = catchBall();
      timeTentativa = WM->getCurrentTime();
    } else if (WM->isBallKickable()) {
      soc = TacticsSettings::isOn(TS->keeper_kick_pass())
                ? chuteGoleiroEmJogo(posAgent)
                : kickTo(VecPosition(0, 2 * posAgent.getY()), TS->keeper_clear_speed());
    } else if (!bAgarrarProibido && !bAgarrarBanido && bAoAlcance) {
      // In reach but beside or behind the body, where the catch cannot turn: face it first.
      soc = turnBodyToObject(OBJECT_BALL);
    } else if (TacticsSettings::isOn(TS->keeper_meets_shot()) && pontoDeEncontroDoChute(&posEncontro)) {
      // A ball heading into the goal: onto its path, whoever else is nearer, and the catch above
      // takes it once it is in reach.
      Log.log(650, "keeper: shot, meet it at (%f,%f)", posEncontro.getX(), posEncontro.getY());
      soc = posAgent.getDistanceTo(posEncontro) > SS->getCatchableAreaL() - TS->keeper_catch_reach_margin()
                ? moveToPos(posEncontro, PS->getPlayerWhenToTurnAngle(), false, 1)
                : turnBodyToObject(OBJECT_BALL);
    } else {
      const VecPosition posIntercept = getInterceptionPointBall(&iCycles, true);
      bool bInterceptar = WM->isInOwnPenaltyArea(posIntercept) &&
                          WM->getFastestInSetTo(OBJECT_SET_PLAYERS, OBJECT_BALL) == WM->getAgentObjectType();
      // The ball nearer the goal line than the rectangle: nobody but the keeper is left to stop
      // it, so he goes for it whoever of ours is nearer, unless an opponent gets there first or a
      // team-mate has it at his feet.
      if (!bInterceptar && isBolaAtrasDaLinhaDeGuarda(posBall, *TS) && iCycles >= 0 &&
          WM->isInOwnPenaltyArea(posIntercept)) {
        int iCyclesOpp = 100;
        const ObjectT objOpp = WM->getFastestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, &iCyclesOpp);
        double dMate = 1000;
        WM->getClosestInSetTo(OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL, &dMate);
        bInterceptar = (objOpp == OBJECT_ILLEGAL || iCycles <= iCyclesOpp) &&
                       dMate >= SS->getMaximalKickDist();
      }
      if (bInterceptar) {
        // Where he may not catch the ball he must reach it with his feet.
        soc = intercept(!bPasseAtras &&
                        isInsideOwnPenaltyArea(posIntercept, TS->keeper_catch_area_margin()));
      } else {
        // Judged from where he comes to rest: a dash that reaches the point leaves him coasting
        // on past it.
        const VecPosition posRest = WM->predictFinalAgentPos();
        const bool bGuardBehind =
            std::fabs(VecPosition::normalizeAngle((posGuard - posRest).getDirection() - angBody)) > 90;
        soc = posRest.getDistanceTo(posGuard) > (bGuardBehind ? TS->keeper_guard_tolerance_behind()
                                                              : TS->keeper_guard_tolerance())
                  ? moveToPos(posGuard, PS->getPlayerWhenToTurnAngle(), false, 1)
                  : turnBodyToObject(OBJECT_BALL);
      }
    }
    ACT->putCommandInQueue(soc);
    olharBolaApos(soc);
    return soc;
  }

  if (WM->isFreeKickUs() || WM->isGoalKickUs()) {
    const bool bGoalKick = WM->isGoalKickUs();
    // Face up the field: towards the half-way line level with the keeper.
    auto olharParaFrente = [&](SoccerCommand socAntes) {
      const VecPosition posFrente(0, posAgent.getY());
      if (std::fabs((posFrente - posAgent).getDirection() - angBody) > 10) {
        SoccerCommand socTurn = turnBodyToPoint(posFrente, 1);
        ACT->putCommandInQueue(socTurn);
        olharBolaApos(socTurn);
        return socTurn;
      }
      olharBolaApos(socAntes);
      return socAntes;
    };

    // With the ball at his feet the keeper plays it by the clock of his last catch, at a goal
    // kick as after a catch: a goal kick comes long after any catch, so he plays it at once.
    if (WM->isBallKickable()) {
      const int t = WM->getTimeSinceLastCatch();
      if (t == 12 && !bGoalKick) {
        soc = teleportToPos(posicaoEstrategica());
        ACT->putCommandInQueue(soc);
        return soc;
      }
      if (t == 14 || t == 17 || t == 20) {
        const VecPosition posOlhar =
            t == 14 ? VecPosition(-28, -18) : t == 17 ? VecPosition(-28, 18) : VecPosition(-19, 0);
        soc = turnBodyToPoint(posOlhar, 1);
        ACT->putCommandInQueue(soc);
        return soc;
      }
      if (t <= 9) return olharParaFrente(SoccerCommand(CMD_ILLEGAL));
      if (t > 23) {
        const Circle circuloEscolhido = getMelhorCirculo();
        escolhaCompanheiroChuteLivre(circuloEscolhido, posAgent);
      }
      return SoccerCommand(CMD_ILLEGAL);
    }

    if (bGoalKick) {
      // On the way to the ball he looks over the field at fixed cycles after the call.
      tempoTiroDeMeta = WM->getCurrentTime() - WM->getTimeLastRefereeMessage();
      const SoccerCommand socIntercept = intercept(true);
      ACT->putCommandInQueue(socIntercept);
      olharBolaApos(socIntercept);
      switch (tempoTiroDeMeta) {
        case 30:
          return olharParaFrente(socIntercept);
        case 40:
          soc = turnBodyToPoint(VecPosition(-28, -18), 1);
          ACT->putCommandInQueue(soc);
          return soc;
        case 44:
          soc = turnBodyToPoint(VecPosition(-19, 0), 1);
          ACT->putCommandInQueue(soc);
          return soc;
        case 48:
          soc = turnBodyToPoint(VecPosition(-28, 18), 1);
          ACT->putCommandInQueue(soc);
          return soc;
        case 54: {
          const Circle circuloEscolhido = getMelhorCirculo();
          escolhaCompanheiroTiroDeMeta(circuloEscolhido, posAgent);
          return socIntercept;
        }
        default:
          return socIntercept;
      }
    }
    olharBolaApos(SoccerCommand(CMD_ILLEGAL));
    return SoccerCommand(CMD_ILLEGAL);
  }

  soc = turnBodyToObject(OBJECT_BALL);
  ACT->putCommandInQueue(soc);
  olharBolaApos(soc);
  return soc;
}
