#include "Random.h"

#include <cstdlib>

namespace {

// drand48's documented start state 0x1234ABCD330E, low word first.
const unsigned short StartState[3] = {0x330E, 0xABCD, 0x1234};
thread_local unsigned short state[3] = {StartState[0], StartState[1], StartState[2]};

}  // namespace

namespace Random {

double uniform() { return erand48(state); }

void reset() {
  for (int i = 0; i < 3; i++) state[i] = StartState[i];
}

}  // namespace Random
