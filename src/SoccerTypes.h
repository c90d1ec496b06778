#ifndef TARVILO_SOCCERTYPES_H
#define TARVILO_SOCCERTYPES_H

// The vocabulary of the soccer world: simulation time, the enumerations of objects, play modes,
// referee messages, view modes, sides, roles and features, the tables that turn them into the
// server's words and back, and the fixed positions of the field's landmarks.

#include <algorithm>
#include <cstddef>
#include <limits>
#include <ostream>

#include "Geometry.h"

// Values that are not known.
const double UnknownDoubleValue = -1000.0;
const double UnknownAngleValue = -1000.0;
const int UnknownIntValue = -1000;
const int UnknownTime = -20;
const int UnknownMessageNr = -30;

// Particles kept for self-localisation.
const int iNrParticlesAgent = 100;

// The values are positions in the landmark table (ObjectNames in SoccerTypes.cpp); flags 8 to 60
// follow that table's order, so the two must change together.
enum ObjectT {
  OBJECT_BALL,           // 0
  OBJECT_GOAL_L,         // 1
  OBJECT_GOAL_R,         // 2
  OBJECT_GOAL_UNKNOWN,   // 3
  OBJECT_LINE_L,         // 4
  OBJECT_LINE_R,         // 5
  OBJECT_LINE_B,         // 6
  OBJECT_LINE_T,         // 7
  OBJECT_FLAG_L_T,       // 8
  OBJECT_FLAG_T_L_50,    // 9
  OBJECT_FLAG_T_L_40,    // 10
  OBJECT_FLAG_T_L_30,    // 11
  OBJECT_FLAG_T_L_20,    // 12
  OBJECT_FLAG_T_L_10,    // 13
  OBJECT_FLAG_T_0,       // 14
  OBJECT_FLAG_C_T,       // 15
  OBJECT_FLAG_T_R_10,    // 16
  OBJECT_FLAG_T_R_20,    // 17
  OBJECT_FLAG_T_R_30,    // 18
  OBJECT_FLAG_T_R_40,    // 19
  OBJECT_FLAG_T_R_50,    // 20
  OBJECT_FLAG_R_T,       // 21
  OBJECT_FLAG_R_T_30,    // 22
  OBJECT_FLAG_R_T_20,    // 23
  OBJECT_FLAG_R_T_10,    // 24
  OBJECT_FLAG_G_R_T,     // 25
  OBJECT_FLAG_R_0,       // 26
  OBJECT_FLAG_G_R_B,     // 27
  OBJECT_FLAG_R_B_10,    // 28
  OBJECT_FLAG_R_B_20,    // 29
  OBJECT_FLAG_R_B_30,    // 30
  OBJECT_FLAG_R_B,       // 31
  OBJECT_FLAG_B_R_50,    // 32
  OBJECT_FLAG_B_R_40,    // 33
  OBJECT_FLAG_B_R_30,    // 34
  OBJECT_FLAG_B_R_20,    // 35
  OBJECT_FLAG_B_R_10,    // 36
  OBJECT_FLAG_C_B,       // 37
  OBJECT_FLAG_B_0,       // 38
  OBJECT_FLAG_B_L_10,    // 39
  OBJECT_FLAG_B_L_20,    // 40
  OBJECT_FLAG_B_L_30,    // 41
  OBJECT_FLAG_B_L_40,    // 42
  OBJECT_FLAG_B_L_50,    // 43
  OBJECT_FLAG_L_B,       // 44
  OBJECT_FLAG_L_B_30,    // 45
  OBJECT_FLAG_L_B_20,    // 46
  OBJECT_FLAG_L_B_10,    // 47
  OBJECT_FLAG_G_L_B,     // 48
  OBJECT_FLAG_L_0,       // 49
  OBJECT_FLAG_G_L_T,     // 50
  OBJECT_FLAG_L_T_10,    // 51
  OBJECT_FLAG_L_T_20,    // 52
  OBJECT_FLAG_L_T_30,    // 53
  OBJECT_FLAG_P_L_T,     // 54
  OBJECT_FLAG_P_L_C,     // 55
  OBJECT_FLAG_P_L_B,     // 56
  OBJECT_FLAG_P_R_T,     // 57
  OBJECT_FLAG_P_R_C,     // 58
  OBJECT_FLAG_P_R_B,     // 59
  OBJECT_FLAG_C,         // 60
  OBJECT_TEAMMATE_1,     // 61
  OBJECT_TEAMMATE_2,     // 62
  OBJECT_TEAMMATE_3,     // 63
  OBJECT_TEAMMATE_4,     // 64
  OBJECT_TEAMMATE_5,     // 65
  OBJECT_TEAMMATE_6,     // 66
  OBJECT_TEAMMATE_7,     // 67
  OBJECT_TEAMMATE_8,     // 68
  OBJECT_TEAMMATE_9,     // 69
  OBJECT_TEAMMATE_10,    // 70
  OBJECT_TEAMMATE_11,    // 71
  OBJECT_TEAMMATE_UNKNOWN,  // 72
  OBJECT_OPPONENT_1,     // 73
  OBJECT_OPPONENT_2,     // 74
  OBJECT_OPPONENT_3,     // 75
  OBJECT_OPPONENT_4,     // 76
  OBJECT_OPPONENT_5,     // 77
  OBJECT_OPPONENT_6,     // 78
  OBJECT_OPPONENT_7,     // 79
  OBJECT_OPPONENT_8,     // 80
  OBJECT_OPPONENT_9,     // 81
  OBJECT_OPPONENT_10,    // 82
  OBJECT_OPPONENT_11,    // 83
  OBJECT_OPPONENT_UNKNOWN,  // 84
  OBJECT_PLAYER_UNKNOWN,    // 85
  OBJECT_UNKNOWN,           // 86
  OBJECT_TEAMMATE_GOALIE,   // 87
  OBJECT_OPPONENT_GOALIE,   // 88
  OBJECT_ILLEGAL,           // 89
  OBJECT_MAX_OBJECTS        // 90
};

