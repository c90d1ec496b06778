#pragma once
#include <chrono>
#include <string>

#include "World.h"

// Per player, what came and went in each cycle, and from it two figures of a match:
//
// - How often a player answered: of the cycles whose body sense (and, in synchronous mode,
//   think) reached it, those in which it sent anything, and those in which it sent a command
//   that plays (body, neck, view, say, point, attention; not (done) nor session settings such
//   as clang). Counted where its datagrams reach the simulator, before any loss.
// - Late cycles: cycles in which a player that was playing had no command carried out because
//   its command for the cycle came after the step. Commands carry no cycle number, so lateness
//   is read from arrival times: a player that sent commands in cycle t-1 and none in cycle t is
//   late in t when, in cycle t+1, two or more datagrams with such commands arrive, or the first
//   arrives before it could have been an answer to cycle t+1 (before the first visual message of
//   t+1 was sent to it, and in the first half of the cycle). An agent that sent nothing in t and
//   answers a visual message of t+1 quickly is not counted; one that answers a body sense at
//   once after a silent cycle would be. In synchronous mode, where every answer comes at once,
//   only the second command tells.
class Traffic {
 public:
  using Clock = std::chrono::steady_clock;

  struct Counts {
    int iInformed = 0;  // cycles in which what the player needs to act reached it
    int iAnswered = 0;  // of those, cycles in which it sent any datagram
    int iActed = 0;     // of those, cycles in which it sent a command that plays
    int iLate = 0;      // late cycles, as above
    int iLostTo = 0;    // datagrams to the player that the link lost
    int iLostFrom = 0;  // datagrams from the player that the link lost
  };

  explicit Traffic(int iStepMs = 100) : m_iStepMs(iStepMs) {}
  void setStepMs(int iStepMs) { m_iStepMs = iStepMs; }

  // A step: closes the cycle that ends for every player and opens the next one.
  void step(const World &world, bool bSynch, Clock::time_point now);
  // A player took the slot anew: nothing of an earlier occupant counts for it.
  void reset(int idx);

  void senseBodySent(int idx, bool bDelivered);
  void thinkSent(int idx, bool bDelivered);
  void seeSent(int idx, bool bDelivered, Clock::time_point now);
  // A datagram from the player reached the simulator (it may still be lost on the link);
  // bCommand: it holds a command that plays.
  void arrived(int idx, bool bCommand);
  // A datagram of the player with a command that plays takes effect now.
  void delivered(int idx, Clock::time_point now);
  void lost(int idx, bool bToPlayer);

  const Counts &counts(int idx) const { return m_counts[idx]; }
  // Appends ,"players":[{"side":"l","unum":1,"informed":...,"answered":...,"acted":...,
  // "late":...,"lost_to":...,"lost_from":...},...] for every player given a number.
  void appendJson(std::string &out, const World &world) const;
  // "Late cycles: Tarvilo 0, Rival 2 (Rival 7: 2)".
  std::string lateLine(const World &world) const;
  // "Commands in 93.1% of the cycles they could: Tarvilo 94.0% (worst 4: 91.2%), Rival ..."; the
  // share of (done) or any other datagram where a team sent no command at all.
  std::string answerLine(const World &world) const;

 private:
  struct Cycle {
    bool bSense = false, bThink = false;
    bool bAnswered = false, bActed = false;
    int iDelivered = 0;        // command datagrams that took effect in the cycle
    double dFirstMs = 0.0;     // arrival of the first of them, after the step
    double dFirstSeeMs = 1e9;  // first visual message sent, after the step
  };
  struct State {
    Cycle cur;
    bool bPrevDelivered = false;    // the cycle before cur had a command carried out
    bool bSilentAfterPlay = false;  // the cycle before cur had none, the one before that had
  };
  double sinceStep(Clock::time_point now) const;

  int m_iStepMs;
  Clock::time_point m_stepStart{};
  State m_state[World::kMaxPlayers];
  Counts m_counts[World::kMaxPlayers];
};
