// The simulator's messages against the real server's recorded ones: the same reader parses
// both, and each message must have a form the recordings have (same elements, same order,
// same number formats).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "SimHarness.h"

namespace {

struct Node {
  bool bList = false;
  std::string atom;
  std::vector<Node> kids;
};

// Reads one S-expression; false on anything unbalanced or trailing.
bool readSexp(const std::string &text, Node *out) {
  std::size_t i = 0;
  std::function<bool(Node *)> read = [&](Node *n) -> bool {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return false;
    if (text[i] == '(') {
      ++i;
      n->bList = true;
      for (;;) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) return false;
        if (text[i] == ')') {
          ++i;
          return true;
        }
        n->kids.emplace_back();
        if (!read(&n->kids.back())) return false;
      }
    }
    std::size_t b = i;
    if (text[i] == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') ++i;
      if (i >= text.size()) return false;
      ++i;
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '(' && text[i] != ')') ++i;
    }
    n->atom = text.substr(b, i - b);
    return true;
  };
  return read(out) && i == text.size();
}

bool isNumber(const std::string &a) {
  if (a.empty()) return false;
  char *end = nullptr;
  std::strtod(a.c_str(), &end);
  return *end == '\0' && (std::isdigit(static_cast<unsigned char>(a[0])) || a[0] == '-');
}

// A number as "%g" prints it: reprinting the value gives the same text.
bool gFormat(const std::string &a) {
  if (a.find_first_not_of("-0123456789") == std::string::npos) return true;  // an int field
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", std::strtod(a.c_str(), nullptr));
  return a == buf;
}

// The form of a node: numbers become N, quoted text S, words stay.
std::string shape(const Node &n, std::vector<std::string> *badNumbers) {
  if (!n.bList) {
    if (isNumber(n.atom)) {
      if (!gFormat(n.atom)) badNumbers->push_back(n.atom);
      return "N";
    }
    if (!n.atom.empty() && n.atom[0] == '"') return "S";
    return n.atom;
  }
  std::string s = "(";
  for (std::size_t k = 0; k < n.kids.size(); ++k) s += (k ? " " : "") + shape(n.kids[k], badNumbers);
  return s + ")";
}

// Message kinds whose words vary by situation; the form keeps the kind only.
std::string normalise(std::string s) {
  const char *varying[] = {"before_kick_off", "play_on", "kick_off_l", "kick_in_l", "free_kick_r", "narrow",
                           "normal", "wide", "high", "low", "none", "goalie_catch_ball_l"};
  for (const char *w : varying) {
    std::string from = std::string(" ") + w, to = " W";
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + 1)) {
      std::size_t e = p + from.size();
      if (e < s.size() && (s[e] == ' ' || s[e] == ')')) s.replace(p, from.size(), to);
    }
  }
  // "(target l 7)" and "(target none)" are both forms of the focus.
  for (std::size_t p = s.find("(focus (target W)"); p != std::string::npos; p = s.find("(focus (target W)", p + 1))
    s.replace(p, 17, "(focus (target l N)");
  return s;
}

// Object signatures of a see: the name's form and the number of values.
std::vector<std::string> seeObjects(const Node &see, std::vector<std::string> *bad) {
  std::vector<std::string> out;
  for (std::size_t k = 2; k < see.kids.size(); ++k) {
    const Node &o = see.kids[k];
    std::string name = shape(o.kids[0], bad);
    if (name.compare(0, 3, "(f ") == 0) name = "(f ..)";
    std::string values;
    for (std::size_t v = 1; v < o.kids.size(); ++v) values += " " + shape(o.kids[v], bad);
    out.push_back(name + values);
  }
  return out;
}

// A fullstate: its head (up to and with the ball) and one form per player.
std::string fullstateHead(const Node &n, std::vector<std::string> *bad) {
  Node head = n;
  head.kids.resize(std::min<std::size_t>(n.kids.size(), 8));
  return normalise(shape(head, bad));
}
std::vector<std::string> fullstatePlayers(const Node &n, std::vector<std::string> *bad) {
  std::vector<std::string> out;
  for (std::size_t k = 8; k < n.kids.size(); ++k) out.push_back(shape(n.kids[k], bad));
  return out;
}

std::string kindOf(const std::string &msg) {
  std::size_t e = msg.find_first_of(" )", 1);
  return msg.substr(1, e - 1);
}

}  // namespace

