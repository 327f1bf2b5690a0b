// The calibration of a computed estimate by what the fund's published
// values have shown: y ~ a + b x + c m, with x the model's raw estimate of a
// day, m the market index's change and y the published change, fitted by
// least squares shrunk toward a = 0, b = 1, c = 0 by a prior worth about 20
// days, so a short history changes little. It is judged walk-forward (each
// day predicted by a fit on the days before it only) against the raw
// estimate, and chosen only where it tests better. The fit is a 3 x 3
// linear solve, written here: no linked library offers one. Pure.
#pragma once

#include <optional>
#include <span>
#include <vector>

// One back-tested day, in percent.
struct Observation {
  double x = 0;  // the model's raw estimate
  double m = 0;  // the market index's change; 0 for a model that does not follow it
  double y = 0;  // the published change
};

struct Calibration {
  double a = 0;
  double b = 1;
  double c = 0;
  double apply(double x, double m) const { return a + b * x + c * m; }
  bool operator==(const Calibration&) const = default;
};

struct FitOptions {
  // How many days of data the prior toward a = 0, b = 1, c = 0 weighs as:
  // each coefficient's prior counts as that many days of the data's own
  // mean square of its factor. 0 fits the data alone.
  double prior_days = 20;
};

// The fit of `days`; the prior alone without days. A factor that does not
// vary (x or m zero every day) keeps its coefficient at the prior's value.
Calibration fit_calibration(std::span<const Observation> days, FitOptions options = {});

// The newest days the walk-forward judgement covers, and the fewest days a
// back-test needs to be judged at all.
inline constexpr std::size_t kJudgedDays = 20;
inline constexpr std::size_t kFewestBackTestDays = 10;

// The calibrated prediction of each of the newest min(kJudgedDays, n) days
// of `days` (oldest first), each from a fit on the days before it only.
std::vector<double> walk_forward_predictions(std::span<const Observation> days,
                                             FitOptions options = {});

// What a fund's back-test says of its estimate.
struct CalibrationChoice {
  std::size_t days = 0;         // days judged; 0: fewer than kFewestBackTestDays in the back-test
  double raw_error = 0;         // walk-forward mean |x - y|, percentage points
  double calibrated_error = 0;  // walk-forward mean |prediction - y|
  // The fit of every day, for the rows: set only when the calibrated
  // estimate tested better than the raw one.
  std::optional<Calibration> calibration = {};

  bool enough_history() const { return days > 0; }
  // The walk-forward error of what the rows use.
  double used_error() const { return calibration ? calibrated_error : raw_error; }
};

// Judges `days` (oldest first) and chooses.
CalibrationChoice choose_calibration(std::span<const Observation> days, FitOptions options = {});
