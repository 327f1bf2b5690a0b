#include "funddata/model_choice.h"

Fetched<std::optional<EstimateModel>> estimate_model_of(FundSession& session, const Text& code) {
  using Choice = Fetched<std::optional<EstimateModel>>;
  Fetched<FundHoldings> holdings = holdings_of(session, code);
  if (holdings.failed()) return Choice::failure();
  if (meets_minimum_quoted_share(linked_share(holdings->stocks))) {
    // A failed allocation leaves the estimate unscaled; it is asked again
    // next time.
    Fetched<AssetAllocation> allocation = allocation_of(session, code);
    return std::optional(
        stock_model(holdings->stocks, allocation ? allocation->stocks : std::nullopt));
  }
  Fetched<FundPosition> position = position_of(session, code);
  if (position.failed()) return Choice::failure();
  if (position->target_code.empty()) return std::optional<EstimateModel>();
  Fetched<AssetAllocation> allocation = allocation_of(session, code);
  return std::optional(
      feeder_model(position->target_code, allocation ? allocation->funds : std::nullopt));
}
