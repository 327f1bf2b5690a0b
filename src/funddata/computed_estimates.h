// Estimates computed for the funds of one refresh, add or import that the
// valuation service gives no current estimate: each fund's model (holdings,
// allocation and feeder target from the run's caches), then one quote
// request per 120 secids for the parts of all of them together. Synchronous
// on the user-interface thread; each request lets pending window events run.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "funddata/fund_data.h"
#include "funddata/holdings_estimate.h"
#include "text/text.h"

struct FundToEstimate {
  Text code;
  Text nav;       // last unit net value
  Text nav_date;  // the date of that value
};

struct ComputedOutcome {
  std::optional<ComputedEstimate> estimate = {};  // none: no model, or not for a later day
  bool failed = false;  // a request it needed (page, allocation, target, quotes) failed
};

// The outcome of each fund of `funds`, by code.
std::map<Text, ComputedOutcome> compute_estimates(const std::vector<FundToEstimate>& funds,
                                                  FundData& data);
