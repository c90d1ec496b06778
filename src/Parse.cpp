#include "Parse.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {
const double UnknownValueForNan = -1000.0;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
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
    if (lResult < 1000000000L) lResult = lResult * 10 + (*str - '0');
    str++;
  }
  *strMsg = str;
  return static_cast<int>(iSign * lResult);
}

double Parse::parseFirstDouble(char **strMsg) {
  char *str = *strMsg;
  while (*str != '\0' && !isDigit(*str) && *str != '.' && *str != '-') {
    if ((str[0] == 'n' || str[0] == 'N') && str[1] == 'a' && (str[2] == 'n' || str[2] == 'N') &&
        str[3] != '\0') {
      *strMsg = str + 3;
      return UnknownValueForNan;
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
  if (*str == 'e' && (str[1] == '+' || str[1] == '-')) {
    bool bNegative = str[1] == '-';
    str += 2;
    int iExp = parseFirstInt(&str);
    dResult *= std::pow(10.0, bNegative ? -iExp : iExp);
  }
  *strMsg = str;
  return dSign * dResult;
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
