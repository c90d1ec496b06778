/*
 * Runs a fully connected feed-forward network stored in an NNF_NeuralNet. NNF_Init sizes the
 * per-layer vectors and draws random biases and weights; layer 0 only holds the inputs.
 * NNF_Execute runs the forward pass and keeps every layer's outputs in value. NNF_Train needs
 * those outputs, so it runs the pass first and then backpropagates, updating in place. NNF_Save
 * writes a text file that loadNamed reads back token by token through TokenReader, into a copy of
 * an already initialised network whose shape must match. NNF_Delete releases all storage.
 */
#include "NeuralNet.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <random>
#include <string>

namespace {

// NNF_Save indexes this by the activation value, and loadNamed maps these same names back.
const char *const ACTIVATION_NAMES[] = {"sigma_logistic", "sigma_hyperbolic", "step", "sign"};

void report(const char *strOperation, const std::string &strMessage) {
  std::cerr << "(NeuralNet::" << strOperation << ") " << strMessage << std::endl;
}

// Every bias and weight from layer 1 on, bias first, then the weights in order of k.
template <typename Random>
void fillWeights(NNF_NeuralNet *net, float range, Random random) {
  // Layer 0 is skipped. random gives r in [0, 1), so each value is 2*range*(r-0.5) in [-range,
  // range); e.g. range 0.5 and r 0.8 give 0.3.
  for (int i = 1; i < net->layers; i++)
    for (int j = 0; j < net->neurons[i]; j++) {
      net->bias[i][j] = static_cast<float>(2.0 * range * (random() - 0.5));
      for (int k = 0; k < net->neurons[i - 1]; k++)
        net->weight[i][j][k] = static_cast<float>(2.0 * range * (random() - 0.5));
    }
}

// The default branch serves NNF_LOGISTIC and any value outside the named cases.
float activate(const NNF_NeuralNet *net, float s) {
  switch (net->activationFunction) {
    case NNF_HYPERBOLIC:
      return std::tanh(s);
    case NNF_STEP:
      // The threshold is inclusive: s equal to step gives 1.
      return s >= net->step ? 1.0f : 0.0f;
    case NNF_SIGN:
      // Zero maps to 1.
      return s >= 0.0f ? 1.0f : -1.0f;
    default:
      return 1.0f / (1.0f + std::exp(-s));
  }
}

// Whitespace-separated tokens of a save file. A token longer than any the saver writes means the
// file is not a save file; it is refused rather than collected without bound.
class TokenReader {
 public:
  static constexpr std::size_t MAX_TOKEN = 64;

  explicit TokenReader(FILE *file) : m_file(file) {}

  // The line of the last token read, counted from 1, for the messages.
  int line() const { return m_iLine; }

  // Reads the next token into m_strToken; false (with m_strError set) at the end or on junk.
  bool next(const char *strWhat) {
    // Cleared first, so a failed read never leaves the previous token looking valid.
    m_strToken.clear();
    int c = std::fgetc(m_file);
    // Lines are counted only in the whitespace skipped before a token.
    while (c != EOF && std::isspace(c)) {
      if (c == '\n') m_iLine++;
      c = std::fgetc(m_file);
    }
    while (c != EOF && !std::isspace(c)) {
      // The check comes before the append, so a token never exceeds 64 characters; a 65th
      // non-blank character fails the read.
      if (m_strToken.size() == MAX_TOKEN) {
        m_strError = "malformed file: overlong text where " + std::string(strWhat) + " belongs";
        return false;
      }
      m_strToken += static_cast<char>(c);
      c = std::fgetc(m_file);
    }
    // The blank that ended the token belongs to the next one's line count.
    if (c != EOF) std::ungetc(c, m_file);
    // An empty token means end of file or a read error came before any non-blank character.
    if (m_strToken.empty()) {
      m_strError = std::ferror(m_file) ? "read error before " + std::string(strWhat)
                                       : "file ends before " + std::string(strWhat);
      return false;
    }
    return true;
  }

