// Which model a fund's computed estimate follows: its quoted stocks scaled by
// its stock share of net assets when they make up at least 20 % of net
// value; else, for a feeder fund, the one exchange-traded fund it holds,
// scaled by its fund share, and priced at New York's close when that fund's
// own stocks are; else none. The holdings pages, allocations and feeder
// targets come from the fund session's quarter data: those it lacks are
// asked together, the pages and allocations of all funds in one wait, then
// the targets of the funds whose stocks fall short in another, then the
// pages of those targets. User-interface thread only; the waits let pending
// window events run.
#pragma once

#include <optional>
#include <vector>

#include "funddata/estimate_model.h"
#include "funddata/fetched.h"
#include "funddata/fund_session.h"
#include "text/text.h"

// A fund's model; none when the fund cannot be estimated; a failure when a
// request the choice needed failed (the allocation included: an estimate is
// never left unscaled for want of it). It is asked again next time.
using ModelOutcome = Fetched<std::optional<EstimateModel>>;

// The model of each of `codes`, in their order.
std::vector<ModelOutcome> estimate_models_of(FundSession& session, const std::vector<Text>& codes);
// The model of `code`.
ModelOutcome estimate_model_of(FundSession& session, const Text& code);
