#ifndef TARVILO_PLAYER_H
#define TARVILO_PLAYER_H

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <iostream>
#include <mutex>
#include <string>

#include "BasicPlayer.h"
#include "TacticsSettings.h"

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
// Threads. The main loop runs on the main thread; in the console modes the console reads lines on
// a thread of its own and hands them to the main loop, which runs them right after its update, so
// that only the main thread touches the world model and the command queue (ActHandler holds the
// alarm off meanwhile). Without a main loop (tests) the console runs its lines itself.
// bContLoop is atomic: the console clears it, the loops read it.
class Player : public BasicPlayer {
 public:
  // A console line is read into a buffer of this size, line end included.
  static constexpr int MAX_CONSOLE_LINE = 4096;

  // Hands the team name to the world model, waits its turn in the formation and registers. The
  // behaviours read their tactics from ts; without it, from built-in values of their own.
  Player(ActHandler *act, WorldModel *wm, ServerSettings *ss, PlayerSettings *ps, Formations *fs,
         const char *strTeamName, double dVersion, int iReconnect, TacticsSettings *ts = nullptr);

  // The tactics in use; the console sets them by name.
  TacticsSettings *getTactics() { return TS; }

  // One pass per piece of news from the server, until the server falls silent or "q".
  void mainLoop();
  // The console: one line is one command, until "q", the end of standard input or a failed read.
  void handleStdin(std::istream &is = std::cin);
  bool executeStringCommand(char *str);
  void showStringCommands(std::ostream &out);
  // The console's ts: with no key shows every tactics value, with a key shows that one, with a
  // key and a value sets it (within its bounds) and shows it; a refusal says why on stderr.
  void tacticsCommand(const char *strArgs);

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
  // Where the goalkeeper guards his goal in open play against a ball at posBola (for the own goal
  // at x = -52.5): on the line from the ball to the goal's centre, where it crosses the front
  // (x = -40.95) or a side (y = +-10.08) of the guarding rectangle, no deeper than x = -49. Where
  // that would leave him beyond the ball or outside a post with the ball near, the rectangle
  // shrinks towards the goal smoothly as the ball comes: its front steps back with a ball past it
  // (to 2 m off the goal line), and its sides and depth go to 0.5 m inside the posts and 0.5 m off
  // the goal line as the ball nears the penalty area or the line to it nears the goal line. He
  // stays 1 m on the goal's side of the ball. A ball a few centimetres away never moves the point
  // far, so that he is not caught on his way between two points.
  // The rectangle and its ramps are the keeper_* rows of ts.
  static VecPosition pontoDeGuarda(VecPosition posBola, const TacticsSettings &ts);
  // Whether the ball lies within the guarding rectangle, or on a line that crosses its side
  // deeper than x = -49: nobody but the keeper stands between it and the goal then.
  static bool isBolaAtrasDaLinhaDeGuarda(VecPosition posBola, const TacticsSettings &ts);
  // Whether the ball's way, as its velocity goes on with the ball's decay, crosses our goal line
  // between the posts (widened by keeper_shot_post_margin); *posEncontro is then the first point
  // of that way the agent reaches in time (to within catching reach), or, when he reaches none, the
  // one he misses by the fewest cycles.
  bool pontoDeEncontroDoChute(VecPosition *posEncontro);

  // Set pieces and the penalty shoot-out (PlayerSetPieces.cpp).
  void bolaParada(VecPosition posAgente, VecPosition posBola);
  SoccerCommand escolhaCompanheiroTiroDeMeta(Circle circuloEscolhido, VecPosition posAgent);
  SoccerCommand escolhaCompanheiroChuteLivre(Circle circuloEscolhido, VecPosition posAgent);
  void performPenalty();
  SoccerCommand penaltyKick(int iSide);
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
  // The team-mate with the best pass rating (our goalkeeper never), or OBJECT_ILLEGAL; *dRating
  // receives his rating. With pass_lane_check on, a pass whose lane is closed is rated down.
  ObjectT melhorCompanheiroParaPasse(VecPosition posAgente, double *dRating);
  // Whether an opponent, by the world model's interception prediction, reaches the ball of a pass
  // to posRecebedor (arriving there at dEndSpeed) before it comes within the receiver's reach.
  bool isLinhaDePasseFechada(VecPosition posRecebedor, double dEndSpeed);
  // The goalkeeper's kick in play with keeper_kick_pass on: the field players' best pass when it
  // is rated pass_rating_min_defence or more, else a clear towards the ball's wing.
  SoccerCommand chuteGoleiroEmJogo(VecPosition posAgente);
  SoccerCommand calcVetPotentialsFields();
  SoccerCommand passe(VecPosition posAgente);
  double getSafetyToPass(VecPosition posA, VecPosition posM);
  Circle getMelhorCirculo();
  void olharCampo();

