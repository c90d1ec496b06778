/*
 * Translates between the soccer server's text and the enums of SoccerTypes.h: object names,
 * referee messages, play modes, view settings, sides and ball statuses. It also gives landmark
 * positions and line angles on the field. Time keeps a cycle count together with the number of
 * cycles the clock has stood still at it, and its arithmetic and comparisons work on that pair.
 * getObjectFromStr reads one bracketed name, picks a helper from the anonymous namespace by the
 * name's second character, and leaves the caller's pointer on the closing ')'. The ObjectNames
 * table, indexed by ObjectT, is used both to parse and to write names, and gives flag positions
 * for a left-side team, mirrored for the right. Referee words are matched by the longest whole
 * word and then turned into play modes, which is also how play-mode text is parsed; Feature holds
 * times, an object, a number and a vector.
 */
#include "SoccerTypes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <vector>

#include "Parse.h"

/*****************************************************************************/
/********************************* Time **************************************/
/*****************************************************************************/

Time::Time(int iTime, int iStopped) : m_iTime(iTime), m_iStopped(iStopped) {}

// Sets both counters as given, with no check; like the other bool members of Time it always
// returns true.
bool Time::setTime(int iTime, int iStopped) {
  m_iTime = iTime;
  m_iStopped = iStopped;
  return true;
}

// Changes only the stopped count and keeps the cycle.
bool Time::setTimeStopped(int iTime) {
  m_iStopped = iTime;
  return true;
}

// Feeds the clock one server time stamp. A repeated stamp means the clock stood still, so the
// stopped count grows: (100,0) fed 100 twice becomes (100,2). A new stamp starts afresh at
// (iTime,0).
bool Time::updateTime(int iTime) {
  if (m_iTime == iTime) {
    // The cap keeps the increment from overflowing int when the same stamp keeps coming.
    if (m_iStopped < std::numeric_limits<int>::max()) m_iStopped++;
  } else {
    m_iTime = iTime;
    m_iStopped = 0;
  }
  return true;
}

// Moves the time by iCycles. The cycles go to the stopped count while the clock stands and to the
// cycle otherwise. The sums run in long long, so they cannot overflow int before saturate turns
// them back. Examples: (100,0)+2 is (102,0), (100,3)+2 is (100,5), (100,3)-2 is (100,1) and
// (100,3)-5 is (98,0).
Time Time::getTimeAddedWith(int iCycles) const {
  long long iTime = m_iTime;
  long long iStopped = m_iStopped;
  if (iCycles > 0) {
    // While the clock stands still, later cycles are more stopped cycles.
    if (iStopped > 0)
      iStopped += iCycles;
    else
      iTime += iCycles;
  } else if (iStopped <= 0) {
    // A running clock goes back plainly but never below cycle 0: (3,0)-5 gives (0,0).
    iTime = std::max(iTime + iCycles, 0LL);
  } else if (iStopped + iCycles >= 0) {
    // Still within the stopped cycles, only the stopped count shrinks; the cycle is merely kept
    // from being negative.
    iTime = std::max(iTime, 0LL);
    iStopped += iCycles;
  } else {
    // Going back past the stopped cycles continues into the running cycles before them.
    iTime = std::max(iTime + iStopped + iCycles, 0LL);
    iStopped = 0;
  }
  return Time(saturate(iTime), saturate(iStopped));
}

// In-place form of getTimeAddedWith, used by += and -= with an int operand.
bool Time::addToTime(int iCycles) {
  *this = getTimeAddedWith(iCycles);
  return true;
}

// Adding an int follows the stopped-cycle rules of getTimeAddedWith, unlike adding a Time below.
Time Time::operator+(const int &i) const { return getTimeAddedWith(i); }

// Adds the cycle counts and takes the stopped count of t alone, dropping this one's: (100,3)+(5,1)
// is (105,1).
Time Time::operator+(Time t) const {
  return Time(saturate(static_cast<long long>(m_iTime) + t.m_iTime), t.m_iStopped);
}

// Subtracting an int is adding its negation, so stopped cycles are used up before running ones.
Time Time::operator-(const int &i) const { return getTimeAddedWith(-i); }

// The distance between two times comes from getTimeDifference, as do all the comparisons below.
int Time::operator-(Time t) const { return getTimeDifference(t); }

// Assigning a cycle number sets the time to it with no stopped cycles. updateTime either moves to
// i or counts one more stopped cycle, and the stopped count is cleared afterwards in both cases.
void Time::operator=(const int &i) {
  updateTime(i);
  m_iStopped = 0;
}

// Goes to the summed cycle through updateTime, then takes t's stopped count, matching
// operator+(Time).
void Time::operator+=(Time t) {
  updateTime(saturate(static_cast<long long>(m_iTime) + t.m_iTime));
  m_iStopped = t.m_iStopped;
}

void Time::operator+=(const int &i) { addToTime(i); }

// Goes to the difference of the cycles with the stopped count cleared; t's stopped cycles play no
// part.
void Time::operator-=(Time t) {
  updateTime(saturate(static_cast<long long>(m_iTime) - t.m_iTime));
  m_iStopped = 0;
}

void Time::operator-=(const int &i) { addToTime(-i); }

// Each comparison rests on the sign of getTimeDifference; an int operand is compared as Time(i,
// 0), a time with no stopped cycles.
bool Time::operator!=(Time t) const { return getTimeDifference(t) != 0; }
bool Time::operator!=(const int &i) const { return getTimeDifference(Time(i, 0)) != 0; }
bool Time::operator==(Time t) const { return getTimeDifference(t) == 0; }
bool Time::operator==(const int &i) const { return getTimeDifference(Time(i, 0)) == 0; }
bool Time::operator<(Time t) const { return getTimeDifference(t) < 0; }
bool Time::operator<(const int &i) const { return getTimeDifference(Time(i, 0)) < 0; }
bool Time::operator<=(Time t) const { return getTimeDifference(t) <= 0; }
bool Time::operator<=(const int &i) const { return getTimeDifference(Time(i, 0)) <= 0; }
bool Time::operator>(Time t) const { return getTimeDifference(t) > 0; }
bool Time::operator>(const int &i) const { return getTimeDifference(Time(i, 0)) > 0; }
bool Time::operator>=(Time t) const { return getTimeDifference(t) >= 0; }
bool Time::operator>=(const int &i) const { return getTimeDifference(Time(i, 0)) >= 0; }

// Writes the pair as (cycle,stopped), for example (100,3).
void Time::show(std::ostream &os) const { os << "(" << m_iTime << "," << m_iStopped << ")"; }