  bool skip(int iCount, const char *strWhat) {
    // Stops at the first failure and leaves that call's error in m_strError.
    for (int i = 0; i < iCount; i++)
      if (!next(strWhat)) return false;
    return true;
  }

  bool expect(const char *strLabel) {
    if (!next(strLabel)) return false;
    // The comparison is exact and case-sensitive.
    if (m_strToken == strLabel) return true;
    m_strError = "malformed file: expected \"" + std::string(strLabel) + "\" but read \"" +
                 printable() + "\"";
    return false;
  }

  bool readInt(int *pi, const char *strWhat) {
    if (!next(strWhat)) return false;
    // errno is cleared so that a stale ERANGE from earlier code is not taken as overflow here.
    errno = 0;
    char *end = nullptr;
    long l = std::strtol(m_strToken.c_str(), &end, 10);
    // The whole token must be digits in base 10, in 0..1000000; "12x" and "-3" are both refused.
    if (*end != '\0' || errno != 0 || l < 0 || l > 1000000) return notANumber(strWhat);
    *pi = static_cast<int>(l);
    return true;
  }

  bool readFloat(float *pf, const char *strWhat) {
    if (!next(strWhat)) return false;
    errno = 0;
    char *end = nullptr;
    float f = std::strtof(m_strToken.c_str(), &end);
    // strtof sets ERANGE on overflow; isfinite also refuses tokens such as "inf" or "nan".
    if (*end != '\0' || errno != 0 || !std::isfinite(f)) return notANumber(strWhat);
    *pf = f;
    return true;
  }

  const std::string &token() const { return m_strToken; }
  const std::string &error() const { return m_strError; }

 private:
  bool notANumber(const char *strWhat) {
    m_strError = "malformed file: \"" + printable() + "\" is not a valid " + strWhat;
    return false;
  }

  // The token as it may go to a terminal: control and non-ASCII bytes become '?'.
  std::string printable() const {
    // Works on a copy, so the token itself stays intact.
    std::string str = m_strToken;
    for (char &c : str)
      if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
    return str;
  }

  FILE *m_file;
  int m_iLine = 1;
  std::string m_strToken;
  std::string m_strError;
};

std::string shapeText(const std::vector<int> &neurons) {
  std::string str;
  // For example, {3, 5, 1} gives "3 5 1".
  for (int n : neurons) str += (str.empty() ? "" : " ") + std::to_string(n);
  return str;
}

}  // namespace

bool NNF_Init(NNF_NeuralNet *net, int layrs, const int *neurs, float range) {
  // Every one of layrs layers needs at least one neuron; one failing count rejects the shape.
  bool bShapeOk = net != nullptr && layrs >= 1 && neurs != nullptr;
  for (int i = 0; bShapeOk && i < layrs; i++) bShapeOk = neurs[i] >= 1;
  if (!bShapeOk) {
    report("NNF_Init", "a network needs at least one layer and one neuron in every layer");
    // A rejected shape leaves the network emptied, with layers 0.
    if (net != nullptr) NNF_Delete(net);
    return false;
  }
  // weight[i] is neurs[i] rows of neurs[i-1] weights; weight[0] stays empty, since layer 0 takes
  // no input.
  net->layers = layrs;
  net->neurons.assign(neurs, neurs + layrs);
  net->weight.assign(layrs, {});
  net->bias.assign(layrs, {});
  net->value.assign(layrs, {});
  net->delta.assign(layrs, {});
  for (int i = 0; i < layrs; i++) {
    net->bias[i].assign(neurs[i], 0.0f);
    net->value[i].assign(neurs[i], 0.0f);
    net->delta[i].assign(neurs[i], 0.0f);
    if (i > 0) net->weight[i].assign(neurs[i], std::vector<float>(neurs[i - 1], 0.0f));
  }
  // This reseeds the global rand with the current second, so two calls in the same second draw the
  // same weights.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  fillWeights(net, range, [] {
    // Dividing by RAND_MAX + 1 keeps r below 1.
    return static_cast<double>(std::rand()) / (static_cast<double>(RAND_MAX) + 1.0);
  });
  return true;
}

