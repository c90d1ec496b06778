#include "Parse.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "SoccerTypes.h"

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

int Parse::parseFirstInt(char **strMsg) {
  char *str = *strMsg;
  while (*str != '\0' && !isDigit(*str) && *str != '-') str++;
  int iSign = 1;
  if (*str == '-') {
    iSign = -1;
    str++;
  }
  long lResult = 0;
  while (isDigit(*str)) {
    // Saturate instead of overflowing on absurdly long digit runs from outside text.
    if (lResult <= (INT_MAX - 9) / 10)
      lResult = lResult * 10 + (*str - '0');
    else
      lResult = INT_MAX;
    str++;
  }
  *strMsg = str;
  return static_cast<int>(iSign * lResult);
}

double Parse::parseFirstDouble(char **strMsg) {
  char *str = *strMsg;
  while (*str != '\0' && !isDigit(*str) && *str != '.' && *str != '-') {
    // Each test runs only when the one before matched, so no character past the NUL is read.
    if ((str[0] == 'n' || str[0] == 'N') && str[1] == 'a' && (str[2] == 'n' || str[2] == 'N') &&
        str[3] != '\0') {
      *strMsg = str + 3;
      return UnknownDoubleValue;
    }
    str++;
  }
  double dSign = 1.0;
  if (*str == '-') {
    dSign = -1.0;
    str++;
  }
  double dResult = 0.0;
  while (isDigit(*str)) dResult = dResult * 10 + (*str++ - '0');
  if (*str == '.') {
    str++;
    double dFactor = 0.1;
    while (isDigit(*str)) {
      dResult += dFactor * (*str++ - '0');
      dFactor /= 10;
    }
  }
  // Only "e+N" / "e-N" with N right after the sign is an exponent: otherwise the integer scan
  // would take its digits from whatever number comes next in the message.
  if (*str == 'e' && (str[1] == '+' || str[1] == '-') && isDigit(str[2])) {
    bool bNegative = str[1] == '-';
    str += 2;
    int iExp = parseFirstInt(&str);
    dResult *= std::pow(10.0, bNegative ? -iExp : iExp);
  }
  *strMsg = str;
  return dSign * dResult;
}

char Parse::gotoFirstNonSpace(char **strMsg) {
  char *str = *strMsg;
  while (isBlank(*str)) str++;
  *strMsg = str;
  return *str;
}

char Parse::gotoFirstSpaceOrClosingBracket(char **strMsg) {
  char *str = *strMsg;
  while (*str != '\0' && !isBlank(*str) && *str != ')') str++;
  *strMsg = str;
  return *str;
}

int Parse::gotoFirstOccurenceOf(char c, char **strMsg) {
  char *str = *strMsg;
  int iSkipped = 0;
  while (*str != '\0' && *str != c) {
    str++;
    iSkipped++;
  }
  *strMsg = str;
  return *str == c ? iSkipped : -1;
}

bool copyText(char *dst, std::size_t size, const char *src) {
  if (size == 0) return false;
  std::size_t n = std::strlen(src);
  bool bFits = n < size;
  if (!bFits) n = size - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
  return bFits;
}
