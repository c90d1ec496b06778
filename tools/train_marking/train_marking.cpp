// Trains the marking network (4 inputs, 2 hidden neurons, 1 output, hyperbolic tangent) to follow
// MarkingRule::markTightOnBallSide and writes it with NNF_Save. The same seed gives the same file.
//
//   train_marking [--seed N] [--out FILE]     (defaults: seed 1, file redemarcacao.nnf)

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "MarkingRule.h"
#include "NeuralNet.h"

namespace {

const int LAYERS = 3;
const int NEURONS[LAYERS] = {4, 2, 1};
const int EXAMPLES = 4000;
const int EPOCHS = 200;
const int RESTARTS = 6;
const float EPSILON = 0.02f;
const float INIT_RANGE = 0.5f;
const float TARGET = 0.8f;  // short of tanh's limits, so the weights need not grow without end

// The network is trained on inputs moved to about [-1, 1] and the shift is folded into the first
// layer afterwards, so the saved network takes the raw inputs the field player gives it.
const float INPUT_CENTRE[4] = {35.0f, 2.0f, 2.0f, 52.5f};
const float INPUT_SCALE[4] = {35.0f, 2.0f, 2.0f, 52.5f};

struct Example {
  float input[4];
  float target;
};

// Uniform in [0, 1) from the raw engine output, which is the same on every platform (the
// standard distributions are not).
float uniform(std::mt19937 &gen) {
  return (gen() >> 8) / 16777216.0f;
}

// Situations a marking defender meets: the ball anywhere up to 70 m away, up to four players of
// each side in the lane, anywhere on his half and beyond.
std::vector<Example> makeExamples(std::mt19937 &gen) {
  std::vector<Example> examples(EXAMPLES);
  for (Example &e : examples) {
    e.input[0] = 70.0f * uniform(gen);
    e.input[1] = static_cast<float>(gen() % 5);
    e.input[2] = static_cast<float>(gen() % 5);
    e.input[3] = 105.0f * uniform(gen);
    bool bTight = MarkingRule::markTightOnBallSide(e.input[0], e.input[1], e.input[2], e.input[3]);
    e.target = bTight ? -TARGET : TARGET;
  }
  return examples;
}

void normalise(const float *raw, float *scaled) {
  for (int k = 0; k < 4; k++) scaled[k] = (raw[k] - INPUT_CENTRE[k]) / INPUT_SCALE[k];
}

// w·(x − c)/s + b = (w/s)·x + (b − Σ w·c/s): the same network on raw inputs.
void foldNormalisation(NNF_NeuralNet *net) {
  for (int j = 0; j < net->neurons[1]; j++)
    for (int k = 0; k < 4; k++) {
      net->weight[1][j][k] /= INPUT_SCALE[k];
      net->bias[1][j] -= net->weight[1][j][k] * INPUT_CENTRE[k];
    }
}

bool agrees(NNF_NeuralNet *net, const float *input, bool bRaw) {
  float scaled[4];
  if (!bRaw) normalise(input, scaled);
  float fOut = NNF_Execute(net, bRaw ? input : scaled)[0];
  return (fOut < 0.0f) == MarkingRule::markTightOnBallSide(input[0], input[1], input[2], input[3]);
}

double agreementOnExamples(NNF_NeuralNet *net, const std::vector<Example> &examples) {
  int nAgree = 0;
  for (const Example &e : examples) nAgree += agrees(net, e.input, false);
  return static_cast<double>(nAgree) / examples.size();
}

// Plain stochastic back-propagation, the examples shuffled anew every epoch.
void train(NNF_NeuralNet *net, std::vector<Example> examples, std::mt19937 &gen) {
  for (int iEpoch = 0; iEpoch < EPOCHS; iEpoch++) {
    for (std::size_t i = examples.size() - 1; i > 0; i--)
      std::swap(examples[i], examples[gen() % (i + 1)]);
    for (const Example &e : examples) {
      float scaled[4];
      normalise(e.input, scaled);
      NNF_Train(net, scaled, &e.target);
    }
  }
}

bool parseArguments(int argc, char **argv, std::uint32_t *pSeed, std::string *pstrOut) {
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      char *end = nullptr;
      unsigned long l = std::strtoul(argv[++i], &end, 10);
      if (*end != '\0' || l > 0xFFFFFFFFul) return false;
      *pSeed = static_cast<std::uint32_t>(l);
    } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      *pstrOut = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  std::uint32_t seed = 1;
  std::string strOut = "redemarcacao.nnf";
  const char *usage =
      "usage: train_marking [--seed N] [--out FILE]\n"
      "  trains the marking network on the coaching rule (seed N, default 1) and writes its\n"
      "  weights to FILE (default redemarcacao.nnf)\n";
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << usage;
    return 0;
  }
  if (!parseArguments(argc, argv, &seed, &strOut)) {
    std::cerr << usage;
    return 2;
  }
  std::mt19937 gen(seed);
  const std::vector<Example> examples = makeExamples(gen);

  // A 2-neuron hidden layer sometimes settles in a poor minimum; keep the best of a few starts.
  NNF_NeuralNet best;
  double dBest = -1.0;
  for (int iRestart = 0; iRestart < RESTARTS; iRestart++) {
    NNF_NeuralNet net;
    NNF_Init(&net, LAYERS, NEURONS, INIT_RANGE);
    NNF_Randomize(&net, INIT_RANGE, gen());
    net.epsilon = EPSILON;
    net.activationFunction = NNF_HYPERBOLIC;
    train(&net, examples, gen);
    double dAgree = agreementOnExamples(&net, examples);
    std::printf("start %d: agrees with the rule on %.2f%% of the training examples\n", iRestart,
                100.0 * dAgree);
    if (dAgree > dBest) {
      dBest = dAgree;
      best = net;
    }
  }
  foldNormalisation(&best);
  if (!NNF_SaveFile(&best, strOut.c_str())) return 1;

  // Judge what was written, six decimals and all.
  NNF_NeuralNet saved;
  NNF_Init(&saved, LAYERS, NEURONS, 5.0f);
  if (!NNF_LoadFile(&saved, strOut.c_str())) return 1;
  int nAgree = 0, nAll = 0;
  MarkingRule::forEachGridSituation([&](const float *entradas) {
    nAgree += agrees(&saved, entradas, true);
    nAll++;
  });
  std::printf("wrote %s (seed %u): agrees with the rule on %d of %d grid situations (%.2f%%)\n",
              strOut.c_str(), static_cast<unsigned>(seed), nAgree, nAll, 100.0 * nAgree / nAll);
  NNF_Delete(&saved);
  NNF_Delete(&best);
  return 0;
}
