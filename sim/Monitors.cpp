/*
 * Serves monitor clients. It recognises their dispinit, sends them the parameter messages widened
 * with extra keys, and writes show and msg lines in the text forms of versions 3 to 5. Monitors
 * live in m_list. send closes one whose port refuses, and prune later removes closed ones, so an
 * index from find holds only until the next prune. sendShow builds each version's show line at
 * most once per call in m_show and reuses it for every monitor of that version.
 */
#include "Monitors.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Format.h"

namespace {

// Player states as monitors read them.
const int kStateStand = 0x1;
// Or-ed onto kStateStand for the goalie, giving 0x9.
const int kStateGoalie = 0x8;

// The real server's numbers of our play modes, in our enum's order.
const int kPlayModeNumbers[PM_COUNT] = {
    1,  2,  3,       // before_kick_off, time_over, play_on
    4,  5,           // kick_off
    6,  7,           // kick_in
    8,  9,           // free_kick
    10, 11,          // corner_kick
    12, 13,          // goal_kick
    14, 15,          // goal
    16,              // drop_ball
    17, 18,          // offside
    32, 33,          // back_pass
    34, 35,          // free_kick_fault
    36, 37,          // catch_fault
    38, 39,          // indirect_free_kick
    24, 25,          // foul_charge
    26, 27,          // foul_push
    50, 51,          // illegal_defense
    40, 41,          // penalty_setup
    42, 43,          // penalty_ready
    44, 45,          // penalty_taken
    46, 47,          // penalty_miss
    48, 49,          // penalty_score
};

// Positions and velocities to a ten-thousandth, angles to a thousandth, as the real server
// writes them.
void appendPos(std::string *out, double v) {
  *out += ' ';
  // Rounded to 0.0001 before formatting, so tiny float differences do not show.
  fmt::appendNum(*out, fmt::quantize(v, 0.0001));
}
void appendAngle(std::string *out, double v) {
  *out += ' ';
  fmt::appendNum(*out, fmt::quantize(v, 0.001));
}
void appendPlain(std::string *out, double v) {
  *out += ' ';
  fmt::appendNum(*out, v);
}

void appendPlayer(const Player &p, int side, int unum, double visibleAngle, int version,
                  std::string *out) {
  const bool in = p.bConnected;
  *out += " ((";
  *out += side == 0 ? 'l' : 'r';
  *out += ' ';
  fmt::appendInt(*out, unum);
  *out += ") ";
  fmt::appendInt(*out, p.type.id);
  *out += ' ';
  // A connected field player is 0x1 and a connected goalie 0x9. A player out of the game is 0.
  const int state = in ? kStateStand | (p.bGoalie ? kStateGoalie : 0) : 0;
  if (state == 0) {
    *out += '0';
  } else {
    char hex[16];
    // Written in hex with a 0x prefix, for example "0x9".
    std::snprintf(hex, sizeof hex, "0x%x", state);
    *out += hex;
  }
  // A player out of the game stands where the server parks it, off the field's side line.
  if (in) {
    appendPos(out, p.pos.x);
    appendPos(out, p.pos.y);
    appendPos(out, p.vel.x);
    appendPos(out, p.vel.y);
    appendAngle(out, p.dBody);
    appendAngle(out, p.dNeck);
  } else {
    // The parked x is -3 * unum on the left and +3 * unum on the right. For example, left number 4
    // is at -12, with y -37 and zero velocity and angles.
    appendPlain(out, (side == 0 ? -3.0 : 3.0) * unum);
    *out += " -37 0 0 0 0";
  }
  // Pointing coordinates appear only while a connected player's arm is pointing.
  if (in && p.iArmExpires > 0) {
    appendPos(out, p.posPointTo.x);
    appendPos(out, p.posPointTo.y);
  }
  *out += " (v ";
  *out += p.bHighQuality ? 'h' : 'l';
  // Narrow halves and wide doubles the visible angle, then the result is rounded. For example, 90
  // with a wide view gives 180.
  const double f = p.viewWidth == VIEW_NARROW ? 0.5 : (p.viewWidth == VIEW_WIDE ? 2.0 : 1.0);
  appendPlain(out, std::rint(visibleAngle * f));
  *out += ')';
  if (version >= 5) *out += " (fp 0 0)";  // no focus point in protocol 11
  *out += " (s";
  appendPlain(out, p.dStamina);
  appendPlain(out, p.dEffort);
  appendPlain(out, p.dRecovery);
  // Stamina capacity appears from version 4 on.
  if (version >= 4) appendPlain(out, p.dCapacity);
  *out += ')';
  // Focus is written only for a connected player with an attention target.
  if (in && p.iFocusSide >= 0) {
    *out += " (f ";
    *out += p.iFocusSide == 0 ? 'l' : 'r';
    *out += ' ';
    fmt::appendInt(*out, p.iFocusUnum);
    *out += ')';
  }
  *out += " (c";
  // The eleven command counts, always in this order.
  for (int c : {p.cKick, p.cDash, p.cTurn, p.cCatch, p.cMove, p.cTurnNeck, p.cChangeView, p.cSay,
                p.cTackle, p.cPointTo, p.cAttentionTo}) {
    *out += ' ';
    fmt::appendInt(*out, c);
  }
  if (version >= 5) *out += " 0";  // change_focus
  *out += "))";
}

// Keys the real server adds for monitors, with its defaults: they belong to rules and senses that
// come after protocol version 11 (back and side dashes, fouls, cards, focus, stretched catches),
// which a match here does not have, so the defaults say how it plays.
struct Item {
  const char *key;
  const char *value;
};
const Item kServerParamExtras[] = {
    {"back_dash_rate", "0.7"}, {"coach_msg_file", "\"\""}, {"dash_angle_step", "1"},
    {"dist_noise_rate", "0.0125"}, {"extra_half_time", "100"}, {"extra_stamina", "50"},
    {"fixed_teamname_l", "\"\""}, {"fixed_teamname_r", "\"\""}, {"focus_dist_noise_rate", "0.0125"},
    {"foul_cycles", "5"}, {"foul_detect_probability", "0.5"}, {"foul_exponent", "10"},
    {"golden_goal", "0"}, {"illegal_defense_dist_x", "16.5"}, {"illegal_defense_duration", "20"},
    {"illegal_defense_number", "0"}, {"illegal_defense_width", "40.32"},
    {"land_dist_noise_rate", "0.00125"}, {"land_focus_dist_noise_rate", "0.00125"},
    {"max_back_tackle_power", "0"}, {"max_catch_angle", "90"}, {"max_dash_angle", "180"},
    {"max_dash_power", "100"}, {"max_monitors", "-1"}, {"max_tackle_power", "100"},
    {"min_catch_angle", "-90"}, {"min_dash_angle", "-180"}, {"min_dash_power", "0"},
    {"player_speed_max_min", "0.75"}, {"red_card_probability", "0"}, {"side_dash_rate", "0.4"},
    {"stamina_capacity", "130600"}, {"synch_see_offset", "0"}, {"tackle_rand_factor", "2"},
};
const Item kPlayerParamExtras[] = {
    {"allow_mult_default_type", "0"}, {"catchable_area_l_stretch_max", "1.3"},
    {"catchable_area_l_stretch_min", "1"}, {"foul_detect_probability_delta_factor", "0"},
    {"kick_power_rate_delta_max", "0"}, {"kick_power_rate_delta_min", "0"},
};
// Appended to each player type in this order; no type here stretches the goalie's catch.
const Item kPlayerTypeExtras[] = {
    {"kick_power_rate", "0.027"}, {"foul_detect_probability", "0.5"},
    {"catchable_area_l_stretch", "1"}, {"unum_far_length", "20"}, {"unum_too_far_length", "40"},
    {"team_far_length", "125.096"}, {"team_too_far_length", "125.096"},
    {"player_max_observation_length", "125.096"}, {"ball_vel_far_length", "20"},
    {"ball_vel_too_far_length", "40"}, {"ball_max_observation_length", "125.096"},
    {"flag_chg_far_length", "20"}, {"flag_chg_too_far_length", "40"},
    {"flag_max_observation_length", "125.096"}, {"dist_noise_rate", "0.0125"},
    {"focus_dist_noise_rate", "0.0125"}, {"land_dist_noise_rate", "0.00125"},
    {"land_focus_dist_noise_rate", "0.00125"},
};

// "(name (k v)(k v)...)" with the extra items: merged in key order when the message is in key
// order, else appended.
template <std::size_t N>
std::string widen(const std::string &msg, const Item (&extras)[N], bool keyOrder) {
  // Pairs compare by key first, which is what lower_bound below orders by.
  std::vector<std::pair<std::string, std::string>> items;  // key, whole "(k v)"
  // Searching from 1 skips the message's own parenthesis, so head is the name part, such as
  // "(server_param ".
  const std::size_t open = msg.find('(', 1);
  // A message without items is returned as it is, with no extras added.
  if (open == std::string::npos) return msg;
  const std::string head = msg.substr(0, open);
  std::size_t i = open;
  // Items must follow one another with nothing between them. The scan stops at the message's final
  // ')'.
  while (i < msg.size() && msg[i] == '(') {
    std::size_t j = i + 1;
    bool quoted = false;
    // A quote toggles quoted, so a ')' inside a quoted value does not end the item.
    while (j < msg.size() && (quoted || msg[j] != ')')) {
      if (msg[j] == '"') quoted = !quoted;
      ++j;
    }
    const std::string item = msg.substr(i, j + 1 - i);
    // The key is the text between '(' and the first space. For example, "(kick_rand 0.1)" gives
    // "kick_rand".
    items.emplace_back(item.substr(1, item.find(' ') - 1), item);
    i = j + 1;
  }
  for (const Item &e : extras) {
    std::pair<std::string, std::string> item(e.key, std::string("(") + e.key + " " + e.value + ")");
    // lower_bound relies on the parsed items already being in key order, and each insert keeps
    // that order. When keyOrder is false, extras go to the end in array order.
    auto at = keyOrder ? std::lower_bound(items.begin(), items.end(), item) : items.end();
    items.insert(at, item);
  }
  std::string out = head;
  for (const auto &item : items) out += item.second;
  // Adds back the closing parenthesis that the item scan stopped before.
  return out + ")";
}

}  // namespace

