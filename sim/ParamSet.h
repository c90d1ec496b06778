#pragma once
#include <cstddef>
#include <string>
#include <vector>

enum ParamKind { kFloat, kInt, kBool, kString };

// One parameter as the server sends it: its key, the printed kind and the default as text.
struct ParamSpec {
  const char *key;
  ParamKind kind;
  const char *defaultText;
};

// A parameter message's table and current values, in the order the message sends them.
class ParamSet {
 public:
  ParamSet(const char *messageName, const ParamSpec *specs, std::size_t count);

  // Sets key from text; false (with one error line) for an unknown key or a value of the wrong kind.
  bool set(const std::string &key, const std::string &value);
  bool has(const std::string &key) const { return indexOf(key) >= 0; }
  double number(const char *key) const;
  const std::string &text(const char *key) const;
  // "(server_param (key value)...)" in table order.
  std::string message() const;

 private:
  int indexOf(const std::string &key) const;

  const char *m_name;
  std::vector<ParamSpec> m_specs;
  std::vector<double> m_numbers;
  std::vector<std::string> m_texts;
};

// Parses a whole-string number in the forms the server accepts; false on anything else.
bool parseNumber(const std::string &text, double *value);
