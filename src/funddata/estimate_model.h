// The maths of a computed estimate, for any model: the securities whose
// changes it averages (the newest quarter's stocks, or the one
// exchange-traded fund a feeder fund holds), their weights, the share of the
// fund's net assets they stand for, the 20 % floor of a stock model, the
// market index that the undisclosed stocks follow, the calibration a
// back-test chose, and the estimate of a row from live quotes. The row's
// estimate, the intraday curve and the back-test all apply model_growth (or
// raw_model_growth) to the moves funddata/part_moves.h counts, so they agree
// at the same prices. Which model a fund follows is chosen in
// funddata/model_choice.h. Pure: no requests; "now" is the clock given.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "funddata/calibration.h"
#include "funddata/holdings_service.h"
#include "funddata/market_clock.h"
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
  // True for a feeder whose target is priced at New York's close (a QDII
  // fund of US stocks): the target's move in China's session of day D is the
  // move of the value of the New York session before D.
  bool priced_at_new_york_close = false;
  // GP, the stock share of net assets in percent, of a stock model whose
  // allocation gives one: the stocks outside the quoted ones make up GP less
  // the quoted shares, and follow the market index.
  std::optional<double> stock_share = {};
  // The date of the report the weights come from ("2026-09-30"); empty when
  // unknown. The back-test starts after it.
  Text report_date = {};
  // What the fund's back-test chose to correct the raw estimate by; none:
  // the raw estimate.
  std::optional<Calibration> calibration = {};
};

// The market index whose change stands for the market: CSI 300.
inline constexpr char kMarketIndexSecid[] = "1.000300";

// True when the market index's change is that of `model`'s own market and
// day: its home market is the mainland and it is priced there the same day
// (not at New York's close). Only such a model uses the index.
bool follows_market_index(const EstimateModel& model);

// The securities whose changes `model` needs: its parts, and the market
// index when it follows it.
std::vector<Text> quoted_secids(const EstimateModel& model);

// The stock model of `stocks`: each stock with a quote link, weighted by its
// share of net value. `stock_share` is GP (percent); none leaves it unscaled.
EstimateModel stock_model(const std::vector<StockHolding>& stocks,
                          std::optional<double> stock_share = std::nullopt);

// The feeder model of a target fund: its change times `fund_share` / 100 (JJ;
// none leaves it unscaled).
EstimateModel feeder_model(const Text& target_code,
                           std::optional<double> fund_share = std::nullopt);

// True when the stocks of a feeder's target (its holdings page) are priced
// at New York's close: none trades on the mainland and the largest share of
// their net value is listed in New York. False without stocks.
bool priced_at_new_york_close(const std::vector<StockHolding>& target_stocks);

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

// The raw estimate over the parts with a finite change r and a positive
// finite weight w (a part without one leaves its weight out): for a stock
// model with a stock share GP that follows the market index, given the
// index's change m (under kMarketIndexSecid), g = sum(w x r) / 100 +
// max(0, GP - sum(w)) / 100 x m; else g = sum(w x r) / sum(w) x scale.
// Nothing when no part has a change, or, for a stock model, when those
// parts' weights add up to less than kMinimumQuotedShare. The calibration is
// not applied.
std::optional<double> raw_model_growth(const EstimateModel& model, const ChangeTable& changes);

// What a row shows: the raw estimate, calibrated when the model carries a
// calibration (a + b g + c m, m the index's change, 0 for a model that does
// not follow the index). A model that follows the index but has no change
// of it gives the raw estimate.
std::optional<double> model_growth(const EstimateModel& model, const ChangeTable& changes);

struct ModelEstimateInput {
  const EstimateModel& model;
  const QuoteTable& quotes;
  Text nav = {};             // last unit net value ("1.4450")
  Text nav_date = {};        // the date that value is for ("2026-07-21"); empty or no date: unknown
  const MarketClock& clock;  // "now", for a value without a date
  const SeenSessions* seen = nullptr;  // the sessions the run has seen; none: no evidence
};

// The computed row cells and the number behind the growth.
struct ComputedEstimate {
  Text gsz = {};         // NAV x (1 + g / 100), four decimals
  Text gszzl = {};       // g, two decimals, without "%"
  Text gztime = {};      // China time "YYYY-MM-DD HH:MM" of the newest quote that moved
  double growth = 0;     // g
  Text value_date = {};  // the date of the published value this estimates
  bool closing = false;  // made after the home market's session of its quotes closed
};

// The estimate of the fund's next published value after `nav_date`: g =
// model_growth of the quoted changes, where each part that has not moved
// since that value (judge_moves) counts with its weight and a change of 0,
// and so does the market index when its quote is of another session than
// the home market's parts that moved.
// Its time is that of the newest quote that moved; it is a closing estimate
// when that quote came at or after the close of the home market's session
// (15:00 China time, 16:00 New York time). Nothing when the NAV is not a
// positive number, when judge_moves finds no next value (no home-market part
// moved since nav_date, or the value is more than a session behind), or when
// model_growth gives none.
std::optional<ComputedEstimate> estimate_from_model(const ModelEstimateInput& input);
