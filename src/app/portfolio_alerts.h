// When a reminder is due and what it says: a fund's growth reaching one of
// its thresholds (once a day per fund and direction), and the summary of the
// day at 14:50 China time on a trading day, shortly before the 15:00
// cut-off. Pure rules over the rows' values and the China time; sending is
// app/reminders.h's. One owner, not thread-safe.
#pragma once

#include <map>
#include <span>
#include <utility>
#include <vector>

#include "app/portfolio.h"
#include "app/portfolio_profit.h"
#include "text/text.h"

enum class AlertDirection { kUp, kDown };

class AlertTracker {
 public:
  // The thresholds of `entry` that the estimated `growth` (percent) of
  // `code`, an estimate of `day` ("YYYY-MM-DD"), reaches and that the fund
  // has not reached in that direction on that day; they count as reached
  // from now on. alert_up is reached by a growth at or above it, alert_down
  // by a fall at least that deep.
  std::vector<AlertDirection> reached(const Text& code, const PortfolioEntry& entry, double growth,
                                      const Text& day);

 private:
  std::map<std::pair<Text, AlertDirection>, Text> reached_on_;  // the day each was last reached
};

// The notification of a reached threshold: title "基金提醒：<name>", body
// "估算涨幅 +2.35%，达到上涨提醒 2.00%" (or "…达到下跌提醒 3.00%").
Text alert_title(const Text& name);
Text alert_body(AlertDirection direction, double growth, const PortfolioEntry& entry);

// A fund's growth of today, for the summary's movers.
struct FundMove {
  Text name = {};
  double growth = 0;  // percent
};

// True when the 14:50 summary is due at `china_time` ("YYYY-MM-DD HH:MM"):
// 14:50 to 14:59 on a weekday when `market_open_today` (some row shows an
// estimate of that day), and none was sent that day (`last_sent_day`).
bool summary_due(const Text& china_time, const Text& last_sent_day, bool market_open_today);

// The summary: title "14:50 今日估算收益", body the totals' profit and
// percent, then up to three funds of the largest moves, largest first:
// "今日估算收益 +123.45元 (+1.01%)\n涨跌最大：示例A +2.35%，示例B -1.80%".
Text summary_title();
Text summary_body(const PortfolioTotals& totals, std::vector<FundMove> moves);

// "+2.35%", "-1.80%", "0.00%".
Text growth_text(double growth);
