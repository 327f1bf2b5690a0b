#include "funddata/calibration.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Below this mean square (percent squared) a factor counts as not varying:
// its prior keeps the coefficient, and the system stays solvable.
constexpr double kLeastMeanSquare = 1e-4;

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;

// Solves `matrix` . v = `rhs` by elimination with partial pivoting; nothing
// when the matrix is singular.
std::optional<Vector3> solve(Matrix3 matrix, Vector3 rhs) {
  for (int column = 0; column < 3; ++column) {
    int pivot = column;
    for (int row = column + 1; row < 3; ++row) {
      if (std::abs(matrix[row][column]) > std::abs(matrix[pivot][column])) pivot = row;
    }
    if (!(std::abs(matrix[pivot][column]) > 1e-12)) return std::nullopt;
    std::swap(matrix[column], matrix[pivot]);
    std::swap(rhs[column], rhs[pivot]);
    for (int row = column + 1; row < 3; ++row) {
      double factor = matrix[row][column] / matrix[column][column];
      for (int k = column; k < 3; ++k) matrix[row][k] -= factor * matrix[column][k];
      rhs[row] -= factor * rhs[column];
    }
  }
  Vector3 solution{};
  for (int row = 2; row >= 0; --row) {
    double sum = rhs[row];
    for (int k = row + 1; k < 3; ++k) sum -= matrix[row][k] * solution[k];
    solution[row] = sum / matrix[row][row];
  }
  return solution;
}

}  // namespace

Calibration fit_calibration(std::span<const Observation> days, FitOptions options) {
  const Calibration prior;
  if (days.empty()) return prior;
  // Normal equations of (1, x, m) against y, plus the prior's weight on
  // each coefficient's distance from (0, 1, 0).
  Matrix3 normal{};
  Vector3 rhs{};
  double x_square = 0, m_square = 0;
  for (const Observation& day : days) {
    const Vector3 z = {1, day.x, day.m};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) normal[i][j] += z[i] * z[j];
      rhs[i] += z[i] * day.y;
    }
    x_square += day.x * day.x;
    m_square += day.m * day.m;
  }
  const double n = static_cast<double>(days.size());
  const Vector3 prior_values = {prior.a, prior.b, prior.c};
  const Vector3 scales = {1.0, x_square / n, m_square / n};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && scales[i] < kLeastMeanSquare) {
      // A factor that does not vary says nothing of its coefficient: pin it.
      normal[i] = {};
      normal[i][i] = 1;
      rhs[i] = prior_values[i];
      for (int j = 0; j < 3; ++j) {
        if (j == i) continue;
        rhs[j] -= normal[j][i] * prior_values[i];
        normal[j][i] = 0;
      }
      continue;
    }
    double weight = options.prior_days * scales[i];
    normal[i][i] += weight;
    rhs[i] += weight * prior_values[i];
  }
  std::optional<Vector3> solved = solve(normal, rhs);
  if (!solved || !std::isfinite((*solved)[0]) || !std::isfinite((*solved)[1]) ||
      !std::isfinite((*solved)[2])) {
    return prior;
  }
  return {.a = (*solved)[0], .b = (*solved)[1], .c = (*solved)[2]};
}

std::vector<double> walk_forward_predictions(std::span<const Observation> days,
                                             FitOptions options) {
  std::vector<double> predictions;
  std::size_t first = days.size() - std::min(days.size(), kJudgedDays);
  for (std::size_t t = first; t < days.size(); ++t) {
    Calibration before = fit_calibration(days.first(t), options);
    predictions.push_back(before.apply(days[t].x, days[t].m));
  }
  return predictions;
}

CalibrationChoice choose_calibration(std::span<const Observation> days, FitOptions options) {
  CalibrationChoice choice;
  if (days.size() < kFewestBackTestDays) return choice;
  std::vector<double> predictions = walk_forward_predictions(days, options);
  std::size_t first = days.size() - predictions.size();
  for (std::size_t k = 0; k < predictions.size(); ++k) {
    const Observation& day = days[first + k];
    choice.raw_error += std::abs(day.x - day.y);
    choice.calibrated_error += std::abs(predictions[k] - day.y);
  }
  choice.days = predictions.size();
  choice.raw_error /= static_cast<double>(choice.days);
  choice.calibrated_error /= static_cast<double>(choice.days);
  if (choice.calibrated_error < choice.raw_error)
    choice.calibration = fit_calibration(days, options);
  return choice;
}
