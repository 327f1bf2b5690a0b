#include "funddata/model_choice.h"

#include <map>

namespace {

template <typename Value>
using Answers = std::map<Text, Fetched<Value>>;

// The answer for `code` among `answers`; null when it was not asked.
template <typename Value>
const Fetched<Value>* answer_of(const Answers<Value>& answers, const Text& code) {
  auto found = answers.find(code);
  return found == answers.end() ? nullptr : &found->second;
}

// The model of one fund from its quarter data: `position` is null when it
// was not asked (the fund's stocks are enough), `target_page` when there is
// no target to ask about.
ModelOutcome choose_model(const Fetched<FundHoldings>& holdings,
                          const Fetched<AssetAllocation>& allocation,
                          const Fetched<FundPosition>* position,
                          const Fetched<FundHoldings>* target_page) {
  if (holdings.failed()) return ModelOutcome::failure();
  if (position == nullptr) {
    if (allocation.failed()) return ModelOutcome::failure();
    EstimateModel model = stock_model(holdings->stocks, allocation->stocks);
    model.report_date = holdings->report_date;
    return std::optional(model);
  }
  if (position->failed()) return ModelOutcome::failure();
  if ((*position)->target_code.empty()) return std::optional<EstimateModel>();
  if (allocation.failed() || target_page == nullptr || target_page->failed()) {
    return ModelOutcome::failure();
  }
  EstimateModel model = feeder_model((*position)->target_code, allocation->funds);
  // Where the target is priced: by the stocks of its own holdings page.
  model.priced_at_new_york_close = priced_at_new_york_close((*target_page)->stocks);
  model.report_date = allocation->report_date;
  return std::optional(model);
}

}  // namespace

std::vector<ModelOutcome> estimate_models_of(FundSession& session, const std::vector<Text>& codes) {
  const Endpoints& endpoints = session.endpoints;
  Answers<FundHoldings> holdings;
  Answers<AssetAllocation> allocations;
  FetchBatch pages;
  for (const Text& code : codes) {
    session.holdings.ask(pages, endpoints, session.clock.now(), code, holdings);
    session.allocations.ask(pages, endpoints, session.clock.now(), code, allocations);
  }
  pages.run();

  // A feeder is told by its page: too few quoted stocks.
  Answers<FundPosition> positions;
  FetchBatch feeders;
  for (const auto& [code, page] : holdings) {
    if (page && !meets_minimum_quoted_share(linked_share(page->stocks))) {
      session.positions.ask(feeders, endpoints, session.clock.now(), code, positions);
    }
  }
  feeders.run();

  Answers<FundHoldings> target_pages;
  FetchBatch targets;
  for (const auto& [code, position] : positions) {
    if (position && !position->target_code.empty()) {
      session.holdings.ask(targets, endpoints, session.clock.now(), position->target_code,
                           target_pages);
    }
  }
  targets.run();
  save_quarter_data(session);

  std::vector<ModelOutcome> models;
  models.reserve(codes.size());
  for (const Text& code : codes) {
    const Fetched<FundPosition>* position = answer_of(positions, code);
    const Fetched<FundHoldings>* target_page =
        position && *position ? answer_of(target_pages, (*position)->target_code) : nullptr;
    models.push_back(choose_model(holdings.at(code), allocations.at(code), position, target_page));
  }
  return models;
}

ModelOutcome estimate_model_of(FundSession& session, const Text& code) {
  return estimate_models_of(session, {code}).front();
}
