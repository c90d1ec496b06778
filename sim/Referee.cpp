#include "Referee.h"

#include <algorithm>
#include <cmath>

#include "Player.h"
#include "Rng.h"
#include "Settings.h"
#include "World.h"

namespace {
const double kHalfLength = 52.5, kHalfWidth = 34.0;
const double kPenaltyAreaX = 36.0, kPenaltyAreaY = 20.16;  // 16.5 m deep, 40.32 m wide
const double kGoalAreaX = 47.0, kGoalAreaY = 9.16;         // 5.5 m deep, 18.32 m wide
const double kKeepAway = 9.15;
// The real server clears players a hair beyond the keep-away circle, except when it lines them up
// for a kick-off: so a player put on the circle at the kick-off moves out by this much a step later.
const double kClearMargin = 1e-5;
// The real server's kick-off after a goal comes on the 51st step of goal_l / goal_r.
const int kGoalPause = 51;
const int kFaultPause = 30;  // steps of offside, back pass and the other fault pauses

int sideOfMode(PlayMode pm) {
  // Every two-sided mode lists its left form first, on an odd or even enum value alike.
  static const PlayMode lefts[] = {PM_KICK_OFF_L,        PM_KICK_IN_L,          PM_FREE_KICK_L,    PM_CORNER_KICK_L,
                                   PM_GOAL_KICK_L,       PM_GOAL_L,             PM_OFFSIDE_L,      PM_BACK_PASS_L,
                                   PM_FREE_KICK_FAULT_L, PM_CATCH_FAULT_L,      PM_INDIRECT_FREE_KICK_L,
                                   PM_FOUL_CHARGE_L,     PM_FOUL_PUSH_L,        PM_ILLEGAL_DEFENSE_L,
                                   PM_PENALTY_SETUP_L,   PM_PENALTY_READY_L,    PM_PENALTY_TAKEN_L,
                                   PM_PENALTY_MISS_L,    PM_PENALTY_SCORE_L};
  for (PlayMode l : lefts) {
    if (pm == l) return 0;
    if (pm == l + 1) return 1;
  }
  return -1;
}

PlayMode sided(PlayMode left, int side) { return static_cast<PlayMode>(left + side); }

bool isFaultPause(PlayMode pm) {
  switch (pm) {
    case PM_OFFSIDE_L: case PM_OFFSIDE_R: case PM_BACK_PASS_L: case PM_BACK_PASS_R:
    case PM_FREE_KICK_FAULT_L: case PM_FREE_KICK_FAULT_R: case PM_CATCH_FAULT_L: case PM_CATCH_FAULT_R:
    case PM_FOUL_CHARGE_L: case PM_FOUL_CHARGE_R: case PM_FOUL_PUSH_L: case PM_FOUL_PUSH_R:
    case PM_ILLEGAL_DEFENSE_L: case PM_ILLEGAL_DEFENSE_R:
      return true;
    default:
      return false;
  }
}

bool isGoalKick(PlayMode pm) { return pm == PM_GOAL_KICK_L || pm == PM_GOAL_KICK_R; }

int sideOfIndex(int idx) { return idx / World::kTeamSize; }

double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }
}  // namespace

Referee::Referee(World &world, const Settings &settings, Rng &rng)
    : m_world(world), m_settings(settings), m_rng(rng) {}

int Referee::halfCycles() const {
  return static_cast<int>(std::lround(m_settings.halfTime * 1000.0 / m_settings.simulatorStep));
}

void Referee::setPlayMode(PlayMode pm) {
  if (pm == m_world.playMode) return;
  m_world.playMode = pm;
  m_iModeSteps = 0;
  m_iStuckSteps = 0;
  m_stuckCentre = m_world.ball.pos;
  for (Player &p : m_world.players) p.iGoalieMoves = 0;
  // A goal is announced with the new score instead of its plain word.
  if (pm != PM_GOAL_L && pm != PM_GOAL_R) announce(playModeWord(pm));
  if (pm == PM_PLAY_ON) return;
  m_lastKick = m_prevKick = Kick();
  std::fill(std::begin(m_bOffside), std::end(m_bOffside), false);
  if (endsOnKick(pm) || isGoalKick(pm)) {
    m_iTaker = -1;
    m_bIndirect = pm == PM_INDIRECT_FREE_KICK_L || pm == PM_INDIRECT_FREE_KICK_R;
    m_restartBall = m_world.ball.pos;
    // The real server clears the penalty area for a goal kick only from the next step on.
    if (!isGoalKick(pm)) keepAway(true);
  }
}

