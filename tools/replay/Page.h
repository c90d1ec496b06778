#ifndef TARVILO_REPLAY_PAGE_H
#define TARVILO_REPLAY_PAGE_H

// The replay page: the field, the players, the ball, the score and the play mode, with a slider
// over every step and the agents' drawings. It shows the game of strGameJson (replayToJson) and
// the drawings of strDrawJson (drawingLogsToJson). When the game holds "live": URL, the page
// also follows the match as it is played: it asks URL for the steps from its last one on, as
// server-sent events, and shows each new step unless the viewer went back to an earlier one.

#include <string>

std::string replayPage(const std::string &strGameJson, const std::string &strDrawJson);

#endif
