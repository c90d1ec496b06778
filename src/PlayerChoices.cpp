// Pass, shot and dribble choices: what the agent does with the ball when it can kick it.
#include "Player.h"

#include <algorithm>
#include <cmath>

#include "ActHandler.h"
#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "TacticsSettings.h"
#include "WorldModel.h"
#include "fuzzy/MarkDashTeammateEngines.h"
#include "fuzzy/PassShotEngines.h"

namespace {

// The set walks yield real shirt numbers, never the goalkeeper alias: know him by his identity,
// or by his role in the formation while he has not been recognised as the goalkeeper.
bool isOwnGoalie(WorldModel *WM, ObjectT o) {
  return o == WM->getOwnGoalieType() || WM->getPlayerType(o) == PT_GOALKEEPER;
}

// A pass's ball is followed for at most this many cycles.
const int MAX_PASS_CYCLES = 100;

}  // namespace

// ------------------------------------------------------------------------------- zone actions

void Player::acaoGrandeArea(VecPosition posAgente, VecPosition posBola) {
  acaoChutePasse(posAgente, posBola, false);
}

void Player::acaoProximoGrandeArea(VecPosition posAgente, VecPosition posBola) {
  acaoChutePasse(posAgente, posBola, false);
  olharCampo();
}

void Player::acaoIntermediariaAdversario(VecPosition posAgente, VecPosition posBola) {
  acaoChutePasse(posAgente, posBola, false);
  olharCampo();
}

void Player::acaoMeioCampo(VecPosition posAgente, VecPosition /*posBola*/) {
  ACT->putCommandInQueue(melhorPasse(posAgente, TS->pass_rating_min_midfield(), false, false));
}

void Player::acaoDefesa(VecPosition posAgente, VecPosition /*posBola*/) {
  ACT->putCommandInQueue(melhorPasse(posAgente, TS->pass_rating_min_defence(), false, true));
}

void Player::acaoChutePasse(VecPosition posAgente, VecPosition /*posBola*/, bool isDefesa) {
  const VecPosition posChute = getMelhorChute(posAgente);
  const SoccerCommand soc = isChute(posAgente, posChute)
                                ? melhorChute(posChute)
                                : melhorPasse(posAgente, TS->pass_rating_min_attack(), false, isDefesa);
  ACT->putCommandInQueue(soc);
}

// ------------------------------------------------------------------------------------ shots

VecPosition Player::getMelhorChute(VecPosition posAgente) {
  // Both inputs are lateral places on the field: the goalkeeper's y, not his y as seen by the
  // agent. Unseen, he is taken to stand far to the left.
  const double dGoleiroY = WM->isConfidenceGood(OBJECT_OPPONENT_GOALIE)
                               ? WM->getGlobalPosition(OBJECT_OPPONENT_GOALIE).getY()
                               : -34.0;
  double dChuteY = 0.0;
  fuzzy::chuteInferenceEngine(dGoleiroY, posAgente.getY(), &dChuteY);
  return VecPosition(52.5, dChuteY);
}

bool Player::isChute(VecPosition posAgente, VecPosition /*posChute*/) {
  const double angGol = WM->getRelAngleOpponentGoal();
  const double dDistancia = WM->getRelDistanceOpponentGoal();
  const int iAdversarios =
      WM->getNrInSetInCone(OBJECT_SET_OPPONENTS, 7.0, posAgente, VecPosition(52.5, 0));
  double dPossibilidade = 0.0;
  fuzzy::decisaochuteInferenceEngine(angGol, dDistancia, iAdversarios, &dPossibilidade);
  Log.log(560, "shot rating %f (angle %f, distance %f, opponents %d)", dPossibilidade, angGol,
          dDistancia, iAdversarios);
  return dPossibilidade > TS->shot_rating_min();
}

SoccerCommand Player::melhorChute(VecPosition posChute) {
  return kickTo(posChute, SS->getBallSpeedMax());
}

// ----------------------------------------------------------------------------------- passes

