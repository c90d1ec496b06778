/*
 * Loads team formations from a text file and turns them into positions on the pitch.
 * readFormations reads blocks of nine lines and stores each finished block in the formations slot
 * its first line names. FormationTypeInfo keeps a home position and a role for each place, and a
 * PlayerTypeInfo for each role that holds the pull toward the ball and the x limits.
 * getStrategicPosition moves a place's home position toward the ball by its role's pull and then
 * clamps the result. The current formation and the agent's own place are shared state, set by the
 * constructor or by setFormation and setPlayerInFormation; in the lookups, FT_ILLEGAL and place -1
 * stand for them.
 */
#include "Formations.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Parse.h"

namespace {

// Full width of the pitch; getStrategicPosition bounds |y| by half of a fraction of it.
const double PITCH_WIDTH = 68.0;

// Roles index playerTypeInfo and the per-role arrays, so they must lie in 0 to MAX_PLAYER_TYPES -
// 1.
bool isRole(int i) {
  return i >= 0 && i < MAX_PLAYER_TYPES;
}
// Places index posHome and playerType; every setter and getter below checks a place with this.
bool isPlace(int i) {
  return i >= 0 && i < FormationTypeInfo::MAX_TEAMMATES;
}

// A '#' counts as a comment only in the very first column; after leading spaces the line is read
// as data.
bool isSkippedLine(const std::string &strLine) {
  if (strLine.empty() || strLine[0] == '#') return true;
  for (char c : strLine)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// The nine lines of a formation block, in file order.
enum BlockLineT {
  BL_NUMBER,
  BL_HOME_X,
  BL_HOME_Y,
  BL_ROLES,
  BL_ATTR_X,
  BL_ATTR_Y,
  BL_BEHIND_BALL,
  BL_MIN_X,
  BL_MAX_X,
  BL_COUNT
};

// How many numbers each line of a block holds.
int numbersInBlockLine(int iLine) {
  // The number line holds the formation number alone, the home and role lines hold one number per
  // place, and every later line holds one per role.
  switch (iLine) {
    case BL_NUMBER:
      return 1;
    case BL_HOME_X:
    case BL_HOME_Y:
    case BL_ROLES:
      return FormationTypeInfo::MAX_TEAMMATES;
    default:
      return MAX_PLAYER_TYPES;
  }
}

// The numbers the scanners would find in a line, counted the way they read them.
int countNumbers(char *str) {
  int iCount = 0;
  // Counting stops as soon as the rest of the line holds no digit, so a lone sign or dot is not
  // counted.
  while (std::strpbrk(str, "0123456789") != nullptr) {
    Parse::parseFirstDouble(&str);
    iCount++;
  }
  return iCount;
}

}  // namespace

PlayerTypeInfo::PlayerTypeInfo(PlayerT pt, double dAttrX, double dAttrY, double dMinX, double dMaxX,
                               bool bBehindBall) {
  setValues(pt, dAttrX, dAttrY, dMinX, dMaxX, bBehindBall);
}

bool PlayerTypeInfo::setValues(PlayerT pt, double dAX, double dAY, double dMnX, double dMxX,
                               bool bBehind) {
  playerType = pt;
  dAttrX = dAX;
  dAttrY = dAY;
  dMinX = dMnX;
  dMaxX = dMxX;
  bBehindBall = bBehind;
  return true;
}

void PlayerTypeInfo::show(std::ostream &os) const {
  os << "(" << playerType << ", " << dAttrX << ", " << dAttrY << ", " << dMinX << ", " << dMaxX
     << ", " << bBehindBall << ")" << std::endl;
}

bool FormationTypeInfo::setPosHome(VecPosition pos, int iPlace) {
  if (!isPlace(iPlace)) return false;
  posHome[iPlace] = pos;
  return true;
}

bool FormationTypeInfo::setXPosHome(double x, int iPlace) {
  if (!isPlace(iPlace)) return false;
  posHome[iPlace].setX(x);
  return true;
}

bool FormationTypeInfo::setYPosHome(double y, int iPlace) {
  if (!isPlace(iPlace)) return false;
  posHome[iPlace].setY(y);
  return true;
}

VecPosition FormationTypeInfo::getPosHome(int iPlace) const {
  return isPlace(iPlace) ? posHome[iPlace] : VecPosition(0, 0);
}

bool FormationTypeInfo::setPlayerType(PlayerT type, int iPlace) {
  if (!isPlace(iPlace) || !isRole(type)) return false;
  playerType[iPlace] = type;
  return true;
}

PlayerT FormationTypeInfo::getPlayerType(int iPlace) const {
  return isPlace(iPlace) ? playerType[iPlace] : PT_ILLEGAL;
}

bool FormationTypeInfo::setPlayerTypeInfo(const PlayerTypeInfo &info, int iRole) {
  if (!isRole(iRole)) return false;
  playerTypeInfo[iRole] = info;
  return true;
}

PlayerTypeInfo FormationTypeInfo::getPlayerTypeInfo(int iRole) const {
  return isRole(iRole) ? playerTypeInfo[iRole] : PlayerTypeInfo();
}

PlayerTypeInfo FormationTypeInfo::getPlayerTypeInfoOfPlayer(int iPlace) const {
  return getPlayerTypeInfo(getPlayerType(iPlace));
}

void FormationTypeInfo::show(std::ostream &os) const {
  char strBuf[32];
  auto putDouble = [&](double d) {
    std::snprintf(strBuf, sizeof(strBuf), "%3.2f ", d);
    os << strBuf;
  };
  auto putInt = [&](int i) {
    std::snprintf(strBuf, sizeof(strBuf), "%5d ", i);
    os << strBuf;
  };
  // Prints the rows in file order from home x on, without the formation number line.
  for (const VecPosition &pos : posHome) putDouble(pos.getX());
  os << std::endl;
  for (const VecPosition &pos : posHome) putDouble(pos.getY());
  os << std::endl;
  for (PlayerT pt : playerType) putInt(pt);
  os << std::endl;
  for (const PlayerTypeInfo &info : playerTypeInfo) putDouble(info.getAttrX());
  os << std::endl;
  for (const PlayerTypeInfo &info : playerTypeInfo) putDouble(info.getAttrY());
  os << std::endl;
  for (const PlayerTypeInfo &info : playerTypeInfo) putInt(info.getBehindBall() ? 1 : 0);
  os << std::endl;
  for (const PlayerTypeInfo &info : playerTypeInfo) putDouble(info.getMinX());
  os << std::endl;
  for (const PlayerTypeInfo &info : playerTypeInfo) putDouble(info.getMaxX());
  os << std::endl;
}

// Failures are only reported; the object is still built, and any slot no sound block filled keeps
// its default FormationTypeInfo.
Formations::Formations(const char *strFile, FormationT curFt, int iNr)
    : curFormation(curFt), iPlayerInFormation(iNr) {
  if (strFile == nullptr || strFile[0] == '\0')
    std::cerr << "(Formations::Formations) No Filename given" << std::endl;
  else if (!readFormations(strFile))
    std::cerr << "(Formations::Formations) Error reading file " << strFile << std::endl;
}

bool Formations::readFormations(const char *strFile) {
  std::ifstream in(strFile);
  if (!in) {
    std::cerr << "(readValues::readValues) Could not open file '" << strFile << "'" << std::endl;
    return false;
  }

  // A block is collected aside and stored only once all nine lines were read and found sound,
  // so a faulty block never leaves a formation half overwritten.
  bool bOk = true;
  int iLineNr = 0;
  // The block line that the next data line is read as; it wraps to BL_NUMBER after BL_MAX_X.
  int iNext = BL_NUMBER;
  int iBlockLineNr = 0;
  int iFormation = 0;
  // Once set, the block's remaining lines are still consumed, so the next block starts in step
  // with the file.
  bool bRefused = false;
  FormationTypeInfo fti;
  double dAttrX[MAX_PLAYER_TYPES], dAttrY[MAX_PLAYER_TYPES];
  double dMinX[MAX_PLAYER_TYPES], dMaxX[MAX_PLAYER_TYPES];
  bool bBehindBall[MAX_PLAYER_TYPES];

  std::string strLine;
  std::vector<char> buf;
  while (std::getline(in, strLine)) {
    iLineNr++;
    if (isSkippedLine(strLine)) continue;
    // The scanners advance a writable cursor and stop at the terminating NUL.
    buf.assign(strLine.begin(), strLine.end());
    buf.push_back('\0');
    char *str = buf.data();
    {
      // Short lines are read with zeros for what is missing, but never without a word: a line
      // of garbage would otherwise pass for a row of zeros.
      std::vector<char> scan(buf);
      const int iFound = countNumbers(scan.data());
      // Too few numbers only raises a warning; numbers beyond the expected count are never read.
      if (iFound < numbersInBlockLine(iNext))
        std::cerr << "(Formations::readFormations) '" << strFile << "' linenr " << iLineNr
                  << ": " << numbersInBlockLine(iNext) << " numbers expected, " << iFound
                  << " found; the missing ones are read as 0" << std::endl;
    }

    switch (iNext) {
      case BL_NUMBER:
        iBlockLineNr = iLineNr;
        iFormation = Parse::parseFirstInt(&str);
        bRefused = iFormation < 0 || iFormation >= MAX_FORMATION_TYPES;
        if (bRefused)
          std::cerr << "(Formations::readFormations) '" << strFile << "' linenr " << iLineNr
                    << ": formation number " << iFormation << " is outside 0 to "
                    << MAX_FORMATION_TYPES - 1 << "; this block is ignored" << std::endl;
        // Reset for each block, so no home or role from the previous block leaks into this one.
        fti = FormationTypeInfo();
        fti.setFormationType(bRefused ? FT_ILLEGAL : static_cast<FormationT>(iFormation));
        break;
      case BL_HOME_X:
        for (int i = 0; i < FormationTypeInfo::MAX_TEAMMATES; i++)
          fti.setXPosHome(Parse::parseFirstDouble(&str), i);
        break;
      case BL_HOME_Y:
        for (int i = 0; i < FormationTypeInfo::MAX_TEAMMATES; i++)
          fti.setYPosHome(Parse::parseFirstDouble(&str), i);
        break;
      case BL_ROLES:
        for (int i = 0; i < FormationTypeInfo::MAX_TEAMMATES; i++) {
          // Checked before the cast: a number outside the enumeration is no PlayerT at all.
          int iRole = Parse::parseFirstInt(&str);
          if (isRole(iRole)) {
            fti.setPlayerType(static_cast<PlayerT>(iRole), i);
          } else if (!bRefused) {
            std::cerr << "(Formations::readFormations) '" << strFile << "' linenr " << iLineNr
                      << ": role " << iRole << " of place " << i << " is outside 0 to "
                      << MAX_PLAYER_TYPES - 1 << "; the block of line " << iBlockLineNr
                      << " is ignored" << std::endl;
            // Only the first bad role of a block is reported, and none at all when the formation
            // number was already refused.
            bRefused = true;
          }
        }
        break;
      case BL_ATTR_X:
        // Each of the five per-role arrays is overwritten in full in every block, so no stale
        // value survives from an earlier block.
        for (double &d : dAttrX) d = Parse::parseFirstDouble(&str);
        break;
      case BL_ATTR_Y:
        for (double &d : dAttrY) d = Parse::parseFirstDouble(&str);
        break;
      case BL_BEHIND_BALL:
        // Only exactly 1 means behind the ball; 0, 2 or -1 all read as false.
        for (bool &b : bBehindBall) b = Parse::parseFirstInt(&str) == 1;
        break;
      case BL_MIN_X:
        for (double &d : dMinX) d = Parse::parseFirstDouble(&str);
        break;
      case BL_MAX_X:
        for (double &d : dMaxX) d = Parse::parseFirstDouble(&str);
        break;
    }

    // A refused block makes the whole read return false, but later sound blocks are still stored.
    if (++iNext < BL_COUNT) continue;
    iNext = BL_NUMBER;
    if (bRefused) {
      bOk = false;
      continue;
    }
    // Each role's info is built from the array entries at its own index, and that index is also
    // its role.
    for (int i = 0; i < MAX_PLAYER_TYPES; i++)
      fti.setPlayerTypeInfo(PlayerTypeInfo(static_cast<PlayerT>(i), dAttrX[i], dAttrY[i], dMinX[i],
                                           dMaxX[i], bBehindBall[i]),
                            i);
    // A later block with the same number replaces the earlier one.
    formations[iFormation] = fti;
  }

  // A folder opens like a file and fails only when read.
  if (in.bad()) {
    std::cerr << "(Formations::readFormations) Could not read file '" << strFile << "'"
              << std::endl;
    return false;
  }
  // An unfinished block is dropped; the blocks stored before it stay.
  if (iNext != BL_NUMBER) {
    std::cerr << "(Formations::readFormations) '" << strFile
              << "' ends inside the block that begins on linenr " << iBlockLineNr
              << "; this block is ignored" << std::endl;
    bOk = false;
  }
  return bOk;
}

int Formations::slotOf(FormationT ft) const {
  // FT_ILLEGAL means the current formation; -1 also covers a current formation that was set out of
  // range.
  int iSlot = ft == FT_ILLEGAL ? curFormation : ft;
  return iSlot >= 0 && iSlot < MAX_FORMATION_TYPES ? iSlot : -1;
}

VecPosition Formations::getStrategicPosition(int iPlayer, VecPosition posBall,
                                             double dMaxXInPlayMode, bool, double dMaxYPercentage,
                                             FormationT ft) const {
  // -1 asks for the agent's own place.
  if (iPlayer == -1) iPlayer = iPlayerInFormation;
  int iSlot = slotOf(ft);
  if (!isPlace(iPlayer) || iSlot == -1) {
    std::cerr << "(Formations::getStrategicPosition) no place " << iPlayer << " in formation "
              << (ft == FT_ILLEGAL ? curFormation : ft) << std::endl;
    return VecPosition(0, 0);
  }
  const FormationTypeInfo &fti = formations[iSlot];
  VecPosition posHome = fti.getPosHome(iPlayer);
  PlayerTypeInfo c = fti.getPlayerTypeInfoOfPlayer(iPlayer);

  // Example: home (-10, 5), attrY 0.25, attrX 0.5, ball (20, -12) and dMaxYPercentage 0.8 give
  // dMaxY = 27.2, y = 5 - 3 = 2, and x = -10 + 10 = 0.
  double y = posHome.getY() + c.getAttrY() * posBall.getY();
  double dMaxY = 0.5 * dMaxYPercentage * PITCH_WIDTH;
  if (y > dMaxY) y = dMaxY;
  if (y < -dMaxY) y = -dMaxY;

  double x = posHome.getX() + c.getAttrX() * posBall.getX();
  // The behind-ball cap comes before the role's limits, so a MinX above the ball's x still puts
  // the player ahead of it; the play-mode bound comes last and beats MinX.
  if (c.getBehindBall() && x > posBall.getX()) x = posBall.getX();
  if (x > c.getMaxX())
    x = c.getMaxX();
  else if (x < c.getMinX())
    x = c.getMinX();
  if (x > dMaxXInPlayMode) x = dMaxXInPlayMode;
  return VecPosition(x, y);
}

PlayerT Formations::getPlayerType(int iIndex, FormationT ft) const {
  int iSlot = slotOf(ft);
  if (iSlot == -1) return PT_ILLEGAL;
  // A place outside the range yields PT_ILLEGAL from FormationTypeInfo::getPlayerType.
  return formations[iSlot].getPlayerType(iIndex == -1 ? iPlayerInFormation : iIndex);
}

PlayerT Formations::getPlayerType(ObjectT obj, FormationT ft) const {
  return getPlayerType(getPlayerInFormation(obj), ft);
}

int Formations::getPlayerInFormation(ObjectT obj) const {
  return obj == OBJECT_ILLEGAL ? iPlayerInFormation : SoccerTypes::getIndex(obj);
}

bool Formations::setPlayerInFormation(int iNr) {
  // Stored without a check; a bad place later makes getStrategicPosition return (0, 0).
  iPlayerInFormation = iNr;
  return true;
}

bool Formations::setFormation(FormationT ft) {
  // Stored without a check; slotOf rejects an out-of-range value when it is used, and the lookups
  // then return defaults.
  curFormation = ft;
  return true;
}

FormationTypeInfo Formations::getFormationTypeInfo(FormationT ft) const {
  int iSlot = slotOf(ft);
  return iSlot == -1 ? FormationTypeInfo() : formations[iSlot];
}

void Formations::show(std::ostream &os) const {
  for (const FormationTypeInfo &fti : formations) fti.show(os);
  os << "Current formation: " << curFormation << std::endl
     << "Player nr in formation: " << iPlayerInFormation << std::endl;
}
