/*
 * Implements the perception records declared in Objects.h. Stamina clamps its three values into
 * their ranges, and the Object hierarchy stores each perceived quantity next to the Time at which
 * it was valid. Every setter that takes a time passes it to the matching setTime method, so a
 * value and its stamp always change together; apart from Stamina's clamping setters, every setter
 * returns true. Object::getRelativeAngle caches the direction of the relative position, and
 * setRelativePosition drops that cache. The show methods write one line per object, named through
 * SoccerTypes::getObjectStr with "Team_L" unless a team name is passed.
 */
#include "Objects.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The name of an object as the server writes it. The buffer grows with the team name, so a long
// name is never cut.
std::string objectName(ObjectT o, const char *strTeamName) {
  // The buffer holds 32 characters beyond the team name, so a team name of 3 characters gives 35.
  std::size_t iSize = 32 + (strTeamName != nullptr ? std::strlen(strTeamName) : 0);
  // The string starts filled with NULs, and std::string keeps one more NUL after its last
  // character, so the strlen below stops at iSize at the latest.
  std::string str(iSize, '\0');
  SoccerTypes::getObjectStr(&str[0], iSize, o, strTeamName);
  // Cuts the string at the first NUL, so the unused padding does not become part of the name.
  str.resize(std::strlen(str.c_str()));
  return str;
}

// Teams of 0 to 10 each, the opponents shifted by a whole team up or down.
int rangeScale(ObjectT o, bool bTeammatesFirst) {
  int i = SoccerTypes::getIndex(o);
  // With teammates first, opponent index 3 becomes 14; otherwise it becomes -8. Team-mates keep
  // their index either way.
  if (SoccerTypes::isOpponent(o)) i += bTeammatesFirst ? 11 : -11;
  return i;
}

}  // namespace

// ---------------------------------------------------------------------------------------- Stamina

Stamina::Stamina(double dStamina, double dEffort, double dRecovery) {
  // Goes through the setters so that initial values are clamped too: an effort of 1.5 is stored as
  // 1.0.
  setStamina(dStamina);
  setEffort(dEffort);
  setRecovery(dRecovery);
}

bool Stamina::setStamina(double dStamina) {
  // A negative stamina is stored as 0 and reported as false. There is no upper limit here.
  if (dStamina < 0) {
    m_dStamina = 0.0;
    return false;
  }
  m_dStamina = dStamina;
  return true;
}

bool Stamina::setEffort(double dEffort) {
  if (dEffort < 0) {
    m_dEffort = 0.0;
    return false;
  }
  if (dEffort > 1) {
    m_dEffort = 1.0;
    return false;
  }
  m_dEffort = dEffort;
  return true;
}

bool Stamina::setRecovery(double dRecovery) {
  if (dRecovery < 0) {
    m_dRecovery = 0.0;
    return false;
  }
  if (dRecovery > 1) {
    m_dRecovery = 1.0;
    return false;
  }
  m_dRecovery = dRecovery;
  return true;
}

TiredNessT Stamina::getTiredNess(double dRecDecThr, double dStaminaMax) const {
  // The stamina left above the level where recovery starts to fall. With dRecDecThr 0.3 and
  // dStaminaMax 4000 that level is 1200, so a stamina of 2000 leaves 800 and gives TIREDNESS_BAD.
  double dLeft = m_dStamina - dRecDecThr * dStaminaMax;
  // The bounds are tested in ascending order and the first match wins, so any negative dLeft is
  // TIREDNESS_TERRIBLE.
  if (dLeft < 100) return TIREDNESS_TERRIBLE;
  if (dLeft < 750) return TIREDNESS_VERY_BAD;
  if (dLeft < 1500) return TIREDNESS_BAD;
  if (dLeft < 2250) return TIREDNESS_AVERAGE;
  return TIREDNESS_GOOD;
}

void Stamina::show(std::ostream &os) const {
  os << "(sta:" << m_dStamina << ", eff:" << m_dEffort << ", rec: " << m_dRecovery << ")"
     << "\n";
}

// ----------------------------------------------------------------------------------------- Object

Object::Object()
    : objectType(OBJECT_ILLEGAL),
      timeLastSeen(-1, 0),
      posGlobal(0, 0),
      timeGlobalPosition(-1, 0),
      posRelative(0, 0),
      timeRelativePosition(-1, 0),
      posGlobalLastSee(0, 0),
      timeGlobalPosDerivedFromSee(-1, 0) {}

