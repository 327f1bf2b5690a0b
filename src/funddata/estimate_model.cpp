#include "funddata/estimate_model.h"

#include <algorithm>
#include <cmath>

#include "funddata/market_clock.h"
#include "funddata/part_moves.h"
#include "text/number.h"

namespace {

// Shares have two decimals; a sum that prints as 20.00 meets the minimum.
constexpr double kShareTolerance = 1e-9;

double scale_of(std::optional<double> share) {
  return share && std::isfinite(*share) ? *share / 100 : 1.0;
}

// The change of the market index in `changes`, for a model that follows it.
std::optional<double> index_change(const EstimateModel& model, const ChangeTable& changes) {
  if (!follows_market_index(model)) return std::nullopt;
  auto found = changes.find(kMarketIndexSecid);
  if (found == changes.end() || !std::isfinite(found->second)) return std::nullopt;
  return found->second;
}

// The session of the quote of `secid` in `quotes`; none when it has no
// finite change.
std::optional<PartSession> quoted_session(const QuoteTable& quotes, const Text& secid) {
  auto quote = quotes.find(secid);
  if (quote == quotes.end() || !quote->second.change_percent ||
      !std::isfinite(*quote->second.change_percent)) {
    return std::nullopt;
  }
  PartSession session{.secid = secid};
  if (quote->second.updated_at) {
    session.session_day = session_day_of_quote(market_of_secid(secid), *quote->second.updated_at);
  }
  return session;
}

}  // namespace

EstimateModel stock_model(const std::vector<StockHolding>& stocks,
                          std::optional<double> stock_share) {
  EstimateModel model{.scale = scale_of(stock_share)};
  if (stock_share && std::isfinite(*stock_share)) model.stock_share = stock_share;
  for (const StockHolding& stock : stocks) {
    if (!stock.secid.empty()) model.parts.push_back({stock.secid, stock.net_value_share});
  }
  return model;
}

EstimateModel feeder_model(const Text& target_code, std::optional<double> fund_share) {
  return {
      .parts = {{target_secid(target_code), 100.0}}, .scale = scale_of(fund_share), .feeder = true};
}

bool priced_at_new_york_close(const std::vector<StockHolding>& target_stocks) {
  EstimateModel stocks = stock_model(target_stocks);
  return !stocks.parts.empty() && home_market(stocks) == Market::kUnitedStates;
}

bool follows_market_index(const EstimateModel& model) {
  return !model.priced_at_new_york_close && !model.parts.empty() &&
         home_market(model) == Market::kMainland;
}

std::vector<Text> quoted_secids(const EstimateModel& model) {
  std::vector<Text> secids;
  for (const ModelPart& part : model.parts) secids.push_back(part.secid);
  if (follows_market_index(model)) secids.push_back(kMarketIndexSecid);
  return secids;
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

std::optional<double> raw_model_growth(const EstimateModel& model, const ChangeTable& changes) {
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
  std::optional<double> market = index_change(model, changes);
  if (!model.feeder && model.stock_share && market) {
    // The stocks outside the quoted ones follow the market.
    return weighted_changes / 100 + std::max(0.0, *model.stock_share - weights) / 100 * *market;
  }
  return weighted_changes / weights * model.scale;
}

std::optional<double> model_growth(const EstimateModel& model, const ChangeTable& changes) {
  std::optional<double> raw = raw_model_growth(model, changes);
  if (!raw || !model.calibration) return raw;
  if (!follows_market_index(model)) return model.calibration->apply(*raw, 0);
  std::optional<double> market = index_change(model, changes);
  if (!market) return raw;
  return model.calibration->apply(*raw, *market);
}

std::optional<ComputedEstimate> estimate_from_model(const ModelEstimateInput& input) {
  double nav = text_to_number(input.nav);
  if (!(nav > 0) || !std::isfinite(nav)) return std::nullopt;

  // The parts with a change, and the session day of each one's quote.
  std::vector<PartSession> sessions;
  for (const ModelPart& part : input.model.parts) {
    if (std::optional<PartSession> session = quoted_session(input.quotes, part.secid)) {
      sessions.push_back(*session);
    }
  }
  MoveJudgement judgement =
      judge_moves(input.model, sessions, input.nav_date, input.clock.now(), input.seen);
  if (judgement.value_day.empty()) return std::nullopt;

  ChangeTable changes;
  std::optional<long long> newest;
  for (const PartSession& part : sessions) {
    const StockQuote& quote = input.quotes.at(part.secid);
    if (!judgement.moved.contains(part.secid)) {
      changes[part.secid] = 0;  // no move since the value: its weight stays
      continue;
    }
    changes[part.secid] = *quote.change_percent;
    if (!newest || *quote.updated_at > *newest) newest = quote.updated_at;
  }
  // The market index counts its change when its quote is of the home
  // market's session that moved; a quote of another session has not moved.
  if (follows_market_index(input.model)) {
    if (std::optional<PartSession> index = quoted_session(input.quotes, kMarketIndexSecid)) {
      changes[kMarketIndexSecid] = index->session_day == judgement.home_session
                                       ? *input.quotes.at(kMarketIndexSecid).change_percent
                                       : 0.0;
    }
  }
  std::optional<double> growth = model_growth(input.model, changes);
  if (!growth || !newest) return std::nullopt;

  std::optional<std::int64_t> close =
      session_close(home_market(input.model), judgement.home_session);
  return ComputedEstimate{.gsz = fixed_number_text(nav * (1 + *growth / 100), 4),
                          .gszzl = fixed_number_text(*growth, 2),
                          .gztime = china_time_text(*newest),
                          .growth = *growth,
                          .value_date = judgement.value_day,
                          .closing = close && *newest >= *close};
}
