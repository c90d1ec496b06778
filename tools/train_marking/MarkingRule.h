#ifndef TARVILO_MARKINGRULE_H
#define TARVILO_MARKINGRULE_H

// The coaching rule that the marking network (data/redemarcacao.nnf) is trained to follow. The
// field player does not call it: it asks the network, which takes the same four inputs. The rule
// stays here so that the trainer makes its examples from it and the tests can check the shipped
// weights against it.

// A defender that is about to mark an opponent chooses between two marks:
//  - tight on the ball side (1.5 m from the opponent, in the line of the pass to him): the pass
//    to him is cut out and the ball won, but a ball played behind the defender beats him;
//  - on the bisector of ball and own goal (2.5 m): the pass can still arrive, but the defender
//    stays between the opponent and the goal and is not beaten by a ball over the top.
//
// Going tight pays only when the pass to the opponent is likely to be cut out:
//  - the ball is near. A short pass arrives before the defender can recover, so standing in its
//    line is the only way to stop it; a long ball gives the opponent time to run behind a
//    ball-side marker, so far from the ball the bisector is better.
//  - the lane between the defender and the ball is ours. Opponents in that lane are further
//    passing options around the defender and make his interception a gamble; team-mates there
//    already press the passer and narrow the lane, which makes the pass predictable. Each player
//    in the lane counts like LANE_PLAYER_METRES of distance to the ball, against or in favour.
//  - the defender is not in the last SAFE_GOAL_DISTANCE metres before his own goal. There a
//    defender beaten on the ball side leaves a free shot, so he stays goal-side whatever else.
namespace MarkingRule {

constexpr float LANE_PLAYER_METRES = 5.0f;
constexpr float PASS_CUT_DISTANCE = 20.0f;
constexpr float SAFE_GOAL_DISTANCE = 25.0f;

// The inputs in the network's order: distance to the ball, opponents and team-mates in the cone
// from the defender to the ball, distance to the own goal. True: mark tight on the ball side (the
// network's output should be negative); false: take the bisector mark.
inline bool markTightOnBallSide(float dBallDist, float nOpponentsInLane, float nTeammatesInLane,
                                float dOwnGoalDist) {
  float dPassToCut = dBallDist + LANE_PLAYER_METRES * (nOpponentsInLane - nTeammatesInLane);
  bool bPassCanBeCut = dPassToCut < PASS_CUT_DISTANCE;
  bool bAwayFromDanger = dOwnGoalDist >= SAFE_GOAL_DISTANCE;
  return bPassCanBeCut && bAwayFromDanger;
}

// The grid of situations on which the network is judged against the rule: ball distances 0.5 to
// 68.5 m every 2 m, 0 to 3 opponents and 0 to 3 team-mates in the lane, goal distances 2.5 to
// 102.5 m every 5 m. The half-metre offsets keep every situation off the rule's exact thresholds.
template <typename Visit>
void forEachGridSituation(Visit visit) {
  for (int iBall = 0; iBall < 35; iBall++)
    for (int nOpp = 0; nOpp <= 3; nOpp++)
      for (int nMates = 0; nMates <= 3; nMates++)
        for (int iGoal = 0; iGoal < 21; iGoal++) {
          const float entradas[4] = {0.5f + 2.0f * iBall, static_cast<float>(nOpp),
                                     static_cast<float>(nMates), 2.5f + 5.0f * iGoal};
          visit(entradas);
        }
}

}  // namespace MarkingRule

#endif
