#ifndef TARVILO_FORMATIONS_H
#define TARVILO_FORMATIONS_H

#include <iostream>

#include "Geometry.h"
#include "SoccerTypes.h"

// One role's positioning constants: how strongly it follows the ball, whether it must stay behind
// it, and the x range it may use.
class PlayerTypeInfo {
 public:
  PlayerTypeInfo() = default;
  PlayerTypeInfo(PlayerT pt, double dAttrX, double dAttrY, double dMinX, double dMaxX,
                 bool bBehindBall);

  bool setValues(PlayerT pt, double dAttrX, double dAttrY, double dMinX, double dMaxX,
                 bool bBehindBall);
  // "(role, attrX, attrY, minX, maxX, behind)" and a line end.
  void show(std::ostream &os = std::cout) const;

  void setPlayerType(PlayerT pt) { playerType = pt; }
  PlayerT getPlayerType() const { return playerType; }
  void setAttrX(double d) { dAttrX = d; }
  double getAttrX() const { return dAttrX; }
  void setAttrY(double d) { dAttrY = d; }
  double getAttrY() const { return dAttrY; }
  void setMinX(double d) { dMinX = d; }
  double getMinX() const { return dMinX; }
  void setMaxX(double d) { dMaxX = d; }
  double getMaxX() const { return dMaxX; }
  void setBehindBall(bool b) { bBehindBall = b; }
  bool getBehindBall() const { return bBehindBall; }

 private:
  PlayerT playerType = PT_ILLEGAL;
  double dAttrX = UnknownDoubleValue;
  double dAttrY = UnknownDoubleValue;
  double dMinX = UnknownDoubleValue;
  double dMaxX = UnknownDoubleValue;
  bool bBehindBall = false;
};

// One formation: a home position and a role for each of the eleven places, and the constants of
// each role. Places and roles outside the tables are refused by the setters; the getters give
// the defaults for them.
class FormationTypeInfo {
 public:
  static constexpr int MAX_TEAMMATES = 11;

  FormationTypeInfo() = default;

  void setFormationType(FormationT type) { formationType = type; }
  FormationT getFormationType() const { return formationType; }

  bool setPosHome(VecPosition pos, int iPlace);
  bool setXPosHome(double x, int iPlace);
  bool setYPosHome(double y, int iPlace);
  VecPosition getPosHome(int iPlace) const;

  bool setPlayerType(PlayerT type, int iPlace);
  PlayerT getPlayerType(int iPlace) const;

  bool setPlayerTypeInfo(const PlayerTypeInfo &info, int iRole);
  PlayerTypeInfo getPlayerTypeInfo(int iRole) const;
  // The constants of the role that place iPlace plays.
  PlayerTypeInfo getPlayerTypeInfoOfPlayer(int iPlace) const;

  // Eight lines: home x, home y, roles, attraction x, attraction y, behind-ball, min x, max x.
  void show(std::ostream &os = std::cout) const;

 private:
  FormationT formationType = FT_ILLEGAL;
  VecPosition posHome[MAX_TEAMMATES];
  PlayerT playerType[MAX_TEAMMATES] = {};
  PlayerTypeInfo playerTypeInfo[MAX_PLAYER_TYPES];
};

// The team's formations, read at start-up from the formations file, the current formation and
// the agent's own place in it. Turns a place and the ball into a strategic position.
class Formations {
 public:
  // Lines of the formations file are at most this long (line end excluded).
  static constexpr int MAX_LINE = 255;

  Formations(const char *strFile, FormationT curFt = FT_ILLEGAL, int iNr = 0);

  // Fills the formations of the blocks in the file. A block with a formation number outside 0 to
  // 6, a role outside the role table or cut short by the end of the file is refused whole (with
  // its line number on the error stream) and the others are kept; the result is then false.
  bool readFormations(const char *strFile);

  // bInBallPossession is accepted for the callers' sake and does not change the result.
  VecPosition getStrategicPosition(int iPlayer, VecPosition posBall, double dMaxXInPlayMode,
                                   bool bInBallPossession, double dMaxYPercentage,
                                   FormationT ft = FT_ILLEGAL) const;

  // Place -1 is the agent's own, FT_ILLEGAL the current formation.
  PlayerT getPlayerType(int iIndex = -1, FormationT ft = FT_ILLEGAL) const;
  PlayerT getPlayerType(ObjectT obj, FormationT ft = FT_ILLEGAL) const;
  // OBJECT_ILLEGAL gives the agent's own place, any other object its index.
  int getPlayerInFormation(ObjectT obj = OBJECT_ILLEGAL) const;
  bool setPlayerInFormation(int iNr);

  bool setFormation(FormationT ft);
  FormationT getFormation() const { return curFormation; }

  // The formation of slot ft (FT_ILLEGAL: the current one); defaults for a slot outside the table.
  FormationTypeInfo getFormationTypeInfo(FormationT ft = FT_ILLEGAL) const;

  void show(std::ostream &os = std::cout) const;

 private:
  // The slot of ft, FT_ILLEGAL meaning the current formation; -1 outside the table.
  int slotOf(FormationT ft) const;

  FormationTypeInfo formations[MAX_FORMATION_TYPES];
  FormationT curFormation;
  int iPlayerInFormation;
};

#endif
