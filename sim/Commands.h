#pragma once
#include <cstddef>
#include <string>
#include <vector>

enum CommandKind {
  CMD_DASH, CMD_TURN, CMD_TURN_NECK, CMD_KICK, CMD_CATCH, CMD_TACKLE, CMD_MOVE, CMD_SAY,
  CMD_CHANGE_VIEW, CMD_POINTTO, CMD_ATTENTIONTO, CMD_EAR, CMD_SENSE_BODY, CMD_SCORE, CMD_CLANG,
  CMD_COMPRESSION, CMD_DONE, CMD_BYE
};

// One parsed player command. Which fields hold what depends on the kind:
//   dash: a = power, b = direction, bFlag = direction given;  turn, turn_neck, catch: a;
//   kick: a = power, b = direction;  tackle: a, bFlag = a deliberate foul ("on");  move: a, b = x, y;  say: text;
//   change_view: word = width, bFlag = low quality;  pointto: a, b, or bFlag = off;
//   attentionto: word = team word, n = unum, or bFlag = off;
//   ear: bFlag = on, word = side word ("" for both), text = mode word ("" for both);
//   clang: n, m = versions;  compression: n.
struct Command {
  CommandKind kind = CMD_DONE;
  double a = 0.0, b = 0.0;
  int n = 0, m = 0;
  bool bFlag = false;
  std::string word;
  std::string text;
};

// Parses a datagram of player commands. Returns false at the first part that does not parse;
// the complete commands before it are in *out, because the server carries those out anyway.
// Reads exactly len bytes: the data need not be NUL-terminated and may contain NULs.
bool parseCommands(const char *data, std::size_t len, std::vector<Command> *out);

// A first datagram to the player port.
struct InitRequest {
  bool bReconnect = false;
  std::string team;
  double version = 3.0;
  bool bGoalie = false;
  int unum = 0;  // reconnect only
};

// Parses "(init TEAM [(version V)] [(goalie)])" or "(reconnect TEAM UNUM)". On failure returns
// false and sets *error to the reply word, e.g. "illegal_teamname_or_too_long_teamname".
bool parseInit(const char *data, std::size_t len, InitRequest *req, std::string *error);

// The server's number grammar: sign, digits, a point only with digits after it, an exponent.
bool parseServerNumber(const char *s, std::size_t len, double *value);