// Stream form of show; returns the stream so that outputs chain.
std::ostream &operator<<(std::ostream &os, Time t) {
  t.show(os);
  return os;
}

/*****************************************************************************/
/************************* Object classification *****************************/
/*****************************************************************************/

bool SoccerTypes::isPlayer(ObjectT o) {
  // A player with a known number, or one of the three objects for a player whose team or number
  // went unseen.
  return isKnownPlayer(o) || o == OBJECT_TEAMMATE_UNKNOWN || o == OBJECT_OPPONENT_UNKNOWN ||
         o == OBJECT_PLAYER_UNKNOWN;
}

// Goes by the object alone: number 1 of either side, whatever goalie mark a see message carried.
bool SoccerTypes::isGoalie(ObjectT o) { return o == OBJECT_TEAMMATE_1 || o == OBJECT_OPPONENT_1; }

// Each named set accepts its two player types; PS_ALL takes any value strictly between PT_ILLEGAL
// and MAX_PLAYER_TYPES. A set value outside the switch falls through to false.
bool SoccerTypes::isPlayerTypeInSet(PlayerT p, PlayerSetT ps) {
  switch (ps) {
    case PS_DEFENDERS:
      return p == PT_DEFENDER_CENTRAL || p == PT_DEFENDER_WING;
    case PS_MIDFIELDERS:
      return p == PT_MIDFIELDER_CENTER || p == PT_MIDFIELDER_WING;
    case PS_ATTACKERS:
      return p == PT_ATTACKER_WING || p == PT_ATTACKER;
    case PS_ALL:
      return p > PT_ILLEGAL && p < MAX_PLAYER_TYPES;
  }
  return false;
}

// Only the six command types listed count; every other type gives false.
bool SoccerTypes::isPrimaryCommand(CommandT c) {
  return c == CMD_DASH || c == CMD_TURN || c == CMD_KICK || c == CMD_MOVE || c == CMD_CATCH ||
         c == CMD_TACKLE;
}

// Index 0 gives OBJECT_TEAMMATE_1 and each further index the next object; the offset is added
// unchecked, so the caller keeps iIndex within the team.
ObjectT SoccerTypes::getTeammateObjectFromIndex(int iIndex) {
  return static_cast<ObjectT>(OBJECT_TEAMMATE_1 + iIndex);
}

// Same offset rule from OBJECT_OPPONENT_1, equally unchecked.
ObjectT SoccerTypes::getOpponentObjectFromIndex(int iIndex) {
  return static_cast<ObjectT>(OBJECT_OPPONENT_1 + iIndex);
}

// The goal a team attacks: the left side plays on the right goal and the reverse; any other side
// is logged and gives OBJECT_ILLEGAL.
ObjectT SoccerTypes::getGoalOpponent(SideT s) {
  if (s == SIDE_LEFT) return OBJECT_GOAL_R;
  if (s == SIDE_RIGHT) return OBJECT_GOAL_L;
  std::cerr << "(SoccerTypes::isGoalOpponent) Wrong side argument" << std::endl;
  return OBJECT_ILLEGAL;
}

// The goal on the team's own side; any side other than left or right is logged and gives
// OBJECT_ILLEGAL.
ObjectT SoccerTypes::getOwnGoal(SideT s) {
  if (s == SIDE_LEFT) return OBJECT_GOAL_L;
  if (s == SIDE_RIGHT) return OBJECT_GOAL_R;
  std::cerr << "(SoccerTypes::isOwnGoal) Wrong side argument" << std::endl;
  return OBJECT_ILLEGAL;
}

/*****************************************************************************/
/**************************** Landmark table *********************************/
/*****************************************************************************/

