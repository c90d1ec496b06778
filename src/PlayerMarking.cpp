// Marking and positioning choices: take position or mark, whom to mark, how to mark, where the
// striker stands.
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>

#include "NeuralNet.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "TacticsSettings.h"
#include "WorldModel.h"
#include "fuzzy/MarkDashTeammateEngines.h"
#include "fuzzy/PositioningEngines.h"

namespace {

// The marking network: 4 inputs, 2 hidden neurons, 1 output. It is read once per agent thread;
// its answer depends only on the file and the inputs, so rereading the file every cycle in eleven
// processes would change nothing but the cost. A network keeps its neurons' values while it runs,
// so the agents of one test process each have their own.
struct MarkingNetwork {
  NNF_NeuralNet net;
  bool bLoaded = false;
  bool bTried = false;
};

MarkingNetwork &markingNetwork() {
  static thread_local MarkingNetwork rede;
  return rede;
}

}  // namespace

bool Player::loadMarkingNetwork(const char *strFile, bool bReload) {
  MarkingNetwork &rede = markingNetwork();
  if (rede.bTried && !bReload) return rede.bLoaded;
  rede.bTried = true;
  rede.bLoaded = false;
  NNF_Delete(&rede.net);
  const int iNeurons[] = {4, 2, 1};
  if (!NNF_Init(&rede.net, 3, iNeurons, 5.0f)) return false;

  // The network library names its own reason; the user needs it in one line with the file's name
  // and what the agent does instead.
  std::ostringstream strReason;
  std::streambuf *bufErr = std::cerr.rdbuf(strReason.rdbuf());
  rede.bLoaded = NNF_LoadFile(&rede.net, strFile);
  std::cerr.rdbuf(bufErr);
  if (!rede.bLoaded) {
    std::string strWhy = strReason.str();
    while (!strWhy.empty() && (strWhy.back() == '\n' || strWhy.back() == '\r')) strWhy.pop_back();
    for (char &c : strWhy)
      if (c == '\n') c = ' ';
    std::cerr << "(Player::loadMarkingNetwork) marking network \"" << (strFile ? strFile : "")
              << "\" not used, every mark is the bisector mark: " << strWhy << std::endl;
  }
  return rede.bLoaded;
}

bool Player::isPosicionar(VecPosition posbola, VecPosition posAgente) {
  const double distbolagol = posbola.getDistanceTo(WM->getPosOwnGoal());
  const double nradversarios = WM->getNrInSetInCone(OBJECT_SET_OPPONENTS, 14.0, posAgente, posbola);
  const double nrcompanheiros =
      WM->getNrInSetInCone(OBJECT_SET_TEAMMATES_NO_GOALIE, 14.0, posAgente, posbola);
  const double possedabola = WM->isBallInOurPossesion() ? 1.0 : 0.0;
  const double distposestrg = posAgente.getDistanceTo(WM->getStrategicPosition(-1, FT_ILLEGAL));
  const double distagentbola = posAgente.getDistanceTo(posbola);
  double decisaopm = 0.0;
  fuzzy::posicionarInferenceEngine(distbolagol, nradversarios, nrcompanheiros, possedabola,
                                   distposestrg, distagentbola, &decisaopm);
  return decisaopm >= TS->field_position_rating_min();
}

ObjectT Player::quemMarcar(VecPosition posbola, VecPosition posAgente) {
  // The set walk names players by number, never by the goalkeeper alias: the goalkeeper is
  // recognised by who he is.
  const ObjectT objGoalie = WM->getOppGoalieType();
  ObjectT escolhido = OBJECT_ILLEGAL;
  double dMelhor = 0.0;
  bool bPrimeiro = true;
  const ObjectT objMe = WM->getAgentObjectType();
  for (ObjectT o : WM->getListCloseOpponents(posAgente, TS->field_mark_candidate_radius())) {
    const VecPosition posOppt = WM->getGlobalPosition(o);
    // Each opponent is the mark of the field player nearest to him: two markers of one opponent
    // end up on the same spot. The farther one leaves him and takes another.
    if (WM->getClosestInSetTo(OBJECT_SET_TEAMMATES_NO_GOALIE, posOppt) != objMe) continue;
    double possibrecpasse = 0.0;
    fuzzy::decisaoagentmarkInferenceEngine(posAgente.getDistanceTo(posOppt),
                                           temCompanheiroprox(posOppt) ? 1.0 : 0.0,
                                           posOppt.getDistanceTo(posbola), &possibrecpasse);
    if (bPrimeiro) {
      escolhido = o;
      dMelhor = possibrecpasse;
      bPrimeiro = false;
    } else if (o != OBJECT_OPPONENT_GOALIE && o != objGoalie && WM->isConfidenceGood(o) &&
               possibrecpasse > dMelhor) {
      escolhido = o;
      dMelhor = possibrecpasse;
    }
  }
  return escolhido;
}

