/*
 * Parses the text datagrams that players send. A bounded cursor walks exactly len bytes.
 * parseCommands loops over parenthesised commands and dispatches each by name to parseOne, which
 * fills the Command fields for that kind. parseInit handles the first datagram of a connection.
 * Numbers pass through parseServerNumber, which checks the grammar before strtod converts a
 * NUL-terminated copy.
 */
#include "Commands.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isTeamChar(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '_' || c == '+'; }
bool isSayChar(char c) {
  return isAlpha(c) || isDigit(c) || c == ' ' || std::strchr("().+-*/?<>_", c) != nullptr;
}

// A cursor over the datagram that never looks past its end.
class Reader {
 public:
  Reader(const char *data, std::size_t len) : m_p(data), m_end(data + len) {}
  bool atEnd() const { return m_p >= m_end; }
  char peek() const { return atEnd() ? '\0' : *m_p; }
  void skipSpace() { while (!atEnd() && isSpace(*m_p)) ++m_p; }
  bool eat(char c) {
    skipSpace();
    // peek returns '\0' at the end, so the atEnd test is what stops eat('\0') from matching past
    // the data.
    if (peek() != c || atEnd()) return false;
    ++m_p;
    return true;
  }
  // A word of letters, digits and '_' (command names, keywords).
  bool word(std::string *w) {
    skipSpace();
    const char *b = m_p;
    while (!atEnd() && (isAlpha(*m_p) || isDigit(*m_p) || *m_p == '_')) ++m_p;
    // An empty word fails. For example, "(" followed by a space and ")" gives no command name.
    if (m_p == b) return false;
    w->assign(b, static_cast<std::size_t>(m_p - b));
    return true;
  }
  // A blank-delimited token (numbers, team names): stops at space, '(' or ')'.
  bool token(const char **b, std::size_t *n) {
    skipSpace();
    *b = m_p;
    while (!atEnd() && !isSpace(*m_p) && *m_p != '(' && *m_p != ')') ++m_p;
    *n = static_cast<std::size_t>(m_p - *b);
    // A token that starts at a parenthesis or at the end is empty and is rejected. For example,
    // "(turn )" fails when reading its number.
    return *n > 0;
  }
  bool number(double *v) {
    const char *b;
    std::size_t n;
    // The whole token must match the number grammar, so "30." or "12abc" fails rather than
    // yielding a prefix.
    return token(&b, &n) && parseServerNumber(b, n, v);
  }
  bool integer(int *v) {
    double d;
    // Fractions and magnitudes above 1e9 are rejected so the cast cannot overflow int. "3", "3.0"
    // and "3e0" all give 3, while "3.5" fails.
    if (!number(&d) || d != std::rint(d) || std::fabs(d) > 1e9) return false;
    *v = static_cast<int>(d);
    return true;
  }
  const char *pos() const { return m_p; }
  const char *end() const { return m_end; }
  void setPos(const char *p) { m_p = p; }

 private:
  const char *m_p;
  const char *m_end;
};

bool parseSay(Reader &r, Command *cmd) {
  r.skipSpace();
  // Quoted form: every byte up to the closing quote must be a say character, as in (say "hi
  // there").
  if (r.peek() == '"') {
    const char *b = r.pos() + 1;
    const char *p = b;
    while (p < r.end() && *p != '"') {
      if (!isSayChar(*p)) return false;
      ++p;
    }
    // A missing closing quote fails the command.
    if (p >= r.end()) return false;
    cmd->text.assign(b, static_cast<std::size_t>(p - b));
    r.setPos(p + 1);
    // After the quote, only blanks and the command's ')' may follow.
    return r.eat(')');
  }
  // Unquoted: the text runs to the last ')' of the datagram, which closes the command.
  const char *b = r.pos();
  const char *last = nullptr;
  // Because ')' and '(' are say characters, "(say hi) (dash 50)" yields the text "hi) (dash 50",
  // and no dash is parsed.
  for (const char *p = b; p < r.end(); ++p)
    if (*p == ')') last = p;
  if (last == nullptr) return false;
  const char *e = last;
  while (e > b && isSpace(e[-1])) --e;
  // Trailing blanks before the closing ')' are trimmed. Text made only of blanks fails.
  if (e == b) return false;
  for (const char *p = b; p < e; ++p)
    if (!isSayChar(*p)) return false;
  cmd->text.assign(b, static_cast<std::size_t>(e - b));
  // The cursor moves past the last ')' of the datagram, so the parseCommands loop then finds only
  // blanks, NULs or the end.
  r.setPos(last + 1);
  return true;
}

