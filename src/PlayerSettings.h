/*
 * Holds the agent's tuning constants as one X-macro table, TARVILO_PLAYER_SETTINGS, which the
 * class body expands twice. In public, each row becomes a get<Name>() and set<Name>() pair. In
 * private, each row becomes a member initialised to the row's default, so adding a row yields its
 * member, default and accessors together. The setters store the value as given, with no range
 * check, and always return true. The key strings in the first column are used by neither expansion
 * here.
 */
#ifndef TARVILO_PLAYERSETTINGS_H
#define TARVILO_PLAYERSETTINGS_H

#include "GenericValues.h"

// The client's settings, one row per setting in registration order (the order of show and of a
// saved file): key, member, accessor name, type, default. Each row gives the member, a getter
// get<Accessor>() and a setter set<Accessor>(value).
#define TARVILO_PLAYER_SETTINGS(X)                                                           \
  X("player_conf_thr", dPlayerConfThr, PlayerConfThr, double, 0.88)                          \
  X("player_high_conf_thr", dPlayerHighConfThr, PlayerHighConfThr, double, 0.92)             \
  X("ball_conf_thr", dBallConfThr, BallConfThr, double, 0.9)                                 \
  X("player_dist_tolerance", dPlayerDistTolerance, PlayerDistTolerance, double, 7.5)         \
  X("player_when_to_turn", dPlayerWhenToTurnAngle, PlayerWhenToTurnAngle, double, 7.0)       \
  X("player_when_to_kick", dPlayerWhenToKick, PlayerWhenToKick, double, 0.85)                \
  X("player_when_to_intercept", iPlayerWhenToIntercept, PlayerWhenToIntercept, int, 30)      \
  X("clear_ball_dist", dClearBallDist, ClearBallDist, double, 5.0)                           \
  X("clear_ball_opp_max_dist", dClearBallOppMaxDist, ClearBallOppMaxDist, double, 30.0)      \
  X("clear_ball_side_angle", dClearBallToSideAngle, ClearBallToSideAngle, double, 17.0)      \
  X("cone_width", dConeWidth, ConeWidth, double, 0.5)                                        \
  X("pass_end_speed", dPassEndSpeed, PassEndSpeed, double, 1.2)                              \
  X("fast_pass_end_speed", dFastPassEndSpeed, FastPassEndSpeed, double, 1.8)                 \
  X("pass_extra_x", dPassExtraX, PassExtraX, double, 0.0)                                    \
  X("wait_no_see", dFractionWaitNoSee, FractionWaitNoSee, double, 0.61)                      \
  X("wait_see_begin", dFractionWaitSeeBegin, FractionWaitSeeBegin, double, 0.7)              \
  X("wait_see_end", dFractionWaitSeeEnd, FractionWaitSeeEnd, double, 0.85)                   \
  X("mark_distance", dMarkDistance, MarkDistance, double, 5.0)                               \
  X("strat_area_radius", dStratAreaRadius, StratAreaRadius, double, 5.0)                     \
  X("shoot_risk_prob", dShootRiskProbability, ShootRiskProbability, double, 0.88)            \
  X("cycles_catch_wait", iCyclesCatchWait, CyclesCatchWait, int, 20)                         \
  X("server_time_out", iServerTimeOut, ServerTimeOut, int, 9)                                \
  X("dribble_ang_thr", dDribbleAngThr, DribbleAngThr, double, 20.0)                          \
  X("turn_with_ball_ang_thr", dTurnWithBallAngThr, TurnWithBallAngThr, double, 45.0)         \
  X("turn_with_ball_freeze_thr", dTurnWithBallFreezeThr, TurnWithBallFreezeThr, double, 0.2) \
  X("initial_formation", iInitialFormation, InitialFormation, int, 2)                        \
  X("max_y_percentage", dMaxYPercentage, MaxYPercentage, double, 0.8)

// The agent's own tuning constants: built-in defaults, then a client settings file or the console.
// Nothing the server sends changes them.
class PlayerSettings : public GenericValues {
 public:
  // Equals the number of rows in TARVILO_PLAYER_SETTINGS, 27; nothing here derives it from the
  // table, so the two stay equal only by hand.
  static constexpr int MAX_PLAYER_SETTINGS = 27;

  // By the time the body runs, each member already holds its table default from the in-class
  // initializers below.
  PlayerSettings();
  // Overrides the virtual destructor of GenericValues, so deleting through a GenericValues pointer
  // reaches this class.
  ~PlayerSettings() override = default;

  // clang-format off
#define TARVILO_PS_ACCESSORS(key, member, Name, type, def) \
  type get##Name() const { return member; }               \
  bool set##Name(type value) { member = value; return true; }
  // clang-format on
  TARVILO_PLAYER_SETTINGS(TARVILO_PS_ACCESSORS)
#undef TARVILO_PS_ACCESSORS

 private:
// Each row becomes one member with its default; the first row, for example, gives double
// dPlayerConfThr = 0.88. Declaration order follows row order.
#define TARVILO_PS_MEMBER(key, member, Name, type, def) type member = def;
  // The helper macro is undefined straight after, so it does not leak into files that include this
  // header.
  TARVILO_PLAYER_SETTINGS(TARVILO_PS_MEMBER)
#undef TARVILO_PS_MEMBER
};

#endif
