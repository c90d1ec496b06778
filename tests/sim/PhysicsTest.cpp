// The body model against closed-form values, with noise off.
#include <gtest/gtest.h>

#include <cmath>

#include "SenseBody.h"
#include "SimCore.h"

TEST(PhysicsTest, DashFromRestMovesPointSixAndKeepsPointTwoFour) {
  SimCore sim;
  Player &p = sim.add(0, 1, -10, 0, 0);
  sim.run(p, "(dash 100)");
  EXPECT_EQ(p.cDash, 0) << "a dash waits for the step";
  // For type 0, the push of 100 × 0.006 = 0.6 moves the player from -10 to -9.4. Velocity then
  // decays by 0.4 to 0.24, and stamina loses 100 and regains 45.
  sim.physics.step();
  EXPECT_EQ(p.cDash, 1);
  EXPECT_NEAR(p.pos.x, -9.4, 1e-9);
  EXPECT_NEAR(p.vel.x, 0.24, 1e-9);
  EXPECT_NEAR(p.dStamina, 8000 - 100 + 45, 1e-9);
  // Full dashes approach 0.6 / (1 - 0.4) = 1.0 m per cycle.
  for (int i = 0; i < 30; ++i) {
    sim.run(p, "(dash 100)");
    sim.physics.step();
  }
  // The stored velocity is already decayed, so dividing by 0.4 gives the last cycle's move. After
  // 31 dashes its gap to 1.0 is of order 0.4^31.
  EXPECT_NEAR(p.vel.x / 0.4, 1.0, 1e-6);
}

TEST(PhysicsTest, DashPowerIsClampedAndNegativeDoesNothing) {
  struct Case { const char *cmd; double speed; };
  const Case cases[] = {
      {"(dash 150)", 0.24},  // above 100 is cut to 100
      {"(dash 50)", 0.12},
      {"(dash -100)", 0.0},  // [0, 100]: a negative power moves nothing but still counts
      {"(dash 100 90)", 0.24 * 0.4},  // a sideways dash at side_dash_rate
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cmd);
    SimCore sim;
    Player &p = sim.add(0, 1, 0, 0, 0);
    sim.run(p, c.cmd);
    sim.physics.step();
    EXPECT_EQ(p.cDash, 1);
    // vel is read after decay, so dash 50 moves 0.3 and leaves 0.3 × 0.4 = 0.12.
    EXPECT_NEAR(p.vel.length(), c.speed, 1e-9);
  }
}

TEST(PhysicsTest, TurnIsDampedBySpeedAndInertia) {
  SimCore sim;
  Player &still = sim.add(0, 1, -10, 0, 0);
  sim.run(still, "(turn 60)");
  EXPECT_EQ(still.dBody, 0.0) << "observations keep the old direction until the step";
  sim.physics.step();
  EXPECT_NEAR(still.dBody, 60.0, 1e-9);

  Player &moving = sim.add(0, 2, -20, 10, 0);
  moving.vel = Vec2(1.0, 0.0);
  sim.run(moving, "(turn 60)");
  sim.physics.step();
  EXPECT_NEAR(moving.dBody, 10.0, 1e-9);  // 60 / (1 + 5 * 1.0)

  Player &wide = sim.add(0, 3, -30, 10, 170);
  sim.run(wide, "(turn 300)");  // clamped to 180, then normalised
  sim.physics.step();
  // 170 + 180 = 350, which normalises to -10.
  EXPECT_NEAR(wide.dBody, -10.0, 1e-9);
}

TEST(PhysicsTest, TurnNoiseStaysWithinTenPercent) {
  SimCore sim(PM_PLAY_ON, true);
  for (int i = 0; i < 50; ++i) {
    Player &p = sim.add(0, 1, -10, 0, 0);
    // Zero speed keeps the damping factor at 1, so only noise moves the result away from 60. A
    // spread of ±10 % gives 54 to 66.
    p.vel = Vec2();
    sim.run(p, "(turn 60)");
    sim.physics.step();
    EXPECT_GE(p.dBody, 54.0 - 1e-9);
    EXPECT_LE(p.dBody, 66.0 + 1e-9);
  }
}