void Referee::announce(const std::string &word) {
  m_announcements.push_back(word);
  m_announcementTimes.push_back(m_world.time);
}

void Referee::takeAnnouncements(std::vector<std::string> *out, std::vector<int> *times) {
  out->insert(out->end(), m_announcements.begin(), m_announcements.end());
  if (times != nullptr) times->insert(times->end(), m_announcementTimes.begin(), m_announcementTimes.end());
  m_announcements.clear();
  m_announcementTimes.clear();
}

// ---- touches --------------------------------------------------------------------------------

void Referee::onKick(const Player &p) {
  const int idx = World::index(p.iSide, p.iUnum);
  const PlayMode pm = m_world.playMode;
  if (m_bPenalties) {
    if (pm == sided(PM_PENALTY_READY_L, m_iPenSide) && idx == m_iPenTaker) {
      m_bPenTaken = true;
      setPlayMode(sided(PM_PENALTY_TAKEN_L, m_iPenSide));
    } else if (pm == sided(PM_PENALTY_TAKEN_L, m_iPenSide) && p.iSide == m_iPenSide && idx != m_iPenTaker) {
      announce(p.iSide == 0 ? "penalty_foul_l" : "penalty_foul_r");
      penaltyResult(false);
    } else if (pm != sided(PM_PENALTY_TAKEN_L, m_iPenSide)) {
      // Nobody but the taker plays the ball before the kick: it goes back to the spot.
      placeBall(m_restartBall);
    }
    return;
  }
  if (offsideCall(p)) return;
  if (m_settings.freeKickFaults && pm == PM_PLAY_ON && idx == m_iTaker && m_lastKick.idx == idx &&
      p.cDash != m_iTakerDashes) {
    placeBall(outOfPenaltyArea(m_world.ball.pos, p.iSide));
    setPlayMode(sided(PM_FREE_KICK_FAULT_L, p.iSide));
    return;
  }
  // Once another player has played the ball, the taker may play it as often as he likes.
  if (pm == PM_PLAY_ON && idx != m_iTaker) m_iTaker = -1;
  if (isGoalKick(pm) && p.iSide != sideOfMode(pm)) {
    // An opponent played the ball before it left the area: the goal kick is taken again.
    placeBall(m_restartBall);
    return;
  }
  // Two players who play the ball in one cycle: the one of the higher index counts as the later,
  // whichever command happened to arrive last, so that what follows from the last touch (who put
  // the ball out, a back pass, offside) does not depend on that order and a seeded match plays
  // the same way again. A touch counted as the earlier changes nothing the later one sets.
  if (m_lastKick.time == m_world.time && m_lastKick.idx > idx) {
    m_prevKick.idx = idx;
    m_prevKick.time = m_world.time;
    return;
  }
  m_prevKick = m_lastKick;
  m_lastKick.idx = idx;
  m_lastKick.time = m_world.time;
  if (m_bIndirect && m_iTaker >= 0 && idx != m_iTaker) m_bIndirect = false;
  bool setPiece = isGoalKick(pm) || pm == PM_KICK_IN_L || pm == PM_KICK_IN_R || pm == PM_CORNER_KICK_L ||
                  pm == PM_CORNER_KICK_R;
  if (m_settings.useOffside && !setPiece) markOffside(p);
  else std::fill(std::begin(m_bOffside), std::end(m_bOffside), false);
  if (endsOnKick(pm) || isGoalKick(pm)) {
    m_iTaker = idx;
    m_iTakerDashes = p.cDash;
  }
  if (endsOnKick(pm)) setPlayMode(PM_PLAY_ON);
}

void Referee::markOffside(const Player &kicker) {
  std::fill(std::begin(m_bOffside), std::end(m_bOffside), false);
  m_iOffsideMarkTime = m_world.time;
  // Work in the kicker's attacking direction: +x for the left team.
  const double dir = kicker.iSide == 0 ? 1.0 : -1.0;
  double first = -1e9, second = -1e9;
  for (const Player &o : m_world.players) {
    if (!o.onField() || o.iSide == kicker.iSide) continue;
    double x = dir * o.pos.x;
    if (x > first) {
      second = first;
      first = x;
    } else if (x > second) {
      second = x;
    }
  }
  double line = std::max({dir * m_world.ball.pos.x, second, 0.0});
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    const Player &t = m_world.players[i];
    if (!t.onField() || t.iSide != kicker.iSide || &t == &kicker) continue;
    if (dir * t.pos.x > line) {
      m_bOffside[i] = true;
      m_offsidePoint[i] = Vec2(dir * line, t.pos.y);
    }
  }
}

