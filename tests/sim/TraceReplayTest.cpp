// Every recorded real-server trace replayed on the simulator: the same clients, the same
// placements through the control port and the same commands, noise off. Each cycle's full state,
// body sense, referee messages, replies and see messages must equal the recorded ones to the
// printed precision. A failure names the trace, the step and the first value that differs.
#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "Format.h"
#include "SimHarness.h"

namespace {

// ---- a small JSON reader, enough for the trace files -------------------------------------------

struct Json {
  enum Kind { NUL, BOOL, NUM, STR, ARR, OBJ } kind = NUL;
  bool b = false;
  double num = 0.0;
  std::string str;
  std::vector<Json> arr;
  std::vector<std::pair<std::string, Json>> obj;

  const Json &operator[](const std::string &key) const {
    static const Json none;
    for (const auto &kv : obj)
      if (kv.first == key) return kv.second;
    return none;
  }
  const Json &operator[](std::size_t i) const { return arr.at(i); }
  std::size_t size() const { return kind == ARR ? arr.size() : obj.size(); }
};

class JsonReader {
 public:
  explicit JsonReader(const std::string &text) : m_s(text) {}
  bool read(Json *out) {
    if (!value(out)) return false;
    skip();
    return m_i == m_s.size();
  }

 private:
  void skip() {
    while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i]))) ++m_i;
  }
  // The next character, NUL at the end: a cut file fails instead of reading past the text.
  char peek() const { return m_i < m_s.size() ? m_s[m_i] : '\0'; }
  bool literal(const char *word) {
    std::size_t n = std::strlen(word);
    if (m_s.compare(m_i, n, word) != 0) return false;
    m_i += n;
    return true;
  }
  bool string(std::string *out) {
    if (peek() != '"') return false;
    ++m_i;
    while (m_i < m_s.size() && peek() != '"') {
      char c = m_s[m_i++];
      if (c == '\\') {
        if (m_i >= m_s.size()) return false;
        char e = m_s[m_i++];
        if (e == 'n') c = '\n';
        else if (e == 't') c = '\t';
        else if (e == 'u') {
          if (m_i + 4 > m_s.size()) return false;
          c = static_cast<char>(std::strtol(m_s.substr(m_i, 4).c_str(), nullptr, 16));
          m_i += 4;
        } else {
          c = e;
        }
      }
      *out += c;
    }
    if (m_i >= m_s.size()) return false;
    ++m_i;
    return true;
  }
  bool value(Json *v) {
    skip();
    if (m_i >= m_s.size()) return false;
    char c = peek();
    if (c == '{') {
      v->kind = Json::OBJ;
      ++m_i;
      skip();
      if (peek() == '}') return ++m_i, true;
      for (;;) {
        skip();
        std::string key;
        if (!string(&key)) return false;
        skip();
        if (peek() != ':') return false;
        ++m_i;
        v->obj.emplace_back(key, Json());
        if (!value(&v->obj.back().second)) return false;
        skip();
        if (peek() == ',') { ++m_i; continue; }
        if (peek() == '}') return ++m_i, true;
        return false;
      }
    }
    if (c == '[') {
      v->kind = Json::ARR;
      ++m_i;
      skip();
      if (peek() == ']') return ++m_i, true;
      for (;;) {
        v->arr.emplace_back();
        if (!value(&v->arr.back())) return false;
        skip();
        if (peek() == ',') { ++m_i; continue; }
        if (peek() == ']') return ++m_i, true;
        return false;
      }
    }
    if (c == '"') {
      v->kind = Json::STR;
      return string(&v->str);
    }
    if (literal("true")) { v->kind = Json::BOOL; v->b = true; return true; }
    if (literal("false")) { v->kind = Json::BOOL; return true; }
    if (literal("null")) return true;
    char *end = nullptr;
    v->num = std::strtod(m_s.c_str() + m_i, &end);
    if (end == m_s.c_str() + m_i) return false;
    v->kind = Json::NUM;
    m_i = static_cast<std::size_t>(end - m_s.c_str());
    return true;
  }

  const std::string &m_s;
  std::size_t m_i = 0;
};

// ---- comparing messages to the printed precision ----------------------------------------------