namespace {

// One row per ObjectT value up to OBJECT_FLAG_C: the name as the server writes it and the global
// position for the left side. Goal posts sit at dY + dGoalWidthFactor * goal_width.
struct Landmark {
  // The name as written in see messages; getObjectStr also writes it back out.
  const char *strName;
  // Coordinates for a team on the left, or U where the object has no single fixed point (ball,
  // lines, unknown goal).
  double dX;
  double dY;
  // Signed share of the goal width added to dY: -0.5 for top posts, 0.5 for bottom ones, 0
  // elsewhere. With a goal width of 14, the post (f g r t) lies at y = -7.
  double dGoalWidthFactor;
};

// Short alias so the rows without a position stay narrow and aligned.
const double U = UnknownDoubleValue;

// Indexed directly by ObjectT, so the row order must follow the enum; each row's trailing comment
// gives its value.
const Landmark ObjectNames[] = {
    {"(b)", U, U, 0},               // 0  OBJECT_BALL
    {"(g l)", -52.5, 0, 0},         // 1  OBJECT_GOAL_L
    {"(g r)", 52.5, 0, 0},          // 2  OBJECT_GOAL_R
    {"(g ?)", U, U, 0},             // 3  OBJECT_GOAL_UNKNOWN
    {"(l l)", U, U, 0},             // 4  OBJECT_LINE_L
    {"(l r)", U, U, 0},             // 5  OBJECT_LINE_R
    {"(l b)", U, U, 0},             // 6  OBJECT_LINE_B
    {"(l t)", U, U, 0},             // 7  OBJECT_LINE_T
    {"(f l t)", -52.5, -34, 0},     // 8
    {"(f t l 50)", -50, -39, 0},    // 9
    {"(f t l 40)", -40, -39, 0},    // 10
    {"(f t l 30)", -30, -39, 0},    // 11
    {"(f t l 20)", -20, -39, 0},    // 12
    {"(f t l 10)", -10, -39, 0},    // 13
    {"(f t 0)", 0, -39, 0},         // 14
    {"(f c t)", 0, -34, 0},         // 15
    {"(f t r 10)", 10, -39, 0},     // 16
    {"(f t r 20)", 20, -39, 0},     // 17
    {"(f t r 30)", 30, -39, 0},     // 18
    {"(f t r 40)", 40, -39, 0},     // 19
    {"(f t r 50)", 50, -39, 0},     // 20
    {"(f r t)", 52.5, -34, 0},      // 21
    {"(f r t 30)", 57.5, -30, 0},   // 22
    {"(f r t 20)", 57.5, -20, 0},   // 23
    {"(f r t 10)", 57.5, -10, 0},   // 24
    {"(f g r t)", 52.5, 0, -0.5},   // 25
    {"(f r 0)", 57.5, 0, 0},        // 26
    {"(f g r b)", 52.5, 0, 0.5},    // 27
    {"(f r b 10)", 57.5, 10, 0},    // 28
    {"(f r b 20)", 57.5, 20, 0},    // 29
    {"(f r b 30)", 57.5, 30, 0},    // 30
    {"(f r b)", 52.5, 34, 0},       // 31
    {"(f b r 50)", 50, 39, 0},      // 32
    {"(f b r 40)", 40, 39, 0},      // 33
    {"(f b r 30)", 30, 39, 0},      // 34
    {"(f b r 20)", 20, 39, 0},      // 35
    {"(f b r 10)", 10, 39, 0},      // 36
    {"(f c b)", 0, 34, 0},          // 37
    {"(f b 0)", 0, 39, 0},          // 38
    {"(f b l 10)", -10, 39, 0},     // 39
    {"(f b l 20)", -20, 39, 0},     // 40
    {"(f b l 30)", -30, 39, 0},     // 41
    {"(f b l 40)", -40, 39, 0},     // 42
    {"(f b l 50)", -50, 39, 0},     // 43
    {"(f l b)", -52.5, 34, 0},      // 44
    {"(f l b 30)", -57.5, 30, 0},   // 45
    {"(f l b 20)", -57.5, 20, 0},   // 46
    {"(f l b 10)", -57.5, 10, 0},   // 47
    {"(f g l b)", -52.5, 0, 0.5},   // 48
    {"(f l 0)", -57.5, 0, 0},       // 49
    {"(f g l t)", -52.5, 0, -0.5},  // 50
    {"(f l t 10)", -57.5, -10, 0},  // 51
    {"(f l t 20)", -57.5, -20, 0},  // 52
    {"(f l t 30)", -57.5, -30, 0},  // 53
    {"(f p l t)", -36, -20.16, 0},  // 54
    {"(f p l c)", -36, 0, 0},       // 55
    {"(f p l b)", -36, 20.16, 0},   // 56
    {"(f p r t)", 36, -20.16, 0},   // 57
    {"(f p r c)", 36, 0, 0},        // 58
    {"(f p r b)", 36, 20.16, 0},    // 59
    {"(f c)", 0, 0, 0},             // 60 OBJECT_FLAG_C
};
// Checks the row count only, so keeping each row in its enum place is left to whoever edits the
// table.
static_assert(sizeof(ObjectNames) / sizeof(ObjectNames[0]) == OBJECT_FLAG_C + 1,
              "one landmark row per object up to the last flag");

// The character at position i, or 0 when the text ends before it: the fixed-position reads of the
// name parsers must never look past the end of a cut message.
char charAt(const char *str, std::size_t i) {
  // Walks each earlier character, so a text shorter than i is never read past its terminator:
  // charAt("(g", 3) stops at index 2 and gives 0.
  for (std::size_t k = 0; k < i; k++)
    if (str[k] == '\0') return '\0';
  return str[i];
}

// Plain ASCII ranges with no locale, so a negative char value simply fails the test.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isAlnum(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// str points at "(f": the flag whose full name, closing ")" included, starts str.
// Every flag's name ends at its only ")": the one name that can start str is str's text up to
// its first ")", compared whole (a see message names dozens of flags, each looked up here).
ObjectT getFlagFromStr(const char *str) {
  // Without a ')' the name is cut off and no flag can match.
  const char *strClose = std::strchr(str, ')');
  if (strClose == nullptr) return OBJECT_ILLEGAL;
  // iLen counts the ')' too: for "(f c) 12 3" it is 5, the length of "(f c)".
  const std::size_t iLen = static_cast<std::size_t>(strClose - str) + 1;
  // The name lengths are counted once, on the first call, and kept for all later calls; slot k
  // holds the length of row OBJECT_FLAG_L_T + k.
  static const std::vector<std::size_t> vecLengths = [] {
    std::vector<std::size_t> v;
    for (int i = OBJECT_FLAG_L_T; i <= OBJECT_FLAG_C; i++) v.push_back(std::strlen(ObjectNames[i].strName));
    return v;
  }();
  for (int i = OBJECT_FLAG_L_T; i <= OBJECT_FLAG_C; i++) {
    const char *strName = ObjectNames[i].strName;
    // The length test comes first, so str has at least iLen characters and index 3 lies inside
    // both names (every flag name is at least 5 long). That single character is a cheap filter
    // before the full memcmp.
    if (vecLengths[i - OBJECT_FLAG_L_T] == iLen && str[3] == strName[3] &&
        std::memcmp(str, strName, iLen) == 0)
      return static_cast<ObjectT>(i);
  }
  return OBJECT_ILLEGAL;
}

// str points at "(p" or "(P": "(p)", or the team name with or without double quotes, then an
// optional number and, after it, an optional goalie mark.
ObjectT getPlayerFromStr(const char *str, bool *isGoalie, const char *strMyTeamName) {
  // Just past "(p": a ')' here is the bare "(p)", and any character other than a blank is
  // malformed.
  const char *p = str + 2;
  if (*p == ')') return OBJECT_PLAYER_UNKNOWN;
  if (*p != ' ') return OBJECT_ILLEGAL;
  while (*p == ' ') p++;
  // A quoted name runs to the closing quote and may hold blanks or ')'. An unquoted one stops at a
  // blank, a ')' or the end.
  bool bQuoted = *p == '"';
  if (bQuoted) p++;
  const char *strTeam = p;
  if (bQuoted) {
    while (*p != '\0' && *p != '"') p++;
    // No closing quote means the name was cut off.
    if (*p != '"') return OBJECT_ILLEGAL;
  } else {
    while (*p != '\0' && *p != ' ' && *p != ')') p++;
  }
  std::size_t iLen = p - strTeam;
  // An empty team name, such as two quotes together or nothing before the ')', is refused.
  if (iLen == 0) return OBJECT_ILLEGAL;
  // Steps past the closing quote, so the number search starts after the name.
  if (bQuoted) p++;
  // The whole name must be ours: a mere common beginning ("Team" against "TeamB") would take
  // opponents for team-mates.
  bool bTeammate = strMyTeamName != nullptr && std::strlen(strMyTeamName) == iLen &&
                   std::strncmp(strTeam, strMyTeamName, iLen) == 0;
  while (*p == ' ') p++;
  // A team name without a number is an unknown team-mate or opponent; with strMyTeamName null,
  // every named team is taken as the opponents.
  if (!isDigit(*p)) return bTeammate ? OBJECT_TEAMMATE_UNKNOWN : OBJECT_OPPONENT_UNKNOWN;
  int iNr = 0;
  while (isDigit(*p)) {
    // Digits stop being added once the value reaches 100, so a long run of digits cannot overflow
    // int and still fails the range check below.
    if (iNr < 100) iNr = iNr * 10 + (*p - '0');
    p++;
  }
  // Only shirt numbers 1 to 11 map to player objects, so "(p "A" 12)" is illegal.
  if (iNr < 1 || iNr > 11) return OBJECT_ILLEGAL;
  while (*p == ' ') p++;
  // A 'g' after the number marks the goalie; isGoalie may be null when the caller does not want
  // the mark.
  if (*p == 'g' && isGoalie != nullptr) *isGoalie = true;
  // Number 7 of our team gives OBJECT_TEAMMATE_1 + 6, which needs the eleven player objects of a
  // team to be consecutive.
  return static_cast<ObjectT>((bTeammate ? OBJECT_TEAMMATE_1 : OBJECT_OPPONENT_1) + iNr - 1);
}

// The ")" that closes the name starting at str (quoted team names may hold anything), or the
// end of the text.
char *getEndOfName(char *str) {
  // Starts after the opening '(' and flips the quote state at each '"', so in (p "a)b" 3) the ')'
  // inside the quotes is skipped and the one after 3 is returned. Reading from str + 1 requires
  // str not to be empty.
  bool bInQuotes = false;
  char *p = str + 1;
  for (; *p != '\0'; p++) {
    if (*p == '"')
      bInQuotes = !bInQuotes;
    else if (*p == ')' && !bInQuotes)
      break;
  }
  // Points either at the closing ')' or at the terminating NUL; the caller tells the two apart.
  return p;
}

}  // namespace