bool Referee::offsideCall(const Player &p) {
  const int idx = World::index(p.iSide, p.iUnum);
  // A ball played in this very cycle has not reached anyone yet.
  if (!m_settings.useOffside || !m_bOffside[idx] || m_iOffsideMarkTime == m_world.time) return false;
  Vec2 spot = m_offsidePoint[idx];
  const double side = spot.x < 0.0 ? -1.0 : 1.0;
  if (std::fabs(spot.x) > kHalfLength ||
      (std::fabs(spot.x) > kGoalAreaX && std::fabs(spot.y) < kGoalAreaY)) {
    spot = Vec2(side * kGoalAreaX, spot.y < 0.0 ? -kGoalAreaY : kGoalAreaY);
  } else {
    spot.x = clampTo(spot.x, -kHalfLength + 1.0, kHalfLength - 1.0);
    spot.y = clampTo(spot.y, -kHalfWidth + 1.0, kHalfWidth - 1.0);
  }
  placeBall(spot);
  setPlayMode(sided(PM_OFFSIDE_L, p.iSide));
  return true;
}

void Referee::onCatch(const Player &p) {
  announce(p.iSide == 0 ? "goalie_catch_ball_l" : "goalie_catch_ball_r");
  if (m_bPenalties) {
    penaltyResult(false);
    return;
  }
  const Vec2 ball = m_world.ball.pos;
  if (!inPenaltyArea(ball, p.iSide)) {
    placeBall(outOfPenaltyArea(ball, p.iSide));
    setPlayMode(sided(PM_CATCH_FAULT_L, p.iSide));
  } else if (m_settings.backPasses && isBackPass(p)) {
    Vec2 spot = ball;
    // Out of the goal area, onto its front line.
    if (std::fabs(spot.x) > kGoalAreaX && std::fabs(spot.y) <= kGoalAreaY) spot.x = spot.x < 0 ? -kGoalAreaX : kGoalAreaX;
    placeBall(spot);
    setPlayMode(sided(PM_BACK_PASS_L, p.iSide));
  } else {
    setPlayMode(sided(PM_FREE_KICK_L, p.iSide));
  }
}

bool Referee::isBackPass(const Player &goalie) const {
  const int g = World::index(goalie.iSide, goalie.iUnum);
  if (m_lastKick.idx < 0 || sideOfIndex(m_lastKick.idx) != goalie.iSide) return false;
  const bool prevOpponent = m_prevKick.idx >= 0 && sideOfIndex(m_prevKick.idx) != goalie.iSide;
  const bool prevMate = m_prevKick.idx >= 0 && sideOfIndex(m_prevKick.idx) == goalie.iSide;
  if (m_lastKick.idx == g && prevOpponent) return false;
  if (m_lastKick.time == m_world.time && !prevMate) return false;
  return true;
}

// ---- fouls ----------------------------------------------------------------------------------

bool Referee::onTackle(const Player &tackler, bool foul) {
  const PlayMode pm = m_world.playMode;
  if (m_bPenalties || ballLocked(pm) || pm == PM_BEFORE_KICK_OFF) return false;
  Player *victim = foulVictim(tackler);
  if (victim == nullptr) return false;
  // Knocked down whether or not the referee sees it.
  victim->iFoulCycles = m_settings.foulCycles;
  victim->bBodyDone = true;
  if (!tackler.rng.chance(m_settings.foulDetectProbability)) return false;
  const int side = tackler.iSide;
  Vec2 spot = tackler.pos;
  spot = Vec2(clampTo(spot.x, -kHalfLength, kHalfLength), clampTo(spot.y, -kHalfWidth, kHalfWidth));
  if (std::fabs(spot.x) > kGoalAreaX && std::fabs(spot.y) <= kGoalAreaY)
    spot.x = spot.x < 0 ? -kGoalAreaX : kGoalAreaX;
  placeBall(outOfPenaltyArea(spot, 1 - side));
  setPlayMode(sided(PM_FOUL_CHARGE_L, side));
  // Only a foul the tackler meant earns a card; a second yellow card is a red one.
  if (foul) giveCard(m_world.players[World::index(side, tackler.iUnum)], tackler.rng.chance(m_settings.redCardProbability));
  return true;
}

