// The one place that chooses where each fund's row comes from. A build with
// an estimate host reads every row from the per-fund service. Otherwise the
// valuation service answers for many funds at once, and each row shows, in
// this order of preference: the service's estimate while it is current (of
// the fund's next published value); else an estimate computed for that
// value; else the published value. Every estimate is of the first value
// the fund publishes after the one it starts from, and carries that value's
// date. To add a source: its service file, an enumerator of EstimateSource,
// and one branch here. Synchronous on the user-interface thread; the
// requests let pending window events run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "funddata/endpoints.h"
#include "funddata/fetched.h"
#include "funddata/fund_session.h"
#include "funddata/row_estimate.h"
#include "funddata/valuation_service.h"
#include "text/text.h"

// True when the build reads estimates one fund per request from
// `endpoints.fund_estimate`; false when it reads today's services.
bool uses_per_fund_estimates(const Endpoints& endpoints);

// The date of the published value the service's estimate in `v` is of (its
// GZTIME's day), while that estimate is current: GZTIME's day is after
// PDATE with no session of `seen` between them (a value more than a session
// behind gets no one-day estimate); without a readable PDATE, only while
// GZTIME is in today's session, China time, by `now`. None when `v` holds no
// estimate or it is not current: the service keeps its last estimate after
// the value is out.
std::optional<Text> current_service_estimate(const FundValuation& v, std::int64_t now,
                                             const SeenSessions& seen);

// One row per code, in the order of `codes`, from today's services (one
// valuation request per 50 codes):
// - the service's estimate, while it is current;
// - else an estimate computed for the fund's next value
//   (funddata/computed_estimates.h);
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