TEST(FormTest, SimulatorMessagesHaveTheRecordedForms) {
  // The recorded forms, by message kind.
  std::map<std::string, std::set<std::string>> forms;
  std::set<std::string> seeForms, fullstateHeads, fullstatePlayerForms;
  const char *files[] = {"init.txt", "server_param.txt", "player_param.txt", "player_type.txt", "sense_body.txt",
                         "see.txt", "hear.txt", "error.txt", "think.txt", "fullstate.txt"};
  for (const char *f : files) {
    std::ifstream in(std::string(TARVILO_FIXTURES_DIR) + "/server-v11/" + f);
    ASSERT_TRUE(in) << f;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      Node n;
      ASSERT_TRUE(readSexp(line, &n)) << f << ": " << line.substr(0, 60);
      std::vector<std::string> bad;
      if (kindOf(line) == "see") {
        for (const std::string &o : seeObjects(n, &bad)) seeForms.insert(o);
      } else if (kindOf(line) == "fullstate") {
        fullstateHeads.insert(fullstateHead(n, &bad));
        for (const std::string &o : fullstatePlayers(n, &bad)) fullstatePlayerForms.insert(o);
      } else {
        forms[kindOf(line)].insert(normalise(shape(n, &bad)));
      }
      EXPECT_TRUE(bad.empty()) << f << ": " << bad[0];
    }
  }
  // Forms that the protocol gives but the recordings happen not to hold.
  for (const char *extra : {"(B) N N", "(b) N", "(B) N", "(F) N", "(G) N", "(P) N", "(l l) N N", "(l t) N N",
                            "(l b) N N", "(l l) N", "(l t) N", "(l b) N", "(g l) N N N N", "(g r) N N N N",
                            "(g l) N", "(p S N) N N N N N N N", "(p S N) N N N N N N t", "(p S N) N N N N N N N t",
                            "(p S) N N t", "(p S) N N N t", "(p S N goalie) N", "(p S N goalie) N N N N N N t"})
    seeForms.insert(extra);
  // Either side, goalie or not, pointing (ADIST ADIR) or not.
  for (const char *side : {"l", "r"})
    for (const char *kind : {"N", "g"})
      for (const char *values : {"N N N N N N", "N N N N N N N N"})
        fullstatePlayerForms.insert(std::string("((p ") + side + " N " + kind + ") " + values + " (stamina N N N))");

  // A lively session: a goalie, far and near players, pointing, tackling, speech, every view.
  std::string scenario =
      "0 player l 1 -40 0 0 0 0\n0 player l 2 -30 5 0 0 180\n0 player l 3 20 -20 0 0 -170\n"
      "0 player r 1 -36 1 0 0 180\n0 player r 2 -25 4 0.3 0.1 90\n0 ball -38 0 0.5 0.2\n";
  SimHarness sim({"--synch", "--play-on", "--param", "fullstate_l=1"}, scenario);
  ASSERT_TRUE(sim.ok());
  TestClient l1, l2, l3, r1, r2;
  std::vector<std::string> msgs;
  ASSERT_FALSE(l1.init(sim.port(), "(init TeamA (version 11) (goalie))", &msgs).empty());
  ASSERT_FALSE(l2.init(sim.port(), "(init TeamA (version 11))", &msgs).empty());
  ASSERT_FALSE(l3.init(sim.port(), "(init TeamA (version 11))", &msgs).empty());
  ASSERT_FALSE(r1.init(sim.port(), "(init TeamB (version 11) (goalie))", &msgs).empty());
  ASSERT_FALSE(r2.init(sim.port(), "(init TeamB (version 11))", &msgs).empty());
  std::vector<TestClient *> all = {&l1, &l2, &l3, &r1, &r2};
  const char *scripts[][5] = {
      {"(turn_neck 30)", "(pointto 20 10)(say \"hello\")", "(change_view wide low)", "(attentionto opp 2)", "(tackle 100)"},
      {"(dash 50)", "(change_view narrow high)", "(say \"ab12\")", "(say \"rival\")", "(turn 40)"},
      {"(kick 40 30)", "(turn 90)", "(change_view normal low)", "(dash 100)", "(turn_neck -60)"},
      {"", "(turn 10)", "(change_view wide high)", "(attentionto off)", "(pointto 5 -20)"},
  };
  l2.send("(foo)");  // on its own: a fault would stop the (done) after it
  for (int round = 0; round < 24; ++round) {
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->send(std::string(scripts[round % 4][i]) + "(done)");
    for (TestClient *c : all)
      for (const std::string &m : c->untilThink()) msgs.push_back(m);
  }

  for (TestClient *c : all) c->send("(done)");
  msgs.push_back(l1.waitFor("(think)"));

  std::map<std::string, int> checked;
  for (const std::string &m : msgs) {
    Node n;
    ASSERT_TRUE(readSexp(m, &n)) << m.substr(0, 80);
    std::vector<std::string> bad;
    std::string kind = kindOf(m);
    if (kind == "see") {
      for (const std::string &o : seeObjects(n, &bad))
        EXPECT_TRUE(seeForms.count(o)) << "see object of an unknown form: " << o << " in " << m;
    } else if (kind == "fullstate") {
      EXPECT_TRUE(fullstateHeads.count(fullstateHead(n, &bad))) << "unknown fullstate head: " << m.substr(0, 200);
      for (const std::string &o : fullstatePlayers(n, &bad))
        EXPECT_TRUE(fullstatePlayerForms.count(o)) << "fullstate player of an unknown form: " << o;
    } else if (forms.count(kind)) {
      EXPECT_TRUE(forms[kind].count(normalise(shape(n, &bad)))) << "unknown form: " << m.substr(0, 200);
    } else {
      continue;
    }
    EXPECT_TRUE(bad.empty()) << "number not in %g form: " << (bad.empty() ? "" : bad[0]) << " in " << m.substr(0, 120);
    ++checked[kind];
  }
  for (const char *kind : {"init", "server_param", "player_param", "player_type", "sense_body", "see", "hear", "error", "think",
                           "fullstate"})
    EXPECT_GT(checked[kind], 0) << "the session produced no " << kind;
}

