#pragma once
#include <cstddef>

// A flag or goal: its see name and global position.
struct Landmark {
  const char *name;  // with parentheses, e.g. "(f r t 20)"
  double x;
  double y;
};

// The 55 flags and goals in the order a see message lists them. The goal-post flags keep
// y = +-7.01 whatever goal_width is, as the real server does.
extern const Landmark kLandmarks[];
extern const std::size_t kLandmarkCount;

// Whether the landmark is a goal ("(g l)", "(g r)"), shown as "(G)" when only felt close by.
bool isGoal(const Landmark &lm);
