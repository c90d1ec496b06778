#pragma once
#include <string>

// The referee's play modes. The words are the ones the server sends (init reply, hear).
enum PlayMode {
  PM_BEFORE_KICK_OFF,
  PM_TIME_OVER,
  PM_PLAY_ON,
  PM_KICK_OFF_L, PM_KICK_OFF_R,
  PM_KICK_IN_L, PM_KICK_IN_R,
  PM_FREE_KICK_L, PM_FREE_KICK_R,
  PM_CORNER_KICK_L, PM_CORNER_KICK_R,
  PM_GOAL_KICK_L, PM_GOAL_KICK_R,
  PM_GOAL_L, PM_GOAL_R,
  PM_DROP_BALL,
  PM_OFFSIDE_L, PM_OFFSIDE_R,
  PM_BACK_PASS_L, PM_BACK_PASS_R,
  PM_FREE_KICK_FAULT_L, PM_FREE_KICK_FAULT_R,
  PM_CATCH_FAULT_L, PM_CATCH_FAULT_R,
  PM_INDIRECT_FREE_KICK_L, PM_INDIRECT_FREE_KICK_R,
  PM_FOUL_CHARGE_L, PM_FOUL_CHARGE_R,
  PM_FOUL_PUSH_L, PM_FOUL_PUSH_R,
  PM_ILLEGAL_DEFENSE_L, PM_ILLEGAL_DEFENSE_R,
  PM_PENALTY_SETUP_L, PM_PENALTY_SETUP_R,
  PM_PENALTY_READY_L, PM_PENALTY_READY_R,
  PM_PENALTY_TAKEN_L, PM_PENALTY_TAKEN_R,
  PM_PENALTY_MISS_L, PM_PENALTY_MISS_R,
  PM_PENALTY_SCORE_L, PM_PENALTY_SCORE_R,
  PM_COUNT
};

const char *playModeWord(PlayMode pm);
// False for a word that is not a play mode.
bool playModeFromWord(const std::string &word, PlayMode *pm);

// How a step treats the mode: the clock and the objects.
enum StepKind { STEP_FROZEN_BEFORE_KICK_OFF, STEP_FROZEN, STEP_STOPPED_CLOCK, STEP_NORMAL };
StepKind stepKind(PlayMode pm);
// Modes in which kick and tackle have no effect on the ball.
bool ballLocked(PlayMode pm);
// Restarts that the first effective kick or tackle turns into play_on.
bool endsOnKick(PlayMode pm);