TEST(PhysicsTest, NeckTurnsOncePerCycleWithinLimits) {
  SimCore sim;
  Player &p = sim.add(0, 1, 0, 0, 0);
  // Only the first turn_neck of a cycle counts; the second one is dropped.
  sim.run(p, "(turn_neck 60)(turn_neck 20)");
  EXPECT_EQ(p.cTurnNeck, 1);
  sim.physics.step();
  EXPECT_NEAR(p.dNeck, 60.0, 1e-9);
  sim.run(p, "(turn_neck 60)");
  sim.physics.step();
  // Here 60 + 60 = 120 is cut back.
  EXPECT_NEAR(p.dNeck, 90.0, 1e-9) << "the neck stops at maxneckang";
}

TEST(PhysicsTest, KickPowerFollowsBallPlacement) {
  struct Case { double bx, by, power, dir; double expectedSpeed; bool counts; };
  // These are kick_power_rate, kickable margin, and player size plus ball size (0.3 + 0.085). The
  // kick's distance is measured between the two edges.
  const double kpr = 0.027, margin = 0.7, size = 0.385;
  const Case cases[] = {
      // 0.5 m straight ahead: dist_ball 0.115, ep = 100 * 0.027 * (1 - 0.25 * 0.115 / 0.7) = 2.589
      {0.5, 0.0, 100, 0, 100 * kpr * (1 - 0.25 * (0.5 - size) / margin), true},
      // beside the player: dir_diff 90 costs another 12.5 %
      {0.0, 0.5, 100, 0, 100 * kpr * (1 - 0.25 * 0.5 - 0.25 * (0.5 - size) / margin), true},
      // power above maxpower is cut to 100
      {0.5, 0.0, 250, 30, 100 * kpr * (1 - 0.25 * (0.5 - size) / margin), true},
      // out of reach (1.085 for type 0): no effect, no count
      {1.2, 0.0, 100, 0, 0.0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "ball " << c.bx << "," << c.by << " power " << c.power);
    SimCore sim;
    Player &p = sim.add(0, 1, 0, 0, 0);
    sim.world.ball.pos = Vec2(c.bx, c.by);
    sim.run(p, "(kick " + std::to_string(c.power) + " " + std::to_string(c.dir) + ")");
    EXPECT_EQ(p.cKick, c.counts ? 1 : 0);
    Vec2 start = sim.world.ball.pos;
    sim.physics.step();
    Vec2 moved = sim.world.ball.pos - start;
    // The ball starts at rest, so its move over the step equals the kick's push.
    EXPECT_NEAR(moved.length(), c.expectedSpeed, 1e-9);
    if (c.counts) {
      EXPECT_NEAR(moved.dirDeg(), c.dir, 1e-6);
      // The velocity left after the step is the push decayed by ball_decay 0.94.
      EXPECT_NEAR(sim.world.ball.vel.length(), c.expectedSpeed * 0.94, 1e-9);
    }
  }
}

TEST(PhysicsTest, KicksInOneCycleAddUpAndAreCappedAtTheStep) {
  SimCore sim;
  Player &a = sim.add(0, 1, 0, 0, 0);
  // b stands 0.5 beyond the ball, facing back at it, so both kicks have the same power and
  // opposite directions.
  Player &b = sim.add(1, 1, 1.0, 0, 180);
  sim.world.ball.pos = Vec2(0.5, 0);
  sim.run(a, "(kick 100 0)");
  sim.run(b, "(kick 100 0)");  // b faces the ball from the other side
  sim.physics.step();
  EXPECT_NEAR(sim.world.ball.vel.length(), 0.0, 1e-9) << "equal and opposite kicks cancel";
  sim.world.ball = Ball();
  sim.world.ball.pos = Vec2(0.3, 0);
  a.pos = Vec2(0, 0);
  b.pos = Vec2(0.6, 0);
  // b now faces +x like a, so both pushes point the same way and would add up without the cap.
  b.dBody = b.dBodyPending = 0;
  a.bBodyDone = b.bBodyDone = false;
  sim.run(a, "(kick 100 0)");
  sim.run(b, "(kick 100 0)");
  sim.physics.step();
  EXPECT_LE(sim.world.ball.vel.length(), 2.7 * 0.94 + 1e-9) << "ball_accel_max caps the sum";
}

TEST(PhysicsTest, KickingIsBarredInStoppedModes) {
  const PlayMode locked[] = {PM_BEFORE_KICK_OFF, PM_GOAL_L, PM_OFFSIDE_R, PM_TIME_OVER};
  for (PlayMode pm : locked) {
    SCOPED_TRACE(playModeWord(pm));
    SimCore sim(pm);
    Player &p = sim.add(0, 1, 0, 0, 0);
    sim.world.ball.pos = Vec2(0.5, 0);
    sim.run(p, "(kick 100 0)");
    EXPECT_EQ(p.cKick, 0);
    // Zero acceleration shows the barred kick gave the ball no push at all.
    EXPECT_EQ(sim.world.ball.accel.length(), 0.0);
  }
}

