// The text of the fund-overview label: the fund's name, then its founding
// date, size and manager as the overview page gives them, and an optional
// line of the caller's, each line pair ended by CR LF CR LF. Stateless; GBK
// in, GBK out.
#pragma once

#include "funddata/overview_service.h"
#include "text/text.h"

// A fact missing from the page leaves its caption with nothing after it.
// A non-empty `extra_line` follows the manager's line, ended the same way.
Text fund_overview_text(const Text& fund_name, const FundOverview& overview,
                        const Text& extra_line = {});