bool NNF_Reset(NNF_NeuralNet *net, float range) {
  std::vector<int> neurons = net->neurons;  // NNF_Init overwrites the network's own copy
  return NNF_Init(net, net->layers, neurons.data(), range);
}

void NNF_Randomize(NNF_NeuralNet *net, float range, std::uint32_t seed) {
  // The same seed always gives the same weights. Nothing is resized, so the network must be
  // initialised first; the global rand is left untouched.
  std::mt19937 generator(seed);
  // The raw engine output is the same on every platform; its top 31 bits make r as in NNF_Init.
  fillWeights(net, range, [&generator] { return (generator() >> 1) / 2147483648.0; });
}

const float *NNF_Execute(NNF_NeuralNet *net, const float *input) {
  if (net == nullptr || net->layers < 1 || input == nullptr) {
    report("NNF_Execute", "no network or no input");
    return nullptr;
  }
  // input must hold neurons[0] values.
  for (int k = 0; k < net->neurons[0]; k++) net->value[0][k] = input[k];
  for (int i = 1; i < net->layers; i++)
    for (int j = 0; j < net->neurons[i]; j++) {
      // Each neuron takes its bias plus the weighted sum of the previous layer's outputs.
      float s = net->bias[i][j];
      for (int k = 0; k < net->neurons[i - 1]; k++)
        s += net->weight[i][j][k] * net->value[i - 1][k];
      net->value[i][j] = activate(net, s);
    }
  // Points into net->value, so the next Execute overwrites it.
  return net->value[net->layers - 1].data();
}

float NNF_Train(NNF_NeuralNet *net, const float *input, const float *target) {
  // Step and sign are refused because they have no usable derivative; -1 marks any failure.
  if (net == nullptr || net->layers < 1 || target == nullptr ||
      (net->activationFunction != NNF_LOGISTIC && net->activationFunction != NNF_HYPERBOLIC)) {
    report("NNF_Train", "needs a network with the logistic or the hyperbolic activation");
    return -1.0f;
  }
  // A null input is caught here.
  if (NNF_Execute(net, input) == nullptr) return -1.0f;
  // Both activations have a derivative that is a function of their own output.
  auto derivative = [net](float y) {
    // For example, a logistic output of 0.5 gives 0.5 * 0.5 = 0.25; a tanh output of 0.5 gives
    // 0.75.
    return net->activationFunction == NNF_HYPERBOLIC ? 1.0f - y * y : y * (1.0f - y);
  };
  const int iOut = net->layers - 1;
  float dError = 0.0f;
  for (int j = 0; j < net->neurons[iOut]; j++) {
    float y = net->value[iOut][j];
    // Half the squared error: target 1 and output 0.8 add 0.02, and with the logistic the delta is
    // 0.2 * 0.16 = 0.032.
    dError += 0.5f * (target[j] - y) * (target[j] - y);
    net->delta[iOut][j] = (target[j] - y) * derivative(y);
  }
  // Every delta is taken from the weights as they were in the forward pass, before any update.
  for (int i = iOut - 1; i >= 1; i--)
    for (int j = 0; j < net->neurons[i]; j++) {
      // Only the hidden layers, down to 1; layer 0 has no weights to correct.
      float s = 0.0f;
      for (int m = 0; m < net->neurons[i + 1]; m++)
        s += net->delta[i + 1][m] * net->weight[i + 1][m][j];
      net->delta[i][j] = s * derivative(net->value[i][j]);
    }
  for (int i = 1; i < net->layers; i++)
    for (int j = 0; j < net->neurons[i]; j++) {
      // The bias learns like a weight on a constant input of 1; epsilon scales each step.
      float dStep = net->epsilon * net->delta[i][j];
      net->bias[i][j] += dStep;
      for (int k = 0; k < net->neurons[i - 1]; k++)
        net->weight[i][j][k] += dStep * net->value[i - 1][k];
    }
  // The error is the one measured before this update.
  return dError;
}

