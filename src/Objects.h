#ifndef TARVILO_OBJECTS_H
#define TARVILO_OBJECTS_H

// The records of everything the agent perceives: landmarks, the ball, the other players and the
// agent itself. Each quantity is kept with the time at which it was valid, so that the world model
// can judge how old every piece of knowledge is. The records hold data only; the world model
// fills them and lives with them as fixed arrays.

#include <algorithm>
#include <ostream>

#include "Geometry.h"
#include "SoccerTypes.h"

// Stamina, effort and recovery of one player, copied by value.
class Stamina {
 public:
  Stamina(double dStamina = 4000.0, double dEffort = 1.0, double dRecovery = 1.0);

  // Each setter stores the value cut into its range and returns false when it had to cut.
  bool setStamina(double dStamina);  // never below 0
  double getStamina() const { return m_dStamina; }
  bool setEffort(double dEffort);  // in [0, 1]
  double getEffort() const { return m_dEffort; }
  bool setRecovery(double dRecovery);  // in [0, 1]
  double getRecovery() const { return m_dRecovery; }

  // How tired the player is, judged by the stamina left above the level at which recovery starts
  // to fall (dRecDecThr * dStaminaMax).
  TiredNessT getTiredNess(double dRecDecThr, double dStaminaMax) const;

  // "(sta:" stamina ", eff:" effort ", rec: " recovery ")" and a line end.
  void show(std::ostream &os) const;

 private:
  double m_dStamina;
  double m_dEffort;
  double m_dRecovery;
};

// Base of all world objects. A time stamp that was never set holds (-1, 0).
class Object {
 public:
  Object();
  virtual ~Object() = default;

  bool setType(ObjectT o);
  ObjectT getType() const { return objectType; }

  // Relative to the agent's neck, as the visual message gives it.
  bool setRelativePosition(VecPosition pos, Time time);
  bool setRelativePosition(double dDist, AngDeg ang, Time time);
  VecPosition getRelativePosition() const { return posRelative; }
  bool setTimeRelativePosition(Time time);
  Time getTimeRelativePosition() const { return timeRelativePosition; }
  double getRelativeDistance() const;
  AngDeg getRelativeAngle() const;

  bool setGlobalPosition(VecPosition pos, Time time);
  VecPosition getGlobalPosition() const { return posGlobal; }
  bool setTimeGlobalPosition(Time time);
  Time getTimeGlobalPosition() const { return timeGlobalPosition; }

  // The global position as the last visual information gave it, before any later prediction.
  bool setGlobalPositionLastSee(VecPosition pos, Time time);
  VecPosition getGlobalPositionLastSee() const { return posGlobalLastSee; }
  bool setTimeGlobalPosDerivedFromSee(Time time);
  Time getTimeGlobalPosDerivedFromSee() const { return timeGlobalPosDerivedFromSee; }

  bool setTimeLastSeen(Time time);
  Time getTimeLastSeen() const { return timeLastSeen; }

  // 1 for an object seen at `time`, 0.01 less for each cycle since, 0 after 100 cycles, for an
  // object never seen, and for a sighting later than `time`.
  // Inline: asked for every object of every iteration over a set.
  double getConfidence(Time time) const {
    if (timeLastSeen.getTime() == -1) return 0.0;
    double dCycles = time.getTimeDifference(timeLastSeen);
    double dConf = std::max(0.0, 1.0 - dCycles / 100.0);
    // A sighting later than the asked time says nothing about that time.
    if (dConf > 1.0) return 0.0;
    return dConf;
  }

  virtual void show(std::ostream &os) const = 0;

 protected:
  ObjectT objectType;
  Time timeLastSeen;
  VecPosition posGlobal;
  Time timeGlobalPosition;
  VecPosition posRelative;
  Time timeRelativePosition;
  // The direction of posRelative, worked out at the first question after each change: the update
  // and the decisions ask it several times per object and cycle, an arc tangent each. Objects
  // are written and read by the main loop only.
  mutable AngDeg m_angRelative = 0;
  mutable bool m_bRelativeAngleKnown = false;
  VecPosition posGlobalLastSee;
  Time timeGlobalPosDerivedFromSee;
};

