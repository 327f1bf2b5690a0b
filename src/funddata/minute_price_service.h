// The minute-price service: one security's closing price for every minute
// of its latest trading session, read as numbers and placed on the session's
// 241 minute marks (funddata/market_clock.h); funddata/minute_price_cache.h
// asks for and keeps its replies. The reader is pure; the fetch of one alone runs
// on the user-interface thread and lets pending window events run.
#pragma once

#include <vector>

#include "funddata/endpoints.h"
#include "funddata/fetch.h"
#include "funddata/fetched.h"
#include "funddata/market_clock.h"
#include "text/text.h"
#include "text/utf8_text.h"

struct MinutePrice {
  int session_minute = 0;     // 0..kLastSessionMinute
  double close = 0;           // the minute's closing price
  double change_percent = 0;  // close against the previous session's close, in percent
};

struct MinutePrices {
  double pre_close = 0;  // the previous session's close (preClose); 0 when there is no data
  Text date = {};        // the session's date, "2026-05-08"; empty when there is no data
  std::vector<MinutePrice> minutes = {};  // ascending marks, one per mark; empty: no data
};

// `base` (the quote history host) + the minute-price path for `secid`
// ("1.600000": market, a dot and the code), escaped as a query value.
Text minute_prices_url(const Text& base, const Text& secid);
FetchRequest minute_prices_request(const Endpoints& endpoints, const Text& secid);

// The minute prices of one reply. A failure when the reply is not JSON (the
// request failed). No data (empty `minutes`) when "rc" is not 0,
// "data" is null, "preClose" is not a positive number or no row is usable
// (a suspended security answers with no rows). Each row is "date time,open,
// close,..."; rows outside the session's hours, of another date than the
// last usable row, or malformed (no valid time, close not a positive
// number) are left out. Of two rows on one mark the later in the reply
// counts.
Fetched<MinutePrices> read_minute_prices(const Utf8Text& reply);

// The minute prices of `secid` from `endpoints.quote_history`; a failure
// when the request failed (no reply, a status other than 2xx, not JSON).
Fetched<MinutePrices> fetch_minute_prices(const Endpoints& endpoints, const Text& secid);
