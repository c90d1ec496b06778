#ifndef TARVILO_NEURALNET_H
#define TARVILO_NEURALNET_H

// NNF - Neural Net Framework: a small fully connected feed-forward network, its forward pass,
// back-propagation training and its text save file. Free functions over one plain record.

#include <cstdint>
#include <cstdio>
#include <vector>

enum NNF_Activation {
  NNF_LOGISTIC = 0,
  NNF_HYPERBOLIC = 1,
  NNF_STEP = 2,
  NNF_SIGN = 3,
};

// The arrays are owned by the record; NNF_Init fills them and NNF_Delete empties them. Layer 0 is
// the input layer: it has values but no weights, biases or deltas that mean anything.
struct NNF_NeuralNet {
  int layers = 0;                                       // input layer included
  std::vector<int> neurons;                             // neurons per layer
  float epsilon = 0.0f;                                 // learning rate
  int activationFunction = NNF_LOGISTIC;                // an NNF_Activation
  float step = 0.0f;                                    // threshold of the step activation
  std::vector<std::vector<std::vector<float>>> weight;  // [i][j][k]: neuron k of i-1 to j of i
  std::vector<std::vector<float>> bias;                 // [i][j]
  std::vector<std::vector<float>> value;  // last forward pass; value[0] are the inputs
  std::vector<std::vector<float>> delta;  // error terms of the last training step
};

// Allocates the arrays for layrs layers of neurs[i] neurons, seeds the process's generator with
// the time in seconds and draws every bias and weight uniformly from [-range, range). Leaves the
// activation, step and epsilon alone. False (and an empty network) for a shape without neurons.
bool NNF_Init(NNF_NeuralNet *net, int layrs, const int *neurs, float range);
// NNF_Init again with the network's own shape.
bool NNF_Reset(NNF_NeuralNet *net, float range);
// Draws the biases and weights again, in NNF_Init's order and with its formula, from a generator
// started at seed instead of the clock, so that training runs can be repeated exactly.
void NNF_Randomize(NNF_NeuralNet *net, float range, std::uint32_t seed);

// Forward pass. Returns the output layer's values, owned by the network and valid until the next
// pass or NNF_Delete; nullptr for an empty network or missing input.
const float *NNF_Execute(NNF_NeuralNet *net, const float *input);

// One back-propagation step on one example: a forward pass, the error terms of every layer into
// delta, then every weight and bias moved by epsilon against the gradient of half the squared
// error. Returns that half squared error before the step, or -1 for an activation without a
// derivative (step, sign) or an empty network.
float NNF_Train(NNF_NeuralNet *net, const float *input, const float *target);

// Writes the save file; false when the stream is missing or the write failed.
bool NNF_Save(const NNF_NeuralNet *net, FILE *saveFile);
// Reads a save file into an initialised network of the same shape. The file is taken whole or
// not at all: one whose shape differs from the network's, or that is short or malformed, is
// refused with a line on the error stream, and the network keeps its values.
bool NNF_Load(NNF_NeuralNet *net, FILE *loadFile);
// The same for a file name, reporting a file that cannot be opened.
bool NNF_SaveFile(const NNF_NeuralNet *net, const char *strFileName);
bool NNF_LoadFile(NNF_NeuralNet *net, const char *strFileName);

// Releases all arrays; the network is empty afterwards and may be initialised again.
void NNF_Delete(NNF_NeuralNet *net);

#endif
