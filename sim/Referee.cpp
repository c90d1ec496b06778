#include "Referee.h"

#include "Player.h"
#include "Rng.h"
#include "Settings.h"
#include "World.h"

Referee::Referee(World &world, const Settings &settings, Rng &rng)
    : m_world(world), m_settings(settings), m_rng(rng) {}

void Referee::setPlayMode(PlayMode pm) {
  if (pm == m_world.playMode) return;
  m_world.playMode = pm;
  for (Player &p : m_world.players) p.iGoalieMoves = 0;
  announce(playModeWord(pm));
}

void Referee::announce(const std::string &word) { m_announcements.push_back(word); }

void Referee::takeAnnouncements(std::vector<std::string> *out) {
  out->insert(out->end(), m_announcements.begin(), m_announcements.end());
  m_announcements.clear();
}

void Referee::onKick(const Player &) {
  if (endsOnKick(m_world.playMode)) setPlayMode(PM_PLAY_ON);
}

void Referee::onCatch(const Player &p) {
  announce(p.iSide == 0 ? "goalie_catch_ball_l" : "goalie_catch_ball_r");
  setPlayMode(p.iSide == 0 ? PM_FREE_KICK_L : PM_FREE_KICK_R);
}

void Referee::afterStep() {
  // Before the kick-off each team keeps to its own half: a player found in the other half is
  // put on a random point of its own.
  if (m_world.playMode == PM_BEFORE_KICK_OFF && m_settings.useOffside && m_settings.forbidKickOffOffside) {
    for (Player &p : m_world.players) {
      if (!p.bConnected) continue;
      bool wrongHalf = p.iSide == 0 ? p.pos.x > 0.0 : p.pos.x < 0.0;
      if (!wrongHalf) continue;
      double x = m_rng.uniform(-52.5 + p.type.playerSize, -p.type.playerSize);
      double y = m_rng.uniform(-34.0 + p.type.playerSize, 34.0 - p.type.playerSize);
      p.pos = p.iSide == 0 ? Vec2(x, y) : Vec2(-x, -y);
      p.vel = Vec2();
    }
  }
}
