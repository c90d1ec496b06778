/*
 * Builds the player settings store by registering each listed setting's key and member.
 */
#include "PlayerSettings.h"

PlayerSettings::PlayerSettings() : GenericValues("PlayerSettings", MAX_PLAYER_SETTINGS) {
// Name, type and default go unused here; only key and member register.
#define TARVILO_PS_REGISTER(key, member, Name, type, def) addSetting(key, &member);
  TARVILO_PLAYER_SETTINGS(TARVILO_PS_REGISTER)
#undef TARVILO_PS_REGISTER
}
