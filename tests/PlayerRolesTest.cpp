// The role behaviours' decisions on a placed world: the goalkeeper, the field player and the
// striker themselves, each case judged by the command the branch it must take gives in the same
// world (the skill asked directly), so that a wrong branch, threshold or argument shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ActHandler.h"
#include "Formations.h"
#include "NeuralNet.h"
#include "support/DecisionWorld.h"

namespace {

// The same command: kind and every argument the kind uses.
::testing::AssertionResult sameCommand(const SoccerCommand &got, const SoccerCommand &want) {
  const auto near = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b || std::fabs(a - b) < 1e-6;
  };
  if (got.commandType == want.commandType && near(got.dPower, want.dPower) &&
      near(got.dAngle, want.dAngle) && near(got.dX, want.dX) && near(got.dY, want.dY))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << got.commandType << " (power " << got.dPower << ", angle " << got.dAngle
         << ", x " << got.dX << ", y " << got.dY << "), want " << want.commandType << " (power "
         << want.dPower << ", angle " << want.dAngle << ", x " << want.dX << ", y " << want.dY
         << ")";
}

struct RoleWorld : DecisionWorld {
  explicit RoleWorld(int iNumber, PlayModeT pm = PM_PLAY_ON)
      : DecisionWorld(iNumber, SIDE_LEFT, pm) {}

  void stamina(double dStamina, double dRecovery = 1.0) {
    wm.getAgentObject().setStamina(Stamina(dStamina, 1.0, dRecovery));
  }
  // The agent placed off its strategic position by vecOff (the place may follow the agent
  // through the ball's possession: settled twice).
  VecPosition placeFromHome(VecPosition vecOff, AngDeg angBody = 0) {
    VecPosition posHome = wm.getStrategicPosition();
    for (int i = 0; i < 2; i++) {
      placeAgent(posHome + vecOff, angBody);
      posHome = wm.getStrategicPosition();
    }
    return posHome;
  }
  SoccerCommand moveHome(VecPosition posHome) {
    return player->moveToPos(posHome, ps.getPlayerWhenToTurnAngle(), false, 1);
  }
  // Runs the role and returns what it returned; the queue keeps what it queued.
  template <typename Role>
  SoccerCommand run(Role role) {
    act.emptyQueue();
    return ((*player).*role)();
  }
  bool neckQueued(double dAngle) {
    for (int i = 0; i < act.getNrOfOtherCommands(); i++)
      if (act.getOtherCommand(i).commandType == CMD_TURNNECK &&
          std::fabs(act.getOtherCommand(i).dAngle - dAngle) < 1e-9)
        return true;
    return false;
  }
};

using Role = SoccerCommand (Player::*)();

// ============================================================================= the goalkeeper

struct KeeperCase {
  const char *strName;
  int iSinceCatch;    // cycles since the catch
  int iSinceReferee;  // cycles since the referee's call
  bool bKickable;
  AngDeg angBody;
  enum Want { NOTHING, HOME, LOOK_1, LOOK_2, LOOK_3, FACE_UP, DISTRIBUTE, KICK, INTERCEPT } want;
};

// The keeper at (-48, 0) with the ball at his feet, or 3 m off towards the goal-area corner; a
// free team-mate up the field to play to.
void checkKeeperRoutine(PlayModeT pm, const std::vector<KeeperCase> &cases) {
  for (const KeeperCase &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(1, pm);
    const VecPosition posKeeper(-48, 0);
    w.placeAgent(posKeeper, c.angBody);
    w.place(OBJECT_BALL, c.bKickable ? posKeeper + VecPosition(0.5, 0) : VecPosition(-47, 3));
    w.place(OBJECT_TEAMMATE_7, VecPosition(-25, 7.3));
    w.place(OBJECT_OPPONENT_9, VecPosition(10, 0));
    ASSERT_EQ(w.wm.isBallKickable(), c.bKickable);
    w.wm.setTimeLastCatch(w.now - c.iSinceCatch);
    w.wm.setTimeLastRefereeMessage(w.now - c.iSinceReferee);
    const SoccerCommand soc = w.run<Role>(&Player::goleiro);
    const SoccerCommand socQueued = w.act.getPrimaryCommand();
    switch (c.want) {
      case KeeperCase::NOTHING:
        EXPECT_TRUE(soc.isIllegal());
        EXPECT_TRUE(socQueued.isIllegal()) << socQueued.commandType;
        break;
      case KeeperCase::HOME:
        // The place, kept a metre inside the pitch.
        EXPECT_TRUE(sameCommand(
            soc, w.player->teleportToPos(VecPosition(
                     std::max(-51.5, w.wm.getStrategicPosition().getX()),
                     w.wm.getStrategicPosition().getY()))));
        EXPECT_TRUE(sameCommand(socQueued, soc));
        break;
      case KeeperCase::LOOK_1:
      case KeeperCase::LOOK_2:
      case KeeperCase::LOOK_3: {
        const VecPosition pos[] = {{-28, -18}, {-28, 18}, {-19, 0}};
        EXPECT_TRUE(sameCommand(
            soc, w.player->turnBodyToPoint(pos[c.want - KeeperCase::LOOK_1], 1)));
        EXPECT_TRUE(sameCommand(socQueued, soc));
        break;
      }
      case KeeperCase::FACE_UP:
        EXPECT_TRUE(sameCommand(soc, w.player->turnBodyToPoint(VecPosition(0, 0), 1)));
        EXPECT_TRUE(sameCommand(socQueued, soc));
        break;
      case KeeperCase::DISTRIBUTE:  // the move level with the free receiver, on his line
        EXPECT_EQ(socQueued.commandType, CMD_MOVE);
        EXPECT_NEAR(socQueued.dX, -41, 1e-6);
        EXPECT_NEAR(socQueued.dY, 7.3, 1e-6);
        break;
      case KeeperCase::KICK:
        EXPECT_EQ(socQueued.commandType, CMD_KICK);
        break;
      case KeeperCase::INTERCEPT:
        EXPECT_TRUE(sameCommand(soc, w.player->intercept(true)));
        EXPECT_TRUE(sameCommand(socQueued, soc));
        break;
    }
  }
}

}  // namespace

