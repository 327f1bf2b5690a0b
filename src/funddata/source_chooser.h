// The one place that chooses where each fund's row comes from. A build with
// an estimate host reads every row from the per-fund service. Otherwise the
// valuation service answers for many funds at once, and each row shows, in
// this order of preference: the service's estimate while it is for a day
// after the published value; else an estimate computed for such a day; else
// the published value. To add a source: its service file, an enumerator of
// EstimateSource, and one branch here. Synchronous on the user-interface
// thread; the requests let pending window events run.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "funddata/endpoints.h"
#include "funddata/fetched.h"
#include "funddata/fund_session.h"
#include "funddata/row_estimate.h"
#include "text/text.h"

// True when the build reads estimates one fund per request from
// `endpoints.fund_estimate`; false when it reads today's services.
bool uses_per_fund_estimates(const Endpoints& endpoints);

// One row per code, in the order of `codes`, from today's services (one
// valuation request per 50 codes):
// - the service's estimate, when it is for a day after the published value;
// - else an estimate computed for a day after it (funddata/computed_estimates.h);
// - else the published value: gsz and dwjz NAV, gszzl NAVCHGRT, gztime PDATE.
// A code the service does not know gets empty texts. A code whose request
// failed is a failure; so is one whose computed estimate needed a request
// that failed, which carries its published values.
std::vector<Fetched<FundEstimate>> fetch_estimates(const std::vector<Text>& codes,
                                                   FundSession& session);

// Reads the code at a list position, at the moment the fetch needs it;
// nothing when there is no fund at that position any more (the list was
// shortened meanwhile): that position is skipped.
using CodeAt = std::function<std::optional<Text>(int position)>;
// Takes one fund's row as soon as it is known.
using TakeEstimate = std::function<void(const Text& code, const Fetched<FundEstimate>& estimate)>;

// The rows of the `count` funds whose codes `code_at` gives, handed to `take`
// in position order. With the per-fund service each code is read just
// before its request and handed over right after it (so a list that changes
// meanwhile is read as it then stands); with today's services every code is
// read first, all are fetched, then each is handed over.
void fetch_estimates_in_turn(FundSession& session, int count, const CodeAt& code_at,
                             const TakeEstimate& take);
