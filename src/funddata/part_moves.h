// Which of a fund's parts have moved since its last published value, and
// which value those moves are of: the calendar side of every computed
// estimate and of the day's curve, so both count the same moves. A part's
// move belongs to its own market's session day (funddata/market_clock.h);
// a feeder priced at New York's close moves the value of the weekday before
// its target's China session. Pure; no requests.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "funddata/estimate_model.h"
#include "funddata/market_clock.h"
#include "text/text.h"

// The market whose sessions a fund's values follow: the mainland when one
// of its parts trades there (an A share, a feeder's target), else the market
// of the largest share of its parts.
Market home_market(const EstimateModel& model);

// The day of the value that a part's move on `session_day` (of its own
// market) is of: that day, or, for a feeder priced at New York's close, the
// weekday before it (weekdays standing in for New York's sessions).
Text value_day_of_move(const EstimateModel& model, const Text& session_day);

// A part with a change, and the session its change is of: none when its
// quote has no usable time or was stamped before its market's open.
struct PartSession {
  Text secid;
  std::optional<Text> session_day = {};
};

// What the sessions of a fund's parts say about its next published value.
struct MoveJudgement {
  Text value_day = {};        // that value's date; empty: no estimate (see judge_moves)
  Text home_session = {};     // the newest session day of a home-market part that moved
  std::set<Text> moved = {};  // the secids whose change counts; the others count 0
};

// Judges `parts` of `model` against `nav_date`, the date of the fund's last
// published value. A part has moved when its move is of a value after
// nav_date (when nav_date is empty or no date: when its session is its
// market's day at `now`). The next value is the newest such value day of a home-market
// part; no estimate when no home-market part moved, or when `seen` (the
// sessions the run has evidence of; none: no evidence) has a session
// between nav_date and that day (the fund missed a session, and one day's
// move would be laid on a longer gap). A part that moved on a later value
// day than that one counts 0 too.
MoveJudgement judge_moves(const EstimateModel& model, const std::vector<PartSession>& parts,
                          const Text& nav_date, std::int64_t now, const SeenSessions* seen);
