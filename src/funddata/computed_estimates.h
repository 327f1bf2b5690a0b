// The computed source of the rows: estimates computed for the funds of one
// refresh, add or import that the valuation service gives no current
// estimate. The models of all of them (funddata/model_choice.h), then their
// back-tests of the day where not built yet (funddata/fund_backtests.h, one
// wait), then one quote request per 120 secids for their parts and the
// market index, all in one wait, then the maths of funddata/estimate_model.h
// on the market clock, calibrated where the back-test chose it. Synchronous
// on the user-interface thread; each wait lets pending window events run.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "funddata/estimate_model.h"
#include "funddata/fetched.h"
#include "funddata/fund_session.h"
#include "text/text.h"

struct FundToEstimate {
  Text code;
  Text nav;       // last unit net value
  Text nav_date;  // the date of that value
};

// A fund's computed estimate; none when it has no model or no estimate of
// its next published value (estimate_from_model); a failure when a request
// it needed (page, allocation, position, quotes) failed. A back-test that
// failed leaves the raw estimate.
using ComputedOutcome = Fetched<std::optional<ComputedEstimate>>;

// The outcome of each fund of `funds`, by code.
std::map<Text, ComputedOutcome> compute_estimates(const std::vector<FundToEstimate>& funds,
                                                  FundSession& session);
