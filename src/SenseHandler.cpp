#include "SenseHandler.h"

#include <cstring>
#include <iostream>

#include "Connection.h"
#include "Logger.h"
#include "Parse.h"
#include "ServerSettings.h"
#include "WorldModel.h"

SenseHandler::SenseHandler(Connection *c, WorldModel *wm, ServerSettings *ss, PlayerSettings *ps)
    : connection(c), WM(wm), SS(ss), PS(ps) {}

void SenseHandler::handleMessagesFromServer() {
  char strBuf[MAX_MSG + 1];
  while (true) {
    strBuf[0] = '\0';
    int iResult = connection->receiveMessage(strBuf, MAX_MSG);
    if (iResult == -1) {
      // Without a socket there is nothing more to read.
      if (!connection->isConnected()) return;
      continue;
    }
    if (strBuf[0] != '\0') analyzeMessage(strBuf);
  }
}

bool SenseHandler::analyzeMessage(char *strMsg) {
  Log.log(1, "%s", strMsg);
  return false;
}

void *sense_callback(void *v) {
  Log.log(1, "Starting to listen for server messages");
  static_cast<SenseHandler *>(v)->handleMessagesFromServer();
  return nullptr;
}

namespace {

// The keys of the server_param message that the agent takes over, in the order they are read.
// clang-format off
const char *const ServerParamKeys[] = {
    "goal_width", "player_size", "player_decay", "player_rand", "player_weight", "player_speed_max",
    "player_accel_max", "stamina_max", "stamina_inc_max", "recover_dec_thr", "recover_min",
    "recover_dec", "effort_dec_thr", "effort_min", "effort_dec", "effort_inc_thr", "effort_inc",
    "kick_rand", "ball_size", "ball_decay", "ball_rand", "ball_weight", "ball_speed_max",
    "ball_accel_max", "dash_power_rate", "kick_power_rate", "kickable_margin", "catch_probability",
    "catchable_area_l", "catchable_area_w", "goalie_max_moves", "maxpower", "minpower", "maxmoment",
    "minmoment", "maxneckmoment", "minneckmoment", "maxneckang", "minneckang", "visible_angle",
    "visible_distance", "audio_cut_dist", "quantize_step", "quantize_step_l", "ckick_margin",
    "wind_dir", "wind_force", "wind_rand", "wind_random", "inertia_moment", "half_time",
    "drop_ball_time", "port", "coach_port", "olcoach_port", "say_coach_cnt_max",
    "say_coach_msg_size", "simulator_step", "send_step", "recv_step", "sense_body_step",
    "say_msg_size", "clang_win_size", "clang_define_win", "clang_meta_win", "clang_advice_win",
    "clang_info_win", "clang_mess_delay", "clang_mess_per_cycle", "hear_max", "hear_inc",
    "hear_decay", "catch_ban_cycle", "send_vi_step", "use_offside", "offside_active_area_size",
    "forbid_kick_off_offside", "verbose", "offside_kick_margin", "slow_down_factor", "synch_mode",
    "fullstate_l", "fullstate_r", "pen_dist_x", "pen_max_goalie_dist_x", "pen_allow_mult_kicks",
    "tackle_dist", "tackle_back_dist", "tackle_width", "tackle_cycles", "tackle_power_rate",
    "tackle_exponent"};
// clang-format on

// The keys of the player_param message, in the order of the server settings.
// clang-format off
const char *const PlayerParamKeys[] = {
    "player_types", "subs_max", "player_speed_max_delta_min", "player_speed_max_delta_max",
    "stamina_inc_max_delta_factor", "player_decay_delta_min", "player_decay_delta_max",
    "inertia_moment_delta_factor", "dash_power_rate_delta_min", "dash_power_rate_delta_max",
    "player_size_delta_factor", "kickable_margin_delta_min", "kickable_margin_delta_max",
    "kick_rand_delta_factor", "extra_stamina_delta_min", "extra_stamina_delta_max",
    "effort_max_delta_factor", "effort_min_delta_factor", "new_dash_power_rate_delta_min",
    "new_dash_power_rate_delta_max", "new_stamina_inc_max_delta_factor"};
// clang-format on

// Two server keys are spelt differently from the settings that hold them; the server's values
// reach those settings all the same.
const char *settingNameOf(const char *strKey) {
  if (std::strcmp(strKey, "olcoach_port") == 0) return "ol_coach_port";
  if (std::strcmp(strKey, "pen_max_goalie_dist_x") == 0) return "pen_goalie_max_dist_x";
  return strKey;
}

// Longest value text taken from one element.
const std::size_t MAX_PARAM_VALUE = 127;

// The first "(key " of the message: the key must open an element, because a plain search for
// "port " would also stop inside "coach_port " and "olcoach_port ", which the server sends first.
char *findElement(char *strMsg, const char *strKey) {
  std::size_t iLen = std::strlen(strKey);
  if (iLen == 0) return nullptr;
  for (char *str = std::strstr(strMsg, strKey); str != nullptr;
       str = std::strstr(str + 1, strKey)) {
    if (str > strMsg && str[-1] == '(' && str[iLen] == ' ') return str;
  }
  return nullptr;
}

}  // namespace