std::vector<std::string> Monitors::opening(const std::string &serverParam, const std::string &playerParam,
                                           const std::vector<std::string> &types) {
  // The two parameter messages are merged in key order, and every player type gets the type extras
  // appended.
  std::vector<std::string> out = {widen(serverParam, kServerParamExtras, true),
                                  widen(playerParam, kPlayerParamExtras, true)};
  for (const std::string &t : types) out.push_back(widen(t, kPlayerTypeExtras, false));
  return out;
}

bool Monitors::isInit(const char *data, std::size_t len, int *version) {
  static const char kHead[] = "(dispinit";
  // The head length excludes the literal's terminating NUL.
  const std::size_t head = sizeof kHead - 1;
  if (len < head || std::memcmp(data, kHead, head) != 0) return false;
  std::string rest(data + head, len - head);
  // Trailing NULs, spaces and newlines are stripped, so "(dispinit)\n\0" still counts as bare.
  while (!rest.empty() && (rest.back() == '\0' || rest.back() == ' ' || rest.back() == '\n'))
    rest.pop_back();
  *version = 0;
  if (rest == ")") {
    *version = 1;
    return true;
  }
  static const char kVersion[] = " version ";
  const std::size_t lead = sizeof kVersion - 1;
  // Any other text after the head is still an init, with version 0. For example, "(dispinit foo)"
  // gives true and 0.
  if (rest.size() < lead + 2 || rest.compare(0, lead, kVersion) != 0 || rest.back() != ')') return true;
  // For "(dispinit version 4)", rest is " version 4)" and number is "4".
  const std::string number = rest.substr(lead, rest.size() - lead - 1);
  char *end = nullptr;
  const double v = std::strtod(number.c_str(), &end);
  // Rejects empty text, trailing characters, NaN (by !(v >= 1.0)), values below 1 and values above
  // 1000. Fractions are cut, so "4.5" gives 4.
  if (number.empty() || *end != '\0' || !(v >= 1.0) || v > 1000.0) return true;
  *version = static_cast<int>(v);
  return true;
}

