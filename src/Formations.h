#ifndef TARVILO_FORMATIONS_H
#define TARVILO_FORMATIONS_H

#include "SoccerTypes.h"

// The team's formations. Only what start-up needs so far: the current formation and the
// agent's place in it; roles arrive with the formations file reader.
class Formations {
 public:
  Formations(const char *strFile, FormationT curFt, int iNr);
  PlayerT getPlayerType(int iIndex = -1, FormationT ft = FT_ILLEGAL) const;
  int getPlayerInFormation() const { return iPlayerInFormation; }
  FormationT getFormation() const { return curFormation; }

 private:
  FormationT curFormation;
  int iPlayerInFormation;
};

#endif
