#include "funddata/fund_models.h"

#include <cmath>

namespace {

double scale_of(std::optional<double> share) {
  return share && std::isfinite(*share) ? *share / 100 : 1.0;
}

// The share of net value of the stocks that have a quote link.
double linked_share(const std::vector<StockHolding>& stocks) {
  double share = 0;
  for (const StockHolding& stock : stocks) {
    if (!stock.secid.empty() && std::isfinite(stock.net_value_share) && stock.net_value_share > 0) {
      share += stock.net_value_share;
    }
  }
  return share;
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

ModelChoice estimate_model_of(FundData& data, const Text& code) {
  const FundHoldings* holdings = holdings_of(data, code);
  if (holdings == nullptr) return {.failed = true};
  if (meets_minimum_quoted_share(linked_share(holdings->stocks))) {
    // A failed allocation leaves the estimate unscaled; it is asked again
    // next time.
    const AssetAllocation* allocation = allocation_of(data, code);
    return {.model = stock_model(holdings->stocks, allocation ? allocation->stocks : std::nullopt)};
  }
  const FundPosition* position = position_of(data, code);
  if (position == nullptr) return {.failed = true};
  if (position->target_code.empty()) return {};
  const AssetAllocation* allocation = allocation_of(data, code);
  return {.model =
              feeder_model(position->target_code, allocation ? allocation->funds : std::nullopt)};
}
