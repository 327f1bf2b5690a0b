// Which model a fund's computed estimate follows: its quoted stocks scaled by
// its stock share of net assets when they make up at least 20 % of net
// value; else, for a feeder fund, the one exchange-traded fund it holds,
// scaled by its fund share, and priced at New York's close when that fund's
// own stocks are; else none. The holdings pages, the allocation and the
// feeder target come from the fund session's caches, so each is asked once
// per fund and run. User-interface thread only; the requests let pending
// window events run.
#pragma once

#include <optional>

#include "funddata/estimate_model.h"
#include "funddata/fetched.h"
#include "funddata/fund_session.h"
#include "text/text.h"

// The model of `code`; none when the fund cannot be estimated; a failure
// when a request the choice needed failed (the allocation included: an
// estimate is never left unscaled for want of it). It is asked again next
// time.
Fetched<std::optional<EstimateModel>> estimate_model_of(FundSession& session, const Text& code);
