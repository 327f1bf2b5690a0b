#include "funddata/batch_estimates.h"

#include <set>

#include "funddata/computed_estimates.h"
#include "funddata/valuation.h"
#include "text/number.h"

namespace {

std::optional<double> number_shown(const Text& text) {
  if (text.empty()) return std::nullopt;
  return text_to_number(text);
}

// A row of a fund the service answered: its name and last net value with
// that value's date and change, whatever the row's source, and the source's
// own value, growth and time.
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

std::vector<FundEstimate> fetch_estimates(const std::vector<Text>& codes, FundData& data) {
  std::set<Text> failed;
  std::map<Text, FundValuation> valuations = fetch_valuations(codes, data.endpoints, &failed);
  // The funds the service names without a current estimate, in the order of
  // the codes, so the requests follow the list.
  std::vector<FundToEstimate> to_compute;
  std::set<Text> seen;
  for (const Text& code : codes) {
    auto found = valuations.find(code);
    if (found == valuations.end() || !seen.insert(code).second) continue;
    const FundValuation& v = found->second;
    if (!v.name.empty() && !has_current_estimate(v)) {
      to_compute.push_back({.code = code, .nav = v.nav, .nav_date = v.pdate});
    }
  }
  std::map<Text, ComputedOutcome> computed = compute_estimates(to_compute, data);

  std::vector<FundEstimate> estimates;
  estimates.reserve(codes.size());
  for (const Text& code : codes) {
    auto found = valuations.find(code);
    if (found == valuations.end()) {
      estimates.push_back({.failed = failed.count(code) != 0});
      continue;
    }
    const FundValuation& v = found->second;
    auto own = computed.find(code);
    if (own == computed.end()) {
      estimates.push_back(
          row_values(v, EstimateSource::kService, v.gsz, v.gszzl, v.gztime, number_shown(v.gszzl)));
    } else if (const std::optional<ComputedEstimate>& c = own->second.estimate) {
      estimates.push_back(
          row_values(v, EstimateSource::kComputed, c->gsz, c->gszzl, c->gztime, c->growth));
    } else {
      estimates.push_back(row_values(v, EstimateSource::kPublished, v.nav, v.nav_change, v.pdate,
                                     number_shown(v.nav_change)));
      estimates.back().failed = own->second.failed;
    }
  }
  return estimates;
}

void fetch_estimates_in_turn(FundData& data, int count, const CodeAt& code_at,
                             const TakeEstimate& take) {
  if (uses_per_fund_estimates(data.endpoints)) {
    for (int position = 0; position < count; ++position) {
      std::optional<Text> code = code_at(position);
      if (code) take(*code, fetch_estimate(*code, data.endpoints));
    }
    return;
  }
  std::vector<Text> codes;
  for (int position = 0; position < count; ++position) {
    if (std::optional<Text> code = code_at(position)) codes.push_back(*code);
  }
  std::vector<FundEstimate> estimates = fetch_estimates(codes, data);
  for (std::size_t i = 0; i < codes.size(); ++i) take(codes[i], estimates[i]);
}
