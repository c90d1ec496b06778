/*
 * Keeps a registry of named settings, where each entry points at a member of the registering
 * object, knows the member's kind and converts it to and from text. addSetting appends entries up
 * to the capacity given at construction and refuses a second entry with the same name. Lookups
 * walk the entries in registration order and compare names exactly, with case counting. readValues
 * passes each name and value pair of a settings file through the virtual setValue, so a derived
 * class can intercept it. saveValues writes exactly what show prints.
 */
#include "GenericValues.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "Parse.h"

namespace {

// Texts are equal only when they also end together, so "on" does not match "one".
bool equalsIgnoringCase(const char *a, const char *b) {
  while (*a != '\0' && *b != '\0') {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
    a++;
    b++;
  }
  return *a == *b;
}

// atoi has no defined result outside the int range; a settings file or a server message must not
// be able to reach that, so the value saturates instead.
int toInt(const char *str) {
  // strtol returns 0 for text without leading digits and clamps to the long range. Where long is
  // wider than int, the checks below clamp again, so "3000000000" gives INT_MAX.
  long l = std::strtol(str, nullptr, 10);
  if (l > INT_MAX) return INT_MAX;
  if (l < INT_MIN) return INT_MIN;
  return static_cast<int>(l);
}

// A leading digit makes the text a number, and any non-zero number is true ("2" is true, "0"
// false). Otherwise only on, true or yes, in any case, are true, so "-1" and the empty text are
// false.
bool toBool(const char *str) {
  if (std::isdigit(static_cast<unsigned char>(str[0]))) return toInt(str) != 0;
  return equalsIgnoringCase(str, "on") || equalsIgnoringCase(str, "true") ||
         equalsIgnoringCase(str, "yes");
}

bool isBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Splits off the next blank-separated word of str starting at *pos; false when there is none.
bool nextWord(const std::string &str, std::size_t *pos, std::string *word) {
  std::size_t i = *pos;
  while (i < str.size() && isBlank(str[i])) i++;
  std::size_t iStart = i;
  while (i < str.size() && !isBlank(str[i])) i++;
  *pos = i;
  // *pos already sits past the skipped blanks, so a later call continues after them; at the end of
  // the text no word is left.
  if (i == iStart) return false;
  *word = str.substr(iStart, i - iStart);
  return true;
}

}  // namespace

GenericValueT::GenericValueT(const char *strName, void *vAddress, GenericValueKind t,
                             std::size_t iSize)
    : m_strName(strName), m_vAddress(vAddress), m_type(t), m_iSize(iSize) {}

bool GenericValueT::setValue(const char *strValue) {
  const char *str = strValue != nullptr ? strValue : "";
  switch (m_type) {
    case GENERIC_VALUE_DOUBLE:
      *static_cast<double *>(m_vAddress) = std::atof(str);
      return true;
    case GENERIC_VALUE_STRING:
      // m_iSize counts the terminating NUL, so a member of 8 characters takes texts of at most 7.
      // With m_iSize 0, every text, even the empty one, is refused.
      if (std::strlen(str) >= m_iSize) {
        std::cerr << "(GenericValues::setValue) value of '" << m_strName << "' is longer than "
                  << (m_iSize > 0 ? m_iSize - 1 : 0) << " characters and is ignored" << std::endl;
        return false;
      }
      copyText(static_cast<char *>(m_vAddress), m_iSize, str);
      return true;
    case GENERIC_VALUE_BOOLEAN:
      *static_cast<bool *>(m_vAddress) = toBool(str);
      return true;
    case GENERIC_VALUE_INTEGER:
      *static_cast<int *>(m_vAddress) = toInt(str);
      return true;
  }
  // Reached only for a kind outside the four enumerated ones.
  return false;
}

char *GenericValueT::getValue(char *strValue, std::size_t iSize) const {
  // With no room at all, nothing is written, not even a terminator.
  if (iSize == 0) return strValue;
  switch (m_type) {
    case GENERIC_VALUE_DOUBLE:
      std::snprintf(strValue, iSize, "%2f", *static_cast<const double *>(m_vAddress));
      break;
    case GENERIC_VALUE_STRING:
      copyText(strValue, iSize, static_cast<const char *>(m_vAddress));
      break;
    case GENERIC_VALUE_BOOLEAN:
      // Booleans are written here as 1 or 0, while show prints true or false; toBool accepts both
      // when the text is read back.
      std::snprintf(strValue, iSize, "%d", *static_cast<const bool *>(m_vAddress) ? 1 : 0);
      break;
    case GENERIC_VALUE_INTEGER:
      std::snprintf(strValue, iSize, "%d", *static_cast<const int *>(m_vAddress));
      break;
  }
  return strValue;
}

void GenericValueT::show(std::ostream &out, const char *strSeparator) const {
  out << m_strName << strSeparator;
  switch (m_type) {
    case GENERIC_VALUE_DOUBLE:
      out << *static_cast<const double *>(m_vAddress);
      break;
    case GENERIC_VALUE_STRING:
      out << static_cast<const char *>(m_vAddress);
      break;
    case GENERIC_VALUE_BOOLEAN:
      out << (*static_cast<const bool *>(m_vAddress) ? "true" : "false");
      break;
    case GENERIC_VALUE_INTEGER:
      out << *static_cast<const int *>(m_vAddress);
      break;
  }
  out << std::endl;
}