Player *Referee::foulVictim(const Player &tackler) {
  const Vec2 toBall = m_world.ball.pos - tackler.pos;
  const double ballDist = toBall.length();
  if (ballDist < 1e-9) return nullptr;
  const Vec2 along = toBall * (1.0 / ballDist);
  for (Player &o : m_world.players) {
    if (!o.onField() || o.iSide == tackler.iSide) continue;
    if ((m_world.ball.pos - o.pos).length() > o.type.playerSize + m_settings.ballSize + o.type.kickableMargin) continue;
    if (m_world.time - o.iDashTime > 1) continue;
    const Vec2 rel = o.pos - tackler.pos;
    const double ahead = rel.x * along.x + rel.y * along.y;
    const double aside = std::fabs(rel.x * along.y - rel.y * along.x);
    if (ahead < 0.0 || rel.length() > ballDist || aside > tackler.type.playerSize + o.type.playerSize) continue;
    double facing = std::fabs(std::remainder(o.dBody - toBall.dirDeg(), 360.0));
    if (facing > 90.0) continue;
    return &o;
  }
  return nullptr;
}

void Referee::giveCard(Player &p, bool red) {
  const std::string who = std::string(1, p.sideLetter()) + "_" + std::to_string(p.iUnum);
  if (!red && p.iCard == 0) {
    p.iCard = 1;
    announce("yellow_card_" + who);
    return;
  }
  p.iCard = 2;
  announce("red_card_" + who);
  sendOff(p);
}

void Referee::sendOff(Player &p) {
  p.bSentOff = true;
  p.iFoulCycles = p.iTackleCycles = 0;
  p.bDashPending = false;
  if (m_world.ball.iHolder == World::index(p.iSide, p.iUnum)) m_world.ball.iHolder = -1;
  // Beyond the touch line on his own half, where nobody plays.
  p.pos = Vec2((p.iSide == 0 ? -1.0 : 1.0) * 3.0 * p.iUnum, -(kHalfWidth + 5.0));
  p.vel = p.accel = Vec2();
}

// ---- the step -------------------------------------------------------------------------------

void Referee::startHalf() {
  m_iReadySteps = 0;
  // The first half is kicked off by the left team, the second by the right.
  if (m_bAssignTypes && !m_bTypesAssigned) assignTypes();
  if (m_world.time == halfCycles() * (m_iHalf - 1)) resetBodies();
  placeBall(Vec2());
  setPlayMode(m_iHalf % 2 == 1 ? PM_KICK_OFF_L : PM_KICK_OFF_R);
}

bool Referee::requestKickOff() {
  if (m_world.playMode != PM_BEFORE_KICK_OFF) return false;
  startHalf();
  return true;
}

void Referee::beforeStep() { m_ballBefore = m_world.ball.pos; }

void Referee::afterStep() {
  ++m_iModeSteps;
  const PlayMode pm = m_world.playMode;
  if (pm == PM_BEFORE_KICK_OFF) {
    if (m_settings.useOffside && m_settings.forbidKickOffOffside) ownHalves(true);
    // Registered, not connected: a player that has left still counts as having come.
    int left = 0, right = 0;
    for (const Player &p : m_world.players)
      if (p.bUsed) ++(p.iSide == 0 ? left : right);
    if (left == World::kTeamSize && right == World::kTeamSize) ++m_iReadySteps;
    else m_iReadySteps = 0;
    if (left > 0 && right > 0 && m_iHalf == 1) ++m_iBothTeamsSteps;
    bool start = m_bKickOffNow || m_iReadySteps >= m_settings.kickOffWait ||
                 (m_iHalf == 1 && m_iBothTeamsSteps >= m_settings.connectWait) ||
                 (m_iHalf > 1 && m_iModeSteps >= m_settings.kickOffWait);
    if (start) startHalf();
    return;
  }
  if (pm == PM_TIME_OVER) return;

  // Nobody strays further than 5 m outside the field.
  for (Player &p : m_world.players) {
    if (!p.onField()) continue;
    p.pos.x = clampTo(p.pos.x, -kHalfLength - 5.0, kHalfLength + 5.0);
    p.pos.y = clampTo(p.pos.y, -kHalfWidth - 5.0, kHalfWidth + 5.0);
  }

  if (m_bPenalties) {
    shootOutStep();
    return;
  }

  // The half ends in the step whose time reaches its end. A pause that ended in the step before
  // (the clock goes up by one as it ends) can carry the time one past it: the half still ends,
  // at its own time, rather than running on to the next multiple of its length.
  const int H = halfCycles();
  if (stepKind(pm) == STEP_NORMAL && m_world.time >= H * m_iHalf) {
    m_world.time = H * m_iHalf;
    if (m_iHalf < m_settings.nrNormalHalfs) startHalfPause();
    else endOfNormalTime();
    return;
  }

  if (pm == PM_GOAL_L || pm == PM_GOAL_R) {
    if (m_iModeSteps >= kGoalPause) {
      placeBall(Vec2());
      ownHalves(false);
      setPlayMode(pm == PM_GOAL_L ? PM_KICK_OFF_R : PM_KICK_OFF_L);
    }
    return;
  }
  if (isFaultPause(pm)) {
    if (m_iModeSteps >= kFaultPause) restartAfterPause();
    return;
  }
  if (checkGoal() || checkBallOut() || checkStuckBall()) return;

  if (endsOnKick(pm) || isGoalKick(pm)) {
    const int side = sideOfMode(pm);
    const int holder = m_world.ball.iHolder;
    if (isGoalKick(pm) && !inPenaltyArea(m_world.ball.pos, side)) {
      setPlayMode(PM_PLAY_ON);
    } else if (holder >= 0 && (pm == PM_FREE_KICK_L || pm == PM_FREE_KICK_R) &&
               !inPenaltyArea(m_world.ball.pos, sideOfIndex(holder))) {
      // The goalie carried the caught ball out of his area.
      placeBall(outOfPenaltyArea(m_world.ball.pos, sideOfIndex(holder)));
      setPlayMode(sided(PM_CATCH_FAULT_L, sideOfIndex(holder)));
    } else if (m_iModeSteps >= m_settings.dropBallTime) {
      dropBall();
    } else {
      keepAway(false);
    }
  }
}