// Tokens of a message: words and numbers, with the parentheses as tokens of their own.
std::vector<std::string> tokens(const std::string &msg) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : msg) {
    if (c == '(' || c == ')' || c == ' ') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
      if (c != ' ') out.push_back(std::string(1, c));
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool asNumber(const std::string &t, double *v) {
  char *end = nullptr;
  *v = std::strtod(t.c_str(), &end);
  return !t.empty() && end == t.c_str() + t.size();
}

// Printed numbers must be the same; only rounding residue far below any printed precision (a
// zero printed as 1.5e-16 or -0) may tell the two apart.
bool samePrinted(double a, double b) { return std::fabs(a - b) < 1e-9; }

// Where in the message a token sits, for the failure text: the enclosing item's first words.
std::string context(const std::vector<std::string> &t, std::size_t at) {
  int depth = 0;
  std::size_t i = at;
  while (i > 0) {
    --i;
    if (t[i] == ")") ++depth;
    else if (t[i] == "(" && depth-- == 0) break;
  }
  std::string out;
  for (std::size_t k = i; k < t.size() && k < i + 8 && k < at; ++k) out += t[k] + (t[k] == "(" ? "" : " ");
  return out + "... value " + std::to_string(at - i);
}

// "" when the two messages agree, else what differs first.
std::string diffMessages(const std::string &expected, const std::string &got) {
  std::vector<std::string> e = tokens(expected), g = tokens(got);
  for (std::size_t i = 0; i < e.size() && i < g.size(); ++i) {
    double a, b;
    bool same = e[i] == g[i] || (asNumber(e[i], &a) && asNumber(g[i], &b) && samePrinted(a, b));
    if (!same) return "at " + context(e, i) + ": expected " + e[i] + ", got " + g[i];
  }
  if (e.size() != g.size()) return "lengths differ";
  return "";
}

// ---- see messages --------------------------------------------------------------------------------

struct SeenObject {
  std::vector<std::string> name;  // e.g. {"f","c"}, {"p","\"A\"","1"}
  std::vector<double> values;
};

std::vector<SeenObject> seenObjects(const std::string &see) {
  std::vector<SeenObject> out;
  std::vector<std::string> t = tokens(see);
  // (see T ( (NAME...) v v ...) ...)
  std::size_t i = 3;
  while (i + 1 < t.size() && t[i] == "(" && t[i + 1] == "(") {
    SeenObject o;
    i += 2;
    while (i < t.size() && t[i] != ")") o.name.push_back(t[i++]);
    ++i;
    double v;
    while (i < t.size() && t[i] != ")") {
      if (asNumber(t[i], &v)) o.values.push_back(v);
      else o.name.push_back(t[i]);  // the tackle mark
      ++i;
    }
    ++i;
    out.push_back(o);
  }
  return out;
}

std::string joined(const std::vector<std::string> &w) {
  std::string s;
  for (const std::string &x : w) s += (s.empty() ? "" : " ") + x;
  return s;
}

// "" when two see messages agree, else the first difference. Only what the real server draws at
// random may differ: a player's number, lost beyond 20 m, and its team, lost beyond 40 m
// (quantised distances), and the change values of a flag or the ball between 20 and 40 m.
std::string diffSees(const std::string &expected, const std::string &got) {
  std::vector<SeenObject> e = seenObjects(expected), g = seenObjects(got);
  if (e.size() != g.size()) return "object counts differ (" + std::to_string(e.size()) + " vs " + std::to_string(g.size()) + ")";
  for (std::size_t k = 0; k < e.size(); ++k) {
    const SeenObject &a = e[k], &b = g[k];
    if (a.name.empty() || b.name.empty()) return "object " + std::to_string(k) + " has no name";
    const bool player = a.name[0] == "p" || a.name[0] == "P";
    const bool low = a.values.size() == 1;
    const double dist = low ? 0.0 : a.values[0];
    std::string where = "object " + std::to_string(k) + " (" + joined(a.name) + ")";
    bool nameOk = a.name == b.name;
    if (!nameOk && player && b.name[0] == "p") {
      // The shorter name must be a prefix of the longer one, and the loss must be possible there.
      const auto &lo = a.name.size() < b.name.size() ? a.name : b.name;
      const auto &hi = a.name.size() < b.name.size() ? b.name : a.name;
      bool prefix = std::equal(lo.begin(), lo.end(), hi.begin());
      double lost = lo.size() == 1 ? 40.0 : 20.0;
      nameOk = prefix && (low || dist > lost);
    }
    if (!nameOk) return where + ": name " + joined(b.name);
    std::size_t common = std::min(a.values.size(), b.values.size());
    bool randomChanges = !player && !low && dist > 20.0 && dist < 40.0;
    if (a.values.size() != b.values.size() && !(player && a.name != b.name) && !randomChanges)
      return where + ": " + std::to_string(b.values.size()) + " values instead of " + std::to_string(a.values.size());
    for (std::size_t v = 0; v < common; ++v)
      if (!samePrinted(a.values[v], b.values[v]))
        return where + " value " + std::to_string(v) + ": expected " + fmt::num(a.values[v]) + ", got " +
               fmt::num(b.values[v]);
  }
  return "";
}

// ---- the replay ----------------------------------------------------------------------------------

int timeOfMsg(const std::string &m) { return std::atoi(m.c_str() + m.find(' ') + 1); }
bool starts(const std::string &m, const char *p) { return m.compare(0, std::strlen(p), p) == 0; }

// One client's messages between two (think)s, split as the recording splits them.
struct Group {
  std::string senseBody, fullstate;
  std::vector<std::string> sees, hears, others;
};

Group split(const std::vector<std::string> &msgs) {
  Group g;
  for (const std::string &m : msgs) {
    if (starts(m, "(sense_body")) {
      g.senseBody = m;
    } else if (starts(m, "(fullstate")) {
      g.fullstate = m;
    } else if (starts(m, "(see ")) {
      g.sees.push_back(m);
    } else if (starts(m, "(hear ")) {
      g.hears.push_back(m);
    } else {
      g.others.push_back(m);
    }
  }
  return g;
}

std::string placementLine(const Json &place, const std::vector<std::pair<char, int>> &ids) {
  std::ostringstream o;
  o.precision(17);
  const Json &ball = place["ball"];
  if (ball.kind == Json::ARR) {
    o << "now ball " << ball[0].num << ' ' << ball[1].num << ' ' << ball[2].num << ' ' << ball[3].num;
    return o.str();
  }
  const auto &id = ids.at(static_cast<std::size_t>(place["player"].num));
  o << "now player " << id.first << ' ' << id.second << ' ' << place["pos"][0].num << ' ' << place["pos"][1].num
    << ' ' << place["vel"][0].num << ' ' << place["vel"][1].num << ' ' << place["body"].num;
  return o.str();
}

// The cycles in which a player's see messages fall, and whether after that cycle's (think),
// when its see counter stands at `ticks` at the (think) of cycle t0 (where placements and the
// first commands arrive) and its view mode follows the change_view commands of the steps. The
// simulator's visual ticks come every send_step / 4 = 37.5 ms on its 10 ms loop, the steps every
// 100 ms and the (think) 60 ms into each cycle, as on the real server; `shift` steps passed
// before the clock started, which moves the cycles against the 300 ms pattern of the ticks.
std::vector<std::pair<int, bool>> predictSees(int shift, int ticks, int t0, const Json &steps, std::size_t client,
                                              std::size_t groups) {
  std::vector<std::pair<int, bool>> out;
  int interval = 4;  // normal width, high quality
  const long long first = 100LL * (t0 + shift) + 60;
  const long long end = first + 100LL * static_cast<long long>(groups);
  std::size_t nextStep = 0;
  for (long long j = 1;; ++j) {
    const long long at = (j * 150 + 39) / 40 * 10;
    if (at <= first) continue;
    if (at > end) break;
    // View changes of the steps whose (think) came before this tick.
    while (nextStep < steps.size() && first + 100LL * static_cast<long long>(nextStep) < at) {
      const Json &cmds = steps[nextStep]["commands"];
      if (client < cmds.size()) {
        const std::string &c = cmds[client].str;
        std::size_t v = c.find("(change_view ");
        if (v != std::string::npos) {
          std::string rest = c.substr(v + 13);
          int base = rest.compare(0, 6, "narrow") == 0 ? 2 : (rest.compare(0, 4, "wide") == 0 ? 8 : 4);
          interval = rest.find("low") < rest.find(')') ? base / 2 : base;
        }
      }
      ++nextStep;
    }
    if (++ticks < interval) continue;
    ticks = 0;
    out.emplace_back(static_cast<int>(at / 100) - shift, at % 100 > 60);
  }
  return out;
}

// The same for the recording: the sees of a client in official[1..groups].
std::vector<std::pair<int, bool>> recordedSees(const Json &official, std::size_t client, std::size_t groups) {
  std::vector<std::pair<int, bool>> out;
  for (std::size_t k = 1; k <= groups && k < official.size(); ++k) {
    int f = timeOfMsg(official[k]["fullstate"].str);
    for (const Json &s : official[k]["see"].arr)
      if (static_cast<std::size_t>(s[0].num) == client) {
        int t = timeOfMsg(s[1].str);
        out.emplace_back(t, t < f);
      }
  }
  return out;
}

// "" when the trace replays exactly, else the step and the first thing that differs.
std::string replay(const std::string &path) {
  std::string failure;
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  Json trace;
  if (!JsonReader(ss.str()).read(&trace)) {
    failure = "cannot read the trace";
    return failure;
  }
  const Json &players = trace["players"], &steps = trace["steps"], &official = trace["official"];

  const int startTime = timeOfMsg(official[0]["fullstate"].str);

  // The real server's see phases: each player's came from its connection time, and the steps
  // before the clock started set the cycles against the pattern of visual ticks. Find the
  // pattern's shift and each player's phase that give the recorded see cycles.
  const std::size_t window = 5;
  int shift = 0;
  std::vector<int> phase(players.size(), 0);
  for (; shift < 3; ++shift) {
    bool all = true;
    for (std::size_t c = 0; c < players.size() && all; ++c) {
      std::vector<std::pair<int, bool>> want = recordedSees(official, c, window);
      int ticks = 0;
      while (ticks < 8 && predictSees(shift, ticks, startTime, steps, c, window) != want) ++ticks;
      phase[c] = ticks;
      all = ticks < 8;
    }
    if (all) break;
  }
  if (shift == 3) {
    failure = "no see phase gives the recorded see cycles";
    return failure;
  }

  SimHarness sim({"--synch", "--no-noise", "--param", "fullstate_l=1", "--param", "fullstate_r=1"});
  if (!sim.ok()) {
    failure = "no simulator";
    return failure;
  }
  std::vector<std::unique_ptr<TestClient>> clients;
  std::vector<std::pair<char, int>> ids;
  int count[2] = {0, 0};
  for (std::size_t i = 0; i < players.size(); ++i) {
    const Json &p = players[i];
    bool right = p["team"].str != players[0]["team"].str;
    clients.emplace_back(new TestClient);
    std::string init = "(init " + p["team"].str + " (version 11)" + (p["goalie"].b ? " (goalie)" : "") + ")";
    std::string reply = clients.back()->init(sim.port(), init);
    ids.emplace_back(right ? 'r' : 'l', ++count[right]);
    std::string want = std::string("(init ") + ids.back().first + " " + std::to_string(ids.back().second) +
                       " before_kick_off)";
    if (reply != want) {
      failure = "init: " + reply;
      return failure;
    }
  }
  TestClient control;
  auto send = [&](const std::string &lines) {
    control.sendTo(sim.controlPort(), lines);
    return control.recv(3000);
  };
  auto cycle = [&](const std::vector<std::string> &commands) {
    for (std::size_t i = 0; i < clients.size(); ++i)
      clients[i]->send((i < commands.size() ? commands[i] : "") + "(done)");
    std::vector<Group> groups;
    for (auto &c : clients) groups.push_back(split(c->untilThink()));
    return groups;
  };

  // Like the recording: steps before the kick-off, then play_on without one (so every player
  // keeps the default type), up to the recording's first cycle.
  std::vector<Group> groups;
  for (int i = 0; i < shift; ++i) cycle({});
  if (send("now play_mode play_on\n") != "(ok)") {
    failure = "play_on refused";
    return failure;
  }
  for (int guard = 0; guard < 10; ++guard) {
    groups = cycle({});
    if (!groups[0].fullstate.empty() && timeOfMsg(groups[0].fullstate) >= startTime) break;
  }
  for (std::size_t k = 0; k < official.size(); ++k) {
    const Json &rec = official[k];
    const std::string step = "step " + std::to_string(k) + ": ";
    std::string d = diffMessages(rec["fullstate"].str, groups[0].fullstate);
    if (!d.empty()) {
      failure = step + "fullstate " + d + "\n  expected " + rec["fullstate"].str + "\n  got      " + groups[0].fullstate;
      return failure;
    }
    d = diffMessages(rec["sense_body"].str, groups[0].senseBody);
    if (!d.empty()) {
      failure = step + "sense_body " + d + "\n  expected " + rec["sense_body"].str + "\n  got      " + groups[0].senseBody;
      return failure;
    }
    // Referee messages and replies exactly, client by client, in order.
    for (const char *kind : {"hear", "other"}) {
      for (std::size_t c = 0; c < clients.size(); ++c) {
        std::vector<std::string> want;
        for (const Json &h : rec[kind].arr)
          if (static_cast<std::size_t>(h[0].num) == c) want.push_back(h[1].str);
        const std::vector<std::string> &have = std::string(kind) == "hear" ? groups[c].hears : groups[c].others;
        if (want != have) {
          std::string w, h;
          for (const std::string &s : want) w += " " + s;
          for (const std::string &s : have) h += " " + s;
          failure = step + kind + " of client " + std::to_string(c) + ": expected" + w + "; got" + h;
          return failure;
        }
      }
    }
    // See messages from the first step on, once the see phases are those of the recording.
    for (std::size_t c = 0; k > 0 && c < clients.size(); ++c) {
      std::vector<std::string> want;
      for (const Json &s : rec["see"].arr)
        if (static_cast<std::size_t>(s[0].num) == c) want.push_back(s[1].str);
      const std::vector<std::string> &have = groups[c].sees;
      if (want.size() != have.size()) {
        failure = step + "client " + std::to_string(c) + " got " + std::to_string(have.size()) +
                      " see messages instead of " + std::to_string(want.size());
        return failure;
      }
      for (std::size_t i = 0; i < want.size(); ++i) {
        d = timeOfMsg(want[i]) == timeOfMsg(have[i]) ? diffSees(want[i], have[i]) : "another cycle";
        if (!d.empty()) {
          failure = step + "see of client " + std::to_string(c) + " " + d + "\n  expected " + want[i] +
                        "\n  got      " + have[i];
          return failure;
        }
      }
    }
    if (k >= steps.size()) break;
    const Json &st = steps[k];
    std::string lines;
    for (const Json &p : st["place"].arr) lines += placementLine(p, ids) + "\n";
    if (k == 0)
      for (std::size_t c = 0; c < clients.size(); ++c)
        lines += "now see_phase " + std::string(1, ids[c].first) + " " + std::to_string(ids[c].second) + " " +
                 std::to_string(phase[c]) + "\n";
    std::string reply = send(lines);
    if (reply != "(ok)") {
      failure = step + "placement refused: " + reply;
      return failure;
    }
    std::vector<std::string> commands;
    for (const Json &c : st["commands"].arr) commands.push_back(c.str);
    groups = cycle(commands);
  }
  return failure;
}

std::vector<std::string> traceFiles() {
  std::vector<std::string> out;
  const std::string dir = std::string(TARVILO_FIXTURES_DIR) + "/server-v11/traces";
  if (DIR *d = ::opendir(dir.c_str())) {
    while (dirent *e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 5 && n.compare(n.size() - 5, 5, ".json") == 0) out.push_back(dir + "/" + n);
    }
    ::closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(TraceReplayTest, EveryRecordedTraceReplaysExactly) {
  std::vector<std::string> files = traceFiles();
  ASSERT_GE(files.size(), 40u) << "the recorded traces are missing";
  for (const std::string &f : files) {
    std::string name = f.substr(f.rfind('/') + 1);
    EXPECT_EQ(replay(f), "") << name;
  }
}