bool Object::setType(ObjectT o) {
  objectType = o;
  return true;
}

bool Object::setRelativePosition(VecPosition pos, Time time) {
  posRelative = pos;
  // The cached direction belongs to the old position; getRelativeAngle computes it again on its
  // next call.
  m_bRelativeAngleKnown = false;
  return setTimeRelativePosition(time);
}

bool Object::setRelativePosition(double dDist, AngDeg ang, Time time) {
  // Builds the vector from polar coordinates: distance dDist in direction ang.
  return setRelativePosition(VecPosition(dDist, ang, POLAR), time);
}

bool Object::setTimeRelativePosition(Time time) {
  timeRelativePosition = time;
  return true;
}

double Object::getRelativeDistance() const {
  return posRelative.getMagnitude();
}

AngDeg Object::getRelativeAngle() const {
  // Computes the direction only on the first call after a change and normalises it. Later calls
  // return the stored value until setRelativePosition clears the flag.
  if (!m_bRelativeAngleKnown) {
    m_angRelative = VecPosition::normalizeAngle(posRelative.getDirection());
    m_bRelativeAngleKnown = true;
  }
  return m_angRelative;
}

bool Object::setGlobalPosition(VecPosition pos, Time time) {
  posGlobal = pos;
  return setTimeGlobalPosition(time);
}

bool Object::setTimeGlobalPosition(Time time) {
  timeGlobalPosition = time;
  return true;
}

bool Object::setGlobalPositionLastSee(VecPosition pos, Time time) {
  posGlobalLastSee = pos;
  return setTimeGlobalPosDerivedFromSee(time);
}

bool Object::setTimeGlobalPosDerivedFromSee(Time time) {
  timeGlobalPosDerivedFromSee = time;
  return true;
}

bool Object::setTimeLastSeen(Time time) {
  timeLastSeen = time;
  return true;
}

// ------------------------------------------------------------------------------------ FixedObject

VecPosition FixedObject::getGlobalPosition(SideT side, double dGoalWidth) const {
  // The result depends only on the type, side and goal width, never on posGlobal.
  return SoccerTypes::getGlobalPositionFlag(getType(), side, dGoalWidth);
}

AngDeg FixedObject::getGlobalAngle(SideT side) const {
  return SoccerTypes::getGlobalAngleLine(getType(), side);
}

void FixedObject::show(std::ostream &os) const {
  // Landmarks belong to no team, so the name is always built with "Team_L".
  os << objectName(getType(), "Team_L") << " rel(" << posRelative << " r:" << getRelativeDistance()
     << " phi:" << getRelativeAngle() << " t:" << timeRelativePosition << ")"
     << " seen:" << timeLastSeen << "\n";
}

// ---------------------------------------------------------------------------------- DynamicObject

DynamicObject::DynamicObject()
    : vecGlobalVelocity(0, 0),
      timeGlobalVelocity(-1, 0),
      dRelativeDistanceChange(UnknownDoubleValue),
      dRelativeAngleChange(UnknownDoubleValue),
      timeChangeInformation(-1, 0),
      vecGlobalVelocityLastSee(0, 0) {}

// A speed of 0.00007 is stored as (0, 0), while 0.0002 is kept as given.
bool DynamicObject::setGlobalVelocity(VecPosition vel, Time time) {
  // Rounding leftovers of a standing object would otherwise show up as a tiny drift.
  if (vel.getMagnitude() < 0.0001)
    vecGlobalVelocity.setVecPosition(0.0, 0.0);
  else
    vecGlobalVelocity = vel;
  // The time is stamped even when the velocity was set to zero.
  return setTimeGlobalVelocity(time);
}

double DynamicObject::getSpeed() const {
  return vecGlobalVelocity.getMagnitude();
}

bool DynamicObject::setTimeGlobalVelocity(Time time) {
  timeGlobalVelocity = time;
  return true;
}

bool DynamicObject::setRelativeDistanceChange(double d, Time time) {
  dRelativeDistanceChange = d;
  // Distance change and angle change share timeChangeInformation, so setting either one restamps
  // both.
  return setTimeChangeInformation(time);
}

bool DynamicObject::setRelativeAngleChange(double d, Time time) {
  dRelativeAngleChange = d;
  return setTimeChangeInformation(time);
}