  // Marking and positioning choices (PlayerMarking.cpp).
  bool isPosicionar(VecPosition posbola, VecPosition posAgente);
  ObjectT quemMarcar(VecPosition posbola, VecPosition posAgente);
  bool temCompanheiroprox(VecPosition posOpont);
  // The marking network's output for the four inputs; 0 (the bisector mark) without a network.
  float decisaomarkballbisect(float *entradas);
  // Reads the marking network from strFile, replacing the one in use (without bReload only when no
  // file was read yet: the constructor so reads it once per process). A missing or refused file:
  // false, one line on the error stream, and every mark the bisector mark.
  static bool loadMarkingNetwork(const char *strFile = "redemarcacao.nnf", bool bReload = true);
  // mark(oponnt, dDist, markType), or, with nobody to mark (OBJECT_ILLEGAL from quemMarcar, or an
  // opponent of unknown position), the move to the strategic position.
  SoccerCommand marcarOponente(ObjectT oponnt, double dDist, MarkT markType);
  SoccerCommand melhorPosicaoAtacante(VecPosition posAgente, VecPosition posBola);
  SoccerCommand melhorPosicaoMeiaDefensivo(VecPosition posAgente, VecPosition posBola);
  double getPotenciaDash(VecPosition posAgente, VecPosition posBola);
  bool isForaPosicaoEstrategica(VecPosition posAgente, VecPosition posBola);
  bool isInterceptarBola();

  // Team communication (PlayerTalk.cpp). The builders write at most WorldModel::MAX_COMM_MSG
  // characters and a terminating zero into strMsg.
  bool shallISaySomething(SoccerCommand socPri);
  bool amIAgentToSaySomething(SoccerCommand socPri);
  void sayBallStatus(char *strMsg);
  void sayOppAttackerStatus(char *strMsg);
  void makeBallInfo(VecPosition posBall, VecPosition velBall, int iDiff, char *strMsg);

  bool isContLoop() const { return bContLoop; }

  // A skill that the main loop runs every cycle right after the update, in place of anything else
  // the agent would do, until it reports that it has finished. It writes the command of the cycle
  // into *soc (an illegal one queues nothing) and returns false once it has finished; the command
  // of the finishing call is still queued. The console's g and ka are such skills, and the skill
  // tests install theirs the same way.
  using RunningSkill = std::function<bool(SoccerCommand *soc)>;
  // Replaces the running skill; an empty one stops it.
  void setRunningSkill(RunningSkill skill);
  bool hasRunningSkill() const;
  // The console modes: the main loop keeps the world model up to date and sends as in mode 0,
  // runs the console's lines and skills, but no role behaviour and no team talk.
  void setConsoleMode(bool bConsole);

 private:
  // The command that the current role asks for; an illegal one for a role without a behaviour.
  SoccerCommand decideForRole();