enum ObjectSetT {
  OBJECT_SET_TEAMMATES,
  OBJECT_SET_OPPONENTS,
  OBJECT_SET_PLAYERS,
  OBJECT_SET_TEAMMATES_NO_GOALIE,
  OBJECT_SET_FLAGS,
  OBJECT_SET_LINES,
  OBJECT_SET_ILLEGAL
};

// Note: indirect free kick right comes before left, unlike every other pair.
enum PlayModeT {
  PM_BEFORE_KICK_OFF,
  PM_KICK_OFF_LEFT,
  PM_KICK_OFF_RIGHT,
  PM_KICK_IN_LEFT,
  PM_KICK_IN_RIGHT,
  PM_CORNER_KICK_LEFT,
  PM_CORNER_KICK_RIGHT,
  PM_GOAL_KICK_LEFT,
  PM_GOAL_KICK_RIGHT,
  PM_GOAL_LEFT,
  PM_GOAL_RIGHT,
  PM_FREE_KICK_FAULT_LEFT,
  PM_FREE_KICK_FAULT_RIGHT,
  PM_FREE_KICK_LEFT,
  PM_FREE_KICK_RIGHT,
  PM_INDIRECT_FREE_KICK_RIGHT,
  PM_INDIRECT_FREE_KICK_LEFT,
  PM_BACK_PASS_LEFT,
  PM_BACK_PASS_RIGHT,
  PM_OFFSIDE_LEFT,
  PM_OFFSIDE_RIGHT,
  PM_PLAY_ON,
  PM_TIME_OVER,
  PM_PENALTY_SETUP_LEFT,
  PM_PENALTY_SETUP_RIGHT,
  PM_PENALTY_READY_LEFT,
  PM_PENALTY_READY_RIGHT,
  PM_PENALTY_TAKEN_LEFT,
  PM_PENALTY_TAKEN_RIGHT,
  PM_FROZEN,
  PM_QUIT,
  PM_ILLEGAL
};