SoccerCommand Player::marcarOponente(ObjectT oponnt, double dDist, MarkT markType) {
  // Nobody to mark: a marking point built from an unknown position lies far off the field, so the
  // agent holds its place in the formation instead.
  if (oponnt == OBJECT_ILLEGAL || WM->getGlobalPosition(oponnt).getX() == UnknownDoubleValue)
    return moveToPos(WM->getStrategicPosition(-1, FT_ILLEGAL), PS->getPlayerWhenToTurnAngle(),
                     false, 1);
  return mark(oponnt, dDist, markType);
}

bool Player::temCompanheiroprox(VecPosition posOpont) {
  return WM->getNrInSetInCircle(OBJECT_SET_TEAMMATES_NO_GOALIE, Circle(posOpont, 2.0)) > 0;
}

float Player::decisaomarkballbisect(float *entradas) {
  MarkingNetwork &rede = markingNetwork();
  loadMarkingNetwork("redemarcacao.nnf", false);
  // Without a network the output 0 chooses the bisector mark.
  if (!rede.bLoaded || entradas == nullptr) return 0.0f;
  const float *saida = NNF_Execute(&rede.net, entradas);
  if (saida == nullptr || !std::isfinite(saida[0])) return 0.0f;
  return saida[0];
}

SoccerCommand Player::melhorPosicaoAtacante(VecPosition posAgente, VecPosition posBola) {
  const double posXImpedimento = WM->getOffsideX(true);
  double posicaoY = 0.0, posicaoX = 0.0;
  fuzzy::posicionamentoInferenceEngine(posBola.getY(), posAgente.getY(), posXImpedimento,
                                       posBola.getX(), posAgente.getX(), &posicaoY, &posicaoX);
  return moveToPos(keepClearOfTeammates(VecPosition(posicaoX, posicaoY)), PS->getPlayerWhenToTurnAngle(), false, 1);
}

SoccerCommand Player::melhorPosicaoMeiaDefensivo(VecPosition posAgente, VecPosition posBola) {
  double posX = 0.0, posY = 0.0;
  fuzzy::posicionamentoMeiaDefensivoInferenceEngine(posBola.getX(), posAgente.getX(),
                                                    posBola.getY(), posAgente.getY(), &posX,
                                                    &posY);
  return moveToPos(VecPosition(posX, posY), PS->getPlayerWhenToTurnAngle(), false, 1);
}

double Player::getPotenciaDash(VecPosition posAgente, VecPosition posBola) {
  const Stamina sta = WM->getAgentStamina();
  if (sta.getTiredNess(SS->getRecoverDecThr(), SS->getStaminaMax()) == TIREDNESS_TERRIBLE)
    return 30.0 * sta.getRecovery();

  double distBola = 105.0, advProximo = 0.0, zonaImport = 0.0;
  if (WM->isConfidenceGood(OBJECT_BALL)) {
    distBola = posAgente.getDistanceTo(posBola);
    advProximo = WM->getNrInSetInCircle(OBJECT_SET_OPPONENTS, Circle(posBola, 2.0)) > 0 ? 1.0 : 0.0;
    const bool bArea = WM->isPequenaAreaDEF(posAgente) || WM->isPequenaAreaATT(posAgente) ||
                       WM->isInterMediareaDEF(posAgente) || WM->isInterMediareaATT(posAgente);
    zonaImport = !WM->isBallInOurPossesion() && (bArea || WM->isDeadBallThem()) ? 1.0 : 0.0;
  }
  double p = 0.0;
  fuzzy::decisaoPotenciaDashInferenceEngine(sta.getStamina(), sta.getEffort(), distBola,
                                            advProximo, zonaImport, &p);
  if (p <= 20) return 20;
  if (p <= 40) return 40;
  if (p <= 60) return 60;
  if (p <= 80) return 80;
  return 100;
}

bool Player::isForaPosicaoEstrategica(VecPosition posAgente, VecPosition posBola) {
  const double d = posAgente.getDistanceTo(WM->getStrategicPosition(-1, FT_ILLEGAL));
  return d > std::fabs(posAgente.getX() - posBola.getX()) / 10.0 + 1.5;
}

bool Player::isInterceptarBola() {
  return WM->getFastestInSetTo(OBJECT_SET_TEAMMATES, OBJECT_BALL) == WM->getAgentObjectType() &&
         !WM->isDeadBallThem();
}