bool parseEar(Reader &r, Command *cmd) {
  std::string onOff;
  if (!r.eat('(') || !r.word(&onOff)) return false;
  if (onOff != "on" && onOff != "off") return false;
  // After on/off comes an optional first token: either a mode word, or a team word followed by an
  // optional mode. "(ear (on our p))" gives word "our" and text "p". "(ear (on c))" leaves word
  // empty.
  cmd->bFlag = onOff == "on";
  const char *b;
  std::size_t n;
  if (r.token(&b, &n)) {
    std::string w(b, n);
    if (w == "partial" || w == "complete" || w == "p" || w == "c") {
      cmd->text = w;
    } else {
      cmd->word = w;
      if (r.token(&b, &n)) {
        std::string mode(b, n);
        if (mode != "partial" && mode != "complete" && mode != "p" && mode != "c") return false;
        cmd->text = mode;
      }
    }
  }
  // The first ')' closes the inner group, the second closes the command.
  return r.eat(')') && r.eat(')');
}

// Parses the body of one command after its opening parenthesis and name, up to and with ')'.
bool parseOne(Reader &r, const std::string &name, Command *cmd) {
  if (name == "dash") {
    cmd->kind = CMD_DASH;
    if (!r.number(&cmd->a)) return false;
    // The direction is optional. If it does not parse, the cursor goes back so that eat(')')
    // decides.
    const char *save = r.pos();
    if (r.number(&cmd->b)) cmd->bFlag = true; else r.setPos(save);
    return r.eat(')');
  }
  if (name == "tackle") {
    // A later protocol's foul flag; the grammar takes it from any client.
    cmd->kind = CMD_TACKLE;
    if (!r.number(&cmd->a)) return false;
    const char *save = r.pos();
    std::string onOff;
    // Any word other than on/off restores the cursor, which then makes eat(')') fail on that word.
    if (r.word(&onOff) && (onOff == "on" || onOff == "off")) cmd->bFlag = onOff == "on";
    else r.setPos(save);
    return r.eat(')');
  }
  if (name == "turn" || name == "turn_neck" || name == "catch") {
    cmd->kind = name == "turn" ? CMD_TURN : name == "turn_neck" ? CMD_TURN_NECK : CMD_CATCH;
    return r.number(&cmd->a) && r.eat(')');
  }
  if (name == "kick" || name == "move") {
    cmd->kind = name == "kick" ? CMD_KICK : CMD_MOVE;
    return r.number(&cmd->a) && r.number(&cmd->b) && r.eat(')');
  }
  if (name == "say") {
    cmd->kind = CMD_SAY;
    return parseSay(r, cmd);
  }
  if (name == "change_view") {
    cmd->kind = CMD_CHANGE_VIEW;
    if (!r.word(&cmd->word)) return false;
    if (cmd->word != "narrow" && cmd->word != "normal" && cmd->word != "wide") return false;
    std::string q;
    const char *save = r.pos();
    if (r.word(&q)) {
      if (q != "high" && q != "low") return false;
      // Only "low" sets bFlag. "high", or no quality word, leaves it false.
      cmd->bFlag = q == "low";
    } else {
      r.setPos(save);
    }
    return r.eat(')');
  }
  if (name == "pointto") {
    cmd->kind = CMD_POINTTO;
    const char *save = r.pos();
    std::string w;
    // "off" is tried first. Otherwise parsing restarts at the same spot and expects a distance and
    // a direction.
    if (r.word(&w) && w == "off") {
      cmd->bFlag = true;
      return r.eat(')');
    }
    r.setPos(save);
    return r.number(&cmd->a) && r.number(&cmd->b) && r.eat(')');
  }
  if (name == "attentionto") {
    cmd->kind = CMD_ATTENTIONTO;
    const char *b;
    std::size_t n;
    if (!r.token(&b, &n)) return false;
    // word keeps the raw team token. Unless it is "off", an integer unum must follow.
    cmd->word.assign(b, n);
    if (cmd->word == "off") {
      cmd->bFlag = true;
      return r.eat(')');
    }
    return r.integer(&cmd->n) && r.eat(')');
  }
  if (name == "ear") {
    cmd->kind = CMD_EAR;
    return parseEar(r, cmd);
  }
  if (name == "sense_body" || name == "score" || name == "done" || name == "bye") {
    cmd->kind = name == "sense_body" ? CMD_SENSE_BODY : name == "score" ? CMD_SCORE
                : name == "done" ? CMD_DONE : CMD_BYE;
    return r.eat(')');
  }
  if (name == "clang") {
    cmd->kind = CMD_CLANG;
    std::string ver;
    // The expected form is "(clang (ver N M))", with both versions integral.
    return r.eat('(') && r.word(&ver) && ver == "ver" && r.integer(&cmd->n) && r.integer(&cmd->m) &&
           r.eat(')') && r.eat(')');
  }
  if (name == "compression") {
    cmd->kind = CMD_COMPRESSION;
    return r.integer(&cmd->n) && r.eat(')');
  }
  // An unknown command name fails the datagram at this point.
  return false;
}

}  // namespace

