#include "funddata/holdings_estimate.h"

#include <chrono>
#include <cmath>

#include "text/number.h"

Text china_time_text(long long seconds) {
  using namespace std::chrono;
  sys_seconds china = sys_seconds{seconds * 1s} + 8h;
  sys_days day = floor<days>(china);
  year_month_day date{day};
  hh_mm_ss time{china - day};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", static_cast<int>(date.year()),
                static_cast<int>(static_cast<unsigned>(date.month())),
                static_cast<int>(static_cast<unsigned>(date.day())),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
  return buffer;
}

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
  if (!input.nav_date.empty() && time.substr(0, 10) <= input.nav_date) return std::nullopt;
  return ComputedEstimate{.gsz = fixed_number_text(nav * (1 + *growth / 100), 4),
                          .gszzl = fixed_number_text(*growth, 2),
                          .gztime = time,
                          .growth = *growth};
}
