#ifndef TARVILO_GENERICVALUES_H
#define TARVILO_GENERICVALUES_H

#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

enum GenericValueKind {
  GENERIC_VALUE_DOUBLE = 0,
  GENERIC_VALUE_STRING = 1,
  GENERIC_VALUE_BOOLEAN = 2,
  GENERIC_VALUE_INTEGER = 3
};

// One named setting: where its value lives and how to convert it. The value belongs to the object
// that registered it; the entry only points at it.
class GenericValueT {
 public:
  // iSize is the capacity of a string member (terminating NUL included); other kinds ignore it.
  GenericValueT(const char *strName, void *vAddress, GenericValueKind t, std::size_t iSize = 0);

  const char *getName() const { return m_strName.c_str(); }
  GenericValueKind getType() const { return m_type; }

  // A missing text (null) reads as 0, false or the empty text. A string that does not fit its
  // member is refused and the member keeps its value.
  bool setValue(const char *strValue);
  // Writes the value as text into strValue, which holds iSize characters; the text is cut there.
  char *getValue(char *strValue, std::size_t iSize) const;
  void show(std::ostream &out, const char *strSeparator) const;

 private:
  std::string m_strName;
  void *m_vAddress;
  GenericValueKind m_type;
  std::size_t m_iSize;  // capacity of a string member
};

// A registry of named settings over the members of the derived object, so that a whole set can be
// read from a file, saved, shown, and set by name from server messages and the console.
class GenericValues {
 public:
  // Enough for any double printed with "%f" and for every string setting of the agent.
  static constexpr std::size_t MAX_VALUE_TEXT = 512;
  // Longest line of a settings file, line end excluded.
  static constexpr std::size_t MAX_LINE = 255;

  GenericValues(const char *strName, int iMaxValues);
  virtual ~GenericValues();
  // Entries point into the object itself, so a copy would change the original.
  GenericValues(const GenericValues &) = delete;
  GenericValues &operator=(const GenericValues &) = delete;

  bool addSetting(const char *strName, void *vAddress, GenericValueKind t, std::size_t iSize = 0);
  // Typed forms used by the derived classes' tables, so that a member and its kind cannot disagree.
  bool addSetting(const char *strName, double *d) {
    return addSetting(strName, d, GENERIC_VALUE_DOUBLE);
  }
  bool addSetting(const char *strName, int *i) {
    return addSetting(strName, i, GENERIC_VALUE_INTEGER);
  }
  bool addSetting(const char *strName, bool *b) {
    return addSetting(strName, b, GENERIC_VALUE_BOOLEAN);
  }
  template <std::size_t N>
  bool addSetting(const char *strName, char (*str)[N]) {
    return addSetting(strName, *str, GENERIC_VALUE_STRING, N);
  }

  GenericValueT *getValuePtr(const char *strName);

  // strValue holds iSize characters; the empty text for an unknown name.
  virtual char *getValue(const char *strName, char *strValue, std::size_t iSize = MAX_VALUE_TEXT);
  virtual bool setValue(const char *strName, const char *strValue);
  virtual bool readValues(const char *strFile, const char *strSeparator);
  virtual bool saveValues(const char *strFile, const char *strSeparator, bool bAppend = false);
  virtual void show(std::ostream &out, const char *strSeparator);

  const char *getClassName() const { return m_strClassName.c_str(); }
  int getValuesTotal() const { return static_cast<int>(m_values.size()); }

 protected:
  // Tells of a line of a settings file that setValue refused, or that holds no name and value.
  virtual void reportLineError(const char *strFile, int iLineNr, const std::string &strLine);

 private:
  std::string m_strClassName;
  std::vector<GenericValueT> m_values;  // in registration order
  int m_iMaxGenericValues;
};

#endif