// Objects that isFlag rejects get an unknown position; all others index ObjectNames directly by
// their value.
VecPosition SoccerTypes::getGlobalPositionFlag(ObjectT o, SideT s, double dGoalWidth) {
  if (!isFlag(o)) return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  const Landmark &l = ObjectNames[o];
  // The goal-post offset is added before any mirroring, so for the right side the posts flip with
  // everything else: (f r t 30) at (57.5, -30) becomes (-57.5, 30).
  VecPosition pos(l.dX, l.dY + l.dGoalWidthFactor * dGoalWidth);
  // Each team sees its own goal on the left.
  if (s == SIDE_RIGHT) pos.setVecPosition(-pos.getX(), -pos.getY());
  return pos;
}

// Fixed angle per line for a left-side team; the right side turns it by 180 degrees, so the top
// line's -90 becomes 90 before normalizing.
AngDeg SoccerTypes::getGlobalAngleLine(ObjectT o, SideT s) {
  AngDeg angle;
  switch (o) {
    case OBJECT_LINE_L:
      angle = 180.0;
      break;
    case OBJECT_LINE_R:
      angle = 0.0;
      break;
    case OBJECT_LINE_B:
      angle = 90.0;
      break;
    case OBJECT_LINE_T:
      angle = -90.0;
      break;
    // Anything but the four lines is logged and gives UnknownAngleValue, with no side turn
    // applied.
    default:
      std::cerr << "(SoccerTypes::getGlobalAngleLine) wrong objecttype! " << static_cast<int>(o)
                << std::endl;
      return UnknownAngleValue;
  }
  if (s == SIDE_RIGHT) angle += 180.0;
  return VecPosition::normalizeAngle(angle);
}

// Reads one object name at *str, which must point at its '('; the second character picks the kind
// and the helpers read the rest. On return *str points at the name's closing ')' or at the end of
// the text, not past it, so the caller steps over it.
ObjectT SoccerTypes::getObjectFromStr(char **str, bool *isGoalie, const char *strMyTeamName) {
  char *strName = *str;
  // Cleared first so no value from an earlier name stays behind; only the player branch can set it
  // again.
  if (isGoalie != nullptr) *isGoalie = false;
  ObjectT o = OBJECT_ILLEGAL;
  // charAt gives 0 for an empty or one-character text, and 0 falls to the default branch.
  char c = charAt(strName, 1);
  switch (c) {
    case 'b':
    case 'B':
      o = OBJECT_BALL;
      break;
    case 'F':
      o = OBJECT_UNKNOWN;  // a flag too close to name
      break;
    case 'G':
      o = OBJECT_GOAL_UNKNOWN;
      break;
    case 'g':
      // Any fourth character other than 'l' counts as the right goal; a name cut off before it
      // stays illegal.
      c = charAt(strName, 3);
      if (c != '\0') o = c == 'l' ? OBJECT_GOAL_L : OBJECT_GOAL_R;
      break;
    case 'l':
      // A fourth character other than b, l, r or t leaves the object illegal.
      c = charAt(strName, 3);
      if (c == 'b')
        o = OBJECT_LINE_B;
      else if (c == 'l')
        o = OBJECT_LINE_L;
      else if (c == 'r')
        o = OBJECT_LINE_R;
      else if (c == 't')
        o = OBJECT_LINE_T;
      break;
    case 'f':
      o = getFlagFromStr(strName);
      break;
    case 'p':
    case 'P':
      o = getPlayerFromStr(strName, isGoalie, strMyTeamName);
      break;
    default:
      std::cerr << "(SoccerTypes::getObjectFromStr) Unknown msg: " << strName << std::endl;
      break;
  }
  // getEndOfName reads from the second character on, so an empty text is handled here and the
  // pointer stays where it is.
  char *strEnd = strName[0] == '\0' ? strName : getEndOfName(strName);
  // A name cut off before its ")" may have lost part of its number or team: trust none of it.
  if (*strEnd != ')') {
    o = OBJECT_ILLEGAL;
    if (isGoalie != nullptr) *isGoalie = false;
  }
  *str = strEnd;
  return o;
}

