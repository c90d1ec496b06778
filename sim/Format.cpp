#include "Format.h"

#include <cmath>
#include <cstdio>

namespace fmt {

void appendInt(std::string &out, long v) {
  char buf[24];
  char *end = buf + sizeof buf;
  char *p = end;
  unsigned long u = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) *--p = '-';
  out.append(p, static_cast<std::size_t>(end - p));
}

void appendNum(std::string &out, double v) {
  // Whole numbers are most of what the simulator prints; "%g" shows them as plain integers
  // below 1e6, so skip snprintf for them. Zero keeps its sign as "%g" does.
  if (v == 0.0) {
    out.append(std::signbit(v) ? "-0" : "0");
    return;
  }
  if (std::fabs(v) < 1e6 && v == std::rint(v)) {
    appendInt(out, static_cast<long>(v));
    return;
  }
  // Quantised distances are tenths: print those directly too. Within this tolerance "%g"
  // (6 significant digits) gives exactly the decimal k / 10 for |k| < 1e6.
  double k = std::rint(v * 10.0);
  if (std::fabs(k) < 1e6 && std::fabs(v * 10.0 - k) <= 1e-9 * std::fabs(k)) {
    long ik = static_cast<long>(k);
    if (ik < 0) out += '-';
    long a = ik < 0 ? -ik : ik;
    appendInt(out, a / 10);
    if (a % 10 != 0) {
      out += '.';
      out += static_cast<char>('0' + a % 10);
    }
    return;
  }
  char buf[40];
  int n = std::snprintf(buf, sizeof buf, "%g", v);
  if (n > 0) out.append(buf, static_cast<std::size_t>(n) < sizeof buf ? static_cast<std::size_t>(n) : sizeof buf - 1);
}

std::string num(double v) {
  std::string s;
  appendNum(s, v);
  return s;
}

double quantize(double v, double step) {
  if (step <= 0.0) return v;
  return step * std::rint(v / step);
}

double quantizeDist(double d, double step) {
  return quantize(std::exp(quantize(std::log(d + 1e-10), step)), 0.1);
}

}  // namespace fmt
