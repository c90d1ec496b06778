#pragma once
#include <string>
#include <vector>

#include "PlayMode.h"
#include "Vec2.h"
#include "World.h"

class Rng;
class Settings;

// Holds the rules that change the play mode: the kick-offs and halves, goals, the ball out of
// play, the restarts and their keep-away distance, the goalie's catch with catch fault and back
// pass, offside, the free-kick fault, tackle fouls with their cards, drop balls and, when asked
// for, a penalty shoot-out after normal time. The server sends its announcements at once, so they are queued here and flushed
// by the server right after the event that caused them.
//
// Everything runs on the simulation thread. Physics calls beforeStep() and afterStep() around
// the motion of each step, and onKick()/onCatch()/onDash() as commands take effect.
class Referee {
 public:
  Referee(World &world, const Settings &settings, Rng &rng);

  // Kick off at the first step instead of waiting for two full teams.
  void setKickOffNow(bool on) { m_bKickOffNow = on; }
  // Settle a draw at the end of normal time with a penalty shoot-out.
  void setShootOut(bool on) { m_bShootOut = on; }
  // Give each team's players their distinct player types at the first kick-off (on by default).
  void setAssignTypes(bool on) { m_bAssignTypes = on; }

  // A monitor's kick-off: honoured before a kick-off only, at once; false when not honoured.
  bool requestKickOff();

  // Changes the play mode and announces the new word; sets up what the new mode needs (the
  // touch history, the restart taker, the keep-away distance).
  void setPlayMode(PlayMode pm);
  void announce(const std::string &word);
  // Moves the world indices of the players whose type changed into *out, oldest first.
  void takeTypeChanges(std::vector<int> *out);
  // Moves the announced words into *out, oldest first; *times, when given, gets the cycle each
  // was announced in (a step that ends a pause announces before the clock moves on).
  void takeAnnouncements(std::vector<std::string> *out, std::vector<int> *times = nullptr);

  // An effective kick or tackle by this player.
  void onKick(const Player &p);
  // A successful goalie catch.
  void onCatch(const Player &p);
  // A tackle attempted, before it can reach the ball; foul: the tackler says he means a foul.
  // True when the referee calls a foul, which stops the play.
  bool onTackle(const Player &tackler, bool foul);
  // Called at the start of every step, before anything moves.
  void beforeStep();
  // Called once per step, after the motion and the clock.
  void afterStep();

  int half() const { return m_iHalf; }
  // Length of a normal half in cycles.
  int halfCycles() const;
  bool shootOutPlayed() const { return m_bPenalties; }
  // Penalty shoot-out goals of each side.
  int penaltyScore(int side) const { return m_iPenScore[side]; }
  // Penalty kicks taken by each side.
  int penaltyKicks(int side) const { return m_iPenKicks[side]; }

 private:
  struct Kick {
    int idx = -1;   // player index, -1 for none
    int time = -1;
  };

  void kickOff(int side);
  // Ends the wait before a half: the kick-off of the half.
  void startHalf();
  void startHalfPause();
  void endOfNormalTime();
  void endMatch(const char *word);
  bool checkGoal();
  bool checkBallOut();
  bool checkStuckBall();
  void dropBall();
  void restartAfterPause();
  // Keeps the team that does not take the restart away from the ball; atChange: the restart
  // has just been awarded.
  void keepAway(bool atChange);
  // Moves the side's players out to distance (plus each one's size) from centre.
  void keepOutOfCircle(int side, const Vec2 &centre, double distance);
  void keepOutOfPenaltyArea(int side);
  void ownHalves(bool randomPoint);
  void resetBodies();
  void assignTypes();
  void markOffside(const Player &kicker);
  bool offsideCall(const Player &p);
  void placeBall(const Vec2 &pos);
  Vec2 outOfPenaltyArea(const Vec2 &pos, int side) const;
  bool inPenaltyArea(const Vec2 &pos, int side) const;
  bool isBackPass(const Player &goalie) const;
  // The opponent a tackle would knock down: one who can kick the ball, dashed just now, stands
  // between the tackler and the ball and faces the way the tackler goes for it; null for none.
  Player *foulVictim(const Player &tackler);
  void giveCard(Player &p, bool red);
  void sendOff(Player &p);

  void startShootOut();
  void shootOutStep();
  void penaltySetup();
  void penaltyResult(bool scored);
  int penaltyTaker(int side) const;

  World &m_world;
  const Settings &m_settings;
  Rng &m_rng;
  std::vector<std::string> m_announcements;
  std::vector<int> m_announcementTimes;

  bool m_bKickOffNow = false;
  bool m_bShootOut = false;
  bool m_bAssignTypes = true;
  bool m_bTypesAssigned = false;
  std::vector<int> m_typeChanges;
  int m_iHalf = 1;
  int m_iModeSteps = 0;         // steps since the play mode last changed
  int m_iReadySteps = 0;        // steps since the start condition held, before a kick-off
  int m_iBothTeamsSteps = 0;    // steps with both teams on the field, before the first kick-off
  Vec2 m_ballBefore;            // the ball's position at the start of the step
  Kick m_lastKick, m_prevKick;  // the touch history since the mode last left play_on
  int m_iTaker = -1;            // restart taker until another player plays the ball
  int m_iTakerDashes = 0;       // his dash count at the restart kick
  bool m_bIndirect = false;     // an indirect free kick not yet touched by a second player
  bool m_bOffside[World::kMaxPlayers] = {};  // offside candidates and where each stood
  Vec2 m_offsidePoint[World::kMaxPlayers];
  int m_iOffsideMarkTime = -1;  // the cycle of the kick that marked them
  Vec2 m_restartBall;           // where the ball goes at the end of a pause
  Vec2 m_stuckCentre;           // play_on: where the ball has stayed since m_iStuckSteps steps
  int m_iStuckSteps = 0;

  // Penalty shoot-out.
  bool m_bPenalties = false;
  int m_iPenSide = 0;           // the side taking the current kick
  int m_iPenKicks[2] = {0, 0};
  int m_iPenScore[2] = {0, 0};
  int m_iPenTaker = -1;
  bool m_bPenTaken = false;
};
