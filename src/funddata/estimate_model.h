// The maths of a computed estimate, for any model: the securities whose
// changes it averages (the newest quarter's stocks, or the one
// exchange-traded fund a feeder fund holds), their weights, the share of the
// fund's net assets they stand for, the 20 % floor of a stock model, and the
// estimate of a row from live quotes. The row's estimate and the intraday
// curve both apply model_growth, so they agree at the same prices. Which
// model a fund follows is chosen in funddata/model_choice.h. Pure: no
// requests, no clock.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "funddata/holdings_service.h"
#include "funddata/quote_service.h"
#include "text/text.h"

struct ModelPart {
  Text secid;         // "1.600519": market, a dot and the code
  double weight = 0;  // percent of net value (stocks); any positive value for a target fund
};

struct EstimateModel {
  std::vector<ModelPart> parts = {};
  // What the parts' mean change is multiplied by: the stock share of net
  // assets / 100 for stocks, the fund share / 100 for a feeder's target, 1
  // when that share is unknown.
  double scale = 1.0;
  // True for a feeder fund estimated from its one target fund: no minimum
  // quoted share applies.
  bool feeder = false;
};

// The stock model of `stocks`: each stock with a quote link, weighted by its
// share of net value. `stock_share` is GP (percent); none leaves it unscaled.
EstimateModel stock_model(const std::vector<StockHolding>& stocks,
                          std::optional<double> stock_share = std::nullopt);

// The feeder model of a target fund: its change times `fund_share` / 100 (JJ;
// none leaves it unscaled).
EstimateModel feeder_model(const Text& target_code,
                           std::optional<double> fund_share = std::nullopt);

// The smallest share of net value, in percent, that the quoted stocks of a
// stock model must make up for an estimate.
inline constexpr double kMinimumQuotedShare = 20.0;

// True when stocks whose shares of net value add up to `weights` make up
// enough of the fund for a stock model: at least kMinimumQuotedShare (a sum
// that prints as 20.00 counts).
bool meets_minimum_quoted_share(double weights);

// The share of net value of the stocks that have a quote link.
double linked_share(const std::vector<StockHolding>& stocks);

// Changes in percent by secid; a secid without one (not quoted, suspended)
// is absent.
using ChangeTable = std::map<Text, double>;

// g = sum(w x r) / sum(w) x scale over the parts with a finite change r and a
// positive finite weight w. Nothing when no part has a change, or, for a
// stock model, when those parts' weights add up to less than
// kMinimumQuotedShare.
std::optional<double> model_growth(const EstimateModel& model, const ChangeTable& changes);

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
  Text gztime;        // China time "YYYY-MM-DD HH:MM" of the newest quote used
  double growth = 0;  // g
};

// g = model_growth of the quoted changes; the time is that of the newest
// quote of a part used. Nothing when model_growth gives none, when the NAV is
// not a positive number, or when the quotes' day is not later than nav_date:
// the day's net value is out, and an estimate on top of it would count the
// day's change twice.
std::optional<ComputedEstimate> estimate_from_model(const ModelEstimateInput& input);