bool SenseHandler::readServerParam(const char *strParam, char *strMsg) {
  char *str = findElement(strMsg, strParam);
  if (str == nullptr) {
    std::cerr << "(SenseHandler::readServerParam) " << WM->getPlayerNumber() << "  error finding "
              << strParam << std::endl;
    return false;
  }
  str += std::strlen(strParam);
  while (*str == ' ') str++;
  // The value runs up to the element's closing parenthesis; an element without one (a cut
  // message) or with an over-long value gives no value at all rather than a wrong one.
  char *strEnd = std::strchr(str, ')');
  std::size_t iLen = strEnd != nullptr ? static_cast<std::size_t>(strEnd - str) : 0;
  if (strEnd == nullptr || iLen == 0 || iLen > MAX_PARAM_VALUE) {
    std::cerr << "(SenseHandler::readServerParam) error reading " << strParam << std::endl;
    return false;
  }
  char strValue[MAX_PARAM_VALUE + 1];
  std::memcpy(strValue, str, iLen);
  strValue[iLen] = '\0';
  SS->setValue(settingNameOf(strParam), strValue);
  return true;
}

bool SenseHandler::analyzeServerParamMessage(char *strMsg) {
  Log.log(4, "%s", strMsg);
  for (const char *strKey : ServerParamKeys) readServerParam(strKey, strMsg);
  SS->recomputeMaximalKickDist();
  return true;
}

bool SenseHandler::analyzePlayerParamMessage(char *strMsg) {
  Log.log(999, "%s", strMsg);
  for (const char *strKey : PlayerParamKeys) readServerParam(strKey, strMsg);
  return true;
}

bool SenseHandler::analyzePlayerTypeMessage(char *strMsg) {
  Log.log(999, "%s", strMsg);
  // Read by position: the type number and then eleven values in the server's fixed order. A cut
  // message would leave zeros in the record, so it changes nothing.
  char *str = strMsg;
  if (std::strpbrk(str, "0123456789") == nullptr) {
    std::cerr << "(SenseHandler::analyzePlayerTypeMessage) no player type in message" << std::endl;
    return false;
  }
  int iIndex = Parse::parseFirstInt(&str);
  double d[11];
  for (double &dValue : d) {
    if (std::strpbrk(str, "0123456789") == nullptr) {
      std::cerr << "(SenseHandler::analyzePlayerTypeMessage) player type " << iIndex
                << " has fewer than eleven values and is ignored" << std::endl;
      return false;
    }
    dValue = Parse::parseFirstDouble(&str);
  }
  WM->processNewHeteroPlayer(iIndex, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9],
                             d[10]);
  return true;
}
