#include "funddata/estimate_model.h"

#include <cmath>

#include "funddata/market_clock.h"
#include "text/number.h"

namespace {

// Shares have two decimals; a sum that prints as 20.00 meets the minimum.
constexpr double kShareTolerance = 1e-9;

double scale_of(std::optional<double> share) {
  return share && std::isfinite(*share) ? *share / 100 : 1.0;
}

}  // namespace

EstimateModel stock_model(const std::vector<StockHolding>& stocks,
                          std::optional<double> stock_share) {
  EstimateModel model{.scale = scale_of(stock_share)};
  for (const StockHolding& stock : stocks) {
    if (!stock.secid.empty()) model.parts.push_back({stock.secid, stock.net_value_share});
  }
  return model;
}

EstimateModel feeder_model(const Text& target_code, std::optional<double> fund_share) {
  return {
      .parts = {{target_secid(target_code), 100.0}}, .scale = scale_of(fund_share), .feeder = true};
}

bool meets_minimum_quoted_share(double weights) {
  return weights + kShareTolerance >= kMinimumQuotedShare;
}

double linked_share(const std::vector<StockHolding>& stocks) {
  double share = 0;
  for (const StockHolding& stock : stocks) {
    if (!stock.secid.empty() && std::isfinite(stock.net_value_share) && stock.net_value_share > 0) {
      share += stock.net_value_share;
    }
  }
  return share;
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

std::optional<ComputedEstimate> estimate_from_model(const ModelEstimateInput& input) {
  double nav = text_to_number(input.nav);
  if (!(nav > 0) || !std::isfinite(nav)) return std::nullopt;

  ChangeTable changes;
  std::optional<long long> newest;
  for (const ModelPart& part : input.model.parts) {
    auto quote = input.quotes.find(part.secid);
    if (quote == input.quotes.end() || !quote->second.change_percent) continue;
    if (!std::isfinite(*quote->second.change_percent)) continue;
    changes[part.secid] = *quote->second.change_percent;
    if (quote->second.updated_at && (!newest || *quote->second.updated_at > *newest)) {
      newest = quote->second.updated_at;
    }
  }
  std::optional<double> growth = model_growth(input.model, changes);
  if (!growth) return std::nullopt;

  Text time = china_time_text(newest ? *newest : input.reply_time);
  if (!input.nav_date.empty() && stamp_day(time) <= input.nav_date) return std::nullopt;
  return ComputedEstimate{.gsz = fixed_number_text(nav * (1 + *growth / 100), 4),
                          .gszzl = fixed_number_text(*growth, 2),
                          .gztime = time,
                          .growth = *growth};
}
