// One fund's row values, whichever source gave them, and the per-fund
// estimate service: the request URL and the five fields cut out of its JSONP
// reply. Synchronous on the user-interface thread; the request lets pending
// window events run.
#pragma once

#include <optional>

#include "funddata/endpoints.h"
#include "text/text.h"

enum class EstimateSource {
  kService,    // an estimator's intraday estimate (the per-fund or the valuation service)
  kComputed,   // computed from the fund's holdings or feeder target and live quotes
  kPublished,  // no current estimate: the last published net value and its change
};

// The values of one fund's row, GBK texts; each is empty when the reply
// lacks it or the request failed. For a published row gsz and dwjz are the
// net value, gszzl its change and gztime its date.
struct FundEstimate {
  Text name = {};    // fund name
  Text gsz = {};     // estimated net value
  Text gszzl = {};   // estimated growth in percent, without "%"
  Text dwjz = {};    // last unit net value
  Text gztime = {};  // estimate time
  EstimateSource source = EstimateSource::kService;
  std::optional<double> growth = {};  // the number shown as gszzl; none when gszzl is empty
  Text pdate = {};                    // the date of dwjz ("2026-12-11"); empty when unknown
  std::optional<double> published_change = {};  // the change of dwjz on pdate; none when unknown
  bool failed = false;  // a request these values needed failed: a refresh keeps the row as it is
};

// What column 5 shows after the time of a row from `source`: " 算" for a
// computed estimate, " 净" for a published value, nothing for a service's.
const Text& source_marker(EstimateSource source);

// `base` + "/js/" + the code unescaped + ".js?rt=" + the constant rt value.
Text estimate_url(const Text& base, const Text& code);

// Requests the estimate of `code` from `endpoints.fund_estimate`.
FundEstimate fetch_estimate(const Text& code, const Endpoints& endpoints);
