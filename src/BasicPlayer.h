#ifndef TARVILO_BASICPLAYER_H
#define TARVILO_BASICPLAYER_H

#include "Geometry.h"
#include "SoccerCommand.h"
#include "SoccerTypes.h"

class ActHandler;
class WorldModel;
class ServerSettings;
class PlayerSettings;
class TacticsSettings;

// The skills: each reads the world model and returns one command for the current cycle; none
// sends anything itself. Holds the collaborators that every skill and behaviour uses. Skills that
// remember something between calls keep it in function-level statics.
//
// The skills are spread over files by concern: BasicPlayerMove.cpp (turning, moving, looking,
// catching), BasicPlayerKick.cpp (kicking and ball handling), BasicPlayerIntercept.cpp
// (interception, marking, goal-line defence) and BasicPlayerPass.cpp (dribbling, passing,
// clearing).
class BasicPlayer {
 public:
  // Turning, moving and looking.
  SoccerCommand alignNeckWithBody();
  SoccerCommand turnBodyToPoint(VecPosition pos, int iCycles = 1);
  SoccerCommand turnBackToPoint(VecPosition pos, int iCycles = 1);
  SoccerCommand turnBodyToObject(ObjectT o);
  SoccerCommand turnNeckToPoint(VecPosition pos, SoccerCommand soc);
  SoccerCommand turnNeckToObject(ObjectT o, SoccerCommand soc);
  SoccerCommand searchBall();
  // The turn of one search step for the current view width and quality.
  AngDeg searchTurnAngle() const;
  SoccerCommand dashToPoint(VecPosition pos, int iCycles = 1);
  SoccerCommand directTowards(VecPosition posTurnTo, AngDeg angWhenToTurn, VecPosition *pos = nullptr,
                              VecPosition *vel = nullptr, AngDeg *angBody = nullptr);
  SoccerCommand moveToPos(VecPosition posTo, AngDeg angWhenToTurn, bool bMoveBack = false,
                          int iCycles = 1);
  // The point to go to, moved off a team-mate who is nearer to it than the agent to a spacing
  // from him: two players sent to one spot (or next to each other) would stand in contact, and
  // the one farther from it yields.
  VecPosition keepClearOfTeammates(VecPosition pos);
  SoccerCommand moveToPosAlongLine(VecPosition pos, AngDeg ang, double dDistThr, int iSign,
                                   AngDeg angThr, AngDeg angCorr);
  SoccerCommand teleportToPos(VecPosition pos);
  SoccerCommand catchBall();
  SoccerCommand tackle();
  SoccerCommand listenTo(ObjectT obj);
  SoccerCommand communicate(char *str);

  // Kicking and ball handling.
  SoccerCommand kickTo(VecPosition posTarget, double dEndSpeed);
  SoccerCommand accelerateBallToVelocity(VecPosition velDes);
  // The one kick of our dead ball along velDes, faster if need be, that leaves the ball out of
  // the taker's reach; where none does, the step to a spot from which one will.
  SoccerCommand kickOnceFromDeadBall(VecPosition velDes);
  SoccerCommand kickBallCloseToBody(AngDeg ang, double dKickRatio = 0.16);
  SoccerCommand freezeBall();
  SoccerCommand holdBall();
  SoccerCommand turnWithBallTo(AngDeg ang, AngDeg angKickThr, double dFreezeThr);
  SoccerCommand collideWithBall();

  // Interception.
  SoccerCommand intercept(bool isGoalie);
  SoccerCommand interceptClose();
  SoccerCommand interceptCloseGoalie();
  VecPosition getInterceptionPointBall(int *iMinCyclesBall, bool isGoalie);
  VecPosition getActiveInterceptionPointBall(int *iCyclesBall, bool isGoalie);

  // Dribbling, passing and clearing.
  SoccerCommand dribble(AngDeg ang, DribbleT dribbleT);
  // One touch of a dribble: the ball kicked to pos, arriving there slowly, or the run after it
  // when the ball already rolls that way.
  SoccerCommand touchBallTo(VecPosition pos);
  VecPosition getDribblePoint(DribbleT dribble, double *dDist);
  SoccerCommand outplayOpponent(ObjectT o, VecPosition pos, VecPosition *posTo);
  SoccerCommand directPass(VecPosition pos, PassT passType);
  SoccerCommand leadingPass(ObjectT o, double dDist, DirectionT dir);
  SoccerCommand throughPass(ObjectT o, VecPosition posEnd, AngDeg *angMax);
  VecPosition getThroughPassShootingPoint(ObjectT objTeam, VecPosition posEnd, AngDeg *angMax);
  VecPosition getShootPositionOnLine(VecPosition p1, VecPosition p2, AngDeg *angLargest);
  double getEndSpeedForPass(ObjectT o, VecPosition posPass);
  SoccerCommand clearBall(ClearBallT type, SideT s = SIDE_ILLEGAL, AngDeg *angMax = nullptr);

  // Marking and goal-line defence.
  VecPosition getMarkingPosition(ObjectT o, double dDist, MarkT mark);
  SoccerCommand mark(ObjectT o, double dDist, MarkT mark);
  SoccerCommand interceptScoringAttempt();
  SoccerCommand defendGoalLine(double dDist);

 protected:
  // Turns the body to a global direction as it will be measured next cycle. A point one metre
  // from where the agent stands would be measured from where it drifts to, which at running
  // speed lies next to that point.
  SoccerCommand turnBodyToDirection(AngDeg angGlobal);
  // The command as the server takes it: a number that is not finite or that stems from an
  // unknown value (-1000) gives no command; one outside the server's limits is brought to the
  // nearest limit. Either is logged with the skill's name.
  SoccerCommand soundCommand(SoccerCommand soc, const char *strSkill) const;

  ActHandler *ACT = nullptr;
  WorldModel *WM = nullptr;
  ServerSettings *SS = nullptr;
  PlayerSettings *PS = nullptr;
  TacticsSettings *TS = nullptr;  // the behaviours' tactics, read where each value is used
};

#endif
