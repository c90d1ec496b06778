/*
 * Keeps one parameter message's table of keys, kinds and defaults alongside the current values,
 * lets them be set from text, and prints them back as a message. The constructor copies the table
 * and parses each default. set, has, number and text all find a key through indexOf's binary
 * search, so the table must stay sorted by byte order. number and text answer 0.0 and an empty
 * string for an unknown key. message walks the table in its stored order, printing floats with
 * fmt::appendNum and ints and bools as whole numbers.
 */
#include "ParamSet.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "Format.h"

bool parseNumber(const std::string &text, double *value) {
  // Texts that are empty or longer than 64 characters are refused before strtod sees them.
  if (text.empty() || text.size() > 64) return false;
  const char *s = text.c_str();
  char *end = nullptr;
  // strtod sets errno only on failure, so a stale ERANGE from earlier code has to be cleared
  // first.
  errno = 0;
  double v = std::strtod(s, &end);
  // Rejects trailing characters such as "1.5x", out-of-range values, and the nan and inf spellings
  // that strtod accepts.
  if (end == s || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

ParamSet::ParamSet(const char *messageName, const ParamSpec *specs, std::size_t count)
    : m_name(messageName), m_specs(specs, specs + count), m_numbers(count, 0.0), m_texts(count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (specs[i].kind == kString) {
      m_texts[i] = specs[i].defaultText;
    } else {
      // The result is ignored, so a default text that does not parse keeps the 0.0 the vector
      // started with.
      parseNumber(specs[i].defaultText, &m_numbers[i]);
    }
  }
}

// Returns the table position of key, or -1 when it is absent; the search depends on m_specs
// staying in strcmp order.
int ParamSet::indexOf(const std::string &key) const {
  // The tables are sorted by byte order (the order the server sends them): binary search.
  std::size_t lo = 0, hi = m_specs.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    int c = std::strcmp(m_specs[mid].key, key.c_str());
    if (c == 0) return static_cast<int>(mid);
    if (c < 0) lo = mid + 1; else hi = mid;
  }
  return -1;
}

bool ParamSet::set(const std::string &key, const std::string &value) {
  int i = indexOf(key);
  if (i < 0) {
    std::cerr << "(ParamSet::set) unknown " << m_name << " key " << key << "\n";
    return false;
  }
  const ParamSpec &spec = m_specs[static_cast<std::size_t>(i)];
  if (spec.kind == kString) {
    std::string v = value;
    // Strips one enclosing pair of quotes, so "\"abc\"" is stored as abc; any quote left inside,
    // or more than 255 characters, is refused.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.find('"') != std::string::npos || v.size() > 255) {
      std::cerr << "(ParamSet::set) bad text for " << key << "\n";
      return false;
    }
    m_texts[static_cast<std::size_t>(i)] = v;
    return true;
  }
  double v = 0.0;
  // A bool takes true, on, false or off as words, or a number that must then be exactly 0 or 1.
  if (spec.kind == kBool && (value == "true" || value == "on")) v = 1.0;
  else if (spec.kind == kBool && (value == "false" || value == "off")) v = 0.0;
  else if (!parseNumber(value, &v)) {
    std::cerr << "(ParamSet::set) bad number for " << key << ": " << value << "\n";
    return false;
  }
  // An int must be whole and at most 1e10 in size, so "3.5" is refused for an int and "2" for a
  // bool.
  if ((spec.kind == kInt && (v != std::rint(v) || std::fabs(v) > 1e10)) ||
      (spec.kind == kBool && v != 0.0 && v != 1.0)) {
    std::cerr << "(ParamSet::set) wrong kind of value for " << key << ": " << value << "\n";
    return false;
  }
  m_numbers[static_cast<std::size_t>(i)] = v;
  return true;
}

double ParamSet::number(const char *key) const {
  int i = indexOf(key);
  return i < 0 ? 0.0 : m_numbers[static_cast<std::size_t>(i)];
}

const std::string &ParamSet::text(const char *key) const {
  static const std::string empty;
  int i = indexOf(key);
  return i < 0 ? empty : m_texts[static_cast<std::size_t>(i)];
}

std::string ParamSet::message() const {
  std::string out = "(";
  out += m_name;
  out += ' ';
  for (std::size_t i = 0; i < m_specs.size(); ++i) {
    out += '(';
    out += m_specs[i].key;
    out += ' ';
    if (m_specs[i].kind == kString) {
      out += '"';
      out += m_texts[i];
      out += '"';
    } else if (m_specs[i].kind == kFloat) {
      fmt::appendNum(out, m_numbers[i]);
    } else {
      // Ints and bools are stored as doubles and printed after truncation to long.
      fmt::appendInt(out, static_cast<long>(m_numbers[i]));
    }
    out += ')';
  }
  out += ')';
  return out;
}