bool Referee::checkGoal() {
  const Vec2 a = m_ballBefore, b = m_world.ball.pos;
  const double line = kHalfLength + m_settings.ballSize;
  for (int end = 0; end < 2; ++end) {
    const double sx = end == 0 ? 1.0 : -1.0;  // end 0: the right goal, where the left team scores
    if (sx * b.x <= line || sx * a.x > line) continue;
    double t = (line - sx * a.x) / (sx * b.x - sx * a.x);
    double y = a.y + t * (b.y - a.y);
    if (std::fabs(y) > m_settings.goalWidth / 2.0 + 0.06) continue;
    if (m_bIndirect) return false;  // the goal line rule below makes it a goal kick
    const int scorer = end;
    ++m_world.score[scorer];
    announce(std::string(scorer == 0 ? "goal_l_" : "goal_r_") + std::to_string(m_world.score[scorer]));
    m_world.ball.vel = Vec2();
    m_world.ball.accel = Vec2();
    m_world.ball.iHolder = -1;
    setPlayMode(scorer == 0 ? PM_GOAL_L : PM_GOAL_R);
    return true;
  }
  return false;
}

bool Referee::checkBallOut() {
  const Vec2 b = m_world.ball.pos;
  const double r = m_settings.ballSize;
  const int toucher = m_lastKick.idx >= 0 ? sideOfIndex(m_lastKick.idx) : -1;
  if (std::fabs(b.x) > kHalfLength + r) {
    const double sx = b.x > 0.0 ? 1.0 : -1.0, sy = b.y < 0.0 ? -1.0 : 1.0;
    const int defender = b.x > 0.0 ? 1 : 0;  // the team whose goal line it is
    if (toucher == defender) {
      placeBall(Vec2(sx * (kHalfLength - m_settings.ckickMargin), sy * (kHalfWidth - m_settings.ckickMargin)));
      setPlayMode(sided(PM_CORNER_KICK_L, 1 - defender));
    } else {
      placeBall(Vec2(sx * kGoalAreaX, sy * kGoalAreaY));
      setPlayMode(sided(PM_GOAL_KICK_L, defender));
    }
    return true;
  }
  if (std::fabs(b.y) > kHalfWidth + r) {
    if (toucher < 0) {
      dropBall();
      return true;
    }
    placeBall(Vec2(clampTo(b.x, -kHalfLength, kHalfLength), clampTo(b.y, -kHalfWidth, kHalfWidth)));
    setPlayMode(sided(PM_KICK_IN_L, 1 - toucher));
    return true;
  }
  return false;
}

bool Referee::checkStuckBall() {
  const Vec2 b = m_world.ball.pos;
  if (m_world.playMode != PM_PLAY_ON || (b - m_stuckCentre).length() > m_settings.ballStuckArea) {
    m_stuckCentre = b;
    m_iStuckSteps = 0;
    return false;
  }
  if (++m_iStuckSteps < m_settings.dropBallTime) return false;
  dropBall();
  return true;
}