bool parseServerNumber(const char *s, std::size_t len, double *value) {
  std::size_t i = 0;
  if (i < len && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t intDigits = 0;
  while (i < len && isDigit(s[i])) { ++i; ++intDigits; }
  std::size_t fracDigits = 0;
  if (i < len && s[i] == '.') {
    ++i;
    while (i < len && isDigit(s[i])) { ++i; ++fracDigits; }
    if (fracDigits == 0) return false;  // "30." is not a number here
  }
  // A sign alone or a lone "." fails. ".5", "5" and "-5e2" pass.
  if (intDigits + fracDigits == 0) return false;
  if (i < len && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < len && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < len && isDigit(s[i])) { ++i; ++expDigits; }
    if (expDigits == 0) return false;
  }
  // The token must be consumed to its last byte. The length cap of 63 leaves room for the NUL in
  // buf.
  if (i != len || len > 63) return false;
  char buf[64];
  std::memcpy(buf, s, len);
  buf[len] = '\0';
  double v = std::strtod(buf, nullptr);
  // strtod returns infinity on overflow, so a token like "1e400" is rejected.
  if (!std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool parseCommands(const char *data, std::size_t len, std::vector<Command> *out) {
  Reader r(data, len);
  for (;;) {
    r.skipSpace();
    // Trailing NULs are the usual terminator, not a fault.
    while (!r.atEnd() && r.peek() == '\0') {
      // NUL bytes are skipped between any two commands, not only at the end.
      r.setPos(r.pos() + 1);
      r.skipSpace();
    }
    if (r.atEnd()) return true;
    // Anything other than '(' where a command should start fails the rest of the datagram.
    if (!r.eat('(')) return false;
    std::string name;
    if (!r.word(&name)) return false;
    Command cmd;
    if (!parseOne(r, name, &cmd)) return false;
    // Each command is pushed as soon as it parses, so a later failure still leaves these in *out.
    out->push_back(cmd);
  }
}

bool parseInit(const char *data, std::size_t len, InitRequest *req, std::string *error) {
  // One trailing newline and the terminating NUL are tolerated.
  while (len > 0 && (data[len - 1] == '\0' || data[len - 1] == '\n')) --len;
  // The loop above strips every trailing NUL and newline, so "(init A)\n" followed by several NULs
  // still parses.
  Reader r(data, len);
  std::string name;
  if (!r.eat('(') || !r.word(&name) || (name != "init" && name != "reconnect")) {
    *error = "unknown_command";
    return false;
  }
  req->bReconnect = name == "reconnect";
  r.skipSpace();
  const char *b = r.pos();
  const char *p = b;
  while (p < r.end() && isTeamChar(*p)) ++p;
  // An empty team name, as in "(init (version 15))", gets illegal_teamname.
  if (p == b) {
    *error = "illegal_teamname";
    return false;
  }
  std::size_t n = static_cast<std::size_t>(p - b);
  // The name must end at a blank, a parenthesis or the end. In "(init A!b)" the scan stops at '!'
  // and fails.
  bool endOk = p >= r.end() || isSpace(*p) || *p == '(' || *p == ')';
  // A name longer than 15 characters fails. reconnect reports a different error word than init for
  // both faults.
  if (n > 15 || !endOk) {
    *error = req->bReconnect ? "illegal_command_form" : "illegal_teamname_or_too_long_teamname";
    return false;
  }
  req->team.assign(b, n);
  r.setPos(p);
  if (req->bReconnect) {
    // Reconnect takes a team, an integer unum and ')', with no options.
    if (!r.integer(&req->unum) || !r.eat(')')) {
      *error = "illegal_command_form";
      return false;
    }
    return true;
  }
  for (;;) {
    // The options loop ends at ')'. Options may repeat, and a later version overwrites an earlier
    // one.
    if (r.eat(')')) break;
    std::string opt;
    if (!r.eat('(') || !r.word(&opt)) {
      *error = "illegal_command_form";
      return false;
    }
    if (opt == "version") {
      if (!r.number(&req->version) || !r.eat(')')) {
        *error = "illegal_command_form";
        return false;
      }
    } else if (opt == "goalie") {
      if (!r.eat(')')) {
        *error = "illegal_command_form";
        return false;
      }
      req->bGoalie = true;
    } else {
      *error = "illegal_command_form";
      return false;
    }
  }
  return true;
}
