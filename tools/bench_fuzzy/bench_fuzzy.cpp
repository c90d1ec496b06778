// Call cost of each fuzzy inference engine. The pass choice rates up to ten team-mates in one
// cycle, so one call has to stay far below a millisecond.
//
//   bench_fuzzy --benchmark_min_time=0.05

#include <benchmark/benchmark.h>

#include "fuzzy/MarkDashTeammateEngines.h"
#include "fuzzy/PassShotEngines.h"
#include "fuzzy/PositioningEngines.h"

using namespace fuzzy;

namespace {

// Inputs where several rules fire at once, so each call does its full work.
void BM_decisaopasse(benchmark::State &state) {
  // The engine writes its result through the pointer; DoNotOptimize marks it as used, so the call
  // cannot be dropped as work whose result nothing reads.
  double out = 0;
  // The library decides how many iterations to run, repeating until the minimum time given by
  // --benchmark_min_time is reached; only the loop body is timed.
  for (auto _ : state) {
    decisaopasseInferenceEngine(4.2, 12.0, 1.0, &out);
    benchmark::DoNotOptimize(out);
  }
}
// BENCHMARK registers the function under its name, which is also the name printed in the report.
BENCHMARK(BM_decisaopasse);

void BM_chute(benchmark::State &state) {
  double out = 0;
  for (auto _ : state) {
    chuteInferenceEngine(1.5, -2.5, &out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_chute);

void BM_decisaochute(benchmark::State &state) {
  double out = 0;
  for (auto _ : state) {
    decisaochuteInferenceEngine(60.0, 25.0, 4.5, &out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_decisaochute);

void BM_posicionamento(benchmark::State &state) {
  double y = 0, x = 0;
  for (auto _ : state) {
    // This engine writes two outputs, so both are marked; marking only one would leave the other
    // store free to be treated as unused.
    posicionamentoInferenceEngine(-12.0, 10.0, 36.0, 17.0, 35.0, &y, &x);
    benchmark::DoNotOptimize(y);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_posicionamento);

void BM_posicionamentoMeiaDefensivo(benchmark::State &state) {
  double x = 0, y = 0;
  for (auto _ : state) {
    posicionamentoMeiaDefensivoInferenceEngine(-8.0, 10.0, 15.0, -12.0, &x, &y);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_posicionamentoMeiaDefensivo);

void BM_posicionar(benchmark::State &state) {
  double out = 0;
  for (auto _ : state) {
    posicionarInferenceEngine(25.0, 1.5, 3.0, 0.0, 7.0, 15.0, &out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_posicionar);

void BM_decisaoagentmark(benchmark::State &state) {
  double out = 0;
  for (auto _ : state) {
    decisaoagentmarkInferenceEngine(9.0, 1.0, 15.0, &out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_decisaoagentmark);

void BM_decisaoPotenciaDash(benchmark::State &state) {
  double out = 0;
  for (auto _ : state) {
    // The inputs are the same constants on every iteration, so each call takes the same path
    // through the rules and the timings stay comparable from run to run.
    decisaoPotenciaDashInferenceEngine(2700.0, 0.88, 26.0, 1.0, 0.0, &out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_decisaoPotenciaDash);

void BM_possibComp(benchmark::State &state) {
  double out = 0;
  for (auto _ : state) {
    possibCompInferenceEngine(1.5, 12.0, 2.5, &out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_possibComp);

void BM_decisaoDeDois(benchmark::State &state) {
  double out = 0;
  for (auto _ : state) {
    decisaoDeDoisInferenceEngine(1.5, 3.5, 1.0, 2.0, &out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_decisaoDeDois);

}  // namespace

// BENCHMARK_MAIN provides main, which parses the benchmark flags and runs every function
// registered above.
BENCHMARK_MAIN();
