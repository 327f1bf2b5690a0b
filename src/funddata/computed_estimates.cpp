#include "funddata/computed_estimates.h"

#include <algorithm>

#include "funddata/model_choice.h"
#include "funddata/quote_service.h"

std::map<Text, ComputedOutcome> compute_estimates(const std::vector<FundToEstimate>& funds,
                                                  FundSession& session) {
  std::vector<Text> codes;
  for (const FundToEstimate& fund : funds) codes.push_back(fund.code);
  std::vector<ModelOutcome> models = estimate_models_of(session, codes);
  std::vector<ModelToTest> to_test;
  for (std::size_t i = 0; i < funds.size(); ++i) {
    if (models[i] && *models[i]) to_test.push_back({.code = funds[i].code, .model = **models[i]});
  }
  session.back_tests.update(to_test, session.endpoints, session.clock.now());
  std::vector<Text> secids;
  for (std::size_t i = 0; i < funds.size(); ++i) {
    if (!models[i] || !*models[i]) continue;
    session.back_tests.calibrate(funds[i].code, *models[i].value());
    for (const Text& secid : quoted_secids(*models[i].value())) secids.push_back(secid);
  }
  std::map<Text, Fetched<StockQuote>> quotes;
  if (!secids.empty()) quotes = fetch_estimate_quotes(session.endpoints, secids);
  const QuoteTable answered = answered_values(quotes);

  std::map<Text, ComputedOutcome> outcomes;
  for (std::size_t i = 0; i < funds.size(); ++i) {
    const ModelOutcome& model = models[i];
    auto quote_failed = [&](const ModelPart& part) {
      auto quote = quotes.find(part.secid);
      return quote != quotes.end() && quote->second.failed();
    };
    if (model.failed() ||
        (*model && std::any_of((*model)->parts.begin(), (*model)->parts.end(), quote_failed))) {
      outcomes.emplace(funds[i].code, ComputedOutcome::failure());
    } else if (!*model) {
      outcomes.emplace(funds[i].code, std::optional<ComputedEstimate>());
    } else {
      outcomes.emplace(funds[i].code, estimate_from_model({.model = **model,
                                                           .quotes = answered,
                                                           .nav = funds[i].nav,
                                                           .nav_date = funds[i].nav_date,
                                                           .clock = session.clock,
                                                           .seen = &session.seen_sessions}));
    }
  }
  return outcomes;
}