// Writes the server name of o into strBuf, which holds iSize bytes, and returns strBuf. The ball
// and landmarks use their table text. Players get the team name when one is given, otherwise l for
// team-mates and r for opponents, with getIndex(o) + 1 as the number.
char *SoccerTypes::getObjectStr(char *strBuf, std::size_t iSize, ObjectT o,
                                const char *strTeamName) {
  // A null or zero-size buffer is returned untouched.
  if (strBuf == nullptr || iSize == 0) return strBuf;
  // An empty team name counts as none.
  bool bTeamName = strTeamName != nullptr && strTeamName[0] != '\0';
  // The first branch covers every table row from the ball to OBJECT_FLAG_C. With a team name
  // given, team-mates and opponents get the same name text. snprintf cuts its output to iSize, and
  // anything unmatched is written as "illegal:" followed by its number.
  if (o >= OBJECT_BALL && o <= OBJECT_FLAG_C)
    copyText(strBuf, iSize, ObjectNames[o].strName);
  else if (isKnownPlayer(o) && bTeamName)
    std::snprintf(strBuf, iSize, "(p %s %d)", strTeamName, getIndex(o) + 1);
  else if (isKnownPlayer(o))
    std::snprintf(strBuf, iSize, "(p %c %d)", isTeammate(o) ? 'l' : 'r', getIndex(o) + 1);
  else if ((o == OBJECT_TEAMMATE_UNKNOWN || o == OBJECT_OPPONENT_UNKNOWN) && bTeamName)
    std::snprintf(strBuf, iSize, "(p %s)", strTeamName);
  else if (o == OBJECT_TEAMMATE_UNKNOWN || o == OBJECT_OPPONENT_UNKNOWN)
    std::snprintf(strBuf, iSize, "(p %c)", o == OBJECT_TEAMMATE_UNKNOWN ? 'l' : 'r');
  else if (o == OBJECT_PLAYER_UNKNOWN)
    copyText(strBuf, iSize, "(p)");
  else if (o == OBJECT_UNKNOWN)
    copyText(strBuf, iSize, "(unknown)");
  else
    std::snprintf(strBuf, iSize, "illegal: %d", static_cast<int>(o));
  return strBuf;
}

/*****************************************************************************/
/********************** Referee messages and play modes **********************/
/*****************************************************************************/

