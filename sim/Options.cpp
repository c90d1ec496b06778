/*
 * Parses the command line into Options and supplies the help text. Each argument is matched by
 * exact string comparison, and an option that needs a value takes the next argument. Numeric
 * values are checked against a range before use. Some options are not stored as fields but become
 * "key=value" strings in opt->params, in the same form as --param. Parsing stops at the first bad
 * argument, with a message in *error.
 */
#include "Options.h"

#include <cmath>
#include <cstring>

#include "ParamSet.h"

namespace {
// Accepts only text that parseNumber reads as a whole number within [lo, hi]. For example, "6000"
// passes while "6000.5" and "70000" fail for a port. On failure *v is left unchanged.
bool intArg(const char *text, long lo, long hi, long *v) {
  double d = 0.0;
  // The bounds are compared as doubles, so an exact integer check needs d equal to its rounded
  // value.
  if (!parseNumber(text, &d) || d != std::rint(d) || d < lo || d > hi) return false;
  *v = static_cast<long>(d);
  return true;
}
}  // namespace

const char *optionsHelp() {
  return "Usage: tarvilo_sim [options]\n"
         "A soccer simulation server for protocol version 11 players.\n"
         "\n"
         "  --port N             UDP player port (default 6000; 0 picks a free port, printed at start)\n"
         "  --bind ADDR          address of the player port (default 0.0.0.0)\n"
         "  --control-port N     scenario control port on 127.0.0.1 (off by default; 0 picks a free port)\n"
         "  --synch              synchronous mode: step as soon as every player has sent (done)\n"
         "  --synch-timeout MS   longest wait for (done) in synchronous mode (default 1250)\n"
         "  --synch-max-missed N stop after N synchronous cycles in a row without every (done)\n"
         "                       (default 20, like the real server; 0 never stops)\n"
         "  --play-on            start in play_on instead of before_kick_off\n"
         "  --kick-off-now       kick off at once instead of when both teams are complete\n"
         "  --full-teams-first   synchronous mode: the clock waits for both teams of eleven (8 s at\n"
         "                       most from the first registration) before its first cycle, so that a\n"
         "                       seeded match plays the same way again however fast players register\n"
         "  --half-time S        length of a half in seconds of simulated time (default 300)\n"
         "  --penalty-shoot-out  settle a draw after normal time with a penalty shoot-out\n"
         "  --game-log FILE      write one JSON line per step and the result to FILE\n"
         "  --message-log DIR    write every datagram sent to a player, one a line, to DIR/S_N.txt\n"
         "                       (S the side, l or r, N the number)\n"
         "  --progress N         print the cycle and the score every N cycles\n"
         "  --exit-at-time-over  end the process when the match is over and print the result\n"
         "  --seed N             seed of the random generator and the player types (default: from the\n"
         "                       clock; 1 with --no-noise)\n"
         "  --drop P             lose each datagram to or from a player with probability P (0 to 1);\n"
         "                       registration (init or reconnect and its answer) is never lost\n"
         "  --delay MS           hold each datagram to or from a player MS ms on average: uniformly\n"
         "                       0.5 to 1.5 times MS, never overtaking an earlier one on the same\n"
         "                       player's link; loss and delay are drawn from the seed, so runs repeat\n"
         "  --no-noise           switch motion, kick and turn noise off\n"
         "  --no-hetero          every player keeps the default player type (no types given out at\n"
         "                       the first kick-off)\n"
         "  --scenario FILE      situations to set up at given cycles (may be repeated)\n"
         "  --param KEY=VALUE    set a server_param or player_param value (may be repeated)\n"
         "  --param-file FILE    file of \"KEY VALUE\" lines with server_param/player_param keys\n"
         "  --help               this text\n"
         "\n"
         "Scenario lines (file or control message): CYCLE play_mode WORD | CYCLE ball X Y [VX VY] |\n"
         "CYCLE player l|r UNUM X Y [VX VY [BODY [NECK]]] | CYCLE see_phase l|r UNUM TICKS, with CYCLE\n"
         "a number or \"now\"; TICKS (0 to 7) are the visual ticks since the player's last see.\n";
}

