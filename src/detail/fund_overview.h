// The text of the fund-overview label: the fund's name, then its founding
// date, size and manager as the overview page gives them, and an optional
// line of the caller's, each line pair ended by CR LF CR LF; and the line of
// a computed fund's back-test. Stateless; GBK in, GBK out.
#pragma once

#include "funddata/calibration.h"
#include "funddata/overview_service.h"
#include "text/text.h"

// A fact missing from the page leaves its caption with nothing after it.
// A non-empty `extra_line` follows the manager's line, ended the same way.
Text fund_overview_text(const Text& fund_name, const FundOverview& overview,
                        const Text& extra_line = {});

// The back-test's line: "回测偏差:近N个交易日平均X.XX个百分点", the walk-forward
// mean error of what the rows use, followed by "(已校准)" when that is the
// calibrated estimate; "回测偏差:历史不足" when the back-test has too few days.
Text backtest_line(const CalibrationChoice& choice);
