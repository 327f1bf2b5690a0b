#include "funddata/source_chooser.h"

#include <map>
#include <set>

#include "funddata/computed_estimates.h"
#include "funddata/market_clock.h"
#include "funddata/per_fund_service.h"
#include "funddata/valuation_service.h"
#include "text/number.h"

namespace {

std::optional<double> number_shown(const Text& text) {
  if (text.empty()) return std::nullopt;
  return text_to_number(text);
}

// What a row's source gives it: its value, growth and time, the date of
// the value they are of, and whether an estimate is a closing one.
struct SourceValues {
  Text gsz;
  Text gszzl;
  Text gztime;
  std::optional<double> growth;
  Text value_date;
  bool closing = false;
};

// A row of a fund the valuation service answered: its name and last net
// value with that value's date and change, whatever the row's source, and
// the source's own values.
FundEstimate row_values(const FundValuation& v, EstimateSource source, SourceValues own) {
  return {.name = v.name,
          .gsz = std::move(own.gsz),
          .gszzl = std::move(own.gszzl),
          .dwjz = v.nav,
          .gztime = std::move(own.gztime),
          .source = source,
          .growth = own.growth,
          .pdate = v.pdate,
          .published_change = number_shown(v.nav_change),
          .value_date = std::move(own.value_date),
          .closing = own.closing};
}

// True for a time stamp "YYYY-MM-DD HH:MM" at or after 15:00, the close of
// the session of its day.
bool at_or_after_close(const Text& stamp) {
  return stamp.size() >= 16 && stamp.compare(11, 5, "15:00") >= 0;
}

}  // namespace

bool uses_per_fund_estimates(const Endpoints& endpoints) {
  return !endpoints.fund_estimate.empty();
}

std::optional<Text> current_service_estimate(const FundValuation& v, std::int64_t now,
                                             const SeenSessions& seen) {
  if (v.gsz.empty() && v.gszzl.empty()) return std::nullopt;
  Text day = stamp_day(v.gztime);
  if (!is_calendar_date(day)) return std::nullopt;
  if (!is_calendar_date(v.pdate)) {
    bool in_todays_session =
        day == market_date(Market::kMainland, now) && session_minute_of(v.gztime).has_value();
    return in_todays_session ? std::optional(day) : std::nullopt;
  }
  if (day <= v.pdate || seen.between(v.pdate, day) > 0) return std::nullopt;
  return day;
}

std::vector<Fetched<FundEstimate>> fetch_estimates(const std::vector<Text>& codes,
                                                   FundSession& session) {
  std::map<Text, Fetched<FundValuation>> valuations = fetch_valuations(codes, session.endpoints);
  // Every value date the service answered was a session of its fund's
  // market: what tells a fund that missed one from the first session after
  // a holiday.
  for (const auto& [code, valuation] : valuations) {
    if (valuation) session.seen_sessions.note(valuation->pdate);
  }
  const std::int64_t now = session.clock.now();
  // The funds the service names without a current estimate, in the order of
  // the codes, so the requests follow the list.
  std::vector<FundToEstimate> to_compute;
  std::set<Text> seen;
  for (const Text& code : codes) {
    auto found = valuations.find(code);
    if (found == valuations.end() || found->second.failed() || !seen.insert(code).second) continue;
    const FundValuation& v = found->second.value();
    if (!v.name.empty() && !current_service_estimate(v, now, session.seen_sessions)) {
      to_compute.push_back({.code = code, .nav = v.nav, .nav_date = v.pdate});
    }
  }
  std::map<Text, ComputedOutcome> computed = compute_estimates(to_compute, session);

  std::vector<Fetched<FundEstimate>> estimates;
  estimates.reserve(codes.size());
  for (const Text& code : codes) {
    auto found = valuations.find(code);
    if (found == valuations.end()) {
      estimates.push_back(FundEstimate{});
      continue;
    }
    if (found->second.failed()) {
      estimates.push_back(Fetched<FundEstimate>::failure());
      continue;
    }
    const FundValuation& v = found->second.value();
    auto own = computed.find(code);
    if (own == computed.end()) {
      // Not computed: the service's own estimate is current, or the service
      // named no fund (no name; the row is then refused or left empty).
      estimates.push_back(row_values(
          v, EstimateSource::kService,
          {.gsz = v.gsz,
           .gszzl = v.gszzl,
           .gztime = v.gztime,
           .growth = number_shown(v.gszzl),
           .value_date = current_service_estimate(v, now, session.seen_sessions).value_or(Text()),
           .closing = at_or_after_close(v.gztime)}));
    } else if (own->second && *own->second) {
      const ComputedEstimate& c = **own->second;
      estimates.push_back(row_values(v, EstimateSource::kComputed,
                                     {.gsz = c.gsz,
                                      .gszzl = c.gszzl,
                                      .gztime = c.gztime,
                                      .growth = c.growth,
                                      .value_date = c.value_date,
                                      .closing = c.closing}));
    } else {
      FundEstimate published =
          row_values(v, EstimateSource::kPublished,
                     {.gsz = v.nav,
                      .gszzl = v.nav_change,
                      .gztime = v.pdate,
                      .growth = number_shown(v.nav_change),
                      .value_date = is_calendar_date(v.pdate) ? v.pdate : Text()});
      estimates.push_back(own->second.failed() ? Fetched<FundEstimate>::failure(published)
                                               : Fetched<FundEstimate>(published));
    }
  }
  return estimates;
}

void fetch_estimates_in_turn(FundSession& session, int count, const CodeAt& code_at,
                             const TakeEstimate& take) {
  if (uses_per_fund_estimates(session.endpoints)) {
    for (int position = 0; position < count; ++position) {
      std::optional<Text> code = code_at(position);
      if (code) take(*code, fetch_estimate(*code, session.endpoints));
    }
    return;
  }
  std::vector<Text> codes;
  for (int position = 0; position < count; ++position) {
    if (std::optional<Text> code = code_at(position)) codes.push_back(*code);
  }
  std::vector<Fetched<FundEstimate>> estimates = fetch_estimates(codes, session);
  for (std::size_t i = 0; i < codes.size(); ++i) take(codes[i], estimates[i]);
}