double Player::decisaoPasse(VecPosition posAgente, ObjectT companheiro) {
  const VecPosition posCompanheiro = WM->getGlobalPosition(companheiro);
  const int iMarcadores =
      WM->getNrInSetInCircle(OBJECT_SET_OPPONENTS, Circle(posCompanheiro, 2.0));
  const double dDistancia = posAgente.getDistanceTo(posCompanheiro);
  const double dDiferencaX = posCompanheiro.getX() - posAgente.getX();
  double dPossibilidade = 0.0;
  fuzzy::decisaopasseInferenceEngine(iMarcadores, dDistancia, dDiferencaX, &dPossibilidade);
  return dPossibilidade;
}

bool Player::isLinhaDePasseFechada(VecPosition posRecebedor, double dEndSpeed) {
  const VecPosition posBola = WM->getBallPos();
  const double dDist = posBola.getDistanceTo(posRecebedor);
  const double dDecay = SS->getBallDecay();
  double dSpeed = std::min(WM->getKickSpeedToTravel(dDist, dEndSpeed), SS->getBallSpeedMax());
  const VecPosition vel = VecPosition::getVecPositionFromPolar(dSpeed, (posRecebedor - posBola).getDirection());
  // The cycle the ball comes within the receiver's reach, if ever.
  const double dReach = dDist - SS->getMaximalKickDist();
  int iBola = 1;
  for (double d = dSpeed; d < dReach && iBola < MAX_PASS_CYCLES; iBola++) {
    dSpeed *= dDecay;
    d += dSpeed;
  }
  // From the ball's first step on: an opponent beside the passer cannot play it in this cycle.
  int iOponente = MAX_PASS_CYCLES;
  const ObjectT o =
      WM->getFastestInSetTo(OBJECT_SET_OPPONENTS, posBola + vel, vel * dDecay, dDecay, &iOponente);
  Log.log(560, "pass lane to (%f,%f): ball there in %d, opponent %d in %d", posRecebedor.getX(),
          posRecebedor.getY(), iBola, o == OBJECT_ILLEGAL ? 0 : SoccerTypes::getIndex(o) + 1,
          iOponente);
  return o != OBJECT_ILLEGAL && iOponente < iBola;
}

ObjectT Player::melhorCompanheiroParaPasse(VecPosition posAgente, double *dRating) {
  const bool bLinha = TacticsSettings::isOn(TS->pass_lane_check());
  ObjectT objMelhor = OBJECT_ILLEGAL;
  double dMelhor = 0.0;
  bool bPrimeiro = true;
  int iIndex;
  for (ObjectT o = WM->iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES); o != OBJECT_ILLEGAL;
       o = WM->iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES)) {
    // A pass back to our goalkeeper is a free kick for them when he catches it.
    if (!isOwnGoalie(WM, o) && WM->isConfidenceGood(o)) {
      double d = decisaoPasse(posAgente, o);
      Log.log(560, "pass rating for %d: %f", SoccerTypes::getIndex(o) + 1, d);
      // The lane only lowers a rating: one that cannot win is not worth the prediction.
      if (bLinha && (bPrimeiro || d > dMelhor) &&
          isLinhaDePasseFechada(WM->getGlobalPosition(o), PS->getPassEndSpeed()))
        d *= TS->pass_lane_factor();
      if (bPrimeiro || d > dMelhor) {
        dMelhor = d;
        objMelhor = o;
      }
    }
    bPrimeiro = false;
  }
  WM->iterateObjectDone(iIndex);
  *dRating = dMelhor;
  return objMelhor;
}

