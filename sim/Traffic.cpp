/*
 * Records, per player slot, what reached each player and what it sent within the open cycle, and
 * folds that cycle into running counts when step closes it. The *Sent, arrived and delivered calls
 * fill the open Cycle. step decides whether that cycle was informed, answered, acted or late,
 * shifts the two-cycle history and starts a new cycle timed from now. A disconnected slot loses
 * its history at every step but keeps its counts until reset. appendJson, lateLine and answerLine
 * only read the counts.
 */
#include "Traffic.h"

#include <algorithm>
#include <cstdio>

#include "Format.h"

double Traffic::sinceStep(Clock::time_point now) const {
  return std::chrono::duration<double, std::milli>(now - m_stepStart).count();
}

void Traffic::step(const World &world, bool bSynch, Clock::time_point now) {
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    State &st = m_state[i];
    if (!world.players[i].bConnected) {
      st = State();
      continue;
    }
    const Cycle &c = st.cur;
    Counts &n = m_counts[i];
    // A cycle is informed only when a body sense reached the player and, in synchronous mode, a
    // think as well; answered and acted are counted only within informed cycles.
    if (c.bSense && (c.bThink || !bSynch)) {
      ++n.iInformed;
      if (c.bAnswered) ++n.iAnswered;
      if (c.bActed) ++n.iActed;
    }
    // In synchronous mode every answer comes at once after the step: only a second command in
    // the cycle tells a late one.
    const double window = bSynch ? 0.0 : std::min(c.dFirstSeeMs, m_iStepMs / 2.0);
    if (st.bSilentAfterPlay && (c.iDelivered >= 2 || (c.iDelivered == 1 && c.dFirstMs < window)))
      ++n.iLate;
    // The flags move back one cycle: bSilentAfterPlay now means this cycle had no command after a
    // cycle that had one, and the next step tests it.
    st.bSilentAfterPlay = st.bPrevDelivered && c.iDelivered == 0;
    st.bPrevDelivered = c.iDelivered > 0;
    st.cur = Cycle();
  }
  // sinceStep measures from here, so the next cycle's dFirstMs and dFirstSeeMs are milliseconds
  // after this step.
  m_stepStart = now;
}

void Traffic::reset(int idx) {
  m_state[idx] = State();
  m_counts[idx] = Counts();
}

void Traffic::senseBodySent(int idx, bool bDelivered) {
  m_state[idx].cur.bSense = m_state[idx].cur.bSense || bDelivered;
}

void Traffic::thinkSent(int idx, bool bDelivered) {
  m_state[idx].cur.bThink = m_state[idx].cur.bThink || bDelivered;
}

void Traffic::seeSent(int idx, bool bDelivered, Clock::time_point now) {
  Cycle &c = m_state[idx].cur;
  if (bDelivered) c.dFirstSeeMs = std::min(c.dFirstSeeMs, sinceStep(now));
}

void Traffic::arrived(int idx, bool bCommand) {
  Cycle &c = m_state[idx].cur;
  c.bAnswered = true;
  c.bActed = c.bActed || bCommand;
}

void Traffic::delivered(int idx, Clock::time_point now) {
  Cycle &c = m_state[idx].cur;
  // Only the cycle's first command datagram sets dFirstMs; later ones only raise the count that
  // step compares with 2.
  if (c.iDelivered++ == 0) c.dFirstMs = sinceStep(now);
}

void Traffic::lost(int idx, bool bToPlayer) {
  ++(bToPlayer ? m_counts[idx].iLostTo : m_counts[idx].iLostFrom);
}

void Traffic::appendJson(std::string &out, const World &world) const {
  out += ",\"players\":[";
  bool first = true;
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    const Player &p = world.players[i];
    if (!p.bUsed) continue;
    const Counts &n = m_counts[i];
    if (!first) out += ',';
    first = false;
    out += "{\"side\":\"";
    out += p.sideLetter();
    out += "\",\"unum\":";
    fmt::appendInt(out, p.iUnum);
    const std::pair<const char *, int> members[] = {
        {"informed", n.iInformed}, {"answered", n.iAnswered}, {"acted", n.iActed},
        {"late", n.iLate},         {"lost_to", n.iLostTo},    {"lost_from", n.iLostFrom}};
    for (const auto &m : members) {
      out += ",\"";
      out += m.first;
      out += "\":";
      fmt::appendInt(out, m.second);
    }
    out += '}';
  }
  out += ']';
}

std::string Traffic::lateLine(const World &world) const {
  std::string line = "Late cycles:";
  std::string detail;
  for (int side = 0; side < 2; ++side) {
    if (world.teamName[side].empty()) continue;
    int total = 0;
    for (int u = 1; u <= World::kTeamSize; ++u) {
      const int late = m_counts[World::index(side, u)].iLate;
      total += late;
      if (late == 0) continue;
      detail += detail.empty() ? " (" : ", ";
      detail += world.teamName[side] + " ";
      fmt::appendInt(detail, u);
      detail += ": ";
      fmt::appendInt(detail, late);
    }
    // A space follows the bare colon and a comma comes before each later team, so a side without a
    // name leaves no stray separator.
    line += line.back() == ':' ? " " : ", ";
    line += world.teamName[side] + " ";
    fmt::appendInt(line, total);
  }
  if (!detail.empty()) detail += ')';
  return line + detail;
}

std::string Traffic::answerLine(const World &world) const {
  std::string line = "Cycles with a command, of those a player could answer:";
  for (int side = 0; side < 2; ++side) {
    if (world.teamName[side].empty()) continue;
    long informed = 0, acted = 0, answered = 0;
    for (int u = 1; u <= World::kTeamSize; ++u) {
      const Counts &n = m_counts[World::index(side, u)];
      informed += n.iInformed;
      acted += n.iActed;
      answered += n.iAnswered;
    }
    // A team that never sends a command is judged by whatever it sends, (done) included.
    const bool bAny = acted == 0;
    // 101 lies above any possible share, so the first player with informed cycles always replaces
    // it. If no player has any, worstUnum stays 0 and 0.0 is printed.
    double worst = 101.0;
    int worstUnum = 0;
    for (int u = 1; u <= World::kTeamSize; ++u) {
      const Counts &n = m_counts[World::index(side, u)];
      if (n.iInformed == 0) continue;
      const double share = 100.0 * (bAny ? n.iAnswered : n.iActed) / n.iInformed;
      if (share < worst) {
        worst = share;
        worstUnum = u;
      }
    }
    char buf[160];
    const double share = informed > 0 ? 100.0 * (bAny ? answered : acted) / informed : 0.0;
    std::snprintf(buf, sizeof buf, " %s%.1f%% (worst: %d, %.1f%%)",
                  bAny ? "no command; any datagram " : "", share, worstUnum,
                  worstUnum > 0 ? worst : 0.0);
    line += line.back() == ':' ? " " : ", ";
    line += world.teamName[side] + buf;
  }
  return line;
}
