#include "app/reminders.h"

#include <vector>

#include "funddata/market_clock.h"
#include "platform/desktop_notification.h"
#include "text/gbk_literal.h"

namespace {

void notify(const Text& title, const Text& body) {
  platform::notify_desktop(
      {.app_name = gbk("基金估值盯盘"), .icon = "fundwatch", .title = title, .body = body});
}

// The growth of an estimate (not a published value) of `day`; nothing else.
const FundEstimate* estimate_of_day(const ListedFund& fund, const Text& day) {
  const FundEstimate* values = fund.values;
  if (values == nullptr || values->source == EstimateSource::kPublished || !values->growth ||
      stamp_day(values->gztime) != day) {
    return nullptr;
  }
  return values;
}

}  // namespace

void Reminders::check_thresholds(std::span<const ListedFund> funds, const Text& today) {
  for (const ListedFund& fund : funds) {
    const FundEstimate* values = estimate_of_day(fund, today);
    if (values == nullptr || fund.entry == nullptr) continue;
    for (AlertDirection direction :
         alerts_.reached(fund.code, *fund.entry, *values->growth, today)) {
      notify(alert_title(fund.name), alert_body(direction, *values->growth, *fund.entry));
    }
  }
}

void Reminders::check_summary(std::span<const ListedFund> funds, const Text& china_time) {
  const Text today = stamp_day(china_time);
  std::vector<FundMove> moves;
  for (const ListedFund& fund : funds) {
    if (const FundEstimate* values = estimate_of_day(fund, today)) {
      moves.push_back({.name = fund.name, .growth = *values->growth});
    }
  }
  // Estimates of today say the market is open today; a holiday has none.
  if (!summary_due(china_time, summary_sent_on_, !moves.empty())) return;
  summary_sent_on_ = today;
  notify(summary_title(), summary_body(totals_of(funds, today), std::move(moves)));
}
