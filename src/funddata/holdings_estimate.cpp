#include "funddata/holdings_estimate.h"

#include <cmath>

#include "funddata/market_clock.h"
#include "text/number.h"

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