enum RefereeMessageT {
  REFC_ILLEGAL,
  REFC_BEFORE_KICK_OFF,
  REFC_KICK_OFF_LEFT,
  REFC_KICK_OFF_RIGHT,
  REFC_KICK_IN_LEFT,
  REFC_KICK_IN_RIGHT,
  REFC_CORNER_KICK_LEFT,
  REFC_CORNER_KICK_RIGHT,
  REFC_GOAL_KICK_LEFT,
  REFC_GOAL_KICK_RIGHT,
  REFC_FREE_KICK_LEFT,
  REFC_FREE_KICK_RIGHT,
  REFC_INDIRECT_FREE_KICK_RIGHT,
  REFC_INDIRECT_FREE_KICK_LEFT,
  REFC_FREE_KICK_FAULT_LEFT,
  REFC_FREE_KICK_FAULT_RIGHT,
  REFC_BACK_PASS_LEFT,
  REFC_BACK_PASS_RIGHT,
  REFC_PLAY_ON,
  REFC_TIME_OVER,
  REFC_FROZEN,
  REFC_QUIT,
  REFC_OFFSIDE_LEFT,
  REFC_OFFSIDE_RIGHT,
  REFC_HALF_TIME,
  REFC_TIME_UP,
  REFC_TIME_UP_WITHOUT_A_TEAM,
  REFC_TIME_EXTENDED,
  REFC_FOUL_LEFT,
  REFC_FOUL_RIGHT,
  REFC_GOAL_LEFT,
  REFC_GOAL_RIGHT,
  REFC_DROP_BALL,
  REFC_GOALIE_CATCH_BALL_LEFT,
  REFC_GOALIE_CATCH_BALL_RIGHT,
  REFC_PENALTY_SETUP_LEFT,
  REFC_PENALTY_SETUP_RIGHT,
  REFC_PENALTY_READY_LEFT,
  REFC_PENALTY_READY_RIGHT,
  REFC_PENALTY_TAKEN_LEFT,
  REFC_PENALTY_TAKEN_RIGHT,
  REFC_PENALTY_MISS_LEFT,
  REFC_PENALTY_MISS_RIGHT,
  REFC_PENALTY_SCORE_LEFT,
  REFC_PENALTY_SCORE_RIGHT,
  REFC_PENALTY_FOUL_LEFT,
  REFC_PENALTY_FOUL_RIGHT,
  REFC_PENALTY_ONFIELD_LEFT,
  REFC_PENALTY_ONFIELD_RIGHT,
  REFC_PENALTY_WINNER_LEFT,
  REFC_PENALTY_WINNER_RIGHT,
  REFC_PENALTY_DRAW,
  // Words of the real server beyond the table above: pauses for a fault of the side named, the
  // cards (followed by the player's number), and words its referee never says.
  REFC_CATCH_FAULT_LEFT,
  REFC_CATCH_FAULT_RIGHT,
  REFC_FOUL_CHARGE_LEFT,
  REFC_FOUL_CHARGE_RIGHT,
  REFC_FOUL_PUSH_LEFT,
  REFC_FOUL_PUSH_RIGHT,
  REFC_FOUL_MULTIPLE_ATTACK_LEFT,
  REFC_FOUL_MULTIPLE_ATTACK_RIGHT,
  REFC_FOUL_BALLOUT_LEFT,
  REFC_FOUL_BALLOUT_RIGHT,
  REFC_ILLEGAL_DEFENSE_LEFT,
  REFC_ILLEGAL_DEFENSE_RIGHT,
  REFC_YELLOW_CARD_LEFT,
  REFC_YELLOW_CARD_RIGHT,
  REFC_RED_CARD_LEFT,
  REFC_RED_CARD_RIGHT,
  REFC_PENALTY_KICK_LEFT,
  REFC_PENALTY_KICK_RIGHT,
  REFC_FIRST_HALF_OVER,
  REFC_PAUSE,
  REFC_HUMAN_JUDGE
};
constexpr RefereeMessageT REFC_LAST = REFC_HUMAN_JUDGE;

enum ViewAngleT { VA_NARROW, VA_NORMAL, VA_WIDE, VA_ILLEGAL };

enum ViewQualityT { VQ_HIGH, VQ_LOW, VQ_ILLEGAL };

enum SideT { SIDE_LEFT, SIDE_RIGHT, SIDE_ILLEGAL };