TEST(PhysicsTest, FirstKickOfARestartStartsPlay) {
  SimCore sim(PM_KICK_IN_L);
  Player &p = sim.add(0, 1, 0, 0, 0);
  sim.world.ball.pos = Vec2(0.5, 0);
  // The mode changes as the command is taken, before any step, and the change is announced once.
  sim.run(p, "(kick 50 0)");
  EXPECT_EQ(sim.world.playMode, PM_PLAY_ON);
  std::vector<std::string> words;
  sim.referee.takeAnnouncements(&words);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0], "play_on");
}

TEST(PhysicsTest, OneBodyCommandPerCycle) {
  SimCore sim;
  Player &p = sim.add(0, 1, 0, 0, 0);
  // The turn takes the body slot. The dash after it, and both commands of the next string, are
  // dropped, so dBody shows only the 30.
  sim.run(p, "(turn 30)(dash 100)");
  sim.run(p, "(kick 100 0)(turn 10)");
  sim.physics.step();
  EXPECT_EQ(p.cTurn, 1);
  EXPECT_EQ(p.cDash, 0);
  EXPECT_NEAR(p.dBody, 30.0, 1e-9);
  sim.run(p, "(dash 100)");
  sim.physics.step();
  EXPECT_EQ(p.cDash, 1) << "the slot is free again after the step";
}

TEST(PhysicsTest, TackleFreezesBodyCommandsForNineCycles) {
  SimCore sim;
  Player &p = sim.add(0, 1, 0, 0, 0);
  sim.world.ball.pos = Vec2(0.5, 0);
  sim.run(p, "(tackle 100)");
  EXPECT_EQ(p.cTackle, 1);
  sim.physics.step();
  // The freeze is set at the step and then counts down one per step.
  EXPECT_EQ(p.iTackleCycles, 9);
  // Fails with chance (0.5 / tackle_dist 2)^6, 1 in 4096: the player's own draw succeeds.
  EXPECT_GT(sim.world.ball.vel.length(), 0.0) << "a ball 0.5 m straight ahead is tackled";
  // Each turn during the nine frozen steps is refused and not counted.
  for (int i = 0; i < 9; ++i) {
    sim.run(p, "(turn 30)");
    sim.physics.step();
  }
  EXPECT_EQ(p.cTurn, 0);
  EXPECT_EQ(p.iTackleCycles, 0);
  sim.run(p, "(turn 30)");
  // cTurn rises as soon as a command is accepted, so the first turn after the freeze shows without
  // a step.
  EXPECT_EQ(p.cTurn, 1);
}

// Two players who turn and kick in the same cycle: the noise each draws is its own, whichever of
// their commands arrives first, so that a seeded match plays the same way again.
TEST(PhysicsTest, NoiseDoesNotDependOnTheOrderCommandsArrive) {
  Vec2 ball[2];
  double body[2][2];
  // The same noisy scenario is run twice, the second time with each cycle's commands sent in
  // reverse order. The results must match exactly, not just nearly.
  for (int order = 0; order < 2; ++order) {
    SimCore sim(PM_PLAY_ON, true);
    Player &a = sim.add(0, 1, -0.8, 0, 0);
    // The ball at the origin is 0.8 ahead of a, and about 0.64 from b, who faces it from the
    // right.
    Player &b = sim.add(1, 1, 0.5, 0.4, 180);
    sim.world.ball.pos = Vec2(0, 0);
    Player *players[2] = {&a, &b};
    for (int k = 0; k < 2; ++k) {
      Player &p = *players[order == 0 ? k : 1 - k];
      sim.run(p, "(kick 100 30)");
    }
    sim.physics.step();
    for (int k = 0; k < 2; ++k) {
      Player &p = *players[order == 0 ? k : 1 - k];
      sim.run(p, "(turn 60)");
    }
    sim.physics.step();
    ball[order] = sim.world.ball.pos;
    body[order][0] = a.dBody;
    body[order][1] = b.dBody;
  }
  EXPECT_EQ(ball[0].x, ball[1].x);
  EXPECT_EQ(ball[0].y, ball[1].y);
  EXPECT_EQ(body[0][0], body[1][0]);
  EXPECT_EQ(body[0][1], body[1][1]);
}

