/*
 * Buffers say messages between steps and turns them into hear messages for every connected player.
 * Each text is stored once in m_texts and referred to by index from the speaker's self list and
 * from each listener's heard list. Listeners are found at once through collect, or later through
 * settleSays when says settle together. deliver first settles pending says, then sends each
 * listener its own echoes and the heard messages it can take. deliver then clears the texts, so a
 * text index is only valid until the next delivery.
 */
#include "Hearing.h"

#include <algorithm>
#include <cmath>

#include "Format.h"
#include "Rng.h"
#include "Settings.h"
#include "World.h"

Hearing::Hearing(World &world, const Settings &settings, Rng &rng) : m_world(world), m_s(settings), m_rng(rng) {}

void Hearing::say(int speaker, const std::string &text) {
  // The index the new text takes. m_texts only grows until deliver clears it, so the index stays
  // valid in m_self, m_pending and m_heard.
  int t = static_cast<int>(m_texts.size());
  m_texts.push_back(text);
  // The speaker's own echo is queued whether or not anyone can hear it.
  m_self[speaker].push_back(t);
  if (m_bTogether)
    m_pending.emplace_back(speaker, t);
  else
    collect(speaker, t);
}

void Hearing::settleSays() {
  // Sorting by speaker makes collection order independent of arrival order. Being stable, it keeps
  // one speaker's says in the order they were spoken.
  std::stable_sort(m_pending.begin(), m_pending.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  for (const auto &sp : m_pending) collect(sp.first, sp.second);
  m_pending.clear();
}

void Hearing::collect(int speaker, int t) {
  const Player &sp = m_world.players[speaker];
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    const Player &l = m_world.players[i];
    if (!l.bConnected || i == speaker) continue;
    // 0 for a teammate and 1 for an opponent. This indexes the per-team ear flags here and in
    // deliver.
    int team = l.iSide == sp.iSide ? 0 : 1;
    if (!l.bEarFull[team] && !l.bEarPartial[team]) continue;
    Vec2 rel = sp.pos - l.pos;
    // Distance is measured where both stand at collection time. Beyond audioCutDist the say is
    // lost for this listener.
    if (rel.length() > m_s.audioCutDist) continue;
    // Relative to the listener's body and cut to an int. For example, a speaker at 30 degrees with
    // body 10 gives 20.
    int dir = static_cast<int>(normalizeDeg(rel.dirDeg() - l.dBody));
    m_heard[i].push_back(Heard{speaker, t, dir});
  }
}

void Hearing::deliver(const std::function<void(int, const std::string &)> &send) {
  settleSays();
  // Nothing was said since the last delivery, so every self and heard list is empty as well.
  if (m_texts.empty()) return;
  std::string msg;
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    Player &l = m_world.players[i];
    // A listener who left loses its queue, so none of it reaches a later player in the slot.
    if (!l.bConnected) {
      m_self[i].clear();
      m_heard[i].clear();
      continue;
    }
    for (int t : m_self[i]) {
      msg = "(hear ";
      fmt::appendInt(msg, m_world.time);
      msg += " self \"";
      msg += m_texts[static_cast<std::size_t>(t)];
      msg += "\")";
      send(i, msg);
    }
    m_self[i].clear();
    std::vector<Heard> &heard = m_heard[i];
    // In the speakers' order, not the order their says arrived in: the draw below then picks
    // the same message whenever the same players spoke.
    std::stable_sort(heard.begin(), heard.end(),
                     [](const Heard &a, const Heard &b) { return a.speaker < b.speaker; });
    while (!heard.empty()) {
      // The attention target's message first, otherwise any one at random.
      std::size_t pick = heard.size();
      if (l.iFocusSide >= 0) {
        int focus = World::index(l.iFocusSide, l.iFocusUnum);
        for (std::size_t k = 0; k < heard.size(); ++k)
          if (heard[k].speaker == focus) { pick = k; break; }
      }
      // Without a focus match, the message is drawn by m_rng. For example, with 3 heard, next() %
      // 3 picks index 0 to 2.
      if (pick == heard.size()) pick = m_rng.next() % heard.size();
      Heard h = heard[pick];
      heard.erase(heard.begin() + static_cast<long>(pick));
      const Player &sp = m_world.players[h.speaker];
      bool mate = sp.iSide == l.iSide;
      int team = mate ? 0 : 1;
      int &capacity = mate ? l.iHearOur : l.iHearOpp;
      msg = "(hear ";
      fmt::appendInt(msg, m_world.time);
      // A full message costs hearDecay of that team's capacity. With capacity 2 and decay 1, the
      // third full message falls back to the partial form if that ear allows it.
      if (l.bEarFull[team] && capacity >= m_s.hearDecay) {
        capacity -= m_s.hearDecay;
        msg += ' ';
        fmt::appendInt(msg, h.dir);
        if (mate) {
          msg += " our ";
          fmt::appendInt(msg, sp.iUnum);
        } else {
          msg += " opp";
        }
        msg += " \"";
        msg += m_texts[static_cast<std::size_t>(h.text)];
        msg += "\")";
      } else if (l.bEarPartial[team]) {
        if (mate) {
          msg += " our ";
          fmt::appendInt(msg, sp.iUnum);
          msg += ')';
        } else {
          msg += " opp)";
        }
      } else {
        // The message was already erased, so skipping it still ends the loop.
        continue;
      }
      send(i, msg);
    }
  }
  m_texts.clear();
}
