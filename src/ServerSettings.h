/*
 * Declares the server's parameters once, as a row table, and expands that table three times: into
 * key registration in the constructor, into typed getters and setters, and into members with their
 * defaults. Adding a row therefore adds its key, member, accessors and default together, and the
 * row's place fixes its registration order. The maximal kick distance is derived from player size,
 * ball size and kickable margin. The setters of those three rows keep it in step, and so do the
 * setValue and readValues overrides. HeteroPlayerSettings holds the per-type values of a
 * player_type message and can print them.
 */
#ifndef TARVILO_SERVERSETTINGS_H
#define TARVILO_SERVERSETTINGS_H

#include <iostream>

#include "GenericValues.h"

// The server's parameters, one row per setting in registration order (the order of show and of a
// saved file): key, member, accessor name, type, default. Each row gives the member, a getter
// get<Accessor>() and a setter set<Accessor>(value). Rows marked K feed the maximal kick distance
// and their setters recompute it; S marks a text setting with its capacity.
#define TARVILO_SERVER_SETTINGS(X, K, S)                                                           \
  X("goal_width", dGoalWidth, GoalWidth, double, 14.02)                                            \
  K("player_size", dPlayerSize, PlayerSize, double, 0.3)                                           \
  X("player_decay", dPlayerDecay, PlayerDecay, double, 0.4)                                        \
  X("player_rand", dPlayerRand, PlayerRand, double, 0.1)                                           \
  X("player_weight", dPlayerWeight, PlayerWeight, double, 60)                                      \
  X("player_speed_max", dPlayerSpeedMax, PlayerSpeedMax, double, 1.2)                              \
  X("player_accel_max", dPlayerAccelMax, PlayerAccelMax, double, 1)                                \
  X("stamina_max", dStaminaMax, StaminaMax, double, 4000)                                          \
  X("stamina_inc_max", dStaminaIncMax, StaminaIncMax, double, 45)                                  \
  X("recover_dec_thr", dRecoverDecThr, RecoverDecThr, double, 0.3)                                 \
  X("recover_dec", dRecoverDec, RecoverDec, double, 0.002)                                         \
  X("recover_min", dRecoverMin, RecoverMin, double, 0.5)                                           \
  X("effort_dec_thr", dEffortDecThr, EffortDecThr, double, 0.3)                                    \
  X("effort_dec", dEffortDec, EffortDec, double, 0.005)                                            \
  X("effort_inc_thr", dEffortIncThr, EffortIncThr, double, 0.6)                                    \
  X("effort_inc", dEffortInc, EffortInc, double, 0.01)                                             \
  X("effort_min", dEffortMin, EffortMin, double, 0.6)                                              \
  X("hear_max", iHearMax, HearMax, int, 2)                                                         \
  X("hear_inc", iHearInc, HearInc, int, 1)                                                         \
  X("hear_decay", iHearDecay, HearDecay, int, 2)                                                   \
  X("inertia_moment", dInertiaMoment, InertiaMoment, double, 5)                                    \
  X("sense_body_step", iSenseBodyStep, SenseBodyStep, int, 100)                                    \
  X("catchable_area_l", dCatchableAreaL, CatchableAreaL, double, 2)                                \
  X("catchable_area_w", dCatchableAreaW, CatchableAreaW, double, 1)                                \
  X("catch_probability", dCatchProbability, CatchProbability, double, 1)                           \
  X("catch_ban_cycle", iCatchBanCycle, CatchBanCycle, int, 5)                                      \
  X("goalie_max_moves", iGoalieMaxMoves, GoalieMaxMoves, int, 2)                                   \
  K("ball_size", dBallSize, BallSize, double, 0.085)                                               \
  X("ball_decay", dBallDecay, BallDecay, double, 0.94)                                             \
  X("ball_rand", dBallRand, BallRand, double, 0.05)                                                \
  X("ball_weight", dBallWeight, BallWeight, double, 0.2)                                           \
  X("ball_speed_max", dBallSpeedMax, BallSpeedMax, double, 2.7)                                    \
  X("ball_accel_max", dBallAccelMax, BallAccelMax, double, 2.7)                                    \
  X("wind_force", dWindForce, WindForce, double, 0)                                                \
  X("wind_dir", dWindDir, WindDir, double, 0)                                                      \
  X("wind_rand", dWindRand, WindRand, double, 0)                                                   \
  X("wind_random", bWindRandom, WindRandom, bool, false)                                           \
  K("kickable_margin", dKickableMargin, KickableMargin, double, 0.7)                               \
  X("ckick_margin", dCkickMargin, CkickMargin, double, 1)                                          \
  X("dash_power_rate", dDashPowerRate, DashPowerRate, double, 0.006)                               \
  X("kick_power_rate", dKickPowerRate, KickPowerRate, double, 0.027)                               \
  X("kick_rand", dKickRand, KickRand, double, 0)                                                   \
  X("visible_angle", dVisibleAngle, VisibleAngle, double, 90)                                      \
  X("audio_cut_dist", dAudioCutDist, AudioCutDist, double, 50)                                     \
  X("quantize_step", dQuantizeStep, QuantizeStep, double, 0.1)                                     \
  X("quantize_step_l", dQuantizeStepL, QuantizeStepL, double, 0.01)                                \
  X("maxpower", iMaxPower, MaxPower, int, 100)                                                     \
  X("minpower", iMinPower, MinPower, int, -100)                                                    \
  X("maxmoment", iMaxMoment, MaxMoment, int, 180)                                                  \
  X("minmoment", iMinMoment, MinMoment, int, -180)                                                 \
  X("maxneckmoment", iMaxNeckMoment, MaxNeckMoment, int, 180)                                      \
  X("minneckmoment", iMinNeckMoment, MinNeckMoment, int, -180)                                     \
  X("maxneckang", iMaxNeckAng, MaxNeckAng, int, 90)                                                \
  X("minneckang", iMinNeckAng, MinNeckAng, int, -90)                                               \
  X("port", iPort, Port, int, 6000)                                                                \
  X("coach_port", iCoachPort, CoachPort, int, 6001)                                                \
  X("ol_coach_port", iOlCoachPort, OlCoachPort, int, 6002)                                         \
  X("say_coach_cnt_max", iSayCoachCntMax, SayCoachCntMax, int, 128)                                \
  X("say_coach_msg_size", iSayCoachMsgSize, SayCoachMsgSize, int, 128)                             \
  X("clang_win_size", iClangWinSize, ClangWinSize, int, 300)                                       \
  X("clang_define_win", iClangDefineWin, ClangDefineWin, int, 1)                                   \
  X("clang_meta_win", iClangMetaWin, ClangMetaWin, int, 1)                                         \
  X("clang_advice_win", iClangAdviceWin, ClangAdviceWin, int, 1)                                   \
  X("clang_info_win", iClangInfoWin, ClangInfoWin, int, 1)                                         \
  X("clang_mess_delay", iClangMessDelay, ClangMessDelay, int, 50)                                  \
  X("clang_mess_per_cycle", iClangMessPerCycle, ClangMessPerCycle, int, 1)                         \
  X("send_vi_step", iSendViStep, SendViStep, int, 100)                                             \
  X("simulator_step", iSimulatorStep, SimulatorStep, int, 100)                                     \
  X("send_step", iSendStep, SendStep, int, 150)                                                    \
  X("recv_step", iRecvStep, RecvStep, int, 10)                                                     \
  X("half_time", iHalfTime, HalfTime, int, 300)                                                    \
  X("drop_ball_time", iDropBallTime, DropBallTime, int, 200)                                       \
  X("say_msg_size", iSayMsgSize, SayMsgSize, int, 512)                                             \
  X("use_offside", bUseOffside, UseOffside, bool, true)                                            \
  X("offside_active_area_size", dOffsideActiveAreaSize, OffsideActiveAreaSize, double, 5)          \
  X("forbid_kick_off_offside", bForbidKickOffOffside, ForbidKickOffOffside, bool, true)            \
  X("offside_kick_margin", dOffsideKickMargin, OffsideKickMargin, double, 9.15)                    \
  X("verbose", bVerbose, Verbose, bool, false)                                                     \
  X("record_version", iRecordVersion, RecordVersion, int, 3)                                       \
  X("record_log", bRecordLog, RecordLog, bool, true)                                               \
  X("send_log", bSendLog, SendLog, bool, true)                                                     \
  X("log_times", bLogTimes, LogTimes, bool, false)                                                 \
  S("log_file", strLogFile, LogFile, 256, "server.log")                                            \
  X("synch_mode", bSynchMode, SynchMode, bool, false)                                              \
  X("fullstate_l", bFullStateL, FullStateLeft, bool, false)                                        \
  X("fullstate_r", bFullStateR, FullStateRight, bool, false)                                       \
  X("player_types", iPlayerTypes, PlayerTypes, int, 7)                                             \
  X("subs_max", iSubsMax, SubsMax, int, 3)                                                         \
  X("player_speed_max_delta_min", dPlayerSpeedMaxDeltaMin, PlayerSpeedMaxDeltaMin, double, 0)      \
  X("player_speed_max_delta_max", dPlayerSpeedMaxDeltaMax, PlayerSpeedMaxDeltaMax, double, 0)      \
  X("stamina_inc_max_delta_factor", dStaminaIncMaxDeltaFactor, StaminaIncMaxDeltaFactor, double,   \
    0)                                                                                             \
  X("player_decay_delta_min", dPlayerDecayDeltaMin, PlayerDecayDeltaMin, double, 0)                \
  X("player_decay_delta_max", dPlayerDecayDeltaMax, PlayerDecayDeltaMax, double, 0.2)              \
  X("inertia_moment_delta_factor", dInertiaMomentDeltaFactor, InertiaMomentDeltaFactor, double,    \
    25)                                                                                            \
  X("dash_power_rate_delta_min", dDashPowerRateDeltaMin, DashPowerRateDeltaMin, double, 0)         \
  X("dash_power_rate_delta_max", dDashPowerRateDeltaMax, DashPowerRateDeltaMax, double, 0)         \
  X("player_size_delta_factor", dPlayerSizeDeltaFactor, PlayerSizeDeltaFactor, double, -100)       \
  X("kickable_margin_delta_min", dKickableMarginDeltaMin, KickableMarginDeltaMin, double, 0)       \
  X("kickable_margin_delta_max", dKickableMarginDeltaMax, KickableMarginDeltaMax, double, 0.2)     \
  X("kick_rand_delta_factor", dKickRandDeltaFactor, KickRandDeltaFactor, double, 0.5)              \
  X("extra_stamina_delta_min", dExtraStaminaDeltaMin, ExtraStaminaDeltaMin, double, 0)             \
  X("extra_stamina_delta_max", dExtraStaminaDeltaMax, ExtraStaminaDeltaMax, double, 100)           \
  X("effort_max_delta_factor", dEffortMaxDeltaFactor, EffortMaxDeltaFactor, double, -0.002)        \
  X("effort_min_delta_factor", dEffortMinDeltaFactor, EffortMinDeltaFactor, double, -0.002)        \
  X("new_dash_power_rate_delta_min", dNewDashPowerRateDeltaMin, NewDashPowerRateDeltaMin, double,  \
    0)                                                                                             \
  X("new_dash_power_rate_delta_max", dNewDashPowerRateDeltaMax, NewDashPowerRateDeltaMax, double,  \
    0.002)                                                                                         \
  X("new_stamina_inc_max_delta_factor", dNewStaminaIncMaxDeltaFactor, NewStaminaIncMaxDeltaFactor, \
    double, -100000.0)                                                                             \
  X("pen_dist_x", dPenDistX, PenDistX, double, 11)                                                 \
  X("pen_goalie_max_dist_x", dPenMaxGoalieDistX, PenMaxGoalieDistX, double, 4)                     \
  X("pen_allow_mult_kicks", bPenAllowMultKicks, PenAllowMultKicks, bool, false)                    \
  X("tackle_dist", dTackleDist, TackleDist, double, 2)                                             \
  X("tackle_back_dist", dTackleBackDist, TackleBackDist, double, 0.5)                              \
  X("tackle_width", dTackleWidth, TackleWidth, double, 1)                                          \
  X("tackle_exponent", dTackleExponent, TackleExponent, double, 6)                                 \
  X("tackle_cycles", iTackleCycles, TackleCycles, int, 10)                                         \
  X("tackle_power_rate", dTacklePowerRate, TacklePowerRate, double, 0.027)                         \
  X("effort_max", dEffortMax, EffortMax, double, 1)                                                \
  X("slow_down_factor", iSlowDownFactor, SlowDownFactor, int, 1)                                   \
  X("visible_distance", dVisibleDistance, VisibleDistance, double, 3)                              \
  X("extra_stamina", dExtraStamina, ExtraStamina, double, 0)                                       \
  X("dMaximalKickDist", dMaximalKickDist, MaximalKickDist, double, 1.085)

