/*
 * Applies one parsed command to a player, using per-cycle flags on the Player. The six body
 * commands share the bBodyDone slot, turn_neck has its own bNeckDone, and pointto is blocked while
 * iArmMovable is positive. Physics carries out the movement, Hearing takes say messages, and
 * textual replies are collected for the caller to send. The other commands may repeat within a
 * cycle.
 */
#include "Executor.h"

#include "Format.h"
#include "Hearing.h"
#include "Physics.h"
#include "SenseBody.h"
#include "Settings.h"
#include "World.h"

Executor::Executor(World &world, const Settings &settings, Physics &physics, Hearing &hearing)
    : m_world(world), m_s(settings), m_physics(physics), m_hearing(hearing) {}

static bool isBodyCommand(CommandKind k) {
  // These six kinds share one slot per cycle. turn_neck, say, pointto and the rest are outside it.
  return k == CMD_DASH || k == CMD_TURN || k == CMD_KICK || k == CMD_CATCH || k == CMD_TACKLE || k == CMD_MOVE;
}

void Executor::execute(Player &p, const Command &cmd, std::vector<std::string> *replies, bool *bye) {
  // One body command per cycle: later ones are dropped without a word.
  if (isBodyCommand(cmd.kind) && (p.bBodyDone || p.bSentOff)) return;
  switch (cmd.kind) {
    case CMD_DASH:
      m_physics.dash(p, cmd.a, cmd.b, cmd.bFlag);
      // iDashTime keeps the cycle of the latest dash.
      p.iDashTime = m_world.time;
      p.bBodyDone = true;
      break;
    case CMD_TURN:
      m_physics.turn(p, cmd.a);
      ++p.cTurn;
      p.bBodyDone = true;
      break;
    case CMD_TURN_NECK:
      if (p.bNeckDone) break;
      m_physics.turnNeck(p, cmd.a);
      ++p.cTurnNeck;
      p.bNeckDone = true;
      break;
    case CMD_KICK:
      // kick and catch take the slot even when Physics reports failure. Only successful ones are
      // counted.
      if (m_physics.kick(p, cmd.a, cmd.b)) ++p.cKick;
      p.bBodyDone = true;
      break;
    case CMD_CATCH:
      if (m_physics.catchBall(p, cmd.a)) ++p.cCatch;
      p.bBodyDone = true;
      break;
    case CMD_TACKLE:
      // A tackle is counted and takes the slot whatever its outcome.
      m_physics.tackle(p, cmd.a, cmd.bFlag);
      ++p.cTackle;
      p.bBodyDone = true;
      break;
    case CMD_MOVE: {
      MoveResult r = m_physics.move(p, cmd.a, cmd.b);
      if (r == MOVE_IGNORED) break;  // silently, and the slot stays free
      ++p.cMove;
      p.bBodyDone = true;
      if (r == MOVE_TOO_MANY) replies->push_back("(error too_many_moves)");
      if (r == MOVE_DONE_WARNING) replies->push_back("(warning moving_to_opponent_field)");
      break;
    }
    case CMD_SAY:
      // Text longer than sayMsgSize is dropped with no reply and no count.
      if (static_cast<int>(cmd.text.size()) > m_s.sayMsgSize) break;  // too long: ignored
      ++p.cSay;
      // The speaker is identified to Hearing by its player slot index.
      m_hearing.say(World::index(p.iSide, p.iUnum), cmd.text);
      break;
    case CMD_CHANGE_VIEW:
      // Any word other than narrow or wide means normal. The parser only admits these three.
      p.viewWidth = cmd.word == "narrow" ? VIEW_NARROW : (cmd.word == "wide" ? VIEW_WIDE : VIEW_NORMAL);
      p.bHighQuality = !cmd.bFlag;
      ++p.cChangeView;
      break;
    case CMD_POINTTO:
      // While the arm ban lasts, pointto is ignored with no count.
      if (p.iArmMovable > 0) break;
      if (cmd.bFlag) {
        p.iArmExpires = 0;
      } else {
        // The target is stored as a field point, from distance a and direction b measured from the
        // head direction.
        p.posPointTo = p.pos + Vec2::polar(cmd.a, p.headDir() + cmd.b);
        p.iArmExpires = m_s.pointToDuration;
      }
      // Both "off" and a new target start the ban.
      p.iArmMovable = m_s.pointToBan;
      ++p.cPointTo;
      break;
    case CMD_ATTENTIONTO:
      attentionTo(p, cmd);
      break;
    case CMD_EAR:
      ear(p, cmd, replies);
      break;
    case CMD_SENSE_BODY: {
      std::string msg;
      appendSenseBody(p, m_world.time, &msg);
      replies->push_back(msg);
      break;
    }
    case CMD_SCORE: {
      std::string msg = "(score ";
      fmt::appendInt(msg, m_world.time);
      msg += ' ';
      // The reply puts the player's own side's score first.
      fmt::appendInt(msg, m_world.score[p.iSide]);
      msg += ' ';
      fmt::appendInt(msg, m_world.score[1 - p.iSide]);
      msg += ')';
      replies->push_back(msg);
      break;
    }
    case CMD_CLANG: {
      std::string msg = "(ok clang (ver ";
      fmt::appendInt(msg, cmd.n);
      msg += ' ';
      fmt::appendInt(msg, cmd.m);
      msg += "))";
      replies->push_back(msg);
      break;
    }
    case CMD_COMPRESSION:
      replies->push_back("(warning compression_unsupported)");
      break;
    case CMD_DONE:
      p.bDone = true;
      break;
    case CMD_BYE:
      *bye = true;
      break;
  }
}

