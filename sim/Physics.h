#pragma once

class Referee;
class Rng;
class Settings;
class World;
struct Player;

enum MoveResult { MOVE_IGNORED, MOVE_DONE, MOVE_DONE_WARNING, MOVE_TOO_MANY };

// The body model: what each body command does and what one simulation step does, in the order
// the real server uses. Commands check the play mode but not the body-command slot; the
// command executor owns that rule.
class Physics {
 public:
  Physics(World &world, const Settings &settings, Rng &rng, Referee &referee);

  // One simulation step: pending dashes, motion, collisions, stamina, the clock.
  void step();

  // Stores the dash for the next step.
  void dash(Player &p, double power, double dir, bool hasDir);
  void turn(Player &p, double moment);
  void turnNeck(Player &p, double moment);
  // Each returns whether the command counts (kick: had an effect; catch: ball in the area).
  bool kick(Player &p, double power, double dir);
  bool catchBall(Player &p, double dir);
  // foul: the tackler means a foul (a later protocol's flag): likelier to reach the ball.
  void tackle(Player &p, double power, bool foul = false);
  MoveResult move(Player &p, double x, double y);
  // Moves push the moved players apart from the others at once, or, once this is set, only at
  // settleMoves: then the order in which several moves of one cycle arrive changes nothing.
  void setMovesSettleTogether(bool b) { m_bMovesTogether = b; }
  void settleMoves();

  // Start values of stamina, effort, recovery and hearing (connection, new half, new type).
  void resetBody(Player &p) const;
  // Pushes apart overlapping objects; used after every step and after a move.
  void resolveCollisions(bool changeVelocity);
  bool kickable(const Player &p) const;

 private:
  bool m_bMovesTogether = false;
  bool m_bMovesPending = false;  // a move waits for settleMoves
  void applyDash(Player &p);
  void moveBall();
  void movePlayer(Player &p);
  void addNoiseAndWind(double rand, double weight, double *vx, double *vy);
  void bounceOffPosts(double radius, double *px, double *py, double *vx, double *vy) const;
  void updateStamina(Player &p);
  void placeHeldBall();

  World &m_world;
  const Settings &m_s;
  Rng &m_rng;
  Referee &m_referee;
};
