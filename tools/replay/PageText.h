#ifndef TARVILO_REPLAY_PAGETEXT_H
#define TARVILO_REPLAY_PAGETEXT_H

// Text that goes into the replay page's script blocks.

#include <string>

// A JSON string literal of s. Every '<' is written as \u003c, so that no text can end the
// script block that holds it, and control characters are escaped.
std::string jsonString(const std::string &s);

// The number with at most iDecimals decimals, trailing zeros dropped: 20, -3.5, 0.25 ("-0"
// never appears).
std::string compactNumber(double d, int iDecimals);

#endif
