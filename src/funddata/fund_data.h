// The fund-data sources of one program run: the endpoints, what the services
// answered that stays true for the run (each fund's holdings, its asset
// allocation, its feeder target), each asked once, the minute prices of the
// last minute, and the growth values the rows showed. One per window,
// shared by the row handlers and the detail panel. User-interface thread
// only (a fetch lets other handlers run, which may use it too).
#pragma once

#include "funddata/endpoints.h"
#include "funddata/fund_app.h"
#include "funddata/holdings_page.h"
#include "funddata/market_clock.h"
#include "funddata/minute_price_cache.h"
#include "funddata/run_cache.h"
#include "funddata/shown_growths.h"
#include "text/text.h"

struct FundData {
  Endpoints endpoints = {};
  RunCache<FundHoldings> holdings = {};
  RunCache<AssetAllocation> allocations = {};
  RunCache<FundPosition> positions = {};
  MarketClock clock{};               // "now" for everything the run fetches
  MinutePriceCache minute_prices{};  // asked again when a minute old
  ShownGrowths shown = {};           // what the rows showed, for charts without minute prices
};

// The kept answer of `code`, fetched when none is kept yet; nullptr when the
// fetch failed (asked again at the next use).
const FundHoldings* holdings_of(FundData& data, const Text& code);
const AssetAllocation* allocation_of(FundData& data, const Text& code);
const FundPosition* position_of(FundData& data, const Text& code);