bool NNF_Save(const NNF_NeuralNet *net, FILE *saveFile) {
  if (net == nullptr || saveFile == nullptr || net->layers < 1) {
    report("NNF_Save", "no network or no file to write");
    return false;
  }
  int iAct = net->activationFunction;
  if (iAct < NNF_LOGISTIC || iAct > NNF_SIGN) iAct = NNF_LOGISTIC;  // run as logistic too
  // The two title lines and CONSTANTS give 5 + 4 + 1 = 10 tokens, which is what loadNamed skips.
  bool bOk = std::fprintf(saveFile, "%s\n\n", "NNF   -   Neural Net Framework") >= 0;
  bOk = bOk && std::fprintf(saveFile, "%s\n\n", "__neural net save file__") >= 0;
  bOk = bOk && std::fprintf(saveFile, "CONSTANTS\n") >= 0;
  bOk = bOk && std::fprintf(saveFile, "layers: %d\n", net->layers) >= 0;
  bOk = bOk && std::fprintf(saveFile, "neurons per layer: ") >= 0;
  for (int i = 0; bOk && i < net->layers; i++)
    bOk = std::fprintf(saveFile, "%d ", net->neurons[i]) >= 0;
  bOk = bOk && std::fprintf(saveFile, "\n") >= 0;
  // %f rounds to six decimals, e.g. 0.1234567 is written as 0.123457.
  bOk = bOk && std::fprintf(saveFile, "epsilon: %f\n", net->epsilon) >= 0;
  bOk = bOk && std::fprintf(saveFile, "activation function: %s\n", ACTIVATION_NAMES[iAct]) >= 0;
  // The STEP line appears only with the step activation; loadNamed expects it only then.
  if (iAct == NNF_STEP) bOk = bOk && std::fprintf(saveFile, "STEP: %f\n", net->step) >= 0;
  bOk = bOk && std::fprintf(saveFile, "WEIGHTS\n") >= 0;
  for (int i = 1; bOk && i < net->layers; i++)
    for (int j = 0; bOk && j < net->neurons[i]; j++) {
      // Each neuron gets a line with its bias, then a line of its weights in k order, matching
      // loadNamed's read order.
      bOk = std::fprintf(saveFile, "%f\n", net->bias[i][j]) >= 0;
      for (int k = 0; bOk && k < net->neurons[i - 1]; k++)
        bOk = std::fprintf(saveFile, "%f ", net->weight[i][j][k]) >= 0;
      bOk = bOk && std::fprintf(saveFile, "\n") >= 0;
    }
  // Write errors held in the buffer show up only when it is flushed, hence the final check.
  bOk = bOk && std::fflush(saveFile) == 0 && !std::ferror(saveFile);
  if (!bOk) report("NNF_Save", "writing the save file failed");
  return bOk;
}

