// A computed estimate: a fund's model (its quoted stocks, or a feeder's
// target fund; see estimate_model.h) applied to live quotes and its last net
// value, for funds the valuation service gives no current estimate. A pure
// function; no requests, no clock.
#pragma once

#include <map>
#include <optional>

#include "funddata/estimate_model.h"
#include "text/text.h"

// One security's quote as the estimate reads it.
struct StockQuote {
  std::optional<double> change_percent;  // f3; none for a suspended stock ("-")
  std::optional<long long> updated_at;   // f124, seconds since 1970 UTC; none when absent
};

// Quotes by secid ("1.600519": f13, a dot, f12).
using QuoteTable = std::map<Text, StockQuote>;

struct ModelEstimateInput {
  const EstimateModel& model;
  const QuoteTable& quotes;
  Text nav = {};             // last unit net value ("1.4450")
  Text nav_date = {};        // the date that value is for ("2026-07-21")
  long long reply_time = 0;  // when the quote reply arrived, seconds since 1970 UTC
};

// The computed row cells and the number behind the growth.
struct ComputedEstimate {
  Text gsz;           // NAV x (1 + g / 100), four decimals
  Text gszzl;         // g, two decimals, without "%"
  Text gztime;        // China time (UTC+8) "YYYY-MM-DD HH:MM" of the newest quote used
  double growth = 0;  // g
};

// g = model_growth of the quoted changes; the time is that of the newest
// quote of a part used. Nothing when model_growth gives none, when the NAV is
// not a positive number, or when the quotes' day is not later than nav_date:
// the day's net value is out, and an estimate on top of it would count the
// day's change twice.
std::optional<ComputedEstimate> estimate_from_model(const ModelEstimateInput& input);