namespace {

// The server words, indexed by RefereeMessageT.
const char *const RefereeMessageWords[] = {
    "",                        // REFC_ILLEGAL
    "before_kick_off",         // REFC_BEFORE_KICK_OFF
    "kick_off_l",              // REFC_KICK_OFF_LEFT
    "kick_off_r",              // REFC_KICK_OFF_RIGHT
    "kick_in_l",               // REFC_KICK_IN_LEFT
    "kick_in_r",               // REFC_KICK_IN_RIGHT
    "corner_kick_l",           // REFC_CORNER_KICK_LEFT
    "corner_kick_r",           // REFC_CORNER_KICK_RIGHT
    "goal_kick_l",             // REFC_GOAL_KICK_LEFT
    "goal_kick_r",             // REFC_GOAL_KICK_RIGHT
    "free_kick_l",             // REFC_FREE_KICK_LEFT
    "free_kick_r",             // REFC_FREE_KICK_RIGHT
    "indirect_free_kick_r",    // REFC_INDIRECT_FREE_KICK_RIGHT
    "indirect_free_kick_l",    // REFC_INDIRECT_FREE_KICK_LEFT
    "free_kick_fault_l",       // REFC_FREE_KICK_FAULT_LEFT
    "free_kick_fault_r",       // REFC_FREE_KICK_FAULT_RIGHT
    "back_pass_l",             // REFC_BACK_PASS_LEFT
    "back_pass_r",             // REFC_BACK_PASS_RIGHT
    "play_on",                 // REFC_PLAY_ON
    "time_over",               // REFC_TIME_OVER
    "play_off",                // REFC_FROZEN
    "quit",                    // REFC_QUIT
    "offside_l",               // REFC_OFFSIDE_LEFT
    "offside_r",               // REFC_OFFSIDE_RIGHT
    "half_time",               // REFC_HALF_TIME
    "time_up",                 // REFC_TIME_UP
    "time_up_without_a_team",  // REFC_TIME_UP_WITHOUT_A_TEAM
    "time_extended",           // REFC_TIME_EXTENDED
    "foul_l",                  // REFC_FOUL_LEFT
    "foul_r",                  // REFC_FOUL_RIGHT
    "goal_l",                  // REFC_GOAL_LEFT
    "goal_r",                  // REFC_GOAL_RIGHT
    "drop_ball",               // REFC_DROP_BALL
    "goalie_catch_ball_l",     // REFC_GOALIE_CATCH_BALL_LEFT
    "goalie_catch_ball_r",     // REFC_GOALIE_CATCH_BALL_RIGHT
    "penalty_setup_left",      // REFC_PENALTY_SETUP_LEFT
    "penalty_setup_right",     // REFC_PENALTY_SETUP_RIGHT
    "penalty_ready_left",      // REFC_PENALTY_READY_LEFT
    "penalty_ready_right",     // REFC_PENALTY_READY_RIGHT
    "penalty_taken_left",      // REFC_PENALTY_TAKEN_LEFT
    "penalty_taken_right",     // REFC_PENALTY_TAKEN_RIGHT
    "penalty_miss_left",       // REFC_PENALTY_MISS_LEFT
    "penalty_miss_right",      // REFC_PENALTY_MISS_RIGHT
    "penalty_score_left",      // REFC_PENALTY_SCORE_LEFT
    "penalty_score_right",     // REFC_PENALTY_SCORE_RIGHT
    "penalty_foul_left",       // REFC_PENALTY_FOUL_LEFT
    "penalty_foul_right",      // REFC_PENALTY_FOUL_RIGHT
    "penalty_onfield_left",    // REFC_PENALTY_ONFIELD_LEFT
    "penalty_onfield_right",   // REFC_PENALTY_ONFIELD_RIGHT
    "penalty_winner_l",        // REFC_PENALTY_WINNER_LEFT
    "penalty_winner_r",        // REFC_PENALTY_WINNER_RIGHT
    "penalty_draw",            // REFC_PENALTY_DRAW
    "catch_fault_l",           // REFC_CATCH_FAULT_LEFT
    "catch_fault_r",           // REFC_CATCH_FAULT_RIGHT
    "foul_charge_l",           // REFC_FOUL_CHARGE_LEFT
    "foul_charge_r",           // REFC_FOUL_CHARGE_RIGHT
    "foul_push_l",             // REFC_FOUL_PUSH_LEFT
    "foul_push_r",             // REFC_FOUL_PUSH_RIGHT
    "foul_multiple_attack_l",  // REFC_FOUL_MULTIPLE_ATTACK_LEFT
    "foul_multiple_attack_r",  // REFC_FOUL_MULTIPLE_ATTACK_RIGHT
    "foul_ballout_l",          // REFC_FOUL_BALLOUT_LEFT
    "foul_ballout_r",          // REFC_FOUL_BALLOUT_RIGHT
    "illegal_defense_l",       // REFC_ILLEGAL_DEFENSE_LEFT
    "illegal_defense_r",       // REFC_ILLEGAL_DEFENSE_RIGHT
    "yellow_card_l",           // REFC_YELLOW_CARD_LEFT
    "yellow_card_r",           // REFC_YELLOW_CARD_RIGHT
    "red_card_l",              // REFC_RED_CARD_LEFT
    "red_card_r",              // REFC_RED_CARD_RIGHT
    "penalty_kick_l",          // REFC_PENALTY_KICK_LEFT
    "penalty_kick_r",          // REFC_PENALTY_KICK_RIGHT
    "first_half_over",         // REFC_FIRST_HALF_OVER
    "pause",                   // REFC_PAUSE
    "human_judge",             // REFC_HUMAN_JUDGE
};
// As with the landmarks, only the count is checked; each word's place must match its
// RefereeMessageT value, starting with the empty word of REFC_ILLEGAL.
static_assert(sizeof(RefereeMessageWords) / sizeof(RefereeMessageWords[0]) == REFC_LAST + 1,
              "one word per referee message");

// A second spelling of a referee word, tried after the main table.
struct RefereeAlias {
  const char *strWord;
  RefereeMessageT rm;
};

// Words of the real server that the table above spells otherwise: the penalty words carry a bare
// side letter.
const RefereeAlias RefereeAliases[] = {
    {"penalty_setup_l", REFC_PENALTY_SETUP_LEFT},
    {"penalty_setup_r", REFC_PENALTY_SETUP_RIGHT},
    {"penalty_ready_l", REFC_PENALTY_READY_LEFT},
    {"penalty_ready_r", REFC_PENALTY_READY_RIGHT},
    {"penalty_taken_l", REFC_PENALTY_TAKEN_LEFT},
    {"penalty_taken_r", REFC_PENALTY_TAKEN_RIGHT},
    {"penalty_miss_l", REFC_PENALTY_MISS_LEFT},
    {"penalty_miss_r", REFC_PENALTY_MISS_RIGHT},
    {"penalty_score_l", REFC_PENALTY_SCORE_LEFT},
    {"penalty_score_r", REFC_PENALTY_SCORE_RIGHT},
    {"penalty_foul_l", REFC_PENALTY_FOUL_LEFT},
    {"penalty_foul_r", REFC_PENALTY_FOUL_RIGHT},
    {"penalty_onfield_l", REFC_PENALTY_ONFIELD_LEFT},
    {"penalty_onfield_r", REFC_PENALTY_ONFIELD_RIGHT},
};

// The words of the play modes, indexed by PlayModeT.
const char *const PlayModeWords[] = {
    "before_kick_off",       // PM_BEFORE_KICK_OFF
    "kick_off_l",            // PM_KICK_OFF_LEFT
    "kick_off_r",            // PM_KICK_OFF_RIGHT
    "kick_in_l",             // PM_KICK_IN_LEFT
    "kick_in_r",             // PM_KICK_IN_RIGHT
    "corner_kick_l",         // PM_CORNER_KICK_LEFT
    "corner_kick_r",         // PM_CORNER_KICK_RIGHT
    "goal_kick_l",           // PM_GOAL_KICK_LEFT
    "goal_kick_r",           // PM_GOAL_KICK_RIGHT
    "goal_l",                // PM_GOAL_LEFT
    "goal_r",                // PM_GOAL_RIGHT
    "free_kick_fault_l",     // PM_FREE_KICK_FAULT_LEFT
    "free_kick_fault_r",     // PM_FREE_KICK_FAULT_RIGHT
    "free_kick_l",           // PM_FREE_KICK_LEFT
    "free_kick_r",           // PM_FREE_KICK_RIGHT
    "indirect_free_kick_r",  // PM_INDIRECT_FREE_KICK_RIGHT
    "indirect_free_kick_l",  // PM_INDIRECT_FREE_KICK_LEFT
    "back_pass_l",           // PM_BACK_PASS_LEFT
    "back_pass_r",           // PM_BACK_PASS_RIGHT
    "offside_l",             // PM_OFFSIDE_LEFT
    "offside_r",             // PM_OFFSIDE_RIGHT
    "play_on",               // PM_PLAY_ON
    "time_over",             // PM_TIME_OVER
    "penalty_setup_left",    // PM_PENALTY_SETUP_LEFT
    "penalty_setup_right",   // PM_PENALTY_SETUP_RIGHT
    "penalty_ready_left",    // PM_PENALTY_READY_LEFT
    "penalty_ready_right",   // PM_PENALTY_READY_RIGHT
    "penalty_taken_left",    // PM_PENALTY_TAKEN_LEFT
    "penalty_taken_right",   // PM_PENALTY_TAKEN_RIGHT
    "play_off",              // PM_FROZEN
    "quit",                  // PM_QUIT
    "",                      // PM_ILLEGAL
};
// PM_ILLEGAL is the last play mode and gets the empty word; the count check finds a missing or
// extra row but not rows out of order.
static_assert(sizeof(PlayModeWords) / sizeof(PlayModeWords[0]) == PM_ILLEGAL + 1,
              "one word per play mode");

// The text starts with the word and the word ends there: what follows is no letter or digit
// (")", a blank, the end, or "_" before a suffix such as the score in goal_l_3).
std::size_t matchWord(const char *str, const char *strWord) {
  std::size_t iLen = std::strlen(strWord);
  // "goal_l_3" matches goal_l with length 6 because '_' follows, while "goal_left" does not, its
  // 'e' being a letter. For the same reason penalty_setup_l does not match "penalty_setup_left".
  if (std::strncmp(str, strWord, iLen) != 0 || isAlnum(str[iLen])) return 0;
  return iLen;
}

}  // namespace

// Values outside the enum give the empty word, the same as REFC_ILLEGAL.
const char *SoccerTypes::getRefereeMessageStr(RefereeMessageT rm) {
  if (rm < REFC_ILLEGAL || rm > REFC_LAST) return "";
  return RefereeMessageWords[rm];
}

