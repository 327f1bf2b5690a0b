// The sample server's fund-app replies: a fund's asset allocation and its
// investment position (a feeder fund's target), in the service's format
// (every value a string, "--" for none), built from the made-up funds of
// sample_data.h. Pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace sample {

// GET /FundMNewApi/FundMNAssetAllocationNew?FCODE=<code>&...: two report
// dates, the older first; the newest gives the fund's GP and JJ ("--" when
// it has none). An unknown code gets "Datas":null.
std::string asset_allocation_reply(std::string_view code);

// GET /FundMNewApi/FundMNInverstPosition?FCODE=<code>&...: pretty-printed; a
// feeder fund names its ETFCODE, a fund with stocks lists them with an empty
// ETFCODE, a fund with neither has empty lists and no ETFCODE.
std::string fund_position_reply(std::string_view code);

}  // namespace sample
