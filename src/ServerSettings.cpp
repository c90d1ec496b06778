#include "ServerSettings.h"

// Settings files are read once the settings store exists; until then nothing is read.
bool ServerSettings::readValues(const char *, const char *) { return false; }
