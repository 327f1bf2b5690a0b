#include "funddata/computed_estimates.h"

#include "funddata/estimate_quotes.h"
#include "funddata/fund_models.h"

std::map<Text, ComputedOutcome> compute_estimates(const std::vector<FundToEstimate>& funds,
                                                  FundData& data) {
  std::vector<ModelChoice> models;
  std::vector<Text> secids;
  for (const FundToEstimate& fund : funds) {
    models.push_back(estimate_model_of(data, fund.code));
    if (!models.back().model) continue;
    for (const ModelPart& part : models.back().model->parts) secids.push_back(part.secid);
  }
  QuoteFetch quotes;
  if (!secids.empty()) quotes = fetch_estimate_quotes(data.endpoints, data.clock, secids);
  long long now = data.clock.now();
  std::map<Text, ComputedOutcome> outcomes;
  for (std::size_t i = 0; i < funds.size(); ++i) {
    ComputedOutcome outcome{.failed = models[i].failed};
    if (const std::optional<EstimateModel>& model = models[i].model) {
      for (const ModelPart& part : model->parts) {
        if (quotes.failed.count(part.secid) != 0) outcome.failed = true;
      }
      if (!outcome.failed) {
        outcome.estimate = estimate_from_model({.model = *model,
                                                .quotes = quotes.quotes,
                                                .nav = funds[i].nav,
                                                .nav_date = funds[i].nav_date,
                                                .reply_time = now});
      }
    }
    outcomes.emplace(funds[i].code, std::move(outcome));
  }
  return outcomes;
}