enum CommandT {
  CMD_ILLEGAL,
  CMD_DASH,
  CMD_TURN,
  CMD_TURNNECK,
  CMD_CHANGEVIEW,
  CMD_CATCH,
  CMD_KICK,
  CMD_MOVE,
  CMD_SENSEBODY,
  CMD_SAY,
  CMD_CHANGEPLAYER,
  CMD_ATTENTIONTO,
  CMD_TACKLE,
  CMD_POINTTO,
  CMD_MAX_COMMANDS
};

// Roles in a formation.
enum PlayerT {
  PT_ILLEGAL,
  PT_GOALKEEPER,
  PT_DEFENDER_CENTRAL,
  PT_DEFENDER_SWEEPER,
  PT_DEFENDER_WING,
  PT_MIDFIELDER_CENTER,
  PT_MIDFIELDER_WING,
  PT_ATTACKER_WING,
  PT_ATTACKER,
  MAX_PLAYER_TYPES
};

enum PlayerSetT { PS_DEFENDERS, PS_MIDFIELDERS, PS_ATTACKERS, PS_ALL };

enum FormationT {
  FT_ILLEGAL,
  FT_INITIAL,
  FT_433_OFFENSIVE,
  FT_334_OFFENSIVE,
  FT_DEFENSIVE,
  FT_OPEN_DEFENSIVE,
  FT_343_ATTACKING,
  MAX_FORMATION_TYPES
};

enum BallStatusT { BS_ILLEGAL, BS_IN_FIELD, BS_GOAL_LEFT, BS_GOAL_RIGHT, BS_OUT_OF_FIELD };

enum MarkT { MARK_ILLEGAL, MARK_GOAL, MARK_BISECTOR, MARK_BALL };

enum TiredNessT {
  TIREDNESS_ILLEGAL,
  TIREDNESS_GOOD,
  TIREDNESS_AVERAGE,
  TIREDNESS_BAD,
  TIREDNESS_VERY_BAD,
  TIREDNESS_TERRIBLE
};

enum FeatureT {
  FEATURE_ILLEGAL,
  FEATURE_FASTEST_OPPONENT_TO_BALL,
  FEATURE_FASTEST_TEAMMATE_TO_BALL,
  FEATURE_FASTEST_PLAYER_TO_BALL,
  FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE,
  FEATURE_INTERCEPTION_POINT_BALL,
  FEATURE_INTERCEPT_CLOSE,
  FEATURE_INTERCEPT_CYCLES_ME,
  FEATURE_BEST_SCORING_POINT,
  MAX_FEATURES
};

// Dribble kinds: how far ahead of the body each dribble kick goes.
enum DribbleT { DRIBBLE_ILLEGAL, DRIBBLE_WITHBALL, DRIBBLE_SLOW, DRIBBLE_FAST };

// Pass kinds: which end speed the pass arrives with.
enum PassT { PASS_ILLEGAL, PASS_FAST, PASS_NORMAL };

// Clearing targets.
enum ClearBallT {
  CLEAR_BALL_ILLEGAL,
  CLEAR_BALL_OFFENSIVE,
  CLEAR_BALL_DEFENSIVE,
  CLEAR_BALL_OFFENSIVE_SIDE,
  CLEAR_BALL_GOAL
};

enum DirectionT {
  DIR_ILLEGAL,
  DIR_NORTH,
  DIR_NORTHWEST,
  DIR_NORTHEAST,
  DIR_CENTER,
  DIR_EAST,
  DIR_WEST,
  DIR_SOUTHWEST,
  DIR_SOUTHEAST,
  DIR_SOUTH,
  DIR_MAX
};

// A server cycle together with the number of cycles that passed while the server clock stood
// still at that cycle (as it does outside play).
class Time {
 public:
  Time(int iTime = -1, int iStopped = 0);

  bool setTime(int iTime, int iStopped = 0);
  int getTime() const { return m_iTime; }
  bool setTimeStopped(int iTime);
  int getTimeStopped() const { return m_iStopped; }
  bool isStopped() const { return m_iStopped != 0; }

  // Turns the cycle number of a new message into a time: the same cycle again counts as one more
  // stopped cycle.
  bool updateTime(int iTime);

