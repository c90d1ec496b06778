#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Parse.h"
#include "SoccerTypes.h"

// The input becomes one text in a buffer of exactly its size; every scanner runs over it from
// each "(" (object names) or from its start, and must stay inside it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  char *strText = text.data();

  for (char *p = strText; (p = std::strchr(p, '(')) != nullptr; p++) {
    char *strName = p;
    bool bGoalie = false;
    SoccerTypes::getObjectFromStr(&strName, &bGoalie, "Tarvilo");
  }
  SoccerTypes::getRefereeMessageFromStr(strText);
  SoccerTypes::getPlayModeFromStr(strText);
  SoccerTypes::getBallStatusFromStr(strText);
  SoccerTypes::getViewAngleFromStr(strText);
  SoccerTypes::getViewQualityFromStr(strText);
  SoccerTypes::getSideFromStr(strText);

  char *str = strText;
  while (*str != '\0') {
    char *strBefore = str;
    Parse::parseFirstDouble(&str);
    if (str == strBefore) str++;
  }
  str = strText;
  while (*str != '\0') {
    char *strBefore = str;
    Parse::parseFirstInt(&str);
    Parse::gotoFirstNonSpace(&str);
    Parse::gotoFirstSpaceOrClosingBracket(&str);
    if (str == strBefore) str++;
  }
  str = strText;
  Parse::gotoFirstOccurenceOf(')', &str);

  char buf[16];
  SoccerTypes::getObjectStr(buf, sizeof(buf), static_cast<ObjectT>(size % OBJECT_MAX_OBJECTS),
                            strText);
  return 0;
}
