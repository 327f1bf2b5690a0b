// What a fund's row shows and where it came from: the values of one fund's
// row, whichever source gave them, and the source itself, which travels
// with the values to the row, the detail panel and the estimate record.
// Plain values.
#pragma once

#include <optional>
#include <string_view>

#include "text/text.h"

enum class EstimateSource {
  kService,    // an estimator's intraday estimate (the per-fund or the valuation service)
  kComputed,   // computed from the fund's holdings or feeder target and live quotes
  kPublished,  // no current estimate: the last published net value and its change
};

// How each source is told apart where a row is shown or kept, one line per
// source: a new source adds its line here.
struct SourceLabels {
  EstimateSource source;
  const char* time_marker;  // UTF-8: what column 5 shows after the row's time
  const char* record_name;  // the estimate record's name for its estimates; "" for none
};
inline constexpr SourceLabels kSourceLabels[] = {
    {EstimateSource::kService, "", "service"},
    {EstimateSource::kComputed, " 算", "computed"},
    {EstimateSource::kPublished, " 净", ""},
};

// The values of one fund's row, GBK texts; each is empty when the reply
// lacks it. For a published row gsz and dwjz are the net value, gszzl its
// change and gztime its date.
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
  // The date of the published value the row's numbers are of: the value an
  // estimate estimates (the first after dwjz), or a published row's own
  // date; empty when unknown.
  Text value_date = {};
  // An estimate made once its market's session had closed: that value's
  // closing estimate, the one the estimate record keeps.
  bool closing = false;
};

// What column 5 shows after the time of a row from `source`, in GBK: " 算"
// for a computed estimate, " 净" for a published value, nothing for a
// service's.
const Text& source_marker(EstimateSource source);

// The estimate record's name for the estimates of `source`; empty for a
// source whose values are no estimates.
std::string_view source_record_name(EstimateSource source);

// The source the estimate record names `name`; none for a name no source of
// estimates has.
std::optional<EstimateSource> source_of_record_name(std::string_view name);
