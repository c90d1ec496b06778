/*
 * Tests for the NNF network functions: shape and initialisation, the save-file text, loading, the
 * forward pass, training and the weights shipped with the agent. Each test builds a network with
 * makeNet, which initialises, randomises with a fixed seed and then sets the activation. Save
 * files travel through temporary files via saveToString and loadFromString, and the results are
 * compared through the flat list from parameters. Every refused load is expected to leave the
 * network's parameters and activation as they were, with one line on the error stream. The shipped
 * marking network is checked against MarkingRule on typical cases and over a whole grid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../tools/train_marking/MarkingRule.h"
#include "NeuralNet.h"

namespace {

// The error messages are expected to quote exactly this directory joined with the fixture's name.
const std::string FIXTURES = std::string(TARVILO_FIXTURES_DIR) + "/nnf/";

// EXPECT_TRUE records a failed NNF_Init without stopping the test. The activation is set after
// NNF_Randomize, so it replaces whatever the initialisation chose. The same seed gives the same
// parameters, as RandomizeRepeatsForOneSeed checks.
NNF_NeuralNet makeNet(std::vector<int> neurons, int iActivation, std::uint32_t seed) {
  NNF_NeuralNet net;
  EXPECT_TRUE(NNF_Init(&net, static_cast<int>(neurons.size()), neurons.data(), 5.0f));
  NNF_Randomize(&net, 5.0f, seed);
  net.activationFunction = iActivation;
  return net;
}

// The file position after NNF_Save equals the number of bytes written, so it gives the string's
// length before the rewind.
std::string saveToString(const NNF_NeuralNet &net) {
  FILE *file = std::tmpfile();
  EXPECT_TRUE(NNF_Save(&net, file));
  std::string str(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  EXPECT_EQ(std::fread(&str[0], 1, str.size(), file), str.size());
  std::fclose(file);
  return str;
}

// The rewind makes NNF_Load read from the first byte. An empty string yields an empty file, which
// the "empty" case expects to be refused.
bool loadFromString(NNF_NeuralNet *net, const std::string &str) {
  FILE *file = std::tmpfile();
  std::fwrite(str.data(), 1, str.size(), file);
  std::rewind(file);
  bool bOk = NNF_Load(net, file);
  std::fclose(file);
  return bOk;
}

// Every weight and bias, layer by layer, for comparing two networks of one shape.
std::vector<float> parameters(const NNF_NeuralNet &net) {
  // Layer 0 is skipped because it has no incoming weights. Each neuron contributes its bias and
  // then its weights, the same order the gradient loop uses, where k = -1 stands for the bias.
  std::vector<float> params;
  for (int i = 1; i < net.layers; i++)
    for (int j = 0; j < net.neurons[i]; j++) {
      params.push_back(net.bias[i][j]);
      params.insert(params.end(), net.weight[i][j].begin(), net.weight[i][j].end());
    }
  return params;
}

// A complete two-layer 1-1 file with bias 0.5 and weight 2.0. The caller supplies the activation
// line with its newline, plus the STEP line when one is wanted.
std::string withActivation(const std::string &strActivationLines) {
  return "NNF   -   Neural Net Framework\n\n__neural net save file__\n\nCONSTANTS\nlayers: 2\n"
         "neurons per layer: 1 1 \nepsilon: 0.100000\nactivation function: " +
         strActivationLines + "WEIGHTS\n0.500000\n2.000000 \n";
}

}  // namespace

TEST(NeuralNetTest, SaveFileTextIsExact) {
  // The STEP line appears because the activation is step. Each neuron's bias has its own line,
  // followed by its weights, each with a trailing space, all printed with six decimals.
  NNF_NeuralNet net = makeNet({2, 2, 1}, NNF_STEP, 1);
  net.epsilon = 0.05f;
  net.step = 0.25f;
  net.bias[1] = {0.5f, -1.0f};
  net.weight[1] = {{1.0f, -2.0f}, {0.125f, 3.0f}};
  net.bias[2] = {0.0f};
  net.weight[2] = {{-0.75f, 4.5f}};
  EXPECT_EQ(saveToString(net),
            "NNF   -   Neural Net Framework\n\n"
            "__neural net save file__\n\n"
            "CONSTANTS\n"
            "layers: 3\n"
            "neurons per layer: 2 2 1 \n"
            "epsilon: 0.050000\n"
            "activation function: step\n"
            "STEP: 0.250000\n"
            "WEIGHTS\n"
            "0.500000\n1.000000 -2.000000 \n"
            "-1.000000\n0.125000 3.000000 \n"
            "0.000000\n-0.750000 4.500000 \n");
}

TEST(NeuralNetTest, SaveAndLoadRoundTripToSixDecimals) {
  struct Case {
    std::vector<int> neurons;
    int iActivation;
  };
  // The single-layer {3} case has no weights, so both parameter lists are empty and only the
  // header fields are compared.
  const Case cases[] = {
      {{4, 2, 1}, NNF_HYPERBOLIC}, {{3, 5, 4, 2}, NNF_LOGISTIC}, {{2, 3}, NNF_STEP},
      {{5, 1}, NNF_SIGN},          {{3}, NNF_LOGISTIC},  // no weights at all
  };
  for (const Case &c : cases) {
    // Layer count times ten plus the activation, one number to tell the cases apart in a failure.
    SCOPED_TRACE(c.neurons.size() * 10 + c.iActivation);
    NNF_NeuralNet saved = makeNet(c.neurons, c.iActivation, 11);
    saved.epsilon = 0.123456f;
    saved.step = -0.75f;
    // A different seed and activation, so matching values can only come from the file.
    NNF_NeuralNet loaded = makeNet(c.neurons, NNF_LOGISTIC, 22);
    ASSERT_TRUE(loadFromString(&loaded, saveToString(saved)));
    EXPECT_EQ(loaded.activationFunction, c.iActivation);
    EXPECT_NEAR(loaded.epsilon, saved.epsilon, 5e-7);
    // The threshold is written only for the step activation, so only then can it be read back.
    if (c.iActivation == NNF_STEP) {
      EXPECT_NEAR(loaded.step, saved.step, 5e-7);
    }
    std::vector<float> want = parameters(saved), got = parameters(loaded);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t p = 0; p < want.size(); p++)
      EXPECT_NEAR(got[p], want[p], 5.01e-7) << "parameter " << p;
  }
}

TEST(NeuralNetTest, ActivationNamesOnLoad) {
  struct Case {
    const char *strLines;
    int iActivation;
    float fStep;
  };
  // Names are matched exactly. An unknown or differently cased name loads as logistic, and step
  // stays at the preset 9.0 unless a STEP line is read.
  const Case cases[] = {
      {"sigma_logistic\n", NNF_LOGISTIC, 9.0f},
      {"sigma_hyperbolic\n", NNF_HYPERBOLIC, 9.0f},
      {"sign\n", NNF_SIGN, 9.0f},
      {"step\nSTEP: 0.300000\n", NNF_STEP, 0.3f},
      {"relu\n", NNF_LOGISTIC, 9.0f},  // unknown names run as logistic
      {"tanh\n", NNF_LOGISTIC, 9.0f},
      {"SIGN\n", NNF_LOGISTIC, 9.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strLines);
    NNF_NeuralNet net = makeNet({1, 1}, NNF_HYPERBOLIC, 3);
    net.step = 9.0f;
    ASSERT_TRUE(loadFromString(&net, withActivation(c.strLines)));
    EXPECT_EQ(net.activationFunction, c.iActivation);
    EXPECT_FLOAT_EQ(net.step, c.fStep);
    EXPECT_FLOAT_EQ(net.bias[1][0], 0.5f);
    EXPECT_FLOAT_EQ(net.weight[1][0][0], 2.0f);
  }
}

TEST(NeuralNetTest, ForwardPassThroughEachActivation) {
  // One input neuron feeding one output through weight 1 and bias 0: the output is f(input).
  struct Case {
    int iActivation;
    float fStep, fInput, fOutput;
  };
  const Case cases[] = {
      {NNF_SIGN, 0.0f, 0.0f, 1.0f},  // a sum of exactly 0 counts as positive
      {NNF_SIGN, 0.0f, -1e-6f, -1.0f},
      {NNF_SIGN, 0.0f, 3.0f, 1.0f},
      {NNF_STEP, 0.5f, 0.5f, 1.0f},  // a sum equal to the threshold fires
      {NNF_STEP, 0.5f, 0.4999f, 0.0f},
      {NNF_STEP, -2.0f, -1.0f, 1.0f},
      {NNF_LOGISTIC, 0.0f, 0.0f, 0.5f},
      {NNF_LOGISTIC, 0.0f, 2.0f, static_cast<float>(1.0 / (1.0 + std::exp(-2.0)))},
      {NNF_HYPERBOLIC, 0.0f, -1.0f, static_cast<float>(std::tanh(-1.0))},
  };
  for (const Case &c : cases) {
    // Activation times one hundred plus the input, to label the case.
    SCOPED_TRACE(c.iActivation * 100 + c.fInput);
    NNF_NeuralNet net = makeNet({1, 1}, c.iActivation, 4);
    net.step = c.fStep;
    net.weight[1][0][0] = 1.0f;
    net.bias[1][0] = 0.0f;
    // NNF_Execute returns a pointer to the output layer's values.
    EXPECT_FLOAT_EQ(NNF_Execute(&net, &c.fInput)[0], c.fOutput);
  }
}

TEST(NeuralNetTest, ForwardPassSumsWeightsAndBiasPerLayer) {
  NNF_NeuralNet net = makeNet({2, 2, 1}, NNF_LOGISTIC, 5);
  net.bias[1] = {0.5f, -1.0f};
  net.weight[1] = {{1.0f, -2.0f}, {0.25f, 3.0f}};  // weight[1][j][k]: input k to hidden j
  net.bias[2] = {0.1f};
  net.weight[2] = {{-0.75f, 1.5f}};
  const float input[2] = {2.0f, 0.5f};
  auto f = [](double s) { return 1.0 / (1.0 + std::exp(-s)); };
  // Traced by hand: h0 = f(2 - 1 + 0.5) = f(1.5) and h1 = f(0.5 + 1.5 - 1) = f(1.0), then the
  // output is f(-0.75 h0 + 1.5 h1 + 0.1).
  double h0 = f(1.0 * 2.0 - 2.0 * 0.5 + 0.5), h1 = f(0.25 * 2.0 + 3.0 * 0.5 - 1.0);
  EXPECT_NEAR(NNF_Execute(&net, input)[0], f(-0.75 * h0 + 1.5 * h1 + 0.1), 1e-6);
  // After a pass, value holds every layer's outputs, not just the last one.
  EXPECT_NEAR(net.value[1][0], h0, 1e-6);
  EXPECT_NEAR(net.value[1][1], h1, 1e-6);
}

TEST(NeuralNetTest, OneLayerNetworkReturnsItsInputs) {
  NNF_NeuralNet net;
  const int neurons[1] = {3};
  ASSERT_TRUE(NNF_Init(&net, 1, neurons, 5.0f));
  const float input[3] = {-1.5f, 0.0f, 42.0f};
  const float *output = NNF_Execute(&net, input);
  ASSERT_NE(output, nullptr);
  // With no weights the output is the input itself.
  for (int k = 0; k < 3; k++) EXPECT_EQ(output[k], input[k]);
}

TEST(NeuralNetTest, ShapesWithoutNeuronsAreRefused) {
  const int zeroHidden[3] = {4, 0, 1};
  NNF_NeuralNet net;
  testing::internal::CaptureStderr();
  // A layer with zero neurons and a count of zero layers are both refused.
  EXPECT_FALSE(NNF_Init(&net, 3, zeroHidden, 5.0f));
  EXPECT_FALSE(NNF_Init(&net, 0, zeroHidden, 5.0f));
  const float input[4] = {};
  // A network whose initialisation failed gives no output.
  EXPECT_EQ(NNF_Execute(&net, input), nullptr);
  std::string strErr = testing::internal::GetCapturedStderr();
  // rfind with position 0 is a starts-with test: the first error line begins with the function's
  // tag.
  EXPECT_EQ(strErr.rfind("(NeuralNet::NNF_Init) ", 0), 0u) << strErr;
  EXPECT_EQ(net.layers, 0);
}

TEST(NeuralNetTest, ResetKeepsTheShape) {
  NNF_NeuralNet net = makeNet({4, 2, 1}, NNF_HYPERBOLIC, 6);
  // With 0.5 every bias and weight is redrawn in [-0.5, 0.5) while the shape stays.
  ASSERT_TRUE(NNF_Reset(&net, 0.5f));
  EXPECT_EQ(net.neurons, (std::vector<int>{4, 2, 1}));
  for (float p : parameters(net)) {
    EXPECT_GE(p, -0.5f);
    EXPECT_LT(p, 0.5f);
  }
}

TEST(NeuralNetTest, RandomizeRepeatsForOneSeed) {
  NNF_NeuralNet a = makeNet({4, 2, 1}, NNF_HYPERBOLIC, 7),
                b = makeNet({4, 2, 1}, NNF_HYPERBOLIC, 7);
  NNF_NeuralNet c = makeNet({4, 2, 1}, NNF_HYPERBOLIC, 8);
  EXPECT_EQ(parameters(a), parameters(b));
  EXPECT_NE(parameters(a), parameters(c));
}

TEST(NeuralNetTest, BadFilesAreRefusedWhole) {
  NNF_NeuralNet good = makeNet({4, 2, 1}, NNF_HYPERBOLIC, 9);
  const std::string strGood = saveToString(good);
  // Everything up to "epsilon:": title, layer count and neuron counts, for building files that go
  // wrong later.
  const std::string strHeader = strGood.substr(0, strGood.find("epsilon:"));
  struct Case {
    const char *strName;
    std::string strText;
    const char *strMessage;  // part of the line on the error stream
  };
  // The insertion point for the "word for a weight" case is the start of the last line, so the
  // first weight token there becomes "x". In the "nan weight" case the first token after WEIGHTS
  // is read as a bias, hence that word in the message.
  const std::vector<Case> cases = {
      {"empty", "", "file ends before the file title"},
      {"other shape", std::string(strGood).replace(strGood.find("4 2 1"), 5, "4 3 1"),
       "shape 4 3 1 differs from the network's 4 2 1"},
      {"more layers", std::string(strGood).replace(strGood.find("layers: 3"), 9, "layers: 40"),
       "the file has 40 layers, the network 3"},
      {"negative count", std::string(strGood).replace(strGood.find("4 2 1"), 5, "4 -2 1"),
       "\"-2\" is not a valid neuron count"},
      {"word for a weight",
       std::string(strGood).replace(strGood.rfind('\n', strGood.size() - 2) + 1, 1, "x"),
       "is not a valid weight"},
      {"nan weight", strHeader + "epsilon: 0.1\nactivation function: sign\nWEIGHTS\nnan\n",
       "\"nan\" is not a valid bias"},
      {"missing label", std::string(strGood).replace(strGood.find("WEIGHTS"), 7, "WEIGHT"),
       "expected \"WEIGHTS\" but read \"WEIGHT\""},
      {"step without threshold", strHeader + "epsilon: 0.1\nactivation function: step\nWEIGHTS\n",
       "expected \"STEP:\""},
      {"overlong text", strHeader + "epsilon: " + std::string(100000, '7') + "\n",
       "overlong text where learning rate belongs"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strName);
    NNF_NeuralNet net = makeNet({4, 2, 1}, NNF_SIGN, 10);
    const std::vector<float> before = parameters(net);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadFromString(&net, c.strText));
    std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(strErr.rfind("(NeuralNet::NNF_Load) ", 0), 0u) << strErr;
    EXPECT_NE(strErr.find(c.strMessage), std::string::npos) << strErr;
    // Exactly one newline: one error line per refused load.
    EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << strErr;
    EXPECT_EQ(parameters(net), before);
    // A refused load must not even partly apply the file's activation.
    EXPECT_EQ(net.activationFunction, NNF_SIGN);
  }
}

TEST(NeuralNetTest, EveryCutOfAFileIsRefused) {
  NNF_NeuralNet good = makeNet({4, 2, 1}, NNF_HYPERBOLIC, 12);
  const std::string strGood = saveToString(good);
  // A cut inside the last weight still leaves a number there; any earlier cut loses a token.
  const std::size_t iLastToken = strGood.find_last_not_of(" \n", strGood.find_last_of('.'));
  const std::size_t iLastStart = strGood.find_last_of(" \n", iLastToken) + 1;
  ASSERT_GT(iLastStart, strGood.find("WEIGHTS"));
  // Every cut before the last weight's first character loses at least one token. A cut inside that
  // weight still leaves a number, so those cuts are not tried.
  for (std::size_t iCut = 0; iCut < iLastStart; iCut++) {
    NNF_NeuralNet net = makeNet({4, 2, 1}, NNF_SIGN, 13);
    const std::vector<float> before = parameters(net);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadFromString(&net, strGood.substr(0, iCut))) << "cut at " << iCut;
    // The captured text is discarded; here only the refusal and the unchanged parameters count.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(parameters(net), before) << "cut at " << iCut;
  }
}

TEST(NeuralNetTest, FixtureFilesAreRefused) {
  struct Case {
    const char *strFile;
    const char *strMessage;
  };
  const Case cases[] = {
      {"shape_4_3_1.nnf", "line 7: the file's shape 4 3 1 differs from the network's 4 2 1"},
      {"truncated.nnf", "line 14: file ends before weight"},
      {"garbage.nnf", "line 8: malformed file: \"????\" is not a valid learning rate"},
      {"no_such_file.nnf", "(NeuralNet::NNF_LoadFile) cannot open"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strFile);
    NNF_NeuralNet net = makeNet({4, 2, 1}, NNF_HYPERBOLIC, 14);
    const std::vector<float> before = parameters(net);
    testing::internal::CaptureStderr();
    // Fixtures are read through the file-name entry point, so the messages can add the file name
    // and the line number.
    EXPECT_FALSE(NNF_LoadFile(&net, (FIXTURES + c.strFile).c_str()));
    std::string strErr = testing::internal::GetCapturedStderr();
    // The message names the file, and the line where the reading stopped.
    EXPECT_NE(strErr.find("\"" + FIXTURES + c.strFile + "\""), std::string::npos) << strErr;
    EXPECT_NE(strErr.find(c.strMessage), std::string::npos) << strErr;
    EXPECT_EQ(parameters(net), before);
  }
}

TEST(NeuralNetTest, LoadNeedsAnInitialisedNetworkAndAFile) {
  NNF_NeuralNet empty;
  NNF_NeuralNet net = makeNet({4, 2, 1}, NNF_HYPERBOLIC, 15);
  testing::internal::CaptureStderr();
  // The net named empty never went through NNF_Init, so the shipped file must be refused for it.
  EXPECT_FALSE(
      NNF_LoadFile(&empty, (std::string(TARVILO_SOURCE_DIR) + "/data/redemarcacao.nnf").c_str()));
  // A null file is refused with its own message.
  EXPECT_FALSE(NNF_Load(&net, nullptr));
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(strErr.find("must be initialised"), std::string::npos) << strErr;
  EXPECT_NE(strErr.find("no file to read"), std::string::npos) << strErr;
  EXPECT_EQ(empty.layers, 0);
}

// Training moves each parameter by epsilon times the negative gradient of half the squared error;
// the gradient is checked against central differences of the forward pass.
TEST(NeuralNetTest, TrainingStepFollowsTheErrorGradient) {
  for (int iActivation : {NNF_LOGISTIC, NNF_HYPERBOLIC}) {
    SCOPED_TRACE(iActivation);
    NNF_NeuralNet net = makeNet({3, 3, 2}, iActivation, 16);
    // Randomised again with 1.0f in place of makeNet's 5.0f, under the same seed.
    NNF_Randomize(&net, 1.0f, 16);
    const float input[3] = {0.5f, -1.0f, 0.25f};
    const float target[2] = {0.9f, 0.1f};
    auto halfSquaredError = [&](NNF_NeuralNet *n) {
      const float *y = NNF_Execute(n, input);
      return 0.5 *
             ((target[0] - y[0]) * (target[0] - y[0]) + (target[1] - y[1]) * (target[1] - y[1]));
    };
    std::vector<double> gradient;
    for (int i = 1; i < net.layers; i++)
      for (int j = 0; j < net.neurons[i]; j++)
        for (int k = -1; k < net.neurons[i - 1]; k++) {
          // k = -1 selects the bias, so the gradient order matches parameters().
          float &p = k < 0 ? net.bias[i][j] : net.weight[i][j][k];
          // A central difference with step h has an error of order h squared. The parameter is
          // restored afterwards, so each derivative is taken about the same point.
          const float fKept = p, h = 1e-2f;
          p = fKept + h;
          double dUp = halfSquaredError(&net);
          p = fKept - h;
          double dDown = halfSquaredError(&net);
          p = fKept;
          gradient.push_back((dUp - dDown) / (2.0 * h));
        }
    const double dError = halfSquaredError(&net);
    const std::vector<float> before = parameters(net);
    net.epsilon = 0.5f;
    // NNF_Train returns the half squared error measured before it changes anything.
    EXPECT_NEAR(NNF_Train(&net, input, target), dError, 1e-6);
    const std::vector<float> after = parameters(net);
    ASSERT_EQ(after.size(), gradient.size());
    for (std::size_t p = 0; p < gradient.size(); p++)
      EXPECT_NEAR(after[p] - before[p], -0.5 * gradient[p], 2e-4) << "parameter " << p;
    EXPECT_LT(halfSquaredError(&net), dError);
  }
}

TEST(NeuralNetTest, TrainingRefusesActivationsWithoutDerivative) {
  for (int iActivation : {NNF_STEP, NNF_SIGN}) {
    NNF_NeuralNet net = makeNet({1, 1}, iActivation, 17);
    const std::vector<float> before = parameters(net);
    const float input = 1.0f, target = 0.0f;
    testing::internal::CaptureStderr();
    // -1 signals the refusal, and the parameters stay unchanged.
    EXPECT_EQ(NNF_Train(&net, &input, &target), -1.0f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("(NeuralNet::NNF_Train) "),
              std::string::npos);
    EXPECT_EQ(parameters(net), before);
  }
}

// The weights that come with the agent, loaded the way the field player loads them.
class ShippedMarkingNetTest : public testing::Test {
 protected:
  void SetUp() override {
    // The shape must match the file, because a load refuses any other shape. An ASSERT in SetUp
    // stops the test before the body runs.
    const int neurons[3] = {4, 2, 1};
    ASSERT_TRUE(NNF_Init(&net, 3, neurons, 5.0f));
    ASSERT_TRUE(
        NNF_LoadFile(&net, (std::string(TARVILO_SOURCE_DIR) + "/data/redemarcacao.nnf").c_str()));
  }
  void TearDown() override { NNF_Delete(&net); }

  // A negative output counts as tight marking.
  bool marksTight(const float *entradas) { return NNF_Execute(&net, entradas)[0] < 0.0f; }

  NNF_NeuralNet net;
};

TEST_F(ShippedMarkingNetTest, TypicalSituations) {
  struct Case {
    float entradas[4];  // ball distance, opponents and team-mates in the lane, own goal distance
    bool bTight;
    const char *strWhat;
  };
  const Case cases[] = {
      {{8, 0, 0, 50}, true, "ball near in midfield, lane clear"},
      {{5, 0, 0, 30}, true, "ball very near, just outside the danger zone"},
      {{12, 1, 1, 60}, true, "lane contested evenly, ball near"},
      {{25, 0, 2, 60}, true, "ball further, team-mates pressing in the lane"},
      {{15, 0, 1, 80}, true, "pressing high up the pitch"},
      {{40, 0, 0, 50}, false, "ball far"},
      {{100, 0, 3, 70}, false, "ball on the other side of the pitch"},
      {{8, 0, 0, 10}, false, "ball near but in front of our goal"},
      {{3, 0, 2, 18}, false, "pressing team-mates, still in front of our goal"},
      {{12, 3, 0, 50}, false, "opponents crowd the lane"},
      {{16, 1, 0, 60}, false, "an opponent in the lane, ball not so near"},
      {{60, 1, 1, 95}, false, "ball far, in the opponents' half"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strWhat);
    EXPECT_EQ(MarkingRule::markTightOnBallSide(c.entradas[0], c.entradas[1], c.entradas[2],
                                               c.entradas[3]),
              c.bTight);
    // Both the rule and the network must give the expected answer.
    EXPECT_EQ(marksTight(c.entradas), c.bTight);
  }
}

TEST_F(ShippedMarkingNetTest, AgreesWithTheRuleOverTheGrid) {
  int nAgree = 0, nAll = 0;
  float dWorstMargin = 0.0f;  // furthest any disagreement lies from the rule's thresholds
  MarkingRule::forEachGridSituation([&](const float *entradas) {
    nAll++;
    bool bRule =
        MarkingRule::markTightOnBallSide(entradas[0], entradas[1], entradas[2], entradas[3]);
    if (marksTight(entradas) == bRule) {
      nAgree++;
      return;
    }
    // The ball distance, lengthened by LANE_PLAYER_METRES for each opponent in the lane beyond the
    // team-mates there.
    float dPass = entradas[0] + MarkingRule::LANE_PLAYER_METRES * (entradas[1] - entradas[2]);
    // The margin of a disagreement is its distance to the nearer of the rule's two thresholds.
    float dMargin = std::min(std::fabs(dPass - MarkingRule::PASS_CUT_DISTANCE),
                             std::fabs(entradas[3] - MarkingRule::SAFE_GOAL_DISTANCE));
    dWorstMargin = std::max(dWorstMargin, dMargin);
  });
  std::printf(
      "shipped marking network agrees with the rule on %d of %d grid situations (%.2f%%); "
      "disagreements lie within %.1f m of a threshold\n",
      nAgree, nAll, 100.0 * nAgree / nAll, dWorstMargin);
  // At least 99 percent must agree, and no disagreement may lie more than 5 m from a threshold.
  EXPECT_GE(static_cast<double>(nAgree) / nAll, 0.99);
  EXPECT_LE(dWorstMargin, 5.0f);
}