TEST(PhysicsTest, TackleBehindOrFarAwayFails) {
  // The three balls lie behind the player, 2.1 ahead (beyond tackle_dist 2), and 0.5 ahead but 1.3
  // to the side.
  const Vec2 balls[] = {Vec2(-0.5, 0), Vec2(2.1, 0), Vec2(0.5, 1.3)};
  for (const Vec2 &b : balls) {
    SimCore sim;
    Player &p = sim.add(0, 1, 0, 0, 0);
    sim.world.ball.pos = b;
    sim.run(p, "(tackle 100)");
    EXPECT_EQ(p.cTackle, 1) << "counted always";
    EXPECT_EQ(sim.world.ball.accel.length(), 0.0);
  }
}

TEST(PhysicsTest, GoalieCatchHoldsTheBallAndAllowsTwoMoves) {
  SimCore sim;
  Player &g = sim.add(0, 1, -45, 0, 0, true);
  // The ball is 0.8 ahead of the goalie, who faces +x, and is rolling towards him.
  sim.world.ball.pos = Vec2(-44.2, 0.1);
  sim.world.ball.vel = Vec2(-1, 0);
  sim.run(g, "(catch 0)");
  EXPECT_EQ(g.cCatch, 1);
  EXPECT_EQ(sim.world.ball.iHolder, World::index(0, 1));
  EXPECT_EQ(sim.world.playMode, PM_FREE_KICK_L);
  std::vector<std::string> words;
  sim.referee.takeAnnouncements(&words);
  // The catch is announced first, then the free kick it grants.
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], "goalie_catch_ball_l");
  EXPECT_EQ(words[1], "free_kick_l");
  sim.physics.step();
  for (int i = 0; i < 2; ++i) {
    // Moves made while holding the ball get no reply and carry the ball at 0.385, which is player
    // size plus ball size.
    EXPECT_TRUE(sim.run(g, "(move -40 " + std::to_string(5 * i) + ")").empty());
    EXPECT_NEAR(g.pos.x, -40, 1e-9);
    EXPECT_NEAR((sim.world.ball.pos - g.pos).length(), 0.385, 1e-9) << "the ball goes with him";
    sim.physics.step();
  }
  std::vector<std::string> replies = sim.run(g, "(move -30 0)");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], "(error too_many_moves)");
  EXPECT_EQ(g.cMove, 3);
  EXPECT_NEAR(g.pos.x, -40, 1e-9);
}

TEST(PhysicsTest, CatchNeedsAGoalieAndTheBallInTheArea) {
  SimCore sim;
  Player &field = sim.add(0, 2, -45, 0, 0);
  Player &g = sim.add(0, 1, -45, 10, 0, true);
  sim.world.ball.pos = Vec2(-44.2, 0);
  sim.run(field, "(catch 0)");
  EXPECT_EQ(field.cCatch, 0);
  // A holder of -1 means nobody holds the ball.
  EXPECT_EQ(sim.world.ball.iHolder, -1);
  sim.world.ball.pos = Vec2(-44.2, 11.0);  // 0.8 ahead but 1.0 to the side: outside the 1.0 wide area
  sim.run(g, "(catch 0)");
  EXPECT_EQ(g.cCatch, 0);
  EXPECT_EQ(g.iCatchBan, 5) << "the ban starts even when the ball is out of reach";
}

TEST(PhysicsTest, MoveRules) {
  SimCore sim(PM_BEFORE_KICK_OFF);
  // He is placed at (3, -37) facing 180; the move's -10 in his own frame is x 10 on the field.
  Player &right = sim.add(1, 1, 3, -37, 180);
  EXPECT_TRUE(sim.run(right, "(move -10 0)").empty());
  EXPECT_NEAR(right.pos.x, 10, 1e-9) << "a right player's own frame is turned by 180 degrees";
  EXPECT_NEAR(right.pos.y, 0, 1e-9);

  Player &left = sim.add(0, 1, -3, -37, 0);
  // A left player asking for x 10 reaches into the opponent's half.
  std::vector<std::string> replies = sim.run(left, "(move 10 5)");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], "(warning moving_to_opponent_field)");
  EXPECT_NEAR(left.pos.x, 10, 1e-9) << "the move is still made";
  sim.physics.step();
  EXPECT_LT(left.pos.x, 0.0) << "and the step puts him back into his own half";

  sim.world.playMode = PM_PLAY_ON;
  Player &late = sim.add(0, 2, -20, 0, 0);
  EXPECT_TRUE(sim.run(late, "(move -5 5)(turn 30)").empty());
  EXPECT_EQ(late.cMove, 0) << "move is ignored in play_on";
  EXPECT_EQ(late.cTurn, 1) << "and it leaves the body slot free";
}

