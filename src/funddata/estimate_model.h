// How a computed estimate follows the market: the securities whose changes
// it averages (the newest quarter's stocks, or the one exchange-traded fund
// a feeder fund holds), their weights, and the share of the fund's net assets
// they stand for. The row's estimate and the intraday curve both apply
// model_growth, so they agree at the same prices. Pure; no requests.
#pragma once

#include <map>
#include <optional>
#include <vector>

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

// Changes in percent by secid; a secid without one (not quoted, suspended)
// is absent.
using ChangeTable = std::map<Text, double>;

// The smallest share of net value, in percent, that the quoted stocks of a
// stock model must make up for an estimate.
inline constexpr double kMinimumQuotedShare = 20.0;

// True when stocks whose shares of net value add up to `weights` make up
// enough of the fund for a stock model: at least kMinimumQuotedShare (a sum
// that prints as 20.00 counts).
bool meets_minimum_quoted_share(double weights);

// g = sum(w x r) / sum(w) x scale over the parts with a finite change r and a
// positive finite weight w. Nothing when no part has a change, or, for a
// stock model, when those parts' weights add up to less than
// kMinimumQuotedShare.
std::optional<double> model_growth(const EstimateModel& model, const ChangeTable& changes);