RefereeMessageT SoccerTypes::getRefereeMessageFromStr(const char *str) {
  if (str == nullptr) return REFC_ILLEGAL;
  // Where two words begin alike the longer wins: time_up_without_a_team over time_up.
  RefereeMessageT rmBest = REFC_ILLEGAL;
  std::size_t iBest = 0;
  // REFC_ILLEGAL's empty word is skipped; it could only match with length 0, which never beats
  // iBest.
  for (int i = REFC_BEFORE_KICK_OFF; i <= REFC_LAST; i++) {
    std::size_t iLen = matchWord(str, RefereeMessageWords[i]);
    // Only a strictly longer match replaces the best, so of two equal-length matches the earlier
    // word is kept.
    if (iLen > iBest) {
      iBest = iLen;
      rmBest = static_cast<RefereeMessageT>(i);
    }
  }
  // The aliases run after the table, so an alias wins only with a longer match than any table
  // word.
  for (const RefereeAlias &alias : RefereeAliases) {
    std::size_t iLen = matchWord(str, alias.strWord);
    if (iLen > iBest) {
      iBest = iLen;
      rmBest = alias.rm;
    }
  }
  // Unrecognized words are reported on standard output, not standard error, and give REFC_ILLEGAL.
  if (rmBest == REFC_ILLEGAL)
    std::cout << "(SoccerTypes::getRefereeMessageFromStr) ?? ref msg " << str << std::endl;
  return rmBest;
}

// Maps a referee message to the play mode it starts, with several messages sharing a mode.
// Messages with no case here, such as drop_ball, half_time, the cards or REFC_ILLEGAL itself, give
// PM_ILLEGAL.
PlayModeT SoccerTypes::getPlayModeFromRefereeMessage(RefereeMessageT rm) {
  switch (rm) {
    case REFC_BEFORE_KICK_OFF: return PM_BEFORE_KICK_OFF;
    case REFC_KICK_OFF_LEFT: return PM_KICK_OFF_LEFT;
    case REFC_KICK_OFF_RIGHT: return PM_KICK_OFF_RIGHT;
    case REFC_KICK_IN_LEFT: return PM_KICK_IN_LEFT;
    case REFC_KICK_IN_RIGHT: return PM_KICK_IN_RIGHT;
    case REFC_CORNER_KICK_LEFT: return PM_CORNER_KICK_LEFT;
    case REFC_CORNER_KICK_RIGHT: return PM_CORNER_KICK_RIGHT;
    case REFC_GOAL_KICK_LEFT: return PM_GOAL_KICK_LEFT;
    case REFC_GOAL_KICK_RIGHT: return PM_GOAL_KICK_RIGHT;
    case REFC_FREE_KICK_LEFT: return PM_FREE_KICK_LEFT;
    case REFC_FREE_KICK_RIGHT: return PM_FREE_KICK_RIGHT;
    case REFC_INDIRECT_FREE_KICK_RIGHT: return PM_INDIRECT_FREE_KICK_RIGHT;
    case REFC_INDIRECT_FREE_KICK_LEFT: return PM_INDIRECT_FREE_KICK_LEFT;
    case REFC_FREE_KICK_FAULT_LEFT: return PM_FREE_KICK_FAULT_LEFT;
    case REFC_FREE_KICK_FAULT_RIGHT: return PM_FREE_KICK_FAULT_RIGHT;
    case REFC_BACK_PASS_LEFT: return PM_BACK_PASS_LEFT;
    case REFC_BACK_PASS_RIGHT: return PM_BACK_PASS_RIGHT;
    case REFC_PLAY_ON: return PM_PLAY_ON;
    case REFC_TIME_OVER: return PM_TIME_OVER;
    case REFC_FROZEN: return PM_FROZEN;
    case REFC_QUIT: return PM_QUIT;
    case REFC_OFFSIDE_LEFT: return PM_OFFSIDE_LEFT;
    case REFC_OFFSIDE_RIGHT: return PM_OFFSIDE_RIGHT;
    // The side that fouled loses the ball.
    case REFC_FOUL_LEFT: return PM_FREE_KICK_RIGHT;
    case REFC_FOUL_RIGHT: return PM_FREE_KICK_LEFT;
    case REFC_GOAL_LEFT: return PM_GOAL_LEFT;
    case REFC_GOAL_RIGHT: return PM_GOAL_RIGHT;
    case REFC_PENALTY_SETUP_LEFT: return PM_PENALTY_SETUP_LEFT;
    case REFC_PENALTY_SETUP_RIGHT: return PM_PENALTY_SETUP_RIGHT;
    case REFC_PENALTY_READY_LEFT: return PM_PENALTY_READY_LEFT;
    case REFC_PENALTY_READY_RIGHT: return PM_PENALTY_READY_RIGHT;
    case REFC_PENALTY_TAKEN_LEFT: return PM_PENALTY_TAKEN_LEFT;
    case REFC_PENALTY_TAKEN_RIGHT: return PM_PENALTY_TAKEN_RIGHT;
    // The pauses for a fault of one side: the clock stands, nobody may kick, and the other side's
    // free kick follows, as after a free-kick fault. Not the free kick itself: a kick sent during
    // the pause is refused.
    case REFC_CATCH_FAULT_LEFT:
    case REFC_FOUL_CHARGE_LEFT:
    case REFC_FOUL_PUSH_LEFT:
    case REFC_FOUL_MULTIPLE_ATTACK_LEFT:
    case REFC_FOUL_BALLOUT_LEFT:
    case REFC_ILLEGAL_DEFENSE_LEFT: return PM_FREE_KICK_FAULT_LEFT;
    case REFC_CATCH_FAULT_RIGHT:
    case REFC_FOUL_CHARGE_RIGHT:
    case REFC_FOUL_PUSH_RIGHT:
    case REFC_FOUL_MULTIPLE_ATTACK_RIGHT:
    case REFC_FOUL_BALLOUT_RIGHT:
    case REFC_ILLEGAL_DEFENSE_RIGHT: return PM_FREE_KICK_FAULT_RIGHT;
    // The clock stands until an operator goes on.
    case REFC_PAUSE:
    case REFC_HUMAN_JUDGE: return PM_FROZEN;
    // Announcements that leave the play mode as it is.
    default: return PM_ILLEGAL;
  }
}

// PM_ILLEGAL lies within range and gives its empty word; values outside the enum give the empty
// word too.
const char *SoccerTypes::getPlayModeStr(PlayModeT pm) {
  if (pm < PM_BEFORE_KICK_OFF || pm > PM_ILLEGAL) return "";
  return PlayModeWords[pm];
}

// Play-mode text is parsed through the referee words, so "foul_l" yields PM_FREE_KICK_RIGHT and
// "goal_r_2" yields PM_GOAL_RIGHT. An unknown word is reported and gives PM_ILLEGAL.
PlayModeT SoccerTypes::getPlayModeFromStr(const char *str) {
  return getPlayModeFromRefereeMessage(getRefereeMessageFromStr(str));
}

/*****************************************************************************/
/************************** Views, sides, ball *******************************/
/*****************************************************************************/

