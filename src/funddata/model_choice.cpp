#include "funddata/model_choice.h"

#include <map>

namespace {

// The model of one fund from its quarter data; `position` is null when it
// was not asked (the fund's stocks are enough).
ModelOutcome choose_model(const Fetched<FundHoldings>& holdings,
                          const Fetched<AssetAllocation>& allocation,
                          const Fetched<FundPosition>* position) {
  if (holdings.failed()) return ModelOutcome::failure();
  // A failed allocation leaves the estimate unscaled; it is asked again
  // next time.
  if (position == nullptr) {
    return std::optional(
        stock_model(holdings->stocks, allocation ? allocation->stocks : std::nullopt));
  }
  if (position->failed()) return ModelOutcome::failure();
  if ((*position)->target_code.empty()) return std::optional<EstimateModel>();
  return std::optional(
      feeder_model((*position)->target_code, allocation ? allocation->funds : std::nullopt));
}

}  // namespace

std::vector<ModelOutcome> estimate_models_of(FundSession& session, const std::vector<Text>& codes) {
  const Endpoints& endpoints = session.endpoints;
  std::map<Text, Fetched<FundHoldings>> holdings;
  std::map<Text, Fetched<AssetAllocation>> allocations;
  FetchBatch pages;
  for (const Text& code : codes) {
    session.holdings.ask(pages, endpoints, session.clock.now(), code, holdings);
    session.allocations.ask(pages, endpoints, session.clock.now(), code, allocations);
  }
  pages.run();

  // A feeder is told by its page: too few quoted stocks.
  std::map<Text, Fetched<FundPosition>> positions;
  FetchBatch targets;
  for (const auto& [code, page] : holdings) {
    if (page && !meets_minimum_quoted_share(linked_share(page->stocks))) {
      session.positions.ask(targets, endpoints, session.clock.now(), code, positions);
    }
  }
  targets.run();
  save_quarter_data(session);

  std::vector<ModelOutcome> models;
  models.reserve(codes.size());
  for (const Text& code : codes) {
    auto position = positions.find(code);
    models.push_back(choose_model(holdings.at(code), allocations.at(code),
                                  position == positions.end() ? nullptr : &position->second));
  }
  return models;
}

ModelOutcome estimate_model_of(FundSession& session, const Text& code) {
  return estimate_models_of(session, {code}).front();
}
