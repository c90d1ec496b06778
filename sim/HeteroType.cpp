/*
 * Builds heterogeneous player types and writes each as a player_type message. generateTypes makes
 * type 0 from the server settings, then makes each further type by adding random deltas to that
 * base. A draw is retried up to 1000 times until its top speed lies in the allowed band, and the
 * base values are used if none does. message writes a type's fields in a fixed key order.
 */
#include "HeteroType.h"

#include "Format.h"
#include "Rng.h"
#include "Settings.h"

std::string HeteroType::message() const {
  // Key order of the real server's message; it is not alphabetical.
  const struct { const char *key; double value; } items[] = {
      {"player_speed_max", playerSpeedMax}, {"stamina_inc_max", staminaIncMax},
      {"player_decay", playerDecay},        {"inertia_moment", inertiaMoment},
      {"dash_power_rate", dashPowerRate},   {"player_size", playerSize},
      {"kickable_margin", kickableMargin},  {"kick_rand", kickRand},
      {"extra_stamina", extraStamina},      {"effort_max", effortMax},
      {"effort_min", effortMin},
  };
  std::string out = "(player_type (id ";
  fmt::appendInt(out, id);
  out += ')';
  for (const auto &item : items) {
    out += '(';
    out += item.key;
    out += ' ';
    fmt::appendNum(out, item.value);
    out += ')';
  }
  out += ')';
  return out;
}

// Equal or reversed bounds give lo without drawing, so a fixed range uses no random number from
// rng.
static double drawDelta(Rng &rng, double lo, double hi) {
  return hi > lo ? rng.uniform(lo, hi) : lo;
}

std::vector<HeteroType> generateTypes(const Settings &settings, Rng &rng) {
  const ParamSet &pp = settings.player();
  HeteroType base;
  base.playerSpeedMax = settings.playerSpeedMax;
  base.staminaIncMax = settings.staminaIncMax;
  base.playerDecay = settings.playerDecay;
  base.inertiaMoment = settings.inertiaMoment;
  base.dashPowerRate = settings.dashPowerRate;
  base.playerSize = settings.playerSize;
  base.kickableMargin = settings.kickableMargin;
  base.kickRand = settings.kickRand;
  base.extraStamina = Settings::kExtraStamina;
  base.effortMax = settings.effortInit;
  base.effortMin = settings.effortMin;

  std::vector<HeteroType> types;
  types.push_back(base);
  // Ids run from 1 to playerTypes - 1. With playerTypes of 1 or less, only the base type is
  // returned.
  for (int id = 1; id < settings.playerTypes; ++id) {
    HeteroType t = base;
    bool found = false;
    for (int attempt = 0; attempt < 1000 && !found; ++attempt) {
      // Six deltas drive eleven fields. d2 moves decay and inertia moment; d3 only size; d4 dash
      // power rate and stamina increment; d5 kickable margin and kick rand; d6 extra stamina and
      // both efforts.
      double d1 = drawDelta(rng, pp.number("player_speed_max_delta_min"), pp.number("player_speed_max_delta_max"));
      double d2 = drawDelta(rng, pp.number("player_decay_delta_min"), pp.number("player_decay_delta_max"));
      double d3 = drawDelta(rng, pp.number("dash_power_rate_delta_min"), pp.number("dash_power_rate_delta_max"));
      double d4 = drawDelta(rng, pp.number("new_dash_power_rate_delta_min"), pp.number("new_dash_power_rate_delta_max"));
      double d5 = drawDelta(rng, pp.number("kickable_margin_delta_min"), pp.number("kickable_margin_delta_max"));
      double d6 = drawDelta(rng, pp.number("extra_stamina_delta_min"), pp.number("extra_stamina_delta_max"));
      // Every attempt starts again from the base, so no delta from a rejected draw carries over.
      t = base;
      t.playerSpeedMax = base.playerSpeedMax + d1;
      t.playerDecay = base.playerDecay + d2;
      t.inertiaMoment = base.inertiaMoment + d2 * pp.number("inertia_moment_delta_factor");
      t.playerSize = base.playerSize + d3 * pp.number("player_size_delta_factor");
      t.dashPowerRate = base.dashPowerRate + d4;
      t.staminaIncMax = base.staminaIncMax + d4 * pp.number("new_stamina_inc_max_delta_factor");
      t.kickableMargin = base.kickableMargin + d5;
      t.kickRand = base.kickRand + d5 * pp.number("kick_rand_delta_factor");
      t.extraStamina = base.extraStamina + d6;
      t.effortMax = base.effortMax + d6 * pp.number("effort_max_delta_factor");
      t.effortMin = base.effortMin + d6 * pp.number("effort_min_delta_factor");
      // Terminal speed under full dash power. With the defaults, 100 * 0.006 * 1 / (1 - 0.4) =
      // 1.0, which is within 1.05. A decay of 1 or more makes it 1e9, which always fails.
      double topSpeed = t.playerDecay < 1.0
                            ? 100.0 * t.dashPowerRate * t.effortMax / (1.0 - t.playerDecay)
                            : 1e9;
      // The 1e-10 margins let a speed exactly on either bound pass despite rounding.
      found = topSpeed >= Settings::kPlayerSpeedMaxMin - 1e-10 && topSpeed <= t.playerSpeedMax + 1e-10;
    }
    // After 1000 rejected draws, the type gets the base values but keeps its own id.
    if (!found) t = base;
    t.id = id;
    types.push_back(t);
  }
  return types;
}
