#include "app/portfolio_alerts.h"

#include <algorithm>
#include <cmath>

#include "funddata/market_clock.h"
#include "text/characters.h"
#include "text/decimal.h"
#include "text/gbk_literal.h"
#include "text/number.h"

namespace {

// Growths are shown to the hundredth; a threshold counts as reached by a
// growth that shows as it.
constexpr double kTolerance = 1e-7;
constexpr std::size_t kMovers = 3;
constexpr int kSummaryHour = 14;
constexpr int kSummaryMinute = 50;

double percent_of(std::int64_t hundredths) { return static_cast<double>(hundredths) / 100.0; }

int two_digits(const Text& text, std::size_t at) {
  if (at + 2 > text.size() || !is_ascii_digit(text[at]) || !is_ascii_digit(text[at + 1])) {
    return -1;
  }
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

std::vector<AlertDirection> AlertTracker::reached(const Text& code, const PortfolioEntry& entry,
                                                  double growth, const Text& day) {
  std::vector<AlertDirection> result;
  auto check = [&](AlertDirection direction, bool reached) {
    if (!reached) return;
    Text& last = reached_on_[{code, direction}];
    if (last == day) return;
    last = day;
    result.push_back(direction);
  };
  if (entry.alert_up)
    check(AlertDirection::kUp, growth >= percent_of(*entry.alert_up) - kTolerance);
  if (entry.alert_down) {
    check(AlertDirection::kDown, growth <= -percent_of(*entry.alert_down) + kTolerance);
  }
  return result;
}

Text growth_text(double growth) {
  const Text number = fixed_number_text(growth, 2);
  Text text = growth > 0 && number != "0.00" ? "+" : "";
  text += number;
  text += "%";
  return text;
}

Text alert_title(const Text& name) { return gbk("基金提醒：") + name; }

Text alert_body(AlertDirection direction, double growth, const PortfolioEntry& entry) {
  bool up = direction == AlertDirection::kUp;
  std::int64_t threshold = (up ? entry.alert_up : entry.alert_down).value_or(0);
  return gbk("估算涨幅 ") + growth_text(growth) + gbk(up ? "，达到上涨提醒 " : "，达到下跌提醒 ") +
         units_text(threshold, kPercentScale) + "%";
}

bool summary_due(const Text& china_time, const Text& last_sent_day, bool market_open_today) {
  if (!market_open_today || china_time.size() < 16 || china_time[10] != ' ') return false;
  Text day = stamp_day(china_time);
  if (day == last_sent_day || !is_weekday(day)) return false;
  int hour = two_digits(china_time, 11);
  int minute = two_digits(china_time, 14);
  return hour == kSummaryHour && minute >= kSummaryMinute && minute <= 59;
}

Text summary_title() { return gbk("14:50 今日估算收益"); }

Text summary_body(const PortfolioTotals& totals, std::vector<FundMove> moves) {
  Text body = gbk("今日估算收益 ") + todays_profit_text(totals);
  if (moves.empty()) return body;
  std::size_t shown = std::min(moves.size(), kMovers);
  std::partial_sort(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(shown), moves.end(),
                    [](const FundMove& a, const FundMove& b) {
                      return std::fabs(a.growth) > std::fabs(b.growth);
                    });
  body += "\n";
  body += gbk("涨跌最大：");
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) body += gbk("，");
    body += moves[i].name + " " + growth_text(moves[i].growth);
  }
  return body;
}
