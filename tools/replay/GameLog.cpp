/*
 * Reads a game log into a Replay of frames and writes it as JSON for the replay page. readGameLog
 * chooses the form from the first line. A "ULG5" or "ULG6" header sends later lines to
 * ServerLineReader, which parses each one as an S-expression. A first line starting with '{' sends
 * every line to readJsonLines as JSON objects. Both paths share modeIndex, and noteProblem, which
 * counts bad lines but keeps only the first message. Server commands appear only in the next
 * frame, so ServerLineReader::finish must follow the last line. replayToJson writes the frames,
 * and gives a player's type and goalie flag only when they change.
 */
#include "GameLog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "MiniJson.h"
#include "PageText.h"

namespace {

// Positions far off the field are kept, within a range any canvas can take.
constexpr double kMaxCoord = 10000.0;
// Bounds the recursion of readExpr, so a line of many '(' fails with "nested too deeply" instead
// of recursing without end.
constexpr int kMaxDepth = 16;
// Type ids at or above this are dropped from the type tables or shown as -1 on players, which
// keeps typeReach and typeText small.
constexpr int kMaxTypes = 64;
// Once this many distinct names exist, any new name gets index 0 and shares the first mode's
// entry.
constexpr int kMaxModes = 256;

// NaN and infinities become 0. Finite values are clamped, so -12345 becomes -10000.
double clampCoord(double d) {
  return std::isfinite(d) ? std::fmax(-kMaxCoord, std::fmin(kMaxCoord, d)) : 0.0;
}

// The start of a line as it may be shown to a reader: printable characters only, shortened.
std::string excerpt(const std::string &strLine) {
  // After 60 characters "..." is appended, so a long line gives 63 characters. Unprintable bytes,
  // such as those of a binary file, become '?'.
  std::string s;
  for (char c : strLine) {
    if (s.size() >= 60) {
      s += "...";
      break;
    }
    s += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  }
  return s;
}

// The post-increment sets the message only while the count was 0. strProblem therefore describes
// the first bad line, while lProblemLines counts all of them.
void noteProblem(Replay *replay, long lLine, const std::string &strWhat,
                 const std::string &strLine) {
  if (replay->lProblemLines++ == 0)
    replay->strProblem = "line " + std::to_string(lLine) + ": " + strWhat + ": " + excerpt(strLine);
}

// The server reader registers "before_kick_off" first, so in that form it holds index 0.
int modeIndex(Replay *replay, const std::string &strMode) {
  for (std::size_t i = 0; i < replay->modes.size(); ++i)
    if (replay->modes[i] == strMode) return static_cast<int>(i);
  if (replay->modes.size() >= static_cast<std::size_t>(kMaxModes)) return 0;
  replay->modes.push_back(strMode);
  return static_cast<int>(replay->modes.size()) - 1;
}

// ------------------------------------------------------------------------- tarvilo_sim's JSON

int slotOf(const std::string &strSide, double dUnum) {
  // Rejects NaN (both comparisons are false), numbers outside 1..11 and fractions such as 3.5.
  // Left players take slots 0–10 and right players 11–21, so ("r", 4) gives 14.
  if (!(dUnum >= 1 && dUnum <= 11) || dUnum != std::floor(dUnum)) return -1;
  if (strSide == "l") return static_cast<int>(dUnum) - 1;
  if (strSide == "r") return 11 + static_cast<int>(dUnum) - 1;
  return -1;
}

// The body command a command text starts with, as a ReplayCommand bit; 0 for any other.
unsigned commandBit(const std::string &strCommand) {
  // Matched as prefixes. The space in "(turn " keeps "(turn_neck" from counting as a turn.
  static const struct {
    const char *strStart;
    unsigned uBit;
  } kCommands[] = {{"(kick", kReplayKick},     {"(dash", kReplayDash},   {"(turn ", kReplayTurn},
                   {"(tackle", kReplayTackle}, {"(catch", kReplayCatch}, {"(move", kReplayMove}};
  for (const auto &c : kCommands)
    if (strCommand.rfind(c.strStart, 0) == 0) return c.uBit;
  return 0;
}

// The summary's "types": [{"id", "player_size", "kickable_margin"}, ...] and "ball_size".
void readJsonTypes(const JsonValue &v, Replay *replay) {
  // Values present in the summary replace the current ones, and dBallSize passes its current value
  // as the fallback.
  if (const JsonValue *ballSize = v.get("ball_size")) replay->dBallSize = ballSize->number(replay->dBallSize);
  const JsonValue *types = v.get("types");
  if (types == nullptr || types->kind != JsonValue::kArray) return;
  for (const JsonValue &t : types->items) {
    const JsonValue *id = t.get("id");
    const double dId = id != nullptr ? id->number(-1) : -1;
    // Skips negative, NaN and too-large ids. typeReach grows to id+1, so ids 0 and 5 give six
    // entries, with the gaps left as default-built.
    if (!(dId >= 0 && dId < kMaxTypes)) continue;
    const std::size_t k = static_cast<std::size_t>(dId);
    if (replay->typeReach.size() <= k) replay->typeReach.resize(k + 1);
    const JsonValue *size = t.get("player_size"), *margin = t.get("kickable_margin");
    if (size != nullptr) replay->typeReach[k].dPlayerSize = size->number(0.3);
    if (margin != nullptr) replay->typeReach[k].dKickableMargin = margin->number(0.7);
  }
}

// One step line; false with *strWhat when it is not one.
bool readJsonStep(const JsonValue &v, Replay *replay, std::string *strWhat) {
  // Only a numeric "cycle" is required. Every other field is read only when it is present.
  const JsonValue *cycle = v.get("cycle");
  if (cycle == nullptr || !cycle->isNumber()) {
    *strWhat = "a step without its cycle";
    return false;
  }
  ReplayFrame f;
  // Clamped into 0..1e8 before the cast, so a huge or negative cycle cannot overflow the int.
  f.iCycle = static_cast<int>(std::fmax(0, std::fmin(1e8, cycle->d)));
  const JsonValue *mode = v.get("mode");
  // A step without a string "mode" registers the empty name as its mode.
  f.iMode = modeIndex(replay, mode != nullptr && mode->kind == JsonValue::kString ? mode->s : "");
  const JsonValue *score = v.get("score");
  // The score is read only as a pair of exactly two items.
  if (score != nullptr && score->kind == JsonValue::kArray && score->items.size() == 2) {
    f.score[0] = static_cast<int>(std::fmax(0, std::fmin(1e6, score->items[0].number(0))));
    f.score[1] = static_cast<int>(std::fmax(0, std::fmin(1e6, score->items[1].number(0))));
  }
  if (const JsonValue *ball = v.get("ball")) {
    const JsonValue *x = ball->get("x"), *y = ball->get("y");
    f.ballX = clampCoord(x != nullptr ? x->number(0) : 0);
    f.ballY = clampCoord(y != nullptr ? y->number(0) : 0);
    const JsonValue *vx = ball->get("vx"), *vy = ball->get("vy");
    f.ballVx = clampCoord(vx != nullptr ? vx->number(0) : 0);
    f.ballVy = clampCoord(vy != nullptr ? vy->number(0) : 0);
  }
  const JsonValue *players = v.get("players");
  if (players != nullptr && players->kind == JsonValue::kArray) {
    for (const JsonValue &p : players->items) {
      const JsonValue *side = p.get("side"), *unum = p.get("unum");
      if (side == nullptr || unum == nullptr || side->kind != JsonValue::kString) continue;
      int iSlot = slotOf(side->s, unum->number(0));
      // A player with an unusable side or number is dropped without a problem being noted.
      if (iSlot < 0) continue;
      // A later entry for the same slot overwrites the fields of an earlier one.
      ReplayPlayer &rp = f.players[iSlot];
      rp.bPresent = true;
      const JsonValue *goalie = p.get("goalie");
      rp.bGoalie = goalie != nullptr && goalie->kind == JsonValue::kBool && goalie->b;
      auto num = [&p](const char *k, double dDefault) {
        const JsonValue *m = p.get(k);
        return m != nullptr ? m->number(dDefault) : dDefault;
      };
      double dType = num("type", -1);
      // Type is -1 when it is missing or outside 0..kMaxTypes-1.
      rp.iType = dType >= 0 && dType < kMaxTypes ? static_cast<int>(dType) : -1;
      rp.x = clampCoord(num("x", 0));
      rp.y = clampCoord(num("y", 0));
      rp.body = clampCoord(num("body", 0));
      rp.neck = clampCoord(num("neck", 0));
      // Stamina is clamped into -1..1e6, and -1 when missing.
      rp.stamina = std::fmax(-1, std::fmin(1e6, num("stamina", -1)));
      rp.vx = clampCoord(num("vx", 0));
      rp.vy = clampCoord(num("vy", 0));
      if (const JsonValue *cmds = p.get("cmds")) {
        for (const JsonValue &c : cmds->items)
          if (c.kind == JsonValue::kString) rp.uCommands |= commandBit(c.s);
      }
      if (const JsonValue *card = p.get("card")) {
        if (card->kind == JsonValue::kString && card->s == "yellow") rp.iCard = kYellowCard;
        if (card->kind == JsonValue::kString && card->s == "red") rp.iCard = kRedCard;
      }
    }
  }
  replay->frames.push_back(f);
  return true;
}

// Takes the first line, already read by readGameLog, and the do/while parses it before reading the
// next one, so lLine 1 is the file's first line.
void readJsonLines(std::istream &is, std::string strLine, Replay *replay) {
  replay->strFormat = "tarvilo_sim game log";
  long lLine = 0;
  do {
    ++lLine;
    // Drops the '\r' of CRLF line endings.
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    // Blank lines are skipped but still counted, so the numbers in problem messages match the
    // file.
    if (strLine.find_first_not_of(" \t") == std::string::npos) continue;
    JsonValue v;
    std::string strError;
    if (!parseJson(strLine, &v, &strError)) {
      noteProblem(replay, lLine, "cut short or unreadable (" + strError + ")", strLine);
      continue;
    }
    if (v.kind != JsonValue::kObject) {
      noteProblem(replay, lLine, "not a step of the game log", strLine);
      continue;
    }
    // A "step" or "cycle" key marks a step, but readJsonStep still requires "cycle", so a line
    // with only "step" is reported. A "result" key marks the summary with the team names and
    // types.
    if (v.get("step") != nullptr || v.get("cycle") != nullptr) {
      std::string strWhat;
      if (!readJsonStep(v, replay, &strWhat)) noteProblem(replay, lLine, strWhat, strLine);
    } else if (v.get("result") != nullptr) {
      const JsonValue *left = v.get("left"), *right = v.get("right");
      if (left != nullptr && left->kind == JsonValue::kString) replay->names[0] = left->s;
      if (right != nullptr && right->kind == JsonValue::kString) replay->names[1] = right->s;
      readJsonTypes(v, replay);
    } else {
      noteProblem(replay, lLine, "not a step of the game log", strLine);
    }
  } while (std::getline(is, strLine));
}

// ---------------------------------------------------------------- the real server's text log

struct SNode {
  // Either an atom (bAtom with text in atom) or a list whose items are in kids.
  bool bAtom = false;
  std::string atom;
  std::vector<SNode> kids;
};

// One expression at s; false with *strWhat when it is broken or cut.
bool readExpr(const char *&s, SNode *node, int iDepth, std::string *strWhat) {
  while (*s == ' ' || *s == '\t') ++s;
  if (*s == '\0') {
    *strWhat = "cut short";
    return false;
  }
  if (*s == ')') {
    *strWhat = "a ')' too many";
    return false;
  }
  // Any character other than '(' or ')' starts an atom.
  if (*s != '(') {
    node->bAtom = true;
    if (*s == '"') {
      // A quoted text, such as the message of a msg line: kept whole, quotes dropped.
      ++s;
      while (*s != '\0' && *s != '"') {
        // A backslash keeps the next character, so a"b written with an escaped quote gives a"b. A
        // backslash at the very end is kept, and the text then counts as cut short.
        if (*s == '\\' && s[1] != '\0') ++s;
        node->atom += *s++;
      }
      if (*s != '"') {
        *strWhat = "cut short inside a quoted text";
        return false;
      }
      ++s;
      return true;
    }
    while (*s != '\0' && *s != ' ' && *s != '\t' && *s != '(' && *s != ')') node->atom += *s++;
    return true;
  }
  // Only lists count toward the depth, and the top level starts at 0.
  if (iDepth >= kMaxDepth) {
    *strWhat = "nested too deeply";
    return false;
  }
  ++s;
  for (;;) {
    while (*s == ' ' || *s == '\t') ++s;
    if (*s == '\0') {
      *strWhat = "cut short";
      return false;
    }
    if (*s == ')') {
      ++s;
      return true;
    }
    node->kids.emplace_back();
    // The innermost failure sets *strWhat, and every level above returns false without changing
    // it.
    if (!readExpr(s, &node->kids.back(), iDepth + 1, strWhat)) return false;
  }
}

// The whole atom must be one finite number, so "1.5x" fails, and "nan" or "inf" fail the isfinite
// test.
bool atomNumber(const SNode &n, double *d) {
  if (!n.bAtom || n.atom.empty()) return false;
  char *end = nullptr;
  // Base 0 would read "010" as octal; only the state flags are written in hexadecimal.
  double v = std::strtod(n.atom.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return false;
  *d = v;
  return true;
}

bool atomInt(const SNode &n, long *l) {
  if (!n.bAtom || n.atom.empty()) return false;
  char *end = nullptr;
  // Base 0 reads hexadecimal flags with "0x", and also reads a leading 0 as octal, so "010" gives
  // 8.
  long v = std::strtol(n.atom.c_str(), &end, 0);  // "0x9" as well as "3"
  if (*end != '\0') return false;
  *l = v;
  return true;
}

bool isHead(const SNode &n, const char *strHead) {
  return !n.bAtom && !n.kids.empty() && n.kids[0].bAtom && n.kids[0].atom == strHead;
}

// The state flags and command counters of a show line's player, which tell in the next frame
// what he sent in the cycle before.
constexpr long kStateKickFault = 0x4;  // a kick command that did not move the ball
constexpr long kStateYellowCard = 0x40000;
constexpr long kStateRedCard = 0x80000;
// "(c kick dash turn catch move turn_neck change_view say tackle pointto attentionto ...)"
constexpr int kCounters = ServerMarks::kCounters;
// Positions follow the counter order in the comment above: kick, dash, turn, catch and move, then
// turn_neck, change_view and say, which set no bit, then tackle. Later positions are zero.
const unsigned kCounterCommand[kCounters] = {kReplayKick, kReplayDash, kReplayTurn, kReplayCatch,
                                             kReplayMove, 0, 0, 0, kReplayTackle};

using FrameMarks = std::array<ServerMarks, ReplayFrame::kSlots>;

// "((l 4) 3 0x1 9.29 14.03 -0.19 0.09 157.1 90 [px py] (v h 120) (s 7244.9 0.95 1 128528) ..."
bool readShowPlayer(const SNode &n, ReplayFrame *f, FrameMarks &marks, std::string *strWhat) {
  // The caller has checked that n is a list whose first item is a list. The whole show fails on a
  // bad player, so a frame is never half-read from one line.
  const SNode &id = n.kids[0];
  long lUnum = 0;
  if (id.bAtom || id.kids.size() != 2 || !id.kids[0].bAtom || !atomInt(id.kids[1], &lUnum) ||
      lUnum < 1 || lUnum > 11 || (id.kids[0].atom != "l" && id.kids[0].atom != "r")) {
    *strWhat = "a player without side and number";
    return false;
  }
  // Left numbers map to slots 0–10 and right ones to 11–21, so (r 4) is slot 14.
  int iSlot = (id.kids[0].atom == "l" ? 0 : 11) + static_cast<int>(lUnum) - 1;
  long lType = 0, lState = 0;
  // At least nine items are needed: the id, type, state and six numbers.
  if (n.kids.size() < 9 || !atomInt(n.kids[1], &lType) || !atomInt(n.kids[2], &lState)) {
    *strWhat = "a player without type and state";
    return false;
  }
  // The six numbers are x, y, vx, vy, body and neck, in that order.
  double v[6];
  for (int i = 0; i < 6; ++i) {
    if (!atomNumber(n.kids[3 + i], &v[i])) {
      *strWhat = "a player without position, velocity and angles";
      return false;
    }
  }
  ReplayPlayer &p = f->players[iSlot];
  // State 0: the player is not in the game (not connected, or sent off).
  p.bPresent = lState != 0;
  // Bit 0x8 of the state is read as the goalie flag.
  p.bGoalie = (lState & 0x8) != 0;
  p.iType = lType >= 0 && lType < kMaxTypes ? static_cast<int>(lType) : -1;
  p.x = clampCoord(v[0]);
  p.y = clampCoord(v[1]);
  p.vx = clampCoord(v[2]);
  p.vy = clampCoord(v[3]);
  p.body = clampCoord(v[4]);
  p.neck = clampCoord(v[5]);
  // When both card bits are set, the red card wins.
  p.iCard = (lState & kStateRedCard) != 0 ? kRedCard : (lState & kStateYellowCard) != 0 ? kYellowCard : kNoCard;
  ServerMarks &m = marks[iSlot];
  // The state flags are kept for commandsFromMarks, which compares them across frames.
  m.lState = lState;
  for (std::size_t k = 9; k < n.kids.size(); ++k) {
    double d = 0;
    // In "(s …)" the first value after the head is the stamina.
    if (isHead(n.kids[k], "s") && n.kids[k].kids.size() >= 2 && atomNumber(n.kids[k].kids[1], &d))
      p.stamina = std::fmax(-1, std::fmin(1e6, d));
    // Needs the head plus one item per counter. Any counter that is not an integer clears bCounts,
    // so partial counts are never compared.
    if (isHead(n.kids[k], "c") && n.kids[k].kids.size() > kCounters) {
      m.bCounts = true;
      for (int i = 0; i < kCounters; ++i)
        if (!atomInt(n.kids[k].kids[1 + i], &m.counts[i])) m.bCounts = false;
    }
  }
  return true;
}

// The real server's play modes by number, as its monitor show lines give them.
const char *const kModeNumbers[] = {
    "",                     "before_kick_off",     "time_over",          "play_on",
    "kick_off_l",           "kick_off_r",          "kick_in_l",          "kick_in_r",
    "free_kick_l",          "free_kick_r",         "corner_kick_l",      "corner_kick_r",
    "goal_kick_l",          "goal_kick_r",         "goal_l",             "goal_r",
    "drop_ball",            "offside_l",           "offside_r",          "penalty_kick_l",
    "penalty_kick_r",       "first_half_over",     "pause",              "human_judge",
    "foul_charge_l",        "foul_charge_r",       "foul_push_l",        "foul_push_r",
    "foul_multiple_attack_l", "foul_multiple_attack_r", "foul_ballout_l", "foul_ballout_r",
    "back_pass_l",          "back_pass_r",         "free_kick_fault_l",  "free_kick_fault_r",
    "catch_fault_l",        "catch_fault_r",       "indirect_free_kick_l", "indirect_free_kick_r",
    "penalty_setup_l",      "penalty_setup_r",     "penalty_ready_l",    "penalty_ready_r",
    "penalty_taken_l",      "penalty_taken_r",     "penalty_miss_l",     "penalty_miss_r",
    "penalty_score_l",      "penalty_score_r",     "illegal_defense_l",  "illegal_defense_r",
};

// "(team T L R SL SR)" of the game log or "(tm L R SL SR)" of a monitor's show, from its first
// name on; false when it is not one.
bool readTeams(const SNode &n, std::size_t iFirst, Replay *replay, int score[2]) {
  // iFirst is 2 for "(team T L R SL SR)" and 1 for "(tm L R SL SR)". Names are written straight
  // into replay, which is why ServerLineReader::read restores them when a show fails.
  long l = 0, r = 0;
  if (n.kids.size() < iFirst + 4 || !n.kids[iFirst].bAtom || !n.kids[iFirst + 1].bAtom ||
      !atomInt(n.kids[iFirst + 2], &l) || !atomInt(n.kids[iFirst + 3], &r))
    return false;
  // A team that has not connected yet is called "null".
  if (n.kids[iFirst].atom != "null") replay->names[0] = n.kids[iFirst].atom;
  if (n.kids[iFirst + 1].atom != "null") replay->names[1] = n.kids[iFirst + 1].atom;
  // Clamped into 0..1e6 before the cast, so a huge score cannot overflow the int.
  score[0] = static_cast<int>(std::fmax(0, std::fmin(1e6, l)));
  score[1] = static_cast<int>(std::fmax(0, std::fmin(1e6, r)));
  return true;
}

bool readShow(const SNode &n, Replay *replay, int *iMode, int score[2], ReplayFrame *f,
              FrameMarks &marks, std::string *strWhat) {
  long lCycle = 0;
  // The mode and score come in from earlier lines through iMode and score, and "pm" or "tm" items
  // in this line update them.
  if (n.kids.size() < 3 || !atomInt(n.kids[1], &lCycle) || lCycle < 0 || lCycle > 100000000) {
    *strWhat = "a show without its cycle";
    return false;
  }
  f->iCycle = static_cast<int>(lCycle);
  bool bBall = false;
  for (std::size_t k = 2; k < n.kids.size(); ++k) {
    const SNode &c = n.kids[k];
    long lMode = 0;
    if (isHead(c, "pm") && c.kids.size() == 2 && atomInt(c.kids[1], &lMode)) {
      // A mode number outside the table becomes a readable name instead, such as "play mode 99".
      const long lKnown = static_cast<long>(sizeof kModeNumbers / sizeof kModeNumbers[0]);
      *iMode = modeIndex(replay, lMode >= 0 && lMode < lKnown ? kModeNumbers[lMode]
                                                              : "play mode " + std::to_string(lMode));
      continue;
    }
    if (isHead(c, "tm")) {
      if (!readTeams(c, 1, replay, score)) {
        *strWhat = "teams without names and score";
        return false;
      }
      continue;
    }
    // Skips atoms and any item headed by an atom other than pm and tm. Only items whose first
    // element is a list are read as the ball or a player.
    if (c.bAtom || c.kids.empty() || c.kids[0].bAtom) continue;
    // The ball's item is "((b) x y vx vy)"; the velocity is optional.
    if (c.kids[0].kids.size() == 1 && c.kids[0].kids[0].bAtom && c.kids[0].kids[0].atom == "b") {
      double x = 0, y = 0, vx = 0, vy = 0;
      if (c.kids.size() < 3 || !atomNumber(c.kids[1], &x) || !atomNumber(c.kids[2], &y)) {
        *strWhat = "a ball without its position";
        return false;
      }
      f->ballX = clampCoord(x);
      f->ballY = clampCoord(y);
      if (c.kids.size() >= 5 && atomNumber(c.kids[3], &vx) && atomNumber(c.kids[4], &vy)) {
        f->ballVx = clampCoord(vx);
        f->ballVy = clampCoord(vy);
      }
      bBall = true;
    } else if (!readShowPlayer(c, f, marks, strWhat)) {
      return false;
    }
  }
  // A show without a ball fails as a whole.
  if (!bBall) {
    *strWhat = "a show without the ball";
    return false;
  }
  // Mode and score are set last, so a "pm" or "tm" anywhere in the line applies to this frame.
  f->iMode = *iMode;
  f->score[0] = score[0];
  f->score[1] = score[1];
  return true;
}

// "(player_type (id 3)(player_speed_max 1.05)...)": the figures that set types apart.
void readPlayerType(const SNode &n, Replay *replay) {
  // The text lists the figures that were found, in table order, such as "speed max 1.05, decay
  // 0.4".
  long lId = -1;
  std::string strText;
  static const struct {
    const char *strKey, *strLabel;
  } kFigures[] = {{"player_speed_max", "speed max"}, {"player_decay", "decay"},
                  {"dash_power_rate", "dash power rate"}, {"kickable_margin", "kickable margin"},
                  {"stamina_inc_max", "stamina inc max"}, {"inertia_moment", "inertia moment"}};
  double figures[6];
  bool bHave[6] = {false, false, false, false, false, false};
  double dSize = 0.3;
  bool bSize = false;
  for (std::size_t k = 1; k < n.kids.size(); ++k) {
    const SNode &c = n.kids[k];
    if (c.bAtom || c.kids.size() != 2 || !c.kids[0].bAtom) continue;
    if (c.kids[0].atom == "id") atomInt(c.kids[1], &lId);
    for (int i = 0; i < 6; ++i)
      if (c.kids[0].atom == kFigures[i].strKey) bHave[i] = atomNumber(c.kids[1], &figures[i]);
    if (c.kids[0].atom == "player_size") bSize = atomNumber(c.kids[1], &dSize);
  }
  // Without a usable id the figures are dropped.
  if (lId < 0 || lId >= kMaxTypes) return;
  if (replay->typeReach.size() <= static_cast<std::size_t>(lId)) replay->typeReach.resize(lId + 1);
  if (bSize) replay->typeReach[lId].dPlayerSize = dSize;
  // bHave[3] is kickable_margin, which also feeds typeReach as well as the text.
  if (bHave[3]) replay->typeReach[lId].dKickableMargin = figures[3];
  for (int i = 0; i < 6; ++i) {
    if (!bHave[i]) continue;
    if (!strText.empty()) strText += ", ";
    strText += std::string(kFigures[i].strLabel) + " " + compactNumber(figures[i], 4);
  }
  // typeText grows like typeReach, and a later line for the same type replaces its text.
  if (replay->typeText.size() <= static_cast<std::size_t>(lId)) replay->typeText.resize(lId + 1);
  replay->typeText[lId] = strText;
}

// A frame's commands show in the next frame: executed ones in the counters, a kick that did
// not move the ball (out of reach, or in a mode that forbids it) in the state flags.
void commandsFromMarks(const std::vector<FrameMarks> &marks,
                       Replay *replay) {
  // A frame's commands come from the next frame's marks, so the last frame gets none. Frames and
  // marks are pushed together, and the bounds check covers both.
  for (std::size_t i = 0; i + 1 < replay->frames.size() && i + 1 < marks.size(); ++i) {
    for (int k = 0; k < ReplayFrame::kSlots; ++k) {
      const ServerMarks &now = marks[i][k], &next = marks[i + 1][k];
      ReplayPlayer &p = replay->frames[i].players[k];
      // The player must be present in both frames to compare them.
      if (!p.bPresent || !replay->frames[i + 1].players[k].bPresent) continue;
      // The kick-fault bit sets a kick even when the counters are missing.
      if ((next.lState & kStateKickFault) != 0) p.uCommands |= kReplayKick;
      if (!now.bCounts || !next.bCounts) continue;
      // A counter that rose, such as dash from 57 to 58, sets that command on frame i.
      for (int c = 0; c < kCounters; ++c)
        if (next.counts[c] > now.counts[c]) p.uCommands |= kCounterCommand[c];
    }
  }
}

void readServerLog(std::istream &is, Replay *replay) {
  ServerLineReader reader(replay);
  // Starts at 1 because readGameLog has already read the header line, so the numbers match the
  // file.
  long lLine = 1;  // the version line
  std::string strLine;
  while (std::getline(is, strLine)) {
    ++lLine;
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (strLine.find_first_not_of(" \t") == std::string::npos) continue;
    std::string strWhat;
    if (!reader.read(strLine, &strWhat)) noteProblem(replay, lLine, strWhat, strLine);
  }
  // Commands can only be set once all frames are known.
  reader.finish();
}

}  // namespace

// Shows that come before any play mode use "before_kick_off".
ServerLineReader::ServerLineReader(Replay *replay)
    : m_replay(replay), m_iMode(modeIndex(replay, "before_kick_off")) {}

bool ServerLineReader::read(const std::string &strLine, std::string *strWhat) {
  const char *s = strLine.c_str();
  SNode n;
  if (!readExpr(s, &n, 0, strWhat)) return false;
  while (*s == ' ' || *s == '\t') ++s;
  // The whole line must be one list headed by an atom, with nothing after it.
  if (*s != '\0' || n.bAtom || n.kids.empty() || !n.kids[0].bAtom) {
    *strWhat = "not an expression of the game log";
    return false;
  }
  const std::string &head = n.kids[0].atom;
  if (head == "show") {
    ReplayFrame f;
    // Works on copies so a failed show leaves the reader's mode and score unchanged. Names are
    // saved because readTeams writes them directly into the replay.
    int iMode = m_iMode, score[2] = {m_score[0], m_score[1]};
    std::string names[2] = {m_replay->names[0], m_replay->names[1]};
    FrameMarks marks;
    if (!readShow(n, m_replay, &iMode, score, &f, marks, strWhat)) {
      m_replay->names[0] = names[0];
      m_replay->names[1] = names[1];
      return false;
    }
    m_iMode = iMode;
    m_score[0] = score[0];
    m_score[1] = score[1];
    // frames and m_marks grow together, so index i of each refers to the same show.
    m_replay->frames.push_back(f);
    m_marks.push_back(marks);
  } else if (head == "server_param") {
    for (std::size_t k = 1; k < n.kids.size(); ++k) {
      const SNode &c = n.kids[k];
      // atomNumber writes only on success, so a bad ball_size keeps the earlier value.
      if (!c.bAtom && c.kids.size() == 2 && c.kids[0].bAtom && c.kids[0].atom == "ball_size")
        atomNumber(c.kids[1], &m_replay->dBallSize);
    }
  } else if (head == "playmode") {
    // The mode name is the third item of the line.
    if (n.kids.size() < 3 || !n.kids[2].bAtom) {
      *strWhat = "a play mode without its name";
      return false;
    }
    m_iMode = modeIndex(m_replay, n.kids[2].atom);
  } else if (head == "team") {
    if (!readTeams(n, 2, m_replay, m_score)) {
      *strWhat = "a team line without names and score";
      return false;
    }
  } else if (head == "player_type") {
    readPlayerType(n, m_replay);
  }
  // Other parameters, messages and drawings add nothing to the picture.
  return true;
}

void ServerLineReader::finish() { commandsFromMarks(m_marks, m_replay); }

// Returns false with strProblem when the form cannot be read. Otherwise it returns true even when
// some lines were bad; those are counted in lProblemLines.
bool readGameLog(std::istream &is, Replay *replay) {
  std::string strFirst;
  if (!std::getline(is, strFirst)) {
    replay->strProblem = "the game log is empty";
    return false;
  }
  // These two bytes are the gzip signature.
  if (strFirst.size() >= 2 && static_cast<unsigned char>(strFirst[0]) == 0x1f &&
      static_cast<unsigned char>(strFirst[1]) == 0x8b) {
    replay->strProblem = "the game log is compressed (gzip): unpack it first (gunzip)";
    return false;
  }
  if (!strFirst.empty() && strFirst.back() == '\r') strFirst.pop_back();
  // compare also works on lines shorter than three characters, which simply do not match.
  if (strFirst.compare(0, 3, "ULG") == 0) {
    std::string strVersion = strFirst.substr(3);
    if (strVersion != "5" && strVersion != "6") {
      // A digit after "ULG" means an unsupported text version; anything else is taken as the
      // binary form.
      bool bText = !strVersion.empty() && std::isdigit(static_cast<unsigned char>(strVersion[0]));
      replay->strProblem = "a game log of the real server in " +
                           (bText ? "version " + excerpt(strVersion) : std::string("binary form")) +
                           ": this replay reads versions 5 and 6";
      return false;
    }
    replay->strFormat = "server game log version " + strVersion;
    readServerLog(is, replay);
    return true;
  }
  std::size_t iStart = strFirst.find_first_not_of(" \t");
  // The JSON first line is passed whole, so it is parsed as the first step or summary.
  if (iStart != std::string::npos && strFirst[iStart] == '{') {
    readJsonLines(is, strFirst, replay);
    return true;
  }
  replay->strProblem = "not a game log this replay reads (it starts with \"" + excerpt(strFirst) +
                       "\"; expected tarvilo_sim's JSON lines or the real server's ULG5 or ULG6)";
  return false;
}

// Writes [cycle, mode, left score, right score, ball x, ball y, players], with one player entry
// per slot: 0 when absent, otherwise [x, y, body, neck, stamina]. Velocities, types, commands and
// cards are not written here.
std::string frameToJson(const ReplayFrame &f) {
  std::string o = '[' + std::to_string(f.iCycle) + ',' + std::to_string(f.iMode) + ',' +
                  std::to_string(f.score[0]) + ',' + std::to_string(f.score[1]) + ',' +
                  compactNumber(f.ballX, 2) + ',' + compactNumber(f.ballY, 2) + ",[";
  for (int k = 0; k < ReplayFrame::kSlots; ++k) {
    const ReplayPlayer &p = f.players[k];
    if (k) o += ',';
    if (!p.bPresent) {
      o += '0';
      continue;
    }
    o += '[' + compactNumber(p.x, 1) + ',' + compactNumber(p.y, 1) + ',' + compactNumber(p.body, 0) +
         ',' + compactNumber(p.neck, 0) + ',' + compactNumber(p.stamina, 0) + ']';
  }
  return o + "]]";
}

namespace {
// A present player's role differs from the one last given for its slot (-2: none yet).
bool roleChanged(const ReplayPlayer &p, int iLastType, int iLastGoalie) {
  // Types are at least -1 and the goalie flag is 0 or 1, so -2 never matches and a present player
  // is always reported the first time. Absent players are never reported.
  return p.bPresent && (p.iType != iLastType || static_cast<int>(p.bGoalie) != iLastGoalie);
}
std::string roleJson(int iSlot, const ReplayPlayer &p) {
  // Written as [slot, type, goalie], with the goalie flag as 1 or 0.
  return '[' + std::to_string(iSlot) + ',' + std::to_string(p.iType) + ',' + (p.bGoalie ? "1" : "0") + ']';
}
}  // namespace

// Compares each slot only with the same slot in before. With no before, or with the player absent
// there, every present player is listed.
std::string roleChangesToJson(const ReplayFrame *before, const ReplayFrame &frame) {
  std::string o = "[";
  for (int k = 0; k < ReplayFrame::kSlots; ++k) {
    const ReplayPlayer *b = before != nullptr && before->players[k].bPresent ? &before->players[k] : nullptr;
    if (!roleChanged(frame.players[k], b ? b->iType : -2, b ? static_cast<int>(b->bGoalie) : -2)) continue;
    if (o.size() > 1) o += ',';
    o += roleJson(k, frame.players[k]);
  }
  return o + "]";
}

// Roles are kept in a separate list of [frame index, slot, type, goalie]. lastType persists while
// a player is absent, so a player who returns with the same role is not listed again.
std::string replayToJson(const Replay &replay) {
  std::string o = "{\"format\":" + jsonString(replay.strFormat);
  o += ",\"left\":" + jsonString(replay.names[0]) + ",\"right\":" + jsonString(replay.names[1]);
  o += ",\"modes\":[";
  for (std::size_t i = 0; i < replay.modes.size(); ++i)
    o += (i ? "," : "") + jsonString(replay.modes[i]);
  o += "],\"types\":[";
  for (std::size_t i = 0; i < replay.typeText.size(); ++i)
    o += (i ? "," : "") + jsonString(replay.typeText[i]);
  o += "],\"problem\":" + jsonString(replay.strProblem);
  o += ",\"problemLines\":" + std::to_string(replay.lProblemLines);
  o += ",\"frames\":[";
  std::string strRoles;
  int lastType[ReplayFrame::kSlots], lastGoalie[ReplayFrame::kSlots];
  for (int k = 0; k < ReplayFrame::kSlots; ++k) lastType[k] = lastGoalie[k] = -2;
  for (std::size_t i = 0; i < replay.frames.size(); ++i) {
    const ReplayFrame &f = replay.frames[i];
    if (i) o += ',';
    o += frameToJson(f);
    for (int k = 0; k < ReplayFrame::kSlots; ++k) {
      const ReplayPlayer &p = f.players[k];
      if (!roleChanged(p, lastType[k], lastGoalie[k])) continue;
      lastType[k] = p.iType;
      lastGoalie[k] = p.bGoalie;
      if (!strRoles.empty()) strRoles += ',';
      // substr(1) drops roleJson's '[' so the frame index can lead: frame 0, slot 3, type 2, not
      // goalie gives [0,3,2,0].
      strRoles += '[' + std::to_string(i) + ',' + roleJson(k, p).substr(1);
    }
  }
  o += "],\"roles\":[" + strRoles + "]}";
  return o;
}
