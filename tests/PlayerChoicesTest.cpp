// The pass, shot and dribble choices: played on the simulator and judged from its game log, and
// on a world placed by hand, where the ball goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fuzzy/PassShotEngines.h"
#include "fuzzy/PositioningEngines.h"
#include "support/PlayerWorld.h"
#include "support/ScenarioLines.h"

namespace {

struct Placed {
  ObjectT o;
  VecPosition pos;
};

// The agent at rest at posAgent facing the opponents' goal, the ball half a metre ahead, and
// the others where the case puts them.
void setUp(PlayerWorld &w, VecPosition posAgent, const std::vector<Placed> &others,
           AngDeg angNeck = 0) {
  w.agent(posAgent, 0, VecPosition(0, 0), angNeck);
  w.ball(posAgent + VecPosition(0.5, 0));
  for (const Placed &p : others) w.place(p.o, p.pos);
  w.settle();
}

// Where the ball's course crosses the vertical line at x, after the kick soc.
double courseYAtX(PlayerWorld &w, SoccerCommand soc, double x) {
  const VecPosition vel = w.ballVelocityAfter(soc);
  const VecPosition posBall = w.wm.getBallPos();
  return posBall.getY() + vel.getY() * (x - posBall.getX()) / vel.getX();
}

AngDeg directionAfter(PlayerWorld &w, SoccerCommand soc) {
  return w.ballVelocityAfter(soc).getDirection();
}

// What a field player does with the ball at its feet: the zone action for its distance to the
// opponents' goal, as the role behaviours call them.
SoccerCommand playTheBall(ScenarioAgent &a) {
  if (!a.wm->isBallKickable()) return SoccerCommand(CMD_ILLEGAL);
  const VecPosition posAgente = a.wm->getAgentGlobalPosition(), posBola = a.wm->getBallPos();
  const double g = a.wm->getRelDistanceOpponentGoal();
  if (g <= 30 && a.wm->isInTheirPenaltyArea(posAgente))
    a.player->acaoGrandeArea(posAgente, posBola);
  else if (g <= 30)
    a.player->acaoProximoGrandeArea(posAgente, posBola);
  else if (g <= 40)
    a.player->acaoIntermediariaAdversario(posAgente, posBola);
  else if (g < 60)
    a.player->acaoMeioCampo(posAgente, posBola);
  else
    a.player->acaoDefesa(posAgente, posBola);
  return a.act->getPrimaryCommand();
}

}  // namespace

// ======================================================================= on the simulator

// With the ball at its feet near their goal and only their goalkeeper in the way, the agent
// shoots past him and scores.
TEST(PlayerChoicesTest, OpenGoalIsScored) {
  struct Case {
    const char *strName;
    VecPosition posAgent;
    VecPosition posGoalie;
  };
  const Case cases[] = {
      {"keeper on the near side", {40, 5}, {51, -2}},
      {"keeper on the far side", {42, -8}, {51, 2}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    SimScenario sim(ballAtFeetLines(c.posAgent) + playerLine('r', 1, c.posGoalie, 180));
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    addStandingAgents(sim, 1, "Rival", 1);  // their goalkeeper, who only watches
    agent.setSkill(playTheBall);
    const auto scored = [](const LogCycle &cycle) { return cycle.iScore[0] > 0; };
    sim.run(25, scored);
    const std::vector<LogCycle> &log = sim.finish();
    const auto it = std::find_if(log.begin(), log.end(), scored);
    ASSERT_NE(it, log.end()) << "no goal; the ball ended at " << log.back().posBall;
    ASSERT_FALSE(agent.commands.empty());
    EXPECT_LE(it->iCycle - agent.commands.front().first, 10);
  }
}

// The safe forward pass of dead balls goes to a free team-mate ahead; with an opponent standing
// in the lane to him it goes elsewhere. (The open-play pass rating counts only the opponents
// around the receiver, so a lane blocked further off does not change it.)
TEST(PlayerChoicesTest, OpponentInTheLaneChangesTheSafePass) {
  struct Case {
    const char *strName;
    bool bOpponentInLane;
  };
  const Case cases[] = {{"free lane", false}, {"opponent in the lane", true}};
  const VecPosition posAgent(-10, 0), posMate(2, 0), posOpp(-3, 0.5);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    std::string strSetup = ballAtFeetLines(posAgent) + playerLine('l', 2, posMate, 180);
    if (c.bOpponentInLane) strSetup += playerLine('r', 1, posOpp, 180);
    SimScenario sim(strSetup);
    ASSERT_TRUE(sim.ok());
    ScenarioAgent &agent = sim.addAgent();
    addStandingAgents(sim, 1, "Tarvilo", 3);
    if (c.bOpponentInLane) addStandingAgents(sim, 1, "Rival", 2);
    agent.setSkill([](ScenarioAgent &a) {
      return a.wm->isBallKickable() ? a.player->passe(a.wm->getAgentGlobalPosition())
                                    : SoccerCommand(CMD_ILLEGAL);
    });
    const double dReach = agent.ss.getMaximalKickDist();
    const auto received = [&](const LogCycle &cycle) {
      const LogPlayer *p = cycle.player('l', 2);
      return p != nullptr && p->pos.getDistanceTo(cycle.posBall) < dReach;
    };
    sim.run(30, received);
    const std::vector<LogCycle> &log = sim.finish();
    EXPECT_EQ(std::any_of(log.begin(), log.end(), received), !c.bOpponentInLane);
    ASSERT_FALSE(log.empty());
    EXPECT_GT(log.back().posBall.getDistanceTo(posAgent), 5.0) << "the ball was not played";
  }
}