void Referee::dropBall() {
  Vec2 b(clampTo(m_world.ball.pos.x, -kHalfLength, kHalfLength), clampTo(m_world.ball.pos.y, -kHalfWidth, kHalfWidth));
  if (std::fabs(b.x) > kPenaltyAreaX && std::fabs(b.y) < kPenaltyAreaY) b.x = b.x < 0.0 ? -(kPenaltyAreaX - 1e-3) : kPenaltyAreaX - 1e-3;
  placeBall(b);
  setPlayMode(PM_DROP_BALL);
  for (int side = 0; side < 2; ++side) keepOutOfCircle(side, b, kKeepAway + kClearMargin);
  setPlayMode(PM_PLAY_ON);
}

void Referee::restartAfterPause() {
  const PlayMode pm = m_world.playMode;
  const int other = 1 - sideOfMode(pm);
  placeBall(m_world.ball.pos);
  const bool foul = pm == PM_FOUL_CHARGE_L || pm == PM_FOUL_CHARGE_R || pm == PM_FOUL_PUSH_L || pm == PM_FOUL_PUSH_R;
  // A foul in the fouling team's own penalty area gives an indirect free kick.
  if (pm == PM_BACK_PASS_L || pm == PM_BACK_PASS_R || (foul && inPenaltyArea(m_world.ball.pos, 1 - other)))
    setPlayMode(sided(PM_INDIRECT_FREE_KICK_L, other));
  else
    setPlayMode(sided(PM_FREE_KICK_L, other));
}

void Referee::startHalfPause() {
  announce("half_time");
  ++m_iHalf;
  m_world.time = halfCycles() * (m_iHalf - 1);
  placeBall(Vec2());
  setPlayMode(PM_BEFORE_KICK_OFF);
  if (m_settings.useOffside && m_settings.forbidKickOffOffside) ownHalves(true);
}

void Referee::endOfNormalTime() {
  if (m_world.connectedCount(0) == 0 || m_world.connectedCount(1) == 0) endMatch("time_up_without_a_team");
  else if (m_bShootOut && m_world.score[0] == m_world.score[1]) startShootOut();
  else endMatch("time_up");
}

void Referee::endMatch(const char *word) {
  announce(word);
  m_world.ball.vel = Vec2();
  m_world.ball.accel = Vec2();
  setPlayMode(PM_TIME_OVER);
}

// ---- keeping players away -------------------------------------------------------------------

void Referee::keepAway(bool atChange) {
  const PlayMode pm = m_world.playMode;
  const int taker = sideOfMode(pm);
  if (taker < 0) return;
  if (pm == PM_KICK_OFF_L || pm == PM_KICK_OFF_R) {
    if (m_settings.useOffside && m_settings.forbidKickOffOffside) ownHalves(false);
    keepOutOfCircle(1 - taker, Vec2(), kKeepAway + (atChange ? 0.0 : kClearMargin));
  } else if (isGoalKick(pm)) {
    keepOutOfPenaltyArea(taker);
  } else {
    keepOutOfCircle(1 - taker, m_world.ball.pos, kKeepAway + kClearMargin);
  }
}

void Referee::keepOutOfCircle(int side, const Vec2 &centre, double distance) {
  for (Player &p : m_world.players) {
    if (!p.onField() || p.iSide != side) continue;
    const double radius = distance + p.type.playerSize;
    Vec2 d = p.pos - centre;
    double len = d.length();
    if (len >= radius) continue;
    // Straight out, or towards the player's own goal when standing on the spot.
    Vec2 u = len > 1e-9 ? d * (1.0 / len) : Vec2(side == 0 ? -1.0 : 1.0, 0.0);
    p.pos = centre + u * radius;
  }
}

void Referee::keepOutOfPenaltyArea(int areaSide) {
  const double sx = areaSide == 0 ? -1.0 : 1.0;
  for (Player &p : m_world.players) {
    if (!p.onField() || p.iSide == areaSide || !inPenaltyArea(p.pos, areaSide)) continue;
    const double size = p.type.playerSize;
    double toFront = sx * p.pos.x - kPenaltyAreaX;
    double toSide = kPenaltyAreaY - std::fabs(p.pos.y);
    if (toFront <= toSide) p.pos.x = sx * (kPenaltyAreaX - size);
    else p.pos.y = (p.pos.y < 0.0 ? -1.0 : 1.0) * (kPenaltyAreaY + size);
  }
}

