/*
 * Parses scenario text into items and applies each one to the world and the referee once its cycle
 * has come. add parses every line before it keeps any, so a bad line leaves the stored items
 * untouched; loadFile reads a whole file and passes it to add. applyDue is meant to be called
 * again and again as the clock runs: it marks the items it applies, keeps player items back until
 * their player is connected, and drops the applied ones. pending tells whether anything is left.
 */
#include "Scenario.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "ParamSet.h"
#include "Referee.h"
#include "World.h"

namespace {
// Fails when the word is missing, does not parse, or its magnitude is 1e6 or more; this bound
// covers every position, velocity, angle, number and tick count.
bool number(const std::vector<std::string> &w, std::size_t i, double *v) {
  return i < w.size() && parseNumber(w[i], v) && std::fabs(*v) < 1e6;
}
}  // namespace

bool Scenario::parseLine(const std::string &line, Item *item, std::string *error) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string tok;
  while (in >> tok && w.size() < 16) w.push_back(tok);
  if (w.size() < 2) {
    *error = "expected CYCLE ITEM";
    return false;
  }
  double c = 0.0;
  if (w[0] == "now") {
    item->cycle = -1;
  } else if (parseNumber(w[0], &c) && c >= 0.0 && c < 1e9 && c == std::rint(c)) {
    item->cycle = static_cast<int>(c);
  } else {
    *error = "bad cycle " + w[0];
    return false;
  }
  if (w[1] == "play_mode") {
    item->kind = ITEM_PLAY_MODE;
    if (w.size() != 3 || !playModeFromWord(w[2], &item->playMode)) {
      *error = "bad play mode";
      return false;
    }
    return true;
  }
  if (w[1] == "ball") {
    item->kind = ITEM_BALL;
    bool ok = (w.size() == 4 || w.size() == 6) && number(w, 2, &item->pos.x) && number(w, 3, &item->pos.y);
    if (ok && w.size() == 6) ok = number(w, 4, &item->vel.x) && number(w, 5, &item->vel.y);
    if (!ok) *error = "expected ball X Y [VX VY]";
    return ok;
  }
  if (w[1] == "player") {
    item->kind = ITEM_PLAYER;
    double unum = 0.0;
    // The allowed counts 6, 8, 9 and 10 mean position only, then velocity, body and neck; 7 is
    // refused because a velocity needs both parts. UNUM must be a whole number from 1 to
    // kTeamSize.
    bool ok = w.size() >= 6 && w.size() <= 10 && w.size() != 7 && (w[2] == "l" || w[2] == "r") &&
              number(w, 3, &unum) && unum >= 1 && unum <= World::kTeamSize && unum == std::rint(unum) &&
              number(w, 4, &item->pos.x) && number(w, 5, &item->pos.y);
    if (ok && w.size() >= 8) ok = number(w, 6, &item->vel.x) && number(w, 7, &item->vel.y);
    // The flag takes the parse result, so it is set only when the angle parsed.
    if (ok && w.size() >= 9) ok = item->hasBody = number(w, 8, &item->body);
    if (ok && w.size() >= 10) ok = item->hasNeck = number(w, 9, &item->neck);
    if (!ok) {
      *error = "expected player l|r UNUM X Y [VX VY [BODY [NECK]]]";
      return false;
    }
    item->side = w[2] == "l" ? 0 : 1;
    item->unum = static_cast<int>(unum);
    return true;
  }
  if (w[1] == "see_phase") {
    item->kind = ITEM_SEE_PHASE;
    double unum = 0.0, ticks = 0.0;
    // TICKS must be a whole number from 0 to 7.
    bool ok = w.size() == 5 && (w[2] == "l" || w[2] == "r") && number(w, 3, &unum) && unum >= 1 &&
              unum <= World::kTeamSize && unum == std::rint(unum) && number(w, 4, &ticks) && ticks >= 0 &&
              ticks < 8 && ticks == std::rint(ticks);
    if (!ok) {
      *error = "expected see_phase l|r UNUM TICKS (0 to 7)";
      return false;
    }
    item->side = w[2] == "l" ? 0 : 1;
    item->unum = static_cast<int>(unum);
    item->ticks = static_cast<int>(ticks);
    return true;
  }
  *error = "unknown item " + w[1];
  return false;
}

bool Scenario::add(const std::string &text, std::string *error) {
  std::vector<Item> items;
  std::istringstream in(text);
  std::string line;
  // Blank and comment-only lines are counted too, so the line number in an error matches the text
  // as written.
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    // Once the comment is cut off, a line holding only spaces, tabs or carriage returns is
    // skipped.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    Item item;
    std::string why;
    if (!parseLine(line, &item, &why)) {
      *error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
    items.push_back(item);
  }
  // Items are appended only after every line has parsed: all or nothing.
  m_items.insert(m_items.end(), items.begin(), items.end());
  return true;
}

bool Scenario::loadFile(const std::string &path, std::string *error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return add(ss.str(), error);
}

bool Scenario::pending() const {
  for (const Item &it : m_items)
    if (!it.applied) return true;
  return false;
}

int Scenario::applyDue(World &world, Referee &referee) {
  int applied = 0;
  for (Item &it : m_items) {
    // A "now" item (cycle -1) is due at once; any other item is due once world.time reaches its
    // cycle.
    if (it.applied || (it.cycle >= 0 && world.time < it.cycle)) continue;
    switch (it.kind) {
      case ITEM_PLAY_MODE:
        referee.setPlayMode(it.playMode);
        break;
      case ITEM_BALL:
        world.ball.pos = it.pos;
        world.ball.vel = it.vel;
        world.ball.accel = Vec2();
        world.ball.iHolder = -1;
        break;
      case ITEM_PLAYER: {
        Player *p = world.find(it.side, it.unum);
        // continue skips the applied mark, so the item stays in the list and is tried again on a
        // later call.
        if (p == nullptr || !p->bConnected) continue;  // waits for the player to connect
        p->pos = it.pos;
        p->vel = it.vel;
        p->accel = Vec2();
        p->bDashPending = false;
        // The pending body is set as well so that it does not turn the player back at the next
        // step; the neck is stored as given, without normalising.
        if (it.hasBody) p->dBody = p->dBodyPending = normalizeDeg(it.body);
        if (it.hasNeck) p->dNeck = p->dNeckPending = it.neck;
        break;
      }
      case ITEM_SEE_PHASE: {
        Player *p = world.find(it.side, it.unum);
        if (p == nullptr || !p->bConnected) continue;
        p->iSeeTicks = it.ticks;
        break;
      }
    }
    it.applied = true;
    ++applied;
  }
  if (applied > 0) {
    // Applied items that are done are dropped so a long control session does not grow.
    std::vector<Item> left;
    for (const Item &it : m_items)
      if (!it.applied) left.push_back(it);
    m_items.swap(left);
  }
  return applied;
}
