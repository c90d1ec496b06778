/*
 * Maps each referee play mode to one row of a fixed table holding its server word, how a step
 * treats it, whether kicks and tackles leave the ball alone, and whether a kick ends it. The
 * lookups by mode index the table directly, so they rely on the rows being in enum order. The
 * lookup by word scans the rows instead.
 */
#include "PlayMode.h"

namespace {
struct ModeInfo {
  PlayMode mode;
  const char *word;
  StepKind step;
  bool ballLocked;
  // True only for kick-off, kick-in, free kick, corner and indirect free kick; goal kicks, drop
  // ball and the penalty modes stay false.
  bool endsOnKick;
};

// One row per mode, in enum order.
const ModeInfo kModes[] = {
    {PM_BEFORE_KICK_OFF, "before_kick_off", STEP_FROZEN_BEFORE_KICK_OFF, true, false},
    {PM_TIME_OVER, "time_over", STEP_FROZEN, true, false},
    {PM_PLAY_ON, "play_on", STEP_NORMAL, false, false},
    {PM_KICK_OFF_L, "kick_off_l", STEP_NORMAL, false, true},
    {PM_KICK_OFF_R, "kick_off_r", STEP_NORMAL, false, true},
    {PM_KICK_IN_L, "kick_in_l", STEP_NORMAL, false, true},
    {PM_KICK_IN_R, "kick_in_r", STEP_NORMAL, false, true},
    {PM_FREE_KICK_L, "free_kick_l", STEP_NORMAL, false, true},
    {PM_FREE_KICK_R, "free_kick_r", STEP_NORMAL, false, true},
    {PM_CORNER_KICK_L, "corner_kick_l", STEP_NORMAL, false, true},
    {PM_CORNER_KICK_R, "corner_kick_r", STEP_NORMAL, false, true},
    {PM_GOAL_KICK_L, "goal_kick_l", STEP_NORMAL, false, false},
    {PM_GOAL_KICK_R, "goal_kick_r", STEP_NORMAL, false, false},
    {PM_GOAL_L, "goal_l", STEP_STOPPED_CLOCK, true, false},
    {PM_GOAL_R, "goal_r", STEP_STOPPED_CLOCK, true, false},
    {PM_DROP_BALL, "drop_ball", STEP_NORMAL, false, false},
    {PM_OFFSIDE_L, "offside_l", STEP_STOPPED_CLOCK, true, false},
    {PM_OFFSIDE_R, "offside_r", STEP_STOPPED_CLOCK, true, false},
    {PM_BACK_PASS_L, "back_pass_l", STEP_STOPPED_CLOCK, true, false},
    {PM_BACK_PASS_R, "back_pass_r", STEP_STOPPED_CLOCK, true, false},
    {PM_FREE_KICK_FAULT_L, "free_kick_fault_l", STEP_STOPPED_CLOCK, true, false},
    {PM_FREE_KICK_FAULT_R, "free_kick_fault_r", STEP_STOPPED_CLOCK, true, false},
    {PM_CATCH_FAULT_L, "catch_fault_l", STEP_STOPPED_CLOCK, true, false},
    {PM_CATCH_FAULT_R, "catch_fault_r", STEP_STOPPED_CLOCK, true, false},
    {PM_INDIRECT_FREE_KICK_L, "indirect_free_kick_l", STEP_NORMAL, false, true},
    {PM_INDIRECT_FREE_KICK_R, "indirect_free_kick_r", STEP_NORMAL, false, true},
    {PM_FOUL_CHARGE_L, "foul_charge_l", STEP_STOPPED_CLOCK, true, false},
    {PM_FOUL_CHARGE_R, "foul_charge_r", STEP_STOPPED_CLOCK, true, false},
    {PM_FOUL_PUSH_L, "foul_push_l", STEP_STOPPED_CLOCK, true, false},
    {PM_FOUL_PUSH_R, "foul_push_r", STEP_STOPPED_CLOCK, true, false},
    {PM_ILLEGAL_DEFENSE_L, "illegal_defense_l", STEP_STOPPED_CLOCK, true, false},
    {PM_ILLEGAL_DEFENSE_R, "illegal_defense_r", STEP_STOPPED_CLOCK, true, false},
    {PM_PENALTY_SETUP_L, "penalty_setup_l", STEP_NORMAL, false, false},
    {PM_PENALTY_SETUP_R, "penalty_setup_r", STEP_NORMAL, false, false},
    {PM_PENALTY_READY_L, "penalty_ready_l", STEP_NORMAL, false, false},
    {PM_PENALTY_READY_R, "penalty_ready_r", STEP_NORMAL, false, false},
    {PM_PENALTY_TAKEN_L, "penalty_taken_l", STEP_NORMAL, false, false},
    {PM_PENALTY_TAKEN_R, "penalty_taken_r", STEP_NORMAL, false, false},
    {PM_PENALTY_MISS_L, "penalty_miss_l", STEP_NORMAL, false, false},
    {PM_PENALTY_MISS_R, "penalty_miss_r", STEP_NORMAL, false, false},
    {PM_PENALTY_SCORE_L, "penalty_score_l", STEP_NORMAL, false, false},
    {PM_PENALTY_SCORE_R, "penalty_score_r", STEP_NORMAL, false, false},
};
// Catches a missing or extra row, but not rows out of order. A swapped row would silently give one
// mode another mode's word and flags.
static_assert(sizeof kModes / sizeof kModes[0] == PM_COUNT, "one row per play mode");

const ModeInfo &info(PlayMode pm) {
  // A value outside the enum, for example PM_COUNT or -1, falls back to the before_kick_off row.
  // So playModeWord returns "before_kick_off" and stepKind returns STEP_FROZEN_BEFORE_KICK_OFF,
  // and nothing reads past the array.
  return kModes[pm >= 0 && pm < PM_COUNT ? pm : PM_BEFORE_KICK_OFF];
}
}  // namespace

const char *playModeWord(PlayMode pm) { return info(pm).word; }

// The match is exact and case-sensitive, so "Play_On" fails. On failure *pm is left unchanged, so
// callers must check the result before using it.
bool playModeFromWord(const std::string &word, PlayMode *pm) {
  for (const ModeInfo &m : kModes) {
    // The words in the table are all distinct, so the first match is the only one.
    if (word == m.word) {
      *pm = m.mode;
      return true;
    }
  }
  return false;
}

StepKind stepKind(PlayMode pm) { return info(pm).step; }
bool ballLocked(PlayMode pm) { return info(pm).ballLocked; }
bool endsOnKick(PlayMode pm) { return info(pm).endsOnKick; }