// The soccer server's parameters: built-in defaults, then a server settings file, then the
// server's own server_param and player_param messages.
class ServerSettings : public GenericValues {
 public:
  // Equals the 121 rows of the table; the constructor passes it, together with the class name, to
  // the GenericValues base.
  static constexpr int MAX_SERVER_SETTINGS = 121;

  // Only registers keys; the members already hold their defaults from their initializers by the
  // time the body runs. A fresh object therefore reports the table defaults, with the maximal kick
  // distance at 1.085 = 0.7 + 0.3 + 0.085.
  ServerSettings();
  // Nothing to release: every member is a plain value or an array held inside the object.
  ~ServerSettings() override = default;

  // Both recompute the maximal kick distance, whatever the name or the file held.
  bool setValue(const char *strName, const char *strValue) override;
  // Both call the GenericValues version first and recompute afterwards, then return the generic
  // result. A value given for dMaximalKickDist by name or in a file is therefore replaced by the
  // sum at once.
  bool readValues(const char *strFile, const char *strSeparator) override;

  // clang-format off
#define TARVILO_SS_ACCESSORS(key, member, Name, type, def) \
  type get##Name() const { return member; }               \
  bool set##Name(type value) { member = value; return true; }
// Kick rows are player_size, ball_size and kickable_margin; their setters store the value and then
// rebuild the derived distance. For example, setting kickable_margin to 1.0 with the other
// defaults gives 1.0 + 0.3 + 0.085 = 1.385. Plain setters store without any range check and return
// true. setMaximalKickDist is itself a plain setter, so its value stands only until the next kick
// setter, setValue or readValues call.
#define TARVILO_SS_KICK_ACCESSORS(key, member, Name, type, def) \
  type get##Name() const { return member; }                    \
  bool set##Name(type value) { member = value; recomputeMaximalKickDist(); return true; }
// Text rows get a getter that returns a pointer into the object's own buffer; it is valid while
// the object lives, and later sets change what it reads. Their setter is defined out of line and
// refuses a null or overlong value whole, returning false and leaving the old text in place.
#define TARVILO_SS_TEXT_ACCESSORS(key, member, Name, size, def) \
  const char *get##Name() const { return member; }             \
  bool set##Name(const char *value);
  // clang-format on
  TARVILO_SERVER_SETTINGS(TARVILO_SS_ACCESSORS, TARVILO_SS_KICK_ACCESSORS,
                          TARVILO_SS_TEXT_ACCESSORS)
#undef TARVILO_SS_ACCESSORS
#undef TARVILO_SS_KICK_ACCESSORS
#undef TARVILO_SS_TEXT_ACCESSORS