  // Inline: asked hundreds of times a cycle (every confidence of every object).
  int getTimeDifference(Time t) const {
    const long long lTime = m_iTime, lOther = t.m_iTime;
    if (lTime < lOther) return saturate(lTime - lOther - t.m_iStopped);
    if (lTime == lOther) return saturate(static_cast<long long>(m_iStopped) - t.m_iStopped);
    return saturate(lTime - lOther);
  }
  Time getTimeAddedWith(int iCycles) const;
  bool addToTime(int iCycles);

  Time operator+(const int &i) const;
  Time operator+(Time t) const;
  Time operator-(const int &i) const;
  int operator-(Time t) const;

  void operator=(const int &i);
  void operator+=(Time t);
  void operator+=(const int &i);
  void operator-=(Time t);
  void operator-=(const int &i);

  bool operator!=(Time t) const;
  bool operator!=(const int &i) const;
  bool operator==(Time t) const;
  bool operator==(const int &i) const;
  bool operator<(Time t) const;
  bool operator<(const int &i) const;
  bool operator<=(Time t) const;
  bool operator<=(const int &i) const;
  bool operator>(Time t) const;
  bool operator>(const int &i) const;
  bool operator>=(Time t) const;
  bool operator>=(const int &i) const;

  // Writes "(" cycle "," stopped ")".
  void show(std::ostream &os) const;
  friend std::ostream &operator<<(std::ostream &os, Time t);

