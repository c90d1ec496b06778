#ifndef TARVILO_PLAYERSETTINGS_H
#define TARVILO_PLAYERSETTINGS_H

// The client's own settings. Only what start-up needs so far.
class PlayerSettings {
 public:
  int getInitialFormation() const { return iInitialFormation; }
  bool readValues(const char *strFile, const char *strSeparator);

 private:
  int iInitialFormation = 2;
};

#endif
