#include "funddata/estimate_model.h"

#include <cmath>

namespace {

// Shares have two decimals; a sum that prints as 20.00 meets the minimum.
constexpr double kShareTolerance = 1e-9;

}  // namespace

bool meets_minimum_quoted_share(double weights) {
  return weights + kShareTolerance >= kMinimumQuotedShare;
}

std::optional<double> model_growth(const EstimateModel& model, const ChangeTable& changes) {
  double weights = 0, weighted_changes = 0;
  for (const ModelPart& part : model.parts) {
    auto change = changes.find(part.secid);
    if (change == changes.end() || !std::isfinite(change->second)) continue;
    if (!std::isfinite(part.weight) || part.weight <= 0) continue;
    weights += part.weight;
    weighted_changes += part.weight * change->second;
  }
  if (weights <= 0) return std::nullopt;
  if (!model.feeder && !meets_minimum_quoted_share(weights)) return std::nullopt;
  return weighted_changes / weights * model.scale;
}