bool parseOptions(int argc, const char *const *argv, Options *opt, std::string *error) {
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    // Consumes the next argument by advancing i, so the loop does not read it as an option. At the
    // end of argv, it names the option that lacks its value.
    auto value = [&](const char **v) {
      if (i + 1 >= argc) {
        *error = std::string("missing value after ") + a;
        return false;
      }
      *v = argv[++i];
      return true;
    };
    const char *v = nullptr;
    long n = 0;
    // Help only sets a flag and parsing goes on, so a later bad argument still fails.
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      opt->bHelp = true;
    } else if (std::strcmp(a, "--port") == 0) {
      if (!value(&v)) return false;
      if (!intArg(v, 0, 65535, &n)) {
        *error = "bad port";
        return false;
      }
      // The port becomes a parameter string, in argument order among the --param entries.
      opt->params.push_back("port=" + std::to_string(n));
    } else if (std::strcmp(a, "--bind") == 0) {
      if (!value(&v)) return false;
      opt->bindAddress = v;
    } else if (std::strcmp(a, "--control-port") == 0) {
      if (!value(&v)) return false;
      if (!intArg(v, 0, 65535, &n)) {
        *error = "bad control port";
        return false;
      }
      // The control port is kept in its own field, not in params.
      opt->controlPort = static_cast<int>(n);
    } else if (std::strcmp(a, "--synch") == 0) {
      opt->params.push_back("synch_mode=1");
    } else if (std::strcmp(a, "--synch-timeout") == 0) {
      if (!value(&v)) return false;
      // Timeouts from 1 ms to 600000 ms are accepted.
      if (!intArg(v, 1, 600000, &n)) {
        *error = "bad synch timeout";
        return false;
      }
      opt->synchTimeoutMs = static_cast<int>(n);
    } else if (std::strcmp(a, "--synch-max-missed") == 0) {
      if (!value(&v)) return false;
      // 0 is allowed; the help text says it means never stopping.
      if (!intArg(v, 0, 1000000000, &n)) {
        *error = "bad synch max missed";
        return false;
      }
      opt->synchMaxMissed = static_cast<int>(n);
    } else if (std::strcmp(a, "--kick-off-now") == 0) {
      opt->bKickOffNow = true;
    } else if (std::strcmp(a, "--half-time") == 0) {
      if (!value(&v)) return false;
      if (!intArg(v, 1, 100000, &n)) {
        *error = "bad half time";
        return false;
      }
      opt->params.push_back("half_time=" + std::to_string(n));
    } else if (std::strcmp(a, "--penalty-shoot-out") == 0) {
      opt->bShootOut = true;
    } else if (std::strcmp(a, "--game-log") == 0) {
      if (!value(&v)) return false;
      opt->gameLog = v;
    } else if (std::strcmp(a, "--message-log") == 0) {
      if (!value(&v)) return false;
      opt->messageLog = v;
    } else if (std::strcmp(a, "--progress") == 0) {
      if (!value(&v)) return false;
      if (!intArg(v, 1, 1000000, &n)) {
        *error = "bad progress interval";
        return false;
      }
      opt->progressCycles = static_cast<int>(n);
    } else if (std::strcmp(a, "--exit-at-time-over") == 0) {
      opt->bExitAtTimeOver = true;
    } else if (std::strcmp(a, "--play-on") == 0) {
      opt->bPlayOn = true;
    } else if (std::strcmp(a, "--seed") == 0) {
      if (!value(&v)) return false;
      // The range spans every 32-bit unsigned value, so the cast below keeps the number unchanged.
      if (!intArg(v, 0, 4294967295L, &n)) {
        *error = "bad seed";
        return false;
      }
      // bSeed records that a seed was given, since 0 is itself a valid seed.
      opt->bSeed = true;
      opt->seed = static_cast<std::uint32_t>(n);
    } else if (std::strcmp(a, "--drop") == 0) {
      if (!value(&v)) return false;
      double d = 0.0;
      // Written as a negated range test, so NaN is rejected too.
      if (!parseNumber(v, &d) || !(d >= 0.0 && d <= 1.0)) {
        *error = "bad drop probability (0 to 1)";
        return false;
      }
      opt->dDrop = d;
    } else if (std::strcmp(a, "--delay") == 0) {
      if (!value(&v)) return false;
      // Mean delays from 0 to 10000 ms are accepted; 0 means no delay.
      if (!intArg(v, 0, 10000, &n)) {
        *error = "bad delay (0 to 10000 ms)";
        return false;
      }
      opt->iDelayMs = static_cast<int>(n);
    } else if (std::strcmp(a, "--no-noise") == 0) {
      opt->bNoNoise = true;
    } else if (std::strcmp(a, "--full-teams-first") == 0) {
      opt->bFullTeamsFirst = true;
    } else if (std::strcmp(a, "--no-hetero") == 0) {
      opt->bNoHetero = true;
    } else if (std::strcmp(a, "--scenario") == 0) {
      if (!value(&v)) return false;
      opt->scenarioFiles.push_back(v);
    } else if (std::strcmp(a, "--param") == 0) {
      if (!value(&v)) return false;
      // The text is stored unchecked; its KEY=VALUE form is not examined here.
      opt->params.push_back(v);
    } else if (std::strcmp(a, "--param-file") == 0) {
      if (!value(&v)) return false;
      // Only the file name is collected here; the file is not opened.
      opt->paramFiles.push_back(v);
    } else {
      *error = std::string("unknown option ") + a + " (see --help)";
      // Any argument not matched above ends parsing, so a positional argument is an error too.
      return false;
    }
  }
  // With no arguments, every field keeps its default.
  return true;
}
