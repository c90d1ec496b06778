// Marking and positioning choices on a placed world: take position or mark, whom to mark, the
// marking network and its absence, the dash power and the place tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "NeuralNet.h"
#include "Player.h"
#include "fuzzy/MarkDashTeammateEngines.h"
#include "fuzzy/PositioningEngines.h"
#include "support/DecisionWorld.h"

namespace {

// Team-mate 3 on the left, playing on.
struct MarkingRig : DecisionWorld {
  double ratingToMark(VecPosition posAgent, VecPosition posOpp, VecPosition posBall,
                      bool bMateNear) {
    double d = 0;
    fuzzy::decisaoagentmarkInferenceEngine(posAgent.getDistanceTo(posOpp), bMateNear ? 1 : 0,
                                           posOpp.getDistanceTo(posBall), &d);
    return d;
  }
};

std::string tempPath(const char *strName) {
  return testing::TempDir() + "/" + strName;
}

}  // namespace

// ================================================================================ marking network

TEST(PlayerMarkingTest, NetworkIsReadOnceAndItsAbsenceMeansTheBisector) {
  MarkingRig rig;
  // A network whose output is known: the sign activation gives -1 or 1.
  NNF_NeuralNet net;
  const int iNeurons[] = {4, 2, 1};
  ASSERT_TRUE(NNF_Init(&net, 3, iNeurons, 5.0f));
  net.activationFunction = NNF_SIGN;
  const std::string strGood = tempPath("marking_good.nnf");
  ASSERT_TRUE(NNF_SaveFile(&net, strGood.c_str()));
  const std::string strShape = tempPath("marking_shape.nnf");
  NNF_NeuralNet netWide;
  const int iWide[] = {4, 3, 1};
  ASSERT_TRUE(NNF_Init(&netWide, 3, iWide, 5.0f));
  ASSERT_TRUE(NNF_SaveFile(&netWide, strShape.c_str()));
  const std::string strCut = tempPath("marking_cut.nnf");
  {
    std::ofstream out(strCut);
    out << "NNF   -   Neural Net Framework\n\n__neural net save file__\n\nCONSTANTS\nlayers: 3\n";
  }

  float entradas[4] = {12.0f, 2.0f, 1.0f, 30.0f};
  const float fExpected = NNF_Execute(&net, entradas)[0];

  struct Case {
    std::string strFile;
    bool bLoaded;
    float fOutput;
  };
  const Case cases[] = {
      {strGood, true, fExpected},
      {tempPath("no_such_network.nnf"), false, 0.0f},
      {strShape, false, 0.0f},  // another shape is refused whole
      {strCut, false, 0.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strFile);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Player::loadMarkingNetwork(c.strFile.c_str()), c.bLoaded);
    const std::string strErr = testing::internal::GetCapturedStderr();
    if (c.bLoaded) {
      EXPECT_EQ(strErr, "");
    } else {
      // One line that names the file and says what the agent does instead.
      EXPECT_EQ(strErr.rfind("(Player::loadMarkingNetwork) marking network \"" + c.strFile, 0), 0u)
          << strErr;
      EXPECT_NE(strErr.find("bisector"), std::string::npos) << strErr;
      EXPECT_EQ(strErr.find('\n'), strErr.size() - 1) << strErr;
    }
    EXPECT_EQ(rig.player->decisaomarkballbisect(entradas), c.fOutput);
  }

  // The network in use stays when its file goes away: calls never read the file again.
  ASSERT_TRUE(Player::loadMarkingNetwork(strGood.c_str()));
  std::remove(strGood.c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(rig.player->decisaomarkballbisect(entradas), fExpected);
  EXPECT_EQ(rig.player->decisaomarkballbisect(entradas), fExpected);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  NNF_Delete(&net);
  NNF_Delete(&netWide);
}

// The shipped network has the shape the choice asks for and loads.
TEST(PlayerMarkingTest, ShippedNetworkLoads) {
  const std::string strFile = std::string(TARVILO_SOURCE_DIR) + "/data/redemarcacao.nnf";
  EXPECT_TRUE(Player::loadMarkingNetwork(strFile.c_str()));
}

// ================================================================================= whom to mark