namespace {

// Reads a save file; strName, when given, names the file in the messages.
bool loadNamed(NNF_NeuralNet *net, FILE *loadFile, const std::string &strName) {
  // Loading needs an initialised network, because the file's shape is checked against it.
  if (net == nullptr || net->layers < 1) {
    report("NNF_Load", "the network must be initialised before it is loaded");
    return false;
  }
  if (loadFile == nullptr) {
    report("NNF_Load", "no file to read");
    return false;
  }
  // Read into a copy and keep it only when the whole file was read.
  NNF_NeuralNet read = *net;
  TokenReader in(loadFile);
  // Built at report time, so the line number is where reading stopped.
  auto where = [&] {
    return (strName.empty() ? std::string() : "\"" + strName + "\" ") + "line " +
           std::to_string(in.line()) + ": ";
  };
  int iLayers = 0;
  // Skips the 10 title tokens that NNF_Save writes before "layers:".
  bool bOk =
      in.skip(10, "the file title") && in.expect("layers:") && in.readInt(&iLayers, "layer count");
  // On a mismatch the function returns before anything in net has changed.
  if (bOk && iLayers != net->layers) {
    report("NNF_Load", where() + "the file has " + std::to_string(iLayers) + " layers, the network " +
                           std::to_string(net->layers) + "; file refused");
    return false;
  }
  bOk = bOk && in.expect("neurons") && in.expect("per") && in.expect("layer:");
  std::vector<int> neurons(iLayers, 0);
  for (int i = 0; bOk && i < iLayers; i++) bOk = in.readInt(&neurons[i], "neuron count");
  // The whole shape must match, layer by layer.
  if (bOk && neurons != net->neurons) {
    report("NNF_Load", where() + "the file's shape " + shapeText(neurons) + " differs from the network's " +
                           shapeText(net->neurons) + "; file refused");
    return false;
  }
  bOk = bOk && in.expect("epsilon:") && in.readFloat(&read.epsilon, "learning rate");
  bOk = bOk && in.expect("activation") && in.expect("function:") && in.next("activation name");
  if (bOk) {
    const std::string strName = in.token();
    // Any unknown name is read as logistic, the same fallback NNF_Save uses.
    if (strName == "step") {
      read.activationFunction = NNF_STEP;
      bOk = in.expect("STEP:") && in.readFloat(&read.step, "step threshold");
    } else if (strName == "sign") {
      read.activationFunction = NNF_SIGN;
    } else if (strName == "sigma_hyperbolic") {
      read.activationFunction = NNF_HYPERBOLIC;
    } else {
      read.activationFunction = NNF_LOGISTIC;
    }
  }
  bOk = bOk && in.expect("WEIGHTS");
  // The shape has been checked, so the copy's vectors already have the right sizes to be read into
  // directly.
  for (int i = 1; bOk && i < read.layers; i++)
    for (int j = 0; bOk && j < read.neurons[i]; j++) {
      bOk = in.readFloat(&read.bias[i][j], "bias");
      for (int k = 0; bOk && k < read.neurons[i - 1]; k++)
        bOk = in.readFloat(&read.weight[i][j][k], "weight");
    }
  // On any failure the copy is dropped and net is left exactly as it was.
  if (!bOk) {
    report("NNF_Load", where() + in.error() + "; file refused");
    return false;
  }
  *net = std::move(read);
  return true;
}

}  // namespace

bool NNF_Load(NNF_NeuralNet *net, FILE *loadFile) {
  // An empty name leaves the file name out of the messages.
  return loadNamed(net, loadFile, "");
}

bool NNF_SaveFile(const NNF_NeuralNet *net, const char *strFileName) {
  // Mode "w" empties an existing file before the save begins.
  FILE *file = strFileName != nullptr ? std::fopen(strFileName, "w") : nullptr;
  if (file == nullptr) {
    report("NNF_SaveFile",
           "cannot open \"" + std::string(strFileName ? strFileName : "") + "\" for writing");
    return false;
  }
  bool bOk = NNF_Save(net, file);
  // The file is closed in every case; a close failure counts only when the save itself succeeded.
  if (std::fclose(file) != 0 && bOk) {
    report("NNF_SaveFile", "closing \"" + std::string(strFileName) + "\" failed");
    bOk = false;
  }
  return bOk;
}

bool NNF_LoadFile(NNF_NeuralNet *net, const char *strFileName) {
  FILE *file = strFileName != nullptr ? std::fopen(strFileName, "r") : nullptr;
  if (file == nullptr) {
    report("NNF_LoadFile",
           "cannot open \"" + std::string(strFileName ? strFileName : "") + "\" for reading");
    return false;
  }
  // The file name is passed on so the load messages can show it.
  bool bOk = loadNamed(net, file, strFileName);
  std::fclose(file);
  return bOk;
}

void NNF_Delete(NNF_NeuralNet *net) {
  if (net == nullptr) return;
  // With layers 0, Execute, Save and Load all refuse the network until it is initialised again.
  net->layers = 0;
  // swap with empties so that the memory itself is released, not only the sizes
  std::vector<int>().swap(net->neurons);
  std::vector<std::vector<std::vector<float>>>().swap(net->weight);
  std::vector<std::vector<float>>().swap(net->bias);
  std::vector<std::vector<float>>().swap(net->value);
  std::vector<std::vector<float>>().swap(net->delta);
}
