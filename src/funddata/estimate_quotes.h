// The live quotes of many securities for the computed estimates: one JSON
// request per 120 secids on the stock-quote host, or on its backup when that
// fails, read through the platform JSON layer. Synchronous on the user-interface thread; each
// request lets pending window events run.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <vector>

#include "funddata/endpoints.h"
#include "funddata/holdings_estimate.h"
#include "funddata/market_clock.h"
#include "text/text.h"
#include "text/utf8_text.h"

// The most secids one quote request carries: the service limits its callers.
inline constexpr std::size_t kSecidsPerQuoteRequest = 120;

// The quote request for `secids` (comma-separated in the order given): price,
// change, code, market, name and update time, numbers as numbers.
Text estimate_quotes_url(const Text& base, const std::vector<Text>& secids);

// The quotes of one reply by secid (f13, a dot, f12). A change that is not a
// number ("-" for a suspended stock) is none; a quote without a numeric f124
// takes `arrival_time`. Nothing when the reply is not JSON.
std::optional<QuoteTable> read_estimate_quotes(const Utf8Text& reply, long long arrival_time);

struct QuoteFetch {
  QuoteTable quotes;           // the quotes that arrived; unknown secids are absent
  std::set<Text> failed = {};  // the secids of requests that failed on both hosts
};

// The quotes of the distinct non-empty `secids`, one request per 120 of
// them on `endpoints.stock_quote`; a request that fails there (no reply, a
// status other than 2xx, a body that is not JSON) is tried once more on
// `endpoints.stock_quote_backup`. A quote without a time takes the `clock`'s
// reading when its reply arrived.
QuoteFetch fetch_estimate_quotes(const Endpoints& endpoints, const MarketClock& clock,
                                 const std::vector<Text>& secids);
