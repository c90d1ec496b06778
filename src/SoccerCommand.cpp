/*
 * Holds one player command with its arguments and turns it into the text the soccer server
 * accepts. A constructor or makeCommand stores only the fields the command's type uses and leaves
 * the rest unknown or illegal. getCommandString then checks those fields against the server's
 * limits, writes the text into the caller's buffer, and returns false with an empty buffer when a
 * check fails. Some failed checks also reset the offending field, so formatting can change the
 * command.
 */
#include "SoccerCommand.h"

#include <cstdio>

#include "Parse.h"
#include "ServerSettings.h"

namespace {
// Every snprintf is bounded by this, so the buffer given to getCommandString must hold at least
// 4096 characters.
const int MAX_COMMAND_TEXT = 4096;
}

void SoccerCommand::setDefaults(CommandT com) {
  // Each command starts untimed, with every argument unknown or illegal, an empty text and iTimes
  // at one.
  time = Time(-1, 0);
  commandType = com;
  dAngle = UnknownDoubleValue;
  dPower = UnknownDoubleValue;
  vq = VQ_ILLEGAL;
  va = VA_ILLEGAL;
  dX = UnknownDoubleValue;
  dY = UnknownDoubleValue;
  str[0] = '\0';
  iTimes = 1;
}

SoccerCommand::SoccerCommand(CommandT com, double d1, double d2, double d3) {
  setDefaults(com);
  // Change-view takes the view angle from d1 and the quality from d2, each truncated through int
  // into its enum.
  if (com == CMD_CHANGEVIEW) {
    va = static_cast<ViewAngleT>(static_cast<int>(d1));
    vq = static_cast<ViewQualityT>(static_cast<int>(d2));
  } else if (com != CMD_SAY) {
    makeCommand(com, d1, d2, d3);
  }
}

SoccerCommand::SoccerCommand(CommandT com, const char *msg) {
  setDefaults(com);
  makeCommand(com, msg);
}

void SoccerCommand::makeCommand(CommandT com, double d1, double d2, double d3) {
  commandType = com;
  switch (com) {
    case CMD_DASH:
    case CMD_TACKLE:
      dPower = d1;
      break;
    case CMD_TURN:
    case CMD_TURNNECK:
    case CMD_CATCH:
      dAngle = d1;
      break;
    case CMD_KICK:
      dPower = d1;
      dAngle = d2;
      break;
    case CMD_MOVE:
      dX = d1;
      dY = d2;
      // Move keeps a facing angle (0 when unknown), though only x and y reach the command text.
      dAngle = d3 == UnknownDoubleValue ? 0 : d3;
      break;
    case CMD_CHANGEPLAYER:
    case CMD_ATTENTIONTO:
    case CMD_POINTTO:
      dX = d1;
      dY = d2;
      break;
    // Types without numeric arguments, such as sense_body, only change the type; fields set
    // earlier stay as they were.
    default:
      break;
  }
}

void SoccerCommand::makeCommand(CommandT com, ViewAngleT v, ViewQualityT q) {
  commandType = com;
  if (com == CMD_CHANGEVIEW) {
    va = v;
    vq = q;
  }
}

void SoccerCommand::makeCommand(CommandT com, const char *msg) {
  commandType = com;
  // Only say stores text; when copyText reports false, the full text is logged as cut.
  if (com == CMD_SAY && !copyText(str, sizeof(str), msg))
    std::cerr << "(SoccerCommand::makeCommand) say text cut to " << sizeof(str) - 1
              << " characters: " << msg << std::endl;
}

