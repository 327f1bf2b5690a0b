// The fund data of one program run: the endpoints, the market clock, the
// quarter data (each fund's holdings page, its asset allocation, its feeder
// target) kept for the run and on disk between runs, each asked until it
// answers, the computed funds' back-tests of the day, the minute prices of
// the last minute, and what the rows showed.
// One per window, kept by its router and shared by the row handlers and the
// detail panel. User-interface thread only (a fetch lets other handlers
// run, which may use it too).
#pragma once

#include "funddata/allocation_service.h"
#include "funddata/endpoints.h"
#include "funddata/fetched.h"
#include "funddata/fund_backtests.h"
#include "funddata/holdings_service.h"
#include "funddata/market_clock.h"
#include "funddata/minute_price_cache.h"
#include "funddata/quarter_cache.h"
#include "funddata/shown_rows.h"
#include "text/text.h"

// How each kind of quarter data is asked, read and dated.
QuarterService<FundHoldings> holdings_quarter_service();
QuarterService<AssetAllocation> allocation_quarter_service();
QuarterService<FundPosition> position_quarter_service();

struct FundSession {
  Endpoints endpoints = {};
  MarketClock clock{};           // "now" for everything the run fetches, stamps and keeps
  SeenSessions seen_sessions{};  // the published value dates the services answered this run
  QuarterCache<FundHoldings> holdings{holdings_quarter_service()};
  QuarterCache<AssetAllocation> allocations{allocation_quarter_service()};
  QuarterCache<FundPosition> positions{position_quarter_service()};
  FundBackTests back_tests{};        // built at most once a day per fund
  MinutePriceCache minute_prices{};  // asked again when a minute old
  ShownRows shown = {};              // what the rows showed: their sources, their growths
};

// Writes the quarter data fetched since the last save to the cache folder.
void save_quarter_data(FundSession& session);

// The kept answer of `code`, fetched (alone) when none is kept yet; a
// failure when the fetch failed (asked again at the next use).
Fetched<FundHoldings> holdings_of(FundSession& session, const Text& code);
Fetched<AssetAllocation> allocation_of(FundSession& session, const Text& code);
Fetched<FundPosition> position_of(FundSession& session, const Text& code);