bool Monitors::add(const in_addr &bindAddr, const sockaddr_in &peer, int version,
                   const std::vector<std::string> &opening) {
  std::unique_ptr<Monitor> m(new Monitor);
  // On failure, the unique_ptr frees the monitor and nothing is listed.
  if (!m->client.open(bindAddr, peer)) return false;
  // Versions above the maximum are lowered to it; lower ones are kept as asked.
  m->version = version > kMaxVersion ? kMaxVersion : version;
  // The opening goes out before the monitor joins m_list. A refused send can already close it, and
  // prune removes it later.
  for (const std::string &text : opening) send(*m, text);
  m_list.push_back(std::move(m));
  return true;
}

int Monitors::find(const sockaddr_in &peer) const {
  for (std::size_t k = 0; k < m_list.size(); ++k)
    if (m_list[k]->client.sameAddress(peer)) return static_cast<int>(k);
  return -1;
}

void Monitors::close(int k) { m_list[static_cast<std::size_t>(k)]->client.close(); }

bool Monitors::prune() {
  const std::size_t before = m_list.size();
  // Going backwards, an erase shifts only entries already visited.
  for (std::size_t k = m_list.size(); k-- > 0;)
    if (!m_list[k]->client.isOpen()) m_list.erase(m_list.begin() + static_cast<long>(k));
  return m_list.size() != before;
}