// ===================================================================== on a placed world

// A free team-mate close ahead is rated worth a pass, and the pass goes to him; our goalkeeper in
// the same place never gets the ball (he would catch it, and the catch of a pass from a
// team-mate is a free kick for them), in the open-play choice as in the safe dead-ball pass.
TEST(PlayerChoicesTest, NoPassBackToOurGoalkeeper) {
  struct Case {
    const char *strName;
    ObjectT mate;
    bool bDeadBall;  // the safe forward pass of dead balls, else the open-play choice
    bool bPass;
  };
  const Case cases[] = {
      {"field player, open play", OBJECT_TEAMMATE_6, false, true},
      {"goalkeeper, open play", OBJECT_TEAMMATE_1, false, false},
      {"field player, dead ball", OBJECT_TEAMMATE_6, true, true},
      {"goalkeeper, dead ball", OBJECT_TEAMMATE_1, true, false},
  };
  const VecPosition posAgent(-46, 10), posMate(-42, 5);
  const AngDeg angToMate = (posMate - (posAgent + VecPosition(0.5, 0))).getDirection();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    setUp(w, posAgent, {{c.mate, posMate}});
    EXPECT_GE(w.player->decisaoPasse(posAgent, c.mate), 8.0);
    const SoccerCommand soc = c.bDeadBall ? w.player->passe(posAgent)
                                          : w.player->melhorPasse(posAgent, 8.0, false, true);
    ASSERT_EQ(soc.commandType, CMD_KICK);
    const AngDeg angBall = directionAfter(w, soc);
    if (c.bPass) {
      EXPECT_NEAR(angBall, angToMate, 3.0);
    } else {
      EXPECT_GT(std::fabs(VecPosition::normalizeAngle(angBall - angToMate)), 30.0) << angBall;
    }
  }
}

