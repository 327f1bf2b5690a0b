#include "funddata/model_choice.h"

Fetched<std::optional<EstimateModel>> estimate_model_of(FundSession& session, const Text& code) {
  using Choice = Fetched<std::optional<EstimateModel>>;
  Fetched<FundHoldings> holdings = holdings_of(session, code);
  if (holdings.failed()) return Choice::failure();
  if (meets_minimum_quoted_share(linked_share(holdings->stocks))) {
    Fetched<AssetAllocation> allocation = allocation_of(session, code);
    if (allocation.failed()) return Choice::failure();
    return std::optional(stock_model(holdings->stocks, allocation->stocks));
  }
  Fetched<FundPosition> position = position_of(session, code);
  if (position.failed()) return Choice::failure();
  if (position->target_code.empty()) return std::optional<EstimateModel>();
  Fetched<AssetAllocation> allocation = allocation_of(session, code);
  if (allocation.failed()) return Choice::failure();
  // Where the target is priced: by the stocks of its own holdings page.
  Fetched<FundHoldings> target = holdings_of(session, position->target_code);
  if (target.failed()) return Choice::failure();
  EstimateModel model = feeder_model(position->target_code, allocation->funds);
  model.priced_at_new_york_close = priced_at_new_york_close(target->stocks);
  return std::optional(model);
}