 private:
  // Cycle numbers come from server text and may be absurd; time arithmetic is done in 64 bits
  // and saturates instead of overflowing.
  static int saturate(long long l) {
    return static_cast<int>(std::clamp<long long>(l, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
  }

  int m_iTime;
  int m_iStopped;
};

// Holder of the conversions between the enumerations, the server's words and the landmark table.
class SoccerTypes {
 public:
  // Classification by ObjectT value; here, so that the many calls of every cycle are inlined.
  static bool isBall(ObjectT o) { return o == OBJECT_BALL; }
  static bool isGoal(ObjectT o) { return o == OBJECT_GOAL_L || o == OBJECT_GOAL_R; }
  static bool isLine(ObjectT o) { return o >= OBJECT_LINE_L && o <= OBJECT_LINE_T; }
  // The 53 flags and the two goals.
  static bool isFlag(ObjectT o) { return (o >= OBJECT_FLAG_L_T && o <= OBJECT_FLAG_C) || isGoal(o); }
  static bool isTeammate(ObjectT o) { return o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_UNKNOWN; }
  static bool isOpponent(ObjectT o) { return o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_UNKNOWN; }
  static bool isKnownPlayer(ObjectT o) {
    return (o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_11) ||
           (o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_11);
  }
  static bool isPlayer(ObjectT o);
  // Number 1 is taken as the goalkeeper of each team.
  static bool isGoalie(ObjectT o);
  // Inline: every step of an iteration over a set asks it.
  static bool isInSet(ObjectT o, ObjectSetT o_g, ObjectT objGoalie = OBJECT_TEAMMATE_1) {
    switch (o_g) {
      case OBJECT_SET_TEAMMATES:
        return isTeammate(o) && isKnownPlayer(o);
      case OBJECT_SET_OPPONENTS:
        return isOpponent(o) && isKnownPlayer(o);
      case OBJECT_SET_PLAYERS:
        return isKnownPlayer(o);
      case OBJECT_SET_TEAMMATES_NO_GOALIE:
        return isTeammate(o) && isKnownPlayer(o) && o != objGoalie;
      case OBJECT_SET_FLAGS:
        return isFlag(o);
      case OBJECT_SET_LINES:
        return isLine(o);
      default:
        return false;
    }
  }
  static bool isPlayerTypeInSet(PlayerT p, PlayerSetT ps);
  static bool isPrimaryCommand(CommandT c);

  // Player number - 1 for known players, 0/1 for the goals, 2 to 54 for the flags (goals and flags
  // share one array), 0 to 3 for the lines; -1 for anything else.
  static int getIndex(ObjectT o) {
    if (o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_11) return o - OBJECT_OPPONENT_1;
    if (o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_11) return o - OBJECT_TEAMMATE_1;
    if (isGoal(o)) return o - OBJECT_GOAL_L;
    if (o >= OBJECT_FLAG_L_T && o <= OBJECT_FLAG_C) return o - 6;
    if (isLine(o)) return o - OBJECT_LINE_L;
    return -1;
  }
  static ObjectT getTeammateObjectFromIndex(int iIndex);
  static ObjectT getOpponentObjectFromIndex(int iIndex);

  static ObjectT getGoalOpponent(SideT s);
  static ObjectT getOwnGoal(SideT s);

  // The landmark position of a flag or goal for side s (the right side sees everything mirrored
  // through the centre); (-1000, -1000) for other objects. The goal-post flags move with the goal
  // width.
  static VecPosition getGlobalPositionFlag(ObjectT o, SideT s, double dGoalWidth = 14.02);
  // The direction of a field line seen from inside the field.
  static AngDeg getGlobalAngleLine(ObjectT o, SideT s);

  // Reads the name at *str (which points at its "("), leaves *str on the ")" closing the name,
  // or on the end of the text when the name is not closed.
  static ObjectT getObjectFromStr(char **str, bool *isGoalie, const char *strMyTeamName);
  // Writes the name of o into strBuf (at most iSize characters with the terminator) and returns
  // strBuf. Without a team name known players are written with the side letters l and r.
  static char *getObjectStr(char *strBuf, std::size_t iSize, ObjectT o,
                            const char *strTeamName = nullptr);

  // The server's words; an enumerator without a word gives "".
  static const char *getPlayModeStr(PlayModeT pm);
  static PlayModeT getPlayModeFromStr(const char *str);
  static PlayModeT getPlayModeFromRefereeMessage(RefereeMessageT rm);
  static const char *getRefereeMessageStr(RefereeMessageT rm);
  static RefereeMessageT getRefereeMessageFromStr(const char *str);

  static const char *getViewAngleStr(ViewAngleT va);
  static ViewAngleT getViewAngleFromStr(const char *str);
  static AngDeg getHalfViewAngleValue(ViewAngleT va);
  static const char *getViewQualityStr(ViewQualityT vq);
  static ViewQualityT getViewQualityFromStr(const char *str);
  static const char *getSideStr(SideT s);
  static SideT getSideFromStr(const char *str);
  // The half of the pitch pos lies in, named as a clear's side names it (facing the opponents'
  // goal, SIDE_LEFT for negative y, SIDE_RIGHT for positive y); SIDE_ILLEGAL on the middle line.
  // Clears keep to the ball's half: the team's own side would send a team that plays from the
  // left towards one touch-line wherever the ball is, across its own goal from the other half.
  static SideT getHalfOfPitch(VecPosition pos);
  static const char *getBallStatusStr(BallStatusT bs);
  static BallStatusT getBallStatusFromStr(const char *str);
  static AngDeg getAngleFromDirection(DirectionT dir);
};

// The command record (SoccerCommand) belongs here, before Feature, which will carry one.

// A cached derived fact with the times, relative to each kind of message, at which it was
// computed. The world model keeps one per FeatureT.
class Feature {
 public:
  Feature();
  Feature(Time timeSee, Time timeSense, Time timeHear, ObjectT object, double dInfo,
          VecPosition vec = VecPosition(0, 0));

  bool setFeature(Time timeSee, Time timeSense, Time timeHear, ObjectT object, double dInfo,
                  VecPosition vec);
  bool setTimeSee(Time time);
  Time getTimeSee() const { return m_timeSee; }
  bool setTimeSense(Time time);
  Time getTimeSense() const { return m_timeSense; }
  bool setTimeHear(Time time);
  Time getTimeHear() const { return m_timeHear; }
  bool setObject(ObjectT object);
  ObjectT getObject() const { return m_object; }
  bool setInfo(double dInfo);
  double getInfo() const { return m_dInfo; }
  bool setVec(VecPosition vec);
  VecPosition getVec() const { return m_vec; }

 private:
  Time m_timeSee;
  Time m_timeSense;
  Time m_timeHear;
  ObjectT m_object;
  double m_dInfo;
  VecPosition m_vec;
};

#endif
