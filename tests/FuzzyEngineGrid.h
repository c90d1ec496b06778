#ifndef TARVILO_TESTS_FUZZYENGINEGRID_H
#define TARVILO_TESTS_FUZZYENGINEGRID_H

#include <functional>
#include <vector>

// Values of one engine input for a grid: n points across the universe, both ends included, plus
// one point on either side of it.
inline std::vector<double> gridAxis(double min, double max, int n) {
  const double w = max - min;
  std::vector<double> v{min - w / 4};
  for (int i = 0; i < n; i++) v.push_back(min + w * i / (n - 1));
  v.push_back(max + w / 4);
  return v;
}

// Calls f on every combination of the axes' values.
inline void forEachGridPoint(const std::vector<std::vector<double>> &axes,
                             const std::function<void(const std::vector<double> &)> &f) {
  std::vector<std::size_t> idx(axes.size(), 0);
  std::vector<double> point(axes.size());
  while (true) {
    for (std::size_t i = 0; i < axes.size(); i++) point[i] = axes[i][idx[i]];
    f(point);
    std::size_t k = 0;
    while (k < axes.size() && ++idx[k] == axes[k].size()) idx[k++] = 0;
    if (k == axes.size()) return;
  }
}

// A conclusion's continuous centre of area and the engine's sampled one differ by less than one
// sampling step of the output universe for the shapes the tests use.
inline double samplingStep(double min, double max) {
  return (max - min) / 255.0;
}

#endif
