#ifndef TARVILO_TACTICSSETTINGS_H
#define TARVILO_TACTICSSETTINGS_H

#include <iostream>
#include <string>

#include "GenericValues.h"

// The behaviours' tactics, one row per value: key, built-in default, smallest and largest value
// accepted, and what it moves. The defaults are the values the behaviours have always used, so
// that no tactics file means the built-in team. Each row gives the member m_<key> and the getter
// <key>(), which the behaviour reads where the value is used.
// clang-format off
#define TARVILO_TACTICS_SETTINGS(X)                                                                \
  /* the goalkeeper's guard point in open play (PlayerGoleiro.cpp) */                              \
  X(keeper_guard_x,              -40.95, -51.0, -35.0, "x of the front of the keeper's guard rectangle")                          \
  X(keeper_guard_y,               10.08,   2.0,  20.0, "half-width of the guard rectangle: y of its sides")                        \
  X(keeper_deepest_x,            -49.0,  -52.0, -40.0, "deepest x of the guard point on the rectangle's sides")                    \
  X(keeper_back_x,               -50.5,  -52.4, -40.0, "x the front steps back to with the ball past it")                          \
  X(keeper_front_ramp,             5.0,    0.5,  20.0, "metres the ball goes past the front while the front steps back")            \
  X(keeper_near_line_x,          -52.0,  -52.4, -45.0, "deepest x of the guard point with the rectangle shrunk")                   \
  X(keeper_post_inside,            0.5,    0.0,   3.0, "how far inside the posts the shrunk rectangle's sides lie")                \
  X(keeper_goal_side_of_ball,      1.0,    0.0,   5.0, "how far on the goal's side of the ball the guard point stays")             \
  X(keeper_area_ramp,              3.0,    0.5,  15.0, "metres outside the penalty area over which the rectangle shrinks")         \
  X(keeper_angle_ramp,            10.0,    1.0,  45.0, "degrees of the ball's line to the goal over which the rectangle shrinks")  \
  X(keeper_guard_tolerance,        0.5,    0.1,   3.0, "how far from the guard point the keeper may rest")                         \
  X(keeper_guard_tolerance_behind, 1.0,    0.1,   5.0, "how far from a guard point behind him the keeper may rest")                \
  X(keeper_catch_area_margin,      1.0,    0.0,   5.0, "how far inside the penalty area a ball must be for the keeper to catch it") \
  X(keeper_catch_reach_margin,     0.1,    0.0,   0.5, "the catch rectangle less this much for the error in the ball's place")     \
  X(keeper_clear_speed,            2.0,    0.5,   3.0, "end speed of the keeper's kick up the field in play")                      \
  /* the goalkeeper's distribution (PlayerSetPieces.cpp) */                                        \
  X(keeper_goal_kick_receiver_radius, 10.0, 3.0, 30.0, "radius round the chosen region within which a goal kick's receiver stands") \
  X(keeper_free_kick_receiver_radius, 15.0, 3.0, 30.0, "the same after a catch")                                                  \
  X(keeper_receiver_marked_dist,   2.0,    0.0,  10.0, "an opponent this near makes the receiver marked: the ball goes to a wing")  \
  X(keeper_pass_place_x,         -41.0,  -51.5, -37.0, "x the keeper moves to after a catch, before he plays the ball")             \
  X(keeper_pass_place_y,          16.0,    0.0,  19.0, "largest |y| of that place, and the wing's place")                          \
  X(keeper_wing_kick_speed,        2.0,    0.5,   3.0, "end speed of the keeper's kick to a wing")                                 \
  /* the field player (PlayerCampo.cpp, PlayerMarking.cpp) */                                      \
  X(field_walk_back_divisor,      10.0,    2.0,  50.0, "a field player walks back beyond |dx to the ball| / this + the slack")      \
  X(field_walk_back_slack,         5.5,    0.5,  20.0, "metres off his place a field player stays put")                            \
  X(field_mark_ball_dist,          0.5,    0.0,   5.0, "distance of the goal-side mark of the ball")                               \
  X(field_mark_near_goal_ball_dist, 30.0,  0.0,  60.0, "a ball this near our goal is marked by a player near it")                   \
  X(field_mark_near_goal_agent_dist, 10.0, 0.0,  40.0, "a player this near such a ball marks it")                                  \
  X(field_hold_place_tolerance,    1.5,    0.2,  10.0, "how far off his place a player with nobody to mark may stand")             \
  X(field_mark_ball_side_dist,     1.5,    0.5,  10.0, "distance of the mark on an opponent's ball side")                          \
  X(field_mark_bisector_dist,      2.5,    0.5,  10.0, "distance of the mark on the bisector of ball and goal")                    \
  X(field_mark_candidate_radius,   8.0,    2.0,  30.0, "opponents within this many metres are candidates to mark")                 \
  X(field_position_rating_min,     6.2,    0.0,  10.0, "positioning rating from which a player takes his place rather than mark")  \
  X(field_stamina_run_margin,    800.0,    0.0, 3000.0, "stamina above the recovery threshold a player needs to run to his place")  \
  X(field_stamina_low_margin,    200.0,    0.0, 3000.0, "stamina above the recovery threshold below which an interception slows")   \
  X(field_tired_dash_power,       30.0,   10.0, 100.0, "dash power (times recovery) of a tired player's interception")             \
  /* the striker (PlayerAtacante.cpp) */                                                           \
  X(striker_walk_back_divisor,    10.0,    2.0,  50.0, "the striker moves beyond |dx to the ball| / this + the slack")             \
  X(striker_walk_back_slack,       1.5,    0.2,  20.0, "metres off his place the striker stays put")                               \
  X(striker_best_position_dist,   15.0,    0.0,  60.0, "within this distance of the ball the striker takes the engine's position") \
  /* dead balls (PlayerCampo.cpp, PlayerSetPieces.cpp, PlayerAtacante.cpp) */                      \
  X(dead_ball_walk_back_divisor,  10.0,    2.0,  50.0, "at a dead ball a player moves beyond |dx to the ball| / this + the slack")  \
  X(dead_ball_walk_back_slack,     1.5,    0.2,  20.0, "metres off his place a player stays put at a dead ball")                    \
  X(kick_off_pass_x,              -5.0,  -30.0,   0.0, "x of the field player's kick-off pass")                                    \
  X(kick_off_pass_y,             -10.0,  -30.0,  30.0, "y of the field player's kick-off pass")                                    \
  X(striker_kick_off_pass_x,      -7.0,  -30.0,   0.0, "x of the striker's kick-off pass")                                         \
  X(striker_kick_off_pass_y,       0.0,  -30.0,  30.0, "y of the striker's kick-off pass")                                         \
  X(safe_pass_min,                 1.1,    0.0,  10.0, "safety from which the taker of our dead ball passes rather than clears")   \
  X(penalty_shot_range,           16.0,    5.0,  45.0, "a penalty taker who may dribble shoots from this near the goal")           \
  X(penalty_shot_keeper_dist,      8.0,    0.0,  30.0, "or once the keeper is this near the ball")                                  \
  X(penalty_touch_length,         10.0,    2.0,  20.0, "how far each touch of the penalty dribble sends the ball")                 \
  X(penalty_aim_y,                 5.9,    0.0,   6.9, "|y| of the penalty shot's aim, just inside a post")                        \
  X(penalty_shot_speed,            2.7,    1.0,   3.0, "end speed of the penalty shot")                                            \
  /* the choices (PlayerCampo.cpp, PlayerChoices.cpp) */                                           \
  X(zone_box_dist,                30.0,    5.0,  60.0, "within this distance of their goal a player shoots or passes as near the box") \
  X(zone_attack_dist,             40.0,    5.0,  80.0, "within this distance the attacking zone's shot or pass")                    \
  X(zone_midfield_dist,           60.0,   10.0, 110.0, "within this distance the midfield's pass; beyond, the defence's")          \
  X(shot_rating_min,               8.0,    0.0,  10.0, "shot rating above which a player shoots")                                   \
  X(pass_rating_min_attack,        8.0,    0.0,  10.0, "pass rating from which a player near their goal passes rather than dribbles") \
  X(pass_rating_min_midfield,      8.0,    0.0,  10.0, "pass rating from which a player in midfield passes rather than dribbles")  \
  X(pass_rating_min_defence,       8.0,    0.0,  10.0, "pass rating from which a defender passes rather than clears") \
  /* play beyond the built-in team: switches (0 off, 1 on; on from 0.5) and their thresholds */   \
  X(keeper_meets_shot,             0.0,    0.0,   1.0, "1: the keeper goes onto the path of a ball heading into our goal")       \
  X(keeper_shot_post_margin,       1.0,    0.0,   5.0, "metres outside a post where a ball's path still heads into the goal")     \
  X(field_challenge,               0.0,    0.0,   1.0, "1: field players close down a rival on the ball and tackle him")          \
  X(field_challenge_goal_dist,    30.0,    0.0, 110.0, "a rival on the ball this near our goal is closed down by the second-nearest") \
  X(field_challenge_dist,          1.0,    0.3,   5.0, "how far on the goal's side of the ball the second-nearest closes in")     \
  X(field_tackle_prob_min,         0.8,    0.0,   1.0, "success probability from which a field player tackles a rival on the ball") \
  X(pass_lane_check,               0.0,    0.0,   1.0, "1: a pass an opponent reaches before the receiver is rated down")         \
  X(pass_lane_factor,              0.0,    0.0,   1.0, "the rating of such a pass is multiplied by this")                         \
  X(keeper_kick_pass,              0.0,    0.0,   1.0, "1: the keeper's kick in play is the field players' pass, or a clear to the ball's side") \
  X(keep_ball_unpressed,           0.0,    0.0,   1.0, "1: a defender with no pass rated high enough keeps the ball while no rival is near") \
  X(keep_ball_pressure_dist,      10.0,    1.0,  40.0, "a rival this near the ball puts its player under pressure")               \
  X(keep_ball_pass_min,            5.0,    0.0,  10.0, "pass rating from which a defender not under pressure passes rather than dribbles")