// Resolves a team word of attentionto or ear into an absolute side; -1 if unknown.
static int sideOfWord(const World &world, const Player &p, const std::string &w) {
  // Relative words resolve against the player's side. Anything else is looked up as a team name.
  if (w == "our") return p.iSide;
  if (w == "opp") return 1 - p.iSide;
  if (w == "l" || w == "left") return 0;
  if (w == "r" || w == "right") return 1;
  return world.sideOf(w);
}

void Executor::attentionTo(Player &p, const Command &cmd) {
  if (cmd.bFlag) {
    p.iFocusSide = -1;
    p.iFocusUnum = 0;
    ++p.cAttentionTo;
    return;
  }
  int side = sideOfWord(m_world, p, cmd.word);
  // The unum must lie within the connected count of that side. Attending to oneself or to an
  // unconnected player is ignored silently, and no counter changes.
  if (side < 0 || cmd.n < 1 || cmd.n > m_world.connectedCount(side)) return;
  if (side == p.iSide && cmd.n == p.iUnum) return;
  const Player *target = m_world.find(side, cmd.n);
  if (target == nullptr || !target->bConnected) return;
  p.iFocusSide = side;
  p.iFocusUnum = cmd.n;
  ++p.cAttentionTo;
}

void Executor::ear(Player &p, const Command &cmd, std::vector<std::string> *replies) {
  int teams[2] = {0, 1};  // 0 team-mates, 1 opponents
  int nTeams = 2;
  // An empty word means both teams. The indices are relative: 0 is the player's own team, 1 the
  // opponents.
  if (!cmd.word.empty()) {
    int side = sideOfWord(m_world, p, cmd.word);
    if (side < 0) {
      replies->push_back("(error no team with name " + cmd.word + ")");
      return;
    }
    teams[0] = side == p.iSide ? 0 : 1;
    nTeams = 1;
  }
  // An empty mode sets both flags. For example, "(ear (off opp p))" clears only bEarPartial[1].
  bool partial = cmd.text.empty() || cmd.text == "partial" || cmd.text == "p";
  bool full = cmd.text.empty() || cmd.text == "complete" || cmd.text == "c";
  for (int k = 0; k < nTeams; ++k) {
    if (full) p.bEarFull[teams[k]] = cmd.bFlag;
    if (partial) p.bEarPartial[teams[k]] = cmd.bFlag;
  }
}