TEST(PhysicsTest, OverlappingPlayersArePushedApartAndBounceBack) {
  SimCore sim;
  Player &a = sim.add(0, 1, 0, 0, 0);
  // They stand 0.4 apart, less than twice player_size 0.3, so they overlap and must end exactly
  // 0.6 apart.
  Player &b = sim.add(1, 1, 0.4, 0, 0);
  a.vel = Vec2(0.5, 0);
  sim.physics.step();
  EXPECT_NEAR((a.pos - b.pos).length(), 0.6, 1e-6);
  EXPECT_LT(a.vel.x, 0.0) << "velocity is multiplied by -0.1";
}

TEST(PhysicsTest, StaminaEffortAndRecoveryFallWhenTired) {
  SimCore sim;
  Player &p = sim.add(0, 1, 0, 0, 0);
  // Stamina is set low enough to wear recovery and effort down within one step.
  p.dStamina = 2000;
  sim.physics.step();
  EXPECT_NEAR(p.dRecovery, 1.0 - 0.002, 1e-12);
  EXPECT_NEAR(p.dEffort, 1.0 - 0.005, 1e-12);
  // The regain is stamina_inc_max 45 scaled by the recovery just lowered, 0.998.
  EXPECT_NEAR(p.dStamina, 2000 + 45 * 0.998, 1e-9);
  p.dStamina = 7000;
  sim.physics.step();
  EXPECT_NEAR(p.dEffort, 1.0, 1e-12) << "effort climbs back above effort_inc_thr";
}

TEST(PhysicsTest, BeforeKickOffNothingMovesButDashesCost) {
  SimCore sim(PM_BEFORE_KICK_OFF);
  Player &p = sim.add(0, 1, -10, 0, 0);
  sim.run(p, "(dash 100)");
  sim.physics.step();
  EXPECT_EQ(p.cDash, 1);
  // Moves are frozen in this mode, but the dash is still counted and charged.
  EXPECT_NEAR(p.pos.x, -10, 1e-12);
  EXPECT_LT(p.dStamina, 8000);
  EXPECT_EQ(sim.world.time, 0);
}

