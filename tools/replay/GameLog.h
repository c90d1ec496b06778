#ifndef TARVILO_REPLAY_GAMELOG_H
#define TARVILO_REPLAY_GAMELOG_H

// A game as the replay shows it, read from either kind of game log:
//  - tarvilo_sim's JSON lines: one object a simulation step, the summary last;
//  - the real server's text game log, versions 5 and 6: "ULG5" or "ULG6", then one expression
//    a line ("(show ...)", "(playmode ...)", "(team ...)", "(player_type ...)", ...).
// The first bytes tell them apart. A line that cannot be read (a log cut in the middle of a
// line, a foreign line) is named in the problems and passed over; what was read stays.

#include <istream>
#include <array>
#include <string>
#include <vector>

// What a player sent in a cycle, as far as the log tells.
enum ReplayCommand : unsigned {
  kReplayKick = 1u << 0,
  kReplayDash = 1u << 1,
  kReplayTurn = 1u << 2,
  kReplayTackle = 1u << 3,
  kReplayCatch = 1u << 4,
  kReplayMove = 1u << 5,
};

enum ReplayCard { kNoCard = 0, kYellowCard = 1, kRedCard = 2 };

struct ReplayPlayer {
  bool bPresent = false;
  bool bGoalie = false;
  int iType = -1;         // the heterogeneous player type; -1 when the log does not say
  double x = 0, y = 0;    // the field's coordinates: the left team's goal at x = -52.5
  double body = 0;        // degrees
  double neck = 0;        // degrees, relative to the body
  double stamina = -1;    // -1 when the log does not say
  double vx = 0, vy = 0;
  // The body commands sent during this frame's cycle, which act in the step to the next frame
  // (ReplayCommand bits). The simulator's log lists them; the server's log gives the counters
  // of executed commands and marks a kick that did not take effect, in the next frame.
  unsigned uCommands = 0;
  int iCard = kNoCard;    // the cards shown to him so far
};

struct ReplayFrame {
  static constexpr int kSlots = 22;  // left 1 to 11, then right 1 to 11
  int iCycle = 0;
  int iMode = 0;  // index into Replay::modes
  int score[2] = {0, 0};
  double ballX = 0, ballY = 0;
  double ballVx = 0, ballVy = 0;
  ReplayPlayer players[kSlots];
};

// A player type's body and kickable margin; the default type's where the log does not say.
struct ReplayTypeReach {
  double dPlayerSize = 0.3;
  double dKickableMargin = 0.7;
};

struct Replay {
  std::string strFormat;                  // what the log was, for the page and the tool's report
  std::string names[2];                   // the team names; empty when the log does not say
  std::vector<std::string> modes;         // play-mode names
  std::vector<std::string> typeText;      // per player type id: its main figures ("" unknown)
  std::vector<ReplayTypeReach> typeReach; // per player type id: its size and kick reach
  std::vector<ReplayFrame> frames;
  std::string strProblem;                 // the first unreadable line: "line N: ..."
  long lProblemLines = 0;                 // how many lines could not be read
  double dBallSize = 0.085;

  // The type's figures, the default type's for one the log does not describe.
  ReplayTypeReach reachOf(int iType) const {
    return iType >= 0 && static_cast<std::size_t>(iType) < typeReach.size() ? typeReach[iType]
                                                                           : ReplayTypeReach();
  }
};

// What a show line of the real server says of a player beyond the picture: its state flags and
// command counters, which tell in the next frame what he sent in the cycle before.
struct ServerMarks {
  // "(c kick dash turn catch move turn_neck change_view say tackle ...)"
  static constexpr int kCounters = 9;
  long lState = 0;
  long counts[kCounters] = {};
  bool bCounts = false;
};

// Reads the real server's expressions one at a time: the lines of its text game log, or the
// datagrams it sends to a monitor, whose show lines carry the play mode ("(pm N)") and the teams
// and score ("(tm L R SL SR)") themselves. A show adds a frame; player types add their figures.
class ServerLineReader {
 public:
  explicit ServerLineReader(Replay *replay);
  // False with *strWhat when the expression cannot be read; nothing is added then.
  bool read(const std::string &strLine, std::string *strWhat);
  // Once every line is read: the commands each player sent, from the marks of the frame after.
  void finish();

 private:
  Replay *m_replay;
  std::vector<std::array<ServerMarks, ReplayFrame::kSlots>> m_marks;
  int m_iMode;
  int m_score[2] = {0, 0};
};

// Reads a whole game log; false when nothing of it could be read as a game log at all (then
// strProblem says why). A log read in part returns true with the problems noted.
bool readGameLog(std::istream &is, Replay *replay);

// The replay as the page's compact JSON: {"format", "left", "right", "modes", "types",
// "problem", "frames": [[cycle, mode, scoreL, scoreR, ballX, ballY, [22 players]], ...],
// "roles": [[frame, slot, type, goalie], ...]}. A player is 0 when absent, else [x, y, body,
// neck, stamina]; positions have one decimal (two for the ball), angles and stamina none. Roles
// list a slot's player type and goalkeeper flag only where they change. '<' never appears.
std::string replayToJson(const Replay &replay);

// One frame as replayToJson writes it.
std::string frameToJson(const ReplayFrame &frame);
// The roles of a frame that differ from those of the frame before (null for the first):
// [[slot, type, goalie], ...].
std::string roleChangesToJson(const ReplayFrame *before, const ReplayFrame &frame);

#endif