bool SoccerCommand::getCommandString(char *strOut, ServerSettings *ss) {
  SS = ss;
  const int n = MAX_COMMAND_TEXT;
  bool bOk = true;
  strOut[0] = '\0';
  switch (commandType) {
    case CMD_DASH:
      // Dash alone clamps. A power above the maximum is lowered to it, so 150 becomes (dash 100)
      // with the defaults. A power below the minimum, such as -150, is refused and reset to 0.
      if (dPower > SS->getMaxPower()) dPower = SS->getMaxPower();
      if (dPower < SS->getMinPower()) {
        dPower = 0;
        bOk = false;
      } else {
        std::snprintf(strOut, n, "(dash %d)", static_cast<int>(dPower));
      }
      break;
    case CMD_TURN:
      // Turn checks the unrounded angle, so with the defaults 180.5 is refused while 180.0 gives
      // (turn 180); a refused angle is reset to 0.
      if (dAngle >= SS->getMinMoment() && dAngle <= SS->getMaxMoment()) {
        std::snprintf(strOut, n, "(turn %d)", static_cast<int>(dAngle));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeTurnCommand) argument %d incorrect (%d, %d)\n",
                     static_cast<int>(dAngle), static_cast<int>(SS->getMinMoment()),
                     static_cast<int>(SS->getMaxMoment()));
        dAngle = 0;
        bOk = false;
      }
      break;
    case CMD_TURNNECK: {
      // Turn-neck truncates before checking, so 180.9 passes as 180 and -180.9 passes as -180.
      int iAngle = static_cast<int>(dAngle);
      if (iAngle >= SS->getMinNeckMoment() && iAngle <= SS->getMaxNeckMoment()) {
        std::snprintf(strOut, n, "(turn_neck %d)", iAngle);
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeTurnNeckCommand) argument %d is wrong\n", iAngle);
        dAngle = 0;
        bOk = false;
      }
      break;
    }
    case CMD_CHANGEVIEW:
      if (va != VA_ILLEGAL && vq != VQ_ILLEGAL) {
        std::snprintf(strOut, n, "(change_view %s %s)", SoccerTypes::getViewAngleStr(va),
                      SoccerTypes::getViewQualityStr(vq));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeChangeViewCommand) wrong arguments %s %s\n",
                     SoccerTypes::getViewAngleStr(va), SoccerTypes::getViewQualityStr(vq));
        bOk = false;
      }
      break;
    case CMD_CATCH:
      if (dAngle >= SS->getMinMoment() && dAngle <= SS->getMaxMoment()) {
        std::snprintf(strOut, n, "(catch %d)", static_cast<int>(dAngle));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeCatchCommand) angle %f out of bounds\n", dAngle);
        // Unlike turn, turn-neck and dash, a refused catch keeps its angle, as do refused kicks,
        // moves and the rest.
        bOk = false;
      }
      break;
    case CMD_KICK:
      if (dPower >= SS->getMinPower() && dPower <= SS->getMaxPower() &&
          dAngle >= SS->getMinMoment() && dAngle <= SS->getMaxMoment()) {
        std::snprintf(strOut, n, "(kick %d %d)", static_cast<int>(dPower),
                      static_cast<int>(dAngle));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeKickCommand) one argument %d or %d is wrong\n",
                     static_cast<int>(dPower), static_cast<int>(dAngle));
        bOk = false;
      }
      break;
    case CMD_MOVE:
      // Fixed field bounds, not read from the settings; values are truncated only when written, so
      // x 52.7 goes out as 52.
      if (dX >= -57.5 && dX <= 57.5 && dY >= -39 && dY <= 39) {
        std::snprintf(strOut, n, "(move %d %d)", static_cast<int>(dX), static_cast<int>(dY));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeMoveCommand) one argument %d or %d is wrong\n",
                     static_cast<int>(dX), static_cast<int>(dY));
        bOk = false;
      }
      break;
    case CMD_SENSEBODY:
      std::snprintf(strOut, n, "(sense_body)");
      break;
    case CMD_SAY:
      if (str[0] != '\0') {
        std::snprintf(strOut, n, "(say \"%s\")", str);
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeSayCommand) no string filled in\n");
        bOk = false;
      }
      break;
    case CMD_CHANGEPLAYER:
      // Both values are truncated before the check (player 1 to 11, type 0 to 6), so 11.9 still
      // counts as player 11.
      if (static_cast<int>(dX) >= 1 && static_cast<int>(dX) <= 11 && static_cast<int>(dY) >= 0 &&
          static_cast<int>(dY) <= 6) {
        std::snprintf(strOut, n, "(change_player_type %d %d)", static_cast<int>(dX),
                      static_cast<int>(dY));
      } else {
        std::fprintf(stderr,
                     "(SoccerCommand::makeChangePlayerCommand) argument %d or %d is wrong\n",
                     static_cast<int>(dX), static_cast<int>(dY));
        bOk = false;
      }
      break;
    case CMD_ATTENTIONTO:
      // A negative dY turns attention off whatever dX holds. Otherwise the sign of dX picks opp
      // (negative) or our: dX -1 with dY 5 gives (attentionto opp 5). A dY of 0.5 truncates to 0
      // and is refused.
      if (dY < 0) {
        std::snprintf(strOut, n, "(attentionto off)");
      } else if (static_cast<int>(dY) >= 1 && static_cast<int>(dY) <= 11) {
        std::snprintf(strOut, n, "(attentionto %s %d)", dX < 0 ? "opp" : "our",
                      static_cast<int>(dY));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeAttentionToCommand) argument %s or %d is wrong\n",
                     dX < 0 ? "opp" : "our", static_cast<int>(dY));
        bOk = false;
      }
      break;
    case CMD_TACKLE:
      if (dPower >= SS->getMinPower() && dPower <= SS->getMaxPower()) {
        std::snprintf(strOut, n, "(tackle %d)", static_cast<int>(dPower));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeTackleCommand) power %d out of bounds (%d,%d)\n",
                     static_cast<int>(dPower), static_cast<int>(SS->getMinPower()),
                     static_cast<int>(SS->getMaxPower()));
        bOk = false;
      }
      break;
    case CMD_POINTTO:
      // A negative dX turns pointing off. Otherwise only dY is checked against the turn limits,
      // and both values go out with two decimals, as in (pointto 10.00 45.50).
      if (dX < 0) {
        std::snprintf(strOut, n, "(pointto off)");
      } else if (dY >= SS->getMinMoment() && dY <= SS->getMaxMoment()) {
        std::snprintf(strOut, n, "(pointto %1.2f %1.2f)", dX, dY);
      } else {
        std::fprintf(stderr, "(SoccerCommand::makePointToCommand) arg %f or %f is wrong\n", dX, dY);
        bOk = false;
      }
      break;
    // An illegal command yields an empty text but returns true, so it is not counted as a refusal.
    case CMD_ILLEGAL:
      break;
    default:
      std::fprintf(stderr, "(ActHandler::makeCommandString) Unkown command!\n");
      bOk = false;
  }
  // Ensures an empty string on every false result.
  if (!bOk) strOut[0] = '\0';
  return bOk;
}

