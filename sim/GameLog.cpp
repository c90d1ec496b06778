/*
 * Writes the match record as JSON lines. addCommands keeps each player's raw datagrams as escaped
 * JSON strings. writeCycle builds one line from the world state and those buffers, flushes it,
 * then empties the buffers. finish appends the line built by summaryJson and closes the file.
 * Client text goes through appendString, and real numbers through fixed decimals.
 */
#include "GameLog.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "Format.h"
#include "Traffic.h"

namespace {
// Fixed decimals keep the lines short and their width predictable.
void appendFixed(std::string &out, double v, int decimals) {
  // JSON has no NaN or infinity, so such values are written as 0.
  if (!std::isfinite(v)) v = 0.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  out += buf;
}
}  // namespace

bool GameLog::open(const std::string &path) {
  m_out.open(path, std::ios::out | std::ios::trunc);
  if (!m_out) {
    std::cerr << "(GameLog::open) cannot write " << path << "\n";
    return false;
  }
  return true;
}

void GameLog::appendString(std::string &out, const char *s, std::size_t len) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < len; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f || c == '<') {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

void GameLog::addCommands(int idx, const char *data, std::size_t len) {
  if (!isOpen() || idx < 0 || idx >= World::kMaxPlayers) return;
  while (len > 0 && data[len - 1] == '\0') --len;
  // Up to 2048 raw bytes, counted before escaping, are kept per player per cycle. A datagram that
  // overruns is cut, and later ones are dropped.
  std::size_t room = kMaxCommandText > m_commandBytes[idx] ? kMaxCommandText - m_commandBytes[idx] : 0;
  if (room == 0) return;
  if (len > room) len = room;
  // Entries are comma-separated because the line wraps them in a JSON array.
  if (!m_commands[idx].empty()) m_commands[idx] += ',';
  appendString(m_commands[idx], data, len);
  m_commandBytes[idx] += len;
}

void GameLog::writeCycle(const World &world) {
  if (!isOpen()) return;
  std::string &o = m_line;
  o.clear();
  o += "{\"step\":";
  // step rises on every line, even when the cycle number does not.
  fmt::appendInt(o, m_step++);
  o += ",\"cycle\":";
  fmt::appendInt(o, world.time);
  o += ",\"mode\":\"";
  o += playModeWord(world.playMode);
  o += "\",\"score\":[";
  fmt::appendInt(o, world.score[0]);
  o += ',';
  fmt::appendInt(o, world.score[1]);
  o += "],\"ball\":{\"x\":";
  appendFixed(o, world.ball.pos.x, 3);
  o += ",\"y\":";
  appendFixed(o, world.ball.pos.y, 3);
  o += ",\"vx\":";
  appendFixed(o, world.ball.vel.x, 3);
  o += ",\"vy\":";
  appendFixed(o, world.ball.vel.y, 3);
  o += "},\"players\":[";
  bool first = true;
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    const Player &p = world.players[i];
    // Only connected players appear. The buffers below are reset for every slot, so datagrams
    // never carry into the next line.
    if (p.bConnected) {
      if (!first) o += ',';
      first = false;
      o += "{\"side\":\"";
      o += p.sideLetter();
      o += "\",\"unum\":";
      fmt::appendInt(o, p.iUnum);
      if (p.bGoalie) o += ",\"goalie\":true";
      o += ",\"type\":";
      fmt::appendInt(o, p.type.id);
      o += ",\"x\":";
      appendFixed(o, p.pos.x, 2);
      o += ",\"y\":";
      appendFixed(o, p.pos.y, 2);
      o += ",\"vx\":";
      appendFixed(o, p.vel.x, 3);
      o += ",\"vy\":";
      appendFixed(o, p.vel.y, 3);
      o += ",\"body\":";
      appendFixed(o, p.dBody, 1);
      o += ",\"neck\":";
      appendFixed(o, p.dNeck, 1);
      o += ",\"stamina\":";
      appendFixed(o, p.dStamina, 0);
      // iCard 1 is written as yellow, and any higher value as red.
      if (p.iCard > 0) o += p.iCard == 1 ? ",\"card\":\"yellow\"" : ",\"card\":\"red\"";
      o += ",\"cmds\":[";
      o += m_commands[i];
      o += "]}";
    }
    m_commands[i].clear();
    m_commandBytes[i] = 0;
  }
  o += "]}\n";
  // Whole lines at once: a test or a viewer may follow the file while the match runs.
  m_out << o << std::flush;
}

void GameLog::finish(const std::string &summary) {
  if (!isOpen()) return;
  m_out << summary << "\n";
  m_out.close();
}

std::string GameLog::resultLine(const World &world) {
  // An empty team name prints as "(none)".
  std::string s = world.teamName[0].empty() ? "(none)" : world.teamName[0];
  s += ' ';
  fmt::appendInt(s, world.score[0]);
  s += " - ";
  fmt::appendInt(s, world.score[1]);
  s += ' ';
  s += world.teamName[1].empty() ? "(none)" : world.teamName[1];
  return s;
}

std::string GameLog::summaryJson(const World &world, bool complete, const int *penalties,
                                 const Traffic *traffic, double ballSize) {
  std::string o = "{\"result\":";
  std::string line = resultLine(world);
  appendString(o, line.data(), line.size());
  o += ",\"left\":";
  appendString(o, world.teamName[0].data(), world.teamName[0].size());
  o += ",\"right\":";
  appendString(o, world.teamName[1].data(), world.teamName[1].size());
  o += ",\"score\":[";
  fmt::appendInt(o, world.score[0]);
  o += ',';
  fmt::appendInt(o, world.score[1]);
  o += "],\"cycles\":";
  fmt::appendInt(o, world.time);
  o += ",\"registered\":[";
  for (int side = 0; side < 2; ++side) {
    int n = 0;
    // registered counts slots marked bUsed for unums 1 to kTeamSize, whether or not they are still
    // connected.
    for (int u = 1; u <= World::kTeamSize; ++u)
      if (world.players[World::index(side, u)].bUsed) ++n;
    if (side == 1) o += ',';
    fmt::appendInt(o, n);
  }
  o += "],\"complete\":";
  o += complete ? "true" : "false";
  // The penalties field is present only when shoot-out goals are passed.
  if (penalties != nullptr) {
    o += ",\"penalties\":[";
    fmt::appendInt(o, penalties[0]);
    o += ',';
    fmt::appendInt(o, penalties[1]);
    o += ']';
  }
  // Traffic appends its own fields, which the header describes as a "players" array.
  if (traffic != nullptr) traffic->appendJson(o, world);
  // What a reader needs to tell whether a kick could reach the ball.
  o += ",\"ball_size\":";
  appendFixed(o, ballSize, 3);
  o += ",\"types\":[";
  for (std::size_t i = 0; i < world.types.size(); ++i) {
    const HeteroType &t = world.types[i];
    if (i > 0) o += ',';
    o += "{\"id\":";
    fmt::appendInt(o, t.id);
    o += ",\"player_size\":";
    appendFixed(o, t.playerSize, 6);
    o += ",\"kickable_margin\":";
    appendFixed(o, t.kickableMargin, 6);
    o += '}';
  }
  o += "]}";
  return o;
}