// clang-format on

// A store of its own beside PlayerSettings: the same file syntax and setting by name, but every
// value is checked against its row's bounds, and a value outside them or an unknown key is
// refused with one line that says why.
class TacticsSettings : public GenericValues {
 public:
  struct Row {
    const char *strKey;
    double dDefault;
    double dMin;
    double dMax;
    const char *strWhat;
  };

  TacticsSettings();
  ~TacticsSettings() override = default;

  // The table, in its order; iCount receives the number of rows.
  static const Row *rows(int *iCount);
  static int rowCount();

  // Accepts a whole number text within the row's bounds; anything else is refused, the value
  // stays, and why() says why in one line.
  bool setValue(const char *strName, const char *strValue) override;
  // The reason of the last refusal.
  const std::string &why() const { return m_strWhy; }

  // The value of the row strKey; not a number for an unknown key.
  double value(const char *strKey) const;

  // The table written out as a tactics file: the current values, each after a comment with its
  // bounds and what it moves.
  void writeDocumented(std::ostream &out) const;

#define TARVILO_TS_GETTER(key, def, lo, hi, what) \
  double key() const { return m_##key; }
  TARVILO_TACTICS_SETTINGS(TARVILO_TS_GETTER)
#undef TARVILO_TS_GETTER

  // A switch row is on from 0.5, so that a tuner searching it as a number can turn it on.
  static bool isOn(double dSwitch) { return dSwitch >= 0.5; }

 protected:
  void reportLineError(const char *strFile, int iLineNr, const std::string &strLine) override;

 private:
#define TARVILO_TS_MEMBER(key, def, lo, hi, what) double m_##key = def;
  TARVILO_TACTICS_SETTINGS(TARVILO_TS_MEMBER)
#undef TARVILO_TS_MEMBER
  std::string m_strWhy;
};

#endif