// Flags, goals and lines.
class FixedObject : public Object {
 public:
  // Where this flag or goal stands for the given own side; (-1000, -1000) for other objects.
  // Reads the landmark table, not the stored global position.
  VecPosition getGlobalPosition(SideT side, double dGoalWidth) const;
  // The direction of this line seen from inside the field for the given own side.
  AngDeg getGlobalAngle(SideT side) const;

  // name " rel(" posRelative " r:" length " phi:" direction " t:" time ")" " seen:" timeLastSeen
  void show(std::ostream &os) const override;
};

// Objects that move: the ball and the players.
class DynamicObject : public Object {
 public:
  DynamicObject();

  // A velocity shorter than 0.0001 is stored as exactly (0, 0).
  bool setGlobalVelocity(VecPosition vel, Time time);
  VecPosition getGlobalVelocity() const { return vecGlobalVelocity; }
  double getSpeed() const;
  bool setTimeGlobalVelocity(Time time);
  Time getTimeGlobalVelocity() const { return timeGlobalVelocity; }

  // The distance and direction changes of the visual message.
  bool setRelativeDistanceChange(double d, Time time);
  double getRelativeDistanceChange() const { return dRelativeDistanceChange; }
  bool setRelativeAngleChange(double d, Time time);
  double getRelativeAngleChange() const { return dRelativeAngleChange; }
  bool setTimeChangeInformation(Time time);
  Time getTimeChangeInformation() const { return timeChangeInformation; }

  bool setGlobalVelocityLastSee(VecPosition vel);
  VecPosition getGlobalVelocityLastSee() const { return vecGlobalVelocityLastSee; }

 protected:
  VecPosition vecGlobalVelocity;
  Time timeGlobalVelocity;
  double dRelativeDistanceChange;
  double dRelativeAngleChange;
  Time timeChangeInformation;
  VecPosition vecGlobalVelocityLastSee;
};

class BallObject : public DynamicObject {
 public:
  // name "r: " distance " phi: " direction " vel: " velocity and its time, the relative and global
  // positions with their times, the changes, last seen and the time of the last-see position.
  void show(std::ostream &os) const override;
};

// Team-mates, opponents and players whose identity is only partly known.
class PlayerObject : public DynamicObject {
 public:
  PlayerObject();

  // Body and neck direction relative to the agent's neck, from the visual message.
  bool setRelativeBodyAngle(AngDeg ang, Time time);
  AngDeg getRelativeBodyAngle() const { return angRelativeBodyAngle; }
  bool setRelativeNeckAngle(AngDeg ang, Time time);
  AngDeg getRelativeNeckAngle() const { return angRelativeNeckAngle; }
  bool setTimeRelativeAngles(Time time);
  Time getTimeRelativeAngles() const { return timeRelativeAngles; }

  bool setGlobalBodyAngle(AngDeg ang, Time time);
  AngDeg getGlobalBodyAngle() const { return angGlobalBodyAngle; }
  bool setGlobalNeckAngle(AngDeg ang, Time time);
  AngDeg getGlobalNeckAngle() const { return angGlobalNeckAngle; }
  bool setTimeGlobalAngles(Time time);
  Time getTimeGlobalAngles() const { return timeGlobalAngles; }

  bool setGlobalBodyAngleLastSee(AngDeg ang);
  AngDeg getGlobalBodyAngleLastSee() const { return angGlobalBodyAngleLastSee; }

  // The identities a partly identified player can still have.
  bool setPossibleRange(ObjectT objMin, ObjectT objMax);
  ObjectT getMinRange() const { return objRangeMin; }
  ObjectT getMaxRange() const { return objRangeMax; }
  // Team-mates are numbered 0 to 10 and opponents 11 higher (bTeammatesFirst) or 11 lower, so that
  // a range may run from one team into the other.
  bool isInRange(ObjectT obj, bool bTeammatesFirst) const;

