// The daily-close service (the quote history host): one security's closing
// price of each of its newest 61 sessions, adjusted for dividends and
// splits (fqt=1), so consecutive closes give a session's change. Its JSON
// reply's "data.klines" lists "YYYY-MM-DD,close", oldest first; a secid the
// service does not know has "data" null. The back-tests ask it once a day
// per security (funddata/fund_backtests.h). The reader is pure.
#pragma once

#include <vector>

#include "funddata/endpoints.h"
#include "funddata/fetch.h"
#include "funddata/fetched.h"
#include "text/text.h"
#include "text/utf8_text.h"

struct DailyClose {
  Text date;         // the session's date in its market's own time, "2026-12-10"
  double close = 0;  // positive
  bool operator==(const DailyClose&) const = default;
};

// One security's closes, oldest first, one per date.
using DailyCloses = std::vector<DailyClose>;

// How many sessions one request asks for: 60 changes.
inline constexpr int kDailyClosesAsked = 61;

// `base` + the daily-close path for `secid` ("1.000300"), escaped as a
// query value.
Text daily_closes_url(const Text& base, const Text& secid);
FetchRequest daily_closes_request(const Endpoints& endpoints, const Text& secid);

// The closes of one reply, oldest first whatever the reply's order. A line
// without a calendar date or a positive number after its first comma is
// left out; of two lines of one date the later in the reply counts. No
// closes when "rc" is not 0 or "data" is null. A failure when the reply is
// not JSON.
Fetched<DailyCloses> read_daily_closes(const Utf8Text& reply);