  // The distance between centres within which the ball can be kicked.
  void recomputeMaximalKickDist() {
    // Reads only the three current members, so it can run at any time, including before any file
    // or message has been read. With the defaults, 0.7 + 0.3 + 0.085 = 1.085, the same as the
    // table's own default for dMaximalKickDist.
    dMaximalKickDist = dKickableMargin + dPlayerSize + dBallSize;
  }

 private:
// Each row becomes a member with its default as initializer, in table order; numeric and kick rows
// expand the same way here.
#define TARVILO_SS_MEMBER(key, member, Name, type, def) type member = def;
// Text rows become fixed char arrays of the row's capacity, initialised from the default literal.
// For log_file that is 256 chars holding server.log, with the remaining elements zero-filled as
// the language requires.
#define TARVILO_SS_TEXT_MEMBER(key, member, Name, size, def) char member[size] = def;
  // Registration, accessors and members all expand this same list, so a key, its member and its
  // accessors cannot fall out of step.
  TARVILO_SERVER_SETTINGS(TARVILO_SS_MEMBER, TARVILO_SS_MEMBER, TARVILO_SS_TEXT_MEMBER)
#undef TARVILO_SS_MEMBER
#undef TARVILO_SS_TEXT_MEMBER
};

// One heterogeneous player type, as the server describes it in a player_type message.
class HeteroPlayerSettings {
 public:
  // Every value starts at zero; the members are public, and nothing in this type checks, clamps or
  // derives them.
  double dPlayerSpeedMax = 0;
  double dStaminaIncMax = 0;
  double dPlayerDecay = 0;
  double dInertiaMoment = 0;
  double dDashPowerRate = 0;
  double dPlayerSize = 0;
  double dKickableMargin = 0;
  double dKickRand = 0;
  double dExtraStamina = 0;
  double dEffortMax = 0;
  double dEffortMin = 0;
  // Not recomputed from this type's own size and margin: it holds whatever was last assigned, and
  // a change to dPlayerSize or dKickableMargin leaves it as it was.
  double dMaximalKickDist = 0;

  // The twelve values on one line, separated by blanks.
  void show(std::ostream &os = std::cout) const;
};

#endif
