// The row values of many funds at once from today's services, and the one
// place that chooses between them and the per-fund service. Synchronous on
// the user-interface thread; the requests let pending window events run.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "funddata/fund_data.h"
#include "funddata/fund_estimate.h"
#include "text/text.h"

// True when the build reads estimates one fund per request from
// `endpoints.fund_estimate`; false when it reads today's services.
bool uses_per_fund_estimates(const Endpoints& endpoints);

// One FundEstimate per code, in the order of `codes`, from the valuation
// service (one request per 50 codes), in this order of preference:
// - the service's estimate, when it is for a day after the published value;
// - else an estimate computed for a day after it (see computed_estimates.h);
// - else the published value: gsz and dwjz NAV, gszzl NAVCHGRT, gztime PDATE.
// A code the service does not know gets empty texts; one whose request
// failed, or whose computed estimate needed a request that failed, is
// marked `failed`.
std::vector<FundEstimate> fetch_estimates(const std::vector<Text>& codes, FundData& data);

// Reads the code at a list position, at the moment the fetch needs it;
// nothing when there is no fund at that position any more (the list was
// shortened meanwhile): that position is skipped.
using CodeAt = std::function<std::optional<Text>(int position)>;
// Takes one fund's values as soon as they are known.
using TakeEstimate = std::function<void(const Text& code, const FundEstimate& estimate)>;

// The values of the `count` funds whose codes `code_at` gives, handed to
// `take` in position order. With the per-fund service each code is read
// just before its request and handed over right after it (so a list that
// changes meanwhile is read as it then stands); with today's services every
// code is read first, all are fetched, then each is handed over.
void fetch_estimates_in_turn(FundData& data, int count, const CodeAt& code_at,
                             const TakeEstimate& take);
