#pragma once
#include <string>

#include "HeteroType.h"
#include "Rng.h"
#include "Vec2.h"

enum ViewWidth { VIEW_NARROW, VIEW_NORMAL, VIEW_WIDE };

// One player on the field: body, counters and sensing state. Written only by the simulation
// thread (commands, steps, scenario control).
struct Player {
  bool bUsed = false;       // the uniform number has been given out
  // The chance in this player's own commands (turn, kick, catch, tackle and the foul a tackle may
  // be called): a stream of its own,
  // so that the order in which the players' commands happen to arrive changes no draw, and a
  // seeded synchronous match plays the same way again. Whether there is noise at all is the
  // simulator's setting. Drawn from wherever the player's command is carried out.
  mutable Rng rng;
  bool bConnected = false;  // a client plays this slot now
  int iSide = 0;  // 0 left, 1 right
  int iUnum = 0;
  bool bGoalie = false;
  int iVersion = 11;
  HeteroType type;

  Vec2 pos, vel, accel;
  double dBody = 0.0;          // effective body direction (global, degrees)
  double dNeck = 0.0;          // effective neck angle relative to the body
  double dBodyPending = 0.0;   // turn and turn_neck change these; a step makes them effective
  double dNeckPending = 0.0;

  double dStamina = 8000, dEffort = 1, dRecovery = 1, dCapacity = 130600;
  double dDashPower = 0.0;     // the dash waiting for the next step: power, direction
  double dDashDir = 0.0;
  bool bDashPending = false;
  bool bBodyDone = false;      // the body-command slot of this cycle is used
  bool bNeckDone = false;
  bool bDone = false;          // synchronous mode: (done) received since the last step

  int iTackleCycles = 0;       // freeze left after a tackle
  int iFoulCycles = 0;         // freeze left after an opponent's foul tackle knocked him down
  int iDashTime = -1000;       // the cycle of his last dash command
  int iCard = 0;               // 0 none, 1 yellow, 2 red
  bool bSentOff = false;       // red card: off the field for the rest of the match
  int iCatchBan = 0;
  int iGoalieMoves = 0;        // moves used while holding the ball

  // Counters of executed commands, as sense_body reports them.
  int cKick = 0, cDash = 0, cTurn = 0, cSay = 0, cTurnNeck = 0, cCatch = 0, cMove = 0;
  int cChangeView = 0, cPointTo = 0, cAttentionTo = 0, cTackle = 0;

  ViewWidth viewWidth = VIEW_NORMAL;
  bool bHighQuality = true;
  int iSeeTicks = 0;           // visual ticks since the last see

  int iArmMovable = 0;         // steps until pointto is allowed again
  int iArmExpires = 0;         // steps until the pointing ends
  Vec2 posPointTo;             // pointed spot (global)

  int iFocusSide = -1;         // attention target, -1 for none
  int iFocusUnum = 0;

  int iHearOur = 1, iHearOpp = 1;  // hearing capacities
  bool bEarFull[2] = {true, true};      // [0] team-mates, [1] opponents
  bool bEarPartial[2] = {false, false};

  char sideLetter() const { return iSide == 0 ? 'l' : 'r'; }
  // Connected and not sent off: moves, is seen, plays the ball and counts for the referee.
  bool onField() const { return bConnected && !bSentOff; }
  double headDir() const { return dBody + dNeck; }
};
