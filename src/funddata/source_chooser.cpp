#include "funddata/source_chooser.h"

#include <map>
#include <set>

#include "funddata/computed_estimates.h"
#include "funddata/per_fund_service.h"
#include "funddata/valuation_service.h"
#include "text/number.h"

namespace {

std::optional<double> number_shown(const Text& text) {
  if (text.empty()) return std::nullopt;
  return text_to_number(text);
}

// A row of a fund the valuation service answered: its name and last net
// value with that value's date and change, whatever the row's source, and
// the source's own value, growth and time.
FundEstimate row_values(const FundValuation& v, EstimateSource source, const Text& gsz,
                        const Text& gszzl, const Text& gztime, std::optional<double> growth) {
  return {.name = v.name,
          .gsz = gsz,
          .gszzl = gszzl,
          .dwjz = v.nav,
          .gztime = gztime,
          .source = source,
          .growth = growth,
          .pdate = v.pdate,
          .published_change = number_shown(v.nav_change)};
}

}  // namespace

bool uses_per_fund_estimates(const Endpoints& endpoints) {
  return !endpoints.fund_estimate.empty();
}

std::vector<Fetched<FundEstimate>> fetch_estimates(const std::vector<Text>& codes,
                                                   FundSession& session) {
  std::map<Text, Fetched<FundValuation>> valuations = fetch_valuations(codes, session.endpoints);
  // The funds the service names without a current estimate, in the order of
  // the codes, so the requests follow the list.
  std::vector<FundToEstimate> to_compute;
  std::set<Text> seen;
  for (const Text& code : codes) {
    auto found = valuations.find(code);
    if (found == valuations.end() || found->second.failed() || !seen.insert(code).second) continue;
    const FundValuation& v = found->second.value();
    if (!v.name.empty() && !has_current_estimate(v)) {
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
      estimates.push_back(
          row_values(v, EstimateSource::kService, v.gsz, v.gszzl, v.gztime, number_shown(v.gszzl)));
    } else if (own->second && *own->second) {
      const ComputedEstimate& c = **own->second;
      estimates.push_back(
          row_values(v, EstimateSource::kComputed, c.gsz, c.gszzl, c.gztime, c.growth));
    } else {
      FundEstimate published = row_values(v, EstimateSource::kPublished, v.nav, v.nav_change,
                                          v.pdate, number_shown(v.nav_change));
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
