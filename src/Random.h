#ifndef TARVILO_RANDOM_H
#define TARVILO_RANDOM_H

// The one uniform random source of the decisions that must repeat from run to run (the
// localisation's rebuilt candidates, the penalty routine). It is a generator of the drand48 kind
// with its own state, started where an unseeded drand48 starts, so every process draws the same
// sequence and nothing else in the process (a library calling drand48) can shift it. Each thread
// has its own state, so that agents sharing a process (the scenario tests) do not draw from each
// other's sequence in whatever order their threads happen to run.
namespace Random {

// A uniform number in [0, 1).
double uniform();

// Back to the first number of the calling thread's sequence; for tests that must not depend on
// their order.
void reset();

}  // namespace Random

#endif
