#include "funddata/part_moves.h"

#include <map>

Market home_market(const EstimateModel& model) {
  std::map<Market, double> weights;
  for (const ModelPart& part : model.parts) {
    Market market = market_of_secid(part.secid);
    if (market == Market::kMainland) return market;
    weights[market] += part.weight > 0 ? part.weight : 0;
  }
  Market home = Market::kMainland;
  double largest = -1;
  for (const auto& [market, weight] : weights) {
    if (weight > largest) {
      home = market;
      largest = weight;
    }
  }
  return home;
}

Text value_day_of_move(const EstimateModel& model, const Text& session_day) {
  return model.priced_at_new_york_close ? weekday_before(session_day) : session_day;
}

MoveJudgement judge_moves(const EstimateModel& model, const std::vector<PartSession>& parts,
                          const Text& nav_date, std::int64_t now, const SeenSessions* seen) {
  const Market home = home_market(model);
  const bool dated = is_calendar_date(nav_date);
  // The value day of each part that moved since nav_date.
  std::map<Text, Text> fresh;
  for (const PartSession& part : parts) {
    if (!part.session_day) continue;
    Market market = market_of_secid(part.secid);
    Text value_day = value_day_of_move(model, *part.session_day);
    bool after_value = dated ? value_day > nav_date : *part.session_day == market_date(market, now);
    if (after_value && !value_day.empty()) fresh.emplace(part.secid, value_day);
  }
  MoveJudgement judgement;
  for (const PartSession& part : parts) {
    auto found = fresh.find(part.secid);
    if (found == fresh.end() || market_of_secid(part.secid) != home) continue;
    if (found->second > judgement.value_day) judgement.value_day = found->second;
  }
  if (judgement.value_day.empty()) return judgement;
  if (dated && seen != nullptr && seen->between(nav_date, judgement.value_day) > 0) return {};
  for (const PartSession& part : parts) {
    auto found = fresh.find(part.secid);
    if (found == fresh.end() || found->second > judgement.value_day) continue;
    judgement.moved.insert(part.secid);
    if (market_of_secid(part.secid) == home && *part.session_day > judgement.home_session) {
      judgement.home_session = *part.session_day;
    }
  }
  return judgement;
}
