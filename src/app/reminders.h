// The reminders of a run, sent as desktop notifications: a listed fund's
// estimated growth of today reaching one of its thresholds (once a day per
// fund and direction), and, when it is on, the 14:50 summary of the day
// (once a day). Without a notification service nothing is shown, and nothing
// is said. One per window; user-interface thread only.
#pragma once

#include <span>

#include "app/portfolio_alerts.h"
#include "app/portfolio_profit.h"
#include "text/text.h"

class Reminders {
 public:
  // One notification for each threshold that an estimate of `today`
  // ("YYYY-MM-DD") among `funds` reaches for the first time that day.
  void check_thresholds(std::span<const ListedFund> funds, const Text& today);
  // The summary of `funds` when it is due at `china_time` ("YYYY-MM-DD
  // HH:MM"; see summary_due): today's profit and the three largest moves
  // among the estimates of that day.
  void check_summary(std::span<const ListedFund> funds, const Text& china_time);

 private:
  AlertTracker alerts_;
  Text summary_sent_on_;
};
