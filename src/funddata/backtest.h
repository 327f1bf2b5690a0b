// A fund's back-test: its estimate model applied to its parts' and the
// market index's daily changes on each day it published a change after the
// report its model's weights come from, beside that published change. The
// same model function the rows use (raw_model_growth: weights, stock share,
// feeder share, a part without a price that day left out), each part's
// closes dated in its own market and moved to the value they are of
// (funddata/part_moves.h). Pure.
#pragma once

#include <map>
#include <vector>

#include "funddata/calibration.h"
#include "funddata/daily_close_service.h"
#include "funddata/estimate_model.h"
#include "funddata/net_value_history_service.h"
#include "text/text.h"

// The most days a back-test covers, newest ones kept.
inline constexpr std::size_t kBackTestDays = 60;

struct BackTestDay {
  Text date;                // the published value's date
  Observation observation;  // the raw estimate, the index's change, the published change
};

// Closes by secid: the model's parts and the market index (quoted_secids).
using ClosesBySecid = std::map<Text, DailyCloses>;

struct BackTestInput {
  const EstimateModel& model;  // its calibration is not applied
  const PublishedHistory& history;
  const ClosesBySecid& closes;
};

// The back-test's days, oldest first: each published day D after the
// model's report date (all of them without one) whose change is known and
// that follows an earlier published day P. A part's change on D is its close
// of the last session whose value is of a day up to D against that of P; a
// part without a session in between (suspended, or its market closed) or
// without closes has no price that day and is left out, as the row leaves
// out a part without a quote. The index's change counts the same way; a day
// without it is skipped for a model that follows the index (m is 0 for one
// that does not). A day where the model gives no estimate (the 20 % floor)
// is skipped. At most kBackTestDays, the newest.
std::vector<BackTestDay> back_test(const BackTestInput& input);

// The observations of `days`, in order.
std::vector<Observation> observations_of(const std::vector<BackTestDay>& days);