TEST(PhysicsTest, StoppedModesMoveObjectsButHoldTheClock) {
  struct Case { PlayMode pm; bool moves; bool clock; };
  // Kick-off modes run like play_on. Goal and offside modes move objects but stop the clock, while
  // before kick-off and time over freeze both.
  const Case cases[] = {{PM_PLAY_ON, true, true}, {PM_KICK_OFF_L, true, true}, {PM_GOAL_L, true, false},
                        {PM_OFFSIDE_R, true, false}, {PM_BEFORE_KICK_OFF, false, false}, {PM_TIME_OVER, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(playModeWord(c.pm));
    SimCore sim(c.pm);
    sim.world.ball.pos = Vec2(0, 0);
    sim.world.ball.vel = Vec2(1, 0);
    sim.world.time = 10;
    sim.physics.step();
    EXPECT_EQ(sim.world.time, c.clock ? 11 : 10);
    // A ball at 0 with speed 1 passes 0.5 only if objects move during the step.
    EXPECT_EQ(sim.world.ball.pos.x > 0.5, c.moves);
  }
}

TEST(PhysicsTest, BallBouncesOffAGoalPost) {
  SimCore sim;
  // 7.01 + 0.06 = 7.07, the y of the post's centre, so the ball meets it head on.
  const double postY = 14.02 / 2 + 0.06;
  sim.world.ball.pos = Vec2(50.0, postY);
  sim.world.ball.vel = Vec2(2.5, 0);  // straight at the post's centre
  sim.physics.step();
  EXPECT_LT(sim.world.ball.vel.x, 0.0) << "reflected back into the field";
  // The ball's centre stays at least post radius 0.06 plus ball radius 0.085 short of x 52.5.
  EXPECT_LT(sim.world.ball.pos.x, 52.5 - 0.06 - 0.085 + 1e-9);
  EXPECT_NEAR(sim.world.ball.vel.length(), 2.5 * 0.94, 1e-9) << "the speed is kept";
}

TEST(PhysicsTest, SenseBodyOfAPlayerAtRestFacingBack) {
  SimCore sim;
  Player &p = sim.add(1, 1, 10, 0, 180);
  std::string out;
  appendSenseBody(p, 0, &out);
  // At rest the direction is still written, here as -180 for a body facing 180.
  EXPECT_NE(out.find("(speed 0 -180)"), std::string::npos) << out;
}

TEST(PhysicsTest, MotionAndKickNoiseStayWithinTheirBounds) {
  SimCore sim(PM_PLAY_ON, true);
  bool differed = false;
  for (int i = 0; i < 200; ++i) {
    Player &p = sim.add(0, 1, -10, 0, 0);
    p.vel = Vec2();
    // Each round resets speed, body slot and ball, so the same kick is drawn 200 times.
    p.bBodyDone = false;
    sim.world.ball = Ball();
    sim.world.ball.pos = Vec2(-9.5, 0);
    sim.run(p, "(kick 100 0)");
    Vec2 start = sim.world.ball.pos;
    sim.run(p, "(dash 100)");  // dropped: the kick used the slot
    sim.physics.step();
    // Kick noise: at most kick_rand * (pos_rate + speed_rate) = 0.1 * (0.541 + 0.5); then ball_rand 5 %.
    double moved = (sim.world.ball.pos - start).length();
    double ep = 100 * 0.027 * (1 - 0.25 * 0.115 / 0.7);
    double kickNoise = 0.1 * (0.5 + 0.25 * 0.115 / 0.7 + 0.5);
    // The push lies within kickNoise of 2.589 and is then scaled by ball_rand, up to 5 % either
    // way.
    EXPECT_LE(moved, (ep + kickNoise) * 1.05 + 1e-9);
    EXPECT_GE(moved, (ep - kickNoise) * 0.95 - 1e-9);
    // Any move away from the noiseless 2.589 shows the noise really drew.
    differed = differed || std::fabs(moved - ep) > 1e-6;
  }
  EXPECT_TRUE(differed) << "noise is on by default";
}

TEST(PhysicsTest, KickOfARollingBallIsCappedAtTheBallsTopSpeed) {
  // The kick's push is added to the speed the ball already has; the sum never exceeds
  // ball_speed_max (3), whatever the angle between them. Ball 0.5 m ahead: a full kick pushes
  // 2.589 (the worked example), a kick of 30 pushes 0.777.
  const double full = 100 * 0.027 * (1 - 0.25 * (0.5 - 0.385) / 0.7), light = 0.3 * full;
  struct Case {
    const char *what;
    double vx, vy, power, dir;
    double speed, dirMoved;  // of the step after the kick
  };
  // Along the path, 2.5 + 2.589 is cut to 3. Across it, the ball is capped at 3 and heads at
  // atan2(2.5, 2.589), about 44 degrees. Lightly, 2.2 + 0.777 = 2.977 stays, while 2.24 + 0.777 =
  // 3.017 is cut. Against the path, 2.589 − 2.5 = 0.089 heads toward 180.
  const Case cases[] = {
      {"kicked on along its path", 2.5, 0, 100, 0, 3.0, 0},
      {"kicked across its path", 0, 2.5, 100, 0, 3.0, std::atan2(2.5, full) * 180 / M_PI},
      {"kicked on lightly, just under the cap", 2.2, 0, 30, 0, 2.2 + light, 0},
      {"kicked on lightly, just over the cap", 2.24, 0, 30, 0, 3.0, 0},
      {"kicked against its path", 2.5, 0, 100, 180, full - 2.5, 180},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SimCore sim;
    Player &p = sim.add(0, 1, 0, 0, 0);
    sim.world.ball.pos = Vec2(0.5, 0);
    sim.world.ball.vel = Vec2(c.vx, c.vy);
    sim.run(p, "(kick " + std::to_string(c.power) + " " + std::to_string(c.dir) + ")");
    ASSERT_EQ(p.cKick, 1);
    sim.physics.step();
    // The ball started at (0.5, 0), so this is exactly its move over the one step.
    Vec2 moved = sim.world.ball.pos - Vec2(0.5, 0);
    EXPECT_NEAR(moved.length(), c.speed, 1e-9);
    // normalizeDeg makes 180 and -180 compare equal for the kick against the path.
    EXPECT_NEAR(normalizeDeg(moved.dirDeg() - c.dirMoved), 0, 1e-6);
    EXPECT_NEAR(sim.world.ball.vel.length(), c.speed * 0.94, 1e-9);
  }
}
