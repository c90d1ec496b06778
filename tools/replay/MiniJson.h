#ifndef TARVILO_REPLAY_MINIJSON_H
#define TARVILO_REPLAY_MINIJSON_H

// A small JSON reader for one line of a game log: objects, arrays, strings, numbers, true,
// false and null, nested at most 32 deep.

#include <string>
#include <utility>
#include <vector>

struct JsonValue {
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = kNull;
  bool b = false;
  double d = 0;
  std::string s;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  // The member of an object with that key; null when there is none.
  const JsonValue *get(const char *strKey) const;
  bool isNumber() const { return kind == kNumber; }
  // The number, or dDefault for anything else.
  double number(double dDefault) const { return kind == kNumber ? d : dDefault; }
};

// Reads text as exactly one JSON value (blanks around it allowed). On failure returns false
// and says in *strError what was wrong and at which character.
bool parseJson(const std::string &text, JsonValue *value, std::string *strError);

#endif