bool DynamicObject::setTimeChangeInformation(Time time) {
  timeChangeInformation = time;
  return true;
}

bool DynamicObject::setGlobalVelocityLastSee(VecPosition vel) {
  vecGlobalVelocityLastSee = vel;
  return true;
}

// ------------------------------------------------------------------------------------- BallObject

void BallObject::show(std::ostream &os) const {
  os << objectName(getType(), "Team_L") << "r: " << getRelativeDistance()
     << " phi: " << getRelativeAngle() << " vel: " << vecGlobalVelocity << " " << timeGlobalVelocity
     << " rel: " << posRelative << ", " << timeRelativePosition << " global: " << posGlobal << ", "
     << timeGlobalPosition << ", changes: " << dRelativeDistanceChange << ", "
     << dRelativeAngleChange << " last seen:" << timeLastSeen
     << " globalposderived: " << timeGlobalPosDerivedFromSee << "\n";
}

// ----------------------------------------------------------------------------------- PlayerObject

// The range and the last-see and arm directions are written before they are read; they start
// defined all the same, so that a copy of a fresh record is never a copy of garbage.
PlayerObject::PlayerObject()
    : isKnownPlayer(false),
      objRangeMin(OBJECT_ILLEGAL),
      objRangeMax(OBJECT_ILLEGAL),
      isGoalie(false),
      angGlobalBodyAngle(UnknownAngleValue),
      angGlobalNeckAngle(UnknownAngleValue),
      angGlobalBodyAngleLastSee(UnknownAngleValue),
      timeGlobalAngles(-1, 0),
      iHeteroPlayerType(0),
      m_timeTackle(-1, 0),
      m_angGlobalArm(UnknownAngleValue),
      m_timeGlobalArm(-1, 0),
      angRelativeBodyAngle(UnknownAngleValue),
      angRelativeNeckAngle(UnknownAngleValue),
      timeRelativeAngles(-1, 0) {}

bool PlayerObject::setRelativeBodyAngle(AngDeg ang, Time time) {
  angRelativeBodyAngle = ang;
  // Body and neck share timeRelativeAngles; the later call sets the stamp for both.
  return setTimeRelativeAngles(time);
}

bool PlayerObject::setRelativeNeckAngle(AngDeg ang, Time time) {
  angRelativeNeckAngle = ang;
  return setTimeRelativeAngles(time);
}

bool PlayerObject::setTimeRelativeAngles(Time time) {
  timeRelativeAngles = time;
  return true;
}

bool PlayerObject::setGlobalBodyAngle(AngDeg ang, Time time) {
  angGlobalBodyAngle = ang;
  // Body and neck share timeGlobalAngles in the same way.
  return setTimeGlobalAngles(time);
}

bool PlayerObject::setGlobalNeckAngle(AngDeg ang, Time time) {
  angGlobalNeckAngle = ang;
  return setTimeGlobalAngles(time);
}

bool PlayerObject::setTimeGlobalAngles(Time time) {
  timeGlobalAngles = time;
  return true;
}

bool PlayerObject::setGlobalBodyAngleLastSee(AngDeg ang) {
  angGlobalBodyAngleLastSee = ang;
  return true;
}

bool PlayerObject::setPossibleRange(ObjectT objMin, ObjectT objMax) {
  objRangeMin = objMin;
  objRangeMax = objMax;
  return true;
}

bool PlayerObject::isInRange(ObjectT obj, bool bTeammatesFirst) const {
  // Both bounds and the object are mapped onto one scale. For example, with teammates first a
  // range from team-mate index 9 to opponent index 1 is 9..12, which covers team-mate index 10
  // (10) and opponent index 0 (11).
  int i = rangeScale(obj, bTeammatesFirst);
  return rangeScale(objRangeMin, bTeammatesFirst) <= i &&
         i <= rangeScale(objRangeMax, bTeammatesFirst);
}

bool PlayerObject::setIsKnownPlayer(bool b) {
  isKnownPlayer = b;
  return true;
}

bool PlayerObject::setIsGoalie(bool b) {
  isGoalie = b;
  return true;
}

bool PlayerObject::setHeteroPlayerType(int iType) {
  iHeteroPlayerType = iType;
  return true;
}

bool PlayerObject::setTimeTackle(Time time) {
  m_timeTackle = time;
  return true;
}