SoccerCommand Player::melhorPasse(VecPosition posAgente, double indicePossibilidade,
                                  bool isBolaParada, bool isDefesa) {
  double dMelhor = 0.0;
  const ObjectT objMelhor = melhorCompanheiroParaPasse(posAgente, &dMelhor);
  if (objMelhor != OBJECT_ILLEGAL && dMelhor >= indicePossibilidade) {
    Log.log(560, "pass to %d, rating %f", SoccerTypes::getIndex(objMelhor) + 1, dMelhor);
    return directPass(WM->getGlobalPosition(objMelhor), PASS_NORMAL);
  }
  if (isDefesa && !isBolaParada && TacticsSettings::isOn(TS->keep_ball_unpressed())) {
    // A clear far from their goal mostly goes to no one of ours: with time on the ball the
    // defender keeps it, under pressure he clears towards the wing of his best-placed team-mate.
    double dRival = 1000;
    WM->getClosestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, &dRival);
    if (dRival > TS->keep_ball_pressure_dist()) {
      if (objMelhor != OBJECT_ILLEGAL && dMelhor >= TS->keep_ball_pass_min()) {
        Log.log(560, "no pressure: pass to %d, rating %f", SoccerTypes::getIndex(objMelhor) + 1, dMelhor);
        return directPass(WM->getGlobalPosition(objMelhor), PASS_NORMAL);
      }
      Log.log(560, "no pressure, no pass rated %f: dribble by potential field", TS->keep_ball_pass_min());
      return calcVetPotentialsFields();
    }
    const VecPosition posLado = objMelhor != OBJECT_ILLEGAL ? WM->getGlobalPosition(objMelhor) : WM->getBallPos();
    Log.log(560, "under pressure (rival at %f): clear to the wing of (%f,%f)", dRival, posLado.getX(), posLado.getY());
    return clearBall(CLEAR_BALL_OFFENSIVE_SIDE, SoccerTypes::getHalfOfPitch(posLado));
  }
  if (isBolaParada || isDefesa) {
    Log.log(560, "no pass rated %f: clear", indicePossibilidade);
    return clearBall(CLEAR_BALL_OFFENSIVE, SoccerTypes::getHalfOfPitch(WM->getBallPos()));
  }
  const Circle circEsquerda(posAgente + VecPosition(0, 2.0), 1.5);
  if (WM->getNrInSetInCircle(OBJECT_SET_OPPONENTS, circEsquerda) > 0) {
    Log.log(560, "no pass rated %f, opponent beside: dribble by potential field",
            indicePossibilidade);
    return calcVetPotentialsFields();
  }
  Log.log(560, "no pass rated %f: dribble ahead", indicePossibilidade);
  return dribble(0.0, DRIBBLE_WITHBALL);
}

SoccerCommand Player::chuteGoleiroEmJogo(VecPosition posAgente) {
  double dMelhor = 0.0;
  const ObjectT objMelhor = melhorCompanheiroParaPasse(posAgente, &dMelhor);
  if (objMelhor != OBJECT_ILLEGAL && dMelhor >= TS->pass_rating_min_defence()) {
    Log.log(560, "keeper: pass to %d, rating %f", SoccerTypes::getIndex(objMelhor) + 1, dMelhor);
    return directPass(WM->getGlobalPosition(objMelhor), PASS_NORMAL);
  }
  Log.log(560, "keeper: no pass rated %f: clear to the ball's wing", TS->pass_rating_min_defence());
  return clearBall(CLEAR_BALL_OFFENSIVE_SIDE, SoccerTypes::getHalfOfPitch(WM->getBallPos()));
}

SoccerCommand Player::calcVetPotentialsFields() {
  const VecPosition posA = WM->getAgentGlobalPosition();
  const VecPosition posT(50, 0);
  const double dDistT = posA.getDistanceTo(posT);
  if (dDistT <= 1.0) return SoccerCommand(CMD_ILLEGAL);

  VecPosition G = (posT - posA) * (350.0 / dDistT);
  // The sideways push alternates every cycle, so that players straight ahead are passed on
  // either side in turn.
  const double v = WM->getCurrentCycle() % 2 == 0 ? 1.0 : -1.0;
  int iIndex;
  for (ObjectT o = WM->iterateObjectStart(iIndex, OBJECT_SET_PLAYERS); o != OBJECT_ILLEGAL;
       o = WM->iterateObjectNext(iIndex, OBJECT_SET_PLAYERS)) {
    // The agent itself is in the set without good confidence; it pushes nobody away, and the
    // players after it in the walk still count.
    if (!WM->isConfidenceGood(o)) continue;
    const double d = WM->getRelativeDistance(o);
    // A player on top of the agent gives no direction to move away from.
    if (d >= 20 || d < EPSILON || !WM->isVisible(o)) continue;
    VecPosition u = WM->getGlobalPosition(o) - posA;
    if (u.getMagnitude() < EPSILON) continue;
    u = u * (1.0 / u.getMagnitude());
    G = G - u * (700.0 / d) - VecPosition(u.getY(), u.getX()) * (v / (d * d));
  }
  WM->iterateObjectDone(iIndex);

  VecPosition posKick;
  if (std::fabs(G.getX()) < 0.0001 && std::fabs(G.getY()) < 0.0001) {
    posKick = posA + VecPosition(1.5, 0);
  } else {
    const double dG = G.getMagnitude();
    posKick = posA + VecPosition(1.5 * G.getX() / dG, 2.3 * G.getY() / dG);
  }
  Log.log(560, "potential field: force (%f,%f), kick to (%f,%f)", G.getX(), G.getY(),
          posKick.getX(), posKick.getY());
  return kickTo(posKick, WM->getAgentSpeed() + 0.375);
}

