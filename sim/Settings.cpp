/*
 * Keeps the simulator's parameters in two named tables, server_param and player_param, built from
 * the spec tables, and copies their values into typed fields. Text assignments come in through
 * apply (one line) or loadFile (a file of lines). Both reach set, which routes the key to
 * whichever table knows it. Each successful change reruns refresh, which recopies every field,
 * clamps int values and raises a few of them to minimums. The fields are therefore current only
 * after the constructor and after each successful set.
 */
#include "Settings.h"

#include <climits>
#include <fstream>
#include <iostream>

#include "ParamTables.h"

Settings::Settings()
    : m_server("server_param", kServerParamSpecs, kServerParamCount),
      m_player("player_param", kPlayerParamSpecs, kPlayerParamCount) {
  // Run once here so the typed fields hold the tables' starting values before any assignment.
  refresh();
}

bool Settings::set(const std::string &key, const std::string &value) {
  bool ok;
  // The server table is asked first, so a key known to both tables is set only there.
  if (m_server.has(key)) ok = m_server.set(key, value);
  else if (m_player.has(key)) ok = m_player.set(key, value);
  else {
    std::cerr << "(Settings::set) unknown parameter " << key << "\n";
    return false;
  }
  // On failure refresh is skipped, and the typed fields keep their earlier values.
  if (ok) refresh();
  return ok;
}

// Strips spaces, tabs, CR and LF at both ends; an all-whitespace string gives "".
static std::string trim(const std::string &s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool Settings::apply(const std::string &assignment) {
  std::string text = trim(assignment);
  // Accept the real server's "server::key" spelling as well.
  for (const char *prefix : {"server::", "player::"}) {
    std::string p = prefix;
    if (text.compare(0, p.size(), p) == 0) text = text.substr(p.size());
  }
  // The key ends at the first '=', blank, tab or ':', so "key=value", "key value" and "key: value"
  // are all accepted.
  std::size_t sep = text.find_first_of("= \t:");
  if (sep == std::string::npos) {
    std::cerr << "(Settings::apply) expected key=value: " << assignment << "\n";
    return false;
  }
  std::string key = trim(text.substr(0, sep));
  std::string value = trim(text.substr(sep + 1));
  // For "ball_decay = 0.94" the split falls on the blank, leaving "= 0.94"; this drops the one
  // leading '=' or ':' and gives "0.94".
  if (!value.empty() && (value[0] == '=' || value[0] == ':')) value = trim(value.substr(1));
  return set(key, value);
}

bool Settings::loadFile(const std::string &path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "(Settings::loadFile) cannot open " << path << "\n";
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // A '#' anywhere starts a comment, even one inside a value.
    std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    line = trim(line);
    if (line.empty()) continue;
    // Loading stops at the first bad line, but the lines before it stay applied.
    if (!apply(line)) {
      std::cerr << "(Settings::loadFile) " << path << ":" << lineNo << ": bad setting\n";
      return false;
    }
  }
  return true;
}