GenericValues::GenericValues(const char *strName, int iMaxValues)
    : m_strClassName(strName != nullptr ? strName : ""),
      m_iMaxGenericValues(iMaxValues > 0 ? iMaxValues : 0) {
  // addSetting never lets the vector grow past this capacity, so it never reallocates, and
  // pointers from getValuePtr stay valid while more settings are added.
  m_values.reserve(static_cast<std::size_t>(m_iMaxGenericValues));
}

GenericValues::~GenericValues() = default;

bool GenericValues::addSetting(const char *strName, void *vAddress, GenericValueKind t,
                               std::size_t iSize) {
  // The duplicate check comes first, so a repeated name is reported as a duplicate even when the
  // registry is full.
  if (getValuePtr(strName) != nullptr) {
    std::cerr << "Setting '" << strName << "' already installed." << std::endl;
    return false;
  }
  if (getValuesTotal() >= m_iMaxGenericValues) {
    std::cerr << "GenericValues::addSetting buffer for " << m_strClassName
              << " is full (cannot add '" << strName << "')" << std::endl;
    return false;
  }
  m_values.emplace_back(strName, vAddress, t, iSize);
  return true;
}

GenericValueT *GenericValues::getValuePtr(const char *strName) {
  if (strName == nullptr) return nullptr;
  for (GenericValueT &v : m_values)
    if (std::strcmp(v.getName(), strName) == 0) return &v;
  return nullptr;
}

char *GenericValues::getValue(const char *strName, char *strValue, std::size_t iSize) {
  if (iSize == 0) return strValue;
  GenericValueT *v = getValuePtr(strName);
  if (v == nullptr) {
    // An unknown name yields the empty text rather than leaving the buffer unset.
    strValue[0] = '\0';
    return strValue;
  }
  return v->getValue(strValue, iSize);
}

bool GenericValues::setValue(const char *strName, const char *strValue) {
  GenericValueT *v = getValuePtr(strName);
  return v != nullptr && v->setValue(strValue);
}

bool GenericValues::readValues(const char *strFile, const char *strSeparator) {
  std::ifstream in(strFile);
  if (!in) {
    std::cerr << "(GenericValues::readValues) Could not open file '" << strFile << "'" << std::endl;
    return false;
  }

  bool bOk = true;
  int iLineNr = 0;
  std::string strLine;
  while (std::getline(in, strLine)) {
    iLineNr++;
    // Files edited elsewhere may end their lines with a carriage return.
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (strLine.size() > MAX_LINE) {
      // Too long to be a setting: reported, and the lines after it are still read.
      std::cerr << "(GenericValues::readValues) '" << strFile << "' linenr " << iLineNr
                << ",  line longer than " << MAX_LINE << " characters" << std::endl;
      bOk = false;
      continue;
    }
    // Blank lines are skipped, and so are comments: lines that start with # or with one space
    // followed by #.
    if (strLine.empty() || strLine[0] == '#' ||
        (strLine.size() >= 2 && strLine[0] == ' ' && strLine[1] == '#'))
      continue;

    // Only the first occurrence of the separator becomes blanks, as many as it has characters.
    // With ":", "host:a:b" becomes "host a:b", which gives the name host and the value a:b.
    if (strSeparator != nullptr && strSeparator[0] != '\0') {
      std::size_t iSep = strLine.find(strSeparator);
      if (iSep != std::string::npos)
        strLine.replace(iSep, std::strlen(strSeparator), std::strlen(strSeparator), ' ');
    }

    std::size_t iPos = 0;
    std::string strName, strValue;
    // Only the first two words count, and anything after them is ignored. A line with a single
    // word is reported as an error.
    bool bTwoWords = nextWord(strLine, &iPos, &strName) && nextWord(strLine, &iPos, &strValue);
    if (bTwoWords && setValue(strName.c_str(), strValue.c_str())) continue;
    reportLineError(strFile, iLineNr, strLine);
    bOk = false;
  }
  // A folder opens like a file and fails only when read.
  if (in.bad()) {
    std::cerr << "(GenericValues::readValues) Could not read file '" << strFile << "'" << std::endl;
    return false;
  }
  return bOk;
}

void GenericValues::reportLineError(const char *strFile, int iLineNr, const std::string &strLine) {
  std::cerr << "(GenericValues::readValues) '" << strFile << "' linenr " << iLineNr
            << ",  error in '" << strLine << "'" << std::endl;
}

bool GenericValues::saveValues(const char *strFile, const char *strSeparator, bool bAppend) {
  // Appending keeps the earlier contents; otherwise the file is emptied first. Checking good()
  // after the flush catches write failures that opening could not show.
  std::ofstream out(strFile, bAppend ? std::ios::app : std::ios::trunc);
  if (!out) {
    std::cerr << "Could not open file '" << strFile << "'" << std::endl;
    return false;
  }
  show(out, strSeparator);
  out.flush();
  return out.good();
}

void GenericValues::show(std::ostream &out, const char *strSeparator) {
  for (const GenericValueT &v : m_values) v.show(out, strSeparator);
}