void Monitors::send(Monitor &m, const std::string &text) {
  // A port that is gone answers with an error on a later send: nobody watches there any more.
  if (!m.client.send(text) && errno == ECONNREFUSED) m.client.close();
}

void Monitors::sendShow(const World &world, const ShootOut &shootOut, double visibleAngle) {
  // The cached lines belong to the previous call's world, so they are cleared first.
  for (std::string &s : m_show) s.clear();
  for (std::unique_ptr<Monitor> &m : m_list) {
    if (!m->client.isOpen()) continue;
    // m_show has kMaxVersion + 1 slots, and add caps every version at kMaxVersion.
    std::string &text = m_show[m->version];
    if (text.empty()) appendShow(world, shootOut, visibleAngle, m->version, &text);
    send(*m, text);
  }
}

void Monitors::sendMsg(int time, int board, const std::string &text) {
  std::string msg = "(msg ";
  fmt::appendInt(msg, time);
  msg += ' ';
  fmt::appendInt(msg, board);
  msg += " \"";
  msg += text;
  msg += "\")";
  for (std::unique_ptr<Monitor> &m : m_list)
    if (m->client.isOpen()) send(*m, msg);
}

void Monitors::appendShow(const World &world, const ShootOut &shootOut, double visibleAngle,
                          int version, std::string *out) {
  *out += "(show ";
  fmt::appendInt(*out, world.time);
  *out += " (pm ";
  fmt::appendInt(*out, playModeNumber(world.playMode));
  *out += ") (tm";
  for (int side = 0; side < 2; ++side) {
    *out += ' ';
    *out += world.teamName[side].empty() ? "null" : world.teamName[side];
  }
  for (int side = 0; side < 2; ++side) {
    *out += ' ';
    fmt::appendInt(*out, world.score[side]);
  }
  // Shoot-out figures follow the score only once a shoot-out was played: score then misses, left
  // side first.
  if (shootOut.bPlayed) {
    for (int side = 0; side < 2; ++side) {
      *out += ' ';
      fmt::appendInt(*out, shootOut.score[side]);
      *out += ' ';
      fmt::appendInt(*out, shootOut.miss[side]);
    }
  }
  *out += ") ((b)";
  const Ball &b = world.ball;
  appendPos(out, b.pos.x);
  appendPos(out, b.pos.y);
  appendPos(out, b.vel.x);
  appendPos(out, b.vel.y);
  *out += ')';
  // Left side first, numbers 1 to kTeamSize, connected or not.
  for (int side = 0; side < 2; ++side)
    for (int unum = 1; unum <= World::kTeamSize; ++unum)
      appendPlayer(world.players[World::index(side, unum)], side, unum, visibleAngle, version, out);
  *out += ')';
}

int Monitors::playModeNumber(PlayMode pm) {
  // A value outside the enum gives 0.
  return pm >= 0 && pm < PM_COUNT ? kPlayModeNumbers[pm] : 0;
}