TEST(PlayerMarkingTest, WhomToMark) {
  const VecPosition posAgent(-20, 0), posBall(0, 0);
  // Rated higher: closer to the ball (checked below with the engine itself).
  const VecPosition posNear(-16, 0), posFar(-20, 7);
  struct Case {
    const char *strName;
    ObjectT objFar;   // opponent at posFar, first in the list (higher number)
    ObjectT objNear;  // opponent at posNear
    bool bNearIsGoalie;
    int iNearAge;  // cycles since the near one was seen
    ObjectT objExpected;
  };
  const Case cases[] = {
      {"the better rated replaces the first", OBJECT_OPPONENT_9, OBJECT_OPPONENT_4, false, 0,
       OBJECT_OPPONENT_4},
      {"the goalkeeper never replaces", OBJECT_OPPONENT_9, OBJECT_OPPONENT_1, true, 0,
       OBJECT_OPPONENT_9},
      {"a player seen long ago never replaces", OBJECT_OPPONENT_9, OBJECT_OPPONENT_4, false, 20,
       OBJECT_OPPONENT_9},
      {"the first stays even when he is the goalkeeper", OBJECT_OPPONENT_4, OBJECT_OPPONENT_9,
       true, 0, OBJECT_OPPONENT_9},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    MarkingRig rig;
    rig.place(OBJECT_TEAMMATE_3, posAgent);
    rig.place(OBJECT_BALL, posBall);
    rig.place(c.objFar, posFar);
    rig.place(c.objNear, posNear, c.iNearAge);
    if (c.bNearIsGoalie)
      static_cast<PlayerObject *>(rig.wm.getObjectPtrFromType(c.objNear))->setIsGoalie(true);
    ASSERT_GT(rig.ratingToMark(posAgent, posNear, posBall, false),
              rig.ratingToMark(posAgent, posFar, posBall, false));
    EXPECT_EQ(rig.player->quemMarcar(posBall, posAgent), c.objExpected);
  }
}

TEST(PlayerMarkingTest, WhomToMarkAmongEqualsAndNobody) {
  const VecPosition posAgent(-20, 0), posBall(-20, 20);
  MarkingRig rig;
  rig.place(OBJECT_TEAMMATE_3, posAgent);
  rig.place(OBJECT_BALL, posBall);
  EXPECT_EQ(rig.player->quemMarcar(posBall, posAgent), OBJECT_ILLEGAL);  // nobody within 8 m

  rig.place(OBJECT_OPPONENT_10, VecPosition(-20, 9));  // just outside 8 m: never a candidate
  EXPECT_EQ(rig.player->quemMarcar(posBall, posAgent), OBJECT_ILLEGAL);
  // Mirror images rate alike: the first of the list (the higher number) stays.
  rig.place(OBJECT_OPPONENT_5, VecPosition(-25, 5));
  rig.place(OBJECT_OPPONENT_7, VecPosition(-15, 5));
  EXPECT_EQ(rig.player->quemMarcar(posBall, posAgent), OBJECT_OPPONENT_7);
}

