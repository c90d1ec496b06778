/*
 * Escapes strings and formats numbers for the JSON in the page's script blocks.
 */
#include "PageText.h"

#include <cmath>
#include <cstdio>

std::string jsonString(const std::string &s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '<') {
      out += "\\u003c";
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof(buf), "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + '"';
}

std::string compactNumber(double d, int iDecimals) {
  if (!std::isfinite(d)) return "0";
  char buf[512];  // room for the widest double
  std::snprintf(buf, sizeof(buf), "%.*f", iDecimals, d);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}
