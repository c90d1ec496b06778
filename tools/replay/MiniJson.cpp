/*
 * Parses one JSON text by recursive descent: value() looks at the first non-blank character and
 * hands off to object(), array(), string(), word() or number(), which all move one shared cursor
 * forward and fill the JsonValue in place. The first failure records its message and every caller
 * then returns false, so the message and the cursor name where reading stopped.
 */
#include "MiniJson.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The top value is at depth 0 and each object or array adds one for its contents; a value at depth
// 33, the 34th bracket in a row, fails as nested too deeply, which also bounds the recursion.
constexpr int kMaxDepth = 32;

class Reader {
 public:
  // Keeps raw pointers into text, so text must stay alive and unchanged while the reader runs; no
  // test relies on a closing NUL, all stop at m_end.
  explicit Reader(const std::string &text) : m_s(text.c_str()), m_begin(text.c_str()), m_end(text.c_str() + text.size()) {}

  bool document(JsonValue *v, std::string *strError) {
    // A value followed only by blanks succeeds; anything after it, such as the second object of
    // "{} {}", fails as "unexpected text", since the value itself left no message. Positions count
    // from one, so a failure at the first character reports character 1.
    bool bOk = value(v, 0) && (blanks(), m_s == m_end);
    if (!bOk && strError != nullptr) {
      if (m_strError.empty()) m_strError = m_s == m_end ? "the text ends early" : "unexpected text";
      *strError = m_strError + " at character " + std::to_string(m_s - m_begin + 1);
    }
    return bOk;
  }

 private:
  void blanks() {
    while (m_s != m_end && (*m_s == ' ' || *m_s == '\t' || *m_s == '\r' || *m_s == '\n')) ++m_s;
  }
  bool fail(const char *strWhat) {
    if (m_strError.empty()) m_strError = strWhat;
    return false;
  }
  bool word(const char *w) {
    std::size_t n = std::strlen(w);
    // The length check comes first so strncmp never reads past m_end; only the prefix is compared,
    // so "truex" reads as true and the caller then fails on the x.
    if (static_cast<std::size_t>(m_end - m_s) < n || std::strncmp(m_s, w, n) != 0)
      return fail("unknown word");
    m_s += n;
    return true;
  }

  bool value(JsonValue *v, int iDepth) {
    if (iDepth > kMaxDepth) return fail("nested too deeply");
    blanks();
    if (m_s == m_end) return fail("the text ends early");
    switch (*m_s) {
      case '{': return object(v, iDepth);
      case '[': return array(v, iDepth);
      case '"': v->kind = JsonValue::kString; return string(&v->s);
      case 't': v->kind = JsonValue::kBool; v->b = true; return word("true");
      case 'f': v->kind = JsonValue::kBool; v->b = false; return word("false");
      case 'n': v->kind = JsonValue::kNull; return word("null");
      default: return number(v);
    }
  }

  bool object(JsonValue *v, int iDepth) {
    v->kind = JsonValue::kObject;
    ++m_s;
    blanks();
    if (m_s != m_end && *m_s == '}') {
      ++m_s;
      return true;
    }
    for (;;) {
      blanks();
      if (m_s == m_end || *m_s != '"') return fail("a key was expected");
      std::pair<std::string, JsonValue> member;
      if (!string(&member.first)) return false;
      blanks();
      if (m_s == m_end || *m_s != ':') return fail("':' was expected");
      ++m_s;
      if (!value(&member.second, iDepth + 1)) return false;
      v->members.push_back(std::move(member));
      blanks();
      if (m_s == m_end) return fail("the text ends early");
      if (*m_s == ',') {
        ++m_s;
        continue;
      }
      if (*m_s == '}') {
        ++m_s;
        return true;
      }
      return fail("',' or '}' was expected");
    }
  }

  bool array(JsonValue *v, int iDepth) {
    v->kind = JsonValue::kArray;
    ++m_s;
    blanks();
    if (m_s != m_end && *m_s == ']') {
      ++m_s;
      return true;
    }
    for (;;) {
      v->items.emplace_back();
      if (!value(&v->items.back(), iDepth + 1)) return false;
      blanks();
      if (m_s == m_end) return fail("the text ends early");
      if (*m_s == ',') {
        ++m_s;
        continue;
      }
      if (*m_s == ']') {
        ++m_s;
        return true;
      }
      return fail("',' or ']' was expected");
    }
  }

  static void appendUtf8(std::string *out, unsigned long c) {
    if (c < 0x80) {
      *out += static_cast<char>(c);
    } else if (c < 0x800) {
      *out += static_cast<char>(0xc0 | (c >> 6));
      *out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      *out += static_cast<char>(0xe0 | (c >> 12));
      *out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      *out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }

  bool string(std::string *out) {
    ++m_s;  // the opening quote
    for (;;) {
      if (m_s == m_end) return fail("the text ends inside a string");
      char c = *m_s++;
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return fail("a control character in a string");
      if (c != '\\') {
        *out += c;
        continue;
      }
      if (m_s == m_end) return fail("the text ends inside a string");
      char e = *m_s++;
      switch (e) {
        case '"': case '\\': case '/': *out += e; break;
        case 'b': *out += '\b'; break;
        case 'f': *out += '\f'; break;
        case 'n': *out += '\n'; break;
        case 'r': *out += '\r'; break;
        case 't': *out += '\t'; break;
        case 'u': {
          if (m_end - m_s < 4) return fail("a short \\u escape");
          unsigned long u = 0;
          for (int i = 0; i < 4; ++i) {
            char h = *m_s++;
            u <<= 4;
            if (h >= '0' && h <= '9') u |= h - '0';
            else if (h >= 'a' && h <= 'f') u |= h - 'a' + 10;
            else if (h >= 'A' && h <= 'F') u |= h - 'A' + 10;
            else return fail("a bad \\u escape");
          }
          // Halves of a surrogate pair stand for a character each: good enough for names.
          appendUtf8(out, u);
          break;
        }
        default: return fail("a bad escape");
      }
    }
  }

  bool number(JsonValue *v) {
    const char *p = m_s;
    if (p != m_end && *p == '-') ++p;
    if (p == m_end || !(*p >= '0' && *p <= '9')) return fail("a value was expected");
    // Takes the longest run of number characters without checking their order; strtod then
    // decides, and a run it cannot use up whole, such as 1.2.3 or 1-2, fails.
    while (p != m_end && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E' ||
                          *p == '+' || *p == '-'))
      ++p;
    std::string text(m_s, p);
    char *end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // A number out of range, such as 1e999, becomes infinity and fails here; the cursor is not
    // moved on failure, so the error points at the number's start.
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return fail("a bad number");
    v->kind = JsonValue::kNumber;
    v->d = d;
    m_s = p;
    return true;
  }

  const char *m_s;
  const char *m_begin;
  const char *m_end;
  std::string m_strError;
};

}  // namespace

// Searches in member order, so with a repeated key the first wins; anything but an object gives
// null.
const JsonValue *JsonValue::get(const char *strKey) const {
  if (kind != kObject) return nullptr;
  for (const auto &m : members)
    if (m.first == strKey) return &m.second;
  return nullptr;
}

bool parseJson(const std::string &text, JsonValue *value, std::string *strError) {
  *value = JsonValue();
  return Reader(text).document(value, strError);
}
