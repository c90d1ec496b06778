#include "Formations.h"

Formations::Formations(const char *, FormationT curFt, int iNr)
    : curFormation(curFt), iPlayerInFormation(iNr) {}

PlayerT Formations::getPlayerType(int, FormationT) const { return PT_ILLEGAL; }