// After a catch the keeper, holding the ball in our free kick, faces up the field, goes to his
// place, looks at the three regions in turn, waits, and from cycle 24 on plays the ball by the
// distribution routine (which moves level with the receiver at 26 and passes from 34).
TEST(PlayerRolesTest, KeeperAfterACatch) {
  using K = KeeperCase;
  checkKeeperRoutine(
      PM_FREE_KICK_LEFT,
      {
          {"t 1, facing the goal line", 1, 1, true, 180, K::FACE_UP},
          {"t 9, facing the side", 9, 9, true, 90, K::FACE_UP},
          {"t 9, 11 degrees off", 9, 9, true, 11, K::FACE_UP},
          {"t 9, 9 degrees off", 9, 9, true, 9, K::NOTHING},
          {"t 10", 10, 10, true, 90, K::NOTHING},
          {"t 11", 11, 11, true, 0, K::NOTHING},
          {"t 12", 12, 12, true, 0, K::HOME},
          {"t 13", 13, 13, true, 0, K::NOTHING},
          {"t 14", 14, 14, true, 0, K::LOOK_1},
          {"t 17", 17, 17, true, 0, K::LOOK_2},
          {"t 20", 20, 20, true, 0, K::LOOK_3},
          {"t 21", 21, 21, true, 0, K::NOTHING},
          {"t 23", 23, 23, true, 0, K::NOTHING},
          {"t 26", 26, 26, true, 0, K::DISTRIBUTE},
          {"t 34", 34, 34, true, 0, K::KICK},
          {"ball out of reach", 14, 14, false, 0, K::NOTHING},
      });
}

// Our goal kick: without the ball the keeper goes for it, looking over the field at fixed cycles
// after the call; with the ball he plays it at once by the distribution routine, the catch long
// past (the looks after a catch belong to the free kick).
TEST(PlayerRolesTest, KeeperAtOurGoalKick) {
  using K = KeeperCase;
  checkKeeperRoutine(PM_GOAL_KICK_LEFT,
                     {
                         {"going for the ball", 1000, 10, false, 0, K::INTERCEPT},
                         {"facing up at 30", 1000, 30, false, 90, K::FACE_UP},
                         {"look at 40", 1000, 40, false, 0, K::LOOK_1},
                         {"look at 44", 1000, 44, false, 0, K::LOOK_3},
                         {"look at 48", 1000, 48, false, 0, K::LOOK_2},
                         {"between the looks", 1000, 42, false, 0, K::INTERCEPT},
                         {"ball at his feet early", 1000, 10, true, 0, K::KICK},
                         {"ball at his feet at 30", 1000, 30, true, 0, K::KICK},
                         {"no move to his place at 12", 12, 12, true, 0, K::NOTHING},
                     });
}