// The opening of the recorded match, replayed: two players a side at their start poses. The
// left goalie's see must equal the recorded one, object for object, except where a random draw
// (distance between 20 and 40 m) may have dropped values.
TEST(FormTest, ReplaysARecordedSee) {
  std::ifstream in(std::string(TARVILO_FIXTURES_DIR) + "/server-v11/see.txt");
  std::string recorded;
  for (int i = 0; i < 4; ++i) std::getline(in, recorded);
  SimHarness sim({"--synch", "--no-noise"});
  ASSERT_TRUE(sim.ok());
  TestClient l1, l2, r1, r2;
  ASSERT_EQ(l1.init(sim.port(), "(init Tarvilo (version 11) (goalie))"), "(init l 1 before_kick_off)");
  ASSERT_EQ(l2.init(sim.port(), "(init Tarvilo (version 11))"), "(init l 2 before_kick_off)");
  ASSERT_EQ(r1.init(sim.port(), "(init Rival (version 11) (goalie))"), "(init r 1 before_kick_off)");
  ASSERT_EQ(r2.init(sim.port(), "(init Rival (version 11))"), "(init r 2 before_kick_off)");
  std::vector<TestClient *> all = {&l1, &l2, &r1, &r2};
  std::string see;
  for (int round = 0; round < 4 && see.empty(); ++round) {
    for (TestClient *c : all) c->send("(done)");
    std::vector<std::vector<std::string>> got;
    for (TestClient *c : all) got.push_back(c->untilThink());
    see = findMsg(got[0], "(see ");
  }
  ASSERT_FALSE(see.empty());
  Node want, have;
  ASSERT_TRUE(readSexp(recorded, &want));
  ASSERT_TRUE(readSexp(see, &have));
  ASSERT_EQ(have.kids.size(), want.kids.size()) << see << "\n" << recorded;
  for (std::size_t k = 2; k < want.kids.size(); ++k) {
    std::vector<std::string> bad;
    std::string w = shape(want.kids[k].kids[0], &bad), h = shape(have.kids[k].kids[0], &bad);
    const Node &wo = want.kids[k], &ho = have.kids[k];
    double q = std::strtod(wo.kids[1].atom.c_str(), nullptr);
    bool randomZone = q > 20.0 && q < 40.0;
    std::vector<std::string> wv, hv;
    for (std::size_t v = 1; v < wo.kids.size(); ++v) wv.push_back(wo.kids[v].atom);
    for (std::size_t v = 1; v < ho.kids.size(); ++v) hv.push_back(ho.kids[v].atom);
    if (!randomZone) {
      EXPECT_EQ(h, w);
      EXPECT_EQ(hv, wv) << w;
      continue;
    }
    // In the random zone the shorter form keeps the distance and direction.
    std::size_t common = std::min(wv.size(), hv.size());
    EXPECT_GE(common, 2u) << w;
    for (std::size_t v = 0; v < common; ++v) EXPECT_EQ(hv[v], wv[v]) << w;
  }
}

TEST(FormTest, ReplaysARecordedFullstateAndSenseBody) {
  std::ifstream fsIn(std::string(TARVILO_FIXTURES_DIR) + "/server-v11/fullstate.txt");
  std::ifstream sbIn(std::string(TARVILO_FIXTURES_DIR) + "/server-v11/sense_body.txt");
  std::string fsRecorded, sbRecorded;
  std::getline(fsIn, fsRecorded);
  std::getline(sbIn, sbRecorded);
  SimHarness sim({"--synch", "--no-noise", "--param", "fullstate_l=1"});
  ASSERT_TRUE(sim.ok());
  TestClient l1;
  ASSERT_EQ(l1.init(sim.port(), "(init Tarvilo (version 11) (goalie))"), "(init l 1 before_kick_off)");
  std::vector<std::string> msgs = l1.cycle();
  EXPECT_EQ(findMsg(msgs, "(fullstate"), fsRecorded);
  EXPECT_EQ(findMsg(msgs, "(sense_body"), sbRecorded);
}