bool PlayerObject::setGlobalArm(AngDeg ang, Time time) {
  m_angGlobalArm = ang;
  return setTimeGlobalArm(time);
}

bool PlayerObject::setTimeGlobalArm(Time time) {
  m_timeGlobalArm = time;
  return true;
}

void PlayerObject::show(const char *strTeamName, std::ostream &os) const {
  // The confidence is taken at timeGlobalPosition, so it shows how old the last sighting was when
  // the global position was stamped.
  os << objectName(getType(), strTeamName) << " conf: " << getConfidence(timeGlobalPosition)
     << " pos: " << posGlobal << "," << timeGlobalPosition << " vel: " << vecGlobalVelocity << ","
     << timeGlobalVelocity << " ang (b:" << angGlobalBodyAngle << ",n:" << angGlobalNeckAngle
     << ")," << timeGlobalAngles << "known: " << (isKnownPlayer ? 1 : 0)
     << " lastseen:" << timeLastSeen << "\n";
}

void PlayerObject::show(std::ostream &os) const {
  // Names the player with team "Team_L".
  show("Team_L", os);
}

// ------------------------------------------------------------------------------------ AgentObject

// The arm and tackle counters are written by the first body-sense message; until then the arm
// counts as movable with nothing pending.
AgentObject::AgentObject(double dStaminaMax)
    : viewAngle(VA_NORMAL),
      viewQuality(VQ_HIGH),
      stamina(4000.0, 1.0, 1.0),
      velSpeedRelToNeck(0, 0),
      angBodyAngleRelToNeck(UnknownAngleValue),
      posPositionDifference(0, 0),
      m_bArmMovable(true),
      m_iArmExpires(0),
      m_posGlobalArm(0, 0),
      m_iTackleExpires(0) {
  // The stamina member was built with 4000 and is now set to dStaminaMax; a negative maximum is
  // clamped to 0 by setStamina.
  stamina.setStamina(dStaminaMax);
  stamina.setEffort(1.0);
  stamina.setRecovery(1.0);
}

bool AgentObject::setViewAngle(ViewAngleT va) {
  viewAngle = va;
  return true;
}

bool AgentObject::setViewQuality(ViewQualityT vq) {
  viewQuality = vq;
  return true;
}

bool AgentObject::setStamina(Stamina sta) {
  stamina = sta;
  return true;
}

bool AgentObject::setSpeedRelToNeck(VecPosition vel) {
  velSpeedRelToNeck = vel;
  return true;
}

bool AgentObject::setBodyAngleRelToNeck(AngDeg ang) {
  angBodyAngleRelToNeck = ang;
  return true;
}

bool AgentObject::setPositionDifference(VecPosition pos) {
  posPositionDifference = pos;
  return true;
}

bool AgentObject::setArmMovable(bool b) {
  m_bArmMovable = b;
  return true;
}

bool AgentObject::setArmExpires(int iCycles) {
  m_iArmExpires = iCycles;
  return true;
}

bool AgentObject::setGlobalArmPosition(VecPosition pos) {
  m_posGlobalArm = pos;
  return true;
}

bool AgentObject::setTackleExpires(int iCycles) {
  m_iTackleExpires = iCycles;
  return true;
}

bool AgentObject::setGlobalNeckAngle(AngDeg ang) {
  angGlobalNeckAngle = ang;
  // The body follows the neck: neck 40 and body-relative-to-neck -10 give 30, normalised by
  // VecPosition::normalizeAngle. Call setBodyAngleRelToNeck first; before that, the sum starts
  // from UnknownAngleValue.
  angGlobalBodyAngle = VecPosition::normalizeAngle(ang + angBodyAngleRelToNeck);
  return true;
}

void AgentObject::show(const char *strTeamName, std::ostream &os) const {
  // After "b:" this prints the body angle relative to the neck, not angGlobalBodyAngle.
  os << objectName(getType(), strTeamName) << " (global(" << posGlobal << ", " << timeGlobalPosition
     << ") (vel(" << vecGlobalVelocity << ", " << timeGlobalVelocity
     << ") (angles(n:" << angGlobalNeckAngle << ", b:" << angBodyAngleRelToNeck << ") ";
  // Stamina::show ends the line, so this output ends with one newline.
  stamina.show(os);
}

void AgentObject::show(std::ostream &os) const {
  // Names the agent with team "Team_L".
  show("Team_L", os);
}