const char *SoccerTypes::getViewAngleStr(ViewAngleT va) {
  // The inverse of getViewAngleFromStr for the three legal widths; any other value gives the empty
  // word.
  switch (va) {
    case VA_NARROW: return "narrow";
    case VA_NORMAL: return "normal";
    case VA_WIDE: return "wide";
    default: return "";
  }
}

// The words differ in their second letter alone (nArrow, nOrmal, wIde); charAt keeps a one-letter
// or empty text from being read past its end.
ViewAngleT SoccerTypes::getViewAngleFromStr(const char *str) {
  switch (str == nullptr ? '\0' : charAt(str, 1)) {
    case 'a': return VA_NARROW;
    case 'o': return VA_NORMAL;
    case 'i': return VA_WIDE;
    default: return VA_ILLEGAL;
  }
}

// Half of the view width in degrees, so the full normal width is 90; an illegal width gives 0.
double SoccerTypes::getHalfViewAngleValue(ViewAngleT va) {
  switch (va) {
    case VA_NARROW: return 22.5;
    case VA_NORMAL: return 45.0;
    case VA_WIDE: return 90.0;
    default: return 0.0;
  }
}

const char *SoccerTypes::getViewQualityStr(ViewQualityT vq) {
  switch (vq) {
    case VQ_HIGH: return "high";
    case VQ_LOW: return "low";
    default: return "";
  }
}

// Only the first letter decides: any text starting with h is high and any starting with l is low.
ViewQualityT SoccerTypes::getViewQualityFromStr(const char *str) {
  if (str == nullptr) return VQ_ILLEGAL;
  if (str[0] == 'h') return VQ_HIGH;
  if (str[0] == 'l') return VQ_LOW;
  return VQ_ILLEGAL;
}

const char *SoccerTypes::getSideStr(SideT s) {
  switch (s) {
    case SIDE_LEFT: return "l";
    case SIDE_RIGHT: return "r";
    default: return "";
  }
}

// First letter only, like the view quality: l or r, anything else illegal.
SideT SoccerTypes::getSideFromStr(const char *str) {
  if (str == nullptr) return SIDE_ILLEGAL;
  if (str[0] == 'l') return SIDE_LEFT;
  if (str[0] == 'r') return SIDE_RIGHT;
  return SIDE_ILLEGAL;
}

// Sorts a position by the sign of its y coordinate, with negative y as SIDE_LEFT; y exactly 0
// belongs to neither side and gives SIDE_ILLEGAL.
SideT SoccerTypes::getHalfOfPitch(VecPosition pos) {
  if (pos.getY() < 0) return SIDE_LEFT;
  if (pos.getY() > 0) return SIDE_RIGHT;
  return SIDE_ILLEGAL;
}

const char *SoccerTypes::getBallStatusStr(BallStatusT bs) {
  switch (bs) {
    case BS_IN_FIELD: return "in_field";
    case BS_GOAL_LEFT: return "goal_left";
    case BS_GOAL_RIGHT: return "goal_right";
    case BS_OUT_OF_FIELD: return "out_of_field";
    default: return "";
  }
}

BallStatusT SoccerTypes::getBallStatusFromStr(const char *str) {
  if (str != nullptr) {
    if (str[0] == 'g') {
      // The side letter of goal_l / goal_left; a text cut before it names no goal.
      char cSide = charAt(str, 5);
      if (cSide == 'l') return BS_GOAL_LEFT;
      // Any character at index 5 other than 'l' is taken as the right goal, so goal_r and
      // goal_right both give BS_GOAL_RIGHT.
      if (cSide != '\0') return BS_GOAL_RIGHT;
    } else if (str[0] == 'i') {
      // Only the first letter decides between in_field and out_of_field.
      return BS_IN_FIELD;
    } else if (str[0] == 'o') {
      return BS_OUT_OF_FIELD;
    }
  }
  // Every unmatched or null text ends here and is reported on standard output.
  std::cout << "(SoccerTypes::getBallStatusFromStr) illegal status " << (str ? str : "")
            << std::endl;
  return BS_ILLEGAL;
}

// Compass directions as angles in degrees, with north 0 and east positive: east 90, south 180,
// west -90.
AngDeg SoccerTypes::getAngleFromDirection(DirectionT dir) {
  switch (dir) {
    case DIR_NORTH: return 0.0;
    case DIR_NORTHWEST: return -45.0;
    case DIR_NORTHEAST: return 45.0;
    case DIR_EAST: return 90.0;
    case DIR_WEST: return -90.0;
    case DIR_SOUTHWEST: return -135.0;
    case DIR_SOUTHEAST: return 135.0;
    case DIR_SOUTH: return 180.0;
    default:
      // An unknown direction is logged and gives 0, the same value as north, so callers cannot
      // tell the two apart by the result.
      std::cerr << "(SoccerTypes::getAngleFromDirection) illegal dir " << static_cast<int>(dir)
                << std::endl;
      return 0.0;
  }
}

/*****************************************************************************/
/******************************** Feature ************************************/
/*****************************************************************************/

Feature::Feature()
    : m_timeSee(UnknownTime, 0),
      m_timeSense(UnknownTime, 0),
      m_timeHear(UnknownTime, 0),
      m_object(OBJECT_ILLEGAL),
      m_dInfo(UnknownDoubleValue),
      m_vec(0, 0) {}

// The members are first default-built, then each one is assigned through setFeature.
Feature::Feature(Time timeSee, Time timeSense, Time timeHear, ObjectT object, double dInfo,
                 VecPosition vec) {
  setFeature(timeSee, timeSense, timeHear, object, dInfo, vec);
}

// Overwrites all six fields at once; like the single-field setters below, it always returns true.
bool Feature::setFeature(Time timeSee, Time timeSense, Time timeHear, ObjectT object,
                         double dInfo, VecPosition vec) {
  m_timeSee = timeSee;
  m_timeSense = timeSense;
  m_timeHear = timeHear;
  m_object = object;
  m_dInfo = dInfo;
  m_vec = vec;
  return true;
}

// Each setter below replaces its one field and leaves the rest as they are.
bool Feature::setTimeSee(Time time) {
  m_timeSee = time;
  return true;
}

bool Feature::setTimeSense(Time time) {
  m_timeSense = time;
  return true;
}

bool Feature::setTimeHear(Time time) {
  m_timeHear = time;
  return true;
}

bool Feature::setObject(ObjectT object) {
  m_object = object;
  return true;
}

bool Feature::setInfo(double dInfo) {
  m_dInfo = dInfo;
  return true;
}

bool Feature::setVec(VecPosition vec) {
  m_vec = vec;
  return true;
}