// The safe pass of our dead balls goes forward: only a team-mate ahead of the taker (further up
// the field, however little) receives it, whatever comes first in the walk over the team (the
// highest number first); a free team-mate level with or behind the taker does not, and with
// nobody ahead the ball is cleared.
TEST(PlayerChoicesTest, DeadBallSafePassGoesOnlyForward) {
  struct Case {
    const char *strName;
    std::vector<Placed> mates;
    ObjectT receiver;  // OBJECT_ILLEGAL: nobody, the ball is cleared
  };
  const VecPosition posAgent(-10, 0);
  const Case cases[] = {
      {"behind first in the walk, ahead later",
       {{OBJECT_TEAMMATE_9, {-20, 5}}, {OBJECT_TEAMMATE_5, {0, 8}}}, OBJECT_TEAMMATE_5},
      {"only one behind", {{OBJECT_TEAMMATE_9, {-20, 5}}}, OBJECT_ILLEGAL},
      {"half a metre behind first, half a metre ahead later",
       {{OBJECT_TEAMMATE_9, {-10.5, 12}}, {OBJECT_TEAMMATE_5, {-9.5, -12}}}, OBJECT_TEAMMATE_5},
      {"level with the taker", {{OBJECT_TEAMMATE_9, {-10, 12}}}, OBJECT_ILLEGAL},
      {"ahead first in the walk", {{OBJECT_TEAMMATE_9, {0, 8}}, {OBJECT_TEAMMATE_5, {-20, 5}}},
       OBJECT_TEAMMATE_9},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    setUp(w, posAgent, c.mates);
    const SoccerCommand soc = w.player->passe(posAgent);
    ASSERT_EQ(soc.commandType, CMD_KICK);
    const AngDeg angBall = directionAfter(w, soc);
    for (const Placed &m : c.mates) {
      const AngDeg angToMate = (m.pos - w.wm.getBallPos()).getDirection();
      const AngDeg angOff = std::fabs(VecPosition::normalizeAngle(angBall - angToMate));
      if (m.o == c.receiver)
        EXPECT_LT(angOff, 3.0) << "not passed to " << m.pos;
      else
        EXPECT_GT(angOff, 10.0) << "passed to " << m.pos;
    }
  }
}

