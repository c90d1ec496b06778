#ifndef TARVILO_PARSE_H
#define TARVILO_PARSE_H

#include <cstddef>

// Small scanners over server text, files and the command line. Each works on a cursor that it
// advances, and never moves it past the terminating NUL.
class Parse {
 public:
  // Skips to the next digit or "-" and reads an integer; text without digits gives 0.
  static int parseFirstInt(char **strMsg);
  // Skips to the next number (digit, "." or "-") and reads it with an optional fraction and an
  // exponent of the form e+N / e-N; "nan" gives the unknown value.
  static double parseFirstDouble(char **strMsg);
  // Skips white space; returns the character found there (0 at the end of the text).
  static char gotoFirstNonSpace(char **strMsg);
  // Advances to the first blank or ")" and returns it; 0 when the text ends first.
  static char gotoFirstSpaceOrClosingBracket(char **strMsg);
  // Advances to the first c and returns how many characters were skipped; -1 (cursor on the end
  // of the text) when there is none.
  static int gotoFirstOccurenceOf(char c, char **strMsg);
};

// Copies at most size-1 characters and always terminates; returns false when src was cut.
// Every fixed-size buffer filled from outside text goes through here.
bool copyText(char *dst, std::size_t size, const char *src);

#endif
