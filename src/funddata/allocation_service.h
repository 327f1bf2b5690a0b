// The allocation service (the fund-app host): a fund's asset allocation (the
// share of its net assets in stocks, bonds, cash, funds and other assets,
// per report date) and its investment position (for a feeder fund, the one
// exchange-traded fund it holds). Every value comes as a string, "--" for
// none. The fund session asks for both, keeps them for the run and on disk
// (funddata/quarter_cache.h). The readers are pure.
#pragma once

#include <optional>

#include "funddata/endpoints.h"
#include "funddata/fetch.h"
#include "funddata/fetched.h"
#include "text/text.h"
#include "text/utf8_text.h"

// The newest report's allocation; a share the report gives as "--" (or not
// as a number) is none.
struct AssetAllocation {
  Text report_date = {};              // FSRQ ("2026-03-31"); empty when there is no report
  std::optional<double> stocks = {};  // GP, percent of net assets
  std::optional<double> funds = {};   // JJ, percent of net assets
};

// What a fund holds as a feeder fund: the code of its target exchange-traded
// fund, empty for a fund that is none.
struct FundPosition {
  Text target_code = {};  // ETFCODE, six digits
  Text target_name = {};  // ETFSHORTNAME
};

// The requests for the allocation and the position of `code` on
// `endpoints.fund_app`.
FetchRequest asset_allocation_request(const Endpoints& endpoints, const Text& code);
FetchRequest fund_position_request(const Endpoints& endpoints, const Text& code);

// The allocation of one reply: of several report dates the newest FSRQ. A
// failure when the reply is not JSON or its "Success" is not true.
Fetched<AssetAllocation> read_asset_allocation(const Utf8Text& reply);

// The position of one reply. An ETFCODE that is not six digits is none. A
// failure when the reply is not JSON or its "Success" is not true.
Fetched<FundPosition> read_fund_position(const Utf8Text& reply);