// The potential-field dribble pushes the ball away from every player near the agent, team-mates
// numbered below the agent included (the agent itself comes first in the walk over the players
// and has no confidence of its own to speak of).
TEST(PlayerChoicesTest, PotentialFieldPushesAwayFromEveryNearPlayer) {
  struct Case {
    const char *strName;
    std::vector<Placed> others;
    int iSign;  // of the ball's direction: away from the player
  };
  const Case cases[] = {
      {"team-mate numbered below the agent", {{OBJECT_TEAMMATE_2, {3, 0.8}}}, -1},
      {"team-mate numbered above the agent", {{OBJECT_TEAMMATE_11, {3, 0.8}}}, -1},
      {"opponent", {{OBJECT_OPPONENT_4, {3, -0.8}}}, +1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    setUp(w, VecPosition(0, 0), c.others);
    const SoccerCommand soc = w.player->calcVetPotentialsFields();
    ASSERT_EQ(soc.commandType, CMD_KICK);
    EXPECT_GT(c.iSign * directionAfter(w, soc), 10.0);
  }
  // Nobody near: straight for the goal; within a metre of the target point: nothing.
  PlayerWorld w;
  setUp(w, VecPosition(0, 0), {});
  EXPECT_NEAR(directionAfter(w, w.player->calcVetPotentialsFields()), 0.0, 2.0);
  setUp(w, VecPosition(49.5, 0.5), {});
  EXPECT_TRUE(w.player->calcVetPotentialsFields().isIllegal());
}

// The shot aims at the side of the goal away from the goalkeeper, judged from where he stands on
// the field, not from where he appears to an agent that looks elsewhere; with the goalkeeper not
// seen well it aims at the middle.
TEST(PlayerChoicesTest, ShotAimsAwayFromTheGoalkeeper) {
  struct Case {
    const char *strName;
    VecPosition posGoalie;
    int iAge;
    AngDeg angNeck;
    int iSign;  // of the aim's y; 0 for the middle
  };
  const Case cases[] = {
      {"goalkeeper right, looking ahead", {51, 4}, 0, 0, -1},
      {"goalkeeper right, looking aside", {51, 4}, 0, 90, -1},
      {"goalkeeper left, looking aside", {51, -4}, 0, -90, +1},
      {"goalkeeper not seen for long", {51, 4}, 30, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    setUp(w, VecPosition(40, 0), {}, c.angNeck);
    w.place(OBJECT_OPPONENT_1, c.posGoalie, 180, c.iAge);
    w.settle();
    const VecPosition pos = w.player->getMelhorChute(VecPosition(40, 0));
    EXPECT_EQ(pos.getX(), 52.5);
    if (c.iSign == 0) {
      EXPECT_NEAR(pos.getY(), 0.0, 0.5) << pos;
    } else {
      EXPECT_GT(c.iSign * pos.getY(), 1.0) << pos;
    }
    EXPECT_LE(std::fabs(pos.getY()), 7.0);
  }
}

// What the agent does with the ball, by zone: it shoots near an open goal; without a pass rated
// high enough it clears from defence into the half of the pitch the ball is in (a team on the
// left used to clear to one touch-line only), and in midfield it dribbles straight on, or by the
// potential field when an opponent stands at its left.
TEST(PlayerChoicesTest, ZoneActionsShootClearOrCarry) {
  enum Zone { GRANDE_AREA, MEIO_CAMPO, DEFESA };
  enum Outcome { SHOT, CLEAR_RIGHT, CLEAR_LEFT, DRIBBLE_STRAIGHT, DRIBBLE_AWAY };
  struct Case {
    const char *strName;
    Zone zone;
    VecPosition posAgent;
    std::vector<Placed> others;
    Outcome outcome;
  };
  const Case cases[] = {
      {"open goal", GRANDE_AREA, {44, 5}, {{OBJECT_OPPONENT_1, {51, -2}}}, SHOT},
      {"defence, ball on the right", DEFESA, {-40, 20}, {}, CLEAR_RIGHT},
      {"defence, ball on the left", DEFESA, {-40, -20}, {}, CLEAR_LEFT},
      {"midfield, nobody near", MEIO_CAMPO, {0, 0}, {}, DRIBBLE_STRAIGHT},
      {"midfield, opponent at the left", MEIO_CAMPO, {0, 0}, {{OBJECT_OPPONENT_6, {1, 2}}},
       DRIBBLE_AWAY},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    setUp(w, c.posAgent, c.others);
    const VecPosition posBola = w.wm.getBallPos();
    switch (c.zone) {
      case GRANDE_AREA: w.player->acaoGrandeArea(c.posAgent, posBola); break;
      case MEIO_CAMPO: w.player->acaoMeioCampo(c.posAgent, posBola); break;
      case DEFESA: w.player->acaoDefesa(c.posAgent, posBola); break;
    }
    const SoccerCommand soc = w.act.getPrimaryCommand();
    ASSERT_EQ(soc.commandType, CMD_KICK);
    switch (c.outcome) {
      case SHOT:
        EXPECT_LT(std::fabs(courseYAtX(w, soc, 52.5)), 7.0);
        EXPECT_GT(w.ballVelocityAfter(soc).getMagnitude(), 2.0);
        break;
      case CLEAR_RIGHT:
        EXPECT_GE(courseYAtX(w, soc, 31), -0.5);
        break;
      case CLEAR_LEFT:
        EXPECT_LE(courseYAtX(w, soc, 31), 0.5);
        break;
      case DRIBBLE_STRAIGHT:
        EXPECT_NEAR(directionAfter(w, soc), 0.0, 3.0);
        break;
      case DRIBBLE_AWAY:
        EXPECT_LT(directionAfter(w, soc), -10.0);
        break;
    }
  }
}

// The pass safety is twice the opponent's distance from the pass line over his distance along
// it from the passer: no opponent between the two is safe (2), one level with the passer is as
// safe as it gets without dividing by zero, one on the line is not safe at all.
TEST(PlayerChoicesTest, PassSafety) {
  struct Case {
    const char *strName;
    std::vector<Placed> opps;
    double dMin, dMax;
  };
  const Case cases[] = {
      {"nobody between", {{OBJECT_OPPONENT_3, {30, 0}}}, 2.0, 2.0},
      {"on the line", {{OBJECT_OPPONENT_3, {10, 0}}}, 0.0, 0.0},
      {"level with the passer", {{OBJECT_OPPONENT_3, {0, 3}}}, 10.0, 1e9},
      {"5 m out at 10 m", {{OBJECT_OPPONENT_3, {10, 5}}}, 1.0, 1.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    setUp(w, VecPosition(-5, 20), c.opps);
    const double d = w.player->getSafetyToPass(VecPosition(0, 0), VecPosition(20, 0));
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_GE(d, c.dMin - 1e-9);
    EXPECT_LE(d, c.dMax + 1e-9);
  }
}

// The goal-kick region: the circle that holds our players and no opponents wins; among circles
// equally full of opponents the engine answers exactly 1 for each pair, which still counts for
// the first circle of the pair.
TEST(PlayerChoicesTest, GoalKickRegion) {
  struct Case {
    const char *strName;
    std::vector<Placed> others;
    VecPosition posCentre;
  };
  const Case cases[] = {
      {"ours in the middle, theirs outside",
       {{OBJECT_OPPONENT_2, {-28, -18}}, {OBJECT_OPPONENT_3, {-30, -15}},
        {OBJECT_OPPONENT_4, {-28, 18}}, {OBJECT_OPPONENT_5, {-30, 15}},
        {OBJECT_TEAMMATE_4, {-19, 0}}, {OBJECT_TEAMMATE_5, {-17, 3}}},
       {-19, 0}},
      {"two of theirs in each",
       {{OBJECT_OPPONENT_2, {-28, -18}}, {OBJECT_OPPONENT_3, {-30, -15}},
        {OBJECT_OPPONENT_4, {-19, 0}}, {OBJECT_OPPONENT_5, {-17, 3}},
        {OBJECT_OPPONENT_6, {-28, 18}}, {OBJECT_OPPONENT_7, {-30, 15}}},
       {-28, -18}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    setUp(w, VecPosition(-50, 0), c.others);
    const Circle circ = w.player->getMelhorCirculo();
    EXPECT_EQ(circ.getRadius(), 15);
    EXPECT_EQ(circ.getCenter().getX(), c.posCentre.getX());
    EXPECT_EQ(circ.getCenter().getY(), c.posCentre.getY());
  }
}

// The shot decision: near the goal the agent shoots, also from well to its side (which the
// distance and angle read the other way round would refuse); from 25 m and beyond it does not.
TEST(PlayerChoicesTest, ShotDecisionSaysYesAndNo) {
  struct Case {
    const char *strName;
    VecPosition posAgent;
    AngDeg angBody;
    bool bShoot;
  };
  const Case cases[] = {
      {"12 m, facing the goal", {40.5, 0}, 0, true},
      {"11 m, the goal 63 degrees off", {47.5, -10}, 63, true},
      {"25 m, facing the goal", {27.5, 0}, 0, false},
      {"35 m, facing the goal", {17.5, 0}, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    w.agent(c.posAgent, c.angBody);
    w.ball(c.posAgent + VecPosition::getVecPositionFromPolar(0.5, c.angBody));
    w.settle();
    EXPECT_EQ(w.player->isChute(c.posAgent, VecPosition(52.5, 0)), c.bShoot);
    // And the zone action does what the decision says: a shot at the goal or a pass choice.
    w.act.emptyQueue();
    w.player->acaoIntermediariaAdversario(c.posAgent, w.wm.getBallPos());
    const SoccerCommand soc = w.act.getPrimaryCommand();
    const SoccerCommand socShot = w.player->melhorChute(w.player->getMelhorChute(c.posAgent));
    EXPECT_EQ(soc.commandType == socShot.commandType && soc.dPower == socShot.dPower &&
                  soc.dAngle == socShot.dAngle,
              c.bShoot);
  }
}

// The shot decision's limit: a rating above 8 shoots, one at 8 or below does not. Around 22 m
// from the goal a few centimetres move the rating across it (the direction to the goal counts
// as well): places rated a twentieth above and below the limit.
TEST(PlayerChoicesTest, ShotDecisionAtItsLimit) {
  struct Case {
    double dDist;  // to the goal's centre
    AngDeg angGoal;  // the direction from the agent to the goal
    bool bShoot;
  };
  const Case cases[] = {
      {22.40, 0, true},     // rated 8.05
      {22.55, 0, false},    // 7.96
      {22.00, -60, true},   // 8.05
      {22.10, -60, false},  // 7.96
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dDist << " m, goal at " << c.angGoal << " degrees");
    const VecPosition posAgent =
        VecPosition(52.5, 0) - VecPosition::getVecPositionFromPolar(c.dDist, c.angGoal);
    PlayerWorld w;
    w.agent(posAgent, c.angGoal);
    w.ball(posAgent + VecPosition::getVecPositionFromPolar(0.5, c.angGoal));
    w.settle();
    // The case lies just beside the limit, on the side it is meant to.
    double dRating = 0;
    fuzzy::decisaochuteInferenceEngine(w.wm.getRelAngleOpponentGoal(),
                                       w.wm.getRelDistanceOpponentGoal(), 0, &dRating);
    ASSERT_NEAR(dRating, 8.0, 0.1);
    ASSERT_EQ(dRating > 8.0, c.bShoot) << dRating;
    EXPECT_EQ(w.player->isChute(posAgent, VecPosition(52.5, 0)), c.bShoot) << dRating;
  }
}

// The pass goes to the best-rated team-mate, wherever he comes in the walk over the team; with
// no team-mate rated 8 the midfield dribbles and the defence clears, an opponent at the left or
// not: the defence never dribbles.
TEST(PlayerChoicesTest, PassToTheBestRatedOrClearOrCarry) {
  enum Outcome { PASS_TO_BEST, CLEAR, DRIBBLE };
  struct Case {
    const char *strName;
    std::vector<Placed> others;
    bool bDefence;
    Outcome outcome;
  };
  // From (0, 0): 5 m ahead rates 8.4, 15 m and 10 ahead 7.0, 5 m behind 1.6.
  const VecPosition posBest(4, 3), posGood(10, -11.2), posBehind(-5, 0);
  const Case cases[] = {
      {"best in the middle of the walk",
       {{OBJECT_TEAMMATE_9, posGood}, {OBJECT_TEAMMATE_7, posBest}, {OBJECT_TEAMMATE_5, posBehind}},
       false, PASS_TO_BEST},
      {"best first in the walk",
       {{OBJECT_TEAMMATE_9, posBest}, {OBJECT_TEAMMATE_7, posBehind}, {OBJECT_TEAMMATE_5, posGood}},
       false, PASS_TO_BEST},
      {"best last in the walk",
       {{OBJECT_TEAMMATE_9, posBehind}, {OBJECT_TEAMMATE_7, posGood}, {OBJECT_TEAMMATE_5, posBest}},
       false, PASS_TO_BEST},
      {"defence, best in the middle",
       {{OBJECT_TEAMMATE_9, posBehind}, {OBJECT_TEAMMATE_7, posBest}, {OBJECT_TEAMMATE_5, posGood}},
       true, PASS_TO_BEST},
      {"midfield, none rated 8", {{OBJECT_TEAMMATE_9, posGood}, {OBJECT_TEAMMATE_7, posBehind}},
       false, DRIBBLE},
      {"defence, none rated 8", {{OBJECT_TEAMMATE_9, posGood}, {OBJECT_TEAMMATE_7, posBehind}},
       true, CLEAR},
      {"defence, none rated 8, opponent at the left",
       {{OBJECT_TEAMMATE_9, posGood}, {OBJECT_OPPONENT_6, {1, 2}}}, true, CLEAR},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    PlayerWorld w;
    setUp(w, VecPosition(-0.5, 0), c.others);
    const VecPosition posAgent = w.wm.getAgentGlobalPosition();
    if (c.bDefence)
      w.player->acaoDefesa(posAgent, w.wm.getBallPos());
    else
      w.player->acaoMeioCampo(posAgent, w.wm.getBallPos());
    const SoccerCommand soc = w.act.getPrimaryCommand();
    ASSERT_EQ(soc.commandType, CMD_KICK);
    const VecPosition vel = w.ballVelocityAfter(soc);
    switch (c.outcome) {
      case PASS_TO_BEST:
        EXPECT_NEAR(vel.getDirection(), (posBest - w.wm.getBallPos()).getDirection(), 3.0);
        break;
      case CLEAR:  // long, towards their half
        EXPECT_GT(vel.getMagnitude(), 2.0);
        EXPECT_GT(vel.getX(), 0.0);
        break;
      case DRIBBLE:  // a short touch straight on
        EXPECT_LT(vel.getMagnitude(), 1.5);
        EXPECT_NEAR(vel.getDirection(), 0.0, 3.0);
        break;
    }
  }
}

// The positioning engines hear their inputs in their order: in a scene where every input differs
// the choice moves the agent to the point the engine gives for that order, and reading any two
// of the inputs the other way round would move it elsewhere.
TEST(PlayerChoicesTest, PositioningEnginesHearTheirInputsInOrder) {
  const VecPosition posAgent(20, -12), posBall(5, 8);
  PlayerWorld w;
  w.agent(posAgent, 0);
  w.ball(posBall);
  w.place(OBJECT_OPPONENT_4, VecPosition(33, 10));
  w.place(OBJECT_OPPONENT_5, VecPosition(30, -15));
  w.settle();
  const double dOffside = w.wm.getOffsideX(true);
  struct Target {
    double dX, dY;
  };
  const auto moveTo = [&](Target t) {
    return w.player->moveToPos(VecPosition(t.dX, t.dY), w.world.ps.getPlayerWhenToTurnAngle(),
                               false, 1);
  };
  const auto same = [](SoccerCommand a, SoccerCommand b) {
    return a.commandType == b.commandType && std::fabs(a.dPower - b.dPower) < 1e-6 &&
           std::fabs(a.dAngle - b.dAngle) < 1e-6;
  };
  // The striker: ball y, agent y, offside x, ball x, agent x; outputs y then x.
  {
    const double in[5] = {posBall.getY(), posAgent.getY(), dOffside, posBall.getX(),
                          posAgent.getX()};
    const auto engine = [](const double *v) {
      Target t{};
      fuzzy::posicionamentoInferenceEngine(v[0], v[1], v[2], v[3], v[4], &t.dY, &t.dX);
      return t;
    };
    const SoccerCommand soc = w.player->melhorPosicaoAtacante(posAgent, posBall);
    EXPECT_TRUE(same(soc, moveTo(engine(in))));
    int iDistinct = 0;
    for (int i = 0; i < 5; i++)
      for (int j = i + 1; j < 5; j++) {
        double swapped[5];
        std::copy(in, in + 5, swapped);
        std::swap(swapped[i], swapped[j]);
        if (!same(soc, moveTo(engine(swapped)))) iDistinct++;
      }
    EXPECT_GE(iDistinct, 8);  // the scene tells most orders apart
  }
  // The defensive midfielder: ball x, agent x, ball y, agent y; outputs x then y. (A scene of
  // its own, where every pair read the other way round moves the agent elsewhere.)
  {
    const VecPosition posAgent(20, -10), posBall(-40, -30);
    w.agent(posAgent, 0);
    w.ball(posBall);
    w.settle();
    const double in[4] = {posBall.getX(), posAgent.getX(), posBall.getY(), posAgent.getY()};
    const auto engine = [](const double *v) {
      Target t{};
      fuzzy::posicionamentoMeiaDefensivoInferenceEngine(v[0], v[1], v[2], v[3], &t.dX, &t.dY);
      return t;
    };
    const SoccerCommand soc = w.player->melhorPosicaoMeiaDefensivo(posAgent, posBall);
    EXPECT_TRUE(same(soc, moveTo(engine(in))));
    int iDistinct = 0;
    for (int i = 0; i < 4; i++)
      for (int j = i + 1; j < 4; j++) {
        double swapped[4];
        std::copy(in, in + 4, swapped);
        std::swap(swapped[i], swapped[j]);
        if (!same(soc, moveTo(engine(swapped)))) iDistinct++;
      }
    EXPECT_EQ(iDistinct, 6);
    // Nor are the outputs read the other way round.
    const Target t = engine(in);
    EXPECT_FALSE(same(soc, moveTo(Target{t.dY, t.dX})));
  }
}
