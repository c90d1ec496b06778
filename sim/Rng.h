#pragma once
#include <cstdint>
#include <random>

// The simulator's sources of chance: one for the run, and one per player for what its own
// commands draw (Player::rng). With noise off, every noise draw is zero but the
// draws that decide outcomes (catch and tackle success, identity loss) still happen, so a
// noise-free run stays a faithful run with the motion noise removed.
class Rng {
 public:
  explicit Rng(std::uint32_t seed = 1) : m_gen(seed) {}
  void seed(std::uint32_t s) { m_gen.seed(s); }
  void setNoise(bool on) { m_bNoise = on; }
  bool noise() const { return m_bNoise; }

  // Uniform in [a, b).
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_gen); }
  // Uniform in [a, b) when noise is on, else 0.
  double noiseUniform(double a, double b) { return m_bNoise ? uniform(a, b) : 0.0; }
  double noiseGauss(double sigma) {
    return m_bNoise && sigma > 0.0 ? std::normal_distribution<double>(0.0, sigma)(m_gen) : 0.0;
  }
  // True with probability p.
  bool chance(double p) { return p >= 1.0 ? true : (p <= 0.0 ? false : uniform(0.0, 1.0) < p); }
  std::uint32_t next() { return static_cast<std::uint32_t>(m_gen()); }

 private:
  std::mt19937 m_gen;
  bool m_bNoise = true;
};