void Referee::ownHalves(bool randomPoint) {
  for (Player &p : m_world.players) {
    if (!p.onField()) continue;
    bool wrongHalf = p.iSide == 0 ? p.pos.x > 0.0 : p.pos.x < 0.0;
    if (!wrongHalf) continue;
    const double size = p.type.playerSize;
    if (randomPoint) {
      double x = m_rng.uniform(-kHalfLength + size, -size);
      double y = m_rng.uniform(-kHalfWidth + size, kHalfWidth - size);
      p.pos = p.iSide == 0 ? Vec2(x, y) : Vec2(-x, -y);
    } else {
      p.pos.x = p.iSide == 0 ? -size : size;
    }
    p.vel = Vec2();
  }
}

void Referee::resetBodies() {
  // The same start values a player gets when it connects.
  for (Player &p : m_world.players) {
    if (!p.bConnected) continue;
    p.dStamina = m_settings.staminaMax;
    p.dRecovery = m_settings.recoverInit;
    p.dEffort = p.type.effortMax;
    p.dCapacity = Settings::kStaminaCapacity;
    p.iHearOur = p.iHearOpp = m_settings.hearMax;
  }
}

void Referee::assignTypes() {
  m_bTypesAssigned = true;
  const int nTypes = static_cast<int>(m_world.types.size());
  for (int side = 0; side < 2; ++side) {
    // The goalie first, then the others by number; each takes the lowest type its team has not
    // used yet, so the goalie (or number 1) keeps the default type.
    int order[World::kTeamSize];
    int n = 0;
    for (int u = 1; u <= World::kTeamSize; ++u)
      if (m_world.players[World::index(side, u)].bGoalie) order[n++] = World::index(side, u);
    for (int u = 1; u <= World::kTeamSize; ++u)
      if (!m_world.players[World::index(side, u)].bGoalie) order[n++] = World::index(side, u);
    int next = 0;
    for (int k = 0; k < n; ++k) {
      Player &p = m_world.players[order[k]];
      if (!p.bConnected) continue;
      if (next >= nTypes) break;  // more players than types: the rest keep the default
      const int id = next++;
      if (p.type.id == id) continue;
      p.type = m_world.types[static_cast<std::size_t>(id)];
      m_typeChanges.push_back(order[k]);
    }
  }
}

void Referee::takeTypeChanges(std::vector<int> *out) {
  out->insert(out->end(), m_typeChanges.begin(), m_typeChanges.end());
  m_typeChanges.clear();
}

void Referee::placeBall(const Vec2 &pos) {
  Ball &b = m_world.ball;
  b.pos = pos;
  b.vel = Vec2();
  b.accel = Vec2();
  b.iHolder = -1;
  m_ballBefore = pos;
}

bool Referee::inPenaltyArea(const Vec2 &pos, int side) const {
  const double r = m_settings.ballSize;
  const double sx = side == 0 ? -1.0 : 1.0;
  return sx * pos.x >= kPenaltyAreaX - r && sx * pos.x <= kHalfLength + r && std::fabs(pos.y) <= kPenaltyAreaY + r;
}

Vec2 Referee::outOfPenaltyArea(const Vec2 &pos, int side) const {
  Vec2 p(clampTo(pos.x, -kHalfLength, kHalfLength), clampTo(pos.y, -kHalfWidth, kHalfWidth));
  if (!inPenaltyArea(p, side)) return p;
  const double sx = side == 0 ? -1.0 : 1.0;
  const double r = m_settings.ballSize + 1e-3;
  double toFront = sx * p.x - (kPenaltyAreaX - r);
  double toSide = kPenaltyAreaY + r - std::fabs(p.y);
  if (toFront <= toSide) p.x = sx * (kPenaltyAreaX - r);
  else p.y = (p.y < 0.0 ? -1.0 : 1.0) * (kPenaltyAreaY + r);
  return p;
}

// ---- penalty shoot-out ----------------------------------------------------------------------
// Both teams shoot at the right goal. The referee places the players himself: the taker behind
// the spot, the defending goalie on the goal line, everybody else in the centre circle.

void Referee::startShootOut() {
  m_bPenalties = true;
  m_iPenSide = 0;
  m_iPenKicks[0] = m_iPenKicks[1] = 0;
  m_iPenScore[0] = m_iPenScore[1] = 0;
  announce("penalty_onfield_r");
  penaltySetup();
}

