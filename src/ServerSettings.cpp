/*
 * Builds the server settings by registering each table row's key with the address of its member.
 * It keeps the maximal kick distance recomputed after every generic set or file read, and guards
 * the one text setting against values that do not fit.
 */
#include "ServerSettings.h"

#include <cstring>

#include "Parse.h"

ServerSettings::ServerSettings() : GenericValues("ServerSettings", MAX_SERVER_SETTINGS) {
// Plain rows and kick rows register alike; only their generated setters differ.
#define TARVILO_SS_REGISTER(key, member, Name, type, def) addSetting(key, &member);
#define TARVILO_SS_TEXT_REGISTER(key, member, Name, size, def) addSetting(key, &member);
  TARVILO_SERVER_SETTINGS(TARVILO_SS_REGISTER, TARVILO_SS_REGISTER, TARVILO_SS_TEXT_REGISTER)
#undef TARVILO_SS_REGISTER
#undef TARVILO_SS_TEXT_REGISTER
}

bool ServerSettings::setValue(const char *strName, const char *strValue) {
  bool bResult = GenericValues::setValue(strName, strValue);
  // Recomputed even when the generic set fails, so the derived sum follows the current inputs
  // either way.
  recomputeMaximalKickDist();
  return bResult;
}

bool ServerSettings::readValues(const char *strFile, const char *strSeparator) {
  bool bResult = GenericValues::readValues(strFile, strSeparator);
  recomputeMaximalKickDist();
  return bResult;
}

// A text that does not fit is refused whole: a cut file name would name another file.
bool ServerSettings::setLogFile(const char *value) {
  // With the 256-character buffer, a name of 255 characters is the longest that is kept.
  if (value == nullptr || std::strlen(value) >= sizeof(strLogFile)) {
    std::cerr << "(ServerSettings::setLogFile) file name longer than " << sizeof(strLogFile) - 1
              << " characters is ignored" << std::endl;
    return false;
  }
  copyText(strLogFile, sizeof(strLogFile), value);
  return true;
}

void HeteroPlayerSettings::show(std::ostream &os) const {
  os << dPlayerSpeedMax << " " << dStaminaIncMax << " " << dPlayerDecay << " " << dInertiaMoment
     << " " << dDashPowerRate << " " << dPlayerSize << " " << dKickableMargin << " " << dKickRand
     << " " << dExtraStamina << " " << dEffortMax << " " << dEffortMin << " " << dMaximalKickDist
     << std::endl;
}