// In open play the keeper goes for the ball only where he may catch it, in his penalty area,
// and only when nobody gets there first; otherwise he keeps his guard.
TEST(PlayerRolesTest, KeeperInterceptsOnlyInHisArea) {
  struct Case {
    const char *strName;
    VecPosition posBall, velBall;
    bool bOpponentAtBall;
    bool bIntercept;
  };
  const Case cases[] = {
      {"ball rolling in the area", {-40, 8}, {-0.5, 0}, false, true},
      {"ball still outside the area", {-32, 8}, {0, 0}, false, false},
      {"ball rolling out of the area", {-38, 8}, {1.2, 0}, false, false},
      {"opponent first to the ball in the area", {-40, 8}, {0, 0}, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(1);
    w.placeAgent(VecPosition(-47, -4), 0);
    w.ball(c.posBall, c.velBall);
    if (c.bOpponentAtBall) w.place(OBJECT_OPPONENT_9, c.posBall + VecPosition(0.3, 0));
    w.settle();
    ASSERT_FALSE(w.wm.isBallCatchable());
    ASSERT_FALSE(w.wm.isBallKickable());
    const SoccerCommand soc = w.run<Role>(&Player::goleiro);
    EXPECT_TRUE(sameCommand(w.act.getPrimaryCommand(), soc));
    const SoccerCommand socIntercept = w.player->intercept(true);
    EXPECT_EQ(sameCommand(soc, socIntercept), c.bIntercept);
    if (!c.bIntercept) {
      // On the line from the ball to the goal's centre: somewhere on the front of his rectangle.
      EXPECT_NE(soc.commandType, CMD_CATCH);
      EXPECT_NE(soc.commandType, CMD_KICK);
    }
  }
}

// ========================================================================= before the kick-off

// In place is within 2 m of the strategic position: the field player then looks for the ball,
// the goalkeeper faces the centre spot; further off both jump to their place.
TEST(PlayerRolesTest, BeforeTheKickOffInPlaceWithinTwoMetres) {
  struct Case {
    const char *strName;
    int iNumber;
    Role role;
    FormationT ftInPlace;
    double dOff;
    bool bJump;
  };
  const Case cases[] = {
      {"field player at 2.0 m", 4, &Player::zagueiro, FT_433_OFFENSIVE, 2.0, false},
      {"field player at 2.1 m", 4, &Player::zagueiro, FT_433_OFFENSIVE, 2.1, true},
      {"field player in another formation", 4, &Player::zagueiro, FT_INITIAL, 0.5, true},
      {"goalkeeper at 2.0 m", 1, &Player::goleiro, FT_INITIAL, 2.0, false},
      {"goalkeeper at 2.1 m", 1, &Player::goleiro, FT_INITIAL, 2.1, true},
      {"goalkeeper in another formation", 1, &Player::goleiro, FT_433_OFFENSIVE, 0.5, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(c.iNumber, PM_BEFORE_KICK_OFF);
    w.place(OBJECT_BALL, VecPosition(0, 0));
    // The place in the formation the behaviour keeps to.
    const FormationT ftRole = c.iNumber == 1 ? FT_INITIAL : FT_433_OFFENSIVE;
    w.fs.setFormation(ftRole);
    const VecPosition posHome = w.placeFromHome(VecPosition(0, c.dOff), 90);
    w.fs.setFormation(c.ftInPlace);
    const SoccerCommand soc = w.run(c.role);
    EXPECT_EQ(w.fs.getFormation(), ftRole);
    if (c.bJump) {
      EXPECT_TRUE(sameCommand(soc, w.player->teleportToPos(posHome)));
    } else if (c.iNumber == 1) {
      EXPECT_TRUE(sameCommand(soc, w.player->turnBodyToPoint(VecPosition(0, 0), 0)));
    } else {
      EXPECT_TRUE(sameCommand(soc, w.player->searchBall()));
    }
    EXPECT_TRUE(sameCommand(w.act.getPrimaryCommand(), soc));
  }
}

// Our kick-off: number 9 passes at once, fast to (-5, -10) as a field player, normally to
// (-7, 0) as a striker; without the ball in reach he goes for it.
TEST(PlayerRolesTest, KickOffPass) {
  struct Case {
    const char *strName;
    Role role;
    bool bKickable;
    VecPosition posTo;
    PassT pass;
  };
  const Case cases[] = {
      {"field player", &Player::meiaOfensivo, true, {-5, -10}, PASS_FAST},
      {"striker", &Player::atacante, true, {-7, 0}, PASS_NORMAL},
      {"field player, ball out of reach", &Player::meiaOfensivo, false, {}, PASS_ILLEGAL},
      {"striker, ball out of reach", &Player::atacante, false, {}, PASS_ILLEGAL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(9, PM_KICK_OFF_LEFT);
    w.placeAgent(c.bKickable ? VecPosition(-0.5, 0) : VecPosition(-3, 1), 0);
    w.place(OBJECT_BALL, VecPosition(0, 0));
    const SoccerCommand soc = w.run(c.role);
    const SoccerCommand socWant = c.bKickable ? w.player->directPass(c.posTo, c.pass)
                                              : w.player->intercept(false);
    EXPECT_TRUE(sameCommand(soc, socWant));
    EXPECT_TRUE(sameCommand(w.act.getPrimaryCommand(), soc));
  }
}

// ============================================================================ their dead ball

// Out of place (further from the strategic position than a tenth of the distance along the
// field to the ball plus 1.5 m) a player runs to its place, a field player only when it has
// stamina to spare; in place it faces the ball, or only keeps its neck straight when it does.
TEST(PlayerRolesTest, TheirDeadBallPlaces) {
  enum Want { RUN, TURN_TO_BALL, NECK_ONLY };
  struct Case {
    const char *strName;
    Role role;
    double dBeyondLimit;  // metres beyond the limit; negative within it
    double dStamina;
    bool bFacingBall;
    Want want;
  };
  // stamina_max 4000 and recover_dec_thr 0.3: spare stamina is above 2000.
  const Case cases[] = {
      {"field player out of place", &Player::zagueiro, 0.1, 2010, false, RUN},
      {"field player out of place, tired", &Player::zagueiro, 0.1, 1990, false, TURN_TO_BALL},
      {"field player in place", &Player::zagueiro, -0.1, 4000, false, TURN_TO_BALL},
      {"field player in place facing the ball", &Player::zagueiro, -0.1, 4000, true, NECK_ONLY},
      {"striker out of place, tired", &Player::atacante, 0.1, 1990, false, RUN},
      {"striker in place", &Player::atacante, -0.1, 1990, false, TURN_TO_BALL},
      {"striker in place facing the ball", &Player::atacante, -0.1, 4000, true, NECK_ONLY},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(c.role == &Player::atacante ? 10 : 4, PM_FREE_KICK_RIGHT);
    const VecPosition posBall(-10, 20);
    w.place(OBJECT_BALL, posBall);
    w.place(OBJECT_OPPONENT_9, posBall + VecPosition(0.5, 0));
    w.stamina(c.dStamina);
    const VecPosition posHome = w.wm.getStrategicPosition();
    // Off the place across the field, so that the limit stays the same.
    const double dLimit = std::fabs(posHome.getX() - posBall.getX()) / 10 + 1.5;
    const VecPosition posAgent = posHome + VecPosition(0, dLimit + c.dBeyondLimit);
    const AngDeg angToBall = (posBall - posAgent).getDirection();
    w.placeAgent(posAgent, c.bFacingBall ? angToBall + 0.5 : angToBall + 60);
    const SoccerCommand soc = w.run(c.role);
    switch (c.want) {
      case RUN:
        EXPECT_TRUE(sameCommand(soc, w.moveHome(posHome)));
        break;
      case TURN_TO_BALL:
        EXPECT_TRUE(sameCommand(soc, w.player->turnBodyToObject(OBJECT_BALL)));
        break;
      case NECK_ONLY:
        EXPECT_TRUE(soc.isIllegal());
        EXPECT_TRUE(w.neckQueued(0.0));
        break;
    }
    EXPECT_TRUE(sameCommand(w.act.getPrimaryCommand(), soc));
  }
}

// ================================================================================= open play

// Who goes for the ball: the field player when it is the fastest team-mate, the goalkeeper not
// counted (a tired one dashes at 30 times its recovery), the striker only when it beats the
// goalkeeper too.
TEST(PlayerRolesTest, FastestGoesForTheBall) {
  struct Case {
    const char *strName;
    Role role;
    bool bKeeperCloser;
    double dStamina;
    bool bIntercept;
    bool bTiredDash;
    VecPosition posOpponent = VecPosition(-20, 10);
  };
  // Tired is stamina below 0.3 * 4000 + 200 = 1400.
  const Case cases[] = {
      {"field player", &Player::zagueiro, false, 4000, true, false},
      {"field player, keeper closer", &Player::zagueiro, true, 4000, true, false},
      // Nobody of theirs within the intercept horizon: the search ends with the keeper fastest.
      {"field player, keeper closer, opponent far", &Player::zagueiro, true, 4000, true, false,
       VecPosition(0, 0)},
      {"field player, just not tired", &Player::zagueiro, false, 1410, true, false},
      {"field player, tired", &Player::zagueiro, false, 1390, true, true},
      {"striker", &Player::atacante, false, 1000, true, false},
      {"striker, keeper closer", &Player::atacante, true, 4000, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(c.role == &Player::atacante ? 10 : 4);
    const VecPosition posAgent(-38, 10), posBall(-41, 10);
    w.place(OBJECT_BALL, posBall);
    if (c.bKeeperCloser) {
      // Seen as the goalkeeper: this far out of his area nothing else tells him apart.
      w.place(OBJECT_TEAMMATE_1, posBall + VecPosition(-1, 0));
      static_cast<PlayerObject *>(w.wm.getObjectPtrFromType(OBJECT_TEAMMATE_1))->setIsGoalie(true);
    }
    w.place(OBJECT_OPPONENT_9, c.posOpponent);
    w.stamina(c.dStamina, 0.8);
    w.placeAgent(posAgent, 180);
    const SoccerCommand soc = w.run(c.role);
    SoccerCommand socWant = w.player->intercept(false);
    ASSERT_EQ(socWant.commandType, CMD_DASH);
    if (c.bTiredDash) socWant.dPower = 30 * 0.8;
    EXPECT_EQ(sameCommand(soc, socWant), c.bIntercept) << sameCommand(soc, socWant).message();
  }
}

// A field player that does not go for the ball marks it (on the goal side) when it is second
// closest with the ball not ours, or within 10 m of a ball less than 30 m from our goal.
TEST(PlayerRolesTest, FieldPlayerMarksTheBall) {
  struct Case {
    const char *strName;
    VecPosition posBall;
    double dAgentFromBall;
    bool bSecond;  // the agent second closest of the team-mates (one is closer still)
    bool bOurs;    // a team-mate on the ball, else an opponent
    bool bMarkBall;
  };
  const Case cases[] = {
      {"second closest, their ball", {0, 0}, 6, true, false, true},
      {"second closest, our ball", {0, 0}, 6, true, true, false},
      {"third, near our goal and the ball", {-30, 0}, 9.5, false, false, true},
      {"third, near our goal, 10.5 m from the ball", {-30, 0}, 10.5, false, false, false},
      {"third, near our goal, our ball", {-30, 0}, 9.5, false, true, false},
      {"third, ball 31 m from our goal", {-21.5, 0}, 9.5, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(4);
    w.place(OBJECT_BALL, c.posBall);
    // The one on the ball, and one team-mate closer than the agent (two when it is third).
    w.place(c.bOurs ? OBJECT_TEAMMATE_8 : OBJECT_OPPONENT_9, c.posBall + VecPosition(0.3, 0));
    if (!c.bOurs) w.place(OBJECT_TEAMMATE_8, c.posBall + VecPosition(0, 2));
    if (!c.bSecond) w.place(OBJECT_TEAMMATE_7, c.posBall + VecPosition(0, -3));
    w.placeAgent(c.posBall + VecPosition(-c.dAgentFromBall * 0.8, c.dAgentFromBall * 0.6), 0);
    const SoccerCommand soc = w.run<Role>(&Player::zagueiro);
    const SoccerCommand socMark = w.player->mark(OBJECT_BALL, 0.5, MARK_GOAL);
    EXPECT_EQ(sameCommand(soc, socMark), c.bMarkBall);
    if (c.bMarkBall) {
      EXPECT_TRUE(sameCommand(w.act.getPrimaryCommand(), soc));
    }
  }
}

namespace {

// A marking network whose output is the sign of (input iInput - dThreshold): a network that
// answers from one input only shows which input the caller filled with what.
std::string signNetwork(int iInput, float dThreshold) {
  NNF_NeuralNet net;
  const int iNeurons[] = {4, 2, 1};
  NNF_Init(&net, 3, iNeurons, 1.0f);
  net.activationFunction = NNF_SIGN;
  for (auto &layer : net.weight)
    for (auto &neuron : layer)
      for (float &w : neuron) w = 0;
  for (auto &layer : net.bias)
    for (float &b : layer) b = 0;
  net.weight[1][0][iInput] = 1;
  net.bias[1][0] = -dThreshold;
  net.weight[2][0][0] = 1;
  const std::string strFile =
      testing::TempDir() + "/sign_" + std::to_string(iInput) + "_" + std::to_string(dThreshold);
  NNF_SaveFile(&net, strFile.c_str());
  NNF_Delete(&net);
  return strFile;
}

}  // namespace

// Marking an opponent: the one the choice names, close on the ball's side when the network says
// less than 0, on the bisector further off otherwise; the network hears the ball's distance, the
// opponents and team-mates in the lane to the ball, and the agent's distance from our goal.
TEST(PlayerRolesTest, FieldPlayerMarksAnOpponentAsTheNetworkSays) {
  struct Case {
    const char *strName;
    int iInput;
    double dThresholdOff;  // the threshold less what the input should be
    bool bOppInLane;
    bool bMateInLane;
    bool bMarkBall;  // else the bisector
  };
  const Case cases[] = {
      {"ball nearer than the threshold", 0, 1, false, false, true},
      {"ball further than the threshold", 0, -1, false, false, false},
      {"an opponent in the lane", 1, -0.5, true, false, false},
      {"no opponent in the lane", 1, 0.5, false, true, true},
      {"a team-mate in the lane", 2, -0.5, false, true, false},
      {"no team-mate in the lane", 2, 0.5, true, false, true},
      {"nearer our goal than the threshold", 3, 1, false, false, true},
      {"further from our goal than the threshold", 3, -1, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(4);
    const VecPosition posBall(-12, -10);
    w.place(OBJECT_BALL, posBall);
    w.place(OBJECT_OPPONENT_9, posBall + VecPosition(0.3, 0));  // their ball
    w.place(OBJECT_TEAMMATE_8, posBall + VecPosition(2.5, 0));  // two team-mates closer
    w.place(OBJECT_TEAMMATE_9, posBall + VecPosition(3, 1));
    const VecPosition posHome = w.placeFromHome(VecPosition(0, 0));
    const VecPosition posAgent = w.wm.getAgentGlobalPosition();
    ASSERT_LT(posAgent.getDistanceTo(posHome), 0.1);
    // The one to mark, behind the agent: out of the lane to the ball.
    const VecPosition vecToBall = (posBall - posAgent) / posAgent.getDistanceTo(posBall);
    w.place(OBJECT_OPPONENT_5, posAgent - vecToBall * 3 + VecPosition(vecToBall.getY(), 0));
    const VecPosition posLane = (posAgent + posBall) / 2;
    if (c.bOppInLane) w.place(OBJECT_OPPONENT_6, posLane);
    if (c.bMateInLane) w.place(OBJECT_TEAMMATE_6, posLane);
    const double dInputs[] = {posAgent.getDistanceTo(posBall), 0, 0,
                              posAgent.getDistanceTo(VecPosition(-52.5, 0))};
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Player::loadMarkingNetwork(
        signNetwork(c.iInput, static_cast<float>(dInputs[c.iInput] + c.dThresholdOff)).c_str()));
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(w.player->isPosicionar(posBall, posAgent));
    const ObjectT oponnt = w.player->quemMarcar(posBall, posAgent);
    ASSERT_EQ(oponnt, OBJECT_OPPONENT_5);
    const SoccerCommand soc = w.run<Role>(&Player::zagueiro);
    const SoccerCommand socWant = c.bMarkBall ? w.player->mark(oponnt, 1.5, MARK_BALL)
                                              : w.player->mark(oponnt, 2.5, MARK_BISECTOR);
    EXPECT_TRUE(sameCommand(soc, socWant));
    EXPECT_TRUE(sameCommand(w.act.getPrimaryCommand(), soc));
  }
  testing::internal::CaptureStderr();
  Player::loadMarkingNetwork("no_marking_network_here.nnf");
  testing::internal::GetCapturedStderr();
}

// Taking position rather than marking, with the ball ours: a field player runs to its place only
// when further than a tenth of the distance along the field to the ball plus 5.5 m and with
// stamina to spare; otherwise it stands, queueing no body command.
TEST(PlayerRolesTest, FieldPlayerTakingPositionRunsOnlyWhenFarAndFresh) {
  struct Case {
    const char *strName;
    double dBeyondLimit;
    double dStamina;
    bool bRun;
  };
  const Case cases[] = {
      {"beyond the limit", 0.1, 2010, true},
      {"within the limit", -0.1, 4000, false},
      {"beyond the limit, tired", 0.1, 1990, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(4);
    const VecPosition posBall(-15, -15);
    w.place(OBJECT_BALL, posBall);
    w.place(OBJECT_TEAMMATE_8, posBall + VecPosition(0.3, 0));  // our ball
    w.place(OBJECT_TEAMMATE_9, posBall + VecPosition(2, 0));
    w.stamina(c.dStamina);
    const VecPosition posHome = w.wm.getStrategicPosition();
    const double dLimit = std::fabs(posHome.getX() - posBall.getX()) / 10 + 5.5;
    const VecPosition posAgent = posHome + VecPosition(0, dLimit + c.dBeyondLimit);
    w.placeAgent(posAgent, 0);
    ASSERT_TRUE(w.player->isPosicionar(posBall, posAgent));
    const SoccerCommand soc = w.run<Role>(&Player::zagueiro);
    if (c.bRun) {
      EXPECT_TRUE(sameCommand(soc, w.moveHome(posHome)));
    } else {
      EXPECT_TRUE(soc.isIllegal());
    }
    EXPECT_TRUE(sameCommand(w.act.getPrimaryCommand(), soc));
  }
}

// The striker out of place, the ball not his to chase: within 15 m of the ball it takes the
// position the positioning engine rates best, further off it runs to its place; in place it only
// faces the ball.
TEST(PlayerRolesTest, StrikerPositionsNearTheBallAndRunsHomeFarFromIt) {
  enum Want { ENGINE, HOME, TURN_TO_BALL, NECK_ONLY };
  struct Case {
    const char *strName;
    double dFromBall;  // along the line from the ball through the place, beyond the place
    bool bInPlace;
    bool bFacingBall;
    Want want;
  };
  const Case cases[] = {
      {"15 m from the ball", 14.999, false, false, ENGINE},
      {"15.1 m from the ball", 15.1, false, false, HOME},
      {"in place", 0, true, false, TURN_TO_BALL},
      {"in place facing the ball", 0, true, true, NECK_ONLY},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(10);
    const VecPosition posBall(15, -25);
    w.place(OBJECT_BALL, posBall);
    w.place(OBJECT_TEAMMATE_8, posBall + VecPosition(0.3, 0));  // the one who goes for it
    // The agent on the field first: its place keeps behind the offside line it then knows.
    w.placeAgent(VecPosition(0, -10));
    const VecPosition posHome = w.wm.getStrategicPosition();
    VecPosition posAgent = posHome + VecPosition(0.2, 0.2);
    if (c.bInPlace) {
      w.placeFromHome(VecPosition(0.2, 0.2));
      posAgent = w.wm.getAgentGlobalPosition();
    } else {
      // Beyond the place as seen from the ball, or short of it: out of place either way.
      const VecPosition vecFromBall = (posHome - posBall) / posHome.getDistanceTo(posBall);
      posAgent = posBall + vecFromBall * c.dFromBall;
      const double dLimit = std::fabs(posAgent.getX() - posBall.getX()) / 10 + 1.5;
      ASSERT_GT(posAgent.getDistanceTo(posHome), dLimit);
    }
    const AngDeg angToBall = (posBall - posAgent).getDirection();
    w.placeAgent(posAgent, c.bFacingBall ? angToBall + 0.5 : angToBall + 60);
    // Where the agent stands decides where the offside line keeps its place.
    const VecPosition posPlace = w.wm.getStrategicPosition();
    const SoccerCommand soc = w.run<Role>(&Player::atacante);
    switch (c.want) {
      case ENGINE:
        EXPECT_TRUE(sameCommand(soc, w.player->melhorPosicaoAtacante(posAgent, posBall)));
        EXPECT_FALSE(sameCommand(soc, w.moveHome(posPlace)));
        break;
      case HOME:
        EXPECT_TRUE(sameCommand(soc, w.moveHome(posPlace)));
        EXPECT_FALSE(sameCommand(soc, w.player->melhorPosicaoAtacante(posAgent, posBall)));
        break;
      case TURN_TO_BALL:
        EXPECT_TRUE(sameCommand(soc, w.player->turnBodyToObject(OBJECT_BALL)));
        break;
      case NECK_ONLY:
        EXPECT_TRUE(soc.isIllegal());
        EXPECT_TRUE(w.neckQueued(0.0));
        break;
    }
    EXPECT_TRUE(sameCommand(w.act.getPrimaryCommand(), soc));
  }
}

// A team-mate within kicking reach of a ball the keeper could catch may have touched it unseen
// (a soft touch hides in the seen velocity's noise, and the keeper sees every second or third
// cycle): the keeper plays it with his feet rather than risk a back pass. Further off, he catches.
TEST(PlayerRolesTest, KeeperDoesNotCatchABallATeamMateMayHavePlayed) {
  struct Case {
    const char *strName;
    double dMateFromBall;
    bool bCatch;
  };
  const Case cases[] = {
      {"team-mate 0.9 m from the ball", 0.9, false},
      {"team-mate 5 m from the ball", 5.0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(1);
    const VecPosition posKeeper(-48, 0);
    w.placeAgent(posKeeper, 0);
    const VecPosition posBall = posKeeper + VecPosition(0.8, 0);
    w.place(OBJECT_BALL, posBall);
    w.place(OBJECT_TEAMMATE_4, posBall + VecPosition(0, c.dMateFromBall));
    w.place(OBJECT_OPPONENT_9, VecPosition(-20, 0));
    w.run<Role>(&Player::goleiro);
    const SoccerCommand soc = w.act.getPrimaryCommand();
    EXPECT_EQ(soc.commandType == CMD_CATCH, c.bCatch) << soc.commandType;
    if (!c.bCatch) {
      EXPECT_EQ(soc.commandType, CMD_KICK);
    }
  }
}

// With nobody to play to the keeper clears, into the half of the pitch the ball is in, towards
// its touch-line: never across the front of his goal.
TEST(PlayerRolesTest, KeeperClearsIntoTheHalfOfTheBall) {
  for (double dSide : {1.0, -1.0}) {
    SCOPED_TRACE(dSide);
    RoleWorld w(1, PM_GOAL_KICK_LEFT);
    const VecPosition posKeeper(-47.5, 9.16 * dSide);
    w.placeAgent(posKeeper, 0);
    w.place(OBJECT_BALL, posKeeper + VecPosition(0.5, 0));
    w.place(OBJECT_OPPONENT_9, VecPosition(10, 0));
    w.run<Role>(&Player::goleiro);
    const SoccerCommand soc = w.act.getPrimaryCommand();
    ASSERT_EQ(soc.commandType, CMD_KICK);
    VecPosition vel;
    w.wm.predictBallInfoAfterCommand(soc, nullptr, &vel);
    EXPECT_GT(vel.getX(), 0.5);
    EXPECT_GE(vel.getY() * dSide, 0.0) << vel.str();
  }
}

// In open play, the ball far up the field, the keeper stands still within half a metre of his
// guard point and turns to the ball; further off he moves there.
TEST(PlayerRolesTest, KeeperMovesToHisGuardPointBeyondHalfAMetre) {
  struct Case {
    const char *strName;
    VecPosition posBall;
    double dOff;
    bool bMove;
  };
  const Case cases[] = {
      {"0.45 m off, ball ahead", {-10, 5}, 0.45, false},
      {"0.55 m off, ball ahead", {-10, 5}, 0.55, true},
      {"0.45 m off, ball wide", {-30, 25}, 0.45, false},
      {"0.55 m off, ball wide", {-30, 25}, 0.55, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    RoleWorld w(1);
    const VecPosition posGuard = Player::pontoDeGuarda(c.posBall, *w.player->getTactics());
    w.placeAgent(posGuard + VecPosition(-c.dOff, 0), 90);
    w.place(OBJECT_BALL, c.posBall);
    w.place(OBJECT_OPPONENT_9, c.posBall + VecPosition(0.3, 0));
    const SoccerCommand soc = w.run<Role>(&Player::goleiro);
    const SoccerCommand socWant =
        c.bMove ? w.player->moveToPos(posGuard, w.ps.getPlayerWhenToTurnAngle(), false, 1)
                : w.player->turnBodyToObject(OBJECT_BALL);
    EXPECT_TRUE(sameCommand(soc, socWant));
    EXPECT_TRUE(sameCommand(w.act.getPrimaryCommand(), soc));
  }
}

// The keeper's guard point follows the tactics: with the front of the rectangle set deeper, a
// keeper standing where the built-in front puts him walks back to the new one, and one standing
// there keeps his place.
TEST(PlayerRolesTest, KeeperGuardsWhereTheTacticsPutTheFront) {
  struct Case {
    const char *strGuardX;  // keeper_guard_x, "" for the built-in value
    double dAgentX;
    double dWantX;  // where he walks; NAN to stand and face the ball
  };
  const Case cases[] = {
      {"", -40.95, NAN},
      {"-45", -40.95, -45},
      {"-45", -45, NAN},
      {"-37", -40.95, -37},
  };
  const VecPosition posBall(-10, 0);
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.strGuardX) + " from " + std::to_string(c.dAgentX));
    RoleWorld w(1);
    if (c.strGuardX[0] != '\0') {
      ASSERT_TRUE(w.player->getTactics()->setValue("keeper_guard_x", c.strGuardX));
    }
    w.placeAgent(VecPosition(c.dAgentX, 0), 0);
    w.place(OBJECT_BALL, posBall);
    w.place(OBJECT_OPPONENT_9, posBall + VecPosition(0.3, 0));
    const SoccerCommand soc = w.run<Role>(&Player::goleiro);
    if (std::isnan(c.dWantX)) {
      EXPECT_TRUE(sameCommand(soc, w.player->turnBodyToObject(OBJECT_BALL)));
    } else {
      EXPECT_NEAR(Player::pontoDeGuarda(posBall, *w.player->getTactics()).getX(), c.dWantX, 1e-9);
      EXPECT_TRUE(sameCommand(soc, w.player->moveToPos(VecPosition(c.dWantX, 0),
                                                       w.ps.getPlayerWhenToTurnAngle(), false, 1)));
    }
  }
}

// The field player with the ball at its feet plays the action of its zone, by its distance to
// the opponents' goal: below 60 m the midfield's pass, from 60 m on the defence's, which rates
// the team-mates differently. The boundary is taken exactly and a hair either side; an opponent
// 2 m off at the agent's left and a team-mate up the field make the two zones play differently.
// (Nearer the goal the 30 and 40 m boundaries pick between actions that pass alike whenever the
// shot is refused, and the shot is refused that far out.) The zones are tactics: with the
// midfield zone ending at 50 m, a player 55 m from their goal plays the defence's action.
TEST(PlayerRolesTest, FieldPlayerPlaysTheActionOfItsZone) {
  using Action = void (Player::*)(VecPosition, VecPosition);
  struct Case {
    double dFromGoal;
    Action want, neighbour;
    const char *strMidfieldEnd = nullptr;  // zone_midfield_dist; the built-in value when null
  };
  const Action mid = &Player::acaoMeioCampo;
  const Action def = &Player::acaoDefesa;
  const Case cases[] = {{59.9, mid, def},
                        {60, def, mid},
                        {60.1, def, mid},
                        {45, mid, def, "50"},
                        {55, def, mid, "50"}};
  for (const Case &c : cases) {
    // The scene, placed afresh for each action played in it.
    const auto scene = [&c](RoleWorld &w, VecPosition posAgent) {
      if (c.strMidfieldEnd != nullptr) {
        ASSERT_TRUE(w.player->getTactics()->setValue("zone_attack_dist", "35"));
        ASSERT_TRUE(w.player->getTactics()->setValue("zone_midfield_dist", c.strMidfieldEnd));
      }
      w.placeAgent(posAgent, 0);
      w.place(OBJECT_BALL, posAgent + VecPosition(0.5, 0));
      w.place(OBJECT_OPPONENT_6, posAgent + VecPosition(1, 2));
      w.place(OBJECT_TEAMMATE_9, posAgent + VecPosition(15, -8));
    };
    SCOPED_TRACE(c.dFromGoal);
    const VecPosition posAgent(52.5 - c.dFromGoal, 0);
    const auto play = [&](Action a) {
      RoleWorld w(4);
      scene(w, posAgent);
      ((*w.player).*a)(posAgent, w.wm.getBallPos());
      return w.act.getPrimaryCommand();
    };
    RoleWorld w(4);
    scene(w, posAgent);
    ASSERT_NEAR(w.wm.getRelDistanceOpponentGoal(), c.dFromGoal, 1e-9);
    w.run<Role>(&Player::zagueiro);
    const SoccerCommand soc = w.act.getPrimaryCommand();
    EXPECT_TRUE(sameCommand(soc, play(c.want)));
    EXPECT_FALSE(sameCommand(soc, play(c.neighbour)));
  }
}