int Referee::penaltyTaker(int side) const {
  // Field players from number 11 down, the goalie last, then round again.
  int order[World::kTeamSize];
  int n = 0;
  for (int u = World::kTeamSize; u >= 1; --u) {
    const Player &p = m_world.players[World::index(side, u)];
    if (p.onField() && !p.bGoalie && u != 1) order[n++] = World::index(side, u);
  }
  for (int u = 1; u <= World::kTeamSize; ++u) {
    const Player &p = m_world.players[World::index(side, u)];
    if (p.onField() && (p.bGoalie || u == 1)) order[n++] = World::index(side, u);
  }
  return n == 0 ? -1 : order[m_iPenKicks[side] % n];
}

void Referee::penaltySetup() {
  const int side = m_iPenSide;
  m_iPenTaker = penaltyTaker(side);
  m_bPenTaken = false;
  const Vec2 spot(kHalfLength - m_settings.penDistX, 0.0);
  placeBall(spot);
  m_restartBall = spot;
  int keeper = -1;
  for (int u = 1; u <= World::kTeamSize; ++u) {
    const Player &p = m_world.players[World::index(1 - side, u)];
    if (p.onField() && (p.bGoalie || (keeper < 0 && u == 1))) keeper = World::index(1 - side, u);
  }
  int k = 0;
  for (int i = 0; i < World::kMaxPlayers; ++i) {
    Player &p = m_world.players[i];
    if (!p.onField()) continue;
    p.vel = Vec2();
    if (i == m_iPenTaker) {
      p.pos = spot - Vec2(2.0, 0.0);
      p.dBody = p.dBodyPending = 0.0;
    } else if (i == keeper) {
      p.pos = Vec2(kHalfLength - 1.0, 0.0);
      p.dBody = p.dBodyPending = 180.0;
    } else {
      p.pos = Vec2::polar(6.0, -90.0 + 9.0 * k++);
    }
  }
  setPlayMode(sided(PM_PENALTY_SETUP_L, side));
}

void Referee::penaltyResult(bool scored) {
  const int side = m_iPenSide;
  ++m_iPenKicks[side];
  if (scored) ++m_iPenScore[side];
  m_world.ball.vel = Vec2();
  m_world.ball.accel = Vec2();
  setPlayMode(sided(scored ? PM_PENALTY_SCORE_L : PM_PENALTY_MISS_L, side));
}

void Referee::shootOutStep() {
  const PlayMode pm = m_world.playMode;
  const int side = m_iPenSide;
  if (pm == sided(PM_PENALTY_SETUP_L, side)) {
    if (m_iModeSteps >= m_settings.penSetupWait) setPlayMode(sided(PM_PENALTY_READY_L, side));
  } else if (pm == sided(PM_PENALTY_READY_L, side)) {
    if (m_iModeSteps >= m_settings.penTakenWait) penaltyResult(false);
  } else if (pm == sided(PM_PENALTY_TAKEN_L, side)) {
    const Vec2 a = m_ballBefore, b = m_world.ball.pos;
    const double line = kHalfLength + m_settings.ballSize;
    if (b.x > line && a.x <= line) {
      double y = a.y + (line - a.x) / (b.x - a.x) * (b.y - a.y);
      penaltyResult(std::fabs(y) <= m_settings.goalWidth / 2.0 + 0.06);
    } else if (std::fabs(b.x) > line || std::fabs(b.y) > kHalfWidth + m_settings.ballSize ||
               m_world.ball.vel.length() < 0.01 || m_iModeSteps >= m_settings.penTakenWait) {
      penaltyResult(false);
    }
  } else if (m_iModeSteps >= m_settings.penBeforeSetupWait) {
    // After a score or a miss: decided, or the other team's turn.
    const int n = m_settings.penNrKicks;
    const int k0 = m_iPenKicks[0], k1 = m_iPenKicks[1], g0 = m_iPenScore[0], g1 = m_iPenScore[1];
    bool decided;
    if (k0 <= n && k1 <= n && !(k0 == n && k1 == n)) decided = g0 + (n - k0) < g1 || g1 + (n - k1) < g0;
    else decided = k0 == k1 && g0 != g1;
    if (decided) {
      endMatch(g0 > g1 ? "penalty_winner_l" : "penalty_winner_r");
    } else if (k0 == k1 && k0 >= n + m_settings.penMaxExtraKicks) {
      endMatch("penalty_draw");
    } else {
      m_iPenSide = 1 - side;
      penaltySetup();
    }
  }
}
