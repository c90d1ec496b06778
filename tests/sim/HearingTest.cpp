// Hearing capacity, attention and the ear switches.
#include <gtest/gtest.h>

#include "SimCore.h"

namespace {
// Runs one delivery round and keeps, in the order given, only the messages whose first callback
// argument equals the listener's index; messages meant for other players are dropped.
std::vector<std::string> deliver(SimCore &sim, int listener) {
  std::vector<std::string> got;
  sim.hearing.deliver([&](int i, const std::string &m) {
    if (i == listener) got.push_back(m);
  });
  return got;
}
}  // namespace

TEST(HearingTest, AttentionPicksTheFocusedSpeaker) {
  // Each of the twenty rounds uses a fresh simulator. With two says and no focus the pick would be
  // random, so repeating shows the focused speaker is chosen every time rather than by chance.
  for (int trial = 0; trial < 20; ++trial) {
    SimCore sim;
    Player &l = sim.add(0, 1, 0, 0, 0);
    Player &a = sim.add(0, 2, 5, 0, 0);
    Player &b = sim.add(0, 3, -5, 0, 0);
    sim.run(l, "(attentionto our 3)");
    EXPECT_EQ(l.iFocusSide, 0);
    EXPECT_EQ(l.iFocusUnum, 3);
    sim.run(a, "(say \"aa\")");
    sim.run(b, "(say \"bb\")");
    std::vector<std::string> got = deliver(sim, World::index(0, 1));
    ASSERT_EQ(got.size(), 1u);
    // Player 3 stands at x -5, straight behind a listener at the origin facing 0, hence direction
    // 180 in the heard message.
    EXPECT_EQ(got[0], "(hear 0 180 our 3 \"bb\")");
  }
}

// Without attention one message of several is picked at random: the same one whatever order the
// says arrived in, so that a seeded match plays the same way again.
TEST(HearingTest, PickDoesNotDependOnTheOrderTheSaysArrived) {
  std::string first;
  for (bool bReversed : {false, true}) {
    SimCore sim;
    sim.add(0, 1, 0, 0, 0);
    Player &a = sim.add(0, 2, 5, 0, 0);
    Player &b = sim.add(0, 3, -5, 0, 0);
    // The second pass swaps which say arrives first. The pick from the first pass is kept in
    // first, and the second pass must match it.
    sim.run(bReversed ? b : a, bReversed ? "(say \"bb\")" : "(say \"aa\")");
    sim.run(bReversed ? a : b, bReversed ? "(say \"aa\")" : "(say \"bb\")");
    std::vector<std::string> got = deliver(sim, World::index(0, 1));
    ASSERT_EQ(got.size(), 1u);
    if (!bReversed) first = got[0];
    EXPECT_EQ(got[0], first) << "says in reverse order";
  }
}

TEST(HearingTest, CapacityPerTeamAndPartialForm) {
  SimCore sim;
  Player &l = sim.add(0, 1, 0, 0, 0);
  Player &mate2 = sim.add(0, 2, 5, 0, 0);
  Player &mate3 = sim.add(0, 3, -5, 0, 0);
  Player &opp = sim.add(1, 1, 0, 5, 0);
  // Team-mate messages beyond capacity are then heard in the partial form, with no direction and
  // no text.
  sim.run(l, "(ear (on our partial))");
  sim.run(mate2, "(say \"aa\")");
  sim.run(mate3, "(say \"bb\")");
  sim.run(opp, "(say \"cc\")");
  std::vector<std::string> got = deliver(sim, World::index(0, 1));
  int fullOur = 0, partialOur = 0, fullOpp = 0;
  for (const std::string &m : got) {
    // A full team-mate message is told apart by its quoted text. The partial form names only the
    // sender's number, and the opponent at (0, 5) is heard from direction 90.
    if (m.find("our") != std::string::npos && m.find('"') != std::string::npos) ++fullOur;
    else if (m == "(hear 0 our 2)" || m == "(hear 0 our 3)") ++partialOur;
    else if (m == "(hear 0 90 opp \"cc\")") ++fullOpp;
  }
  EXPECT_EQ(fullOur, 1) << "hear_max 1: one full team-mate message per cycle";
  EXPECT_EQ(partialOur, 1) << "the other comes in the partial form, which this ear asked for";
  EXPECT_EQ(fullOpp, 1) << "the opponents' counter is separate";
  sim.physics.step();
  EXPECT_EQ(l.iHearOur, 1) << "capacity grows back by hear_inc at the step";
}

TEST(HearingTest, EarOffAndUnknownTeam) {
  SimCore sim;
  Player &l = sim.add(0, 1, 0, 0, 0);
  Player &opp = sim.add(1, 1, 0, 5, 0);
  // With opponents switched off, the say from the opposing team reaches this listener not at all.
  sim.run(l, "(ear (off opp))");
  sim.run(opp, "(say \"cc\")");
  EXPECT_TRUE(deliver(sim, World::index(0, 1)).empty());
  // An unknown team name is refused with an error reply, one message long.
  std::vector<std::string> replies = sim.run(l, "(ear (on Nobody))");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], "(error no team with name Nobody)");
}
