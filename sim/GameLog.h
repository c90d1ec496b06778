#pragma once
#include <cstddef>
#include <fstream>
#include <string>

#include "World.h"

class Traffic;

// The record of one match: one JSON line per simulation step with the cycle, the play mode,
// the score, the ball and every connected player (side, number, player type, position, velocity,
// body and neck, stamina, and the datagrams it sent in that cycle), then one summary line.
//
// A line describes the state at the start of a cycle together with what the players sent
// during it, so it is written just before the step that ends the cycle. While the clock stands
// still (before a kick-off, goal and fault pauses) several lines carry the same cycle; "step"
// counts them all.
class GameLog {
 public:
  // Opens (truncates) the file; false with one error line when it cannot.
  bool open(const std::string &path);
  bool isOpen() const { return m_out.is_open(); }

  // Keeps a datagram of player idx for the current cycle's line.
  void addCommands(int idx, const char *data, std::size_t len);
  // Writes the line of the cycle that is ending and forgets its commands.
  void writeCycle(const World &world);
  // Writes the summary line and closes the file. penalties: shoot-out goals, or null.
  void finish(const std::string &summaryJson);

  // The result as people read it: "Tarvilo 2 - 1 Rival".
  static std::string resultLine(const World &world);
  // {"result":..., "left":..., "right":..., "score":[l,r], "cycles":T, "registered":[l,r],
  //  "complete":bool[, "penalties":[l,r]][, "players":[...]], "ball_size":B, "types":[{"id",
  //  "player_size", "kickable_margin"}, ...]}, registered counting the players who were given a
  //  number; "players" holds each one's timing figures (Traffic) when traffic is given.
  static std::string summaryJson(const World &world, bool complete, const int *penalties,
                                 const Traffic *traffic = nullptr, double ballSize = 0.085);
  // Appends s as a JSON string: quotes, backslashes, control and non-ASCII bytes and '<' are
  // escaped, so any client text stays one valid line and can sit inside an HTML script.
  static void appendString(std::string &out, const char *s, std::size_t len);

 private:
  static const std::size_t kMaxCommandText = 2048;  // per player and cycle; the rest is cut

  std::ofstream m_out;
  std::string m_commands[World::kMaxPlayers];  // JSON array items, comma-separated
  std::size_t m_commandBytes[World::kMaxPlayers] = {};
  long m_step = 0;
  std::string m_line;
};
