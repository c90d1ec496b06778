/*
 * Builds the checked tactics store from one macro table, which expands three ways: a static row
 * array holding bounds and text, an addSetting registration of each member with GenericValues, and
 * a name-to-member lookup in value(). setValue checks the key, the number and the bounds before
 * passing the text on, and keeps any refusal reason in m_strWhy. reportLineError prints that
 * reason and clears it, and writeDocumented prints every row with exact numbers.
 */
#include "TacticsSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The rows follow the macro's order, which writeDocumented also uses.
const TacticsSettings::Row kRows[] = {
#define TARVILO_TS_ROW(key, def, lo, hi, what) {#key, def, lo, hi, what},
    TARVILO_TACTICS_SETTINGS(TARVILO_TS_ROW)
#undef TARVILO_TS_ROW
};
constexpr int kRowCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

// The shortest text that reads back as exactly d, so that a written file holds the value itself.
std::string exactText(double d) {
  char str[512];  // room for any double in fixed notation
  // Tries 0 to 20 decimals in turn: 10.08 fails as "10" and "10.1", then returns as "10.08".
  // Values that need more fall back to 17 significant digits.
  for (int iDecimals = 0; iDecimals <= 20; iDecimals++) {
    std::snprintf(str, sizeof(str), "%.*f", iDecimals, d);
    if (std::strtod(str, nullptr) == d) return str;
  }
  std::snprintf(str, sizeof(str), "%.17g", d);
  return str;
}

const TacticsSettings::Row *findRow(const char *strKey) {
  for (const TacticsSettings::Row &r : kRows)
    if (std::strcmp(r.strKey, strKey) == 0) return &r;
  return nullptr;
}

}  // namespace

TacticsSettings::TacticsSettings() : GenericValues("TacticsSettings", kRowCount) {
#define TARVILO_TS_REGISTER(key, def, lo, hi, what) addSetting(#key, &m_##key);
  TARVILO_TACTICS_SETTINGS(TARVILO_TS_REGISTER)
#undef TARVILO_TS_REGISTER
}

const TacticsSettings::Row *TacticsSettings::rows(int *iCount) {
  if (iCount != nullptr) *iCount = kRowCount;
  return kRows;
}

int TacticsSettings::rowCount() { return kRowCount; }

bool TacticsSettings::setValue(const char *strName, const char *strValue) {
  const char *strKey = strName != nullptr ? strName : "";
  const Row *row = findRow(strKey);
  // A key must be both in the table and registered; both come from the same macro.
  if (row == nullptr || getValuePtr(strKey) == nullptr) {
    m_strWhy = std::string("unknown tactics key '") + strKey + "'";
    return false;
  }
  const char *str = strValue != nullptr ? strValue : "";
  errno = 0;
  char *strEnd = nullptr;
  const double d = std::strtod(str, &strEnd);
  // The whole text must be one finite number, so "5x", "", "1e999" and "nan" are all refused.
  if (strEnd == str || *strEnd != '\0' || errno == ERANGE || !std::isfinite(d)) {
    m_strWhy = std::string(strKey) + " needs a number, not '" + str + "'";
    return false;
  }
  // The bounds are inclusive: keeper_guard_y accepts 20 but refuses 20.5.
  if (d < row->dMin || d > row->dMax) {
    m_strWhy = std::string(strKey) + " " + exactText(d) + " is outside its bounds " +
               exactText(row->dMin) + " to " + exactText(row->dMax);
    return false;
  }
  m_strWhy.clear();
  return GenericValues::setValue(strKey, str);
}

void TacticsSettings::reportLineError(const char *strFile, int iLineNr,
                                      const std::string &strLine) {
  // An empty reason means setValue was not the one to refuse, so the line is reported as lacking a
  // key and value. Clearing afterwards keeps this reason off later lines.
  std::cerr << "(TacticsSettings::readValues) '" << strFile << "' line " << iLineNr << ": "
            << (m_strWhy.empty() ? "no key and value in '" + strLine + "'" : m_strWhy)
            << std::endl;
  m_strWhy.clear();
}

double TacticsSettings::value(const char *strKey) const {
#define TARVILO_TS_VALUE(key, def, lo, hi, what) \
  if (std::strcmp(strKey, #key) == 0) return m_##key;
  TARVILO_TACTICS_SETTINGS(TARVILO_TS_VALUE)
#undef TARVILO_TS_VALUE
  return std::nan("");
}

void TacticsSettings::writeDocumented(std::ostream &out) const {
  out << "# Tactics of the Tarvilo player (tarvilo_player -T FILE): one value a line, key : value.\n"
         "# The comment above each gives its bounds and what it moves; a value outside its bounds\n"
         "# or an unknown key stops the player at start.\n";
  for (const Row &r : kRows)
    out << "\n# [" << exactText(r.dMin) << ", " << exactText(r.dMax) << "] " << r.strWhat << "\n"
        << r.strKey << " : " << exactText(value(r.strKey)) << "\n";
}