SoccerCommand Player::passe(VecPosition posAgente) {
  int iIndex;
  SoccerCommand soc(CMD_ILLEGAL);
  for (ObjectT o = WM->iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES); o != OBJECT_ILLEGAL;
       o = WM->iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES)) {
    if (isOwnGoalie(WM, o) || o == WM->getAgentObjectType()) continue;
    const VecPosition posCompanheiro = WM->getGlobalPosition(o);
    const double dSeguranca = getSafetyToPass(posAgente, posCompanheiro);
    if (posCompanheiro.isInFrontOf(posAgente) && dSeguranca > TS->safe_pass_min()) {
      Log.log(560, "safe pass to %d, safety %f", SoccerTypes::getIndex(o) + 1, dSeguranca);
      soc = directPass(posCompanheiro, PASS_FAST);
      break;
    }
  }
  WM->iterateObjectDone(iIndex);
  if (!soc.isIllegal()) return soc;
  return clearBall(CLEAR_BALL_OFFENSIVE_SIDE, SoccerTypes::getHalfOfPitch(WM->getBallPos()));
}

double Player::getSafetyToPass(VecPosition posA, VecPosition posM) {
  const Line line = Line::makeLineFromTwoPoints(posA, posM);
  double dDistObjToLine = 1000.0, dDistPos1ToPoint = 1000.0;
  WM->getClosestInSetTo(OBJECT_SET_OPPONENTS, line, posA, posM, &dDistObjToLine,
                        &dDistPos1ToPoint);
  // An opponent level with the passer stands at a right angle to the pass, the safest place the
  // ratio knows; a floor on the distance keeps it finite (and 0 for one on the passer's spot).
  return 2.0 * dDistObjToLine / std::max(dDistPos1ToPoint, 0.01);
}

// --------------------------------------------------------------------------- goal-kick region

Circle Player::getMelhorCirculo() {
  const Circle circulos[] = {Circle(VecPosition(-28, -18), 15), Circle(VecPosition(-19, 0), 15),
                             Circle(VecPosition(-28, 18), 15)};
  int qtdopo[3], qtdcomp[3];
  for (int i = 0; i < 3; i++) {
    qtdopo[i] = WM->getNrInSetInCircle(OBJECT_SET_OPPONENTS, circulos[i]);
    qtdcomp[i] = WM->getNrInSetInCircle(OBJECT_SET_TEAMMATES, circulos[i]);
  }
  // The engine leans towards 0 for the first circle of a pair and towards 2 for the second.
  auto primeiroVence = [&](int a, int b) {
    double dEscolha = 0.0;
    fuzzy::decisaoDeDoisInferenceEngine(qtdopo[a], qtdopo[b], qtdcomp[a], qtdcomp[b], &dEscolha);
    return dEscolha >= 0.0 && dEscolha <= 1.0;
  };
  const int iVencedor = primeiroVence(0, 1) ? 0 : 1;
  return primeiroVence(iVencedor, 2) ? circulos[iVencedor] : circulos[2];
}

// ------------------------------------------------------------------------------------- neck

void Player::olharCampo() {
  ACT->putCommandInQueue(turnNeckToObject(OBJECT_BALL, SoccerCommand(CMD_ILLEGAL)));
}
