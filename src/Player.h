#ifndef TARVILO_PLAYER_H
#define TARVILO_PLAYER_H

#include <iostream>

#include "BasicPlayer.h"

class Formations;

// Goalkeeper actions.
enum ActionT {
  ACT_ILLEGAL,
  ACT_SEARCH_BALL,
  ACT_KICK_BALL,
  ACT_CATCH_BALL,
  ACT_INTERCEPT,
  ACT_MARK,
  ACT_TELEPORT_TO_STRATEGIC_POSITION,
  ACT_WATCH_BALL,
  ACT_ANTICIPATE_BALL,
  ACT_GOTO_STRATEGIC_POSITION,
  ACT_TURN_BODY_TO_CENTER,
  ACT_MOVE_TO_DEAD_BALL_POSITION,
  ACT_INTERCEPT_SCORING_ATTEMPT,
  ACT_DEFEND_GOALLINE,
  ACT_TELEPORT_AFTER_CATCH,
  ACT_TACKLE,
  ACT_HOLD_BALL
};

// The decision making: the handshake, the main loop and the console.
//
// Threads. The main loop runs on the main thread and the console on a thread of its own (never
// both in one process); either queues commands through ACT, which holds the alarm off while it
// touches the queue. bContLoop is a plain flag: the console clears it, the loops read it.
class Player : public BasicPlayer {
 public:
  // A console line is read into a buffer of this size, line end included.
  static constexpr int MAX_CONSOLE_LINE = 4096;

  // Hands the team name to the world model, waits its turn in the formation and registers.
  Player(ActHandler *act, WorldModel *wm, ServerSettings *ss, PlayerSettings *ps, Formations *fs,
         const char *strTeamName, double dVersion, int iReconnect);

  // One pass per piece of news from the server, until the server falls silent or "q".
  void mainLoop();
  // The console: one line is one command, until "q", the end of standard input or a failed read.
  void handleStdin(std::istream &is = std::cin);
  bool executeStringCommand(char *str);
  void showStringCommands(std::ostream &out);

  void escreverLog(const char *msg);
  int formacaoIdeal();
  int tipodoOppnt(ObjectT o);

  // Role behaviours, one file each (PlayerGoleiro.cpp, PlayerZagueiro.cpp, ...): each queues its
  // commands itself and returns the body command it chose.
  SoccerCommand goleiro();
  SoccerCommand zagueiro();
  SoccerCommand lateral();
  SoccerCommand meiaDefensivo();
  SoccerCommand meiaOfensivo();
  SoccerCommand atacante();

  // Set pieces and the penalty shoot-out (PlayerSetPieces.cpp).
  void bolaParada(VecPosition posAgente, VecPosition posBola);
  SoccerCommand escolhaCompanheiroTiroDeMeta(Circle circuloEscolhido, VecPosition posAgent);
  SoccerCommand escolhaCompanheiroChuteLivre(Circle circuloEscolhido, VecPosition posAgent);
  void performPenalty();
  VecPosition getDeadBallPosition();

  // Pass, shot and dribble choices (PlayerChoices.cpp).
  void acaoGrandeArea(VecPosition posAgente, VecPosition posBola);
  void acaoProximoGrandeArea(VecPosition posAgente, VecPosition posBola);
  void acaoIntermediariaAdversario(VecPosition posAgente, VecPosition posBola);
  void acaoMeioCampo(VecPosition posAgente, VecPosition posBola);
  void acaoDefesa(VecPosition posAgente, VecPosition posBola);
  void acaoChutePasse(VecPosition posAgente, VecPosition posBola, bool isDefesa);
  VecPosition getMelhorChute(VecPosition posAgente);
  bool isChute(VecPosition posAgente, VecPosition posChute);
  SoccerCommand melhorChute(VecPosition posChute);
  SoccerCommand melhorPasse(VecPosition posAgente, double indicePossibilidade, bool isBolaParada,
                            bool isDefesa);
  double decisaoPasse(VecPosition posAgente, ObjectT companheiro);
  SoccerCommand calcVetPotentialsFields();
  SoccerCommand passe(VecPosition posAgente);
  double getSafetyToPass(VecPosition posA, VecPosition posM);
  Circle getMelhorCirculo();
  void olharCampo();

  // Marking and positioning choices (PlayerMarking.cpp).
  bool isPosicionar(VecPosition posbola, VecPosition posAgente);
  ObjectT quemMarcar(VecPosition posbola, VecPosition posAgente);
  bool temCompanheiroprox(VecPosition posOpont);
  float decisaomarkballbisect(float *entradas);
  SoccerCommand melhorPosicaoAtacante(VecPosition posAgente, VecPosition posBola);
  SoccerCommand melhorPosicaoMeiaDefensivo(VecPosition posAgente, VecPosition posBola);
  double getPotenciaDash(VecPosition posAgente, VecPosition posBola);
  bool isForaPosicaoEstrategica(VecPosition posAgente, VecPosition posBola);
  bool isInterceptarBola();

  // Team communication. Until the team message format arrives the agent stays silent and the
  // message builders leave the text empty.
  bool shallISaySomething(SoccerCommand socPri);
  bool amIAgentToSaySomething(SoccerCommand socPri);
  void sayBallStatus(char *strMsg);
  void sayOppAttackerStatus(char *strMsg);

  bool isContLoop() const { return bContLoop; }

 private:
  // The command that the current role asks for; an illegal one for a role without a behaviour.
  SoccerCommand decideForRole();

  // The one behaviour of defenders and midfielders, behind zagueiro, lateral, meiaDefensivo and
  // meiaOfensivo (PlayerCampo.cpp), and the small steps the behaviours share.
  SoccerCommand jogadorDeCampo();
  // Queues the neck turn that keeps the ball in view after the body command soc.
  void olharBolaApos(SoccerCommand soc);
  // Queues a ball search and the neck along the body; returns the search.
  SoccerCommand procurarBola();
  // Queues and returns a goal-side mark of the ball, with the neck on the ball.
  SoccerCommand marcarBola();
  // Queues the run to the strategic position, or the turn to the ball once there (dead balls of
  // the other side); bCheckStamina lets a tired agent only turn.
  SoccerCommand posicionarBolaParadaDeles(VecPosition posAgente, VecPosition posBola,
                                          bool bCheckStamina);
  // The kick with the ball at the agent's feet, chosen by the distance to the opponents' goal.
  void acaoComBola(VecPosition posAgente, VecPosition posBola);
  // The agent's strategic position, kept inside the field: a position made from an unknown ball
  // must never send it off the pitch.
  VecPosition posicaoEstrategica();
  // A dash in the queue that would leave the agent's stamina below the recovery threshold is cut
  // to a power that the stamina can afford.
  void limitDashToStamina();

  Formations *formations;
  bool bContLoop;  // the main loop and the console run while it is true
  Time m_timeLastSay;
  // Used by the behaviours and the penalty routine that arrive later.
  [[maybe_unused]] ObjectT m_objMarkOpp;
  [[maybe_unused]] ObjectT m_objPassOption;
  [[maybe_unused]] int m_iPenaltyNr;
  [[maybe_unused]] ActionT m_actionPrev;
};

// The console thread's body.
void *stdin_callback(void *v);

#endif