  // The one behaviour of defenders and midfielders, behind zagueiro, lateral, meiaDefensivo and
  // meiaOfensivo (PlayerCampo.cpp), and the small steps the behaviours share.
  SoccerCommand jogadorDeCampo();
  // Queues the neck turn that keeps the ball in view after the body command soc.
  void olharBolaApos(SoccerCommand soc);
  SoccerCommand irParaPosicaoDeSaida(VecPosition pos);
  // The place for a kick-off: the strategic position, out of the centre circle at theirs.
  VecPosition posicaoDeSaida();
  // Queues and returns a turn of the body to the centre spot, with the neck along the body.
  SoccerCommand encararCentro();
  // Queues a ball search and the neck along the body; returns the search.
  SoccerCommand procurarBola();
  // Queues and returns a goal-side mark of the ball, with the neck on the ball.
  SoccerCommand marcarBola();
  // The opponent on the ball: the one nearest it, if it lies within his kicking reach.
  ObjectT oponenteComBola();
  // Whether a tackle now is likely enough (field_tackle_prob_min), sends the ball away from our
  // goal and goes through no opponent with his back to the agent (a foul the referee may call).
  bool isDesarmeSemRisco();
  // Queues the run to the strategic position, or the turn to the ball once there (dead balls of
  // the other side); bCheckStamina lets a tired agent only turn.
  SoccerCommand posicionarBolaParadaDeles(VecPosition posAgente, VecPosition posBola,
                                          bool bCheckStamina);
  // The kick with the ball at the agent's feet, chosen by the distance to the opponents' goal.
  void acaoComBola(VecPosition posAgente, VecPosition posBola);
  // The steps that the field player and the striker take first once the match is under way: our
  // dead balls, theirs, the formation for play, the lost ball and the ball at the feet. True when
  // one of them decided the cycle; *soc is then the command to return.
  bool jogadaComum(VecPosition posAgente, VecPosition posBola, bool bBolaPerdida,
                   bool bCheckStamina, SoccerCommand *soc);
  // The agent's strategic position, kept inside the field: a position made from an unknown ball
  // must never send it off the pitch.
  VecPosition posicaoEstrategica();
  // A dash in the queue that would leave the agent's stamina below the recovery threshold is cut
  // to a power that the stamina can afford.
  void limitDashToStamina();
  // A kick in the queue that the rules or the situation forbid is taken out: in a stoppage, by
  // the taker of our restart before anybody else has played the ball, and at a ball not known
  // to be in reach. A kick that takes our restart marks the agent as its taker. For the agent's
  // own decisions and skills only: a command typed on the console goes out as typed.
  void guardKick();
  // A field player whose decision leaves him standing (no body command) with the ball beyond his
  // neck's reach turns his body to it: the neck alone would keep the ball out of his view.
  void faceBallBeyondNeckReach();
  // Whether o (the agent or a team-mate) is our goalkeeper, as the agent knows for sure.
  bool isOurGoalkeeper(ObjectT o) const;
  // Whether the agent makes way for team-mate o: o is the goalkeeper, or nearer the ball; at
  // about the same distance the higher number makes way, so that two of them agree.
  bool hasTheWayOverAgent(ObjectT o) const;
  // A player next to the agent but out of its view cone comes without team or number, and the
  // world model keeps him as an opponent at rest: he may be a team-mate running alongside, whom
  // the rules below must know. The agent turns its neck to him, so that the next view names him.
  void lookAtPlayerWithoutName();
  // A dash that would run the agent into a team-mate is held back, and so is one that keeps the
  // agent in contact with a team-mate who has the way.
  void giveWayToTeammates();
  // An agent of the role behaviour that would stand next to a team-mate who has the way (the
  // goalkeeper, or one nearer the ball) steps away from him instead: two players standing in
  // contact lose the ball to a rival between them.
  void stepAwayFromTeammates();
  // Starts a console skill: its first step runs now (its command is queued at once), the next
  // ones in the following cycles of the main loop.
  void startConsoleSkill(RunningSkill skill);
  // Runs the lines that the console handed over since the last pass, in order; true when it
  // ran any.
  bool runConsoleLines();
  // One step of the running skill, unless it has already made this cycle's step. False when no
  // skill is running.
  bool stepRunningSkill(SoccerCommand *soc);

  Formations *formations;
  std::unique_ptr<TacticsSettings> m_tacticsBuiltIn;  // used when no tactics were handed in
  std::atomic<bool> bContLoop;  // the main loop and the console run while it is true
  Time m_timeLastSay;
  // Used by the behaviours and the penalty routine that arrive later.
  [[maybe_unused]] ObjectT m_objMarkOpp;
  [[maybe_unused]] ObjectT m_objPassOption;
  int m_iPenaltyNr;  // our current kick in a shoot-out, from 0; -1 before the first
  [[maybe_unused]] ActionT m_actionPrev;

  // Written by the console thread (lines, the skill set from outside) and the main loop; guarded
  // by m_mutexConsole. The skill itself runs outside the lock.
  mutable std::mutex m_mutexConsole;
  std::deque<std::string> m_consoleLines;
  RunningSkill m_skillRunning;
  Time m_timeSkillStep{-1, 0};  // the cycle of the running skill's last step
  std::atomic<bool> m_bConsoleMode{false};
};

// The console thread's body.
void *stdin_callback(void *v);

#endif