// Two markers of one opponent end up on one spot: each opponent is left to the field player
// nearest to him, and the farther one takes another or none.
TEST(PlayerMarkingTest, WhomToMarkLeavesAnOpponentToANearerTeamMate) {
  const VecPosition posAgent(-20, 0), posBall(0, 0);
  const VecPosition posNear(-16, 0), posFar(-20, 7);
  struct Case {
    const char *strName;
    ObjectT objMate;
    VecPosition posMate;
    bool bFarOpponent;  // a second opponent at posFar
    ObjectT objExpected;
  };
  const Case cases[] = {
      {"a team-mate nearer: the other opponent", OBJECT_TEAMMATE_4, VecPosition(-17, 0), true,
       OBJECT_OPPONENT_9},
      {"a team-mate nearer to the only one: nobody", OBJECT_TEAMMATE_4, VecPosition(-17, 0), false,
       OBJECT_ILLEGAL},
      {"a team-mate farther: the agent keeps him", OBJECT_TEAMMATE_4, VecPosition(-10, 0), false,
       OBJECT_OPPONENT_4},
      {"the goalkeeper nearer marks nobody", OBJECT_TEAMMATE_1, VecPosition(-17, 0), false,
       OBJECT_OPPONENT_4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    MarkingRig rig;
    rig.place(OBJECT_TEAMMATE_3, posAgent);
    rig.place(OBJECT_BALL, posBall);
    rig.place(c.objMate, c.posMate);
    if (c.objMate == OBJECT_TEAMMATE_1)
      static_cast<PlayerObject *>(rig.wm.getObjectPtrFromType(c.objMate))->setIsGoalie(true);
    rig.place(OBJECT_OPPONENT_4, posNear);
    if (c.bFarOpponent) rig.place(OBJECT_OPPONENT_9, posFar);
    EXPECT_EQ(rig.player->quemMarcar(posBall, posAgent), c.objExpected);
  }
}

TEST(PlayerMarkingTest, TeamMateNearExcludesTheGoalkeeper) {
  struct Case {
    const char *strName;
    ObjectT objMate;
    VecPosition posMate;
    bool bSeen;
    VecPosition posOpp;
    bool bNear;
  };
  const Case cases[] = {
      {"inside 2 m", OBJECT_TEAMMATE_6, VecPosition(-30, 11.9), true, VecPosition(-30, 10), true},
      {"outside", OBJECT_TEAMMATE_6, VecPosition(-30, 12.1), true, VecPosition(-30, 10), false},
      {"the goalkeeper", OBJECT_TEAMMATE_1, VecPosition(-30, 11), true, VecPosition(-30, 10), false},
      // Where the players never seen are kept, none of them counts.
      {"never seen", OBJECT_TEAMMATE_6, VecPosition(0, 0), false, VecPosition(0, 0), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    MarkingRig rig;
    if (c.bSeen) rig.place(c.objMate, c.posMate);
    if (c.objMate == OBJECT_TEAMMATE_1)
      static_cast<PlayerObject *>(rig.wm.getObjectPtrFromType(c.objMate))->setIsGoalie(true);
    ASSERT_EQ(rig.wm.getGlobalPosition(c.objMate).getDistanceTo(c.posMate), 0);
    EXPECT_EQ(rig.player->temCompanheiroprox(c.posOpp), c.bNear);
  }
}

// ========================================================================== take position or mark

// The six inputs reach the engine in their order: each case changes what one input sees.
TEST(PlayerMarkingTest, TakePositionFeedsTheEngineInOrder) {
  struct Case {
    const char *strName;
    VecPosition posBall;
    int iOppInCone;   // opponents placed between agent and ball
    int iMateInCone;  // team-mates (not the goalkeeper) placed there
    bool bOurBall;    // a team-mate stands on the ball
    double dFromHome; // agent's distance from its strategic position, straight down the field
  };
  const Case cases[] = {
      {"ball far, nobody between", VecPosition(30, 0), 0, 0, false, 0},
      {"ball near our goal, opponents between", VecPosition(-40, 0), 3, 0, false, 8},
      {"our ball, mates between", VecPosition(10, 0), 0, 2, true, 4},
      {"their ball close by", VecPosition(-10, 0), 1, 1, false, 15},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    MarkingRig rig;
    rig.place(OBJECT_BALL, c.posBall);  // the strategic position follows the ball
    const VecPosition posHome = rig.wm.getStrategicPosition(-1, FT_ILLEGAL);
    const VecPosition posAgent = posHome + VecPosition(-c.dFromHome, 0);
    rig.place(OBJECT_TEAMMATE_3, posAgent);
    const VecPosition posMid = (posAgent + c.posBall) / 2;
    const ObjectT opps[] = {OBJECT_OPPONENT_2, OBJECT_OPPONENT_3, OBJECT_OPPONENT_4};
    const ObjectT mates[] = {OBJECT_TEAMMATE_5, OBJECT_TEAMMATE_6};
    for (int i = 0; i < c.iOppInCone; i++) rig.place(opps[i], posMid + VecPosition(i, 0));
    for (int i = 0; i < c.iMateInCone; i++) rig.place(mates[i], posMid + VecPosition(i + 0.5, 0));
    // Possession: a team-mate on the ball, or an opponent there; the cone ends short of the ball,
    // so he is not counted in it.
    rig.place(c.bOurBall ? OBJECT_TEAMMATE_9 : OBJECT_OPPONENT_9, c.posBall);
    const int iMates = c.iMateInCone;
    const int iOpps = c.iOppInCone;

    double decisaopm = 0;
    fuzzy::posicionarInferenceEngine(c.posBall.getDistanceTo(VecPosition(-52.5, 0)), iOpps, iMates,
                                     c.bOurBall ? 1 : 0, c.dFromHome,
                                     posAgent.getDistanceTo(c.posBall), &decisaopm);
    EXPECT_EQ(rig.player->isPosicionar(c.posBall, posAgent), decisaopm >= 6.2) << decisaopm;
  }
}

// ================================================================================ methods without callers

TEST(PlayerMarkingTest, OutOfStrategicPositionLimit) {
  // Ball 20 m away along x: the limit is 20 / 10 + 1.5 = 3.5 m.
  struct Case {
    double dFromHome;
    bool bOut;
  };
  const Case cases[] = {{3.4, false}, {3.6, true}, {0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dFromHome);
    MarkingRig rig;
    const VecPosition posHome = rig.wm.getStrategicPosition(-1, FT_ILLEGAL);
    const VecPosition posAgent = posHome + VecPosition(0, c.dFromHome);
    EXPECT_EQ(rig.player->isForaPosicaoEstrategica(posAgent, posAgent + VecPosition(20, 0)),
              c.bOut);
  }
}

TEST(PlayerMarkingTest, InterceptWhenFastestOutsideTheirDeadBall) {
  struct Case {
    PlayModeT pm;
    VecPosition posMate;  // team-mate 7
    bool bIntercept;
  };
  const Case cases[] = {
      {PM_PLAY_ON, VecPosition(20, 0), true},
      {PM_PLAY_ON, VecPosition(1, 1), false},          // the mate is closer
      {PM_FREE_KICK_RIGHT, VecPosition(20, 0), false},  // their free kick
      {PM_FREE_KICK_LEFT, VecPosition(20, 0), true},    // ours
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.posMate.getX());
    MarkingRig rig;
    rig.wm.setPlayMode(c.pm);
    rig.place(OBJECT_TEAMMATE_3, VecPosition(-5, 0));
    rig.place(OBJECT_BALL, VecPosition(0, 0));
    rig.place(OBJECT_TEAMMATE_7, c.posMate);
    EXPECT_EQ(rig.player->isInterceptarBola(), c.bIntercept);
  }
}

TEST(PlayerMarkingTest, DashPowerSteps) {
  struct Case {
    const char *strName;
    double dStamina;
    bool bBallKnown;
    VecPosition posAgent;
    double dZona;  // the area input the engine should see
  };
  const Case cases[] = {
      {"terrible tiredness", 1000, true, VecPosition(-30, 0), 1},
      {"fresh, their ball, our intermediate area", 4000, true, VecPosition(-30, 0), 1},
      {"fresh, ball lost", 4000, false, VecPosition(-30, 0), 0},
      {"tired, midfield", 1600, true, VecPosition(0, 20), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    MarkingRig rig;
    const VecPosition posBall = c.posAgent + VecPosition(10, 0);
    rig.place(OBJECT_TEAMMATE_3, c.posAgent);
    if (c.bBallKnown) rig.place(OBJECT_BALL, posBall);
    rig.place(OBJECT_OPPONENT_8, posBall + VecPosition(1, 0));
    Stamina sta(c.dStamina, 0.9, 0.8);
    rig.wm.getAgentObject().setStamina(sta);

    const double dPower = rig.player->getPotenciaDash(c.posAgent, posBall);
    if (sta.getTiredNess(0.3, 4000) == TIREDNESS_TERRIBLE) {
      EXPECT_DOUBLE_EQ(dPower, 30 * 0.8);
      continue;
    }
    // The engine's answer rounded up to a step of 20.
    double p = 0;
    fuzzy::decisaoPotenciaDashInferenceEngine(c.dStamina, 0.9, c.bBallKnown ? 10 : 105,
                                              c.bBallKnown ? 1 : 0, c.dZona, &p);
    const double dStep = p <= 20 ? 20 : p <= 40 ? 40 : p <= 60 ? 60 : p <= 80 ? 80 : 100;
    EXPECT_EQ(dPower, dStep) << p;
  }
}