// Numeric commands print their type through the stream's handling of CommandT; the others print a
// fixed word. Change-view has no case here and prints unknown.
void SoccerCommand::show(std::ostream &os) const {
  switch (commandType) {
    case CMD_ILLEGAL:
      os << "illegal" << std::endl;
      break;
    case CMD_DASH:
      os << commandType << " " << dPower << std::endl;
      break;
    case CMD_TURN:
    case CMD_TURNNECK:
      os << commandType << " " << dAngle << std::endl;
      break;
    case CMD_KICK:
      os << commandType << " " << dPower << " " << dAngle << std::endl;
      break;
    case CMD_MOVE:
      os << commandType << " " << dX << " " << dY << " " << dAngle << std::endl;
      break;
    case CMD_CATCH:
      os << "catch " << dAngle << std::endl;
      break;
    case CMD_SENSEBODY:
      os << "sense_body" << std::endl;
      break;
    case CMD_SAY:
      os << "say " << str << std::endl;
      break;
    case CMD_CHANGEPLAYER:
      os << "change_player " << dX << " " << dY << std::endl;
      break;
    case CMD_ATTENTIONTO:
      os << "attentionto " << dX << " " << dY << std::endl;
      break;
    case CMD_TACKLE:
      os << "tackle " << dPower << std::endl;
      break;
    case CMD_POINTTO:
      os << "pointto " << dX << " " << dY << std::endl;
      break;
    default:
      os << "unknown" << std::endl;
  }
}
