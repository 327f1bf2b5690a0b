// Which model a fund's computed estimate follows: its quoted stocks scaled by
// its stock share of net assets when they make up at least 20 % of net
// value; else, for a feeder fund, the one exchange-traded fund it holds,
// scaled by its fund share; else none. The holdings page, the allocation and
// the feeder target come from the run's caches, so each is asked once per
// fund and run. User-interface thread only; the requests let pending window
// events run.
#pragma once

#include <optional>
#include <vector>

#include "funddata/estimate_model.h"
#include "funddata/fund_data.h"
#include "funddata/holdings_page.h"
#include "text/text.h"

// The stock model of `stocks`: each stock with a quote link, weighted by its
// share of net value. `stock_share` is GP (percent); none leaves it unscaled.
EstimateModel stock_model(const std::vector<StockHolding>& stocks,
                          std::optional<double> stock_share = std::nullopt);

// The feeder model of a target fund: its change times `fund_share` / 100 (JJ;
// none leaves it unscaled).
EstimateModel feeder_model(const Text& target_code,
                           std::optional<double> fund_share = std::nullopt);

struct ModelChoice {
  std::optional<EstimateModel> model = {};  // none: the fund cannot be estimated
  bool failed = false;  // a request the choice needed failed; it is asked again next time
};

ModelChoice estimate_model_of(FundData& data, const Text& code);
