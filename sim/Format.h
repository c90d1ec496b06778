#pragma once
#include <string>

// Number formats of the server's messages.
namespace fmt {

// Appends v as C's "%g" prints it (6 significant digits, no trailing zeros, "-0" kept).
void appendNum(std::string &out, double v);
// Appends an integer in plain decimal.
void appendInt(std::string &out, long v);
// "%g" of v as a fresh string.
std::string num(double v);

// Q(v, s) = s * rint(v / s): the server's quantisation (rint rounds half to even).
double quantize(double v, double step);
// Reported distance: Q(exp(Q(ln(d + 1e-10), step)), 0.1).
double quantizeDist(double d, double step);

}  // namespace fmt
