// The published-history service (the fund-app host): a fund's daily unit
// net values, newest first, each day with its date (FSRQ), its net value
// (DWJZ) and its change in percent (JZZZL), all strings, "--" or "" where
// the day has none (a dividend day, a new fund). The back-tests ask it for
// the newest 60 days, once a day per fund (funddata/fund_backtests.h). The
// reader is pure.
#pragma once

#include <optional>
#include <vector>

#include "funddata/endpoints.h"
#include "funddata/fetch.h"
#include "funddata/fetched.h"
#include "text/text.h"
#include "text/utf8_text.h"

struct PublishedDay {
  Text date;                             // "2026-12-10"
  std::optional<double> net_value = {};  // DWJZ; none for "--", "" or not a number
  std::optional<double> change = {};     // JZZZL, percent; none likewise
  bool operator==(const PublishedDay&) const = default;
};

// A fund's published days, oldest first, one per date.
using PublishedHistory = std::vector<PublishedDay>;

// How many days one request asks for.
inline constexpr int kPublishedDaysAsked = 60;

// `base` + the history path for `code`, escaped as a query value.
Text net_value_history_url(const Text& base, const Text& code);
FetchRequest net_value_history_request(const Endpoints& endpoints, const Text& code);

// The days of one reply, oldest first whatever the reply's order. A day
// whose FSRQ is no calendar date is left out; of two entries of one date
// the first in the reply counts. No days when "Datas" is null or missing.
// A failure when the reply is not JSON or its "Success" is not true.
Fetched<PublishedHistory> read_net_value_history(const Utf8Text& reply);