  bool setIsKnownPlayer(bool b);
  bool getIsKnownPlayer() const { return isKnownPlayer; }
  bool setIsGoalie(bool b);
  bool getIsGoalie() const { return isGoalie; }
  bool setHeteroPlayerType(int iType);
  int getHeteroPlayerType() const { return iHeteroPlayerType; }
  bool setTimeTackle(Time time);
  Time getTimeTackle() const { return m_timeTackle; }

  bool setGlobalArm(AngDeg ang, Time time);
  AngDeg getGlobalArm() const { return m_angGlobalArm; }
  bool setTimeGlobalArm(Time time);
  Time getTimeGlobalArm() const { return m_timeGlobalArm; }

  // name " conf: " confidence " pos: " ... "known: " 0|1 " lastseen:" time; the one-argument form
  // names the team "Team_L".
  void show(const char *strTeamName, std::ostream &os) const;
  void show(std::ostream &os) const override;

 protected:
  bool isKnownPlayer;
  ObjectT objRangeMin;
  ObjectT objRangeMax;
  bool isGoalie;
  AngDeg angGlobalBodyAngle;
  AngDeg angGlobalNeckAngle;
  AngDeg angGlobalBodyAngleLastSee;
  Time timeGlobalAngles;
  int iHeteroPlayerType;
  Time m_timeTackle;
  AngDeg m_angGlobalArm;
  Time m_timeGlobalArm;
  AngDeg angRelativeBodyAngle;
  AngDeg angRelativeNeckAngle;
  Time timeRelativeAngles;
};

// The agent itself.
class AgentObject : public PlayerObject {
 public:
  explicit AgentObject(double dStaminaMax = 4000.0);

  bool setViewAngle(ViewAngleT va);
  ViewAngleT getViewAngle() const { return viewAngle; }
  bool setViewQuality(ViewQualityT vq);
  ViewQualityT getViewQuality() const { return viewQuality; }
  bool setStamina(Stamina sta);
  Stamina getStamina() const { return stamina; }

  // Own velocity relative to the neck direction, from the body-sense message.
  bool setSpeedRelToNeck(VecPosition vel);
  VecPosition getSpeedRelToNeck() const { return velSpeedRelToNeck; }
  bool setBodyAngleRelToNeck(AngDeg ang);
  AngDeg getBodyAngleRelToNeck() const { return angBodyAngleRelToNeck; }
  // The correction that the last visual localisation applied to the predicted position.
  bool setPositionDifference(VecPosition pos);
  VecPosition getPositionDifference() const { return posPositionDifference; }

  bool setArmMovable(bool b);
  bool getArmMovable() const { return m_bArmMovable; }
  bool setArmExpires(int iCycles);
  int getArmExpires() const { return m_iArmExpires; }
  bool setGlobalArmPosition(VecPosition pos);
  VecPosition getGlobalArmPosition() const { return m_posGlobalArm; }
  bool setTackleExpires(int iCycles);
  int getTackleExpires() const { return m_iTackleExpires; }

  using PlayerObject::setGlobalNeckAngle;
  // Stores the neck and lets the body follow through the body angle relative to the neck; the
  // time of the global angles stays as it was.
  bool setGlobalNeckAngle(AngDeg ang);

  // name " (global(" pos ", " time ") (vel(" vel ", " time ") (angles(n:" neck ", b:" body
  // relative to neck ") " and the stamina's text.
  void show(const char *strTeamName, std::ostream &os) const;
  void show(std::ostream &os) const override;

 private:
  ViewAngleT viewAngle;
  ViewQualityT viewQuality;
  Stamina stamina;
  VecPosition velSpeedRelToNeck;
  AngDeg angBodyAngleRelToNeck;
  VecPosition posPositionDifference;
  bool m_bArmMovable;
  int m_iArmExpires;
  VecPosition m_posGlobalArm;
  int m_iTackleExpires;
};

#endif
