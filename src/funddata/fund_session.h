// The fund data of one program run: the endpoints, the market clock, what the
// services answered that stays true for the run (each fund's holdings page,
// its asset allocation, its feeder target), each asked until it answers, the
// minute prices of the last minute, and what the rows showed.
// One per window, kept by its router and shared by the row handlers and the
// detail panel. User-interface thread only (a fetch lets other handlers
// run, which may use it too).
#pragma once

#include <memory>

#include "funddata/allocation_service.h"
#include "funddata/endpoints.h"
#include "funddata/fetched.h"
#include "funddata/holdings_service.h"
#include "funddata/market_clock.h"
#include "funddata/minute_price_cache.h"
#include "funddata/run_cache.h"
#include "funddata/shown_rows.h"
#include "text/text.h"

struct FundSession {
  Endpoints endpoints = {};
  MarketClock clock{};  // "now" for everything the run fetches and stamps
  RunCache<FundHoldings> holdings = {};
  RunCache<AssetAllocation> allocations = {};
  RunCache<FundPosition> positions = {};
  MinutePriceCache minute_prices{};  // asked again when a minute old
  ShownRows shown = {};              // what the rows showed: their sources, their growths
};

// The kept answer of `code`, fetched when none is kept yet; a failure when
// the fetch failed (asked again at the next use).
Fetched<FundHoldings> holdings_of(FundSession& session, const Text& code);
Fetched<AssetAllocation> allocation_of(FundSession& session, const Text& code);
Fetched<FundPosition> position_of(FundSession& session, const Text& code);

// The minute prices of `secid` from the session's cache; nullptr when none
// could be had.
std::shared_ptr<const MinutePrices> minute_prices_of(FundSession& session, const Text& secid);