// Int parameters may be given up to 1e10 (random_seed is unsigned): keep the copies in range.
static int asInt(double v) {
  // Out-of-range values saturate, e.g. 1e10 gives INT_MAX; values in range are truncated toward
  // zero, so 3.7 gives 3.
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

void Settings::refresh() {
  // Every field comes from the server table except playerTypes, which is read from the player
  // table.
  const ParamSet &s = m_server;
  audioCutDist = s.number("audio_cut_dist");
  ballAccelMax = s.number("ball_accel_max");
  ballDecay = s.number("ball_decay");
  ballRand = s.number("ball_rand");
  ballSize = s.number("ball_size");
  ballSpeedMax = s.number("ball_speed_max");
  ballStuckArea = s.number("ball_stuck_area");
  ballWeight = s.number("ball_weight");
  catchBanCycle = asInt(s.number("catch_ban_cycle"));
  catchProbability = s.number("catch_probability");
  catchableAreaL = s.number("catchable_area_l");
  catchableAreaW = s.number("catchable_area_w");
  dashPowerRate = s.number("dash_power_rate");
  effortDec = s.number("effort_dec");
  effortDecThr = s.number("effort_dec_thr");
  effortInc = s.number("effort_inc");
  effortIncThr = s.number("effort_inc_thr");
  effortInit = s.number("effort_init");
  effortMin = s.number("effort_min");
  goalWidth = s.number("goal_width");
  goalieMaxMoves = asInt(s.number("goalie_max_moves"));
  hearDecay = asInt(s.number("hear_decay"));
  hearInc = asInt(s.number("hear_inc"));
  hearMax = asInt(s.number("hear_max"));
  inertiaMoment = s.number("inertia_moment");
  kickPowerRate = s.number("kick_power_rate");
  kickRand = s.number("kick_rand");
  kickableMargin = s.number("kickable_margin");
  maxMoment = s.number("maxmoment");
  minMoment = s.number("minmoment");
  maxNeckAng = s.number("maxneckang");
  minNeckAng = s.number("minneckang");
  maxNeckMoment = s.number("maxneckmoment");
  minNeckMoment = s.number("minneckmoment");
  maxPower = s.number("maxpower");
  minPower = s.number("minpower");
  playerAccelMax = s.number("player_accel_max");
  playerDecay = s.number("player_decay");
  playerRand = s.number("player_rand");
  playerSize = s.number("player_size");
  playerSpeedMax = s.number("player_speed_max");
  playerWeight = s.number("player_weight");
  pointToBan = asInt(s.number("point_to_ban"));
  pointToDuration = asInt(s.number("point_to_duration"));
  port = asInt(s.number("port"));
  quantizeStep = s.number("quantize_step");
  quantizeStepL = s.number("quantize_step_l");
  recoverDec = s.number("recover_dec");
  recoverDecThr = s.number("recover_dec_thr");
  recoverInit = s.number("recover_init");
  recoverMin = s.number("recover_min");
  sayMsgSize = asInt(s.number("say_msg_size"));
  sendStep = asInt(s.number("send_step"));
  senseBodyStep = asInt(s.number("sense_body_step"));
  simulatorStep = asInt(s.number("simulator_step"));
  staminaIncMax = s.number("stamina_inc_max");
  staminaMax = s.number("stamina_max");
  // Flags count any nonzero value as true, so 0.5 turns synch mode on.
  synchMode = s.number("synch_mode") != 0.0;
  synchOffset = asInt(s.number("synch_offset"));
  tackleCycles = asInt(s.number("tackle_cycles"));
  tackleBackDist = s.number("tackle_back_dist");
  tackleDist = s.number("tackle_dist");
  tackleExponent = s.number("tackle_exponent");
  tacklePowerRate = s.number("tackle_power_rate");
  tackleWidth = s.number("tackle_width");
  visibleAngle = s.number("visible_angle");
  visibleDistance = s.number("visible_distance");
  windDir = s.number("wind_dir");
  windForce = s.number("wind_force");
  windRand = s.number("wind_rand");
  windNone = s.number("wind_none") != 0.0;
  forbidKickOffOffside = s.number("forbid_kick_off_offside") != 0.0;
  useOffside = s.number("use_offside") != 0.0;
  halfTime = asInt(s.number("half_time"));
  nrNormalHalfs = asInt(s.number("nr_normal_halfs"));
  dropBallTime = asInt(s.number("drop_ball_time"));
  kickOffWait = asInt(s.number("kick_off_wait"));
  connectWait = asInt(s.number("connect_wait"));
  backPasses = s.number("back_passes") != 0.0;
  freeKickFaults = s.number("free_kick_faults") != 0.0;
  ckickMargin = s.number("ckick_margin");
  offsideActiveAreaSize = s.number("offside_active_area_size");
  offsideKickMargin = s.number("offside_kick_margin");
  penDistX = s.number("pen_dist_x");
  penBeforeSetupWait = asInt(s.number("pen_before_setup_wait"));
  penSetupWait = asInt(s.number("pen_setup_wait"));
  penReadyWait = asInt(s.number("pen_ready_wait"));
  penTakenWait = asInt(s.number("pen_taken_wait"));
  penNrKicks = asInt(s.number("pen_nr_kicks"));
  penMaxExtraKicks = asInt(s.number("pen_max_extra_kicks"));
  fullstate[0] = s.number("fullstate_l") != 0.0;
  fullstate[1] = s.number("fullstate_r") != 0.0;
  playerTypes = asInt(m_player.number("player_types"));
  // The loop divides by these and the type table is sized by player_types: keep them usable.
  if (simulatorStep < 1) simulatorStep = 1;
  // Unlike the other steps, send_step has a floor of 4, so a setting of 2 runs as 4.
  if (sendStep < 4) sendStep = 4;
  if (senseBodyStep < 1) senseBodyStep = 1;
  if (synchOffset < 0) synchOffset = 0;
  if (playerTypes < 1) playerTypes = 1;
  if (halfTime < 1) halfTime = 1;
  if (nrNormalHalfs < 1) nrNormalHalfs = 1;
  // The type count is kept within 1..64; for example, 100 becomes 64 and 0 becomes 1.
  if (playerTypes > 64) playerTypes = 64;
}
